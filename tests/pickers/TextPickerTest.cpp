// The survey picker frame through the text picker: the top bar by configuration, cancel and
// done to the delegate, the keyboard's inset and the text handed back as typed.

#include "PickersTestSupport.h"

#include "pickers/SkinHalper.h"
#include "pickers/ZLPickerTextView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Font.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pickerstest {
namespace {

// SetUp() only prepares the fonts, the interface files and the delegate. The picker is made in
// show(), so a test can first set what the delegate will answer.
class TextPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SkinFonts::registerFonts();
        registerPickersInterfaceFiles();
        delegate = std::make_shared<RecordingTextDelegate>();
    }

    // May be called several times in one test: each call replaces both the picker and the harness.
    // The default text is a null string, not just an empty one.
    void show(const QString &text = QString(), bool withDelegate = true)
    {
        // The factory is called either with the shared delegate or with a plain pointer. The cast
        // gives the null its pointer type, which selects the second form.
        picker = withDelegate ? ZLTextPickerViewController::textPickerWithDelegate(delegate, text)
                              : ZLTextPickerViewController::textPickerWithDelegate(static_cast<ZLTextPickerViewControllerDelegate *>(nullptr), text);
        ASSERT_TRUE(picker);
        // Making the picker must not load its view yet, as the bar takes its configuration at
        // loading.
        EXPECT_FALSE(picker->isViewLoaded());
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
        // Becoming the root controller is what brings the view up. After the flush, tests can read
        // the bar and the editor.
        harness->setRootViewController(picker);
        harness->flush();
    }

    std::shared_ptr<RecordingTextDelegate> delegate;
    kit::Ref<ZLTextPickerViewController> picker;
    // Declared last, so it is destroyed first, while the fixture still holds the picker and the
    // delegate.
    std::unique_ptr<kit::test::Harness> harness;
};

// withDelegate and answers are separate because a picker may have no delegate at all, or one that
// doesn't answer the query for the bar's appearance. Both have to end in the default look.
struct BarCase
{
    const char *name;
    bool withDelegate;
    bool answers;
    // Runs only when answers is true, after the two test colours are set. Empty means that the
    // rest of the configuration keeps its defaults.
    std::function<void(ZLBarAppearanceConfiguration &)> change;
    // Expected.
    bool background;
    QString title;
    QString cancelTitle; // null: the glyph
    QString doneTitle;
};

// Without it GoogleTest would print the bytes of the struct in its messages.
void PrintTo(const BarCase &c, std::ostream *out)
{
    *out << c.name;
}

class TopBar : public TextPickerTest, public ::testing::WithParamInterface<BarCase>
{
};

