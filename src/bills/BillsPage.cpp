/*
 * Qt page for one bill at a time: it binds the editors to the bills dataset, shows the bill's
 * instalments in a grid with a per-row stamp duty column and totals, and turns its buttons into
 * page actions. Saving checks the editors' texts, the instalment count and the client and company,
 * then takes a BillSnapshot and posts. When an edited bill's amount, dates, periodicity or count
 * differ from m_termsBeforeEdit, which is captured on afterEdit, it offers to regenerate the
 * schedule. Generation and removal each run in one WriteTransaction through BillInstalments on the
 * shared TempQueries. m_holdStampDuty keeps the stamp totals from being recomputed while the rows
 * are being written.
 */
#include "bills/BillsPage.h"

#include "bills/BillDefaults.h"
#include "bills/BillInstalments.h"
#include "bills/BillSnapshot.h"
#include "bills/InstalmentSchedule.h"
#include "bills/SplitDebtWarning.h"
#include "bills/StampDuty.h"
#include "dataset/Money.h"
#include "bills/UFrmLetras.h"
#include "data/URegistryTools.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dataset/DatabaseBusy.h"
#include "dataset/DatabaseError.h"
#include "dataset/Field.h"
#include "dataset/RowConflict.h"
#include "dataset/Table.h"
#include "dataset/TrimBlanks.h"
#include "dataset/WriteTransaction.h"
#include "dbwidgets/DBDateEdit.h"
#include "dbwidgets/DBGridColumn.h"
#include "pagekit/EditMode.h"
#include "pagekit/EditorKeys.h"
#include "pagekit/GeneralErrorHandler.h"
#include "pagekit/Utils.h"
#include "printing/FormPrinting.h"
#include "reference/BankAccount.h"
#include "ui_pageLetras.h"

#include <QAction>
#include <QCursor>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolButton>

#include <utility>

namespace {

// records() hands these over to the shared add, edit and cancel code, while save, remove and leave
// read saveFailed, removeQuestion, removeFailed and leaveQuestion directly.
const RecordMessages letraMessages{
    QStringLiteral("No se pudo agregar una nueva letra."),
    QStringLiteral("¿Realmente quiere eliminar la letra con todos sus vencimientos?"),
    QStringLiteral("No se pudo eliminar la letra seleccionada."),
    QStringLiteral("No se pudo pasar a modo edición con la letra seleccionada."),
    // The save appends the reason to this text.
    QStringLiteral("No se pudieron guardar los cambios de la letra. "),
    QStringLiteral("¿Desea guardar los datos de la letra?"),
};

// Asked only after a successful save; answering Yes regenerates without the second question about
// replacing the existing instalments.
const QString ScheduleOutOfStep = QStringLiteral(
    "Ha cambiado el importe o las fechas de la letra y sus vencimientos ya no coinciden con ella. "
    "¿Desea generar los vencimientos de nuevo?");
const QString GenerationFailed = QStringLiteral("Error generando los vencimientos.");
// Used when clearing fails while the bill already showed instalments; otherwise the plain
// GenerationFailed text is used.
const QString InstalmentsNotRemoved = QStringLiteral("Los vencimientos existentes no pudieron ser eliminados.");

// Thirty years of monthly instalments is the longest schedule a bill gets;
// more than five years of them is more often a typing slip than a plan.
constexpr int MostInstalments = 360;
// Counts from 61 to 360 need a confirmation before generating; counts from 1 to 60 go ahead
// without one.
constexpr int InstalmentsWithoutQuestion = 60;
// Built once from MostInstalments, so the text reads "entre 1 y 360".
const QString InstalmentCountOutOfRange =
    QStringLiteral("El número de vencimientos debe estar entre 1 y %1.").arg(MostInstalments);

bool isAcceptedInstalmentCount(int count)
{
    // For example, 0 and 361 are rejected; a null n_venc read with toInt becomes 0 and is rejected
    // when generating.
    return count >= 1 && count <= MostInstalments;
}

// The instalment grid is shown the rows once they are all written: following
// every insert would lay the grid out again row after row.
class DetachedGrid
{
public:
    // The current source is remembered so the destructor can restore it on every exit, a throwing
    // write included.
    explicit DetachedGrid(DBGrid *grid) : m_grid(grid), m_source(grid->dataSource())
    {
        m_grid->setDataSource(nullptr);
    }
    ~DetachedGrid() { m_grid->setDataSource(m_source); }
    DetachedGrid(const DetachedGrid &) = delete;
    DetachedGrid &operator=(const DetachedGrid &) = delete;

private:
    DBGrid *m_grid;
    DataSource *m_source;
};

// Releases a bookmark however the pick ends.
class HeldBookmark
{
public:
    // The bookmark marks the row that is current at construction, i.e. before the picker moves the
    // dataset.
    explicit HeldBookmark(Dataset *dataset) : m_dataset(dataset), m_mark(dataset->bookmark()) {}
    ~HeldBookmark() { m_dataset->freeBookmark(m_mark); }
    HeldBookmark(const HeldBookmark &) = delete;
    HeldBookmark &operator=(const HeldBookmark &) = delete;

