/*
 * Drives the banks page, whose two halves edit banks and their branches, through
 * MainWindowFixture. Each test builds a fresh fixture and seeds the bancos and sucursales tables
 * with SQL. It then triggers actions and types into editors by object name, and checks dataset
 * states, enabled controls and rows read straight from the connection. A question's answer is
 * queued on the responder before the action that asks it, and takeTexts returns the texts asked,
 * so a test also proves which questions came and how many.
 */
#include "support/MainWindowFixture.h"

#include "dataset/DataSource.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

// The two halves of the banks page and the settling of one half's pending
// change before the other half changes mode.
class TestBanks : public QObject
{
    Q_OBJECT

private:
    // Two banks, the first with a name padded by spaces and a tab, and one branch, under 2100
    // only. The tests rely on dataset row 0 being 0049 and row 1 being 2100. A failing QVERIFY
    // here returns from seed only, though the test is still marked failed.
    static void seed(MainWindowFixture &app)
    {
        app.exec("INSERT INTO bancos (codigo, nombre) VALUES ('0049', '  Banco Santander \t')");
        app.exec("INSERT INTO bancos (codigo, nombre) VALUES ('2100', 'CaixaBank')");
        app.exec("INSERT INTO sucursales (banco, codigo, nombre) VALUES ('2100', '0100', 'Diagonal')");
        QVERIFY(app.trigger("GoBanco"));
    }

