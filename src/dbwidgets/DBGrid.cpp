/*
 * Keeps a QTableView over a DatasetTableModel and ties its focused row to the current row of the
 * dataset behind a data source. setDataSource follows the source's datasetChanged, and
 * attachDataset hands each new dataset to the model and listens to its currentRowChanged. A
 * dataset move reaches showDatasetRow, which focuses the row under m_following so that
 * currentChanged does not send it back. A row the user picks reaches currentChanged, which moves
 * the dataset. While the model is still passing on a change of rows, both sides wait for
 * rowsSettled.
 */
#include "dbwidgets/DBGrid.h"

#include "dataset/DataSource.h"
#include "dataset/DatabaseError.h"
#include "dataset/Dataset.h"
#include "dbwidgets/DBGridColumn.h"
#include "dbwidgets/DatasetTableModel.h"

#include <QHeaderView>

DBGrid::DBGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DatasetTableModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // Columns as wide as what they show, measured when the rows are read
    // afresh (not on every inserted row, which would lay the grid out again
    // for each one); a sample of rows is enough.
    horizontalHeader()->setResizeContentsPrecision(64);
    connect(m_model, &QAbstractItemModel::modelReset, this, &QTableView::resizeColumnsToContents);
    horizontalHeader()->setHighlightSections(false);
    // After every complete change of rows, setDataset included, the dataset's current row is
    // focused again, since an insert, removal or reset may have moved or cleared the view's
    // current index.
    connect(m_model, &DatasetTableModel::rowsSettled, this, &DBGrid::showDatasetRow);
    connect(m_model, &DatasetTableModel::changeFailed, this, &DBGrid::changeFailed);
}

void DBGrid::setDataSource(DataSource *source)
{
    // The old source's link goes first, so only the source set last can reattach the grid;
    // disconnecting an empty connection does nothing.
    QObject::disconnect(m_sourceConnection);
    m_source = source;
    if (source)
        m_sourceConnection = connect(source, &DataSource::datasetChanged, this, &DBGrid::attachDataset);
    // Runs with a null source too, which hands the model a null dataset and empties the grid.
    attachDataset();
}

DataSource *DBGrid::dataSource() const
{
    return m_source;
}

DBGridColumn *DBGrid::addColumn(const QString &objectName, const QString &fieldName, const QString &title)
{
    auto *added = new DBGridColumn(objectName, fieldName, title, this);
    m_model->appendColumn(added);
    // The new column is the last one; it is sized here because an inserted column brings no
    // modelReset.
    resizeColumnToContents(m_model->columnCount() - 1);
    return added;
}

DBGridColumn *DBGrid::column(const QString &objectName) const
{
    return findChild<DBGridColumn *>(objectName, Qt::FindDirectChildrenOnly);
}

QList<DBGridColumn *> DBGrid::columns() const
{
    QList<DBGridColumn *> found;
    // In the order columns were added; a column destroyed since then comes back as null, as the
    // model holds it by QPointer.
    for (int index = 0; index < m_model->columnCount(); ++index)
        found.append(m_model->column(index));
    return found;
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Only a row the user chose moves the dataset; the grid's own following
    // of the dataset, and the shifts while rows come and go, do not.
    if (m_following || m_model->isChangingRows() || !current.isValid())
        return;
    Dataset *dataset = m_model->dataset();
    // A row the dataset already stands on is not moved to again.
    if (!dataset || !dataset->isActive() || current.row() == dataset->currentRow())
        return;
    try {
        dataset->moveTo(current.row());
    } catch (const DatabaseError &error) {
        // The grid is put back before the signal, so listeners already see it on the dataset's
        // row.
        showDatasetRow();
        emit moveFailed(error.message());
    }
}

void DBGrid::attachDataset()
{
    // Without this, a dataset no longer shown would keep moving the grid's focus.
    QObject::disconnect(m_rowConnection);
    Dataset *dataset = m_source ? m_source->dataset() : nullptr;
    if (dataset)
        m_rowConnection = connect(dataset, &Dataset::currentRowChanged, this, &DBGrid::showDatasetRow);
    // setDataset ends with rowsSettled, which focuses the new dataset's current row.
    m_model->setDataset(dataset);
}

void DBGrid::showDatasetRow()
{
    // Mid-change, the view's and the dataset's row numbers may differ; rowsSettled calls this
    // again when they agree.
    if (m_model->isChangingRows())
        return;
    const Dataset *dataset = m_model->dataset();
    const int row = dataset && dataset->isActive() ? dataset->currentRow() : -1;
    m_following = true;
    // No dataset, an inactive one (row -1), or a row the model does not hold yet leaves nothing
    // selected.
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
    } else {
        // Keeps the column the user was in; with no current index the column is -1, and qMax makes
        // it 0.
        const QModelIndex target = m_model->index(row, qMax(currentIndex().column(), 0));
        // Selecting only when something differs spares the view a redundant selection change.
        if (currentIndex() != target || !selectionModel()->isRowSelected(row, QModelIndex()))
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(target);
    }
    m_following = false;
}
