#pragma once

#include <QString>

class QSqlDatabase;
class QSqlError;

// What the user reads when a write fails: a database kept busy by another
// program past the busy wait and a full disk in Spanish words that say what
// to do, anything else in the database's own words.
QString writeFailureText(const QSqlDatabase &connection, const QSqlError &error);
