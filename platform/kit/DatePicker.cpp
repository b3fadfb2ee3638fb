/*
 * Keeps one value in m_date and mirrors it in three child widgets: a calendar, a day field and a
 * time field. showDate() copies the value into them with m_setting raised; their change signals
 * lead to userChanged(), which rebuilds the value from the widgets the mode uses and then calls
 * the handler. place() chooses and positions the widgets by mode and height, on construction, on a
 * mode change and on a resize.
 */
#include "platform/kit/DatePicker.h"

#include <QCalendarWidget>
#include <QDateEdit>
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
    // Takes the separator along with the seconds, so "h:mm:ss AP t" becomes "h:mm AP t", and the
    // zone pattern below leaves "h:mm AP".
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    format.remove(seconds);
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    format.remove(zone);
    return format.trimmed().isEmpty() ? QStringLiteral("HH:mm") : format.trimmed();
}
} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QWidget(parent), m_date(QDateTime::currentDateTime()), m_calendar(new QCalendarWidget(this)), m_day(new QDateEdit(this)),
      m_time(new QTimeEdit(this))
{
    m_day->setObjectName(QStringLiteral("datePicker.day"));
    m_day->setCalendarPopup(true);
    m_day->setAlignment(Qt::AlignCenter);
    m_day->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    m_day->hide();
    connect(m_day, &QDateEdit::dateChanged, this, [this](QDate) { userChanged(); });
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
    m_day->setLocale(locale);
    m_day->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat));
    m_time->setLocale(locale);
    m_time->setDisplayFormat(hoursAndMinutes(locale));
}

void DatePicker::setDate(const QDateTime &date, bool)
{
    // An invalid date is ignored: the previous value and what the widgets show both stay.
    if (!date.isValid())
        return;
    m_date = date;
    showDate(date);
}

void DatePicker::showDate(const QDateTime &date)
{
    // The setters below emit their change signals at once. Without the flag, the first would run
    // userChanged() while the time field still held the old time, overwriting m_date and calling
    // the handler.
    m_setting = true;
    m_calendar->setSelectedDate(date.date());
    m_day->setDate(date.date());
    m_time->setTime(date.time());
    m_setting = false;
}

void DatePicker::userChanged()
{
    if (m_setting)
        return;
    // Starts from the current value so the part the mode doesn't offer survives: the time of day
    // in Date mode, the day in Time mode.
    QDate day = m_date.date();
    QTime time = m_date.time();
    if (m_mode != Mode::Time)
        day = showsMonth() ? m_calendar->selectedDate() : m_day->date();
    if (m_mode != Mode::Date) {
        // The seconds of a time chosen by hours and minutes start at 0.
        const QTime chosen = m_time->time();
        time = QTime(chosen.hour(), chosen.minute());
    }
    // The new value stays in the time zone of the date last set.
    const QDateTime next(day, time, m_date.timeZone());
    if (next == m_date)
        return;
    // Stored before the handler runs, so date() already gives the new value inside it.
    m_date = next;
    if (m_valueChanged)
        m_valueChanged(*this);
}

void DatePicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool DatePicker::showsMonth() const
{
    if (m_mode == Mode::Time)
        return false;
    const int timeRow = m_mode == Mode::DateAndTime ? kTimeRowHeight : 0;
    // Judged by height alone, not by which widget is visible, so place() and userChanged() agree
    // on the day's source. With a calendar minimum of 180, Date needs 180 and DateAndTime 216.
    return height() >= m_calendar->minimumSizeHint().height() + timeRow;
}

void DatePicker::place()
{
    const int w = width();
    const int h = height();
    if (m_mode != Mode::Time && !showsMonth()) {
        // The short form: the day's field, and for a date and time the time's beneath it, both
        // in the middle.
        m_calendar->hide();
        m_day->show();
        const bool withTime = m_mode == Mode::DateAndTime;
        m_time->setVisible(withTime);
        const int rows = withTime ? 2 : 1;
        const int gap = 8;
        // For a height of 162 with two rows: (162 - 72 - 8) / 2 = 41, and the time row follows at
        // 85. Too small a height starts at 0.
        int y = std::max(0, (h - rows * kTimeRowHeight - (rows - 1) * gap) / 2);
        m_day->setGeometry(16, y, std::max(0, w - 32), kTimeRowHeight);
        y += kTimeRowHeight + gap;
        if (withTime)
            m_time->setGeometry(16, y, std::max(0, w - 32), kTimeRowHeight);
        return;
    }
    m_day->hide();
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
