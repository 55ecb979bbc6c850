/*
 * Sets which controls of each page are enabled for browsing or editing. Each Set...EditMode reads
 * whether its data source's dataset is open and has rows through factsOf, then passes
 * applyEditMode a list pairing each control with a ControlSide. The bank and branch halves share a
 * page. Switching either one asks whether to save or cancel a pending edit of the other, and
 * branches count as open only while a current bank exists.
 */
#include "app/UVisual.h"

#include "app/EditMode.h"
#include "app/Utils.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"

namespace {

// Both fields default to false, which is what a missing or inactive dataset reports.
struct Facts
{
    bool open = false;
    bool rows = false;
};

Facts factsOf(const DataSource *source)
{
    const Dataset *dataset = source->dataset();
    if (!dataset || !dataset->isActive())
        return {};
    // Any recordCount above zero counts as having rows, which enables the CurrentRecord controls.
    return {true, dataset->recordCount() > 0};
}

// A source without a dataset is treated as not editing.
bool isEditing(const DataSource *source)
{
    const Dataset *dataset = source->dataset();
    return dataset && dataset->isEditing();
}

// These short aliases keep the control lists below readable.
constexpr auto Editing = ControlSide::Editing;
constexpr auto NewRecord = ControlSide::NewRecord;
constexpr auto CurrentRecord = ControlSide::CurrentRecord;

} // namespace

void TfrmVestamar::SetEmpresaEditMode(bool editing)
{
    // The facts come from this page's own data source, while editing is the mode requested by the
    // caller.
    const Facts f = factsOf(dm->DataSourceEmpresa);
    const auto &p = pageEmpresas;
    applyEditMode(editing, f.open, f.rows,
                  {{p.cxGBEmpresa, Editing},
                   {p.cxButtonAddEmpresa, NewRecord},
                   {p.cxButtonDelEmpresa, CurrentRecord},
                   {p.cxButtonEditEmpresa, CurrentRecord},
                   {p.cxButtonSaveEmpresa, Editing},
                   {p.cxButtonCancelEmpresa, Editing},
                   {p.GridEmpresas, CurrentRecord}});
}

void TfrmVestamar::SetClienteEditMode(bool editing)
{
    const Facts f = factsOf(dm->DataSourceCliente);
    const auto &p = pageClientes;
    applyEditMode(editing, f.open, f.rows,
                  {{p.cxGBCliente, Editing},
                   {p.cxButtonAddCliente, NewRecord},
                   {p.cxButtonDelCliente, CurrentRecord},
                   {p.cxButtonEditCliente, CurrentRecord},
                   {p.cxButtonSaveCliente, Editing},
                   {p.cxButtonCancelCliente, Editing},
                   {p.cxButtonSearchBancoCliente, Editing},
                   {p.cxButtonSearchSucursalCliente, Editing},
                   {p.GridClientes, CurrentRecord}});
}

// Switching either half settles a pending change of the other half first.
// The banks' Add is an ordinary new-record control: if it waited for a bank to
// be present, the first bank of a new database could never be added.
void TfrmVestamar::SetBancoEditMode(bool editing)
{
    const Facts f = factsOf(dm->DataSourceBancos);
    const auto &p = pageBancos;
    applyEditMode(editing, f.open, f.rows,
                  {{p.GrupoEditionForBank, Editing},
                   {p.ButtonEditBank, CurrentRecord},
                   {p.ButtonSaveBank, Editing},
                   {p.ButtonCancelBank, Editing},
                   {p.ButtonAddBank, NewRecord},
                   {p.ButtonRemoveBank, CurrentRecord},
                   {p.cxGridBanco, CurrentRecord}});
    // This check runs after the bank controls are set. Yes saves the branch and No cancels it, so
    // the pending branch edit is always settled one way or the other.
    if (isEditing(dm->DataSourceSucursales)) {
        if (ConfirmMessage(QStringLiteral("Desea guardar los datos de la sucursal?")))
            SaveSucursalExecute();
        else
            CancelSucursalExecute();
    }
}

