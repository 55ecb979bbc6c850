/*
 * Builds the main window on one shared data module. setupPages creates the seven pages, adds each
 * as a tab with a Go action and a menu entry, and connects every handler through connectHandler,
 * which runs it inside runGuarded. m_pages holds the pages in tab order and m_shownPage indexes
 * the active one. showPage, onPageChanged and closeEvent keep that index in step with the tab
 * widget and call leave on the page being left, while m_switchingPage stops onPageChanged from
 * treating a tab change made by code as a user choice. The remaining handlers are one-line
 * forwards to the page that does the work.
 */
#include "app/UVisual.h"

#include "app/ProductWebPage.h"
#include "app/ProgramVersion.h"
#include "app/ReportDialogRouting.h"
#include "app/ServerCopyCommand.h"
#include "app/UAcercade.h"
#include "bills/BillsPage.h"
#include "bills/PortfolioPage.h"
#include "data/DatabaseBackup.h"
#include "data/DatabaseRestore.h"
#include "data/UdataModule.h"
#include "dataset/DatabaseError.h"
#include "dataset/Table.h"
#include "dbwidgets/DBGrid.h"
#include "pagekit/GeneralErrorHandler.h"
#include "pagekit/Utils.h"
#include "printing/FormPrinting.h"
#include "printing/FormatsPage.h"
#include "reference/BanksPage.h"
#include "reference/ClientsPage.h"
#include "reference/CompaniesPage.h"
#include "reference/CurrenciesPage.h"
#include "ui_TfrmVestamar.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>

TfrmVestamar::TfrmVestamar(TDataModule2 *dataModule, QWidget *parent)
    : QMainWindow(parent), dm(dataModule), ui(std::make_unique<Ui::TfrmVestamar>())
{
    // The generated form comes first because setupPages and setupViewMenu use its widgets.
    // FormCreate comes last because it navigates between pages that only exist once setupPages has
    // run.
    ui->setupUi(this);
    routeReportDialogs();
    setupPages();
    setupViewMenu();
    FormCreate();
}

TfrmVestamar::~TfrmVestamar() = default;

void TfrmVestamar::FormCreate()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Showing the companies page at construction moves m_shownPage from -1 to 0, so a page is
    // always active once the window is built.
    GoEmpresaExecute();
    setWindowTitle(QStringLiteral("Vestamar v%1").arg(programVersion()));
}

