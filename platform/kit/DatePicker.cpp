#include "platform/kit/DatePicker.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QTimeZone>

#include <algorithm>

namespace kit {

namespace {
constexpr int kTimeRowHeight = 36;

// Hours and minutes in the locale's 12- or 24-hour form; the seconds are not shown.
QString hoursAndMinutes(const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    format.remove(seconds);
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    format.remove(zone);
    return format.trimmed().isEmpty() ? QStringLiteral("HH:mm") : format.trimmed();
}
} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QWidget(parent), m_date(QDateTime::currentDateTime()), m_calendar(new QCalendarWidget(this)), m_time(new QTimeEdit(this))
{
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setObjectName(QStringLiteral("datePicker.calendar"));
    m_time->setObjectName(QStringLiteral("datePicker.time"));
    m_time->setDisplayFormat(hoursAndMinutes(QLocale()));
    m_time->setAlignment(Qt::AlignCenter);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] { userChanged(); });
    connect(m_time, &QTimeEdit::timeChanged, this, [this](QTime) { userChanged(); });
    showDate(m_date);
    place();
}

void DatePicker::setDatePickerMode(Mode mode)
{
    m_mode = mode;
    place();
}

void DatePicker::setLocaleIdentifier(const QString &identifier)
{
    m_localeIdentifier = identifier;
    const QLocale locale(identifier);
    m_calendar->setLocale(locale);
    m_time->setLocale(locale);
    m_time->setDisplayFormat(hoursAndMinutes(locale));
}

void DatePicker::setDate(const QDateTime &date, bool)
{
    if (!date.isValid())
        return;
    m_date = date;
    showDate(date);
}

void DatePicker::showDate(const QDateTime &date)
{
    m_setting = true;
    m_calendar->setSelectedDate(date.date());
    m_time->setTime(date.time());
    m_setting = false;
}

void DatePicker::userChanged()
{
    if (m_setting)
        return;
    QDate day = m_date.date();
    QTime time = m_date.time();
    if (m_mode != Mode::Time)
        day = m_calendar->selectedDate();
    if (m_mode != Mode::Date) {
        // The seconds of a time chosen by hours and minutes start at 0.
        const QTime chosen = m_time->time();
        time = QTime(chosen.hour(), chosen.minute());
    }
    const QDateTime next(day, time, m_date.timeZone());
    if (next == m_date)
        return;
    m_date = next;
    if (m_valueChanged)
        m_valueChanged(*this);
}

void DatePicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void DatePicker::place()
{
    const int w = width();
    const int h = height();
    switch (m_mode) {
    case Mode::Date:
        m_time->hide();
        m_calendar->show();
        m_calendar->setGeometry(0, 0, w, h);
        break;
    case Mode::Time:
        m_calendar->hide();
        m_time->show();
        m_time->setGeometry(0, (h - kTimeRowHeight) / 2, w, kTimeRowHeight);
        break;
    case Mode::DateAndTime:
        m_calendar->show();
        m_time->show();
        m_calendar->setGeometry(0, 0, w, std::max(0, h - kTimeRowHeight));
        m_time->setGeometry(0, std::max(0, h - kTimeRowHeight), w, kTimeRowHeight);
        break;
    }
}

} // namespace kit
