#include "dbwidgets/DBTextEdit.h"

#include "dbwidgets/FieldBinding.h"

#include <QFocusEvent>

DBTextEdit::DBTextEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_binding(new FieldBinding(this))
{
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DBTextEdit::showFieldValue);
    connect(this, &QLineEdit::textEdited, this, &DBTextEdit::storeTypedText);
}

void DBTextEdit::bind(DataSource *source, const QString &fieldName)
{
    m_binding->bind(source, fieldName);
}

DataSource *DBTextEdit::dataSource() const
{
    return m_binding->dataSource();
}

QString DBTextEdit::fieldName() const
{
    return m_binding->fieldName();
}

QString DBTextEdit::displayText() const
{
    return text();
}

void DBTextEdit::setTypedText(const QString &text)
{
    m_binding->endTyping();
    setText(text);
    m_binding->storeTypedText(text);
    m_binding->endTyping();
    showFieldValue();
}

void DBTextEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu takes the focus only for a moment; the typing goes on.
    if (event->reason() != Qt::PopupFocusReason) {
        m_binding->endTyping();
        showFieldValue();
    }
}

void DBTextEdit::showFieldValue()
{
    const QString value = m_binding->text();
    if (value != text())
        setText(value);
}

void DBTextEdit::storeTypedText(const QString &text)
{
    m_binding->storeTypedText(text);
}
