/*
 * Converts Money amounts to and from Spanish text. parse gathers an unsigned magnitude from a
 * sign, whole digits and up to four decimals, and negates it only at the end. toString rounds to
 * the decimals asked for and groups the whole part through groupThousands. toEditString writes
 * every stored decimal, ungrouped.
 */
#include "dataset/Money.h"

#include "dataset/SpanishLocale.h"

#include <limits>

namespace {

// Groups the digits by thousands with the locale's separator. QLocale leaves
// four-digit Spanish numbers ungrouped ("1234"); amounts on a bill are always
// grouped ("1.234").
QString groupThousands(const QString &digits)
{
    const QString separator = spanishLocale().groupSeparator();
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit followed by a multiple of three digits: "1234567"
        // gives "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

} // namespace

std::optional<Money> Money::parse(const QString &input)
{
    const QString text = input.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }

    // The magnitude is gathered unsigned: the smallest amount has one more
    // ten-thousandth than the largest.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    const quint64 scale = quint64(Scale);
    quint64 units = 0;
    int unitDigits = 0;
    for (; pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 128; ++pos) {
        const quint64 digit = text[pos].unicode() - '0';
        // Keeps units*10+digit within limit/scale, the largest whole part, so no overflow can
        // happen while reading.
        if (units > (limit / scale - digit) / 10)
            return std::nullopt;
        units = units * 10 + digit;
        ++unitDigits;
    }

    quint64 fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (pos < text.size() && (text[pos] == u',' || text[pos] == u'.')) {
        ++pos;
        for (; pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 128; ++pos) {
            const int digit = text[pos].unicode() - '0';
            // Four decimals are stored; the fifth decides rounding and later ones are ignored, so
            // "0,00005" gives 1 and "0,000049" gives 0.
            if (fractionDigits < 4)
                fraction = fraction * 10 + digit;
            else if (fractionDigits == 4)
                roundUp = digit >= 5;
            ++fractionDigits;
        }
    }
    // Rejects trailing text and a number with no digits, as "-" or ","; "5," and ",5" pass.
    if (pos != text.size() || unitDigits + fractionDigits == 0)
        return std::nullopt;
    // Pads the fraction to four places: "12,5" reads 5, scaled to 5000.
    for (int i = std::min(fractionDigits, 4); i < 4; ++i)
        fraction *= 10;

    // At the largest whole part only limit's own fraction fits, and rounding up from exactly limit
    // would pass it.
    if (units == limit / scale && fraction > limit % scale)
        return std::nullopt;
    quint64 magnitude = units * scale + fraction;
    if (roundUp) {
        if (magnitude == limit)
            return std::nullopt;
        ++magnitude;
    }
    // 0 - magnitude wraps in unsigned arithmetic, so a magnitude of 2^63 becomes the smallest
    // qint64.
    return Money(negative ? qint64(0 - magnitude) : qint64(magnitude));
}

QString Money::toString(int decimals) const
{
    // divisor is 10^(4-decimals); adding half of it before dividing rounds: 12345 at two decimals
    // is (12345+50)/100 = 123, shown "1,23".
    decimals = std::clamp(decimals, 0, 4);
    qint64 divisor = 1;
    for (int i = decimals; i < 4; ++i)
        divisor *= 10;
    // Rounded half away from zero to the digits shown.
    const bool negative = m_value < 0;
    quint64 magnitude = negative ? 0 - quint64(m_value) : quint64(m_value);
    magnitude = (magnitude + quint64(divisor) / 2) / quint64(divisor);

    qint64 shownScale = 1;
    for (int i = 0; i < decimals; ++i)
        shownScale *= 10;
    QString out = groupThousands(QString::number(magnitude / quint64(shownScale)));
    if (decimals > 0) {
        out += spanishLocale().decimalPoint();
        out += QString::number(magnitude % quint64(shownScale)).rightJustified(decimals, u'0');
    }
    // An amount rounding to zero, as -0,0005 at two decimals, loses its minus.
    if (negative && magnitude != 0)
        out.prepend(u'-');
    return out;
}

QString Money::toEditString() const
{
    const bool negative = m_value < 0;
    const quint64 magnitude = negative ? 0 - quint64(m_value) : quint64(m_value);
    QString out = QString::number(magnitude / Scale);
    quint64 fraction = magnitude % Scale;
    // Trailing zeros are trimmed: 12500 is written "1,25", and a whole amount gets no decimal
    // point.
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        out += spanishLocale().decimalPoint() + digits;
    }
    if (negative)
        out.prepend(u'-');
    return out;
}
