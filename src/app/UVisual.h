#pragma once

#include "ui_PageBancos.h"
#include "ui_PageClientes.h"
#include "ui_PageEmpresas.h"
#include "ui_PageFormato.h"
#include "ui_TfrmVestamar.h"
#include "ui_pageLetras.h"
#include "ui_pageMonedas.h"

#include "dataset/DataSource.h"
#include "report/DataSourcePipeline.h"
#include "report/Report.h"

#include <QMainWindow>

class QAction;
class QMenu;
class QToolButton;
class ReportDesigner;
class DataSource;
class TDataModule2;
struct RecordPage;

// The main window: six pages over the data module's datasets, each page a
// grid, a group of editors and a row of buttons bound to actions. Every
// command is a QAction named after it, whose handler is the method of the same
// name plus "Execute". The bodies of the page actions live with their
// subsystem (src/reference, src/bills, src/printing).
class TfrmVestamar : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmVestamar(TDataModule2 *dataModule, QWidget *parent = nullptr);
    ~TfrmVestamar() override;

    // Navigation.
    void GoEmpresaExecute();
    void GoClienteExecute();
    void GoBancoExecute();
    void GoMonedaExecute();
    void GoVestamarExecute();
    void GoConfiguracionLetrasExecute();
    void MyPageControlChange();

    // Menu entries.
    void Salir1Click();
    void dxBarButton8Click();
    void Clientes1Click();
    void Bancos1Click();
    void Monedas1Click();
    void Letras1Click();
    void Formatos1Click();
    void Acercade1Click();
    void dxBarButton11Click();

    // Edit modes: enable each page's controls for browsing or editing.
    void SetEmpresaEditMode(bool editing);
    void SetClienteEditMode(bool editing);
    void SetBancoEditMode(bool editing);
    void SetSucursalEditMode(bool editing);
    void SetMonedaEditMode(bool editing);
    void SetLetraEditMode(bool editing);
    void SetFormatoEditMode(bool editing);

    // Page-leave guards.
    void PageEmpresasHide();
    void PageClientesHide();
    void PageBancosHide();
    void pageMonedasHide();
    void pageLetrasHide();

    // Companies.
    void AddEmpresaExecute();
    void DelEmpresaExecute();
    void EditEmpresaExecute();
    void SaveEmpresaExecute();
    void CancelEmpresaExecute();

    // Clients, and the pick of their bank and branch.
    void AddClientExecute();
    void RemoveClientExecute();
    void EditClientExecute();
    void SaveClientExecute();
    void CancelClientExecute();
    void searchEntidadExecute();

    // Banks and their branches.
    void AddBankExecute();
    void RemoveBankExecute();
    void EditBankExecute();
    void SaveBankExecute();
    void CancelBankExecute();
    void AddSucursalExecute();
    void RemoveSucursalExecute();
    void EditSucursalExecute();
    void SaveSucursalExecute();
    void CancelSucursalExecute();

    // Currencies.
    void AddCoinExecute();
    void RemoveCoinExecute();
    void EditCoinExecute();
    void SaveCoinExecute();
    void CancelCoinExecute();

    // Bills.
    void AddLetraExecute();
    void RemoveLetraExecute();
    void EditLetraExecute();
    void SaveLetraExecute();
    void CancelLetraExecute();

    // Print formats.
    void AddFormatoExecute();
    void RemoveFormatoExecute();
    void EditFormatoExecute();
    void SaveFormatoExecute();
    void CancelFormatoExecute();

    // Bills: the instalment schedule and the pick of an earlier bill.
    void GenerateVencimientosExecute();
    void SelectLetraExecute();

    // Bill printing, and the layout and test page of the print formats.
    void PrintLetraExecute();
    // 0 printer, 1 screen preview, 2 PDF file; any other value keeps the
    // template's own device.
    void PrintLetras(int destination);
    void LoadVencimientosToPrint(const QString &billCode);
    // Moves the elements of the band's report to the current format's
    // positions; does nothing without a band.
    void ApplyFormatPositions(ReportBand *band);
    void ConfigFormatoExecute();
    void PrintFormatoExecute();
    void DeleteFormatPositions();
    void SaveFormatPositions();
    void ApplyFormatPageSetup(Report &report);
    // The folder holding design.rtm and formato.rtm; empty means the
    // executable's folder.
    QString templateFolder() const { return m_templateFolder; }
    void setTemplateFolder(const QString &folder) { m_templateFolder = folder; }

    Report ReportLetras;
    Report ReportFormato;
    DataSourcePipeline ppDBPipeline1;
    ReportDesigner *ppDesigner1 = nullptr;
    QMenu *Letraspopprint = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    using Handler = void (TfrmVestamar::*)();

    struct PageEntry
    {
        QWidget *sheet;
        Handler go;
        Handler hide; // null for a page that asks nothing when left
        // What the leave question settles: a change still pending there after
        // it (a save that failed) keeps the window open on close.
        QList<DataSource *> guarded;
    };

    void FormCreate();
    void setupPages();
    void setupMenus();
    void setupEmpresasPage();
    void setupClientesPage();
    void setupBancosPage();
    void setupMonedasPage();
    void setupLetrasPage();
    void setupFormatoPage();

    // Creates the action `name`, runs `handler` through the general error
    // handler when it fires, and lets `button` (if any) show and run it.
    QAction *makeAction(const QString &name, const QString &text, Handler handler,
                        QToolButton *button = nullptr);
    void connectHandler(QAction *action, Handler handler);
    void showPage(QWidget *sheet);
    void onPageChanged(int index);

    RecordPage empresaRecords();
    RecordPage clienteRecords();
    RecordPage bancoRecords();
    RecordPage sucursalRecords();
    RecordPage monedaRecords();
    RecordPage letraRecords();
    RecordPage formatoRecords();

    TDataModule2 *const dm;
    Ui::TfrmVestamar ui;
    Ui::PageEmpresas pageEmpresas;
    Ui::PageClientes pageClientes;
    Ui::PageBancos pageBancos;
    Ui::pageMonedas pageMonedas;
    Ui::pageLetras pageLetras;
    Ui::PageFormato pageFormato;

    QList<PageEntry> m_pages;
    int m_shownPage = -1;
    bool m_switchingPage = false;

    // Bill printing and the print formats' layout.
    void setupPrinting();
    QString templatePath(const QString &fileName) const;
    QString currentFormatCode() const;
    QString m_templateFolder;
};
