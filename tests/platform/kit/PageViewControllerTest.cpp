// The scrolling pager: pages set by code with and without animation, swipes by drags, its
// scroll view and pan, and size and trait changes reaching the pages.

#include "platform/kit/Font.h"
#include "platform/kit/GestureRecognizer.h"
#include "tests/support/TestEnvironment.h"
#include "platform/kit/Label.h"
#include "platform/kit/PageViewController.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

using namespace kit;

namespace pager_test {

// A page that shows its name on a colour and notes what reaches it.
class Page : public ViewController
{
public:
    // Pages take the same log, so one list holds the order of events across all of them.
    Page(QString name, QColor colour, std::shared_ptr<QStringList> log) : m_colour(colour), m_log(std::move(log))
    {
        setTitle(std::move(name));
    }
    void viewDidLoad() override
    {
        view::setBackgroundColor(view(), m_colour);
        view()->resize(375, 667);
        label = new Label(title(), view());
        label->setTextAlignment(Qt::AlignCenter);
        QFont font = label->font();
        kit::setFontSize(font, 28);
        label->setFont(font);
        label->setGeometry(0, 300, 375, 60);
        // The mask works from the sizes set just before: 300 above and 307 below the label in a
        // view 667 high. The width follows the view, and a change in height goes to the two
        // margins.
        view::setAutoresizingMask(label, view::FlexibleWidth | view::FlexibleTopMargin | view::FlexibleBottomMargin);
    }
    void viewDidAppear(bool) override { m_log->append(title() + QStringLiteral(":appear")); }
    void viewDidDisappear(bool) override { m_log->append(title() + QStringLiteral(":disappear")); }
    void viewWillTransitionToSize(const QSize &size, TransitionCoordinator &coordinator) override
    {
        // The base gets the call first, so its own handling still happens; the page then only
        // notes the size it was told.
        ViewController::viewWillTransitionToSize(size, coordinator);
        sizes.push_back(size);
    }
    void willTransitionToTraitCollection(const TraitCollection &traits, TransitionCoordinator &coordinator) override
    {
        ViewController::willTransitionToTraitCollection(traits, coordinator);
        traitChanges.push_back(traits);
    }

    // A QPointer turns null when the label is deleted along with its view.
    QPointer<Label> label;
    std::vector<QSize> sizes;
    std::vector<TraitCollection> traitChanges;

private:
    QColor m_colour;
    std::shared_ptr<QStringList> m_log;
};

// Holds the pages and answers the pager as a report screen would: neighbours in order, no
// wrapping; and notes the turns.
class Pages : public PageViewControllerDataSource, public PageViewControllerDelegate
{
public:
    // These are owning references, so a page the pager has let go of is still there for a test to
    // read its view, sizes and parent.
    std::vector<Ref<Page>> pages;
    QStringList asked;
    struct Turn
    {
        bool finished;
        QString previous;
        bool completed;
    };
    std::vector<Turn> turns;

    // Compares by identity, not by title. A page that is not in the list gives -1, which both
    // neighbour methods must treat as having no neighbour.
    int indexOf(ViewController *page) const
    {
        for (int i = 0; i < int(pages.size()); ++i)
            if (pages[size_t(i)].get() == page)
                return i;
        return -1;
    }
    Ref<ViewController> viewControllerBeforeViewController(PageViewController *, ViewController *page) override
    {
        asked << QStringLiteral("before ") + page->title();
        const int i = indexOf(page);
        // The test i > 0 covers two cases at once: the first page, which has nothing before it,
        // and -1 for an unknown page.
        return i > 0 ? pages[size_t(i - 1)] : nullptr;
    }
    Ref<ViewController> viewControllerAfterViewController(PageViewController *, ViewController *page) override
    {
        asked << QStringLiteral("after ") + page->title();
        const int i = indexOf(page);
        // The check i >= 0 is needed here. For an unknown page i is -1, so i + 1 would be 0 and
        // the first page would be handed out as its neighbour.
        return i >= 0 && i + 1 < int(pages.size()) ? pages[size_t(i + 1)] : nullptr;
    }
    void didFinishAnimating(PageViewController *, bool finished, const std::vector<Ref<ViewController>> &previous,
                            bool completed) override
    {
        // Keeps the title of the first previous page only; an empty list is noted as a null
        // string, since front() must not be called on an empty vector.
        turns.push_back({finished, previous.empty() ? QString() : previous.front()->title(), completed});
    }
};

struct PagerFixture : ::testing::Test
{
    explicit PagerFixture(AnimationClock::Mode mode = AnimationClock::Mode::Instant) : harness(DeviceProfile::phone(), Orientation::Portrait, mode) {}

