#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class TfrmSelectLetra; }
class TDataModule2;

// The bill picker: a list of every bill over the shared bills dataset itself,
// so the row the user moves to is the bills page's current bill. Built for one
// pick and destroyed after it; it keeps no position of its own.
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

private:
    std::unique_ptr<Ui::TfrmSelectLetra> ui;
    bool Cancelled = true;
};
