/*
 * Runs the banks page: a grid and editors for banks, and below them for the current bank's
 * branches. Each half works through the shared record routines via a RecordPage naming its data
 * source, edit-mode switch, code editor, messages and a check that can refuse a save. Switching
 * either half asks whether to save a pending change of the other half first. The code a row held
 * when its edit began is remembered, so keeping it is not taken for a duplicate. Removing a bank
 * that has branches deletes them with it in one transaction.
 */
#include "reference/BanksPage.h"

#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/JetDialect.h"
#include "dataset/Query.h"
#include "dataset/Table.h"
#include "dataset/TrimBlanks.h"
#include "dataset/WriteTransaction.h"
#include "pagekit/EditMode.h"
#include "pagekit/EditorKeys.h"
#include "pagekit/GeneralErrorHandler.h"
#include "pagekit/Utils.h"
#include "reference/RegisterLookup.h"
#include "ui_PageBancos.h"

#include <QAction>

namespace {

// Six texts, in the order RecordMessages declares its fields. The last is the leaveQuestion asked
// before a pending change is saved or dropped.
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

// A data source without a dataset counts as not editing.
bool isEditing(const DataSource *source)
{
    const Dataset *dataset = source->dataset();
    return dataset && dataset->isEditing();
}

// Blanks and control characters around the value are stripped, so " 0049" and "0049" compare
// equal.
QString textOf(const Dataset &dataset, const char *field)
{
    return trimBlanksAndControls(dataset.fieldValue(QString::fromLatin1(field)).toString());
}

// A code kept by the row being edited is its own; any other code must be free.
bool takesAnotherRowsCode(const Dataset &dataset, const QString &code, const QString &codeBeforeEdit, int rowsWithCode)
{
    // rowsWithCode counts stored rows that have the code. Editing bank 0049 and keeping 0049 finds
    // one row, itself, and is allowed. A new bank 0049 with that row already in the file is
    // refused, and so is an edit that changes 0081 into 0049.
    if (dataset.state() == Dataset::State::Edit && code == codeBeforeEdit)
        return false;
    return rowsWithCode > 0;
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
    // Four characters, the length of a bank code within an account.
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

    // Each action is bound to its button. The letters after & are keyboard accelerators, and all
    // ten differ across both halves.
    addPageAction(QStringLiteral("AddBank"), QStringLiteral("&Añadir"), [this] { addBank(); }, p.ButtonAddBank);
    addPageAction(QStringLiteral("RemoveBank"), QStringLiteral("E&liminar"), [this] { removeBank(); }, p.ButtonRemoveBank);
    addPageAction(QStringLiteral("EditBank"), QStringLiteral("&Modificar"), [this] { editBank(); }, p.ButtonEditBank);
    addPageAction(QStringLiteral("SaveBank"), QStringLiteral("&Guardar"), [this] { saveBank(); }, p.ButtonSaveBank);
    addPageAction(QStringLiteral("CancelBank"), QStringLiteral("&Cancelar"), [this] { cancelBank(); }, p.ButtonCancelBank);
    addPageAction(QStringLiteral("AddSucursal"), QStringLiteral("Añadi&r"), [this] { addSucursal(); }, p.cxButtonAddSucursal);
    addPageAction(QStringLiteral("RemoveSucursal"), QStringLiteral("Elim&inar"), [this] { removeSucursal(); }, p.cxButtonDelSucursal);
    addPageAction(QStringLiteral("EditSucursal"), QStringLiteral("Modi&ficar"), [this] { editSucursal(); }, p.cxButtonEditSucursal);
    // The branch Save action is kept because its enabled state is one of the tests refreshBranches
    // makes.
    QAction *saveBranch = addPageAction(QStringLiteral("SaveSucursal"), QStringLiteral("G&uardar"), [this] { saveSucursal(); },
                                        p.cxButtonSaveSucursal);
    addPageAction(QStringLiteral("CancelSucursal"), QStringLiteral("Canc&elar"), [this] { cancelSucursal(); }, p.cxButtonCancelSucursal);
    // The branch half shows the current bank's branches: when the bank
    // changes, or a bank is stored or dropped, its browsing controls follow
    // the new branch list. A branch half in editing mode is left alone: it may
    // be settling the bank's pending change before its own add or edit.
    Dataset *bankSet = banks->dataset();
    const auto refreshBranches = [this, bankSet, branches, saveBranch] {
        if (!bankSet->isEditing() && !branches->dataset()->isEditing() && !saveBranch->isEnabled())
            runGuarded([this] { setSucursalEditMode(false); });
    };
    // Fires when the branch rows are reloaded and when the bank dataset changes state.
    connect(branches->dataset(), &Dataset::rowsReset, this, refreshBranches);
    connect(bankSet, &Dataset::stateChanged, this, refreshBranches);

    // The codes are captured as soon as an edit starts, before the clerk can change them, and the
    // refusal checks compare against them.
    connect(bankSet, &Dataset::afterEdit, this,
            [this, bankSet] { m_bankCodeBeforeEdit = textOf(*bankSet, "codigo"); });
    connect(branches->dataset(), &Dataset::afterEdit, this,
            [this, branches] { m_branchCodeBeforeEdit = textOf(*branches->dataset(), "codigo"); });

    setupEditorKeys(p.GrupoEditionForBank, p.cxDBTextNombreBanco, p.ButtonSaveBank, p.ButtonCancelBank);
    setupEditorKeys(p.GrupoEditionSucursal, p.cxDBTextEdit12, p.cxButtonSaveSucursal, p.cxButtonCancelSucursal);
}

BanksPage::~BanksPage() = default;

// Switching either half settles a pending change of the other half first.
// The banks' Add is an ordinary new-record control: if it waited for a bank to
// be present, the first bank of a new database could never be added.
void BanksPage::setBancoEditMode(bool editing)
{
    // applyEditMode is given the table's open state and row count, and it sets each control
    // according to the side it is listed under.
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
    // A pending branch change is settled after the bank controls are set, saved or cancelled by
    // the clerk's answer.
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
    // Branches count as open only while the bank table is active and not past its end, so with no
    // current bank the branch half behaves as closed.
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
    // The mirror of the bank side: a pending bank change is saved or cancelled by the clerk's
    // answer.
    if (isEditing(dm->DataSourceBancos)) {
        if (ConfirmMessage(bancoMessages.leaveQuestion))
            saveBank();
        else
            cancelBank();
    }
}

RecordPage BanksPage::bancoRecords()
{
    // The two empty slots keep their defaults. The last slot is the check that can refuse a save
    // with a message.
    return {dm->DataSourceBancos, [this](bool editing) { setBancoEditMode(editing); },
            ui->cxDBTextCodigoBanco, bancoMessages, {}, {},
            [this](const Dataset &bank) { return bankRefusal(bank); }};
}

QString BanksPage::bankRefusal(const Dataset &bank) const
{
    // A name made only of blanks counts as missing, since textOf trims it.
    if (textOf(bank, "nombre").isEmpty())
        return QStringLiteral("Debe indicar el nombre del banco.");
    const QString code = textOf(bank, "codigo");
    // The count comes from a lookup on the connection at save time, not from the grid.
    if (takesAnotherRowsCode(bank, code, m_bankCodeBeforeEdit, RegisterLookup(dm->connection()).banksWithCode(code)))
        return QStringLiteral("Ya existe un banco con el código %1.").arg(code);
    return QString();
}

// The branch is checked within the bank it is saved under.
QString BanksPage::branchRefusal(const Dataset &branch) const
{
    // This is the current bank's code, the same value the branch is given when saved.
    const QString bank = textOf(*dm->DataSourceBancos->dataset(), "codigo");
    const QString code = textOf(branch, "codigo");
    if (takesAnotherRowsCode(branch, code, m_branchCodeBeforeEdit,
                             RegisterLookup(dm->connection()).branchesWithCode(bank, code)))
        return QStringLiteral("Ya existe una sucursal con el código %1 en el banco %2.").arg(code, bank);
    return QString();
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
            },
            [this](const Dataset &branch) { return branchRefusal(branch); }};
}

