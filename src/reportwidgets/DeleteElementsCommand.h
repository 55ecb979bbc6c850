#pragma once

#include <QList>
#include <QUndoCommand>

#include <memory>
#include <vector>

class LayoutEditor;
class ReportBand;
class ReportElement;

// Takes elements out of their bands. While done, the command keeps them, so
// that undoing puts the very same elements back at their places.
class DeleteElementsCommand : public QUndoCommand
{
public:
    DeleteElementsCommand(LayoutEditor *editor, const QList<ReportElement *> &elements);
    ~DeleteElementsCommand() override;

    void undo() override;
    void redo() override;

private:
    struct Slot
    {
        ReportElement *element;
        ReportBand *band;
        int index;
        std::unique_ptr<ReportElement> held;
    };

    LayoutEditor *m_editor;
    // In band order, so that putting them back in this order restores each index.
    std::vector<Slot> m_slots;
};
