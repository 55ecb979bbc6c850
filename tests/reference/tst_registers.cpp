/*
 * Drives the main window's record actions for every register on SQLite and on PostgreSQL, then
 * checks the dataset state, the stored rows, which actions are enabled and the texts the responder
 * recorded. Each data function crosses the two engines from engines() with the five Register
 * entries from registers(), so each test slot runs ten times and the leave test runs twenty. For
 * every row a Scene builds a new fixture, empties the register's table, stores one seed row valued
 * "Primera" and switches to the register's page. Its helpers read the dataset back through the
 * named data source and read the stored rows with direct SQL on the data module's connection.
 */
#include "support/MainWindowFixture.h"

#include "dataset/DataSource.h"
#include "dataset/DatabaseEngine.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

// The record actions shared by the registers, register by register and on
// both engines: what each outcome does to the dataset, the page and the
// messages the user sees.
struct Register
{
    // Used only to label data rows together with the engine name, for example "banks sqlite".
    QString name;
    QString table;
    QString source;      // the data source's objectName
    int page;            // index of the register's page
    // These are objectNames of QActions, looked up by app.trigger and find<QAction>; a name that
    // matches no action makes the trigger check or the pointer lookup fail.
    QString add, remove, edit, save, cancel;
    QString focusEditor; // takes the focus on Add and Edit
    QString typedEditor; // an editor the test types into
    QString typedColumn; // the column behind it
    QString seedRow;     // a statement that stores one row
    // Compared verbatim with what the responder recorded, so each must match the window's text
    // character for character, accents and opening question marks included.
    QString addFailed, removeQuestion, removeFailed, saveFailed, leaveQuestion;
    // Called directly on the window by saveWhileBrowsingPostsNothing, because the Save action is
    // disabled while browsing and triggering it would not reach the handler.
    void (TfrmVestamar::*saveHandler)();
};
// Lets QTest::addColumn<Register> and QFETCH carry the whole struct through QVariant.
Q_DECLARE_METATYPE(Register)

class TestRegisters : public QObject
{
    Q_OBJECT

private:
    // The braces fill the fields by position in declaration order, so adding or moving a field in
    // Register means editing every entry; banks and branches share page 2.
    static QList<Register> registers()
    {
        return {
            {"companies", "empresas", "DataSourceEmpresa", 0, "AddCompany", "RemoveCompany",
             "EditCompany", "SaveCompany", "CancelCompany", "cxDBTextEditNombreEmpresa",
             "cxDBTextEditNombreEmpresa", "nombre",
             "INSERT INTO empresas (nombre) VALUES ('Primera')",
             "No se pudo agregar una nueva empresa.", "¿Realmente quiere eliminar esta empresa?",
             "No se pudo eliminar la empresa seleccionada.",
             "No se pudieron guardar los cambios en la empresa.",
             "¿Desea guardar los datos de la empresa?", &TfrmVestamar::SaveEmpresaExecute},
            {"clients", "clientes", "DataSourceCliente", 1, "AddClient", "RemoveClient",
             "EditClient", "SaveClient", "CancelClient", "cxDBTextEditNombre1Cliente",
             "cxDBTextEditNombre2Cliente", "apellidos",
             "INSERT INTO clientes (nombre, apellidos) VALUES ('Ana', 'Primera')",
             "No se pudo agregar un nuevo cliente.", "¿Realmente quiere eliminar el cliente?",
             "No se pudo eliminar el cliente seleccionado.",
             "No se pudieron guardar los cambios del cliente.", "¿Desea guardar los datos del cliente?", &TfrmVestamar::SaveClientExecute},
            {"banks", "bancos", "DataSourceBancos", 2, "AddBank", "RemoveBank", "EditBank",
             "SaveBank", "CancelBank", "cxDBTextCodigoBanco", "cxDBTextNombreBanco", "nombre",
             "INSERT INTO bancos (codigo, nombre) VALUES ('0001', 'Primera')",
             "No se pudo agregar un nuevo banco.", "¿Realmente quiere eliminar el banco?",
             "No se pudo eliminar el banco seleccionado.", "No se pudieron guardar los cambios del banco.",
             "¿Desea guardar los datos del banco?", &TfrmVestamar::SaveBankExecute},
            {"branches", "sucursales", "DataSourceSucursales", 2, "AddSucursal", "RemoveSucursal",
             "EditSucursal", "SaveSucursal", "CancelSucursal", "cxDBTextCodigoSucursal",
             "cxDBTextEdit7", "nombre",
             "INSERT INTO sucursales (banco, codigo, nombre) VALUES ('0001', '0100', 'Primera')",
             "No se pudo agregar una nueva sucursal.", "¿Realmente quiere eliminar la sucursal?",
             "No se pudo eliminar la sucursal seleccionada.",
             "No se pudieron guardar los cambios de la sucursal.",
             "¿Desea guardar los datos de la sucursal?", &TfrmVestamar::SaveSucursalExecute},
            {"currencies", "monedas", "DataSourceMoneda", 3, "AddCoin", "RemoveCoin", "EditCoin",
             "SaveCoin", "CancelCoin", "cxDBTextEditCodigoMoneda", "cxDBTextEdit2", "concepto",
             "INSERT INTO monedas (codigo, concepto) VALUES ('USD', 'Primera')",
             "No se pudo agregar una nueva moneda.", "¿Realmente quiere eliminar la moneda?",
             "No se pudo eliminar la moneda seleccionada.",
             "No se pudieron guardar los cambios de la moneda.", "¿Desea guardar los datos de la moneda?", &TfrmVestamar::SaveCoinExecute},
        };
    }

