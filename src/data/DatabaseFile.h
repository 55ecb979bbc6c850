#pragma once

#include <QString>

// The program's database file: where it lives, creating it when it is
// missing, and refusing one the program cannot work with.
class DatabaseFile
{
public:
    static constexpr const char *FileName = "vestamar.db";

    // vestamar.db in the current folder, or in the per-user data folder when
    // the current folder is not writable.
    static QString defaultPath();

    // Registers a connection to the file under a new name; nothing is opened.
    static QString addConnection(const QString &path);
    // Opens the connection's file, creating it from the schema (in one
    // transaction) when it does not exist; an existing file is not altered.
    // Throws DatabaseError with a Spanish message when the file is read only,
    // is not a database, or lacks a table or column of the schema.
    static void open(const QString &connectionName);
    static void removeConnection(const QString &connectionName);
};
