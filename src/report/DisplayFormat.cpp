/*
 * Turns a field value into the text a report shows. Money and plain numbers go through a pattern
 * parsed into a prefix, a digit core and a suffix, and are written through Money in Spanish style.
 * Dates use the Spanish locale with the given pattern, or SpanishDateFormat when there is none.
 * Booleans become Sí or No, and any other value uses its own string form.
 */
#include "report/DisplayFormat.h"

#include "dataset/Money.h"
#include "dataset/SpanishLocale.h"

#include <QDate>
#include <QDateTime>

namespace {

// The defaults (no affixes, two decimals, grouped) are what an empty format, or one without # or
// 0, produces.
struct NumberPattern
{
    QString prefix;
    QString suffix;
    int decimals = 2;
    bool grouped = true;
};

// "#,##0.00 €": the digits part runs from the first # or 0 to the last of
// "#0,."; what stands around it is written as it is.
NumberPattern parseNumberPattern(const QString &format)
{
    NumberPattern pattern;
    const qsizetype start = [&] {
        for (qsizetype i = 0; i < format.size(); ++i) {
            if (format[i] == u'#' || format[i] == u'0')
                return i;
        }
        return qsizetype(-1);
    }();
    if (start < 0)
        return pattern;
    qsizetype end = start;
    // The core ends at the first character that is not one of "#0,.". For example, "#,##0.00 €"
    // gives the core "#,##0.00", the suffix " €", grouping on and 2 decimals.
    while (end < format.size() && QStringView(u"#0,.").contains(format[end]))
        ++end;
    const QString core = format.mid(start, end - start);
    pattern.prefix = format.left(start);
    pattern.suffix = format.mid(end);
    pattern.grouped = core.contains(u',');
    const qsizetype point = core.indexOf(u'.');
    // The decimals are the characters after the point: "0.000" gives 3, and a core with no point
    // gives 0.
    pattern.decimals = point < 0 ? 0 : int(core.size() - point - 1);
    return pattern;
}

QString formatMoney(Money amount, const QString &format)
{
    const NumberPattern pattern = parseNumberPattern(format);
    QString digits = amount.toString(pattern.decimals);
    // Grouping is removed afterwards, by stripping the locale's group separator, when the core had
    // no comma.
    if (!pattern.grouped)
        digits.remove(spanishLocale().groupSeparator());
    return pattern.prefix + digits + pattern.suffix;
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

QString DisplayFormat::apply(const QVariant &value, const QString &format)
{
    // Invalid and null values print as an empty string.
    if (!value.isValid() || value.isNull())
        return {};
    if (value.userType() == qMetaTypeId<Money>())
        return formatMoney(value.value<Money>(), format);
    if (isNumber(value)) {
        if (format.isEmpty())
            return spanishLocale().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        // Through Money so that numbers and amounts round and group alike.
        const auto amount = Money::parse(QString::number(value.toDouble(), 'f', 4));
        return amount ? formatMoney(*amount, format) : value.toString();
    }
    // A format on a value that is not a number is taken as a date pattern.
    const QString datePattern = format.isEmpty() ? SpanishDateFormat : format;
    if (value.typeId() == QMetaType::QDate)
        return spanishLocale().toString(value.toDate(), datePattern);
    if (value.typeId() == QMetaType::QDateTime)
        return spanishLocale().toString(value.toDateTime(), datePattern);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    return value.toString();
}