    // A register with one stored row, shown on its page in browsing mode.
    struct Scene
    {
        // Declared before reg, so the fixture is built first; the constructor body then uses both.
        MainWindowFixture app;
        Register reg;

        Scene(const Register &r, MainWindowFixture::Engine engine) : app(engine), reg(r)
        {
            // The table is emptied first so that storedValues starts from exactly the one seed
            // row, {"Primera"}.
            app.exec("DELETE FROM " + reg.table);
            // The branch seed names bank '0001', so a bank with that code is stored before it; the
            // bancos table is not emptied for branches.
            if (reg.table == "sucursales")
                app.exec("INSERT INTO bancos (codigo, nombre) VALUES ('0001', 'Banco')");
            app.exec(reg.seedRow);
            // Indexed by page, so page must be 0 to 3: 0 companies, 1 clients, 2 banks and
            // branches, 3 currencies.
            static const QStringList goActions = {"GoEmpresa", "GoCliente", "GoBanco", "GoMoneda"};
            app.trigger(goActions.at(reg.page));
            // Drops anything the setup made the window ask or report, so each test sees only the
            // messages its own actions caused.
            app.responder().clear();
        }

        // The data source must exist under that objectName in the data module, because the found
        // pointer is dereferenced straight away.
        Dataset &dataset() { return *app.dm().findChild<DataSource *>(reg.source)->dataset(); }
        QLineEdit *typed() { return app.find<QLineEdit>(reg.typedEditor); }
        // Counts rows in the database rather than in the dataset, so only posted rows are counted.
        int storedRows()
        {
            QSqlQuery q(app.dm().connection());
            q.exec("SELECT COUNT(*) FROM " + reg.table);
            q.next();
            return q.value(0).toInt();
        }
        QStringList storedValues()
        {
            QSqlQuery q(app.dm().connection());
            const QSqlDatabase db = app.dm().connection();
            const DatabaseEngine &engine = DatabaseEngine::of(db);
            // Orders by the key DatabaseEngine derives from the table's columns; the expected
            // lists assume this puts the seed row first, as in {"Primera", "Segunda"}.
            q.exec("SELECT " + reg.typedColumn + " FROM " + reg.table + " ORDER BY "
                   + engine.rowKey(engine.tableColumns(db, reg.table)));
            QStringList out;
            while (q.next())
                out << q.value(0).toString();
            return out;
        }
        void type(const QString &text)
        {
            // Clears the editor, then sends real keystrokes rather than calling setText, so the
            // window reacts to typing as it does for a user.
            typed()->clear();
            QTest::keyClicks(typed(), text);
        }
        // Inserts a new row ready to save: the code columns the user types are filled.
        void addRow()
        {
            // A failing QVERIFY here returns only from addRow and the calling test goes on; the
            // codes set below differ from the seed's ('0001' to '0002', '0100' to '0200', 'USD' to
            // 'GBP'), and companies and clients get no code.
            QVERIFY(app.trigger(reg.add));
            if (reg.table == "bancos")
                dataset().setFieldValue("codigo", "0002");
            if (reg.table == "sucursales")
                dataset().setFieldValue("codigo", "0200");
            if (reg.table == "monedas")
                dataset().setFieldValue("codigo", "GBP");
        }
    };

    // The first member of each pair becomes the engine part of the data row names.
    static QList<std::pair<QString, MainWindowFixture::Engine>> engines()
    {
        return {{QStringLiteral("sqlite"), MainWindowFixture::Engine::Sqlite},
                {QStringLiteral("postgresql"), MainWindowFixture::Engine::Postgres}};
    }

