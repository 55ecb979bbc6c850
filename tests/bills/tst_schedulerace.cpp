/*
 * Checks that two connections generating instalments for the same bill at once end with one
 * schedule. Each Generation thread opens its own connection, clears the bill's lines and writes
 * new ones inside one WriteTransaction. Two semaphores hold the first thread's transaction open
 * after its rows are written, so the second thread starts against uncommitted rows. The test
 * expects the second thread to block, both threads to succeed, and the second thread's five lines
 * to remain. Each case runs on the SQLite file and on the PostgreSQL test server, and init resets
 * both to bill 1 with two instalments.
 */
#include "bills/BillInstalments.h"
#include "bills/InstalmentSchedule.h"
#include "data/DatabaseFile.h"
#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "dataset/Money.h"
#include "dataset/Query.h"
#include "dataset/Table.h"
#include "dataset/WriteTransaction.h"
#include "support/PostgresTestServer.h"
#include "support/SchemaDatabase.h"

#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// Opens a connection of its own on the calling thread; gives its name.
using Connect = std::function<QString()>;

// One clerk generating a bill's schedule as the bills page does, on a thread
// and a connection of its own, as a second copy of the program would. When
// given the semaphores, it says when its rows are written and waits for
// leave to commit.
class Generation : public QThread
{
public:
    // The semaphores are stored as raw pointers, so they must outlive the thread; passing nullptr
    // skips the handshake entirely.
    Generation(Connect connect, qint64 bill, int count, QSemaphore *written = nullptr, QSemaphore *leave = nullptr)
        : m_connect(std::move(connect)), m_bill(bill), m_count(count), m_written(written), m_leave(leave)
    {
    }

    // Empty when the generation committed; otherwise it holds the DatabaseError message. Read it
    // only after wait() has returned true.
    QString failure() const { return m_failure; }

protected:
    void run() override
    {
        // The connection is made here, on the worker thread, because a Qt SQL connection may only
        // be used by the thread that created it.
        const QString name = m_connect();
        {
            // The inner scope destroys this handle before removeDatabase at the end of run; a live
            // copy would leave the connection in use when it is removed.
            const QSqlDatabase connection = QSqlDatabase::database(name, false);
            try {
                const QDateTime acceptance(QDate(2025, 1, 15), QTime(0, 0));
                // The first due date falls one month after acceptance, with monthly periodicity
                // and m_count instalments, numbered from 1.
                const auto schedule = InstalmentSchedule::instalments(acceptance, acceptance.addMonths(1), 1, m_count);
                // Clearing and writing share one transaction, so other connections see neither
                // step until commit.
                WriteTransaction transaction(connection);
                Query scratch(connection);
                BillInstalments::clearForNewSchedule(scratch, m_bill);
                Table lines(connection, QStringLiteral("vencimientos"));
                lines.open();
                BillInstalments::write(lines, m_bill, QVariant::fromValue(Money::fromTenThousandths(1250000)), schedule,
                                       acceptance);
                // Signals that the rows exist but are not yet committed; the test starts the
                // second clerk only after this.
                if (m_written)
                    m_written->release();
                // Holds the transaction open until the test allows it to commit.
                if (m_leave)
                    m_leave->acquire();
                transaction.commit();
            } catch (const DatabaseError &error) {
                m_failure = error.message();
                // Also released on failure, so the test's written.acquire() cannot hang when the
                // first generation throws before reaching its handshake.
                if (m_written)
                    m_written->release();
            }
        }
        // Closes and drops this thread's connection name, so a later thread with the same name can
        // register again.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }

private:
    Connect m_connect;
    qint64 m_bill;
    int m_count;
    QSemaphore *m_written;
    QSemaphore *m_leave;
    QString m_failure;
};

} // namespace

// Two clerks generate the instalments of one bill at the same moment: the
// second waits for the first and replaces its schedule, so the bill ends with
// exactly one complete schedule, never two side by side nor a refusal. Each
// case runs once per engine.
class TestScheduleRace : public QObject
{
    Q_OBJECT

private:
    // Holds the SQLite file for the whole run.
    QTemporaryDir m_dir;
    QString m_sqlite;
    // The PostgreSQL database created for this run; each worker thread connects to it by name.
    QString m_serverDatabase;

    QSqlDatabase db(const QString &engine) const
    {
        // The server connection is always registered under the name "postgresql".
        return QSqlDatabase::database(engine == u"sqlite" ? m_sqlite : QStringLiteral("postgresql"));
    }

