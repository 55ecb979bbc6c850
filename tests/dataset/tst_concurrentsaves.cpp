/*
 * Runs the same row-conflict cases against SQLite and PostgreSQL: each data row carries an engine
 * name, and mine and theirs turn it into one of two open connections. initTestCase opens both
 * SQLite connections on one temporary file through DatabaseFile, and both PostgreSQL connections
 * on a database from PostgresTestServer, which cleanupTestCase drops again. init empties the five
 * tables used, so every case starts from empty tables. Each case reads a row into a Table and lets
 * the other connection change or remove it; it then saves or removes and checks the RowConflict
 * kind, the Table's state and what the other connection sees. When no PostgreSQL server is
 * available the run fails rather than skips.
 */
#include "data/DatabaseFile.h"
#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "dataset/RowConflict.h"
#include "dataset/Table.h"
#include "dataset/WriteTransaction.h"
#include "support/PostgresTestServer.h"
#include "support/SchemaDatabase.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Two clerks on one database: two connections to one SQLite file (each as
// the program opens it) and two to one PostgreSQL database. A save or a
// removal of a row the other clerk changed or removed since it was read is
// refused and the row read again; a save of an unchanged row goes through,
// whatever it holds; auto-numbers never collide. Each case runs once per
// engine.
class TestConcurrentSaves : public QObject
{
    Q_OBJECT

private:
    // Holds the SQLite file for the whole run, since both connections stay open across every test.
    QTemporaryDir m_dir;
    QString m_sqliteMine;
    QString m_sqliteTheirs;
    // Kept so that cleanupTestCase can drop the server database; empty if setup stopped before the
    // name was known.
    QString m_serverDatabase;

    // The two clerks' connections of an engine.
    QSqlDatabase mine(const QString &engine) const
    {
        // Any engine name other than sqlite means PostgreSQL.
        return QSqlDatabase::database(engine == u"sqlite" ? m_sqliteMine : QStringLiteral("postgresql-mine"));
    }
    QSqlDatabase theirs(const QString &engine) const
    {
        return QSqlDatabase::database(engine == u"sqlite" ? m_sqliteTheirs : QStringLiteral("postgresql-theirs"));
    }

