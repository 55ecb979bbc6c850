/*
 * Checks WriteTransaction, a guard that holds a write transaction on a QSqlDatabase, keeps its
 * changes only when commit() is called and reports busy and full-disk failures as DatabaseError
 * messages in Spanish. One WAL database in a temporary folder is opened through two named
 * connections. Each test starts from an empty bills table, writes through the first connection and
 * checks through the second what was made visible.
 */
#include "data/FileSizeLimit.h"
#include "dataset/DatabaseError.h"
#include "dataset/WriteTransaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Two connections on one WAL file stand for two copies of the program.
class TestWriteTransaction : public QObject
{
    Q_OBJECT

private:
    // Owns the folder holding bills.db, which goes with the test object after cleanupTestCase has
    // closed both connections.
    QTemporaryDir m_dir;
    QSqlDatabase m_first;
    QSqlDatabase m_second;

    static QSqlDatabase connect(const QString &name, const QString &path)
    {
        // Each connection gets its own name, so both can be open on the same file at once.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // The other copy is not kept waiting for long.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
        // A connection that does not open stops the whole run, since no test can go on without it.
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        return db;
    }

    // Returns whether the statement ran; callers wrap it in QVERIFY, and a refused write is
    // expected to come back false.
    static bool run(const QSqlDatabase &db, const QString &statement)
    {
        QSqlQuery query(db);
        return query.exec(statement);
    }

    // Counts bill rows as seen through the given connection, which sees only what the other one
    // has committed.
    static int count(const QSqlDatabase &db)
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT count(*) FROM bills"));
        query.next();
        return query.value(0).toInt();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("bills.db"));
        m_first = connect(QStringLiteral("first"), path);
        m_second = connect(QStringLiteral("second"), path);
        // WAL mode is set once on the file and holds for both connections; it lets one connection
        // read while the other writes.
        QVERIFY(run(m_first, QStringLiteral("PRAGMA journal_mode = WAL")));
        QVERIFY(run(m_first, QStringLiteral("CREATE TABLE bills (codigo INTEGER PRIMARY KEY, amount INTEGER)")));
    }

    void init()
    {
        // Each test starts with no bills, so every count it checks is absolute.
        QVERIFY(run(m_first, QStringLiteral("DELETE FROM bills")));
    }

    void cleanupTestCase()
    {
        m_first.close();
        m_second.close();
        // The handles are emptied before removeDatabase because Qt warns when a removed connection
        // is still referenced by a QSqlDatabase object.
        m_first = m_second = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("first"));
        QSqlDatabase::removeDatabase(QStringLiteral("second"));
    }

    void committedOrRolledBack()
    {
        {
            WriteTransaction kept(m_first);
            QVERIFY(run(m_first, QStringLiteral("INSERT INTO bills (amount) VALUES (1)")));
            kept.commit();
        }
        {
            // Destroyed at the end of the block without commit(), so its insert is rolled back.
            WriteTransaction dropped(m_first);
            QVERIFY(run(m_first, QStringLiteral("INSERT INTO bills (amount) VALUES (2)")));
        }
        QCOMPARE(count(m_second), 1);
        // Nothing stays open on the connection.
        QVERIFY(run(m_first, QStringLiteral("BEGIN")));
        QVERIFY(run(m_first, QStringLiteral("ROLLBACK")));
    }

    // What the schedule generation does: read, then write from what was
    // read. The other copy cannot commit in between, so the write never
    // fails for a snapshot gone stale.
    void aReadThenWriteKeepsOthersOut()
    {
        WriteTransaction transaction(m_first);
        QCOMPARE(count(m_first), 0);
        // The second connection cannot write even though the first has only read so far; the lock
        // is held from the start of the guard, and this insert fails after the 100 ms busy wait.
        QVERIFY(!run(m_second, QStringLiteral("INSERT INTO bills (amount) VALUES (9)")));
        QVERIFY(run(m_first, QStringLiteral("INSERT INTO bills (amount) VALUES (1)")));
        transaction.commit();
        // After the commit the lock is free again, and the first connection then counts its own
        // row and the second's.
        QVERIFY(run(m_second, QStringLiteral("INSERT INTO bills (amount) VALUES (2)")));
        QCOMPARE(count(m_first), 2);
    }

    void aBusyDatabaseSaysSo()
    {
        WriteTransaction holder(m_first);
        try {
            // Starting a second guard while the first holds the lock must throw after the busy
            // wait; QFAIL is reached only if the constructor returns.
            WriteTransaction waiting(m_second);
            QFAIL("two writers at once");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("La base de datos está ocupada por otro usuario o programa; inténtelo de nuevo."));
        }
        // Once the holder commits, the second connection can start and commit a transaction of its
        // own, so the failed attempt left nothing held.
        holder.commit();
        WriteTransaction later(m_second);
        later.commit();
    }

    void aFullDiskSaysSo()
    {
        QString message;
        {
            WriteTransaction transaction(m_first);
            QSqlQuery insert(m_first);
            insert.prepare(QStringLiteral("INSERT INTO bills (amount) VALUES (?)"));
            // The limit below is made only after these inserts and lasts to the end of the block,
            // so the commit is the step expected to fail.
            for (int i = 0; i < 2000; ++i) {
                insert.addBindValue(i);
                QVERIFY(insert.exec());
            }
            const FileSizeLimit full(4096);
            try {
                transaction.commit();
            } catch (const DatabaseError &error) {
                // message stays empty if commit() does not throw, which makes the comparison below
                // fail.
                message = error.message();
            }
        }
        QCOMPARE(message, QStringLiteral("No queda espacio en el disco para guardar los cambios; libere espacio e "
                                         "inténtelo de nuevo."));
        // None of the 2000 rows is visible to the other connection, so the failed commit left the
        // table as it was.
        QCOMPARE(count(m_second), 0);
    }
};

// A GUI-less main is enough here, as the test only needs Qt SQL.
QTEST_GUILESS_MAIN(TestWriteTransaction)
#include "tst_writetransaction.moc"
