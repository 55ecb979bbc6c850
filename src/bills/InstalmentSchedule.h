#pragma once

#include <QDateTime>
#include <QList>

// The due dates of a bill that falls due in several instalments. Date-times
// are taken as wall-clock values, as the user typed them: no time zone and no
// daylight-saving shift enters the arithmetic.
class InstalmentSchedule
{
public:
    struct Instalment
    {
        int linea;
        QDateTime fechaVenc;
        bool m180dias;
    };

    // Moves the date by whole calendar months (back for a negative count),
    // keeping the day of the month and the time of day; a day past the end of
    // the target month becomes that month's last day.
    static QDateTime addMonths(const QDateTime &date, int months);

    // Whole days between the two moments, either way round, any fraction of a
    // day dropped.
    static qint64 wholeDaysBetween(const QDateTime &from, const QDateTime &to);

    // True when the due date lies 180 days or more from the acceptance date,
    // before or after it.
    static bool isBeyond180Days(const QDateTime &acceptance, const QDateTime &due);

    // One instalment per line, numbered from 1: the first falls on firstDue,
    // each of the others `months` after the one before it, so a day once cut
    // to a month's end stays cut. No instalment for a count of 0 or less.
    static QList<Instalment> instalments(const QDateTime &acceptance, const QDateTime &firstDue,
                                         int months, int count);
};
