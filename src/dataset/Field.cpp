/*
 * Forwards each read and write of one column to its dataset by name. value() and setValue() go
 * through the dataset's fieldValue() and setFieldValue(), and the text forms pass through
 * FieldConversion in the field's kind. setText() runs an installed text setter instead of
 * setAsText().
 */
#include "dataset/Field.h"

#include "dataset/Dataset.h"
#include "dataset/FieldConversion.h"

Field::Field(Dataset *dataset, const QString &fieldName, FieldKind kind)
    : Field(dataset, fieldName, kind, true)
{
}

Field::Field(Dataset *dataset, const QString &fieldName, FieldKind kind, bool declared)
    : QObject(dataset), m_dataset(dataset), m_fieldName(fieldName), m_kind(kind)
{
    // Only declared fields join the list the dataset keeps across close and open; the public
    // constructor always passes true.
    if (declared)
        dataset->m_declaredFields.append(this);
}

QVariant Field::value() const
{
    return m_dataset->fieldValue(m_fieldName);
}

bool Field::isNull() const
{
    return value().isNull();
}

void Field::setValue(const QVariant &value)
{
    m_dataset->setFieldValue(m_fieldName, value);
}

void Field::clear()
{
    setValue(QVariant());
}

QString Field::displayText() const
{
    return FieldConversion::displayText(m_kind, value());
}

QString Field::text() const
{
    return FieldConversion::editText(m_kind, value());
}

void Field::setText(const QString &text)
{
    if (m_textSetter)
        m_textSetter(*this, text);
    else
        setAsText(text);
}

void Field::setAsText(const QString &text)
{
    setValue(FieldConversion::fromText(m_kind, text, m_fieldName));
}

void Field::setTextSetter(TextSetter setter)
{
    m_textSetter = std::move(setter);
}
