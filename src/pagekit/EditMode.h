#pragma once

#include <QList>
#include <QWidget>

#include <utility>

class DataSource;

// Which side of a page a control belongs to; the side decides when it is enabled.
enum class ControlSide {
    Editing,       // the editing group, Save, Cancel: open and editing
    NewRecord,     // Add, the bill picker: open and not editing
    CurrentRecord, // the grid, Remove, Edit and every command on the current row: open, rows, not editing
};

// Sets each control's enabled state from its side, in the order given. A
// button that runs an action is switched through its action, so the action
// (and its shortcut) is never enabled while its button is not.
void applyEditMode(bool editing, bool open, bool rows,
                   const QList<std::pair<QWidget *, ControlSide>> &controls);

// What the edit mode of a page reads from its data source: whether its
// dataset is open and whether it has rows.
struct DatasetFacts
{
    bool open = false;
    bool rows = false;
};
DatasetFacts factsOf(const DataSource *source);
