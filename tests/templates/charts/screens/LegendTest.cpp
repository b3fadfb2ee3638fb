// The pie legend: its direction, selection and cells.
#include "templates/charts/screens/ChartsRegistration.h"
#include "templates/charts/screens/LegendCollectionView.h"
#include "templates/charts/screens/LegendCollectionViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TextBounds.h"
#include "platform/kit/test/Harness.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>
#include <numbers>

namespace {

// The legend's owner for these tests. A test changes count or firstTitle and then calls
// reloadData() to have the legend read them again; taps keeps the reported indices in order, so a
// test can tell a user's tap from a selection made in code.
class Slices : public LegendCollectionViewDelegate
{
public:
    // Valid indices are 0 to 11, which makes 12 the first one outside.
    int count = 12;
    std::vector<int> taps;
    // Steps of 37 degrees keep neighbours apart and do not repeat a hue within the twelve entries:
    // index 9 has hue 333, and index 10 wraps from 370 to 10.
    QColor legendCollectionViewColorForIndex(int index) override { return QColor::fromHsv((index * 37) % 360, 160, 220); }
    // The title of entry 1, when set; the others are "Slice <index>".
    QString firstTitle;
    QString legendCollectionViewTitleForIndex(int index) override
    {
        // The test is for null, not for empty, so a title set to an empty string would be shown as
        // it is.
        return index == 1 && !firstTitle.isNull() ? firstTitle : QStringLiteral("Slice %1").arg(index);
    }
    int legendCollectionViewNumberOfItems() override { return count; }
    QSize legendCollectionViewSizeForItem(bool isVertical) override { return isVertical ? QSize(140, 40) : QSize(110, 44); }
    void legendCollectionViewDidSelectIndex(LegendCollectionView *, int index) override { taps.push_back(index); }
};

// Each test starts with a 600 by 60 legend of twelve entries on a tablet page, lying across, laid
// out and with entry 0 selected.
class LegendTest : public ::testing::Test
{
protected:
    std::unique_ptr<kit::test::Harness> harness;
    // Not owned here: it is created inside the root view and must not be used once the harness is
    // gone.
    LegendCollectionView *legend = nullptr;
    Slices slices;

    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerChartsInterfaceFiles();
    }
    void SetUp() override
    {
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::tablet());
        auto root = std::make_shared<kit::ViewController>();
        harness->setRootViewController(root);
        legend = new LegendCollectionView(std::make_shared<kit::FlowLayout>(), root->view());
        // The delegate has to be set before reloadData(), since the number of entries comes from
        // it. The flush at the end lets the cells be laid out, so that cell() can find them.
        legend->setLegendDelegate(&slices);
        legend->setGeometry(20, 100, 600, 60);
        legend->show();
        legend->reloadData();
        harness->flush();
    }
    void TearDown() override
    {
        // The harness goes while slices, which the legend uses as its delegate, is still alive.
        harness.reset();
        // The clock is shared by the whole process. The animation test switches it to Stepped, and
        // without this line later tests would inherit that mode.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    }
    LegendCollectionViewCell *cell(int index) const
    {
        // The base class is named because the legend has a two-argument function of the same name,
        // which hides this one. The result is null when there is no such cell, so tests assert it
        // before use.
        return dynamic_cast<LegendCollectionViewCell *>(legend->kit::CollectionView::cellForItemAtIndexPath({0, index}));
    }
    kit::FlowLayout *flow() const { return dynamic_cast<kit::FlowLayout *>(legend->collectionViewLayout()); }
};

TEST_F(LegendTest, Direction_SquareIsHorizontalOnePointNarrowerIsVerticalWithInsets)
{
    // Equal sides still count as horizontal; the legend turns upright once its width is smaller
    // than its height, as at 299 by 300.
    legend->resize(300, 300);
    EXPECT_FALSE(legend->isVertical());
    EXPECT_EQ(flow()->scrollDirection(), kit::FlowLayout::ScrollDirection::Horizontal);
    EXPECT_EQ(legend->insetForSectionAtIndex(legend, flow(), 0), QMargins(0, 0, 0, 0));
    legend->resize(299, 300);
    EXPECT_TRUE(legend->isVertical());
    EXPECT_EQ(flow()->scrollDirection(), kit::FlowLayout::ScrollDirection::Vertical);
    // QMargins takes left, top, right, bottom, so an upright list has 15 above its first entry and
    // 15 below its last.
    EXPECT_EQ(legend->insetForSectionAtIndex(legend, flow(), 0), QMargins(0, 15, 0, 15));
    EXPECT_EQ(legend->sizeForItemAtIndexPath(legend, flow(), {0, 0}), QSize(140, 40));
}

