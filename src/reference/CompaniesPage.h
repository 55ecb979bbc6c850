#pragma once

#include "pagekit/Page.h"
#include "pagekit/RecordActions.h"

#include <memory>

namespace Ui { class PageEmpresas; }
class TDataModule2;

// The companies register: a grid, the company's editors and its record actions.
class CompaniesPage : public Page
{
    Q_OBJECT

public:
    explicit CompaniesPage(TDataModule2 *dataModule, QWidget *parent = nullptr);
    ~CompaniesPage() override;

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

    std::unique_ptr<Ui::PageEmpresas> ui;
    TDataModule2 *const dm;
};
