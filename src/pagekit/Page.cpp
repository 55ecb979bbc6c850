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
    // A tool button shows its action's icon text, which drops the "&" of a
    // plain text: given the text whole, the button keeps its Alt key.
    action->setIconText(text);
    if (button)
        button->setDefaultAction(action);
    return action;
}
