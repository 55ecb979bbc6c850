#pragma once

#include "dataset/Dataset.h"

// A statement written in the Jet dialect. Opening runs it for rows (read
// only); execute() runs it for its effect. The text stays as written; the
// translation to SQLite happens when it runs.
class Query : public Dataset
{
    Q_OBJECT
    Q_PROPERTY(QString sql READ sql WRITE setSql)

public:
    explicit Query(const QSqlDatabase &connection, QObject *parent = nullptr);

    QString sql() const { return m_sql; }
    // Clears the statement and sets its text; an open query is closed first.
    void setSql(const QString &statement);
    // Runs a statement that returns no rows; gives the number of rows it
    // changed. Throws DatabaseError with the database's message.
    int execute();

protected:
    QVector<Column> openRows() override;
    void closeRows() override;
    bool hasStoredRow(int row) const override;
    int storedRowCount() const override;
    QVector<QVariant> storedRow(int row) const override;
    QVariant storedRowKey(int row) const override;
    int storedRowOfKey(const QVariant &key) const override;

private:
    QString m_sql;
    QVector<QVector<QVariant>> m_rows;
};
