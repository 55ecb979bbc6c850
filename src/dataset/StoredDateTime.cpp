/*
 * Parses the database's date-time text by fixed character positions instead of through a format
 * string. digitsAt reads each numeric field and rejects any non-digit. The date and time are
 * checked with QDate and QTime, so an impossible day or hour makes the whole value invalid.
 */
#include "dataset/StoredDateTime.h"

#include <algorithm>

namespace {

// -1 unless every character is an ASCII digit.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    // Invalid input yields -1, which no valid field can produce.
    int result = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        result = result * 10 + (c - u'0');
    }
    return result;
}

bool onlyDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

namespace StoredDateTime {

// Read by position: every row of a block passes through here.
QDateTime read(QStringView text)
{
    const qsizetype size = text.size();
    // The date has to fill positions 0 to 9, with dashes at 4 and 7.
    if (size < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return {};
    const QDate date(year, month, day);
    // A date alone reads as midnight of that day.
    if (size == 10)
        return QDateTime(date, QTime(0, 0));
    // Sizes from 11 to 18 are rejected: a time must fill positions 11 to 18, with colons at 13 and
    // 16.
    if (size < 19 || (text.at(10) != u' ' && text.at(10) != u'T') || text.at(13) != u':' || text.at(16) != u':')
        return {};
    // Past the seconds, only a dot followed by at least one digit is accepted: "2025-01-31
    // 08:05:09.250" reads, "…:09." does not.
    if (size > 19 && (size == 20 || text.at(19) != u'.' || !onlyDigits(text.sliced(20))))
        return {};
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second))
        return {};
    // Any fraction is left out of the result.
    return QDateTime(date, QTime(hour, minute, second));
}

} // namespace StoredDateTime
