#pragma once

#include "printing/InstalmentKey.h"

#include <QList>
#include <QString>

// The print query: one row per instalment of a bill that is marked for
// printing, every column already shaped for the pre-printed form. It is Jet
// text, translated at the query layer like every other statement.
class PrintQuery
{
public:
    // The statement for the bill whose code is given as typed (blanks and
    // control characters around it are ignored). Throws DatabaseError when
    // the code is not a whole number: it goes into the statement as it
    // stands, so any other text could change what the statement selects.
    static QString statement(const QString &billCode);
    // The same columns for the given instalments of any bills, whether marked
    // or not, in due-date order, then bill and line: the order of a run of
    // many bills' forms.
    static QString statement(const QList<InstalmentKey> &instalments);
};
