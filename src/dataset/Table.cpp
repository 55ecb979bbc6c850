/*
 * Presents one database table as numbered rows without reading it whole. Row numbers are positions
 * in m_keys, a list of row keys read ahead in growing chunks by one prepared key statement, and
 * row values are read a block at a time into m_cache. openRows must run first: it works out the
 * columns, the order and the key statement, and selects the engine that every later method uses.
 * Updates and removals check every column against what was read and raise RowConflict when the row
 * has changed. A master link confines the keys to rows whose detail column holds the master's
 * current value, and followMaster starts the keys over whenever that value changes.
 */
#include "dataset/Table.h"

#include "dataset/DatabaseEngine.h"
#include "dataset/DatabaseError.h"
#include "dataset/Field.h"
#include "dataset/FieldConversion.h"
#include "dataset/RowConflict.h"
#include "dataset/SqlErrorText.h"
#include "dataset/WriteFailure.h"

#include <QSqlError>

#include <algorithm>
#include <limits>

namespace {

// Keys are read ahead in chunks that grow with the rows already walked, so a
// short walk reads little and a long one takes few statements.
constexpr int FirstKeyChunk = 64;
// Each chunk is as large as the keys already held, clamped to these bounds, so a walk reads 64,
// 64, 128, 256 keys and so on, each step at most LargestKeyChunk.
constexpr int LargestKeyChunk = 65536;

// Double quotes inside the name are doubled, so a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// NULL matches only NULL; other values must have the same type as well as be equal, so an int 1
// and a double 1.0 differ.
bool sameStoredMeaning(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.metaType() == b.metaType() && a == b;
}

// Like sameStoredMeaning but without the type check, for link values that can come from either
// side in different types.
bool sameLink(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

// Values are bound by position in list order; a failed prepare or exec goes to throwWriteFailure
// with the connection, and the query comes back before its first row.
QSqlQuery run(const QSqlDatabase &connection, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        throwWriteFailure(connection, query.lastError());
    return query;
}

} // namespace

Table::Table(const QSqlDatabase &connection, const QString &tableName, QObject *parent)
    : Dataset(connection, parent), m_tableName(tableName)
{
}

Table::~Table()
{
    // Leaves the master's list of details so that the master stops reaching this table.
    if (m_master)
        m_master->m_details.removeOne(this);
}

void Table::setMasterLink(Dataset *master, const QString &masterField, const QString &detailField)
{
    // A table sits in the details list of only the master it was last linked to.
    if (m_master)
        m_master->m_details.removeOne(this);
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    if (master)
        master->m_details.append(this);
}

// A single-column primary key decides the order: INTEGER means it is the rowid itself and rows go
// by the row key, while any other type becomes the order column. With no key or a composite one,
// rows go by the row key alone.
QVector<Dataset::Column> Table::openRows()
{
    const DatabaseEngine &engine = DatabaseEngine::of(connection());
    const QVector<DeclaredColumn> declared = engine.tableColumns(connection(), m_tableName);
    if (declared.isEmpty())
        throw DatabaseError(QStringLiteral("Falta la tabla %1 en la base de datos.").arg(m_tableName));
    m_engine = &engine;
    m_rowKey = engine.rowKey(declared);

    const auto keyCount = std::count_if(declared.cbegin(), declared.cend(), [](const DeclaredColumn &d) { return d.keyPosition > 0; });
    QVector<Column> columns;
    int orderColumn = -1;
    int rowidColumn = -1;
    QStringList select{m_rowKey};
    for (const DeclaredColumn &d : declared) {
        // A composite key (keyCount above 1) is used for neither purpose.
        const bool key = keyCount == 1 && d.keyPosition > 0;
        const bool rowidAlias = key && d.type.trimmed().compare(u"INTEGER", Qt::CaseInsensitive) == 0;
        if (rowidAlias)
            rowidColumn = int(columns.size());
        else if (key)
            orderColumn = int(columns.size());
        FieldKind kind = FieldConversion::kindOfDeclaredType(d.type, rowidAlias);
        // A declared field with the same name, compared case-insensitively, overrides the kind the
        // column's type gives; the last match wins.
        for (Field *field : std::as_const(m_declaredFields)) {
            if (field->fieldName().compare(d.name, Qt::CaseInsensitive) == 0)
                kind = field->kind();
        }
        columns.append({d.name, kind});
        select.append(quoted(d.name));
    }
    const auto hasColumn = [&columns](const QString &name) {
        return std::find_if(columns.cbegin(), columns.cend(), [&name](const Column &c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    // Every declared field must exist in the table, or opening fails.
    for (Field *field : std::as_const(m_declaredFields)) {
        if (hasColumn(field->fieldName()) == columns.cend())
            throw DatabaseError(QStringLiteral("Falta la columna %1 en la tabla %2.").arg(field->fieldName(), m_tableName));
    }
    m_detailColumn = -1;
    if (m_master) {
        const auto detail = hasColumn(m_detailField);
        if (detail == columns.cend())
            throw DatabaseError(QStringLiteral("Falta la columna %1 en la tabla %2.").arg(m_detailField, m_tableName));
        m_detailColumn = int(detail - columns.cbegin());
    }

    m_columns = columns;
    m_orderColumn = orderColumn;
    m_rowidColumn = rowidColumn;
    // The select list begins with the row key, so column i of m_columns is read at query position
    // i + 1.
    m_selectList = select.join(u", ");

    // For an unordered detail this gives SELECT key FROM "T" WHERE "detail" = ? AND key > ? ORDER
    // BY key LIMIT ?; fetchKeys binds the link, the last key and the chunk size in that order.
    QString keys = QStringLiteral("SELECT %1 FROM %2").arg(m_rowKey, quotedTable());
    QStringList conditions;
    if (m_master)
        conditions.append(quoted(m_detailField) + QStringLiteral(" = ?"));
    if (m_orderColumn < 0)
        conditions.append(m_rowKey + QStringLiteral(" > ?"));
    if (!conditions.isEmpty())
        keys += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (m_orderColumn < 0)
        keys += QStringLiteral(" ORDER BY %1 LIMIT ?").arg(m_rowKey);
    else
        keys += QStringLiteral(" ORDER BY %1, %2").arg(quoted(m_columns.at(m_orderColumn).name), m_rowKey);
    m_keyQuery = QSqlQuery(connection());
    m_keyQuery.setForwardOnly(true);
    if (!m_keyQuery.prepare(keys))
        throw DatabaseError(sqlErrorText(m_keyQuery.lastError()));

    // The link is taken from the master as it stands when the table opens.
    m_linkValue = masterValue();
    resetKeys();
    return columns;
}

void Table::prepareAgain()
{
    // Nothing was prepared while closed.
    if (!isActive())
        return;
    // The key statement is built again from its own text on a fresh query object, while the keys
    // read so far stay as they are.
    const QString keys = m_keyQuery.lastQuery();
    m_keyQuery = QSqlQuery(connection());
    m_keyQuery.setForwardOnly(true);
    if (!m_keyQuery.prepare(keys))
        throw DatabaseError(sqlErrorText(m_keyQuery.lastError()));
    // The insert and the count are prepared again when next needed.
    m_insertColumns.clear();
    m_insertQuery = QSqlQuery();
    m_countQuery = QSqlQuery();
    // Values are read again on demand.
    m_cache.clear();
}

void Table::closeRows()
{
    m_keyQuery = QSqlQuery();
    m_countQuery = QSqlQuery();
    m_insertColumns.clear();
    m_insertQuery = QSqlQuery();
    m_keys.clear();
    // The key list's memory is released, not just emptied.
    m_keys.squeeze();
    m_allKeys = false;
    m_cache.clear();
}

bool Table::hasStoredRow(int row) const
{
    // Asking about a row may run the key statement until the keys reach it or run out.
    return row >= 0 && fetchKeys(row);
}

int Table::storedRowCount() const
{
    // A table ordered by a column reads its keys in one statement anyway.
    if (m_allKeys || m_orderColumn >= 0) {
        // A request this large reads every key that remains.
        fetchKeys(std::numeric_limits<int>::max() - 1);
        return int(m_keys.size());
    }
    // COUNT(*) runs once; after that fetchKeys keeps m_rowsPastKeys up to date as chunks arrive,
    // so the sum stays current without counting again.
    if (m_rowsPastKeys < 0)
        m_rowsPastKeys = std::max<qint64>(0, countRows() - m_keys.size());
    return int(m_keys.size() + m_rowsPastKeys);
}

QVector<QVariant> Table::storedRow(int row) const
{
    // A row past the end reads as a row of nulls of full width.
    if (!hasStoredRow(row))
        return QVector<QVariant>(m_columns.size());
    if (const RowCache::Row *cached = m_cache.find(row))
        return *cached;
    // The block is read, stored, and then found in the cache.
    readBlock(row / RowCache::BlockSize);
    return *m_cache.find(row);
}

QVariant Table::storedRowKey(int row) const
{
    // Keys are returned as qint64 values.
    return hasStoredRow(row) ? QVariant(m_keys.at(row)) : QVariant();
}

int Table::storedRowOfKey(const QVariant &key) const
{
    if (key.isNull())
        return -1;
    const qint64 wanted = key.toLongLong();
    // Keys of an ordered table are not sorted by value, so after reading all of them the key is
    // searched for linearly.
    if (m_orderColumn >= 0) {
        fetchKeys(std::numeric_limits<int>::max() - 1);
        return int(m_keys.indexOf(wanted));
    }
    // Keys rise with position, so chunks are read only until the last key reaches the wanted one;
    // fetchKeys(size) asks for one row beyond those held and thus reads exactly one chunk.
    while (!m_allKeys && (m_keys.isEmpty() || m_keys.last() < wanted))
        fetchKeys(int(m_keys.size()));
    // Binary search works because unordered keys are read in ascending order.
    const auto it = std::lower_bound(m_keys.cbegin(), m_keys.cend(), wanted);
    return it != m_keys.cend() && *it == wanted ? int(it - m_keys.cbegin()) : -1;
}

QString Table::storedRowName(int row) const
{
    return QStringLiteral("el registro %1 de la tabla %2").arg(storedRowKey(row).toString(), m_tableName);
}

bool Table::isReadOnly() const
{
    return false;
}

int Table::insertStoredRow(const QVector<QVariant> &values, const QVector<bool> &assigned)
{
    // The insert is prepared again only when the set of assigned columns differs from the previous
    // call's.
    if (assigned != m_insertColumns)
        prepareInsert(assigned);
    // Only assigned columns are bound, in column order, matching the marks prepareInsert wrote.
    int position = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (assigned.at(i))
            m_insertQuery.bindValue(position++, FieldConversion::toStorage(m_columns.at(i).kind, values.at(i)));
    }
    if (!m_insertQuery.exec()) {
        const QSqlError error = m_insertQuery.lastError();
        // Prepared again next time: a statement prepared on a connection
        // that has since been lost and opened again is gone from the server.
        m_insertColumns.clear();
        m_insertQuery = QSqlQuery();
        throwWriteFailure(connection(), error);
    }
    // The engine supplies the new row's key; with SQLite this is the last insert id.
    const qint64 key = m_engine->insertedKey(m_insertQuery);
    m_insertQuery.finish();
    // Gives the new row's position, or -1 when its link leaves it outside this detail.
    return placeKey(key, values);
}

void Table::prepareInsert(const QVector<bool> &assigned)
{
    QStringList names;
    QStringList marks;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!assigned.at(i))
            continue;
        names.append(quoted(m_columns.at(i).name));
        marks.append(QStringLiteral("?"));
    }
    // With no column assigned, the row takes every default.
    const QString statement = names.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable())
        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quotedTable(), names.join(u", "), marks.join(u", "));
    // Cleared before preparing so that a failed prepare leaves nothing marked ready; it is set
    // again only after preparing succeeds.
    m_insertColumns.clear();
    m_insertQuery = QSqlQuery(connection());
    m_insertQuery.setForwardOnly(true);
    if (!m_insertQuery.prepare(m_engine->keyedInsert(statement, m_rowKey)))
        throwWriteFailure(connection(), m_insertQuery.lastError());
    m_insertColumns = assigned;
}

