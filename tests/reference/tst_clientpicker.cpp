/*
 * Checks the client page's bank search picker. seed fills three banks (one without branches),
 * three branches with towns, and one client whose bank values match none of them, so any change a
 * pick makes is visible. pick opens the modal picker through a page action. From a zero-delay
 * timer that fires inside the picker's loop, it focuses grid rows and closes the picker in one of
 * three ways. The tests then read editors, dataset fields and the stored client row.
 */
#include "support/MainWindowFixture.h"

#include "dataset/DataSource.h"
#include "dbwidgets/DBGrid.h"
#include "reference/UBancos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

// The client's bank and branch come from the picker, and the branch's town
// is stamped on the client when it is saved.
class TestClientPicker : public QObject
{
    Q_OBJECT

private:
    // The three ways pick ends the picker: its accept button, its cancel button, or closing the
    // window.
    enum class Close { Accept, Cancel, CloseBox };

    static void seed(MainWindowFixture &app)
    {
        app.exec("INSERT INTO bancos (codigo, nombre) VALUES ('0049', 'Banco Santander')");
        app.exec("INSERT INTO bancos (codigo, nombre) VALUES ('2100', 'CaixaBank')");
        // Grid row 2 is expected to be this bank, which lets a pick reach a bank with no branches.
        app.exec("INSERT INTO bancos (codigo, nombre) VALUES ('3000', 'Banco sin oficinas')");
        app.exec("INSERT INTO sucursales (banco, codigo, nombre, poblacion) VALUES ('0049', '0001', 'Oficina Centro', 'Madrid')");
        app.exec("INSERT INTO sucursales (banco, codigo, nombre, poblacion) VALUES ('2100', '0100', 'Diagonal', 'Barcelona')");
        app.exec("INSERT INTO sucursales (banco, codigo, nombre, poblacion) VALUES ('2100', '0200', 'Gracia', 'Sabadell')");
        // Toledo matches no seeded branch town, so a town stamped on save shows as a change.
        app.exec("INSERT INTO clientes (nombre, entidad, nombre_entidad, oficina, nombre_oficina, poblacion_sucursal) "
                 "VALUES ('Ana', '9999', 'Banco viejo', '8888', 'Oficina vieja', 'Toledo')");
        QVERIFY(app.trigger("GoCliente"));
    }

