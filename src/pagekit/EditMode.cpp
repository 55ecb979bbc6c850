#include "pagekit/EditMode.h"

#include "dataset/DataSource.h"
#include "dataset/Dataset.h"

#include <QAction>
#include <QToolButton>

namespace {

bool enabledFor(ControlSide side, bool editing, bool open, bool rows)
{
    switch (side) {
    case ControlSide::Editing:
        return open && editing;
    case ControlSide::NewRecord:
        return open && !editing;
    case ControlSide::CurrentRecord:
        return open && rows && !editing;
    }
    return false;
}

} // namespace

void applyEditMode(bool editing, bool open, bool rows,
                   const QList<std::pair<QWidget *, ControlSide>> &controls)
{
    for (const auto &[control, side] : controls) {
        const bool on = enabledFor(side, editing, open, rows);
        auto *button = qobject_cast<QToolButton *>(control);
        if (button && button->defaultAction())
            button->defaultAction()->setEnabled(on);
        else
            control->setEnabled(on);
    }
}

DatasetFacts factsOf(const DataSource *source)
{
    const Dataset *dataset = source->dataset();
    if (!dataset || !dataset->isActive())
        return {};
    // Whether there is a row at all: counting them would read every key of a
    // large table each time a page settles its buttons.
    return {true, !dataset->isEmpty()};
}
