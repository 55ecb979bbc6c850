/*
 * Shows a Dataset's rows as a flat table model: cells are read from the dataset when a view asks,
 * and the dataset's row signals become begin/end insert, remove and reset calls. m_change records
 * which of these brackets is open. A signal that comes while another change is open, or with a row
 * out of range, sets m_resetPending, and finishChange then turns the whole change into a reset.
 * m_rows is the model's own count, changed only inside these brackets, so a view's count matches
 * the notices it has had. rowsSettled marks the end of each change for the grid.
 */
#include "dbwidgets/DatasetTableModel.h"

#include "dataset/DatabaseError.h"
#include "dataset/Dataset.h"
#include "dataset/FieldConversion.h"
#include "dbwidgets/DBGridColumn.h"

#include <QDateTime>

namespace {

// Numbers are right-aligned unless shown through a lookup.
bool isNumberKind(FieldKind kind)
{
    return kind == FieldKind::AutoNumber || kind == FieldKind::Integer || kind == FieldKind::Money
        || kind == FieldKind::Real;
}

} // namespace

DatasetTableModel::DatasetTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void DatasetTableModel::setDataset(Dataset *dataset)
{
    beginResetModel();
    // The previous dataset's connections are dropped first, so its signals no longer reach this
    // model.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    // The change state is cleared with the dataset, so a change of the previous dataset is not
    // finished against the new one.
    m_change = Change::None;
    m_resetPending = false;
    if (dataset) {
        // Row changes and current-row moves redraw that row, and a field value change redraws the
        // current row. A destroyed dataset brings a full reset.
        m_connections
            << connect(dataset, &Dataset::rowAboutToBeInserted, this, &DatasetTableModel::onRowAboutToBeInserted)
            << connect(dataset, &Dataset::rowInserted, this, &DatasetTableModel::onRowInserted)
            << connect(dataset, &Dataset::rowAboutToBeRemoved, this, &DatasetTableModel::onRowAboutToBeRemoved)
            << connect(dataset, &Dataset::rowRemoved, this, &DatasetTableModel::onRowRemoved)
            << connect(dataset, &Dataset::rowsAboutToBeReset, this, &DatasetTableModel::onRowsAboutToBeReset)
            << connect(dataset, &Dataset::rowsReset, this, &DatasetTableModel::onRowsReset)
            << connect(dataset, &Dataset::activeChanged, this, &DatasetTableModel::resyncCount)
            << connect(dataset, &Dataset::rowChanged, this, &DatasetTableModel::refreshRow)
            << connect(dataset, &Dataset::currentRowChanged, this, &DatasetTableModel::refreshRow)
            << connect(dataset, &Dataset::fieldValueChanged, this, &DatasetTableModel::refreshCurrentRow)
            << connect(dataset, &QObject::destroyed, this, &DatasetTableModel::resetAll);
    }
    // The count is taken inside the reset bracket, so the view reads it at endResetModel.
    m_rows = datasetRowCount();
    endResetModel();
    emit rowsSettled();
}

void DatasetTableModel::appendColumn(DBGridColumn *column)
{
    const int index = int(m_columns.size());
    beginInsertColumns(QModelIndex(), index, index);
    m_columns.append(column);
    endInsertColumns();
    // Any change of the column's heading or lookup texts redraws its header and its cells.
    connect(column, &DBGridColumn::changed, this, [this, column] { refreshColumn(column); });
}

DBGridColumn *DatasetTableModel::column(int index) const
{
    // Null for an index out of range or for a column destroyed since it was added.
    return index >= 0 && index < m_columns.size() ? m_columns.at(index).data() : nullptr;
}

int DatasetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    // From here on, the row and column are within the model's own count.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const DBGridColumn *shown = column(index.column());
    if (!shown || !m_dataset || !m_dataset->isActive())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::CheckStateRole && role != Qt::TextAlignmentRole)
        return QVariant();
    // A computed column is right-aligned text only, never a check mark; a failing computation
    // shows an empty cell.
    if (shown->hasRowText()) {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return QVariant();
        try {
            return shown->rowText(*m_dataset, index.row());
        } catch (const DatabaseError &) {
            return QVariant();
        }
    }
    if (!m_dataset->hasField(shown->fieldName()))
        return QVariant();

    try {
        const FieldKind kind = m_dataset->fieldKind(shown->fieldName());
        // A Boolean without a lookup is drawn as a check mark with no text; with a lookup, its
        // key's text is shown instead.
        const bool asCheck = kind == FieldKind::Boolean && !shown->hasLookup();
        if (role == Qt::TextAlignmentRole) {
            if (asCheck)
                return int(Qt::AlignCenter);
            return isNumberKind(kind) && !shown->hasLookup() ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                             : int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (role == Qt::CheckStateRole && !asCheck)
            return QVariant();
        if (role == Qt::DisplayRole && asCheck)
            return QVariant();

        const QVariant value = m_dataset->value(index.row(), shown->fieldName());
        if (role == Qt::CheckStateRole)
            return int(!value.isNull() && value.toBool() ? Qt::Checked : Qt::Unchecked);
        if (shown->hasLookup())
            return shown->lookupText(value);
        return FieldConversion::displayText(kind, value);
    } catch (const DatabaseError &) {
        return QVariant();
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (const DBGridColumn *shown = column(section))
            return shown->title();
        return QVariant();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only checkable cells get ItemIsUserCheckable, so the view lets the user toggle only those.
    return isCheckableCell(index) ? flags | Qt::ItemIsUserCheckable : flags;
}

bool DatasetTableModel::isCheckableCell(const QModelIndex &index) const
{
    const DBGridColumn *shown = column(index.column());
    // Checkable means: marked checkable, no lookup, no computed text, an active dataset that has
    // the field, and a Boolean field.
    if (!shown || !shown->isCheckable() || shown->hasLookup() || shown->hasRowText() || !m_dataset
        || !m_dataset->isActive() || !m_dataset->hasField(shown->fieldName()))
        return false;
    try {
        return m_dataset->fieldKind(shown->fieldName()) == FieldKind::Boolean;
    } catch (const DatabaseError &) {
        return false;
    }
}

bool DatasetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || !isCheckableCell(index))
        return false;
    const QString field = column(index.column())->fieldName();
    try {
        // The dataset moves first, and its currentRowChanged moves the grid's focus to the ticked
        // row.
        if (m_dataset->currentRow() != index.row())
            m_dataset->moveTo(index.row());
        m_dataset->edit();
        // Qt::Checked is 2, so 2 stores true; Unchecked (0) and PartiallyChecked (1) store false.
        m_dataset->setFieldValue(field, value.toInt() == Qt::Checked);
        m_dataset->post();
    } catch (const DatabaseError &error) {
        // cancel is called whichever step failed, and the row keeps its stored value.
        m_dataset->cancel();
        emit changeFailed(error.message());
        return false;
    }
    return true;
}