// One row per page: its tab, its Go action on the toolbar and its entry in the
// "Ir a" menu. The order of the rows is the order of the tabs.
void TfrmVestamar::setupPages()
{
    // The printing object is parented to the window. The pages are created without a parent and
    // are reparented into the tab widget by addTab.
    m_printing = new FormPrinting(dm, this);
    m_companies = new CompaniesPage(dm);
    m_clients = new ClientsPage(dm);
    m_banks = new BanksPage(dm);
    m_currencies = new CurrenciesPage(dm);
    m_bills = new BillsPage(dm, m_printing);
    // The formats page reads the bills page's current code each time it calls this, not once at
    // construction.
    m_formats = new FormatsPage(dm, m_printing, [this] { return m_bills->billCode(); });
    // The bills table is moved to the chosen bill before the bills page is shown; a bill that no
    // longer exists throws instead of switching pages.
    m_portfolio = new PortfolioPage(dm, m_printing, [this](qint64 bill) {
        if (!dm->ADOTableLetra->locateKey(bill))
            throw DatabaseError(QStringLiteral("La letra %1 ya no existe.").arg(bill));
        GoVestamarExecute();
    });

    const struct
    {
        Page *page;
        QString caption;
        Handler go;
        QString goName;
        QString goText;
        QStyle::StandardPixmap icon;
        QAction *menuEntry;
        Handler menuHandler;
    } rows[] = {
        {m_companies, QStringLiteral("Empresas"), &TfrmVestamar::GoEmpresaExecute, QStringLiteral("GoEmpresa"),
         QStringLiteral("Empresas"), QStyle::SP_ComputerIcon, ui->dxBarButton8, &TfrmVestamar::dxBarButton8Click},
        {m_clients, QStringLiteral("Clientes"), &TfrmVestamar::GoClienteExecute, QStringLiteral("GoCliente"),
         QStringLiteral("Clientes"), QStyle::SP_DirHomeIcon, ui->Clientes1, &TfrmVestamar::Clientes1Click},
        {m_banks, QStringLiteral("Bancos y sucursales"), &TfrmVestamar::GoBancoExecute, QStringLiteral("GoBanco"),
         QStringLiteral("Bancos"), QStyle::SP_DriveNetIcon, ui->Bancos1, &TfrmVestamar::Bancos1Click},
        {m_currencies, QStringLiteral("Monedas"), &TfrmVestamar::GoMonedaExecute, QStringLiteral("GoMoneda"),
         QStringLiteral("Monedas"), QStyle::SP_DialogYesButton, ui->Monedas1, &TfrmVestamar::Monedas1Click},
        {m_bills, QStringLiteral("Letras"), &TfrmVestamar::GoVestamarExecute, QStringLiteral("GoVestamar"),
         QStringLiteral("Letras"), QStyle::SP_FileDialogDetailedView, ui->Letras1, &TfrmVestamar::Letras1Click},
        {m_formats, QStringLiteral("Formatos de impresión"), &TfrmVestamar::GoConfiguracionLetrasExecute,
         QStringLiteral("GoConfiguracionLetras"), QStringLiteral("Formatos"), QStyle::SP_FileDialogListView,
         ui->Formatos1, &TfrmVestamar::Formatos1Click},
        {m_portfolio, QStringLiteral("Cartera"), &TfrmVestamar::GoCarteraExecute, QStringLiteral("GoCartera"),
         QStringLiteral("Cartera"), QStyle::SP_FileDialogContentsView, ui->Cartera1, &TfrmVestamar::Cartera1Click},
    };
    // Pages are appended to m_pages in the same order as the tabs, so a tab index is also an index
    // into m_pages; MyPageControlChange and showPage depend on this.
    for (const auto &row : rows) {
        ui->MyPageControl->addTab(row.page, row.caption);
        m_pages.append(row.page);
        auto *go = new QAction(row.goText, this);
        go->setObjectName(row.goName);
        go->setIcon(style()->standardIcon(row.icon));
        addAction(go);
        connectHandler(go, row.go);
        ui->MainActionList->addAction(go);
        connectHandler(row.menuEntry, row.menuHandler);
    }
    connectHandler(ui->CopiaSeguridad1, &TfrmVestamar::CopiaSeguridad1Click);
    connectHandler(ui->RestaurarCopia1, &TfrmVestamar::RestaurarCopia1Click);
    connectHandler(ui->CopiarDatosServidor1, &TfrmVestamar::CopiarDatosServidor1Click);
    // The server-copy entry is enabled only when ServerCopyCommand::isAvailable allows it for this
    // connection.
    ui->CopiarDatosServidor1->setEnabled(ServerCopyCommand::isAvailable(dm->connection()));
    connectHandler(ui->Salir1, &TfrmVestamar::Salir1Click);
    connectHandler(ui->Acercade1, &TfrmVestamar::Acercade1Click);
    connectHandler(ui->dxBarButton11, &TfrmVestamar::dxBarButton11Click);

    // A click on another row of a grid posts the pending change first; when
    // that fails the grid stays where it was and the user is told why.
    for (DBGrid *grid : findChildren<DBGrid *>()) {
        connect(grid, &DBGrid::moveFailed, this, [] {
            ShowErrorMessage(QStringLiteral("No se pudo cambiar de registro: los cambios pendientes no se pudieron guardar."));
        });
    }

    // The tab signal is connected only after all tabs exist, so the tab changes caused by adding
    // them are not handled as user choices.
    connect(ui->MyPageControl, &QTabWidget::currentChanged, this, &TfrmVestamar::onPageChanged);
}

void TfrmVestamar::setupViewMenu()
{
    auto *view = new QMenu(QStringLiteral("&Ver"), this);
    view->setObjectName(QStringLiteral("Ver1"));
    auto *refresh = new QAction(QStringLiteral("&Actualizar"), this);
    refresh->setObjectName(QStringLiteral("Actualizar1"));
    // F5 is what "Actualizar" answers to everywhere; "Ir a → Monedas" took F9
    // in exchange.
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // With a window context, F5 works wherever the focus is inside the main window.
    refresh->setShortcutContext(Qt::WindowShortcut);
    view->addAction(refresh);
    // The view menu is placed just before the Help menu.
    menuBar()->insertMenu(ui->Help1->menuAction(), view);
    connectHandler(refresh, &TfrmVestamar::Actualizar1Click);
}

