/*
 * The clients register page binds a grid and editors to the client data source. It marks the tax
 * number and the bank account as their text changes, and it fills bank and branch names from the
 * register as codes are typed. Record actions go through records(). Its save step copies the
 * branch town and the register names onto the client, and its check refuses a client with neither
 * a name nor surnames. save() asks once about an account that fails its check before handing over
 * to saveRecord.
 */
#include "reference/ClientsPage.h"

#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/TrimBlanks.h"
#include "dbwidgets/EntryMark.h"
#include "pagekit/EditMode.h"
#include "pagekit/EditorKeys.h"
#include "pagekit/Utils.h"
#include "reference/CheckMarks.h"
#include "reference/RegisterLookup.h"
#include "reference/UBancos.h"
#include "ui_PageClientes.h"

#include <QLineEdit>

namespace {

// Six messages, given by position in the order RecordMessages declares them.
const RecordMessages clienteMessages{
    QStringLiteral("No se pudo agregar un nuevo cliente."),
    QStringLiteral("¿Realmente quiere eliminar el cliente?"),
    QStringLiteral("No se pudo eliminar el cliente seleccionado."),
    QStringLiteral("No se pudo pasar a modo edición con el cliente seleccionado."),
    QStringLiteral("No se pudieron guardar los cambios del cliente."),
    QStringLiteral("¿Desea guardar los datos del cliente?"),
};

} // namespace

