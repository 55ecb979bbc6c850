/*
 * Builds the data module the program reads its data through. It holds one connection, to a
 * database file or a server, one Table per stored table, two free queries, a DataSource over each,
 * and typed Fields on ADOTableLetra's columns. The main constructor registers the connection and
 * creates every dataset and source as a direct child. It then links details to masters, installs
 * the amount and bank-name handlers and opens the database, releasing everything if opening
 * throws. closeDatabase and releaseConnection walk those direct children, and reconnectIfLost
 * reopens a lost server connection.
 */
#include "data/UdataModule.h"

#include "data/DatabaseFile.h"
#include "data/DatabaseServer.h"
#include "dataset/ConnectionLoss.h"
#include "dataset/DataSource.h"
#include "dataset/DatabaseError.h"
#include "dataset/Field.h"
#include "dataset/Query.h"
#include "dataset/Table.h"
#include "dataset/TrimBlanks.h"

namespace {

QString addConnection(const DatabaseLocation &location, const QString &filePath, const QString &password)
{
    // A server location ignores filePath, and a file location ignores the password. The returned
    // name is the one every later lookup uses.
    return location.isServer() ? DatabaseServer::addConnection(location.serverSettings(), password)
                               : DatabaseFile::addConnection(filePath);
}

Table *makeTable(const QString &connectionName, const QString &tableName, const QString &name, QObject *parent)
{
    // database(name, false) only looks the connection up without opening it. The tables are opened
    // later by openDatabase, after the file or server itself was opened.
    auto *table = new Table(QSqlDatabase::database(connectionName, false), tableName, parent);
    table->setObjectName(name);
    return table;
}

Query *makeQuery(const QString &connectionName, const QString &name, QObject *parent)
{
    auto *query = new Query(QSqlDatabase::database(connectionName, false), parent);
    query->setObjectName(name);
    return query;
}

// Each DataSource wraps one dataset and is itself a child of the module.
DataSource *makeSource(Dataset *dataset, const QString &name, QObject *parent)
{
    auto *source = new DataSource(dataset, parent);
    source->setObjectName(name);
    return source;
}

Field *makeField(Table *table, const QString &column, FieldKind kind)
{
    // The object name joins the table's name and the column, e.g. ADOTableLetra and codigo give
    // ADOTableLetracodigo, the same as the member's name.
    auto *field = new Field(table, column, kind);
    field->setObjectName(table->objectName() + column);
    return field;
}

} // namespace

// Uses the default database file and the program's own migration steps.
TDataModule2::TDataModule2(QObject *parent)
    : TDataModule2(DatabaseFile::defaultPath(), parent)
{
}

TDataModule2::TDataModule2(const QString &databasePath, QObject *parent)
    : TDataModule2(databasePath, SchemaMigration::programSteps(), parent)
{
}

// An empty databasePath is replaced by DatabaseFile::defaultPath() in the main constructor.
TDataModule2::TDataModule2(const QString &databasePath, const QList<SchemaMigration> &migrations, QObject *parent)
    : TDataModule2(DatabaseLocation::file(databasePath), migrations, QString(), parent)
{
}

TDataModule2::TDataModule2(const DatabaseLocation &location, const QString &password, QObject *parent)
    : TDataModule2(location, SchemaMigration::programSteps(), password, parent)
{
}

