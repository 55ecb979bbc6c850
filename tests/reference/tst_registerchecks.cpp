/*
 * Checks what the company, client and bank pages refuse to save and the messages they give. It
 * also checks how a client's bank and branch codes are looked up in the banks register, and how a
 * bank is removed with its branches. Data rows name the page actions, editors and expected texts.
 * Helpers seed the register, read tables as "a|b" rows, replace an editor's text and put the banks
 * cursor on a code. A refused save must leave the dataset editing, and after Cancel the tables
 * must match what they held before.
 */
#include "support/MainWindowFixture.h"

#include "dataset/DataSource.h"
#include "dbwidgets/EntryMark.h"

#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// What the registers refuse to save and why, the codes a client's account
// names checked against the banks register, and a bank removed with its
// branches.
class TestRegisterChecks : public QObject
{
    Q_OBJECT

private:
    // Three banks with two, one and no branches (2100, 0049, 0182), the spread the removal
    // questions need for plural, singular and none. No page is opened here.
    static void seedBanks(MainWindowFixture &app)
    {
        app.exec("INSERT INTO bancos (codigo, nombre) VALUES ('0049', 'Banco Santander'), ('2100', 'CaixaBank'), "
                 "('0182', 'BBVA')");
        app.exec("INSERT INTO sucursales (banco, codigo, nombre) VALUES ('2100', '0100', 'Diagonal'), "
                 "('2100', '0418', 'Gràcia'), ('0049', '0001', 'Castellana')");
    }

    // Each row's columns are joined with '|', so branches read as "2100|0418". An empty result
    // gives an empty list; a failed statement gives one element holding the error text in angle
    // brackets, which no expected list matches.
    static QStringList stored(MainWindowFixture &app, const QString &statement)
    {
        QSqlQuery q(app.dm().connection());
        if (!q.exec(statement))
            return {"<" + q.lastError().text() + ">"};
        QStringList rows;
        while (q.next()) {
            QStringList values;
            for (int column = 0; column < q.record().count(); ++column)
                values << q.value(column).toString();
            rows << values.join('|');
        }
        return rows;
    }

    // Replaces the editor's whole text by selecting it first. An empty text is sent as Delete,
    // since keyClicks with an empty string would leave the selection in place.
    static void type(MainWindowFixture &app, const QString &editor, const QString &text)
    {
        auto *line = app.find<QLineEdit>(editor);
        line->selectAll();
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Delete);
        else
            QTest::keyClicks(line, text);
    }

    // Walks the banks dataset from the first row and stops with the cursor on the matching code.
    // QFAIL marks the test failed but only returns from this helper.
    static void moveToBank(MainWindowFixture &app, const QString &code)
    {
        Dataset &banks = *app.dm().DataSourceBancos->dataset();
        for (banks.first(); !banks.eof(); banks.next()) {
            if (banks.fieldValue("codigo").toString() == code)
                return;
        }
        QFAIL("no such bank");
    }