ClientsPage::ClientsPage(TDataModule2 *dataModule, QWidget *parent)
    : RegisterPage(parent), ui(std::make_unique<Ui::PageClientes>()), dm(dataModule)
{
    ui->setupUi(this);
    auto &p = *ui;
    DataSource *source = dm->DataSourceCliente;

    p.GridClientes->setDataSource(source);
    p.GridClientes->addColumn(QStringLiteral("GridClientesDBTableView1codigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    p.GridClientes->addColumn(QStringLiteral("GridClientesDBTableView1nombre"), QStringLiteral("nombre"), QStringLiteral("Nombre"));
    p.GridClientes->addColumn(QStringLiteral("GridClientesDBTableView1apellidos"), QStringLiteral("apellidos"), QStringLiteral("Apellidos"));
    p.GridClientes->addColumn(QStringLiteral("GridClientesDBTableView1cif"), QStringLiteral("cif"), QStringLiteral("CIF"));

    p.cxDBTextEditCodigoCliente->bind(source, QStringLiteral("codigo"));
    // The code is set read-only, so the clerk can see it but not type it.
    p.cxDBTextEditCodigoCliente->setReadOnly(true);
    p.cxDBTextEditNombre1Cliente->bind(source, QStringLiteral("nombre"));
    p.cxDBTextEditNombre2Cliente->bind(source, QStringLiteral("apellidos"));
    p.cxDBTextEditCIFCliente->bind(source, QStringLiteral("cif"));
    p.cxDBTextEditDomicilioCliente->bind(source, QStringLiteral("domicilio"));
    p.cxDBTextEditCodigoPostalCliente->bind(source, QStringLiteral("cod_pos"));
    p.cxDBTextEditPoblacionCliente->bind(source, QStringLiteral("poblacion"));
    p.cxDBTextEditProvinciaCliente->bind(source, QStringLiteral("provincia"));
    p.cxDBTextEditCodigoBancoCliente->bind(source, QStringLiteral("entidad"));
    p.cxDBTextEditNombreBancoCliente->bind(source, QStringLiteral("nombre_entidad"));
    p.cxDBTextEditCodigoSucursalCliente->bind(source, QStringLiteral("oficina"));
    p.cxDBTextEditNombreSucursalCliente->bind(source, QStringLiteral("nombre_oficina"));
    p.cxDBTextEditDCCliente->bind(source, QStringLiteral("dc"));
    p.cxDBTextEditCuentaCorrienteCliente->bind(source, QStringLiteral("cc"));
    // The four account parts are capped at 4, 4, 2 and 10 characters, so typing cannot overrun a
    // part's width.
    p.cxDBTextEditCodigoBancoCliente->setMaxLength(4);
    p.cxDBTextEditCodigoSucursalCliente->setMaxLength(4);
    p.cxDBTextEditDCCliente->setMaxLength(2);
    p.cxDBTextEditCuentaCorrienteCliente->setMaxLength(10);
    // Editors show each row's values by setting their text, so following the
    // text follows both the typing and the moves between rows.
    for (DBTextEdit *part : {p.cxDBTextEditCodigoBancoCliente, p.cxDBTextEditCodigoSucursalCliente,
                             p.cxDBTextEditDCCliente, p.cxDBTextEditCuentaCorrienteCliente})
        connect(part, &QLineEdit::textChanged, this, [this] { showAccountCheck(); });
    // Only what the clerk types fills a name: a row shown keeps its own.
    connect(p.cxDBTextEditCodigoBancoCliente, &QLineEdit::textEdited, this, [this] { fillBankName(); });
    connect(p.cxDBTextEditCodigoSucursalCliente, &QLineEdit::textEdited, this, [this] { fillBranchName(); });
    connect(p.cxDBTextEditCIFCliente, &QLineEdit::textChanged, this,
            [this] { CheckMarks::showTaxId(ui->cxDBTextEditCIFCliente); });
    // textChanged fires only on later changes, so the marks for the row that is current at
    // construction are drawn here once.
    showAccountCheck();
    CheckMarks::showTaxId(p.cxDBTextEditCIFCliente);

    addPageAction(QStringLiteral("AddClient"), QStringLiteral("&Añadir"), [this] { add(); }, p.cxButtonAddCliente);
    addPageAction(QStringLiteral("RemoveClient"), QStringLiteral("E&liminar"), [this] { remove(); }, p.cxButtonDelCliente);
    addPageAction(QStringLiteral("EditClient"), QStringLiteral("&Modificar"), [this] { edit(); }, p.cxButtonEditCliente);
    addPageAction(QStringLiteral("SaveClient"), QStringLiteral("&Guardar"), [this] { save(); }, p.cxButtonSaveCliente);
    addPageAction(QStringLiteral("CancelClient"), QStringLiteral("&Cancelar"), [this] { cancel(); }, p.cxButtonCancelCliente);
    addPageAction(QStringLiteral("searchEntidad"), QStringLiteral("&Buscar..."), [this] { searchEntidad(); }, p.cxButtonSearchBancoCliente);
    // The branch's search button opens the same picker: a bank and a branch are chosen together.
    addPageAction(QStringLiteral("searchSucursal"), QStringLiteral("Busca&r..."), [this] { searchEntidad(); }, p.cxButtonSearchSucursalCliente);
    setupEditorKeys(p.cxGBCliente, p.cxDBTextEditCuentaCorrienteCliente, p.cxButtonSaveCliente, p.cxButtonCancelCliente);
}

ClientsPage::~ClientsPage() = default;

void ClientsPage::setEditMode(bool editing)
{
    // factsOf supplies whether the client data set is open and how many rows it has. applyEditMode
    // uses these and the editing flag to set each listed control by the side named beside it: the
    // grid and the delete and edit buttons go with the current record, the add button with a new
    // record, and the group and the save, cancel and search buttons with editing.
    const DatasetFacts f = factsOf(dm->DataSourceCliente);
    const auto &p = *ui;
    applyEditMode(editing, f.open, f.rows,
                  {{p.cxGBCliente, ControlSide::Editing},
                   {p.cxButtonAddCliente, ControlSide::NewRecord},
                   {p.cxButtonDelCliente, ControlSide::CurrentRecord},
                   {p.cxButtonEditCliente, ControlSide::CurrentRecord},
                   {p.cxButtonSaveCliente, ControlSide::Editing},
                   {p.cxButtonCancelCliente, ControlSide::Editing},
                   {p.cxButtonSearchBancoCliente, ControlSide::Editing},
                   {p.cxButtonSearchSucursalCliente, ControlSide::Editing},
                   {p.GridClientes, ControlSide::CurrentRecord}});
}

// A saved client carries the town of the branch current at that moment: the
// one just picked, or the one last shown on the banks page.
RecordPage ClientsPage::records()
{
    // Given by position: the client source, the edit-mode switch, the first-name editor, the
    // messages, an empty slot, a step applied to the client and the check that can refuse it.
    return {dm->DataSourceCliente, [this](bool editing) { setEditMode(editing); },
            ui->cxDBTextEditNombre1Cliente, clienteMessages, {},
            [this](Dataset &client) {
                const Dataset *branches = dm->DataSourceSucursales->dataset();
                client.setFieldValue(QStringLiteral("poblacion_sucursal"),
                                     branches->fieldValue(QStringLiteral("poblacion")));
                // A registered code carries its register's name, whatever
                // name was typed beside it.
                const RegisterLookup registers(dm->connection());
                const QString bank = client.fieldValue(QStringLiteral("entidad")).toString();
                if (const auto name = registers.bankName(bank))
                    client.setFieldValue(QStringLiteral("nombre_entidad"), *name);
                if (const auto name = registers.branchName(bank, client.fieldValue(QStringLiteral("oficina")).toString()))
                    client.setFieldValue(QStringLiteral("nombre_oficina"), *name);
            },
            [](const Dataset &client) {
                // Blanks and control characters are trimmed first, so a name made only of spaces
                // counts as blank.
                const auto blank = [&client](const char *field) {
                    return trimBlanksAndControls(client.fieldValue(QString::fromLatin1(field)).toString()).isEmpty();
                };
                // The client is refused only when both fields are blank. Surnames alone, or a name
                // alone, pass with an empty reason.
                return blank("nombre") && blank("apellidos")
                           ? QStringLiteral("Debe indicar el nombre o los apellidos del cliente.")
                           : QString();
            }};
}

DataSource *ClientsPage::recordSource() const { return dm->DataSourceCliente; }
// An account that fails its check is asked about once; No leaves the client
// being edited so that the account can be mended.
void ClientsPage::save()
{
    // The account is checked only while the client is being edited; outside editing, saveRecord
    // gets the call directly. The check also redraws the marks, so the clerk can see the reason
    // before answering.
    if (dm->DataSourceCliente->dataset()->isEditing() && !showAccountCheck().valid
        && !ConfirmMessage(QStringLiteral("La cuenta del cliente no es válida. ¿Guardar de todos modos?")))
        return;
    saveRecord(records());
}

BankAccountCheck ClientsPage::showAccountCheck()
{
    auto &p = *ui;
    const BankAccountCheck check = CheckMarks::showAccount(
        {p.cxDBTextEditCodigoBancoCliente, p.cxDBTextEditCodigoSucursalCliente, p.cxDBTextEditDCCliente,
         p.cxDBTextEditCuentaCorrienteCliente});
    // The label shows the check's message and the IBAN editor its formatted IBAN. Both are
    // refreshed on every change to an account part.
    p.labelCuentaCliente->setText(check.message);
    p.cxDBTextEditIBANCliente->setText(check.formattedIban);
    // This must run after showAccount, which sets or clears the part marks. The register marks are
    // appended to what it left; run earlier, they would be overwritten. Each pass starts again
    // from showAccount's marks, so reasons do not pile up.
    markCodesOutsideTheRegister();
    return check;
}

// A code the register lacks is marked beside what the account check says.
void ClientsPage::markCodesOutsideTheRegister()
{
    auto &p = *ui;
    const RegisterLookup registers(dm->connection());
    const QString bank = p.cxDBTextEditCodigoBancoCliente->text().trimmed();
    const QString branch = p.cxDBTextEditCodigoSucursalCliente->text().trimmed();
    const auto mark = [](QLineEdit *editor, const QString &reason) {
        // An existing reason, such as the account check's message, is kept, and the new reason
        // goes on a line below it.
        const QString before = EntryMark::reason(editor);
        EntryMark::set(editor, before.isEmpty() ? reason : before + QLatin1Char('\n') + reason);
    };
    // At most one code is marked per pass, because an unregistered bank skips the branch lookup.
    // Example: if bank 1234 is absent, only the bank editor is marked; if the bank is present but
    // branch 5678 under it is absent, only the branch editor is marked.
    if (!bank.isEmpty() && !registers.bankName(bank))
        mark(p.cxDBTextEditCodigoBancoCliente, QStringLiteral("El banco %1 no está en el registro de bancos.").arg(bank));
    else if (!branch.isEmpty() && !registers.branchName(bank, branch))
        mark(p.cxDBTextEditCodigoSucursalCliente,
             QStringLiteral("El banco %1 no tiene ninguna sucursal con el código %2 en el registro.").arg(bank, branch));
}

// A typed code brings its name from the register, and a code the register
// lacks takes away the name of the bank typed before it.
void ClientsPage::fillBankName()
{
    auto &p = *ui;
    const auto name = RegisterLookup(dm->connection()).bankName(p.cxDBTextEditCodigoBancoCliente->text().trimmed());
    p.cxDBTextEditNombreBancoCliente->setTypedText(name.value_or(QString()));
    // The branch name depends on the bank code too, so a new bank code re-reads the name for the
    // branch code already typed.
    fillBranchName();
}

void ClientsPage::fillBranchName()
{
    auto &p = *ui;
    // The branch is looked up under the bank code currently typed. With no match, value_or empties
    // the branch name editor.
    const auto name = RegisterLookup(dm->connection())
                          .branchName(p.cxDBTextEditCodigoBancoCliente->text().trimmed(),
                                      p.cxDBTextEditCodigoSucursalCliente->text().trimmed());
    p.cxDBTextEditNombreSucursalCliente->setTypedText(name.value_or(QString()));
}

void ClientsPage::searchEntidad()
{
    TfrmSearchBanco picker(dm);
    // A cancelled picker changes nothing. Otherwise both codes and both names are taken from the
    // picker as a set.
    if (!picker.Execute())
        return;
    auto &p = *ui;
    p.cxDBTextEditCodigoBancoCliente->setTypedText(picker.CodigoBanco());
    p.cxDBTextEditCodigoSucursalCliente->setTypedText(picker.CodigoSucursal());
    p.cxDBTextEditNombreBancoCliente->setTypedText(picker.NombreBanco());
    p.cxDBTextEditNombreSucursalCliente->setTypedText(picker.NombreSucursal());
}
