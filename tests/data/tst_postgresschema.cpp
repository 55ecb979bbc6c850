#include "data/PostgresSchema.h"
#include "dataset/DatabaseError.h"
#include "support/PostgresTestServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// The program's schema made on an empty PostgreSQL database: all of it in
// one transaction, or nothing.
class TestPostgresSchema : public QObject
{
    Q_OBJECT

private:
    QString m_database;
    QString m_script;

    static QSqlDatabase db() { return QSqlDatabase::database(QStringLiteral("server")); }

    static void exec(const QString &statement)
    {
        QSqlQuery query(db());
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }

    static QVariant scalar(const QString &statement)
    {
        QSqlQuery query(db());
        if (!query.exec(statement) || !query.next())
            return QStringLiteral("<failed: %1>").arg(query.lastError().text());
        return query.value(0);
    }

private slots:
    void initTestCase()
    {
        const QString missing = PostgresTestServer::missingReason();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        m_database = PostgresTestServer::createDatabase(QStringLiteral("schema"));
        QSqlDatabase server = PostgresTestServer::connection(QStringLiteral("server"), m_database);
        QVERIFY2(server.open(), qPrintable(server.lastError().text()));
        QFile schema(sourceTreePath(QStringLiteral("src/data/schema.sql")));
        QVERIFY(schema.open(QIODevice::ReadOnly));
        m_script = QString::fromUtf8(schema.readAll());
    }

    void cleanupTestCase()
    {
        QSqlDatabase::database(QStringLiteral("server"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("server"));
        if (!m_database.isEmpty())
            PostgresTestServer::dropDatabase(m_database);
    }

    // A statement failing half way leaves no table, no domain, no version:
    // the next start finds the database empty and tries again.
    void failedCreationLeavesNothing()
    {
        const QString broken = m_script + QStringLiteral("\nINSERT INTO monedas (codigo) VALUES ('EUR');\n");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, PostgresSchema::create(db(), broken, 4));
        QCOMPARE(PostgresSchema::tableCount(db()), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM pg_type WHERE typname = 'vestamar_money'")).toInt(), 0);
    }

    void createsTablesRowsAndVersion()
    {
        PostgresSchema::create(db(), m_script, 4);
        QCOMPARE(PostgresSchema::storedVersion(db()), 4);
        // The tables of the script and the one that holds the version.
        QCOMPARE(PostgresSchema::tableCount(db()), int(m_script.count(QStringLiteral("CREATE TABLE"))) + 1);
        QCOMPARE(scalar(QStringLiteral("SELECT string_agg(meses::text, ',' ORDER BY meses) FROM periodicidades")),
                 QVariant(QStringLiteral("1,2,3,4,6,12")));
        QCOMPARE(scalar(QStringLiteral("SELECT simbolo FROM monedas WHERE codigo = 'EUR'")), QVariant(QStringLiteral("€")));
        // The next format continues after the one that came with the schema.
        exec(QStringLiteral("INSERT INTO formatos (concepto) VALUES ('Otro')"));
        QCOMPARE(scalar(QStringLiteral("SELECT codigo FROM formatos WHERE concepto = 'Otro'")).toLongLong(), 2);
        // The indexes that keep instalments and branches unique hold here too.
        exec(QStringLiteral("INSERT INTO vencimientos (letra, linea) VALUES (1, 1)"));
        QSqlQuery duplicate(db());
        QVERIFY(!duplicate.exec(QStringLiteral("INSERT INTO vencimientos (letra, linea) VALUES (1, 1)")));
    }

    // A second copy of the program starting on the same database finds the
    // schema made and changes nothing.
    void existingSchemaIsLeftAlone()
    {
        exec(QStringLiteral("INSERT INTO clientes (nombre) VALUES ('Ana')"));
        PostgresSchema::create(db(), m_script, 5);
        QCOMPARE(PostgresSchema::storedVersion(db()), 4);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM clientes")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPostgresSchema)
#include "tst_postgresschema.moc"