private slots:
    // A row without a name is refused with the reason, and the page stays
    // editing; blanks alone are no name. A client known by surnames only is
    // saved.
    void aNameIsRequired_data()
    {
        QTest::addColumn<QString>("go");
        QTest::addColumn<QString>("add");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QStringList>("typed"); // editor, text, editor, text...
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("texts");
        // Only blanks are typed, which must count as no name.
        QTest::newRow("company") << "GoEmpresa" << "AddCompany" << "SaveCompany"
                                 << QStringList{"cxDBTextEditNombreEmpresa", "  "} << "DataSourceEmpresa"
                                 << QStringList{"Debe indicar el nombre de la empresa."};
        // Only the CIF editor is filled, so the client has neither name nor surnames.
        QTest::newRow("client") << "GoCliente" << "AddClient" << "SaveClient"
                                << QStringList{"cxDBTextEditCIFCliente", "12345678Z"} << "DataSourceCliente"
                                << QStringList{"Debe indicar el nombre o los apellidos del cliente."};
        // An empty texts list means no refusal: the row is saved and the count grows by one.
        QTest::newRow("client by surnames") << "GoCliente" << "AddClient" << "SaveClient"
                                            << QStringList{"cxDBTextEditNombre2Cliente", "Garcia Perez"}
                                            << "DataSourceCliente" << QStringList();
        QTest::newRow("bank") << "GoBanco" << "AddBank" << "SaveBank" << QStringList{"cxDBTextCodigoBanco", "3058"}
                              << "DataSourceBancos" << QStringList{"Debe indicar el nombre del banco."};
    }
    void aNameIsRequired()
    {
        QFETCH(QString, go);
        QFETCH(QString, add);
        QFETCH(QString, save);
        QFETCH(QStringList, typed);
        QFETCH(QString, source);
        QFETCH(QStringList, texts);
        MainWindowFixture app;
        QVERIFY(app.trigger(go));
        // The data source is found among the data module's children by the object name in the row,
        // e.g. "DataSourceEmpresa".
        Dataset &dataset = *app.dm().findChild<DataSource *>(source)->dataset();
        const int before = dataset.recordCount();
        QVERIFY(app.trigger(add));
        // typed holds editor and text pairs; a trailing odd element would be ignored.
        for (int i = 0; i + 1 < typed.size(); i += 2)
            type(app, typed.at(i), typed.at(i + 1));
        QVERIFY(app.trigger(save));
        QCOMPARE(app.responder().takeTexts(), texts);
        // The page stays editing exactly when a reason was given.
        QCOMPARE(dataset.isEditing(), !texts.isEmpty());
        if (!texts.isEmpty()) {
            // The cancel action's name comes from the save action's name, SaveCompany giving
            // CancelCompany; replace works on a copy, so save is unchanged. The cancel must leave
            // no half-inserted row.
            QVERIFY(app.trigger(QString(save).replace("Save", "Cancel")));
            QCOMPARE(dataset.recordCount(), before);
        } else {
            QCOMPARE(dataset.recordCount(), before + 1);
        }
    }

    // A bank code is one bank's; a branch code is one branch's within its
    // bank. Keeping a row's own code is no duplicate.
    void duplicateCodesAreNamed_data()
    {
        QTest::addColumn<QString>("bank");   // the bank shown
        QTest::addColumn<QString>("action"); // AddBank, EditBank, AddSucursal, EditSucursal
        QTest::addColumn<QString>("codeEditor");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("texts");
        // 2100 is already a bank, so a new bank may not take it.
        QTest::newRow("new bank, taken code") << "0049" << "AddBank" << "cxDBTextCodigoBanco" << "2100"
                                              << QStringList{"Ya existe un banco con el código 2100."};
        QTest::newRow("new bank, free code") << "0049" << "AddBank" << "cxDBTextCodigoBanco" << "3058" << QStringList();
        QTest::newRow("bank keeps its code") << "0049" << "EditBank" << "cxDBTextCodigoBanco" << "0049"
                                             << QStringList();
        QTest::newRow("bank takes another's code") << "0049" << "EditBank" << "cxDBTextCodigoBanco" << "2100"
                                                   << QStringList{"Ya existe un banco con el código 2100."};
        QTest::newRow("new branch, taken in its bank")
            << "2100" << "AddSucursal" << "cxDBTextCodigoSucursal" << "0418"
            << QStringList{"Ya existe una sucursal con el código 0418 en el banco 2100."};
        // 0418 exists only under 2100, so it is free under 0049.
        QTest::newRow("new branch, taken in another bank")
            << "0049" << "AddSucursal" << "cxDBTextCodigoSucursal" << "0418" << QStringList();
        // Moving to 2100 leaves its branch 0100 current, so EditSucursal edits that branch, which
        // keeps its own code.
        QTest::newRow("branch keeps its code") << "2100" << "EditSucursal" << "cxDBTextCodigoSucursal" << "0100"
                                               << QStringList();
        QTest::newRow("branch takes a sister's code")
            << "2100" << "EditSucursal" << "cxDBTextCodigoSucursal" << "0418"
            << QStringList{"Ya existe una sucursal con el código 0418 en el banco 2100."};
    }
    void duplicateCodesAreNamed()
    {
        QFETCH(QString, bank);
        QFETCH(QString, action);
        QFETCH(QString, codeEditor);
        QFETCH(QString, code);
        QFETCH(QStringList, texts);
        MainWindowFixture app;
        seedBanks(app);
        QVERIFY(app.trigger("GoBanco"));
        moveToBank(app, bank);
        // Branch actions end in "Sucursal"; the rest are bank actions.
        const bool branch = action.endsWith("Sucursal");
        // Both tables are snapshotted so that a refused save followed by Cancel can be shown to
        // change nothing.
        const QStringList before = stored(app, "SELECT * FROM bancos ORDER BY codigo")
                                   + stored(app, "SELECT * FROM sucursales ORDER BY banco, codigo");
        QVERIFY(app.trigger(action));
        type(app, codeEditor, code);
        // A name is typed too, so only the code can cause a refusal.
        type(app, branch ? "cxDBTextEdit7" : "cxDBTextNombreBanco", "Nueva");
        QVERIFY(app.trigger(branch ? "SaveSucursal" : "SaveBank"));
        QCOMPARE(app.responder().takeTexts(), texts);
        Dataset &dataset = *(branch ? app.dm().DataSourceSucursales : app.dm().DataSourceBancos)->dataset();
        QCOMPARE(dataset.isEditing(), !texts.isEmpty());
        if (!texts.isEmpty()) {
            // The refused code stays in its editor for correction.
            QCOMPARE(app.find<QLineEdit>(codeEditor)->text(), code);
            QVERIFY(app.trigger(branch ? "CancelSucursal" : "CancelBank"));
            QCOMPARE(stored(app, "SELECT * FROM bancos ORDER BY codigo")
                         + stored(app, "SELECT * FROM sucursales ORDER BY banco, codigo"),
                     before);
        }
    }

    // A typed code fills its name from the register; one the register lacks
    // takes the name away and is marked. The saved client never pairs a code
    // with another bank's name.
    void typedCodesFillTheirNames_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("typedBankName"); // typed after the codes; empty: none
        QTest::addColumn<QStringList>("shown");     // bank name, branch name
        QTest::addColumn<QStringList>("marks");     // bank code, branch code
        QTest::addColumn<QString>("storedNames");
        // Both codes are registered, so both names fill in and neither editor is marked.
        QTest::newRow("registered bank and branch")
            << "2100" << "0418" << "" << QStringList{"CaixaBank", "Gràcia"} << QStringList{"", ""}
            << "CaixaBank|Gràcia";
        // 9999 is no bank: both names are emptied, only the bank code is marked, and the client
        // stores empty names, read back as "|".
        QTest::newRow("bank outside the register")
            << "9999" << "0418" << "" << QStringList{"", ""}
            << QStringList{"El banco 9999 no está en el registro de bancos.", ""} << "|";
        // 0049's only branch is 0001, so 0418 is marked with the bank named, and only the branch
        // name is emptied.
        QTest::newRow("branch outside the register")
            << "0049" << "0418" << "" << QStringList{"Banco Santander", ""}
            << QStringList{"", "El banco 0049 no tiene ninguna sucursal con el código 0418 en el registro."}
            << "Banco Santander|";
        // The typed name is shown, but the save stores the register's name for 0049.
        QTest::newRow("another name typed beside a registered code")
            << "0049" << "0001" << "CaixaBank" << QStringList{"CaixaBank", "Castellana"} << QStringList{"", ""}
            << "Banco Santander|Castellana";
    }
    void typedCodesFillTheirNames()
    {
        QFETCH(QString, bank);
        QFETCH(QString, branch);
        QFETCH(QString, typedBankName);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, marks);
        QFETCH(QString, storedNames);
        MainWindowFixture app;
        seedBanks(app);
        // Client 1 starts on 2100 and 0100, so each typed code replaces a registered pair.
        app.exec("INSERT INTO clientes (codigo, nombre, entidad, nombre_entidad, oficina, nombre_oficina) VALUES "
                 "(1, 'Ana', '2100', 'CaixaBank', '0100', 'Diagonal')");
        QVERIFY(app.trigger("GoCliente"));
        QVERIFY(app.trigger("EditClient"));
        type(app, "cxDBTextEditCodigoBancoCliente", bank);
        type(app, "cxDBTextEditCodigoSucursalCliente", branch);
        if (!typedBankName.isEmpty())
            type(app, "cxDBTextEditNombreBancoCliente", typedBankName);
        QCOMPARE(QStringList({app.find<QLineEdit>("cxDBTextEditNombreBancoCliente")->text(),
                              app.find<QLineEdit>("cxDBTextEditNombreSucursalCliente")->text()}),
                 shown);
        // Keeps only the reason's last line, and only when it is a register message starting "El
        // banco". An unmarked editor, or a reason from the account check alone, gives an empty
        // string.
        const auto registerMark = [&app](const QString &editor) {
            // The account's own check may stand first in the reason.
            const QString reason = EntryMark::reason(app.find<QLineEdit>(editor));
            return reason.section('\n', -1).startsWith("El banco") ? reason.section('\n', -1) : QString();
        };
        QCOMPARE(QStringList({registerMark("cxDBTextEditCodigoBancoCliente"),
                              registerMark("cxDBTextEditCodigoSucursalCliente")}),
                 marks);
        app.responder().answerYes(); // the account check's question
        QVERIFY(app.trigger("SaveClient"));
        // The save goes through in every row, even with codes outside the register.
        QCOMPARE(app.dm().DataSourceCliente->dataset()->state(), Dataset::State::Browse);
        QCOMPARE(stored(app, "SELECT nombre_entidad, nombre_oficina FROM clientes WHERE codigo = 1"),
                 QStringList{storedNames});
    }

    // A bank with branches asks about them too; Yes removes them all at once,
    // No removes nothing. A bank without branches asks as before.
    void removingABankWithItsBranches_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("banks");
        QTest::addColumn<QStringList>("branches");
        // 2100 has two branches: Yes removes the bank and both branches, leaving only 0049's
        // branch.
        QTest::newRow("two branches, yes")
            << "2100" << true
            << "El banco 2100 tiene 2 sucursales. ¿Desea eliminar el banco junto con sus sucursales?"
            << QStringList{"0049", "0182"} << QStringList{"0049|0001"};
        // No keeps every bank and branch.
        QTest::newRow("two branches, no")
            << "2100" << false
            << "El banco 2100 tiene 2 sucursales. ¿Desea eliminar el banco junto con sus sucursales?"
            << QStringList{"0049", "0182", "2100"} << QStringList{"0049|0001", "2100|0100", "2100|0418"};
        // A single branch brings the singular question.
        QTest::newRow("one branch")
            << "0049" << true << "El banco 0049 tiene una sucursal. ¿Desea eliminar el banco junto con su sucursal?"
            << QStringList{"0182", "2100"} << QStringList{"2100|0100", "2100|0418"};
        // 0182 has no branches and gets the plain question; Yes removes only the bank.
        QTest::newRow("no branches") << "0182" << true << "¿Realmente quiere eliminar el banco?"
                                     << QStringList{"0049", "2100"}
                                     << QStringList{"0049|0001", "2100|0100", "2100|0418"};
    }
    void removingABankWithItsBranches()
    {
        QFETCH(QString, bank);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, banks);
        QFETCH(QStringList, branches);
        MainWindowFixture app;
        seedBanks(app);
        QVERIFY(app.trigger("GoBanco"));
        moveToBank(app, bank);
        // Queued before RemoveBank, which asks while it runs.
        answer ? app.responder().answerYes() : app.responder().answerNo();
        QVERIFY(app.trigger("RemoveBank"));
        QCOMPARE(app.responder().takeTexts(), QStringList{question});
        QCOMPARE(stored(app, "SELECT codigo FROM bancos ORDER BY codigo"), banks);
        QCOMPARE(stored(app, "SELECT banco, codigo FROM sucursales ORDER BY banco, codigo"), branches);
        // The page shows the bank it stands on now, with that bank's branches.
        const QString shown = app.dm().DataSourceBancos->dataset()->fieldValue("codigo").toString();
        // The branch dataset must hold just the shown bank's branches, the stored rows starting
        // with its code and '|': one for 0049, none for 0182.
        QCOMPARE(app.dm().DataSourceSucursales->dataset()->recordCount(),
                 int(branches.filter(shown + "|").size()));
    }
};

// Each file here builds its own test executable.
QTEST_MAIN(TestRegisterChecks)
#include "tst_registerchecks.moc"