void TfrmVestamar::connectHandler(QAction *action, Handler handler)
{
    connect(action, &QAction::triggered, this, [this, handler] {
        // Handler is a member-function pointer, called on this window inside runGuarded.
        runGuarded([this, handler] { (this->*handler)(); });
    });
}

Page *TfrmVestamar::shownPage() const
{
    // -1 means no page has been shown yet, which gives null.
    return m_shownPage < 0 ? nullptr : m_pages[m_shownPage];
}

// Leaving the window is leaving its page: a pending change gets its question.
// When the user chose to save and the save failed, the window stays open with
// the change still there, rather than losing it.
void TfrmVestamar::closeEvent(QCloseEvent *event)
{
    Page *page = shownPage();
    // leave may ask about a pending change. If the change is still pending afterwards, closing is
    // refused.
    if (page)
        runGuarded([page] { page->leave(); });
    if (page && page->hasPendingChange())
        event->ignore();
    else
        event->accept();
}

// A tab chosen by the user: the page left behind asks about its pending
// change first, then the new page's Go action puts it in browsing mode.
void TfrmVestamar::onPageChanged(int index)
{
    // A change made by showPage has already updated m_shownPage and run leave, so it is ignored
    // here.
    if (m_switchingPage)
        return;
    Page *left = shownPage();
    m_shownPage = index;
    if (left && left != shownPage())
        runGuarded([left] { left->leave(); });
    // MyPageControlChange browses the new page and calls showPage. That call finds the index
    // already equal to m_shownPage and returns, so leave does not run a second time.
    runGuarded([this] { MyPageControlChange(); });
}

// The Go action of the page the tabs show.
void TfrmVestamar::MyPageControlChange()
{
    const int index = ui->MyPageControl->currentIndex();
    // currentIndex is -1 when the widget has no tabs.
    if (index < 0)
        return;
    Page *page = m_pages[index];
    page->browse();
    showPage(page);
}

// Makes a page the active one from code; the page left behind runs its leave
// handler, as when the user changes tabs.
void TfrmVestamar::showPage(Page *page)
{
    const int index = m_pages.indexOf(page);
    // Asking for the page already shown changes nothing, so a Go action on the current page only
    // browses it again.
    if (index == m_shownPage)
        return;
    Page *left = shownPage();
    m_shownPage = index;
    if (left)
        runGuarded([left] { left->leave(); });
    // setCurrentIndex emits currentChanged synchronously, so the flag must be set around the call
    // for onPageChanged to skip it.
    m_switchingPage = true;
    ui->MyPageControl->setCurrentIndex(index);
    m_switchingPage = false;
}

// Each Go action calls browse before showPage, so the new page enters browsing mode before the
// page being left runs its leave.
void TfrmVestamar::GoEmpresaExecute() { m_companies->browse(); showPage(m_companies); }
void TfrmVestamar::GoClienteExecute() { m_clients->browse(); showPage(m_clients); }
void TfrmVestamar::GoBancoExecute() { m_banks->browse(); showPage(m_banks); }
void TfrmVestamar::GoMonedaExecute() { m_currencies->browse(); showPage(m_currencies); }
void TfrmVestamar::GoVestamarExecute() { m_bills->browse(); showPage(m_bills); }
void TfrmVestamar::GoConfiguracionLetrasExecute() { m_formats->browse(); showPage(m_formats); }
void TfrmVestamar::GoCarteraExecute() { m_portfolio->browse(); showPage(m_portfolio); }

void TfrmVestamar::makeDailyBackup(const QDate &today)
{
    try {
        const QString made = DatabaseBackup::makeDailyCopy(dm->connection(), dm->databasePath(), today);
        // An empty path from makeDailyCopy puts nothing in the status bar.
        if (!made.isEmpty())
            statusBar()->showMessage(QStringLiteral("Copia de seguridad del día guardada en %1.").arg(QDir::toNativeSeparators(made)));
    } catch (const DatabaseError &error) {
        statusBar()->showMessage(QStringLiteral("No se pudo hacer la copia de seguridad del día: %1").arg(error.message()));
    } catch (const std::exception &error) {
        statusBar()->showMessage(
            QStringLiteral("No se pudo hacer la copia de seguridad del día: %1").arg(QString::fromUtf8(error.what())));
    }
}

