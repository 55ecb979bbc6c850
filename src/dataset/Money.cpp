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

    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 units = 0;
    int unitDigits = 0;
    for (; pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 128; ++pos) {
        const int digit = text[pos].unicode() - '0';
        if (units > (limit / Scale - digit) / 10)
            return std::nullopt;
        units = units * 10 + digit;
        ++unitDigits;
    }

    qint64 fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    if (pos < text.size() && (text[pos] == u',' || text[pos] == u'.')) {
        ++pos;
        for (; pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 128; ++pos) {
            const int digit = text[pos].unicode() - '0';
            if (fractionDigits < 4)
                fraction = fraction * 10 + digit;
            else if (fractionDigits == 4)
                roundUp = digit >= 5;
            ++fractionDigits;
        }
    }
    if (pos != text.size() || unitDigits + fractionDigits == 0)
        return std::nullopt;
    for (int i = std::min(fractionDigits, 4); i < 4; ++i)
        fraction *= 10;

    if (units == limit / Scale && fraction > limit % Scale)
        return std::nullopt;
    qint64 value = units * Scale + fraction;
    if (roundUp) {
        if (value == limit)
            return std::nullopt;
        ++value;
    }
    return Money(negative ? -value : value);
}

QString Money::toString(int decimals) const
{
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
