#include "reference/BanksPage.h"

#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "pagekit/EditMode.h"
#include "pagekit/EditorKeys.h"
#include "pagekit/GeneralErrorHandler.h"
#include "pagekit/Utils.h"
#include "ui_PageBancos.h"

#include <QAction>

namespace {

const RecordMessages bancoMessages{
    QStringLiteral("No se pudo agregar un nuevo banco."),
    QStringLiteral("¿Realmente quiere eliminar el banco?"),
    QStringLiteral("No se pudo eliminar el banco seleccionado."),
    QStringLiteral("No se pudo pasar a modo edición con el banco seleccionado."),
    QStringLiteral("No se pudieron guardar los cambios del banco."),
    QStringLiteral("¿Desea guardar los datos del banco?"),
};

const RecordMessages sucursalMessages{
    QStringLiteral("No se pudo agregar una nueva sucursal."),
    QStringLiteral("¿Realmente quiere eliminar la sucursal?"),
    QStringLiteral("No se pudo eliminar la sucursal seleccionada."),
    QStringLiteral("No se pudo pasar a modo edición con la sucursal seleccionada."),
    QStringLiteral("No se pudieron guardar los cambios de la sucursal."),
    QStringLiteral("¿Desea guardar los datos de la sucursal?"),
};

bool isEditing(const DataSource *source)
{
    const Dataset *dataset = source->dataset();
    return dataset && dataset->isEditing();
}

} // namespace

