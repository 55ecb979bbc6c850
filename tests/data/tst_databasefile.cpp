/*
 * Tests of how TDataModule2 meets its SQLite file at start-up. They cover which default path it
 * picks when the program's folder cannot be written, and the DatabaseError text for a read-only
 * folder, a file locked by another connection, a full disk, damaged or foreign files and an
 * unreadable file. Each test gets a fresh temporary folder from init. The per-user file is deleted
 * before and after each test, as it lies outside that folder and would otherwise carry over. Files
 * are built through the module itself, and compared by bytes to show a refusal changed nothing.
 */
#include "data/FileSizeLimit.h"
#include "data/UdataModule.h"
#include "data/UnwritableFolder.h"
#include "dataset/DatabaseError.h"
#include "dataset/Field.h"
#include "dataset/Table.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which a real file's bytes never equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ReadWrite neither truncates nor skips creation, so bytes at `at` are overwritten in place and
// the rest of the file is kept. QVERIFY here returns only from this helper.
void writeFile(const QString &path, const QByteArray &content, qint64 at = 0)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(at));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

// How the program meets its database file at start-up: where it looks for
// it, and what it says when the file cannot be used. A healthy file is never
// called damaged, and a refused file is left exactly as it was.
class TestDatabaseFile : public QObject
{
    Q_OBJECT

private:
    // Replaced in init before every test function. This deletes the previous folder and gives each
    // test an empty one.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path() const { return m_dir->filePath(QStringLiteral("vestamar.db")); }

