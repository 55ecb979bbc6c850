/*
 * Implements the browse and edit cycle shared by the dataset classes. A derived class supplies the
 * stored rows through hooks (openRows, storedRow, storedRowKey, insertStoredRow and the like),
 * while this code keeps the state, the current row and the pending row's values in a buffer. A row
 * being inserted is shown at m_insertRow before it is stored, so visible rows after it are one
 * past their stored index; toStoredRow and rowOfKey translate between the two. Every move first
 * settles the pending change and the detail tables' changes, and after it the details follow the
 * new current row. Bookmarks hold row keys rather than positions, so they still find their row
 * after rows shift.
 */
#include "dataset/Dataset.h"

#include "dataset/DatabaseError.h"
#include "dataset/Field.h"
#include "dataset/FieldConversion.h"
#include "dataset/RowConflict.h"
#include "dataset/Table.h"

#include <limits>

namespace {

// Two values count as the same only when both are null, or when neither is null and they have the
// same type and compare equal, so an int 1 and a double 1.0 differ and setFieldValue marks the
// column changed.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.metaType() == b.metaType() && a == b;
}

} // namespace

Dataset::Dataset(const QSqlDatabase &connection, QObject *parent)
    : QObject(parent), m_connection(connection)
{
}

Dataset::~Dataset() = default;

// Does nothing when already active. The rows are opened and the fields built before any signal, so
// a throw from openRows leaves the dataset inactive with nothing emitted; the current row becomes
// the first stored row, or -1 with eof set when there are none.
void Dataset::open()
{
    if (isActive())
        return;
    const QVector<Column> columns = openRows();
    buildFields(columns);
    emit rowsAboutToBeReset();
    m_state = State::Browse;
    m_insertRow = -1;
    m_modified = false;
    m_current = hasStoredRow(0) ? 0 : -1;
    m_eof = m_current < 0;
    emit rowsReset();
    emit activeChanged(true);
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
    notifyDetails();
}

// The details' pending changes and this dataset's own buffer are discarded without being posted,
// and every bookmark is forgotten, before closeRows releases the stored rows.
void Dataset::close()
{
    if (!isActive())
        return;
    dropDetailChanges();
    emit rowsAboutToBeReset();
    m_insertRow = -1;
    m_buffer.clear();
    m_changed.clear();
    m_modified = false;
    m_bookmarks.clear();
    m_current = -1;
    m_eof = true;
    m_state = State::Inactive;
    closeRows();
    emit rowsReset();
    emit activeChanged(false);
    emit stateChanged(m_state);
    emit currentRowChanged(m_current);
    notifyDetails();
}

void Dataset::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

bool Dataset::isEditing() const
{
    return m_state == State::Edit || m_state == State::Insert;
}

// The stored rows plus one for a row being inserted; a closed dataset counts 0.
int Dataset::recordCount() const
{
    if (!isActive())
        return 0;
    return storedRowCount() + (m_insertRow >= 0 ? 1 : 0);
}

bool Dataset::isEmpty() const
{
    // A dataset holding only a row being inserted is not empty, since rowExists counts the pending
    // row.
    return !isActive() || !rowExists(0);
}

bool Dataset::eof() const
{
    return m_eof;
}

// Pending changes are settled first; on an empty dataset the current row is left alone and only
// eof turns true.
void Dataset::first()
{
    requireActive();
    settlePendingChange();
    settleDetails();
    if (rowExists(0))
        moveCurrent(0);
    else
        m_eof = true;
}

// The move is tested after settling, since a post may have moved the current row. Past the last
// row, or with no current row, nothing moves and only eof turns true, which is how a next() loop
// ends; details are settled only when a move really happens.
void Dataset::next()
{
    requireActive();
    settlePendingChange();
    if (m_current >= 0 && rowExists(m_current + 1)) {
        settleDetails();
        moveCurrent(m_current + 1);
    } else {
        m_eof = true;
    }
}

