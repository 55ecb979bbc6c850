/*
 * The mark's whole state is a child action of the editor, found by its object name. set creates it
 * once and later only changes its tooltip. clear deletes it. Both restyle the editor only when the
 * mark appears or disappears.
 */
#include "dbwidgets/EntryMark.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

namespace {

const QString MarkName = QStringLiteral("entryMark");
const char *const MarkProperty = "invalidEntry";

QAction *markOf(const QLineEdit *editor)
{
    // Only direct children with this name count, so an action with the same name on a nested
    // widget is never taken for the mark.
    return editor->findChild<QAction *>(MarkName, Qt::FindDirectChildrenOnly);
}

// A style sheet reads dynamic properties only when the widget is polished.
void restyle(QLineEdit *editor, bool marked)
{
    editor->setProperty(MarkProperty, marked);
    editor->style()->unpolish(editor);
    editor->style()->polish(editor);
}

} // namespace

void EntryMark::set(QLineEdit *editor, const QString &reason)
{
    QAction *mark = markOf(editor);
    if (!mark) {
        mark = new QAction(editor->style()->standardIcon(QStyle::SP_MessageBoxWarning), QString(), editor);
        mark->setObjectName(MarkName);
        editor->addAction(mark, QLineEdit::TrailingPosition);
        restyle(editor, true);
    }
    mark->setToolTip(reason);
}

void EntryMark::clear(QLineEdit *editor)
{
    if (QAction *mark = markOf(editor)) {
        editor->removeAction(mark);
        delete mark;
        restyle(editor, false);
    }
}

bool EntryMark::isSet(const QLineEdit *editor)
{
    return markOf(editor) != nullptr;
}

QString EntryMark::reason(const QLineEdit *editor)
{
    const QAction *mark = markOf(editor);
    return mark ? mark->toolTip() : QString();
}
