#pragma once

#include "dataset/DatabaseEngine.h"

// PostgreSQL through Qt's QPSQL driver. The schema made for it (see
// PostgresSchema in src/data) keeps the declared types of the SQLite schema
// as domains (MONEY is the domain vestamar_money over BIGINT, DATETIME and
// BOOLEAN alike), and gives every table without an integer primary key a
// hidden identity column, vestamar_fila, which plays SQLite's rowid: rows
// are paged by the integer primary key or by that column, never read whole.
class PostgresEngine : public DatabaseEngine
{
public:
    static const PostgresEngine &instance();

    // How long a write waits for a row or table another clerk's transaction
    // holds before it gives up as busy, as a SQLite file's busy wait does.
    static constexpr int LockWaitMilliseconds = 5000;

    // The hidden key of a table without an integer primary key.
    static QString hiddenKeyColumn();
    // The declared type of the SQLite schema a domain of the PostgreSQL
    // schema stands for, or an empty text for a name that is no such domain.
    static QString declaredTypeOfDomain(const QString &domain);
    // The domain that stands for a declared type of the SQLite schema, or an
    // empty text when the type needs none.
    static QString domainOfDeclaredType(const QString &declaredType);

    void prepareConnection(const QSqlDatabase &connection) const override;
    QVector<DeclaredColumn> tableColumns(const QSqlDatabase &connection, const QString &table) const override;
    QString rowKey(const QVector<DeclaredColumn> &columns) const override;
    QString keyedInsert(const QString &insert, const QString &rowKey) const override;
    qint64 insertedKey(QSqlQuery &query) const override;
    QString beginWriteStatement() const override;
    QString sameValueCondition(const QString &quotedColumn) const override;
    QString lockingSelect(const QString &select) const override;
    QString translateJet(const QString &jetStatement) const override;
    QStringList resultTypes(const QSqlQuery &query, int count) const override;
};