// m_databasePath is empty for a server, and for a file it falls back to the default path when the
// location gives none. Every Table, Query and DataSource gets this object as parent, so
// closeDatabase and releaseConnection find them as direct children. The Fields are created on
// ADOTableLetra instead.
TDataModule2::TDataModule2(const DatabaseLocation &location, const QList<SchemaMigration> &migrations,
                           const QString &password, QObject *parent)
    : QObject(parent)
    , m_location(location)
    , m_databasePath(location.isServer() ? QString()
                     : location.filePath().isEmpty() ? DatabaseFile::defaultPath() : location.filePath())
    , m_connectionName(addConnection(location, m_databasePath, password))
    , m_migrations(migrations)
    , ADOTableEmpresa(makeTable(m_connectionName, QStringLiteral("empresas"), QStringLiteral("ADOTableEmpresa"), this))
    , ADOTableCliente(makeTable(m_connectionName, QStringLiteral("clientes"), QStringLiteral("ADOTableCliente"), this))
    , ADOTableBancos(makeTable(m_connectionName, QStringLiteral("bancos"), QStringLiteral("ADOTableBancos"), this))
    , ADOTableSucursales(makeTable(m_connectionName, QStringLiteral("sucursales"), QStringLiteral("ADOTableSucursales"), this))
    , ADOTableMoneda(makeTable(m_connectionName, QStringLiteral("monedas"), QStringLiteral("ADOTableMoneda"), this))
    , ADOTableGenero(makeTable(m_connectionName, QStringLiteral("generos"), QStringLiteral("ADOTableGenero"), this))
    , ADOTableLetra(makeTable(m_connectionName, QStringLiteral("vestamar"), QStringLiteral("ADOTableLetra"), this))
    , ADOTableLineaLetra(makeTable(m_connectionName, QStringLiteral("vencimientos"), QStringLiteral("ADOTableLineaLetra"), this))
    , ADOTablePeriodicidad(makeTable(m_connectionName, QStringLiteral("periodicidades"), QStringLiteral("ADOTablePeriodicidad"), this))
    , ADOTableClausulas(makeTable(m_connectionName, QStringLiteral("clausulas"), QStringLiteral("ADOTableClausulas"), this))
    , ADOTableFormat(makeTable(m_connectionName, QStringLiteral("formatos"), QStringLiteral("ADOTableFormat"), this))
    , TempQueries(makeQuery(m_connectionName, QStringLiteral("TempQueries"), this))
    , ADOQueryVencimientosToPrint(makeQuery(m_connectionName, QStringLiteral("ADOQueryVencimientosToPrint"), this))
    , DataSourceEmpresa(makeSource(ADOTableEmpresa, QStringLiteral("DataSourceEmpresa"), this))
    , DataSourceCliente(makeSource(ADOTableCliente, QStringLiteral("DataSourceCliente"), this))
    , DataSourceBancos(makeSource(ADOTableBancos, QStringLiteral("DataSourceBancos"), this))
    , DataSourceSucursales(makeSource(ADOTableSucursales, QStringLiteral("DataSourceSucursales"), this))
    , DataSourceMoneda(makeSource(ADOTableMoneda, QStringLiteral("DataSourceMoneda"), this))
    , DataSourceGenero(makeSource(ADOTableGenero, QStringLiteral("DataSourceGenero"), this))
    , DataSourceLetra(makeSource(ADOTableLetra, QStringLiteral("DataSourceLetra"), this))
    , DataSourceVencimiento(makeSource(ADOTableLineaLetra, QStringLiteral("DataSourceVencimiento"), this))
    , DataSourcePeriodicidad(makeSource(ADOTablePeriodicidad, QStringLiteral("DataSourcePeriodicidad"), this))
    , DataSourceClausulas(makeSource(ADOTableClausulas, QStringLiteral("DataSourceClausulas"), this))
    , DataSourceFormat(makeSource(ADOTableFormat, QStringLiteral("DataSourceFormat"), this))
    , DataSourceTemporalOperations(makeSource(TempQueries, QStringLiteral("DataSourceTemporalOperations"), this))
    , DataSourceVencimientosToPrint(
          makeSource(ADOQueryVencimientosToPrint, QStringLiteral("DataSourceVencimientosToPrint"), this))
    , ADOTableLetracodigo(makeField(ADOTableLetra, QStringLiteral("codigo"), FieldKind::AutoNumber))
    , ADOTableLetracod_cliente(makeField(ADOTableLetra, QStringLiteral("cod_cliente"), FieldKind::Integer))
    , ADOTableLetranombre_cliente(makeField(ADOTableLetra, QStringLiteral("nombre_cliente"), FieldKind::Text))
    , ADOTableLetradomicilio_cliente(makeField(ADOTableLetra, QStringLiteral("domicilio_cliente"), FieldKind::Text))
    , ADOTableLetrapoblacion_cliente(makeField(ADOTableLetra, QStringLiteral("poblacion_cliente"), FieldKind::Text))
    , ADOTableLetracodpostal_cliente(makeField(ADOTableLetra, QStringLiteral("codpostal_cliente"), FieldKind::Text))
    , ADOTableLetraprovincia_cliente(makeField(ADOTableLetra, QStringLiteral("provincia_cliente"), FieldKind::Text))
    , ADOTableLetracod_banco_cliente(makeField(ADOTableLetra, QStringLiteral("cod_banco_cliente"), FieldKind::Text))
    , ADOTableLetranombre_banco_cliente(makeField(ADOTableLetra, QStringLiteral("nombre_banco_cliente"), FieldKind::Text))
    , ADOTableLetracod_sucursal_cliente(makeField(ADOTableLetra, QStringLiteral("cod_sucursal_cliente"), FieldKind::Text))
    , ADOTableLetranombre_sucursal_cliente(
          makeField(ADOTableLetra, QStringLiteral("nombre_sucursal_cliente"), FieldKind::Text))
    , ADOTableLetradc_cliente(makeField(ADOTableLetra, QStringLiteral("dc_cliente"), FieldKind::Text))
    , ADOTableLetranumero_cuenta_cliente(makeField(ADOTableLetra, QStringLiteral("numero_cuenta_cliente"), FieldKind::Text))
    , ADOTableLetrapoblacion_sucursal_cliente(
          makeField(ADOTableLetra, QStringLiteral("poblacion_sucursal_cliente"), FieldKind::Text))
    , ADOTableLetracod_empresa(makeField(ADOTableLetra, QStringLiteral("cod_empresa"), FieldKind::Money))
    , ADOTableLetranombre_empresa(makeField(ADOTableLetra, QStringLiteral("nombre_empresa"), FieldKind::Text))
    , ADOTableLetradomicilio_empresa(makeField(ADOTableLetra, QStringLiteral("domicilio_empresa"), FieldKind::Text))
    , ADOTableLetrapoblacion_empresa(makeField(ADOTableLetra, QStringLiteral("poblacion_empresa"), FieldKind::Text))
    , ADOTableLetracod_pos_empresa(makeField(ADOTableLetra, QStringLiteral("cod_pos_empresa"), FieldKind::Text))
    , ADOTableLetraprovincia_empresa(makeField(ADOTableLetra, QStringLiteral("provincia_empresa"), FieldKind::Text))
    , ADOTableLetracif_empresa(makeField(ADOTableLetra, QStringLiteral("cif_empresa"), FieldKind::Text))
    , ADOTableLetrapp(makeField(ADOTableLetra, QStringLiteral("pp"), FieldKind::Text))
    , ADOTableLetralugar_lib(makeField(ADOTableLetra, QStringLiteral("lugar_lib"), FieldKind::Text))
    , ADOTableLetracod_moneda(makeField(ADOTableLetra, QStringLiteral("cod_moneda"), FieldKind::Text))
    , ADOTableLetramoneda(makeField(ADOTableLetra, QStringLiteral("moneda"), FieldKind::Text))
    , ADOTableLetraperiodic(makeField(ADOTableLetra, QStringLiteral("periodic"), FieldKind::Integer))
    , ADOTableLetran_venc(makeField(ADOTableLetra, QStringLiteral("n_venc"), FieldKind::Integer))
    , ADOTableLetrafecha_lib(makeField(ADOTableLetra, QStringLiteral("fecha_lib"), FieldKind::DateTime))
    , ADOTableLetrafecha_venc(makeField(ADOTableLetra, QStringLiteral("fecha_venc"), FieldKind::DateTime))
    , ADOTableLetrafecha_acepto(makeField(ADOTableLetra, QStringLiteral("fecha_acepto"), FieldKind::DateTime))
    , ADOTableLetraimp_venc(makeField(ADOTableLetra, QStringLiteral("imp_venc"), FieldKind::Money))
    , ADOTableLetraimp_venc_enletras(makeField(ADOTableLetra, QStringLiteral("imp_venc_enletras"), FieldKind::Text))
    , ADOTableLetraexpresadoa(makeField(ADOTableLetra, QStringLiteral("expresadoa"), FieldKind::Text))
    , ADOTableLetraclausulas(makeField(ADOTableLetra, QStringLiteral("clausulas"), FieldKind::Text))
    , ADOTableLetraimp_domi(makeField(ADOTableLetra, QStringLiteral("imp_domi"), FieldKind::Text))
    , ADOTableLetraemitido(makeField(ADOTableLetra, QStringLiteral("emitido"), FieldKind::Text))
    , ADOTableLetraf_emision(makeField(ADOTableLetra, QStringLiteral("f_emision"), FieldKind::DateTime))
{
    // Ties vencimientos to the current ADOTableLetra row and sucursales to the current bank row.
    // codigo is named on the master side, and letra or banco on the detail side.
    ADOTableLineaLetra->setMasterLink(ADOTableLetra, QStringLiteral("codigo"), QStringLiteral("letra"));
    ADOTableSucursales->setMasterLink(ADOTableBancos, QStringLiteral("codigo"), QStringLiteral("banco"));
    // Amounts typed into imp_venc go through ADOTableLetraimp_vencSetText instead of being stored
    // as typed.
    ADOTableLetraimp_venc->setTextSetter(
        [this](Field &sender, const QString &text) { ADOTableLetraimp_vencSetText(sender, text); });
    // After every edit of a bank row, ADOTableBancosAfterEdit tidies that row's name.
    connect(ADOTableBancos, &Dataset::afterEdit, this, [this] { ADOTableBancosAfterEdit(ADOTableBancos); });

    // On any failure the datasets are deleted and the connection removed before rethrowing. A
    // destructor never runs for an object whose constructor threw, so it cannot do this.
    try {
        openDatabase();
    } catch (...) {
        releaseConnection();
        throw;
    }
}

