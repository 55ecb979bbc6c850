/*
 * Sets up the bills page. A bill's fields are edited against the letras source, and several of
 * them are lookup combos whose list comes from another source (clients, companies, currencies,
 * periodicities, clauses). A grid below shows the vencimientos source. Actions tie the buttons to
 * TfrmVestamar's bill handlers, including generating instalments and printing, and the print setup
 * is done last.
 */
#include "app/UVisual.h"

#include "data/UdataModule.h"


void TfrmVestamar::setupLetrasPage()
{
    auto &p = pageLetras;
    DataSource *source = dm->DataSourceLetra;

    // The bill code is read-only.
    p.cxDBTextEditCodigoLetra->bind(source, QStringLiteral("codigo"));
    p.cxDBTextEditCodigoLetra->setReadOnly(true);
    // Each lookup combo stores the first field named in setListSource in the bill row and shows
    // the second; here the client's codigo is stored and its nombre is shown.
    p.cxDBLookupComboBoxCliente->bind(source, QStringLiteral("cod_cliente"));
    p.cxDBLookupComboBoxCliente->setListSource(dm->DataSourceCliente, QStringLiteral("codigo"), QStringLiteral("nombre"));
    p.cxDBLookupComboBoxEmpresa->bind(source, QStringLiteral("cod_empresa"));
    p.cxDBLookupComboBoxEmpresa->setListSource(dm->DataSourceEmpresa, QStringLiteral("codigo"), QStringLiteral("nombre"));
    p.cxDBLookupComboBox2->bind(source, QStringLiteral("cod_moneda"));
    p.cxDBLookupComboBox2->setListSource(dm->DataSourceMoneda, QStringLiteral("codigo"), QStringLiteral("concepto"));
    p.cxDBLookupComboBoxPeriodicidad->bind(source, QStringLiteral("periodic"));
    // The periodicity is stored as the meses value of the chosen row, not a separate code.
    p.cxDBLookupComboBoxPeriodicidad->setListSource(dm->DataSourcePeriodicidad, QStringLiteral("meses"), QStringLiteral("descripcion"));
    p.cxDBTextEditNumeroDeVencimientos->bind(source, QStringLiteral("n_venc"));
    p.cxDBDateEditLibramiento->bind(source, QStringLiteral("fecha_lib"));
    p.cxDBDateEditPrimerVencimiento->bind(source, QStringLiteral("fecha_venc"));
    p.cxDBDateEditAcepto->bind(source, QStringLiteral("fecha_acepto"));
    // The amount filters no keys: what is typed reaches the field's own text
    // handler, which reads "," or "." and leaves the amount alone otherwise.
    p.cxDBTextEditImporte->bind(source, QStringLiteral("imp_venc"));
    p.cxDBTextEdit1->bind(source, QStringLiteral("lugar_lib"));
    p.cxDBTextEdit5->bind(source, QStringLiteral("expresadoa"));
    p.cxDBLookupComboBox4->bind(source, QStringLiteral("clausulas"));
    // Key and shown field are both texto, so the bill keeps the clause's full text rather than a
    // code.
    p.cxDBLookupComboBox4->setListSource(dm->DataSourceClausulas, QStringLiteral("texto"), QStringLiteral("texto"));
    // The amount in words is only shown; the clerk cannot type it.
    p.DBEdit1->bind(source, QStringLiteral("imp_venc_enletras"));
    p.DBEdit1->setReadOnly(true);

    // The instalments grid reads its own source, separate from the bill editors.
    DataSource *instalments = dm->DataSourceVencimiento;
    p.cxGridVencimientos->setDataSource(instalments);
    p.cxGridVencimientos->addColumn(QStringLiteral("cxGridVencimientosDBTableViewlinea"), QStringLiteral("linea"), QStringLiteral("Nº"));
    p.cxGridVencimientos->addColumn(QStringLiteral("cxGridVencimientosDBTableViewm180dias"), QStringLiteral("m180dias"), QStringLiteral("+180 días"));
    p.cxGridVencimientos->addColumn(QStringLiteral("cxGridVencimientosDBTableViewf_acepto"), QStringLiteral("f_acepto"), QStringLiteral("Aceptación"));
    p.cxGridVencimientos->addColumn(QStringLiteral("cxGridVencimientosDBTableViewfecha_venc"), QStringLiteral("fecha_venc"), QStringLiteral("Vencimiento"));
    p.cxGridVencimientos->addColumn(QStringLiteral("cxGridVencimientosDBTableViewimp_venc"), QStringLiteral("imp_venc"), QStringLiteral("Importe"));
    p.cxGridVencimientos->addColumn(QStringLiteral("cxGridVencimientosDBTableViewimprimir"), QStringLiteral("imprimir"), QStringLiteral("Imprimir"));

    makeAction(QStringLiteral("AddLetra"), QStringLiteral("&Añadir"), &TfrmVestamar::AddLetraExecute, p.cxButtonAddLetra);
    makeAction(QStringLiteral("RemoveLetra"), QStringLiteral("E&liminar"), &TfrmVestamar::RemoveLetraExecute, p.cxButtonDelLetra);
    makeAction(QStringLiteral("EditLetra"), QStringLiteral("&Modificar"), &TfrmVestamar::EditLetraExecute, p.cxButtonEditLetra);
    makeAction(QStringLiteral("SaveLetra"), QStringLiteral("&Guardar"), &TfrmVestamar::SaveLetraExecute, p.cxButtonSaveLetra);
    makeAction(QStringLiteral("CancelLetra"), QStringLiteral("&Cancelar"), &TfrmVestamar::CancelLetraExecute, p.cxButtonCancelLetra);
    // Besides the usual five, these actions open earlier bills, generate the instalments and
    // print.
    makeAction(QStringLiteral("SelectLetra"), QStringLiteral("Letras a&nteriores..."), &TfrmVestamar::SelectLetraExecute, p.cxButtonLetrasAnteriores);
    makeAction(QStringLiteral("GenerateVencimientos"), QStringLiteral("Generar &vencimientos"), &TfrmVestamar::GenerateVencimientosExecute, p.cxButtonGenerateVencimientos);
    makeAction(QStringLiteral("PrintLetra"), QStringLiteral("&Imprimir"), &TfrmVestamar::PrintLetraExecute, p.cxButtonImprimir);
    // Called after every action on this page has been created.
    setupPrinting();
}