int Table::updateStoredRow(int row, const QVector<QVariant> &values, const QVector<bool> &changed)
{
    // The key is taken before the row can move.
    const qint64 key = m_keys.at(row);
    QStringList assignments;
    QVariantList bound;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!changed.at(i))
            continue;
        assignments.append(quoted(m_columns.at(i).name) + QStringLiteral(" = ?"));
        bound.append(FieldConversion::toStorage(m_columns.at(i).kind, values.at(i)));
    }
    // With no column changed nothing is written and the row stays where it is.
    if (assignments.isEmpty())
        return row;
    writeUnlessChanged(QStringLiteral("UPDATE %1 SET %2").arg(quotedTable(), assignments.join(u", ")), bound, key,
                       originalRow(), QStringLiteral("y los cambios no se guardaron"));
    // Cached values no longer hold for the written row, so the whole cache is cleared.
    m_cache.clear();
    // Only the rowid column, the order column or the link column can move the row or take it out
    // of this detail.
    const bool keyChanged = m_rowidColumn >= 0 && changed.at(m_rowidColumn);
    const bool orderChanged = m_orderColumn >= 0 && changed.at(m_orderColumn);
    const bool linkChanged = m_detailColumn >= 0 && changed.at(m_detailColumn);
    if (!keyChanged && !orderChanged && !linkChanged)
        return row;
    m_keys.remove(row);
    // A changed rowid is placed under its new value; a link now pointing at another master row
    // yields -1.
    return placeKey(keyChanged ? values.at(m_rowidColumn).toLongLong() : key, values);
}