    // Declared first, so it is built before the members below and destroyed after them: the
    // fixture's own references to pager and pages go while the harness still stands.
    test::Harness harness;
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    // The fixture holds the owning reference to the data source and delegate, which lets a test
    // end their life with a reset.
    Ref<Pages> source = std::make_shared<Pages>();
    Ref<PageViewController> pager = std::make_shared<PageViewController>();

    // The first page is set before the pager becomes the root, so the pager has a page by the time
    // it appears. The log is cleared last, which drops what that start produced and lets each test
    // begin with an empty list.
    void SetUp() override
    {
        // The loop below reads one colour per page, so this array must have at least as many
        // entries as there are pages.
        const QColor colours[] = {QColor(230, 80, 70), QColor(70, 160, 90), QColor(60, 110, 220)};
        for (int i = 0; i < 3; ++i)
            source->pages.push_back(std::make_shared<Page>(QStringLiteral("Page %1").arg(i + 1), colours[i], log));
        pager->setDataSource(source);
        pager->setDelegate(source);
        pager->setViewControllers({source->pages[0]}, PageViewController::NavigationDirection::Forward, false);
        harness.setRootViewController(pager);
        log->clear();
    }
    QString shown() const { return pager->viewControllers().empty() ? QString() : pager->viewControllers().front()->title(); }
    // Where a page's view stands in the window (its left edge), or nothing when it is not in the pager.
    std::optional<int> leftOf(int page) const
    {
        // Asks for the view only if it is loaded; view() could load it and so change what the test
        // is looking at.
        QWidget *pageView = source->pages[size_t(page)]->viewIfLoaded();
        // The ancestor check must come before mapTo, which Qt allows only towards a parent of the
        // widget.
        if (!pageView || !pageView->isVisible() || !pager->view()->isAncestorOf(pageView))
            return std::nullopt;
        // Measured from the pager's left edge, so a page pushed 150 to the left gives -150 and one
        // waiting beyond the right edge gives 375 on a phone in portrait.
        return pageView->mapTo(pager->view(), QPoint(0, 0)).x();
    }
    // A drag across the middle of the pager, from x `from` to x `to`.
    void drag(int from, int to, double seconds = 0.3, bool release = true)
    {
        // The height stays at 400, which makes the drag purely sideways. With release false the
        // finger stays down until the test calls releasePan().
        harness.pan(QPoint(from, 400), QPoint(to, 400), seconds, 10, release);
    }
};

struct SteppedPagerFixture : PagerFixture
{
    // Time moves in steps here, so a test can stop halfway through a slide with advance() and look
    // at where the pages are.
    SteppedPagerFixture() : PagerFixture(AnimationClock::Mode::Stepped) {}
};

} // namespace pager_test

using namespace pager_test;

TEST_F(PagerFixture, FirstPage_FillsThePagerWithoutAskingForNeighbours)
{
    EXPECT_EQ(shown(), QStringLiteral("Page 1"));
    EXPECT_EQ(leftOf(0), 0);
    EXPECT_EQ(source->pages[0]->view()->size(), pager->view()->size());
    EXPECT_EQ(leftOf(1), std::nullopt);
    // Neighbours are asked for when a drag needs them, not when a page is set.
    EXPECT_TRUE(source->asked.isEmpty());
    EXPECT_EQ(source->pages[0]->parentViewController(), pager.get());
    EXPECT_EQ(source->pages[0]->appearance(), ViewController::Appearance::Appeared);
}

TEST_F(PagerFixture, ScrollView_IsTheFirstSubviewAndItsPanTurnsThePages)
{
    ScrollView *scroll = pager->scrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->parentWidget(), pager->view());
    // value(0) gives null for an empty list, so a pager without children fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(pager->view()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).value(0), scroll);
    const auto recognizers = pager->gestureRecognizers();
    ASSERT_EQ(recognizers.size(), 1u);
    EXPECT_EQ(recognizers.front().get(), scroll->panGestureRecognizer());

    // A page that pans content of its own turns the pager's pan off for a while.
    scroll->panGestureRecognizer()->setEnabled(false);
    // The same drag is made twice, and only the state of the pan differs, so the page turning the
    // second time shows that this recognizer is what drives the pager.
    drag(300, 50);
    EXPECT_EQ(shown(), QStringLiteral("Page 1"));
    scroll->panGestureRecognizer()->setEnabled(true);
    drag(300, 50);
    EXPECT_EQ(shown(), QStringLiteral("Page 2"));
}

