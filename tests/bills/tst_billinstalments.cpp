/*
 * Checks how `BillInstalments` writes, marks and removes a bill's rows in `vencimientos`, on a
 * schema database opened for the chosen engine. `main` runs the whole suite once for SQLite and
 * once for PostgreSQL, and adds up the failures. `init` empties the table before each test.
 * Schedules are written through `writeSchedule` inside a `WriteTransaction` and read back as
 * colon-joined strings by `storedRows`. The tests cover exact money round trips, changes scoped to
 * one bill code, and the rollback of a partly written schedule.
 */
#include "bills/BillInstalments.h"
#include "bills/InstalmentSchedule.h"
#include "dataset/DatabaseError.h"
#include "dataset/Money.h"
#include "dataset/Query.h"
#include "dataset/Table.h"
#include "dataset/WriteTransaction.h"
#include "support/SchemaDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

// The rules that write a bill's instalment rows, on the program's schema:
// the whole run once on a SQLite file and once on the PostgreSQL server.
class TestBillInstalments : public QObject
{
    Q_OBJECT

public:
    // The engine name decides which database `openEngineSchemaDatabase` opens in `initTestCase`.
    explicit TestBillInstalments(const QString &engine) : m_engine(engine) {}

private:
    const QString m_engine;
    QTemporaryDir m_folder;
    QSqlDatabase m_db;

    // A failed `QVERIFY2` here returns from this helper only; the calling test carries on.
    void exec(const QString &statement)
    {
        QSqlQuery query(m_db);
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }

    // Each stored row of the bill as "linea:fecha_venc:imp_venc:imprimir:m180dias".
    QStringList storedRows(int letra)
    {
        QSqlQuery query(m_db);
        query.exec(QStringLiteral("SELECT linea, fecha_venc, imp_venc, imprimir, m180dias, f_acepto FROM vencimientos "
                                  "WHERE letra = %1 ORDER BY linea").arg(letra));
        QStringList rows;
        while (query.next()) {
            QStringList row;
            // Null columns print as "null", so a missing value cannot be mistaken for an empty
            // string.
            for (int i = 0; i < 5; ++i)
                row.append(query.isNull(i) ? QStringLiteral("null") : query.value(i).toString());
            rows.append(row.join(u':'));
        }
        return rows;
    }

    void writeSchedule(int letra, const QVariant &amount, int count, int months = 1)
    {
        // The first instalment falls due 30 days after 31 January 2025, which is 2 March 2025.
        // Later ones step `months` apart, for example 2 April with one month or 2 September with
        // six.
        const QDateTime acceptance(QDate(2025, 1, 31), QTime(0, 0));
        Table lines(m_db, QStringLiteral("vencimientos"));
        lines.open();
        // If `write` throws, `commit` is never reached. `failedRowWritesNothing` checks that no
        // row written before the failure survives.
        WriteTransaction transaction(m_db);
        BillInstalments::write(lines, letra, amount,
                               InstalmentSchedule::instalments(acceptance, acceptance.addDays(30), months, count),
                               acceptance);
        transaction.commit();
    }

private slots:
    void initTestCase()
    {
        qInfo("engine: %s", qPrintable(m_engine));
        QVERIFY(m_folder.isValid());
        // The connection is named "instalments"; the temporary folder holds the SQLite file when
        // that engine is used.
        m_db = openEngineSchemaDatabase(m_engine, QStringLiteral("instalments"), m_folder.path());
    }

    void cleanupTestCase()
    {
        // The handle is dropped first so that no `QSqlDatabase` copy is still alive when the
        // connection is closed.
        m_db = QSqlDatabase();
        closeEngineSchemaDatabase(QStringLiteral("instalments"));
    }

    void init()
    {
        // Tests reuse the same bill codes, so each one starts from an empty table.
        exec(QStringLiteral("DELETE FROM vencimientos"));
    }

