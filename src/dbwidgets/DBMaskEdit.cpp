/*
 * Adds nothing of its own to DBTextEdit.
 */
#include "dbwidgets/DBMaskEdit.h"

DBMaskEdit::DBMaskEdit(QWidget *parent)
    : DBTextEdit(parent)
{
}
