#pragma once

#include "pagekit/Page.h"
#include "pagekit/RecordActions.h"

#include <memory>

namespace Ui { class pageLetras; }
class FormPrinting;
class QLabel;
class QMenu;
class TDataModule2;

// The bills: the bill's editors beside its instalments, the record actions,
// the schedule generation, the pick of an earlier bill and the printing menu.
class BillsPage : public Page
{
    Q_OBJECT

public:
    BillsPage(TDataModule2 *dataModule, FormPrinting *printing, QWidget *parent = nullptr);
    ~BillsPage() override;

    void browse() override;
    void leave() override;
    bool hasPendingChange() const override;

    void setEditMode(bool editing);
    void add();
    void remove();
    void edit();
    void save();
    void cancel();
    void generateInstalments();
    void selectEarlierBill();
    // Opens the menu of destinations at the mouse pointer.
    void showPrintMenu();
    // The current bill's code as the page shows it.
    QString billCode() const;

private:
    RecordPage records();
    void setupPrintMenu();
    void setupStampDuty();
    // The stamp total of the bill's instalments and the warning for
    // instalments due close together, after any change of the bill or its
    // instalments.
    void showStampDuty();
    // The bill prints the client's account as it was copied on saving; the
    // clerk sees before printing whether that copy passes its check.
    void showAccountCheck();

    std::unique_ptr<Ui::pageLetras> ui;
    TDataModule2 *const dm;
    FormPrinting *const m_printing;
    QMenu *Letraspopprint = nullptr;
    QLabel *m_stampTotal = nullptr;
    QLabel *m_closeDueDates = nullptr;
};
