#pragma once

#include <QUndoCommand>

#include <memory>

class LayoutEditor;
class ReportBand;
class ReportElement;

// Puts a new element at the end of a band. While undone, the command keeps
// the element, so that redoing brings back the very same one.
class AddElementCommand : public QUndoCommand
{
public:
    AddElementCommand(LayoutEditor *editor, ReportBand *band, std::unique_ptr<ReportElement> element);
    ~AddElementCommand() override;

    ReportElement *element() const { return m_element; }

    void undo() override;
    void redo() override;

private:
    LayoutEditor *m_editor;
    ReportBand *m_band;
    ReportElement *m_element;
    std::unique_ptr<ReportElement> m_held;
};
