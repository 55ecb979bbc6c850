/*
 * Ties a check box to one field through a FieldBinding. Refreshes set the box from the field's
 * value, and each user click is stored and then read back from the field.
 */
#include "dbwidgets/DBCheckBox.h"

#include "dbwidgets/FieldBinding.h"

DBCheckBox::DBCheckBox(QWidget *parent)
    : QCheckBox(parent)
    , m_binding(new FieldBinding(this))
{
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DBCheckBox::showFieldValue);
    // clicked fires on user clicks, not on setChecked, so showing a value never stores it again.
    connect(this, &QCheckBox::clicked, this, &DBCheckBox::storeClick);
}

void DBCheckBox::bind(DataSource *source, const QString &fieldName)
{
    m_binding->bind(source, fieldName);
}

DataSource *DBCheckBox::dataSource() const
{
    return m_binding->dataSource();
}

QString DBCheckBox::fieldName() const
{
    return m_binding->fieldName();
}

QString DBCheckBox::displayText() const
{
    if (m_null)
        return QString();
    return isChecked() ? QStringLiteral("Sí") : QStringLiteral("No");
}

void DBCheckBox::showFieldValue()
{
    const QVariant value = m_binding->value();
    // Kept apart from the box state because null and false both show as unchecked, and displayText
    // must tell them apart.
    m_null = value.isNull();
    setChecked(!m_null && value.toBool());
}

// A click that could not be stored is undone on screen: the box always
// shows what the row holds.
void DBCheckBox::storeClick(bool checked)
{
    m_binding->storeValue(checked);
    showFieldValue();
}
