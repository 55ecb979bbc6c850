#pragma once

#include "data/SchemaMigration.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Brings an open database file of an older schema version up to the steps'
// current version. A consistent copy of the file is kept beside it first
// (vestamar.db.v1.bak for a version-1 file); then every step and the new
// version are written in one transaction, so a failing step leaves the file
// exactly as it was. Throws DatabaseError with a Spanish message.
class SchemaUpgrade
{
public:
    static void run(const QSqlDatabase &connection, const QString &path, int fileVersion,
                    const QList<SchemaMigration> &steps);

    // Runs the steps after version inside the caller's transaction. A step
    // that fails throws DatabaseError naming the database as shown and, when
    // there is one, the copy kept before.
    static void applyStepsAfter(const QSqlDatabase &connection, int version, const QList<SchemaMigration> &steps,
                                const QString &shown, const QString &keptCopy = {});

    // Why a file of a version newer than the program's is refused.
    static QString newerVersionMessage(const QString &path, int fileVersion, int currentVersion);
    // The name of the copy kept before upgrading a file of that version.
    static QString copyPath(const QString &path, int fileVersion);
};