// At the first row nothing moves, but eof is recomputed from whether a current row exists, so
// prior() after next() ran past the end clears eof.
void Dataset::prior()
{
    requireActive();
    settlePendingChange();
    if (m_current > 0) {
        settleDetails();
        moveCurrent(m_current - 1);
    }
    m_eof = m_current < 0;
}

void Dataset::last()
{
    requireActive();
    settlePendingChange();
    settleDetails();
    int row = storedRowCount() - 1;
    // A count taken before another connection removed rows runs past the
    // rows left; reaching for the last one has read every key by then.
    if (row >= 0 && !hasStoredRow(row))
        row = storedRowCount() - 1;
    // On an empty dataset row is -1, which moveCurrent treats as no current row and sets eof.
    moveCurrent(row);
}

void Dataset::moveTo(int row)
{
    requireActive();
    if (row == m_current) {
        m_eof = m_current < 0;
        return;
    }
    // Row numbers are visible positions from 0; the message shows them from 1, so row 4 reads as
    // «fila 5».
    if (!rowExists(row))
        throw DatabaseError(QStringLiteral("No existe la fila %1 en %2.").arg(row + 1).arg(displayName()));
    if (row == m_insertRow)
        return;
    // Posting may move rows; the target is the row that was asked for.
    const QVariant key = keyOfRow(row);
    settlePendingChange();
    // The key is looked up again after the post, because a posted insert no longer counts as an
    // extra visible row and the target's visible number may have changed.
    row = rowOfKey(key);
    if (row < 0)
        throw DatabaseError(QStringLiteral("La fila ya no existe en %1.").arg(displayName()));
    if (row != m_current)
        settleDetails();
    moveCurrent(row);
}

// The new row appears at the current position, or at 0 when there is none, pushing the rows from
// there down one visible place. prepareNewRow lets a derived class put defaults into the buffer;
// these do not mark columns changed or the row modified, so an insert nobody types into is
// dropped, not posted, by the next move.
void Dataset::insert()
{
    requireActive();
    requireWritable();
    settlePendingChange();
    settleDetails();
    const int row = m_current < 0 ? 0 : m_current;
    emit rowAboutToBeInserted(row);
    m_insertRow = row;
    m_buffer = QVector<QVariant>(m_names.size());
    prepareNewRow(m_buffer);
    m_changed = QVector<bool>(m_names.size(), false);
    m_modified = false;
    m_current = row;
    m_eof = false;
    emit rowInserted(row);
    setState(State::Insert);
    emit currentRowChanged(m_current);
    notifyDetails();
}

// Copies the stored current row into the buffer and keeps a copy in m_original. A call while
// already editing or inserting does nothing; afterEdit fires only once the state is Edit.
void Dataset::edit()
{
    requireActive();
    if (isEditing())
        return;
    requireWritable();
    if (m_current < 0)
        throw DatabaseError(QStringLiteral("No hay ningún registro que modificar en %1.").arg(displayName()));
    m_buffer = storedRow(toStoredRow(m_current));
    m_original = m_buffer;
    m_changed = QVector<bool>(m_names.size(), false);
    m_modified = false;
    setState(State::Edit);
    emit afterEdit();
}