TEST_F(PagerFixture, SwipeLeft_TurnsToTheNextPageAndTellsTheDelegate)
{
    drag(300, 50);
    EXPECT_EQ(shown(), QStringLiteral("Page 2"));
    // One drag asks for both neighbours, the one before first, whichever way the finger goes. The
    // first page has none before it and the source answers null.
    EXPECT_EQ(source->asked, (QStringList{QStringLiteral("before Page 1"), QStringLiteral("after Page 1")}));
    ASSERT_EQ(source->turns.size(), 1u);
    EXPECT_TRUE(source->turns[0].finished);
    EXPECT_EQ(source->turns[0].previous, QStringLiteral("Page 1"));
    EXPECT_TRUE(source->turns[0].completed);
    EXPECT_EQ(leftOf(1), 0);
    EXPECT_EQ(leftOf(0), std::nullopt);
    // The page left behind is no longer a child of the pager, and it logs its disappearance before
    // the new page logs its appearance.
    EXPECT_EQ(source->pages[0]->parentViewController(), nullptr);
    EXPECT_EQ(*log, (QStringList{QStringLiteral("Page 1:disappear"), QStringLiteral("Page 2:appear")}));

    drag(300, 50);
    EXPECT_EQ(shown(), QStringLiteral("Page 3"));
    drag(50, 300);
    EXPECT_EQ(shown(), QStringLiteral("Page 2"));
    EXPECT_EQ(source->turns.size(), 3u);
}

TEST_F(PagerFixture, SwipeBeyondTheEnds_ChangesNothing)
{
    drag(50, 300);
    EXPECT_EQ(shown(), QStringLiteral("Page 1"));
    EXPECT_EQ(leftOf(0), 0);
    // Nothing moved, so no turn is reported.
    EXPECT_TRUE(source->turns.empty());
    // Goes to the last page by code, so the second half of the test tries the other end. The empty
    // turns list at the end also shows that a page set by code is not reported as a turn.
    pager->setViewControllers({source->pages[2]}, PageViewController::NavigationDirection::Forward, false);
    harness.flush();
    drag(300, 50);
    EXPECT_EQ(shown(), QStringLiteral("Page 3"));
    EXPECT_EQ(leftOf(2), 0);
    EXPECT_TRUE(source->turns.empty());
}

TEST_F(PagerFixture, ShortSlowDrag_GoesBackAndReportsAnUncompletedTurn)
{
    // 80 across in a second is about a fifth of the 375 wide page and slow, so the page slides
    // back. The delegate still hears of it, with completed false, while neither page logs an
    // appearance or disappearance.
    drag(300, 220, 1.0);
    EXPECT_EQ(shown(), QStringLiteral("Page 1"));
    EXPECT_EQ(leftOf(0), 0);
    ASSERT_EQ(source->turns.size(), 1u);
    EXPECT_EQ(source->turns[0].previous, QStringLiteral("Page 1"));
    EXPECT_FALSE(source->turns[0].completed);
    EXPECT_TRUE(log->isEmpty());
}

// 60 in 0.1 seconds averages 600 a second. The distance is shorter than in the slow drag that goes
// back, 80 at 80 a second, yet this one turns the page.
TEST_F(PagerFixture, ShortQuickFlick_TurnsThePage)
{
    // Let go where the last move ended, as a mouse is: the flick's speed decides.
    drag(300, 240, 0.1);
    EXPECT_EQ(shown(), QStringLiteral("Page 2"));
    ASSERT_EQ(source->turns.size(), 1u);
    EXPECT_TRUE(source->turns[0].completed);
}

