/*
 * Checks which controls each page's Set...EditMode function enables in four page states. Each data
 * row pairs a function name with control names and four-digit strings. enabledStates builds a
 * fresh fixture for every state and prepares that function's table through setState. It then calls
 * the function through call, passing true only for Editing. Finally it compares each control's
 * isEnabled with the digit at that state's position. Two further tests cover the branch page
 * without a current bank, and company actions switching with the edit mode.
 */
#include "support/MainWindowFixture.h"

#include "dataset/DataSource.h"
#include "dataset/Table.h"

#include <QTest>

// The enabled state of every control of every page, in the four states of a
// page: closed (dataset not open), empty, browsing (rows, not editing) and
// editing. Each expectation is written as four digits for those four states.
class TestEditModes : public QObject
{
    Q_OBJECT

private:
    using Expectations = QList<QPair<QString, QString>>;

    // The position of a state in the list built in enabledStates is the index into each four-digit
    // string, so that list must keep this order.
    enum class PageState { Closed, Empty, Browsing, Editing };

    // Browsing and Editing prepare the same single row; only the editing flag later passed to the
    // edit-mode function tells them apart. Empty is the table with its rows deleted, and Closed
    // deletes them too before closing it.
    static void setState(MainWindowFixture &app, const QString &function, PageState state)
    {
        // The bills page works on the vestamar table, and each other function has its own table.
        static const QHash<QString, QString> tableOf = {
            {"SetEmpresaEditMode", "empresas"}, {"SetClienteEditMode", "clientes"},
            {"SetBancoEditMode", "bancos"},     {"SetSucursalEditMode", "sucursales"},
            {"SetMonedaEditMode", "monedas"},   {"SetLetraEditMode", "vestamar"},
            {"SetFormatoEditMode", "formatos"}};
        const QString table = tableOf.value(function);
        // Deleting runs in every state, so each state starts from zero rows of the page's own
        // table.
        app.exec(QStringLiteral("DELETE FROM ") + table);
        if (function == "SetSucursalEditMode") {
            // Branches need a current bank to be open at all.
            app.exec("INSERT INTO bancos (codigo, nombre) VALUES ('0049', 'Banco Uno')");
        }
        // Editing needs a row as well, so the editing controls are tested with a record present.
        if (state == PageState::Browsing || state == PageState::Editing) {
            static const QHash<QString, QString> rowOf = {
                {"empresas", "INSERT INTO empresas (nombre) VALUES ('Empresa')"},
                {"clientes", "INSERT INTO clientes (nombre) VALUES ('Cliente')"},
                {"bancos", "INSERT INTO bancos (codigo, nombre) VALUES ('0049', 'Banco')"},
                {"sucursales", "INSERT INTO sucursales (banco, codigo) VALUES ('0049', '0001')"},
                {"monedas", "INSERT INTO monedas (codigo) VALUES ('EUR')"},
                {"vestamar", "INSERT INTO vestamar (nombre_cliente) VALUES ('Cliente')"},
                {"formatos", "INSERT INTO formatos (concepto) VALUES ('Formato')"}};
            // The branch row uses bank code '0049', which matches the bank inserted just above.
            app.exec(rowOf.value(table));
        }
        // Every Table child of dm() whose tableName matches is closed. For branches only
        // sucursales is closed, so the bank inserted above stays open.
        if (state == PageState::Closed) {
            for (Table *t : app.dm().findChildren<Table *>())
                if (t->tableName() == table)
                    t->close();
        }
    }

    // Looks up the member function pointer by name and invokes it on the window, so the data rows
    // can name the function as a string.
    static void call(TfrmVestamar &window, const QString &function, bool editing)
    {
        static const QHash<QString, void (TfrmVestamar::*)(bool)> functions = {
            {"SetEmpresaEditMode", &TfrmVestamar::SetEmpresaEditMode},
            {"SetClienteEditMode", &TfrmVestamar::SetClienteEditMode},
            {"SetBancoEditMode", &TfrmVestamar::SetBancoEditMode},
            {"SetSucursalEditMode", &TfrmVestamar::SetSucursalEditMode},
            {"SetMonedaEditMode", &TfrmVestamar::SetMonedaEditMode},
            {"SetLetraEditMode", &TfrmVestamar::SetLetraEditMode},
            {"SetFormatoEditMode", &TfrmVestamar::SetFormatoEditMode}};
        (window.*functions.value(function))(editing);
    }

private slots:
    void enabledStates_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<Expectations>("expectations");