    static QString storedBankName(MainWindowFixture &app, const QString &code)
    {
        QSqlQuery q(app.dm().connection());
        q.exec("SELECT nombre FROM bancos WHERE codigo = '" + code + "'");
        return q.next() ? q.value(0).toString() : QString("<none>");
    }

private slots:
    void aNewBranchBelongsToTheCurrentBank()
    {
        MainWindowFixture app;
        seed(app);
        // Row 0 is 0049, which has no branches, so after the save the branch dataset holds exactly
        // the new branch, filed under 0049.
        app.dm().DataSourceBancos->dataset()->moveTo(0);
        QVERIFY(app.trigger("AddSucursal"));
        QTest::keyClicks(app.find<QLineEdit>("cxDBTextCodigoSucursal"), "0007");
        QTest::keyClicks(app.find<QLineEdit>("cxDBTextEdit7"), "Sol");
        QVERIFY(app.trigger("SaveSucursal"));
        QSqlQuery q(app.dm().connection());
        q.exec("SELECT banco FROM sucursales WHERE codigo = '0007'");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("0049"));
        QCOMPARE(app.dm().DataSourceSucursales->dataset()->recordCount(), 1);
    }

    void addingABankWhileABranchIsEditedAsksAboutTheBranchFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("storedBranchName");
        QTest::newRow("yes saves the branch") << true << "Diagonal Norte";
        QTest::newRow("no drops its change") << false << "Diagonal";
    }
    void addingABankWhileABranchIsEditedAsksAboutTheBranchFirst()
    {
        QFETCH(bool, yes);
        QFETCH(QString, storedBranchName);
        MainWindowFixture app;
        seed(app);
        // Row 1 is 2100, whose only branch 0100 is the one edited; " Norte" is appended to
        // "Diagonal".
        app.dm().DataSourceBancos->dataset()->moveTo(1);
        QVERIFY(app.trigger("EditSucursal"));
        QTest::keyClicks(app.find<QLineEdit>("cxDBTextEdit7"), " Norte");
        // The question is asked inside AddBank, so the answer must be queued before it; either
        // answer still leaves the bank half inserting.
        yes ? app.responder().answerYes() : app.responder().answerNo();
        QVERIFY(app.trigger("AddBank"));
        QCOMPARE(app.responder().takeTexts(), QStringList({"¿Desea guardar los datos de la sucursal?"}));
        QCOMPARE(app.dm().DataSourceBancos->dataset()->state(), Dataset::State::Insert);
        QSqlQuery q(app.dm().connection());
        q.exec("SELECT nombre FROM sucursales WHERE codigo = '0100'");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), storedBranchName);
    }

    // The other direction: a pending bank is settled first, and the branch
    // half is then editing its new or changed branch.
    void aBranchAddOrEditWhileABankIsPendingLeavesTheBranchEditing_data()
    {
        QTest::addColumn<QString>("branchAction");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<Dataset::State>("branchState");
        QTest::newRow("add, yes") << "AddSucursal" << true << Dataset::State::Insert;
        QTest::newRow("add, no") << "AddSucursal" << false << Dataset::State::Insert;
        QTest::newRow("edit, yes") << "EditSucursal" << true << Dataset::State::Edit;
        QTest::newRow("edit, no") << "EditSucursal" << false << Dataset::State::Edit;
    }
    void aBranchAddOrEditWhileABankIsPendingLeavesTheBranchEditing()
    {
        QFETCH(QString, branchAction);
        QFETCH(bool, yes);
        QFETCH(Dataset::State, branchState);
        MainWindowFixture app;
        seed(app);
        // Row 1 is 2100; typing " SA" makes the pending name "CaixaBank SA", which Yes stores and
        // No drops.
        app.dm().DataSourceBancos->dataset()->moveTo(1);
        QVERIFY(app.trigger("EditBank"));
        QTest::keyClicks(app.find<QLineEdit>("cxDBTextNombreBanco"), " SA");
        QCOMPARE(app.dm().DataSourceBancos->dataset()->state(), Dataset::State::Edit);

        yes ? app.responder().answerYes() : app.responder().answerNo();
        QVERIFY(app.trigger(branchAction));
        QCOMPARE(app.responder().takeTexts(), QStringList({"¿Desea guardar los datos del banco?"}));
        QCOMPARE(app.dm().DataSourceBancos->dataset()->state(), Dataset::State::Browse);
        QCOMPARE(storedBankName(app, "2100"), yes ? QString("CaixaBank SA") : QString("CaixaBank"));
        QCOMPARE(app.dm().DataSourceSucursales->dataset()->state(), branchState);
        // The branch half ends up editing: its group and its Save action are enabled while its Add
        // action is not.
        QVERIFY(app.find("GrupoEditionSucursal")->isEnabled());
        QVERIFY(app.find<QAction>("SaveSucursal")->isEnabled());
        QVERIFY(!app.find<QAction>("AddSucursal")->isEnabled());
    }

    // Editing trims the name at once; cancelling keeps the stored name, and
    // adding a bank trims nothing.
    void bankNameIsTrimmedWhenEditingStarts()
    {
        MainWindowFixture app;
        seed(app);
        app.dm().DataSourceBancos->dataset()->moveTo(0);
        QVERIFY(app.trigger("EditBank"));
        // Worked case: the stored "  Banco Santander \t" shows as "Banco Santander" as soon as
        // EditBank runs.
        QCOMPARE(app.find<QLineEdit>("cxDBTextNombreBanco")->text(), QString("Banco Santander"));
        QVERIFY(app.trigger("CancelBank"));
        QCOMPARE(storedBankName(app, "0049"), QString("  Banco Santander \t"));

        QVERIFY(app.trigger("AddBank"));
        QTest::keyClicks(app.find<QLineEdit>("cxDBTextCodigoBanco"), "0182");
        QTest::keyClicks(app.find<QLineEdit>("cxDBTextNombreBanco"), "  BBVA  ");
        QVERIFY(app.trigger("SaveBank"));
        QCOMPARE(storedBankName(app, "0182"), QString("  BBVA  "));
    }

    // A new database has no banks; the first one can still be added.
    void theFirstBankCanBeAdded()
    {
        // No seed: both tables are empty when the page is opened.
        MainWindowFixture app;
        QVERIFY(app.trigger("GoBanco"));
        QVERIFY(app.trigger("AddBank"));
        QTest::keyClicks(app.find<QLineEdit>("cxDBTextCodigoBanco"), "0049");
        QTest::keyClicks(app.find<QLineEdit>("cxDBTextNombreBanco"), "Banco Santander");
        QVERIFY(app.trigger("SaveBank"));
        QCOMPARE(storedBankName(app, "0049"), QString("Banco Santander"));
        // Once a bank exists, the branch half can add again.
        QVERIFY(app.find<QAction>("AddSucursal")->isEnabled());
    }
};

// QTEST_MAIN makes this file its own test executable; the moc include is needed because the
// Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TestBanks)
#include "tst_banks.moc"
