/*
 * Drives a Carousel inside a test harness with a phone profile and checks what it shows, which
 * views it reuses and how it answers taps, drags and reloads. Cards supplies the item views and
 * records what the carousel reports back; CarouselScreen builds the carousel in viewDidLoad, and
 * Fixture puts that screen into the harness. The switches in Cards have to be set before the
 * screen becomes the root, because loading it ends in reloadData. After a tap, an animated scroll
 * or a deferred reload, flush lets pending work finish before results are read. Several later
 * tests compare pixels instead of state.
 */
#include "platform/kit/Carousel.h"
#include "platform/kit/Layout.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"
#include "tests/support/PixelDifference.h"

#include <QBackingStore>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace kit;

namespace carousel_test {

// A bar that makes its mark anew at every layout, as a bar of actions makes its buttons.
class RebuildingBar : public LayoutView
{
public:
    using LayoutView::LayoutView;

protected:
    void layoutSubviews() override
    {
        // Detaching an old mark takes it out of the child list at once, while deleteLater keeps
        // the object alive until control is back in the event loop. A second layout in the same
        // turn therefore finds just the newest mark.
        for (QWidget *old : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        auto *mark = new QWidget;
        mark->setAutoFillBackground(true);
        QPalette palette = mark->palette();
        palette.setColor(QPalette::Window, Qt::red);
        mark->setPalette(palette);
        // The centre of this rectangle, (30, 20), is the point PictureOfASideItem samples, so the
        // two have to change together.
        mark->setGeometry(10, 10, 40, 20);
        view::addSubview(this, mark);
    }
};

// A card with its bar along the bottom, laid out as it is handed to the carousel.
class BarCard : public LayoutView
{
public:
    BarCard() : bar(new RebuildingBar(this))
    {
        setAutoFillBackground(true);
        // The width agrees with the 200 that carouselItemWidth answers, and the height of 300 puts
        // the bar's top at 300 - 44 = 256.
        resize(200, 300);
    }
    // Owned by the card as its Qt child; the picture test uses it to map the mark's position into
    // the card.
    RebuildingBar *bar;

protected:
    void layoutSubviews() override
    {
        bar->setGeometry(0, height() - 44, width(), 44);
        // Runs the bar's layout within the card's own, so that the mark exists by the time the
        // card is handed over and does not wait for a later pass.
        bar->layoutIfNeeded();
    }
};

QWidget *barCard(QWidget *reuse)
{
    // The cast gives null both when nothing is offered for reuse and when the offered view is of
    // another type; a new card is made in either case. This path leaves the made and reused
    // counters alone.
    auto *card = dynamic_cast<BarCard *>(reuse);
    if (!card)
        card = new BarCard;
    card->layoutIfNeeded();
    return card;
}

// Answers the carousel from plain fields, so a test shapes the content by setting them and reads
// the outcome from the counters, lastOffsets and selected. In viewForItemAtIndex, answerNoView
// wins over barCards, and barCards over the labels.
class Cards : public CarouselDataSource, public CarouselDelegate
{
public:
    int count = 20;
    int made = 0;
    int reused = 0;
    double spacing = 0.8;
    bool wrap = false;
    bool answerNoView = false;
    bool barCards = false;
    // Each card of its own colour, with the cover flow's rounded corners and a shadow beside it.
    bool shadedCards = false;
    // Last offset reported for an index. Entries are not removed when an item leaves the screen,
    // so an old value can stand beside fresh ones.
    std::map<int, double> lastOffsets;
    std::vector<int> selected;
    // While this is set, a request for a label asks for another reload of the same index. A test
    // has to clear it before flush, or the deferred reload would ask for yet another.
    Carousel *reloadFromInside = nullptr;

