// The three long-text viewers: the full-text page, the text popover and the floating popup, with
// their sizes, plain text, closing and the page's presenter.

#include "ListsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "templates/base/MoreTextViewController.h"
#include "templates/base/TabContainerViewController.h"
#include "templates/base/TextPresentViewController.h"
#include "templates/lists/LongTextPopupView.h"
#include "templates/lists/PopupLongTextViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace templatestest;

namespace {

// Viewers built directly here get their text before their view is asked for, because the view is
// filled, and for the popover also sized, when it is made. The page tests go through a
// TabContainerViewController in the kit harness instead, calling presentPopup or presentLongText
// and flushing the harness so that the presentation or the closing has happened before they look
// at the presented controller. Expected text sizes are measured again with Qt from the fonts in
// use, so they hold whichever font is loaded. One markup string runs through the viewers, and it
// has to come out of each unchanged.
class LongTextViewersTest : public SampleDataItemTest
{
protected:
    // GoogleTest calls this once, before the first test of the suite, so what is registered here
    // is shared by the tests and cannot depend on the sample store that each test sets up.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerListsInterfaceFiles();
    }
};

// Remembers the cancels a popup reports.
class CancelCounter : public PopupViewControllerDelegate
{
public:
    int cancels = 0;
    // Counts the report and ignores which popup sent it, so a counter should serve one popup at a
    // time.
    void popupViewControllerDidCancel(PopupViewController *) override { ++cancels; }
};

// Holds both a tag and a link. A viewer that read it as rich text would give back a string without
// the tags, so comparing with the whole literal is enough to show that the text was taken as
// plain.
const QString kMarkup = QStringLiteral("<b>Handle</b> with care: see <a href=\"file:///etc/passwd\">file:///etc/passwd</a>");

} // namespace

TEST_F(LongTextViewersTest, MoreText_ShowsItsTextPlainWithTheInsets_AndKeepsItAfterALaterChange)
{
    auto more = std::make_shared<MoreTextViewController>();
    more->setDisplayText(kMarkup);
    QWidget *root = more->view();
    QPlainTextEdit *text = more->displayTextView();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->parentWidget(), root);
    EXPECT_EQ(text->toPlainText(), kMarkup);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->geometry(), root->rect());
    // The text view fills the root, so both rectangles start at (0, 0) and can be compared
    // directly. QRect::bottom() is top + height - 1: in a view 100 high both bottoms are 99 when
    // there is no inset below.
    const QRect viewport = text->viewport()->geometry();
    EXPECT_EQ(viewport.topLeft(), QPoint(14, 14)) << "insets top 14, left 14";
    EXPECT_EQ(viewport.bottom(), root->rect().bottom()) << "bottom 0";
    EXPECT_EQ(text->palette().color(QPalette::Base), SkinManager::defaultManager().colors().cellBackgroundColor());
    EXPECT_EQ(text->palette().color(QPalette::Text), SkinManager::defaultManager().colors().cellSubTitleColor());

    // The page takes its text once, when the view is made. The popover's presenter differs: its
    // visible text follows a later change.
    more->setDisplayText(QStringLiteral("Something else"));
    EXPECT_EQ(text->toPlainText(), kMarkup);
    EXPECT_EQ(more->displayTextView(), text) << "made once";
    // Shown, so that a resize reaches the subviews at once as on the screen.
    root->show();
    root->resize(600, 900);
    EXPECT_EQ(text->geometry(), root->rect()) << "grows with the view";
}

TEST_F(LongTextViewersTest, TextPresenter_OneLineIsFixedWidthAndOneLineHigh_ALongTextIsCappedAndScrolls)
{
    // Supplies the window that the height cap is compared with at the end of the test. Being
    // declared first, it is destroyed after the controllers.
    kit::test::Harness harness(kit::DeviceProfile::phone());
    kit::Ref<kit::ViewController> scene = kit::Storyboard::storyboardWithName(TextPresentViewController::StoryboardName)
                                              ->instantiateViewControllerWithIdentifier(TextPresentViewController::Identifier);
    auto oneLine = std::dynamic_pointer_cast<TextPresentViewController>(scene);
    ASSERT_NE(oneLine, nullptr);
    oneLine->setPresentedText(QStringLiteral("Slice 12"));
    oneLine->view();
    ASSERT_NE(oneLine->presentedTextView(), nullptr);
    // The reference height comes from a document with the same font and the same width of 250. One
    // letter is enough, as one line in one font has the same height whatever it says, and the
    // document's size includes its margin, which a bare font height would miss.
    QTextDocument single;
    single.setDefaultFont(oneLine->presentedTextView()->font());
    single.setPlainText(QStringLiteral("x"));
    single.setTextWidth(250);
    EXPECT_EQ(oneLine->preferredContentSize(), QSize(250, int(std::ceil(single.size().height()))));
    EXPECT_EQ(oneLine->presentedTextView()->toPlainText(), QStringLiteral("Slice 12"));
    EXPECT_EQ(oneLine->presentedTextView()->palette().color(QPalette::Text),
              SkinManager::defaultManager().colors().generalTextColor());

    // A change after the view is made reaches the text view but leaves the size alone, so the text
    // has to be set first if the popover is to fit it.
    oneLine->setPresentedText(kMarkup);
    EXPECT_EQ(oneLine->presentedTextView()->toPlainText(), kMarkup) << "plain text follows";
    EXPECT_EQ(oneLine->preferredContentSize().height(), int(std::ceil(single.size().height()))) << "not refitted";

    auto tall = std::make_shared<TextPresentViewController>();
    // At 15 points a line, 400 lines would need about 6000, so the available height decides the
    // result and not the text.
    tall->setPresentedText(QStringList(400, QStringLiteral("A line of a very long slice label")).join('\n'));
    tall->view();
    EXPECT_EQ(tall->preferredContentSize().width(), 250);
    EXPECT_EQ(tall->preferredContentSize().height(), TextPresentViewController::availableHeight());
    EXPECT_LT(tall->preferredContentSize().height(), harness.window().height());
}

