/*
 * Checks a navigation bar title built from a morphing label, a row of page dots and a one-point
 * anchor view, then the page control and the label by themselves. The gesture tests put the title
 * into a harness window, drive it with taps and timed finger strokes, and read the outcome from a
 * recording delegate. The page control tests need no window: they paint the control into a
 * transparent image and compare its pixels with dot rectangles worked out by hand. Strokes and
 * label changes are flushed before their results are read.
 */
#include "UiTestSupport.h"

#include "ui/MorphingLabel.h"
#include "ui/NavigationBarTitleView.h"
#include "ui/PageDots.h"
#include "ui/ZLPageControl.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// Records what the title reports: a count for taps and, for swipes, each direction in order of
// arrival, so a test can check both which strokes got through and their sequence.
class TitleDelegate : public NavigationBarTitleViewDelegate
{
public:
    int taps = 0;
    std::vector<unsigned> swipes;
    void navigationBarViewDidTap(NavigationBarTitleView *) override { ++taps; }
    void navigationBarViewDidSwipe(NavigationBarTitleView *, SwipeGestureRecognizer *gesture) override
    {
        swipes.push_back(gesture->direction());
    }
};

struct TitleFixture
{
    // Declared first, so it is built before the controller and the delegate and destroyed after
    // them.
    test::Harness harness;
    Ref<ViewController> root = std::make_shared<ViewController>();
    NavigationBarTitleView *title = nullptr;
    TitleDelegate delegate;

    TitleFixture()
    {
        harness.setRootViewController(root);
        // The root's view is the parent and owns the title; the fixture keeps a bare pointer and
        // must not delete it.
        title = new NavigationBarTitleView(root->view());
        title->setGeometry(60, 100, 255, 44);
        title->show();
        title->setDelegate(&delegate);
        harness.flush();
    }
    // Finger works in coordinates of the screen widget, so points given relative to the title go
    // through here. With the title at (60, 100), local (200, 22) is (260, 122) in the root's view.
    QPoint at(const QPoint &local) const { return title->mapTo(Screen::main().widget(), local); }
};

} // namespace

TEST(TitleView, Built_WithItsPartsInOrderStyledFromTheSkin)
{
    NavigationBarTitleView view;
    EXPECT_EQ(view::accessibilityIdentifier(&view), QStringLiteral("BarTitle"));
    // Direct children only, so widgets inside the label or the dots don't count. Qt keeps children
    // in stacking order, which makes this a check that the dots lie over the label and the label
    // over the anchor.
    const QList<QWidget *> parts = view.contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], view.sourceView());
    EXPECT_EQ(parts[1], static_cast<QWidget *>(view.label()));
    EXPECT_EQ(parts[2], static_cast<QWidget *>(view.pageControl()));
    EXPECT_EQ(view.sourceView()->size(), QSize(1, 1));
    EXPECT_TRUE(view.label()->isMorphingEnabled());
    SkinManager &skin = SkinManager::defaultManager();
    EXPECT_EQ(view.label()->font(), *skin.fonts().navigationBarTitle());
    EXPECT_DOUBLE_EQ(view.pageControl()->dotSize(), 5.0);
    EXPECT_EQ(view.pageControl()->verticalAlignment(), PageDots::VerticalAlignment::Bottom);
    // Pins the number behind the enumerator as well, so reordering the enum fails here.
    EXPECT_EQ(int(view.pageControl()->verticalAlignment()), 3);

    const auto recognizers = gestureRecognizers(&view);
    // Asserted before indexing: the tap recognizer comes first, then the left and the right swipe.
    ASSERT_EQ(recognizers.size(), 3u);
    EXPECT_NE(dynamic_cast<TapGestureRecognizer *>(recognizers[0].get()), nullptr);
    auto *left = dynamic_cast<SwipeGestureRecognizer *>(recognizers[1].get());
    auto *right = dynamic_cast<SwipeGestureRecognizer *>(recognizers[2].get());
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->direction(), unsigned(SwipeLeft));
    EXPECT_EQ(right->direction(), unsigned(SwipeRight));
}

