/*
 * Sets up the clients page. One source feeds both the client grid and the detail editors, which
 * cover identity, address and the bank account. The buttons drive actions that call TfrmVestamar's
 * client handlers. Both search buttons open the bank picker.
 */
#include "app/UVisual.h"

#include "app/EditorKeys.h"
#include "data/UdataModule.h"

void TfrmVestamar::setupClientesPage()
{
    auto &p = pageClientes;
    DataSource *source = dm->DataSourceCliente;

    p.GridClientes->setDataSource(source);
    p.GridClientes->addColumn(QStringLiteral("GridClientesDBTableView1codigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    p.GridClientes->addColumn(QStringLiteral("GridClientesDBTableView1nombre"), QStringLiteral("nombre"), QStringLiteral("Nombre"));
    p.GridClientes->addColumn(QStringLiteral("GridClientesDBTableView1apellidos"), QStringLiteral("apellidos"), QStringLiteral("Apellidos"));
    p.GridClientes->addColumn(QStringLiteral("GridClientesDBTableView1cif"), QStringLiteral("cif"), QStringLiteral("CIF"));

    p.cxDBTextEditCodigoCliente->bind(source, QStringLiteral("codigo"));
    // The client code is shown but cannot be typed into, so it only changes when the program
    // itself writes it.
    p.cxDBTextEditCodigoCliente->setReadOnly(true);
    p.cxDBTextEditNombre1Cliente->bind(source, QStringLiteral("nombre"));
    p.cxDBTextEditNombre2Cliente->bind(source, QStringLiteral("apellidos"));
    p.cxDBTextEditCIFCliente->bind(source, QStringLiteral("cif"));
    p.cxDBTextEditDomicilioCliente->bind(source, QStringLiteral("domicilio"));
    p.cxDBTextEditCodigoPostalCliente->bind(source, QStringLiteral("cod_pos"));
    p.cxDBTextEditPoblacionCliente->bind(source, QStringLiteral("poblacion"));
    p.cxDBTextEditProvinciaCliente->bind(source, QStringLiteral("provincia"));
    // The bank and branch codes sit next to their names (nombre_entidad, nombre_oficina), which
    // are separate fields of the same client row.
    p.cxDBTextEditCodigoBancoCliente->bind(source, QStringLiteral("entidad"));
    p.cxDBTextEditNombreBancoCliente->bind(source, QStringLiteral("nombre_entidad"));
    p.cxDBTextEditCodigoSucursalCliente->bind(source, QStringLiteral("oficina"));
    p.cxDBTextEditNombreSucursalCliente->bind(source, QStringLiteral("nombre_oficina"));
    p.cxDBTextEditDCCliente->bind(source, QStringLiteral("dc"));
    p.cxDBTextEditCuentaCorrienteCliente->bind(source, QStringLiteral("cc"));
    // The four account parts are capped at 4, 4, 2 and 10 characters, 20 in all; the cap applies
    // only to typing in these editors.
    p.cxDBTextEditCodigoBancoCliente->setMaxLength(4);
    p.cxDBTextEditCodigoSucursalCliente->setMaxLength(4);
    p.cxDBTextEditDCCliente->setMaxLength(2);
    p.cxDBTextEditCuentaCorrienteCliente->setMaxLength(10);

    // Each action gets an object name, a caption whose & marks its mnemonic, the handler, and the
    // button that shows it.
    makeAction(QStringLiteral("AddClient"), QStringLiteral("&Añadir"), &TfrmVestamar::AddClientExecute, p.cxButtonAddCliente);
    makeAction(QStringLiteral("RemoveClient"), QStringLiteral("E&liminar"), &TfrmVestamar::RemoveClientExecute, p.cxButtonDelCliente);
    makeAction(QStringLiteral("EditClient"), QStringLiteral("&Modificar"), &TfrmVestamar::EditClientExecute, p.cxButtonEditCliente);
    makeAction(QStringLiteral("SaveClient"), QStringLiteral("&Guardar"), &TfrmVestamar::SaveClientExecute, p.cxButtonSaveCliente);
    makeAction(QStringLiteral("CancelClient"), QStringLiteral("&Cancelar"), &TfrmVestamar::CancelClientExecute, p.cxButtonCancelCliente);
    makeAction(QStringLiteral("searchEntidad"), QStringLiteral("Buscar..."), &TfrmVestamar::searchEntidadExecute, p.cxButtonSearchBancoCliente);
    // The branch's search button opens the same picker: a bank and a branch are chosen together.
    makeAction(QStringLiteral("searchSucursal"), QStringLiteral("Buscar..."), &TfrmVestamar::searchEntidadExecute, p.cxButtonSearchSucursalCliente);
    // The account number editor (cc) is the group's last editor and is passed as such, with the
    // save and cancel buttons.
    setupEditorKeys(p.cxGBCliente, p.cxDBTextEditCuentaCorrienteCliente, p.cxButtonSaveCliente, p.cxButtonCancelCliente);
}
