#include "dbwidgets/DBDateEdit.h"

#include "dataset/SpanishLocale.h"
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
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9/]{0,10}")), m_edit));
    m_edit->installEventFilter(this);

    m_button->setObjectName(QStringLiteral("calendarButton"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setToolTip(QStringLiteral("Abrir el calendario"));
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
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

QDate DBDateEdit::readDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return QDate();
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}

bool DBDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the editor shows what the field holds, so an unfinished date
    // cannot pass for a stored one; the calendar popup is not a leave.
    if (watched == m_edit && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        m_binding->endTyping();
        showFieldValue();
    }
    return QWidget::eventFilter(watched, event);
}

void DBDateEdit::showFieldValue()
{
    const QDate value = m_binding->value().toDate();
    const QString shown = value.isValid() ? value.toString(SpanishDateFormat) : QString();
    if (shown != m_edit->text())
        m_edit->setText(shown);
}

void DBDateEdit::storeTypedText(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        m_binding->storeTypedText(QString());
        return;
    }
    const QDate typed = readDate(text);
    if (typed.isValid())
        m_binding->storeTypedText(typed.toString(SpanishDateFormat));
    else
        m_binding->restoreTypedValue();
}

void DBDateEdit::pickDate(QDate date)
{
    m_popup->hide();
    const QString picked = date.toString(SpanishDateFormat);
    m_edit->setText(picked);
    m_edit->setFocus(Qt::PopupFocusReason);
    m_binding->endTyping();
    m_binding->storeTypedText(picked);
    m_binding->endTyping();
}
