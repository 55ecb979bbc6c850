/*
 * A table model over the instalment portfolio that never loads the whole result at once. It counts
 * the matching instalments on each reset, then reads rows on demand in blocks of BlockSize through
 * LIMIT and OFFSET, keeping up to BlocksKept blocks in memory. Every statement joins the same FROM
 * clause with the filter's WHERE clause and its bound values, so the count, the blocks, the totals
 * and chooseAll all cover one set of instalments. Sorting changes only the ORDER BY and empties
 * the cache, while setFilter and refresh recount. Checked instalments live in m_chosen, keyed by
 * bill and line with their amount, so they outlast scrolling, sorting, cache clearing and filter
 * changes.
 */
#include "bills/PortfolioModel.h"

#include "dataset/DatabaseError.h"
#include "dataset/SpanishLocale.h"
#include "dataset/SqlErrorText.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int BlockSize = 200;
// Blocks kept; scrolling far away reads them again.
constexpr int BlocksKept = 64;

// readRow reads by position in this order; the symbol falls back to the currency code when the
// currency has no row in monedas or no symbol.
const QString Columns = QStringLiteral(
    "v.letra, v.linea, v.fecha_venc, l.nombre_cliente, l.nombre_empresa, v.imp_venc, l.cod_moneda,"
    " COALESCE(m.simbolo, l.cod_moneda), l.fecha_lib, v.impreso");

// Stored dates are text beginning yyyy-MM-dd: only those ten characters are read, so the time is
// dropped, and a null or malformed value gives an invalid date.
QDate storedDate(const QVariant &value)
{
    return QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// Prepares the statement, binds the values by position and runs it forward-only; a failure in
// prepare or exec becomes a DatabaseError carrying the driver's message.
QSqlQuery run(const QSqlDatabase &connection, const QString &statement, const QVariantList &values)
{
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw DatabaseError(sqlErrorText(query.lastError()));
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        throw DatabaseError(sqlErrorText(query.lastError()));
    return query;
}

} // namespace

PortfolioModel::PortfolioModel(const QSqlDatabase &connection, QObject *parent)
    : QAbstractTableModel(parent)
    , m_connection(connection)
{
}

QString PortfolioModel::amountText(Money amount, const QString &symbol)
{
    return symbol.isEmpty() ? amount.toString(2) : amount.toString(2) + u' ' + symbol;
}

QString PortfolioModel::fromClause() const
{
    // Each instalment joins its bill; the left join keeps instalments whose currency code has no
    // row in monedas.
    return QStringLiteral(" FROM vencimientos AS v JOIN vestamar AS l ON l.codigo = v.letra"
                          " LEFT JOIN monedas AS m ON m.codigo = l.cod_moneda");
}

// Due date, bill and line settle every tie, so a row keeps its place from
// one block to the next.
QString PortfolioModel::orderClause() const
{
    static const QHash<int, QString> columns{
        {DueDate, QStringLiteral("v.fecha_venc")}, {Bill, QStringLiteral("v.letra")},
        {Line, QStringLiteral("v.linea")},         {Client, QStringLiteral("l.nombre_cliente")},
        {Company, QStringLiteral("l.nombre_empresa")}, {Amount, QStringLiteral("v.imp_venc")},
        {IssueDate, QStringLiteral("l.fecha_lib")}, {Printed, QStringLiteral("v.impreso")},
    };
    const QString direction = m_sortOrder == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // Empty values (an instalment never printed) first going up, as SQLite
    // orders them; the server would put them last.
    const QString nulls = m_sortOrder == Qt::AscendingOrder ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
    QString order = QStringLiteral(" ORDER BY ");
    // Any other column sorts first and then falls back to due date, bill and line, always
    // ascending. Chosen has no entry and sorts as the due date. For example, client descending
    // gives ORDER BY l.nombre_cliente DESC NULLS LAST, v.fecha_venc, v.letra, v.linea.
    if (columns.contains(m_sortColumn) && m_sortColumn != DueDate)
        order += columns.value(m_sortColumn) + direction + nulls + QStringLiteral(", v.fecha_venc, v.letra, v.linea");
    else
        order += QStringLiteral("v.fecha_venc") + direction + QStringLiteral(", v.letra") + direction
            + QStringLiteral(", v.linea") + direction;
    return order;
}

void PortfolioModel::setFilter(const PortfolioFilter &filter)
{
    m_filter = filter;
    // Chosen instalments are kept, including those the new filter hides.
    reset();
}

void PortfolioModel::refresh()
{
    reset();
}

