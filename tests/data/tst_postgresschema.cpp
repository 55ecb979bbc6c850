#include "data/PostgresSchema.h"
#include "dataset/DatabaseError.h"
#include "dataset/Query.h"
#include "dataset/Table.h"
#include "support/PostgresTestServer.h"
#include "support/SchemaDatabase.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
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

    static QStringList codesInOrder(Dataset &dataset)
    {
        QStringList codes;
        dataset.open();
        for (dataset.first(); !dataset.eof(); dataset.next())
            codes.append(dataset.fieldValue(QStringLiteral("codigo")).toString());
        dataset.close();
        return codes;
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

    // Codes written by hand on one connection, automatic ones on another (two
    // clerks): once committed, the automatic code follows the highest code
    // written, inserted or changed; a typed code rolled back moves nothing.
    void typedCodesMoveTheAutoNumbers()
    {
        {
            QSqlDatabase other = PostgresTestServer::connection(QStringLiteral("other"), m_database);
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
            const auto automatic = [](const QSqlDatabase &connection, const QString &table) {
                QSqlQuery query(connection);
                if (!query.exec(QStringLiteral("INSERT INTO %1 (nombre) VALUES ('automático') RETURNING codigo").arg(table))
                    || !query.next())
                    return qint64(-1);
                return query.value(0).toLongLong();
            };
            const QString clients = QStringLiteral("clientes");

            exec(QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (500, 'tecleado')"));
            QCOMPARE(automatic(other, clients), qint64(501));
            QCOMPARE(automatic(db(), clients), qint64(502));
            exec(QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (20, 'por debajo')"));
            QCOMPARE(automatic(other, clients), qint64(503));
            exec(QStringLiteral("UPDATE clientes SET codigo = 900 WHERE codigo = 20"));
            QCOMPARE(automatic(other, clients), qint64(901));

            // Several rows in one statement, as a copy writes them.
            exec(QStringLiteral("INSERT INTO empresas (codigo, nombre) VALUES (7, 'a'), (70, 'b'), (9, 'c')"));
            QCOMPARE(automatic(other, QStringLiteral("empresas")), qint64(71));

            // Both clerks inside their own transactions, one typing a code.
            QVERIFY(db().transaction());
            QVERIFY(other.transaction());
            QCOMPARE(automatic(db(), clients), qint64(902));
            QCOMPARE(automatic(other, clients), qint64(903));
            exec(QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (1000, 'tecleado')"));
            QVERIFY(db().commit());
            QCOMPARE(automatic(other, clients), qint64(1001));
            QVERIFY(other.commit());
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) = count(DISTINCT codigo) FROM clientes")), QVariant(true));

            QVERIFY(db().transaction());
            exec(QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (5000, 'deshecho')"));
            QVERIFY(db().rollback());
            QCOMPARE(automatic(other, clients), qint64(1002));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }

    // A server whose own collation is not byte order (Spanish, through ICU)
    // gives text keys in SQLite's order all the same: a table in the order
    // of its key and a statement's ORDER BY alike.
    void textKeysSortAsOnSqlite()
    {
        const QStringList codes{QStringLiteral("a"), QStringLiteral("B"), QString::fromUtf8("Ñ"), QStringLiteral("z"),
                                QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("ab"), QStringLiteral("A")};
        const QString spanish = PostgresTestServer::createDatabase(
            QStringLiteral("espanol"), QStringLiteral("LOCALE_PROVIDER icu ICU_LOCALE 'es' LOCALE 'C.UTF-8' TEMPLATE template0"));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        {
            QSqlDatabase server = PostgresTestServer::connection(QStringLiteral("espanol"), spanish);
            QVERIFY2(server.open(), qPrintable(server.lastError().text()));
            QSqlQuery collation(server);
            QVERIFY(collation.exec(QStringLiteral("SELECT 'a' < 'B'")) && collation.next());
            QVERIFY2(collation.value(0).toBool(), "the database sorts by byte order: the test shows nothing");
            PostgresSchema::create(server, m_script, 4);
            QSqlDatabase file = openSchemaDatabase(QStringLiteral("fichero"), folder.filePath(QStringLiteral("vestamar.db")));

            for (const QString &table : {QStringLiteral("bancos"), QStringLiteral("generos")}) {
                for (QSqlDatabase *connection : {&server, &file}) {
                    QSqlQuery insert(*connection);
                    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO %1 (codigo) VALUES (?)").arg(table)));
                    for (const QString &code : codes) {
                        insert.addBindValue(code);
                        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
                    }
                }
                Table onFile(file, table);
                const QStringList fileOrder = codesInOrder(onFile);
                QCOMPARE(fileOrder.mid(0, 4), QStringList({QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("A"),
                                                           QStringLiteral("B")}));
                Table onServer(server, table);
                QCOMPARE(codesInOrder(onServer), fileOrder);
                Query ordered(server);
                ordered.setSql(QStringLiteral("SELECT codigo FROM %1 ORDER BY codigo").arg(table));
                QCOMPARE(codesInOrder(ordered), fileOrder);
            }
            server.close();
            file.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("espanol"));
        QSqlDatabase::removeDatabase(QStringLiteral("fichero"));
        PostgresTestServer::dropDatabase(spanish);
    }
};

QTEST_GUILESS_MAIN(TestPostgresSchema)
#include "tst_postgresschema.moc"
