/*
 * Client record actions of the main window. Each action builds a fresh RecordPage from the client
 * data source, its edit-mode switch, the first-name editor, the messages and a save step, then
 * hands it to the shared record routine. The bank picker fills the client's bank and branch
 * editors.
 */
#include "app/UVisual.h"

#include "app/RecordActions.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "reference/UBancos.h"

namespace {

// Seven messages, given by position in the order RecordMessages declares them; the sixth is for a
// cancel that fails or finds nothing in progress.
const RecordMessages clienteMessages{
    QStringLiteral("No se pudo agregar un nuevo cliente."),
    QStringLiteral("Realmente quiere eliminar el cliente?"),
    QStringLiteral("No se pudo eliminar el cliente seleccionado."),
    QStringLiteral("No se pudo pasar a modo edición con el cliente seleccionado."),
    QStringLiteral("No se pudo guardar los cambios del cliente."),
    QStringLiteral("No se pudo cancelar la operación o no existía operación en curso."),
    QStringLiteral("Desea guardar los datos del cliente?"),
};

} // namespace

// A saved client carries the town of the branch current at that moment: the
// one just picked, or the one last shown on the banks page.
RecordPage TfrmVestamar::clienteRecords()
{
    return {dm->DataSourceCliente, [this](bool editing) { SetClienteEditMode(editing); },
            pageClientes.cxDBTextEditNombre1Cliente, clienteMessages, {},
            [this](Dataset &client) {
                const Dataset *branches = dm->DataSourceSucursales->dataset();
                client.setFieldValue(QStringLiteral("poblacion_sucursal"),
                                     branches->fieldValue(QStringLiteral("poblacion")));
            }};
}

// Each handler rebuilds the description, so the lambdas capture this and read the current editors
// and data sources at every call.
void TfrmVestamar::AddClientExecute() { addRecord(clienteRecords()); }
void TfrmVestamar::RemoveClientExecute() { removeRecord(clienteRecords()); }
void TfrmVestamar::EditClientExecute() { editRecord(clienteRecords()); }
void TfrmVestamar::SaveClientExecute() { saveRecord(clienteRecords()); }
void TfrmVestamar::CancelClientExecute() { cancelRecord(clienteRecords()); }
void TfrmVestamar::PageClientesHide() { leaveRecordPage(clienteRecords()); }

void TfrmVestamar::searchEntidadExecute()
{
    TfrmSearchBanco picker(dm);
    // A cancelled picker leaves the four editors as they were.
    if (!picker.Execute())
        return;
    auto &p = pageClientes;
    p.cxDBTextEditCodigoBancoCliente->setTypedText(picker.CodigoBanco());
    p.cxDBTextEditCodigoSucursalCliente->setTypedText(picker.CodigoSucursal());
    p.cxDBTextEditNombreBancoCliente->setTypedText(picker.NombreBanco());
    p.cxDBTextEditNombreSucursalCliente->setTypedText(picker.NombreSucursal());
}