    int numberOfItemsInCarousel(Carousel *) override { return count; }
    QWidget *viewForItemAtIndex(Carousel *carousel, int index, QWidget *reuse) override
    {
        if (answerNoView)
            return nullptr;
        if (barCards)
            return barCard(reuse);
        // An unchecked cast: it relies on the offered view being a label made below, so barCards
        // must be chosen before the first load and then left as it is.
        auto *label = static_cast<QLabel *>(reuse);
        if (!label) {
            label = new QLabel;
            label->resize(200, 300);
            label->setAutoFillBackground(true);
            ++made;
        } else {
            ++reused;
        }
        // Text and colour are set on both paths, since a reused label still carries those of the
        // index it showed before.
        label->setText(QString::number(index));
        if (shadedCards) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, cardColour(index));
            label->setPalette(palette);
            Carousel::setShadow(label, Qt::black, 1.0, 5.0);
            Carousel::setCornerRadius(label, 9.0);
        }
        if (reloadFromInside)
            reloadFromInside->reloadItemAtIndex(index, false);
        (void)carousel;
        return label;
    }
    // Also the width of the plain view shown when the data source answers null, and the base of
    // the item distance: 200 times the spacing of 0.8 is 160 points.
    std::optional<double> carouselItemWidth(Carousel *) override { return 200.0; }
    double valueForOption(Carousel *, CarouselOption option, double value) override
    {
        if (option == CarouselOption::Spacing)
            return spacing;
        if (option == CarouselOption::Tilt)
            return 0.2;
        if (option == CarouselOption::Wrap)
            return wrap ? 1.0 : 0.0;
        // Options not handled above keep the default that the carousel passed in.
        return value;
    }
    // Records the offset and, for shaded cards, lays the shadow on the side facing the centre,
    // growing with the distance. At offset -0.5 the rectangle starts at 200 with width -100, which
    // normalized() turns into 100 to 200; at 0.5 it spans 0 to 100. From -20 with height 340 it
    // reaches 20 points past the 300-point card at top and bottom.
    void carouselItemDidMove(Carousel *carousel, double offset, int index) override
    {
        lastOffsets[index] = offset;
        if (QWidget *view = shadedCards ? carousel->itemViewAtIndex(index) : nullptr)
            Carousel::setShadowPath(view, QRectF(offset < 0 ? 200 : 0, -20, 200 * offset, 340).normalized());
    }
    // 67 shares no factor with 360, so the first 360 indexes get different hues: 0, 67 and 134 for
    // the first three, and 42 for index 6 (402 % 360). Neighbours are far enough apart to be told
    // from each other in a sampled pixel.
    static QColor cardColour(int index) { return QColor::fromHsv((index * 67) % 360, 200, 230); }
    void didSelectItemAtIndex(Carousel *, int index) override { selected.push_back(index); }
};

class CarouselScreen : public ViewController
{
public:
    Cards cards;
    // Null until viewDidLoad has run, and null again once the view hierarchy has destroyed the
    // carousel, which is a child of the screen's view.
    QPointer<Carousel> carousel;
    Carousel::Type type = Carousel::Type::CoverFlow;

    void viewDidLoad() override
    {
        carousel = new Carousel(view());
        carousel->setGeometry(view()->rect());
        view::setAutoresizingMask(carousel, view::FlexibleWidth | view::FlexibleHeight);
        carousel->setType(type);
        carousel->setBounceDistance(0.15);
        // Source and delegate go in before reloadData, which needs them for the count, the widths
        // and the options.
        carousel->setDataSource(&cards);
        carousel->setDelegate(&cards);
        carousel->reloadData();
    }
};

struct Fixture
{
    test::Harness harness{DeviceProfile::phone()};
    // Declared after the harness, so this reference is let go before the harness is torn down.
    Ref<CarouselScreen> screen = std::make_shared<CarouselScreen>();

    explicit Fixture(Carousel::Type type = Carousel::Type::CoverFlow, int count = 20, bool shadedCards = false)
    {
        // These must precede setRootViewController: viewDidLoad runs inside that call and reads
        // the type, and its reload reads the count.
        screen->type = type;
        screen->cards.count = count;
        screen->cards.shadedCards = shadedCards;
        harness.setRootViewController(screen);
        harness.flush();
    }
    Carousel &carousel() { return *screen->carousel; }
};

