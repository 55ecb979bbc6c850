/*
 * Runs the tax number and account checks and sets or clears the marks on the editors that hold
 * them. showAccount also returns its check, so a caller can read its validity, message and IBAN.
 */
#include "reference/CheckMarks.h"

#include "dbwidgets/EntryMark.h"
#include "reference/TaxId.h"

#include <QLineEdit>

void CheckMarks::showTaxId(QLineEdit *editor)
{
    const TaxIdCheck check = TaxId::check(editor->text());
    if (check.valid)
        EntryMark::clear(editor);
    else
        EntryMark::set(editor, check.message);
}

BankAccountCheck CheckMarks::showAccount(const QList<QLineEdit *> &parts)
{
    Q_ASSERT(parts.size() == 4);
    const BankAccountCheck check =
        BankAccount(parts.at(0)->text(), parts.at(1)->text(), parts.at(2)->text(), parts.at(3)->text()).check();
    for (QLineEdit *part : parts) {
        if (check.valid)
            EntryMark::clear(part);
        else
            EntryMark::set(part, check.message);
    }
    return check;
}