    // goBack only moves the dataset; freeing the bookmark is left to the destructor, so it happens
    // exactly once.
    void goBack() { m_dataset->gotoBookmark(m_mark); }

private:
    Dataset *m_dataset;
    QVariant m_mark;
};

} // namespace

BillsPage::BillsPage(TDataModule2 *dataModule, FormPrinting *printing, QWidget *parent)
    : Page(parent), ui(std::make_unique<Ui::pageLetras>()), dm(dataModule), m_printing(printing)
{
    ui->setupUi(this);
    auto &p = *ui;
    DataSource *source = dm->DataSourceLetra;

    // The code editor is read-only; billCode reads this editor's text for printing.
    p.cxDBTextEditCodigoLetra->bind(source, QStringLiteral("codigo"));
    p.cxDBTextEditCodigoLetra->setReadOnly(true);
    p.cxDBLookupComboBoxCliente->bind(source, QStringLiteral("cod_cliente"));
    // The list shows the client as the bill prints it, so that a client with
    // surnames only is not an empty choice.
    p.cxDBLookupComboBoxCliente->setListSource(dm->DataSourceCliente, QStringLiteral("codigo"),
                                               [](const Dataset &clients, int row) {
                                                   // Each list row is named the same way BillSnapshot
                                                   // names the bill's client.
                                                   return BillSnapshot::clientName(
                                                       clients.value(row, QStringLiteral("nombre")),
                                                       clients.value(row, QStringLiteral("apellidos")));
                                               });
    p.cxDBLookupComboBoxEmpresa->bind(source, QStringLiteral("cod_empresa"));
    p.cxDBLookupComboBoxEmpresa->setListSource(dm->DataSourceEmpresa, QStringLiteral("codigo"), QStringLiteral("nombre"));
    p.cxDBLookupComboBox2->bind(source, QStringLiteral("cod_moneda"));
    p.cxDBLookupComboBox2->setListSource(dm->DataSourceMoneda, QStringLiteral("codigo"), QStringLiteral("concepto"));
    p.cxDBLookupComboBoxPeriodicidad->bind(source, QStringLiteral("periodic"));
    // The periodicity stored on the bill is the list's "meses" value, which generateInstalments
    // passes to InstalmentSchedule as an int.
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
    p.cxDBLookupComboBox4->setListSource(dm->DataSourceClausulas, QStringLiteral("texto"), QStringLiteral("texto"));
    // The amount in words is filled by BillSnapshot::take on save, never typed.
    p.DBEdit1->bind(source, QStringLiteral("imp_venc_enletras"));
    p.DBEdit1->setReadOnly(true);

    DBGrid *grid = p.cxGridVencimientos;
    grid->setDataSource(dm->DataSourceVencimiento);
    // Sizing from MostInstalments ("360") fits the widest line number a schedule can have.
    grid->addColumn(QStringLiteral("cxGridVencimientosDBTableViewlinea"), QStringLiteral("linea"), QStringLiteral("Nº"))
        ->setWidthSample(QString::number(MostInstalments));
    grid->addColumn(QStringLiteral("cxGridVencimientosDBTableViewm180dias"), QStringLiteral("m180dias"), QStringLiteral("+180 días"));
    grid->addColumn(QStringLiteral("cxGridVencimientosDBTableViewf_acepto"), QStringLiteral("f_acepto"), QStringLiteral("Aceptación"))
        ->setWidthSample(QStringLiteral("00/00/0000"));
    grid->addColumn(QStringLiteral("cxGridVencimientosDBTableViewfecha_venc"), QStringLiteral("fecha_venc"), QStringLiteral("Vencimiento"))
        ->setWidthSample(QStringLiteral("00/00/0000"));
    grid->addColumn(QStringLiteral("cxGridVencimientosDBTableViewimp_venc"), QStringLiteral("imp_venc"), QStringLiteral("Importe"))
        ->setWidthSample(QStringLiteral("9.999.999,99"));
    grid->addColumn(QStringLiteral("cxGridVencimientosDBTableViewimprimir"), QStringLiteral("imprimir"), QStringLiteral("Imprimir"))
        ->setCheckable(true);
    // Ticks in the checkable column are written through the grid; a failed write is only reported
    // here.
    connect(grid, &DBGrid::changeFailed, this, [](const QString &message) {
        ShowErrorMessage(QStringLiteral("No se pudo guardar la marca de impresión del vencimiento. ") + message);
    });

    addPageAction(QStringLiteral("AddLetra"), QStringLiteral("&Añadir"), [this] { add(); }, p.cxButtonAddLetra);
    addPageAction(QStringLiteral("RemoveLetra"), QStringLiteral("E&liminar"), [this] { remove(); }, p.cxButtonDelLetra);
    addPageAction(QStringLiteral("EditLetra"), QStringLiteral("Modi&ficar"), [this] { edit(); }, p.cxButtonEditLetra);
    addPageAction(QStringLiteral("SaveLetra"), QStringLiteral("&Guardar"), [this] { save(); }, p.cxButtonSaveLetra);
    addPageAction(QStringLiteral("CancelLetra"), QStringLiteral("&Cancelar"), [this] { cancel(); }, p.cxButtonCancelLetra);
    addPageAction(QStringLiteral("SelectLetra"), QStringLiteral("Letras a&nteriores..."), [this] { selectEarlierBill(); },
                  p.cxButtonLetrasAnteriores);
    addPageAction(QStringLiteral("GenerateVencimientos"), QStringLiteral("Generar &vencimientos"),
                  [this] { generateInstalments(); }, p.cxButtonGenerateVencimientos);
    addPageAction(QStringLiteral("PrintLetra"), QStringLiteral("&Imprimir"), [this] { showPrintMenu(); }, p.cxButtonImprimir);
    // The marks row is inserted at the top of the group box layout, while setupStampDuty appends
    // its labels below the grid.
    setupPrintMarks();
    setupEditorKeys(p.cxGBLetra, p.cxDBLookupComboBox4, p.cxButtonSaveLetra, p.cxButtonCancelLetra);
    setupPrintMenu();
    setupStampDuty();

    Dataset *bill = dm->ADOTableLetra;
    // These three signals cover opening, moving and editing, so the account check always describes
    // the bill shown.
    connect(bill, &Dataset::activeChanged, this, &BillsPage::showAccountCheck);
    connect(bill, &Dataset::currentRowChanged, this, &BillsPage::showAccountCheck);
    connect(bill, &Dataset::fieldValueChanged, this, &BillsPage::showAccountCheck);
    // The terms are captured when editing starts, and save compares the terms at posting time
    // against them.
    connect(bill, &Dataset::afterEdit, this, [this] { m_termsBeforeEdit = scheduleTerms(); });
    showAccountCheck();
}

