// Popups over the report screen and its pages: where each anchor places them, the height cut,
// cancel and the tab pick, and when the presentation happens. Grabs go to the test grab folder.

#include "ReportTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Model/ZLViewExtensions.h"

#include "platform/kit/Application.h"
#include "platform/kit/Window.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

using namespace reporttest;

namespace {

// A popup whose size is a plain field, handed back unchanged for every trait collection. Tests set
// the size first and then see what the report screen or a page makes of it.
class SizedPopup : public PopupViewController
{
public:
    // The expected rectangles in the anchor test repeat 300 by 200 as literals, so a new default
    // here has to be carried over there.
    QSize size{300, 200};
    QString text = QStringLiteral("Popup");
    QSize sizeForTraitCollection(const kit::TraitCollection &) const override { return size; }
    void loadView() override
    {
        auto *root = new QWidget;
        // A plain child widget does not paint its palette's window colour by itself. Without this
        // the white set below would not show, and the report would be visible behind the label in
        // the grabs.
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, Qt::white);
        root->setPalette(palette);
        auto *layout = new QVBoxLayout(root);
        auto *label = new QLabel(text, root);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        setView(root);
    }
};

// Turns a point of the view into key window coordinates, going through global ones so the view
// need not be a direct child of the window. With no point given it yields the view's top left
// corner.
QPoint inWindow(QWidget *view, const QPoint &point = {})
{
    return kit::Application::shared().keyWindow()->mapFromGlobal(view->mapToGlobal(point));
}

} // namespace

class ReportPopupTest : public ReportScreenTest
{
protected:
    kit::Ref<SizedPopup> popup = std::make_shared<SizedPopup>();
    // Null until openThreeTabs() runs. The screen's view owns the widget, and QPointer goes back
    // to null by itself when that view deletes it.
    QPointer<QWidget> origin;

    // The report is stored before it is opened, and the origin is created after that because it is
    // a child of the opened screen's view. Its place and size, 50, 100 and 120 by 44, are repeated
    // as numbers in the anchor test.
    void openThreeTabs()
    {
        storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"),
                    {{QStringLiteral("Orders"), QStringLiteral("Grid")},
                     {QStringLiteral("Monthly"), QStringLiteral("Chart")},
                     {QStringLiteral("Lists"), QStringLiteral("ListCollection")}});
        open(QStringLiteral("SALES"));
        origin = new QWidget(screen->view());
        origin->setGeometry(50, 100, 120, 44);
        origin->show();
    }
};

TEST_F(ReportPopupTest, FrameByAnchor_OnTheReportScreenAndOnAPage)
{
    openThreeTabs();
    QWidget *screenView = screen->view();
    QWidget *pageView = page(0)->view();
    // The origin's rectangle in window coordinates, the space in which the expected frames are
    // given.
    const QRect originFrame(inWindow(screenView, QPoint(50, 100)), QSize(120, 44));
    const QSize window = kit::Application::shared().keyWindow()->size();
    // Integer division, as for the expected top frames below: a window 1025 wide puts the left
    // edge at 362.
    const QPoint centred((window.width() - 300) / 2, (window.height() - 200) / 2);

    // The screen and the page share a frame when centred but differ at an origin. The screen moves
    // the popup 5 right and 5 down from the origin where the page does not, and the strip along
    // the origin starts at the screen view's left edge but at the origin's own x for a page.
    // Without an origin that strip is a null rectangle.
    struct Case
    {
        unsigned anchor;
        bool withOrigin;
        QRect reportFrame;
        QRect pageFrame;
        unsigned animation;
    } cases[] = {
        {PopupAnchorCentered, true, QRect(centred, QSize(300, 200)), QRect(centred, QSize(300, 200)), PopupAnimationZoom},
        {PopupAnchorTop, true, QRect(inWindow(screenView, QPoint((screenView->width() - 300) / 2, 20)), QSize(300, 200)),
         QRect(inWindow(pageView, QPoint((pageView->width() - 300) / 2, 20)), QSize(300, 200)), PopupAnimationZoom},
        {PopupAnchorAtOriginatingView, true, QRect(originFrame.topLeft() + QPoint(5, 5), QSize(300, 200)),
         QRect(originFrame.topLeft(), QSize(300, 200)), PopupAnimationZoomFromStartPoint},
        {PopupAnchorAlongOriginatingView, true,
         QRect(inWindow(screenView).x(), originFrame.y(), screenView->width(), 44),
         QRect(originFrame.x(), originFrame.y(), pageView->width(), 44), PopupAnimationSlideFromRight},
        {PopupAnchorAlongOriginatingView, false, QRect(), QRect(), PopupAnimationSlideFromRight},
        // Anything above the known anchors is centred.
        {7, true, QRect(centred, QSize(300, 200)), QRect(centred, QSize(300, 200)), PopupAnimationZoom},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << (c.withOrigin ? " with origin" : " without"));
        popup->setAnchorType(c.anchor);
        // The popup is shared by the cases, so the null matters: it takes away the origin left by
        // the case before.
        popup->setOriginatingView(c.withOrigin ? origin.data() : nullptr);
        // Asking for a frame can write the content size as a side effect. The 1 by 1 marker shows
        // whether it did: along an origin it becomes the view's width by 44, and without an origin
        // it stays.
        popup->setContentSize(QSize(1, 1));
        EXPECT_EQ(screen->frameForPopupViewController(popup.get(), screen->traitCollection()), c.reportFrame);
        if (c.anchor == PopupAnchorAlongOriginatingView) {
            EXPECT_EQ(popup->contentSize(), c.withOrigin ? QSize(screenView->width(), 44) : QSize(1, 1));
        }
        // Set again so that the page's check cannot pass on a value the screen's call left behind.
        popup->setContentSize(QSize(1, 1));
        EXPECT_EQ(page(0)->frameForPopupViewController(popup.get(), page(0)->traitCollection()), c.pageFrame);
        if (c.anchor == PopupAnchorAlongOriginatingView) {
            EXPECT_EQ(popup->contentSize(), c.withOrigin ? QSize(pageView->width(), 44) : QSize(1, 1));
        }
        // The animation follows the anchor, not the origin: the strip slides from the right with
        // or without one.
        EXPECT_EQ(screen->animationTypeForPopup(popup.get()), c.animation);
        EXPECT_EQ(page(0)->animationTypeForPopup(popup.get()), c.animation);
    }
}

