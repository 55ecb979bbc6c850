/*
 * Tests the bill actions (add, edit, cancel, save and remove) and leaving the bills page with a
 * bill still pending, all on the real main window. Each test builds a Scene: the fixture database
 * gets two companies, one client and extra currencies, and the bills page is shown with no
 * messages recorded. initTestCase points QSettings' user scope at a temporary directory and init
 * deletes the settings file, so the remembered LASTEMPRESA and LASTCODMONEDA start empty and are
 * read back with setting(). Tests compare the stored vestamar row with the client, company and
 * currency data at save time, and also check the responder's messages, which actions are enabled
 * and the dataset state. Answers to questions are set before the action that asks them.
 */
#include "support/MainWindowFixture.h"

#include "data/URegistryTools.h"
#include "dataset/DataSource.h"
#include "dataset/Money.h"
#include "dataset/Query.h"
#include "dataset/Table.h"
#include "dbwidgets/DBLookupComboBox.h"
#include "dbwidgets/DBMaskEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// The bill records on the real main window: what Add proposes, what Save
// copies and remembers, how Remove takes the instalments with the bill, and
// what leaving the page with a pending bill does.
class TestLetraActions : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the redirected settings stay in one place for the whole
    // run.
    QTemporaryDir m_settingsDir;

    static const inline QString SaveFailed = QStringLiteral("No se pudieron guardar los cambios de la letra. ");
    static const inline QString MissingParty = QStringLiteral(
        "Usted debe al menos especificar los datos del cliente y la empresa para guardar la letra");
    static const inline QString RemoveQuestion =
        QStringLiteral("¿Realmente quiere eliminar la letra con todos sus vencimientos?");
    static const inline QString LeaveQuestion = QStringLiteral("¿Desea guardar los datos de la letra?");

    // The file that the application's settings land in once the user scope points at
    // m_settingsDir. Outside Windows, the native format is an INI file.
    QString storeFile() const { return m_settingsDir.filePath("Vestamar/Vestamar.conf"); }

    // What the settings file holds under `name`; null when nothing.
    QVariant setting(const QString &name) const
    {
        QSettings file(storeFile(), QSettings::IniFormat);
        // An absent key returns an invalid QVariant. A key stored with empty text returns an empty
        // string instead, and tests compare with that.
        return file.contains(name) ? file.value(name) : QVariant();
    }

    // Two companies, a client, and currencies of every gender beside the EUR
    // the database comes with; the bills page is shown, browsing.
    struct Scene
    {
        MainWindowFixture app;

        // SQLite unless a test passes an engine from addEngineRows.
        explicit Scene(MainWindowFixture::Engine engine = MainWindowFixture::Engine::Sqlite) : app(engine)
        {
            app.exec("INSERT INTO empresas (codigo, nombre, domicilio, poblacion, provincia, cod_pos, cif) VALUES "
                     "(1, 'Alfa SL', 'C/ Mayor 1', 'Madrid', 'Madrid', '28001', 'B11111111'), "
                     "(3, 'Gamma SA', 'Av. del Sol 3', 'Dos Hermanas', 'Sevilla', '41700', 'A33333333')");
            app.exec("INSERT INTO clientes (codigo, nombre, apellidos, domicilio, poblacion, cod_pos, provincia, "
                     "entidad, nombre_entidad, oficina, nombre_oficina, dc, cc, poblacion_sucursal) VALUES "
                     "(5, 'Ana', 'García', 'C/ Luna 5', 'Talavera', '45600', 'Toledo', '0049', "
                     "'Banco Santander', '0001', 'Oficina Centro', '12', '0123456789', 'Toledo')");
            // Covers a gender of 'F', a lower-case 'm', a NULL gender, and a code containing a
            // double quote. EUR comes with the database.
            app.exec("INSERT INTO monedas (codigo, concepto, genero) VALUES ('PTA', 'PESETAS', 'F'), "
                     "('LIB', 'LIBRAS', 'm'), ('SGN', 'SIN GENERO', NULL), ('Q\"T', 'COMILLAS', 'F')");
            // The page is opened last, and the messages are cleared so that anything said while
            // building the scene is not counted by the tests.
            app.trigger("GoVestamar");
            app.responder().clear();
        }

        Dataset &bill() { return *app.dm().ADOTableLetra; }
        Query &scratch() { return *app.dm().TempQueries; }
        bool enabled(const QString &action) { return app.find<QAction>(action)->isEnabled(); }

        // A new bill with client 5, company 3 and the given amount.
        void addBill(const QVariant &amount = QVariant::fromValue(Money::fromUnits(100)))
        {
            QVERIFY(app.trigger("AddLetra"));
            bill().setFieldValue("cod_cliente", 5);
            bill().setFieldValue("cod_empresa", 3);
            bill().setFieldValue("imp_venc", amount);
        }

        int storedBills()
        {
            QSqlQuery q(app.dm().connection());
            q.exec("SELECT COUNT(*) FROM vestamar");
            q.next();
            return q.value(0).toInt();
        }

        // The first stored bill, column by column.
        QVariantMap storedBill()
        {
            QSqlQuery q(app.dm().connection());
            // Only the row with the lowest codigo is read. Every column is taken by name, so
            // engines with different column types can be compared through toString.
            q.exec("SELECT * FROM vestamar ORDER BY codigo");
            QVariantMap row;
            if (q.next()) {
                for (int i = 0; i < q.record().count(); ++i)
                    row.insert(q.record().fieldName(i), q.value(i));
            }
            return row;
        }

        int instalmentsOf(int bill)
        {
            QSqlQuery q(app.dm().connection());
            q.exec(QStringLiteral("SELECT COUNT(*) FROM vencimientos WHERE letra = %1").arg(bill));
            q.next();
            return q.value(0).toInt();
        }
    };

    // The current time with milliseconds removed. f_emision is stored to whole seconds, so an
    // unrounded start time could come out later than a stamp made in the same second.
    static QDateTime now() { return QDateTime::currentDateTime().addMSecs(-QTime::currentTime().msec()); }

