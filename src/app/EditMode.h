#pragma once

#include <QList>
#include <QWidget>

#include <utility>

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
