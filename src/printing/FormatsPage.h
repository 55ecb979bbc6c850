#pragma once

#include "pagekit/RegisterPage.h"

#include <functional>
#include <memory>

namespace Ui { class PageFormato; }
class FormPrinting;
class TDataModule2;

// The print formats: a grid, the format's margins and orientation, its record
// actions, the placing of its elements and its test page.
class FormatsPage : public RegisterPage
{
    Q_OBJECT

public:
    // The test page prints the bill that `currentBill` names (its code as the
    // bills page shows it).
    FormatsPage(TDataModule2 *dataModule, FormPrinting *printing, std::function<QString()> currentBill,
                QWidget *parent = nullptr);
    ~FormatsPage() override;

    // The formats page asks nothing when left, and keeps no close open.
    void leave() override {}
    bool hasPendingChange() const override { return false; }

    void setEditMode(bool editing) override;
    void configure();
    void printTestPage();

protected:
    DataSource *recordSource() const override;
    RecordPage records() override;

private:
    std::unique_ptr<Ui::PageFormato> ui;
    TDataModule2 *const dm;
    FormPrinting *const m_printing;
    const std::function<QString()> m_currentBill;
};