TEST_F(PagerFixture, VerticalDrag_LeavesThePageAndReachesAListOnIt)
{
    auto *table = new TableView(TableView::Style::Plain, source->pages[0]->view());
    struct Rows : TableViewDataSource
    {
        int numberOfRowsInSection(TableView *, int) override { return 100; }
        TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) override
        {
            auto *cell = table->dequeueReusableCell(QStringLiteral("row"), indexPath);
            cell->textLabel()->setText(QStringLiteral("Row %1").arg(indexPath.row));
            return cell;
        }
    };
    // Held in a local for the whole test, so the rows stay alive whether or not the table keeps a
    // reference.
    auto rows = std::make_shared<Rows>();
    // The cell class must be registered under the same name that cellForRowAtIndexPath dequeues,
    // and before reloadData asks for cells.
    table->registerCellClass(QStringLiteral("row"), [] { return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row")); });
    table->setDataSource(rows);
    table->setGeometry(0, 60, 375, 600);
    // The page is already on screen, and Qt does not show a child added to a visible parent until
    // it is told to.
    table->show();
    table->reloadData();
    harness.flush();

    drag(200, 200, 0.3, false);
    harness.pan(QPoint(200, 500), QPoint(200, 200));
    // The finger moves up by 300, so the list scrolls down, while the pager's own offset stays at
    // 0 and its page does not change.
    EXPECT_GT(table->contentOffset().y(), 100);
    EXPECT_EQ(shown(), QStringLiteral("Page 1"));
    EXPECT_EQ(pager->scrollView()->contentOffset().x(), 0);

    // Sideways over the list, the pager turns.
    harness.pan(QPoint(300, 400), QPoint(50, 400));
    EXPECT_EQ(shown(), QStringLiteral("Page 2"));
}

TEST_F(PagerFixture, ScrollViewDelegate_HearsTheDragsAndMayStopThem)
{
    struct Watcher : ScrollViewDelegate
    {
        int began = 0;
        bool allow = true;
        void scrollViewWillBeginDragging(ScrollView *scroll) override
        {
            ++began;
            // The switch is set from inside the call that announces the drag, so with allow false
            // it stops that very drag before a page turns.
            scroll->setScrollEnabled(allow);
        }
    };
    auto watcher = std::make_shared<Watcher>();
    pager->scrollView()->setDelegate(watcher);
    drag(300, 50);
    EXPECT_EQ(watcher->began, 1);
    EXPECT_EQ(shown(), QStringLiteral("Page 2"));
    watcher->allow = false;
    drag(300, 50);
    // The second drag is counted although it is refused: the delegate is told first and decides
    // then.
    EXPECT_EQ(watcher->began, 2);
    EXPECT_EQ(shown(), QStringLiteral("Page 2"));
    EXPECT_EQ(leftOf(1), 0);
}

TEST_F(PagerFixture, DataSourceGone_SwipesDoNothing)
{
    // This drops the source and with it the list of pages; the shown page lives on because the
    // pager holds it. leftOf() reads through source and cannot be used from here on, so the scroll
    // offset is checked instead.
    source.reset();
    drag(300, 50);
    EXPECT_EQ(pager->viewControllers().size(), 1u);
    EXPECT_EQ(pager->scrollView()->contentOffset().x(), 0);
}

TEST_F(PagerFixture, SetViewControllers_WithNothing_EmptiesThePager)
{
    // An optional tells a completion that has not run from one that ran with false.
    std::optional<bool> finished;
    pager->setViewControllers({}, PageViewController::NavigationDirection::Forward, true, [&](bool f) { finished = f; });
    EXPECT_TRUE(pager->viewControllers().empty());
    EXPECT_TRUE(pager->childViewControllers().empty());
    EXPECT_EQ(leftOf(0), std::nullopt);
    EXPECT_EQ(*log, (QStringList{QStringLiteral("Page 1:disappear")}));
    // The pages go at once, even with animation asked for, but the completion waits for the event
    // loop and is not called from inside the setter.
    EXPECT_FALSE(finished.has_value());
    harness.flush();
    EXPECT_EQ(finished, true);
    // Nothing to swipe from.
    drag(300, 50);
    EXPECT_TRUE(pager->viewControllers().empty());
    EXPECT_TRUE(source->asked.isEmpty());
    pager->setViewControllers({source->pages[1]}, PageViewController::NavigationDirection::Forward, true);
    harness.flush();
    EXPECT_EQ(shown(), QStringLiteral("Page 2"));
    EXPECT_EQ(leftOf(1), 0);
}

TEST_F(SteppedPagerFixture, SetDuringAUserDrag_EndsTheSwipeAndShowsTheNewPage)
{
    drag(300, 150, 0.5, false);
    // The rest of the test means something only if the drag has already brought the second page
    // into view.
    ASSERT_TRUE(leftOf(1).has_value());
    std::optional<bool> finished;
    pager->setViewControllers({source->pages[2]}, PageViewController::NavigationDirection::Forward, false, [&](bool f) { finished = f; });
    EXPECT_EQ(shown(), QStringLiteral("Page 3"));
    EXPECT_EQ(leftOf(2), 0);
    EXPECT_EQ(leftOf(1), std::nullopt);
    EXPECT_EQ(leftOf(0), std::nullopt);
    // The finger lifts after the swipe was ended by the set. This late release must not turn a
    // page or bring the old ones back.
    harness.releasePan();
    harness.advance(0.5);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(shown(), QStringLiteral("Page 3"));
    EXPECT_EQ(leftOf(2), 0);
    // The neighbour that the swipe brought in must be gone as a child too, not just out of sight.
    EXPECT_EQ(pager->childViewControllers().size(), 1u);
    // The swipe had shown a neighbour; it ended where it began.
    ASSERT_EQ(source->turns.size(), 1u);
    EXPECT_FALSE(source->turns[0].completed);
}

TEST_F(PagerFixture, SetViewControllers_NotAnimated_ShowsAtOnceAndCompletesOnALaterTurn)
{
    std::optional<bool> finished;
    pager->setViewControllers({source->pages[2]}, PageViewController::NavigationDirection::Reverse, false, [&](bool f) { finished = f; });
    EXPECT_EQ(shown(), QStringLiteral("Page 3"));
    EXPECT_EQ(leftOf(2), 0);
    EXPECT_EQ(leftOf(0), std::nullopt);
    EXPECT_FALSE(finished.has_value());
    harness.flush();
    EXPECT_EQ(finished, true);
    EXPECT_EQ(*log, (QStringList{QStringLiteral("Page 1:disappear"), QStringLiteral("Page 3:appear")}));
    // Turns are reported to the delegate for swipes; a set by code has its completion instead.
    EXPECT_TRUE(source->turns.empty());
}

struct SlideCase
{
    const char *name;
    // Both are indexes into the source's pages, counted from 0.
    int from;
    int to;
    PageViewController::NavigationDirection direction;
    int sideOfNewPage; // -1 comes in from the left, +1 from the right
};

// Test lines name a case by its name.
void PrintTo(const SlideCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// The stepped fixture already derives from ::testing::Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class SlideTest : public SteppedPagerFixture, public ::testing::WithParamInterface<SlideCase>
{
};

TEST_P(SlideTest, AnimatedSet_SlidesInFromItsSideAndFinishes)
{
    const SlideCase c = GetParam();
    pager->setViewControllers({source->pages[size_t(c.from)]}, PageViewController::NavigationDirection::Forward, false);
    // Lets the starting set finish, and the log is then cleared, so the events of getting to the
    // first page do not mix with those of the slide.
    harness.advance(0.1);
    log->clear();
    std::optional<bool> finished;
    pager->setViewControllers({source->pages[size_t(c.to)]}, c.direction, true, [&](bool f) { finished = f; });
    // The pager names the new page as its current one from the moment of the set, not from the end
    // of the slide.
    EXPECT_EQ(shown(), source->pages[size_t(c.to)]->title());
    harness.advance(0.15);
    const std::optional<int> newLeft = leftOf(c.to), oldLeft = leftOf(c.from);
    ASSERT_TRUE(newLeft && oldLeft);
    // Multiplying by the side makes one check serve both directions: a page coming from the left
    // at -200 with side -1 gives 200, which is above 0.
    EXPECT_GT(*newLeft * c.sideOfNewPage, 0);
    EXPECT_LT(std::abs(*newLeft), 375);
    // The two pages move together, one page width apart. With the old page at -100 and side 1, the
    // new one stands at 275, and 275 + 100 is 375.
    EXPECT_EQ(*newLeft - *oldLeft, c.sideOfNewPage * 375);
    EXPECT_FALSE(finished.has_value());
    harness.advance(0.3);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(leftOf(c.to), 0);
    EXPECT_EQ(leftOf(c.from), std::nullopt);
    EXPECT_EQ(*log, (QStringList{source->pages[size_t(c.from)]->title() + QStringLiteral(":disappear"),
                                 source->pages[size_t(c.to)]->title() + QStringLiteral(":appear")}));
}

// The lambda uses the case name as the end of the test name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Directions, SlideTest,
                         ::testing::Values(SlideCase{"Forward", 0, 1, PageViewController::NavigationDirection::Forward, 1},
                                           SlideCase{"Reverse", 2, 0, PageViewController::NavigationDirection::Reverse, -1},
                                           // The direction, not the order of the pages, decides the side.
                                           SlideCase{"ReverseToALaterPage", 0, 2, PageViewController::NavigationDirection::Reverse, -1}),
                         [](const ::testing::TestParamInfo<SlideCase> &info) { return std::string(info.param.name); });

TEST_F(SteppedPagerFixture, SecondSetDuringASlide_CutsTheFirstShortUnfinished)
{
    std::optional<bool> first, second;
    pager->setViewControllers({source->pages[1]}, PageViewController::NavigationDirection::Forward, true, [&](bool f) { first = f; });
    harness.advance(0.1);
    pager->setViewControllers({source->pages[2]}, PageViewController::NavigationDirection::Forward, true, [&](bool f) { second = f; });
    // A very short step: long enough for the first completion to arrive with false, too short for
    // the second slide to end.
    harness.advance(0.01);
    EXPECT_EQ(first, false);
    EXPECT_FALSE(second.has_value());
    harness.advance(0.4);
    EXPECT_EQ(second, true);
    EXPECT_EQ(shown(), QStringLiteral("Page 3"));
    EXPECT_EQ(leftOf(2), 0);
    EXPECT_EQ(leftOf(1), std::nullopt);
    EXPECT_EQ(leftOf(0), std::nullopt);
    // Three pages took part in the two slides. The page that was still coming in when the second
    // set arrived must not be left behind as a child.
    EXPECT_EQ(pager->childViewControllers().size(), 1u);
}

TEST_F(SteppedPagerFixture, DragDuringASlide_IsNotTaken)
{
    std::optional<bool> finished;
    pager->setViewControllers({source->pages[1]}, PageViewController::NavigationDirection::Forward, true, [&](bool f) { finished = f; });
    harness.advance(0.05);
    // A drag to the right would normally ask for the neighbours. The empty asked list below shows
    // that it never got that far, and the slide ends as if undisturbed.
    drag(50, 300, 0.1);
    harness.advance(0.5);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(shown(), QStringLiteral("Page 2"));
    EXPECT_EQ(leftOf(1), 0);
    EXPECT_TRUE(source->asked.isEmpty());
}

TEST_F(SteppedPagerFixture, PagerGoneDuringASlide_TheCompletionStillRunsOnce)
{
    int runs = 0;
    // Starts as true, so the false checked at the end can only have come from the completion.
    bool finished = true;
    pager->setViewControllers({source->pages[1]}, PageViewController::NavigationDirection::Forward, true, [&](bool f) {
        ++runs;
        finished = f;
    });
    harness.advance(0.1);
    harness.setRootViewController(std::make_shared<ViewController>());
    // The harness and the fixture each hold the pager, so both have to let go before it can be
    // destroyed in the middle of the slide.
    pager.reset();
    harness.advance(0.5);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(finished);
}

TEST_F(SteppedPagerFixture, SwipeInSteps_FollowsTheFingerThenSettlesOnThePage)
{
    drag(300, 150, 0.5, false);
    ASSERT_TRUE(leftOf(0) && leftOf(1));
    // The finger moved 150 to the left, so the first page stands at -150 and the second at 375 -
    // 150 = 225.
    EXPECT_EQ(*leftOf(0), -150);
    EXPECT_EQ(*leftOf(1), 225);
    harness.releasePan();
    harness.advance(0.5);
    EXPECT_EQ(shown(), QStringLiteral("Page 2"));
    EXPECT_EQ(leftOf(1), 0);
    ASSERT_EQ(source->turns.size(), 1u);
    // The turn completes although 150 is less than half of the 375 wide page.
    EXPECT_TRUE(source->turns[0].completed);
}

TEST_F(PagerFixture, SizeAndTraitChanges_ReachTheShownPageAndItFillsThePager)
{
    harness.rotate(Orientation::Landscape, false);
    ASSERT_FALSE(source->pages[0]->sizes.empty());
    EXPECT_EQ(source->pages[0]->sizes.back(), QSize(667, 375));
    EXPECT_EQ(source->pages[0]->view()->size(), QSize(667, 375));
    // The second page has not been shown yet, and the pager passes size changes on to the page it
    // shows, not to those its source could offer.
    EXPECT_TRUE(source->pages[1]->sizes.empty());

    harness.setProfile(DeviceProfile::tablet());
    ASSERT_FALSE(source->pages[0]->traitChanges.empty());
    EXPECT_EQ(source->pages[0]->traitChanges.back().userInterfaceIdiom, UserInterfaceIdiom::Pad);
    EXPECT_EQ(source->pages[0]->view()->size(), pager->view()->size());
    drag(600, 100);
    EXPECT_EQ(shown(), QStringLiteral("Page 2"));
    // A page sizes its view to 375 by 667 when it loads, so a match with the tablet's pager shows
    // that the pager resized it on the way in.
    EXPECT_EQ(source->pages[1]->view()->size(), pager->view()->size());
    EXPECT_EQ(leftOf(1), 0);
}

// A pager that, like the report screen's, also tells the pages it has handed out but does not
// show: what a subclass adds to the base's forwarding.
TEST_F(PagerFixture, Subclass_ForwardsSizeChangesToItsOtherPagesAfterTheBase)
{
    class RememberingPager : public PageViewController
    {
    public:
        std::vector<Ref<ViewController>> loaded;
        void viewWillTransitionToSize(const QSize &size, TransitionCoordinator &coordinator) override
        {
            // The shown page hears of the change through the base. The loop then skips pages that
            // are being shown, or the first page would be told twice and hold two sizes instead of
            // one.
            PageViewController::viewWillTransitionToSize(size, coordinator);
            for (const auto &page : loaded)
                if (std::find(viewControllers().begin(), viewControllers().end(), page) == viewControllers().end())
                    page->viewWillTransitionToSize(size, coordinator);
        }
    };
    auto remembering = std::make_shared<RememberingPager>();
    remembering->loaded = {source->pages[0], source->pages[1]};
    remembering->setViewControllers({source->pages[0]}, PageViewController::NavigationDirection::Forward, false);
    harness.setRootViewController(remembering);
    harness.rotate(Orientation::Landscape, false);
    EXPECT_EQ(source->pages[0]->sizes.size(), 1u);
    EXPECT_EQ(source->pages[1]->sizes.size(), 1u);
    // The third page is neither shown nor in the loaded list, so nobody tells it.
    EXPECT_TRUE(source->pages[2]->sizes.empty());
}

TEST_F(SteppedPagerFixture, Grab_ThreePagesMidSwipe)
{
    // Turns to the middle page first, so that the swipe being grabbed has a neighbour on both
    // sides. The second drag leaves page 2 at -120 and page 3 at 255.
    drag(300, 50, 0.3);
    harness.advance(0.5);
    ASSERT_EQ(shown(), QStringLiteral("Page 2"));
    drag(300, 180, 0.5, false);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("pager-mid-swipe")));
    // Ends the open drag and lets the pages settle, so the fixture is not taken down with a finger
    // still on the pager.
    harness.releasePan();
    harness.advance(0.5);
}