TEST_F(LongTextViewersTest, TextPresenter_CappedHeight_Table)
{
    // Fractions round up, so 20.2 becomes 21 and the last line is not cut. Text taller than the
    // room gets the room (900 in 500 gives 500), and a negative text height or negative room gives
    // 0, never a negative size.
    struct Case
    {
        double text;
        int available;
        int expected;
    } cases[] = {{0, 500, 0}, {-4, 500, 0}, {20.2, 500, 21}, {500, 500, 500}, {900, 500, 500}, {30, -10, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(TextPresentViewController::cappedHeight(c.text, c.available), c.expected) << c.text << " in " << c.available;
}

TEST_F(LongTextViewersTest, Popup_RegisteredForLongText_TakesTheCellsValue_AndWantsItsMeasuredSizePlusSix)
{
    gridColumn(QStringLiteral("G1"), QStringLiteral("NOTE"), QStringLiteral("Long text"), 1);
    const Ref<ZLDIRow> r = row(1, {{QStringLiteral("NOTE"), kMarkup}});
    CellActionModel model;
    model.setDiCell(r->DIcellForDIcolumnID(QStringLiteral("NOTE")));
    model.setDiRow(r);
    model.setColumnType(QStringLiteral("Long text"));
    // The kind of popup is chosen from the model's column type. `made` keeps the ownership; the
    // cast below only gives a typed view of the same object.
    kit::Ref<PopupViewController> made = PopupViewController::popupWithModel(&model);
    auto *popup = dynamic_cast<PopupLongTextViewController *>(made.get());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->longText(), kMarkup);
    EXPECT_EQ(popup->anchorType(), unsigned(PopupAnchorAtOriginatingView));
    EXPECT_DOUBLE_EQ(popup->preferredAnimationDuration(), 0.4);
    ASSERT_TRUE(popup->preferredBackgroundColor().has_value());
    // A transparent colour is a stated preference and differs from an empty optional, which is why
    // has_value() is checked first.
    EXPECT_EQ(popup->preferredBackgroundColor()->alpha(), 0);

    popup->view()->show();
    popup->view()->resize(400, 300);
    ASSERT_NE(popup->popupView(), nullptr);
    ASSERT_NE(popup->popupView()->textLabel(), nullptr);
    EXPECT_EQ(popup->popupView()->textLabel()->text(), kMarkup);
    EXPECT_EQ(popup->popupView()->textLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(popup->popupView()->geometry(), popup->view()->rect());

    const QFontMetricsF metrics(SkinManager::defaultManager().fonts().popupSmallText().value_or(QFont()));
    // The box is the view less 30 on each side: 400 - 60 = 340 wide and 300 - 60 = 240 high. The
    // measured size is rounded up before the 6 is added, so the widest result for text that wraps
    // within the box is 340 + 6 = 346.
    const QRectF measured = metrics.boundingRect(QRectF(0, 0, 340, 240), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, kMarkup);
    const QSize expected(int(std::ceil(measured.width())) + 6, int(std::ceil(measured.height())) + 6);
    EXPECT_EQ(popup->sizeForTraitCollection({}), expected);
    EXPECT_EQ(popup->contentSize(), expected);
    EXPECT_LE(expected.width(), 346);
}

TEST_F(LongTextViewersTest, Popup_NotShownYet_MeasuresInTheWindowsBounds)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    // The view is never asked for, so there are no bounds of its own to measure in. Eighty words
    // wrap over several lines and bring the width close to the limit; a window 375 wide would
    // allow 375 - 60 + 6 = 321.
    PopupLongTextViewController popup(QStringList(80, QStringLiteral("word")).join(QLatin1Char(' ')));
    const QSize size = popup.sizeForTraitCollection({});
    EXPECT_LE(size.width(), harness.window().width() - 60 + 6) << "the box is the window less 30 pt a side";
}

TEST_F(LongTextViewersTest, Popup_ABoundsSmallerThanTheInsetMeasuresInAnEmptyBox)
{
    PopupLongTextViewController popup(QStringLiteral("Header title"));
    popup.view()->show();
    // Taking 60 from 40 would leave -20. The size must still be at least the added 6 each way, not
    // a negative one.
    popup.view()->resize(40, 40);
    const QSize size = popup.sizeForTraitCollection({});
    EXPECT_GE(size.width(), 6);
    EXPECT_GE(size.height(), 6);
}

TEST_F(LongTextViewersTest, Popup_ATapOnTheCardCancels_TheCardsCancelToo)
{
    auto counter = std::make_shared<CancelCounter>();
    PopupLongTextViewController popup(QStringLiteral("A chart header title too wide for its button"));
    popup.setDelegate(counter);
    popup.view()->resize(300, 200);
    ASSERT_NE(popup.popupView(), nullptr);
    // Two routes lead to the delegate: the card's own cancel and the action the card hands to its
    // controller. Checking the count after each shows that one cancel is reported once and not
    // twice.
    popup.popupView()->cancel();
    EXPECT_EQ(counter->cancels, 1);
    popup.popupViewSelectedPopupAction(popup.popupView(), PopupActionCancel);
    EXPECT_EQ(counter->cancels, 2);
}

TEST_F(LongTextViewersTest, Popup_OnAPage_IsClosedByATapAndByARotation)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet(), kit::Orientation::Portrait);
    auto page = std::make_shared<TabContainerViewController>();
    harness.setRootViewController(page);

    // The tap goes first because the rotation leaves the harness in landscape. Using one page for
    // both rounds also shows that it can present again after a popup has closed.
    for (const bool byRotation : {false, true}) {
        auto popup = std::make_shared<PopupLongTextViewController>(QStringLiteral("Handling: keep dry, stack at most three high"));
        popup->setDelegate(page.get());
        page->presentPopup(popup);
        ASSERT_TRUE(harness.flush());
        ASSERT_EQ(page->presentedViewController(), popup.get());
        if (byRotation)
            harness.rotate(kit::Orientation::Landscape);
        else
            ASSERT_TRUE(harness.tap(popup->popupView()));
        ASSERT_TRUE(harness.flush());
        EXPECT_EQ(page->presentedViewController(), nullptr) << (byRotation ? "rotation" : "tap");
    }
}

