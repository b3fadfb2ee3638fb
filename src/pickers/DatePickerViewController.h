#pragma once

#include "pickers/PickerBaseViewController.h"

#include "platform/kit/DatePicker.h"
#include "platform/kit/Label.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

// How the date and time pickers start and finish, shared by the popover and the sheet forms.
namespace datepickers {

// The wheel's mode and the date it starts at for a date parameter: the initial value, else the
// stored value, each read first in the parameter's own form ("MMM-dd-yyyy HH:mm" for
// "DateAndTime", else "MMM-dd-yyyy"), then as "MMM-dd-yyyy HH:mm:ss"; a text counts only when it
// matches as a whole. No date: none could be read.
struct DateStart
{
    kit::DatePicker::Mode mode = kit::DatePicker::Mode::Date;
    std::optional<QDateTime> date;
};
DateStart dateStart(const platform::store::Ref<ZLParameter> &parameter, const std::optional<QString> &initialValue);

// The time a time parameter starts at: the initial value, else the stored value, as "HH:mm:ss"
// on the formatter's fixed reference day.
std::optional<QDateTime> timeStart(const platform::store::Ref<ZLParameter> &parameter, const std::optional<QString> &initialValue);

// Done: the same instant as the start closes the picker and sends nothing; any other (or any
// date at all when there was no start) goes to `send`.
void finish(PickerBaseViewController &picker, const QDateTime &picked, const std::optional<QDateTime> &originalDate,
            const std::function<void(PickerBaseViewControllerDelegate &)> &send);

} // namespace datepickers

// What the four date and time pickers share: one wheel, in date or time mode, that starts at the
// parameter's value; Done sends the picked date or time unless it is the start. The popover
// form is 320 × 162 and stays a popover in every size class; the sheet form rises over the
// dimmed screen with a bar (Cancel, the title, Done) over the wheel.
class DateWheelPickerViewController : public PickerBaseViewController
{
public:
    enum class Wheel { date, time };
    enum class Form { popover, sheet };

    DateWheelPickerViewController(Wheel wheel, Form form);
    ~DateWheelPickerViewController() override;

    const std::optional<QDateTime> &originalDate() const { return m_originalDate; }

    // The sheet's outlets.
    QWidget *backView() const { return m_backView; }
    void setBackView(QWidget *view);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    QWidget *toolBar() const { return m_toolBar; }
    void setToolBar(QWidget *bar) { m_toolBar = bar; }
    // Cancel on the sheet: closes it and sends nothing.
    void dismiss();
    using PickerBaseViewController::dismiss;

    void dataSourceParameterDidSet() override;
    void didEndSelecting() override;
    using PickerBaseViewController::adaptivePresentationStyle;
    kit::ModalPresentationStyle adaptivePresentationStyle() const override;
    void viewDidLoad() override;
    // The sheet form closes on Escape as on its Cancel; the popover leaves Escape to the kit.
    bool closeOnEscape() override;

protected:
    kit::DatePicker *wheel() const { return m_wheel; }
    // Assigning the wheel sets its mode and starting date for the parameter.
    void setWheel(kit::DatePicker *picker);

private:
    const Wheel m_wheelKind;
    const Form m_form;
    std::optional<QDateTime> m_originalDate;
    QPointer<kit::DatePicker> m_wheel;
    QPointer<QWidget> m_backView;
    QPointer<kit::Label> m_titleLabel;
    QPointer<QWidget> m_toolBar;
};

// The date picker in a popover (tablet idiom): a date or date-and-time wheel that closes by a
// tap outside.
class DatePickerViewController : public DateWheelPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("DatePickerViewController");

    DatePickerViewController() : DateWheelPickerViewController(Wheel::date, Form::popover) {}

    static kit::Ref<kit::NavigationController> createFormNib();

    kit::DatePicker *actionDatePicker() const { return wheel(); }
    void setActionDatePicker(kit::DatePicker *picker) { setWheel(picker); }
};

// The date picker as a sheet over the dimmed screen (every other idiom).
class CompactDatePickerViewController : public DateWheelPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("CompactDatePickerViewController");

    CompactDatePickerViewController() : DateWheelPickerViewController(Wheel::date, Form::sheet) {}

    static kit::Ref<kit::NavigationController> createFormNib();

    kit::DatePicker *actionDatePicker() const { return wheel(); }
    void setActionDatePicker(kit::DatePicker *picker) { setWheel(picker); }
};

// The time picker in a popover (tablet idiom).
class TimePickerViewController : public DateWheelPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("TimePickerViewController");

    TimePickerViewController() : DateWheelPickerViewController(Wheel::time, Form::popover) {}

    static kit::Ref<kit::NavigationController> createFormNib();

    kit::DatePicker *actionTimePicker() const { return wheel(); }
    void setActionTimePicker(kit::DatePicker *picker) { setWheel(picker); }
};

// The time picker as a sheet over the dimmed screen (every other idiom).
class CompactTimePickerViewController : public DateWheelPickerViewController
{
public:
    static inline const QString Identifier = QStringLiteral("CompactTimePickerViewController");

    CompactTimePickerViewController() : DateWheelPickerViewController(Wheel::time, Form::sheet) {}

    static kit::Ref<kit::NavigationController> createFormNib();

    kit::DatePicker *actionTimePicker() const { return wheel(); }
    void setActionTimePicker(kit::DatePicker *picker) { setWheel(picker); }
};

// The compact date and time pickers come on a sheet of their own, whatever screen opens them:
// the navigation's style becomes custom, a modal sheet rises from the picker's height, and the
// picker is the presentation's delegate. False, with nothing changed, for every other picker.
bool prepareCompactPickerSheet(kit::NavigationController &navigation, const kit::Ref<PickerBaseViewController> &picker);