    void writesEveryRow()
    {
        // Three instalments six months apart. The first, due 30 days after acceptance, has
        // `m180dias` 0. The later two, due 214 and 395 days after acceptance, have 1. Every row
        // gets `imprimir` 1.
        writeSchedule(7, QVariant::fromValue(Money::fromTenThousandths(1234567)), 3, 6);
        QCOMPARE(storedRows(7), QStringList({
                                    QStringLiteral("1:2025-03-02 00:00:00:1234567:1:0"),
                                    QStringLiteral("2:2025-09-02 00:00:00:1234567:1:1"),
                                    QStringLiteral("3:2026-03-02 00:00:00:1234567:1:1"),
                                }));
        QSqlQuery accepted(m_db);
        // `DISTINCT` proves every row of the bill carries the one acceptance date.
        QVERIFY(accepted.exec(QStringLiteral("SELECT DISTINCT f_acepto FROM vencimientos WHERE letra = 7")));
        QVERIFY(accepted.next());
        QCOMPARE(accepted.value(0).toString(), QStringLiteral("2025-01-31 00:00:00"));
        QVERIFY(!accepted.next());
    }

    void amountsStayExact_data()
    {
        QTest::addColumn<qint64>("tenThousandths");
        QTest::newRow("a cent") << qint64(100);
        QTest::newRow("largest") << std::numeric_limits<qint64>::max();
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so any pass through
        // floating point would change it.
        QTest::newRow("beyond a double's precision") << qint64(9007199254740993);
    }

    void amountsStayExact()
    {
        QFETCH(qint64, tenThousandths);
        writeSchedule(8, QVariant::fromValue(Money::fromTenThousandths(tenThousandths)), 2);
        QSqlQuery query(m_db);
        QVERIFY(query.exec(QStringLiteral("SELECT imp_venc FROM vencimientos WHERE letra = 8 ORDER BY linea")));
        // Each of the two lines stores the full amount given; it is not divided between them.
        for (int line = 1; line <= 2; ++line) {
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toLongLong(), tenThousandths);
        }
    }

    // Marking and removing touch the one bill only, whatever the others hold.
    void markAndRemoveOneBill()
    {
        // Bills 1 and 11 get identical schedules, so any change to bill 11 shows in its rows.
        writeSchedule(1, QVariant::fromValue(Money::fromTenThousandths(10000)), 2);
        writeSchedule(11, QVariant::fromValue(Money::fromTenThousandths(10000)), 2);
        Query scratch(m_db);
        // `false` sets `imprimir` to 0 on bill 1's rows only; bill 11 keeps 1.
        BillInstalments::markForPrinting(scratch, 1, false);
        QCOMPARE(storedRows(1), QStringList({QStringLiteral("1:2025-03-02 00:00:00:10000:0:0"),
                                             QStringLiteral("2:2025-04-02 00:00:00:10000:0:0")}));
        QVERIFY(storedRows(11).first().endsWith(QStringLiteral(":1:0")));
        BillInstalments::markForPrinting(scratch, 1, true);
        QVERIFY(storedRows(1).last().endsWith(QStringLiteral(":1:0")));

        BillInstalments::remove(scratch, 1);
        QVERIFY(storedRows(1).isEmpty());
        QCOMPARE(storedRows(11).size(), 2);
        // A bill code kept in a money column reads as the same code.
        BillInstalments::remove(scratch, QVariant::fromValue(Money::fromTenThousandths(110000)));
        QVERIFY(storedRows(11).isEmpty());
    }

    // A row that cannot be stored (its line is there already) stops the
    // writing, and the transaction undoes the rows written before it.
    void failedRowWritesNothing()
    {
        exec(QStringLiteral("INSERT INTO vencimientos (letra, linea) VALUES (5, 3)"));
        const QStringList before = storedRows(5);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, writeSchedule(5, QVariant::fromValue(Money::fromTenThousandths(9000)), 4));
        QCOMPARE(storedRows(5), before);
        // The connection is usable afterwards.
        Query scratch(m_db);
        // Removing bill 5 clears the blocking row, so the same schedule then writes all four
        // lines.
        BillInstalments::remove(scratch, 5);
        writeSchedule(5, QVariant::fromValue(Money::fromTenThousandths(9000)), 4);
        QCOMPARE(storedRows(5).size(), 4);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // `qExec` returns the number of failed tests, so the exit code is zero only when both engines
    // pass.
    int failed = 0;
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
        // Each engine gets a new object, and with it a fresh temporary folder and connection.
        TestBillInstalments test(engine);
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}
#include "tst_billinstalments.moc"