    static void addRows()
    {
        QTest::addColumn<Register>("reg");
        QTest::addColumn<MainWindowFixture::Engine>("engine");
        // Engines form the outer loop, so rows run companies to currencies on SQLite, then the
        // same five on PostgreSQL.
        for (const auto &[engineName, engine] : engines()) {
            for (const Register &r : registers())
                QTest::newRow(qPrintable(r.name + u' ' + engineName)) << r << engine;
        }
    }

private slots:
    void addPutsTheFocusOnTheEditorAndEditing_data() { addRows(); }
    void addPutsTheFocusOnTheEditorAndEditing()
    {
        QFETCH(Register, reg);
        QFETCH(MainWindowFixture::Engine, engine);
        Scene s(reg, engine);
        // Focus can only be checked in an active window, and QTRY_COMPARE keeps polling because
        // the focus may move only after queued events are processed.
        QVERIFY(QTest::qWaitForWindowActive(&s.app.window()));
        QVERIFY(s.app.trigger(reg.add));
        QCOMPARE(s.dataset().state(), Dataset::State::Insert);
        QTRY_COMPARE(QApplication::focusWidget(), s.app.find(reg.focusEditor));
        QVERIFY(s.app.find<QAction>(reg.save)->isEnabled());
        // Add is expected to be disabled while an insert is pending, and Save enabled.
        QVERIFY(!s.app.find<QAction>(reg.add)->isEnabled());
        QVERIFY(s.app.responder().messages().isEmpty());
    }

    void saveStoresWhatWasTyped_data() { addRows(); }
    void saveStoresWhatWasTyped()
    {
        QFETCH(Register, reg);
        QFETCH(MainWindowFixture::Engine, engine);
        Scene s(reg, engine);
        s.addRow();
        // Goes into typedEditor, whose column is what storedValues reads back.
        s.type("Segunda");
        QVERIFY(s.app.trigger(reg.save));
        QCOMPARE(s.dataset().state(), Dataset::State::Browse);
        // The new row is expected after the seed row, both read from the database, which proves
        // the save posted it.
        QCOMPARE(s.storedValues(), QStringList({"Primera", "Segunda"}));
        QVERIFY(s.app.find<QAction>(reg.add)->isEnabled());
        QVERIFY(s.app.responder().messages().isEmpty());
    }

    void editThenCancelKeepsTheStoredRow_data() { addRows(); }
    void editThenCancelKeepsTheStoredRow()
    {
        QFETCH(Register, reg);
        QFETCH(MainWindowFixture::Engine, engine);
        Scene s(reg, engine);
        QVERIFY(s.app.trigger(reg.edit));
        QCOMPARE(s.dataset().state(), Dataset::State::Edit);
        s.type("Cambiada");
        // Cancel must discard the typed "Cambiada" in the table and also bring the editor back to
        // the stored text.
        QVERIFY(s.app.trigger(reg.cancel));
        QCOMPARE(s.dataset().state(), Dataset::State::Browse);
        QCOMPARE(s.storedValues(), QStringList({"Primera"}));
        QCOMPARE(s.typed()->text(), QString("Primera"));
    }

    void removeAnsweredNoKeepsRowAndMode_data() { addRows(); }
    void removeAnsweredNoKeepsRowAndMode()
    {
        QFETCH(Register, reg);
        QFETCH(MainWindowFixture::Engine, engine);
        Scene s(reg, engine);
        // The answer has to be set before Remove is triggered, because the question is asked
        // during the trigger.
        s.app.responder().answerNo();
        QVERIFY(s.app.trigger(reg.remove));
        QCOMPARE(s.app.responder().takeTexts(), QStringList({reg.removeQuestion}));
        QCOMPARE(s.storedRows(), 1);
        // The row is still there, so Remove stays enabled.
        QVERIFY(s.app.find<QAction>(reg.remove)->isEnabled());
    }

    void removeAnsweredYesDeletesAndBrowses_data() { addRows(); }
    void removeAnsweredYesDeletesAndBrowses()
    {
        QFETCH(Register, reg);
        QFETCH(MainWindowFixture::Engine, engine);
        Scene s(reg, engine);
        s.app.responder().answerYes();
        QVERIFY(s.app.trigger(reg.remove));
        QCOMPARE(s.app.responder().takeTexts(), QStringList({reg.removeQuestion}));
        QCOMPARE(s.storedRows(), 0);
        // With the table now empty, Remove is expected to be disabled.
        QVERIFY(!s.app.find<QAction>(reg.remove)->isEnabled());
    }

