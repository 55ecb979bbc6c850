/*
 * Drives the portfolio page. The date, company, client, currency and unprinted controls make a
 * PortfolioFilter for the PortfolioModel shown in the grid, and after each change both totals
 * labels are rewritten. While the code itself sets those controls, m_filling is true, so their
 * change signals do not reload the model once per control; the caller then applies the filter
 * once. Printing sends the chosen instalments to BatchPrinting and, on success, drops the choice
 * and reads the rows again. The listing and the CSV export take every shown row in its order.
 */
#include "bills/PortfolioPage.h"

#include "bills/PortfolioCsv.h"
#include "bills/PortfolioListing.h"
#include "bills/PortfolioModel.h"
#include "data/UdataModule.h"
#include "dataset/DatabaseError.h"
#include "dataset/SpanishLocale.h"
#include "dataset/SqlErrorText.h"
#include "pagekit/GeneralErrorHandler.h"
#include "pagekit/Utils.h"
#include "printing/BatchPrinting.h"
#include "printing/FormPrinting.h"
#include "ui_PortfolioPage.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

// Adds the counts of all currencies into one figure but lists one sum per currency, since amounts
// in different currencies are not added. Two currencies with 2 and 1 instalments give "Mostrados:
// 3 efectos · <sum> · <sum>". An empty list gives "Mostrados: 0 efectos" with no sums.
QString totalsText(const QString &caption, const QList<PortfolioModel::CurrencyTotal> &totals)
{
    int count = 0;
    QStringList sums;
    for (const PortfolioModel::CurrencyTotal &total : totals) {
        count += total.count;
        sums << PortfolioModel::amountText(total.sum, total.symbol);
    }
    QString text = QStringLiteral("%1: %2 %3").arg(caption, QString::number(count),
                                                    count == 1 ? QStringLiteral("efecto") : QStringLiteral("efectos"));
    if (!sums.isEmpty())
        text += QStringLiteral(" · ") + sums.join(QStringLiteral(" · "));
    return text;
}

// The proposed file name, placed in the user's documents folder.
QString documentsPath(const QString &fileName)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(fileName);
}

} // namespace

