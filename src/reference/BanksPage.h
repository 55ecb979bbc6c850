#pragma once

#include "pagekit/Page.h"
#include "pagekit/RecordActions.h"

#include <QString>

#include <memory>

namespace Ui { class PageBancos; }
class Dataset;
class TDataModule2;

// The banks and their branches: two halves, each a grid, editors and record
// actions; the branch half shows the current bank's branches.
class BanksPage : public Page
{
    Q_OBJECT

public:
    explicit BanksPage(TDataModule2 *dataModule, QWidget *parent = nullptr);
    ~BanksPage() override;

    void browse() override;
    void leave() override;
    bool hasPendingChange() const override;

    void setBancoEditMode(bool editing);
    void setSucursalEditMode(bool editing);
    void addBank();
    void removeBank();
    void editBank();
    void saveBank();
    void cancelBank();
    void addSucursal();
    void removeSucursal();
    void editSucursal();
    void saveSucursal();
    void cancelSucursal();

protected:
    QList<Dataset *> shownDatasets() const override;

private:
    RecordPage bancoRecords();
    RecordPage sucursalRecords();
    QString bankRefusal(const Dataset &bank) const;
    QString branchRefusal(const Dataset &branch) const;

    std::unique_ptr<Ui::PageBancos> ui;
    TDataModule2 *const dm;
    // The codes of the rows being edited, as stored: keeping its own code is
    // no duplicate.
    QString m_bankCodeBeforeEdit;
    QString m_branchCodeBeforeEdit;
};
