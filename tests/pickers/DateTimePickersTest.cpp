// The date and time pickers: where the wheel starts for each initial and stored value, what Done
// sends (nothing for an unchanged instant), Cancel, a tap outside the popover, the sheet's
// dismiss(), and the popover and sheet forms; grabs at the tablet and the phone. The executable
// runs in Europe/Berlin, so times also fall on a day with a clock change.

#include "tests/pickers/ValuePickersTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Model/SkinColors.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "Model/SkinManager.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/View.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTimeEdit>

namespace pickerstest::values {

namespace {

using Mode = kit::DatePicker::Mode;

// Presents a date or time picker for a parameter, works it as a person would and reads from a
// recording receiver what was sent. A picker keeps the instant it read from the initial or stored
// text as originalDate(); Done sends the wheel's date when it differs from that, or when there was
// nothing to compare with. Whether present() gives a popover or a sheet follows the harness
// profile, so the profile has to be set first. Closing takes effect through the event loop, so a
// flush comes before the checks. Tables of cases drive the start and finish tests.
struct DateStartCase
{
    const char *name;
    // Only the exact text "DateAndTime" gives the date and time mode; the table has "dateandtime"
    // and " DateAndTime" with a leading blank, and both give the date alone.
    const char *visualization;
    // Tried before the stored text, which gets its turn when this one is missing or does not fit
    // the format of the mode.
    std::optional<QString> initialValue;
    const char *stored;
    // The mode expected of the wheel. It also decides which texts can be read, as a time is
    // required in one mode and minutes are refused in the other.
    Mode mode;
    // "yyyy-MM-dd HH:mm:ss" in local time; null: no start date.
    const char *original;
};

// Test lines name a case by its name.
void PrintTo(const DateStartCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

} // namespace

class DatePickerStartTest : public ValuePickerTest, public ::testing::WithParamInterface<DateStartCase>
{
};

// Every case at the popover; the sheet shares the reading (CompactDate_StartsLikeThePopover).
TEST_P(DatePickerStartTest, PopoverAndSheetStartAlike)
{
    const DateStartCase &c = GetParam();
    const Ref<ZLParameter> p = parameter(0, QStringLiteral("System.DateTime"), QString::fromUtf8(c.visualization), QString::fromUtf8(c.stored));
    // One second of slack, in case the wheel drops fractions of a second: presented at
    // 10:00:00.700, a wheel at 10:00:00.000 is still later than 09:59:59.700.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    auto *picker = present<DatePickerViewController>(p, c.initialValue);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->actionDatePicker()->datePickerMode(), c.mode);
    if (c.original) {
        // Read as local time, like the picker's own texts. The checks compare milliseconds since
        // the epoch, so they compare instants and not the way a date is written.
        const QDateTime expected = QDateTime::fromString(QString::fromLatin1(c.original), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(picker->originalDate());
        EXPECT_EQ(picker->originalDate()->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        // The wheel has to stand exactly on the start, since a difference would count as a change
        // when Done follows.
        EXPECT_EQ(picker->actionDatePicker()->date().toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        // Done untouched: closes, sends nothing.
        picker->done();
        harness.flush();
        EXPECT_EQ(receiver.sent(), 0u);
        EXPECT_FALSE(presented());
    } else {
        EXPECT_FALSE(picker->originalDate());
        EXPECT_GE(picker->actionDatePicker()->date(), before) << "the wheel starts now";
        // With nothing to compare, Done sends what is shown.
        picker->done();
        harness.flush();
        // Stops the test before front() is called on an empty list.
        ASSERT_EQ(receiver.dates.size(), 1u);
        EXPECT_EQ(receiver.dates.front(), picker->actionDatePicker()->date());
    }
}

// Date and time mode needs a time in the text: "Mar-05-2018" is passed over there and the start is
// the stored "Mar-07-2018 09:15"; if the stored text has no time either, there is no start. Date
// mode takes "Mar-05-2018" and also "Mar-05-2018 00:00:00", but not "Mar-05-2018 14:30". The whole
// text has to match, so one trailing letter is enough to refuse it, and 30 February is refused as
// a day that does not exist. On 25 March 2018 Berlin's clocks jump from 02:00 to 03:00, so 03:30
// is shortly after the gap and has to be kept as it is.
const DateStartCase dateStartCases[] = {
    {"DateTimeInitial", "DateAndTime", QStringLiteral("Mar-05-2018 14:30"), "", Mode::DateAndTime, "2018-03-05 14:30:00"},
    {"DateTimeInitialWithSeconds", "DateAndTime", QStringLiteral("Mar-05-2018 14:30:15"), "", Mode::DateAndTime, "2018-03-05 14:30:15"},
    {"DateStored", "", std::nullopt, "Mar-05-2018", Mode::Date, "2018-03-05 00:00:00"},
    {"DateInitialCellForm", "", QStringLiteral("Mar-05-2018 00:00:00"), "", Mode::Date, "2018-03-05 00:00:00"},
    {"DateTimeInitialDateOnlyFallsToStored", "DateAndTime", QStringLiteral("Mar-05-2018"), "Mar-07-2018 09:15", Mode::DateAndTime,
     "2018-03-07 09:15:00"},
    {"DateTimeDateOnlyEverywhere", "DateAndTime", QStringLiteral("Mar-05-2018"), "Mar-05-2018", Mode::DateAndTime, nullptr},
    {"DateIsoInitialFallsToStored", "", QStringLiteral("2018-03-05"), "Mar-07-2018", Mode::Date, "2018-03-07 00:00:00"},
    {"DateInitialWins", "", QStringLiteral("Mar-05-2018"), "Mar-07-2018", Mode::Date, "2018-03-05 00:00:00"},
    {"DateWithMinutesNotForDateOnly", "", QStringLiteral("Mar-05-2018 14:30"), "", Mode::Date, nullptr},
    {"NothingStartsNow", "", std::nullopt, "", Mode::Date, nullptr},
    {"EmptyInitialEmptyStored", "DateAndTime", QStringLiteral(""), "", Mode::DateAndTime, nullptr},
    {"OtherCaseIsDateOnly", "dateandtime", QStringLiteral("Mar-05-2018"), "", Mode::Date, "2018-03-05 00:00:00"},
    {"BlanksAroundIsDateOnly", " DateAndTime", QStringLiteral("Mar-05-2018"), "", Mode::Date, "2018-03-05 00:00:00"},
    {"ImpossibleDay", "", QStringLiteral("Feb-30-2018"), "", Mode::Date, nullptr},
    {"TimeOnlyText", "DateAndTime", QStringLiteral("14:30"), "2:30 PM", Mode::DateAndTime, nullptr},
    {"TrailingTextDoesNotMatch", "", QStringLiteral("Mar-05-2018x"), "", Mode::Date, nullptr},
    {"HugeText", "", QString(10240, QLatin1Char('7')), "", Mode::Date, nullptr},
    {"SpringForwardDay", "DateAndTime", QStringLiteral("Mar-25-2018 03:30"), "", Mode::DateAndTime, "2018-03-25 03:30:00"},
};

// The row's name ends the test's name, so two rows of the table must not share one.
INSTANTIATE_TEST_SUITE_P(Cases, DatePickerStartTest, ::testing::ValuesIn(dateStartCases),
                         [](const ::testing::TestParamInfo<DateStartCase> &info) { return std::string(info.param.name); });

// At the phone the factory gives the sheet; it starts as the popover does.
TEST_F(ValuePickerTest, CompactDate_StartsLikeThePopover_AndSheetIsItsOwnContainer)
{
    // Set before present(), because the class of picker is chosen by the profile in force at that
    // moment.
    harness.setProfile(kit::DeviceProfile::phone());
    const Ref<ZLParameter> p = parameter(0, QStringLiteral("System.DateTime"), QStringLiteral("DateAndTime"), QStringLiteral("Dec-01-2026 00:00"));
    auto *picker = present<CompactDatePickerViewController>(p);
    ASSERT_TRUE(picker);
    // The sheet comes inside a ZLModalViewController, where the tablet form hangs in a popover.
    ASSERT_TRUE(dynamic_cast<ZLModalViewController *>(navigation.get()));
    EXPECT_EQ(dynamic_cast<ZLModalViewController *>(navigation.get())->contentInitialOffset(), 236.0);
    EXPECT_EQ(picker->adaptivePresentationStyle(), kit::ModalPresentationStyle::Custom);
    EXPECT_EQ(picker->actionDatePicker()->datePickerMode(), Mode::DateAndTime);
    ASSERT_TRUE(picker->originalDate());
    // The stored time is 00:00, so the start is local midnight at the beginning of 1 December.
    EXPECT_EQ(*picker->originalDate(), local(2026, 12, 1));
    EXPECT_EQ(picker->titleLabel()->text(), QStringLiteral("Visited from"));
    EXPECT_EQ(kit::view::backgroundColor(picker->view()).alpha(), 0) << "the screen beneath shows through";
}

struct FinishCase
{
    const char *name;
    // The Done actions without "Button" in their name and Cancel call the controller's methods
    // directly. The two button actions and TapOutside go through taps, so they also test that the
    // controls and the area outside are connected to those methods.
    enum Action { DoneUnchanged, DoneChanged, DoneMovedBack, Cancel, TapOutside, SheetDismiss, SheetCancelButton, SheetDoneButton } action;
    // Selects the phone profile before presenting, and with it the class the wheel is fetched
    // from; the two have to go together.
    bool sheet;
    // Gives the expected count as well: one date when true, none when false.
    bool sends;
};

// Test lines name a case by its name.
void PrintTo(const FinishCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class DatePickerFinishTest : public ValuePickerTest, public ::testing::WithParamInterface<FinishCase>
{
};

TEST_P(DatePickerFinishTest, SendsOnlyAChangedDate)
{
    const FinishCase &c = GetParam();
    if (c.sheet)
        harness.setProfile(kit::DeviceProfile::phone());
    const Ref<ZLParameter> p = parameter(0, QStringLiteral("System.DateTime"), QStringLiteral("DateAndTime"), QStringLiteral("Dec-01-2026 00:00"));
    auto *base = present(p);
    ASSERT_TRUE(base);
    kit::DatePicker *wheel = c.sheet ? dynamic_cast<CompactDatePickerViewController *>(base)->actionDatePicker()
                                     : dynamic_cast<DatePickerViewController *>(base)->actionDatePicker();
    ASSERT_TRUE(wheel);
    // Read before the wheel is moved, so that DoneMovedBack can return to it.
    const QDateTime start = wheel->date();
    // Differs from the stored start in both day and time, so a cancelled picker that sent its date
    // after all would be noticed.
    const QDateTime chosen = local(2026, 12, 5, 14, 30);
    switch (c.action) {
    case FinishCase::DoneUnchanged:
        base->done();
        break;
    case FinishCase::DoneChanged:
        wheel->setDate(chosen);
        base->done();
        break;
    case FinishCase::DoneMovedBack:
        wheel->setDate(chosen);
        // The same instant written in another zone: midnight on 1 December in Berlin is 23:00 on
        // 30 November in UTC. Done has to compare instants; a comparison of the written day and
        // time would take this for a change.
        wheel->setDate(start.toUTC());
        base->done();
        break;
    case FinishCase::Cancel:
        wheel->setDate(chosen);
        base->cancel();
        break;
    case FinishCase::TapOutside:
        wheel->setDate(chosen);
        // Without a popover on screen, a tap in the corner would say nothing about tapping outside
        // one.
        ASSERT_TRUE(harness.currentPopover());
        // A point 4 in from the bottom right corner of the window, away from the popover.
        harness.tapAt(QPoint(harness.window().width() - 4, harness.window().height() - 4));
        break;
    case FinishCase::SheetDismiss:
        wheel->setDate(chosen);
        // dismiss() is called through the sheet's class, so this action belongs only in rows with
        // sheet set.
        dynamic_cast<CompactDatePickerViewController *>(base)->dismiss();
        break;
    case FinishCase::SheetCancelButton:
        wheel->setDate(chosen);
        // Goes through the button itself, so its connection to the controller is tested and not
        // just the method.
        ASSERT_TRUE(harness.tap(QStringLiteral("picker.cancel")));
        break;
    case FinishCase::SheetDoneButton:
        wheel->setDate(chosen);
        ASSERT_TRUE(harness.tap(QStringLiteral("picker.done")));
        break;
    }
    harness.flush();
    // Holds for all ten rows of the table: each way of finishing closes the picker, whether or not
    // a date was sent.
    EXPECT_FALSE(presented());
    EXPECT_EQ(receiver.dates.size(), c.sends ? 1u : 0u);
    // A failed EXPECT_EQ does not end the test, so the list is checked again before front() is
    // used.
    if (c.sends && !receiver.dates.empty()) {
        EXPECT_EQ(receiver.dates.front(), chosen);
        ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
        // The formatter is handed out by reference and may still have a format from an earlier
        // use, so the format is set right before it is needed. The text then confirms the local
        // day and time, 5 December 14:30, besides the instant.
        formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm"));
        EXPECT_EQ(formatter.stringFromDate(receiver.dates.front()), QStringLiteral("Dec-05-2026 14:30"));
        ASSERT_EQ(receiver.callbackObjects.size(), 1u);
        // The parameter travels with the date, so a receiver can tell which one was edited.
        // any_cast throws unless exactly a Ref<ZLParameter> was stored.
        EXPECT_EQ(std::any_cast<Ref<ZLParameter>>(receiver.callbackObjects.front()), p);
    }
}

// The popover and sheet rows overlap for Done, unchanged and changed. TapOutside stays with the
// popover because it asserts that one is showing, and the dismiss and button rows stay with the
// sheet.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatePickerFinishTest,
    ::testing::Values(FinishCase{"PopoverDoneUnchanged", FinishCase::DoneUnchanged, false, false},
                      FinishCase{"PopoverDoneChanged", FinishCase::DoneChanged, false, true},
                      FinishCase{"PopoverMovedBackIsUnchanged", FinishCase::DoneMovedBack, false, false},
                      FinishCase{"PopoverCancel", FinishCase::Cancel, false, false},
                      FinishCase{"PopoverTapOutside", FinishCase::TapOutside, false, false},
                      FinishCase{"SheetDoneUnchanged", FinishCase::DoneUnchanged, true, false},
                      FinishCase{"SheetDoneChanged", FinishCase::DoneChanged, true, true},
                      FinishCase{"SheetDoneButton", FinishCase::SheetDoneButton, true, true},
                      FinishCase{"SheetDismiss", FinishCase::SheetDismiss, true, false},
                      FinishCase{"SheetCancelButton", FinishCase::SheetCancelButton, true, false}),
    [](const ::testing::TestParamInfo<FinishCase> &info) { return std::string(info.param.name); });

// The date and time sheets of the phone close as every picker does: Escape and a tap on the
// dimmed screen above the panel are Cancel, and send nothing; a tap on the panel keeps it open.
TEST_F(ValuePickerTest, CompactSheets_EscapeAndATapAboveThePanel_CloseAsCancel)
{
    harness.setProfile(kit::DeviceProfile::phone());
    enum class Way { Escape, TapAbove, TapOnThePanel };
    struct Case
    {
        const char *name;
        bool time;
        Way way;
    };
    // The tap on the panel is the one case that must leave the picker open; the other four have to
    // close it.
    const Case cases[] = {{"date, Escape", false, Way::Escape},          {"date, tap above", false, Way::TapAbove},
                          {"time, Escape", true, Way::Escape},           {"time, tap above", true, Way::TapAbove},
                          {"time, tap on the panel", true, Way::TapOnThePanel}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The receiver is not emptied between the rounds, so each round compares with the count it
        // started from instead of with zero.
        const size_t sentBefore = receiver.sent();
        const Ref<ZLParameter> p = c.time ? parameter(1, QStringLiteral("System.TimeSpan"), QString(), QStringLiteral("08:15:00"))
                                          : parameter(0, QStringLiteral("System.DateTime"), QStringLiteral("DateAndTime"),
                                                      QStringLiteral("Dec-01-2026 00:00"));
        auto *base = present(p);
        ASSERT_TRUE(base);
        ASSERT_TRUE(c.time ? dynamic_cast<CompactTimePickerViewController *>(base) != nullptr
                           : dynamic_cast<CompactDatePickerViewController *>(base) != nullptr);
        // Both sheets share this base class, which provides the title label and cancel() used
        // below; the class itself was checked just before.
        auto *picker = static_cast<DateWheelPickerViewController *>(base);
        kit::DatePicker *wheel = c.time ? dynamic_cast<CompactTimePickerViewController *>(base)->actionTimePicker()
                                        : dynamic_cast<CompactDatePickerViewController *>(base)->actionDatePicker();
        ASSERT_TRUE(wheel);
        // Moves the wheel off its start in both kinds of picker, so a close that acted as Done
        // would send something and fail the count below.
        wheel->setDate(QDateTime(QDate(2026, 12, 5), QTime(14, 30)));
        switch (c.way) {
        case Way::Escape:
            harness.pressKey(Qt::Key_Escape);
            break;
        case Way::TapAbove:
            // Midway across and 60 from the top of the window, which lies on the dimmed area above
            // the panel.
            ASSERT_TRUE(harness.tapAt(QPoint(harness.window().width() / 2, 60)));
            break;
        case Way::TapOnThePanel:
            // The title label lies on the panel, so this tap has to be taken as one inside it.
            ASSERT_TRUE(harness.tap(picker->titleLabel()));
            break;
        }
        const bool closes = c.way != Way::TapOnThePanel;
        if (closes) {
            // Keeps the event loop running until the picker is gone, as one flush may be too short
            // for the close; if it never goes, the wait ends at the limit and the test stops.
            ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(20); return !presented(); }, 5000));
        }
        harness.flush();
        EXPECT_EQ(presented(), !closes);
        EXPECT_EQ(receiver.sent(), sentBefore) << "nothing is sent";
        if (presented()) {
            // The tap on the panel left this picker open. It is cancelled here so that nothing is
            // still presented when the next round or the end of the test comes.
            picker->cancel();
            ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(20); return !presented(); }, 5000));
        }
    }
}

