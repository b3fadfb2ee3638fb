#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class QCalendarWidget;
class QDateEdit;
class QTimeEdit;

namespace kit {

// A date, date-and-time or time chooser drawn inside a view: a month calendar for the day, a
// time field for hours and minutes. Where the month does not fit (a popover of 162 points), the
// day is a date field instead, typed section by section or chosen from its calendar pop-up. The value-changed handler runs for the user's changes only,
// never for a date set by the program.
class DatePicker : public QWidget
{
public:
    enum class Mode { Time = 0, Date = 1, DateAndTime = 2 };

    explicit DatePicker(QWidget *parent = nullptr);

    Mode datePickerMode() const { return m_mode; }
    void setDatePickerMode(Mode mode);

    // An ICU-style identifier such as "en": month and day names and the time's form follow it.
    QString localeIdentifier() const { return m_localeIdentifier; }
    void setLocaleIdentifier(const QString &identifier);

    QDateTime date() const { return m_date; }
    // Nothing moves on screen for a picker set by the program, animated or not.
    void setDate(const QDateTime &date, bool animated = false);

    void setValueChangedHandler(std::function<void(DatePicker &)> handler) { m_valueChanged = std::move(handler); }

    QCalendarWidget *calendar() const { return m_calendar; }
    // The day's field of the short form; hidden while the month fits.
    QDateEdit *dateEdit() const { return m_day; }
    bool showsMonth() const;
    QTimeEdit *timeEdit() const { return m_time; }

    QSize sizeHint() const override { return {320, 216}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showDate(const QDateTime &date);
    void userChanged();
    void place();

    Mode m_mode = Mode::DateAndTime;
    QString m_localeIdentifier;
    QDateTime m_date;
    QCalendarWidget *m_calendar;
    QDateEdit *m_day;
    QTimeEdit *m_time;
    bool m_setting = false;
    std::function<void(DatePicker &)> m_valueChanged;
};

} // namespace kit
