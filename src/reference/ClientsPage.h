#pragma once

#include "pagekit/RegisterPage.h"
#include "reference/BankAccount.h"

#include <memory>

namespace Ui { class PageClientes; }
class TDataModule2;

// The clients register: a grid, the client's editors with the pick of its bank
// and branch, and its record actions.
class ClientsPage : public RegisterPage
{
    Q_OBJECT

public:
    explicit ClientsPage(TDataModule2 *dataModule, QWidget *parent = nullptr);
    ~ClientsPage() override;

    void setEditMode(bool editing) override;
    void save() override;
    // Fills the client's bank and branch from the bank and branch picker.
    void searchEntidad();

protected:
    DataSource *recordSource() const override;
    RecordPage records() override;

private:
    // The account's check as the user types and as rows change: the marks,
    // the line under the account and its IBAN.
    BankAccountCheck showAccountCheck();
    void fillBankName();
    void fillBranchName();
    void markCodesOutsideTheRegister();

    std::unique_ptr<Ui::PageClientes> ui;
    TDataModule2 *const dm;
};
