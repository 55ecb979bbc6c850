#pragma once

#include "dataset/Dataset.h"
#include "dataset/RowCache.h"

#include <QPointer>
#include <QSqlQuery>

#include <optional>

class DatabaseEngine;

// One table of the database, in the order of its primary key (of its rowid
// when it has none or an integer one). Rows are fetched on demand, a block at
// a time, so opening a large table costs about as much as a small one; the
// row keys are read ahead in growing chunks as the rows are walked.
//
// A detail table holds only the rows whose detail field equals the master
// dataset's master field in its current row, follows the master as it moves,
// and starts a new row with that link already set.
class Table : public Dataset
{
    Q_OBJECT
    Q_PROPERTY(QString tableName READ tableName CONSTANT)

public:
    Table(const QSqlDatabase &connection, const QString &tableName, QObject *parent = nullptr);
    ~Table() override;

    QString tableName() const { return m_tableName; }

    // Makes this table a detail of master; set while both are closed.
    void setMasterLink(Dataset *master, const QString &masterField, const QString &detailField);
    Dataset *masterDataset() const { return m_master; }

    // After the connection was opened again: its statements are prepared
    // anew and its rows read again when shown, keeping the current row and a
    // pending change. Throws DatabaseError.
    void prepareAgain();

protected:
    QVector<Column> openRows() override;
    void closeRows() override;
    bool hasStoredRow(int row) const override;
    int storedRowCount() const override;
    QVector<QVariant> storedRow(int row) const override;
    QVariant storedRowKey(int row) const override;
    int storedRowOfKey(const QVariant &key) const override;
    QString storedRowName(int row) const override;
    bool isReadOnly() const override;
    int insertStoredRow(const QVector<QVariant> &values, const QVector<bool> &assigned) override;
    int updateStoredRow(int row, const QVector<QVariant> &values, const QVector<bool> &changed) override;
    void deleteStoredRow(int row) override;
    void forgetStoredRow(int row) override;
    void prepareNewRow(QVector<QVariant> &values) const override;

private:
    friend class Dataset;

    void followMaster();
    void resetKeys();
    bool fetchKeys(int row) const;
    qint64 countRows() const;
    void readBlock(int block) const;
    void prepareInsert(const QVector<bool> &assigned);
    int placeKey(qint64 key, const QVector<QVariant> &values);
    bool belongsHere(const QVector<QVariant> &values) const;
    QVariant masterValue() const;
    QString quotedTable() const;
    void writeUnlessChanged(const QString &statement, const QVariantList &bound, qint64 key,
                            const QVector<QVariant> &original, const QString &outcome);
    int runOnUnchangedRow(const QString &statement, QVariantList bound, qint64 key, const QVector<QVariant> &expected);
    std::optional<QVector<QVariant>> readStoredValues(qint64 key) const;

    QString m_tableName;
    // Set at opening, from the connection.
    const DatabaseEngine *m_engine = nullptr;
    // The expression the rows are paged and addressed by (the rowid on SQLite).
    QString m_rowKey;
    QVector<Column> m_columns;
    QString m_selectList;
    // The column rows are ordered by: -1 for the row key.
    int m_orderColumn = -1;
    // The column that holds the row key under its own name, or -1.
    int m_rowidColumn = -1;
    QPointer<Dataset> m_master;
    QString m_masterField;
    QString m_detailField;
    int m_detailColumn = -1;
    QVariant m_linkValue;
    mutable QVector<qint64> m_keys;
    mutable bool m_allKeys = false;
    // Rows the database holds past the keys read so far, counted once when
    // the count is first asked and kept up to date as keys are read and rows
    // placed, so that counting never reads every key; -1 until then.
    mutable qint64 m_rowsPastKeys = -1;
    mutable QSqlQuery m_countQuery;
    // The last insert statement, prepared once for the rows that follow it
    // with the same columns assigned (a schedule's rows): writing and
    // preparing the statement cost more than running it, and preparing costs
    // a round trip on a server.
    QVector<bool> m_insertColumns;
    QSqlQuery m_insertQuery;
    mutable RowCache m_cache;
    mutable QSqlQuery m_keyQuery;
};