TEST_F(ValuePickerTest, DatePopover_Is320By162_StaysAPopover_NoLeftButton)
{
    const Ref<ZLParameter> p = parameter(0, QStringLiteral("System.DateTime"), QStringLiteral("DateAndTime"));
    auto *picker = present<DatePickerViewController>(p);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->preferredContentSize(), QSize(320, 162));
    EXPECT_TRUE(harness.currentPopover());
    kit::TraitCollection compact;
    compact.horizontalSizeClass = kit::SizeClass::Compact;
    // Even when asked about a compact width the answer is None, which keeps the popover from
    // turning into a full-screen presentation.
    EXPECT_EQ(picker->adaptivePresentationStyle(nullptr, compact), kit::ModalPresentationStyle::None);
    // Presented with the style None, the picker has to leave its navigation bar without a left
    // button.
    picker->presentationControllerWillPresentWithAdaptiveStyle(nullptr, kit::ModalPresentationStyle::None, nullptr);
    EXPECT_FALSE(picker->navigationItem().leftBarButtonItem());
}

TEST_F(ValuePickerTest, WithoutAReceiver_ChangedDateStaysOpen)
{
    const Ref<ZLParameter> p = parameter(0, QStringLiteral("System.DateTime"), QString(), QStringLiteral("Mar-05-2018"));
    auto *picker = present<DatePickerViewController>(p);
    ASSERT_TRUE(picker);
    // The receiver is taken away only after presenting, since the picker has been connected to it
    // by then.
    picker->setDelegate(static_cast<PickerBaseViewControllerDelegate *>(nullptr));
    // 9 March against the stored 5 March is a real change, so Done has something to send.
    picker->actionDatePicker()->setDate(local(2018, 3, 9));
    picker->done();
    harness.flush();
    // With nobody to take the new date, Done leaves the picker open and the choice is not lost.
    // Cancel has nothing to send and still closes it.
    EXPECT_TRUE(presented());
    picker->cancel();
    harness.flush();
    EXPECT_FALSE(presented());
}