BanksPage::BanksPage(TDataModule2 *dataModule, QWidget *parent)
    : Page(parent), ui(std::make_unique<Ui::PageBancos>()), dm(dataModule)
{
    ui->setupUi(this);
    auto &p = *ui;
    DataSource *banks = dm->DataSourceBancos;
    DataSource *branches = dm->DataSourceSucursales;

    p.cxGridBanco->setDataSource(banks);
    p.cxGridBanco->addColumn(QStringLiteral("cxGridBancoDBColumnCodigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    p.cxGridBanco->addColumn(QStringLiteral("cxGridBancoDBColumnNombre"), QStringLiteral("nombre"), QStringLiteral("Nombre"));
    p.cxDBTextCodigoBanco->bind(banks, QStringLiteral("codigo"));
    p.cxDBTextCodigoBanco->setMaxLength(4);
    p.cxDBTextNombreBanco->bind(banks, QStringLiteral("nombre"));

    p.cxGridSucursal->setDataSource(branches);
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnBanco"), QStringLiteral("banco"), QStringLiteral("Banco"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnCodigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnNombre"), QStringLiteral("nombre"), QStringLiteral("Nombre"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnTelefono1"), QStringLiteral("telefono1"), QStringLiteral("Teléfono 1"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnTelefono2"), QStringLiteral("telefono2"), QStringLiteral("Teléfono 2"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnFax"), QStringLiteral("fax"), QStringLiteral("Fax"));
    p.cxGridSucursal->addColumn(QStringLiteral("cxGridSucursalDBColumnPoblacion"), QStringLiteral("poblacion"), QStringLiteral("Población"));
    p.cxDBTextCodigoSucursal->bind(branches, QStringLiteral("codigo"));
    p.cxDBTextCodigoSucursal->setMaxLength(4);
    p.cxDBTextEdit7->bind(branches, QStringLiteral("nombre"));
    p.cxDBTextEdit9->bind(branches, QStringLiteral("telefono1"));
    p.cxDBTextEdit10->bind(branches, QStringLiteral("telefono2"));
    p.cxDBTextEdit11->bind(branches, QStringLiteral("fax"));
    p.cxDBTextEdit12->bind(branches, QStringLiteral("poblacion"));

    addPageAction(QStringLiteral("AddBank"), QStringLiteral("&Añadir"), [this] { addBank(); }, p.ButtonAddBank);
    addPageAction(QStringLiteral("RemoveBank"), QStringLiteral("E&liminar"), [this] { removeBank(); }, p.ButtonRemoveBank);
    addPageAction(QStringLiteral("EditBank"), QStringLiteral("&Modificar"), [this] { editBank(); }, p.ButtonEditBank);
    addPageAction(QStringLiteral("SaveBank"), QStringLiteral("&Guardar"), [this] { saveBank(); }, p.ButtonSaveBank);
    addPageAction(QStringLiteral("CancelBank"), QStringLiteral("&Cancelar"), [this] { cancelBank(); }, p.ButtonCancelBank);
    addPageAction(QStringLiteral("AddSucursal"), QStringLiteral("Añadir"), [this] { addSucursal(); }, p.cxButtonAddSucursal);
    addPageAction(QStringLiteral("RemoveSucursal"), QStringLiteral("Eliminar"), [this] { removeSucursal(); }, p.cxButtonDelSucursal);
    addPageAction(QStringLiteral("EditSucursal"), QStringLiteral("Modificar"), [this] { editSucursal(); }, p.cxButtonEditSucursal);
    QAction *saveBranch = addPageAction(QStringLiteral("SaveSucursal"), QStringLiteral("Guardar"), [this] { saveSucursal(); },
                                        p.cxButtonSaveSucursal);
    addPageAction(QStringLiteral("CancelSucursal"), QStringLiteral("Cancelar"), [this] { cancelSucursal(); }, p.cxButtonCancelSucursal);
    // The branch half shows the current bank's branches: when the bank
    // changes, or a bank is stored or dropped, its browsing controls follow
    // the new branch list. A branch half in editing mode is left alone: it may
    // be settling the bank's pending change before its own add or edit.
    Dataset *bankSet = banks->dataset();
    const auto refreshBranches = [this, bankSet, branches, saveBranch] {
        if (!bankSet->isEditing() && !branches->dataset()->isEditing() && !saveBranch->isEnabled())
            runGuarded([this] { setSucursalEditMode(false); });
    };
    connect(branches->dataset(), &Dataset::rowsReset, this, refreshBranches);
    connect(bankSet, &Dataset::stateChanged, this, refreshBranches);

    setupEditorKeys(p.GrupoEditionForBank, p.cxDBTextNombreBanco, p.ButtonSaveBank, p.ButtonCancelBank);
    setupEditorKeys(p.GrupoEditionSucursal, p.cxDBTextEdit12, p.cxButtonSaveSucursal, p.cxButtonCancelSucursal);
}

BanksPage::~BanksPage() = default;

// Switching either half settles a pending change of the other half first.
// The banks' Add is an ordinary new-record control: if it waited for a bank to
// be present, the first bank of a new database could never be added.
void BanksPage::setBancoEditMode(bool editing)
{
    const DatasetFacts f = factsOf(dm->DataSourceBancos);
    const auto &p = *ui;
    applyEditMode(editing, f.open, f.rows,
                  {{p.GrupoEditionForBank, ControlSide::Editing},
                   {p.ButtonEditBank, ControlSide::CurrentRecord},
                   {p.ButtonSaveBank, ControlSide::Editing},
                   {p.ButtonCancelBank, ControlSide::Editing},
                   {p.ButtonAddBank, ControlSide::NewRecord},
                   {p.ButtonRemoveBank, ControlSide::CurrentRecord},
                   {p.cxGridBanco, ControlSide::CurrentRecord}});
    if (isEditing(dm->DataSourceSucursales)) {
        if (ConfirmMessage(sucursalMessages.leaveQuestion))
            saveSucursal();
        else
            cancelSucursal();
    }
}

// The branches are open only while there is a current bank to hold them.
void BanksPage::setSucursalEditMode(bool editing)
{
    const Dataset *banks = dm->DataSourceBancos->dataset();
    DatasetFacts f = factsOf(dm->DataSourceSucursales);
    f.open = f.open && banks && banks->isActive() && !banks->eof();
    const auto &p = *ui;
    applyEditMode(editing, f.open, f.rows,
                  {{p.GrupoEditionSucursal, ControlSide::Editing},
                   {p.cxButtonAddSucursal, ControlSide::NewRecord},
                   {p.cxButtonDelSucursal, ControlSide::CurrentRecord},
                   {p.cxButtonEditSucursal, ControlSide::CurrentRecord},
                   {p.cxButtonSaveSucursal, ControlSide::Editing},
                   {p.cxButtonCancelSucursal, ControlSide::Editing},
                   {p.cxGridSucursal, ControlSide::CurrentRecord}});
    if (isEditing(dm->DataSourceBancos)) {
        if (ConfirmMessage(bancoMessages.leaveQuestion))
            saveBank();
        else
            cancelBank();
    }
}

RecordPage BanksPage::bancoRecords()
{
    return {dm->DataSourceBancos, [this](bool editing) { setBancoEditMode(editing); },
            ui->cxDBTextCodigoBanco, bancoMessages};
}

// Every saved branch, new or edited, belongs to the bank current at that moment.
RecordPage BanksPage::sucursalRecords()
{
    return {dm->DataSourceSucursales, [this](bool editing) { setSucursalEditMode(editing); },
            ui->cxDBTextCodigoSucursal, sucursalMessages, {},
            [this](Dataset &branch) {
                const Dataset *banks = dm->DataSourceBancos->dataset();
                branch.setFieldValue(QStringLiteral("banco"),
                                     banks->fieldValue(QStringLiteral("codigo")));
            }};
}

void BanksPage::browse()
{
    setBancoEditMode(false);
    setSucursalEditMode(false);
}

// The bank is settled first, then the branch, each with its own question.
void BanksPage::leave()
{
    leaveRecordPage(bancoRecords());
    leaveRecordPage(sucursalRecords());
}

bool BanksPage::hasPendingChange() const
{
    return isEditing(dm->DataSourceBancos) || isEditing(dm->DataSourceSucursales);
}

void BanksPage::addBank() { addRecord(bancoRecords()); }
void BanksPage::removeBank() { removeRecord(bancoRecords()); }
void BanksPage::editBank() { editRecord(bancoRecords()); }
void BanksPage::saveBank() { saveRecord(bancoRecords()); }
void BanksPage::cancelBank() { cancelRecord(bancoRecords()); }
void BanksPage::addSucursal() { addRecord(sucursalRecords()); }
void BanksPage::removeSucursal() { removeRecord(sucursalRecords()); }
void BanksPage::editSucursal() { editRecord(sucursalRecords()); }
void BanksPage::saveSucursal() { saveRecord(sucursalRecords()); }
void BanksPage::cancelSucursal() { cancelRecord(sucursalRecords()); }
