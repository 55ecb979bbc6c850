/*
 * Pairs a line edit with a drop-down calendar that both feed one bound field through a
 * FieldBinding. Each edit is parsed, and the text is stored only when it is empty or a whole date.
 * A calendar pick is written into the editor and stored. Refreshes from the binding rewrite the
 * text and clear the entry mark. When focus leaves the editor, a text that is no date is marked
 * with the reason instead.
 */
#include "dbwidgets/DBDateEdit.h"

#include "dataset/SpanishLocale.h"
#include "dbwidgets/EntryMark.h"
#include "dbwidgets/FieldBinding.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

DBDateEdit::DBDateEdit(QWidget *parent)
    : QWidget(parent)
    , m_binding(new FieldBinding(this))
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
    , m_popup(new QFrame(this, Qt::Popup))
    , m_calendar(new QCalendarWidget(m_popup))
{
    setLocale(spanishLocale());

    m_edit->setObjectName(QStringLiteral("dateText"));
    m_edit->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    m_edit->setClearButtonEnabled(true);
    // Blocks letters while typing; whether the digits form a date is checked later by readDate.
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9/.-]{0,10}")), m_edit));
    m_edit->installEventFilter(this);

    m_button->setObjectName(QStringLiteral("calendarButton"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setToolTip(QStringLiteral("Abrir el calendario"));
    // The button never takes focus, so clicking it does not count as leaving the editor.
    m_button->setFocusPolicy(Qt::NoFocus);

    m_popup->setObjectName(QStringLiteral("calendarPopup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setLocale(spanishLocale());
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(true);
    auto *popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->addWidget(m_calendar);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    setSizePolicy(m_edit->sizePolicy());

    connect(m_binding, &FieldBinding::refreshNeeded, this, &DBDateEdit::showFieldValue);
    connect(m_edit, &QLineEdit::textEdited, this, &DBDateEdit::storeTypedText);
    connect(m_button, &QToolButton::clicked, this, &DBDateEdit::showCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DBDateEdit::pickDate);
    // clicked covers a mouse pick, activated covers Enter or a double-click; both store the date.
    connect(m_calendar, &QCalendarWidget::activated, this, &DBDateEdit::pickDate);
}

void DBDateEdit::bind(DataSource *source, const QString &fieldName)
{
    m_binding->bind(source, fieldName);
}

DataSource *DBDateEdit::dataSource() const
{
    return m_binding->dataSource();
}

QString DBDateEdit::fieldName() const
{
    return m_binding->fieldName();
}

QString DBDateEdit::displayText() const
{
    return m_edit->text();
}

QDate DBDateEdit::date() const
{
    return readDate(m_edit->text());
}

void DBDateEdit::showCalendar()
{
    const QDate shown = date();
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_popup->adjustSize();
    // Opens just below the widget's bottom edge, in screen coordinates as a popup needs.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    // Focus moving with PopupFocusReason is what the event filter ignores, so opening the calendar
    // does not run the leave checks.
    m_calendar->setFocus(Qt::PopupFocusReason);
}

bool DBDateEdit::hasInvalidText() const
{
    return !problem().isEmpty();
}

QString DBDateEdit::problem() const
{
    return problemWith(m_edit->text());
}

namespace {

// Day, month and year of a typed date, whether it exists or not; false when
// the text does not have the shape of a date.
bool splitDate(const QString &text, int &day, int &month, int &year)
{
    // The backreference forces the same separator twice: "31/01/2025" matches, "31/01-2025" does
    // not.
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
    // The empty group keeps the year as capture 4 in both patterns, so "15022026" reads as 15, 02
    // and 2026. Day and month need two digits here.
    static const QRegularExpression compact(QStringLiteral("^(\\d{2})()(\\d{2})(\\d{4}|\\d{2})$"));
    QRegularExpressionMatch match = separated.match(text.trimmed());
    if (!match.hasMatch())
        match = compact.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    day = match.captured(1).toInt();
    month = match.captured(3).toInt();
    year = match.captured(4).toInt();
    // "31.1.25" becomes year 2025; a four-digit year is kept as written.
    if (match.capturedLength(4) == 2)
        year += 2000;
    return true;
}

} // namespace

QDate DBDateEdit::readDate(const QString &text)
{
    int day = 0;
    int month = 0;
    int year = 0;
    if (!splitDate(text, day, month, year))
        return QDate();
    // A day that does not exist, such as 31/02/2026, gives an invalid QDate.
    return QDate(year, month, day);
}

QString DBDateEdit::problemWith(const QString &text)
{
    if (text.trimmed().isEmpty() || readDate(text).isValid())
        return QString();
    int day = 0;
    int month = 0;
    int year = 0;
    // The shape matched but the date does not exist. The day and month are shown zero-padded, so
    // "31/2/26" reads "La fecha 31/02/2026 no existe.".
    if (splitDate(text, day, month, year)) {
        return QStringLiteral("La fecha %1/%2/%3 no existe.")
            .arg(day, 2, 10, QLatin1Char('0'))
            .arg(month, 2, 10, QLatin1Char('0'))
            .arg(year);
    }
    return QStringLiteral("«%1» no es una fecha: escríbala como dd/mm/aaaa.").arg(text.trimmed());
}

bool DBDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the editor shows what the field holds, so an unfinished date
    // cannot pass for a stored one; the calendar popup is not a leave.
    if (watched == m_edit && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        // Typing is ended first, so the check below looks at the text as finally left.
        m_binding->endTyping();
        const QString problem = this->problem();
        if (problem.isEmpty())
            showFieldValue();
        else
            EntryMark::set(m_edit, problem);
    }
    return QWidget::eventFilter(watched, event);
}

void DBDateEdit::showFieldValue()
{
    const QDate value = m_binding->value().toDate();
    const QString shown = value.isValid() ? value.toString(SpanishDateFormat) : QString();
    // The text is only replaced when it differs, so a refresh caused by the user's own typing does
    // not reset the editor.
    if (shown != m_edit->text())
        m_edit->setText(shown);
    EntryMark::clear(m_edit);
}

void DBDateEdit::storeTypedText(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        m_binding->storeTypedText(QString());
        EntryMark::clear(m_edit);
        return;
    }
    const QDate typed = readDate(text);
    if (typed.isValid()) {
        m_binding->storeTypedText(typed.toString(SpanishDateFormat));
        EntryMark::clear(m_edit);
    } else {
        // A partial or impossible date stores nothing new. The text stays in the editor for the
        // user to finish.
        m_binding->restoreTypedValue();
    }
}

void DBDateEdit::pickDate(QDate date)
{
    m_popup->hide();
    const QString picked = date.toString(SpanishDateFormat);
    // setText does not emit textEdited, so storeTypedText is not triggered; the pick is stored
    // below.
    m_edit->setText(picked);
    m_edit->setFocus(Qt::PopupFocusReason);
    // Ends any typing in progress before storing the pick, and ends typing again after it.
    m_binding->endTyping();
    m_binding->storeTypedText(picked);
    m_binding->endTyping();
}