// In the 162-point popover the month does not fit: the day is a field, typed from the keyboard
// section by section, and the change reaches Done.
TEST_F(ValuePickerTest, DatePopover_DayFieldTypedFromTheKeyboard_IsSent)
{
    const Ref<ZLParameter> p = parameter(0, QStringLiteral("System.DateTime"), QStringLiteral("DateAndTime"), QStringLiteral("Dec-01-2026 00:00"));
    auto *picker = present<DatePickerViewController>(p);
    ASSERT_TRUE(picker);
    kit::DatePicker *wheel = picker->actionDatePicker();
    EXPECT_FALSE(wheel->showsMonth());
    ASSERT_TRUE(wheel->dateEdit()->isVisible());
    EXPECT_TRUE(wheel->timeEdit()->isVisible());
    EXPECT_FALSE(wheel->calendar()->isVisible());
    // Up steps whichever section is selected, so the field needs the focus and the day section
    // first; otherwise the keys could change the month or the year.
    wheel->dateEdit()->setFocus();
    wheel->dateEdit()->setSelectedSection(QDateTimeEdit::DaySection);
    // Four presses take the day from 1 to 5.
    harness.pressKey(Qt::Key_Up);
    harness.pressKey(Qt::Key_Up);
    harness.pressKey(Qt::Key_Up);
    harness.pressKey(Qt::Key_Up);
    // Checked before Done, so a failure shows whether the typing or the sending went wrong.
    EXPECT_EQ(wheel->date().date(), QDate(2026, 12, 5));
    picker->done();
    harness.flush();
    ASSERT_EQ(receiver.dates.size(), 1u);
    // Only the day was typed, so the time is still the stored midnight.
    EXPECT_EQ(receiver.dates.front(), local(2026, 12, 5));
}

