#pragma once

#include <QString>

class QSqlDatabase;

// The program writes its statements in the Jet (Access) dialect; the engine is
// SQLite. The query layer sends every statement through this translation, so
// the text a user may see stays the Jet text.
QString translateJetToSqlite(const QString &jetStatement);

// Registers, on one open connection, the SQL functions that translated
// statements call. Throws DatabaseError when the driver refuses them.
void registerJetFunctions(const QSqlDatabase &connection);