namespace {

// The same filter serves the backup save dialog and the restore open dialog.
const QString CopyFilter = QStringLiteral("Bases de datos de Vestamar (*.db);;Todos los archivos (*)");

} // namespace

void TfrmVestamar::CopiaSeguridad1Click()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The proposed file is in the user's documents folder, under the name dailyCopyName gives for
    // today.
    const QString proposed = QDir(folder).filePath(DatabaseBackup::dailyCopyName(QDate::currentDate()));
    const QString target = AskSaveFileName(QStringLiteral("Copia de seguridad"), proposed, CopyFilter);
    // An empty name means the dialog was cancelled.
    if (target.isEmpty())
        return;
    try {
        DatabaseBackup::copy(dm->connection(), target);
    } catch (const DatabaseError &error) {
        ShowErrorMessage(error.message());
        return;
    }
    ShowInfoMessage(QStringLiteral("Se ha guardado la copia de seguridad en %1.").arg(QDir::toNativeSeparators(target)));
}

// The copy is checked before anything is asked or closed, and the page's
// pending change is settled first: the datasets close while the file is
// replaced.
void TfrmVestamar::RestaurarCopia1Click()
{
    // The open dialog starts in the copies folder derived from the database path.
    const QString source = AskOpenFileName(QStringLiteral("Restaurar copia"),
                                           DatabaseBackup::copiesFolder(dm->databasePath()), CopyFilter);
    if (source.isEmpty())
        return;
    try {
        DatabaseRestore::check(source);
    } catch (const DatabaseError &error) {
        ShowErrorMessage(error.message());
        return;
    }
    // The current database is kept under its own path plus KeptSuffix; this name is shown in the
    // confirmation.
    const QString kept = dm->databasePath() + QString::fromLatin1(DatabaseRestore::KeptSuffix);
    if (!ConfirmMessage(QStringLiteral("¿Desea reemplazar la base de datos por la copia %1? La base de datos actual se "
                                       "guardará como %2.")
                            .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(kept))))
        return;
    // If the shown page still has a pending change after leave, the restore is abandoned before
    // any file is touched.
    if (Page *page = shownPage()) {
        page->leave();
        if (page->hasPendingChange())
            return;
    }
    QString failure;
    try {
        // Only DatabaseError is caught here; any other exception leaves this handler and reaches
        // runGuarded through connectHandler.
        DatabaseRestore::restore(*dm, source);
    } catch (const DatabaseError &error) {
        failure = error.message();
    }
    // The shown page is browsed again whether or not the restore succeeded, because its datasets
    // were closed during the replacement.
    MyPageControlChange();
    if (failure.isEmpty())
        ShowInfoMessage(QStringLiteral("Se ha restaurado la copia %1.").arg(QDir::toNativeSeparators(source)));
    else
        ShowErrorMessage(failure);
}

void TfrmVestamar::CopiarDatosServidor1Click() { ServerCopyCommand(*dm, this).run(); }

// close goes through closeEvent, so Exit asks about a pending change in the same way as the
// window's close button.
void TfrmVestamar::Salir1Click() { close(); }
void TfrmVestamar::dxBarButton8Click() { GoEmpresaExecute(); }
void TfrmVestamar::Clientes1Click() { GoClienteExecute(); }
void TfrmVestamar::Bancos1Click() { GoBancoExecute(); }
void TfrmVestamar::Monedas1Click() { GoMonedaExecute(); }
void TfrmVestamar::Letras1Click() { GoVestamarExecute(); }
void TfrmVestamar::Formatos1Click() { GoConfiguracionLetrasExecute(); }
void TfrmVestamar::Cartera1Click() { GoCarteraExecute(); }
void TfrmVestamar::dxBarButton11Click() { openProductWebPage(); }

void TfrmVestamar::Actualizar1Click()
{
    if (Page *page = shownPage())
        page->refresh();
}

void TfrmVestamar::Acercade1Click()
{
    // The dialog is built on the stack for each call and shown modally.
    TfrmAcercade about(this);
    about.exec();
}

