/*
 * Shows alerts and action sheets on a phone or tablet screen and checks what a person would see
 * there and what a choice does. Apart from the table for boundedText(), the tests follow one path:
 * create the alert, add its actions, present it from the fixture's root and flush the harness,
 * after which widgets can be found by object name. Choices go through the harness by title or as a
 * tap at a point, and handlers note them in locals of the test. Two readings are kept apart: the
 * harness reports the texts the alert was given, while the labels hold what is drawn, which may be
 * shorter.
 */
#include "Recorder.h"

#include "platform/kit/AlertController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/TextBounds.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kit;
using namespace kit::testing;

namespace {

// Gives each test its own screen, a phone unless told otherwise. Unlike a test that looks at the
// root alone, these present something next, so the flush is left to them.
struct AlertFixture
{
    explicit AlertFixture(const DeviceProfile &profile = DeviceProfile::phone()) : harness(profile)
    {
        harness.setRootViewController(root);
    }
    test::Harness harness;
    // Declared after the harness, so it is made once the device is set up; the constructor body
    // then hands it over.
    Ref<ViewController> root = std::make_shared<ViewController>();
};

} // namespace

TEST(Alert, Shown_HarnessReadsTitleMessageAndActions)
{
    AlertFixture f;
    auto alert = AlertController::create(QStringLiteral("Error"), QStringLiteral("No connection"));
    alert->addAction(AlertAction::create(QStringLiteral("Retry")));
    alert->addAction(AlertAction::create(QStringLiteral("Cancel"), AlertAction::Style::Cancel));
    f.root->present(alert, true);
    f.harness.flush();
    // Compares identity, so another alert with the same texts would not pass.
    EXPECT_EQ(f.harness.currentAlert(), alert.get());
    EXPECT_EQ(f.harness.alertTitle(), QStringLiteral("Error"));
    EXPECT_EQ(f.harness.alertMessage(), QStringLiteral("No connection"));
    // The titles come in the order the actions were added.
    EXPECT_EQ(f.harness.alertActionTitles(), (QStringList{QStringLiteral("Retry"), QStringLiteral("Cancel")}));
    // Drawn inside the window, centred, over a dimmed screen that stays visible.
    EXPECT_TRUE(f.root->view()->isVisible());
    QWidget *panel = f.harness.find(QStringLiteral("kit.alert.panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), 270);
    // On a screen 375 wide the panel has (375 - 270) / 2 = 52.5 on each side. Starting at 52 its
    // integer centre is 186 and starting at 53 it is 187, hence the tolerance of 1.
    EXPECT_NEAR(panel->geometry().center().x(), 187, 1);
}

// A handler often presents the next screen, and the root must be free for that. The handler
// therefore looks for itself whether the root still presents something, since after the call both
// orders would look the same.
TEST(Alert, ActionHandler_RunsAfterTheAlertHasGone)
{
    AlertFixture f;
    auto alert = AlertController::create(QStringLiteral("Delete?"), QString());
    bool handled = false;
    bool goneFirst = false;
    auto root = f.root;
    alert->addAction(AlertAction::create(QStringLiteral("Delete"), AlertAction::Style::Destructive, [&](AlertAction &action) {
        handled = true;
        goneFirst = root->presentedViewController() == nullptr;
        EXPECT_EQ(action.title(), QStringLiteral("Delete"));
    }));
    f.root->present(alert, true);
    f.harness.flush();
    // The handler has run by the time this returns, so its flags can be read at once.
    ASSERT_TRUE(f.harness.triggerAlertAction(QStringLiteral("Delete")));
    EXPECT_TRUE(handled);
    EXPECT_TRUE(goneFirst);
    EXPECT_EQ(f.harness.currentAlert(), nullptr);
    // With the alert gone there is no action to trigger, and the harness says so with false.
    EXPECT_FALSE(f.harness.triggerAlertAction(QStringLiteral("Delete")));
}

// Triggering a disabled action reports false and leaves the alert up. Enabling it while the alert
// is shown takes effect at once, with no need to present again.
TEST(Alert, DisabledAction_CannotBeTriggered)
{
    AlertFixture f;
    auto alert = AlertController::create(QStringLiteral("Sign in"), QString());
    auto ok = AlertAction::create(QStringLiteral("OK"));
    ok->setEnabled(false);
    alert->addAction(ok);
    f.root->present(alert, false);
    f.harness.flush();
    EXPECT_FALSE(f.harness.triggerAlertAction(QStringLiteral("OK")));
    EXPECT_EQ(f.harness.currentAlert(), alert.get());
    ok->setEnabled(true);
    EXPECT_TRUE(f.harness.triggerAlertAction(QStringLiteral("OK")));
}

TEST(Alert, TextFields_AreConfiguredTypedIntoAndReadInTheHandler)
{
    AlertFixture f;
    auto alert = AlertController::create(QStringLiteral("Password"), QStringLiteral("Enter it"));
    // The callback gets the real line edit, so it can set anything a QLineEdit has, here the
    // hidden echo and a name to find it by.
    alert->addTextField([](QLineEdit *field) {
        field->setEchoMode(QLineEdit::Password);
        field->setObjectName(QStringLiteral("password"));
    });
    QString typed;
    alert->addAction(AlertAction::create(QStringLiteral("OK"), AlertAction::Style::Default,
                                         [alert = alert.get(), &typed](AlertAction &) { typed = alert->textFields().front()->text(); }));
    f.root->present(alert, true);
    f.harness.flush();
    ASSERT_EQ(alert->textFields().size(), 1u);
    EXPECT_EQ(alert->textFields().front()->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(f.harness.type(f.harness.find(QStringLiteral("password")), QStringLiteral("s3cret")));
    f.harness.triggerAlertAction(QStringLiteral("OK"));
    EXPECT_EQ(typed, QStringLiteral("s3cret"));
}

// A QLabel left to its default format guesses from the text and would draw these strings as
// markup. Text from a server must appear as its characters, so both labels are fixed to plain
// text.
TEST(Alert, ServerText_IsShownAsPlainText)
{
    AlertFixture f;
    auto alert = AlertController::create(QStringLiteral("<b>Title</b>"), QStringLiteral("<img src=x>"));
    alert->addAction(AlertAction::create(QStringLiteral("OK")));
    f.root->present(alert, false);
    f.harness.flush();
    for (const QString &name : {QStringLiteral("kit.alert.title"), QStringLiteral("kit.alert.message")}) {
        auto *label = qobject_cast<QLabel *>(f.harness.find(name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

// The cancel action gets a panel of its own below the others. A tap outside both counts as
// choosing it, so its handler runs just as if its button had been pressed.
TEST(Alert, ActionSheetOnPhone_SitsAtTheBottomWithCancelApartAndOutsideTapCancels)
{
    AlertFixture f;
    auto sheet = AlertController::create(QString(), QString(), AlertController::Style::ActionSheet);
    QStringList handled;
    sheet->addAction(AlertAction::create(QStringLiteral("Share"), AlertAction::Style::Default, [&](AlertAction &a) { handled << a.title(); }));
    sheet->addAction(AlertAction::create(QStringLiteral("Cancel"), AlertAction::Style::Cancel, [&](AlertAction &a) { handled << a.title(); }));
    f.root->present(sheet, true);
    f.harness.flush();
    QWidget *panel = f.harness.find(QStringLiteral("kit.alert.panel"));
    QWidget *cancelPanel = f.harness.find(QStringLiteral("kit.alert.cancelpanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(cancelPanel, nullptr);
    // The screen is 667 high and the gap below the panel is 8. QRect's bottom() is the last row
    // inside the rectangle, one less than y plus height, hence the further 1: 658.
    EXPECT_EQ(cancelPanel->geometry().bottom(), 667 - 8 - 1);
    EXPECT_LT(panel->geometry().bottom(), cancelPanel->geometry().top());

    // A point near the top of the screen, over neither panel. The list must hold Cancel alone, so
    // neither a missed nor a doubled handler gets through.
    f.harness.tapAt(QPoint(187, 40));
    EXPECT_EQ(handled, QStringList{QStringLiteral("Cancel")});
    EXPECT_EQ(f.harness.currentAlert(), nullptr);
}

TEST(Alert, ActionSheetOnTablet_IsAPopoverFromItsSourceAndOutsideTapRunsCancel)
{
    AlertFixture f(DeviceProfile::tablet());
    auto *anchor = new QPushButton(QStringLiteral("Share"), f.root->view());
    // The button covers y from 100 to 140, so a popover opening below it has its arrow pointing up
    // and its view starting past 140.
    anchor->setGeometry(600, 100, 80, 40);
    anchor->show();
    auto sheet = AlertController::create(QStringLiteral("Export"), QString(), AlertController::Style::ActionSheet);
    QStringList handled;
    sheet->addAction(AlertAction::create(QStringLiteral("PDF"), AlertAction::Style::Default, [&](AlertAction &a) { handled << a.title(); }));
    sheet->addAction(AlertAction::create(QStringLiteral("Cancel"), AlertAction::Style::Cancel, [&](AlertAction &a) { handled << a.title(); }));
    // On a tablet an action sheet is a popover from its creation. The next line relies on this
    // when it uses the popover controller without a null check.
    ASSERT_EQ(sheet->modalPresentationStyle(), ModalPresentationStyle::Popover);
    sheet->popoverPresentationController()->setSourceView(anchor);
    f.root->present(sheet, true);
    f.harness.flush();
    PopoverPresentationController *popover = f.harness.currentPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->arrowDirection(), PopoverArrowDirectionUp);
    EXPECT_GT(view::frame(sheet->view()).top(), 140);
    // The cancel action is the tap outside; it has no button in a popover.
    EXPECT_EQ(sheet->buttonForAction(sheet->actions()[1].get()), nullptr);

    // Towards the lower left, well away from the button and its popover. Cancel's handler has to
    // run although there is no button for it.
    f.harness.tapAt(QPoint(100, 900));
    EXPECT_EQ(handled, QStringList{QStringLiteral("Cancel")});
    EXPECT_EQ(f.root->presentedViewController(), nullptr);
}

// The tint (255, 0, 128) is looked for as #ff0080 in the button's style sheet, where the colour is
// written in lower-case hex.
TEST(Alert, Tint_ColoursDefaultActions)
{
    AlertFixture f;
    auto alert = AlertController::create(QStringLiteral("T"), QString());
    alert->setTintColor(QColor(255, 0, 128));
    auto ok = AlertAction::create(QStringLiteral("OK"));
    alert->addAction(ok);
    f.root->present(alert, false);
    f.harness.flush();
    EXPECT_TRUE(alert->buttonForAction(ok.get())->styleSheet().contains(QStringLiteral("#ff0080")));
}

// A skin's tint as light as the panel would leave the actions unreadable: the kit's own tint
// draws them then, while the alert still reports the tint it was given.
TEST(Alert, TintAsLightAsThePanel_DrawsWithTheKitsTint)
{
    struct Case
    {
        QColor tint;
        const char *drawn;
    };
    // White, yellow and a light grey are too close to the panel and are replaced by #007aff. The
    // blue and the orange are kept, so a bright colour alone is no reason to replace a tint:
    // orange and yellow differ only in green, 149 against 255.
    const Case cases[] = {
        {QColor(255, 255, 255), "#007aff"},
        {QColor(255, 255, 0), "#007aff"},
        {QColor(240, 240, 240), "#007aff"},
        {QColor(0x15, 0x65, 0xC0), "#1565c0"},
        {QColor(255, 149, 0), "#ff9500"},
    };
    for (const Case &c : cases) {
        // Made anew in each pass, so no sheet of an earlier case is still up.
        AlertFixture f;
        auto sheet = AlertController::create(QStringLiteral("T"), QString(), AlertController::Style::ActionSheet);
        sheet->setTintColor(c.tint);
        auto call = AlertAction::create(QStringLiteral("Call"));
        sheet->addAction(call);
        sheet->addAction(AlertAction::create(QStringLiteral("Cancel"), AlertAction::Style::Cancel));
        f.root->present(sheet, false);
        f.harness.flush();
        // The alert gives back the tint it was set to, even where another is drawn; code that
        // reads it must not take it for the colour on screen.
        EXPECT_EQ(sheet->tintColor(), c.tint);
        EXPECT_TRUE(sheet->buttonForAction(call.get())->styleSheet().contains(QLatin1String(c.drawn))) << c.tint.name().toStdString();
    }
}

// A 2 MB "Msg" once kept the main thread for seconds while the alert's label laid it out word by
// word; what an alert shows of a server text is bounded, and the alert keeps the whole text.
TEST(Alert, LongServerTexts_AreShownBoundedWithAnEllipsis)
{
    AlertFixture f;
    const QString word = QStringLiteral("expired ");
    // The word has 8 characters, so 262,144 repeats make a message of 2,097,152. The title comes
    // to 6,000 characters and the button to 5,000.
    const QString message = word.repeated(2 * 1024 * 1024 / word.size());
    const QString title = QStringLiteral("Title ").repeated(1000);
    const QString button = QStringLiteral("B").repeated(5000);
    auto alert = AlertController::create(title, message);
    alert->addAction(AlertAction::create(button, AlertAction::Style::Cancel));
    f.root->present(alert, true);
    f.harness.flush();
    // The harness answers with the whole texts held by the alert, so these comparisons say nothing
    // about what the labels draw.
    EXPECT_EQ(f.harness.alertMessage(), message);
    EXPECT_EQ(f.harness.alertTitle(), title);
    struct Shown
    {
        const char *name;
        qsizetype limit;
        QString full;
    };
    const Shown cases[] = {{"kit.alert.message", textbounds::AlertMessage, message},
                           {"kit.alert.title", textbounds::AlertTitle, title}};
    for (const Shown &c : cases) {
        SCOPED_TRACE(c.name);
        auto *label = qobject_cast<QLabel *>(f.harness.find(QString::fromLatin1(c.name)));
        ASSERT_NE(label, nullptr);
        // The limit counts the text without the ellipsis, which adds one. The text may be shorter
        // than that, because a cut moves back when it would split a character.
        EXPECT_LE(label->text().size(), c.limit + 1);
        EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
        // Without its ellipsis the shown text must be the beginning of the full one, so nothing is
        // changed or left out before the cut.
        EXPECT_TRUE(c.full.startsWith(label->text().chopped(1)));
    }
    auto *shownButton = qobject_cast<QPushButton *>(alert->buttonForAction(alert->actions().front().get()));
    ASSERT_NE(shownButton, nullptr);
    // An exact size here, since a row of plain letters can be cut anywhere and the cut has no
    // reason to move back.
    EXPECT_EQ(shownButton->text().size(), textbounds::AlertAction + 1);
    // A long button title does not widen the alert.
    QWidget *panel = f.harness.find(QStringLiteral("kit.alert.panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), 270);
    EXPECT_TRUE(tests::saveGrab(f.harness.grab(), QStringLiteral("alert-2mb-message-phone")));
    // An action is triggered by its full title; the cut one on the button is for show only.
    EXPECT_TRUE(alert->triggerAction(button));
    f.harness.flush();
    EXPECT_EQ(f.harness.currentAlert(), nullptr);
}

// The limit counts UTF-16 units, and a character made of two may not be split. With "abcd" before
// such a character a limit of 5 falls in its middle, so the cut goes back to 4 and the character
// is dropped. With "abc" before it the character ends exactly at 5 and stays. A letter with a
// combining accent is held together in the same way. A text no longer than the limit comes back
// without an ellipsis.
TEST(Alert, BoundedText_CutsWhereACharacterAPersonSeesEnds)
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");     // one character, two units
    const QString accented = QStringLiteral("e") + QChar(0x0301); // one character, two units
    struct Case
    {
        const char *name;
        QString text;
        qsizetype limit;
        QString shown;
    };
    const Case cases[] = {
        {"shorter than the bound", QStringLiteral("abc"), 5, QStringLiteral("abc")},
        {"as long as the bound", QStringLiteral("abcde"), 5, QStringLiteral("abcde")},
        {"longer", QStringLiteral("abcdef"), 5, QStringLiteral("abcde") + QChar(0x2026)},
        {"bound inside a surrogate pair", QStringLiteral("abcd") + pair + QStringLiteral("x"), 5, QStringLiteral("abcd") + QChar(0x2026)},
        {"bound after a surrogate pair", QStringLiteral("abc") + pair + QStringLiteral("x"), 5, QStringLiteral("abc") + pair + QChar(0x2026)},
        {"bound inside an accented letter", QStringLiteral("abcd") + accented + QStringLiteral("x"), 5, QStringLiteral("abcd") + QChar(0x2026)},
        {"empty", QString(), 5, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(boundedText(c.text, c.limit), c.shown);
    }
}

// A message of the longest length an alert shows (2,000 characters) once made the alert taller
// than a phone screen, its buttons below the window's edge. The message scrolls inside the room
// the screen leaves; the buttons stay on screen at both profiles.
TEST(Alert, LongMessage_ScrollsAndTheButtonsStayOnScreen)
{
    const QString word = QStringLiteral("Quarterly ");
    // The word has 10 characters, so a bound of 2,000 gives 200 repeats and a message that just
    // fits it. It is shown uncut, which makes it the tallest case the layout has to deal with.
    const QString message = word.repeated(textbounds::AlertMessage / word.size());
    struct Case
    {
        const char *name;
        DeviceProfile profile;
        AlertController::Style style;
    };
    // A sheet on a tablet would not fit this table, because the loop below expects a button for
    // every action and a popover has none for Cancel.
    const Case cases[] = {{"phone", DeviceProfile::phone(), AlertController::Style::Alert},
                          {"tablet", DeviceProfile::tablet(), AlertController::Style::Alert},
                          {"phone-sheet", DeviceProfile::phone(), AlertController::Style::ActionSheet}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AlertFixture f(c.profile);
        auto alert = AlertController::create(QStringLiteral("Password"), message, c.style);
        alert->addAction(AlertAction::create(QStringLiteral("Login")));
        alert->addAction(AlertAction::create(QStringLiteral("Change"), AlertAction::Style::Cancel));
        f.root->present(alert, true);
        f.harness.flush();
        QWidget *top = f.root->view()->window();
        const QRect screen(QPoint(0, 0), top->size());
        for (const auto &action : alert->actions()) {
            QWidget *button = alert->buttonForAction(action.get());
            ASSERT_NE(button, nullptr);
            // A button's own position is relative to its parent, so it is mapped to the window
            // first. contains() then asks for the whole button, so one cut off by the lower edge
            // fails.
            const QRect onScreen(button->mapTo(top, QPoint(0, 0)), button->size());
            EXPECT_TRUE(screen.contains(onScreen)) << qPrintable(action->title()) << " at " << onScreen.y() << "+" << onScreen.height()
                                                   << " in " << screen.height();
        }
        auto *scroll = qobject_cast<QScrollArea *>(f.harness.find(QStringLiteral("kit.alert.messagescroll")));
        ASSERT_NE(scroll, nullptr);
        auto *label = qobject_cast<QLabel *>(f.harness.find(QStringLiteral("kit.alert.message")));
        ASSERT_NE(label, nullptr);
        // The whole message is there to scroll to, past the box's bottom.
        EXPECT_GT(label->height(), scroll->viewport()->height());
        // The scroll bar's range must agree with the heights; a tall label with a range of 0 would
        // leave the end of the message out of reach.
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
        EXPECT_TRUE(tests::saveGrab(f.harness.grab(), QStringLiteral("alert-long-message-%1").arg(QLatin1String(c.name))));
    }
}

// A short message keeps a box as tall as its text, nothing to scroll.
TEST(Alert, ShortMessage_HasNothingToScroll)
{
    AlertFixture f;
    auto alert = AlertController::create(QStringLiteral("Error"), QStringLiteral("No connection"));
    alert->addAction(AlertAction::create(QStringLiteral("OK")));
    f.root->present(alert, true);
    f.harness.flush();
    auto *scroll = qobject_cast<QScrollArea *>(f.harness.find(QStringLiteral("kit.alert.messagescroll")));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    auto *label = qobject_cast<QLabel *>(f.harness.find(QStringLiteral("kit.alert.message")));
    ASSERT_NE(label, nullptr);
    // Equal, not merely small enough: the box takes the label's height, so a short message leaves
    // no empty band above the buttons.
    EXPECT_EQ(label->height(), scroll->viewport()->height());
}

// A message of a few sentences (a report's description, a link's error) shows whole while the
// window has the room, at either size, alert and action sheet alike: nothing to scroll.
TEST(Alert, MessageOfAFewLines_ShowsWhole)
{
    // One repeat has 60 characters with its space at the end. Four of them make 240, and trimming
    // the last space leaves 239, enough for several lines at the alert's width.
    const QString message = QStringLiteral("This device can't send mails or no mail account configured. ").repeated(4).trimmed();
    struct Case
    {
        const char *name;
        DeviceProfile profile;
        AlertController::Style style;
    };
    const Case cases[] = {{"phone", DeviceProfile::phone(), AlertController::Style::Alert},
                          {"tablet", DeviceProfile::tablet(), AlertController::Style::Alert},
                          {"phone-sheet", DeviceProfile::phone(), AlertController::Style::ActionSheet}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AlertFixture f(c.profile);
        auto alert = AlertController::create(QStringLiteral("Alert"), message, c.style);
        alert->addAction(AlertAction::create(QStringLiteral("OK")));
        // Only the sheet gets a second action, so the message is also checked with the separate
        // cancel panel taking up room.
        if (c.style == AlertController::Style::ActionSheet)
            alert->addAction(AlertAction::create(QStringLiteral("Cancel"), AlertAction::Style::Cancel));
        f.root->present(alert, true);
        f.harness.flush();
        auto *scroll = qobject_cast<QScrollArea *>(f.harness.find(QStringLiteral("kit.alert.messagescroll")));
        ASSERT_NE(scroll, nullptr);
        auto *label = qobject_cast<QLabel *>(f.harness.find(QStringLiteral("kit.alert.message")));
        ASSERT_NE(label, nullptr);
        // No scroll range alone would not prove that all is visible, since a label squeezed too
        // low also leaves nothing to scroll. The last check therefore compares the label's height
        // with what its text needs at that width.
        EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        EXPECT_LE(label->height(), scroll->viewport()->height());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_TRUE(tests::saveGrab(f.harness.grab(), QStringLiteral("alert-few-lines-%1").arg(QLatin1String(c.name))));
    }
}

// A server title without a space (an identifier, an address) once ran past the panel's edge on
// one line; it breaks where the line ends, on at most four lines, the last cut with "…".
TEST(Alert, TitleWithoutSpaces_BreaksAnywhereOnBoundedLines)
{
    struct Case
    {
        const char *name;
        QString title;
        bool cut;
    };
    // Thirty wide letters need more than one line and still fit within four. The second title is
    // as long as the character bound allows, so boundedText() leaves it whole and its ellipsis can
    // only come from the limit on lines.
    const Case cases[] = {{"two lines", QStringLiteral("W").repeated(30), false},
                          {"past the bound", QStringLiteral("W").repeated(textbounds::AlertTitle), true}};
    for (const DeviceProfile &profile : {DeviceProfile::phone(), DeviceProfile::tablet()})
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            AlertFixture f(profile);
            auto alert = AlertController::create(c.title, QStringLiteral("Try again."));
            alert->addAction(AlertAction::create(QStringLiteral("OK")));
            f.root->present(alert, true);
            f.harness.flush();
            // Cast to the label's own class, which can tell how it breaks its text; a plain QLabel
            // offers no such list.
            auto *title = dynamic_cast<BoundedLabel *>(f.harness.find(QStringLiteral("kit.alert.title")));
            ASSERT_NE(title, nullptr);
            QWidget *panel = f.harness.find(QStringLiteral("kit.alert.panel"));
            ASSERT_NE(panel, nullptr);
            EXPECT_LE(title->geometry().right(), panel->width());
            // Asked for at the width inside the label's margins, the same width the lines are then
            // measured against.
            const QStringList lines = title->shownLines(title->contentsRect().width());
            EXPECT_GE(lines.size(), 2);
            EXPECT_LE(lines.size(), 4);
            const QFontMetrics metrics(title->font());
            for (const QString &line : lines)
                EXPECT_LE(metrics.horizontalAdvance(line), title->contentsRect().width()) << qPrintable(line);
            // The label must be as high as its lines together, or the last one would be clipped
            // even though it is in the list.
            EXPECT_GE(title->height(), int(lines.size()) * metrics.lineSpacing());
            EXPECT_EQ(lines.last().endsWith(QChar(0x2026)), c.cut);
            if (!c.cut) {
                // Joined with nothing between them the lines must give the title back, so no
                // letter is lost at a break and no hyphen is added. A cut title can't be checked
                // like this, as its end is missing.
                EXPECT_EQ(lines.join(QString()), c.title);
            }
            (void)tests::saveGrab(f.harness.grab(), QStringLiteral("alert-title-without-spaces-%1-%2")
                                                        .arg(profile.idiom == UserInterfaceIdiom::Pad ? QStringLiteral("tablet") : QStringLiteral("phone"))
                                                        .arg(c.cut ? QStringLiteral("cut") : QStringLiteral("whole")));
        }
}
