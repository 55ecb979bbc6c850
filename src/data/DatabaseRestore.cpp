/*
 * Puts a chosen copy in place of the program's database file. check opens the copy read-only under
 * a connection name of its own and lets problemOf test it: it opens, has a vestamar table, is not
 * of a newer version, and passes the integrity check. restore then closes the data module's
 * database, moves the file and its log aside under KeptSuffix, copies the chosen file in and
 * reopens. When that fails after the move, the kept file is moved back, and the database is
 * reopened in every failing case.
 */
#include "data/DatabaseRestore.h"

#include "data/DatabaseBackup.h"
#include "data/SchemaMigration.h"
#include "data/UdataModule.h"
#include "dataset/DatabaseError.h"
#include "dataset/SqlErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The order matters: index 0 is the write-ahead log and index 1 the shared-memory index, as
// moveWithLog uses them.
const QStringList SideFiles = {QStringLiteral("-wal"), QStringLiteral("-shm")};

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// What is wrong with the copy, or an empty text when nothing is.
QString problemOf(const QSqlDatabase &copy, const QString &path)
{
    if (!copy.isOpen())
        return QStringLiteral("No se pudo abrir la copia %1: %2").arg(shown(path), sqlErrorText(copy.lastError()));
    QSqlQuery query(copy);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'vestamar'"))) {
        return QStringLiteral("El archivo %1 no es una base de datos o está dañado (%2).")
            .arg(shown(path), sqlErrorText(query.lastError()));
    }
    // A count of 0 means the file is an SQLite database without the vestamar table.
    if (!query.next() || query.value(0).toInt() == 0)
        return QStringLiteral("El archivo %1 no es una base de datos de Vestamar.").arg(shown(path));
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return QStringLiteral("No se pudo leer la versión de la copia %1 (%2).").arg(shown(path), sqlErrorText(query.lastError()));
    // A file without a version is version 1; an older one is brought up to
    // date when the program opens it.
    const int version = std::max(1, query.value(0).toInt());
    // A stored version of 0 has become 1 above, so a file without a version is never refused here.
    const int known = SchemaMigration::currentVersion(SchemaMigration::programSteps());
    if (version > known) {
        return QStringLiteral("La copia %1 es de una versión más nueva de Vestamar (versión %2 de la base de datos; "
                              "este programa llega a la %3).")
            .arg(shown(path))
            .arg(version)
            .arg(known);
    }
    // The full check reads every page and answers "ok" in its first row when nothing is wrong,
    // otherwise the first problem found.
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next())
        return QStringLiteral("La copia %1 está dañada (%2).").arg(shown(path), sqlErrorText(query.lastError()));
    const QString verdict = query.value(0).toString();
    if (verdict != QStringLiteral("ok"))
        return QStringLiteral("La copia %1 está dañada: %2").arg(shown(path), verdict);
    return {};
}

bool moveFile(const QString &from, const QString &to)
{
    // A missing source counts as moved, so a database with no -wal file beside it still moves.
    return !QFileInfo::exists(from) || QFile::rename(from, to);
}

void removeWithSideFiles(const QString &path)
{
    QFile::remove(path);
    for (const QString &suffix : SideFiles)
        QFile::remove(path + suffix);
}

// The database and its write-ahead log move together; the shared-memory
// index is rebuilt by SQLite and never moved.
bool moveWithLog(const QString &from, const QString &to)
{
    QFile::remove(from + SideFiles[1]);
    // The log is moved only after the file itself has moved.
    return moveFile(from, to) && moveFile(from + SideFiles[0], to + SideFiles[0]);
}

} // namespace

void DatabaseRestore::check(const QString &copyPath)
{
    if (!QFileInfo(copyPath).isFile())
        throw DatabaseError(QStringLiteral("No se encuentra el archivo %1.").arg(shown(copyPath)));
    // Each check uses a new connection name, so it never clashes with a connection already
    // registered.
    static int checked = 0;
    const QString name = QStringLiteral("vestamar_restore_check_%1").arg(++checked);
    QString problem;
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        copy.setDatabaseName(copyPath);
        // Opened read-only, so checking never writes to the chosen copy, not even a journal.
        copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        copy.open();
        problem = problemOf(copy, copyPath);
        // The handle is closed and goes out of scope before removeDatabase, which Qt expects so
        // that the connection is no longer in use.
        copy.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!problem.isEmpty())
        throw DatabaseError(problem + QStringLiteral(" No se ha restaurado nada."));
}

void DatabaseRestore::restore(TDataModule2 &dataModule, const QString &copyPath)
{
    const QString database = dataModule.databasePath();
    if (QFileInfo(copyPath).canonicalFilePath() == QFileInfo(database).canonicalFilePath())
        throw DatabaseError(QStringLiteral("La copia elegida es la propia base de datos: no se ha restaurado nada."));
    // The copy is checked before anything is closed, so a bad copy leaves the open database
    // untouched.
    check(copyPath);

    const QString kept = database + QString::fromLatin1(KeptSuffix);
    dataModule.closeDatabase();
    bool moved = false;
    try {
        // A kept file from an earlier restore is removed first, because a rename onto an existing
        // file fails.
        removeWithSideFiles(kept);
        if (!moveWithLog(database, kept))
            throw DatabaseError(QStringLiteral("No se pudo apartar la base de datos como %1.").arg(shown(kept)));
        // From here on the original lies under the kept name, and the catch must bring it back.
        moved = true;
        DatabaseBackup::copyFile(copyPath, database);
        dataModule.openDatabase();
    } catch (const DatabaseError &error) {
        if (moved) {
            dataModule.closeDatabase();
            // Whatever the copy left under the database's name, with its side files, goes before
            // the kept file returns.
            removeWithSideFiles(database);
            moveWithLog(kept, database);
        }
        // Reached whether or not the move happened, so the module ends with its database open
        // again.
        dataModule.openDatabase();
        throw DatabaseError(QStringLiteral("No se pudo restaurar la copia: %1 La base de datos sigue como estaba.")
                                .arg(error.message()));
    }
}