void TDataModule2::openDatabase()
{
    // The file or server is opened with this module's migration steps before any table reads from
    // it.
    if (isServer())
        DatabaseServer::open(m_connectionName, m_migrations);
    else
        DatabaseFile::open(m_connectionName, m_migrations);
    // This order puts ADOTableBancos before ADOTableSucursales and ADOTableLetra before
    // ADOTableLineaLetra, the two pairs linked in the constructor.
    try {
        // Masters before their details, so that a detail opens on its
        // master's current row.
        for (Table *table : {ADOTableEmpresa, ADOTableCliente, ADOTableBancos, ADOTableSucursales, ADOTableMoneda,
                             ADOTableGenero, ADOTableLetra, ADOTableLineaLetra, ADOTablePeriodicidad,
                             ADOTableClausulas, ADOTableFormat})
            table->open();
    } catch (const DatabaseError &) {
        // A table that does not read may lie in a damaged file; then the
        // user is told that rather than the engine's words.
        if (!isServer())
            DatabaseFile::checkIntegrity(m_connectionName);
        throw;
    }
}

void TDataModule2::closeDatabase()
{
    // Details before their masters, so that no detail follows a closing master.
    const QList<Dataset *> datasets = findChildren<Dataset *>(QString(), Qt::FindDirectChildrenOnly);
    // findChildren returns direct children in creation order. Walking it backwards closes
    // ADOTableLineaLetra before ADOTableLetra and ADOTableSucursales before ADOTableBancos.
    for (auto it = datasets.crbegin(); it != datasets.crend(); ++it)
        (*it)->close();
    // The connection closes last, once no dataset has a statement open on it.
    connection().close();
}

