#pragma once

#include "pagekit/RegisterPage.h"

#include <memory>

namespace Ui { class pageMonedas; }
class TDataModule2;

// The currencies register: a grid, the currency's editors and its record actions.
class CurrenciesPage : public RegisterPage
{
    Q_OBJECT

public:
    explicit CurrenciesPage(TDataModule2 *dataModule, QWidget *parent = nullptr);
    ~CurrenciesPage() override;

    void setEditMode(bool editing) override;

protected:
    DataSource *recordSource() const override;
    RecordPage records() override;

private:

    std::unique_ptr<Ui::pageMonedas> ui;
    TDataModule2 *const dm;
};
