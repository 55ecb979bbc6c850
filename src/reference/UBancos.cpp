/*
 * Runs the bank and branch picker. The constructor binds two grids to the data module's bank and
 * branch data sources and wires the two buttons. Execute clears the previous pick and runs the
 * dialog modally. acceptPick copies the code and name from each source's current row before
 * closing. After a cancel, the getters therefore read empty strings.
 */
#include "reference/UBancos.h"

#include "data/UdataModule.h"
#include "dataset/DataSource.h"
#include "ui_TfrmSearchBanco.h"

namespace {

// Returns an empty string when there is no dataset, when it is closed, or when it has no current
// row. A bank with no branches thus gives empty branch fields.
QString currentText(DataSource *source, const QString &field)
{
    const Dataset *dataset = source->dataset();
    if (!dataset || !dataset->isActive() || dataset->currentRow() < 0)
        return {};
    return dataset->fieldValue(field).toString();
}

} // namespace

TfrmSearchBanco::TfrmSearchBanco(TDataModule2 *dataModule, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSearchBanco>()), dm(dataModule)
{
    ui->setupUi(this);
    ui->cxGridSearchBanco->setDataSource(dm->DataSourceBancos);
    ui->cxGridSearchBanco->addColumn(QStringLiteral("BancoColumnCodigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    ui->cxGridSearchBanco->addColumn(QStringLiteral("BancoColumnNombre"), QStringLiteral("nombre"), QStringLiteral("Nombre"));
    ui->cxGridSearchSucursal->setDataSource(dm->DataSourceSucursales);
    ui->cxGridSearchSucursal->addColumn(QStringLiteral("SucursalColumnCodigo"), QStringLiteral("codigo"), QStringLiteral("Código"));
    ui->cxGridSearchSucursal->addColumn(QStringLiteral("SucursalColumnNombre"), QStringLiteral("nombre"), QStringLiteral("Nombre"));
    connect(ui->cxButtonSaveCliente, &QPushButton::clicked, this, &TfrmSearchBanco::acceptPick);
    connect(ui->cxButtonCancelCliente, &QPushButton::clicked, this, &TfrmSearchBanco::cancelPick);
}

TfrmSearchBanco::~TfrmSearchBanco() = default;

bool TfrmSearchBanco::Execute()
{
    m_codigoBanco.clear();
    m_nombreBanco.clear();
    m_codigoSucursal.clear();
    m_nombreSucursal.clear();
    // Cancelled is set before exec(), so closing the dialog any way other than the accept button
    // counts as a cancel.
    Cancelled = true;
    exec();
    return !Cancelled;
}

void TfrmSearchBanco::acceptPick()
{
    // The values are read before accept() ends exec(), while both datasets still stand on the rows
    // the user chose.
    m_codigoBanco = currentText(dm->DataSourceBancos, QStringLiteral("codigo"));
    m_nombreBanco = currentText(dm->DataSourceBancos, QStringLiteral("nombre"));
    m_codigoSucursal = currentText(dm->DataSourceSucursales, QStringLiteral("codigo"));
    m_nombreSucursal = currentText(dm->DataSourceSucursales, QStringLiteral("nombre"));
    Cancelled = false;
    accept();
}

void TfrmSearchBanco::cancelPick()
{
    Cancelled = true;
    reject();
}
