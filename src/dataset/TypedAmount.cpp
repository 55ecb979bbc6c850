/*
 * Reads a typed amount in Spanish or keypad style. The sign is taken off first. The rest is split
 * into whole and fraction: at a comma, or at a dot that cannot be a thousands separator. Thousands
 * dots are checked and then dropped, and the parts are passed to Money::parse in the form "sign
 * whole,fraction". Any shape it does not recognise gives NotAnAmount, never a guess.
 */
#include "dataset/TypedAmount.h"

#include <QStringList>

namespace {

bool isDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// "12.345", "123.456.789": a first group of one to three digits that does not
// start with a zero (nobody groups "0.500"), then groups of exactly three.
bool isGroupedByThousands(const QString &text)
{
    const QStringList groups = text.split(u'.');
    const QString &first = groups.constFirst();
    // Rejects "0.500" and "1234.567": the first group must be one to three digits with no leading
    // zero.
    if (first.isEmpty() || first.size() > 3 || !isDigits(first) || first.startsWith(u'0'))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3 || !isDigits(groups.at(i)))
            return false;
    }
    return true;
}

} // namespace

TypedAmount TypedAmount::read(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    // Returned for every rejected shape; a blank text returns the default Empty reading instead.
    const TypedAmount none{Reading::NotAnAmount, Money()};

    QString sign;
    QString body = text;
    if (body.startsWith(u'-') || body.startsWith(u'+')) {
        sign = body.left(1);
        body.remove(0, 1);
    }

    QString whole;
    QString fraction;
    const QStringList atComma = body.split(u',');
    if (atComma.size() > 2)
        return none;
    if (atComma.size() == 2) {
        whole = atComma.at(0);
        fraction = atComma.at(1);
        if (whole.contains(u'.')) {
            if (!isGroupedByThousands(whole))
                return none;
            whole.remove(u'.');
        }
    } else {
        const QStringList atDot = body.split(u'.');
        if (atDot.size() == 1) {
            whole = body;
        } else if (atDot.size() == 2 && atDot.at(1).size() != 3) {
            whole = atDot.at(0);
            fraction = atDot.at(1);
        } else if (isGroupedByThousands(body)) {
            whole = QString(body).remove(u'.');
        } else {
            return none;
        }
    }
    // isDigits is true for an empty part, so "5," and ",5" pass, but a bare sign, "," or "."
    // leaves both parts empty and is rejected.
    if ((whole.isEmpty() && fraction.isEmpty()) || !isDigits(whole) || !isDigits(fraction))
        return none;

    const std::optional<Money> amount = Money::parse(sign + whole + u',' + fraction);
    if (!amount)
        return none;
    return {Reading::Amount, *amount};
}
