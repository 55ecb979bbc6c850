#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class TfrmAcercade; }

// The about box: built afresh for each showing, so nothing survives between two.
class TfrmAcercade : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAcercade(QWidget *parent = nullptr);
    ~TfrmAcercade() override;

private slots:
    void Label3Click();

private:
    std::unique_ptr<Ui::TfrmAcercade> ui;
};