TEST_F(LegendTest, TurningUpright_ScrollsTheSelectedEntryToTheMiddleOnceOnly)
{
    // The selection is made and settled while the legend still lies across, so the scrolling
    // measured below comes from the turn.
    legend->selectIndex(5);
    harness->flush();
    legend->resize(200, 400);
    harness->flush();
    ASSERT_TRUE(legend->isVertical());
    const int offset = legend->contentOffset().y();
    // Entry 5's centre sits in the middle of the legend.
    const int centre = 15 + 5 * (40 + 10) + 20;
    // The centre is 15 + 5 * 50 + 20 = 285 and half the height is 200, so the offset should be
    // about 85. The twelve entries take 620 in all, which allows offsets up to 220, so the end of
    // the list does not limit it.
    EXPECT_NEAR(offset + 200, centre, 2);
    legend->setContentOffset(QPoint(0, 0));
    // Still taller than wide, so the direction does not change and the offset set by hand must
    // survive.
    legend->resize(200, 401);
    harness->flush();
    EXPECT_EQ(legend->contentOffset().y(), 0) << "the same proportions scroll nothing";
}

TEST_F(LegendTest, NoEntries_DirectionStillTurnsAndNothingScrolls)
{
    // With no entries the selected index 0 points at nothing, so turning upright must not try to
    // scroll to it.
    slices.count = 0;
    legend->reloadData();
    legend->resize(100, 300);
    EXPECT_TRUE(legend->isVertical());
    EXPECT_EQ(legend->contentOffset(), QPoint(0, 0));
    // Index 0 is outside an empty legend, and selectedIndex() keeps the 0 it started with.
    legend->selectIndex(0);
    EXPECT_EQ(legend->selectedIndex(), 0);
}

TEST_F(LegendTest, TappingAnEntry_MovesTheWiderBarAndShadowAndTellsTheOwner)
{
    ASSERT_TRUE(cell(0) && cell(2));
    // Entry 0 is selected from the start without a tap: its bar is 22 wide with a shadow, while
    // the others have 18 and none.
    EXPECT_DOUBLE_EQ(cell(0)->colorViewWidth()->constant(), 22);
    EXPECT_DOUBLE_EQ(cell(0)->measureColorView()->shadowOpacity(), 0.2);
    EXPECT_DOUBLE_EQ(cell(2)->colorViewWidth()->constant(), 18);
    EXPECT_DOUBLE_EQ(cell(2)->measureColorView()->shadowOpacity(), 0);
    EXPECT_TRUE(harness->tap(cell(2)));
    harness->flush();
    EXPECT_EQ(legend->selectedIndex(), 2);
    EXPECT_DOUBLE_EQ(cell(0)->colorViewWidth()->constant(), 18);
    EXPECT_DOUBLE_EQ(cell(0)->measureColorView()->shadowOpacity(), 0);
    EXPECT_DOUBLE_EQ(cell(2)->colorViewWidth()->constant(), 22);
    EXPECT_DOUBLE_EQ(cell(2)->measureColorView()->shadowOpacity(), 0.2);
    // The view is wider than its bar by ShadowRoom, so its width is the constraint's constant plus
    // that room.
    EXPECT_EQ(cell(2)->measureColorView()->width(), 22 + LegendColorView::ShadowRoom);
    ASSERT_EQ(slices.taps.size(), 1u);
    EXPECT_EQ(slices.taps.front(), 2);
    // The entry already selected: it ends selected and the owner hears of it again.
    harness->advance(1);
    EXPECT_TRUE(harness->tap(cell(2)));
    harness->flush();
    // A tap is reported even when it changes nothing, so an owner must accept the same index twice
    // in a row.
    EXPECT_EQ(slices.taps.size(), 2u);
    EXPECT_DOUBLE_EQ(cell(2)->colorViewWidth()->constant(), 22);
}

TEST_F(LegendTest, SelectIndexOutsideTheEntries_DoesNothing)
{
    // Selecting 3 first moves away from the initial 0, so a bad index that reset the selection
    // would be noticed.
    legend->selectIndex(3);
    harness->flush();
    legend->selectIndex(12);
    legend->selectIndex(-1);
    harness->flush();
    EXPECT_EQ(legend->selectedIndex(), 3);
    // Selecting in code does not report to the delegate, not even for the valid index 3; in these
    // tests taps fills through harness->tap().
    EXPECT_TRUE(slices.taps.empty());
}

TEST_F(LegendTest, CellsWithoutADelegate_EmptyTitleAndAClearBar)
{
    legend->setLegendDelegate(static_cast<LegendCollectionViewDelegate *>(nullptr));
    EXPECT_EQ(legend->numberOfItemsInSection(legend, 0), 0);
    EXPECT_EQ(legend->sizeForItemAtIndexPath(legend, flow(), {0, 0}), QSize(0, 0));
    // The cell is asked for directly, because with 0 items the legend has no entry to show.
    // Configuring it must still work without a delegate to give a title or a colour.
    auto *configured = dynamic_cast<LegendCollectionViewCell *>(legend->cellForItemAtIndexPath(legend, {0, 1}));
    ASSERT_TRUE(configured);
    EXPECT_EQ(configured->titleLabel()->text(), QStringLiteral(""));
    EXPECT_EQ(configured->measureColorView()->color(), QColor(Qt::transparent));
}