// In Browse or Inactive state nothing happens.
void Dataset::post()
{
    if (m_state == State::Insert) {
        // A column goes into the insert when it was typed into or holds a non-null value, so
        // defaults from prepareNewRow are stored while untouched nulls are left to the database.
        QVector<bool> assigned(m_names.size());
        for (int i = 0; i < m_names.size(); ++i)
            assigned[i] = m_changed[i] || !m_buffer[i].isNull();
        emit rowsAboutToBeReset();
        int row = -1;
        try {
            row = insertStoredRow(m_buffer, assigned);
        } catch (...) {
            emit rowsReset();
            throw;
        }
        const int before = m_insertRow;
        m_insertRow = -1;
        m_buffer.clear();
        m_changed.clear();
        m_modified = false;
        // insertStoredRow returns where the new row landed; on -1 the old position is kept when a
        // stored row is still there, else the last row is taken.
        m_current = row >= 0 ? row : (hasStoredRow(before) ? before : storedRowCount() - 1);
        m_eof = m_current < 0;
        m_state = State::Browse;
        emit rowsReset();
        emit stateChanged(m_state);
        emit currentRowChanged(m_current);
        notifyDetails();
    } else if (m_state == State::Edit) {
        // An edit with no real change is dropped without any statement being run.
        if (!m_modified) {
            dropPendingChange();
            return;
        }
        const int before = m_current;
        int row = -1;
        try {
            row = updateStoredRow(toStoredRow(m_current), m_buffer, m_changed);
        } catch (const RowConflict &) {
            dropPendingChange();
            reread();
            throw;
        }
        m_buffer.clear();
        m_changed.clear();
        m_modified = false;
        // A row that kept its position is redrawn alone; one whose position changed resets the
        // whole view and moves the current row with it.
        if (row == before) {
            emit rowChanged(row);
        } else {
            emit rowsAboutToBeReset();
            m_current = row >= 0 ? row : (hasStoredRow(before) ? before : storedRowCount() - 1);
            m_eof = m_current < 0;
            emit rowsReset();
        }
        m_state = State::Browse;
        emit stateChanged(m_state);
        emit currentRowChanged(m_current);
        notifyDetails();
    }
}

void Dataset::cancel()
{
    if (isEditing())
        dropPendingChange();
}

// Removing while inserting only drops the unsaved row; nothing is sent to the database.
void Dataset::remove()
{
    requireActive();
    requireWritable();
    if (m_state == State::Insert) {
        dropPendingChange();
        return;
    }
    if (m_current < 0)
        throw DatabaseError(QStringLiteral("No hay ningún registro que eliminar en %1.").arg(displayName()));
    settleDetails();
    const int row = m_current;
    const int stored = toStoredRow(row);
    try {
        // The database delete runs before rowAboutToBeRemoved, so a failing delete leaves the
        // views untouched; forgetStoredRow then lets the derived class drop the row from its own
        // records.
        deleteStoredRow(stored);
    } catch (const RowConflict &) {
        dropPendingChange();
        reread();
        throw;
    }
    emit rowAboutToBeRemoved(row);
    forgetStoredRow(stored);
    finishRowRemoval(row);
}

bool Dataset::hasField(const QString &name) const
{
    // Names compare ignoring case, since both the lookup and the index keys are lower-cased.
    return m_columnByName.contains(name.toLower());
}

FieldKind Dataset::fieldKind(const QString &name) const
{
    return m_kinds.at(columnIndex(name));
}

Field *Dataset::field(const QString &name) const
{
    if (Field *found = findField(name))
        return found;
    throw DatabaseError(QStringLiteral("El campo %1 no existe en %2.").arg(name, displayName()));
}