TEST_P(TopBar, TakesTheConfigurationOnceAtViewLoad)
{
    // Everything the delegate answers is set before show(), because the view reads it while
    // loading. A later change would not be what this test checks.
    const BarCase &c = GetParam();
    delegate->answersAppearance = c.answers;
    if (c.answers) {
        ZLBarAppearanceConfiguration configuration;
        // The two colours differ from each other and from the white default, so a title colour
        // used for the buttons would be noticed.
        configuration.topBarTitleColor = QColor(1, 2, 3);
        configuration.topBarButtonsColor = QColor(4, 5, 6);
        // Calling an empty std::function throws, so cases without a change are skipped.
        if (c.change)
            c.change(configuration);
        delegate->configuration = configuration;
    }
    show(QString(), c.withDelegate);
    const QColor header = SkinManager::defaultManager().colors().formPickerHeaderBackgroundColor();
    // An invalid QColor stands for no background. It is expected when the configuration's colour
    // was reset, and for both the status bar mask and the bar.
    const QColor expectedBackground = c.background ? header : QColor();
    EXPECT_EQ(kit::view::backgroundColor(picker->statusBarMaskView()), expectedBackground);
    EXPECT_EQ(kit::view::backgroundColor(picker->topBarView()), expectedBackground);
    EXPECT_EQ(picker->topBarTitleLabel()->text(), c.title);
    // The title with tags in it has to appear letter for letter.
    EXPECT_FALSE(picker->topBarTitleLabel()->isRichText());
    const QColor titleColour = c.answers ? QColor(1, 2, 3) : QColor(Qt::white);
    const QColor buttonColour = c.answers ? QColor(4, 5, 6) : QColor(Qt::white);
    EXPECT_EQ(picker->topBarTitleLabel()->textColor(), titleColour);
    EXPECT_EQ(ZLSurveyPickerViewController::titleColor(picker->cancelButton()), buttonColour);
    EXPECT_EQ(ZLSurveyPickerViewController::titleColor(picker->doneButton()), buttonColour);
    QPushButton *cancel = picker->cancelButton();
    // Null and empty are different cases: null expects the glyph, while "" expects a button
    // without text in the ordinary font.
    if (c.cancelTitle.isNull()) {
        EXPECT_EQ(cancel->text(), SkinHalper::Fonts::ZLSymbolsFont::U_X());
        // The code point lies in Unicode's private use area, so it has a shape only in a font that
        // defines it. That is why the family is checked too.
        EXPECT_EQ(cancel->text(), QString(QChar(0xE903)));
        EXPECT_EQ(cancel->font().family(), QStringLiteral("ZLSymbols_New"));
        EXPECT_EQ(kit::fontSize(cancel->font()), 30);
    } else {
        EXPECT_EQ(cancel->text(), c.cancelTitle);
        EXPECT_EQ(kit::fontSize(cancel->font()), 17);
        EXPECT_NE(cancel->font().family(), QStringLiteral("ZLSymbols_New"));
    }
    EXPECT_EQ(picker->doneButton()->text(), c.doneTitle);
    // The skin may have no font for this. The comparison is then left out.
    if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().formGeneralText()) {
        EXPECT_EQ(picker->doneButton()->font(), *font);
    }
}

// The first three cases reach the same default bar in three ways: a delegate that doesn't answer,
// no delegate, and an unchanged configuration. Each later case changes only the texts or the
// background.
INSTANTIATE_TEST_SUITE_P(
    Configurations, TopBar,
    ::testing::Values(
        BarCase{"DelegateWithoutTheQuery", true, false, {}, true, QStringLiteral(""), QString(), QStringLiteral("Done")},
        BarCase{"NoDelegate", false, false, {}, true, QStringLiteral(""), QString(), QStringLiteral("Done")},
        BarCase{"Default", true, true, {}, true, QStringLiteral(""), QString(), QStringLiteral("Done")},
        BarCase{"CancelText", true, true, [](ZLBarAppearanceConfiguration &c) { c.topBarCancelButtonText = QStringLiteral("Close"); },
                true, QStringLiteral(""), QStringLiteral("Close"), QStringLiteral("Done")},
        BarCase{"EmptyCancelText", true, true, [](ZLBarAppearanceConfiguration &c) { c.topBarCancelButtonText = QStringLiteral(""); },
                true, QStringLiteral(""), QStringLiteral(""), QStringLiteral("Done")},
        BarCase{"NoColour", true, true, [](ZLBarAppearanceConfiguration &c) { c.topBarBackgoundColor.reset(); }, false,
                QStringLiteral(""), QString(), QStringLiteral("Done")},
        BarCase{"OtherTitleAndDoneText", true, true,
                [](ZLBarAppearanceConfiguration &c) {
                    c.topBarTitleText = QStringLiteral("Other (Please specify)");
                    c.topBarDoneButtonText = QStringLiteral("Save");
                },
                true, QStringLiteral("Other (Please specify)"), QString(), QStringLiteral("Save")},
        BarCase{"MarkupTitleStaysText", true, true, [](ZLBarAppearanceConfiguration &c) { c.topBarTitleText = QStringLiteral("<b>x</b>"); },
                true, QStringLiteral("<b>x</b>"), QString(), QStringLiteral("Done")}),
    [](const ::testing::TestParamInfo<BarCase> &info) { return std::string(info.param.name); });