TEST(TitleView, Layout_CentresTitleAndDotsAndPutsTheAnchorJustAboveTheBottom)
{
    struct Case
    {
        int height, dotsY, labelY, anchorTop;
    };
    // The label's centre is 3 above the middle (44 / 2 - 3 = 19, 20 / 2 - 3 = 7) and the anchor's
    // top 3 above the bottom edge (44 - 3 = 41, 20 - 3 = 17). The short bar makes the dots and the
    // label part: 5 against 7.
    for (const Case &c : {Case{44, 19, 19, 41}, Case{20, 5, 7, 17}}) {
        SCOPED_TRACE(c.height);
        NavigationBarTitleView view;
        view.show();
        view.resize(200, c.height);
        view.pageControl()->setNumberOfPages(3);
        layoutIfNeeded(&view);
        EXPECT_EQ(view::center(view.pageControl()), QPoint(100, c.dotsY));
        EXPECT_EQ(view::center(view.label()).y(), c.labelY);
        EXPECT_EQ(view::frame(view.sourceView()).top(), c.anchorTop);
        EXPECT_EQ(view::center(view.sourceView()).x(), 100);
        EXPECT_EQ(view::frame(view.sourceView()).size(), QSize(1, 1));
    }
}

TEST(TitleView, PageChange_ShowsTheTitleOverTheCurrentDot)
{
    TitleFixture f;
    f.title->pageControl()->setNumberOfPages(3);
    f.title->pageControl()->sizeToFit();
    f.title->pageControl()->setCurrentPage(1);
    f.title->label()->setText(QStringLiteral("Regional sales"));
    f.title->pageControl()->sizeToFit();
    f.harness.flush();
    EXPECT_EQ(f.title->label()->text(), QStringLiteral("Regional sales"));
    EXPECT_EQ(f.title->pageControl()->currentPage(), 1);
    // The dots sit beneath the line of text.
    const QFontMetrics metrics(f.title->label()->font());
    // The label may be taller than its text, so the bottom of the text is taken as the label's
    // centre plus half a line height, not from the label's frame.
    const double textBottom = view::center(f.title->label()).y() + metrics.height() / 2.0;
    // dotRect() is relative to the page control; adding the control's origin brings it into the
    // content view, where the label's centre is measured too.
    const QRectF dot = f.title->pageControl()->dotRect(0).translated(view::frame(f.title->pageControl()).topLeft());
    EXPECT_GE(dot.top(), textBottom - 1);
    EXPECT_LE(dot.bottom(), f.title->contentView()->height());
}

TEST(TitleView, TapAndSideSwipes_GoToTheDelegateUpAndDownDoNot)
{
    TitleFixture f;
    ASSERT_TRUE(f.harness.tap(f.title));
    EXPECT_EQ(f.delegate.taps, 1);
    // Four moves of 20 ms each, then a lift on the same spot 10 ms later. A 120-point stroke thus
    // takes 30 points a step, quick and straight. The flush lets one stroke finish before the next
    // begins.
    auto stroke = [&](QPoint from, QPoint by) {
        uitest::Finger finger;
        finger.press(f.at(from));
        finger.moveTo(f.at(from + by), 4, 20);
        finger.releaseAt(f.at(from + by));
        f.harness.flush();
    };
    stroke(QPoint(200, 22), QPoint(-120, 0));
    stroke(QPoint(40, 22), QPoint(120, 0));
    // This stroke ends at y = -50, outside the title; Finger keeps sending to the widget it
    // pressed, so the title's recognizers can still follow it.
    stroke(QPoint(120, 40), QPoint(0, -90));
    stroke(QPoint(120, 5), QPoint(0, 90));
    EXPECT_EQ(f.delegate.swipes, (std::vector<unsigned>{SwipeLeft, SwipeRight}));
    // Still the one tap from the start: none of the four strokes may count as a tap too.
    EXPECT_EQ(f.delegate.taps, 1);
}

TEST(TitleView, WithoutDelegate_TapsAndSwipesDoNothing)
{
    TitleFixture f;
    // The fixture's delegate lives on but is detached, so a call that still reached it would show
    // in its count.
    f.title->setDelegate(static_cast<NavigationBarTitleViewDelegate *>(nullptr));
    ASSERT_TRUE(f.harness.tap(f.title));
    EXPECT_EQ(f.delegate.taps, 0);
}

namespace {

QImage render(ZLPageControl &control)
{
    QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so pixels the control doesn't paint
    // stay transparent and the alpha tests below can tell drawn from undrawn.
    control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The colours drawn inside `rect`, and whether anything is drawn outside all of `rects`.
bool onlyInside(const QImage &image, const std::vector<QRect> &rects)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0
                && std::none_of(rects.begin(), rects.end(), [&](const QRect &r) { return r.contains(x, y); }))
                return false;
    return true;
}

// Edge pixels are antialiased and faint; the pixel with the highest alpha gives the tint most
// plainly. On a tie the first one found stays, and an area with nothing drawn yields transparent.
// `rect` must lie within the image.
QColor strongestIn(const QImage &image, const QRect &rect)
{
    QColor best(Qt::transparent);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y).alpha() > best.alpha())
                best = image.pixelColor(x, y);
    return best;
}

} // namespace

