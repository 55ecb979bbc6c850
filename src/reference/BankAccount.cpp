/*
 * Checks Spanish bank accounts and IBANs and derives one from the other. check tests each of the
 * four trimmed parts, gathers one Spanish sentence per fault, and takes the expected check digits
 * from checkDigitsFor. When nothing is wrong it builds the IBAN through ibanFor. checkIban
 * normalises typed text and tests its shape and its mod 97 check digits. For a Spanish IBAN it
 * splits the 20 digits back into parts and runs check on them. Faults come back as messages, never
 * as exceptions.
 */
#include "reference/BankAccount.h"

#include <QStringList>

namespace {

// Only ASCII 0 to 9 count, unlike QChar::isDigit, which also accepts digits of other scripts. The
// length must match exactly.
bool isDigits(const QString &text, qsizetype length)
{
    if (text.size() != length)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// What is wrong with one part, or nothing.
QString partProblem(const QString &part, qsizetype length, const QString &name)
{
    // A part with any non-digit is told it admits only digits. A part made of digits alone,
    // including an empty one, is told its length.
    if (isDigits(part, length))
        return {};
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return QStringLiteral("%1 solo admite dígitos").arg(name);
    }
    return QStringLiteral("%1 debe tener %2 dígitos").arg(name).arg(length);
}

// Expects exactly ten ASCII digits, which callers test first. Example: a sum of 30 leaves 8 and
// gives 3; a sum of 22 leaves 0, giving 11 and so 0; a sum of 23 leaves 1, giving 10 and so 1.
int checkDigit(const QString &tenDigits)
{
    static constexpr int Weights[] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += (tenDigits.at(i).unicode() - '0') * Weights[i];
    const int digit = 11 - sum % 11;
    return digit == 11 ? 0 : digit == 10 ? 1 : digit;
}

// ISO 7064 mod 97-10 over the IBAN read from its fifth character round to
// its fourth, letters counting as 10 (A) to 35 (Z).
int ibanRemainder(const QString &iban)
{
    // A digit shifts the running remainder by one decimal place, and a letter, worth two digits,
    // by two. Taking mod 97 at each step keeps the value small instead of building the whole
    // number.
    const QString rotated = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (const QChar c : rotated) {
        if (c.isDigit())
            remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
        else
            remainder = (remainder * 100 + (c.unicode() - 'A' + 10)) % 97;
    }
    return remainder;
}

QString ibanCheckDigits(const QString &country, const QString &bban)
{
    // The check positions are filled with 00 before the remainder is taken. 98 minus a remainder
    // of 0 to 96 gives 2 to 98, and rightJustified turns 8 into "08".
    return QString::number(98 - ibanRemainder(country + QStringLiteral("00") + bban)).rightJustified(2, u'0');
}

bool isIbanCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

} // namespace

BankAccount::BankAccount(const QString &bank, const QString &branch, const QString &checkDigits,
                         const QString &number)
    : m_bank(bank.trimmed())
    , m_branch(branch.trimmed())
    , m_checkDigits(checkDigits.trimmed())
    , m_number(number.trimmed())
{
}

BankAccountCheck BankAccount::check() const
{
    BankAccountCheck result;
    if (m_bank.isEmpty() && m_branch.isEmpty() && m_checkDigits.isEmpty() && m_number.isEmpty()) {
        result.valid = true;
        result.empty = true;
        return result;
    }

    // Worked out before the parts are tested so the D.C. messages can suggest it. It is empty when
    // the bank, branch or number is malformed.
    result.expectedCheckDigits = checkDigitsFor(m_bank, m_branch, m_number);
    QStringList problems;
    for (const QString &problem : {partProblem(m_bank, 4, QStringLiteral("El banco")),
                                   partProblem(m_branch, 4, QStringLiteral("La sucursal"))}) {
        if (!problem.isEmpty())
            problems << problem;
    }
    const QString checkDigitsProblem = partProblem(m_checkDigits, 2, QStringLiteral("El D.C."));
    if (!checkDigitsProblem.isEmpty()) {
        // A malformed D.C. has the expected digits added when they are known. A well-formed D.C.
        // is compared only when there are expected digits to compare with.
        problems << (result.expectedCheckDigits.isEmpty()
                         ? checkDigitsProblem
                         : QStringLiteral("%1: debería ser %2").arg(checkDigitsProblem, result.expectedCheckDigits));
    } else if (!result.expectedCheckDigits.isEmpty() && m_checkDigits != result.expectedCheckDigits) {
        problems << QStringLiteral("El D.C. no corresponde a la cuenta: debería ser %1").arg(result.expectedCheckDigits);
    }
    const QString numberProblem = partProblem(m_number, 10, QStringLiteral("La cuenta"));
    if (!numberProblem.isEmpty())
        problems << numberProblem;

    if (!problems.isEmpty()) {
        // Faults appear in the order bank, branch, D.C., account.
        result.message = problems.join(QStringLiteral(". "));
        return result;
    }
    result.valid = true;
    result.iban = ibanFor(m_bank, m_branch, m_checkDigits, m_number);
    result.formattedIban = groupInFours(result.iban);
    return result;
}

