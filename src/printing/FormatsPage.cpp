/*
 * Builds the print formats page over DataSourceFormat. A grid and bound editors show each format's
 * name, orientation and four margins. Page actions run the record operations, the placing of
 * elements and the test page, and the last two are handed to FormPrinting. setEditMode enables or
 * disables the controls from whether the dataset is open, whether it has rows and whether a record
 * is being edited.
 */
#include "printing/FormatsPage.h"

#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dbwidgets/DBGridColumn.h"
#include "pagekit/EditMode.h"
#include "pagekit/EditorKeys.h"
#include "printing/FormPrinting.h"
#include "ui_PageFormato.h"

#include <utility>

namespace {

const RecordMessages formatoMessages{
    QStringLiteral("No se pudo agregar el nuevo formato."),
    QStringLiteral("¿Desea eliminar el formato seleccionado?"),
    QStringLiteral("No se pudo eliminar el formato seleccionado."),
    QStringLiteral("No se pudo pasar a modo edición con el formato seleccionado."),
    QStringLiteral("No se pudieron guardar los cambios del formato."),
    QString(), // the formats page asks nothing when left
};

} // namespace

FormatsPage::FormatsPage(TDataModule2 *dataModule, FormPrinting *printing, std::function<QString()> currentBill,
                         QWidget *parent)
    : RegisterPage(parent), ui(std::make_unique<Ui::PageFormato>()), dm(dataModule), m_printing(printing),
      m_currentBill(std::move(currentBill))
{
    ui->setupUi(this);
    auto &p = *ui;
    DataSource *source = dm->DataSourceFormat;
    // One list feeds both the grid's lookup column and the combo, so both show 0 as Vertical and 1
    // as Horizontal. ApplyFormatPageSetup reads 0 as portrait and any other value as landscape.
    const QList<QPair<QVariant, QString>> orientations = {
        {0, QStringLiteral("Vertical")}, {1, QStringLiteral("Horizontal")}};

    p.GridFormato->setDataSource(source);
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1concepto"), QStringLiteral("concepto"), QStringLiteral("Nombre"));
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1posicion"), QStringLiteral("posicion"), QStringLiteral("Orientación"))
        ->setLookupItems(orientations);
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1mleft"), QStringLiteral("mleft"), QStringLiteral("Izquierdo"));
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1mright"), QStringLiteral("mright"), QStringLiteral("Derecho"));
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1mtop"), QStringLiteral("mtop"), QStringLiteral("Superior"));
    p.GridFormato->addColumn(QStringLiteral("GridFormatoDBTableView1mbottom"), QStringLiteral("mbottom"), QStringLiteral("Inferior"));

    // The code can only be shown here, never typed.
    p.DBTextCodigoDelFormato->bind(source, QStringLiteral("codigo"));
    p.DBTextCodigoDelFormato->setReadOnly(true);
    p.DBTextNombreDelFormato->bind(source, QStringLiteral("concepto"));
    p.DBTextMargenSuperior->bind(source, QStringLiteral("mtop"));
    p.DBTextMargenInferior->bind(source, QStringLiteral("mbottom"));
    p.DBTextMargenIzquierdo->bind(source, QStringLiteral("mleft"));
    p.DBTextMargenDerecho->bind(source, QStringLiteral("mright"));
    p.cxDBLookupComboBox1->bind(source, QStringLiteral("posicion"));
    p.cxDBLookupComboBox1->setListItems(orientations);

    // The last two actions hand off to FormPrinting; the rest call the page's own add, remove,
    // edit, save and cancel.
    addPageAction(QStringLiteral("AddFormato"), QStringLiteral("&Añadir"), [this] { add(); }, p.buttonAddFormato);
    addPageAction(QStringLiteral("RemoveFormato"), QStringLiteral("E&liminar"), [this] { remove(); }, p.buttonRemoveFormato);
    addPageAction(QStringLiteral("EditFormato"), QStringLiteral("&Modificar"), [this] { edit(); }, p.buttonEditFormato);
    addPageAction(QStringLiteral("SaveFormato"), QStringLiteral("&Guardar"), [this] { save(); }, p.buttonSaveFormato);
    addPageAction(QStringLiteral("CancelFormato"), QStringLiteral("&Cancelar"), [this] { cancel(); }, p.buttonCancelFormato);
    addPageAction(QStringLiteral("ConfigFormato"), QStringLiteral("Colocar &elementos..."), [this] { configure(); }, p.buttonConfigFormato);
    addPageAction(QStringLiteral("PrintFormato"), QStringLiteral("&Página de prueba"), [this] { printTestPage(); }, p.buttonPrintFormato);
    setupEditorKeys(p.ControlesDeEditionGrupoFormato, p.cxDBLookupComboBox1, p.buttonSaveFormato, p.buttonCancelFormato);
}

FormatsPage::~FormatsPage() = default;

void FormatsPage::setEditMode(bool editing)
{
    const DatasetFacts f = factsOf(dm->DataSourceFormat);
    const auto &p = *ui;
    // The controls fall into three groups: editing-side controls (the editor group, save and
    // cancel), controls that need a current record (the grid, placing, edit, remove and test
    // page), and the add button. applyEditMode sets each control's state from the editing flag,
    // whether the dataset is open and its row count.
    applyEditMode(editing, f.open, f.rows,
                  {{p.ControlesDeEditionGrupoFormato, ControlSide::Editing},
                   {p.buttonConfigFormato, ControlSide::CurrentRecord},
                   {p.buttonEditFormato, ControlSide::CurrentRecord},
                   {p.buttonRemoveFormato, ControlSide::CurrentRecord},
                   {p.buttonPrintFormato, ControlSide::CurrentRecord},
                   {p.buttonAddFormato, ControlSide::NewRecord},
                   {p.buttonSaveFormato, ControlSide::Editing},
                   {p.buttonCancelFormato, ControlSide::Editing},
                   {p.GridFormato, ControlSide::CurrentRecord}});
}

// A new format starts portrait with no margins.
RecordPage FormatsPage::records()
{
    // The RecordPage joins the format source, this page's edit-mode switch, the name editor to
    // focus, the messages and the initialiser for new rows.
    return {dm->DataSourceFormat, [this](bool editing) { setEditMode(editing); },
            ui->DBTextNombreDelFormato, formatoMessages,
            [](Dataset &format) {
                for (const char *column : {"posicion", "mleft", "mtop", "mbottom", "mright"})
                    format.setFieldValue(QString::fromLatin1(column), 0);
            }};
}

DataSource *FormatsPage::recordSource() const { return dm->DataSourceFormat; }
void FormatsPage::configure() { m_printing->ConfigFormato(); }
// The bill code is read when the button is pressed, so the test page uses whichever bill the bills
// page shows at that moment.
void FormatsPage::printTestPage() { m_printing->PrintFormato(m_currentBill()); }
