/*
 * Copies an open SQLite database, or a database file, into a single-file copy through SQLite's
 * online backup, and keeps a folder of dated daily copies beside the database. Each copy is
 * written to a temporary file in the target folder and gets the target name only after the backup
 * has completed. makeDailyCopy makes at most one copy per day, then deletes the dated files that
 * daysToKeep does not retain.
 */
#include "data/DatabaseBackup.h"

#include "dataset/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>

namespace {

constexpr int DailyCopies = 7;
constexpr int WeeklyCopies = 4;

const QString DailyPrefix = QStringLiteral("vestamar-");
const QString DailySuffix = QStringLiteral(".db");
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

sqlite3 *handleOf(const QSqlDatabase &connection)
{
    // The type name is "sqlite3*" only for Qt's SQLite driver; any other driver, or a closed
    // connection, is refused before the cast below.
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    if (!connection.isOpen() || !handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("La copia de seguridad necesita una base de datos SQLite abierta."));
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// An sqlite3 connection of its own, closed however the copy ends.
class OwnConnection
{
public:
    OwnConnection(const QString &path, int flags)
    {
        // The result is kept rather than thrown, so callers build their own message from
        // errorText.
        m_result = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_handle, flags, nullptr);
    }
    ~OwnConnection() { sqlite3_close(m_handle); }
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;

    bool isOpen() const { return m_result == SQLITE_OK; }
    sqlite3 *handle() const { return m_handle; }
    QString errorText() const { return QString::fromUtf8(sqlite3_errmsg(m_handle)); }

private:
    sqlite3 *m_handle = nullptr;
    int m_result = SQLITE_ERROR;
};

// The whole database in one step: the source is read in one read
// transaction, so the copy is one state of it, whatever others write.
void backupInto(sqlite3 *source, const QString &targetPath)
{
    const QFileInfo target(targetPath);
    // Placing the temporary file in the target's own folder keeps the final rename inside one
    // directory.
    QTemporaryFile partial(QDir(target.absolutePath()).filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!partial.open()) {
        throw DatabaseError(QStringLiteral("No se puede escribir la copia en la carpeta %1: %2")
                                .arg(shown(target.absolutePath()), partial.errorString()));
    }
    // Closed so SQLite can open it by name. Because the file already exists, opening it without
    // SQLITE_OPEN_CREATE succeeds.
    partial.close();
    {
        OwnConnection copy(partial.fileName(), SQLITE_OPEN_READWRITE);
        if (!copy.isOpen())
            throw DatabaseError(QStringLiteral("No se pudo crear la copia %1: %2").arg(shown(targetPath), copy.errorText()));
        sqlite3_backup *backup = sqlite3_backup_init(copy.handle(), "main", source, "main");
        if (!backup)
            throw DatabaseError(QStringLiteral("No se pudo empezar la copia %1: %2").arg(shown(targetPath), copy.errorText()));
        // A page count of -1 copies every page in one call, ending with SQLITE_DONE. finish must
        // still run to release the backup object.
        const int stepped = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
            throw DatabaseError(QStringLiteral("No se pudo hacer la copia %1: %2")
                                    .arg(shown(targetPath), QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished))));
        }
        // The copy takes the source's write-ahead journal mode; a copy is
        // kept, moved and mailed as one file, so it goes back to the plain
        // journal (the program sets its own mode again when it opens one).
        if (sqlite3_exec(copy.handle(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DatabaseError(QStringLiteral("No se pudo cerrar la copia %1: %2").arg(shown(targetPath), copy.errorText()));
    }
    // The old copy is removed first because a rename does not overwrite an existing file.
    if ((target.exists() && !QFile::remove(targetPath)) || !partial.rename(targetPath))
        throw DatabaseError(QStringLiteral("No se pudo guardar la copia %1.").arg(shown(targetPath)));
    // Without this the destructor would delete the renamed copy. On any throw above, autoRemove is
    // still on, so the partial file goes.
    partial.setAutoRemove(false);
}

// The path with its links followed, for a file that may not exist yet.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // For a new file only the folder is canonicalised, so the result still compares with the
    // database's canonical path.
    return QDir(QFileInfo(info.absolutePath()).canonicalFilePath()).filePath(info.fileName());
}

