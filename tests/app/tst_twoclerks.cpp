/*
 * Runs the main window against a second connection on the same data, mostly once per engine
 * through data-driven rows. A Register row describes a register page by the object names of its
 * actions and data source, plus the SQL that seeds it and that the other copy runs;
 * addRegistersOnEngines crosses these rows with both engines and derives a SELECT that reads back
 * the stored value. OtherClerk opens the second connection the way the program opens its own. Each
 * test seeds rows through the fixture, opens a page, lets OtherClerk change the data, triggers an
 * action, then checks the responder's texts, the dataset and what OtherClerk reads back.
 */
#include "support/MainWindowFixture.h"
#include "support/PostgresTestServer.h"

#include "data/DatabaseFile.h"
#include "dataset/DatabaseEngine.h"
#include "dataset/DataSource.h"
#include "dataset/Table.h"
#include "dataset/WriteTransaction.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <optional>

// A second copy of the program on the same file or server database, and what
// the first one's window does about it: "Actualizar" (F5) shows the other
// clerk's rows and stays on the current record; a save or removal over the
// other clerk's change is refused with a message and shows the stored
// values; a save while the other one writes says the database is busy and
// keeps the change; a schedule generated over the other clerk's one
// replaces it whole.
struct Register
{
    // Object name of the action that opens the register's page.
    QString go;
    // Object name of the DataSource, found under the data module, whose dataset backs the page.
    QString source;
    // Object names of the page's edit and save actions.
    QString edit;
    QString save;
    // The column the tests change and compare: 'Primera', 'Segunda', 'Nueva', 'Suya' or 'Mía'.
    QString column;
    QString seed;         // two rows, the second one shown
    QString theirInsert;  // a row the other clerk adds
    QString theirRemoval; // the first row, removed by the other clerk
    QString theirUpdate;  // the shown row's column, changed by the other clerk to 'Suya'
};
// Lets a Register be a QTest data column.
Q_DECLARE_METATYPE(Register)

class TestTwoClerks : public QObject
{
    Q_OBJECT

private:
    using Engine = MainWindowFixture::Engine;

    // The other clerk's copy of the program, on the fixture's file or server
    // database, its connection set up as the program sets up its own.
    class OtherClerk
    {
    public:
        // On SQLite the connection is made through DatabaseFile on the fixture's own file, so it
        // gets the program's setup. On a server it uses a fixed name, so only one OtherClerk may
        // exist at a time, and qFatal ends the whole run if it cannot connect.
        explicit OtherClerk(MainWindowFixture &app)
        {
            if (app.engine() == Engine::Sqlite) {
                m_name = DatabaseFile::addConnection(app.dm().databasePath());
                DatabaseFile::open(m_name);
                return;
            }
            m_name = QStringLiteral("otherClerk");
            QSqlDatabase db = PostgresTestServer::connection(m_name, app.serverDatabase());
            if (!db.open())
                qFatal("%s", qPrintable(db.lastError().text()));
            DatabaseEngine::of(db).prepareConnection(db);
        }
        ~OtherClerk()
        {
            // The class does not keep the engine, so teardown is chosen from the driver name;
            // passing false looks the connection up without opening it.
            if (QSqlDatabase::database(m_name, false).driverName() == u"QSQLITE") {
                DatabaseFile::removeConnection(m_name);
                return;
            }
            QSqlDatabase::database(m_name, false).close();
            QSqlDatabase::removeDatabase(m_name);
        }

        QSqlDatabase connection() const { return QSqlDatabase::database(m_name); }

        // A failure is logged with the statement and the error text and reported as false, so
        // callers can QVERIFY it and still see the reason in the log.
        bool exec(const QString &statement) const
        {
            QSqlQuery query(QSqlDatabase::database(m_name));
            const bool ok = query.exec(statement);
            if (!ok)
                qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
            return ok;
        }

        // The stored value of a column in the first row a statement reads.
        QVariant stored(const QString &select) const
        {
            // A failed query or an empty result gives an invalid QVariant, whose string is empty,
            // so the caller's comparison fails instead of the test crashing.
            QSqlQuery query(QSqlDatabase::database(m_name));
            if (!query.exec(select) || !query.next())
                return QVariant();
            return query.value(0);
        }

