#pragma once

#include <QString>

class QSqlError;

// The database's own words for a failure, as DatabaseError carries them; a
// server connection that was lost is told in Spanish.
QString sqlErrorText(const QSqlError &error);