    static QString perUserPath()
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("vestamar.db");
    }

    static void createWithBills(const QString &path, int bills)
    {
        TDataModule2 module(path);
        for (int i = 1; i <= bills; ++i) {
            module.ADOTableLetra->insert();
            // A long client name of twenty repeats gives each bill a few hundred bytes, so 200
            // bills spread the table over several pages.
            module.ADOTableLetranombre_cliente->setValue(QStringLiteral("Cliente %1 ").arg(i).repeated(20));
            module.ADOTableLetra->post();
        }
    }

    static int billsIn(const QString &path)
    {
        TDataModule2 module(path);
        return module.ADOTableLetra->recordCount();
    }

    // Reads the bills table's first page number from sqlite_master, through a connection of its
    // own. It gives 0 when the file does not open or has no such table.
    int rootPageOfBills() const
    {
        int page = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pages"));
            db.setDatabaseName(path());
            db.open();
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'vestamar'"));
            page = query.next() ? query.value(0).toInt() : 0;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pages"));
        return page;
    }

    static QString refusal(const QString &path)
    {
        try {
            // An empty result means the module opened without throwing; it is destroyed again at
            // once.
            TDataModule2 module(path);
        } catch (const DatabaseError &error) {
            return error.message();
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        // Test mode moves AppDataLocation to a test folder, so the per-user path never touches the
        // user's real files.
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QFile::remove(perUserPath());
    }

    void cleanup()
    {
        QFile::remove(perUserPath());
    }

    void defaultPathInAnUnwritableFolder_data()
    {
        QTest::addColumn<bool>("databaseBeside");
        QTest::newRow("a database beside the program") << true;
        QTest::newRow("no database beside the program") << false;
    }

    // The per-user folder is for a program that has no database yet; one
    // beside the program is the user's and is never passed over.
    void defaultPathInAnUnwritableFolder()
    {
        QFETCH(bool, databaseBeside);
        if (databaseBeside)
            createWithBills(path(), 1);
        QString chosen;
        {
            // The folder stays unwritable only inside this block. defaultDatabasePath is asked
            // with it as the current directory, and the current directory is set back before the
            // destructor restores the permissions.
            const UnwritableFolder folder(m_dir->path());
            if (!folder.isUnwritable())
                QSKIP("this user can write into any folder here");
            const QString before = QDir::currentPath();
            QDir::setCurrent(m_dir->path());
            chosen = TDataModule2::defaultDatabasePath();
            QDir::setCurrent(before);
        }
        // Both sides are made absolute, so a relative answer still compares with the full path.
        QCOMPARE(QFileInfo(chosen).absoluteFilePath(),
                 QFileInfo(databaseBeside ? path() : perUserPath()).absoluteFilePath());
    }

    void anUnwritableDatabaseIsRefusedNotBypassed()
    {
        createWithBills(path(), 2);
        const QByteArray before = bytesOf(path());
        QString message;
        {
            const UnwritableFolder folder(m_dir->path());
            if (!folder.isUnwritable())
                QSKIP("this user can write into any folder here");
            const QString current = QDir::currentPath();
            QDir::setCurrent(m_dir->path());
            try {
                // With no path, the module takes its default. With a database already in the
                // current folder, it must refuse that file rather than fall back to the per-user
                // one.
                TDataModule2 module;
            } catch (const DatabaseError &error) {
                message = error.message();
            }
            QDir::setCurrent(current);
        }
        // The message must say read-only, name the file in native separators, and leave the
        // per-user file uncreated and the original file unchanged.
        QVERIFY2(message.contains(QStringLiteral("solo lectura")), qPrintable(message));
        QVERIFY2(message.contains(QDir::toNativeSeparators(path())), qPrintable(message));
        QVERIFY(!QFile::exists(perUserPath()));
        QCOMPARE(bytesOf(path()), before);
        QCOMPARE(billsIn(path()), 2);
    }

    void aLockedFileIsInUse()
    {
        createWithBills(path(), 1);
        QString message;
        {
            QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
            locker.setDatabaseName(path());
            QVERIFY(locker.open());
            QSqlQuery lock(locker);
            // Exclusive locking mode keeps the lock after the first read, so the module meets a
            // locked file while this connection stays open.
            QVERIFY(lock.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
            QVERIFY(lock.exec(QStringLiteral("SELECT count(*) FROM vestamar")));
            lock.finish();
            message = refusal(path());
            // Closed before the block ends, so removeDatabase below finds no open handle.
            locker.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("locker"));
        QVERIFY2(message.contains(QStringLiteral("está en uso por otro programa; inténtelo de nuevo")), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("dañad")), qPrintable(message));
        QCOMPARE(billsIn(path()), 1);
    }

    void aFullDiskIsNoDamage_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("a new file") << false;
        QTest::newRow("an existing file") << true;
    }

    void aFullDiskIsNoDamage()
    {
        QFETCH(bool, existing);
        if (existing)
            createWithBills(path(), 1);
        QString message;
        {
            // The schema takes more room than this, and so does the index
            // SQLite keeps beside an existing file.
            const FileSizeLimit full(16384);
            // The refusal is taken while the limit holds. Leaving the block lifts the limit and
            // restores the SIGXFSZ handler before the file is opened again.
            message = refusal(path());
        }
        QVERIFY2(message.contains(QStringLiteral("No queda espacio en el disco")), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("dañad")), qPrintable(message));
        // With room again, the file opens as it was.
        QCOMPARE(billsIn(path()), existing ? 1 : 0);
    }

    void damagedFilesAreCalledSo_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("no database at all") << "garbage";
        QTest::newRow("shorter than a header") << "short";
        QTest::newRow("another program's file") << "zip";
        QTest::newRow("a damaged page") << "page";
    }

    void damagedFilesAreCalledSo()
    {
        QFETCH(QString, damage);
        if (damage == u"garbage") {
            // Two pages of one repeated character, with no SQLite header.
            writeFile(path(), QByteArray(8192, 'x'));
        } else if (damage == u"short") {
            // Only the 16 bytes of the SQLite header string with its terminating zero, shorter
            // than a full header.
            writeFile(path(), QByteArray("SQLite format 3", 16));
        } else if (damage == u"zip") {
            // What the row calls a zip file: its four signature bytes, padded with zeros to 4096
            // bytes.
            writeFile(path(), QByteArray("PK\x03\x04", 4) + QByteArray(4092, '\0'));
        } else {
            // The bills' first page, which the start-up reads.
            createWithBills(path(), 200);
            const int page = rootPageOfBills();
            QVERIFY(page > 1);
            // Pages are numbered from 1, so page p starts at (p - 1) * 4096. For root page 3, the
            // 4096 bytes from offset 8192 are overwritten.
            writeFile(path(), QByteArray(4096, '\xff'), qint64(page - 1) * 4096);
        }
        const QByteArray before = bytesOf(path());
        const QString message = refusal(path());
        QVERIFY2(message.contains(QStringLiteral("no es una base de datos válida o está dañado")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("consérvelo")), qPrintable(message));
        // The message must ask the user to keep the file. No form of the three Spanish verbs for
        // deleting may appear, in any letter case.
        for (const char *removal : {"elimin", "borr", "suprim"})
            QVERIFY2(!message.contains(QLatin1String(removal), Qt::CaseInsensitive), qPrintable(message));
        QCOMPARE(bytesOf(path()), before);
    }

    void anUnreadableFileSaysSo()
    {
        createWithBills(path(), 1);
        // Write-only for the owner. A user who can still open the file for reading makes the test
        // skip.
        QFile::setPermissions(path(), QFileDevice::WriteOwner);
        if (QFile(path()).open(QIODevice::ReadOnly))
            QSKIP("this user reads any file here");
        const QString message = refusal(path());
        // Permissions are restored before the check, so a failing comparison still leaves a file
        // the temporary folder can remove.
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY2(message.contains(QStringLiteral("No tiene permiso para leer")), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseFile)
#include "tst_databasefile.moc"