// Declared fields are also found when the current columns do not include them.
Field *Dataset::findField(const QString &name) const
{
    const auto it = m_columnByName.constFind(name.toLower());
    if (it != m_columnByName.constEnd())
        return m_fields.at(*it);
    for (Field *declared : m_declaredFields) {
        if (declared->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return declared;
    }
    return nullptr;
}

// A closed dataset gives a null value without checking the name.
QVariant Dataset::fieldValue(const QString &name) const
{
    if (!isActive())
        return {};
    return value(m_current, columnIndex(name));
}

void Dataset::setFieldValue(const QString &name, const QVariant &value)
{
    requireActive();
    const int column = columnIndex(name);
    if (!isEditing()) {
        throw DatabaseError(QStringLiteral("No se puede modificar el campo %1: %2 no está en edición.")
                                .arg(name, displayName()));
    }
    // The value is converted to the column's kind before the comparison, so what is compared is
    // what would be stored; an equal value changes nothing and emits nothing.
    const QVariant converted = FieldConversion::convert(m_kinds.at(column), value, m_names.at(column));
    if (sameValue(converted, m_buffer.at(column)))
        return;
    m_buffer[column] = converted;
    m_changed[column] = true;
    m_modified = true;
    emit fieldValueChanged(m_names.at(column));
    emit rowChanged(m_current);
    notifyDetails();
}

QVariant Dataset::value(int row, const QString &name) const
{
    if (!isActive())
        return {};
    return value(row, columnIndex(name));
}

QVariant Dataset::value(int row, int column) const
{
    if (!isActive() || row < 0 || column < 0 || column >= m_names.size())
        return {};
    // The pending row is read from the buffer. Signals about a row being
    // inserted or removed arrive before the state has caught up, so the
    // buffer is trusted only while it holds the pending row.
    QVariant result;
    if (row == m_insertRow || (m_state == State::Edit && row == m_current && !m_buffer.isEmpty()))
        result = m_buffer.value(column);
    else if (rowExists(row))
        result = storedRow(toStoredRow(row)).value(column);
    // A DateTime column whose stored value is not a QDateTime throws instead of being shown as
    // something else.
    if (m_kinds.at(column) == FieldKind::DateTime && !result.isNull() && result.typeId() != QMetaType::QDateTime)
        refuseUnreadableDate(row, column, result);
    return result;
}

void Dataset::refuseUnreadableDate(int row, int column, const QVariant &stored) const
{
    // The stored value is cut to 40 characters plus an ellipsis, so a long value cannot flood the
    // message.
    QString shown = stored.toString();
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("…");
    const QString rowName = row == m_insertRow ? QStringLiteral("la fila nueva de %1").arg(displayName())
                                               : storedRowName(toStoredRow(row));
    throw DatabaseError(QStringLiteral("La columna %1 en %2 guarda «%3», que no es una fecha válida.")
                            .arg(m_names.at(column), rowName, shown));
}

// Ids count up from m_nextBookmark, and each call adds an entry until freeBookmark or close
// removes it. There is no bookmark without a current row or for a row being inserted, which has no
// key yet.
QVariant Dataset::bookmark()
{
    if (!isActive() || m_current < 0 || m_current == m_insertRow)
        return {};
    const int id = m_nextBookmark++;
    m_bookmarks.insert(id, keyOfRow(m_current));
    return id;
}

void Dataset::gotoBookmark(const QVariant &mark)
{
    // A null mark, as bookmark() gives when there is no current row, is ignored.
    if (mark.isNull())
        return;
    requireActive();
    const auto it = m_bookmarks.constFind(mark.toInt());
    if (it == m_bookmarks.constEnd())
        throw DatabaseError(QStringLiteral("El marcador de %1 no es válido.").arg(displayName()));
    const QVariant key = *it;
    settlePendingChange();
    const int row = rowOfKey(key);
    if (row < 0)
        throw DatabaseError(QStringLiteral("El registro marcado ya no existe en %1.").arg(displayName()));
    if (row != m_current)
        settleDetails();
    moveCurrent(row);
}

bool Dataset::locateKey(const QVariant &key)
{
    requireActive();
    settlePendingChange();
    // When the key is missing, false is returned without a move, although a pending change has
    // already been settled by then.
    const int row = rowOfKey(key);
    if (row < 0)
        return false;
    if (row != m_current)
        settleDetails();
    moveCurrent(row);
    return true;
}

void Dataset::refresh()
{
    requireActive();
    // Refuses while editing rather than lose the pending change to the re-read.
    if (isEditing())
        throw DatabaseError(QStringLiteral("Guarde o cancele los cambios de %1 antes de volver a leerlo.").arg(displayName()));
    reread();
}

// Nothing is pending here when this runs. A detail with a pending change of
// its own keeps it, and only follows the master.
void Dataset::reread()
{
    // The current row's key is taken before closing, so the same row can be found in the new
    // result. If it is gone, the same position is kept when it still exists, else the last row:
    // current row 7 removed elsewhere with 5 rows left ends on row 4.
    const int position = m_current;
    const QVariant key = position >= 0 ? keyOfRow(position) : QVariant();
    emit rowsAboutToBeReset();
    try {
        closeRows();
        buildFields(openRows());
    } catch (...) {
        emit rowsReset();
        close();
        throw;
    }
    int row = key.isNull() ? -1 : storedRowOfKey(key);
    if (row < 0 && position >= 0)
        row = hasStoredRow(position) ? position : storedRowCount() - 1;
    else if (row < 0)
        row = hasStoredRow(0) ? 0 : -1;
    m_current = row;
    m_eof = row < 0;
    emit rowsReset();
    emit currentRowChanged(m_current);
    for (Table *detail : std::as_const(m_details)) {
        if (!detail->isActive())
            continue;
        if (detail->isEditing())
            detail->followMaster();
        else
            detail->reread();
    }
}

void Dataset::freeBookmark(const QVariant &mark)
{
    if (!mark.isNull())
        m_bookmarks.remove(mark.toInt());
}

bool Dataset::bookmarkValid(const QVariant &mark) const
{
    // Valid only while the id is still known and its key still finds a row; the rows are asked for
    // the key on every call.
    if (mark.isNull() || !isActive())
        return false;
    const auto it = m_bookmarks.constFind(mark.toInt());
    return it != m_bookmarks.constEnd() && rowOfKey(*it) >= 0;
}

bool Dataset::isReadOnly() const
{
    // The base dataset writes nothing: it reports itself read-only and its store hooks throw
    // through requireWritable, so a writable class overrides them.
    return true;
}

int Dataset::insertStoredRow(const QVector<QVariant> &, const QVector<bool> &)
{
    requireWritable();
    return -1;
}

int Dataset::updateStoredRow(int, const QVector<QVariant> &, const QVector<bool> &)
{
    requireWritable();
    return -1;
}

void Dataset::deleteStoredRow(int)
{
    requireWritable();
}

void Dataset::forgetStoredRow(int)
{
}

void Dataset::prepareNewRow(QVector<QVariant> &) const
{
}

QString Dataset::storedRowName(int row) const
{
    // Row numbers in messages start at 1.
    return QStringLiteral("la fila %1 de %2").arg(row + 1).arg(displayName());
}

QString Dataset::displayName() const
{
    // Every message here names the dataset by its objectName, or by a generic Spanish name when
    // none is set.
    return objectName().isEmpty() ? QStringLiteral("el conjunto de datos") : objectName();
}

int Dataset::columnIndex(const QString &name) const
{
    const auto it = m_columnByName.constFind(name.toLower());
    if (it == m_columnByName.constEnd())
        throw DatabaseError(QStringLiteral("El campo %1 no existe en %2.").arg(name, displayName()));
    return *it;
}

void Dataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void Dataset::requireActive() const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("%1 está cerrado.").arg(displayName()));
}

