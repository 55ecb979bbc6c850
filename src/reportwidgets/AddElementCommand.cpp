/*
 * Undo command that appends an element to a band. QUndoStack::push runs redo, which hands the held
 * element to the editor at the band's current end, and undo takes the same element back into
 * m_held.
 */
#include "reportwidgets/AddElementCommand.h"

#include "reportwidgets/LayoutEditor.h"
#include "report/ReportBand.h"

AddElementCommand::AddElementCommand(LayoutEditor *editor, ReportBand *band, std::unique_ptr<ReportElement> element)
    : QUndoCommand(QStringLiteral("Añadir elemento")),
      m_editor(editor),
      m_band(band),
      m_element(element.get()),
      m_held(std::move(element))
{
}

AddElementCommand::~AddElementCommand() = default;

void AddElementCommand::undo()
{
    m_held = m_editor->takeElement(m_element);
}

void AddElementCommand::redo()
{
    m_editor->insertElement(m_band, m_band->elementCount(), std::move(m_held));
}