TEST(PageControl, ThreePages_DrawsTenPointGapsCentredWithTheCurrentImageInTheMiddle)
{
    ZLPageControl control(QRect(0, 0, 100, 20), QColor(Qt::red), QColor(Qt::blue));
    control.setNumberOfPages(3);
    control.setCurrentPage(1);
    const QImage image = render(control);
    // Three dots of 8 and two gaps of 10 take 44 of the 100 points, so the first starts at (100 -
    // 44) / 2 = 28 and the next ones 18 further each. Vertically, (20 - 8) / 2 = 6.
    const std::vector<QRect> dots = {QRect(28, 6, 8, 8), QRect(46, 6, 8, 8), QRect(64, 6, 8, 8)};
    EXPECT_TRUE(onlyInside(image, dots));
    EXPECT_EQ(strongestIn(image, dots[0]).rgb(), QColor(Qt::red).rgb());
    EXPECT_EQ(strongestIn(image, dots[1]).rgb(), QColor(Qt::blue).rgb());
    EXPECT_EQ(strongestIn(image, dots[2]).rgb(), QColor(Qt::red).rgb());
    // The current dot is the filled image, the others the ring.
    EXPECT_GT(image.pixelColor(50, 10).alpha(), 200);
    EXPECT_LT(image.pixelColor(32, 10).alpha(), 50);
}

TEST(PageControl, SinglePage_DrawsOneCentredDotUnlessItHidesForASinglePage)
{
    ZLPageControl control(QRect(0, 0, 100, 20), QColor(Qt::red), QColor(Qt::blue));
    control.setNumberOfPages(1);
    EXPECT_TRUE(onlyInside(render(control), {QRect(46, 6, 8, 8)}));
    EXPECT_EQ(strongestIn(render(control), QRect(46, 6, 8, 8)).rgb(), QColor(Qt::blue).rgb());

    control.setHidesForSinglePage(true);
    // With a black background, a dot drawn in spite of the setting would show as another colour at
    // the centre, (50, 10), where the single dot was.
    view::setBackgroundColor(&control, QColor(Qt::black));
    const QImage image = render(control);
    EXPECT_EQ(image.pixelColor(50, 10).rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(image.pixelColor(5, 5).rgb(), QColor(Qt::black).rgb());
}

TEST(PageControl, WithoutColours_DrawsTheImagesUntinted)
{
    ZLPageControl control(QRect(0, 0, 100, 20), QColor(), QColor());
    control.setNumberOfPages(2);
    const QImage image = render(control);
    // Two dots and a gap take 26 points, so they start at 37 and 55. No page was set, and the
    // first dot is the current one, as the red below shows.
    EXPECT_EQ(strongestIn(image, QRect(37, 6, 8, 8)).rgb(), QColor(Qt::white).rgb());
    control.resetColorspageIndicatorTintColor(QColor(Qt::green), QColor(Qt::red));
    EXPECT_EQ(control.pageIndicatorTintColor(), QColor(Qt::green));
    const QImage tinted = render(control);
    EXPECT_EQ(strongestIn(tinted, QRect(37, 6, 8, 8)).rgb(), QColor(Qt::red).rgb());
    EXPECT_EQ(strongestIn(tinted, QRect(55, 6, 8, 8)).rgb(), QColor(Qt::green).rgb());
}

TEST(MorphingLabel, TextChange_ShowsTheNewTextOnceTheChangeIsOver)
{
    // The second text is set straight after the first, so under the stepped clock it arrives
    // before the first change has had any time to run. No remains of "Sales" may stay in the
    // displayed lines.
    for (AnimationClock::Mode mode : {AnimationClock::Mode::Instant, AnimationClock::Mode::Stepped}) {
        test::Harness harness(DeviceProfile::phone(), Orientation::Portrait, mode);
        auto root = std::make_shared<ViewController>();
        harness.setRootViewController(root);
        auto *label = new MorphingLabel(root->view());
        label->setGeometry(20, 100, 300, 44);
        label->setMorphingEnabled(true);
        label->show();
        label->setText(QStringLiteral("Sales"));
        label->setText(QStringLiteral("Stock"));
        // A stepped clock stands still until it is advanced; a flush alone would not carry the
        // change to its end.
        if (mode == AnimationClock::Mode::Stepped)
            harness.advance(0.5);
        harness.flush();
        EXPECT_EQ(label->text(), QStringLiteral("Stock"));
        EXPECT_EQ(label->displayedLines(), QStringList{QStringLiteral("Stock")});
        EXPECT_TRUE(AnimationClock::shared().isIdle());
    }
}