void Table::deleteStoredRow(int row)
{
    // The comparison uses the row as it is held now, read again when it is no longer cached.
    writeUnlessChanged(QStringLiteral("DELETE FROM %1").arg(quotedTable()), {}, m_keys.at(row), storedRow(row),
                       QStringLiteral("y no se ha eliminado nada"));
}

// Another user may have changed or removed the row since this program read
// it: the statement touches the row only while every column still holds what
// was read, and is refused otherwise, so that nothing is overwritten unseen.
// The values are compared as stored, so amounts and dates compare exactly.
void Table::writeUnlessChanged(const QString &statement, const QVariantList &bound, qint64 key,
                               const QVector<QVariant> &original, const QString &outcome)
{
    // The values as read are turned back into stored form to compare against the columns.
    QVector<QVariant> expected(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i)
        expected[i] = FieldConversion::toStorage(m_columns.at(i).kind, original.value(i));
    // The usual case: one row matched and was written.
    if (runOnUnchangedRow(statement, bound, key, expected) > 0)
        return;
    // When no row matched, the row is read again to tell a removal from a change.
    const std::optional<QVector<QVariant>> stored = readStoredValues(key);
    if (!stored) {
        throw RowConflict(RowConflict::Kind::Removed,
                          QStringLiteral("Otro usuario ha borrado este registro: ya no existe en la tabla %1 %2.")
                              .arg(m_tableName, outcome));
    }
    // A row another program wrote may store a value in a form that reads as
    // the same one (a date without its time): the row is unchanged when it
    // reads as it was read, and is then matched by what it stores now.
    bool unchanged = true;
    for (int i = 0; i < m_columns.size() && unchanged; ++i)
        unchanged = sameStoredMeaning(FieldConversion::fromStorage(m_columns.at(i).kind, stored->at(i)), original.value(i));
    // A row that reads the same is tried once more with its present stored values; if that still
    // touches nothing, the row changed between the two reads.
    if (!unchanged || runOnUnchangedRow(statement, bound, key, *stored) == 0) {
        throw RowConflict(RowConflict::Kind::Changed,
                          QStringLiteral("Otro usuario ha modificado este registro. Se han vuelto a leer sus datos."));
    }
}

