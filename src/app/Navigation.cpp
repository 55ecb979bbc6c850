/*
 * Builds the six tabbed pages and switches between them. setupPages adds one tab per sheet and
 * appends a matching m_pages entry in the same order, so the fixed indexes 0 to 5 in the Go
 * handlers name the tabs. A tab chosen by the user goes through onPageChanged, and a switch made
 * from code goes through showPage. Both run the hide handler of the page left behind and update
 * m_shownPage. m_switchingPage keeps showPage's own tab change from re-entering onPageChanged, and
 * the menu handlers only call the Go handlers.
 */
#include "app/UVisual.h"

#include "app/GeneralErrorHandler.h"
#include "app/ProductWebPage.h"
#include "app/UAcercade.h"
#include "app/Utils.h"
#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "dbwidgets/DBGrid.h"

#include <QApplication>
#include <QStyle>

void TfrmVestamar::setupPages()
{
    // Each entry holds one tab's description: its widget, caption, handlers, guarded sources and
    // the action made for it.
    struct Sheet
    {
        QWidget *sheet;
        QString caption;
        Handler go;
        Handler hide;
        QList<DataSource *> guarded;
        QString goName;
        QString goText;
        QStyle::StandardPixmap icon;
    };
    auto *empresas = new QWidget;
    pageEmpresas.setupUi(empresas);
    auto *clientes = new QWidget;
    pageClientes.setupUi(clientes);
    auto *bancos = new QWidget;
    pageBancos.setupUi(bancos);
    auto *monedas = new QWidget;
    pageMonedas.setupUi(monedas);
    auto *letras = new QWidget;
    pageLetras.setupUi(letras);
    auto *formato = new QWidget;
    pageFormato.setupUi(formato);

    // The order of this list sets the tab index, the m_pages index and the order of the actions.
    // The Formatos entry has no hide handler and no guarded sources.
    const QList<Sheet> sheets = {
        {empresas, QStringLiteral("Empresas"), &TfrmVestamar::GoEmpresaExecute,
         &TfrmVestamar::PageEmpresasHide, {dm->DataSourceEmpresa}, QStringLiteral("GoEmpresa"),
         QStringLiteral("Empresas"), QStyle::SP_ComputerIcon},
        {clientes, QStringLiteral("Clientes"), &TfrmVestamar::GoClienteExecute,
         &TfrmVestamar::PageClientesHide, {dm->DataSourceCliente}, QStringLiteral("GoCliente"),
         QStringLiteral("Clientes"), QStyle::SP_DirHomeIcon},
        {bancos, QStringLiteral("Bancos y sucursales"), &TfrmVestamar::GoBancoExecute,
         &TfrmVestamar::PageBancosHide, {dm->DataSourceBancos, dm->DataSourceSucursales},
         QStringLiteral("GoBanco"),
         QStringLiteral("Bancos"), QStyle::SP_DriveNetIcon},
        {monedas, QStringLiteral("Monedas"), &TfrmVestamar::GoMonedaExecute,
         &TfrmVestamar::pageMonedasHide, {dm->DataSourceMoneda}, QStringLiteral("GoMoneda"),
         QStringLiteral("Monedas"), QStyle::SP_DialogYesButton},
        {letras, QStringLiteral("Letras"), &TfrmVestamar::GoVestamarExecute,
         &TfrmVestamar::pageLetrasHide, {dm->DataSourceLetra}, QStringLiteral("GoVestamar"),
         QStringLiteral("Letras"), QStyle::SP_FileDialogDetailedView},
        {formato, QStringLiteral("Formatos de impresión"),
         &TfrmVestamar::GoConfiguracionLetrasExecute, nullptr, {},
         QStringLiteral("GoConfiguracionLetras"), QStringLiteral("Formatos"),
         QStyle::SP_FileDialogListView},
    };
    for (const Sheet &s : sheets) {
        ui.MyPageControl->addTab(s.sheet, s.caption);
        // m_pages and the tabs are appended in the same loop, so m_pages[i] always describes tab
        // i.
        m_pages.append({s.sheet, s.go, s.hide, s.guarded});
        // Each sheet also gets a named action in the main action list that runs the same Go
        // handler.
        QAction *go = makeAction(s.goName, s.goText, s.go);
        go->setIcon(style()->standardIcon(s.icon));
        ui.MainActionList->addAction(go);
    }

    // The per-page setups run after every page widget has had setupUi called.
    setupEmpresasPage();
    setupClientesPage();
    setupBancosPage();
    setupMonedasPage();
    setupLetrasPage();
    setupFormatoPage();

    // A click on another row of a grid posts the pending change first; when
    // that fails the grid stays where it was and the user is told why.
    for (DBGrid *grid : findChildren<DBGrid *>()) {
        // The lambda captures nothing. It only reports a row move that was refused.
        connect(grid, &DBGrid::moveFailed, this, [] {
            ShowErrorMessage(QStringLiteral("No se pudo cambiar de registro: los cambios pendientes no se pudieron guardar."));
        });
    }

    // The signal is connected last, so the currentChanged raised when the first tab was added does
    // not reach onPageChanged.
    connect(ui.MyPageControl, &QTabWidget::currentChanged, this, &TfrmVestamar::onPageChanged);
}

