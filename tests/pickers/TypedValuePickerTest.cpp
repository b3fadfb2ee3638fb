// The typed-value rules and the text picker: the keyboard per data type, the starting text and
// the unchanged rule for each way of opening, the check at Done (a mandatory value, numbers as
// the server reads them, an optional number that may be cleared), the sign toggle, the bar,
// the scanned-value check with its sounds; grabs of the numeric and the free-text picker.

#include "tests/pickers/ValuePickersTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "pickers/ZLTypedValueRules.h"

#include "Model/ZLFormats.h"

#include "platform/camera/Camera.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationItem.h"

#include <QApplication>
#include <QPointer>

namespace pickerstest::values {

namespace {

using Kind = ZLKeyboardType;
using Rules = ZLTypedValueRules;

// These texts are compared whole with what the rules return and with what the alert shows, so a
// change of wording or punctuation in the rules has to be made here too. The number texts go with
// the keyboard: a decimal pad refuses with "numeric", a number pad with "integer".
const QString kNoValue = QStringLiteral("No value typed.");
const QString kNumeric = QStringLiteral("Value must be numeric");
const QString kInteger = QStringLiteral("Value must be integer");

} // namespace

// --- Keyboard and check at Done, data type × mandatory × text ---

struct CheckCase
{
    // Becomes the last part of the test's name through the generator below. googletest wants such
    // names unique within the suite and made of letters, digits and underscores.
    const char *name;
    const char *dataType; // null: none
    bool mandatory;
    QString text;
    // Plays two parts: the keyboard expected for the data type, and the kind handed to the check
    // at Done.
    Kind kind;
    // Empty: passes.
    QString message;
};

// Test lines name a case by its name.
void PrintTo(const CheckCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Adds the parameter through WithParamInterface because the base fixture is already a googletest
// Test; TestWithParam would bring in that base a second time.
class TypedValueCheckTest : public ValuePickerTest, public ::testing::WithParamInterface<CheckCase>
{
};

// Each case runs twice, first against the rules alone and then through a presented picker, so a
// failure in the second half only points at the picker's use of the rules.
TEST_P(TypedValueCheckTest, KeyboardAndCheckAtDone)
{
    const CheckCase &c = GetParam();
    // Disclosure type 3 is the one for which the factory makes a text picker. Nothing is stored,
    // so the picker starts without an original value.
    const Ref<ZLParameter> p = parameter(3, c.dataType ? QString::fromUtf8(c.dataType) : QString(), {}, {}, c.mandatory);
    EXPECT_EQ(Rules::keyboardKind(p), c.kind);
    const std::optional<QString> failure = Rules::checkAtDone(c.text, c.kind, p);
    // No failure comes back as an empty optional and is turned into an empty string here, which is
    // how the table writes a pass.
    EXPECT_EQ(failure.value_or(QString()), c.message);

    // The same through the picker: the alert shows and the picker stays, or the text is sent.
    auto *picker = present<TextPickerViewController>(p);
    ASSERT_TRUE(picker);
    EXPECT_EQ(int(picker->actionTextView()->keyboardType()), int(c.kind));
    // Replaces the starting text directly, with no typing, so texts such as "abc" reach the check
    // even where the keyboard is a number pad.
    picker->actionTextView()->setText(c.text);
    picker->done();
    harness.flush();
    if (c.message.isEmpty()) {
        // An empty text is sent as well. With no original value, an empty text counts as a new
        // one, so "Int32EmptyOptionalClears" expects one delivery of an empty string rather than
        // none.
        ASSERT_EQ(receiver.texts.size(), 1u);
        EXPECT_EQ(receiver.texts.front(), c.text);
        EXPECT_FALSE(presented());
    } else {
        // The receiver dismisses the picker when it is told of a value, so a refused text must not
        // reach it if the picker is to stay open.
        EXPECT_EQ(receiver.sent(), 0u);
        EXPECT_EQ(harness.alertMessage(), c.message);
        EXPECT_TRUE(harness.alertTitle().isEmpty());
        EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
        ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
        harness.flush();
        EXPECT_TRUE(presented()) << "the picker stays open";
        // The refused text is left as it was typed, so it can be corrected after the alert.
        EXPECT_EQ(picker->actionTextView()->text(), c.text);
    }
}

// The entries copy the message constants while the program starts, so those constants must stay
// defined above this table; within one source file such objects are initialised in order. The
// check works on the characters and not on a machine integer: forty nines pass for System.Int64,
// although its largest value has nineteen digits, while "1e400", "1,234", " 5" and "5\n" are
// refused. Type names are matched with their case, so "system.int32" gets the default keyboard and
// "abc" passes.
const CheckCase checkCases[] = {
    {"StringAnyText", "System.String", false, QStringLiteral("North gate\nsecond line"), Kind::Default, {}},
    {"StringEmptyOptional", "System.String", false, QString(), Kind::Default, {}},
    {"StringEmptyMandatory", "System.String", true, QString(), Kind::Default, kNoValue},
    {"NoDataType", nullptr, false, QStringLiteral("<b>bold</b>"), Kind::Default, {}},
    {"LowerCaseIsDefaultNoTest", "system.int32", false, QStringLiteral("abc"), Kind::Default, {}},
    {"Int32Whole", "System.Int32", false, QStringLiteral("42"), Kind::NumberPad, {}},
    {"Int32Negative", "System.Int32", false, QStringLiteral("-42"), Kind::NumberPad, {}},
    {"Int32Fraction", "System.Int32", false, QStringLiteral("1.5"), Kind::NumberPad, kInteger},
    {"Int32EmptyOptionalClears", "System.Int32", false, QString(), Kind::NumberPad, {}},
    {"Int32EmptyMandatory", "System.Int32", true, QString(), Kind::NumberPad, kNoValue},
    {"Int32LoneMinus", "System.Int32", false, QStringLiteral("-"), Kind::NumberPad, kInteger},
    {"Int32Exponent", "System.Int32", false, QStringLiteral("1e400"), Kind::NumberPad, kInteger},
    {"Int32ArabicIndicDigits", "System.Int32", false, QStringLiteral("\u0661\u0662"), Kind::NumberPad, kInteger},
    {"Int32Grouping", "System.Int32", false, QStringLiteral("1,234"), Kind::NumberPad, kInteger},
    {"Int32LeadingBlank", "System.Int32", false, QStringLiteral(" 5"), Kind::NumberPad, kInteger},
    {"Int32TrailingLineBreak", "System.Int32", false, QStringLiteral("5\n"), Kind::NumberPad, kInteger},
    {"Int32DoubleMinus", "System.Int32", false, QStringLiteral("--5"), Kind::NumberPad, kInteger},
    {"Int64FortyDigits", "System.Int64", false, QString(40, QLatin1Char('9')), Kind::NumberPad, {}},
    {"DateTimeIsNumberPad", "System.DateTime", false, QStringLiteral("x"), Kind::NumberPad, kInteger},
    {"TimeSpanIsNumberPad", "System.TimeSpan", false, QStringLiteral("12"), Kind::NumberPad, {}},
    {"SingleTakesFractions", "System.Single", false, QStringLiteral("1.5"), Kind::DecimalPad, {}},
    {"SingleNotText", "System.Single", false, QStringLiteral("abc"), Kind::DecimalPad, kNumeric},
    {"DecimalFraction", "System.Decimal", false, QStringLiteral("2.5"), Kind::DecimalPad, {}},
    {"DecimalLocaleComma", "System.Decimal", false, QStringLiteral("3,5"), Kind::DecimalPad, kNumeric},
    {"DecimalEmptyOptionalClears", "System.Double", false, QString(), Kind::DecimalPad, {}},
    {"DecimalEmptyMandatory", "System.Double", true, QString(), Kind::DecimalPad, kNoValue},
    {"DecimalTwoPoints", "System.Double", false, QStringLiteral("1.2.3"), Kind::DecimalPad, kNumeric},
};

INSTANTIATE_TEST_SUITE_P(Cases, TypedValueCheckTest, ::testing::ValuesIn(checkCases),
                         [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

// --- Sign toggle ---

TEST(TypedValueSign, Samples)
{
    // Only a leading minus decides the direction, but taking it away removes the other minus signs
    // too. "1-2" has none in front and becomes "-1-2"; toggled again, that becomes "12" and not
    // "1-2". The toggle therefore undoes itself only for text without inner minus signs.
    const std::pair<QString, QString> samples[] = {
        {QString(), QStringLiteral("-")},     {QStringLiteral("-"), QString()},       {QStringLiteral("12"), QStringLiteral("-12")},
        {QStringLiteral("-12"), QStringLiteral("12")}, {QStringLiteral("1-2"), QStringLiteral("-1-2")}, {QStringLiteral("-1-2"), QStringLiteral("12")},
        {QStringLiteral("--5"), QStringLiteral("5")},
    };
    for (const auto &[before, after] : samples)
        EXPECT_EQ(Rules::toggledSign(before), after) << before.toStdString();
}

// --- The bar ---

TEST(TypedValueBar, ItemsPerKindAndPicker)
{
    // Reads the bar's titles and then deletes it, so each call needs a newly made bar that nobody
    // else owns. Flexible spaces have no title to compare and are written as "|space|", which lets
    // the lists below check their position too.
    auto titles = [](ZLKeyboardBar *bar) {
        QStringList result;
        for (const kit::Ref<kit::BarButtonItem> &item : bar->items())
            result << (item->isSpace() ? QStringLiteral("|space|") : item->title());
        delete bar;
        return result;
    };
    Rules::BarActions text;
    text.done = [] {};
    text.toggleSign = [] {};
    // The scan actions are the text actions plus a dismiss action. Whether that action is set is
    // what decides if the bar gets a Dismiss button.
    Rules::BarActions scan = text;
    scan.dismiss = [] {};
    const QStringList signSpaceDone{QStringLiteral("+/-"), QStringLiteral("|space|"), QStringLiteral("Done")};
    EXPECT_EQ(titles(Rules::keyboardBar(Kind::NumberPad, text)), signSpaceDone);
    EXPECT_EQ(titles(Rules::keyboardBar(Kind::DecimalPad, text)), signSpaceDone);
    // The sign action is set here as well, yet no "+/-" appears: the keyboard kind decides about
    // that button, not the presence of its action.
    EXPECT_EQ(titles(Rules::keyboardBar(Kind::Default, text)), (QStringList{QStringLiteral("|space|"), QStringLiteral("Done")}));
    EXPECT_EQ(titles(Rules::keyboardBar(Kind::NumberPad, scan)),
              (QStringList{QStringLiteral("+/-"), QStringLiteral("|space|"), QStringLiteral("Dismiss"), QStringLiteral("Done")}));
    // Dismiss changes places with the kind. Beside "+/-" it stands right of the space next to
    // Done; without "+/-" it takes the free place at the left.
    EXPECT_EQ(titles(Rules::keyboardBar(Kind::Default, scan)),
              (QStringList{QStringLiteral("Dismiss"), QStringLiteral("|space|"), QStringLiteral("Done")}));
    ZLKeyboardBar *bar = Rules::keyboardBar(Kind::Default, text);
    EXPECT_EQ(bar->size(), QSize(320, 44));
    delete bar;
}

// --- Scanned values ---

struct ScanCase
{
    const char *name;
    Kind kind;
    QString value;
    bool passes;
    // The whole alert text, with the refused value on its own line after the sentence. It stays
    // empty for values that pass.
    QString message;
};

// Test lines name a case by its name.
void PrintTo(const ScanCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Needs no picker or window: the filter gets its value, its kind and a function that shows the
// message.
class TypedValueScanTest : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(TypedValueScanTest, PassesWithSoundsOrAlertsAndEmpties)
{
    const ScanCase &c = GetParam();
    // The list of played sounds is shared by the whole process, so sounds from an earlier test
    // would otherwise be counted here.
    platform::notify::SystemSounds::clearPlayed();
    QStringList shown;
    // The function only collects the messages. They are checked right after the call, so the
    // filter has to report before it returns.
    const Rules::ScanResult result = Rules::filterScanedValue(c.value, c.kind, [&shown](const QString &m) { shown << m; });
    EXPECT_EQ(result.isValidData, c.passes);
    using Played = platform::notify::SystemSounds::Played;
    if (c.passes) {
        EXPECT_EQ(result.result, c.value);
        EXPECT_TRUE(shown.isEmpty());
        // Compares the whole list, so the order, the number of sounds and the flag of each one all
        // count.
        EXPECT_EQ(platform::notify::SystemSounds::played(), (QList<Played>{{4095, true}, {1108, false}})) << "vibrate, then the shutter";
    } else {
        // A refused scan hands back an empty result, so a caller that overlooks isValidData does
        // not get the bad value.
        EXPECT_TRUE(result.result.isEmpty());
        EXPECT_EQ(shown, QStringList{c.message});
        EXPECT_TRUE(platform::notify::SystemSounds::played().isEmpty());
    }
}

// Unlike the check at Done, an empty value does not pass for a number here: "DecimalEmpty" is
// refused and its message ends after the line break. Markup such as "<b>1</b>" must appear in the
// message exactly as scanned. The default kind takes any text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedValueScanTest,
    ::testing::Values(ScanCase{"IntegerFraction", Kind::NumberPad, QStringLiteral("1.5"), false, QStringLiteral("Scanned value is not integer:\n1.5")},
                      ScanCase{"IntegerWhole", Kind::NumberPad, QStringLiteral("123"), true, {}},
                      ScanCase{"IntegerMarkup", Kind::NumberPad, QStringLiteral("<b>1</b>"), false,
                               QStringLiteral("Scanned value is not integer:\n<b>1</b>")},
                      ScanCase{"DecimalText", Kind::DecimalPad, QStringLiteral("abc"), false, QStringLiteral("Scanned value is not numeric:\nabc")},
                      ScanCase{"DecimalComma", Kind::DecimalPad, QStringLiteral("3,5"), false, QStringLiteral("Scanned value is not numeric:\n3,5")},
                      ScanCase{"DecimalFraction", Kind::DecimalPad, QStringLiteral("-2.25"), true, {}},
                      ScanCase{"DecimalEmpty", Kind::DecimalPad, QString(), false, QStringLiteral("Scanned value is not numeric:\n")},
                      ScanCase{"DefaultAnything", Kind::Default, QStringLiteral("abc"), true, {}}),
    [](const ::testing::TestParamInfo<ScanCase> &info) { return std::string(info.param.name); });

// The function answers before an edit is applied. It takes the present text, the start and length
// of the range to be replaced, and the new text, and tells whether anything would be left.
TEST(TypedValueWatch, FilledAfterChange)
{
    EXPECT_FALSE(Rules::isFilledAfterChange(QStringLiteral("5"), 0, 1, QString())) << "the last character deleted";
    EXPECT_TRUE(Rules::isFilledAfterChange(QString(), 0, 0, QStringLiteral("7"))) << "the first character typed";
    // Removing one character at position 1 of "12" leaves "1", so the text still counts as filled.
    EXPECT_TRUE(Rules::isFilledAfterChange(QStringLiteral("12"), 1, 1, QString()));
    // Start -3 and length 99 are cut down to the two characters that exist; both go and nothing is
    // left.
    EXPECT_FALSE(Rules::isFilledAfterChange(QStringLiteral("12"), -3, 99, QString())) << "a range past the text is clamped";
}

// --- The text picker's ways of opening ---

struct OpeningCase
{
    const char *name;
    const char *dataType;
    // No value and an empty value are different cases. Without one, the stored value is shown and
    // counts as unchanged; with an empty one, the stored value is shown but may be sent again.
    std::optional<QString> initialValue;
    const char *stored;
    // The value that Done compares with. No value here means that the picker started empty, which
    // is not the same as starting with an empty text.
    std::optional<QString> originalText;
    // Whether Done with the starting text is taken as "nothing chosen" and closes the picker
    // without telling the receiver.
    bool prevents;
    // Done with the starting text: nothing sent, or the text sent.
    std::optional<QString> sent;
};

// Test lines name a case by its name.
void PrintTo(const OpeningCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class TextPickerOpeningTest : public ValuePickerTest, public ::testing::WithParamInterface<OpeningCase>
{
};

// Presses Done without any edit, so the outcome depends on the way of opening alone.
TEST_P(TextPickerOpeningTest, StartingTextAndDoneUnchanged)
{
    const OpeningCase &c = GetParam();
    const Ref<ZLParameter> p = parameter(3, QString::fromUtf8(c.dataType), {}, QString::fromUtf8(c.stored));
    auto *picker = present<TextPickerViewController>(p, c.initialValue, QStringLiteral("Visitors"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->originalText(), c.originalText);
    EXPECT_EQ(picker->preventsOldValueSelection(), c.prevents);
    EXPECT_EQ(picker->actionTextView()->text(), c.originalText.value_or(QString()));
    picker->done();
    harness.flush();
    if (c.sent) {
        ASSERT_EQ(receiver.texts.size(), 1u);
        EXPECT_EQ(receiver.texts.front(), *c.sent);
    } else {
        EXPECT_EQ(receiver.sent(), 0u);
    }
    // The picker closes in both branches. When a value is sent, the receiver dismisses it; when
    // none is sent, the receiver hears nothing, so the picker must close itself.
    EXPECT_FALSE(presented());
}

// "EmptyInitialWithCurrentSends" shows the stored "7" and sends it although nobody touched it,
// because the old value is not held back. "FailingInitialStartsEmpty" gets "abc" for a decimal: it
// does not fall back to the stored "4" but starts with no original value, so Done sends an empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextPickerOpeningTest,
    ::testing::Values(
        OpeningCase{"NoInitialWithCurrent", "System.Int32", std::nullopt, "7", QStringLiteral("7"), true, std::nullopt},
        OpeningCase{"NoInitialNoCurrent", "System.Int32", std::nullopt, "", std::nullopt, true, QString()},
        OpeningCase{"PassingInitial", "System.Int32", QStringLiteral("12"), "7", QStringLiteral("12"), true, std::nullopt},
        OpeningCase{"TextInitialDefaultKeyboard", "System.String", QStringLiteral("abc"), "", QStringLiteral("abc"), true, std::nullopt},
        OpeningCase{"FailingInitialStartsEmpty", "System.Decimal", QStringLiteral("abc"), "4", std::nullopt, true, QString()},
        OpeningCase{"EmptyInitialWithCurrentSends", "System.Int32", QStringLiteral(""), "7", QStringLiteral("7"), false, QStringLiteral("7")},
        OpeningCase{"EmptyInitialNoCurrent", "System.String", QStringLiteral(""), "", std::nullopt, true, QString()}),
    [](const ::testing::TestParamInfo<OpeningCase> &info) { return std::string(info.param.name); });

TEST_F(ValuePickerTest, TextPicker_NumericIs320By40_WithSignAndDone_SignTwiceIsUnchanged)
{
    const Ref<ZLParameter> p = parameter(3, QStringLiteral("System.Int32"), {}, QStringLiteral("7"));
    auto *picker = present<TextPickerViewController>(p, std::nullopt, QStringLiteral("Visitors"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->preferredContentSize(), QSize(320, 40));
    auto *bar = dynamic_cast<ZLKeyboardBar *>(picker->actionTextView()->inputAccessoryView());
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->item(QStringLiteral("+/-")));
    EXPECT_FALSE(bar->item(QStringLiteral("Dismiss")));
    EXPECT_TRUE(QApplication::focusWidget() == picker->actionTextView()) << "the text view takes the keyboard on appearing";
    // The first toggle goes through a tap on the named button and the second through the bar item,
    // so both ways have to reach the same action. "7" becomes "-7" and then "7" again.
    ASSERT_TRUE(harness.tap(QStringLiteral("picker.keyboardSign")));
    EXPECT_EQ(picker->actionTextView()->text(), QStringLiteral("-7"));
    bar->item(QStringLiteral("+/-"))->trigger();
    EXPECT_EQ(picker->actionTextView()->text(), QStringLiteral("7"));
    // A QPointer turns null when its widget is deleted, so the last check can ask about the bar
    // after the picker is gone.
    QPointer<QWidget> shownBar = bar;
    EXPECT_TRUE(bar->isVisible()) << "the bar shows while the text view has the keyboard";
    ASSERT_TRUE(harness.tap(QStringLiteral("picker.keyboardDone")));
    harness.flush();
    // After two toggles the text equals the original again, so Done closes the picker without
    // sending. What counts is the text at Done, not whether it was edited.
    EXPECT_EQ(receiver.sent(), 0u);
    EXPECT_FALSE(presented());
    // Gives up the fixture's hold on the controller, so that the picker and its bar can be
    // destroyed before the last check. Either end is accepted there: the bar deleted, or still
    // alive but hidden.
    navigation.reset();
    harness.flush();
    EXPECT_TRUE(!shownBar || !shownBar->isVisible()) << "no bar is left on the screen beneath";
}

// The sign toggle looks at the first character a person sees: a minus sign that carries a
// combining mark is not a leading "-", so the toggle adds one rather than removing it.
TEST_F(ValuePickerTest, TextPicker_SignButton_LooksAtTheFirstCharacterAPersonSees)
{
    // In the last two samples U+0301 joins the character before it. "-" with the accent is not a
    // plain minus, so one more is put in front. In "--" with the accent, the first minus is plain,
    // so the minus signs are removed; the second one goes too and leaves its accent behind, in
    // front of the "5".
    const std::pair<QString, QString> samples[] = {
        {QString(), QStringLiteral("-")},
        {QStringLiteral("-"), QString()},
        {QStringLiteral("12"), QStringLiteral("-12")},
        {QStringLiteral("-12"), QStringLiteral("12")},
        {QStringLiteral("1-2"), QStringLiteral("-1-2")},
        {QStringLiteral("-1-2"), QStringLiteral("12")},
        {QStringLiteral("-\u0301" "5"), QStringLiteral("--\u0301" "5")},
        {QStringLiteral("--\u0301" "5"), QStringLiteral("\u0301" "5")},
    };
    const Ref<ZLParameter> p = parameter(3, QStringLiteral("System.Int32"));
    auto *picker = present<TextPickerViewController>(p, std::nullopt, QStringLiteral("Visitors"));
    ASSERT_TRUE(picker);
    // One picker serves all samples. This works because the toggle goes by the text in the view
    // and keeps no sign of its own between taps.
    for (const auto &[before, after] : samples) {
        picker->actionTextView()->setText(before);
        ASSERT_TRUE(harness.tap(QStringLiteral("picker.keyboardSign")));
        EXPECT_EQ(picker->actionTextView()->text(), after) << before.toStdString();
    }
}

TEST_F(ValuePickerTest, TextPicker_FreeTextIs320By100_DoneOnly_TypedLineBreaksAreSent)
{
    const Ref<ZLParameter> p = parameter(3, QStringLiteral("System.String"));
    auto *picker = present<TextPickerViewController>(p, std::nullopt, QStringLiteral("Asset tag"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->preferredContentSize(), QSize(320, 100));
    auto *bar = dynamic_cast<ZLKeyboardBar *>(picker->actionTextView()->inputAccessoryView());
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->item(QStringLiteral("+/-")));
    ASSERT_TRUE(harness.type(picker->actionTextView(), QStringLiteral("AT-1")));
    // Return adds a line break to the text and does not act as Done; the text is sent by the
    // button on the bar alone.
    ASSERT_TRUE(harness.pressReturn(picker->actionTextView()));
    ASSERT_TRUE(harness.type(picker->actionTextView(), QStringLiteral("  ")));
    ASSERT_TRUE(harness.tap(QStringLiteral("picker.keyboardDone")));
    harness.flush();
    ASSERT_EQ(receiver.texts.size(), 1u);
    EXPECT_EQ(receiver.texts.front(), QStringLiteral("AT-1\n  ")) << "sent whole: no trimming";
}

// The test at opening and the test at Done differ. "1.5" is a number, so it is accepted as a
// starting text even for an integer, whereas "abc" for a decimal starts empty. Done then applies
// the stricter integer rule, and does so although nothing was edited, so the check comes before
// the unchanged rule.
TEST_F(ValuePickerTest, TextPicker_InitialFractionForIntegerIsShown_ThenRejectedAtDone)
{
    const Ref<ZLParameter> p = parameter(3, QStringLiteral("System.Int32"));
    auto *picker = present<TextPickerViewController>(p, QStringLiteral("1.5"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->actionTextView()->text(), QStringLiteral("1.5"));
    picker->done();
    harness.flush();
    EXPECT_EQ(harness.alertMessage(), kInteger);
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    harness.flush();
    EXPECT_TRUE(presented());
}

TEST_F(ValuePickerTest, QrParameterWithoutCamera_OpensTheTextPicker)
{
    platform::camera::setCameraAvailableOverride(false);
    const Ref<ZLParameter> p = parameter(4, QStringLiteral("System.String"));
    auto *picker = present<TextPickerViewController>(p, std::nullopt, QStringLiteral("Asset tag"));
    // The override holds for the whole process. It is lifted before the first ASSERT, because a
    // failed ASSERT leaves the test at once and would carry the missing camera into later tests.
    platform::camera::setCameraAvailableOverride(std::nullopt);
    ASSERT_TRUE(picker);
    // The picker also reports itself as a text picker, although the parameter's disclosure type is
    // not the 3 used for text elsewhere.
    EXPECT_EQ(picker->pickerType(), PickerViewType(PickerViewType::text));
}

TEST_F(ValuePickerTest, TextPicker_WithoutParameter_KeepsTheSceneKeyboard_OnlyTheNumberTest)
{
    // Made straight from its form, without the factory, so no parameter is ever set. The local
    // variable hides the fixture's member of the same name; nothing is presented on the root
    // controller.
    auto navigation = TextPickerViewController::createFormNib();
    ASSERT_TRUE(navigation);
    auto *picker = dynamic_cast<TextPickerViewController *>(navigation->viewControllers().front().get());
    ASSERT_TRUE(picker);
    (void)picker->view();
    EXPECT_EQ(picker->actionTextView()->keyboardType(), kit::KeyboardType::Default);
    // The bar is put on when the keyboard is chosen from a parameter, so it is absent here.
    EXPECT_FALSE(picker->actionTextView()->inputAccessoryView());
    EXPECT_FALSE(picker->originalText());
    EXPECT_TRUE(picker->validateData()) << "no mandatory test without a parameter";
}

// --- Grabs ---

class TextPickerGrabTest : public ValuePickerTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    // googletest sets the parameter before it constructs the fixture, so the device can be passed
    // on to the harness, which needs it in its own constructor.
    TextPickerGrabTest() : ValuePickerTest(GetParam().device) {}
};

TEST_P(TextPickerGrabTest, Grab_NumericAndFreeText)
{
    const Ref<ZLParameter> visitors = parameter(3, QStringLiteral("System.Int32"), {}, QStringLiteral("12"));
    ASSERT_TRUE(present(visitors, std::nullopt, QStringLiteral("Visitors")));
    // Lets queued work on the main loop run before the picture is taken, so that the grab shows
    // the picker after it has settled.
    platform::dispatch::runMainFor(50);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("text_picker_numeric_%1").arg(QLatin1String(GetParam().name))));
    // The first picker has to leave the root controller before the second one can be presented
    // there.
    dynamic_cast<PickerBaseViewController *>(navigation->viewControllers().front().get())->cancel();
    harness.flush();
    const Ref<ZLParameter> tag = parameter(3, QStringLiteral("System.String"), {}, QStringLiteral("AT-2231 north gate"));
    ASSERT_TRUE(present(tag, std::nullopt, QStringLiteral("Asset tag")));
    platform::dispatch::runMainFor(50);
    harness.flush();
    // The profile's name is part of the picture's name, so the tablet and phone runs do not
    // overwrite each other's grabs.
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("text_picker_text_%1").arg(QLatin1String(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Profiles, TextPickerGrabTest,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace pickerstest::values
