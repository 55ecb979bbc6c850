#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

// When two instalments of one bill fall due within 15 days of each other the
// law adds their amounts together for the stamp duty, so that splitting one
// debt into several bills cannot lower it. The bills page warns; it never
// blocks.
struct SplitDebtWarning
{
    bool warn = false;
    // Instalment numbers (positions from 1) of each close pair, the earlier
    // due first, ordered by the first number.
    QList<std::pair<int, int>> closePairs;
    // "Los vencimientos 2 y 3 vencen con 15 días o menos de diferencia: la ley
    // suma sus importes para el timbre"; empty when there is no warning.
    QString message;

    // The due dates in instalment order; invalid dates are left out.
    static SplitDebtWarning forDueDates(const QList<QDate> &dueDates);
};
