/*
 * Checks the run's PostgreSQL server through QPSQL. initTestCase fails with missingReason's text
 * when the server cannot be used, then creates a database; connectsThroughQpsql opens the
 * connection "main" on it, and keepsBigintAmountsExact reuses that open connection, so it needs to
 * run after it. cleanupTestCase drops the database only if one was created.
 */
#include "support/PostgresTestServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <limits>

// The run's PostgreSQL server is there and Qt reaches it through QPSQL, with
// the exactness amounts need.
class TestPostgres : public QObject
{
    Q_OBJECT

private:
    // Name given back by createDatabase; it stays empty if initTestCase stopped before creating
    // one, which cleanupTestCase checks.
    QString m_database;

private slots:
    void initTestCase()
    {
        const QString missing = PostgresTestServer::missingReason();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        m_database = PostgresTestServer::createDatabase(QStringLiteral("connect"));
    }

    void cleanupTestCase()
    {
        QSqlDatabase::removeDatabase(QStringLiteral("main"));
        if (!m_database.isEmpty())
            PostgresTestServer::dropDatabase(m_database);
    }

    void connectsThroughQpsql()
    {
        QSqlDatabase db = PostgresTestServer::connection(QStringLiteral("main"), m_database);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        QVERIFY2(query.exec(QStringLiteral("SELECT current_database()")), qPrintable(query.lastError().text()));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), m_database);
    }

    // Ten-thousandths kept in BIGINT come back as the same integer, the
    // largest and smallest included: never through a double.
    void keepsBigintAmountsExact_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::newRow("largest") << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min();
        // 2^53 + 1: a double cannot hold this integer, so any trip through a double would change
        // it.
        QTest::newRow("beyond a double's integers") << qint64(9007199254740993);
        QTest::newRow("one ten-thousandth") << qint64(1);
    }

    void keepsBigintAmountsExact()
    {
        QFETCH(qint64, amount);
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("main"));
        QVERIFY(db.isOpen());
        QSqlQuery query(db);
        // A temporary table lasts as long as the connection's session, so IF NOT EXISTS lets each
        // data row reuse it and DELETE leaves just the one value.
        QVERIFY(query.exec(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS amounts (importe BIGINT)")));
        QVERIFY(query.exec(QStringLiteral("DELETE FROM amounts")));
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO amounts (importe) VALUES (?)")));
        query.addBindValue(amount);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        QVERIFY(query.exec(QStringLiteral("SELECT importe FROM amounts")));
        QVERIFY(query.next());
        bool ok = false;
        // ok shows that the value converted to an integer at all; equality then shows that no
        // digit was lost.
        QCOMPARE(query.value(0).toLongLong(&ok), amount);
        QVERIFY(ok);
    }
};

QTEST_GUILESS_MAIN(TestPostgres)
#include "tst_postgres.moc"