TEST(Carousel, ReloadData_ShowsTheCountAndMakesViewsOnlyForItemsOnScreen)
{
    Fixture f;
    EXPECT_EQ(f.carousel().numberOfItems(), 20);
    EXPECT_EQ(f.carousel().currentItemIndex(), 0);
    const QList<int> visible = f.carousel().indexesForVisibleItems();
    ASSERT_FALSE(visible.isEmpty());
    EXPECT_EQ(visible.first(), 0);
    EXPECT_LT(visible.size(), 8);
    // Views beyond those on screen wait for reuse; none are made past those.
    EXPECT_EQ(f.screen->cards.made, visible.size() + f.carousel().reusableViewCount());
    EXPECT_LE(f.carousel().reusableViewCount(), 2);
    // In the cover flow the centred card is live while its neighbour is not, though the neighbour
    // has a view too. The picture test builds on this difference.
    EXPECT_TRUE(f.carousel().isItemLive(0));
    EXPECT_FALSE(f.carousel().isItemLive(1));
    EXPECT_EQ(f.carousel().itemViewAtIndex(15), nullptr);
}

TEST(Carousel, ScrollingFar_ReusesViewsInsteadOfMakingNewOnes)
{
    Fixture f(Carousel::Type::CoverFlow, 1000);
    f.carousel().scrollToItemAtIndex(500, false);
    // In the middle the items stand on both sides: as many views as that takes, no more.
    const int madeInTheMiddle = f.screen->cards.made;
    EXPECT_EQ(madeInTheMiddle, f.carousel().indexesForVisibleItems().size() + f.carousel().reusableViewCount());
    // The jumps mix near and far targets and both ends of the list. The number of labels made must
    // stay where the first stop in the middle left it, so each jump has to be served from labels
    // already there.
    for (int target : {5, 40, 300, 998, 0, 501})
        f.carousel().scrollToItemAtIndex(target, false);
    EXPECT_EQ(f.carousel().currentItemIndex(), 501);
    EXPECT_EQ(f.screen->cards.made, madeInTheMiddle);
    EXPECT_GT(f.screen->cards.reused, 0);
    EXPECT_LT(madeInTheMiddle, 12);
}

TEST(Carousel, ItemOffsets_AreReportedFromTheCentreInItems)
{
    Fixture f;
    f.carousel().scrollToItemAtIndex(3, false);
    auto &offsets = f.screen->cards.lastOffsets;
    EXPECT_DOUBLE_EQ(offsets[3], 0.0);
    EXPECT_DOUBLE_EQ(offsets[4], 1.0);
    EXPECT_DOUBLE_EQ(offsets[2], -1.0);
    // An offset is the index less the scroll position: 5 - 3 = 2, positive after the centre and
    // negative before it.
    EXPECT_DOUBLE_EQ(f.carousel().offsetForItemAtIndex(5), 2.0);
}

TEST(Carousel, TapOnASideItem_BringsItToTheCentre)
{
    Fixture f;
    const QPolygonF quad = f.carousel().itemQuad(1);
    ASSERT_FALSE(quad.isEmpty());
    // Inside the side card, just beyond where the centred one ends.
    const QPointF centredRight = f.carousel().itemQuad(0).boundingRect().right() * QPointF(1, 0);
    const QPointF inside(centredRight.x() + 12, f.carousel().height() / 2.0);
    ASSERT_TRUE(f.carousel().rect().contains(inside.toPoint()));
    // Asserting the hit test first separates a wrong sample point from a tap that is handled
    // wrongly.
    ASSERT_EQ(f.carousel().indexOfItemAtPoint(inside), 1);
    EXPECT_TRUE(f.harness.tapAt(f.carousel().mapToGlobal(inside.toPoint())));
    f.harness.flush();
    EXPECT_EQ(f.carousel().currentItemIndex(), 1);
    EXPECT_NEAR(f.carousel().scrollOffset(), 1.0, 1e-9);
    EXPECT_TRUE(f.carousel().isItemLive(1));
    EXPECT_EQ(f.screen->cards.selected, std::vector<int>{1});
}

