/*
 * Undo command that removes elements and owns them until undone. Each element's band and index are
 * recorded once at construction and sorted by band, then index.
 */
#include "reportwidgets/DeleteElementsCommand.h"

#include "reportwidgets/LayoutEditor.h"
#include "report/ReportBand.h"

#include <algorithm>

DeleteElementsCommand::DeleteElementsCommand(LayoutEditor *editor, const QList<ReportElement *> &elements)
    : QUndoCommand(QStringLiteral("Eliminar elementos")), m_editor(editor)
{
    for (ReportElement *element : elements)
        m_slots.push_back(Slot{element, element->band(), element->band()->indexOf(element), nullptr});
    std::sort(m_slots.begin(), m_slots.end(), [](const Slot &a, const Slot &b) {
        return a.band != b.band ? a.band < b.band : a.index < b.index;
    });
}

DeleteElementsCommand::~DeleteElementsCommand() = default;

void DeleteElementsCommand::undo()
{
    // Ascending order restores each index: removing indices 1 and 3 from five elements leaves
    // three; reinserting at 1 and then at 3 puts both back in place.
    for (Slot &slot : m_slots)
        m_editor->insertElement(slot.band, slot.index, std::move(slot.held));
}

void DeleteElementsCommand::redo()
{
    // Takes elements in the reverse of the order undo puts them back.
    for (auto slot = m_slots.rbegin(); slot != m_slots.rend(); ++slot)
        slot->held = m_editor->takeElement(slot->element);
}
