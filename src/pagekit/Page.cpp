#include "pagekit/Page.h"

#include "pagekit/GeneralErrorHandler.h"

#include <QAction>
#include <QToolButton>

QAction *Page::addPageAction(const QString &name, const QString &text, const std::function<void()> &handler,
                             QToolButton *button)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    addAction(action);
    connect(action, &QAction::triggered, this, [handler] { runGuarded(handler); });
    if (button)
        button->setDefaultAction(action);
    return action;
}
