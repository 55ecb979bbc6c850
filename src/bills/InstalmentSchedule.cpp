#include "bills/InstalmentSchedule.h"

#include <QTimeZone>

#include <cstdlib>

namespace {

// The same wall-clock reading on a clock that never shifts, so that a span
// across a daylight-saving change still counts whole days.
QDateTime wallClock(const QDateTime &value)
{
    return QDateTime(value.date(), value.time(), QTimeZone::utc());
}

constexpr qint64 MillisecondsPerDay = 24 * 60 * 60 * 1000;

} // namespace

QDateTime InstalmentSchedule::addMonths(const QDateTime &date, int months)
{
    // QDate::addMonths cuts the day to the end of a shorter month.
    return QDateTime(date.date().addMonths(months), date.time(), date.timeSpec());
}

qint64 InstalmentSchedule::wholeDaysBetween(const QDateTime &from, const QDateTime &to)
{
    return std::llabs(wallClock(from).msecsTo(wallClock(to))) / MillisecondsPerDay;
}

bool InstalmentSchedule::isBeyond180Days(const QDateTime &acceptance, const QDateTime &due)
{
    // Six periods of thirty days: 180 days already counts.
    return wholeDaysBetween(acceptance, due) / 30 >= 6;
}

QList<InstalmentSchedule::Instalment> InstalmentSchedule::instalments(const QDateTime &acceptance,
                                                                     const QDateTime &firstDue,
                                                                     int months, int count)
{
    QList<Instalment> result;
    QDateTime due = firstDue;
    for (int linea = 1; linea <= count; ++linea) {
        result.append({linea, due, isBeyond180Days(acceptance, due)});
        due = addMonths(due, months);
    }
    return result;
}
