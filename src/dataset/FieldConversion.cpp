/*
 * Converts values between a field's kind, the form the database stores and the text users type or
 * see. convert() sends a written value to one convertTo helper per kind; each helper accepts only
 * certain source types and otherwise calls refuse(), which throws DatabaseError naming the field.
 * fromStorage() is lenient and hands back a stored value unchanged when it does not read in the
 * kind. toStorage() writes money as ten-thousandths, dates as text in StorageDateTimeFormat and
 * booleans as 0 or 1. displayText() and editText() render through the Spanish locale.
 */
#include "dataset/FieldConversion.h"

#include "dataset/DatabaseError.h"
#include "dataset/Money.h"
#include "dataset/SpanishLocale.h"
#include "dataset/StoredDateTime.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// The text form toStorage() writes for dates, such as 2025-01-31 10:30:00; it holds no fraction of
// a second.
const QString StorageDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");


// Matches by exact meta type, so a plain number never counts as money.
bool isMoney(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Money>();
}

// Integer meta types of any width and sign; bool, double, text and Money are not among them.
bool isWholeNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFractional(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

// QByteArray and QChar count as text too, so they reach the text parsers through toString().
bool isText(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// Words for the error message: AutoNumber reads like Integer, and Text and Untyped both end at "un
// texto".
QString kindDescription(FieldKind kind)
{
    switch (kind) {
    case FieldKind::AutoNumber:
    case FieldKind::Integer:
        return QStringLiteral("un número entero");
    case FieldKind::Money:
        return QStringLiteral("un importe");
    case FieldKind::DateTime:
        return QStringLiteral("una fecha");
    case FieldKind::Boolean:
        return QStringLiteral("un valor sí/no");
    case FieldKind::Real:
        return QStringLiteral("un número");
    case FieldKind::Text:
    case FieldKind::Untyped:
        break;
    }
    return QStringLiteral("un texto");
}

[[noreturn]] void refuse(FieldKind kind, const QVariant &value, const QString &fieldName)
{
    // Money shows in its edit form rather than through toString(), and a long value is cut to 40
    // characters plus an ellipsis so it does not swamp the message.
    QString shown = isMoney(value) ? value.value<Money>().toEditString() : value.toString();
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("…");
    throw DatabaseError(QStringLiteral("El valor \"%1\" no es válido para el campo %2: se esperaba %3.")
                            .arg(shown, fieldName, kindDescription(kind)));
}

// Whole seconds: the stored text keeps no fraction.
QDateTime toSeconds(const QDateTime &value)
{
    const QTime time = value.time();
    // Rebuilding the time from hour, minute and second drops milliseconds: 10:30:15.750 becomes
    // 10:30:15.
    return QDateTime(value.date(), QTime(time.hour(), time.minute(), time.second()));
}

// What a Spanish user types: 31/01/2025, 31-1-25, 31.01.2025 10:30, and the
// stored form. ASCII digits only: other scripts' digits would not convert.
QDateTime parseTypedDateTime(const QString &input)
{
    const QString text = input.trimmed();
    // The stored form is tried first, so text read back from the database converts without going
    // through the typed patterns.
    const QDateTime stored = StoredDateTime::read(text);
    if (stored.isValid())
        return stored;
    // Day, month and year separated by slash, dot or dash, each separator chosen on its own, then
    // an optional time of hours and minutes with optional seconds; "31-1-25 9:05" matches.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([0-9]{1,2})[/.\-]([0-9]{1,2})[/.\-]([0-9]{2}|[0-9]{4})(?:\s+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    int year = match.captured(3).toInt();
    // Two-digit years pivot at 50: 25 becomes 2025, 75 becomes 1975.
    if (match.capturedLength(3) == 2)
        year += year < 50 ? 2000 : 1900;
    // The day comes first in the text but last in QDate; an impossible date such as 31/02/2025 is
    // invalid, and the empty QDateTime returned then makes callers refuse it.
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    // Absent time groups capture empty text, which toInt() reads as 0, so "31/01/2025" gives
    // midnight and "31/01/2025 10:30" gives 10:30:00.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

std::optional<double> parseReal(const QString &input)
{
    QString text = input.trimmed();
    // A comma alone is taken as the decimal mark, so "3,5" becomes "3.5"; when both marks appear
    // the text reaches the C locale unchanged.
    if (text.contains(u',') && !text.contains(u'.'))
        text.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // Infinity and NaN are refused even when the text reads as one of them.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseWhole(const QString &input)
{
    bool ok = false;
    // Base 10 only, after trimming spaces, so "0x10" or "1,5" does not read.
    const qint64 value = input.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<bool> parseBoolean(const QString &input)
{
    const QString text = input.trimmed().toLower();
    // Compared after lowering case, so "SÍ", "Si" and "S" read as true; anything else, "2"
    // included, gives no value.
    if (text == u"1" || text == u"true" || text == u"sí" || text == u"si" || text == u"s")
        return true;
    if (text == u"0" || text == u"false" || text == u"no" || text == u"n")
        return false;
    return std::nullopt;
}

QVariant convertToInteger(FieldKind kind, const QVariant &value, const QString &fieldName)
{
    std::optional<qint64> whole;
    if (isWholeNumber(value)) {
        bool ok = false;
        whole = value.toLongLong(&ok);
        // A failed conversion leaves no value, which the range check below refuses.
        if (!ok)
            whole.reset();
    } else if (isFractional(value)) {
        const double number = value.toDouble();
        // Only a finite double with no fraction becomes whole: 12.0 is accepted and 12.5 refused;
        // the 1e18 bound keeps the cast to qint64 in range.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 1e18)
            whole = qint64(number);
    } else if (isMoney(value)) {
        const Money money = value.value<Money>();
        // Money becomes whole units only when it has no fraction, so 3,50 is refused.
        if (money.fractionTenThousandths() == 0)
            whole = money.wholeUnits();
    } else if (isText(value)) {
        whole = parseWhole(value.toString());
    }
    // Every accepted value must fit 32 bits, AutoNumber included, although it is kept as qint64:
    // 3000000000 is refused.
    if (!whole || *whole < std::numeric_limits<qint32>::min() || *whole > std::numeric_limits<qint32>::max())
        refuse(kind, value, fieldName);
    return QVariant::fromValue(*whole);
}

QVariant convertToMoney(const QVariant &value, const QString &fieldName)
{
    if (isMoney(value))
        return value;
    if (isWholeNumber(value)) {
        bool ok = false;
        const qint64 units = value.toLongLong(&ok);
        // Units are scaled by Money::Scale inside Money, so they must stay within qint64 max
        // divided by Scale or the product would overflow.
        constexpr qint64 limit = std::numeric_limits<qint64>::max() / Money::Scale;
        if (ok && units >= -limit && units <= limit)
            return QVariant::fromValue(Money::fromUnits(units));
    } else if (isFractional(value)) {
        // Rounds to the nearest ten-thousandth of a unit before building the Money; the 9.2e18
        // bound keeps the cast within qint64.
        const double scaled = std::round(value.toDouble() * Money::Scale);
        if (std::isfinite(scaled) && std::fabs(scaled) < 9.2e18)
            return QVariant::fromValue(Money::fromTenThousandths(qint64(scaled)));
    } else if (isText(value)) {
        if (const std::optional<Money> money = Money::parse(value.toString()))
            return QVariant::fromValue(*money);
    }
    refuse(FieldKind::Money, value, fieldName);
}

QVariant convertToDateTime(const QVariant &value, const QString &fieldName)
{
    QDateTime result;
    // Only QDateTime, QDate and QString are accepted; numbers, QByteArray and any other type fall
    // to the default and are refused.
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        result = toSeconds(value.toDateTime());
        break;
    case QMetaType::QDate:
        // A date alone becomes midnight of that day.
        result = QDateTime(value.toDate(), QTime(0, 0));
        break;
    case QMetaType::QString:
        result = parseTypedDateTime(value.toString());
        break;
    default:
        break;
    }
    if (!result.isValid())
        refuse(FieldKind::DateTime, value, fieldName);
    return result;
}

QVariant convertToBoolean(const QVariant &value, const QString &fieldName)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value;
    // Any nonzero whole number is true, so 2 and -1 both give true; doubles are not accepted here
    // and are refused.
    if (isWholeNumber(value))
        return value.toLongLong() != 0;
    if (isText(value)) {
        if (const std::optional<bool> flag = parseBoolean(value.toString()))
            return *flag;
    }
    refuse(FieldKind::Boolean, value, fieldName);
}

QVariant convertToReal(const QVariant &value, const QString &fieldName)
{
    if (isWholeNumber(value) || isFractional(value)) {
        const double number = value.toDouble();
        // An infinite or NaN double falls through to refuse().
        if (std::isfinite(number))
            return number;
    } else if (isMoney(value)) {
        // Money becomes its ten-thousandths divided by Money::Scale as a double.
        return double(value.value<Money>().tenThousandths()) / Money::Scale;
    } else if (isText(value)) {
        if (const std::optional<double> number = parseReal(value.toString()))
            return *number;
    }
    refuse(FieldKind::Real, value, fieldName);
}

// Never refuses: money takes its edit form, a QDateTime its edit text (the date alone at
// midnight), a QDate the Spanish date format, and any other value its toString().
QVariant convertToText(const QVariant &value)
{
    if (isMoney(value))
        return value.value<Money>().toEditString();
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return FieldConversion::editText(FieldKind::DateTime, toSeconds(value.toDateTime()));
    case QMetaType::QDate:
        return spanishLocale().toString(value.toDate(), SpanishDateFormat);
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldConversion::editText(FieldKind::Real, value);
    default:
        return value.toString();
    }
}

// A real number as shown: as many decimals as it needs, no thousands separator.
QString realText(double value)
{
    // Shortest precision with 'f' gives only the decimals the double needs, and the group
    // separator is removed, so 1234.5 shows as "1234,5".
    return spanishLocale()
        .toString(value, 'f', QLocale::FloatingPointShortest)
        .remove(spanishLocale().groupSeparator());
}

} // namespace

namespace FieldConversion {

FieldKind kindOfDeclaredType(const QString &declaredType, bool integerPrimaryKey)
{
    // Checks run in order and the first match wins, so "SMALLMONEY" is Money before the INT rule
    // is tried; a type matching nothing, or an empty one, is Untyped.
    const QString type = declaredType.trimmed().toUpper();
    if (type.contains(u"MONEY") || type.contains(u"CURRENCY"))
        return FieldKind::Money;
    if (type.startsWith(u"DATE") || type.startsWith(u"TIMESTAMP"))
        return FieldKind::DateTime;
    if (type.startsWith(u"BOOL") || type == u"BIT" || type == u"YESNO")
        return FieldKind::Boolean;
    // Only an integer column that is the primary key becomes AutoNumber.
    if (type.contains(u"INT"))
        return integerPrimaryKey ? FieldKind::AutoNumber : FieldKind::Integer;
    if (type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT"))
        return FieldKind::Text;
    if (type.contains(u"REAL") || type.contains(u"FLOA") || type.contains(u"DOUB")
        || type.startsWith(u"NUMERIC") || type.startsWith(u"DECIMAL"))
        return FieldKind::Real;
    return FieldKind::Untyped;
}

QVariant fromStorage(FieldKind kind, const QVariant &stored)
{
    if (stored.isNull())
        return {};
    switch (kind) {
    case FieldKind::AutoNumber:
    case FieldKind::Integer:
        if (isWholeNumber(stored))
            return QVariant::fromValue(stored.toLongLong());
        break;
    case FieldKind::Money:
        if (isWholeNumber(stored))
            return QVariant::fromValue(Money::fromTenThousandths(stored.toLongLong()));
        if (isFractional(stored))
            return QVariant::fromValue(Money::fromTenThousandths(qint64(std::llround(stored.toDouble()))));
        // Any other stored form, text included, goes through Money::parse; when that fails the
        // value is returned as stored.
        if (const std::optional<Money> money = Money::parse(stored.toString()))
            return QVariant::fromValue(*money);
        break;
    case FieldKind::DateTime:
        if (isText(stored)) {
            // Other programs leave an empty text for no date at all.
            const QString text = stored.toString();
            if (text.isEmpty())
                return {};
            // Only the stored text form is read here, not the typed Spanish forms; text that fails
            // falls through and is returned as stored.
            const QDateTime value = StoredDateTime::read(text);
            if (value.isValid())
                return value;
        }
        break;
    case FieldKind::Boolean:
        if (isWholeNumber(stored) || isFractional(stored))
            return stored.toDouble() != 0;
        if (const std::optional<bool> flag = parseBoolean(stored.toString()))
            return *flag;
        break;
    case FieldKind::Real:
        if (isWholeNumber(stored) || isFractional(stored))
            return stored.toDouble();
        break;
    case FieldKind::Text:
        // Every non-null value reads as text for a Text column.
        return stored.toString();
    case FieldKind::Untyped:
        break;
    }
    // A value that did not read in its kind, and every Untyped value, comes back exactly as the
    // database gave it.
    return stored;
}

// The kind is not consulted; the value's own type picks the stored form: 31/01/2025 10:30 is
// written as "2025-01-31 10:30:00", true as 1, and integers, doubles and text pass through.
QVariant toStorage(FieldKind, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (isMoney(value))
        return QVariant::fromValue(value.value<Money>().tenThousandths());
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(StorageDateTimeFormat);
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0)).toString(StorageDateTimeFormat);
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QVariant convert(FieldKind kind, const QVariant &value, const QString &fieldName)
{
    if (value.isNull())
        return {};
    // For every kind but Text, blank or whitespace-only text means null, so clearing an editor
    // empties a number or date field, while a Text field keeps the spaces.
    if (kind != FieldKind::Text && isText(value) && value.toString().trimmed().isEmpty())
        return {};
    switch (kind) {
    case FieldKind::AutoNumber:
    case FieldKind::Integer:
        return convertToInteger(kind, value, fieldName);
    case FieldKind::Money:
        return convertToMoney(value, fieldName);
    case FieldKind::DateTime:
        return convertToDateTime(value, fieldName);
    case FieldKind::Boolean:
        return convertToBoolean(value, fieldName);
    case FieldKind::Real:
        return convertToReal(value, fieldName);
    case FieldKind::Text:
        return convertToText(value);
    case FieldKind::Untyped:
        break;
    }
    // Untyped fields take any value unchanged.
    return value;
}

QVariant fromText(FieldKind kind, const QString &text, const QString &fieldName)
{
    // Empty text is null even for a Text field, whereas convert() keeps an empty string for Text.
    if (text.isEmpty())
        return {};
    return convert(kind, text, fieldName);
}

QString displayText(FieldKind kind, const QVariant &value)
{
    if (value.isNull())
        return {};
    // Money always shows with two decimals, whatever the kind, as in "1.234,50".
    if (isMoney(value))
        return value.value<Money>().toString(2);
    switch (kind) {
    case FieldKind::DateTime:
        // Only the date part shows for DateTime; the time is left out.
        return spanishLocale().toString(value.toDate(), SpanishDateFormat);
    case FieldKind::Boolean:
        return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    case FieldKind::AutoNumber:
    case FieldKind::Integer:
        return QString::number(value.toLongLong());
    case FieldKind::Real:
        return realText(value.toDouble());
    case FieldKind::Money:
    case FieldKind::Text:
    case FieldKind::Untyped:
        break;
    }
    // For Money, Text and Untyped kinds the value's own type chooses the form, so a computed
    // column holding a double or a date still shows in Spanish form.
    switch (value.typeId()) {
    case QMetaType::Double:
        return realText(value.toDouble());
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return spanishLocale().toString(value.toDate(), SpanishDateFormat);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    default:
        return value.toString();
    }
}

// Unlike displayText(), the kind is ignored and only the value's type chooses the form.
QString editText(FieldKind, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (isMoney(value))
        return value.value<Money>().toEditString();
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // Midnight shows as the date alone, so a date-only value edits as "31/01/2025" and
        // parseTypedDateTime() reads it back as midnight.
        if (moment.time() == QTime(0, 0))
            return spanishLocale().toString(moment.date(), SpanishDateFormat);
        return spanishLocale().toString(moment, SpanishDateFormat + QStringLiteral(" HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // The 'g' format may switch to exponent form for very large or very small numbers, which
        // realText() with 'f' never does.
        return spanishLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest)
            .remove(spanishLocale().groupSeparator());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    default:
        return value.toString();
    }
}

} // namespace FieldConversion