TEST_F(LegendTest, CellLook_RotatedTitleInTheChartFontAndAShadowedBar)
{
    ASSERT_TRUE(cell(1));
    EXPECT_DOUBLE_EQ(cell(1)->titleLabel()->rotation(), std::numbers::pi / 6);
    // The chart font is optional in the skin; without one the expected font is the default QFont.
    EXPECT_EQ(cell(1)->titleLabel()->font(), SkinManager::defaultManager().fonts().chartText().value_or(QFont()));
    EXPECT_EQ(cell(1)->titleLabel()->textColor(), SkinManager::defaultManager().colors().generalTextColor());
    EXPECT_EQ(cell(1)->titleLabel()->text(), QStringLiteral("Slice 1"));
    EXPECT_DOUBLE_EQ(cell(1)->measureColorView()->cornerRadius(), 2.0);
    EXPECT_EQ(cell(1)->measureColorView()->color(), slices.legendCollectionViewColorForIndex(1));
}

TEST_F(LegendTest, TurnedTitle_KeepsItsStartAndLiesWhollyInsideItsLabel)
{
    LegendTitleLabel label;
    label.setFont(SkinManager::defaultManager().fonts().chartText().value_or(QFont()));
    label.setRotation(std::numbers::pi / 6);
    const QFontMetricsF metrics(label.font());
    const double c = std::cos(std::numbers::pi / 6);
    const double s = std::sin(std::numbers::pi / 6);
    struct Case
    {
        QString title;
        QSize size;
        bool whole;
    };
    // In the second case the height is the limit, not the width. With a text height of 16, a line
    // turned by 30 degrees fits into 50 up to a length of about (50 - 13.9) / 0.5 = 72, however
    // wide the label is.
    const Case cases[] = {
        {QStringLiteral("Emergency call-out and weekend repairs"), QSize(90, 64), false}, // a phone's row
        {QStringLiteral("Emergency call-out and weekend repairs"), QSize(200, 50), false}, // a tablet's column
        {QStringLiteral("Bug"), QSize(90, 64), true},
    };
    for (const Case &each : cases) {
        label.resize(each.size);
        label.setText(each.title);
        const QString shown = label.shownText();
        EXPECT_EQ(shown == each.title, each.whole) << shown.toStdString();
        if (!each.whole) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            // Four characters are enough to show that the title is cut at its end and not at its
            // start.
            EXPECT_TRUE(each.title.startsWith(shown.left(4))) << shown.toStdString();
        }
        const double length = metrics.horizontalAdvance(shown);
        // A turned line of length L and height H takes L * cos + H * sin across and L * sin + H *
        // cos down. With L = 60 and H = 16 that is about 60 by 44. The extra 0.5 allows for
        // rounding.
        EXPECT_LE(length * c + metrics.height() * s, each.size.width() + 0.5) << shown.toStdString();
        EXPECT_LE(length * s + metrics.height() * c, each.size.height() + 0.5) << shown.toStdString();
    }
}

// On a phone's narrow entry a title too long for one turned line takes two, broken between its
// words, both lines turned together inside the label; a title that fits keeps one line.
TEST_F(LegendTest, TurnedTitle_TooLongForOneLine_TakesTwoBetweenItsWords)
{
    LegendTitleLabel label;
    label.setFont(SkinManager::defaultManager().fonts().chartText().value_or(QFont()));
    label.setRotation(std::numbers::pi / 6);
    const QFontMetricsF metrics(label.font());
    const double c = std::cos(std::numbers::pi / 6);
    const double s = std::sin(std::numbers::pi / 6);
    struct Case
    {
        QString title;
        QSize size;
        QStringList lines;
    };
    const QString ellipsis(QChar(0x2026));
    // The same title is tried at two widths: at 85 it breaks at the space, which belongs to
    // neither line, and at 200 it stays whole. The single word shows that a narrow label alone
    // does not force a second line.
    const Case cases[] = {
        {QStringLiteral("Emergency call-out"), QSize(85, 88), {QStringLiteral("Emergency"), QStringLiteral("call-out")}},
        {QStringLiteral("Inspection"), QSize(85, 88), {QStringLiteral("Inspection")}},
        {QStringLiteral("Emergency call-out"), QSize(200, 88), {QStringLiteral("Emergency call-out")}},
    };
    for (const Case &each : cases) {
        label.resize(each.size);
        label.setText(each.title);
        const QStringList shown = label.shownLines();
        EXPECT_EQ(shown, each.lines) << each.title.toStdString();
        double longest = 0;
        for (const QString &line : shown)
            longest = std::max(longest, metrics.horizontalAdvance(line));
        // Both lines turn as one block, so the longest line and the summed height go into the same
        // bounds as for a single line. At a text height of 16, two lines make a block 32 high.
        const double block = metrics.height() * double(shown.size());
        EXPECT_LE(longest * c + block * s, each.size.width() + 0.5) << each.title.toStdString();
        EXPECT_LE(longest * s + block * c, each.size.height() + 0.5) << each.title.toStdString();
    }
    // Too long for two lines: the second is cut, the start stays.
    label.resize(85, 88);
    label.setText(QStringLiteral("Emergency call-out and weekend repairs"));
    const QStringList cut = label.shownLines();
    ASSERT_EQ(cut.size(), 2);
    // The first line is the same as for the shorter title, so the cut falls on the second line
    // alone.
    EXPECT_EQ(cut[0], QStringLiteral("Emergency"));
    EXPECT_TRUE(cut[1].endsWith(ellipsis)) << cut[1].toStdString();
}