    private:
        QString m_name;
    };

    static void addEngines()
    {
        QTest::addColumn<Engine>("engine");
        QTest::newRow("sqlite") << Engine::Sqlite;
        QTest::newRow("postgresql") << Engine::Postgres;
    }

    // Every register on each engine.
    static void addRegistersOnEngines()
    {
        QTest::addColumn<Register>("reg");
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("storedColumn");
        const QList<std::pair<const char *, Engine>> engines{{"sqlite", Engine::Sqlite}, {"postgresql", Engine::Postgres}};
        // registerNames() and registers() are paired by index, so both must list the registers in
        // the same order and number.
        for (int row = 0; row < registerNames().size(); ++row) {
            for (const auto &[engineName, engine] : engines) {
                const Register reg = registers().at(row);
                // Every theirUpdate has the form "UPDATE table SET ... WHERE ...". For "UPDATE
                // clientes SET apellidos = 'Suya' WHERE codigo = 2", where is " WHERE codigo = 2",
                // table is "clientes", and storedColumn becomes "SELECT apellidos FROM clientes
                // WHERE codigo = 2".
                const QString where = reg.theirUpdate.mid(reg.theirUpdate.indexOf(QLatin1String(" WHERE ")));
                const QString table = reg.theirUpdate.section(u' ', 1, 1);
                // Rows are named register/engine, such as "clients/postgresql".
                QTest::addRow("%s/%s", registerNames().at(row), engineName)
                    << reg << engine << QStringLiteral("SELECT %1 FROM %2%3").arg(reg.column, table, where);
            }
        }
    }

    static QList<const char *> registerNames() { return {"companies", "clients", "banks", "currencies", "formats"}; }

    // Each seed gives two explicit keys whose order puts 'Segunda' last. Each theirRemoval takes
    // away the first seeded row while theirInsert adds one, so a page's row count comes out
    // unchanged. Where the key is numeric, theirInsert leaves it to the database; for banks and
    // currencies it gives its own text key.
    static QList<Register> registers()
    {
        return {Register{
            "GoEmpresa", "DataSourceEmpresa", "EditCompany", "SaveCompany", "nombre",
            "INSERT INTO empresas (codigo, nombre) VALUES (1, 'Primera'), (2, 'Segunda')",
            "INSERT INTO empresas (nombre) VALUES ('Nueva')", "DELETE FROM empresas WHERE codigo = 1",
            "UPDATE empresas SET nombre = 'Suya' WHERE codigo = 2"},
            Register{
            "GoCliente", "DataSourceCliente", "EditClient", "SaveClient", "apellidos",
            "INSERT INTO clientes (codigo, nombre, apellidos) VALUES (1, 'Ana', 'Primera'), (2, 'Luis', 'Segunda')",
            "INSERT INTO clientes (nombre, apellidos) VALUES ('Eva', 'Nueva')", "DELETE FROM clientes WHERE codigo = 1",
            "UPDATE clientes SET apellidos = 'Suya' WHERE codigo = 2"},
            Register{
            "GoBanco", "DataSourceBancos", "EditBank", "SaveBank", "nombre",
            "INSERT INTO bancos (codigo, nombre) VALUES ('0001', 'Primera'), ('0002', 'Segunda')",
            "INSERT INTO bancos (codigo, nombre) VALUES ('0000', 'Nueva')", "DELETE FROM bancos WHERE codigo = '0001'",
            "UPDATE bancos SET nombre = 'Suya' WHERE codigo = '0002'"},
            Register{
            "GoMoneda", "DataSourceMoneda", "EditCoin", "SaveCoin", "concepto",
            "INSERT INTO monedas (codigo, concepto) VALUES ('AAA', 'Primera'), ('ZZZ', 'Segunda')",
            "INSERT INTO monedas (codigo, concepto) VALUES ('BBB', 'Nueva')", "DELETE FROM monedas WHERE codigo = 'AAA'",
            "UPDATE monedas SET concepto = 'Suya' WHERE codigo = 'ZZZ'"},
            Register{
            "GoConfiguracionLetras", "DataSourceFormat", "EditFormato", "SaveFormato", "concepto",
            "INSERT INTO formatos (codigo, concepto, posicion, mleft, mright, mtop, mbottom) VALUES "
            "(101, 'Primera', 1, 0.1, 0.2, 0.3, 0.4), (102, 'Segunda', 1, 0.1, 0.2, 0.3, 0.4)",
            "INSERT INTO formatos (concepto, posicion) VALUES ('Nueva', 1)", "DELETE FROM formatos WHERE codigo = 101",
            "UPDATE formatos SET concepto = 'Suya' WHERE codigo = 102"}};
    }

