#pragma once

#include <QDate>
#include <QWidget>

class DataSource;
class FieldBinding;
class QCalendarWidget;
class QFrame;
class QLineEdit;
class QToolButton;

// A bound date editor that can be empty: the date is typed as dd/MM/yyyy
// (day and month may have one digit; "-" or "." may separate them; the year
// may have two digits; "15022026" is read too) or picked from a Spanish
// calendar that drops down from the button beside it. A whole date is stored
// as soon as it is typed and an emptied editor makes the field null. A text
// that is no date leaves the field as it was; leaving the editor keeps that
// text for correction and marks it with the reason.
class DBDateEdit : public QWidget
{
    Q_OBJECT

public:
    explicit DBDateEdit(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const;
    QString fieldName() const;

    // "31/01/2025", empty when the field is null, or what the user is typing.
    QString displayText() const;
    // The date shown; invalid when the editor is empty or holds no whole date.
    QDate date() const;

    QLineEdit *lineEdit() const { return m_edit; }
    QCalendarWidget *calendar() const { return m_calendar; }
    // Drops the calendar down, open at the date shown (today when empty).
    void showCalendar();

    // The text shown is neither empty nor a date: the field does not hold it.
    bool hasInvalidText() const;
    // Why the text shown is no date; empty when it is one or is empty.
    QString problem() const;

    // Reads "31/01/2025", "1/2/2025", "31-01-2025", "31.1.25", "31012025" or
    // "310125"; an invalid date for anything else or for a day that does not
    // exist. A two-digit year is one of 2000 to 2099.
    static QDate readDate(const QString &text);
    // Why the text is no date ("La fecha 31/02/2026 no existe."); empty when
    // it is one or is empty.
    static QString problemWith(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFieldValue();
    void storeTypedText(const QString &text);
    void pickDate(QDate date);

    FieldBinding *m_binding;
    QLineEdit *m_edit;
    QToolButton *m_button;
    QFrame *m_popup;
    QCalendarWidget *m_calendar;
};
