#pragma once

#include "dataset/Dataset.h"
#include "dataset/FieldKind.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

class DBGridColumn;

// The rows of a dataset as a read-only table, one column per DBGridColumn.
// Values are read on demand through Dataset::value(row, field), so only the
// rows a view shows are fetched. The dataset's row signals are passed on as
// the model's, so a view never shows a row that is gone or misses a new one
// (a pending insert included). Money is shown "1.234,50", dates
// "31/01/2025", yes/no as a check mark; a checkable column's marks are the
// only thing the user changes in the grid.
class DatasetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DatasetTableModel(QObject *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }

    void appendColumn(DBGridColumn *column);
    DBGridColumn *column(int index) const;

    // True while a change of the dataset's rows is being passed on; a view
    // must not move the dataset in reply to what it sees then.
    bool isChangingRows() const { return m_change != Change::None; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Ticks or unticks a checkable column's yes/no field: the dataset moves
    // to the row, which is edited and posted at once.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A change of rows has been passed on completely.
    void rowsSettled();
    // A tick could not be stored; the row keeps its stored value.
    void changeFailed(const QString &message);

private:
    enum class Change { None, Inserting, Removing, Resetting };

    void attachDataset();
    void resetAll();
    void resyncCount();
    void onRowAboutToBeInserted(int row);
    void onRowInserted(int row);
    void onRowAboutToBeRemoved(int row);
    void onRowRemoved(int row);
    void onRowsAboutToBeReset();
    void onRowsReset();
    void finishChange();
    void refreshRow(int row);
    void refreshCurrentRow();
    void refreshColumn(DBGridColumn *column);
    int datasetRowCount() const;
    bool isCheckableCell(const QModelIndex &index) const;

    QPointer<Dataset> m_dataset;
    QList<QPointer<DBGridColumn>> m_columns;
    QList<QMetaObject::Connection> m_connections;
    int m_rows = 0;
    Change m_change = Change::None;
    bool m_resetPending = false;
};
