#include "data/SchemaMigration.h"
#include "data/UdataModule.h"
#include "dataset/DatabaseError.h"
#include "dataset/Field.h"
#include "dataset/Money.h"
#include "dataset/Query.h"
#include "dataset/Table.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using TableRows = QMap<QString, QList<QVariantList>>;

SchemaMigration addNoteToInstalments()
{
    // A version-2 step used by the tests in place of the program's own. Its column nota is one
    // that rowsOf skips, so rows compare equal across the upgrade.
    return {2, QStringLiteral("añadir la columna «nota» a los vencimientos"), [](const QSqlDatabase &db) {
                SchemaMigration::execute(db, QStringLiteral("ALTER TABLE vencimientos ADD COLUMN nota TEXT"));
            }};
}

// Changes the file, then fails: what it changed must not stay.
SchemaMigration failingStep(int version)
{
    // The first two statements succeed and leave behind a new column and changed rows; the third
    // names a table that does not exist, so the step fails only after it has changed the file.
    return {version, QStringLiteral("añadir la columna «fallo»"), [](const QSqlDatabase &db) {
                SchemaMigration::execute(db, QStringLiteral("ALTER TABLE vestamar ADD COLUMN fallo TEXT"));
                SchemaMigration::execute(db, QStringLiteral("UPDATE vestamar SET fallo = 'x'"));
                SchemaMigration::execute(db, QStringLiteral("ALTER TABLE ninguna ADD COLUMN x TEXT"));
            }};
}

// Empty when the file cannot be read, so a missing file compares equal only to another missing or
// empty file.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Versions of the schema: a file records the version it was written in; an
// older one is brought up to date in one transaction after a copy is kept,
// and a newer one is refused untouched.
class TestSchemaVersions : public QObject
{
    Q_OBJECT

private:
    // Replaced in init, which deletes the previous test's database and backups.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path() const { return m_dir->filePath(QStringLiteral("vestamar.db")); }
    // The backup name for a file with no recorded version.
    QString copyPath() const { return path() + QStringLiteral(".v1.bak"); }

