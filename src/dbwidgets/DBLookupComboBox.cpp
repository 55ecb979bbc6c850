/*
 * Binds a non-editable combo box to one field through FieldBinding and fills it from a LookupList.
 * A reset of the list rebuilds every item, and a change of one item rewrites just that item. Each
 * of these, and the binding's refreshNeeded, then shows the item whose key the field holds. A
 * user's choice stores the chosen key and then shows the field's value again, so the box ends on
 * what the field actually holds.
 */
#include "dbwidgets/DBLookupComboBox.h"

#include "dbwidgets/FieldBinding.h"
#include "dbwidgets/LookupList.h"

#include <QSignalBlocker>

#include <utility>

DBLookupComboBox::DBLookupComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_binding(new FieldBinding(this))
    , m_list(new LookupList(this))
{
    setEditable(false);
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DBLookupComboBox::showFieldValue);
    connect(m_list, &LookupList::itemsReset, this, &DBLookupComboBox::rebuildItems);
    connect(m_list, &LookupList::itemChanged, this, &DBLookupComboBox::updateItem);
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::storeChoice);
}

void DBLookupComboBox::bind(DataSource *source, const QString &fieldName)
{
    m_binding->bind(source, fieldName);
}

DataSource *DBLookupComboBox::dataSource() const
{
    return m_binding->dataSource();
}

QString DBLookupComboBox::fieldName() const
{
    return m_binding->fieldName();
}

void DBLookupComboBox::setListSource(DataSource *list, const QString &keyField, const QString &listField)
{
    m_list->setSource(list, keyField, listField);
}

void DBLookupComboBox::setListSource(DataSource *list, const QString &keyField,
                                     std::function<QString(const Dataset &, int row)> rowText)
{
    m_list->setSource(list, keyField, std::move(rowText));
}

void DBLookupComboBox::setListItems(const QList<QPair<QVariant, QString>> &items)
{
    m_list->setItems(items);
}

QString DBLookupComboBox::displayText() const
{
    return currentIndex() < 0 ? QString() : currentText();
}

QVariant DBLookupComboBox::keyValue() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

void DBLookupComboBox::rebuildItems()
{
    {
        // Blocked so that clearing and refilling emit no index or text changes for a half-built
        // list; the item is chosen once afterwards by showFieldValue.
        const QSignalBlocker quiet(this);
        clear();
        for (int index = 0; index < m_list->count(); ++index)
            addItem(m_list->text(index), m_list->key(index));
    }
    showFieldValue();
}

void DBLookupComboBox::updateItem(int index)
{
    // An index the box holds no item for is left alone.
    if (index >= count())
        return;
    {
        const QSignalBlocker quiet(this);
        setItemText(index, m_list->text(index));
        setItemData(index, m_list->key(index));
    }
    showFieldValue();
}

void DBLookupComboBox::showFieldValue()
{
    // When this is -1, setCurrentIndex(-1) shows no item, which displayText() and keyValue()
    // report as empty and null.
    const int index = m_list->indexOfKey(m_binding->value());
    if (index != currentIndex())
        setCurrentIndex(index);
}

// A choice that could not be stored is undone on screen.
void DBLookupComboBox::storeChoice(int index)
{
    // An index outside the list stores nothing, but the box is still set back to the field's
    // value.
    if (index >= 0 && index < m_list->count())
        m_binding->storeValue(m_list->key(index));
    showFieldValue();
}
