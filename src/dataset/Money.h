#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <optional>

// A fixed-point amount: a signed 64-bit count of ten-thousandths. It is stored
// in the database as that integer, and no binary floating point ever touches it.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromTenThousandths(qint64 value) { return Money(value); }
    static constexpr Money fromUnits(qint64 units) { return Money(units * Scale); }

    constexpr qint64 tenThousandths() const { return m_value; }
    constexpr qint64 wholeUnits() const { return m_value / Scale; }
    // The fraction in ten-thousandths, with the sign of the amount.
    constexpr qint64 fractionTenThousandths() const { return m_value % Scale; }

    // Reads "1234", "-12,5", "0.0001", "+7": an optional sign, digits, and an
    // optional "," or "." followed by digits. Digits past the fourth decimal
    // are rounded half away from zero. Blanks around the number are ignored.
    // Anything else, or a value outside the 64-bit range (-922337203685477,5808
    // to 922337203685477,5807), gives no value.
    static std::optional<Money> parse(const QString &text);

    // Spanish writing with thousands grouped: "1.234,50", "-0,0001".
    QString toString(int decimals = 2) const;
    // Without grouping, as a typed value is edited: "1234,5".
    QString toEditString() const;

    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr Money operator+(Money a, Money b) { return Money(a.m_value + b.m_value); }
    friend constexpr Money operator-(Money a, Money b) { return Money(a.m_value - b.m_value); }

private:
    constexpr explicit Money(qint64 value) : m_value(value) {}
    qint64 m_value = 0;
};

Q_DECLARE_METATYPE(Money)