QString BankAccount::checkDigitsFor(const QString &bank, const QString &branch, const QString &number)
{
    const QString b = bank.trimmed();
    const QString s = branch.trimmed();
    const QString n = number.trimmed();
    if (!isDigits(b, 4) || !isDigits(s, 4) || !isDigits(n, 10))
        return {};
    return QString::number(checkDigit(QStringLiteral("00") + b + s)) + QString::number(checkDigit(n));
}

QString BankAccount::ibanFor(const QString &bank, const QString &branch, const QString &checkDigits,
                             const QString &number)
{
    const QString bban = bank.trimmed() + branch.trimmed() + checkDigits.trimmed() + number.trimmed();
    if (!isDigits(bban, 20))
        return {};
    return QStringLiteral("ES") + ibanCheckDigits(QStringLiteral("ES"), bban) + bban;
}

IbanCheck BankAccount::checkIban(const QString &typed)
{
    IbanCheck result;
    QString iban;
    // Blanks anywhere are dropped and letters raised to capitals before any test, so "es91 2100"
    // is read as "ES912100".
    for (const QChar c : typed) {
        if (!c.isSpace())
            iban += c.toUpper();
    }
    result.iban = iban;
    result.formattedIban = groupInFours(iban);
    if (iban.isEmpty()) {
        result.valid = true;
        result.empty = true;
        return result;
    }

    for (const QChar c : iban) {
        if (!isIbanCharacter(c)) {
            result.message = QStringLiteral("El IBAN solo admite letras y dígitos");
            return result;
        }
    }
    const QString country = iban.left(2);
    // The size test comes first, so at(2) and at(3) exist. The letters tested here are already
    // limited to A to Z.
    if (iban.size() < 5 || !country.at(0).isLetter() || !country.at(1).isLetter() || !iban.at(2).isDigit()
        || !iban.at(3).isDigit()) {
        result.message = QStringLiteral("El IBAN empieza por el código del país y dos dígitos de control");
        return result;
    }
    if (iban.size() > 34) {
        result.message = QStringLiteral("El IBAN no puede tener más de 34 caracteres");
        return result;
    }
    const QString bban = iban.mid(4);
    const bool spanish = country == u"ES";
    // A Spanish IBAN must carry exactly 20 ASCII digits after its check digits before any checksum
    // is taken.
    if (spanish && !isDigits(bban, 20)) {
        result.message = QStringLiteral("Un IBAN español tiene ES, 2 dígitos de control y los 20 dígitos de la cuenta");
        return result;
    }

    result.expectedCheckDigits = ibanCheckDigits(country, bban);
    if (iban.mid(2, 2) != result.expectedCheckDigits) {
        result.message = QStringLiteral("Los dígitos de control del IBAN no corresponden: deberían ser %1")
                             .arg(result.expectedCheckDigits);
        return result;
    }
    if (spanish) {
        // The 20 digits split as bank 4, branch 4, D.C. 2 and number 10. When the inner account
        // fails, its message becomes the IBAN's.
        const BankAccountCheck account =
            BankAccount(bban.left(4), bban.mid(4, 4), bban.mid(8, 2), bban.mid(10)).check();
        if (!account.valid) {
            result.message = account.message;
            return result;
        }
    }
    result.valid = true;
    return result;
}

QString BankAccount::groupInFours(const QString &iban)
{
    QString out;
    for (qsizetype i = 0; i < iban.size(); ++i) {
        // A space goes before characters 4, 8, 12 and so on; an empty string stays empty.
        if (i > 0 && i % 4 == 0)
            out += u' ';
        out += iban.at(i);
    }
    return out;
}