    // Has no engine column; the tests that use it build the fixture with its default engine.
    static void addRegisters()
    {
        QTest::addColumn<Register>("reg");
        for (int row = 0; row < registerNames().size(); ++row)
            QTest::newRow(registerNames().at(row)) << registers().at(row);
    }

    // The register's page shown on its last row.
    static Dataset *showLastRow(MainWindowFixture &app, const Register &reg)
    {
        app.exec(reg.seed);
        if (!app.trigger(reg.go))
            return nullptr;
        Dataset *dataset = app.dm().findChild<DataSource *>(reg.source)->dataset();
        dataset->last();
        return dataset;
    }

    // Settings written by the window during the tests land here instead of in the user's real
    // settings.
    QTemporaryDir m_settingsDir;

private slots:
    // Saving a bill remembers its company and currency in the settings.
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        // Test mode and the redirected user-scope path must both be in place before any fixture is
        // built, since the window may read or write settings at once.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    }

    void refreshIsF5InTheViewMenu()
    {
        MainWindowFixture app;
        auto *refresh = app.find<QAction>(QStringLiteral("Actualizar1"));
        QVERIFY(refresh);
        QCOMPARE(refresh->shortcut(), QKeySequence(Qt::Key_F5));
        auto *view = app.find<QMenu>(QStringLiteral("Ver1"));
        QVERIFY(view);
        QCOMPARE(view->title(), QStringLiteral("&Ver"));
        QVERIFY(view->actions().contains(refresh));
        // No other action may also carry F5: Qt treats a shortcut shared by several enabled
        // actions as ambiguous and triggers none of them.
        for (const QAction *action : app.window().findChildren<QAction *>()) {
            if (action != refresh)
                QVERIFY2(!action->shortcuts().contains(QKeySequence(Qt::Key_F5)), qPrintable(action->objectName()));
        }
    }

    void f5ReadsTheShownPageAgain_data() { addEngines(); }

