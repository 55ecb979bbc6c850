/*
 * Sets up the companies page. One source feeds a three-column grid and the detail editors. Five
 * actions tie the add, remove, edit, save and cancel buttons to TfrmVestamar's company handlers.
 */
#include "app/UVisual.h"

#include "app/EditorKeys.h"
#include "data/UdataModule.h"

void TfrmVestamar::setupEmpresasPage()
{
    auto &p = pageEmpresas;
    DataSource *source = dm->DataSourceEmpresa;

    p.GridEmpresas->setDataSource(source);
    p.GridEmpresas->addColumn(QStringLiteral("cxGridDBTableView1codigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    p.GridEmpresas->addColumn(QStringLiteral("cxGridDBTableView1nombre"), QStringLiteral("nombre"), QStringLiteral("Nombre"));
    p.GridEmpresas->addColumn(QStringLiteral("cxGridDBTableView1provincia"), QStringLiteral("provincia"), QStringLiteral("Provincia"));

    p.cxDBTextEditCodigoEmpresa->bind(source, QStringLiteral("codigo"));
    // The company code is read-only here, so the clerk never types it.
    p.cxDBTextEditCodigoEmpresa->setReadOnly(true);
    p.cxDBTextEditNombreEmpresa->bind(source, QStringLiteral("nombre"));
    // These numbered editors differ only by their field: domicilio, poblacion, cod_pos, provincia
    // and cif.
    p.cxDBTextEdit15->bind(source, QStringLiteral("domicilio"));
    p.cxDBTextEdit16->bind(source, QStringLiteral("poblacion"));
    p.cxDBTextEdit17->bind(source, QStringLiteral("cod_pos"));
    p.cxDBTextEdit18->bind(source, QStringLiteral("provincia"));
    p.cxDBTextEdit19->bind(source, QStringLiteral("cif"));

    makeAction(QStringLiteral("AddCompany"), QStringLiteral("&Añadir"), &TfrmVestamar::AddEmpresaExecute, p.cxButtonAddEmpresa);
    // The action is named RemoveCompany but calls DelEmpresaExecute.
    makeAction(QStringLiteral("RemoveCompany"), QStringLiteral("E&liminar"), &TfrmVestamar::DelEmpresaExecute, p.cxButtonDelEmpresa);
    makeAction(QStringLiteral("EditCompany"), QStringLiteral("&Modificar"), &TfrmVestamar::EditEmpresaExecute, p.cxButtonEditEmpresa);
    makeAction(QStringLiteral("SaveCompany"), QStringLiteral("&Guardar"), &TfrmVestamar::SaveEmpresaExecute, p.cxButtonSaveEmpresa);
    makeAction(QStringLiteral("CancelCompany"), QStringLiteral("&Cancelar"), &TfrmVestamar::CancelEmpresaExecute, p.cxButtonCancelEmpresa);
    // The CIF editor (cxDBTextEdit19) is passed as the group's last editor.
    setupEditorKeys(p.cxGBEmpresa, p.cxDBTextEdit19, p.cxButtonSaveEmpresa, p.cxButtonCancelEmpresa);
}
