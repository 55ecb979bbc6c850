#pragma once

#include <QString>

// What a check of an account says, ready to be shown. A check warns and never
// blocks: the clerk may still save what the paper in front of them says.
struct BankAccountCheck
{
    // Nothing to warn about: the account is well formed and its check digits
    // match, or it was left wholly blank (a client without an account).
    bool valid = false;
    bool empty = false;
    // One Spanish line saying what is wrong and, when the bank, branch and
    // account are well formed, what the check digits should be; empty when
    // valid.
    QString message;
    // The check digits the bank, branch and account call for ("45"); empty
    // when one of them is malformed.
    QString expectedCheckDigits;
    // The account's IBAN ("ES9121000418450200051332") and the same grouped in
    // fours for reading; empty unless the account is valid and not blank.
    QString iban;
    QString formattedIban;
};

// What a check of a typed IBAN says.
struct IbanCheck
{
    // Well formed with matching check digits (for a Spanish IBAN, the inner
    // account's too), or left blank.
    bool valid = false;
    bool empty = false;
    QString message;
    // The IBAN's own two check digits as its country and account call for.
    QString expectedCheckDigits;
    // Without blanks, in capitals, and grouped in fours.
    QString iban;
    QString formattedIban;
};

// A Spanish bank account as kept with a client: bank (4 digits), branch (4),
// check digits ("D.C.", 2) and account number (10), each as typed. Blanks at
// either end of a part are ignored.
class BankAccount
{
public:
    BankAccount(const QString &bank, const QString &branch, const QString &checkDigits, const QString &number);

    BankAccountCheck check() const;

    // The two check digits: the first over "00" + bank + branch, the second
    // over the account number, each with the weights 1, 2, 4, 8, 5, 10, 9,
    // 7, 3, 6 and d = 11 - (sum mod 11), where 11 gives 0 and 10 gives 1.
    // Empty when a part is not all digits of its length.
    static QString checkDigitsFor(const QString &bank, const QString &branch, const QString &number);

    // "ES" + the check digits of ISO 7064 mod 97-10 + the 20 digits; empty
    // when the 20 digits are not all there.
    static QString ibanFor(const QString &bank, const QString &branch, const QString &checkDigits,
                           const QString &number);

    // Any country's IBAN as typed: blanks anywhere and lower case accepted.
    static IbanCheck checkIban(const QString &typed);

    // "ES91 2100 0418 4502 0005 1332".
    static QString groupInFours(const QString &iban);

private:
    QString m_bank;
    QString m_branch;
    QString m_checkDigits;
    QString m_number;
};