PortfolioPage::PortfolioPage(TDataModule2 *dataModule, FormPrinting *printing, std::function<void(qint64)> openBill,
                             QWidget *parent)
    : Page(parent)
    , ui(std::make_unique<Ui::pageCartera>())
    , dm(dataModule)
    , m_printing(printing)
    , m_openBill(std::move(openBill))
    , m_model(new PortfolioModel(dataModule->connection(), this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("pageCartera"));
    ui->gridCartera->setModel(m_model);
    ui->gridCartera->sortByColumn(PortfolioModel::DueDate, Qt::AscendingOrder);
    ui->gridCartera->horizontalHeader()->setStretchLastSection(true);
    ui->gridCartera->verticalHeader()->setDefaultSectionSize(ui->gridCartera->fontMetrics().height() + 6);
    ui->gridCartera->verticalHeader()->hide();

    addPageAction(QStringLiteral("EsteMesCartera"), QStringLiteral("Este me&s"),
                  [this] { showMonth(QDate::currentDate()); }, ui->buttonEsteMes);
    addPageAction(QStringLiteral("MesSiguienteCartera"), QStringLiteral("Mes si&guiente"),
                  [this] { showMonth(QDate::currentDate().addMonths(1)); }, ui->buttonMesSiguiente);
    addPageAction(QStringLiteral("MarcarTodosCartera"), QStringLiteral("&Marcar todos"), [this] { m_model->chooseAll(true); },
                  ui->buttonMarcarTodos);
    addPageAction(QStringLiteral("DesmarcarTodosCartera"), QStringLiteral("Desm&arcar todos"),
                  [this] { m_model->chooseAll(false); }, ui->buttonDesmarcarTodos);

    // The print button pops its menu at once. If the action fires without the button, its handler
    // pops the same menu at the mouse pointer. The three entries differ only in the destination
    // given to printChosen.
    auto *printMenu = new QMenu(this);
    printMenu->addAction(addPageAction(QStringLiteral("PrintCarteraImpresora"), QStringLiteral("Impresora"),
                                       [this] { printChosen(FormPrinting::Printer); }));
    printMenu->addAction(addPageAction(QStringLiteral("PrintCarteraPantalla"), QStringLiteral("Vista previa"),
                                       [this] { printChosen(FormPrinting::Screen); }));
    printMenu->addAction(addPageAction(QStringLiteral("PrintCarteraPdf"), QStringLiteral("Archivo PDF..."),
                                       [this] { printChosen(FormPrinting::PdfFile); }));
    QAction *print = addPageAction(QStringLiteral("ImprimirCartera"), QStringLiteral("&Imprimir seleccionados"),
                                   [this, printMenu] { printMenu->popup(QCursor::pos()); }, ui->buttonImprimir);
    print->setMenu(printMenu);
    ui->buttonImprimir->setPopupMode(QToolButton::InstantPopup);

    auto *listingMenu = new QMenu(this);
    listingMenu->addAction(addPageAction(QStringLiteral("ListadoCarteraPantalla"), QStringLiteral("Vista previa"),
                                         [this] { showListing(); }));
    listingMenu->addAction(addPageAction(QStringLiteral("ListadoCarteraPdf"), QStringLiteral("Archivo PDF..."),
                                         [this] { saveListing(); }));
    QAction *listing = addPageAction(QStringLiteral("ListadoCartera"), QStringLiteral("&Listado"),
                                     [this, listingMenu] { listingMenu->popup(QCursor::pos()); }, ui->buttonListado);
    listing->setMenu(listingMenu);
    ui->buttonListado->setPopupMode(QToolButton::InstantPopup);
    addPageAction(QStringLiteral("ExportarCartera"), QStringLiteral("E&xportar..."), [this] { exportCsv(); },
                  ui->buttonExportar);

    // Every filter control reloads through this one handler, which is skipped while m_filling is
    // set. The reload runs inside runGuarded, as the other handlers do.
    const auto filterChanged = [this] {
        if (!m_filling)
            runGuarded([this] { applyFilter(); });
    };
    connect(ui->dateDesde, &QDateEdit::dateChanged, this, filterChanged);
    connect(ui->dateHasta, &QDateEdit::dateChanged, this, filterChanged);
    for (QComboBox *combo : {ui->comboEmpresa, ui->comboCliente, ui->comboMoneda})
        connect(combo, &QComboBox::currentIndexChanged, this, filterChanged);
    connect(ui->radioNoImpresos, &QRadioButton::toggled, this, filterChanged);
    // A change of choice only rewrites the totals; the rows themselves need no reload.
    connect(m_model, &PortfolioModel::chosenChanged, this, [this] { runGuarded([this] { showTotals(); }); });
    // rowAt can throw DatabaseError, so the lookup sits inside runGuarded. openBill receives the
    // bill of the instalment clicked.
    connect(ui->gridCartera, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        runGuarded([this, index] { m_openBill(m_model->rowAt(index.row()).key.bill); });
    });

    // Starts on the current month, from its first to its last day. m_filling keeps the two setDate
    // calls from loading the model here; rows are first read when browse applies the filter.
    m_filling = true;
    const QDate today = QDate::currentDate();
    ui->dateDesde->setDate(QDate(today.year(), today.month(), 1));
    ui->dateHasta->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    m_filling = false;
}

PortfolioPage::~PortfolioPage() = default;

// The first item is allText with no data. Then comes one item per result row, with column 1,
// trimmed, as its text and column 0 as its data. The old choice is found again by its data, or the
// first item is chosen when it has gone. Clearing and adding emit currentIndexChanged, so callers
// set m_filling first. A failed query throws DatabaseError and leaves only the first item.
void PortfolioPage::fillCombo(QComboBox *combo, const QString &allText, const QString &statement)
{
    const QVariant current = combo->currentData();
    combo->clear();
    combo->addItem(allText);
    QSqlQuery query(dm->connection());
    if (!query.exec(statement))
        throw DatabaseError(sqlErrorText(query.lastError()));
    while (query.next())
        combo->addItem(query.value(1).toString().trimmed(), query.value(0));
    const int found = current.isValid() ? combo->findData(current) : -1;
    combo->setCurrentIndex(found < 0 ? 0 : found);
}

// The flag is reset before rethrowing, or every later filter change would be ignored. Only after
// all three lists are filled is the filter applied, once.
void PortfolioPage::browse()
{
    m_filling = true;
    try {
        fillCombo(ui->comboEmpresa, QStringLiteral("(todas)"), QStringLiteral("SELECT codigo, nombre FROM empresas ORDER BY nombre"));
        fillCombo(ui->comboCliente, QStringLiteral("(todos)"),
                  QStringLiteral("SELECT codigo, TRIM(COALESCE(nombre, '') || ' ' || COALESCE(apellidos, ''))"
                                 " FROM clientes ORDER BY 2"));
        fillCombo(ui->comboMoneda, QStringLiteral("(todas)"), QStringLiteral("SELECT codigo, codigo FROM monedas ORDER BY codigo"));
    } catch (...) {
        m_filling = false;
        throw;
    }
    m_filling = false;
    applyFilter();
}

