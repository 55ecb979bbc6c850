#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>

#include <memory>

namespace Ui { class TfrmVestamar; }
class BanksPage;
class BillsPage;
class ClientsPage;
class CompaniesPage;
class CurrenciesPage;
class FormatsPage;
class PortfolioPage;
class FormPrinting;
class Page;
class QAction;
class QDate;
class TDataModule2;

// The main window: the navigation between its seven pages, the menus, and the
// handler names the program's commands are known by. Every command is a
// QAction named after it; its handler here is the method of the same name plus
// "Execute" (or "Click" for the menu entries), each a one-line forward to the
// page that does the work.
class TfrmVestamar : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmVestamar(TDataModule2 *dataModule, QWidget *parent = nullptr);
    ~TfrmVestamar() override;

    // Bill printing, the print format's layout and their reports.
    FormPrinting &printing() { return *m_printing; }

    // Navigation.
    void GoEmpresaExecute();
    void GoClienteExecute();
    void GoBancoExecute();
    void GoMonedaExecute();
    void GoVestamarExecute();
    void GoConfiguracionLetrasExecute();
    void GoCarteraExecute();
    void MyPageControlChange();

    // The start-up copy of the database (DatabaseBackup::makeDailyCopy) for
    // the given day; the outcome is told in the status bar, and a copy that
    // fails never stops the program.
    void makeDailyBackup(const QDate &today);

    // Menu entries.
    void CopiaSeguridad1Click();
    void RestaurarCopia1Click();
    void CopiarDatosServidor1Click();
    void Salir1Click();
    void dxBarButton8Click();
    void Clientes1Click();
    void Bancos1Click();
    void Monedas1Click();
    void Letras1Click();
    void Formatos1Click();
    void Cartera1Click();
    void Acercade1Click();
    // Reads the shown page's data again (F5), so that what other users did
    // appears; the page stays on its current record.
    void Actualizar1Click();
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

    void AddEmpresaExecute();
    void DelEmpresaExecute();
    void EditEmpresaExecute();
    void SaveEmpresaExecute();
    void CancelEmpresaExecute();

    void AddClientExecute();
    void RemoveClientExecute();
    void EditClientExecute();
    void SaveClientExecute();
    void CancelClientExecute();
    void searchEntidadExecute();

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

    void AddCoinExecute();
    void RemoveCoinExecute();
    void EditCoinExecute();
    void SaveCoinExecute();
    void CancelCoinExecute();

    void AddLetraExecute();
    void RemoveLetraExecute();
    void EditLetraExecute();
    void SaveLetraExecute();
    void CancelLetraExecute();
    void GenerateVencimientosExecute();
    void SelectLetraExecute();
    void PrintLetraExecute();

    void AddFormatoExecute();
    void RemoveFormatoExecute();
    void EditFormatoExecute();
    void SaveFormatoExecute();
    void CancelFormatoExecute();
    void ConfigFormatoExecute();
    void PrintFormatoExecute();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    using Handler = void (TfrmVestamar::*)();

    void FormCreate();
    void setupPages();
    void setupViewMenu();
    void connectHandler(QAction *action, Handler handler);
    void showPage(Page *page);
    void onPageChanged(int index);
    Page *shownPage() const;

    TDataModule2 *const dm;
    std::unique_ptr<Ui::TfrmVestamar> ui;
    FormPrinting *m_printing;
    CompaniesPage *m_companies;
    ClientsPage *m_clients;
    BanksPage *m_banks;
    CurrenciesPage *m_currencies;
    BillsPage *m_bills;
    FormatsPage *m_formats;
    PortfolioPage *m_portfolio;

    QList<Page *> m_pages;
    int m_shownPage = -1;
    bool m_switchingPage = false;
};
