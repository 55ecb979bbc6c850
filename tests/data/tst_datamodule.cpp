/*
 * Qt Test suite for TDataModule2, which opens or creates an SQLite file at a given path and
 * exposes its tables, queries, data sources and fields as named child objects. Before each test,
 * init() gives the test a fresh temporary folder. The helpers onFile and scalarOnFile reach that
 * file through a separate "raw" connection, so a test can change or inspect it without the module.
 * refusal() turns the DatabaseError thrown by the constructor into a message string. Most tests
 * build the schema with a module that is destroyed at the end of a scope, change the file, then
 * construct a second module and check what it does.
 */
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/DatabaseError.h"
#include "dataset/Field.h"
#include "dataset/Money.h"
#include "dataset/Query.h"
#include "dataset/Table.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// QTest runs each private slot as a test function, and init() runs before every one of them, so no
// test sees another's file.
class TestDataModule : public QObject
{
    Q_OBJECT

private:
    // Reset in every init(). The old QTemporaryDir is deleted then, and by default that removes
    // its folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;

    // The file does not exist until a module, or a test, creates it.
    QString path() const { return m_dir->filePath(QStringLiteral("vestamar.db")); }

    // Runs statements on the file through a connection of its own.
    void onFile(const QStringList &statements)
    {
        {
            // A named connection, so Qt's default connection is left alone. The handle lives in an
            // inner scope and is gone before removeDatabase, because Qt warns when a connection is
            // removed while a QSqlDatabase still refers to it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(path());
            QVERIFY(db.open());
            for (const QString &statement : statements) {
                QSqlQuery query(db);
                // The statement text is the failure message, so a failing statement names itself
                // in the test log.
                QVERIFY2(query.exec(statement), qPrintable(statement));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }

    // Returns the first column of the first row, or an invalid QVariant when the statement fails
    // or yields no rows. A failed open is not checked here; it shows up as a failed exec and an
    // invalid result.
    QVariant scalarOnFile(const QString &statement)
    {
        QVariant result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(path());
            db.open();
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                result = query.value(0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        return result;
    }

    // Returns the message of the DatabaseError thrown while constructing on path(), or an empty
    // string when construction succeeds. An empty string fails every contains() check the callers
    // make.
    QString refusal()
    {
        try {
            TDataModule2 module(path());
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

    // A fresh path gets a new file seeded with lookup rows: six periodicities, two genders, one
    // format, a EUR currency and no bills.
    void createsTheFile()
    {
        QVERIFY(!QFile::exists(path()));
        TDataModule2 module(path());
        QVERIFY(QFile::exists(path()));
        QCOMPARE(module.databasePath(), path());
        QCOMPARE(module.ADOTablePeriodicidad->recordCount(), 6);
        QCOMPARE(module.ADOTableGenero->recordCount(), 2);
        QCOMPARE(module.ADOTableFormat->recordCount(), 1);
        QCOMPARE(module.ADOTableMoneda->fieldValue(QStringLiteral("codigo")).toString(), QStringLiteral("EUR"));
        QCOMPARE(module.ADOTableLetra->recordCount(), 0);

        QSqlQuery journal(module.connection());
        QVERIFY(journal.exec(QStringLiteral("PRAGMA journal_mode")) && journal.next());
        QCOMPARE(journal.value(0).toString(), QStringLiteral("wal"));
        QSqlQuery synchronous(module.connection());
        QVERIFY(synchronous.exec(QStringLiteral("PRAGMA synchronous")) && synchronous.next());
        // SQLite reports synchronous as a number, and 2 is FULL.
        QCOMPARE(synchronous.value(0).toInt(), 2);
    }

    void everyComponentByName()
    {
        TDataModule2 module(path());
        const QStringList tables{"ADOTableEmpresa", "ADOTableCliente", "ADOTableBancos", "ADOTableSucursales",
                                 "ADOTableMoneda", "ADOTableGenero", "ADOTableLetra", "ADOTableLineaLetra",
                                 "ADOTablePeriodicidad", "ADOTableClausulas", "ADOTableFormat"};
        for (const QString &name : tables) {
            // Each table must be found by object name and already be open after construction.
            auto *table = module.findChild<Table *>(name);
            QVERIFY2(table, qPrintable(name));
            QVERIFY2(table->isActive(), qPrintable(name));
        }
        for (const QString &name : {QStringLiteral("TempQueries"), QStringLiteral("ADOQueryVencimientosToPrint")}) {
            auto *query = module.findChild<Query *>(name);
            // Both queries exist but stay closed until a caller gives them SQL.
            QVERIFY2(query && !query->isActive(), qPrintable(name));
        }
        const QList<std::pair<const char *, Dataset *>> sources{
            {"DataSourceEmpresa", module.ADOTableEmpresa},
            {"DataSourceCliente", module.ADOTableCliente},
            {"DataSourceBancos", module.ADOTableBancos},
            {"DataSourceSucursales", module.ADOTableSucursales},
            {"DataSourceMoneda", module.ADOTableMoneda},
            {"DataSourceGenero", module.ADOTableGenero},
            {"DataSourceLetra", module.ADOTableLetra},
            {"DataSourceVencimiento", module.ADOTableLineaLetra},
            {"DataSourcePeriodicidad", module.ADOTablePeriodicidad},
            {"DataSourceClausulas", module.ADOTableClausulas},
            {"DataSourceFormat", module.ADOTableFormat},
            {"DataSourceTemporalOperations", module.TempQueries},
            {"DataSourceVencimientosToPrint", module.ADOQueryVencimientosToPrint},
        };
        // Each data source must point at the very dataset held in the member of the same table or
        // query.
        for (const auto &[name, dataset] : sources) {
            auto *source = module.findChild<DataSource *>(QString::fromLatin1(name));
            QVERIFY2(source && source->dataset() == dataset, name);
        }
        auto *amount = module.findChild<Field *>(QStringLiteral("ADOTableLetraimp_venc"));
        // Field objects are named table member plus column, and the found pointer must equal the
        // member pointer.
        QCOMPARE(amount, module.ADOTableLetraimp_venc);
        QCOMPARE(amount->kind(), FieldKind::Money);
        // cod_empresa is Money like imp_venc, which is why billRoundTrip finds 3 stored as 30000.
        QCOMPARE(module.ADOTableLetra->field(QStringLiteral("cod_empresa"))->kind(), FieldKind::Money);
        QCOMPARE(module.ADOTableLetra->field(QStringLiteral("f_emision"))->kind(), FieldKind::DateTime);
        QCOMPARE(module.ADOTableLetra->field(QStringLiteral("codigo"))->kind(), FieldKind::AutoNumber);
        QSqlQuery columns(module.connection());
        // ADOTableLetra reads the "vestamar" table. Matching its field count to the table's column
        // count shows every column has a field.
        QVERIFY(columns.exec(QStringLiteral("SELECT count(*) FROM pragma_table_info('vestamar')")) && columns.next());
        QCOMPARE(module.ADOTableLetra->fields().size(), columns.value(0).toInt());
    }

    // Reopening an existing file must neither reseed nor rebuild it. The saved company survives,
    // and periodicidades keeps the single row left by the delete rather than going back to six.
    void existingFileKeptAsItIs()
    {
        {
            TDataModule2 module(path());
            module.ADOTableEmpresa->insert();
            module.ADOTableEmpresa->setFieldValue(QStringLiteral("nombre"), QStringLiteral("Vestamar S.L."));
            module.ADOTableEmpresa->post();
        }
        // The delete runs only after the first module is destroyed at the end of the scope above.
        onFile({QStringLiteral("DELETE FROM periodicidades WHERE meses > 1")});
        TDataModule2 module(path());
        QCOMPARE(module.ADOTableEmpresa->recordCount(), 1);
        QCOMPARE(module.ADOTableEmpresa->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Vestamar S.L."));
        QCOMPARE(module.ADOTablePeriodicidad->recordCount(), 1);
    }

    void refusesMissingTable_data()
    {
        // One data row per table the module requires; each row is named after its table.
        QTest::addColumn<QString>("table");
        for (const char *table : {"vestamar", "vencimientos", "clientes", "empresas", "monedas", "bancos", "sucursales",
                                  "formatos", "posicionelementos", "periodicidades", "generos", "clausulas"})
            QTest::newRow(table) << QString::fromLatin1(table);
    }

    void refusesMissingTable()
    {
        QFETCH(QString, table);
        { TDataModule2 module(path()); }
        onFile({QStringLiteral("DROP TABLE %1").arg(table)});
        const QString message = refusal();
        QVERIFY2(message.contains(QStringLiteral("\"%1\"").arg(table)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("no contiene la tabla")), qPrintable(message));
        // The refused file is left as it was.
        QVERIFY(QFile::exists(path()));
        // The module neither recreated the dropped table nor changed anything else before
        // refusing.
        QCOMPARE(scalarOnFile(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'").arg(table)).toInt(), 0);
    }

    // An empty file holds nothing to keep: it gets the schema.
    void emptyFileIsCreated()
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A zero-byte file is seeded like a new one. The 8192-byte file in refusesDamagedFile is
        // refused instead.
        TDataModule2 module(path());
        QCOMPARE(module.ADOTablePeriodicidad->recordCount(), 6);
    }

    void refusesMissingColumn()
    {
        { TDataModule2 module(path()); }
        // Columns are checked as well as tables, and the message names the missing column.
        onFile({QStringLiteral("ALTER TABLE vestamar DROP COLUMN imp_venc_enletras")});
        const QString message = refusal();
        QVERIFY2(message.contains(QStringLiteral("imp_venc_enletras")), qPrintable(message));
    }

    void refusesDamagedFile()
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' cannot be read as an SQLite database.
        file.write(QByteArray(8192, 'x'));
        file.close();
        const QString message = refusal();
        QVERIFY2(message.contains(QStringLiteral("no es una base de datos válida")), qPrintable(message));
        // An unchanged size shows the module neither overwrote nor truncated the file it refused.
        QCOMPARE(QFile(path()).size(), 8192);
    }

    void refusesReadOnlyFile()
    {
        { TDataModule2 module(path()); }
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QFile probe(path());
        // A user who can still open the file for writing, such as root, would never see the
        // refusal, so the test is skipped.
        if (probe.open(QIODevice::ReadWrite))
            QSKIP("this user writes read-only files (root)");
        const QString message = refusal();
        QVERIFY2(message.contains(QStringLiteral("solo lectura")), qPrintable(message));
    }

    // The file stays writable and only its folder loses write permission, so this refusal comes
    // from the folder alone.
    void refusesReadOnlyFolder()
    {
        { TDataModule2 module(path()); }
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
        QFile::setPermissions(m_dir->path(), readOnly);
        // The probe tells whether this user ignores folder permissions. If so, no refusal is
        // attempted.
        const bool writable = QFile(m_dir->filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
        const QString message = writable ? QString() : refusal();
        // Write permission comes back before any QSKIP or failing check can return, so the
        // QTemporaryDir can still delete the folder.
        QFile::setPermissions(m_dir->path(), readOnly | QFileDevice::WriteOwner);
        if (writable)
            QSKIP("this user writes into read-only folders (root)");
        QVERIFY2(message.contains(QStringLiteral("solo lectura")), qPrintable(message));
    }

    void refusesUnreachableFolder()
    {
        // A lambda keeps the try/catch local, because refusal() is tied to path() and this path
        // lies under folders that do not exist.
        const QString message = [this] {
            try {
                TDataModule2 module(m_dir->filePath(QStringLiteral("missing/folder/vestamar.db")));
            } catch (const DatabaseError &error) {
                return error.message();
            }
            return QString();
        }();
        QVERIFY2(message.startsWith(QStringLiteral("No se pudo abrir la base de datos")), qPrintable(message));
    }

    void defaultPathIsTheCurrentFolder()
    {
        const QString before = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
        const QString chosen = TDataModule2::defaultDatabasePath();
        // The working directory is restored before QCOMPARE, because a failed compare returns at
        // once and would leave later tests in the temporary folder.
        QDir::setCurrent(before);
        QCOMPARE(QFileInfo(chosen).absoluteFilePath(), QFileInfo(path()).absoluteFilePath());
    }

    void amountTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("expected");

        // Money holds ten-thousandths of a unit, so 12.50 is 125000. The field starts at 5 units,
        // and rejected text must leave that value in place.
        const QVariant before = QVariant::fromValue(Money::fromUnits(5));
        QTest::newRow("point") << "12.50" << QVariant::fromValue(Money::fromTenThousandths(125000));
        QTest::newRow("comma") << "12,50" << QVariant::fromValue(Money::fromTenThousandths(125000));
        QTest::newRow("whole") << "21000" << QVariant::fromValue(Money::fromUnits(21000));
        QTest::newRow("not a number") << "doce" << before;
        // A dot together with a comma is not read as a thousands separator, so the text is
        // rejected.
        QTest::newRow("grouped thousands") << "1.234,50" << before;
        // 922337203685478 units times 10000 is 9223372036854780000 ten-thousandths, past the
        // largest signed 64-bit integer, 9223372036854775807. The text is rejected.
        QTest::newRow("over the range") << "922337203685478" << before;
        // Empty text clears the field to a null QVariant instead of zero.
        QTest::newRow("cleared") << "" << QVariant();
    }

    void amountTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, expected);

        TDataModule2 module(path());
        module.ADOTableLetra->insert();
        module.ADOTableLetraimp_venc->setValue(QVariant::fromValue(Money::fromUnits(5)));
        module.ADOTableLetraimp_venc->setText(typed);
        QCOMPARE(module.ADOTableLetraimp_venc->value(), expected);
        // setText neither posts nor cancels the record, even when the text is rejected, so the
        // record is still being inserted.
        QCOMPARE(module.ADOTableLetra->state(), Dataset::State::Insert);
    }

    void bankNameTrimmedOnEdit()
    {
        {
            TDataModule2 module(path());
            auto *banks = module.ADOTableBancos;
            banks->insert();
            banks->setFieldValue(QStringLiteral("codigo"), QStringLiteral("0049"));
            banks->setFieldValue(QStringLiteral("nombre"), QStringLiteral(" \t Banco Santander \n"));
            banks->post();
            // Adding a bank does not trim.
            QCOMPARE(banks->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral(" \t Banco Santander \n"));

            banks->edit();
            // edit() trims the name in the edit buffer at once, before any post.
            QCOMPARE(banks->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Banco Santander"));
            banks->cancel();
            // cancel() drops the trimmed buffer and shows the stored, untrimmed name again.
            QCOMPARE(banks->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral(" \t Banco Santander \n"));
        }
        // The file still holds the untrimmed name, so trimming reaches disk only through an edit
        // that is posted.
        QCOMPARE(scalarOnFile(QStringLiteral("SELECT nombre FROM bancos")).toString(), QStringLiteral(" \t Banco Santander \n"));
        {
            TDataModule2 module(path());
            module.ADOTableBancos->edit();
            // Posting an edit with no changes by the caller still writes the name that edit()
            // trimmed.
            module.ADOTableBancos->post();
        }
        QCOMPARE(scalarOnFile(QStringLiteral("SELECT nombre FROM bancos")).toString(), QStringLiteral("Banco Santander"));
    }

    // A bank with a null name must still enter Edit state, and its name stays null rather than
    // becoming an empty string.
    void bankWithoutNameEdits()
    {
        TDataModule2 module(path());
        module.ADOTableBancos->insert();
        module.ADOTableBancos->setFieldValue(QStringLiteral("codigo"), QStringLiteral("0001"));
        module.ADOTableBancos->post();
        module.ADOTableBancos->edit();
        QCOMPARE(module.ADOTableBancos->state(), Dataset::State::Edit);
        QVERIFY(module.ADOTableBancos->fieldValue(QStringLiteral("nombre")).isNull());
    }

    void instalmentsFollowTheBill()
    {
        { TDataModule2 module(path()); }
        // Amounts are ten-thousandths, so 10000000 is 1000 units. Bill 1 has three lines, bill 2
        // has none and bill 3 has one.
        onFile({QStringLiteral("INSERT INTO vestamar (codigo, imp_venc) VALUES (1, 10000000), (2, 0), (3, 50000)"),
                QStringLiteral("INSERT INTO vencimientos (letra, linea, fecha_venc, imp_venc, imprimir) VALUES "
                               "(1, 1, '2025-01-31 00:00:00', 10000000, 1), (1, 2, '2025-02-28 00:00:00', 10000000, 1), "
                               "(1, 3, '2025-03-28 00:00:00', 10000000, 0), (3, 1, '2025-05-01 00:00:00', 50000, 1)")});
        TDataModule2 module(path());
        auto *bills = module.ADOTableLetra;
        auto *instalments = module.ADOTableLineaLetra;
        // The detail table shows only the lines whose letra matches the current bill, which starts
        // as bill 1.
        QCOMPARE(instalments->recordCount(), 3);
        QCOMPARE(instalments->fieldValue(QStringLiteral("imp_venc")).value<Money>(), Money::fromUnits(1000));
        QCOMPARE(instalments->fieldValue(QStringLiteral("fecha_venc")).toDateTime(),
                 QDateTime(QDate(2025, 1, 31), QTime(0, 0)));
        // An imprimir of 0 in the file reads back as a false boolean.
        QCOMPARE(instalments->value(2, QStringLiteral("imprimir")), QVariant(false));
        bills->next();
        // A bill with no lines leaves the detail table empty and at eof.
        QCOMPARE(instalments->recordCount(), 0);
        QVERIFY(instalments->eof());
        bills->next();
        QCOMPARE(instalments->recordCount(), 1);
        QCOMPARE(instalments->fieldValue(QStringLiteral("linea")).toLongLong(), qint64(1));

        // Lines added to the current bill, then re-read.
        instalments->insert();
        instalments->setFieldValue(QStringLiteral("linea"), 2);
        instalments->setFieldValue(QStringLiteral("imp_venc"), bills->fieldValue(QStringLiteral("imp_venc")));
        instalments->post();
        instalments->close();
        // Closing and reopening reads the lines back from the file, so the count shows what was
        // saved.
        instalments->open();
        QCOMPARE(instalments->recordCount(), 2);
        QCOMPARE(scalarOnFile(QStringLiteral("SELECT imp_venc FROM vencimientos WHERE letra = 3 AND linea = 2")).toLongLong(),
                 qint64(50000));
    }

    void branchesFollowTheBank()
    {
        { TDataModule2 module(path()); }
        onFile({QStringLiteral("INSERT INTO bancos (codigo, nombre) VALUES ('0182', 'BBVA'), ('0049', 'Santander')"),
                QStringLiteral("INSERT INTO sucursales (banco, codigo, nombre, poblacion) VALUES "
                               "('0049', '0001', 'Central', 'Madrid'), ('0182', '0100', 'Gran Vía', 'Bilbao'), "
                               "('0182', '0200', 'Puerto', 'Vigo')")});
        TDataModule2 module(path());
        // The first current bank is '0049' even though '0182' was inserted first.
        QCOMPARE(module.ADOTableBancos->fieldValue(QStringLiteral("codigo")).toString(), QStringLiteral("0049"));
        QCOMPARE(module.ADOTableSucursales->recordCount(), 1);
        QCOMPARE(module.ADOTableSucursales->fieldValue(QStringLiteral("poblacion")).toString(), QStringLiteral("Madrid"));
        module.ADOTableBancos->next();
        // Bank 0182 has two branches, 0100 in Bilbao and 0200 in Vigo, and Vigo is the second row.
        QCOMPARE(module.ADOTableSucursales->recordCount(), 2);
        QCOMPARE(module.ADOTableSucursales->value(1, QStringLiteral("poblacion")).toString(), QStringLiteral("Vigo"));
    }

    void billRoundTrip()
    {
        const QDateTime saved(QDate(2025, 6, 30), QTime(17, 45, 12));
        {
            TDataModule2 module(path());
            auto *bills = module.ADOTableLetra;
            bills->insert();
            module.ADOTableLetracod_cliente->setValue(7);
            module.ADOTableLetracod_empresa->setValue(3);
            // Both "1234.5" and "12,50" are accepted. 1234.5 units is stored as 12345000
            // ten-thousandths.
            module.ADOTableLetraimp_venc->setText(QStringLiteral("1234.5"));
            module.ADOTableLetrafecha_venc->setValue(QDate(2025, 1, 31));
            module.ADOTableLetraf_emision->setValue(saved);
            module.ADOTableLetracod_moneda->setValue(QStringLiteral("EUR"));
            bills->post();
            // The first posted bill gets codigo 1 from its AutoNumber field.
            QCOMPARE(module.ADOTableLetracodigo->value().toLongLong(), qint64(1));
        }
        QCOMPARE(scalarOnFile(QStringLiteral("SELECT imp_venc FROM vestamar")).toLongLong(), qint64(12345000));
        QCOMPARE(scalarOnFile(QStringLiteral("SELECT cod_empresa FROM vestamar")).toLongLong(), qint64(30000));
        // Date-times are stored as "yyyy-MM-dd HH:mm:ss" text, and the seconds survive the round
        // trip.
        QCOMPARE(scalarOnFile(QStringLiteral("SELECT f_emision FROM vestamar")).toString(), QStringLiteral("2025-06-30 17:45:12"));
        TDataModule2 module(path());
        QCOMPARE(module.ADOTableLetraimp_venc->value().value<Money>(), Money::fromTenThousandths(12345000));
        // The display uses a comma for decimals and a dot for thousands, always with two decimals.
        QCOMPARE(module.ADOTableLetraimp_venc->displayText(), QStringLiteral("1.234,50"));
        QCOMPARE(module.ADOTableLetracod_empresa->value().value<Money>(), Money::fromUnits(3));
        QCOMPARE(module.ADOTableLetraf_emision->value().toDateTime(), saved);
        // An integer column reads back as qint64, not int.
        QCOMPARE(module.ADOTableLetracod_cliente->value(), QVariant(qint64(7)));
    }

    void scratchQuery()
    {
        TDataModule2 module(path());
        auto *query = module.TempQueries;
        // The query is closed first so its SQL can be replaced.
        query->close();
        query->setSql(QStringLiteral("SELECT * from monedas WHERE codigo = 'EUR'"));
        query->open();
        QVERIFY(!query->eof());
        QCOMPARE(query->fieldValue(QStringLiteral("concepto")).toString(), QStringLiteral("EUROS"));
        // decimales reads back as a boolean.
        QCOMPARE(query->fieldValue(QStringLiteral("decimales")), QVariant(true));
        query->close();
        query->setSql(QStringLiteral("DELETE FROM monedas WHERE codigo = 'EUR'"));
        // execute() runs SQL that returns no rows and gives the number of affected rows.
        QCOMPARE(query->execute(), 1);
        module.ADOTableMoneda->close();
        // The currency table is reopened so its record count reflects the delete made through the
        // query.
        module.ADOTableMoneda->open();
        QCOMPARE(module.ADOTableMoneda->recordCount(), 0);
    }
};

// Builds a main() on QCoreApplication with no GUI. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
