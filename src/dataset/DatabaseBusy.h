#pragma once

#include "dataset/DatabaseError.h"

// A write that waited for another copy of the program to finish writing the
// same SQLite file, or for another clerk's transaction on the server to free
// its rows, and gave up: nothing was written and trying again later works,
// so a page keeps the pending change and says why it was not saved.
class DatabaseBusy : public DatabaseError
{
public:
    DatabaseBusy()
        : DatabaseError(QStringLiteral("La base de datos está ocupada por otro usuario o programa; inténtelo de nuevo."))
    {
    }
};