// Hours and minutes in the locale's 12- or 24-hour form, never the seconds.
TEST(DatePickerTimeForm, FollowsTheLocalesClock)
{
    kit::DatePicker wheel;
    wheel.setDatePickerMode(Mode::Time);
    wheel.setLocaleIdentifier(QStringLiteral("en_US"));
    // Letter case is ignored because Qt writes the marker for the 12-hour clock as "ap" or "AP".
    EXPECT_TRUE(wheel.timeEdit()->displayFormat().contains(QLatin1String("ap"), Qt::CaseInsensitive)) << wheel.timeEdit()->displayFormat().toStdString();
    EXPECT_FALSE(wheel.timeEdit()->displayFormat().contains(QLatin1String("ss")));
    // The same wheel gets a second locale, so the format has to be worked out again and must not
    // stay as first set.
    wheel.setLocaleIdentifier(QStringLiteral("de_DE"));
    EXPECT_EQ(wheel.timeEdit()->displayFormat(), QStringLiteral("HH:mm"));
    // A set time keeps its seconds although they are not shown.
    const QDateTime time(QDate(1970, 1, 1), QTime(17, 45, 30));
    wheel.setDate(time);
    EXPECT_EQ(wheel.date(), time);
}

// --- Time ---

struct TimeStartCase
{
    const char *name;
    // Needs the form HH:mm:ss with its seconds; a text in another form is passed over and the
    // stored one is tried.
    std::optional<QString> initialValue;
    const char *stored;
    // "HH:mm:ss"; null: no start.
    const char *original;
};

