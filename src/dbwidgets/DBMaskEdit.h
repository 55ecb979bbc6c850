#pragma once

#include "dbwidgets/DBTextEdit.h"

// A bound line editor meant to carry an input mask or a validator, which the
// caller sets; it binds and stores exactly as DBTextEdit does, and its
// displayText() leaves out the mask's blanks.
class DBMaskEdit : public DBTextEdit
{
    Q_OBJECT

public:
    explicit DBMaskEdit(QWidget *parent = nullptr);
};
