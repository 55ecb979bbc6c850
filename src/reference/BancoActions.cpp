/*
 * Wires TfrmVestamar's bank and branch actions to the shared record routines. Each action builds a
 * fresh RecordPage for its half and hands it to addRecord, removeRecord, editRecord, saveRecord or
 * cancelRecord. The RecordPage names the data source, the edit-mode switch, the code editor and
 * the messages. Leaving the page settles both halves in turn.
 */
#include "app/UVisual.h"

#include "app/RecordActions.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"

namespace {

// The texts the shared routines show for the bank half, in the order RecordMessages declares its
// fields: add, delete question, delete failure, edit failure, save failure, cancel failure and
// save question.
const RecordMessages bancoMessages{
    QStringLiteral("No se pudo agregar un nuevo banco."),
    QStringLiteral("Realmente quiere eliminar el banco?"),
    QStringLiteral("No se pudo eliminar el banco seleccionado."),
    QStringLiteral("No se pudo pasar a modo edición con el banco seleccionado."),
    QStringLiteral("No se pudo guardar los cambios del banco."),
    QStringLiteral("No se pudo cancelar la operación o no existía operación en curso."),
    QStringLiteral("Desea guardar los datos del banco?"),
};

const RecordMessages sucursalMessages{
    QStringLiteral("No se pudo agregar una nueva sucursal."),
    QStringLiteral("Realmente quiere eliminar la sucursal?"),
    QStringLiteral("No se pudo eliminar la sucursal seleccionada."),
    QStringLiteral("No se pudo pasar a modo edición con la sucursal seleccionada."),
    QStringLiteral("No se pudo guardar los cambios de la sucursal."),
    QStringLiteral("No se pudo cancelar la operación o no existía operación en curso."),
    QStringLiteral("Desea guardar los datos de la sucursal?"),
};

} // namespace

RecordPage TfrmVestamar::bancoRecords()
{
    // The lambda lets the shared routines switch this half's controls between browsing and editing
    // without knowing the form.
    return {dm->DataSourceBancos, [this](bool editing) { SetBancoEditMode(editing); },
            pageBancos.cxDBTextCodigoBanco, bancoMessages};
}

// Every saved branch, new or edited, belongs to the bank current at that moment.
RecordPage TfrmVestamar::sucursalRecords()
{
    // The empty slot keeps its default. The next one receives the branch row and copies the
    // current bank's codigo into its banco field.
    return {dm->DataSourceSucursales, [this](bool editing) { SetSucursalEditMode(editing); },
            pageBancos.cxDBTextCodigoSucursal, sucursalMessages, {},
            [this](Dataset &branch) {
                // Read from the bank data source at the moment the hook runs, not when the
                // RecordPage was built.
                const Dataset *banks = dm->DataSourceBancos->dataset();
                branch.setFieldValue(QStringLiteral("banco"),
                                     banks->fieldValue(QStringLiteral("codigo")));
            }};
}

// A RecordPage is built anew for every call rather than kept between calls.
void TfrmVestamar::AddBankExecute() { addRecord(bancoRecords()); }
void TfrmVestamar::RemoveBankExecute() { removeRecord(bancoRecords()); }
void TfrmVestamar::EditBankExecute() { editRecord(bancoRecords()); }
void TfrmVestamar::SaveBankExecute() { saveRecord(bancoRecords()); }
void TfrmVestamar::CancelBankExecute() { cancelRecord(bancoRecords()); }

void TfrmVestamar::AddSucursalExecute() { addRecord(sucursalRecords()); }
void TfrmVestamar::RemoveSucursalExecute() { removeRecord(sucursalRecords()); }
void TfrmVestamar::EditSucursalExecute() { editRecord(sucursalRecords()); }
void TfrmVestamar::SaveSucursalExecute() { saveRecord(sucursalRecords()); }
void TfrmVestamar::CancelSucursalExecute() { cancelRecord(sucursalRecords()); }

// The bank is settled first, then the branch, each with its own question.
void TfrmVestamar::PageBancosHide()
{
    leaveRecordPage(bancoRecords());
    leaveRecordPage(sucursalRecords());
}