TEST_F(TextPickerTest, OpensWithTheInitialTextAndTheKeyboard)
{
    show(QStringLiteral("Blue\nand green"));
    EXPECT_EQ(picker->initialText(), QStringLiteral("Blue\nand green"));
    EXPECT_EQ(picker->valueTextView()->text(), QStringLiteral("Blue\nand green"));
    // Nobody has tapped the editor: showing the picker alone gives it the focus and brings up the
    // keyboard.
    EXPECT_TRUE(picker->valueTextView()->hasFocus());
    EXPECT_TRUE(kit::keyboard::isVisible());
    const QMargins text = picker->valueTextView()->textContainerInset();
    // QMargins takes left, top, right, bottom, so only the bottom has no inset.
    EXPECT_EQ(text, QMargins(14, 14, 14, 0));
    EXPECT_EQ(picker->valueTextView()->palette().color(QPalette::Text), SkinManager::defaultManager().colors().formPickerTextColor());
}

TEST_F(TextPickerTest, WithoutAnInitialTextTheEditorIsEmpty)
{
    show();
    EXPECT_EQ(picker->initialText(), QStringLiteral(""));
    // show() passes a null string and the picker has to turn it into an empty one. A comparison
    // with "" can't tell, because Qt treats null and empty strings as equal.
    EXPECT_FALSE(picker->initialText().isNull());
    harness->tap(picker->doneButton());
    ASSERT_EQ(delegate->texts.size(), 1u);
    EXPECT_EQ(delegate->texts[0], QStringLiteral(""));
    EXPECT_FALSE(delegate->texts[0].isNull());
}

