#pragma once

#include "data/DatabaseLocation.h"
#include "data/SchemaMigration.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

class DataSource;
class Dataset;
class Field;
class Query;
class Table;

// The one object that owns the database connection and every dataset of the
// program, each with the data source the windows bind to. Created at start-up
// before the main window; every window reaches it.
//
// Construction opens the database file (creating it from the schema when it
// is missing, bringing an older one up to date) and opens every table; a file
// that cannot be used (in use by another program, on a full disk, read only,
// damaged, of a newer version, or lacking a table or a column the program
// uses) makes it throw DatabaseError with a Spanish message for the start-up
// to show.
class TDataModule2 : public QObject
{
    Q_OBJECT

public:
    // vestamar.db in the current folder; in the per-user data folder only when
    // there is none in the current folder and that folder is not writable.
    explicit TDataModule2(QObject *parent = nullptr);
    explicit TDataModule2(const QString &databasePath, QObject *parent = nullptr);
    // With other migration steps than the program's.
    TDataModule2(const QString &databasePath, const QList<SchemaMigration> &migrations, QObject *parent = nullptr);
    // The file or the server database; an empty file path is the default
    // file. A password given for the server is kept in memory only, for
    // reconnecting; a server that cannot be used throws DatabaseServerError.
    explicit TDataModule2(const DatabaseLocation &location, const QString &password = {}, QObject *parent = nullptr);
    TDataModule2(const DatabaseLocation &location, const QList<SchemaMigration> &migrations,
                 const QString &password = {}, QObject *parent = nullptr);
    ~TDataModule2() override;

    static QString defaultDatabasePath();
    // The file's path; empty on a server.
    QString databasePath() const { return m_databasePath; }
    DatabaseLocation location() const { return m_location; }
    bool isServer() const { return m_location.isServer(); }
    // "Servidor PostgreSQL: vestamar en oficina:5432" or "Archivo local: <path>".
    QString locationDescription() const { return m_location.description(m_databasePath); }
    // ADOConnection1: the connection every dataset below uses.
    QSqlDatabase connection() const;

    // Closes every dataset and the database file, so that the file can be
    // replaced; openDatabase() opens them again as construction did.
    void closeDatabase();
    // Throws DatabaseError as construction does; the datasets stay closed then.
    void openDatabase();

    // When a statement found that the server dropped the connection
    // (restarted, or the session was ended), opens it again and prepares
    // the datasets' statements anew, keeping their current rows and pending
    // changes; true then. Nothing is done, and nothing sent to the server,
    // otherwise. Throws DatabaseServerError while the server is still out of
    // reach, leaving the connection as it was.
    bool reconnectIfLost();

    // Stores typed text into the bill's amount: "." is read as the decimal
    // comma, an empty text clears the amount, and a text that is not a number
    // leaves the amount as it was, silently.
    void ADOTableLetraimp_vencSetText(Field &sender, const QString &text);
    // Trims blanks and control characters around the bank's name when a
    // bank row enters editing; any failure is ignored.
    void ADOTableBancosAfterEdit(Dataset *dataSet);

private:
    void releaseConnection();

    // Declared first: the connection must exist before the datasets.
    DatabaseLocation m_location;
    QString m_databasePath;
    QString m_connectionName;
    // Kept for openDatabase() after a restore.
    QList<SchemaMigration> m_migrations;

public:
    Table *const ADOTableEmpresa;
    Table *const ADOTableCliente;
    Table *const ADOTableBancos;
    Table *const ADOTableSucursales;
    Table *const ADOTableMoneda;
    Table *const ADOTableGenero;
    Table *const ADOTableLetra;
    Table *const ADOTableLineaLetra;
    Table *const ADOTablePeriodicidad;
    Table *const ADOTableClausulas;
    Table *const ADOTableFormat;
    Query *const TempQueries;
    Query *const ADOQueryVencimientosToPrint;

    DataSource *const DataSourceEmpresa;
    DataSource *const DataSourceCliente;
    DataSource *const DataSourceBancos;
    DataSource *const DataSourceSucursales;
    DataSource *const DataSourceMoneda;
    DataSource *const DataSourceGenero;
    DataSource *const DataSourceLetra;
    DataSource *const DataSourceVencimiento;
    DataSource *const DataSourcePeriodicidad;
    DataSource *const DataSourceClausulas;
    DataSource *const DataSourceFormat;
    DataSource *const DataSourceTemporalOperations;
    DataSource *const DataSourceVencimientosToPrint;

    // The typed fields of the bills table, one per column of vestamar.
    Field *const ADOTableLetracodigo;
    Field *const ADOTableLetracod_cliente;
    Field *const ADOTableLetranombre_cliente;
    Field *const ADOTableLetradomicilio_cliente;
    Field *const ADOTableLetrapoblacion_cliente;
    Field *const ADOTableLetracodpostal_cliente;
    Field *const ADOTableLetraprovincia_cliente;
    Field *const ADOTableLetracod_banco_cliente;
    Field *const ADOTableLetranombre_banco_cliente;
    Field *const ADOTableLetracod_sucursal_cliente;
    Field *const ADOTableLetranombre_sucursal_cliente;
    Field *const ADOTableLetradc_cliente;
    Field *const ADOTableLetranumero_cuenta_cliente;
    Field *const ADOTableLetrapoblacion_sucursal_cliente;
    Field *const ADOTableLetracod_empresa;
    Field *const ADOTableLetranombre_empresa;
    Field *const ADOTableLetradomicilio_empresa;
    Field *const ADOTableLetrapoblacion_empresa;
    Field *const ADOTableLetracod_pos_empresa;
    Field *const ADOTableLetraprovincia_empresa;
    Field *const ADOTableLetracif_empresa;
    Field *const ADOTableLetrapp;
    Field *const ADOTableLetralugar_lib;
    Field *const ADOTableLetracod_moneda;
    Field *const ADOTableLetramoneda;
    Field *const ADOTableLetraperiodic;
    Field *const ADOTableLetran_venc;
    Field *const ADOTableLetrafecha_lib;
    Field *const ADOTableLetrafecha_venc;
    Field *const ADOTableLetrafecha_acepto;
    Field *const ADOTableLetraimp_venc;
    Field *const ADOTableLetraimp_venc_enletras;
    Field *const ADOTableLetraexpresadoa;
    Field *const ADOTableLetraclausulas;
    Field *const ADOTableLetraimp_domi;
    Field *const ADOTableLetraemitido;
    Field *const ADOTableLetraf_emision;
};