bool TDataModule2::reconnectIfLost()
{
    // A file connection is never treated as lost. A false return tells the caller that nothing was
    // reopened.
    if (!isServer() || !isConnectionLost(connection()))
        return false;
    DatabaseServer::reopen(m_connectionName);
    // Each direct-child Table is told to prepare again, now on the reopened connection.
    for (Table *table : findChildren<Table *>(QString(), Qt::FindDirectChildrenOnly))
        table->prepareAgain();
    return true;
}

TDataModule2::~TDataModule2()
{
    // The datasets must be deleted here: the QObject base would delete its children only after
    // this body ends, when the connection is already gone.
    releaseConnection();
}

QString TDataModule2::defaultDatabasePath()
{
    // Static, so a caller can learn the default file without building a module.
    return DatabaseFile::defaultPath();
}

QSqlDatabase TDataModule2::connection() const
{
    // Looked up by name on each call without opening it; a closed connection comes back as it is.
    return QSqlDatabase::database(m_connectionName, false);
}

void TDataModule2::ADOTableLetraimp_vencSetText(Field &sender, const QString &text)
{
    try {
        // A dot becomes a comma before parsing, e.g. 1234.50 is handed on as 1234,50. The replace
        // works on a copy because text is const.
        sender.setAsText(QString(text).replace(u'.', u','));
    } catch (const DatabaseError &) {
        // A text that is not an amount leaves the amount as it was.
    }
}

void TDataModule2::ADOTableBancosAfterEdit(Dataset *dataSet)
{
    try {
        // A null name is left alone, so a cleared name stays null rather than becoming empty text.
        const QVariant name = dataSet->fieldValue(QStringLiteral("nombre"));
        if (!name.isNull())
            dataSet->setFieldValue(QStringLiteral("nombre"), trimBlanksAndControls(name.toString()));
    } catch (const DatabaseError &) {
        // Trimming is a courtesy; the edit goes on with the name as stored.
    }
}

void TDataModule2::releaseConnection()
{
    // Every dataset holds statements on the connection; they go first.
    const QList<Dataset *> datasets = findChildren<Dataset *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(datasets);
    // The connection is removed by the name addConnection returned, through the same call for a
    // file or a server.
    DatabaseFile::removeConnection(m_connectionName);
}
