#pragma once

#include "bills/InstalmentSchedule.h"

#include <QList>
#include <QVariant>

class Dataset;
class Query;

// The instalment rows of one bill in vencimientos.
class BillInstalments
{
public:
    // Deletes every instalment of the bill. Throws DatabaseError.
    static void remove(Query &scratch, const QVariant &billCode);
    // Inside the caller's write transaction, before a new schedule is
    // written: keeps every other writer away from the bill until the
    // transaction ends, then deletes every instalment it has, those another
    // user wrote since this program read them included. Two clerks generating
    // at once thus write one schedule after the other, never two side by
    // side. Throws RowConflict when the bill is no longer stored, and
    // DatabaseError.
    static void clearForNewSchedule(Query &scratch, const QVariant &billCode);
    // Marks every instalment of the bill for printing, or none. Throws
    // DatabaseError.
    static void markForPrinting(Query &scratch, const QVariant &billCode, bool marked);
    // Appends the schedule's rows through the instalments dataset, each
    // marked for printing with the bill's amount. Throws DatabaseError at the
    // first row that cannot be stored; the caller's transaction undoes the rest.
    static void write(Dataset &lines, const QVariant &billCode, const QVariant &amount,
                      const QList<InstalmentSchedule::Instalment> &schedule, const QDateTime &acceptance);
};
