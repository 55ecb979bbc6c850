#pragma once

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui { class TfrmSelectLetra; }
class QTimer;
class TDataModule2;

// The bill picker: a list of every bill over the shared bills dataset itself,
// so the row the user moves to is the bills page's current bill. Built for one
// pick and destroyed after it; it keeps no position of its own. A search box
// above the list narrows it as the clerk types.
class TfrmSelectLetra : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSelectLetra(TDataModule2 *dataModule, QWidget *parent = nullptr);
    ~TfrmSelectLetra() override;

    // Shows the picker modally; true only when its accept button closed it.
    bool Execute();

    void cxButtonSaveClienteClick();
    void cxButtonCancelClienteClick();

    // Shows only the bills whose number, client, amount or dates hold every
    // word of the search box, and keeps the bill reached among them.
    void filterBills();

private:
    std::unique_ptr<Ui::TfrmSelectLetra> ui;
    QList<int> m_searchedColumns;
    int m_amountColumn = -1;
    QTimer *m_filterDelay;
    bool Cancelled = true;
};
