#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The program's schema on a PostgreSQL database: the tables, columns,
// indexes and reference rows of schema.sql, written for the server.
//   - MONEY, DATETIME and BOOLEAN become the domains vestamar_money (BIGINT,
//     ten-thousandths), vestamar_datetime (TEXT 'yyyy-MM-dd HH:mm:ss') and
//     vestamar_boolean (INTEGER 0/1), so the dataset layer reads each
//     column's kind back as it does on SQLite;
//   - INTEGER is BIGINT, SQLite's integers being 64-bit; REAL is DOUBLE PRECISION;
//   - every text is COLLATE "C": it sorts by code point, as SQLite's byte
//     order does, whatever the database's own collation, so codes such as
//     monedas' and bancos' come in the same order on both;
//   - an INTEGER PRIMARY KEY is an identity column whose sequence continues
//     after the highest code already there, and after any code written by
//     hand later (a trigger per table, at the commit), so automatic codes
//     never collide;
//   - a table without one gets the hidden identity column vestamar_fila the
//     datasets page it by, as SQLite's rowid;
//   - the schema version is the one row of the table vestamar_version.
class PostgresSchema
{
public:
    // The domains that keep the declared types; the tables need them.
    static QStringList domainStatements();
    // One CREATE TABLE of the SQLite schema as written for the server.
    static QString createTableStatement(const QString &sqliteCreateTable);

    // The statements that make the schema of the SQLite script at version.
    static QStringList statements(const QString &sqliteScript, int version);

    // Makes the schema on a database without any table of its own, all in
    // one transaction: on failure the database is left without any. A
    // database that has tables by then is left as it is. Throws
    // DatabaseError with a Spanish message.
    static void create(const QSqlDatabase &connection, const QString &sqliteScript, int version);

    // The number of tables the database holds in its current schema.
    static int tableCount(const QSqlDatabase &connection);

    // The version stored by create; throws DatabaseError when it cannot be read.
    static int storedVersion(const QSqlDatabase &connection);
};