// Null fields come out as zero or invalid values, so two bills both missing a field still compare
// equal on it.
BillsPage::ScheduleTerms BillsPage::scheduleTerms() const
{
    const Dataset &bill = *dm->ADOTableLetra;
    return {bill.fieldValue(QStringLiteral("imp_venc")).value<Money>(),
            bill.fieldValue(QStringLiteral("fecha_venc")).toDateTime(),
            bill.fieldValue(QStringLiteral("fecha_acepto")).toDateTime(),
            bill.fieldValue(QStringLiteral("periodic")).toInt(),
            bill.fieldValue(QStringLiteral("n_venc")).toInt()};
}

void BillsPage::setupStampDuty()
{
    const Dataset *bill = dm->ADOTableLetra;
    // The column has no field name; its text is computed for each row from the bill and that
    // instalment.
    ui->cxGridVencimientos
        ->addColumn(QStringLiteral("cxGridVencimientosDBTableViewtimbre"), QString(), QStringLiteral("Timbre"))
        ->setRowText([bill](const Dataset &lines, int row) { return StampDuty::forInstalmentRow(*bill, lines, row).text(); });

    m_stampTotal = new QLabel(ui->cxGroupBox4);
    m_stampTotal->setObjectName(QStringLiteral("labelTimbreTotal"));
    m_closeDueDates = new QLabel(ui->cxGroupBox4);
    m_closeDueDates->setObjectName(QStringLiteral("labelVencimientosProximos"));
    m_closeDueDates->setWordWrap(true);
    m_closeDueDates->setStyleSheet(QStringLiteral("color: #a04000;"));
    ui->cxGroupBox4Layout->addWidget(m_stampTotal);
    ui->cxGroupBox4Layout->addWidget(m_closeDueDates);

    // Any reset, removal or change of an instalment row recomputes the total and the due-date
    // warning.
    Dataset *lines = dm->DataSourceVencimiento->dataset();
    connect(lines, &Dataset::rowsReset, this, [this] { showStampDuty(); });
    connect(lines, &Dataset::rowRemoved, this, [this] { showStampDuty(); });
    connect(lines, &Dataset::rowChanged, this, [this] { showStampDuty(); });
    connect(dm->ADOTableLetra, &Dataset::currentRowChanged, this, [this] { showStampDuty(); });
    showStampDuty();
}

