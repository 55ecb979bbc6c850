/*
 * Records an element property's current value when built, together with the new value, so redo
 * writes the new value and undo the old one through the layout editor; it must be built before the
 * property changes.
 */
#include "reportwidgets/PropertyCommand.h"

PropertyCommand::PropertyCommand(LayoutEditor *editor, ReportElement *element, LayoutEditor::Property property,
                                 const QString &value)
    : QUndoCommand(QStringLiteral("Cambiar propiedad")),
      m_editor(editor),
      m_element(element),
      m_property(property),
      m_before(LayoutEditor::property(element, property)),
      m_after(value)
{
}

void PropertyCommand::undo()
{
    m_editor->setProperty(m_element, m_property, m_before);
}

void PropertyCommand::redo()
{
    m_editor->setProperty(m_element, m_property, m_after);
}
