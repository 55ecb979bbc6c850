#pragma once

#include "printing/InstalmentKey.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>

// The date each instalment's form was printed. Only the clerk knows whether
// the forms came out of the printer right, so the date is recorded when the
// clerk says so, never merely because the forms were sent.
class PrintedMark
{
public:
    // Asks "¿Se imprimieron correctamente todos los efectos?" and, on Yes,
    // records the instalments as printed now. True when recorded.
    static bool confirmAndRecord(const QSqlDatabase &connection, const QList<InstalmentKey> &instalments);
    // Every instalment or none: one transaction. Throws DatabaseError.
    static void record(const QSqlDatabase &connection, const QList<InstalmentKey> &instalments, const QDateTime &when);
};
