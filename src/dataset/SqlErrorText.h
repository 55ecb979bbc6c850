#pragma once

#include <QString>

class QSqlError;

// The database's own words for a failure, as DatabaseError carries them.
QString sqlErrorText(const QSqlError &error);