void PortfolioModel::reset()
{
    // Inside the begin/end reset pair, the cache is dropped and the rows are recounted, so views
    // ask for everything again. The count stands until the next reset, even if rows are added or
    // deleted in the meantime.
    beginResetModel();
    m_blocks.clear();
    QVariantList values;
    const QString where = m_filter.whereClause(values);
    QSqlQuery count = run(m_connection, QStringLiteral("SELECT COUNT(*)") + fromClause() + where, values);
    // A count query that returns no row gives 0.
    m_rowCount = count.next() ? count.value(0).toInt() : 0;
    endResetModel();
}

PortfolioModel::Row PortfolioModel::readRow(const QSqlQuery &query)
{
    Row row;
    row.key = InstalmentKey{query.value(0).toLongLong(), query.value(1).toInt()};
    row.dueDate = storedDate(query.value(2));
    row.client = query.value(3).toString();
    row.company = query.value(4).toString();
    // Amounts are stored as whole ten-thousandths. The printed stamp keeps its time; the other
    // dates do not.
    row.amount = Money::fromTenThousandths(query.value(5).toLongLong());
    row.currency = query.value(6).toString();
    row.symbol = query.value(7).toString();
    row.issueDate = storedDate(query.value(8));
    // A null stamp leaves printed invalid, which data shows as "No".
    if (!query.value(9).isNull())
        row.printed = QDateTime::fromString(query.value(9).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return row;
}

const QList<PortfolioModel::Row> &PortfolioModel::block(int number) const
{
    const auto found = m_blocks.constFind(number);
    if (found != m_blocks.constEnd())
        return *found;
    // A full cache is emptied all at once instead of losing a single block; the requested block is
    // then read into the empty cache.
    if (m_blocks.size() >= BlocksKept)
        m_blocks.clear();
    QVariantList values;
    const QString where = m_filter.whereClause(values);
    // LIMIT and OFFSET are appended after the filter's values, matching the order of the ? marks:
    // block 3 reads LIMIT 200 OFFSET 600, that is rows 600 to 799.
    values << BlockSize << qint64(number) * BlockSize;
    QSqlQuery query = run(m_connection, QStringLiteral("SELECT ") + Columns + fromClause() + where + orderClause()
                                            + QStringLiteral(" LIMIT ? OFFSET ?"),
                          values);
    QList<Row> rows;
    rows.reserve(BlockSize);
    while (query.next())
        rows.append(readRow(query));
    return *m_blocks.insert(number, rows);
}

PortfolioModel::Row PortfolioModel::rowAt(int row) const
{
    // Row 450, for example, lies in block 2 at offset 50.
    const QList<Row> &rows = block(row / BlockSize);
    const int offset = row % BlockSize;
    // A block shorter than expected means rows were deleted after the count was taken.
    if (offset >= rows.size())
        throw DatabaseError(QStringLiteral("El vencimiento de la fila %1 de la cartera ya no existe.").arg(row + 1));
    return rows.at(offset);
}

QList<PortfolioModel::Row> PortfolioModel::allRows() const
{
    QVariantList values;
    const QString where = m_filter.whereClause(values);
    // Reads every matching row in the current sort order in a single query, bypassing the block
    // cache.
    QSqlQuery query = run(m_connection, QStringLiteral("SELECT ") + Columns + fromClause() + where + orderClause(), values);
    QList<Row> rows;
    while (query.next())
        rows.append(readRow(query));
    return rows;
}

int PortfolioModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no row has children.
    return parent.isValid() ? 0 : m_rowCount;
}

int PortfolioModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PortfolioModel::data(const QModelIndex &index, int role) const
{
    // Rows past the counted total return nothing.
    if (!index.isValid() || index.row() >= m_rowCount)
        return {};
    // Only display text, the Chosen column's check box and alignment are answered; alignment needs
    // no database read.
    const bool wanted = role == Qt::DisplayRole || (role == Qt::CheckStateRole && index.column() == Chosen)
        || role == Qt::TextAlignmentRole;
    if (!wanted)
        return {};
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() == Bill || index.column() == Line || index.column() == Amount;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    Row row;
    try {
        row = rowAt(index.row());
    } catch (const DatabaseError &) {
        // A row deleted since the count shows empty until the next refresh.
        return {};
    }
    if (role == Qt::CheckStateRole)
        return m_chosen.contains(row.key) ? Qt::Checked : Qt::Unchecked;
    switch (index.column()) {
    case DueDate:
        return row.dueDate.toString(SpanishDateFormat);
    case Bill:
        return QString::number(row.key.bill);
    case Line:
        return QString::number(row.key.line);
    case Client:
        return row.client;
    case Company:
        return row.company;
    case Amount:
        return amountText(row.amount, row.symbol);
    case IssueDate:
        return row.issueDate.toString(SpanishDateFormat);
    case Printed:
        return row.printed.isValid() ? row.printed.date().toString(SpanishDateFormat) : QStringLiteral("No");
    default:
        return {};
    }
}