namespace pager_test {

// A pager that, as a report screen's does, makes itself its scroll view's delegate when it
// loads and lets the shown page say whether a swipe may begin.
class ReportPager : public PageViewController, public ScrollViewDelegate
{
public:
    int dragsAsked = 0;
    void viewDidLoad() override
    {
        // The base goes first, so that anything it adds while loading is there for the search
        // below.
        PageViewController::viewDidLoad();
        // Looks at direct children only, which keeps a scroll view inside a page from being taken
        // for the pager's. The pager passes itself as a plain pointer; an owning one would be a
        // reference to itself and keep it alive for good.
        for (QWidget *child : view()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (auto *scroll = dynamic_cast<ScrollView *>(child))
                scroll->setDelegate(static_cast<ScrollViewDelegate *>(this));
    }
    void scrollViewWillBeginDragging(ScrollView *scroll) override
    {
        ++dragsAsked;
        scroll->setScrollEnabled(true);
    }
};

// Searches depth first and tests the view itself before its children, so the outermost scroll view
// on a branch is found ahead of those inside it. Returns null when there is none; the view passed
// in must not be null.
ScrollView *firstScrollView(QWidget *view)
{
    if (auto *scroll = dynamic_cast<ScrollView *>(view))
        return scroll;
    for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (ScrollView *found = firstScrollView(child))
            return found;
    return nullptr;
}

// A screen that embeds the pager through a segue and is its data source and delegate, given
// as itself.
class HostScreen : public ViewController, public PageViewControllerDataSource, public PageViewControllerDelegate
{
public:
    // The host owns the pager, and the pager is given the host as a plain pointer, so the two do
    // not keep each other alive.
    Ref<ReportPager> pager;
    QPointer<ScrollView> pagerScroll;
    std::vector<Ref<Page>> pages;
    std::vector<bool> turns;
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();