private slots:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        // Returning from initTestCase skips every test in the class.
        QSKIP("On Windows the settings are the user's own registry.");
#endif
        QVERIFY(m_settingsDir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        // Redirects native-format user-scope settings into the temporary directory, so storeFile()
        // is the file the application writes.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    }

    // Every test starts as a user who never saved a bill.
    void init() { QFile::remove(storeFile()); }

    void addProposesTheRememberedCompanyAndCurrency_data()
    {
        QTest::addColumn<QString>("lastCompany");
        QTest::addColumn<QString>("lastCurrency");
        QTest::addColumn<bool>("companies");
        QTest::addColumn<int>("companyRow"); // -1: the companies stand at their end
        QTest::addColumn<int>("expectedCompany"); // 0: none
        QTest::addColumn<QString>("expectedCurrency");
        // With no remembered company, the company dataset's current row is proposed. Index 1 is
        // company 3, because the companies are 1 and 3.
        QTest::newRow("first use, current company") << "" << "" << true << 1 << 3 << "EUR";
        // Stepping past the last company leaves the list at its end; the add then proposes company
        // 1, the first of the two.
        QTest::newRow("first use, companies at their end") << "" << "" << true << -1 << 1 << "EUR";
        // With no companies at all, no company is proposed and cod_empresa stays null.
        QTest::newRow("first use, no companies") << "" << "" << false << 0 << 0 << "EUR";
        QTest::newRow("remembered") << "3" << "PTA" << true << 0 << 3 << "PTA";
    }
    void addProposesTheRememberedCompanyAndCurrency()
    {
        QFETCH(QString, lastCompany);
        QFETCH(QString, lastCurrency);
        QFETCH(bool, companies);
        QFETCH(int, companyRow);
        QFETCH(int, expectedCompany);
        QFETCH(QString, expectedCurrency);
        Scene s;
        if (!lastCompany.isEmpty())
            WriteRegistryString("LASTEMPRESA", lastCompany);
        if (!lastCurrency.isEmpty())
            WriteRegistryString("LASTCODMONEDA", lastCurrency);
        if (!companies)
            s.app.exec("DELETE FROM empresas");
        Dataset &companyRows = *s.app.dm().DataSourceEmpresa->dataset();
        if (companyRow < 0) {
            // last() followed by next() moves the company list past its end, which eof() confirms.
            companyRows.last();
            companyRows.next();
            QVERIFY(companyRows.eof());
        } else if (companies) {
            companyRows.moveTo(companyRow);
        }
        // The window must be active for the focus check below to pass.
        QVERIFY(QTest::qWaitForWindowActive(&s.app.window()));

        QVERIFY(s.app.trigger("AddLetra"));

        QCOMPARE(s.bill().state(), Dataset::State::Insert);
        const QVariant company = s.bill().fieldValue("cod_empresa");
        // cod_empresa holds a Money value, so the company code is its whole units. A null value
        // counts as 0, meaning no company.
        QCOMPARE(company.isNull() ? 0 : int(company.value<Money>().wholeUnits()), expectedCompany);
        QCOMPARE(s.bill().fieldValue("cod_moneda").toString(), expectedCurrency);
        // A new bill starts monthly, with a single instalment.
        QCOMPARE(s.bill().fieldValue("periodic").toInt(), 1);
        QCOMPARE(s.bill().fieldValue("n_venc").toInt(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), s.app.find("cxDBLookupComboBoxCliente"));
        QVERIFY(s.enabled("SaveLetra"));
        QVERIFY(!s.enabled("AddLetra"));
        QVERIFY(s.app.responder().messages().isEmpty());
        // A first use stores the defaults.
        QCOMPARE(setting("LASTEMPRESA"), QVariant(lastCompany));
        QCOMPARE(setting("LASTCODMONEDA"), QVariant(expectedCurrency));
    }

    // A remembered company that cannot be read makes the add fail; the page
    // goes back to browsing.
    void addFailsOnAnUnreadableSetting_data()
    {
        QTest::addColumn<QByteArray>("content");
        // "Gamma" is not a company code.
        QTest::newRow("not a company code") << QByteArray("[General]\nLASTEMPRESA=Gamma\n");
        // QSettings reads an unquoted value containing a comma as a list, so the setting is not a
        // single text.
        QTest::newRow("not a text") << QByteArray("[General]\nLASTEMPRESA=1, 3\n");
    }
    void addFailsOnAnUnreadableSetting()
    {
        QFETCH(QByteArray, content);
        Scene s;
        QFile file(storeFile());
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        QVERIFY(s.app.trigger("AddLetra"));
        // The failed add shows its one message, Add is enabled again, Save is not, and nothing is
        // stored.
        QCOMPARE(s.app.responder().takeTexts(), QStringList({"No se pudo agregar una nueva letra."}));
        QVERIFY(s.enabled("AddLetra"));
        QVERIFY(!s.enabled("SaveLetra"));
        QCOMPARE(s.storedBills(), 0);
    }

    // The amount typed as the user types it, with a point for the decimals.
    void saveStoresTheSnapshotAndRemembersCompanyAndCurrency_data() { MainWindowFixture::addEngineRows(); }
    void saveStoresTheSnapshotAndRemembersCompanyAndCurrency()
    {
        QFETCH(MainWindowFixture::Engine, engine);
        Scene s(engine);
        QVERIFY(s.app.trigger("AddLetra"));
        s.bill().setFieldValue("cod_cliente", 5);
        s.bill().setFieldValue("cod_empresa", 3);
        // Typed into the amount editor: 1234.5 is stored as 12345000 ten-thousandths, and read as
        // words it is "MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA".
        QTest::keyClicks(s.app.find<DBMaskEdit>("cxDBTextEditImporte"), "1234.5");
        // The save's f_emision must fall between before (milliseconds dropped) and after.
        const QDateTime before = now();
        QVERIFY(s.app.trigger("SaveLetra"));
        const QDateTime after = QDateTime::currentDateTime();

        QVERIFY(s.app.responder().messages().isEmpty());
        QCOMPARE(s.bill().state(), Dataset::State::Browse);
        QVERIFY(s.enabled("AddLetra"));
        QVERIFY(!s.enabled("SaveLetra"));
        const QVariantMap b = s.storedBill();
        // Columns copied from client 5, company 3 and currency EUR at save time. nombre_cliente
        // joins the client's name and surnames. cod_empresa is company 3 held as Money, which is
        // 30000 ten-thousandths. "P.P" is written only when the company is found (see
        // companyNoLongerStoredIsNotRemembered).
        const QVariantMap expected = {
            {"cod_cliente", 5},
            {"nombre_cliente", "Ana García"},
            {"domicilio_cliente", "C/ Luna 5"},
            {"poblacion_cliente", "Talavera"},
            {"codpostal_cliente", "45600"},
            {"provincia_cliente", "Toledo"},
            {"cod_banco_cliente", "0049"},
            {"nombre_banco_cliente", "Banco Santander"},
            {"cod_sucursal_cliente", "0001"},
            {"nombre_sucursal_cliente", "Oficina Centro"},
            {"dc_cliente", "12"},
            {"numero_cuenta_cliente", "0123456789"},
            {"poblacion_sucursal_cliente", "Toledo"},
            {"cod_empresa", 30000},
            {"nombre_empresa", "Gamma SA"},
            {"domicilio_empresa", "Av. del Sol 3"},
            {"poblacion_empresa", "Dos Hermanas"},
            {"provincia_empresa", "Sevilla"},
            {"cod_pos_empresa", "41700"},
            {"cif_empresa", "A33333333"},
            {"pp", "P.P"},
            {"cod_moneda", "EUR"},
            {"moneda", "EUROS"},
            {"periodic", 1},
            {"n_venc", 1},
            {"imp_venc", 12345000},
            {"imp_venc_enletras", "MIL DOSCIENTOS TREINTA Y CUATRO CON CINCUENTA"},
        };
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(b.value(it.key()).toString(), it.value().toString());
        const QDateTime stamped = QDateTime::fromString(b.value("f_emision").toString(), "yyyy-MM-dd HH:mm:ss");
        QVERIFY2(stamped >= before && stamped <= after, qPrintable(b.value("f_emision").toString()));
        // After a successful save, the company and currency used are remembered.
        QCOMPARE(setting("LASTEMPRESA"), QVariant("3"));
        QCOMPARE(setting("LASTCODMONEDA"), QVariant("EUR"));

        // The next bill proposes them.
        QVERIFY(s.app.trigger("AddLetra"));
        // The next Add proposes the remembered company as Money, so 3 is 30000 ten-thousandths.
        QCOMPARE(s.bill().fieldValue("cod_empresa").value<Money>().tenThousandths(), Q_INT64_C(30000));
        QCOMPARE(s.bill().fieldValue("cod_moneda").toString(), QString("EUR"));
    }

    // The words agree with the currency's name: "M" exactly is masculine,
    // anything else feminine; a currency that is not found leaves the bill's
    // currency name and gives masculine words, and is still remembered.
    void amountInWordsFollowsTheCurrency_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("expectedWords");
        const QVariant thousands = QVariant::fromValue(Money::fromUnits(21000));
        // 21000 units gives VEINTIUN MIL for a masculine currency and VEINTIUNA MIL for any other
        // gender, including a lower-case 'm' and a NULL gender.
        QTest::newRow("masculine") << "EUR" << thousands << "EUROS" << "VEINTIUN MIL";
        QTest::newRow("feminine") << "PTA" << thousands << "PESETAS" << "VEINTIUNA MIL";
        QTest::newRow("lower-case m") << "LIB" << thousands << "LIBRAS" << "VEINTIUNA MIL";
        QTest::newRow("no gender") << "SGN" << thousands << "SIN GENERO" << "VEINTIUNA MIL";
        // XYZ matches no currency, so the bill's moneda keeps "previa" and the words are
        // masculine.
        QTest::newRow("unknown currency") << "XYZ" << thousands << "previa" << "VEINTIUN MIL";
        QTest::newRow("quote in the code") << "Q\"T" << thousands << "COMILLAS" << "VEINTIUNA MIL";
        // A code containing quotes that matches no currency behaves like XYZ: no currency is
        // matched, moneda keeps "previa", and the words are masculine.
        QTest::newRow("unknown code with a quote") << "A\" OR \"1\"=\"1" << thousands << "previa"
                                                   << "VEINTIUN MIL";
        // With no amount, the words are left as they were, so the preset "PREVIAS" survives.
        QTest::newRow("no amount") << "EUR" << QVariant() << "EUROS" << "PREVIAS";
    }
    void amountInWordsFollowsTheCurrency()
    {
        QFETCH(QString, currency);
        QFETCH(QVariant, amount);
        QFETCH(QString, expectedName);
        QFETCH(QString, expectedWords);
        Scene s;
        s.addBill(amount);
        s.bill().setFieldValue("cod_moneda", currency);
        // Preset values let the test tell a copied value from one that was left alone.
        s.bill().setFieldValue("moneda", "previa");
        s.bill().setFieldValue("imp_venc_enletras", "PREVIAS");
        QVERIFY(s.app.trigger("SaveLetra"));

        QVERIFY(s.app.responder().messages().isEmpty());
        QCOMPARE(s.storedBill().value("moneda").toString(), expectedName);
        QCOMPARE(s.storedBill().value("imp_venc_enletras").toString(), expectedWords);
        // The typed currency code is remembered even when no currency has it.
        QCOMPARE(setting("LASTCODMONEDA"), QVariant(currency));
    }

    // A client known by one name only (a firm without surname, or one
    // registered under its surnames) is listed and kept on the bill under that
    // name, with no blank beside it.
    void clientNameJoinsItsParts_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("surname");
        QTest::addColumn<QString>("expected");
        // A null part and an empty part are treated the same: the other part stands alone, with no
        // leading or trailing blank.
        QTest::newRow("name and surname") << QVariant("Talleres") << QVariant("Ruiz Sanz") << "Talleres Ruiz Sanz";
        QTest::newRow("no surname") << QVariant("Talleres") << QVariant() << "Talleres";
        QTest::newRow("empty surname") << QVariant("Talleres") << QVariant("") << "Talleres";
        QTest::newRow("surnames only") << QVariant() << QVariant("Ruiz Sanz") << "Ruiz Sanz";
        QTest::newRow("empty name") << QVariant("") << QVariant("Ruiz Sanz") << "Ruiz Sanz";
    }
    void clientNameJoinsItsParts()
    {
        QFETCH(QVariant, name);
        QFETCH(QVariant, surname);
        QFETCH(QString, expected);
        Scene s;
        QSqlQuery q(s.app.dm().connection());
        q.prepare("UPDATE clientes SET nombre = ?, apellidos = ?");
        q.addBindValue(name);
        q.addBindValue(surname);
        QVERIFY(q.exec());
        // The lookup lists cached the old client before this update, so the tables are reopened to
        // read the new names.
        s.app.reopenTables();
        s.addBill();
        // The name shown in the client list matches the one stored on the bill.
        QCOMPARE(s.app.find<DBLookupComboBox>("cxDBLookupComboBoxCliente")->displayText(), expected);
        QVERIFY(s.app.trigger("SaveLetra"));
        QVERIFY(s.app.responder().messages().isEmpty());
        QCOMPARE(s.storedBill().value("nombre_cliente").toString(), expected);
    }

    // What is typed in the amount editor is what the bill stores; text that
    // is no amount is refused instead of saving the amount from before.
    void typedAmountIsSavedOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<qint64>("stored"); // ten-thousandths; -1: nothing stored
        const QStringList refused{QStringLiteral("El importe no es válido.")};
        // A point followed by a group of three digits is thousands and a comma is the decimal
        // mark: "1.234,56" is 12,345,600 ten-thousandths and "1.000" is 10,000,000. A point before
        // a single digit, as in "12.5", is read as the decimal mark and gives 125,000.
        QTest::newRow("decimal comma and thousands") << "1.234,56" << QStringList() << qint64(12'345'600);
        QTest::newRow("thousands only") << "1.000" << QStringList() << qint64(10'000'000);
        QTest::newRow("keypad decimal point") << "12.5" << QStringList() << qint64(125'000);
        // Letters and a second comma are refused, and nothing is stored.
        QTest::newRow("letters") << "12a" << refused << qint64(-1);
        QTest::newRow("two commas") << "1,2,3" << refused << qint64(-1);
    }
    void typedAmountIsSavedOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(qint64, stored);
        Scene s;
        s.addBill();
        auto *amount = s.app.find<DBMaskEdit>("cxDBTextEditImporte");
        // Clears the 100 that addBill put in, so only the typed text counts.
        amount->clear();
        QTest::keyClicks(amount, typed);
        QVERIFY(s.app.trigger("SaveLetra"));
        QCOMPARE(s.app.responder().takeTexts(), messages);
        if (stored < 0) {
            QCOMPARE(s.storedBills(), 0);
            QCOMPARE(s.bill().state(), Dataset::State::Insert);
            // A refused amount stays in its editor and the bill stays in insert, ready for
            // correction.
            QCOMPARE(amount->text(), typed);
        } else {
            QCOMPARE(s.storedBill().value("imp_venc").toLongLong(), stored);
            QCOMPARE(s.bill().state(), Dataset::State::Browse);
        }
    }

    // The account the bill copied from its client is checked where the
    // bill is printed from.
    void billAccountWarnsBeforePrinting_data()
    {
        QTest::addColumn<QString>("dc");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("warning");
        QTest::newRow("check digits match") << "51" << "0123456789" << "";
        // A wrong pair of check digits for the account gives a warning that names the digits
        // expected.
        QTest::newRow("check digits wrong") << "12" << "0123456789"
                                            << "El D.C. no corresponde a la cuenta: debería ser 51";
        // With the bank, branch, check digits and account all empty, there is no warning.
        QTest::newRow("no account at all") << "" << "" << "";
    }
    void billAccountWarnsBeforePrinting()
    {
        QFETCH(QString, dc);
        QFETCH(QString, account);
        QFETCH(QString, warning);
        Scene s;
        QSqlQuery q(s.app.dm().connection());
        if (account.isEmpty())
            QVERIFY(q.exec("UPDATE clientes SET entidad = '', oficina = '', dc = '', cc = ''"));
        else
            QVERIFY(q.exec(QStringLiteral("UPDATE clientes SET dc = '%1', cc = '%2'").arg(dc, account)));
        s.app.reopenTables();
        s.addBill();
        QVERIFY(s.app.trigger("SaveLetra"));
        QVERIFY(s.app.responder().messages().isEmpty());
        // The warning is shown in a label on the page. The save itself succeeds without any
        // message.
        QCOMPARE(s.app.find<QLabel>("labelCuentaLetra")->text(), warning);
    }

    // Nothing is looked up, copied, remembered or stored.
    void saveWithoutClientOrCompanyOnlyInforms_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("no client") << "cod_cliente";
        QTest::newRow("no company") << "cod_empresa";
        QTest::newRow("company not in the list") << "unknown company";
    }
    void saveWithoutClientOrCompanyOnlyInforms()
    {
        QFETCH(QString, missing);
        Scene s;
        s.addBill();
        if (missing == "unknown company")
            s.bill().setFieldValue("cod_empresa", 7);
        else
            s.bill().setFieldValue(missing, QVariant());
        s.bill().setFieldValue("cod_moneda", "PTA");
        // A marker query. It is unchanged afterwards, which shows that no lookup was run through
        // TempQueries.
        s.scratch().setSql("SELECT 1");

        QVERIFY(s.app.trigger("SaveLetra"));
        QCOMPARE(s.app.responder().takeTexts(), QStringList({MissingParty}));
        QCOMPARE(s.bill().state(), Dataset::State::Insert);
        QVERIFY(s.enabled("SaveLetra"));
        QCOMPARE(s.scratch().sql(), QString("SELECT 1"));
        // No client name and no issue date were copied into the pending bill.
        QVERIFY(s.bill().fieldValue("nombre_cliente").isNull());
        QVERIFY(s.bill().fieldValue("f_emision").isNull());
        // Both settings are as the add left them on first use: an empty company and EUR. The
        // refused save wrote neither.
        QCOMPARE(setting("LASTEMPRESA"), QVariant(QString()));
        QCOMPARE(setting("LASTCODMONEDA"), QVariant("EUR"));
        QCOMPARE(s.storedBills(), 0);
    }

    // A company gone from the database since the list was read: the bill
    // keeps its company columns and the remembered company stays.
    void companyNoLongerStoredIsNotRemembered()
    {
        Scene s;
        // A company remembered before, which must survive this save.
        WriteRegistryString("LASTEMPRESA", "1");
        s.addBill();
        s.bill().setFieldValue("cod_moneda", "XYZ");
        // Deletes the bill's company after the lists were read, so the combo box still shows it
        // but the save no longer finds it.
        QSqlQuery(s.app.dm().connection()).exec("DELETE FROM empresas WHERE codigo = 3");
        QVERIFY(!s.app.find<DBLookupComboBox>("cxDBLookupComboBoxEmpresa")->displayText().isEmpty());

        QVERIFY(s.app.trigger("SaveLetra"));
        QVERIFY(s.app.responder().messages().isEmpty());
        const QVariantMap b = s.storedBill();
        // The company was not found, so its name and "P.P" are not written, while the client data
        // is still copied.
        QVERIFY(b.value("nombre_empresa").isNull());
        QVERIFY(b.value("pp").isNull());
        QCOMPARE(b.value("nombre_cliente").toString(), QString("Ana García"));
        // The company setting keeps its earlier value, yet the unknown currency XYZ is remembered.
        QCOMPARE(setting("LASTEMPRESA"), QVariant("1"));
        QCOMPARE(setting("LASTCODMONEDA"), QVariant("XYZ"));
    }

    // What was copied before the failure stays in the pending bill, and so
    // do the settings already written.
    void failedSaveStaysPendingWithTheReason_data()
    {
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<bool>("refuseInsert");
        QTest::addColumn<QString>("reason");
        QTest::newRow("above the largest amount")
            << QVariant::fromValue(Money::fromTenThousandths(9'999'999'999'999'901)) << false << "Operation aborted";
        QTest::newRow("one million millions")
            << QVariant::fromValue(Money::fromUnits(1'000'000'000'000)) << false << "Operation aborted";
        QTest::newRow("negative") << QVariant::fromValue(Money::fromTenThousandths(-1)) << false
                                  << "Operation aborted";
        // Here the database aborts the insert, and its own text must appear somewhere in the
        // message.
        QTest::newRow("database refuses")
            << QVariant::fromValue(Money::fromUnits(100)) << true << "rechazada por la prueba";
    }
    void failedSaveStaysPendingWithTheReason()
    {
        QFETCH(QVariant, amount);
        QFETCH(bool, refuseInsert);
        QFETCH(QString, reason);
        Scene s;
        if (refuseInsert)
            s.app.exec("CREATE TRIGGER refuse BEFORE INSERT ON vestamar "
                       "BEGIN SELECT RAISE(ABORT, 'rechazada por la prueba'); END");
        s.addBill(amount);

        QVERIFY(s.app.trigger("SaveLetra"));
        const QStringList texts = s.app.responder().takeTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(SaveFailed) && texts.first().contains(reason), qPrintable(texts.first()));
        if (!refuseInsert)
            QCOMPARE(texts.first(), SaveFailed + reason);
        QCOMPARE(s.bill().state(), Dataset::State::Insert);
        QVERIFY(s.enabled("SaveLetra"));
        QCOMPARE(s.storedBills(), 0);
        // The client data copied before the failure stays in the bill, and the company setting
        // written before the failure stays as well.
        QCOMPARE(s.bill().fieldValue("nombre_cliente").toString(), QString("Ana García"));
        QCOMPARE(setting("LASTEMPRESA"), QVariant("3"));
    }

    // A saved bill keeps what it was saved with until it is saved again; each
    // save stamps its own time.
    void savedBillKeepsItsSnapshotUntilSavedAgain_data() { MainWindowFixture::addEngineRows(); }
    void savedBillKeepsItsSnapshotUntilSavedAgain()
    {
        QFETCH(MainWindowFixture::Engine, engine);
        Scene s(engine);
        s.addBill(QVariant::fromValue(Money::fromUnits(21000)));
        QVERIFY(s.app.trigger("SaveLetra"));
        // Changes the client, company and currency after the save, and backdates f_emision, to
        // show that the stored bill does not follow its sources.
        s.app.exec("UPDATE clientes SET nombre = 'Eva', domicilio = 'C/ Nueva 9'");
        s.app.exec("UPDATE empresas SET nombre = 'Gamma Nueva SA'");
        s.app.exec("UPDATE monedas SET concepto = 'EURO', genero = 'F' WHERE codigo = 'EUR'");
        s.app.exec("UPDATE vestamar SET f_emision = '2001-01-01 00:00:00'");

        QVariantMap b = s.storedBill();
        QCOMPARE(b.value("nombre_cliente").toString(), QString("Ana García"));
        QCOMPARE(b.value("domicilio_cliente").toString(), QString("C/ Luna 5"));
        QCOMPARE(b.value("nombre_empresa").toString(), QString("Gamma SA"));
        QCOMPARE(b.value("moneda").toString(), QString("EUROS"));
        // EUR was masculine when the bill was saved, so the stored words stay VEINTIUN MIL.
        QCOMPARE(b.value("imp_venc_enletras").toString(), QString("VEINTIUN MIL"));

        QVERIFY(s.app.trigger("EditLetra"));
        const QDateTime before = now();
        QVERIFY(s.app.trigger("SaveLetra"));
        QVERIFY(s.app.responder().messages().isEmpty());
        b = s.storedBill();
        QCOMPARE(b.value("nombre_cliente").toString(), QString("Eva García"));
        QCOMPARE(b.value("domicilio_cliente").toString(), QString("C/ Nueva 9"));
        QCOMPARE(b.value("nombre_empresa").toString(), QString("Gamma Nueva SA"));
        QCOMPARE(b.value("moneda").toString(), QString("EURO"));
        // Saving again copies the current data: EUR is now 'F', so the words become VEINTIUNA MIL.
        QCOMPARE(b.value("imp_venc_enletras").toString(), QString("VEINTIUNA MIL"));
        // The new save stamps its own time over the backdated f_emision.
        QVERIFY(QDateTime::fromString(b.value("f_emision").toString(), "yyyy-MM-dd HH:mm:ss") >= before);
    }

    void editThenCancelKeepsTheStoredBill()
    {
        Scene s;
        s.addBill();
        QVERIFY(s.app.trigger("SaveLetra"));
        QVERIFY(QTest::qWaitForWindowActive(&s.app.window()));

        QVERIFY(s.app.trigger("EditLetra"));
        QCOMPARE(s.bill().state(), Dataset::State::Edit);
        QTRY_COMPARE(QApplication::focusWidget(), s.app.find("cxDBLookupComboBoxCliente"));
        // This editor is bound to lugar_lib, as the next check shows.
        QTest::keyClicks(s.app.find<QLineEdit>("cxDBTextEdit1"), "Cuenca");
        QCOMPARE(s.bill().fieldValue("lugar_lib").toString(), QString("Cuenca"));
        QVERIFY(s.app.trigger("CancelLetra"));
        QCOMPARE(s.bill().state(), Dataset::State::Browse);
        // The cancelled edit never reached the database.
        QVERIFY(s.storedBill().value("lugar_lib").isNull());
        QVERIFY(s.enabled("EditLetra"));

        // Nothing pending: a save only makes sure the page is browsing.
        s.app.window().SaveLetraExecute();
        QCOMPARE(s.bill().state(), Dataset::State::Browse);
        QVERIFY(s.app.responder().messages().isEmpty());
    }

    // A date that does not exist stays in its editor for correction and the
    // save says why; once corrected, the bill is saved with it.
    void impossibleDateStopsTheSave()
    {
        Scene s;
        s.addBill();
        // The date widget's inner line edit, which holds the typed text.
        auto *date = s.app.find<QWidget>("cxDBDateEditLibramiento")->findChild<QLineEdit *>("dateText");
        QVERIFY(date);
        date->setFocus();
        QTest::keyClicks(date, "31/02/2026");
        // Moving focus away lets the date editor try to commit the impossible date before Save
        // runs.
        s.app.find<QWidget>("cxDBTextEdit1")->setFocus();
        QVERIFY(s.app.trigger("SaveLetra"));
        QCOMPARE(s.app.responder().takeTexts(), QStringList{"La fecha 31/02/2026 no existe."});
        QCOMPARE(s.bill().state(), Dataset::State::Insert);
        QCOMPARE(date->text(), QString("31/02/2026"));

        date->selectAll();
        // Digits typed without separators, which the editor accepts as 28/02/2026.
        QTest::keyClicks(date, "28022026");
        QVERIFY(s.app.trigger("SaveLetra"));
        QVERIFY(s.app.responder().takeTexts().isEmpty());
        QCOMPARE(s.bill().state(), Dataset::State::Browse);
        QCOMPARE(s.storedBill().value("fecha_lib").toString(), QString("2026-02-28 00:00:00"));
    }

    // The line of the form the editor feeds is the payee's ("pagará usted ...
    // expresado a"), not the currency: its label and tooltip say so.
    void payeeEditorSaysWhatItFeeds()
    {
        Scene s;
        auto *label = s.app.find<QLabel>("Label36");
        QCOMPARE(label->text().remove('&'), QStringLiteral("A la orden de"));
        // The label's buddy is the payee editor, so the label's mnemonic moves focus there.
        QCOMPARE(label->buddy(), s.app.find("cxDBTextEdit5"));
        QVERIFY(s.app.find("cxDBTextEdit5")->toolTip().contains(QStringLiteral("expresado a")));
        QVERIFY(!label->toolTip().isEmpty());
    }

    // As on the other pages: Escape in the bill's editors cancels, Enter in
    // its last editor saves.
    void keyboardCancelsAndSaves()
    {
        Scene s;
        QVERIFY(QTest::qWaitForWindowActive(&s.app.window()));
        s.addBill();
        QTest::keyClicks(s.app.find<QLineEdit>("cxDBTextEdit1"), "Cuenca");
        // Escape cancels the insert, so no record is left.
        QTest::keyClick(s.app.find("cxDBTextEdit1"), Qt::Key_Escape);
        QCOMPARE(s.bill().state(), Dataset::State::Browse);
        QCOMPARE(s.bill().recordCount(), 0);

        s.addBill();
        QTest::keyClicks(s.app.find<QLineEdit>("cxDBTextEdit1"), "Cuenca");
        // Return in the last editor of the form saves the bill with what was typed.
        QTest::keyClick(s.app.find("cxDBLookupComboBox4"), Qt::Key_Return);
        QCOMPARE(s.bill().state(), Dataset::State::Browse);
        QCOMPARE(s.storedBill().value("lugar_lib").toString(), QString("Cuenca"));
        QVERIFY(s.app.responder().messages().isEmpty());
    }

    // Bill 10 is current; bill 11 has one instalment that must survive. The
    // instalments and the bill go together: when either refuses, neither goes.
    void removeTakesTheInstalmentsFirst_data()
    {
        QTest::addColumn<int>("instalments");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("refusingTable");
        QTest::addColumn<QStringList>("expectedMessages");
        QTest::addColumn<bool>("billStays");
        QTest::addColumn<int>("instalmentsLeft");
        const QString removeFailed = "No se pudo eliminar la letra seleccionada.";
        QTest::newRow("answered no") << 2 << false << "" << QStringList{RemoveQuestion} << true << 2;
        QTest::newRow("without instalments") << 0 << true << "" << QStringList{RemoveQuestion} << false << 0;
        QTest::newRow("with instalments") << 2 << true << "" << QStringList{RemoveQuestion} << false << 0;
        QTest::newRow("instalments refuse") << 2 << true << "vencimientos"
                                            << QStringList{RemoveQuestion, removeFailed} << true << 2;
        QTest::newRow("bill refuses") << 2 << true << "vestamar" << QStringList{RemoveQuestion, removeFailed}
                                      << true << 2;
    }
    void removeTakesTheInstalmentsFirst()
    {
        QFETCH(int, instalments);
        QFETCH(bool, answer);
        QFETCH(QString, refusingTable);
        QFETCH(QStringList, expectedMessages);
        QFETCH(bool, billStays);
        QFETCH(int, instalmentsLeft);
        Scene s;
        // Company codes are inserted as stored Money values: 30000 is company 3 and 10000 is
        // company 1.
        s.app.exec("INSERT INTO vestamar (codigo, cod_cliente, cod_empresa) VALUES (10, 5, 30000), (11, 5, 10000)");
        for (int line = 1; line <= instalments; ++line)
            s.app.exec(QStringLiteral("INSERT INTO vencimientos (letra, linea) VALUES (10, %1)").arg(line));
        s.app.exec("INSERT INTO vencimientos (letra, linea) VALUES (11, 1)");
        if (!refusingTable.isEmpty())
            s.app.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 "
                                      "BEGIN SELECT RAISE(ABORT, 'no'); END").arg(refusingTable));
        // Reopening the page makes bill 10, the lowest code, the current bill.
        s.app.trigger("GoVestamar");
        QCOMPARE(s.bill().fieldValue("codigo").toInt(), 10);
        // A marker query, so the check below can tell whether a deletion was sent through
        // TempQueries.
        s.scratch().setSql("SELECT 1");

        answer ? s.app.responder().answerYes() : s.app.responder().answerNo();
        QVERIFY(s.app.trigger("RemoveLetra"));

        QCOMPARE(s.app.responder().takeTexts(), expectedMessages);
        // When either table refuses, both bills remain and bill 10 keeps its two instalments, so
        // the instalments and the bill are removed together or not at all.
        QCOMPARE(s.storedBills(), billStays ? 2 : 1);
        QCOMPARE(s.instalmentsOf(10), instalmentsLeft);
        QCOMPARE(s.instalmentsOf(11), 1);
        // A deletion of instalments is sent only after Yes and only when the bill has instalments.
        // With none, it is skipped and the bill is removed directly.
        const bool deletionSent = answer && instalments > 0;
        QCOMPARE(s.scratch().sql(),
                 deletionSent ? QString("DELETE * from vencimientos WHERE letra  = 10") : QString("SELECT 1"));
        // Whatever the outcome, the page ends up browsing with Add enabled.
        QCOMPARE(s.bill().state(), Dataset::State::Browse);
        QVERIFY(s.enabled("AddLetra"));
    }

    // Yes runs the whole save, its checks and messages included.
    void leavingWithAPendingBill_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("withCompany");
        QTest::addColumn<QStringList>("expectedMessages");
        QTest::addColumn<int>("storedBills");
        QTest::newRow("yes saves") << true << true << QStringList{LeaveQuestion} << 1;
        QTest::newRow("no cancels") << false << true << QStringList{LeaveQuestion} << 0;
        // Yes runs the full save, so a bill without a company gets the same refusal as the Save
        // action gives, and nothing is stored.
        QTest::newRow("yes without company") << true << false << QStringList{LeaveQuestion, MissingParty} << 0;
    }
    void leavingWithAPendingBill()
    {
        QFETCH(bool, answer);
        QFETCH(bool, withCompany);
        QFETCH(QStringList, expectedMessages);
        QFETCH(int, storedBills);
        Scene s;
        s.addBill();
        if (!withCompany)
            s.bill().setFieldValue("cod_empresa", QVariant());
        answer ? s.app.responder().answerYes() : s.app.responder().answerNo();

        // Switching to the first tab leaves the bills page, which asks about the pending bill.
        s.app.find<QTabWidget>("MyPageControl")->setCurrentIndex(0);

        QCOMPARE(s.app.responder().takeTexts(), expectedMessages);
        QCOMPARE(s.storedBills(), storedBills);
        if (storedBills > 0)
            QCOMPARE(s.storedBill().value("nombre_empresa").toString(), QString("Gamma SA"));
    }

    // Saving a change of what the schedule is written from asks to write it
    // again; Yes writes it without the generation's own question, No keeps it.
    void changedTermsAskToGenerateAgain_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("instalments");
        // The schedule as first written: two monthly lines from 2026-03-10, each 1000000
        // ten-thousandths, which is the 100 units addBill sets.
        const QStringList before = {"2026-03-10 00:00:00 1000000", "2026-04-10 00:00:00 1000000"};
        const QVariant newAmount = QVariant::fromValue(Money::fromUnits(250));
        QTest::newRow("amount, Yes") << "imp_venc" << newAmount << true << true
                                     << QStringList{"2026-03-10 00:00:00 2500000", "2026-04-10 00:00:00 2500000"};
        QTest::newRow("amount, No") << "imp_venc" << newAmount << false << true << before;
        QTest::newRow("first due date") << "fecha_venc" << QVariant(QDateTime(QDate(2026, 3, 20), QTime()))
                                        << true << true
                                        << QStringList{"2026-03-20 00:00:00 1000000", "2026-04-20 00:00:00 1000000"};
        // A count of 3 adds a third monthly line; the first two are unchanged.
        QTest::newRow("count") << "n_venc" << QVariant(3) << true << true
                               << QStringList{before[0], before[1], "2026-05-10 00:00:00 1000000"};
        // The place of issue is not one of the schedule's terms, so no question is asked and the
        // rows stay.
        QTest::newRow("place only") << "lugar_lib" << QVariant("Toledo") << true << false << before;
    }
    void changedTermsAskToGenerateAgain()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, yes);
        QFETCH(bool, asked);
        QFETCH(QStringList, instalments);
        Scene s;
        s.addBill();
        s.bill().setFieldValue("periodic", 1);
        s.bill().setFieldValue("n_venc", 2);
        s.bill().setFieldValue("fecha_acepto", QDateTime(QDate(2026, 2, 1), QTime()));
        s.bill().setFieldValue("fecha_venc", QDateTime(QDate(2026, 3, 10), QTime()));
        QVERIFY(s.app.trigger("SaveLetra"));
        QVERIFY(s.app.trigger("GenerateVencimientos"));
        // The first generation asks nothing, because the bill had no schedule yet.
        QCOMPARE(s.app.responder().takeTexts(), QStringList());

        QVERIFY(s.app.trigger("EditLetra"));
        s.bill().setFieldValue(field, value);
        yes ? s.app.responder().answerYes() : s.app.responder().answerNo();
        QVERIFY(s.app.trigger("SaveLetra"));
        // Only the change question is expected. Yes goes straight to writing, without the replace
        // question that generation would otherwise ask.
        const QStringList expectedTexts = asked ? QStringList{QStringLiteral(
            "Ha cambiado el importe o las fechas de la letra y sus vencimientos ya no coinciden con ella. "
            "¿Desea generar los vencimientos de nuevo?")} : QStringList();
        QCOMPARE(s.app.responder().takeTexts(), expectedTexts);
        QCOMPARE(s.bill().state(), Dataset::State::Browse);

        QSqlQuery q(s.app.dm().connection());
        q.exec("SELECT fecha_venc, imp_venc FROM vencimientos ORDER BY linea");
        QStringList stored;
        while (q.next())
            stored << q.value(0).toString() + ' ' + q.value(1).toString();
        QCOMPARE(stored, instalments);
        // The instalment dataset shows as many lines as are stored, so the view was refreshed
        // after the rewrite.
        QCOMPARE(s.app.dm().DataSourceVencimiento->dataset()->recordCount(), instalments.size());
    }

    void leavingWhileBrowsingAsksNothing()
    {
        Scene s;
        // With nothing pending, leaving the page asks no question.
        s.app.find<QTabWidget>("MyPageControl")->setCurrentIndex(0);
        QVERIFY(s.app.responder().messages().isEmpty());
    }
};

// QTEST_MAIN provides main() and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLetraActions)
#include "tst_letraactions.moc"
