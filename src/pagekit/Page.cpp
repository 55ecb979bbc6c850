#include "pagekit/Page.h"

#include "dataset/Dataset.h"
#include "pagekit/GeneralErrorHandler.h"
#include "pagekit/Utils.h"

#include <QAction>
#include <QToolButton>

#include <algorithm>

void Page::refresh()
{
    const QList<Dataset *> datasets = shownDatasets();
    const bool editing = std::any_of(datasets.cbegin(), datasets.cend(), [](const Dataset *d) { return d->isEditing(); });
    if (editing || hasPendingChange()) {
        ShowInfoMessage(QStringLiteral("Guarde o cancele los cambios antes de actualizar."));
        return;
    }
    for (Dataset *dataset : datasets) {
        if (dataset->isActive())
            dataset->refresh();
    }
    // The rows read may be the first or the last ones: the record buttons
    // follow them.
    browse();
}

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
