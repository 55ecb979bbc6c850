#pragma once

#include <QString>
#include <QVariant>

// Writes a field value as a data text shows it. Amounts and numbers take a
// pattern such as "#,0.00" (grouped thousands, two decimals) or "0.00 €", in
// Spanish writing ("1.234,50"); dates take a QDate pattern such as
// "dd/MM/yyyy" or "d 'de' MMMM", with Spanish month names. Without a pattern
// amounts show grouped with two decimals and dates as dd/MM/yyyy.
class DisplayFormat
{
public:
    static QString apply(const QVariant &value, const QString &format);
};