// Test lines name a case by its name.
void PrintTo(const TimeStartCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// The parameter pairs a case with a flag for the sheet, so each text is tried in both forms.
class TimePickerStartTest : public ValuePickerTest, public ::testing::WithParamInterface<std::tuple<TimeStartCase, bool>>
{
};

TEST_P(TimePickerStartTest, StartsAtTheParsedTime_DoneUnchangedSendsNothing)
{
    const auto &[c, sheet] = GetParam();
    if (sheet)
        harness.setProfile(kit::DeviceProfile::phone());
    const Ref<ZLParameter> p = parameter(1, QStringLiteral("System.TimeSpan"), QString(), QString::fromUtf8(c.stored));
    // Asked for through the common base class, because the flag decides which class comes back;
    // the wheel and the start are then fetched through the matching one.
    auto *base = present(p, c.initialValue, QStringLiteral("Arrival time"));
    ASSERT_TRUE(base);
    kit::DatePicker *wheel = sheet ? dynamic_cast<CompactTimePickerViewController *>(base)->actionTimePicker()
                                   : dynamic_cast<TimePickerViewController *>(base)->actionTimePicker();
    const std::optional<QDateTime> original = sheet ? dynamic_cast<CompactTimePickerViewController *>(base)->originalDate()
                                                    : dynamic_cast<TimePickerViewController *>(base)->originalDate();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->datePickerMode(), Mode::Time);
    if (c.original) {
        ASSERT_TRUE(original);
        // Only the time of day is compared, as the table does not say on which day the text is
        // read.
        EXPECT_EQ(original->time(), QTime::fromString(QString::fromLatin1(c.original), QStringLiteral("HH:mm:ss")));
        EXPECT_EQ(wheel->date(), *original);
        // The field is compared by hour and minute, since it does not show seconds, while the
        // wheel's date was compared in full above. For 17:45:30 the field stands at 17:45 and the
        // seconds are still in the date.
        EXPECT_EQ(wheel->timeEdit()->time().hour(), original->time().hour());
        EXPECT_EQ(wheel->timeEdit()->time().minute(), original->time().minute());
        base->done();
        harness.flush();
        EXPECT_EQ(receiver.sent(), 0u);
        EXPECT_FALSE(presented());
    } else {
        EXPECT_FALSE(original);
        base->done();
        harness.flush();
        // Only the count is checked, as there is no expected time when no text could be read.
        ASSERT_EQ(receiver.times.size(), 1u);
        EXPECT_FALSE(presented());
    }
}

