#pragma once

#include <QLineEdit>

class DataSource;
class FieldBinding;

// A line editor bound to one field: it shows the field's value in the current
// row and stores every change the user types through the field's text
// conversion, so the row holds the typed value before any command reads it.
// Text that does not convert stays on screen while the user types and the
// field keeps its value; leaving the editor shows the field's value again.
class DBTextEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DBTextEdit(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const;
    QString fieldName() const;

    // The text as shown, without the blanks of an input mask.
    QString displayText() const;
    // An entry made by the program on the user's behalf (a value picked in a
    // dialog): stored exactly as if typed, then the field's value is shown.
    // QLineEdit::setText() only shows a text and stores nothing.
    void setTypedText(const QString &text);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showFieldValue();
    void storeTypedText(const QString &text);

    FieldBinding *m_binding;
};
