#pragma once

#include "reference/BankAccount.h"

#include <QList>

class QLineEdit;

// What the checks of a tax number and of an account say, shown on the editors
// that hold them. A mark warns and never blocks: what was typed is stored as
// typed.
class CheckMarks
{
public:
    // Marks the editor with the reason when its tax number is not valid.
    static void showTaxId(QLineEdit *editor);

    // Checks the account held by its bank, branch, D.C. and number editors,
    // in that order, and marks all four with the reason when it is not valid.
    static BankAccountCheck showAccount(const QList<QLineEdit *> &parts);
};