TEST(Carousel, Drag_MovesByItemsAndRestsOnOne)
{
    Fixture f;
    // The drag runs from 150 points right of the centre to 170 left of it. Its 320 points are two
    // items, as one takes 200 * 0.8 = 160.
    const QPoint centre = f.carousel().mapToGlobal(f.carousel().rect().center());
    // Two items' distance to the left, slowly, so no flick carries it further.
    EXPECT_TRUE(f.harness.pan(centre + QPoint(150, 0), centre + QPoint(150 - 320, 0), 2.0, 40));
    f.harness.flush();
    EXPECT_EQ(f.carousel().currentItemIndex(), 2);
    EXPECT_NEAR(f.carousel().scrollOffset(), 2.0, 1e-9);
}

TEST(Carousel, DragPastTheStart_StopsAtTheBounceDistanceAndSpringsBack)
{
    Fixture f;
    const QPoint centre = f.carousel().mapToGlobal(f.carousel().rect().center());
    // The last argument keeps the finger down, so the stretched position can be read before the
    // spring back. The 300 points would be 1.875 items, but the offset stops at the 0.15 set as
    // bounce distance in viewDidLoad.
    EXPECT_TRUE(f.harness.pan(centre - QPoint(150, 0), centre + QPoint(150, 0), 1.0, 20, false));
    EXPECT_NEAR(f.carousel().scrollOffset(), -0.15, 1e-9);
    EXPECT_TRUE(f.harness.releasePan());
    f.harness.flush();
    EXPECT_NEAR(f.carousel().scrollOffset(), 0.0, 1e-9);
}

TEST(Carousel, ReloadItemOutOfRange_DoesNothing)
{
    Fixture f;
    const int made = f.screen->cards.made;
    // One below the first index, one past the last (the count is 20) and one far out. Unchanged
    // counters show that the data source was not asked.
    for (int index : {-1, 20, 1000})
        f.carousel().reloadItemAtIndex(index, false);
    EXPECT_EQ(f.screen->cards.made, made);
    EXPECT_EQ(f.screen->cards.reused, 0);
}

TEST(Carousel, ReloadItem_RefillsTheShownViewInPlace)
{
    Fixture f;
    QWidget *before = f.carousel().itemViewAtIndex(0);
    f.carousel().reloadItemAtIndex(0, false);
    EXPECT_EQ(f.carousel().itemViewAtIndex(0), before);
    // The first load made each label new, so a count of one stems from this reload, which offered
    // the shown label back for reuse.
    EXPECT_EQ(f.screen->cards.reused, 1);
}

TEST(Carousel, ReloadFromInsideTheViewCallback_WaitsForTheNextTurn)
{
    Fixture f;
    f.screen->cards.reloadFromInside = &f.carousel();
    // The data source is asked once and, from within that call, requests the same reload again.
    // The inner request must be put off: served on the spot it would call back into itself without
    // end. The count is thus 1 here and 2 after flush.
    f.carousel().reloadItemAtIndex(0, false);
    f.screen->cards.reloadFromInside = nullptr;
    const int reusedAfterCall = f.screen->cards.reused;
    EXPECT_EQ(reusedAfterCall, 1);
    f.harness.flush();
    EXPECT_EQ(f.screen->cards.reused, 2);
}

TEST(Carousel, NoViewFromTheDataSource_ShowsAnEmptyPlainView)
{
    test::Harness harness{DeviceProfile::phone()};
    auto screen = std::make_shared<CarouselScreen>();
    screen->cards.count = 1;
    screen->cards.answerNoView = true;
    harness.setRootViewController(screen);
    harness.flush();
    QWidget *view = screen->carousel->itemViewAtIndex(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->width(), 200);
}