TEST_F(ReportPopupTest, TallPopup_IsCutToTheViewHeightLessForty_KeepingItsWidth)
{
    openThreeTabs();
    // Taller than the views under test, so the cut must apply. For a view 700 high the expected
    // height is 660, while the width stays 280.
    popup->size = QSize(280, 5000);
    // The anchor along the origin is left out because its height comes from the origin, not from
    // the popup's size.
    for (unsigned anchor : {PopupAnchorCentered, PopupAnchorTop, PopupAnchorAtOriginatingView}) {
        popup->setAnchorType(anchor);
        popup->setOriginatingView(origin);
        // The limit comes from the view of whichever controller is asked, so the screen and the
        // page are each measured against their own height.
        EXPECT_EQ(screen->frameForPopupViewController(popup.get(), {})->size(), QSize(280, screen->view()->height() - 40));
        EXPECT_EQ(page(0)->frameForPopupViewController(popup.get(), {})->size(), QSize(280, page(0)->view()->height() - 40));
    }
    // Exactly the limit is kept.
    popup->size = QSize(280, screen->view()->height() - 40);
    EXPECT_EQ(screen->frameForPopupViewController(popup.get(), {})->height(), screen->view()->height() - 40);
}

TEST_F(ReportPopupTest, PresentationAnswers_FollowThePopup_OthersGetTheSmallSquare)
{
    openThreeTabs();
    popup->setPreferredAnimationDuration(0.4);
    // No colour is an answer of its own: both delegates must pass it on as nullopt and not put a
    // default in its place.
    popup->setPreferredBackgroundColor(std::nullopt);
    // The casts give both controllers one pointer type, so the loop asks them the same questions
    // through the delegate interface.
    for (PopupViewPresentationControllerDelegate *delegate :
         {static_cast<PopupViewPresentationControllerDelegate *>(screen.get()),
          static_cast<PopupViewPresentationControllerDelegate *>(page(0))}) {
        EXPECT_DOUBLE_EQ(delegate->animationDurationForPopup(popup.get()), 0.4);
        EXPECT_EQ(delegate->backgroundColorForPopup(popup.get()), std::nullopt);
        PopupViewPresentationController other(std::make_shared<kit::ViewController>().get(), screen.get());
        EXPECT_EQ(delegate->popupViewPresentationControllerRectForPopupForTraitCollection(&other, {}), QRect(0, 0, 100, 100));
    }
    popup->setPreferredBackgroundColor(QColor(0, 0, 0, 77));
    EXPECT_EQ(screen->backgroundColorForPopup(popup.get()), QColor(0, 0, 0, 77));
}

