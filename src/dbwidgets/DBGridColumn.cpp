/*
 * Holds one grid column's field, heading and optional computed text. Its LookupList is created
 * only when a lookup is first set, and the list's resets and item changes are passed on as
 * changed(), so the grid redraws the column.
 */
#include "dbwidgets/DBGridColumn.h"

#include "dbwidgets/LookupList.h"

DBGridColumn::DBGridColumn(const QString &objectName, const QString &fieldName, const QString &title,
                           QObject *parent)
    : QObject(parent)
    , m_fieldName(fieldName)
    , m_title(title)
{
    setObjectName(objectName);
}

void DBGridColumn::setTitle(const QString &title)
{
    // An unchanged title emits nothing, so the grid is not redrawn for it.
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void DBGridColumn::setLookup(DataSource *list, const QString &keyField, const QString &listField)
{
    lookup()->setSource(list, keyField, listField);
}

void DBGridColumn::setLookupItems(const QList<QPair<QVariant, QString>> &items)
{
    lookup()->setItems(items);
}

QString DBGridColumn::lookupText(const QVariant &key) const
{
    return m_lookup ? m_lookup->textOfKey(key) : QString();
}

LookupList *DBGridColumn::lookup()
{
    // Once created, the list stays, so hasLookup() stays true from then on.
    if (!m_lookup) {
        m_lookup = new LookupList(this);
        connect(m_lookup, &LookupList::itemsReset, this, &DBGridColumn::changed);
        connect(m_lookup, &LookupList::itemChanged, this, &DBGridColumn::changed);
    }
    return m_lookup;
}
