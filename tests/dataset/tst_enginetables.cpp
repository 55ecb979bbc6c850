/*
 * Runs the dataset layer's Table class against two connections, one named "sqlite" on a file in a
 * temporary folder and one named "postgresql" on a new server database, both built from the
 * program's schema. initTestCase opens both connections before any case runs, and cleanupTestCase
 * closes them. init empties the tables the cases write to, so each case starts with only the
 * reference rows. Each case fetches an "engine" column holding a connection name and opens its
 * tables through the table() helper. Every case then checks that both engines give the same
 * results through the same Table calls.
 */
#include "data/PostgresSchema.h"
#include "data/SchemaMigration.h"
#include "dataset/DatabaseError.h"
#include "dataset/FieldKind.h"
#include "dataset/Money.h"
#include "dataset/Table.h"
#include "support/PostgresTestServer.h"
#include "support/SchemaDatabase.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <memory>

// The dataset layer on each engine, through the program's own schema made as
// a new database makes it: the same fields and kinds, the reference rows,
// rows paged by key, auto-numbers, changes and master-detail. Each case runs
// once per engine.
class TestEngineTables : public QObject
{
    Q_OBJECT

private:
    // Holds the SQLite file for the whole run; QTemporaryDir deletes the folder when the test
    // object is destroyed.
    QTemporaryDir m_dir;

    // The engine name doubles as the Qt connection name, so this only looks up a connection that
    // initTestCase has already opened.
    static QSqlDatabase db(const QString &engine) { return QSqlDatabase::database(engine); }

    // Returns the table already opened, so callers can read fields and counts at once; the
    // unique_ptr closes and frees it when the case's scope ends.
    static std::unique_ptr<Table> table(const QString &engine, const QString &name)
    {
        auto table = std::make_unique<Table>(db(engine), name);
        table->setObjectName(name);
        table->open();
        return table;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The file connection is registered under the name "sqlite", which the cases pass as their
        // engine.
        openSchemaDatabase(QStringLiteral("sqlite"), m_dir.filePath(QStringLiteral("vestamar.db")));

        // A missing server fails the whole run instead of skipping it, so the PostgreSQL half can
        // never pass by not running.
        const QString missing = PostgresTestServer::missingReason();
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QSqlDatabase server = PostgresTestServer::connection(QStringLiteral("postgresql"),
                                                             PostgresTestServer::createDatabase(QStringLiteral("tables")));
        QVERIFY2(server.open(), qPrintable(server.lastError().text()));
        QFile schema(sourceTreePath(QStringLiteral("src/data/schema.sql")));
        QVERIFY(schema.open(QIODevice::ReadOnly));
        // The server database is stamped with the version reached by all the program's migration
        // steps, as a newly made database would be; reading that version back confirms the stamp
        // was stored.
        const int version = SchemaMigration::currentVersion(SchemaMigration::programSteps());
        PostgresSchema::create(server, QString::fromUtf8(schema.readAll()), version);
        QCOMPARE(PostgresSchema::storedVersion(server), version);
    }

    void cleanupTestCase()
    {
        // Closes both connections so Qt can drop them at exit without warnings about connections
        // still in use.
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")})
            closeEngineSchemaDatabase(engine);
    }

