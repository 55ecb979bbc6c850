#pragma once

#include "printing/InstalmentKey.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>

class Dataset;

// The date each instalment's form was printed. Only the clerk knows whether
// the forms came out of the printer right, so the date is recorded when the
// clerk says so, never merely because the forms were sent.
class PrintedMark
{
public:
    // Asks "¿Se imprimieron correctamente todos los efectos?" and, on Yes,
    // records the instalments as printed now, then reads the shown
    // instalments again: a later change of one of them would otherwise be
    // refused as if another user had stamped it. True when recorded.
    static bool confirmAndRecord(const QSqlDatabase &connection, const QList<InstalmentKey> &instalments,
                                 Dataset *shownInstalments);
    // Every instalment or none: one transaction. Throws DatabaseError.
    static void record(const QSqlDatabase &connection, const QList<InstalmentKey> &instalments, const QDateTime &when);
};