TEST(Carousel, Wrap_PutsTheLastItemBeforeTheFirst)
{
    test::Harness harness{DeviceProfile::phone()};
    auto screen = std::make_shared<CarouselScreen>();
    screen->type = Carousel::Type::Linear;
    screen->cards.count = 6;
    screen->cards.wrap = true;
    screen->cards.spacing = 1.0;
    harness.setRootViewController(screen);
    harness.flush();
    Carousel &carousel = *screen->carousel;
    EXPECT_TRUE(carousel.isWrapEnabled());
    // The shorter way round counts: item 5 of 6 lies at 5 - 6 = -1 from item 0, not at 5. With
    // item 5 centred, item 0 follows it at 0 - 5 + 6 = 1.
    EXPECT_DOUBLE_EQ(carousel.offsetForItemAtIndex(5), -1.0);
    carousel.scrollToItemAtIndex(5, true);
    harness.flush();
    EXPECT_EQ(carousel.currentItemIndex(), 5);
    EXPECT_DOUBLE_EQ(carousel.offsetForItemAtIndex(0), 1.0);
}

TEST(Carousel, VerticalLinear_StacksLiveItemsTopToBottom)
{
    test::Harness harness{DeviceProfile::phone()};
    auto screen = std::make_shared<CarouselScreen>();
    screen->type = Carousel::Type::Linear;
    screen->cards.count = 5;
    screen->cards.spacing = 1.0;
    harness.setRootViewController(screen);
    // The carousel exists only after the screen has loaded, so the direction is changed afterwards
    // and a second reload lays the items out anew.
    screen->carousel->setVertical(true);
    screen->carousel->reloadData();
    harness.flush();
    Carousel &carousel = *screen->carousel;
    QWidget *first = carousel.itemViewAtIndex(0);
    QWidget *second = carousel.itemViewAtIndex(1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(carousel.isItemLive(1));
    EXPECT_TRUE(second->isVisible());
    // The step is the answered item width of 200 times the spacing of 1.0, also when stacking
    // downwards; the labels' height of 300 does not enter into it.
    EXPECT_EQ(second->y() - first->y(), 200);
    EXPECT_EQ(second->x(), first->x());
}

// A card beside the centre was never shown: its picture still holds what its layout made.
TEST(Carousel, PictureOfASideItem_ShowsSubviewsItsLayoutMade)
{
    test::Harness harness{DeviceProfile::phone()};
    auto screen = std::make_shared<CarouselScreen>();
    screen->cards.barCards = true;
    harness.setRootViewController(screen);
    harness.flush();
    Carousel &carousel = *screen->carousel;
    ASSERT_FALSE(carousel.isItemLive(1));
    auto *card = dynamic_cast<BarCard *>(carousel.itemViewAtIndex(1));
    ASSERT_TRUE(card);
    const QImage picture = carousel.pictureOfItemAtIndex(1).toImage();
    ASSERT_FALSE(picture.isNull());
    const double scale = picture.devicePixelRatio();
    // The bar starts at 256 in the card, so the mark's centre (30, 20) becomes (30, 276). The
    // picture is counted in pixels, hence the scale: at a ratio of 2 the sample is (60, 552).
    const QPoint markCentre = card->bar->mapTo(card, QPoint(30, 20));
    EXPECT_EQ(picture.pixelColor(int(markCentre.x() * scale), int(markCentre.y() * scale)).name(), QStringLiteral("#ff0000"));
    // And again once the card has moved to the centre and away.
    carousel.scrollToItemAtIndex(1, false);
    carousel.scrollToItemAtIndex(0, false);
    const QImage again = carousel.pictureOfItemAtIndex(1).toImage();
    ASSERT_FALSE(again.isNull());
    EXPECT_EQ(again.pixelColor(int(markCentre.x() * scale), int(markCentre.y() * scale)).name(), QStringLiteral("#ff0000"));
}

// The carousel as it paints itself into an image of `format`, `scale` pixels to a point.
QImage rendered(Carousel &carousel, QImage::Format format, qreal scale)
{
    // The image is sized in pixels and then given the ratio, so the carousel still paints in
    // points. The white fill gives both renderings the same ground and lets the shadow checks
    // measure darkness against it.
    QImage image((QSizeF(carousel.size()) * scale).toSize(), format);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    carousel.render(&image);
    // One common 32-bit format lets differingShare read the lines as QRgb, whichever format was
    // painted into.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The share of pixels whose channels differ by more than `tolerance` between two images.
double differingShare(const QImage &a, const QImage &b, int tolerance)
{
    // Images that cannot be compared count as wholly different, which fails any upper bound a test
    // sets. This also keeps the division below from meeting a zero size.
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            differing += tests::channelDifference(lineA[x], lineB[x]) > tolerance;
        }
    }
    return double(differing) / (double(a.width()) * a.height());
}

