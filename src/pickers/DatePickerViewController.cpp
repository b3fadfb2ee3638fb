/*
 * Turns a parameter's text into the starting position of a date or time wheel, and the wheel's
 * final position into either a cancel or one delegate message. Assigning the wheel is the step
 * that reads the start: setWheel picks a mode, works the date out through the helpers below and
 * keeps it in m_originalDate. didEndSelecting later compares the wheel with that kept date. The
 * parameter and the initial value therefore have to be in place before the wheel is assigned, as
 * dataSourceParameterDidSet does not apply them to it.
 */
#include "pickers/DatePickerViewController.h"

#include "Model/CoreData/ZLParameter.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include "ui/ZLModalViewController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/View.h"

using platform::store::Ref;

namespace datepickers {

namespace {

const QString kDateAndTime = QStringLiteral("DateAndTime");
const QString kDateTimePattern = QStringLiteral("MMM-dd-yyyy HH:mm");
const QString kDatePattern = QStringLiteral("MMM-dd-yyyy");
const QString kSecondsPattern = QStringLiteral("MMM-dd-yyyy HH:mm:ss");
const QString kTimePattern = QStringLiteral("HH:mm:ss");

std::optional<QDateTime> parse(const QString &text, const QString &pattern)
{
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    // The formatter is reached by reference, so this pattern stays set on it after the call; each
    // parse sets its own before reading.
    formatter.setDateFormat(pattern);
    const QDateTime date = formatter.dateFromString(text);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// For a date-and-time parameter, "Mar-05-2024 14:30:10" fails the first pattern because of the
// seconds and is read by the second. For a plain date parameter, "Mar-05-2024 14:30" matches
// neither and gives nothing.
std::optional<QDateTime> parseEither(const QString &text, const QString &first)
{
    if (std::optional<QDateTime> date = parse(text, first))
        return date;
    return parse(text, kSecondsPattern);
}

} // namespace

DateStart dateStart(const Ref<ZLParameter> &parameter, const std::optional<QString> &initialValue)
{
    DateStart start;
    if (!parameter)
        return start;
    // The match is exact: any other visualization text, an empty one included, gives a plain date
    // wheel.
    const bool withTime = parameter->visualization() == kDateAndTime;
    start.mode = withTime ? kit::DatePicker::Mode::DateAndTime : kit::DatePicker::Mode::Date;
    const QString first = withTime ? kDateTimePattern : kDatePattern;
    if (initialValue)
        start.date = parseEither(*initialValue, first);
    const QString stored = parameter->selectedValue();
    // The stored value also serves when an initial value was given but could not be read.
    if (!start.date && !stored.isEmpty())
        start.date = parseEither(stored, first);
    return start;
}

std::optional<QDateTime> timeStart(const Ref<ZLParameter> &parameter, const std::optional<QString> &initialValue)
{
    if (!parameter)
        return std::nullopt;
    std::optional<QDateTime> date;
    // There is one pattern and no second try, so "14:30" without seconds is not read and the
    // stored value is looked at next.
    if (initialValue)
        date = parse(*initialValue, kTimePattern);
    const QString stored = parameter->selectedValue();
    if (!date && !stored.isEmpty())
        date = parse(stored, kTimePattern);
    return date;
}

void finish(PickerBaseViewController &picker, const QDateTime &picked, const std::optional<QDateTime> &originalDate,
            const std::function<void(PickerBaseViewControllerDelegate &)> &send)
{
    // The same instant, whatever zone or form each carries.
    if (originalDate && picked.toMSecsSinceEpoch() == originalDate->toMSecsSinceEpoch()) {
        // Done on an unmoved wheel leaves by the same route as dismiss; the button item is made
        // just to fill cancel's argument.
        picker.cancel(kit::BarButtonItem::withTitle(QString()));
        return;
    }
    // This path does not call cancel, and with no delegate the picked date goes nowhere.
    if (PickerBaseViewControllerDelegate *receiver = picker.delegate())
        send(*receiver);
}

} // namespace datepickers

namespace {

void applyDateStart(kit::DatePicker *wheel, const Ref<ZLParameter> &parameter, const std::optional<QString> &initialValue,
                    std::optional<QDateTime> &originalDate)
{
    // Without a parameter the wheel keeps the mode setWheel gave it and its own date, and
    // originalDate is left as it was.
    if (!parameter)
        return;
    const datepickers::DateStart start = datepickers::dateStart(parameter, initialValue);
    wheel->setDatePickerMode(start.mode);
    // The unread case is kept apart from the date shown: originalDate stays empty while the wheel
    // shows the current moment, so Done on that untouched wheel still sends a date.
    originalDate = start.date;
    wheel->setDate(start.date.value_or(QDateTime::currentDateTime()));
}

void applyTimeStart(kit::DatePicker *wheel, const Ref<ZLParameter> &parameter, const std::optional<QString> &initialValue,
                    std::optional<QDateTime> &originalDate)
{
    if (!parameter)
        return;
    originalDate = datepickers::timeStart(parameter, initialValue);
    // The mode is already Time from setWheel. The day part depends on the path: a text that was
    // read carries the formatter's reference day, the fallback carries today.
    wheel->setDate(originalDate.value_or(QDateTime::currentDateTime()));
}

void paintPanel(QWidget *view)
{
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellBackgroundColor());
}

void paintTitle(kit::Label *label, const QString &title)
{
    if (!label)
        return;
    label->setTextColor(SkinManager::defaultManager().colors().cellGeneralTextColor());
    label->setText(title);
}

} // namespace