void BillsPage::showStampDuty()
{
    // Held while generateInstalments writes rows, so that it is not recomputed once per appended
    // row; generation calls it once after committing.
    if (m_holdStampDuty)
        return;
    const Dataset &bill = *dm->ADOTableLetra;
    const Dataset &lines = *dm->DataSourceVencimiento->dataset();
    Money total;
    int notComputed = 0;
    QList<QDate> dueDates;
    // With either dataset closed or no bill, count is 0, which leaves the total text empty and
    // checks an empty list of dates.
    const int count = lines.isActive() && bill.isActive() && !bill.isEmpty() ? lines.recordCount() : 0;
    for (int row = 0; row < count; ++row) {
        const InstalmentStamp stamp = StampDuty::forInstalmentRow(bill, lines, row);
        if (stamp.computed)
            total = total + stamp.duty();
        else
            ++notComputed;
        dueDates.append(lines.value(row, QStringLiteral("fecha_venc")).toDate());
    }
    QString text;
    if (count > 0) {
        text = QStringLiteral("Timbre total: %1 €").arg(total.toString(2));
        if (notComputed > 0)
            text += QStringLiteral(" (sin calcular en %1 %2)").arg(notComputed).arg(notComputed == 1 ? QStringLiteral("efecto") : QStringLiteral("efectos"));
    }
    m_stampTotal->setText(text);
    // The warning is judged from the due dates of all the rows shown, whether their stamps were
    // computed or not.
    const SplitDebtWarning warning = SplitDebtWarning::forDueDates(dueDates);
    m_closeDueDates->setText(warning.message);
    m_closeDueDates->setVisible(warning.warn);
}

BillsPage::~BillsPage() = default;

// A spoiled form is printed again alone: the clerk unticks the others.
void BillsPage::setupPrintMarks()
{
    // Each entry becomes a tool button with its own page action, and marked is copied out so that
    // each lambda captures it by value.
    auto *row = new QHBoxLayout;
    const struct
    {
        const char *action;
        const char *button;
        QString text;
        bool marked;
    } marks[] = {
        {"MarcarTodos", "cxButtonMarcarTodos", QStringLiteral("Marcar to&dos"), true},
        {"MarcarNinguno", "cxButtonMarcarNinguno", QStringLiteral("&Quitar las marcas"), false},
    };
    for (const auto &mark : marks) {
        auto *button = new QToolButton(ui->cxGroupBox4);
        button->setObjectName(QString::fromLatin1(mark.button));
        const bool marked = mark.marked;
        addPageAction(QString::fromLatin1(mark.action), mark.text, [this, marked] { markAllForPrinting(marked); }, button);
        row->addWidget(button);
        // Index 0 is "mark all" and index 1 is "clear marks"; setEditMode looks them up by these
        // positions.
        m_markButtons.append(button);
    }
    row->addStretch();
    ui->cxGroupBox4Layout->insertLayout(0, row);
}

