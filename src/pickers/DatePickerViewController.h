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

// The date picker in a popover (tablet idiom): a 320 × 162 date or date-and-time wheel that stays
// a popover in every size class and closes by a tap outside.
class DatePickerViewController : public PickerBaseViewController
{
public:
    static inline const QString Identifier = QStringLiteral("DatePickerViewController");

    DatePickerViewController();
    ~DatePickerViewController() override;

    static kit::Ref<kit::NavigationController> createFormNib();

    const std::optional<QDateTime> &originalDate() const { return m_originalDate; }
    kit::DatePicker *actionDatePicker() const { return m_actionDatePicker; }
    // Assigning the wheel sets its mode and starting date for the parameter.
    void setActionDatePicker(kit::DatePicker *picker);

    void dataSourceParameterDidSet() override;
    void didEndSelecting() override;
    using PickerBaseViewController::adaptivePresentationStyle;
    kit::ModalPresentationStyle adaptivePresentationStyle() const override { return kit::ModalPresentationStyle::None; }

private:
    std::optional<QDateTime> m_originalDate;
    QPointer<kit::DatePicker> m_actionDatePicker;
};

// The date picker as a sheet over the dimmed screen (every other idiom): a panel with a bar
// (Cancel, the title, Done) over the wheel.
class CompactDatePickerViewController : public PickerBaseViewController
{
public:
    static inline const QString Identifier = QStringLiteral("CompactDatePickerViewController");

    CompactDatePickerViewController();
    ~CompactDatePickerViewController() override;

    static kit::Ref<kit::NavigationController> createFormNib();

    // Cancel: closes the sheet and sends nothing.
    void dismiss();
    using PickerBaseViewController::dismiss;

    const std::optional<QDateTime> &originalDate() const { return m_originalDate; }
    QWidget *backView() const { return m_backView; }
    void setBackView(QWidget *view);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    QWidget *toolBar() const { return m_toolBar; }
    void setToolBar(QWidget *bar) { m_toolBar = bar; }
    kit::DatePicker *actionDatePicker() const { return m_actionDatePicker; }
    void setActionDatePicker(kit::DatePicker *picker);

    void didEndSelecting() override;
    using PickerBaseViewController::adaptivePresentationStyle;
    kit::ModalPresentationStyle adaptivePresentationStyle() const override { return kit::ModalPresentationStyle::Custom; }
    void viewDidLoad() override;

private:
    std::optional<QDateTime> m_originalDate;
    QPointer<QWidget> m_backView;
    QPointer<kit::Label> m_titleLabel;
    QPointer<QWidget> m_toolBar;
    QPointer<kit::DatePicker> m_actionDatePicker;
};

// The time picker in a popover (tablet idiom): a 320 × 162 time wheel.
class TimePickerViewController : public PickerBaseViewController
{
public:
    static inline const QString Identifier = QStringLiteral("TimePickerViewController");

    TimePickerViewController();
    ~TimePickerViewController() override;

    static kit::Ref<kit::NavigationController> createFormNib();

    const std::optional<QDateTime> &originalDate() const { return m_originalDate; }
    kit::DatePicker *actionTimePicker() const { return m_actionTimePicker; }
    void setActionTimePicker(kit::DatePicker *picker);

    void dataSourceParameterDidSet() override;
    void didEndSelecting() override;
    using PickerBaseViewController::adaptivePresentationStyle;
    kit::ModalPresentationStyle adaptivePresentationStyle() const override { return kit::ModalPresentationStyle::None; }

private:
    std::optional<QDateTime> m_originalDate;
    QPointer<kit::DatePicker> m_actionTimePicker;
};

// The time picker as a sheet over the dimmed screen (every other idiom).
class CompactTimePickerViewController : public PickerBaseViewController
{
public:
    static inline const QString Identifier = QStringLiteral("CompactTimePickerViewController");

    CompactTimePickerViewController();
    ~CompactTimePickerViewController() override;

    static kit::Ref<kit::NavigationController> createFormNib();

    void dismiss();
    using PickerBaseViewController::dismiss;

    const std::optional<QDateTime> &originalDate() const { return m_originalDate; }
    QWidget *backView() const { return m_backView; }
    void setBackView(QWidget *view);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    QWidget *toolBar() const { return m_toolBar; }
    void setToolBar(QWidget *bar) { m_toolBar = bar; }
    kit::DatePicker *actionTimePicker() const { return m_actionTimePicker; }
    void setActionTimePicker(kit::DatePicker *picker);

    void didEndSelecting() override;
    using PickerBaseViewController::adaptivePresentationStyle;
    kit::ModalPresentationStyle adaptivePresentationStyle() const override { return kit::ModalPresentationStyle::Custom; }
    void viewDidLoad() override;

private:
    std::optional<QDateTime> m_originalDate;
    QPointer<QWidget> m_backView;
    QPointer<kit::Label> m_titleLabel;
    QPointer<QWidget> m_toolBar;
    QPointer<kit::DatePicker> m_actionTimePicker;
};

// The compact date and time pickers come on a sheet of their own, whatever screen opens them:
// the navigation's style becomes custom, a modal sheet rises from the picker's height, and the
// picker is the presentation's delegate. False, with nothing changed, for every other picker.
bool prepareCompactPickerSheet(kit::NavigationController &navigation, const kit::Ref<PickerBaseViewController> &picker);