// The branches are open only while there is a current bank to hold them.
void TfrmVestamar::SetSucursalEditMode(bool editing)
{
    const Dataset *banks = dm->DataSourceBancos->dataset();
    Facts f = factsOf(dm->DataSourceSucursales);
    // For example, if the banks dataset is active but at eof because no bank exists, open becomes
    // false and the branch Add stays disabled even when the branches dataset is active.
    f.open = f.open && banks && banks->isActive() && !banks->eof();
    const auto &p = pageBancos;
    applyEditMode(editing, f.open, f.rows,
                  {{p.GrupoEditionSucursal, Editing},
                   {p.cxButtonAddSucursal, NewRecord},
                   {p.cxButtonDelSucursal, CurrentRecord},
                   {p.cxButtonEditSucursal, CurrentRecord},
                   {p.cxButtonSaveSucursal, Editing},
                   {p.cxButtonCancelSucursal, Editing},
                   {p.cxGridSucursal, CurrentRecord}});
    // This mirrors SetBancoEditMode: a pending bank edit is saved or cancelled after the branch
    // controls are set.
    if (isEditing(dm->DataSourceBancos)) {
        if (ConfirmMessage(QStringLiteral("Desea guardar los datos del banco?")))
            SaveBankExecute();
        else
            CancelBankExecute();
    }
}

void TfrmVestamar::SetMonedaEditMode(bool editing)
{
    const Facts f = factsOf(dm->DataSourceMoneda);
    const auto &p = pageMonedas;
    applyEditMode(editing, f.open, f.rows,
                  {{p.cxGBMoneda, Editing},
                   {p.cxButtonAddMoneda, NewRecord},
                   {p.cxButtonDelMoneda, CurrentRecord},
                   {p.cxButtonEditMoneda, CurrentRecord},
                   {p.cxButtonSaveMoneda, Editing},
                   {p.cxButtonCancelMoneda, Editing},
                   {p.cxGridMoneda, CurrentRecord}});
}

// The bills page has no bills grid; the instalment grid is left alone.
void TfrmVestamar::SetLetraEditMode(bool editing)
{
    const Facts f = factsOf(dm->DataSourceLetra);
    const auto &p = pageLetras;
    // The list leaves out the instalment grid, so its enabled state is never changed here.
    // Printing and generating instalments need a current bill.
    applyEditMode(editing, f.open, f.rows,
                  {{p.cxGBLetra, Editing},
                   {p.cxButtonLetrasAnteriores, NewRecord},
                   {p.cxButtonEditLetra, CurrentRecord},
                   {p.cxButtonDelLetra, CurrentRecord},
                   {p.cxButtonAddLetra, NewRecord},
                   {p.cxButtonSaveLetra, Editing},
                   {p.cxButtonCancelLetra, Editing},
                   {p.cxButtonImprimir, CurrentRecord},
                   {p.cxButtonGenerateVencimientos, CurrentRecord}});
}

void TfrmVestamar::SetFormatoEditMode(bool editing)
{
    const Facts f = factsOf(dm->DataSourceFormat);
    const auto &p = pageFormato;
    // Configuring, editing, removing and printing a format all need a current row, while Add needs
    // none.
    applyEditMode(editing, f.open, f.rows,
                  {{p.ControlesDeEditionGrupoFormato, Editing},
                   {p.buttonConfigFormato, CurrentRecord},
                   {p.buttonEditFormato, CurrentRecord},
                   {p.buttonRemoveFormato, CurrentRecord},
                   {p.buttonPrintFormato, CurrentRecord},
                   {p.buttonAddFormato, NewRecord},
                   {p.buttonSaveFormato, Editing},
                   {p.buttonCancelFormato, Editing},
                   {p.GridFormato, CurrentRecord}});
}