void Dataset::requireWritable() const
{
    if (isReadOnly())
        throw DatabaseError(QStringLiteral("%1 es de solo lectura.").arg(displayName()));
}

int Dataset::toStoredRow(int row) const
{
    // Visible rows after the row being inserted are one past their stored row: with a new row at
    // 2, visible 5 is stored 4. The insert row itself maps onto the stored row it pushed down, so
    // callers check m_insertRow first.
    return m_insertRow >= 0 && row > m_insertRow ? row - 1 : row;
}

bool Dataset::rowExists(int row) const
{
    if (row < 0)
        return false;
    if (row == m_insertRow)
        return true;
    return hasStoredRow(toStoredRow(row));
}

QVariant Dataset::keyOfRow(int row) const
{
    return storedRowKey(toStoredRow(row));
}

int Dataset::rowOfKey(const QVariant &key) const
{
    // The reverse of toStoredRow: with a new row at 2, stored row 2 shows as visible 3. A missing
    // key stays -1.
    const int stored = storedRowOfKey(key);
    return m_insertRow >= 0 && stored >= m_insertRow ? stored + 1 : stored;
}

void Dataset::moveCurrent(int row)
{
    // eof is refreshed even when the row stays; the signal and the details' following happen only
    // on a real move.
    m_eof = row < 0;
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(row);
    notifyDetails();
}

