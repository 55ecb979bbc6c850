#pragma once

#include <QList>
#include <QPointer>
#include <QTableView>

class DBGridColumn;
class DataSource;
class DatasetTableModel;

// A read-only grid of the rows of the dataset behind a data source. Its
// focused row and the dataset's current row move together both ways: choosing
// a row (mouse, arrow keys) moves the dataset there, and any move of the
// dataset focuses its row in the grid. Editing happens in the bound editors,
// but for the ticks of a checkable column.
class DBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DBGrid(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const;

    // A column showing fieldName under the heading title; the column is a
    // child of the grid named objectName.
    DBGridColumn *addColumn(const QString &objectName, const QString &fieldName, const QString &title);
    DBGridColumn *column(const QString &objectName) const;
    QList<DBGridColumn *> columns() const;

    DatasetTableModel *datasetModel() const { return m_model; }

signals:
    // Moving the dataset to the row the user chose failed (for example a
    // pending change could not be saved); the grid stays on the dataset's row.
    void moveFailed(const QString &message);
    // A tick in a checkable column could not be stored.
    void changeFailed(const QString &message);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void attachDataset();
    void showDatasetRow();

    DatasetTableModel *m_model;
    QPointer<DataSource> m_source;
    QMetaObject::Connection m_sourceConnection;
    QMetaObject::Connection m_rowConnection;
    bool m_following = false;
};