TEST_F(ReportPopupTest, ReportScreenPresentsAtOnce_APageOnTheNextTurn)
{
    openThreeTabs();
    screen->presentPopup(popup);
    EXPECT_NE(popup->presentingViewController(), nullptr);
    // Stops the test here on null; otherwise two null pointers would compare equal in the next
    // check and hide the failure.
    ASSERT_NE(screen->popupTransitioningDelegate(), nullptr);
    EXPECT_EQ(popup->transitioningDelegate(), screen->popupTransitioningDelegate().get());
    EXPECT_EQ(popup->modalPresentationStyle(), kit::ModalPresentationStyle::Custom);
    harness.flush();
    // The first popup is dismissed before the page presents its own, so the second half starts
    // with nothing on screen.
    screen->popupViewControllerDidCancel(popup.get());
    harness.flush();

    // A fresh popup, so that the missing presenter checked below cannot be a leftover of the first
    // presentation.
    auto second = std::make_shared<SizedPopup>();
    page(0)->presentPopup(second);
    // Has to be read before the flush. The page has already set the transitioning delegate at this
    // point, but the presentation itself waits for the next turn.
    EXPECT_EQ(second->presentingViewController(), nullptr);
    EXPECT_NE(page(0)->popupTransitioningDelegate(), nullptr);
    EXPECT_EQ(second->transitioningDelegate(), page(0)->popupTransitioningDelegate().get());
    harness.flush();
    EXPECT_NE(second->presentingViewController(), nullptr);
    EXPECT_EQ(page(0)->popupTransitioningDelegate()->desiredFrame(),
              page(0)->frameForPopupViewController(second.get(), page(0)->traitCollection()));
}

TEST_F(ReportPopupTest, Cancel_DismissesAndClearsTheTransitioningDelegate)
{
    openThreeTabs();
    screen->presentPopup(popup);
    harness.flush();
    screen->popupViewControllerDidCancel(popup.get());
    harness.flush();
    EXPECT_EQ(popup->presentingViewController(), nullptr);
    EXPECT_EQ(screen->popupTransitioningDelegate(), nullptr);

    // The same popup is presented again, now by the page, which also shows that a cancel leaves it
    // fit for reuse.
    page(0)->presentPopup(popup);
    harness.flush();
    // The page presents during the flush. Without this check, a popup that never appeared would
    // pass the dismissal check below.
    ASSERT_NE(popup->presentingViewController(), nullptr);
    page(0)->popupViewControllerDidCancel(popup.get());
    harness.flush();
    EXPECT_EQ(popup->presentingViewController(), nullptr);
    EXPECT_EQ(page(0)->popupTransitioningDelegate(), nullptr);
}

TEST_F(ReportPopupTest, PlainTablePick_MovesToThePickedPageWithinBounds)
{
    openThreeTabs();
    // With three tabs the valid picks are 0 to 2. An empty list, 3 and -1 leave page 0 showing,
    // and of several results the first counts, so {1, 2} leads to page 1.
    struct Case
    {
        QList<int> results;
        int page;
    } cases[] = {{{2}, 2}, {{}, 0}, {{0}, 0}, {{3}, 0}, {{-1}, 0}, {{1, 2}, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "results " << c.results.size());
        // Starts each case from page 0, so a refused pick shows as no move. After the {2} case,
        // the empty list would otherwise find page 2 still showing.
        screen->moveToPage(0);
        harness.flush();
        screen->presentPopup(popup);
        harness.flush();
        screen->popupPlaneTableViewControllerDidSelectResultsArray(popup.get(), c.results);
        harness.flush();
        // The popup goes away for refused picks too, which is why it is presented anew in each
        // case.
        EXPECT_EQ(popup->presentingViewController(), nullptr);
        EXPECT_EQ(screen->popupTransitioningDelegate(), nullptr);
        EXPECT_EQ(shownPage(), c.page);
    }
}

TEST_F(ReportPopupTest, Grabs_TopAnchoredPopupOverTheReport)
{
    const std::pair<const char *, kit::DeviceProfile> profiles[] = {{"tablet", kit::DeviceProfile::tablet()},
                                                                    {"phone", kit::DeviceProfile::phone()}};
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"),
                {{QStringLiteral("Orders"), QStringLiteral("Grid")}, {QStringLiteral("Monthly"), QStringLiteral("Chart")}});
    for (const auto &[name, profile] : profiles) {
        // The profile is set before the report is opened, so the screen is built for that device.
        harness.setProfile(profile);
        open(QStringLiteral("SALES"));
        auto top = std::make_shared<SizedPopup>();
        top->size = QSize(280, 135);
        // Set before presenting, since loadView() copies the text into the label once.
        top->text = QStringLiteral("Orders\nMonthly");
        top->setAnchorType(PopupAnchorTop);
        top->setPreferredAnimationDuration(0.4);
        top->setPreferredBackgroundColor(SkinManager::defaultManager().colors().popupBackgroundColor());
        screen->presentPopup(top);
        harness.flush();
        // Runs past the 0.4 animation, so the grab shows the popup at rest.
        harness.advance(1.0);
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("top-%1").arg(QLatin1String(name))));
        screen->popupViewControllerDidCancel(top.get());
        harness.flush();
        // Lets the dismissal run out before the next profile is set.
        harness.advance(1.0);
    }
}