        // Digits: closed, empty, browsing, editing.
        QTest::newRow("companies") << "SetEmpresaEditMode" << Expectations{
            {"cxGBEmpresa", "0001"}, {"cxButtonAddEmpresa", "0110"},
            {"cxButtonDelEmpresa", "0010"}, {"cxButtonEditEmpresa", "0010"},
            {"GridEmpresas", "0010"}, {"cxButtonSaveEmpresa", "0001"},
            {"cxButtonCancelEmpresa", "0001"}};
        // Worked example: "0110" for an Add button means off when closed, on when empty, on when
        // browsing and off when editing.
        QTest::newRow("currencies") << "SetMonedaEditMode" << Expectations{
            {"cxGBMoneda", "0001"}, {"cxButtonAddMoneda", "0110"},
            {"cxButtonDelMoneda", "0010"}, {"cxButtonEditMoneda", "0010"},
            {"cxGridMoneda", "0010"}, {"cxButtonSaveMoneda", "0001"},
            {"cxButtonCancelMoneda", "0001"}};
        QTest::newRow("clients") << "SetClienteEditMode" << Expectations{
            {"cxGBCliente", "0001"}, {"cxButtonAddCliente", "0110"},
            {"cxButtonDelCliente", "0010"}, {"cxButtonEditCliente", "0010"},
            {"GridClientes", "0010"}, {"cxButtonSaveCliente", "0001"},
            {"cxButtonCancelCliente", "0001"}, {"cxButtonSearchBancoCliente", "0001"},
            {"cxButtonSearchSucursalCliente", "0001"}};
        QTest::newRow("banks") << "SetBancoEditMode" << Expectations{
            // Add is on for an empty table: the first bank must be addable.
            {"GrupoEditionForBank", "0001"}, {"ButtonAddBank", "0110"},
            {"ButtonEditBank", "0010"}, {"ButtonRemoveBank", "0010"},
            {"cxGridBanco", "0010"}, {"ButtonSaveBank", "0001"},
            {"ButtonCancelBank", "0001"}};
        QTest::newRow("branches") << "SetSucursalEditMode" << Expectations{
            {"GrupoEditionSucursal", "0001"}, {"cxButtonAddSucursal", "0110"},
            {"cxButtonDelSucursal", "0010"}, {"cxButtonEditSucursal", "0010"},
            {"cxGridSucursal", "0010"}, {"cxButtonSaveSucursal", "0001"},
            {"cxButtonCancelSucursal", "0001"}};
        // The previous-bills button follows the same pattern as Add: it is usable whenever the
        // table is open and not being edited.
        QTest::newRow("bills") << "SetLetraEditMode" << Expectations{
            {"cxGBLetra", "0001"}, {"cxButtonLetrasAnteriores", "0110"},
            {"cxButtonAddLetra", "0110"}, {"cxButtonEditLetra", "0010"},
            {"cxButtonDelLetra", "0010"}, {"cxButtonImprimir", "0010"},
            {"cxButtonGenerateVencimientos", "0010"}, {"cxButtonSaveLetra", "0001"},
            {"cxButtonCancelLetra", "0001"}};
        QTest::newRow("formats") << "SetFormatoEditMode" << Expectations{
            {"ControlesDeEditionGrupoFormato", "0001"}, {"buttonAddFormato", "0110"},
            {"buttonConfigFormato", "0010"}, {"buttonEditFormato", "0010"},
            {"buttonRemoveFormato", "0010"}, {"buttonPrintFormato", "0010"},
            {"GridFormato", "0010"}, {"buttonSaveFormato", "0001"},
            {"buttonCancelFormato", "0001"}};
    }

    void enabledStates()
    {
        QFETCH(QString, function);
        QFETCH(Expectations, expectations);

        const QList<PageState> states = {PageState::Closed, PageState::Empty,
                                         PageState::Browsing, PageState::Editing};
        // A new MainWindowFixture per state keeps one state's rows or closed tables from carrying
        // into the next.
        for (int s = 0; s < states.size(); ++s) {
            MainWindowFixture app;
            setState(app, function, states[s]);
            // Only the Editing state passes true; Browsing and Editing otherwise share the same
            // data.
            call(app.window(), function, states[s] == PageState::Editing);
            for (const auto &[control, digits] : expectations) {
                QWidget *widget = app.find(control);
                // A control missing from the window fails with its name rather than crashing on a
                // null pointer.
                QVERIFY2(widget, qPrintable(control));
                // For "0010" at s = 2 (browsing), digits[2] is '1', so the control must be
                // enabled; at any other s it must be disabled.
                QVERIFY2(widget->isEnabled() == (digits[s] == '1'),
                         qPrintable(QStringLiteral("%1 in state %2").arg(control).arg(s)));
            }
        }
    }

    // Without a current bank (past the last one) every branch control is off.
    void branchesNeedACurrentBank()
    {
        // Exactly one bank and one branch of that bank exist, so next() from the first bank moves
        // past the last.
        MainWindowFixture app;
        app.exec("INSERT INTO bancos (codigo, nombre) VALUES ('0049', 'Banco')");
        app.exec("INSERT INTO sucursales (banco, codigo) VALUES ('0049', '0001')");
        Dataset *banks = app.dm().DataSourceBancos->dataset();
        banks->first();
        banks->next();
        QVERIFY(banks->eof());
        // Called with editing false, so the expected off state comes from the missing current bank
        // and not from edit mode.
        app.window().SetSucursalEditMode(false);
        for (const char *name : {"GrupoEditionSucursal", "cxButtonAddSucursal", "cxButtonDelSucursal",
                                 "cxButtonEditSucursal", "cxGridSucursal", "cxButtonSaveSucursal",
                                 "cxButtonCancelSucursal"})
            QVERIFY2(!app.find(name)->isEnabled(), name);
    }

    // An action is never enabled while its button is not, so a shortcut cannot
    // run what the page has switched off.
    void actionsFollowTheirButtons()
    {
        // Add is enabled in both the empty and browsing states, so the result does not depend on
        // whether companies exist.
        MainWindowFixture app;
        app.window().SetEmpresaEditMode(false);
        QVERIFY(app.find<QAction>("AddCompany")->isEnabled());
        QVERIFY(!app.find<QAction>("SaveCompany")->isEnabled());
        // Switching to editing swaps the two actions, as the Add and Save buttons swap in the data
        // rows.
        app.window().SetEmpresaEditMode(true);
        QVERIFY(!app.find<QAction>("AddCompany")->isEnabled());
        QVERIFY(app.find<QAction>("SaveCompany")->isEnabled());
    }
};

QTEST_MAIN(TestEditModes)
#include "tst_editmodes.moc"