int Table::runOnUnchangedRow(const QString &statement, QVariantList bound, qint64 key, const QVector<QVariant> &expected)
{
    // Bound values arrive in the same order as the marks: those of the SET list first, then the
    // key, then each column's expected value.
    QStringList conditions{m_rowKey + QStringLiteral(" = ?")};
    // The list is a copy, so the caller's values are left unchanged.
    bound.append(key);
    for (int i = 0; i < m_columns.size(); ++i) {
        // The engine's condition also matches NULL with NULL (IS for SQLite).
        conditions.append(m_engine->sameValueCondition(quoted(m_columns.at(i).name)));
        bound.append(expected.at(i));
    }
    const QString where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // 0 means the row is gone or some column differs.
    return run(connection(), statement + where, bound).numRowsAffected();
}

std::optional<QVector<QVariant>> Table::readStoredValues(qint64 key) const
{
    QSqlQuery query = run(connection(),
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(m_selectList, quotedTable(), m_rowKey), {key});
    // No row means the key no longer exists.
    if (!query.next())
        return std::nullopt;
    QVector<QVariant> values(m_columns.size());
    // Position 0 holds the row key, so the columns start at 1.
    for (int i = 0; i < m_columns.size(); ++i)
        values[i] = query.value(i + 1);
    return values;
}