void TfrmVestamar::setupMenus()
{
    connectHandler(ui.Salir1, &TfrmVestamar::Salir1Click);
    connectHandler(ui.dxBarButton8, &TfrmVestamar::dxBarButton8Click);
    connectHandler(ui.Clientes1, &TfrmVestamar::Clientes1Click);
    connectHandler(ui.Bancos1, &TfrmVestamar::Bancos1Click);
    connectHandler(ui.Monedas1, &TfrmVestamar::Monedas1Click);
    connectHandler(ui.Letras1, &TfrmVestamar::Letras1Click);
    connectHandler(ui.Formatos1, &TfrmVestamar::Formatos1Click);
    connectHandler(ui.Acercade1, &TfrmVestamar::Acercade1Click);
    connectHandler(ui.dxBarButton11, &TfrmVestamar::dxBarButton11Click);
}

// A tab chosen by the user: the page left behind asks about its pending
// change first, then the new page's Go action puts it in browsing mode.
void TfrmVestamar::onPageChanged(int index)
{
    // This skips the signal raised by showPage's own setCurrentIndex, since showPage has already
    // run the hide handler and its Go caller handles the new page.
    if (m_switchingPage)
        return;
    const int left = m_shownPage;
    m_shownPage = index;
    // A negative left, a repeated index and a page without a hide handler (Formatos) all skip the
    // leave step.
    if (left >= 0 && left != index && m_pages[left].hide)
        runGuarded([this, left] { (this->*m_pages[left].hide)(); });
    // The hide handler runs before the new page's Go handler.
    runGuarded([this] { MyPageControlChange(); });
}

void TfrmVestamar::MyPageControlChange()
{
    const int index = ui.MyPageControl->currentIndex();
    // An index of -1 means the tab widget has no current tab, so there is no page to run.
    if (index < 0)
        return;
    (this->*m_pages[index].go)();
}

// Makes a page the active one from code; the page left behind runs its leave
// handler, as when the user changes tabs.
void TfrmVestamar::showPage(QWidget *sheet)
{
    const int index = ui.MyPageControl->indexOf(sheet);
    // Showing the page already on screen does nothing, so a Go handler for the current page only
    // resets its edit mode.
    if (index == m_shownPage)
        return;
    const int left = m_shownPage;
    m_shownPage = index;
    // The early return above already excludes left == index, so only the null and negative cases
    // need checking here.
    if (left >= 0 && m_pages[left].hide)
        runGuarded([this, left] { (this->*m_pages[left].hide)(); });
    // The flag is raised only around the tab change itself.
    m_switchingPage = true;
    ui.MyPageControl->setCurrentIndex(index);
    m_switchingPage = false;
}

void TfrmVestamar::GoEmpresaExecute()
{
    SetEmpresaEditMode(false);
    // The edit mode is reset before the page is shown. Index 0 is the Empresas sheet.
    showPage(m_pages[0].sheet);
}

void TfrmVestamar::GoClienteExecute()
{
    SetClienteEditMode(false);
    showPage(m_pages[1].sheet);
}

void TfrmVestamar::GoBancoExecute()
{
    // Bank and branch are reset in turn, and each of the two calls may ask about a pending edit of
    // the other half.
    SetBancoEditMode(false);
    SetSucursalEditMode(false);
    showPage(m_pages[2].sheet);
}

void TfrmVestamar::GoMonedaExecute()
{
    SetMonedaEditMode(false);
    showPage(m_pages[3].sheet);
}

void TfrmVestamar::GoVestamarExecute()
{
    SetLetraEditMode(false);
    showPage(m_pages[4].sheet);
}

void TfrmVestamar::GoConfiguracionLetrasExecute()
{
    SetFormatoEditMode(false);
    showPage(m_pages[5].sheet);
}

void TfrmVestamar::Salir1Click()
{
    // Closing goes through the window's normal close.
    close();
}

void TfrmVestamar::dxBarButton8Click()
{
    GoEmpresaExecute();
}

void TfrmVestamar::Clientes1Click()
{
    GoClienteExecute();
}

void TfrmVestamar::Bancos1Click()
{
    GoBancoExecute();
}

void TfrmVestamar::Monedas1Click()
{
    GoMonedaExecute();
}

void TfrmVestamar::Letras1Click()
{
    GoVestamarExecute();
}

void TfrmVestamar::Formatos1Click()
{
    GoConfiguracionLetrasExecute();
}

void TfrmVestamar::Acercade1Click()
{
    // The About dialog runs modally and is destroyed when this handler returns.
    TfrmAcercade about(this);
    about.exec();
}

void TfrmVestamar::dxBarButton11Click()
{
    // Opening the product page is handed to openProductWebPage.
    openProductWebPage();
}
