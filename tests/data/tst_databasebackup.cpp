/*
 * Tests of DatabaseBackup and DatabaseRestore on SQLite files in temporary folders. They cover a
 * copy taken while another connection holds an open write transaction, failed copies, the daily
 * copy and its rotation of kept files, and the checks a restore makes before accepting a file.
 * Each test opens a TDataModule2 on a fresh file and writes vencimientos rows through raw SQL.
 * Results are read back through stateOf, which opens a separate named connection, so the module's
 * own connection never checks its own work.
 */
#include "data/DatabaseBackup.h"
#include "data/DatabaseRestore.h"
#include "data/UdataModule.h"
#include "dataset/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QFAIL returns from this helper only: the test is marked failed, and the caller goes on to its
// next line.
void run(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery query(connection);
    if (!query.exec(statement))
        QFAIL(qPrintable(statement));
}

// Every row has the same due date and amount; only letra and linea change between calls.
QString instalmentRow(int bill, int line)
{
    return QStringLiteral("INSERT INTO vencimientos (letra, linea, fecha_venc, imp_venc, imprimir, m180dias)"
                          " VALUES (%1, %2, '2027-01-15 00:00:00', 10000, 1, 0)")
        .arg(bill)
        .arg(line);
}

// The count of rows and the integrity verdict of a database file, read
// through a connection of its own.
struct FileState
{
    // -1 and an empty verdict remain when the file does not open or a query fails. A comparison
    // with a real count or with "ok" then fails.
    qint64 instalments = -1;
    QString integrity;
};

FileState stateOf(const QString &path)
{
    FileState state;
    const QString name = QStringLiteral("inspect");
    {
        // The connection is scoped to this block, so removeDatabase below runs with no handle
        // still using it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT count(*) FROM vencimientos")) && query.next())
                state.instalments = query.value(0).toLongLong();
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                state.integrity = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return state;
}

QStringList copiesIn(const QString &folder)
{
    // File names only, in reverse name order. With the date in ISO form inside the name, this is
    // newest first, matching the lists in the rotation data.
    return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::Reversed);
}

} // namespace

class TestDatabaseBackup : public QObject
{
    Q_OBJECT

private slots:
    // Committed rows still in the write-ahead log are in the copy; the rows
    // of a schedule another connection is still writing are not, and the
    // copy is sound.
    void copyWhileAScheduleIsBeingWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("vestamar.db");
        TDataModule2 dm(path);
        {
            QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "writer");
            writer.setDatabaseName(path);
            QVERIFY(writer.open());
            // Fifty committed inserts. The -wal file must be non-empty afterwards, showing the
            // rows still sit in the write-ahead log rather than only in the main file.
            for (int line = 1; line <= 50; ++line)
                run(writer, instalmentRow(1, line));
            QVERIFY(QFileInfo(path + "-wal").size() > 0);

            // BEGIN IMMEDIATE takes the write lock. The next 20 rows stay uncommitted until after
            // the copy, so the copy must hold exactly the 50 committed ones.
            run(writer, "BEGIN IMMEDIATE");
            for (int line = 1; line <= 20; ++line)
                run(writer, instalmentRow(2, line));
            const QString copy = dir.filePath("copia.db");
            DatabaseBackup::copy(dm.connection(), copy);
            run(writer, "COMMIT");