// While the finger moves the cover flow, the turned cards and their shadows go straight into the
// pixels of the window's image; they show what the painter draws where it cannot (an image of
// another format): the nearer card over the farther, rounded corners, the shadow's soft edge.
TEST(Carousel, WhileTheFingerMovesIt_ItsCardsAndShadowsShowAsThePainterDrawsThem)
{
    Fixture f(Carousel::Type::CoverFlow, 20, true);
    const QPoint centre = f.carousel().mapToGlobal(f.carousel().rect().center());
    // 130 points are 130 / 160 = 0.81 of an item, within the bounds asserted below. The finger
    // stays down, so the carousel is still scrolling while it is rendered.
    ASSERT_TRUE(f.harness.pan(centre + QPoint(100, 0), centre + QPoint(100 - 130, 0), 0.6, 12, false));
    ASSERT_TRUE(f.carousel().isScrolling());
    const double offset = f.carousel().scrollOffset();
    ASSERT_GT(offset, 0.3);
    ASSERT_LT(offset, 0.9);

    // At one pixel to a point and at two.
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage direct = rendered(f.carousel(), QImage::Format_ARGB32_Premultiplied, scale);
        const QImage painted = rendered(f.carousel(), QImage::Format_ARGB32, scale);
        const auto colourAt = [scale](const QImage &image, const QPointF &at) {
            return image.pixelColor((at * scale).toPoint()).name().toStdString();
        };
        // Each card shows in its own colour where no nearer one covers it: the one nearest the
        // centre whole, those on either side between it and the edge.
        const int centred = int(std::lround(offset));
        const QRectF nearest = f.carousel().itemQuad(centred).boundingRect();
        const double middle = nearest.center().y();
        const QRectF before = f.carousel().itemQuad(centred - 1).boundingRect();
        const QRectF after = f.carousel().itemQuad(centred + 1).boundingRect();
        // Each side card is sampled halfway between the nearest card's edge and its own outer
        // edge, the latter clamped to the carousel because the card may reach beyond it.
        const std::pair<int, QPointF> shown[] = {
            {centred, nearest.center()},
            {centred - 1, QPointF((std::max(0.0, before.left()) + nearest.left()) / 2, middle)},
            {centred + 1, QPointF((nearest.right() + std::min(double(f.carousel().width()), after.right())) / 2, middle)},
        };
        for (const auto &[index, at] : shown) {
            EXPECT_EQ(colourAt(direct, at), Cards::cardColour(index).name().toStdString()) << index;
            EXPECT_EQ(colourAt(painted, at), Cards::cardColour(index).name().toStdString()) << index;
        }
        // The nearest card's rounded corner lets what lies behind it show through.
        EXPECT_NE(colourAt(direct, f.carousel().itemQuad(centred).at(0) + QPointF(1, 1)), Cards::cardColour(centred).name().toStdString());
        // The card after it casts its shadow above itself: dark near its edge, gone further out.
        const QPolygonF afterQuad = f.carousel().itemQuad(centred + 1);
        const double x = (nearest.right() + std::min(double(f.carousel().width()), after.right())) / 2;
        // Interpolates the slanted top edge at x: between corners at (100, 50) and (200, 70), x =
        // 150 gives 60. The shadow path rises 20 points above the card, so 8 above the edge falls
        // within it and 40 well beyond.
        const double edge = afterQuad.at(0).y() + (afterQuad.at(1).y() - afterQuad.at(0).y()) * (x - afterQuad.at(0).x()) / (afterQuad.at(1).x() - afterQuad.at(0).x());
        const QPoint shade = (QPointF(x, edge - 8) * scale).toPoint();
        EXPECT_LT(direct.pixelColor(shade).lightness(), 160);
        EXPECT_NEAR(direct.pixelColor(shade).lightness(), painted.pixelColor(shade).lightness(), 6);
        EXPECT_GT(direct.pixelColor((QPointF(x, edge - 40) * scale).toPoint()).lightness(), 245);

        // Edges may fall a pixel apart.
        EXPECT_LT(differingShare(direct, painted, 8), 0.002);
    }
    EXPECT_TRUE(f.harness.releasePan());
}