bool PortfolioModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the Chosen column's check state can be set.
    if (!index.isValid() || index.column() != Chosen || role != Qt::CheckStateRole || index.row() >= m_rowCount)
        return false;
    const Row row = rowAt(index.row());
    // Checking stores the row's currency, symbol and amount, so chosenTotals can sum them without
    // reading rows again.
    if (value.value<Qt::CheckState>() == Qt::Checked)
        m_chosen.insert(row.key, ChosenAmount{row.currency, row.symbol, row.amount});
    else
        m_chosen.remove(row.key);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit chosenChanged();
    return true;
}

QVariant PortfolioModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Titles are looked up by section number, so their order must match the column numbers.
    static const QStringList titles{
        QStringLiteral("Imprimir"), QStringLiteral("Vencimiento"), QStringLiteral("Nº letra"),
        QStringLiteral("Línea"),    QStringLiteral("Cliente"),     QStringLiteral("Empresa"),
        QStringLiteral("Importe"),  QStringLiteral("Libramiento"), QStringLiteral("Impreso"),
    };
    return section >= 0 && section < titles.size() ? QVariant(titles.at(section)) : QVariant();
}

Qt::ItemFlags PortfolioModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == Chosen)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void PortfolioModel::sort(int column, Qt::SortOrder order)
{
    // A column out of range leaves the order unchanged.
    if (column < 0 || column >= ColumnCount)
        return;
    // A layout change rather than a reset: the row count stays the same and the cache is dropped,
    // so rows are read again in the new order.
    emit layoutAboutToBeChanged();
    m_sortColumn = column;
    m_sortOrder = order;
    m_blocks.clear();
    emit layoutChanged();
}

void PortfolioModel::chooseAll(bool chosen)
{
    // Unchecking clears every chosen instalment, including those the filter hides. Checking adds
    // every instalment the filter matches in one query and keeps any chosen earlier.
    if (!chosen) {
        m_chosen.clear();
    } else {
        QVariantList values;
        const QString where = m_filter.whereClause(values);
        QSqlQuery query = run(m_connection,
                              QStringLiteral("SELECT v.letra, v.linea, v.imp_venc, l.cod_moneda, COALESCE(m.simbolo, l.cod_moneda)")
                                  + fromClause() + where,
                              values);
        while (query.next()) {
            m_chosen.insert(InstalmentKey{query.value(0).toLongLong(), query.value(1).toInt()},
                            ChosenAmount{query.value(3).toString(), query.value(4).toString(),
                                         Money::fromTenThousandths(query.value(2).toLongLong())});
        }
    }
    // Only the Chosen column is marked changed, across all rows; with no rows there is no valid
    // range to report.
    if (m_rowCount > 0)
        emit dataChanged(index(0, Chosen), index(m_rowCount - 1, Chosen), {Qt::CheckStateRole});
    emit chosenChanged();
}

QList<InstalmentKey> PortfolioModel::chosen() const
{
    return m_chosen.keys();
}

QList<PortfolioModel::CurrencyTotal> PortfolioModel::shownTotals() const
{
    QVariantList values;
    const QString where = m_filter.whereClause(values);
    // The database sums per currency, and the cast keeps each sum a whole number of
    // ten-thousandths. MAX gives one symbol per group, since every row in a group shares the same
    // currency code and so the same join.
    QSqlQuery query = run(m_connection,
                          QStringLiteral("SELECT l.cod_moneda, MAX(COALESCE(m.simbolo, l.cod_moneda)), COUNT(*), CAST(SUM(v.imp_venc) AS BIGINT)")
                              + fromClause() + where + QStringLiteral(" GROUP BY l.cod_moneda ORDER BY l.cod_moneda"),
                          values);
    QList<CurrencyTotal> totals;
    while (query.next()) {
        totals.append(CurrencyTotal{query.value(0).toString(), query.value(1).toString(), query.value(2).toInt(),
                                    Money::fromTenThousandths(query.value(3).toLongLong())});
    }
    return totals;
}

QList<PortfolioModel::CurrencyTotal> PortfolioModel::chosenTotals() const
{
    // Summed in memory from the amounts stored when each instalment was checked, grouped by
    // currency and returned in currency code order, the same order as shownTotals.
    QMap<QString, CurrencyTotal> byCurrency;
    for (const ChosenAmount &chosen : m_chosen) {
        CurrencyTotal &total = byCurrency[chosen.currency];
        total.currency = chosen.currency;
        total.symbol = chosen.symbol;
        ++total.count;
        total.sum = total.sum + chosen.amount;
    }
    return byCurrency.values();
}
