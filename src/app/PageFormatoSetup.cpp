/*
 * Sets up the print formats page. The formats source feeds a grid and the detail editors. The
 * orientation is stored as a number but shown as a word, both in a grid column and in a combo box.
 * Besides the usual add, remove, edit, save and cancel, two more actions open element placement
 * and print a test page.
 */
#include "app/UVisual.h"

#include "app/EditorKeys.h"
#include "data/UdataModule.h"
#include "dbwidgets/DBGridColumn.h"

void TfrmVestamar::setupFormatoPage()
{
    auto &p = pageFormato;
    DataSource *source = dm->DataSourceFormat;
    // Shared by the grid column and the combo box so both map the same values: a stored 0 shows
    // "Vertical" and a stored 1 shows "Horizontal".
    const QList<QPair<QVariant, QString>> orientations = {
        {0, QStringLiteral("Vertical")}, {1, QStringLiteral("Horizontal")}};

    p.GridFormato->setDataSource(source);
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1concepto"), QStringLiteral("concepto"), QStringLiteral("Nombre"));
    // addColumn returns the new column, so its lookup items are set in the same statement.
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1posicion"), QStringLiteral("posicion"), QStringLiteral("Orientación"))
        ->setLookupItems(orientations);
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1mleft"), QStringLiteral("mleft"), QStringLiteral("Izquierdo"));
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1mright"), QStringLiteral("mright"), QStringLiteral("Derecho"));
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1mtop"), QStringLiteral("mtop"), QStringLiteral("Superior"));
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1mbottom"), QStringLiteral("mbottom"), QStringLiteral("Inferior"));

    p.DBTextCodigoDelFormato->bind(source, QStringLiteral("codigo"));
    // The format code can be seen but not typed.
    p.DBTextCodigoDelFormato->setReadOnly(true);
    p.DBTextNombreDelFormato->bind(source, QStringLiteral("concepto"));
    p.DBTextMargenSuperior->bind(source, QStringLiteral("mtop"));
    p.DBTextMargenInferior->bind(source, QStringLiteral("mbottom"));
    p.DBTextMargenIzquierdo->bind(source, QStringLiteral("mleft"));
    p.DBTextMargenDerecho->bind(source, QStringLiteral("mright"));
    // The combo writes the numeric posicion value and lists the same two orientations as the grid.
    p.cxDBLookupComboBox1->bind(source, QStringLiteral("posicion"));
    p.cxDBLookupComboBox1->setListItems(orientations);

    makeAction(QStringLiteral("AddFormato"), QStringLiteral("&Añadir"), &TfrmVestamar::AddFormatoExecute, p.buttonAddFormato);
    makeAction(QStringLiteral("RemoveFormato"), QStringLiteral("E&liminar"), &TfrmVestamar::RemoveFormatoExecute, p.buttonRemoveFormato);
    makeAction(QStringLiteral("EditFormato"), QStringLiteral("&Modificar"), &TfrmVestamar::EditFormatoExecute, p.buttonEditFormato);
    makeAction(QStringLiteral("SaveFormato"), QStringLiteral("&Guardar"), &TfrmVestamar::SaveFormatoExecute, p.buttonSaveFormato);
    makeAction(QStringLiteral("CancelFormato"), QStringLiteral("&Cancelar"), &TfrmVestamar::CancelFormatoExecute, p.buttonCancelFormato);
    // Beyond the usual five actions, this one opens element placement and the next prints a test
    // page.
    makeAction(QStringLiteral("ConfigFormato"), QStringLiteral("Colocar &elementos..."), &TfrmVestamar::ConfigFormatoExecute, p.buttonConfigFormato);
    makeAction(QStringLiteral("PrintFormato"), QStringLiteral("&Página de prueba"), &TfrmVestamar::PrintFormatoExecute, p.buttonPrintFormato);
    // The orientation combo is the last editor of the group and is passed with the save and cancel
    // buttons.
    setupEditorKeys(p.ControlesDeEditionGrupoFormato, p.cxDBLookupComboBox1, p.buttonSaveFormato, p.buttonCancelFormato);
}