// Sets both halves to browsing. Each call also settles a pending change of the other half.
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

// The bank and branch tables behind the two grids.
QList<Dataset *> BanksPage::shownDatasets() const
{
    return {dm->ADOTableBancos, dm->ADOTableSucursales};
}

void BanksPage::addBank() { addRecord(bancoRecords()); }
// A bank goes with its branches, in one transaction: branches left behind
// could no longer be reached, and would come back under a bank given the
// same code later.
void BanksPage::removeBank()
{
    Dataset &bank = *dm->DataSourceBancos->dataset();
    const Dataset *branches = dm->DataSourceSucursales->dataset();
    // The branch dataset holds only the current bank's branches, so its record count is the number
    // that go with the bank. A closed dataset counts as none and falls back to the ordinary
    // removal, which asks its own question.
    const int branchCount = branches && branches->isActive() ? branches->recordCount() : 0;
    if (branchCount == 0) {
        removeRecord(bancoRecords());
        return;
    }
    const QString code = textOf(bank, "codigo");
    // Example: bank 0049 with 3 branches asks "El banco 0049 tiene 3 sucursales. ¿Desea eliminar
    // el banco junto con sus sucursales?".
    const QString question =
        branchCount == 1
            ? QStringLiteral("El banco %1 tiene una sucursal. ¿Desea eliminar el banco junto con su sucursal?").arg(code)
            : QStringLiteral("El banco %1 tiene %2 sucursales. ¿Desea eliminar el banco junto con sus sucursales?")
                  .arg(code, QString::number(branchCount));
    if (!ConfirmMessage(question))
        return;
    bool removed = false;
    try {
        WriteTransaction transaction(dm->connection());
        Query scratch(dm->connection());
        // The code is escaped for a Jet string literal before it joins the statement.
        scratch.setSql(QStringLiteral("DELETE * FROM sucursales WHERE banco = \"") + escapeJetText(code)
                       + QStringLiteral("\""));
        // Branches go first, then the bank row, all within the one transaction.
        scratch.execute();
        bank.remove();
        // Records that the bank is gone from the dataset, so a later failure knows the table must
        // be read again.
        removed = true;
        transaction.commit();
    } catch (const std::exception &) {
        // A bank dropped from the page but not from the file comes back.
        if (removed) {
            bank.close();
            bank.open();
        }
        ShowErrorMessage(bancoMessages.removeFailed);
    }
    // Reached after both success and failure, setting the bank half back to browsing. A declined
    // question returns earlier and skips it.
    setBancoEditMode(false);
}
// The remaining handlers pass a fresh RecordPage straight to the shared routines.
void BanksPage::editBank() { editRecord(bancoRecords()); }
void BanksPage::saveBank() { saveRecord(bancoRecords()); }
void BanksPage::cancelBank() { cancelRecord(bancoRecords()); }
void BanksPage::addSucursal() { addRecord(sucursalRecords()); }
void BanksPage::removeSucursal() { removeRecord(sucursalRecords()); }
void BanksPage::editSucursal() { editRecord(sucursalRecords()); }
void BanksPage::saveSucursal() { saveRecord(sucursalRecords()); }
void BanksPage::cancelSucursal() { cancelRecord(sucursalRecords()); }