DateWheelPickerViewController::DateWheelPickerViewController(Wheel wheel, Form form) : m_wheelKind(wheel), m_form(form) {}
DateWheelPickerViewController::~DateWheelPickerViewController() = default;

void DateWheelPickerViewController::setWheel(kit::DatePicker *picker)
{
    m_wheel = picker;
    if (!picker)
        return;
    // A first setting: applyDateStart may replace Date with DateAndTime once it has looked at the
    // parameter.
    picker->setDatePickerMode(m_wheelKind == Wheel::time ? kit::DatePicker::Mode::Time : kit::DatePicker::Mode::Date);
    if (m_form == Form::sheet)
        paintPanel(picker);
    if (m_wheelKind == Wheel::time)
        applyTimeStart(picker, dataSourceParameter(), initialValue(), m_originalDate);
    else
        applyDateStart(picker, dataSourceParameter(), initialValue(), m_originalDate);
}

void DateWheelPickerViewController::setBackView(QWidget *view)
{
    m_backView = view;
    paintPanel(view);
}

void DateWheelPickerViewController::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    // The label takes the title as it stands now; a title changed later is not copied here.
    paintTitle(label, title());
}

void DateWheelPickerViewController::dismiss()
{
    cancel(kit::BarButtonItem::withTitle(QString()));
}

void DateWheelPickerViewController::dataSourceParameterDidSet()
{
    if (m_form == Form::popover)
        setPreferredContentSize(QSize(320, 162));
}

// Custom matches the style prepareCompactPickerSheet puts on the navigation, where the picker is
// also made the presentation's delegate.
kit::ModalPresentationStyle DateWheelPickerViewController::adaptivePresentationStyle() const
{
    return m_form == Form::popover ? kit::ModalPresentationStyle::None : kit::ModalPresentationStyle::Custom;
}

void DateWheelPickerViewController::viewDidLoad()
{
    PickerBaseViewController::viewDidLoad();
    if (m_form == Form::sheet)
        kit::view::setBackgroundColor(view(), Qt::transparent);
}

bool DateWheelPickerViewController::closeOnEscape()
{
    if (m_form != Form::sheet)
        return false;
    dismiss();
    return true;
}

void DateWheelPickerViewController::didEndSelecting()
{
    if (!m_wheel)
        return;
    // Read once, so the comparison and the message use the same value. finish calls the lambda
    // before it returns, so capturing this does not outlive the call.
    const QDateTime picked = m_wheel->date();
    datepickers::finish(*this, picked, m_originalDate, [this, picked](PickerBaseViewControllerDelegate &receiver) {
        if (m_wheelKind == Wheel::time)
            receiver.pickerViewControllerDidSelectTime(this, picked, callbackObject());
        else
            receiver.pickerViewControllerDidSelectDate(this, picked, callbackObject());
    });
}

kit::Ref<kit::NavigationController> DatePickerViewController::createFormNib()
{
    // The qualified name is needed: the function without arguments hides the base one, and an
    // unqualified call with a picker type would not compile.
    return PickerBaseViewController::createFormNib(PickerViewType::date);
}

kit::Ref<kit::NavigationController> CompactDatePickerViewController::createFormNib()
{
    return PickerBaseViewController::createFormNib(PickerViewType::compactDate);
}

kit::Ref<kit::NavigationController> TimePickerViewController::createFormNib()
{
    return PickerBaseViewController::createFormNib(PickerViewType::time);
}

kit::Ref<kit::NavigationController> CompactTimePickerViewController::createFormNib()
{
    return PickerBaseViewController::createFormNib(PickerViewType::compactTime);
}

bool prepareCompactPickerSheet(kit::NavigationController &navigation, const kit::Ref<PickerBaseViewController> &picker)
{
    // A null picker fails both casts and returns here too, before the navigation is touched.
    if (!dynamic_cast<CompactDatePickerViewController *>(picker.get()) && !dynamic_cast<CompactTimePickerViewController *>(picker.get()))
        return false;
    // The style first: the presentation controller asked for below is the one it makes.
    navigation.setModalPresentationStyle(kit::ModalPresentationStyle::Custom);
    // A navigation of another class skips the offset but still gets the style and the delegate,
    // and the result is still true.
    if (auto *sheet = dynamic_cast<ZLModalViewController *>(&navigation))
        sheet->setContentInitialOffset(picker->datePickerHeight());
    if (kit::PresentationController *presentation = navigation.presentationController())
        presentation->setDelegate(kit::Ref<kit::AdaptivePresentationControllerDelegate>(picker));
    return true;
}