// Both dates change under m_filling, so the model reloads once rather than after each date. A day
// in a 30-day month gives the 1st to the 30th.
void PortfolioPage::showMonth(const QDate &day)
{
    m_filling = true;
    ui->dateDesde->setDate(QDate(day.year(), day.month(), 1));
    ui->dateHasta->setDate(QDate(day.year(), day.month(), day.daysInMonth()));
    m_filling = false;
    applyFilter();
}

// When an all item is chosen, company and client are an invalid QVariant, and currency is the
// empty string made from one.
PortfolioFilter PortfolioPage::currentFilter() const
{
    PortfolioFilter filter;
    filter.from = ui->dateDesde->date();
    filter.to = ui->dateHasta->date();
    filter.company = ui->comboEmpresa->currentData();
    filter.client = ui->comboCliente->currentData();
    filter.currency = ui->comboMoneda->currentData().toString();
    filter.onlyUnprinted = ui->radioNoImpresos->isChecked();
    return filter;
}

void PortfolioPage::applyFilter()
{
    m_model->setFilter(currentFilter());
    showTotals();
}

void PortfolioPage::showTotals()
{
    ui->labelTotalMostrado->setText(totalsText(QStringLiteral("Mostrados"), m_model->shownTotals()));
    ui->labelTotalSeleccionado->setText(totalsText(QStringLiteral("Seleccionados"), m_model->chosenTotals()));
}

// Only when print returns true are the choices forgotten and the rows read again. This keeps the
// printed dates current and, with the unprinted filter on, drops the printed rows. Otherwise the
// choice stays for another try.
void PortfolioPage::printChosen(int destination)
{
    BatchPrinting batch(dm, *m_printing);
    if (batch.print(destination, m_model->chosen())) {
        m_model->chooseAll(false);
        applyFilter();
    }
}

// Index 0 is the all item, so a company name appears only when one is picked.
QString PortfolioPage::companyText() const
{
    return ui->comboEmpresa->currentIndex() > 0 ? ui->comboEmpresa->currentText() : QStringLiteral("Todas las empresas");
}

// The company is left out because companyText goes to the listing on its own. Client and currency
// appear only when picked, and the printed state always closes the text.
QString PortfolioPage::filterText() const
{
    QStringList parts;
    parts << QStringLiteral("Vencimientos del %1 al %2")
                 .arg(ui->dateDesde->date().toString(SpanishDateFormat), ui->dateHasta->date().toString(SpanishDateFormat));
    if (ui->comboCliente->currentIndex() > 0)
        parts << QStringLiteral("cliente: %1").arg(ui->comboCliente->currentText());
    if (ui->comboMoneda->currentIndex() > 0)
        parts << QStringLiteral("moneda: %1").arg(ui->comboMoneda->currentText());
    parts << (ui->radioNoImpresos->isChecked() ? QStringLiteral("solo no impresos") : QStringLiteral("impresos y no impresos"));
    return parts.join(QStringLiteral(", "));
}

QString PortfolioPage::monthTag() const
{
    return ui->dateDesde->date().toString(QStringLiteral("yyyy-MM"));
}

// The listing is built once and captured by reference. This holds because exec is modal and
// returns before listing goes out of scope, while paintRequested may arrive several times.
void PortfolioPage::showListing()
{
    const PortfolioListing listing(companyText(), filterText(), m_model->allRows());
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("previewListadoCartera"));
    preview.setWindowTitle(QStringLiteral("Listado de la cartera"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&listing](QPrinter *target) { listing.paint(*target); });
    preview.exec();
}

// An empty name writes nothing. A name without a suffix gets ".pdf"; a name with any other suffix
// is kept as given.
void PortfolioPage::saveListing()
{
    const QString fileName = AskSaveFileName(QStringLiteral("Guardar el listado de la cartera"),
                                             documentsPath(QStringLiteral("listado-cartera-%1.pdf").arg(monthTag())),
                                             QStringLiteral("Documentos PDF (*.pdf)"));
    if (fileName.isEmpty())
        return;
    PortfolioListing(companyText(), filterText(), m_model->allRows())
        .writePdf(QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".pdf") : fileName);
}

// Follows the same rules as saveListing, with ".csv" as the suffix added.
void PortfolioPage::exportCsv()
{
    const QString fileName = AskSaveFileName(QStringLiteral("Exportar la cartera"),
                                             documentsPath(QStringLiteral("cartera-%1.csv").arg(monthTag())),
                                             QStringLiteral("Archivos CSV (*.csv)"));
    if (fileName.isEmpty())
        return;
    PortfolioCsv::write(QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".csv") : fileName,
                        m_model->allRows());
}
