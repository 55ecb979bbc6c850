/*
 * Upgrades an open database file to the steps' current version. run first saves a snapshot to a
 * numbered backup with VACUUM INTO. Then, inside one write transaction, it rereads the stored
 * version, refuses a file newer than the program knows, applies every later step and stores the
 * new version. applyStepsAfter wraps each step's failure in a message naming the step and the kept
 * copy. copyPath and newerVersionMessage build the name and text that run uses. The backup is
 * finished before the transaction begins, so a failed copy throws with the file untouched.
 */
#include "data/SchemaUpgrade.h"

#include "dataset/DatabaseError.h"
#include "dataset/SqlErrorText.h"
#include "dataset/SqliteFailure.h"
#include "dataset/WriteTransaction.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

int storedVersion(const QSqlDatabase &connection)
{
    QSqlQuery query(connection);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        throw DatabaseError(sqlErrorText(query.lastError()));
    return std::max(query.value(0).toInt(), 1);
}

// VACUUM INTO writes a consistent snapshot through SQLite itself, however
// busy the file; it is written under a passing name, forced to the disk and
// only then given its own, so a copy under that name is always whole.
void keepCopy(const QSqlDatabase &connection, const QString &path, const QString &copy)
{
    // The snapshot is first written as copy + ".part". A crash during the copy therefore leaves
    // only the .part file and never a partial file under the copy's name.
    const QString partial = copy + QStringLiteral(".part");
    const auto refuse = [&](const QString &reason) {
        QFile::remove(partial);
        throw DatabaseError(QStringLiteral("No se pudo guardar la copia %1 que se hace antes de actualizar la base de "
                                           "datos %2: %3 La base de datos no se ha modificado.")
                                .arg(QDir::toNativeSeparators(copy), QDir::toNativeSeparators(path), reason));
    };
    // A leftover .part from an earlier failed attempt goes first, since VACUUM INTO fails when its
    // target already exists and is not empty.
    if (QFile::exists(partial) && !QFile::remove(partial))
        refuse(QStringLiteral("no se puede reemplazar el archivo %1.").arg(QDir::toNativeSeparators(partial)));
    QSqlQuery vacuum(connection);
    if (!vacuum.prepare(QStringLiteral("VACUUM INTO ?")))
        refuse(sqlErrorText(vacuum.lastError()));
    vacuum.addBindValue(partial);
    if (!vacuum.exec()) {
        const QSqlError error = vacuum.lastError();
        // A full disk gets its own plain wording. Any other failure uses the engine's text with a
        // full stop added, so that it reads as a sentence before the closing clause.
        refuse(sqliteFailure(connection, error) == SqliteFailure::DiskFull
                   ? QStringLiteral("no queda espacio en el disco.")
                   : sqlErrorText(error) + u'.');
    }
    QFile written(partial);
    // The file is reopened only to fsync it, so the snapshot is on disk before the rename shows it
    // under its final name.
    if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0)
        refuse(QStringLiteral("no se pudo escribir en el disco."));
    written.close();
    // On POSIX, std::rename replaces an existing file of that name. Upgrading from the same
    // version again therefore keeps only the newest copy.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(copy).constData()) != 0)
        refuse(QStringLiteral("no se pudo dar nombre a la copia."));
}

} // namespace

void SchemaUpgrade::run(const QSqlDatabase &connection, const QString &path, int fileVersion,
                        const QList<SchemaMigration> &steps)
{
    // The name comes from the version the caller read, e.g. /data/x.db at version 1 gives
    // /data/x.db.v1.bak.
    const QString copy = copyPath(path, fileVersion);
    keepCopy(connection, path, copy);

    // The transaction starts only once the copy exists. commit below is reached only if every step
    // and the version write succeeded.
    WriteTransaction transaction(connection);
    // Another copy of the program may have brought the file up to date since
    // the version was read.
    const int version = storedVersion(connection);
    const int current = SchemaMigration::currentVersion(steps);
    // A version equal to current applies no step, but user_version is still rewritten with the
    // same value.
    if (version > current)
        throw DatabaseError(newerVersionMessage(path, version, current));
    applyStepsAfter(connection, version, steps, QDir::toNativeSeparators(path), QDir::toNativeSeparators(copy));
    // user_version is set inside the same transaction, so it changes only together with the steps'
    // changes.
    SchemaMigration::execute(connection, QStringLiteral("PRAGMA user_version = %1").arg(current));
    transaction.commit();
}

void SchemaUpgrade::applyStepsAfter(const QSqlDatabase &connection, int version, const QList<SchemaMigration> &steps,
                                    const QString &shown, const QString &keptCopy)
{
    for (const SchemaMigration &step : steps) {
        // Steps run in list order, and those at or below the stored version are skipped. For
        // example, with steps 2 and 3, a stored 1 applies both and a stored 2 applies only 3.
        if (step.version <= version)
            continue;
        try {
            step.apply(connection);
        } catch (const DatabaseError &error) {
            // Without a kept copy (the default), the message just ends by saying that the database
            // is as it was.
            const QString copy = keptCopy.isEmpty() ? QString() : QStringLiteral("; hay una copia en %1").arg(keptCopy);
            throw DatabaseError(QStringLiteral("No se pudo actualizar la base de datos %1 a la versión %2 (%3): %4\n"
                                               "La base de datos queda como estaba%5.")
                                    .arg(shown)
                                    .arg(step.version)
                                    .arg(step.description, error.message(), copy));
        }
    }
}

QString SchemaUpgrade::newerVersionMessage(const QString &path, int fileVersion, int currentVersion)
{
    return QStringLiteral("La base de datos %1 es de la versión %2, más nueva que la que conoce este programa (%3). "
                          "Use una versión de Vestamar igual o posterior a la que la actualizó; el archivo no se ha "
                          "modificado.")
        .arg(QDir::toNativeSeparators(path))
        .arg(fileVersion)
        .arg(currentVersion);
}

QString SchemaUpgrade::copyPath(const QString &path, int fileVersion)
{
    return QStringLiteral("%1.v%2.bak").arg(path).arg(fileVersion);
}