// In the window itself: what the carousel paints into the window's own pixels is what a grab of
// the window shows, at the carousel's place in it.
TEST(Carousel, WhileTheFingerMovesIt_TheWindowsPixelsHoldItsCardsWhereTheyAre)
{
    Fixture f(Carousel::Type::CoverFlow, 20, true);
    const QPoint centre = f.carousel().mapToGlobal(f.carousel().rect().center());
    ASSERT_TRUE(f.harness.pan(centre + QPoint(100, 0), centre + QPoint(100 - 130, 0), 0.6, 12, false));
    ASSERT_TRUE(f.carousel().isScrolling());
    QWidget *window = f.carousel().window();
    // Paints at once instead of waiting for the event loop, so the backing store holds the present
    // drag position.
    window->repaint();
    QBackingStore *store = window->backingStore();
    // The cast to QImage below is valid only for a paint device of this type.
    ASSERT_TRUE(store && store->paintDevice() && store->paintDevice()->devType() == QInternal::Image);
    const QImage pixels = static_cast<QImage *>(store->paintDevice())->convertToFormat(QImage::Format_ARGB32);
    const QImage grabbed = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const double scale = window->devicePixelRatioF();
    const QRect place(QPointF(QPointF(f.carousel().mapTo(window, QPoint())) * scale).toPoint(),
                      (QSizeF(f.carousel().size()) * scale).toSize());
    // Copying a rectangle that sticks out would fill the excess with blank pixels and distort the
    // comparison.
    ASSERT_TRUE(pixels.rect().contains(place));
    EXPECT_LT(differingShare(pixels.copy(place), grabbed.copy(place), 8), 0.001);
    // The quad is in the carousel's coordinates and needs its origin in the window added. Item 1
    // is nearest the centre after the drag of 0.81 items, so no other card covers its middle.
    const QPointF cardCentre = f.carousel().itemQuad(1).boundingRect().center() + QPointF(f.carousel().mapTo(window, QPoint()));
    EXPECT_EQ(pixels.pixelColor((cardCentre * scale).toPoint()).name().toStdString(), Cards::cardColour(1).name().toStdString());
    EXPECT_TRUE(f.harness.releasePan());
}

TEST(Carousel, ShadowPath_IsKeptOnTheItemView)
{
    // A bare widget will do, as the path is stored per view through static calls; before the first
    // one is set, a null rectangle comes back.
    QWidget view;
    EXPECT_TRUE(Carousel::shadowPath(&view).isNull());
    Carousel::setShadowPath(&view, QRectF(0, -20, 50, 340));
    EXPECT_EQ(Carousel::shadowPath(&view), QRectF(0, -20, 50, 340));
}

} // namespace carousel_test