            const FileState state = stateOf(copy);
            QCOMPARE(state.instalments, 50);
            QCOMPARE(state.integrity, QStringLiteral("ok"));
        }
        QSqlDatabase::removeDatabase("writer");
        // After the commit, the original holds 50 + 20 = 70 rows, so taking the copy neither lost
        // nor blocked the open transaction.
        QCOMPARE(stateOf(path).instalments, 70);
    }

    // A copy that cannot be written leaves no file behind and keeps an
    // earlier copy of that name as it was.
    void aFailedCopyLeavesTheTargetAlone()
    {
        QTemporaryDir dir;
        TDataModule2 dm(dir.filePath("vestamar.db"));
        const QString missingFolder = dir.filePath("no-existe/copia.db");
        // A target inside a folder that does not exist must throw and create nothing there.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseBackup::copy(dm.connection(), missingFolder));
        QVERIFY(!QFile::exists(missingFolder));

        const QString earlier = dir.filePath("copia.db");
        DatabaseBackup::copy(dm.connection(), earlier);
        // The bytes of a good earlier copy, kept to show that a failed copy onto the same name
        // leaves it byte for byte.
        const QByteArray before = [&] { QFile f(earlier); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        // A default-constructed QSqlDatabase is neither valid nor open, so a copy from it must
        // fail.
        QSqlDatabase closed;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseBackup::copy(closed, earlier));
        QFile after(earlier);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
        // Only copia.db remains: no temporary, journal or write-ahead file with that prefix is
        // left beside it.
        QCOMPARE(QDir(dir.path()).entryList({"copia.db*"}, QDir::Files), QStringList({"copia.db"}));

        // Nor is the database itself replaced by a copy of itself.
        for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
            // The live file and its -wal, -shm and -journal names are all refused as targets.
            // Afterwards the module's connection still writes, and a fresh connection counts
            // exactly the one new row.
            QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                     DatabaseBackup::copy(dm.connection(), dm.databasePath() + QLatin1String(suffix)));
        }
        QSqlQuery query(dm.connection());
        QVERIFY(query.exec(instalmentRow(1, 1)));
        QCOMPARE(stateOf(dm.databasePath()).instalments, 1);
    }

    // A copy is one file: no journal of its own is left beside it or made
    // when it is opened.
    void aCopyIsOneFile()
    {
        QTemporaryDir dir;
        TDataModule2 dm(dir.filePath("vestamar.db"));
        const QString copy = dir.filePath("copia.db");
        DatabaseBackup::copy(dm.connection(), copy);
        QCOMPARE(stateOf(copy).integrity, QStringLiteral("ok"));
        // Checked after stateOf has opened the copy, so the open itself must not leave a journal
        // beside it.
        QCOMPARE(QDir(dir.path()).entryList({"copia.db*"}, QDir::Files), QStringList({"copia.db"}));
    }

    // Start-ups on the days given, each started twice: one copy a day, and
    // after the last the 7 newest copies and the newest of each of the 4
    // most recent older weeks that have one.
    void rotationOverAMonthOfStartUps_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("kept");

        // In the first row, the kept copies are the seven newest days, then the newest remaining
        // copy of each of four earlier Monday-to-Sunday weeks. In the every-third-day row, only
        // three earlier weeks hold copies beyond the seven newest, so ten files are kept.
        QTest::newRow("every day for six weeks")
            << QDate(2026, 11, 1) << QDate(2026, 12, 12) << 1
            << QStringList({"2026-12-12", "2026-12-11", "2026-12-10", "2026-12-09", "2026-12-08", "2026-12-07",
                            "2026-12-06", "2026-12-05", "2026-11-29", "2026-11-22", "2026-11-15"});
        QTest::newRow("every third day: fewer older weeks")
            << QDate(2026, 11, 2) << QDate(2026, 12, 11) << 3
            << QStringList({"2026-12-11", "2026-12-08", "2026-12-05", "2026-12-02", "2026-11-29", "2026-11-26",
                            "2026-11-23", "2026-11-20", "2026-11-14", "2026-11-08"});
        QTest::newRow("a few days: all kept")
            << QDate(2026, 12, 1) << QDate(2026, 12, 3) << 1
            << QStringList({"2026-12-03", "2026-12-02", "2026-12-01"});
    }
    void rotationOverAMonthOfStartUps()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(int, step);
        QFETCH(QStringList, kept);

        QTemporaryDir dir;
        const QString path = dir.filePath("vestamar.db");
        TDataModule2 dm(path);
        const QString folder = DatabaseBackup::copiesFolder(path);
        QCOMPARE(folder, dir.filePath("copias"));
        for (QDate day = first; day <= last; day = day.addDays(step)) {
            // The first start-up of a day returns the new copy's path, named after that day. The
            // second start-up that day returns an empty string, as that day's copy is already
            // there.
            QCOMPARE(DatabaseBackup::makeDailyCopy(dm.connection(), path, day),
                     QDir(folder).filePath("vestamar-" + day.toString(Qt::ISODate) + ".db"));
            QCOMPARE(DatabaseBackup::makeDailyCopy(dm.connection(), path, day), QString());
        }
        QStringList expected;
        for (const QString &day : kept)
            expected << "vestamar-" + day + ".db";
        QCOMPARE(copiesIn(folder), expected);
        // Besides the names, the newest kept copy must also pass SQLite's integrity check.
        QCOMPARE(stateOf(QDir(folder).filePath(expected.first())).integrity, QStringLiteral("ok"));
    }

    // Files in the copies folder that are not daily copies are the user's.
    void rotationLeavesOtherFilesAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("vestamar.db");
        TDataModule2 dm(path);
        const QDir folder(DatabaseBackup::copiesFolder(path));
        // The folder is made before the first copy so the foreign files are already present when
        // rotation runs.
        QVERIFY(QDir().mkpath(folder.path()));
        // The names are close to a daily copy but are not one: an extra suffix, another prefix,
        // and words where the date belongs. Twenty days of copies are enough to make rotation
        // remove older copies, so these must survive that.
        for (const char *name : {"vestamar-2020-01-01.db.txt", "mi-copia.db", "vestamar-antigua.db"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        for (int day = 1; day <= 20; ++day)
            DatabaseBackup::makeDailyCopy(dm.connection(), path, QDate(2026, 12, day));
        QVERIFY(folder.exists("vestamar-2020-01-01.db.txt"));
        QVERIFY(folder.exists("mi-copia.db"));
        QVERIFY(folder.exists("vestamar-antigua.db"));
    }

    // A copy dated after today (a clock put back) counts as a recent copy.
    void aCopyFromTheFutureIsRecentEnough()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("vestamar.db");
        TDataModule2 dm(path);
        DatabaseBackup::makeDailyCopy(dm.connection(), path, QDate(2026, 12, 20));
        // A copy dated ten days after this start-up already exists, so no copy is made and an
        // empty string comes back.
        QCOMPARE(DatabaseBackup::makeDailyCopy(dm.connection(), path, QDate(2026, 12, 10)), QString());
    }

    // What the restore refuses, with a message that says why.
    void checkRefuses_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a database") << QByteArray(8192, 'x') << "no es una base de datos";
        // A zero-length file opens in SQLite as an empty database, so the reason expected is that
        // it is not the program's database, rather than that it is not a database at all.
        QTest::newRow("empty file") << QByteArray() << "no es una base de datos de Vestamar";
        QTest::newRow("damaged pages") << QByteArray("damaged") << "dañad";
    }
    void checkRefuses()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString copy = dir.filePath("copia.db");
        // "damaged" is only a marker. For it, the test builds a real copy and spoils it, instead
        // of writing the marker bytes.
        if (content == "damaged") {
            {
                TDataModule2 dm(dir.filePath("vestamar.db"));
                QSqlQuery query(dm.connection());
                // Four hundred instalments make the copy larger than eight 4096-byte pages, as
                // checked below, so its middle lies well past the header page.
                for (int line = 1; line <= 400; ++line)
                    QVERIFY(query.exec(instalmentRow(1, line)));
                DatabaseBackup::copy(dm.connection(), copy);
            }
            QFile file(copy);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 size = file.size();
            QVERIFY(size > 8 * 4096);
            // Garbage over the pages in the middle: the header still reads.
            QVERIFY(file.seek(size / 2));
            // Two pages' worth of one repeated byte, written from the middle of the file. The
            // header page is left as it was, so the check must find the damage beyond it.
            file.write(QByteArray(2 * 4096, '\x5a'));
        } else {
            QFile file(copy);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        try {
            DatabaseRestore::check(copy);
            QFAIL("the copy was accepted");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
            // Every refusal must give its reason and also say that nothing was restored.
            QVERIFY2(error.message().contains("No se ha restaurado nada"), qPrintable(error.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
