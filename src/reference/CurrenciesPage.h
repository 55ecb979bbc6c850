#pragma once

#include "pagekit/Page.h"
#include "pagekit/RecordActions.h"

#include <memory>

namespace Ui { class pageMonedas; }
class TDataModule2;

// The currencies register: a grid, the currency's editors and its record actions.
class CurrenciesPage : public Page
{
    Q_OBJECT

public:
    explicit CurrenciesPage(TDataModule2 *dataModule, QWidget *parent = nullptr);
    ~CurrenciesPage() override;

    void browse() override;
    void leave() override;
    bool hasPendingChange() const override;

    void setEditMode(bool editing);
    void add();
    void remove();
    void edit();
    void save();
    void cancel();

private:
    RecordPage records();

    std::unique_ptr<Ui::pageMonedas> ui;
    TDataModule2 *const dm;
};