    // Returns a factory rather than a connection, because the connection has to be created on the
    // generation's own thread.
    Connect connector(const QString &engine) const
    {
        if (engine == u"sqlite") {
            // Each worker opens the same file under a connection name of its own.
            const QString path = db(engine).databaseName();
            return [path] {
                const QString name = DatabaseFile::addConnection(path);
                DatabaseFile::open(name);
                return name;
            };
        }
        const QString database = m_serverDatabase;
        return [database] {
            // Derives the name from the thread id, so two generations running at once never share
            // a name in Qt's connection registry.
            const QString name = QStringLiteral("generation-%1").arg(quintptr(QThread::currentThreadId()));
            QSqlDatabase connection = PostgresTestServer::connection(name, database);
            // Prepares the connection only when it opened.
            if (connection.open())
                DatabaseEngine::of(connection).prepareConnection(connection);
            return name;
        };
    }

    // Reads through the test's own connection after the workers have finished; if the query fails,
    // it returns an empty list.
    static QList<int> lines(const QSqlDatabase &connection, qint64 bill)
    {
        QSqlQuery query(connection);
        QList<int> result;
        if (!query.exec(QStringLiteral("SELECT linea FROM vencimientos WHERE letra = %1 ORDER BY linea").arg(bill)))
            return result;
        while (query.next())
            result.append(query.value(0).toInt());
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_sqlite = DatabaseFile::addConnection(m_dir.filePath(QStringLiteral("vestamar.db")));
        DatabaseFile::open(m_sqlite);
        const QString missing = PostgresTestServer::missingReason();
        // Failing here stops the whole test case when no PostgreSQL server is available.
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        m_serverDatabase = PostgresTestServer::schemaDatabase(QStringLiteral("postgresql")).databaseName();
    }

    void cleanupTestCase()
    {
        DatabaseFile::removeConnection(m_sqlite);
        QSqlDatabase::database(QStringLiteral("postgresql"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("postgresql"));
        // Skipped when initTestCase stopped before the server database was created.
        if (!m_serverDatabase.isEmpty())
            PostgresTestServer::dropDatabase(m_serverDatabase);
    }

    void init()
    {
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
            // Lines are deleted before bills, so no line is left pointing at a bill that is gone;
            // bill 1 is then inserted with n_venc 2.
            execOrFail(db(engine), QStringLiteral("DELETE FROM vencimientos"));
            execOrFail(db(engine), QStringLiteral("DELETE FROM vestamar"));
            execOrFail(db(engine), QStringLiteral("INSERT INTO vestamar (codigo, n_venc) VALUES (1, 2)"));
        }
    }

    void simultaneousGenerationLeavesOneSchedule_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("hadSchedule");
        for (const char *engine : {"sqlite", "postgresql"}) {
            QTest::addRow("%s, a new schedule", engine) << QString::fromLatin1(engine) << false;
            QTest::addRow("%s, replacing one", engine) << QString::fromLatin1(engine) << true;
        }
    }

    void simultaneousGenerationLeavesOneSchedule()
    {
        QFETCH(QString, engine);
        QFETCH(bool, hadSchedule);
        // Commits a two-line schedule first, so the race replaces an existing schedule rather than
        // creating one.
        if (hadSchedule) {
            Generation earlier(connector(engine), 1, 2);
            earlier.start();
            QVERIFY(earlier.wait(30000));
            QCOMPARE(earlier.failure(), QString());
        }

        QSemaphore written;
        QSemaphore leave;
        // The first generation writes 3 lines and waits for leave before committing; the second
        // writes 5 lines with no handshake.
        Generation first(connector(engine), 1, 3, &written, &leave);
        Generation second(connector(engine), 1, 5);
        first.start();
        // Blocks until the first generation's rows are written but not committed.
        written.acquire();
        // The second clerk starts while the first one's rows are written but
        // not yet committed, and must wait for them.
        second.start();
        // wait(300) returns false while the thread is still running. A second generation that was
        // not blocked would finish within 300 ms, leaving this false.
        const bool secondWaited = !second.wait(300);
        // Only now can the first generation commit, which lets the second one proceed.
        leave.release();
        QVERIFY(first.wait(30000));
        QVERIFY(second.wait(30000));

        QVERIFY(secondWaited);
        QCOMPARE(first.failure(), QString());
        QCOMPARE(second.failure(), QString());
        QCOMPARE(lines(db(engine), 1), (QList<int>{1, 2, 3, 4, 5}));
    }

    void generationForABillAnotherClerkRemoved_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

    void generationForABillAnotherClerkRemoved()
    {
        QFETCH(QString, engine);
        // Removes the bill before the generation starts, standing in for another clerk deleting
        // it.
        execOrFail(db(engine), QStringLiteral("DELETE FROM vestamar WHERE codigo = 1"));
        Generation late(connector(engine), 1, 3);
        late.start();
        QVERIFY(late.wait(30000));
        QCOMPARE(late.failure(), QStringLiteral("Otro usuario ha borrado esta letra; no se han generado sus vencimientos."));
        // The refusal left no line behind for the removed bill.
        QCOMPARE(lines(db(engine), 1), QList<int>());
    }
};

// Runs under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestScheduleRace)
#include "tst_schedulerace.moc"
