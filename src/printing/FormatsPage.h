#pragma once

#include "pagekit/Page.h"
#include "pagekit/RecordActions.h"

#include <functional>
#include <memory>

namespace Ui { class PageFormato; }
class FormPrinting;
class TDataModule2;

// The print formats: a grid, the format's margins and orientation, its record
// actions, the placing of its elements and its test page.
class FormatsPage : public Page
{
    Q_OBJECT

public:
    // The test page prints the bill that `currentBill` names (its code as the
    // bills page shows it).
    FormatsPage(TDataModule2 *dataModule, FormPrinting *printing, std::function<QString()> currentBill,
                QWidget *parent = nullptr);
    ~FormatsPage() override;

    void browse() override;

    void setEditMode(bool editing);
    void add();
    void remove();
    void edit();
    void save();
    void cancel();
    void configure();
    void printTestPage();

private:
    RecordPage records();

    std::unique_ptr<Ui::PageFormato> ui;
    TDataModule2 *const dm;
    FormPrinting *const m_printing;
    const std::function<QString()> m_currentBill;
};
