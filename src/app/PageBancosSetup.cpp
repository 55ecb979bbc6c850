/*
 * Sets up the banks page, a master-detail pair: the bank grid and editors read and write the banks
 * source, and the branch grid and editors read and write the branches source. Each button is
 * driven by an action that calls one of TfrmVestamar's Execute handlers. A lambda tied to the two
 * datasets' signals keeps the branch controls in browsing mode whenever the bank or the branch
 * list changes, unless either half is being edited.
 */
#include "app/UVisual.h"

#include "app/EditorKeys.h"
#include "app/GeneralErrorHandler.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"

#include <QAction>

// Must run after dm is set, since every binding reads its sources, and before the page is used,
// since the buttons have no action until the makeAction calls here.
void TfrmVestamar::setupBancosPage()
{
    auto &p = pageBancos;
    DataSource *banks = dm->DataSourceBancos;
    DataSource *branches = dm->DataSourceSucursales;

    p.cxGridBanco->setDataSource(banks);
    p.cxGridBanco->addColumn(QStringLiteral("cxGridBancoDBColumnCodigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    p.cxGridBanco->addColumn(QStringLiteral("cxGridBancoDBColumnNombre"), QStringLiteral("nombre"), QStringLiteral("Nombre"));
    p.cxDBTextCodigoBanco->bind(banks, QStringLiteral("codigo"));
    // The bank code editor takes at most four characters; the grid column above is not limited by
    // this.
    p.cxDBTextCodigoBanco->setMaxLength(4);
    p.cxDBTextNombreBanco->bind(banks, QStringLiteral("nombre"));

    p.cxGridSucursal->setDataSource(branches);
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnBanco"), QStringLiteral("banco"), QStringLiteral("Banco"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnCodigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnNombre"), QStringLiteral("nombre"), QStringLiteral("Nombre"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnTelefono1"), QStringLiteral("telefono1"), QStringLiteral("Teléfono 1"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnTelefono2"), QStringLiteral("telefono2"), QStringLiteral("Teléfono 2"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnFax"), QStringLiteral("fax"), QStringLiteral("Fax"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnPoblacion"), QStringLiteral("poblacion"), QStringLiteral("Población"));
    p.cxDBTextCodigoSucursal->bind(branches, QStringLiteral("codigo"));
    // Branch codes take the same four-character limit as bank codes.
    p.cxDBTextCodigoSucursal->setMaxLength(4);
    // These numbered editors are told apart only by the field each binds to: nombre, telefono1,
    // telefono2, fax and poblacion.
    p.cxDBTextEdit7->bind(branches, QStringLiteral("nombre"));
    p.cxDBTextEdit9->bind(branches, QStringLiteral("telefono1"));
    p.cxDBTextEdit10->bind(branches, QStringLiteral("telefono2"));
    p.cxDBTextEdit11->bind(branches, QStringLiteral("fax"));
    p.cxDBTextEdit12->bind(branches, QStringLiteral("poblacion"));

    // Each action gets an object name, a caption whose & marks its keyboard mnemonic, the handler
    // it calls, and the button that shows it.
    makeAction(QStringLiteral("AddBank"), QStringLiteral("&Añadir"), &TfrmVestamar::AddBankExecute, p.ButtonAddBank);
    makeAction(QStringLiteral("RemoveBank"), QStringLiteral("E&liminar"), &TfrmVestamar::RemoveBankExecute, p.ButtonRemoveBank);
    makeAction(QStringLiteral("EditBank"), QStringLiteral("&Modificar"), &TfrmVestamar::EditBankExecute, p.ButtonEditBank);
    makeAction(QStringLiteral("SaveBank"), QStringLiteral("&Guardar"), &TfrmVestamar::SaveBankExecute, p.ButtonSaveBank);
    makeAction(QStringLiteral("CancelBank"), QStringLiteral("&Cancelar"), &TfrmVestamar::CancelBankExecute, p.ButtonCancelBank);
    // The branch captions carry no &, so the branch buttons get no mnemonic.
    makeAction(QStringLiteral("AddSucursal"), QStringLiteral("Añadir"), &TfrmVestamar::AddSucursalExecute, p.cxButtonAddSucursal);
    makeAction(QStringLiteral("RemoveSucursal"), QStringLiteral("Eliminar"), &TfrmVestamar::RemoveSucursalExecute, p.cxButtonDelSucursal);
    makeAction(QStringLiteral("EditSucursal"), QStringLiteral("Modificar"), &TfrmVestamar::EditSucursalExecute, p.cxButtonEditSucursal);
    makeAction(QStringLiteral("SaveSucursal"), QStringLiteral("Guardar"), &TfrmVestamar::SaveSucursalExecute, p.cxButtonSaveSucursal);
    makeAction(QStringLiteral("CancelSucursal"), QStringLiteral("Cancelar"), &TfrmVestamar::CancelSucursalExecute, p.cxButtonCancelSucursal);
    // The branch half shows the current bank's branches: when the bank
    // changes, or a bank is stored or dropped, its browsing controls follow
    // the new branch list. A branch half in editing mode is left alone: it may
    // be settling the bank's pending change before its own add or edit.
    Dataset *bankSet = banks->dataset();
    // Read after the makeAction calls above, because only then does the save button have an
    // action. Its enabled state is what tells the lambda that the branch half is in editing mode.
    QAction *saveBranch = p.cxButtonSaveSucursal->defaultAction();
    const auto refreshBranches = [this, bankSet, branches, saveBranch] {
        // All three must hold: the bank is not being edited, no branch is being edited, and branch
        // saving is off. Otherwise a bank save or cancel still in progress would reset a branch
        // edit it is waiting on.
        if (!bankSet->isEditing() && !branches->dataset()->isEditing() && !saveBranch->isEnabled())
            runGuarded([this] { SetSucursalEditMode(false); });
    };
    // A reset of the branch rows means a new bank's branch list has arrived.
    connect(branches->dataset(), &Dataset::rowsReset, this, refreshBranches);
    // A bank state change covers a bank being stored, dropped or cancelled.
    connect(bankSet, &Dataset::stateChanged, this, refreshBranches);

    // Each group is handed its last editor, with nombre for banks and poblacion (cxDBTextEdit12)
    // for branches, together with its save and cancel buttons.
    setupEditorKeys(p.GrupoEditionForBank, p.cxDBTextNombreBanco, p.ButtonSaveBank, p.ButtonCancelBank);
    setupEditorKeys(p.GrupoEditionSucursal, p.cxDBTextEdit12, p.cxButtonSaveSucursal, p.cxButtonCancelSucursal);
}
