/*
 * Classifies and checks a Spanish tax number. check first normalizes the typed text by dropping
 * blanks and hyphens and upper-casing it. It then tries the NIF, NIE and CIF shapes in that order
 * and passes the match to checkNif or checkCif. Those fill the expected control, the validity and
 * the message into the TaxIdCheck they are given. A NIE reuses the NIF letter table once its
 * leading X, Y or Z is replaced by 0, 1 or 2.
 */
#include "reference/TaxId.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString NifLetters = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
const QString CifControlLetters = QStringLiteral("JABCDEFGHI");
const QString CifOrganisations = QStringLiteral("ABCDEFGHJNPQRSUVW");
// Entities whose control is always a letter; for these others it is always
// a digit; for the rest either is accepted.
const QString CifLetterControl = QStringLiteral("NPQRSW");
const QString CifDigitControl = QStringLiteral("ABEH");

bool matches(const QString &text, const QString &pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// Digits in the first, third, fifth and seventh places are doubled, and the digits of each product
// are added; the other digits are added as they are. For example, 1234567 sums 2+2+6+4+1+6+5 = 26,
// which gives a control of 4, or the letter D.
int cifControlDigit(QStringView sevenDigits)
{
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
        const int digit = sevenDigits.at(i).unicode() - '0';
        if (i % 2 == 0) {
            const int doubled = digit * 2;
            sum += doubled / 10 + doubled % 10;
        } else {
            sum += digit;
        }
    }
    // The outer modulo turns a sum that is already a multiple of ten into 0 rather than 10.
    return (10 - sum % 10) % 10;
}

TaxIdCheck checkNif(TaxIdCheck result, const QString &digits, const QString &letter, const QString &name)
{
    // For example, 12345678 % 23 = 14, and index 14 of the table is Z; for a NIE, "X1234567" has
    // become "01234567" here.
    result.expectedControl = TaxId::nifLetter(digits.toUInt());
    // An empty letter never equals the expected QChar, so a missing letter is invalid and gets its
    // own message.
    result.valid = letter == result.expectedControl;
    if (result.valid)
        result.message = QStringLiteral("%1 válido").arg(name);
    else if (letter.isEmpty())
        result.message = QStringLiteral("Falta la letra del %1: debería ser %2").arg(name, result.expectedControl);
    else
        result.message =
            QStringLiteral("La letra del %1 no corresponde: debería ser %2").arg(name, result.expectedControl);
    return result;
}

TaxIdCheck checkCif(TaxIdCheck result)
{
    const QString &cif = result.normalized;
    const QChar organisation = cif.at(0);
    const int digit = cifControlDigit(QStringView(cif).mid(1, 7));
    const QString asDigit = QString::number(digit);
    const QString asLetter = CifControlLetters.at(digit);
    QStringList accepted;
    // The digit form is accepted unless the organisation needs a letter, and the letter form
    // unless it needs a digit; the other organisations accept both, shown as "4 o D".
    if (!CifLetterControl.contains(organisation))
        accepted << asDigit;
    if (!CifDigitControl.contains(organisation))
        accepted << asLetter;
    result.expectedControl = accepted.join(QStringLiteral(" o "));
    const QString control = cif.mid(8);
    // The control is whatever follows the seven digits; when it is empty, it matches no accepted
    // form.
    result.valid = accepted.contains(control);
    if (result.valid)
        result.message = QStringLiteral("CIF válido");
    else if (control.isEmpty())
        result.message = QStringLiteral("Falta el control del CIF: debería ser %1").arg(result.expectedControl);
    else
        result.message = QStringLiteral("El control del CIF no corresponde: debería ser %1").arg(result.expectedControl);
    return result;
}

} // namespace

TaxIdCheck TaxId::check(const QString &typed)
{
    TaxIdCheck result;
    for (const QChar c : typed) {
        if (!c.isSpace() && c != u'-')
            result.normalized += c.toUpper();
    }
    const QString &id = result.normalized;
    // A blank entry counts as valid and empty, with no message, so an empty field raises no
    // warning.
    if (id.isEmpty()) {
        result.valid = true;
        result.empty = true;
        return result;
    }

    // The three shapes cannot overlap: a NIF starts with a digit, and X, Y and Z are not among the
    // CIF organisation letters.
    if (matches(id, QStringLiteral("[0-9]{8}[A-Z]?"))) {
        result.kind = TaxIdCheck::Kind::Nif;
        return checkNif(result, id.left(8), id.mid(8), QStringLiteral("NIF"));
    }
    if (matches(id, QStringLiteral("[XYZ][0-9]{7}[A-Z]?"))) {
        result.kind = TaxIdCheck::Kind::Nie;
        // indexOf maps X, Y and Z to 0, 1 and 2, and that digit is put in front of the seven
        // digits.
        const QString digits = QString::number(QStringLiteral("XYZ").indexOf(id.at(0))) + id.mid(1, 7);
        return checkNif(result, digits, id.mid(8), QStringLiteral("NIE"));
    }
    if (matches(id, QStringLiteral("[%1][0-9]{7}[0-9A-Z]?").arg(CifOrganisations))) {
        result.kind = TaxIdCheck::Kind::Cif;
        return checkCif(result);
    }
    // An unrecognised shape leaves valid false, the kind Unknown and the expected control empty.
    result.message = QStringLiteral("No tiene la forma de un NIF (8 cifras y una letra), un NIE (X, Y o Z, "
                                    "7 cifras y una letra) ni un CIF (una letra, 7 cifras y un control)");
    return result;
}

QChar TaxId::nifLetter(quint32 number)
{
    // The remainder 0–22 indexes the 23-letter table.
    return NifLetters.at(number % 23);
}