QDate dayOfCopy(const QString &fileName)
{
    if (!fileName.startsWith(DailyPrefix) || !fileName.endsWith(DailySuffix))
        return {};
    return QDate::fromString(fileName.mid(DailyPrefix.size(), fileName.size() - DailyPrefix.size() - DailySuffix.size()),
                             DateFormat);
}

int weekOf(const QDate &day)
{
    int year = 0;
    // The ISO week's own year is used, so a late-December day in week 1 counts with the next year;
    // week 7 of year Y becomes Y*100+7.
    const int week = day.weekNumber(&year);
    return year * 100 + week;
}

} // namespace

void DatabaseBackup::copy(const QSqlDatabase &connection, const QString &targetPath)
{
    sqlite3 *source = handleOf(connection);
    // Replacing the open file would leave the program writing to a file no
    // longer in the folder.
    const QString database = resolved(connection.databaseName());
    const QString target = resolved(targetPath);
    // Both paths are resolved first, so a link or relative path to the database or its -wal, -shm
    // or -journal files is refused too.
    const QStringList ownFiles = {database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm"),
                                  database + QStringLiteral("-journal")};
    if (ownFiles.contains(target))
        throw DatabaseError(QStringLiteral("La copia no puede guardarse sobre la propia base de datos (%1).").arg(shown(targetPath)));
    backupInto(source, targetPath);
}

void DatabaseBackup::copyFile(const QString &sourcePath, const QString &targetPath)
{
    OwnConnection source(sourcePath, SQLITE_OPEN_READONLY);
    if (!source.isOpen())
        throw DatabaseError(QStringLiteral("No se pudo abrir %1: %2").arg(shown(sourcePath), source.errorText()));
    backupInto(source.handle(), targetPath);
}

QString DatabaseBackup::copiesFolder(const QString &databasePath)
{
    return QFileInfo(databasePath).absoluteDir().filePath(QString::fromLatin1(FolderName));
}

QString DatabaseBackup::dailyCopyName(const QDate &date)
{
    return DailyPrefix + date.toString(DateFormat) + DailySuffix;
}

QString DatabaseBackup::makeDailyCopy(const QSqlDatabase &connection, const QString &databasePath, const QDate &today)
{
    const QDir folder(copiesFolder(databasePath));
    if (!QDir().mkpath(folder.path()))
        throw DatabaseError(QStringLiteral("No se pudo crear la carpeta de copias %1.").arg(shown(folder.path())));

    QList<QDate> days;
    for (const QString &name : folder.entryList({DailyPrefix + u'*' + DailySuffix}, QDir::Files)) {
        const QDate day = dayOfCopy(name);
        if (day.isValid())
            days.append(day);
    }
    // Any copy dated today or later, as after the clock is set back, means no copy is due.
    const bool due = std::none_of(days.begin(), days.end(), [&today](const QDate &day) { return day >= today; });
    QString made;
    if (due) {
        made = folder.filePath(dailyCopyName(today));
        copy(connection, made);
        days.append(today);
    }
    // Pruning runs even when no copy was made. Only files whose names parse as dates are
    // candidates.
    const QList<QDate> kept = daysToKeep(days);
    for (const QDate &day : std::as_const(days)) {
        if (!kept.contains(day))
            QFile::remove(folder.filePath(dailyCopyName(day)));
    }
    return made;
}

QList<QDate> DatabaseBackup::daysToKeep(QList<QDate> days)
{
    // Newest first without duplicates, so among the older days the first one seen in a week is
    // that week's newest.
    std::sort(days.begin(), days.end(), std::greater<>());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    QList<QDate> kept = days.mid(0, DailyCopies);
    QList<int> weeks;
    // Weeks are counted only among the older days. With eleven consecutive days, the seven newest
    // are kept, and the other four add one day per ISO week they span.
    for (const QDate &day : days.mid(DailyCopies)) {
        if (weeks.size() == WeeklyCopies)
            break;
        const int week = weekOf(day);
        if (weeks.contains(week))
            continue;
        weeks.append(week);
        kept.append(day);
    }
    return kept;
}
