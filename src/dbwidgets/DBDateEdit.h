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
// (day and month may have one digit) or picked from a Spanish calendar that
// drops down from the button beside it. A whole date is stored as soon as it
// is typed, an emptied editor makes the field null, and an unfinished date
// leaves the field as it was until leaving the editor shows it again.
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

    // Reads "31/01/2025" or "1/2/2025"; an invalid date for anything else.
    static QDate readDate(const QString &text);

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
