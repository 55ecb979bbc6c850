#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// One step of the schema's history: what brings a database file from the
// version before `version` to `version`. Steps run in order, all in one
// transaction, when the program opens an older file; src/data/README.md says
// how a step is added.
struct SchemaMigration
{
    int version;
    // Spanish, for the message when the step fails: "añadir la columna ...".
    QString description;
    // Throws DatabaseError; whatever it changed is then rolled back.
    std::function<void(const QSqlDatabase &connection)> apply;

    // The program's steps, oldest first.
    static const QList<SchemaMigration> &programSteps();
    // The version a file has once every step ran: that of schema.sql, which
    // new files get. A file without a version is version 1.
    static int currentVersion(const QList<SchemaMigration> &steps);
    // Runs one statement of a step; throws DatabaseError with the database's
    // message when it fails.
    static void execute(const QSqlDatabase &connection, const QString &statement);
};