    void init()
    {
        // Only the tables the cases write to are emptied; periodicidades, monedas and formatos
        // keep the rows the schema seeds, which referenceRows relies on.
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
            for (const char *name : {"clientes", "empresas", "sucursales", "vestamar", "vencimientos"})
                execOrFail(db(engine), QStringLiteral("DELETE FROM %1").arg(QLatin1String(name)));
        }
    }

    void sameFieldsOnBothEngines_data()
    {
        QTest::addColumn<QString>("tableName");
        // Covers the written tables and the reference tables alike, one data row per table.
        for (const char *name : {"vestamar", "vencimientos", "clientes", "empresas", "monedas", "bancos",
                                 "sucursales", "formatos", "posicionelementos", "periodicidades", "generos",
                                 "clausulas"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void sameFieldsOnBothEngines()
    {
        QFETCH(QString, tableName);
        const auto local = table(QStringLiteral("sqlite"), tableName);
        const auto server = table(QStringLiteral("postgresql"), tableName);
        // Names are compared as ordered lists, so the same fields in a different order also fails;
        // then each field's kind must match too.
        QCOMPARE(server->fieldNames(), local->fieldNames());
        for (const QString &field : local->fieldNames())
            QCOMPARE(server->fieldKind(field), local->fieldKind(field));
    }

    void referenceRows_data() { addEngineRows(); }

    void referenceRows()
    {
        QFETCH(QString, engine);
        const auto periods = table(engine, QStringLiteral("periodicidades"));
        QStringList months;
        // Rows are joined in the order the table walks them, so "1,2,3,4,6,12" checks both the
        // seeded values and their order.
        for (periods->first(); !periods->eof(); periods->next())
            months.append(periods->fieldValue(QStringLiteral("meses")).toString());
        QCOMPARE(months.join(u','), QStringLiteral("1,2,3,4,6,12"));

        const auto currencies = table(engine, QStringLiteral("monedas"));
        QCOMPARE(currencies->recordCount(), 1);
        QCOMPARE(currencies->fieldValue(QStringLiteral("codigo")).toString(), QStringLiteral("EUR"));
        QCOMPARE(currencies->fieldValue(QStringLiteral("simbolo")).toString(), QStringLiteral("€"));
        // Compared with QVariant(true) rather than 1, so both engines must report this field as a
        // boolean.
        QCOMPARE(currencies->fieldValue(QStringLiteral("decimales")), QVariant(true));

        const auto formats = table(engine, QStringLiteral("formatos"));
        QCOMPARE(formats->fieldValue(QStringLiteral("concepto")).toString(), QStringLiteral("Formato estándar"));
    }

    // Far more rows than one block or one chunk of keys, walked in key order
    // and reached at random.
    void pagesRowsByKey_data() { addEngineRows(); }

    void pagesRowsByKey()
    {
        QFETCH(QString, engine);
        constexpr int Count = 3000;
        QSqlDatabase connection = db(engine);
        // One transaction wraps all 3000 inserts, so they commit together.
        QVERIFY(connection.transaction());
        // Rows go in from i = 3000 down to 1 with codes 2i, so insertion order is the reverse of
        // key order and the codes (2 to 6000) skip every odd number. A walk that followed
        // insertion order or row position would fail the ascending check.
        for (int i = Count; i >= 1; --i) {
            execOrFail(connection, QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (?, ?)"),
                 {i * 2, QStringLiteral("cliente %1").arg(i)});
        }
        QVERIFY(connection.commit());

        const auto clients = table(engine, QStringLiteral("clientes"));
        QCOMPARE(clients->recordCount(), Count);
        int walked = 0;
        qint64 previous = 0;
        for (clients->first(); !clients->eof(); clients->next()) {
            const qint64 code = clients->fieldValue(QStringLiteral("codigo")).toLongLong();
            QVERIFY(code > previous);
            previous = code;
            ++walked;
        }
        QCOMPARE(walked, Count);
        // Positions count from zero: position 1499 holds the 1500th smallest code, 3000, which
        // came from i = 1500, hence "cliente 1500".
        clients->moveTo(1499);
        QCOMPARE(clients->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("cliente 1500"));
    }

    void insertGivesAutoNumbers_data() { addEngineRows(); }

    void insertGivesAutoNumbers()
    {
        QFETCH(QString, engine);
        const auto companies = table(engine, QStringLiteral("empresas"));
        QVariantList codes;
        // codigo is never set here, so the code read after post() must come from the database's
        // auto-number.
        for (const char *name : {"Primera", "Segunda"}) {
            companies->insert();
            companies->setFieldValue(QStringLiteral("nombre"), QString::fromLatin1(name));
            companies->post();
            QCOMPARE(companies->fieldValue(QStringLiteral("nombre")).toString(), QString::fromLatin1(name));
            codes.append(companies->fieldValue(QStringLiteral("codigo")));
        }
        // Only rising codes are required, not consecutive ones: the server's sequence keeps
        // advancing across cases.
        QVERIFY(codes.at(0).toLongLong() > 0);
        QVERIFY(codes.at(1).toLongLong() > codes.at(0).toLongLong());
        QCOMPARE(companies->recordCount(), 2);
    }

    // One clerk types a client's code, another, on a connection of its own,
    // adds a client without one: the second gets the code after it. (The
    // code is above those the earlier cases drew: the server's sequence
    // never goes back, where SQLite takes the highest code plus one.)
    void typedCodeThenAnotherClerk_data() { addEngineRows(); }

    void typedCodeThenAnotherClerk()
    {
        QFETCH(QString, engine);
        const QString otherName = engine + QStringLiteral("-otro");
        {
            // The clone opens a second, separate connection with the same settings, standing in
            // for another clerk's session.
            QSqlDatabase other = QSqlDatabase::cloneDatabase(engine, otherName);
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
            {
                const auto typed = table(engine, QStringLiteral("clientes"));
                typed->insert();
                typed->setFieldValue(QStringLiteral("codigo"), 900000);
                typed->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Ana"));
                typed->post();
                Table automatic(other, QStringLiteral("clientes"));
                automatic.open();
                automatic.insert();
                automatic.setFieldValue(QStringLiteral("nombre"), QStringLiteral("Luis"));
                automatic.post();
                // The typed 900000 is already committed when the other connection posts, so its
                // auto-number continues from there: 900001.
                QCOMPARE(automatic.fieldValue(QStringLiteral("codigo")).toLongLong(), qint64(900001));
                typed->insert();
                typed->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Eva"));
                typed->post();
                // Back on the first connection, the next automatic code goes past both earlier
                // rows: 900002.
                QCOMPARE(typed->fieldValue(QStringLiteral("codigo")).toLongLong(), qint64(900002));
            }
            // Closing here and leaving the scope drops every handle to the clone before
            // removeDatabase. Qt warns if the connection is removed while a handle still refers to
            // it.
            other.close();
        }
        QSqlDatabase::removeDatabase(otherName);
    }

    // A table keyed by text pages by its hidden key on the server, by its
    // rowid in the file.
    void editsAndRemovesRowsWithoutIntegerKey_data() { addEngineRows(); }

    void editsAndRemovesRowsWithoutIntegerKey()
    {
        QFETCH(QString, engine);
        {
            const auto branches = table(engine, QStringLiteral("sucursales"));
            // Three branches of bank 2100, keyed by text codes, not by an integer.
            for (const char *code : {"0001", "0002", "0003"}) {
                branches->insert();
                branches->setFieldValue(QStringLiteral("banco"), QStringLiteral("2100"));
                branches->setFieldValue(QStringLiteral("codigo"), QString::fromLatin1(code));
                branches->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Oficina ") + QString::fromLatin1(code));
                branches->post();
            }
            // Position 1 is "0002", which gets the new name; position 0 is "0001", which is then
            // removed. So a reread must show "0002" first, with the name holding guillemets and a
            // diaeresis.
            branches->moveTo(1);
            branches->edit();
            branches->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Oficina «Güell»"));
            branches->post();
            branches->moveTo(0);
            branches->remove();
            QCOMPARE(branches->recordCount(), 2);
        }
        const auto reread = table(engine, QStringLiteral("sucursales"));
        QCOMPARE(reread->recordCount(), 2);
        QCOMPARE(reread->fieldValue(QStringLiteral("codigo")).toString(), QStringLiteral("0002"));
        QCOMPARE(reread->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Oficina «Güell»"));
        // The server's hidden paging key must not show up as a field of the table.
        QVERIFY(reread->fieldNames().indexOf(QStringLiteral("vestamar_fila")) < 0);
    }

    void keepsAmountsAndDatesExact_data()
    {
        addEngineRows();
    }

    void keepsAmountsAndDatesExact()
    {
        QFETCH(QString, engine);
        // The largest amount Money can hold in ten-thousandths, to check that storing and
        // rereading neither overflows nor rounds it.
        const Money largest = Money::fromTenThousandths(std::numeric_limits<qint64>::max());
        const QDateTime due(QDate(2031, 2, 28), QTime(0, 0));
        {
            const auto instalments = table(engine, QStringLiteral("vencimientos"));
            instalments->insert();
            instalments->setFieldValue(QStringLiteral("letra"), 7);
            instalments->setFieldValue(QStringLiteral("linea"), 1);
            instalments->setFieldValue(QStringLiteral("imp_venc"), QVariant::fromValue(largest));
            instalments->setFieldValue(QStringLiteral("fecha_venc"), due);
            instalments->setFieldValue(QStringLiteral("imprimir"), true);
            instalments->post();
        }
        const auto reread = table(engine, QStringLiteral("vencimientos"));
        QCOMPARE(reread->fieldValue(QStringLiteral("imp_venc")).value<Money>(), largest);
        QCOMPARE(reread->fieldValue(QStringLiteral("fecha_venc")).toDateTime(), due);
        QCOMPARE(reread->fieldValue(QStringLiteral("imprimir")), QVariant(true));
        // m180dias was never set, so it must come back null rather than as zero or an empty value.
        QVERIFY(reread->fieldValue(QStringLiteral("m180dias")).isNull());
    }

    // The instalments follow the bill they belong to as it moves.
    void detailFollowsMaster_data() { addEngineRows(); }

    void detailFollowsMaster()
    {
        QFETCH(QString, engine);
        QSqlDatabase connection = db(engine);
        // Bill n gets 2n instalments: 2, 4 and 6 for bills 1 to 3.
        for (int bill = 1; bill <= 3; ++bill) {
            execOrFail(connection, QStringLiteral("INSERT INTO vestamar (codigo, nombre_cliente) VALUES (?, ?)"),
                 {bill, QStringLiteral("cliente %1").arg(bill)});
            for (int line = 1; line <= bill * 2; ++line)
                execOrFail(connection, QStringLiteral("INSERT INTO vencimientos (letra, linea) VALUES (?, ?)"), {bill, line});
        }
        Table bills(connection, QStringLiteral("vestamar"));
        Table instalments(connection, QStringLiteral("vencimientos"));
        // The link is set before either table opens, and the bills open first, so the instalments
        // open already filtered to the first bill.
        instalments.setMasterLink(&bills, QStringLiteral("codigo"), QStringLiteral("letra"));
        bills.open();
        instalments.open();
        QCOMPARE(instalments.recordCount(), 2);
        bills.next();
        QCOMPARE(instalments.recordCount(), 4);
        // insert() fills letra from the current bill's codigo, which is 2 after bills.next().
        instalments.insert();
        QCOMPARE(instalments.fieldValue(QStringLiteral("letra")).toLongLong(), 2);
        instalments.setFieldValue(QStringLiteral("linea"), 5);
        instalments.post();
        // The new line joins bill 2's four instalments, giving 5.
        QCOMPARE(instalments.recordCount(), 5);
        bills.last();
        // Moving to the last bill refilters the instalments to bill 3's six.
        QCOMPARE(instalments.recordCount(), 6);
    }
};

// Runs the cases without a GUI application object, since they need only the event loop and the SQL
// drivers.
QTEST_GUILESS_MAIN(TestEngineTables)
#include "tst_enginetables.moc"
