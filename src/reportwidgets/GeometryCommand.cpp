/*
 * Applies a list of element geometry changes through the layout editor: redo gives each element
 * its after rectangle, undo its before rectangle, in list order.
 */
#include "reportwidgets/GeometryCommand.h"

#include "reportwidgets/LayoutEditor.h"

GeometryCommand::GeometryCommand(LayoutEditor *editor, const QList<Change> &changes, const QString &text)
    : QUndoCommand(text), m_editor(editor), m_changes(changes)
{
}

void GeometryCommand::undo()
{
    for (const Change &change : m_changes)
        m_editor->setGeometry(change.element, change.before);
}

void GeometryCommand::redo()
{
    for (const Change &change : m_changes)
        m_editor->setGeometry(change.element, change.after);
}
