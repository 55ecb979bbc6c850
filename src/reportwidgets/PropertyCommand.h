#pragma once

#include "reportwidgets/LayoutEditor.h"

#include <QUndoCommand>

// Changes one text property of an element: its user name, a label's text or
// a data field's field name.
class PropertyCommand : public QUndoCommand
{
public:
    PropertyCommand(LayoutEditor *editor, ReportElement *element, LayoutEditor::Property property,
                    const QString &value);

    void undo() override;
    void redo() override;

private:
    LayoutEditor *m_editor;
    ReportElement *m_element;
    LayoutEditor::Property m_property;
    QString m_before;
    QString m_after;
};
