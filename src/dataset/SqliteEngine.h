#pragma once

#include "dataset/DatabaseEngine.h"

// SQLite through Qt's QSQLITE driver: rows are paged by their rowid, the Jet
// functions are registered on the connection through the sqlite3 C API.
class SqliteEngine : public DatabaseEngine
{
public:
    static const SqliteEngine &instance();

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
