/*
 * Holds the lookup's key and text pairs in m_items, row for row with the list dataset. follow
 * watches the data source so that a new dataset is attached again. attachDataset rewires the
 * dataset's signals; an open, close or reset reads every row again, and each row signal updates
 * only its own entry. setItems cuts every connection and keeps a fixed list until setSource is
 * called again. Lookups compare keys through sameKey.
 */
#include "dbwidgets/LookupList.h"

#include "dataset/DataSource.h"
#include "dataset/DatabaseError.h"
#include "dataset/Dataset.h"
#include "dataset/Money.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// A key as a count of ten-thousandths, when it is a number of any kind or a
// text that reads as one.
std::optional<qint64> numericKey(const QVariant &key)
{
    // Money is checked before the switch because its id is a user type, not one of the built-in
    // ids listed below.
    if (key.userType() == qMetaTypeId<Money>())
        return key.value<Money>().tenThousandths();
    switch (key.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const qint64 whole = key.toLongLong();
        // Whole numbers are multiplied by Money::Scale, so 5 becomes the same count as the amount
        // 5,0000. The limit keeps that product inside qint64, so a larger key gets no numeric form
        // rather than an overflowed one.
        constexpr qint64 limit = std::numeric_limits<qint64>::max() / Money::Scale;
        if (whole > limit || whole < -limit)
            return std::nullopt;
        return whole * Money::Scale;
    }
    case QMetaType::Double: {
        const double scaled = key.toDouble() * Money::Scale;
        // Doubles are rounded to the nearest ten-thousandth. NaN, infinities and values near the
        // qint64 limit are refused before llround can overflow.
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18)
            return std::nullopt;
        return std::llround(scaled);
    }
    case QMetaType::QString:
        if (const std::optional<Money> amount = Money::parse(key.toString()))
            return amount->tenThousandths();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

LookupList::LookupList(QObject *parent)
    : QObject(parent)
{
}

void LookupList::setSource(DataSource *list, const QString &keyField, const QString &listField)
{
    m_listField = listField;
    m_rowText = {};
    follow(list, keyField);
}

void LookupList::setSource(DataSource *list, const QString &keyField, RowText rowText)
{
    m_listField.clear();
    m_rowText = std::move(rowText);
    follow(list, keyField);
}

void LookupList::follow(DataSource *list, const QString &keyField)
{
    QObject::disconnect(m_sourceConnection);
    m_source = list;
    m_keyField = keyField;
    if (list)
        m_sourceConnection = connect(list, &DataSource::datasetChanged, this, &LookupList::attachDataset);
    attachDataset();
}

void LookupList::setItems(const QList<Item> &items)
{
    QObject::disconnect(m_sourceConnection);
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
    m_source = nullptr;
    m_dataset = nullptr;
    m_items = QVector<Item>(items.cbegin(), items.cend());
    emit itemsReset();
}

int LookupList::indexOfKey(const QVariant &key) const
{
    // Returns -1 at once; sameKey would refuse a null key for every entry anyway.
    if (key.isNull())
        return -1;
    for (int index = 0; index < m_items.size(); ++index) {
        if (sameKey(m_items.at(index).first, key))
            return index;
    }
    return -1;
}

QString LookupList::textOfKey(const QVariant &key) const
{
    const int index = indexOfKey(key);
    return index < 0 ? QString() : m_items.at(index).second;
}

bool LookupList::sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return false;
    // Two texts compare as texts, so "05" and "5" stay different. Only two numbers, or one number
    // and one text, go through numericKey.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    const std::optional<qint64> first = numericKey(a);
    const std::optional<qint64> second = numericKey(b);
    if (first && second)
        return *first == *second;
    // When either side has no numeric form, plain QVariant equality decides, as for a text that is
    // no amount against a number.
    return a == b;
}

void LookupList::attachDataset()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();

    m_dataset = m_source ? m_source->dataset() : nullptr;
    if (Dataset *list = m_dataset) {
        m_connections << connect(list, &Dataset::activeChanged, this, &LookupList::reload)
                      << connect(list, &Dataset::rowsReset, this, &LookupList::reload)
                      << connect(list, &Dataset::rowInserted, this, &LookupList::insertRow)
                      << connect(list, &Dataset::rowRemoved, this, &LookupList::removeRow)
                      << connect(list, &Dataset::rowChanged, this, &LookupList::reloadRow)
                      << connect(list, &Dataset::fieldValueChanged, this, &LookupList::reloadCurrentRow)
                      << connect(list, &QObject::destroyed, this, &LookupList::reload);
    }
    // Runs even with no dataset, so the list empties and listeners still get itemsReset.
    reload();
}

void LookupList::reload()
{
    m_items.clear();
    if (m_dataset && m_dataset->isActive()) {
        const int rows = m_dataset->recordCount();
        m_items.reserve(rows);
        for (int row = 0; row < rows; ++row)
            m_items.append(readRow(row));
    }
    emit itemsReset();
}

// A new row starts without a key; its entry is read as its values are set.
// Neither this nor a removal reads the dataset while it is still settling the
// change.
void LookupList::insertRow(int row)
{
    // An index outside the list means it no longer matches the dataset row for row, so everything
    // is read again.
    if (row < 0 || row > m_items.size()) {
        reload();
        return;
    }
    // The entry has a null key and empty text until rowChanged or fieldValueChanged refills it
    // through reloadRow.
    m_items.insert(row, Item());
    emit itemsReset();
}

void LookupList::removeRow(int row)
{
    if (row < 0 || row >= m_items.size()) {
        reload();
        return;
    }
    m_items.removeAt(row);
    emit itemsReset();
}

void LookupList::reloadRow(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    const Item item = readRow(row);
    // An unchanged entry emits nothing, so repeated field signals for the same row stay quiet.
    if (item == m_items.at(row))
        return;
    m_items[row] = item;
    emit itemChanged(row);
}

void LookupList::reloadCurrentRow()
{
    if (m_dataset)
        reloadRow(m_dataset->currentRow());
}

LookupList::Item LookupList::readRow(int row) const
{
    try {
        const QVariant key = m_dataset->value(row, m_keyField);
        // The row-text function, when set, is used instead of the list field; each setSource
        // overload leaves only one of the two set.
        return {key, m_rowText ? m_rowText(*m_dataset, row) : m_dataset->value(row, m_listField).toString()};
    } catch (const DatabaseError &) {
        // A row that cannot be read becomes an empty entry, and its null key matches no key.
        return {};
    }
}