void BillsPage::markAllForPrinting(bool marked)
{
    Dataset *lines = dm->DataSourceVencimiento->dataset();
    // With no instalments shown, there is nothing to mark and no reread.
    if (!lines->isActive() || lines->recordCount() == 0)
        return;
    try {
        BillInstalments::markForPrinting(*dm->TempQueries, dm->ADOTableLetracodigo->value(), marked);
    } catch (const DatabaseError &error) {
        ShowErrorMessage(QStringLiteral("No se pudieron marcar los vencimientos. ") + error.message());
    }
    // The dataset is reopened even after a failure, so the grid shows the marks that are actually
    // stored.
    lines->close();
    lines->open();
}

void BillsPage::setupPrintMenu()
{
    Letraspopprint = new QMenu(this);
    Letraspopprint->setObjectName(QStringLiteral("Letraspopprint"));
    const struct
    {
        const char *name;
        QString text;
        FormPrinting::Destination destination;
    } items[] = {
        {"Impresora1", QStringLiteral("&Impresora"), FormPrinting::Printer},
        {"Vistaprevia1", QStringLiteral("&Vista previa"), FormPrinting::Screen},
        {"PDF1", QStringLiteral("&PDF..."), FormPrinting::PdfFile},
    };
    for (const auto &item : items) {
        QAction *action = Letraspopprint->addAction(item.text);
        action->setObjectName(QString::fromLatin1(item.name));
        const FormPrinting::Destination destination = item.destination;
        connect(action, &QAction::triggered, this, [this, destination] {
            // The bill code is read when the item is triggered, not when the menu is built.
            runGuarded([this, destination] { m_printing->PrintLetras(destination, billCode()); });
        });
    }
}

// The bills page has no bills grid; the instalment grid is left alone.
void BillsPage::setEditMode(bool editing)
{
    // Each control is enabled from the edit flag and from whether the bills dataset is open and
    // has rows, per its ControlSide.
    const DatasetFacts f = factsOf(dm->DataSourceLetra);
    const auto &p = *ui;
    applyEditMode(editing, f.open, f.rows,
                  {{p.cxGBLetra, ControlSide::Editing},
                   {p.cxButtonLetrasAnteriores, ControlSide::NewRecord},
                   {p.cxButtonEditLetra, ControlSide::CurrentRecord},
                   {p.cxButtonDelLetra, ControlSide::CurrentRecord},
                   {p.cxButtonAddLetra, ControlSide::NewRecord},
                   {p.cxButtonSaveLetra, ControlSide::Editing},
                   {p.cxButtonCancelLetra, ControlSide::Editing},
                   {p.cxButtonImprimir, ControlSide::CurrentRecord},
                   {p.cxButtonGenerateVencimientos, ControlSide::CurrentRecord},
                   {m_markButtons.value(0), ControlSide::CurrentRecord},
                   {m_markButtons.value(1), ControlSide::CurrentRecord}});
}

// A new bill proposes the company and currency of the last bill saved; with
// no company remembered, the companies page's current company.
RecordPage BillsPage::records()
{
    return {dm->DataSourceLetra, [this](bool editing) { setEditMode(editing); },
            ui->cxDBLookupComboBoxCliente, letraMessages, [this](Dataset &) {
                const QString company = ReadRegistryString(BillDefaults::LastCompanySetting, QString());
                if (!company.isEmpty()) {
                    // This is the company number text that copyCompany stored on the last save.
                    dm->ADOTableLetracod_empresa->setValue(company);
                } else {
                    Dataset &companies = *dm->DataSourceEmpresa->dataset();
                    if (companies.recordCount() > 0) {
                        // A companies dataset sitting past its end is moved to its first row
                        // before its code is read.
                        if (companies.eof())
                            companies.first();
                        dm->ADOTableLetracod_empresa->setValue(companies.fieldValue(QStringLiteral("codigo")));
                    }
                }
                // "EUR" is proposed when no currency has been remembered yet.
                dm->ADOTableLetracod_moneda->setValue(ReadRegistryString(BillDefaults::LastCurrencySetting, QStringLiteral("EUR")));
                // A new bill starts with periodicity 1 and a single instalment.
                dm->ADOTableLetraperiodic->setValue(1);
                dm->ADOTableLetran_venc->setValue(1);
            }};
}

