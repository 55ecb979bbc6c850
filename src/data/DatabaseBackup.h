#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Copies of the database made with SQLite's online backup: a copy is one
// consistent state of the file, with every committed row (those still in the
// write-ahead log too) and none of a transaction in progress, even while
// another connection writes. A plain copy of a file in use gives neither.
//
// Every copy is written beside its target and renamed over it only when
// complete, so a copy that fails never leaves a half-written file under the
// name of a good one. Failures throw DatabaseError with a Spanish message.
class DatabaseBackup
{
public:
    // The folder beside the database that holds the daily copies.
    static constexpr const char *FolderName = "copias";

    // Copies the database open on the connection to targetPath.
    static void copy(const QSqlDatabase &connection, const QString &targetPath);
    // Copies the database file sourcePath (not open by the program) to targetPath.
    static void copyFile(const QString &sourcePath, const QString &targetPath);

    static QString copiesFolder(const QString &databasePath);
    // vestamar-2026-12-12.db
    static QString dailyCopyName(const QDate &date);

    // The start-up copy: when the newest copy in the copies folder is from
    // before today, copies the database there under today's name, then keeps
    // only the copies the rotation keeps. Returns the new copy's path, or an
    // empty text when today's copy already exists.
    static QString makeDailyCopy(const QSqlDatabase &connection, const QString &databasePath, const QDate &today);

    // Of the days that have a copy, those whose copy is kept: the 7 newest
    // (daily), and of the older ones the newest of each of the 4 most recent
    // ISO weeks (weekly). A week's newest copy no longer changes once the
    // week is over, so a weekly copy stays until four newer weeks have one.
    static QList<QDate> daysToKeep(QList<QDate> days);
};