    void f5ReadsTheShownPageAgain()
    {
        QFETCH(Engine, engine);
        MainWindowFixture app(engine);
        app.exec(QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (1, 'Ana')"));
        QVERIFY(app.trigger(QStringLiteral("GoCliente")));
        OtherClerk other(app);
        // No codigo is given, so the new row takes the key that follows Ana's 1, which is why
        // locateKey(2) finds Eva.
        QVERIFY(other.exec(QStringLiteral("INSERT INTO clientes (nombre) VALUES ('Eva')")));
        // The key press reaches the window's shortcuts only while the window is active, so the
        // test waits for activation first.
        app.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.window()));
        QTest::keyClick(&app.window(), Qt::Key_F5);
        QCOMPARE(app.dm().ADOTableCliente->recordCount(), 2);
        QVERIFY(app.dm().ADOTableCliente->locateKey(2));
        QCOMPARE(app.dm().ADOTableCliente->fieldValue(QStringLiteral("nombre")).toString(), QStringLiteral("Eva"));
    }

    void refreshShowsTheOtherClerksRows_data() { addRegistersOnEngines(); }

    void refreshShowsTheOtherClerksRows()
    {
        QFETCH(Register, reg);
        QFETCH(Engine, engine);
        MainWindowFixture app(engine);
        Dataset *dataset = showLastRow(app, reg);
        QVERIFY(dataset);
        QCOMPARE(dataset->fieldValue(reg.column).toString(), QStringLiteral("Segunda"));
        const int rows = dataset->recordCount();

        OtherClerk other(app);
        QVERIFY(other.exec(reg.theirInsert));
        QVERIFY(other.exec(reg.theirRemoval));

        QVERIFY(app.trigger(QStringLiteral("Actualizar1")));
        QCOMPARE(app.responder().texts(), QStringList());
        // One row added and one removed leave the count as it was. The current row is still
        // 'Segunda' although the row before it is gone, and no message was shown.
        QCOMPARE(dataset->recordCount(), rows);
        QCOMPARE(dataset->fieldValue(reg.column).toString(), QStringLiteral("Segunda"));
        QStringList shown;
        for (int row = 0; row < dataset->recordCount(); ++row)
            shown.append(dataset->value(row, reg.column).toString());
        QVERIFY2(shown.contains(QStringLiteral("Nueva")), qPrintable(shown.join(u", ")));
    }

    // A page that showed no row offers the one the other clerk added: its
    // record buttons follow what was read again.
    void refreshOnAnEmptyPageOffersTheNewRow_data() { addRegistersOnEngines(); }

    void refreshOnAnEmptyPageOffersTheNewRow()
    {
        QFETCH(Register, reg);
        QFETCH(Engine, engine);
        MainWindowFixture app(engine);
        QVERIFY(app.trigger(reg.go));
        auto *edit = app.find<QAction>(reg.edit);
        QVERIFY(edit);
        // Whether the page starts with rows depends on the fixture's data for that register, so
        // the edit action is checked to match that state rather than a fixed value.
        const bool hadRows = !app.dm().findChild<DataSource *>(reg.source)->dataset()->isEmpty();
        QCOMPARE(edit->isEnabled(), hadRows);

        OtherClerk other(app);
        QVERIFY(other.exec(reg.theirInsert));
        QVERIFY(app.trigger(QStringLiteral("Actualizar1")));
        // After the refresh finds the other copy's row, the edit action is enabled even where the
        // page began empty.
        QVERIFY(edit->isEnabled());
    }

    void refreshWaitsForThePendingChange_data() { addRegisters(); }

    void refreshWaitsForThePendingChange()
    {
        QFETCH(Register, reg);
        MainWindowFixture app;
        Dataset *dataset = showLastRow(app, reg);
        QVERIFY(dataset);
        const int rows = dataset->recordCount();
        QVERIFY(app.trigger(reg.edit));
        dataset->setFieldValue(reg.column, QStringLiteral("Mía"));
        OtherClerk other(app);
        QVERIFY(other.exec(reg.theirInsert));

        QVERIFY(app.trigger(QStringLiteral("Actualizar1")));
        // The refresh is refused with this one message, and the unchanged edit and row count show
        // that nothing was read again.
        QCOMPARE(app.responder().texts(), QStringList{QStringLiteral("Guarde o cancele los cambios antes de actualizar.")});
        QVERIFY(dataset->isEditing());
        QCOMPARE(dataset->fieldValue(reg.column).toString(), QStringLiteral("Mía"));
        QCOMPARE(dataset->recordCount(), rows);
    }

    void saveOverTheOtherClerksChange_data() { addRegistersOnEngines(); }

    void saveOverTheOtherClerksChange()
    {
        QFETCH(Register, reg);
        QFETCH(Engine, engine);
        QFETCH(QString, storedColumn);
        MainWindowFixture app(engine);
        Dataset *dataset = showLastRow(app, reg);
        QVERIFY(dataset);
        QVERIFY(app.trigger(reg.edit));
        dataset->setFieldValue(reg.column, QStringLiteral("Mía"));
        OtherClerk other(app);
        QVERIFY(other.exec(reg.theirUpdate));

        QVERIFY(app.trigger(reg.save));
        QCOMPARE(app.responder().texts(),
                 QStringList{QStringLiteral("Otro usuario ha modificado este registro. Se han vuelto a leer sus datos.")});
        // The refused save leaves editing, and the page shows the stored 'Suya' read again.
        QVERIFY(!dataset->isEditing());
        QCOMPARE(dataset->fieldValue(reg.column).toString(), QStringLiteral("Suya"));
        QCOMPARE(other.stored(storedColumn).toString(), QStringLiteral("Suya"));
        // The page is browsing again: the clerk can edit the row as stored now.
        QVERIFY(app.trigger(reg.edit));
        dataset->setFieldValue(reg.column, QStringLiteral("Mía"));
        QVERIFY(app.trigger(reg.save));
        // Still only the first message: the second save, over the value as now stored, goes
        // through without one.
        QCOMPARE(app.responder().texts().size(), 1);
        QCOMPARE(dataset->fieldValue(reg.column).toString(), QStringLiteral("Mía"));
        QCOMPARE(other.stored(storedColumn).toString(), QStringLiteral("Mía"));
    }

    // The other copy of the program is writing the row (on a server only the
    // row is held, on SQLite the whole file): the save waits, says why it
    // failed and keeps the change for another try.
    void saveWhileTheOtherClerkWrites_data() { addEngines(); }

    void saveWhileTheOtherClerkWrites()
    {
        QFETCH(Engine, engine);
        MainWindowFixture app(engine);
        app.exec(QStringLiteral("INSERT INTO clientes (codigo, nombre, apellidos) VALUES (1, 'Ana', 'Primera')"));
        QVERIFY(app.trigger(QStringLiteral("GoCliente")));
        Dataset &clients = *app.dm().ADOTableCliente;
        OtherClerk other(app);
        QVERIFY(app.trigger(QStringLiteral("EditClient")));
        clients.setFieldValue(QStringLiteral("apellidos"), QStringLiteral("Mía"));
        {
            // The other copy's open transaction holds the lock while this block runs. Setting
            // nombre to itself writes the row without changing its data, which on a server holds
            // just that row and on SQLite the whole file.
            WriteTransaction theirs(other.connection());
            QVERIFY(other.exec(QStringLiteral("UPDATE clientes SET nombre = nombre WHERE codigo = 1")));
            QVERIFY(app.trigger(QStringLiteral("SaveClient")));
            // takeTexts empties the responder's list, so the check after the second save sees only
            // new messages.
            QCOMPARE(app.responder().takeTexts(),
                     QStringList{QStringLiteral("No se pudieron guardar los cambios del cliente. La base de datos está "
                                                "ocupada por otro usuario o programa; inténtelo de nuevo.")});
            QVERIFY(clients.isEditing());
            QCOMPARE(clients.fieldValue(QStringLiteral("apellidos")).toString(), QStringLiteral("Mía"));
            // The line edit still shows the kept change, not just the dataset.
            QCOMPARE(app.find<QLineEdit>(QStringLiteral("cxDBTextEditNombre2Cliente"))->text(), QStringLiteral("Mía"));
            // Committing releases the lock, so the next save can go through.
            theirs.commit();
        }
        QVERIFY(app.trigger(QStringLiteral("SaveClient")));
        QCOMPARE(app.responder().takeTexts(), QStringList());
        QVERIFY(!clients.isEditing());
        QCOMPARE(other.stored(QStringLiteral("SELECT apellidos FROM clientes WHERE codigo = 1")).toString(),
                 QStringLiteral("Mía"));
    }

    void billSaveAndRemovalOverTheOtherClerksChange_data() { addEngines(); }

    void billSaveAndRemovalOverTheOtherClerksChange()
    {
        QFETCH(Engine, engine);
        MainWindowFixture app(engine);
        app.exec(QStringLiteral("INSERT INTO empresas (codigo, nombre) VALUES (3, 'Gamma SA')"));
        app.exec(QStringLiteral("INSERT INTO clientes (codigo, nombre, apellidos) VALUES (5, 'Ana', 'García')"));
        app.exec(QStringLiteral("INSERT INTO vestamar (codigo, cod_cliente, cod_empresa, imp_venc, lugar_lib, cod_moneda) "
                                "VALUES (1, 5, 30000, 1000000, 'Cádiz', 'EUR')"));
        app.exec(QStringLiteral("INSERT INTO vencimientos (letra, linea, imp_venc, imprimir) VALUES (1, 1, 1000000, 1)"));
        QVERIFY(app.trigger(QStringLiteral("GoVestamar")));
        Dataset &bill = *app.dm().ADOTableLetra;
        OtherClerk other(app);

        QVERIFY(app.trigger(QStringLiteral("EditLetra")));
        bill.setFieldValue(QStringLiteral("lugar_lib"), QStringLiteral("Mío"));
        QVERIFY(other.exec(QStringLiteral("UPDATE vestamar SET lugar_lib = 'Suyo' WHERE codigo = 1")));
        QVERIFY(app.trigger(QStringLiteral("SaveLetra")));
        QCOMPARE(app.responder().takeTexts(),
                 QStringList{QStringLiteral("Otro usuario ha modificado este registro. Se han vuelto a leer sus datos.")});
        QVERIFY(!bill.isEditing());
        QCOMPARE(bill.fieldValue(QStringLiteral("lugar_lib")).toString(), QStringLiteral("Suyo"));
        QVERIFY(app.find<QAction>(QStringLiteral("EditLetra"))->isEnabled());

        // The removal of a bill changed since it was read takes nothing away,
        // its instalments included.
        QVERIFY(other.exec(QStringLiteral("UPDATE vestamar SET lugar_lib = 'Jerez' WHERE codigo = 1")));
        // Says yes to the removal question, so the command reaches the stored-row check.
        app.responder().answerYes();
        QVERIFY(app.trigger(QStringLiteral("RemoveLetra")));
        QCOMPARE(app.responder().takeTexts().last(),
                 QStringLiteral("Otro usuario ha modificado este registro. Se han vuelto a leer sus datos."));
        QCOMPARE(bill.recordCount(), 1);
        QCOMPARE(bill.fieldValue(QStringLiteral("lugar_lib")).toString(), QStringLiteral("Jerez"));
        // Neither the bill nor its single instalment was removed.
        QCOMPARE(app.dm().ADOTableLineaLetra->recordCount(), 1);
    }

    void generationOnThePage_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<int>>("lines");
        // The same busy text is expected in every held case.
        const QStringList busy{"Error generando los vencimientos. La base de datos está ocupada por otro usuario o programa; "
                               "inténtelo de nuevo."};
        const QList<std::pair<const char *, Engine>> engines{{"sqlite", Engine::Sqlite}, {"postgresql", Engine::Postgres}};
        for (const auto &[name, engine] : engines) {
            // The other copy's two stored lines are replaced whole by the bill's three (n_venc is
            // 3), with no message.
            QTest::addRow("their schedule, not shown yet/%s", name)
                << engine
                << "INSERT INTO vencimientos (letra, linea, imp_venc, imprimir) VALUES (1, 1, 5000000, 1), (1, 2, 5000000, 1)"
                << false << QStringList() << QList<int>{1, 2, 3};
            QTest::addRow("the bill removed/%s", name)
                << engine << "DELETE FROM vestamar WHERE codigo = 1" << false
                << QStringList{"Otro usuario ha borrado esta letra; no se han generado sus vencimientos."} << QList<int>();
            // Writing the bill row to itself holds it inside the other copy's transaction without
            // changing it.
            QTest::addRow("the bill held/%s", name)
                << engine << "UPDATE vestamar SET nombre_cliente = nombre_cliente WHERE codigo = 1" << true << busy
                << QList<int>();
        }
        // Only a file is held whole by a write elsewhere.
        QTest::newRow("the file busy/sqlite")
            << Engine::Sqlite << "INSERT INTO empresas (nombre) VALUES ('Suya')" << true << busy << QList<int>();
    }

    void generationOnThePage()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, theirs);
        QFETCH(bool, held);
        QFETCH(QStringList, messages);
        QFETCH(QList<int>, lines);
        MainWindowFixture app(engine);
        app.exec(QStringLiteral("INSERT INTO vestamar (codigo, nombre_cliente, periodic, n_venc, fecha_venc, fecha_acepto, "
                                "imp_venc) VALUES (1, 'Cliente', 1, 3, '2025-01-31 00:00:00', '2025-01-15 00:00:00', 10000000)"));
        QVERIFY(app.trigger(QStringLiteral("GoVestamar")));
        OtherClerk other(app);
        {
            // Optional, so the same body runs with or without the other copy holding a
            // transaction; the block ends it before the stored lines are read.
            std::optional<WriteTransaction> transaction;
            if (held)
                transaction.emplace(other.connection());
            QVERIFY(other.exec(theirs));
            QVERIFY(app.trigger(QStringLiteral("GenerateVencimientos")));
        }
        QCOMPARE(app.responder().texts(), messages);
        QSqlQuery stored(other.connection());
        QVERIFY(stored.exec(QStringLiteral("SELECT linea FROM vencimientos WHERE letra = 1 ORDER BY linea")));
        QList<int> storedLines;
        while (stored.next())
            storedLines.append(stored.value(0).toInt());
        QCOMPARE(storedLines, lines);
        // The page shows as many instalments as are stored.
        QCOMPARE(app.dm().ADOTableLineaLetra->recordCount(), int(lines.size()));
    }

    // The bill stays the shown one, and its instalment the chosen one; the
    // list of bills and the instalments are read again.
    void refreshRereadsTheBillAndItsInstalments_data() { addEngines(); }

    void refreshRereadsTheBillAndItsInstalments()
    {
        QFETCH(Engine, engine);
        MainWindowFixture app(engine);
        app.exec(QStringLiteral("INSERT INTO vestamar (codigo, lugar_lib) VALUES (1, 'Cádiz'), (2, 'Sevilla')"));
        app.exec(QStringLiteral("INSERT INTO vencimientos (letra, linea, imp_venc, imprimir) VALUES "
                                "(2, 1, 10000, 1), (2, 2, 10000, 1), (2, 3, 10000, 1)"));
        QVERIFY(app.trigger(QStringLiteral("GoVestamar")));
        Dataset &bills = *app.dm().ADOTableLetra;
        Dataset &lines = *app.dm().ADOTableLineaLetra;
        QVERIFY(bills.locateKey(2));
        lines.moveTo(1);
        QCOMPARE(lines.fieldValue(QStringLiteral("linea")).toInt(), 2);

        OtherClerk other(app);
        QVERIFY(other.exec(QStringLiteral("DELETE FROM vencimientos WHERE letra = 2 AND linea = 1")));
        QVERIFY(other.exec(QStringLiteral("INSERT INTO vencimientos (letra, linea, imp_venc, imprimir) VALUES (2, 4, 10000, 1)")));
        QVERIFY(other.exec(QStringLiteral("INSERT INTO vestamar (codigo, lugar_lib) VALUES (3, 'Huelva')")));
        QVERIFY(other.exec(QStringLiteral("UPDATE vestamar SET lugar_lib = 'Jerez' WHERE codigo = 2")));

        QVERIFY(app.trigger(QStringLiteral("Actualizar1")));
        QCOMPARE(app.responder().texts(), QStringList());
        // Bills 1, 2 and 3 are read again, with bill 2 still current and showing its new place.
        QCOMPARE(bills.recordCount(), 3);
        QCOMPARE(bills.fieldValue(QStringLiteral("codigo")).toLongLong(), 2);
        QCOMPARE(bills.fieldValue(QStringLiteral("lugar_lib")).toString(), QStringLiteral("Jerez"));
        QCOMPARE(lines.recordCount(), 3);
        QCOMPARE(lines.fieldValue(QStringLiteral("linea")).toInt(), 2);
        auto *grid = app.find<QAbstractItemView>(QStringLiteral("cxGridVencimientos"));
        QVERIFY(grid);
        // The grid's current row follows the dataset's, not the row it held before the refresh.
        QCOMPARE(grid->currentIndex().row(), lines.currentRow());
    }
};

QTEST_MAIN(TestTwoClerks)
#include "tst_twoclerks.moc"