void BillsPage::showAccountCheck()
{
    const Dataset &bill = *dm->ADOTableLetra;
    QString message;
    // With no current row, the label is cleared.
    if (bill.isActive() && bill.currentRow() >= 0) {
        const auto part = [&bill](const char *name) { return bill.fieldValue(QString::fromLatin1(name)).toString(); };
        message = BankAccount(part("cod_banco_cliente"), part("cod_sucursal_cliente"), part("dc_cliente"),
                              part("numero_cuenta_cliente"))
                      .check()
                      .message;
    }
    ui->labelCuentaLetra->setText(message);
}

QString BillsPage::billCode() const
{
    // Reads the bound editor's text rather than the field value.
    return ui->cxDBTextEditCodigoLetra->text();
}

void BillsPage::browse() { setEditMode(false); }
bool BillsPage::hasPendingChange() const { return dm->ADOTableLetra->isEditing(); }

QList<Dataset *> BillsPage::shownDatasets() const
{
    return {dm->ADOTableLetra, dm->ADOTableLineaLetra, dm->ADOTableCliente, dm->ADOTableEmpresa, dm->ADOTableMoneda};
}

void BillsPage::add() { addRecord(records()); }
void BillsPage::edit() { editRecord(records()); }
void BillsPage::cancel() { cancelRecord(records()); }

