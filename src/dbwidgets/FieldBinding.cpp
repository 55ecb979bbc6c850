#include "dbwidgets/FieldBinding.h"

#include "dataset/DataSource.h"
#include "dataset/DatabaseError.h"
#include "dataset/Dataset.h"
#include "dataset/Field.h"
#include "dataset/TypedAmount.h"

#include <QScopedValueRollback>

FieldBinding::FieldBinding(QObject *parent)
    : QObject(parent)
{
}

void FieldBinding::bind(DataSource *source, const QString &fieldName)
{
    QObject::disconnect(m_sourceConnection);
    m_source = source;
    m_fieldName = fieldName;
    if (source)
        m_sourceConnection = connect(source, &DataSource::datasetChanged, this, &FieldBinding::attachDataset);
    attachDataset();
}

DataSource *FieldBinding::dataSource() const
{
    return m_source;
}

Dataset *FieldBinding::dataset() const
{
    return m_dataset;
}

Field *FieldBinding::field() const
{
    if (!m_dataset || !m_dataset->isActive() || m_fieldName.isEmpty())
        return nullptr;
    return m_dataset->findField(m_fieldName);
}

QVariant FieldBinding::value() const
{
    Field *bound = field();
    if (!bound || m_dataset->currentRow() < 0)
        return QVariant();
    try {
        return bound->value();
    } catch (const DatabaseError &) {
        return QVariant();
    }
}

QString FieldBinding::text() const
{
    Field *bound = field();
    if (!bound || m_dataset->currentRow() < 0)
        return QString();
    try {
        return bound->text();
    } catch (const DatabaseError &) {
        return QString();
    }
}

QString FieldBinding::displayText() const
{
    Field *bound = field();
    if (!bound || m_dataset->currentRow() < 0)
        return QString();
    try {
        return bound->displayText();
    } catch (const DatabaseError &) {
        return QString();
    }
}

bool FieldBinding::holdsAmount() const
{
    const Field *bound = field();
    return bound && bound->kind() == FieldKind::Money;
}

bool FieldBinding::isEditing() const
{
    return m_dataset && m_dataset->isEditing();
}

bool FieldBinding::storeTypedText(const QString &text)
{
    beginTyping();
    const QScopedValueRollback storing(m_storing, true);
    m_invalidAmount = false;
    Field *target = editableField();
    if (!target)
        return false;
    writeTypedValue(target);
    QString entry = text;
    if (target->kind() == FieldKind::Money) {
        // A text handler given "1.000" could well read 1; the typed amount is
        // read here once, and a text that is no amount never reaches it.
        const TypedAmount typed = TypedAmount::read(text);
        if (typed.reading == TypedAmount::Reading::NotAnAmount) {
            m_invalidAmount = true;
            return false;
        }
        entry = typed.isAmount() ? typed.amount.toEditString() : QString();
    }
    try {
        target->setText(entry);
        return true;
    } catch (const DatabaseError &) {
        // The text does not read as the field's kind: the field keeps the
        // value it had before typing, and the editor what the user typed.
        return false;
    }
}

void FieldBinding::restoreTypedValue()
{
    beginTyping();
    const QScopedValueRollback storing(m_storing, true);
    m_invalidAmount = false;
    if (Field *target = editableField())
        writeTypedValue(target);
}

void FieldBinding::beginTyping()
{
    if (m_typing)
        return;
    m_valueBeforeTyping = value();
    m_typing = true;
}

// Puts back the value from before typing, so a text that does not convert (or
// a text handler that ignores it) leaves that value rather than an earlier
// keystroke's reading.
void FieldBinding::writeTypedValue(Field *target)
{
    try {
        if (target->value() != m_valueBeforeTyping)
            target->setValue(m_valueBeforeTyping);
    } catch (const DatabaseError &) {
        // The value came from this field; should it be refused now, the
        // field simply keeps what it holds.
    }
}

bool FieldBinding::storeValue(const QVariant &value)
{
    m_typing = false;
    m_invalidAmount = false;
    const QScopedValueRollback storing(m_storing, true);
    bool stored = false;
    if (Field *target = editableField()) {
        try {
            target->setValue(value);
            stored = true;
        } catch (const DatabaseError &) {
            // Not convertible to the field's kind: the field keeps its value.
        }
    }
    return stored;
}

// A user's entry into a browsing dataset starts editing its current row, as
// any data-aware editor does; without a current row there is nothing to write.
Field *FieldBinding::editableField()
{
    Field *target = field();
    if (!target || m_dataset->currentRow() < 0)
        return nullptr;
    if (!m_dataset->isEditing()) {
        try {
            m_dataset->edit();
        } catch (const DatabaseError &) {
            return nullptr;
        }
        // Entering the edit state may run handlers that change the row or
        // even the fields; look the field up again.
        target = field();
        if (!target || !m_dataset->isEditing())
            return nullptr;
    }
    return target;
}

void FieldBinding::attachDataset()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();

    m_dataset = m_source ? m_source->dataset() : nullptr;
    if (Dataset *source = m_dataset) {
        m_connections << connect(source, &Dataset::currentRowChanged, this, &FieldBinding::notify)
                      << connect(source, &Dataset::activeChanged, this, &FieldBinding::notify)
                      << connect(source, &Dataset::rowsReset, this, &FieldBinding::notify)
                      << connect(source, &Dataset::fieldValueChanged, this, &FieldBinding::onFieldValueChanged)
                      << connect(source, &Dataset::rowChanged, this, &FieldBinding::onRowChanged)
                      << connect(source, &Dataset::stateChanged, this, &FieldBinding::onStateChanged)
                      << connect(source, &QObject::destroyed, this, &FieldBinding::notify);
    }
    notify();
}

void FieldBinding::onFieldValueChanged(const QString &fieldName)
{
    if (fieldName.compare(m_fieldName, Qt::CaseInsensitive) == 0)
        notify();
}

void FieldBinding::onRowChanged(int row)
{
    if (m_dataset && row == m_dataset->currentRow())
        notify();
}

void FieldBinding::onStateChanged()
{
    if (!m_storing)
        emit editingChanged();
}

void FieldBinding::notify()
{
    if (m_storing)
        return;
    m_typing = false;
    m_invalidAmount = false;
    emit refreshNeeded();
}
