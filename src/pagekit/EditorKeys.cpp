/*
 * Escape is a shortcut over the whole group, while Enter is caught by an event filter parented to
 * the last editor, so the filter dies with that editor. Both reach their button only through
 * trigger, which fires the default action only when it is enabled.
 */
#include "pagekit/EditorKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolButton>

namespace {

void trigger(QToolButton *button)
{
    QAction *action = button->defaultAction();
    if (action && action->isEnabled())
        action->trigger();
}

class EnterRunsSave : public QObject
{
public:
    EnterRunsSave(QWidget *editor, QToolButton *save) : QObject(editor), m_save(save)
    {
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                trigger(m_save);
                // Enter is consumed even when Save is disabled, so the editor never receives it.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QToolButton *m_save;
};

} // namespace

void setupEditorKeys(QWidget *group, QWidget *lastEditor, QToolButton *save, QToolButton *cancel)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), group);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, cancel, [cancel] { trigger(cancel); });
    new EnterRunsSave(lastEditor, save);
}