// A server's title may be megabytes long: the legend shows its start, measures it once per size
// and font however often the entry is painted, and its tool tip is bounded and plain too.
TEST_F(LegendTest, HugeTitle_IsBoundedAndMeasuredOncePerSizeAndFont)
{
    // The repeated text has 12 characters, so 166666 copies make 1999992.
    slices.firstTitle = QStringLiteral("<b>Word</b> ").repeated(2'000'000 / 12);
    legend->reloadData();
    harness->flush();
    ASSERT_TRUE(cell(1));
    LegendTitleLabel *title = cell(1)->titleLabel();
    // The label keeps the full title; the bounds apply to what it draws and to its tool tip.
    ASSERT_EQ(title->text(), slices.firstTitle);
    tests::saveGrab(harness->grab(), "legend-huge-title");

    // Read after the flush and the grab, so the first measurement is already counted and the
    // paints below should add none.
    const int measured = title->measureCount();
    // repaint() paints at once, whereas update() could merge the 60 requests into a single paint.
    for (int frame = 0; frame < 60; ++frame)
        title->repaint();
    EXPECT_GE(measured, 1) << "painted when shown";
    EXPECT_EQ(title->measureCount(), measured) << "60 paints of the same entry";

    const QStringList lines = title->shownLines();
    ASSERT_FALSE(lines.isEmpty());
    // Dropping the last character removes the ellipsis if there is a single line; with two lines
    // it merely shortens the first, which must begin the title either way.
    EXPECT_TRUE(slices.firstTitle.startsWith(lines.first().chopped(1))) << lines.first().toStdString();
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    EXPECT_LE(title->toolTip().size(), 2 * kit::textbounds::CellText * 6);
    // Qt tool tips display text that looks like markup as rich text, so the tags must arrive
    // escaped to be read as plain characters.
    EXPECT_TRUE(title->toolTip().contains(QStringLiteral("&lt;b&gt;Word&lt;/b&gt;")));

    EXPECT_EQ(title->measureCount(), measured) << "asked for its lines again";

    title->resize(title->width() + 20, title->height());
    // The second repaint shows that the result for the new width is kept: two paints, one more
    // measurement.
    title->repaint();
    title->repaint();
    EXPECT_EQ(title->measureCount(), measured + 1) << "a new width is measured once";
    QFont larger = title->font();
    larger.setPointSizeF(larger.pointSizeF() + 2);
    // The count is read before setFont(), so a measurement made inside that call would be included
    // as well.
    const int beforeFont = title->measureCount();
    title->setFont(larger);
    title->repaint();
    title->repaint();
    EXPECT_EQ(title->measureCount(), beforeFont + 1) << "a new font is measured once";
}

TEST_F(LegendTest, AnimatedSelection_TheBarWidensOver03Seconds)
{
    // In Stepped mode the animation moves with harness->advance(), so the bar can be caught half
    // way. It is set before selectIndex() starts the animation.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    ASSERT_TRUE(cell(4));
    legend->selectIndex(4);
    harness->advance(0.15);
    const int halfway = cell(4)->measureColorView()->width();
    // Both bounds are strict and no exact width is expected, so the test does not depend on the
    // shape of the animation curve.
    EXPECT_GT(halfway, 18 + LegendColorView::ShadowRoom);
    EXPECT_LT(halfway, 22 + LegendColorView::ShadowRoom);
    // This brings the total to 0.45 seconds, past the end of the animation, so the bar must have
    // its full width.
    harness->advance(0.3);
    EXPECT_EQ(cell(4)->measureColorView()->width(), 22 + LegendColorView::ShadowRoom);
}

} // namespace