void DatasetTableModel::resetAll()
{
    beginResetModel();
    m_change = Change::None;
    m_resetPending = false;
    m_rows = datasetRowCount();
    endResetModel();
    emit rowsSettled();
}

// Opening or closing is announced as a reset of the rows; should the number
// of rows differ all the same, the view is told everything changed.
void DatasetTableModel::resyncCount()
{
    // Only checked when no bracket is open. For example, if a dataset opens with 10 rows while
    // m_rows is still 0, the whole model is reset.
    if (m_change == Change::None && m_rows != datasetRowCount())
        resetAll();
}

void DatasetTableModel::onRowAboutToBeInserted(int row)
{
    // Overlapping changes are not passed on row by row; the count check in finishChange catches
    // them.
    if (m_change != Change::None)
        return;
    // With m_rows 5, row 5 appends, but row 7 cannot be told to the view, so it is left to become
    // a reset.
    if (row < 0 || row > m_rows) {
        m_resetPending = true;
        return;
    }
    m_change = Change::Inserting;
    beginInsertRows(QModelIndex(), row, row);
}

void DatasetTableModel::onRowInserted(int)
{
    // A refused announcement left m_change at None, so the finished insert becomes a reset.
    if (m_change == Change::Inserting) {
        ++m_rows;
        endInsertRows();
        m_change = Change::None;
        finishChange();
    } else if (m_change == Change::None) {
        resetAll();
    }
}

void DatasetTableModel::onRowAboutToBeRemoved(int row)
{
    if (m_change != Change::None)
        return;
    // Only existing rows, 0 to m_rows - 1, can be announced as removed.
    if (row < 0 || row >= m_rows) {
        m_resetPending = true;
        return;
    }
    m_change = Change::Removing;
    beginRemoveRows(QModelIndex(), row, row);
}

void DatasetTableModel::onRowRemoved(int)
{
    if (m_change == Change::Removing) {
        --m_rows;
        endRemoveRows();
        m_change = Change::None;
        finishChange();
    } else if (m_change == Change::None) {
        resetAll();
    }
}

void DatasetTableModel::onRowsAboutToBeReset()
{
    // A reset during another change is remembered and done by finishChange.
    if (m_change != Change::None) {
        m_resetPending = true;
        return;
    }
    m_change = Change::Resetting;
    beginResetModel();
}

void DatasetTableModel::onRowsReset()
{
    if (m_change == Change::Resetting) {
        m_rows = datasetRowCount();
        endResetModel();
        m_change = Change::None;
        finishChange();
    } else if (m_change == Change::None) {
        resetAll();
    } else {
        // A reset that ended while an insert or removal was open is done when that change
        // finishes.
        m_resetPending = true;
    }
}

// After an insert or a removal the count must match the dataset's; a change
// that could not be passed on row by row is passed on as a reset.
void DatasetTableModel::finishChange()
{
    // For example, an insert passed on leaves m_rows at 6 while the dataset reports 7, so the
    // whole model is reset.
    if (m_resetPending || m_rows != datasetRowCount()) {
        resetAll();
        return;
    }
    emit rowsSettled();
}

void DatasetTableModel::refreshRow(int row)
{
    // While a bracket is open, row numbers may not match the view's yet. With no columns, there is
    // no cell to name.
    if (m_change != Change::None || row < 0 || row >= m_rows || m_columns.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void DatasetTableModel::refreshCurrentRow()
{
    if (m_dataset)
        refreshRow(m_dataset->currentRow());
}

void DatasetTableModel::refreshColumn(DBGridColumn *column)
{
    const int position = int(m_columns.indexOf(column));
    if (position < 0)
        return;
    emit headerDataChanged(Qt::Horizontal, position, position);
    // The header is always redrawn, but the cells only when there are rows and no bracket is open.
    if (m_rows > 0 && m_change == Change::None)
        emit dataChanged(index(0, position), index(m_rows - 1, position));
}

int DatasetTableModel::datasetRowCount() const
{
    // No dataset, a closed one, or a failing count all give 0 rows.
    if (!m_dataset || !m_dataset->isActive())
        return 0;
    try {
        return m_dataset->recordCount();
    } catch (const DatabaseError &) {
        return 0;
    }
}
