#include "dbwidgets/DBTextEdit.h"

#include "dbwidgets/EntryMark.h"
#include "dbwidgets/FieldBinding.h"

#include <QFocusEvent>

DBTextEdit::DBTextEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_binding(new FieldBinding(this))
{
    connect(m_binding, &FieldBinding::refreshNeeded, this, &DBTextEdit::showFieldValue);
    connect(m_binding, &FieldBinding::editingChanged, this, &DBTextEdit::onEditingChanged);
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
    storeTypedText(text);
    m_binding->endTyping();
    if (!hasInvalidText())
        showFieldValue();
}

bool DBTextEdit::hasInvalidText() const
{
    return m_binding->hasInvalidAmount();
}

void DBTextEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu takes the focus only for a moment; the typing goes on.
    if (event->reason() != Qt::PopupFocusReason) {
        m_binding->endTyping();
        if (!hasInvalidText())
            showFieldValue();
    }
}

void DBTextEdit::showFieldValue()
{
    const QString value = m_binding->holdsAmount() && !m_binding->isEditing() ? m_binding->displayText()
                                                                              : m_binding->text();
    if (value != text())
        setText(value);
    showMark();
}

// An amount reads differently while its row is edited; text that is no
// amount stays until the field's value is shown again.
void DBTextEdit::onEditingChanged()
{
    if (!hasInvalidText())
        showFieldValue();
}

void DBTextEdit::storeTypedText(const QString &text)
{
    m_binding->storeTypedText(text);
    showMark();
}

// Only the mark this editor set itself is taken away: a page may mark the
// editor for its own reasons (a tax number, an account).
void DBTextEdit::showMark()
{
    const bool invalid = hasInvalidText();
    if (invalid)
        EntryMark::set(this, QStringLiteral("El importe no es válido; escríbalo, por ejemplo, como 1.234,56"));
    else if (m_amountMarked)
        EntryMark::clear(this);
    m_amountMarked = invalid;
}
