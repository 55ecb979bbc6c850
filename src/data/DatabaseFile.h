#pragma once

#include "data/SchemaMigration.h"

#include <QList>
#include <QString>

// The program's database file: where it lives, creating it when it is
// missing, bringing an older one up to date, and refusing one the program
// cannot work with.
class DatabaseFile
{
public:
    static constexpr const char *FileName = "vestamar.db";
    // How long a write waits for another connection's write to end.
    static constexpr int BusyWaitMilliseconds = 5000;

    // vestamar.db in the current folder. The per-user data folder holds it
    // only when there is none in the current folder and that folder is not
    // writable.
    static QString defaultPath();

    // Registers a connection to the file under a new name; nothing is opened.
    static QString addConnection(const QString &path);
    // Opens the connection's file. A missing or empty file gets the schema
    // and the current version (in one transaction); an older one is brought
    // up to date by the program's migration steps, or by the given ones.
    // Throws DatabaseError with a Spanish message, leaving the file as it
    // was, when the file is in use by another program, the disk is full, it
    // cannot be read or written, it does not read as a database (its header,
    // what SQLite reads at opening, a quick check before an upgrade), it is
    // of a newer version, a step fails, or it lacks a table or column of the
    // schema.
    static void open(const QString &connectionName);
    static void open(const QString &connectionName, const QList<SchemaMigration> &steps);
    // Throws DatabaseError calling the file damaged when it fails SQLite's
    // quick check (which reads the whole file); does nothing otherwise.
    static void checkIntegrity(const QString &connectionName);
    static void removeConnection(const QString &connectionName);
};