// The whole save runs, its checks and messages included; a failure leaves
// the bill pending.
void BillsPage::save()
{
    // Declared outside the try so that the question after it can still see the result.
    bool outOfStep = false;
    try {
        Dataset &bill = *dm->ADOTableLetra;
        // Nothing is pending, so only the controls are brought back to browsing.
        if (!bill.isEditing()) {
            setEditMode(false);
            return;
        }
        // A date editor keeps a text that is no date for correction while the
        // field holds the date from before: saving would store that one unseen.
        for (DBDateEdit *date : {ui->cxDBDateEditLibramiento, ui->cxDBDateEditPrimerVencimiento, ui->cxDBDateEditAcepto}) {
            if (date->hasInvalidText()) {
                ShowInfoMessage(date->problem());
                date->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        // The editor keeps showing text that is no amount while the field
        // holds the amount from before: saving would store that one unseen.
        if (ui->cxDBTextEditImporte->hasInvalidText()) {
            ShowInfoMessage(QStringLiteral("El importe no es válido."));
            return;
        }
        const QVariant count = bill.fieldValue(QStringLiteral("n_venc"));
        // A null count passes here; generating rejects it later because it reads as 0.
        if (!count.isNull() && !isAcceptedInstalmentCount(count.toInt())) {
            ShowInfoMessage(InstalmentCountOutOfRange);
            return;
        }
        // The check uses what the two combo boxes display, not the stored codes.
        if (ui->cxDBLookupComboBoxCliente->displayText().isEmpty()
            || ui->cxDBLookupComboBoxEmpresa->displayText().isEmpty()) {
            ShowInfoMessage(QStringLiteral(
                "Usted debe al menos especificar los datos del cliente y la empresa para guardar la letra"));
            return;
        }
        // A schedule written from the bill's former amount or dates would
        // print figures that disagree with the bill's amount in words.
        outOfStep = bill.state() == Dataset::State::Edit
            && dm->DataSourceVencimiento->dataset()->recordCount() > 0 && !(scheduleTerms() == m_termsBeforeEdit);
        // outOfStep is computed above before post, because post ends the Edit state it tests; new
        // bills never ask. Every check runs before take, so a rejected save copies nothing.
        BillSnapshot::take(*dm, bill);
        bill.post();
        setEditMode(false);
    } catch (const RowConflict &conflict) {
        ShowErrorMessage(conflict.message());
        setEditMode(false);
        return;
    } catch (const std::exception &error) {
        ShowErrorMessage(letraMessages.saveFailed + QString::fromUtf8(error.what()));
        return;
    }
    // Asked only once the post has succeeded; the false argument skips the replacement question,
    // since this one already covers it.
    if (outOfStep && ConfirmMessage(ScheduleOutOfStep))
        generateInstalments(false);
}

// The instalments and the bill go together or not at all: a failure anywhere
// leaves both as they were.
void BillsPage::remove()
{
    if (!ConfirmMessage(letraMessages.removeQuestion))
        return;
    Dataset &bill = *dm->ADOTableLetra;
    bool removed = false;
    try {
        // Without commit, leaving this scope through an exception undoes both deletes together.
        WriteTransaction transaction(dm->connection());
        // The instalments are deleted only when the grid shows some.
        if (dm->DataSourceVencimiento->dataset()->recordCount() > 0)
            BillInstalments::remove(*dm->TempQueries, dm->ADOTableLetracodigo->value());
        bill.remove();
        // Marks that the page already dropped the bill, so the handler below rereads the bills to
        // bring it back.
        removed = true;
        transaction.commit();
    } catch (const RowConflict &conflict) {
        // The bill was read again inside the transaction, before its
        // instalments came back with the rollback.
        bill.refresh();
        ShowErrorMessage(conflict.message());
    } catch (const std::exception &) {
        // A bill dropped from the page but not from the file comes back.
        if (removed) {
            bill.close();
            bill.open();
        }
        ShowErrorMessage(letraMessages.removeFailed);
    }
    // Controls are refreshed on every path, success and failure alike.
    setEditMode(false);
}

// Leaving the page with a bill pending runs the whole save on Yes, and drops
// the change otherwise.
void BillsPage::leave()
{
    // With nothing pending, the page is left without a question.
    if (!dm->ADOTableLetra->isEditing())
        return;
    if (ConfirmMessage(letraMessages.leaveQuestion))
        save();
    else
        cancel();
}

// The old schedule is deleted and the new one written in one transaction: a
// failure anywhere leaves the bill with the schedule it had, never with half
// of one, nor with two schedules side by side, even when another clerk
// generates the same bill's schedule at the same moment.
void BillsPage::generateInstalments()
{
    // The button path asks before replacing an existing schedule.
    generateInstalments(true);
}

void BillsPage::generateInstalments(bool askBeforeReplacing)
{
    const auto &p = *ui;
    Dataset *bill = dm->DataSourceLetra->dataset();
    Dataset *lines = dm->DataSourceVencimiento->dataset();

    // The schedule is built from stored field values, so a pending change has to be saved or
    // cancelled first.
    if (bill->isEditing()) {
        ShowInfoMessage(QStringLiteral("Usted debe guardar o cancelar los cambios sobre la letra actual primeramente."));
        return;
    }
    const std::pair<QString, QString> entries[] = {
        {p.cxDBLookupComboBoxPeriodicidad->displayText(),
         QStringLiteral("Usted debe especificar primeramente la periodicidad")},
        {p.cxDBTextEditNumeroDeVencimientos->displayText(),
         QStringLiteral("Usted debe especificar primeramente el número de vencimientos")},
        {p.cxDBTextEditImporte->displayText(),
         QStringLiteral("Usted debe especificar primeramente el importe")},
        {p.cxDBDateEditPrimerVencimiento->displayText(),
         QStringLiteral("Usted debe especificar primeramente la fecha del primer vencimiento")},
        {p.cxDBDateEditAcepto->displayText(),
         QStringLiteral("Usted debe especificar primeramente la fecha de aceptación")},
    };
    // trimBlanksAndControls makes a text of blanks or control characters count as missing.
    for (const auto &[text, message] : entries) {
        if (trimBlanksAndControls(text).isEmpty()) {
            ShowInfoMessage(message);
            return;
        }
    }

    // A count stored before it was checked on saving still writes nothing.
    const int count = bill->fieldValue(QStringLiteral("n_venc")).toInt();
    // A count of 0, e.g. from a null n_venc, also stops here.
    if (!isAcceptedInstalmentCount(count)) {
        ShowInfoMessage(InstalmentCountOutOfRange);
        return;
    }
    // For example, 120 instalments need a Yes; declining writes nothing.
    if (count > InstalmentsWithoutQuestion
        && !ConfirmMessage(QStringLiteral("Se van a generar %1 vencimientos. ¿Desea continuar?").arg(count)))
        return;

    // replacing reflects the rows shown before the transaction; clearForNewSchedule deletes
    // whatever is stored either way.
    const bool replacing = lines->recordCount() > 0;
    if (replacing && askBeforeReplacing
        && !ConfirmMessage(QStringLiteral("Usted ya generó previamente vencimientos para la letra seleccionada. "
                                          "Si elige generarlos nuevamente los anteriores serán eliminados. "
                                          "¿Desea generar los vencimientos?")))
        return;

    // Every input is read before the transaction so that the rows written match the fields checked
    // above.
    const QVariant letra = bill->fieldValue(QStringLiteral("codigo"));
    const QDateTime acceptance = bill->fieldValue(QStringLiteral("fecha_acepto")).toDateTime();
    const QList<InstalmentSchedule::Instalment> schedule = InstalmentSchedule::instalments(
        acceptance, bill->fieldValue(QStringLiteral("fecha_venc")).toDateTime(),
        bill->fieldValue(QStringLiteral("periodic")).toInt(), count);
    const QVariant amount = bill->fieldValue(QStringLiteral("imp_venc"));

    // Whatever happens, the grid shows what the table holds afterwards.
    DBGrid *grid = p.cxGridVencimientos;
    // Closing and reopening the dataset makes the grid show what the table holds after a failure.
    const auto reread = [lines, grid] {
        lines->close();
        lines->open();
        grid->viewport()->update();
    };
    QString failure;
    bool billGone = false;
    try {
        // The inner try turns a missing bill or a failed delete into a failure text that skips
        // writing. A busy database goes to the outer handler so its message is shown.
        WriteTransaction transaction(dm->connection());
        try {
            BillInstalments::clearForNewSchedule(*dm->TempQueries, letra);
        } catch (const RowConflict &conflict) {
            failure = conflict.message();
            billGone = true;
        } catch (const DatabaseBusy &) {
            // On a server the bill's row, not the file, is what another
            // clerk holds: told below as busy, like a busy file.
            throw;
        } catch (const DatabaseError &) {
            // The text tells whether old instalments were there to remove.
            failure = replacing ? InstalmentsNotRemoved : GenerationFailed;
        }
        if (failure.isEmpty()) {
            // The grid's source and the stamp hold are restored when this block ends, a throwing
            // write included, before any outer handler runs.
            const DetachedGrid detached(grid);
            const QScopedValueRollback heldStampDuty(m_holdStampDuty, true);
            // The rows are reread inside the transaction, after the delete, so the write appends
            // to an empty set.
            lines->close();
            lines->open();
            BillInstalments::write(*lines, letra, amount, schedule, acceptance);
            // Commit only comes after every row is stored; an exception before it leaves the old
            // schedule in place.
            transaction.commit();
        }
    } catch (const DatabaseBusy &busy) {
        // The busy message is appended to the generic failure text.
        failure = GenerationFailed + u' ' + busy.message();
    } catch (const DatabaseError &) {
        failure = GenerationFailed;
    } catch (...) {
        // Any other exception still rereads the rows before it propagates.
        reread();
        throw;
    }
    if (failure.isEmpty()) {
        // With the hold lifted, the total is recomputed once for the whole new schedule.
        showStampDuty();
        grid->viewport()->update();
        return;
    }
    ShowInfoMessage(failure);
    // A bill that is no longer stored is refreshed; otherwise the instalment rows are reread.
    if (billGone)
        bill->refresh();
    else
        reread();
}

// The picker moves the bills dataset itself; a pick that is not accepted goes
// back to the bill shown before.
void BillsPage::selectEarlierBill()
{
    TfrmSelectLetra picker(dm);
    // The bookmark is taken before Execute, while the bill shown is still current.
    HeldBookmark shown(dm->DataSourceLetra->dataset());
    if (!picker.Execute())
        shown.goBack();
}

void BillsPage::showPrintMenu()
{
    // The menu opens at the mouse pointer rather than under the button.
    Letraspopprint->popup(QCursor::pos());
}
