#pragma once

#include "pagekit/RegisterPage.h"

#include <memory>

namespace Ui { class PageEmpresas; }
class TDataModule2;

// The companies register: a grid, the company's editors and its record actions.
class CompaniesPage : public RegisterPage
{
    Q_OBJECT

public:
    explicit CompaniesPage(TDataModule2 *dataModule, QWidget *parent = nullptr);
    ~CompaniesPage() override;

    void setEditMode(bool editing) override;

protected:
    DataSource *recordSource() const override;
    RecordPage records() override;

private:

    std::unique_ptr<Ui::PageEmpresas> ui;
    TDataModule2 *const dm;
};