TEST_F(LongTextViewersTest, PresentLongText_AWhitePopoverUpOrDown_StaysAPopoverOnAPhone_AndATapOutsideClosesIt)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto page = std::make_shared<TabContainerViewController>();
    harness.setRootViewController(page);
    auto *source = new QWidget(page->view());
    source->setGeometry(40, 200, 120, 44);
    source->show();

    // The rectangle is in the source's coordinates: (10, 5) in a source placed at (40, 200) is the
    // point (50, 205) of the page's view.
    page->presentLongText(kMarkup, source, QRect(10, 5, 20, 20));
    EXPECT_EQ(page->presentedViewController(), nullptr) << "on the next turn of the main queue";
    ASSERT_TRUE(harness.flush());
    auto *presenter = dynamic_cast<TextPresentViewController *>(page->presentedViewController());
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->presentedText(), kMarkup);
    ASSERT_NE(presenter->presentedTextView(), nullptr);
    EXPECT_EQ(presenter->presentedTextView()->toPlainText(), kMarkup);
    kit::PopoverPresentationController *popover = harness.currentPopover();
    ASSERT_NE(popover, nullptr) << "a popover also in compact width";
    EXPECT_EQ(popover->sourceView(), source);
    EXPECT_EQ(popover->sourceRect(), QRect(10, 5, 20, 20));
    EXPECT_EQ(popover->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(popover->permittedArrowDirections(), unsigned(kit::PopoverArrowDirectionUp | kit::PopoverArrowDirectionDown));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("LongTextPopover-phone")));

    // Near the bottom left corner, far below the source, whose lower edge is at 200 + 44 = 244, so
    // that the tap misses the popover.
    ASSERT_TRUE(harness.tapAt(QPoint(5, harness.window().height() - 5)));
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(page->presentedViewController(), nullptr);
}

TEST_F(LongTextViewersTest, PresentLongText_AnEmptySourceRectLeavesTheWholeSourceView)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto page = std::make_shared<TabContainerViewController>();
    harness.setRootViewController(page);
    auto *source = new QWidget(page->view());
    source->setGeometry(40, 200, 120, 44);
    source->show();
    // A default QRect has no width or height and so names no spot inside the source; the source
    // view alone is left to anchor the popover.
    page->presentLongText(QStringLiteral("Slice"), source, QRect());
    ASSERT_TRUE(harness.flush());
    kit::PopoverPresentationController *popover = harness.currentPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->sourceRect().isEmpty());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("LongTextPopover-tablet")));
}
