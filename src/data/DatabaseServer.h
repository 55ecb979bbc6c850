#pragma once

#include "data/DatabaseServerError.h"
#include "data/SchemaMigration.h"
#include "data/ServerSettings.h"

#include <QList>
#include <QString>

// The program's database on a PostgreSQL server, through Qt's QPSQL driver:
// connecting, making the schema on an empty database, and checking its
// version as DatabaseFile does for the file.
class DatabaseServer
{
public:
    // Registers a connection under a new name; nothing is opened. Without a
    // password libpq takes the one in the user's password file (~/.pgpass,
    // or the file PGPASSFILE names); a given one stays in memory only.
    static QString addConnection(const ServerSettings &settings, const QString &password = {});

    // Opens the connection. An empty database gets the schema and the
    // current version in one transaction; an older one is brought up to date
    // by the steps in one transaction; a newer one is refused untouched.
    // Throws DatabaseServerError (unreachable server, refused password or
    // user, missing database) or DatabaseError, each with a Spanish message.
    static void open(const QString &connectionName, const QList<SchemaMigration> &steps);

    // Opens a connection again after the server dropped it; what the
    // datasets prepared on it must be prepared again. Throws as open() does,
    // leaving the connection untouched, while the server cannot be reached.
    static void reopen(const QString &connectionName);

    // Connects once and leaves at once, to tell whether the settings work;
    // throws DatabaseServerError as open() does.
    static void tryConnection(const ServerSettings &settings, const QString &password = {});

    // What the user is told when the server did not accept a connection,
    // from libpq's words.
    static DatabaseServerError connectionFailure(const ServerSettings &settings, const QString &serverText);
};