    void saveWhileBrowsingPostsNothing_data() { addRows(); }
    void saveWhileBrowsingPostsNothing()
    {
        QFETCH(Register, reg);
        QFETCH(MainWindowFixture::Engine, engine);
        Scene s(reg, engine);
        // The disabled action is checked first; the line below then calls the save handler through
        // the pointer-to-member on the window itself.
        QVERIFY(!s.app.find<QAction>(reg.save)->isEnabled());
        (s.app.window().*reg.saveHandler)();
        QCOMPARE(s.dataset().state(), Dataset::State::Browse);
        QCOMPARE(s.storedValues(), QStringList({"Primera"}));
        QVERIFY(s.app.responder().messages().isEmpty());
    }

    // The database refuses the row; the page stays editing with what was typed,
    // and a second Save after the correction goes through.
    void failedSaveStaysEditingUntilFixed_data() { addRows(); }
    void failedSaveStaysEditingUntilFixed()
    {
        QFETCH(Register, reg);
        QFETCH(MainWindowFixture::Engine, engine);
        Scene s(reg, engine);
        // On SQLite the trigger aborts only inserts whose typed column equals 'Mala'; the
        // condition sits in the trigger's WHEN clause.
        if (engine == MainWindowFixture::Engine::Sqlite) {
            s.app.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 WHEN NEW.%2 = 'Mala' "
                                      "BEGIN SELECT RAISE(ABORT, 'rechazada'); END")
                           .arg(reg.table, reg.typedColumn));
        } else {
            // PostgreSQL needs a trigger function and a separate row-level trigger that calls it;
            // RAISE EXCEPTION in the function makes the insert fail.
            s.app.exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                      "IF NEW.%1 = 'Mala' THEN RAISE EXCEPTION 'rechazada'; END IF; RETURN NEW; END $$")
                           .arg(reg.typedColumn));
            s.app.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION refuse()")
                           .arg(reg.table));
        }
        s.addRow();
        s.type("Mala");
        QVERIFY(s.app.trigger(reg.save));
        // The "no messages" check after the second save relies on takeTexts having used up this
        // message.
        QCOMPARE(s.app.responder().takeTexts(), QStringList({reg.saveFailed}));
        // After the refusal the dataset is expected to still be inserting and to keep the typed
        // text, so the user can correct it and save again.
        QCOMPARE(s.dataset().state(), Dataset::State::Insert);
        QVERIFY(s.app.find<QAction>(reg.save)->isEnabled());
        QCOMPARE(s.typed()->text(), QString("Mala"));

        // Replaces the refused value, so the same pending insert is saved on the second attempt.
        s.type("Buena");
        QVERIFY(s.app.trigger(reg.save));
        QVERIFY(s.app.responder().messages().isEmpty());
        QCOMPARE(s.storedValues(), QStringList({"Primera", "Buena"}));
    }

    void leavingWithPendingInsert_data()
    {
        QTest::addColumn<Register>("reg");
        QTest::addColumn<MainWindowFixture::Engine>("engine");
        // The answer to the leave question doubles every row, one with yes and one with no, which
        // gives twenty rows.
        QTest::addColumn<bool>("answer");
        for (const auto &[engineName, engine] : engines()) {
            for (const Register &r : registers()) {
                QTest::newRow(qPrintable(r.name + " yes " + engineName)) << r << engine << true;
                QTest::newRow(qPrintable(r.name + " no " + engineName)) << r << engine << false;
            }
        }
    }
    void leavingWithPendingInsert()
    {
        QFETCH(Register, reg);
        QFETCH(MainWindowFixture::Engine, engine);
        QFETCH(bool, answer);
        Scene s(reg, engine);
        s.addRow();
        s.type("Segunda");
        // Set before the tab change, because the leave question is asked while the page changes.
        answer ? s.app.responder().answerYes() : s.app.responder().answerNo();
        // Index 5 is not a register page (those are 0 to 3), so the register page is left while an
        // insert is pending.
        s.app.find<QTabWidget>("MyPageControl")->setCurrentIndex(5);
        QCOMPARE(s.app.responder().takeTexts(), QStringList({reg.leaveQuestion}));
        // Both answers are expected to end in browsing mode: yes posts "Segunda" and no discards
        // it.
        QCOMPARE(s.dataset().state(), Dataset::State::Browse);
        const QStringList expected = answer ? QStringList({"Primera", "Segunda"}) : QStringList({"Primera"});
        QCOMPARE(s.storedValues(), expected);
    }
};

// QTEST_MAIN creates the QApplication that the window's widgets need.
QTEST_MAIN(TestRegisters)
#include "tst_registers.moc"