    // Runs statements on a file through a connection of its own; the result
    // of the last one, when it gives one.
    static QVariant onFile(const QString &file, const QStringList &statements)
    {
        QVariant result;
        {
            // A named connection of its own, so it neither reuses nor disturbs the module's
            // connection. The inner block destroys db and every query before removeDatabase, so no
            // handle to the connection is still alive when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(file);
            if (!db.open())
                qFatal("cannot open %s", qPrintable(file));
            for (const QString &statement : statements) {
                QSqlQuery query(db);
                if (!query.exec(statement))
                    qFatal("%s", qPrintable(statement));
                result = query.next() ? query.value(0) : QVariant();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        return result;
    }

    static int versionOf(const QString &file)
    {
        // A file that never set user_version reads as 0.
        return onFile(file, {QStringLiteral("PRAGMA user_version")}).toInt();
    }

    // Every row of every table, in stored order, with the columns of the
    // program's own schema.
    static TableRows rowsOf(const QString &file)
    {
        // Columns that migration steps add. Skipping them lets a snapshot taken before an upgrade
        // equal one taken after it.
        static const QStringList addedColumns{QStringLiteral("nota"), QStringLiteral("impreso")};
        TableRows rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
            db.setDatabaseName(file);
            db.open();
            QSqlQuery tables(db);
            // Tables are visited in name order and rows in rowid order, so two snapshots of the
            // same data list them in the same order.
            tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
            while (tables.next()) {
                const QString table = tables.value(0).toString();
                QSqlQuery query(db);
                query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
                QList<QVariantList> &list = rows[table];
                while (query.next()) {
                    QVariantList row;
                    for (int i = 0; i < query.record().count(); ++i) {
                        if (!addedColumns.contains(query.record().fieldName(i)))
                            row.append(query.value(i));
                    }
                    list.append(row);
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rows"));
        return rows;
    }

    // A file as the program wrote it before files had a version: rows in
    // every table, and no version recorded.
    void writeVersionOneFile()
    {
        {
            // The module writes the file with the current schema. What matters here are the rows;
            // the version is set back once the module is closed.
            TDataModule2 module(path());
            // Inserts one row, sets each listed field and posts it.
            const auto add = [](Dataset *dataset, const QList<std::pair<const char *, QVariant>> &values) {
                dataset->insert();
                for (const auto &[field, value] : values)
                    dataset->setFieldValue(QString::fromLatin1(field), value);
                dataset->post();
            };
            add(module.ADOTableEmpresa, {{"nombre", "Vestamar S.L."}, {"cif", "B12345678"}});
            add(module.ADOTableCliente, {{"nombre", "Ana"}, {"apellidos", "Núñez"}, {"cc", "0123456789"}});
            add(module.ADOTableBancos, {{"codigo", "0049"}, {"nombre", "Banco Santander"}});
            add(module.ADOTableSucursales, {{"codigo", "0001"}, {"nombre", "Central"}, {"poblacion", "Madrid"}});
            add(module.ADOTableMoneda, {{"codigo", "USD"}, {"concepto", "DÓLARES"}, {"genero", "M"}});
            add(module.ADOTableGenero, {{"codigo", "N"}, {"descripcion", "Neutro"}});
            add(module.ADOTablePeriodicidad, {{"meses", 24}, {"descripcion", "Bienal"}});
            add(module.ADOTableClausulas, {{"codigo", 5}, {"texto", "Pagadera en efectivo"}});
            add(module.ADOTableFormat, {{"concepto", "Letra BBVA"}, {"mleft", 1.5}});
            // Amounts are given as text with a comma as decimal mark; the upgrade test reads
            // 1234,5 back as 12345000 ten-thousandths, which is 1234.5000.
            add(module.ADOTableLetra, {{"nombre_cliente", "Ana Núñez"}, {"imp_venc", "1234,5"},
                                       {"fecha_venc", QDate(2025, 1, 31)}, {"n_venc", 2}, {"periodic", 1}});
            add(module.ADOTableLineaLetra, {{"linea", 1}, {"fecha_venc", QDate(2025, 1, 31)}, {"imp_venc", "1234,5"}});
            add(module.ADOTableLineaLetra, {{"linea", 2}, {"fecha_venc", QDate(2025, 2, 28)}, {"imp_venc", "1234,5"}});
            // This table is filled with raw SQL through TempQueries, so it too holds a row.
            module.TempQueries->setSql(QStringLiteral("INSERT INTO posicionelementos (formato, objeto, x, y, width, "
                                                      "height) VALUES (1, \"importe\", 10.5, 20, 30, 5)"));
            module.TempQueries->execute();
        }
        // Version 0 makes the file look like one written before versions were recorded. This runs
        // after the block has closed the module, so the module's connection is no longer open on
        // the file.
        onFile(path(), {QStringLiteral("PRAGMA user_version = 0")});
    }

    // Returns the message of the DatabaseError thrown while opening, or an empty string when the
    // module opens. Any other exception propagates and fails the test.
    QString refusal(const QList<SchemaMigration> &steps)
    {
        try {
            TDataModule2 module(path(), steps);
        } catch (const DatabaseError &error) {
            return error.message();
        }
        return {};
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void newFilesGetTheCurrentVersion()
    {
        { TDataModule2 module(path()); }
        // A new file is written at the version of the program's own steps and, having nothing to
        // upgrade, leaves no backup.
        QCOMPARE(versionOf(path()), SchemaMigration::currentVersion(SchemaMigration::programSteps()));
        QVERIFY(!QFile::exists(copyPath()));
    }

    void aVersionOneFileIsBroughtUpToDate()
    {
        writeVersionOneFile();
        const TableRows before = rowsOf(path());
        // Every table holds at least one row, so a step that lost rows in any table would show up
        // in the comparison.
        QCOMPARE(before.size(), 12);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(!it->isEmpty(), qPrintable(it.key()));

        {
            // Only the test's version-2 step is given, so the file goes from no recorded version
            // to version 2.
            TDataModule2 module(path(), {addNoteToInstalments()});
            QVERIFY(module.ADOTableLineaLetra->hasField(QStringLiteral("nota")));
            QCOMPARE(module.ADOTableLineaLetra->recordCount(), 2);
            // The text 1234,5 reads back as 12345000 ten-thousandths, so the upgrade kept the
            // amount's value.
            QCOMPARE(module.ADOTableLineaLetra->fieldValue(QStringLiteral("imp_venc")).value<Money>(),
                     Money::fromTenThousandths(12345000));
        }
        QCOMPARE(versionOf(path()), 2);
        // Same rows in the same order, apart from the nota column.
        QCOMPARE(rowsOf(path()), before);
        // integrity_check returns the single row "ok" when the file is sound.
        QCOMPARE(onFile(path(), {QStringLiteral("PRAGMA integrity_check")}).toString(), QStringLiteral("ok"));

        // The copy is the file as it was, and a database in its own right.
        QCOMPARE(versionOf(copyPath()), 0);
        QCOMPARE(rowsOf(copyPath()), before);
        QCOMPARE(onFile(copyPath(), {QStringLiteral("PRAGMA integrity_check")}).toString(), QStringLiteral("ok"));

        // Up to date, it opens as it is.
        const QByteArray upgraded = bytesOf(path());
        { TDataModule2 module(path(), {addNoteToInstalments()}); }
        QCOMPARE(bytesOf(path()), upgraded);
    }

    // The program's own step: the printed date and the due-date index.
    void theProgramStepsAddThePrintedDate()
    {
        writeVersionOneFile();
        // What version 1 lacked.
        onFile(path(), {QStringLiteral("DROP INDEX idx_vencimientos_fecha_venc"),
                        QStringLiteral("ALTER TABLE vencimientos DROP COLUMN impreso")});
        const TableRows before = rowsOf(path());
        {
            TDataModule2 module(path());
            QVERIFY(module.ADOTableLineaLetra->hasField(QStringLiteral("impreso")));
            QCOMPARE(module.ADOTableLineaLetra->recordCount(), 2);
            // The added column is null in rows that existed before the upgrade.
            QVERIFY(module.ADOTableLineaLetra->fieldValue(QStringLiteral("impreso")).isNull());
        }
        // The program's own steps also end at version 2.
        QCOMPARE(versionOf(path()), 2);
        QCOMPARE(rowsOf(path()), before);
        QCOMPARE(onFile(path(), {QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'"
                                                " AND name = 'idx_vencimientos_fecha_venc'")}).toInt(), 1);
    }

    void aFailingStepLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("afterAGoodStep");
        QTest::newRow("the only step fails") << false;
        QTest::newRow("the second step fails") << true;
    }

    void aFailingStepLeavesTheFileAsItWas()
    {
        QFETCH(bool, afterAGoodStep);
        // Either the failing step is the only one, at version 2, or it runs as version 3 after the
        // good version-2 step. In both cases the good step's change must vanish as well.
        const QList<SchemaMigration> steps = afterAGoodStep
            ? QList<SchemaMigration>{addNoteToInstalments(), failingStep(3)}
            : QList<SchemaMigration>{failingStep(2)};
        writeVersionOneFile();
        const TableRows rows = rowsOf(path());
        // Bytes as well as rows are kept, so the header, where the version lives, must be
        // unchanged too.
        const QByteArray before = bytesOf(path());

        const QString message = refusal(steps);
        // The message must say the update failed, name the failing step by its description and say
        // that the file stays as it was.
        QVERIFY2(message.contains(QStringLiteral("No se pudo actualizar la base de datos")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("añadir la columna «fallo»")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("queda como estaba")), qPrintable(message));
        QCOMPARE(bytesOf(path()), before);
        // The backup is made before the steps run and holds the original rows.
        QCOMPARE(rowsOf(copyPath()), rows);

        // The program that knows no such step still opens it.
        { TDataModule2 module(path()); }
        QCOMPARE(rowsOf(path()), rows);
    }

    void aNewerFileIsRefusedUntouched()
    {
        writeVersionOneFile();
        // Out of WAL, so that switching the journal would show in the bytes.
        onFile(path(), {QStringLiteral("PRAGMA journal_mode = DELETE"), QStringLiteral("PRAGMA user_version = 3")});
        const QByteArray before = bytesOf(path());

        const QString message = refusal({addNoteToInstalments()});
        // The message names the file's version, 3, as newer than the program's.
        QVERIFY2(message.contains(QStringLiteral("es de la versión 3, más nueva")), qPrintable(message));
        QCOMPARE(bytesOf(path()), before);
        // No -wal file and no backup: the newer file was refused before anything was written next
        // to it.
        QVERIFY(!QFile::exists(path() + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(copyPath()));
    }

    // The quick check reads every page before anything is written.
    void aDamagedFileIsNotUpgraded()
    {
        writeVersionOneFile();
        // 500 rows of 200 characters, about 100,000 bytes, so the final 4096 bytes of the file
        // hold table data rather than the header.
        onFile(path(), {QStringLiteral("CREATE TABLE relleno (texto TEXT)"),
                        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                                       "INSERT INTO relleno SELECT printf('%.200c', 'x') FROM n")});
        {
            QFile file(path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Overwrites the final 4096 bytes with 0xff bytes.
            QVERIFY(file.seek(file.size() - 4096));
            file.write(QByteArray(4096, '\xff'));
        }
        const QByteArray before = bytesOf(path());

        const QString message = refusal({addNoteToInstalments()});
        // The damage is reported as an invalid or damaged file, and no backup exists, because the
        // check runs before the copy is made.
        QVERIFY2(message.contains(QStringLiteral("no es una base de datos válida o está dañado")), qPrintable(message));
        QCOMPARE(bytesOf(path()), before);
        QVERIFY(!QFile::exists(copyPath()));
    }

    void onlyTheMissingStepsRun()
    {
        writeVersionOneFile();
        onFile(path(), {QStringLiteral("PRAGMA user_version = 2")});
        QStringList ran;
        // Each step only records its own version, so the list shows exactly which steps ran.
        const auto step = [&ran](int version) {
            return SchemaMigration{version, QStringLiteral("paso %1").arg(version),
                                   [&ran, version](const QSqlDatabase &) { ran.append(QString::number(version)); }};
        };
        { TDataModule2 module(path(), {step(2), step(3), step(4)}); }
        // At version 2, step 2 is skipped and steps 3 and 4 run in ascending order.
        QCOMPARE(ran, (QStringList{"3", "4"}));
        QCOMPARE(versionOf(path()), 4);
        // The backup is named after the version found, here 2.
        QVERIFY(QFile::exists(path() + QStringLiteral(".v2.bak")));
    }
};

QTEST_GUILESS_MAIN(TestSchemaVersions)
#include "tst_schemaversions.moc"
