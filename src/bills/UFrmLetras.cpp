#include "bills/UFrmLetras.h"

#include "data/UdataModule.h"
#include "dbwidgets/DBGridColumn.h"
#include "ui_TfrmSelectLetra.h"

TfrmSelectLetra::TfrmSelectLetra(TDataModule2 *dataModule, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSelectLetra>())
{
    ui->setupUi(this);
    DBGrid *grid = ui->cxGridLetras;
    grid->setDataSource(dataModule->DataSourceLetra);
    const auto column = [grid](const char *field, const QString &title) {
        const QString name = QString::fromLatin1(field);
        return grid->addColumn(QStringLiteral("cxGridLetrasDBTableView") + name, name, title);
    };
    column("codigo", QStringLiteral("Nº letra"));
    column("nombre_cliente", QStringLiteral("Cliente"));
    column("domicilio_cliente", QStringLiteral("Domicilio"));
    column("poblacion_cliente", QStringLiteral("Población"));
    grid->addColumn(QStringLiteral("cxGridLetrasDBTableViewProvinciaCliente"), QStringLiteral("provincia_cliente"),
                    QStringLiteral("Provincia"));
    column("cod_banco_cliente", QStringLiteral("Banco"));
    column("nombre_banco_cliente", QStringLiteral("Nombre del banco"));
    column("cod_sucursal_cliente", QStringLiteral("Sucursal"));
    column("nombre_sucursal_cliente", QStringLiteral("Nombre de la sucursal"));
    column("dc_cliente", QStringLiteral("DC"));
    column("numero_cuenta_cliente", QStringLiteral("Cuenta"));
    column("nombre_empresa", QStringLiteral("Empresa"));
    column("lugar_lib", QStringLiteral("Lugar de libramiento"));
    column("cod_moneda", QStringLiteral("Moneda"))
        ->setLookup(dataModule->DataSourceMoneda, QStringLiteral("codigo"), QStringLiteral("concepto"));
    column("periodic", QStringLiteral("Periodicidad"))
        ->setLookup(dataModule->DataSourcePeriodicidad, QStringLiteral("meses"), QStringLiteral("descripcion"));
    column("n_venc", QStringLiteral("Vencimientos"));
    column("fecha_lib", QStringLiteral("Libramiento"));
    column("fecha_venc", QStringLiteral("Primer vencimiento"));
    column("fecha_acepto", QStringLiteral("Aceptación"));
    column("imp_venc", QStringLiteral("Importe"));
    column("expresadoa", QStringLiteral("Expresado en"));
    column("clausulas", QStringLiteral("Cláusulas"));

    connect(ui->cxButtonSaveCliente, &QPushButton::clicked, this, &TfrmSelectLetra::cxButtonSaveClienteClick);
    connect(ui->cxButtonCancelCliente, &QPushButton::clicked, this, &TfrmSelectLetra::cxButtonCancelClienteClick);
}

TfrmSelectLetra::~TfrmSelectLetra() = default;

bool TfrmSelectLetra::Execute()
{
    Cancelled = true;
    exec();
    return !Cancelled;
}

void TfrmSelectLetra::cxButtonSaveClienteClick()
{
    Cancelled = false;
    accept();
}

void TfrmSelectLetra::cxButtonCancelClienteClick()
{
    Cancelled = true;
    reject();
}