    // Reads the first row only, and the tests call it on tables holding a single row. An empty
    // list means the query failed or found nothing.
    static QVariantList storedRow(const QSqlDatabase &connection, const QString &tableName)
    {
        QSqlQuery query(connection);
        if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(tableName)) || !query.next())
            return {};
        QVariantList values;
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i));
        return values;
    }

    // -1 marks a failed query or a missing row, a value that no count the tests expect can equal.
    static qint64 scalar(const QSqlDatabase &connection, const QString &statement)
    {
        QSqlQuery query(connection);
        if (!query.exec(statement) || !query.next())
            return -1;
        return query.value(0).toLongLong();
    }

    // After open the table stands on its first row, which is the row the tests then read, edit or
    // remove.
    static std::unique_ptr<Table> table(const QSqlDatabase &connection, const QString &name)
    {
        auto table = std::make_unique<Table>(connection, name);
        table->setObjectName(name);
        table->open();
        return table;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("vestamar.db"));
        // Two separate connections to the same file, each opened as the program opens it, so the
        // file's own locking decides between them.
        m_sqliteMine = DatabaseFile::addConnection(path);
        DatabaseFile::open(m_sqliteMine);
        m_sqliteTheirs = DatabaseFile::addConnection(path);
        DatabaseFile::open(m_sqliteTheirs);

        const QString missing = PostgresTestServer::missingReason();
        // Fails here with the reason, so a missing server shows as a failure, not a skip.
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QSqlDatabase server = PostgresTestServer::schemaDatabase(QStringLiteral("postgresql-mine"));
        m_serverDatabase = server.databaseName();
        QSqlDatabase other = PostgresTestServer::connection(QStringLiteral("postgresql-theirs"), m_serverDatabase);
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
        // Applies each engine's connection setup to both server connections.
        for (const QSqlDatabase &db : {server, other})
            DatabaseEngine::of(db).prepareConnection(db);
    }

    void cleanupTestCase()
    {
        DatabaseFile::removeConnection(m_sqliteMine);
        DatabaseFile::removeConnection(m_sqliteTheirs);
        for (const QString &name : {QStringLiteral("postgresql-mine"), QStringLiteral("postgresql-theirs")}) {
            // database(name, false) fetches the connection without opening it, so one that never
            // opened is not opened only to be closed.
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        if (!m_serverDatabase.isEmpty())
            PostgresTestServer::dropDatabase(m_serverDatabase);
    }

    void init()
    {
        // Deletes through mine only, since both connections of an engine share one database. Every
        // table touched by any case is emptied, so codes such as 1 and 7 can be inserted again.
        for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
            for (const char *name : {"clientes", "empresas", "vestamar", "vencimientos", "formatos"})
                execOrFail(mine(engine), QStringLiteral("DELETE FROM %1").arg(QLatin1String(name)));
        }
    }

    void conflictingUpdate_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("theirColumn");
        for (const char *engine : {"sqlite", "postgresql"}) {
            // Changing the same column and a different one must both conflict, so the check covers
            // the whole row and not only the fields this clerk edited.
            QTest::addRow("%s, the same column", engine) << QString::fromLatin1(engine) << QStringLiteral("nombre");
            QTest::addRow("%s, another column", engine) << QString::fromLatin1(engine) << QStringLiteral("apellidos");
        }
    }

    // Whichever column the other clerk changed, the save that would write
    // over a row this clerk never saw is refused.
    void conflictingUpdate()
    {
        QFETCH(QString, engine);
        QFETCH(QString, theirColumn);
        execOrFail(mine(engine), QStringLiteral("INSERT INTO clientes (codigo, nombre, apellidos) VALUES (1, 'Ana', 'Pérez')"));
        const auto mineTable = table(mine(engine), QStringLiteral("clientes"));
        const auto theirTable = table(theirs(engine), QStringLiteral("clientes"));

        // This clerk's edit is still pending when the other clerk saves, so the row this clerk
        // read is no longer current.
        mineTable->edit();
        mineTable->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Ana María"));
        theirTable->edit();
        theirTable->setFieldValue(theirColumn, QStringLiteral("Suyo"));
        theirTable->post();

        try {
            mineTable->post();
            QFAIL("the save was not refused");
        } catch (const RowConflict &conflict) {
            QCOMPARE(conflict.kind(), RowConflict::Kind::Changed);
            QCOMPARE(conflict.message(), QStringLiteral("Otro usuario ha modificado este registro. Se han vuelto a leer sus datos."));
        }
        // After the refused save the table is back in Browse and shows the other clerk's value;
        // the pending change was dropped and nothing of it was written.
        QCOMPARE(mineTable->state(), Dataset::State::Browse);
        QCOMPARE(mineTable->fieldValue(theirColumn).toString(), QStringLiteral("Suyo"));
        QCOMPARE(scalar(theirs(engine), QStringLiteral("SELECT count(*) FROM clientes WHERE nombre = 'Ana María'")), 0);

        // Read again, the row is this clerk's to change.
        mineTable->edit();
        mineTable->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Ana María"));
        mineTable->post();
        const auto check = table(theirs(engine), QStringLiteral("clientes"));
        QCOMPARE(check->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Ana María"));
        // If the other clerk changed apellidos, this save must keep that change; with nombre both
        // wrote the same column and this later save wins.
        if (theirColumn != u"nombre")
            QCOMPARE(check->fieldValue(theirColumn).toString(), QStringLiteral("Suyo"));
    }

    void saveOfRemovedRow_data() { addEngineRows(); }

    void saveOfRemovedRow()
    {
        QFETCH(QString, engine);
        // Two rows, so that after one is removed the table still has a row to stand on.
        execOrFail(mine(engine), QStringLiteral("INSERT INTO empresas (codigo, nombre) VALUES (1, 'Uno'), (2, 'Dos')"));
        const auto mineTable = table(mine(engine), QStringLiteral("empresas"));
        mineTable->edit();
        mineTable->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Uno y medio"));
        // A temporary Table on the other connection opens on the first row, codigo 1, removes it,
        // and is destroyed at the end of the statement.
        table(theirs(engine), QStringLiteral("empresas"))->remove();

        try {
            mineTable->post();
            QFAIL("the save was not refused");
        } catch (const RowConflict &conflict) {
            QCOMPARE(conflict.kind(), RowConflict::Kind::Removed);
            QVERIFY2(conflict.message().startsWith(QStringLiteral("Otro usuario ha borrado este registro: ya no existe")),
                     qPrintable(conflict.message()));
        }
        QCOMPARE(mineTable->state(), Dataset::State::Browse);
        // Read again, the table holds only Dos, the one remaining row.
        QCOMPARE(mineTable->recordCount(), 1);
        QCOMPARE(mineTable->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Dos"));
        QCOMPARE(scalar(theirs(engine), QStringLiteral("SELECT count(*) FROM empresas")), 1);
    }

    void conflictingDelete_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("theyRemoved");
        for (const char *engine : {"sqlite", "postgresql"}) {
            QTest::addRow("%s, changed", engine) << QString::fromLatin1(engine) << false;
            QTest::addRow("%s, removed", engine) << QString::fromLatin1(engine) << true;
        }
    }

    void conflictingDelete()
    {
        QFETCH(QString, engine);
        QFETCH(bool, theyRemoved);
        execOrFail(mine(engine), QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (1, 'Ana'), (2, 'Luis')"));
        const auto mineTable = table(mine(engine), QStringLiteral("clientes"));
        // Read before the other clerk acts, so this table holds Ana as she was.
        QCOMPARE(mineTable->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Ana"));
        const auto theirTable = table(theirs(engine), QStringLiteral("clientes"));
        if (theyRemoved) {
            theirTable->remove();
        } else {
            theirTable->edit();
            theirTable->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Ana Belén"));
            theirTable->post();
        }

        try {
            mineTable->remove();
            QFAIL("the removal was not refused");
        } catch (const RowConflict &conflict) {
            // The kind tells a row that is gone apart from one that only changed.
            QCOMPARE(conflict.kind(), theyRemoved ? RowConflict::Kind::Removed : RowConflict::Kind::Changed);
        }
        // Either way the table is read again. A removed row leaves only Luis. A changed row stays
        // in the table and in the database with the other clerk's new name, because the removal
        // was refused.
        if (theyRemoved) {
            QCOMPARE(mineTable->recordCount(), 1);
            QCOMPARE(mineTable->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Luis"));
        } else {
            QCOMPARE(mineTable->recordCount(), 2);
            QCOMPARE(mineTable->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Ana Belén"));
            QCOMPARE(scalar(theirs(engine), QStringLiteral("SELECT count(*) FROM clientes")), 2);
        }
    }

    void unchangedRowSaves_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        // Each case seeds one row with values at the edges of what the table stores, then changes
        // one unrelated column; the save must still find the row unchanged.
        const struct
        {
            const char *name;
            const char *table;
            const char *insert;
            const char *field;
            QVariant value;
        } cases[] = {
            {"largest amounts, dates and nulls", "vestamar",
             "INSERT INTO vestamar (codigo, imp_venc, cod_empresa, fecha_acepto, fecha_venc, n_venc) VALUES "
             "(7, 9223372036854775807, -9223372036854775807, '2024-02-29 23:59:59', '1900-01-01 00:00:00', NULL)",
             "lugar_lib", QStringLiteral("Cádiz")},
            {"a date another program wrote without its time", "vestamar",
             "INSERT INTO vestamar (codigo, fecha_venc, fecha_lib) VALUES (7, '2024-03-05', '')", "lugar_lib",
             QStringLiteral("Écija")},
            {"quotes and accents", "clientes",
             "INSERT INTO clientes (codigo, nombre, cif) VALUES (7, 'O''Brien \"Ñandú\"', '')", "apellidos",
             QStringLiteral("Muñoz")},
            {"real margins", "formatos",
             "INSERT INTO formatos (codigo, concepto, posicion, mleft, mright, mtop) VALUES "
             "(7, 'A4', 1, 0.1, 1e-7, 123.456789012345)",
             "concepto", QStringLiteral("A4 apaisado")},
            {"an instalment's tick", "vencimientos",
             "INSERT INTO vencimientos (letra, linea, f_acepto, fecha_venc, imp_venc, imprimir, m180dias, impreso) VALUES "
             "(7, 1, '2024-01-31 00:00:00', '2024-02-29 00:00:00', 1234567, 1, 0, NULL)",
             "imprimir", QVariant(false)},
        };
        // Each case runs once per engine: 5 cases and 2 engines give 10 data rows.
        for (const char *engine : {"sqlite", "postgresql"}) {
            for (const auto &c : cases) {
                QTest::addRow("%s, %s", engine, c.name)
                    << QString::fromLatin1(engine) << QString::fromLatin1(c.table) << QString::fromUtf8(c.insert)
                    << QString::fromLatin1(c.field) << c.value;
            }
        }
    }

    // What nobody else touched saves, and only the changed column moves.
    void unchangedRowSaves()
    {
        QFETCH(QString, engine);
        QFETCH(QString, tableName);
        QFETCH(QString, insert);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        // Seeded through the other connection, so this Table reads a row it did not write.
        execOrFail(theirs(engine), insert);
        const QVariantList before = storedRow(theirs(engine), tableName);
        QVERIFY(!before.isEmpty());

        const auto mineTable = table(mine(engine), tableName);
        mineTable->edit();
        mineTable->setFieldValue(field, value);
        mineTable->post();

        const QVariantList after = storedRow(theirs(engine), tableName);
        QSqlQuery names(theirs(engine));
        QVERIFY(names.exec(QStringLiteral("SELECT * FROM %1").arg(tableName)));
        const QSqlRecord record = names.record();
        // Every column except the changed one must keep its value exactly. Names are compared
        // without regard to case, since reported column names may differ in case from the test's.
        for (int i = 0; i < record.count(); ++i) {
            if (record.fieldName(i).compare(field, Qt::CaseInsensitive) != 0)
                QCOMPARE(after.at(i), before.at(i));
        }
        // A fresh read on the other connection sees the new value.
        QCOMPARE(table(theirs(engine), tableName)->fieldValue(field), value);
    }

    // Another copy of the program holding the file: the save waits a moment,
    // then says so in Spanish and keeps the pending change for a new try.
    void busyFileKeepsThePendingChange()
    {
        execOrFail(mine(QStringLiteral("sqlite")), QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (1, 'Ana')"));
        const auto mineTable = table(mine(QStringLiteral("sqlite")), QStringLiteral("clientes"));
        mineTable->edit();
        mineTable->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Ana María"));
        {
            // Until commit, the other connection's open write keeps this clerk's save from
            // writing.
            WriteTransaction theirWrite(theirs(QStringLiteral("sqlite")));
            execOrFail(theirs(QStringLiteral("sqlite")), QStringLiteral("INSERT INTO empresas (nombre) VALUES ('Suya')"));
            QElapsedTimer waited;
            waited.start();
            try {
                mineTable->post();
                QFAIL("the save did not wait for the other writer");
            } catch (const RowConflict &) {
                QFAIL("a busy file is no conflict");
            } catch (const DatabaseError &error) {
                QCOMPARE(error.message(),
                         QStringLiteral("La base de datos está ocupada por otro usuario o programa; inténtelo de nuevo."));
            }
            // The save gave up only after waiting at least half of
            // DatabaseFile::BusyWaitMilliseconds.
            QVERIFY(waited.elapsed() >= DatabaseFile::BusyWaitMilliseconds / 2);
            // Unlike a conflict, a busy file keeps the Edit state and the typed value, so the same
            // post can be repeated.
            QCOMPARE(mineTable->state(), Dataset::State::Edit);
            QCOMPARE(mineTable->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Ana María"));
            theirWrite.commit();
        }
        // Once the other transaction has committed, the repeated save goes through.
        mineTable->post();
        QCOMPARE(scalar(theirs(QStringLiteral("sqlite")), QStringLiteral("SELECT count(*) FROM clientes WHERE nombre = 'Ana María'")), 1);
    }

    void autoNumbersNeverCollide_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("textField");
        // Each table is paired with a text column, filled so that every insert posts a row with
        // content.
        const std::pair<const char *, const char *> tables[] = {
            {"vestamar", "lugar_lib"}, {"clientes", "nombre"}, {"empresas", "nombre"}, {"formatos", "concepto"}};
        for (const char *engine : {"sqlite", "postgresql"}) {
            for (const auto &[name, text] : tables)
                QTest::addRow("%s, %s", engine, name) << QString::fromLatin1(engine) << QString::fromLatin1(name) << QString::fromLatin1(text);
        }
    }

    // Both clerks opened the register before either added a row: each new
    // row still gets a code of its own.
    void autoNumbersNeverCollide()
    {
        QFETCH(QString, engine);
        QFETCH(QString, tableName);
        QFETCH(QString, textField);
        const auto mineTable = table(mine(engine), tableName);
        const auto theirTable = table(theirs(engine), tableName);
        QSet<qint64> codes;
        // Ten rounds of alternating inserts give 20 rows; a code used twice would leave fewer than
        // 20 in the set.
        constexpr int Rounds = 10;
        for (int i = 0; i < Rounds; ++i) {
            for (Table *clerk : {mineTable.get(), theirTable.get()}) {
                clerk->insert();
                clerk->setFieldValue(textField, QStringLiteral("fila %1").arg(i));
                clerk->post();
                // Reads the code the post assigned, which the Table holds straight after saving.
                codes.insert(clerk->fieldValue(QStringLiteral("codigo")).toLongLong());
            }
        }
        QCOMPARE(codes.size(), 2 * Rounds);
        // The database must agree: 20 distinct codes stored.
        QCOMPARE(scalar(mine(engine), QStringLiteral("SELECT count(DISTINCT codigo) FROM %1").arg(tableName)), 2 * Rounds);
    }
};

QTEST_GUILESS_MAIN(TestConcurrentSaves)
#include "tst_concurrentsaves.moc"