void Table::forgetStoredRow(int row)
{
    m_keys.remove(row);
    // Later rows move down one place, so cached blocks from this row on are dropped.
    m_cache.dropFrom(row);
}

void Table::prepareNewRow(QVector<QVariant> &values) const
{
    if (m_detailColumn >= 0)
        values[m_detailColumn] = FieldConversion::fromStorage(m_columns.at(m_detailColumn).kind, m_linkValue);
}

void Table::followMaster()
{
    if (!isActive())
        return;
    const QVariant link = masterValue();
    // A master that moved to a row with the same link value leaves this table untouched.
    if (sameLink(link, m_linkValue))
        return;
    if (isEditing())
        dropPendingChange();
    emit rowsAboutToBeReset();
    m_linkValue = link;
    resetKeys();
    // The first row becomes current, or none when there are no rows.
    m_current = hasStoredRow(0) ? 0 : -1;
    m_eof = m_current < 0;
    emit rowsReset();
    emit currentRowChanged(m_current);
    // Details of this table follow its new current row in turn.
    notifyDetails();
}

void Table::resetKeys()
{
    m_keys.clear();
    m_cache.clear();
    m_rowsPastKeys = -1;
    // A detail without a master row has no rows at all.
    m_allKeys = m_master && m_linkValue.isNull();
}

// Keeps reading chunks until row has a key or none remain, and reports whether row exists.
bool Table::fetchKeys(int row) const
{
    while (row >= m_keys.size() && !m_allKeys) {
        // The link, when there is one, is always the first mark.
        if (m_master)
            m_keyQuery.addBindValue(m_linkValue);
        int chunk = 0;
        if (m_orderColumn < 0) {
            chunk = std::clamp(int(m_keys.size()), FirstKeyChunk, LargestKeyChunk);
            // The first chunk starts after the smallest qint64, so it begins with the lowest key.
            m_keyQuery.addBindValue(m_keys.isEmpty() ? std::numeric_limits<qint64>::min() : m_keys.last());
            m_keyQuery.addBindValue(chunk);
        }
        if (!m_keyQuery.exec())
            throw DatabaseError(sqlErrorText(m_keyQuery.lastError()));
        int read = 0;
        while (m_keyQuery.next()) {
            m_keys.append(m_keyQuery.value(0).toLongLong());
            ++read;
        }
        m_keyQuery.finish();
        // A chunk shorter than requested means the table has no more keys; an ordered table reads
        // them all in one run.
        m_allKeys = m_orderColumn >= 0 || read < chunk;
        // Keys just read are taken off the estimate of rows not yet keyed.
        if (m_rowsPastKeys >= 0)
            m_rowsPastKeys = m_allKeys ? 0 : std::max<qint64>(0, m_rowsPastKeys - read);
    }
    return row < m_keys.size();
}

qint64 Table::countRows() const
{
    // Prepared when first needed: most tables never count, and preparing
    // costs a round trip on a server.
    if (m_countQuery.lastQuery().isEmpty()) {
        QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedTable());
        if (m_master)
            count += QStringLiteral(" WHERE %1 = ?").arg(quoted(m_detailField));
        m_countQuery = QSqlQuery(connection());
        m_countQuery.setForwardOnly(true);
        // A failed prepare leaves no query behind, so the next count prepares afresh.
        if (!m_countQuery.prepare(count)) {
            const QString error = sqlErrorText(m_countQuery.lastError());
            m_countQuery = QSqlQuery();
            throw DatabaseError(error);
        }
    }
    if (m_master)
        m_countQuery.addBindValue(m_linkValue);
    // On a failed run the query is dropped as well, so it is prepared again next time.
    if (!m_countQuery.exec() || !m_countQuery.next()) {
        const QString error = sqlErrorText(m_countQuery.lastError());
        m_countQuery = QSqlQuery();
        throw DatabaseError(error);
    }
    const qint64 count = m_countQuery.value(0).toLongLong();
    m_countQuery.finish();
    return count;
}

