#pragma once

class QToolButton;
class QWidget;

// Keyboard use of an editing group: Escape anywhere in the group runs Cancel,
// Enter in the group's last editor runs Save. Each goes through the button's
// action, so nothing runs while that action is disabled.
void setupEditorKeys(QWidget *group, QWidget *lastEditor, QToolButton *save, QToolButton *cancel);