    // Runs the picker through the client page's search button: focuses the
    // given bank and branch rows in its grids, then closes it as asked.
    static void pick(MainWindowFixture &app, int bankRow, int branchRow, Close how,
                     const QString &action = "searchEntidad")
    {
        // Set only when the timer finds a TfrmSearchBanco as the active modal widget; if the
        // action opened none, the check after trigger fails.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *picker = qobject_cast<TfrmSearchBanco *>(QApplication::activeModalWidget());
            if (!picker)
                return;
            seen = true;
            auto *banks = picker->findChild<DBGrid *>("cxGridSearchBanco");
            auto *branches = picker->findChild<DBGrid *>("cxGridSearchSucursal");
            // The branch grid lists the current bank's branches, so branchRow counts within the
            // chosen bank: rows 1 and 1 give 2100 CaixaBank and its branch 0200 Gracia.
            banks->setCurrentIndex(banks->model()->index(bankRow, 0));
            // A negative branchRow leaves the branch grid untouched, for a bank that has no
            // branches.
            if (branchRow >= 0)
                branches->setCurrentIndex(branches->model()->index(branchRow, 0));
            if (how == Close::Accept)
                picker->findChild<QPushButton *>("cxButtonSaveCliente")->click();
            else if (how == Close::Cancel)
                picker->findChild<QPushButton *>("cxButtonCancelCliente")->click();
            else
                picker->close();
        });
        // The timer fires while the picker's modal loop runs inside this trigger, so seen is
        // settled when it is checked.
        QVERIFY(app.trigger(action));
        QVERIFY(seen);
    }

    // The first client row as entidad, nombre_entidad, oficina, nombre_oficina and
    // poblacion_sucursal. seed stores a single client, so the unchecked next() lands on it.
    static QVariantList storedClient(MainWindowFixture &app)
    {
        QSqlQuery q(app.dm().connection());
        q.exec("SELECT entidad, nombre_entidad, oficina, nombre_oficina, poblacion_sucursal FROM clientes");
        q.next();
        return {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
    }

private slots:
    void pickedBankAndBranchAreStoredWithTheirTown_data()
    {
        QTest::addColumn<QString>("action");
        // Both search buttons open the same picker and must store the same pick.
        QTest::newRow("bank search button") << "searchEntidad";
        QTest::newRow("branch search button") << "searchSucursal";
    }
    void pickedBankAndBranchAreStoredWithTheirTown()
    {
        QFETCH(QString, action);
        MainWindowFixture app;
        seed(app);
        QVERIFY(app.trigger("EditClient"));
        // Rows 1 and 1 pick 2100 and its second branch 0200, whose town Sabadell replaces Toledo
        // on save.
        pick(app, 1, 1, Close::Accept, action);
        QCOMPARE(app.find<QLineEdit>("cxDBTextEditCodigoBancoCliente")->text(), QString("2100"));
        // The client has no D.C. nor account number: the save asks about it.
        app.responder().answerYes();
        QVERIFY(app.trigger("SaveClient"));
        QCOMPARE(storedClient(app),
                 QVariantList({"2100", "CaixaBank", "0200", "Gracia", "Sabadell"}));
        // What the picker focused stays current for the banks page.
        QCOMPARE(app.dm().DataSourceBancos->dataset()->fieldValue("codigo").toString(), QString("2100"));
        QCOMPARE(app.dm().DataSourceSucursales->dataset()->fieldValue("codigo").toString(), QString("0200"));
    }

    void cancelledOrClosedPickerChangesNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("cancel button") << int(Close::Cancel);
        QTest::newRow("close box") << int(Close::CloseBox);
    }
    void cancelledOrClosedPickerChangesNothing()
    {
        QFETCH(int, how);
        MainWindowFixture app;
        seed(app);
        QVERIFY(app.trigger("EditClient"));
        // Rows 1 and 0 would pick 2100 and 0100; the int from the data row is cast back to Close.
        pick(app, 1, 0, Close(how));
        QCOMPARE(app.find<QLineEdit>("cxDBTextEditCodigoBancoCliente")->text(), QString("9999"));
        QCOMPARE(app.dm().DataSourceCliente->dataset()->fieldValue("nombre_oficina").toString(),
                 QString("Oficina vieja"));
    }

    void bankWithoutBranchesGivesEmptyBranchTexts()
    {
        MainWindowFixture app;
        seed(app);
        QVERIFY(app.trigger("EditClient"));
        // Bank row 2 is 3000, which has no branches. The old branch code 8888 and its name become
        // empty, while the bank fields take 3000's values.
        pick(app, 2, -1, Close::Accept);
        Dataset *client = app.dm().DataSourceCliente->dataset();
        QCOMPARE(client->fieldValue("entidad").toString(), QString("3000"));
        QCOMPARE(client->fieldValue("nombre_entidad").toString(), QString("Banco sin oficinas"));
        QCOMPARE(client->fieldValue("oficina").toString(), QString());
        QCOMPARE(client->fieldValue("nombre_oficina").toString(), QString());
    }

    // Without a pick the town is the current branch's, whichever it is.
    void savedWithoutAPickTakesTheCurrentBranchTown()
    {
        MainWindowFixture app;
        seed(app);
        Dataset *banks = app.dm().DataSourceBancos->dataset();
        banks->moveTo(1);
        // Bank 2100's first branch, 0100 Diagonal in Barcelona, becomes current; the client's own
        // bank stays 9999.
        app.dm().DataSourceSucursales->dataset()->moveTo(0);
        QVERIFY(app.trigger("EditClient"));
        QTest::keyClicks(app.find<QLineEdit>("cxDBTextEditNombre2Cliente"), "Lopez");
        // Answers the save's question about the missing account data, as in the pick test.
        app.responder().answerYes();
        QVERIFY(app.trigger("SaveClient"));
        QCOMPARE(storedClient(app).at(4).toString(), QString("Barcelona"));
        QCOMPARE(storedClient(app).at(0).toString(), QString("9999"));
    }

    void aPickFollowedByCancelKeepsTheOldValues()
    {
        MainWindowFixture app;
        seed(app);
        QVERIFY(app.trigger("EditClient"));
        // Rows 0 and 0 pick 0049 and 0001; CancelClient must then restore both the stored row and
        // the editors.
        pick(app, 0, 0, Close::Accept);
        QVERIFY(app.trigger("CancelClient"));
        QCOMPARE(storedClient(app),
                 QVariantList({"9999", "Banco viejo", "8888", "Oficina vieja", "Toledo"}));
        QCOMPARE(app.find<QLineEdit>("cxDBTextEditCodigoBancoCliente")->text(), QString("9999"));
    }
};

// Each file here builds its own test executable.
QTEST_MAIN(TestClientPicker)
#include "tst_clientpicker.moc"