TEST_F(TextPickerTest, DoneHandsTheTextBackAsTyped)
{
    const struct
    {
        const char *what;
        // Null means that nothing is typed and the initial text has to come back.
        QString typed;
    } cases[] = {{"unchanged", QString()}, {"spaces", QStringLiteral("   ")}, {"line breaks", QStringLiteral("\n\n")},
                 {"no-break space", QStringLiteral("a\u00A0b")}, {"emoji", QStringLiteral("\U0001F600 ok")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The delegate is shared by all rounds, so results of the previous one are dropped before
        // they are counted again.
        delegate->texts.clear();
        show(QStringLiteral("Start"));
        if (!c.typed.isNull()) {
            // With everything selected, the insertion replaces "Start" and doesn't add to it.
            picker->valueTextView()->selectAll();
            picker->valueTextView()->insertPlainText(c.typed);
        }
        ASSERT_TRUE(harness->tap(picker->doneButton()));
        ASSERT_EQ(delegate->texts.size(), 1u);
        EXPECT_EQ(delegate->texts[0], c.typed.isNull() ? QStringLiteral("Start") : c.typed);
        // The picker stays until its delegate dismisses it.
        EXPECT_EQ(harness->rootViewController(), picker.get());
    }
}

TEST_F(TextPickerTest, AMegabyteOfTextComesBackWhole)
{
    QString big;
    big.reserve(1 << 20);
    // Each line has 42 characters, so the loop stops after 24967 lines with 1048614 characters,
    // just past 1 << 20.
    while (big.size() < (1 << 20))
        big += QStringLiteral("Line of a long survey answer, 0123456789.\n");
    show(big);
    harness->tap(picker->doneButton());
    ASSERT_EQ(delegate->texts.size(), 1u);
    // Compared first, so a text that was cut short is reported with its two lengths.
    EXPECT_EQ(delegate->texts[0].size(), big.size());
    EXPECT_EQ(delegate->texts[0], big);
}

TEST_F(TextPickerTest, CancelSendsOnlyTheCancel)
{
    show(QStringLiteral("Start"));
    // Changes the text first, so the test shows that the edit is dropped and not handed over with
    // the cancel.
    picker->valueTextView()->insertPlainText(QStringLiteral(" typed"));
    ASSERT_TRUE(harness->tap(picker->cancelButton()));
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_TRUE(delegate->texts.empty());
    EXPECT_EQ(harness->rootViewController(), picker.get());
}

TEST_F(TextPickerTest, WithoutADelegateCancelAndDoneDoNothing)
{
    show(QStringLiteral("Start"), false);
    // The tap still lands on the button. Only its effect is missing.
    EXPECT_TRUE(harness->tap(picker->cancelButton()));
    EXPECT_TRUE(harness->tap(picker->doneButton()));
    // The fixture's delegate was never given to this picker, so its record has to stay empty.
    EXPECT_EQ(delegate->cancels, 0);
    EXPECT_TRUE(delegate->texts.empty());
}

TEST_F(TextPickerTest, KeyboardNotificationsMoveOnlyTheBottomInset)
{
    show(QStringLiteral("Start"));
    ZLPickerTextView *text = picker->valueTextView();
    auto &center = platform::NotificationCenter::defaultCenter();
    // The steps build on each other: those that leave the inset alone expect the 260 set by the
    // first one, so their order matters.
    const struct
    {
        const char *what;
        // Only the height of the frame counts: QRect(-50, 5000, 10, 301) gives a bottom inset of
        // 301, wherever the frame lies.
        QString name;
        QVariantMap info;
        QMargins inset;
    } steps[] = {
        {"show", kit::keyboard::WillShowNotification,
         {{kit::keyboard::FrameEndUserInfoKey, QRect(0, 700, 375, 260)}}, QMargins(0, 0, 0, 260)},
        {"show without user info leaves it", kit::keyboard::WillShowNotification, {}, QMargins(0, 0, 0, 260)},
        {"show with a frame that is no rectangle leaves it", kit::keyboard::WillShowNotification,
         {{kit::keyboard::FrameEndUserInfoKey, QStringLiteral("tall")}}, QMargins(0, 0, 0, 260)},
        {"a frame off the view is used as delivered", kit::keyboard::WillShowNotification,
         {{kit::keyboard::FrameEndUserInfoKey, QRect(-50, 5000, 10, 301)}}, QMargins(0, 0, 0, 301)},
        {"hide", kit::keyboard::WillHideNotification, {}, QMargins()},
        {"hide again", kit::keyboard::WillHideNotification, {{kit::keyboard::FrameEndUserInfoKey, QRect(0, 0, 5, 5)}}, QMargins()},
    };
    for (const auto &step : steps) {
        center.post(step.name, nullptr, step.info);
        EXPECT_EQ(text->contentInset(), step.inset) << step.what;
    }
    // A hide clears an inset that was there before any keyboard showed.
    text->setContentInset(QMargins(7, 8, 9, 10));
    // A hide resets all four sides, not only the bottom one that a show sets.
    center.post(kit::keyboard::WillHideNotification);
    EXPECT_EQ(text->contentInset(), QMargins());
}

TEST_F(TextPickerTest, AGonePickerStopsObservingTheKeyboard)
{
    auto &center = platform::NotificationCenter::defaultCenter();
    // The centre is shared by the whole process, so the test compares with the count before show()
    // and doesn't expect zero.
    const int before = center.observerCount(kit::keyboard::WillShowNotification);
    show(QStringLiteral("Start"));
    EXPECT_EQ(center.observerCount(kit::keyboard::WillShowNotification), before + 1);
    // The harness and the fixture both hold the picker. Both have to let go before it can be
    // destroyed and stop observing.
    harness->setRootViewController(nullptr);
    picker.reset();
    harness->flush();
    EXPECT_EQ(center.observerCount(kit::keyboard::WillShowNotification), before);
    // Has no check after it: the post must simply run through without reaching the destroyed
    // picker.
    center.post(kit::keyboard::WillShowNotification, nullptr, {{kit::keyboard::FrameEndUserInfoKey, QRect(0, 0, 1, 1)}});
}

TEST_F(TextPickerTest, DisappearingEndsEditing)
{
    show(QStringLiteral("Start"));
    ASSERT_TRUE(picker->valueTextView()->hasFocus());
    // Called directly, so the picker stays the root controller and the lost focus can only come
    // from this call.
    picker->viewWillDisappear(false);
    EXPECT_FALSE(picker->valueTextView()->hasFocus());
}

} // namespace
} // namespace pickerstest
