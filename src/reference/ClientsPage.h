#pragma once

#include "pagekit/Page.h"
#include "pagekit/RecordActions.h"
#include "reference/BankAccount.h"

#include <memory>

namespace Ui { class PageClientes; }
class TDataModule2;

// The clients register: a grid, the client's editors with the pick of its bank
// and branch, and its record actions.
class ClientsPage : public Page
{
    Q_OBJECT

public:
    explicit ClientsPage(TDataModule2 *dataModule, QWidget *parent = nullptr);
    ~ClientsPage() override;

    void browse() override;
    void leave() override;
    bool hasPendingChange() const override;

    void setEditMode(bool editing);
    void add();
    void remove();
    void edit();
    void save();
    void cancel();
    // Fills the client's bank and branch from the bank and branch picker.
    void searchEntidad();

private:
    RecordPage records();
    // The account's check as the user types and as rows change: the marks,
    // the line under the account and its IBAN.
    BankAccountCheck showAccountCheck();

    std::unique_ptr<Ui::PageClientes> ui;
    TDataModule2 *const dm;
};
