/*
 * The currencies register page binds a grid and editors to the currency data source. Gender is
 * shown through the gender data source, both in the grid and in a combo box. Record actions go
 * through the shared RegisterPage routines with records(), which gives no save step and no refusal
 * check.
 */
#include "reference/CurrenciesPage.h"

#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dbwidgets/DBGridColumn.h"
#include "pagekit/EditMode.h"
#include "pagekit/EditorKeys.h"
#include "ui_pageMonedas.h"

namespace {

// Six messages, given by position in the order RecordMessages declares them.
const RecordMessages monedaMessages{
    QStringLiteral("No se pudo agregar una nueva moneda."),
    QStringLiteral("¿Realmente quiere eliminar la moneda?"),
    QStringLiteral("No se pudo eliminar la moneda seleccionada."),
    QStringLiteral("No se pudo pasar a modo edición con la moneda seleccionada."),
    QStringLiteral("No se pudieron guardar los cambios de la moneda."),
    QStringLiteral("¿Desea guardar los datos de la moneda?"),
};

} // namespace

CurrenciesPage::CurrenciesPage(TDataModule2 *dataModule, QWidget *parent)
    : RegisterPage(parent), ui(std::make_unique<Ui::pageMonedas>()), dm(dataModule)
{
    ui->setupUi(this);
    auto &p = *ui;
    DataSource *source = dm->DataSourceMoneda;

    p.cxGridMoneda->setDataSource(source);
    p.cxGridMoneda->addColumn(QStringLiteral("cxGridMonedaDBTableViewcodigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    p.cxGridMoneda->addColumn(QStringLiteral("cxGridMonedaDBTableViewconcepto"), QStringLiteral("concepto"), QStringLiteral("Nombre"));
    // The gender column is looked up in DataSourceGenero by codigo and shows the matching
    // descripcion. The sample word "Masculino" sets the column width, so a description of that
    // length fits.
    DBGridColumn *gender = p.cxGridMoneda->addColumn(QStringLiteral("cxGridMonedaDBTableViewgenero"), QStringLiteral("genero"), QStringLiteral("Género"));
    gender->setLookup(dm->DataSourceGenero, QStringLiteral("codigo"), QStringLiteral("descripcion"));
    gender->setWidthSample(QStringLiteral("Masculino"));
    p.cxGridMoneda->addColumn(QStringLiteral("cxGridMonedaDBTableViewsimbolo"), QStringLiteral("simbolo"), QStringLiteral("Símbolo"));
    p.cxGridMoneda->addColumn(QStringLiteral("cxGridMonedaDBTableViewdecimales"), QStringLiteral("decimales"), QStringLiteral("Decimales"));

    // Unlike codigo on the client and company pages, this code is bound without being set
    // read-only, so it can be typed.
    p.cxDBTextEditCodigoMoneda->bind(source, QStringLiteral("codigo"));
    p.cxDBTextEdit2->bind(source, QStringLiteral("concepto"));
    p.cxDBTextEdit8->bind(source, QStringLiteral("simbolo"));
    p.cxDBLookupComboBox5->bind(source, QStringLiteral("genero"));
    // The combo box lists the same gender rows, keyed by codigo and showing descripcion, just as
    // the grid column does.
    p.cxDBLookupComboBox5->setListSource(dm->DataSourceGenero, QStringLiteral("codigo"), QStringLiteral("descripcion"));
    p.cxDBCheckBox1->bind(source, QStringLiteral("decimales"));

    addPageAction(QStringLiteral("AddCoin"), QStringLiteral("&Añadir"), [this] { add(); }, p.cxButtonAddMoneda);
    addPageAction(QStringLiteral("RemoveCoin"), QStringLiteral("E&liminar"), [this] { remove(); }, p.cxButtonDelMoneda);
    addPageAction(QStringLiteral("EditCoin"), QStringLiteral("&Modificar"), [this] { edit(); }, p.cxButtonEditMoneda);
    addPageAction(QStringLiteral("SaveCoin"), QStringLiteral("&Guardar"), [this] { save(); }, p.cxButtonSaveMoneda);
    addPageAction(QStringLiteral("CancelCoin"), QStringLiteral("&Cancelar"), [this] { cancel(); }, p.cxButtonCancelMoneda);
    setupEditorKeys(p.cxGBMoneda, p.cxDBCheckBox1, p.cxButtonSaveMoneda, p.cxButtonCancelMoneda);
}

CurrenciesPage::~CurrenciesPage() = default;

void CurrenciesPage::setEditMode(bool editing)
{
    // factsOf gives the open state and row count. applyEditMode sets the grid and the delete and
    // edit buttons by the current record, the add button by a new record, and the group and the
    // save and cancel buttons by editing.
    const DatasetFacts f = factsOf(dm->DataSourceMoneda);
    const auto &p = *ui;
    applyEditMode(editing, f.open, f.rows,
                  {{p.cxGBMoneda, ControlSide::Editing},
                   {p.cxButtonAddMoneda, ControlSide::NewRecord},
                   {p.cxButtonDelMoneda, ControlSide::CurrentRecord},
                   {p.cxButtonEditMoneda, ControlSide::CurrentRecord},
                   {p.cxButtonSaveMoneda, ControlSide::Editing},
                   {p.cxButtonCancelMoneda, ControlSide::Editing},
                   {p.cxGridMoneda, ControlSide::CurrentRecord}});
}

RecordPage CurrenciesPage::records()
{
    // Only four parts are given: the source, the edit-mode switch, the code editor and the
    // messages. The remaining slots take their defaults.
    return {dm->DataSourceMoneda, [this](bool editing) { setEditMode(editing); },
            ui->cxDBTextEditCodigoMoneda, monedaMessages};
}

DataSource *CurrenciesPage::recordSource() const { return dm->DataSourceMoneda; }
