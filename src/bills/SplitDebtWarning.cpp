/*
 * Finds instalments of one bill that fall due 15 days or less apart, and builds the warning text
 * naming each such pair.
 */
#include "bills/SplitDebtWarning.h"

#include <QStringList>

#include <algorithm>

SplitDebtWarning SplitDebtWarning::forDueDates(const QList<QDate> &dueDates)
{
    constexpr qint64 CloseDays = 15;

    // Dates next to each other in time are the closest, so comparing each
    // with the next finds every close pair that matters.
    QList<std::pair<QDate, int>> byDate;
    for (int i = 0; i < dueDates.size(); ++i) {
        if (dueDates.at(i).isValid())
            byDate.append({dueDates.at(i), i + 1});
    }
    // Sorting by date, then by position, puts neighbours side by side, and only adjacent pairs are
    // listed. Take positions 1, 2 and 3 due on days 0, 19 and 10. They sort as 1, 3, 2, giving 1 y
    // 3 (10 days) and 3 y 2 (9 days). Positions 1 and 2, 19 days apart, are not a pair.
    std::sort(byDate.begin(), byDate.end());

    SplitDebtWarning result;
    for (qsizetype i = 1; i < byDate.size(); ++i) {
        if (byDate.at(i - 1).first.daysTo(byDate.at(i).first) <= CloseDays)
            result.closePairs.append({byDate.at(i - 1).second, byDate.at(i).second});
    }
    std::sort(result.closePairs.begin(), result.closePairs.end());
    if (result.closePairs.isEmpty())
        return result;

    result.warn = true;
    QStringList pairs;
    for (const auto &[first, second] : std::as_const(result.closePairs))
        pairs << QStringLiteral("%1 y %2").arg(first).arg(second);
    result.message = QStringLiteral("Los vencimientos %1 vencen con %2 días o menos de diferencia: "
                                    "la ley suma sus importes para el timbre")
                         .arg(pairs.join(QStringLiteral(", ")))
                         .arg(CloseDays);
    return result;
}