void TfrmVestamar::SetEmpresaEditMode(bool editing) { m_companies->setEditMode(editing); }
void TfrmVestamar::SetClienteEditMode(bool editing) { m_clients->setEditMode(editing); }
// The banks page has separate edit modes for banks and for their branches.
void TfrmVestamar::SetBancoEditMode(bool editing) { m_banks->setBancoEditMode(editing); }
void TfrmVestamar::SetSucursalEditMode(bool editing) { m_banks->setSucursalEditMode(editing); }
void TfrmVestamar::SetMonedaEditMode(bool editing) { m_currencies->setEditMode(editing); }
void TfrmVestamar::SetLetraEditMode(bool editing) { m_bills->setEditMode(editing); }
void TfrmVestamar::SetFormatoEditMode(bool editing) { m_formats->setEditMode(editing); }

// These call leave directly, without updating m_shownPage or the tab widget.
void TfrmVestamar::PageEmpresasHide() { m_companies->leave(); }
void TfrmVestamar::PageClientesHide() { m_clients->leave(); }
void TfrmVestamar::PageBancosHide() { m_banks->leave(); }
void TfrmVestamar::pageMonedasHide() { m_currencies->leave(); }
void TfrmVestamar::pageLetrasHide() { m_bills->leave(); }

void TfrmVestamar::AddEmpresaExecute() { m_companies->add(); }
void TfrmVestamar::DelEmpresaExecute() { m_companies->remove(); }
void TfrmVestamar::EditEmpresaExecute() { m_companies->edit(); }
void TfrmVestamar::SaveEmpresaExecute() { m_companies->save(); }
void TfrmVestamar::CancelEmpresaExecute() { m_companies->cancel(); }

void TfrmVestamar::AddClientExecute() { m_clients->add(); }
void TfrmVestamar::RemoveClientExecute() { m_clients->remove(); }
void TfrmVestamar::EditClientExecute() { m_clients->edit(); }
void TfrmVestamar::SaveClientExecute() { m_clients->save(); }
void TfrmVestamar::CancelClientExecute() { m_clients->cancel(); }
void TfrmVestamar::searchEntidadExecute() { m_clients->searchEntidad(); }

void TfrmVestamar::AddBankExecute() { m_banks->addBank(); }
void TfrmVestamar::RemoveBankExecute() { m_banks->removeBank(); }
void TfrmVestamar::EditBankExecute() { m_banks->editBank(); }
void TfrmVestamar::SaveBankExecute() { m_banks->saveBank(); }
void TfrmVestamar::CancelBankExecute() { m_banks->cancelBank(); }
void TfrmVestamar::AddSucursalExecute() { m_banks->addSucursal(); }
void TfrmVestamar::RemoveSucursalExecute() { m_banks->removeSucursal(); }
void TfrmVestamar::EditSucursalExecute() { m_banks->editSucursal(); }
void TfrmVestamar::SaveSucursalExecute() { m_banks->saveSucursal(); }
void TfrmVestamar::CancelSucursalExecute() { m_banks->cancelSucursal(); }

void TfrmVestamar::AddCoinExecute() { m_currencies->add(); }
void TfrmVestamar::RemoveCoinExecute() { m_currencies->remove(); }
void TfrmVestamar::EditCoinExecute() { m_currencies->edit(); }
void TfrmVestamar::SaveCoinExecute() { m_currencies->save(); }
void TfrmVestamar::CancelCoinExecute() { m_currencies->cancel(); }

void TfrmVestamar::AddLetraExecute() { m_bills->add(); }
void TfrmVestamar::RemoveLetraExecute() { m_bills->remove(); }
void TfrmVestamar::EditLetraExecute() { m_bills->edit(); }
void TfrmVestamar::SaveLetraExecute() { m_bills->save(); }
void TfrmVestamar::CancelLetraExecute() { m_bills->cancel(); }
void TfrmVestamar::GenerateVencimientosExecute() { m_bills->generateInstalments(); }
void TfrmVestamar::SelectLetraExecute() { m_bills->selectEarlierBill(); }
void TfrmVestamar::PrintLetraExecute() { m_bills->showPrintMenu(); }

void TfrmVestamar::AddFormatoExecute() { m_formats->add(); }
void TfrmVestamar::RemoveFormatoExecute() { m_formats->remove(); }
void TfrmVestamar::EditFormatoExecute() { m_formats->edit(); }
void TfrmVestamar::SaveFormatoExecute() { m_formats->save(); }
void TfrmVestamar::CancelFormatoExecute() { m_formats->cancel(); }
void TfrmVestamar::ConfigFormatoExecute() { m_formats->configure(); }
void TfrmVestamar::PrintFormatoExecute() { m_formats->printTestPage(); }
