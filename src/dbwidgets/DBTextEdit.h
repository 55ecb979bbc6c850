#pragma once

#include <QLineEdit>

class DataSource;
class FieldBinding;

// A line editor bound to one field: it shows the field's value in the current
// row and stores every change the user types through the field's text
// conversion, so the row holds the typed value before any command reads it.
// Text that does not convert stays on screen while the user types and the
// field keeps its value; leaving the editor shows the field's value again.
//
// Bound to an amount, it reads what is typed the Spanish way ("1.234,56",
// "1.000", "12.5"), and shows a stored amount as the grid does ("1.234,50")
// while the row is not being edited. Text that is no amount ("12a") is not
// dropped on leaving: it stays on screen with a mark (EntryMark) while the
// field keeps the amount it had, so that a save can refuse it rather than
// store the old amount unnoticed.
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

    // The editor shows, marked, a typed text that is no amount, and the
    // field still holds the amount from before it was typed.
    bool hasInvalidText() const;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showFieldValue();
    void onEditingChanged();
    void storeTypedText(const QString &text);
    void showMark();

    FieldBinding *m_binding;
    bool m_amountMarked = false;
};