// "14:30" lacks its seconds, so the start is the stored 17:45:30, while a complete "08:00:00" wins
// over it. "2:30 PM" and "25:61:00" are not read, and with nothing stored there is no start. The
// same goes for a text of 10240 digits, which must simply be refused.
const TimeStartCase timeStartCases[] = {
    {"Initial", QStringLiteral("09:05:00"), "", "09:05:00"},
    {"Stored", std::nullopt, "17:45:30", "17:45:30"},
    {"InitialWithoutSecondsFallsToStored", QStringLiteral("14:30"), "17:45:30", "17:45:30"},
    {"InitialWins", QStringLiteral("08:00:00"), "17:45:30", "08:00:00"},
    {"TwelveHourTextIsNotRead", QStringLiteral("2:30 PM"), "", nullptr},
    {"OutOfRange", QStringLiteral("25:61:00"), "", nullptr},
    {"EmptyStored", std::nullopt, "", nullptr},
    {"HugeText", QString(10240, QLatin1Char('1')), "", nullptr},
};

// Combine crosses the eight cases with false and true, which makes sixteen tests.
INSTANTIATE_TEST_SUITE_P(Cases, TimePickerStartTest, ::testing::Combine(::testing::ValuesIn(timeStartCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<TimeStartCase, bool>> &info) {
                             // The suffix keeps the two runs of a case apart, as in Stored_Popover
                             // and Stored_Sheet; GoogleTest refuses duplicate names.
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Sheet" : "_Popover");
                         });

// The time is read on the formatter's reference day and the wheel keeps that day, so Done
// unchanged compares equal whatever today is, also on the day the clocks go forward; a change
// sends a date whose time of day is the one chosen.
TEST_F(ValuePickerTest, Time_KeepsItsReferenceDay_AndTheSeconds_ChangeSendsTheChosenTime)
{
    const Ref<ZLParameter> p = parameter(1, QString(), QString(), QStringLiteral("02:30:15"));
    auto *picker = present<TimePickerViewController>(p);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->originalDate());
    EXPECT_EQ(picker->originalDate()->time(), QTime(2, 30, 15));
    // The wheel has to stay on the day the text was read on. If it moved to today, an untouched
    // time would be another instant and would be sent.
    EXPECT_EQ(picker->actionTimePicker()->date().date(), picker->originalDate()->date());
    // Move to 14:30 on the wheel itself, as a person would.
    picker->actionTimePicker()->timeEdit()->setTime(QTime(14, 30));
    picker->done();
    harness.flush();
    ASSERT_EQ(receiver.times.size(), 1u);
    // QTime(14, 30) has zero seconds and replaces the whole time, so the 15 seconds of the start
    // are not carried over.
    EXPECT_EQ(receiver.times.front().time(), QTime(14, 30, 0));
    // Moving the time leaves the day alone, so the date sent is still on the reference day.
    EXPECT_EQ(receiver.times.front().date(), picker->originalDate()->date());
}

