#include "app/UVisual.h"

#include "app/EditorKeys.h"
#include "data/UdataModule.h"
#include "dbwidgets/DBGridColumn.h"

// Sets up the currencies page. One source feeds a grid and the editors. The grammatical gender is
// stored as a code and shown by its description, taken from the genders source, in both the grid
// and a combo. Five actions link the buttons to TfrmVestamar's currency handlers.
void TfrmVestamar::setupMonedasPage()
{
    auto &p = pageMonedas;
    DataSource *source = dm->DataSourceMoneda;

    p.cxGridMoneda->setDataSource(source);
    p.cxGridMoneda->addColumn(QStringLiteral("cxGridMonedaDBTableViewcodigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    p.cxGridMoneda->addColumn(QStringLiteral("cxGridMonedaDBTableViewconcepto"), QStringLiteral("concepto"), QStringLiteral("Nombre"));
    // The column is kept so its lookup can be set: it stores the gender codigo and shows the
    // matching descripcion.
    DBGridColumn *gender = p.cxGridMoneda->addColumn(QStringLiteral("cxGridMonedaDBTableViewgenero"), QStringLiteral("genero"), QStringLiteral("Género"));
    gender->setLookup(dm->DataSourceGenero, QStringLiteral("codigo"), QStringLiteral("descripcion"));
    p.cxGridMoneda->addColumn(QStringLiteral("cxGridMonedaDBTableViewsimbolo"), QStringLiteral("simbolo"), QStringLiteral("Símbolo"));
    p.cxGridMoneda->addColumn(QStringLiteral("cxGridMonedaDBTableViewdecimales"), QStringLiteral("decimales"), QStringLiteral("Decimales"));

    p.cxDBTextEditCodigoMoneda->bind(source, QStringLiteral("codigo"));
    p.cxDBTextEdit2->bind(source, QStringLiteral("concepto"));
    p.cxDBTextEdit8->bind(source, QStringLiteral("simbolo"));
    p.cxDBLookupComboBox5->bind(source, QStringLiteral("genero"));
    // The combo uses the same gender list as the grid column, so both show the same description
    // for a code.
    p.cxDBLookupComboBox5->setListSource(dm->DataSourceGenero, QStringLiteral("codigo"), QStringLiteral("descripcion"));
    // Decimales is edited as a check box.
    p.cxDBCheckBox1->bind(source, QStringLiteral("decimales"));

    makeAction(QStringLiteral("AddCoin"), QStringLiteral("&Añadir"), &TfrmVestamar::AddCoinExecute, p.cxButtonAddMoneda);
    makeAction(QStringLiteral("RemoveCoin"), QStringLiteral("E&liminar"), &TfrmVestamar::RemoveCoinExecute, p.cxButtonDelMoneda);
    makeAction(QStringLiteral("EditCoin"), QStringLiteral("&Modificar"), &TfrmVestamar::EditCoinExecute, p.cxButtonEditMoneda);
    makeAction(QStringLiteral("SaveCoin"), QStringLiteral("&Guardar"), &TfrmVestamar::SaveCoinExecute, p.cxButtonSaveMoneda);
    makeAction(QStringLiteral("CancelCoin"), QStringLiteral("&Cancelar"), &TfrmVestamar::CancelCoinExecute, p.cxButtonCancelMoneda);
    // The check box is the group's last editor and is passed with the save and cancel buttons.
    setupEditorKeys(p.cxGBMoneda, p.cxDBCheckBox1, p.cxButtonSaveMoneda, p.cxButtonCancelMoneda);
}
