#include "dbwidgets/DBSpinEdit.h"

#include "dataset/SpanishLocale.h"
#include "dbwidgets/FieldBinding.h"

#include <QFocusEvent>
#include <QLineEdit>

DBSpinEdit::DBSpinEdit(QWidget *parent)
    : QDoubleSpinBox(parent)
    , m_binding(new FieldBinding(this))
{
    setLocale(spanishLocale());
    setDecimals(2);
    setRange(0.0, 999.99);
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DBSpinEdit::showFieldValue);
    connect(this, &QDoubleSpinBox::valueChanged, this, &DBSpinEdit::storeValue);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DBSpinEdit::storeTypedText);
    showFieldValue();
}

void DBSpinEdit::bind(DataSource *source, const QString &fieldName)
{
    m_binding->bind(source, fieldName);
}

DataSource *DBSpinEdit::dataSource() const
{
    return m_binding->dataSource();
}

QString DBSpinEdit::fieldName() const
{
    return m_binding->fieldName();
}

QString DBSpinEdit::displayText() const
{
    return lineEdit()->text();
}

QString DBSpinEdit::textFromValue(double value) const
{
    return m_null ? QString() : QDoubleSpinBox::textFromValue(value);
}

void DBSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QDoubleSpinBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) {
        m_binding->endTyping();
        showFieldValue();
    }
}

void DBSpinEdit::showFieldValue()
{
    const QVariant value = m_binding->value();
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    m_showing = true;
    m_null = value.isNull() || !isNumber;
    // setValue() writes the box's text even when the number stays the same,
    // which is what turns an empty box back into a number and back.
    setValue(m_null ? minimum() : number);
    m_showing = false;
}

void DBSpinEdit::storeValue(double value)
{
    if (m_showing)
        return;
    m_null = false;
    QLocale plain = locale();
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    m_binding->storeTypedText(plain.toString(value, 'f', decimals()));
}

// An emptied box is no entry: the field keeps the margin it had. Typing into
// an empty box the number it already holds underneath changes no value, so
// that number is stored from the text.
void DBSpinEdit::storeTypedText(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        m_binding->restoreTypedValue();
        return;
    }
    if (!m_null)
        return;
    QString candidate = text;
    int position = 0;
    m_null = false;
    if (validate(candidate, position) == QValidator::Acceptable)
        storeValue(valueFromText(candidate));
    else
        m_null = true;
}