    void prepareForSegue(StoryboardSegue &segue, const QVariant &) override
    {
        if (segue.identifier() != QStringLiteral("pageControllerSegue"))
            return;
        // The scene behind this segue must be a ReportPager: the cast gives null for another
        // class, and the next line already uses the result.
        pager = std::dynamic_pointer_cast<ReportPager>(segue.destinationRef());
        pager->setDataSource(this);
        pager->setDelegate(this);
    }
    void viewDidLoad() override
    {
        // Relies on prepareForSegue having run, since that is where pager is set. An embed segue
        // therefore has to be prepared before the host's viewDidLoad.
        pagerScroll = firstScrollView(pager->view());
        for (int i = 0; i < 3; ++i)
            pages.push_back(std::make_shared<Page>(QStringLiteral("Tab %1").arg(i + 1), QColor(200, 200, 40 * i), log));
        pager->setViewControllers({pages[0]}, PageViewController::NavigationDirection::Forward, false);
    }
    int indexOf(ViewController *page) const
    {
        for (int i = 0; i < int(pages.size()); ++i)
            if (pages[size_t(i)].get() == page)
                return i;
        return -1;
    }
    Ref<ViewController> viewControllerBeforeViewController(PageViewController *, ViewController *page) override
    {
        const int i = indexOf(page);
        return i > 0 ? pages[size_t(i - 1)] : nullptr;
    }
    Ref<ViewController> viewControllerAfterViewController(PageViewController *, ViewController *page) override
    {
        const int i = indexOf(page);
        return i >= 0 && i + 1 < int(pages.size()) ? pages[size_t(i + 1)] : nullptr;
    }
    void didFinishAnimating(PageViewController *, bool, const std::vector<Ref<ViewController>> &, bool completed) override
    {
        // Only the completed flag is kept, so a swipe that goes back adds a false rather than
        // nothing.
        turns.push_back(completed);
    }
};

} // namespace pager_test

TEST(PagerEmbedTest, EmbeddedBySegue_ItsScrollViewIsFoundAndSwipesReachTheHost)
{
    const QString board = QStringLiteral("PagerEmbedTest");
    SceneSpec host;
    host.identifier = QStringLiteral("Host");
    host.create = [] { return std::make_shared<HostScreen>(); };
    host.buildView = [](ViewController &controller) {
        auto *root = new QWidget;
        root->resize(375, 667);
        auto *container = new QWidget(root);
        // The embed segue finds its container by this object name, so it must match containerView
        // below.
        container->setObjectName(QStringLiteral("pagerContainer"));
        // Leaves 64 free at the top: 667 - 64 = 603, the height the embedded page is checked
        // against later.
        container->setGeometry(0, 64, 375, 603);
        view::setAutoresizingMask(container, view::FlexibleWidth | view::FlexibleHeight);
        controller.setView(root);
    };
    Storyboard::registerScene(board, host);
    Storyboard::registerScene(board, {QStringLiteral("Pager"), [] { return std::make_shared<ReportPager>(); }, {}, {}});
    SegueSpec embed;
    // prepareForSegue compares against this identifier; with a different one the host would never
    // receive its pager.
    embed.identifier = QStringLiteral("pageControllerSegue");
    embed.destination = QStringLiteral("Pager");
    embed.kind = SegueKind::Embed;
    embed.containerView = QStringLiteral("pagerContainer");
    Storyboard::registerSegue(board, QStringLiteral("Host"), embed);
    {
        // The inner block makes the harness and the screen go before the storyboard is
        // unregistered.
        test::Harness harness;
        auto screen = std::dynamic_pointer_cast<HostScreen>(
            Storyboard::storyboardWithName(board)->instantiateViewControllerWithIdentifier(QStringLiteral("Host")));
        ASSERT_NE(screen, nullptr);
        harness.setRootViewController(screen);
        ASSERT_NE(screen->pager, nullptr);
        EXPECT_EQ(screen->pagerScroll.data(), screen->pager->scrollView());
        // The page was built 667 high, so 603 shows that it was fitted to the container and not
        // left at its own size.
        EXPECT_EQ(screen->pages[0]->view()->size(), QSize(375, 603));
        EXPECT_EQ(screen->pages[0]->appearance(), ViewController::Appearance::Appeared);

        harness.pan(QPoint(300, 400), QPoint(50, 400));
        EXPECT_EQ(screen->pager->dragsAsked, 1);
        EXPECT_EQ(screen->pager->viewControllers().front(), screen->pages[1]);
        EXPECT_EQ(screen->turns, (std::vector<bool>{true}));
        // 50 in a whole second is too little and too slow to turn the page, so the host hears
        // false and the second page stays.
        harness.pan(QPoint(300, 400), QPoint(250, 400), 1.0);
        EXPECT_EQ(screen->turns, (std::vector<bool>{true, false}));
        EXPECT_EQ(screen->pager->viewControllers().front(), screen->pages[1]);

        // The host goes: the pager's data source and delegate go with it.
        WeakRef<ReportPager> pager = screen->pager;
        harness.setRootViewController(std::make_shared<ViewController>());
        screen.reset();
        harness.flush();
        EXPECT_TRUE(pager.expired());
    }
    Storyboard::unregisterStoryboard(board);
}

namespace pager_test {

// Lives in the same namespace as its PrintTo, which is how the test library finds that function
// through the argument's type.
struct PagingCase
{
    const char *name;
    int from;         // the drag across the second page, in x
    int to;
    double seconds;
    // Counted from 0; each case starts on page 1, so 1 means the drag changed nothing.
    int restingPage;
};

// Test lines name a case by its name.
void PrintTo(const PagingCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PagingScrollViewTest : public ::testing::TestWithParam<PagingCase>
{
};

} // namespace pager_test

TEST_P(PagingScrollViewTest, Release_RestsOnAWholePage)
{
    const PagingCase c = GetParam();
    test::Harness harness;
    auto screen = std::make_shared<ViewController>();
    harness.setRootViewController(screen);
    auto *scroll = new ScrollView(screen->view());
    scroll->setGeometry(screen->view()->rect());
    // Four pages side by side, 1500 wide, so resting on page 2 is not merely the result of
    // reaching the end of the content.
    scroll->setContentSize(QSize(375 * 4, 667));
    scroll->setBounces(false);
    scroll->setPagingEnabled(true);
    scroll->show();
    // Starting on the second page leaves room to turn both ways.
    scroll->setContentOffset(QPoint(375, 0));
    harness.pan(QPoint(c.from, 300), QPoint(c.to, 300), c.seconds, 10);
    EXPECT_EQ(scroll->contentOffset(), QPoint(375 * c.restingPage, 0));
}

// Half a page is 187.5. Slowly, 100 falls short and goes back, while 220 moves the offset from 375
// to 595 and rests at 750, and 200 the other way moves it to 175 and rests at 0. The flicks cover
// only 50, but in 0.1 seconds, and turn by their speed.
INSTANTIATE_TEST_SUITE_P(Releases, PagingScrollViewTest,
                         ::testing::Values(PagingCase{"ShortSlowDragStays", 300, 200, 1.0, 1},
                                           PagingCase{"PastHalfWaySlowlyTurns", 300, 80, 1.5, 2},
                                           PagingCase{"ShortFlickTurns", 300, 250, 0.1, 2},
                                           PagingCase{"ShortFlickBackTurnsBack", 300, 350, 0.1, 0},
                                           PagingCase{"SlowlyPastHalfWayBackTurnsBack", 100, 300, 1.5, 0}),
                         [](const ::testing::TestParamInfo<PagingCase> &info) { return std::string(info.param.name); });