void Table::readBlock(int block) const
{
    const int start = block * RowCache::BlockSize;
    // Keys are read for the whole block: block 2 needs rows 32 to 47.
    fetchKeys(start + RowCache::BlockSize - 1);
    // The last block may be short.
    const int end = std::min(start + RowCache::BlockSize, int(m_keys.size()));
    QStringList keys;
    for (int i = start; i < end; ++i)
        keys.append(QString::number(m_keys.at(i)));
    // Sent as it stands, the keys being numbers: a statement prepared for
    // one use costs two more round trips on a server.
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                        .arg(m_selectList, quotedTable(), m_rowKey, keys.join(u','))))
        throw DatabaseError(sqlErrorText(query.lastError()));
    const int width = int(m_columns.size());
    // Rows may arrive in any order, so they are matched back to their positions by key.
    QHash<qint64, RowCache::Row> byKey;
    while (query.next()) {
        RowCache::Row row(width);
        for (int i = 0; i < width; ++i)
            row[i] = FieldConversion::fromStorage(m_columns.at(i).kind, query.value(i + 1));
        byKey.insert(query.value(0).toLongLong(), row);
    }
    // A row deleted behind the dataset's back reads as empty until reopened.
    QVector<RowCache::Row> rows;
    rows.reserve(end - start);
    for (int i = start; i < end; ++i)
        rows.append(byKey.value(m_keys.at(i), RowCache::Row(width)));
    m_cache.storeBlock(block, std::move(rows));
}

int Table::placeKey(qint64 key, const QVector<QVariant> &values)
{
    // A row whose link does not match the master's value is not placed here.
    if (!belongsHere(values))
        return -1;
    // A position in order-column order cannot be derived from the key, so the keys are read again
    // and searched.
    if (m_orderColumn >= 0) {
        resetKeys();
        return storedRowOfKey(key);
    }
    // A key past the last one read is not inserted: a later chunk (key > last) will bring it, and
    // storedRowOfKey reads up to it.
    if (!m_allKeys && (m_keys.isEmpty() || key > m_keys.last())) {
        // The row now lies among those past the keys read so far.
        if (m_rowsPastKeys >= 0)
            ++m_rowsPastKeys;
        return storedRowOfKey(key);
    }
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
    const int row = int(it - m_keys.begin());
    m_keys.insert(row, key);
    // Rows from the new position onward move up one place, so their cached blocks are dropped.
    m_cache.dropFrom(row);
    return row;
}

bool Table::belongsHere(const QVector<QVariant> &values) const
{
    if (m_detailColumn < 0)
        return true;
    // The link value is compared in stored form, the same form as m_linkValue.
    return sameLink(FieldConversion::toStorage(m_columns.at(m_detailColumn).kind, values.at(m_detailColumn)), m_linkValue);
}

QVariant Table::masterValue() const
{
    // Without a master, an active master and a current row, the link is null, and the detail then
    // holds no rows.
    if (!m_master || !m_master->isActive() || m_master->currentRow() < 0)
        return {};
    // A link to the master's own rowid needs no row of the master read, so
    // the detail follows a moving master at the cost of its own rows alone.
    const auto *table = qobject_cast<const Table *>(m_master.data());
    // The master's pending edit may change its key, so during an edit the value is read through
    // the field.
    if (table && !table->isEditing() && table->m_rowidColumn >= 0
        && table->m_columns.at(table->m_rowidColumn).name.compare(m_masterField, Qt::CaseInsensitive) == 0)
        return table->keyOfRow(table->currentRow());
    const QString field = m_masterField;
    // Converted to stored form so that it compares with values read from the detail column.
    return FieldConversion::toStorage(m_master->fieldKind(field), m_master->fieldValue(field));
}

QString Table::quotedTable() const
{
    return quoted(m_tableName);
}
