#pragma once

#include <QDialog>

#include <memory>

namespace Ui { class TfrmSearchBanco; }
class TDataModule2;

// The bank and branch picker: two grids over the shared bank and branch
// datasets, so what the user focuses here stays current afterwards. Built for
// one pick and destroyed after it.
class TfrmSearchBanco : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSearchBanco(TDataModule2 *dataModule, QWidget *parent = nullptr);
    ~TfrmSearchBanco() override;

    // Shows the picker modally; true only when its accept button closed it.
    bool Execute();

    QString CodigoBanco() const { return m_codigoBanco; }
    QString NombreBanco() const { return m_nombreBanco; }
    QString CodigoSucursal() const { return m_codigoSucursal; }
    QString NombreSucursal() const { return m_nombreSucursal; }

private:
    void acceptPick();
    void cancelPick();

    std::unique_ptr<Ui::TfrmSearchBanco> ui;
    TDataModule2 *dm;
    QString m_codigoBanco;
    QString m_nombreBanco;
    QString m_codigoSucursal;
    QString m_nombreSucursal;
    bool Cancelled = true;
};