TEST_F(ValuePickerTest, Time_OnTheDayTheClocksGoForward_UnchangedIsUnchanged)
{
    const Ref<ZLParameter> p = parameter(1, QString(), QString(), QStringLiteral("02:30:00"));
    auto *picker = present<TimePickerViewController>(p);
    ASSERT_TRUE(picker);
    // The wheel was started on the reference day and keeps it; a wheel on 25 March 2018 (Berlin
    // skips 02:00-03:00) would shift the instant, this one does not.
    const QDateTime shown = picker->actionTimePicker()->date();
    picker->actionTimePicker()->setDate(QDateTime(QDate(2018, 3, 25), QTime(2, 30)));
    // Goes back to the first instant after a visit to 02:30 on a day that has no 02:30. If the
    // wheel kept the other day or an hour's shift from it, Done would see a change and send it.
    picker->actionTimePicker()->setDate(shown);
    picker->done();
    harness.flush();
    EXPECT_EQ(receiver.sent(), 0u);
    EXPECT_FALSE(presented());
}

TEST_F(ValuePickerTest, TimePopover_Is320By162_SheetAtThePhone)
{
    const Ref<ZLParameter> p = parameter(1);
    auto *picker = present<TimePickerViewController>(p);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->preferredContentSize(), QSize(320, 162));
    EXPECT_EQ(picker->adaptivePresentationStyle(), kit::ModalPresentationStyle::None);
    picker->cancel();
    harness.flush();
    // The popover is closed before the profile changes, and the profile changes before the next
    // present(), which then gives the sheet for the same parameter.
    harness.setProfile(kit::DeviceProfile::phone());
    auto *sheet = present<CompactTimePickerViewController>(p, std::nullopt, QStringLiteral("Arrival time"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(dynamic_cast<ZLModalViewController *>(navigation.get()));
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Arrival time"));
    sheet->dismiss();
    harness.flush();
    EXPECT_FALSE(presented());
    // Covers both closes, the popover's cancel() and the sheet's dismiss().
    EXPECT_EQ(receiver.sent(), 0u);
}

// --- Grabs ---

class DateTimePickerGrabTest : public ValuePickerTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    // The device goes to the base class's constructor, so the harness has this profile from the
    // start and no test has to switch it.
    DateTimePickerGrabTest() : ValuePickerTest(GetParam().device) {}
};

TEST_P(DateTimePickerGrabTest, Grab_DateAndTime_Time)
{
    const Ref<ZLParameter> date = parameter(0, QStringLiteral("System.DateTime"), QStringLiteral("DateAndTime"), QStringLiteral("Dec-01-2026 00:00"));
    ASSERT_TRUE(present(date));
    // Lets the main queue run for a while before the flush, so that the presentation has settled
    // when the picture is taken.
    platform::dispatch::runMainFor(50);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("date_picker_%1").arg(QLatin1String(GetParam().name))));
    // The first picker has to be gone before the second is presented, or it could still be in the
    // next picture. It is reached through the navigation controller, since the result of present()
    // was only checked.
    dynamic_cast<PickerBaseViewController *>(navigation->viewControllers().front().get())->cancel();
    harness.flush();
    const Ref<ZLParameter> time = parameter(1, QStringLiteral("System.TimeSpan"), QString(), QStringLiteral("09:05:00"));
    ASSERT_TRUE(present(time, std::nullopt, QStringLiteral("Arrival time")));
    platform::dispatch::runMainFor(50);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("time_picker_%1").arg(QLatin1String(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Profiles, DateTimePickerGrabTest,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace pickerstest::values
