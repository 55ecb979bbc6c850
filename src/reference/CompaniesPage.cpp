/*
 * The companies register page binds a grid and editors to the company data source, marks the tax
 * number as it changes, and wires the five record actions to the shared RegisterPage routines.
 * records() describes the company source for those routines, with both hook slots left empty and a
 * check that refuses a company without a name.
 */
#include "reference/CompaniesPage.h"

#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/TrimBlanks.h"
#include "pagekit/EditMode.h"
#include "pagekit/EditorKeys.h"
#include "reference/CheckMarks.h"
#include "ui_PageEmpresas.h"

#include <QLineEdit>

namespace {

// Six messages, given by position in the order RecordMessages declares them.
const RecordMessages empresaMessages{
    QStringLiteral("No se pudo agregar una nueva empresa."),
    QStringLiteral("¿Realmente quiere eliminar esta empresa?"),
    QStringLiteral("No se pudo eliminar la empresa seleccionada."),
    QStringLiteral("No se pudo pasar a modo edición en la empresa seleccionada."),
    QStringLiteral("No se pudieron guardar los cambios en la empresa."),
    QStringLiteral("¿Desea guardar los datos de la empresa?"),
};

} // namespace

CompaniesPage::CompaniesPage(TDataModule2 *dataModule, QWidget *parent)
    : RegisterPage(parent), ui(std::make_unique<Ui::PageEmpresas>()), dm(dataModule)
{
    ui->setupUi(this);
    auto &p = *ui;
    DataSource *source = dm->DataSourceEmpresa;

    p.GridEmpresas->setDataSource(source);
    p.GridEmpresas->addColumn(QStringLiteral("cxGridDBTableView1codigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    p.GridEmpresas->addColumn(QStringLiteral("cxGridDBTableView1nombre"), QStringLiteral("nombre"), QStringLiteral("Nombre"));
    p.GridEmpresas->addColumn(QStringLiteral("cxGridDBTableView1provincia"), QStringLiteral("provincia"), QStringLiteral("Provincia"));

    p.cxDBTextEditCodigoEmpresa->bind(source, QStringLiteral("codigo"));
    // The code is set read-only, so it can be seen but not typed.
    p.cxDBTextEditCodigoEmpresa->setReadOnly(true);
    p.cxDBTextEditNombreEmpresa->bind(source, QStringLiteral("nombre"));
    p.cxDBTextEdit15->bind(source, QStringLiteral("domicilio"));
    p.cxDBTextEdit16->bind(source, QStringLiteral("poblacion"));
    p.cxDBTextEdit17->bind(source, QStringLiteral("cod_pos"));
    p.cxDBTextEdit18->bind(source, QStringLiteral("provincia"));
    p.cxDBTextEdit19->bind(source, QStringLiteral("cif"));
    // The tax number mark follows every text change, whether typed or caused by a move between
    // rows. The call below draws the mark for the row that is current at construction.
    connect(p.cxDBTextEdit19, &QLineEdit::textChanged, this, [this] { CheckMarks::showTaxId(ui->cxDBTextEdit19); });
    CheckMarks::showTaxId(p.cxDBTextEdit19);

    addPageAction(QStringLiteral("AddCompany"), QStringLiteral("&Añadir"), [this] { add(); }, p.cxButtonAddEmpresa);
    addPageAction(QStringLiteral("RemoveCompany"), QStringLiteral("E&liminar"), [this] { remove(); }, p.cxButtonDelEmpresa);
    addPageAction(QStringLiteral("EditCompany"), QStringLiteral("&Modificar"), [this] { edit(); }, p.cxButtonEditEmpresa);
    addPageAction(QStringLiteral("SaveCompany"), QStringLiteral("&Guardar"), [this] { save(); }, p.cxButtonSaveEmpresa);
    addPageAction(QStringLiteral("CancelCompany"), QStringLiteral("&Cancelar"), [this] { cancel(); }, p.cxButtonCancelEmpresa);
    setupEditorKeys(p.cxGBEmpresa, p.cxDBTextEdit19, p.cxButtonSaveEmpresa, p.cxButtonCancelEmpresa);
}

CompaniesPage::~CompaniesPage() = default;

void CompaniesPage::setEditMode(bool editing)
{
    // factsOf gives the open state and row count. applyEditMode sets the grid and the delete and
    // edit buttons by the current record, the add button by a new record, and the group and the
    // save and cancel buttons by editing.
    const DatasetFacts f = factsOf(dm->DataSourceEmpresa);
    const auto &p = *ui;
    applyEditMode(editing, f.open, f.rows,
                  {{p.cxGBEmpresa, ControlSide::Editing},
                   {p.cxButtonAddEmpresa, ControlSide::NewRecord},
                   {p.cxButtonDelEmpresa, ControlSide::CurrentRecord},
                   {p.cxButtonEditEmpresa, ControlSide::CurrentRecord},
                   {p.cxButtonSaveEmpresa, ControlSide::Editing},
                   {p.cxButtonCancelEmpresa, ControlSide::Editing},
                   {p.GridEmpresas, ControlSide::CurrentRecord}});
}

RecordPage CompaniesPage::records()
{
    // Both hook slots are left empty, so unlike the client page nothing is copied onto the company
    // before it is saved.
    return {dm->DataSourceEmpresa, [this](bool editing) { setEditMode(editing); },
            ui->cxDBTextEditNombreEmpresa, empresaMessages, {}, {},
            [](const Dataset &company) {
                // A name made only of blanks or control characters counts as missing, so a name of
                // just spaces is refused with the message below.
                return trimBlanksAndControls(company.fieldValue(QStringLiteral("nombre")).toString()).isEmpty()
                           ? QStringLiteral("Debe indicar el nombre de la empresa.")
                           : QString();
            }};
}

DataSource *CompaniesPage::recordSource() const { return dm->DataSourceEmpresa; }
