#pragma once

#include <QString>

class QSqlDatabase;
class QVariant;

// The program writes its statements in the Jet (Access) dialect; the engine is
// SQLite. The query layer sends every statement through this translation, so
// the text a user may see stays the Jet text. A double-quoted text is a string
// literal here, as in Jet: a native statement must not quote names that way.
// A text is translated once and the result kept for the next time; like
// every database call, it runs on the GUI thread only.
QString translateJetToSqlite(const QString &jetStatement);
// The same for a PostgreSQL server, whose schema holds the functions the
// translation calls (src/data/PostgresSchema).
QString translateJetToPostgres(const QString &jetStatement);

// Registers, on one open connection, the SQL functions that translated
// statements call. Throws DatabaseError when the driver refuses them.
void registerJetFunctions(const QSqlDatabase &connection);

// The value with each double quote doubled, ready to stand between the double
// quotes of a Jet statement ("SELECT * from monedas WHERE codigo = \"%1\""), so
// no value can end the literal early. Put it in with a single QString::arg call
// or by concatenation: a further chained .arg() would read a % inside the value.
// Throws DatabaseError, with a Spanish message, for a value holding a NUL.
QString escapeJetText(const QString &value);

// A code as a statement reads a number. A code kept in a money column is
// written without decimals when it is whole ("3", not "3,0000"), so that it
// also reads back as the same code from the settings.
QString jetNumberText(const QVariant &code);