// Posts a modified pending row and discards an unmodified one. post may throw, and then the move
// that called this never happens.
void Dataset::settlePendingChange()
{
    if (!isEditing())
        return;
    if (m_modified)
        post();
    else
        dropPendingChange();
}

// After a row has left the dataset: no pending change, the current row is the
// one that took its place (or the one before, past the end), back to browse.
void Dataset::finishRowRemoval(int row)
{
    m_buffer.clear();
    m_changed.clear();
    m_modified = false;
    m_current = hasStoredRow(row) ? row : row - 1;
    m_eof = m_current < 0;
    emit rowRemoved(row);
    setState(State::Browse);
    emit currentRowChanged(m_current);
    notifyDetails();
}

// Dropping an insert takes the shown row away and lands on the row that took its place; dropping
// an edit keeps the current row and redraws it from the stored values.
void Dataset::dropPendingChange()
{
    if (m_state == State::Insert) {
        const int row = m_insertRow;
        emit rowAboutToBeRemoved(row);
        m_insertRow = -1;
        finishRowRemoval(row);
    } else if (m_state == State::Edit) {
        m_buffer.clear();
        m_changed.clear();
        m_modified = false;
        setState(State::Browse);
        emit rowChanged(m_current);
        emit currentRowChanged(m_current);
        notifyDetails();
    }
}

// Field objects are reused where possible, so pointers held elsewhere stay valid: a declared field
// matches its column by name ignoring case, an old undeclared field only by exact name and the
// same kind, and anything else gets a new Field. Old undeclared fields left unmatched are deleted,
// while declared ones are kept.
void Dataset::buildFields(const QVector<Column> &columns)
{
    QList<Field *> fields;
    QStringList names;
    QVector<FieldKind> kinds;
    QHash<QString, int> byName;
    QList<Field *> unused = m_fields;
    for (const Column &column : columns) {
        Field *found = nullptr;
        // The loop does not stop at a match, so when two declared fields fit one name the later
        // one wins.
        for (Field *candidate : std::as_const(m_declaredFields)) {
            if (candidate->fieldName().compare(column.name, Qt::CaseInsensitive) == 0)
                found = candidate;
        }
        if (!found) {
            for (Field *candidate : std::as_const(unused)) {
                if (candidate->fieldName() == column.name && candidate->kind() == column.kind)
                    found = candidate;
            }
        }
        if (!found)
            found = new Field(this, column.name, column.kind, false);
        unused.removeOne(found);
        // With two columns of the same name, the name finds the first one; both keep their own
        // Field.
        if (!byName.contains(column.name.toLower()))
            byName.insert(column.name.toLower(), int(fields.size()));
        fields.append(found);
        names.append(column.name);
        // The kind is taken from the Field, so a declared field's kind overrides the one the
        // column reports.
        kinds.append(found->kind());
    }
    for (Field *stale : std::as_const(unused)) {
        if (!m_declaredFields.contains(stale))
            delete stale;
    }
    m_fields = fields;
    m_names = names;
    m_kinds = kinds;
    m_columnByName = byName;
}

void Dataset::settleDetails()
{
    // Each detail posts or drops its own pending change before the master moves away.
    for (Table *detail : std::as_const(m_details))
        detail->settlePendingChange();
}

void Dataset::dropDetailChanges()
{
    // Used by close: the details lose their pending changes without posting them.
    for (Table *detail : std::as_const(m_details))
        detail->dropPendingChange();
}

void Dataset::notifyDetails()
{
    // After every move or change of the master, each detail is told through followMaster.
    for (Table *detail : std::as_const(m_details))
        detail->followMaster();
}
