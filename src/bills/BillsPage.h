#pragma once

#include "pagekit/Page.h"
#include "pagekit/RecordActions.h"

#include "dataset/Money.h"

#include <QDateTime>

#include <memory>

namespace Ui { class pageLetras; }
class FormPrinting;
class QLabel;
class QMenu;
class QToolButton;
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
    // Marks every instalment of the bill for printing, or none, and shows
    // what is stored.
    void markAllForPrinting(bool marked);
    void selectEarlierBill();
    // Opens the menu of destinations at the mouse pointer.
    void showPrintMenu();
    // The current bill's code as the page shows it.
    QString billCode() const;

protected:
    // The bill and its instalments, and the registers its lists offer.
    QList<Dataset *> shownDatasets() const override;

private:
    // What the instalment schedule is written from.
    struct ScheduleTerms
    {
        Money amount;
        QDateTime firstDue;
        QDateTime acceptance;
        int periodicity = 0;
        int count = 0;
        friend bool operator==(const ScheduleTerms &, const ScheduleTerms &) = default;
    };
    ScheduleTerms scheduleTerms() const;
    // The question before replacing a schedule is left out when the clerk
    // has just been asked about it on saving.
    void generateInstalments(bool askBeforeReplacing);
    RecordPage records();
    void setupPrintMenu();
    void setupStampDuty();
    void setupPrintMarks();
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
    QList<QToolButton *> m_markButtons;
    ScheduleTerms m_termsBeforeEdit;
    // Set while a schedule is written: the stamp total is worked out once
    // afterwards, not again over every instalment at each row and field.
    bool m_holdStampDuty = false;
};
