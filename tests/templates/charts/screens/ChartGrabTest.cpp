// Grabs of the chart page and the pie legend at the tablet and phone profiles, for people to look at.
#include "tests/templates/charts/screens/ChartsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "templates/charts/screens/ChartHeaderView.h"
#include "templates/charts/screens/LegendCollectionView.h"
#include "templates/charts/screens/PieMeasureCollectionViewCell.h"

#include "Model/CoreData/ZLNavigation.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace chartstest;

namespace {

// A profile is kept as the address of its factory, so the kit::DeviceProfile is built when a test
// calls make() and not during static initialisation. Each harness gets a newly made one.
struct Profile
{
    const char *name;
    kit::DeviceProfile (*make)();
};

// The tests loop over this table. The name ends the name of a grab, as in "pie-legend-phone", so
// two entries must not share one.
const Profile kProfiles[] = {{"tablet", &kit::DeviceProfile::tablet}, {"phone", &kit::DeviceProfile::phone}};

class ChartGrabTest : public ChartTest
{
protected:
    std::unique_ptr<kit::test::Harness> harness;

    void TearDown() override
    {
        // The harness holds the screen as its root view controller, so it goes before the base
        // class releases the screen and the chart objects behind it.
        harness.reset();
        ChartTest::TearDown();
    }

    // 52 weeks: revenue and cost columns, a margin line that dips below zero.
    void weekly()
    {
        // Ordinals 1 to 3 put the margin last, which makes it series 2 when the test below looks
        // up its dot.
        measure(QStringLiteral("M_REVENUE"), QStringLiteral("Column"), 1, QStringLiteral("V"), QStringLiteral("#21b6db"),
                QStringLiteral("Revenue"));
        measure(QStringLiteral("M_COST"), QStringLiteral("Column"), 2, QStringLiteral("C"), QStringLiteral("#ef8a21"),
                QStringLiteral("Cost"));
        measure(QStringLiteral("M_MARGIN"), QStringLiteral("Line"), 3, QStringLiteral("M"), QStringLiteral("#9a1c4f"),
                QStringLiteral("Margin"));
        for (int w = 1; w <= 52; ++w) {
            // Two sine waves over the year plus a step that repeats every five weeks. Week 4 gives
            // about 24000 + 4938 + 2800 = 31738.
            const double revenue = 24000 + 6000 * std::sin(w / 52.0 * 4 * M_PI) + (w % 5) * 700;
            // Weeks 9, 10 and 27 cost 1800 more than they earn, so their margin is exactly -1800.
            // The curves also cross by themselves: in week 20 revenue is about 18044 and cost
            // about 22420.
            const double cost = (w == 9 || w == 10 || w == 27) ? revenue + 1800 : 21000 + 2500 * std::cos(w / 52.0 * 6 * M_PI);
            row(w, {{"X", QStringLiteral("Week %1").arg(w)}, {"O", QString::number(w)}, {"V", QString::number(revenue, 'f', 2)},
                    {"C", QString::number(cost, 'f', 2)}, {"M", QString::number(revenue - cost, 'f', 2)}});
        }
        // The order is written as text, and as text "10" would sort before "2". The products test
        // can do without this call, as its five orders are single digits.
        numericOrder();
        chart->setNavigation(main()->insert<ZLNavigation>());
    }

    // Measures and rows must be inserted before this call, because makeScreen() filters the chart
    // at once. The harness is replaced first so that the new screen is built and laid out under
    // the given profile; the screen of the previous pass is dropped, not reused.
    void show(const Profile &profile)
    {
        harness = std::make_unique<kit::test::Harness>(profile.make());
        screen.reset();
        makeScreen();
        harness->setRootViewController(screen);
        harness->flush();
    }
};

TEST_F(ChartGrabTest, WeeklyMarginZoomedAndNot)
{
    weekly();
    for (const Profile &profile : kProfiles) {
        show(profile);
        // At zoom 1 the first grab would show the same range as the one taken after setZoom(1), so
        // the test stops here.
        ASSERT_GT(screen->chart()->zoom(), 1);
        // A tap on the fourth week's margin dot selects it.
        const std::optional<QPointF> dot = screen->chart()->mapToPosition(2, 3);
        ASSERT_TRUE(dot);
        // The dot is in the chart's coordinates and the tap in those of the screen's widget, hence
        // mapTo(). toPoint() rounds to whole pixels.
        harness->tapAt(screen->chart()->mapTo(kit::Screen::main().widget(), dot->toPoint()));
        // Points count from 0, so index 3 is week 4.
        EXPECT_EQ(screen->selectedIndex(), 3u);
        EXPECT_FALSE(screen->measuresBarCollectionHeader()->navigationImageView()->isHidden());
        EXPECT_EQ(screen->measuresBarCollectionHeader()->width(), screen->view()->width());
        EXPECT_EQ(screen->chart()->width(), screen->view()->width());
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("bar-chart-weekly-zoomed-%1").arg(QLatin1String(profile.name))));
        screen->chart()->setZoom(1);
        harness->flush();
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("bar-chart-weekly-all-%1").arg(QLatin1String(profile.name))));
    }
}

TEST_F(ChartGrabTest, ProductsWithLongNamesAndAHiddenMeasure)
{
    measure(QStringLiteral("M_REVENUE"), QStringLiteral("Column"), 1, QStringLiteral("V"), QStringLiteral("#57bddb"), QStringLiteral("Revenue"));
    measure(QStringLiteral("M_RETURNS"), QStringLiteral("Line"), 2, QStringLiteral("W"), QStringLiteral("#ff675d"), QStringLiteral("Returns"));
    const QStringList products = {QStringLiteral("Premium Ergonomic Office Chair"), QStringLiteral("Premium Ergonomic Office Desk"),
                                  QStringLiteral("Compact Wireless Barcode Scanner Pro"), QStringLiteral("Heavy Duty Pallet Jack"),
                                  QStringLiteral("Stainless Steel Storage Shelf Unit")};
    // Revenue falls from 180000 to 88000 in steps of 23000 while returns stay between 4000 and
    // 7000, so the two measures differ widely in scale.
    for (int i = 0; i < products.size(); ++i)
        row(i + 1, {{"X", products.at(i)}, {"O", QString::number(i + 1)}, {"V", QString::number(180000 - i * 23000)},
                    {"W", QString::number(4000 + (i % 3) * 1500)}});
    for (const Profile &profile : kProfiles) {
        show(profile);
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("bar-chart-products-%1").arg(QLatin1String(profile.name))));
    }
}

class RegionSlices : public LegendCollectionViewDelegate
{
public:
    QColor legendCollectionViewColorForIndex(int index) override
    {
        // Six colours serve eight entries. Indices 6 and 7 wrap round, so "Overseas" has the
        // colour of "North" and "Online" that of "South".
        static const char *colors[] = {"#57bddb", "#ff675d", "#ffab48", "#57dbb8", "#7adb57", "#577adb"};
        return QColor(QString::fromLatin1(colors[index % 6]));
    }
    QString legendCollectionViewTitleForIndex(int index) override
    {
        static const char *names[] = {"North", "South", "East", "West", "Central", "Islands", "Overseas", "Online"};
        return QString::fromLatin1(names[index % 8]);
    }
    int legendCollectionViewNumberOfItems() override { return 8; }
    // Eight upright rows of 44 need 352, more than the 300 the upright legend gets below, so they
    // cannot all be in view at once.
    QSize legendCollectionViewSizeForItem(bool isVertical) override { return isVertical ? QSize(130, 44) : QSize(100, 60); }
    void legendCollectionViewDidSelectIndex(LegendCollectionView *, int) override {}
};

TEST_F(ChartGrabTest, LegendAcrossAndUprightAndTheMeasureStrip)
{
    RegionSlices slices;
    for (const Profile &profile : kProfiles) {
        harness = std::make_unique<kit::test::Harness>(profile.make());
        auto root = std::make_shared<kit::ViewController>();
        harness->setRootViewController(root);
        QWidget *page = root->view();
        kit::view::setBackgroundColor(page, Qt::white);
        const int w = page->width();
        auto *across = new LegendCollectionView(std::make_shared<kit::FlowLayout>(), page);
        // The frame decides the direction: this legend is wider than tall and lies across, while
        // the 150 by 300 one below stands upright. The expectations at the end check both.
        across->setGeometry(10, 80, w - 20, 70);
        across->setLegendDelegate(&slices);
        auto *upright = new LegendCollectionView(std::make_shared<kit::FlowLayout>(), page);
        upright->setGeometry(10, 170, 150, 300);
        upright->setLegendDelegate(&slices);
        for (LegendCollectionView *legend : {across, upright}) {
            legend->show();
            legend->reloadData();
        }
        harness->flush();
        across->selectIndex(2);
        upright->selectIndex(3);
        // The pie's measure strip: the second cell selected.
        for (int i = 0; i < 3; ++i) {
            auto *cell = kit::Nib::loadFirst<PieMeasureCollectionViewCell>(PieMeasureCollectionViewCell::NibName);
            cell->setParent(page);
            // Multiplying before dividing keeps rounding from adding up. On a page 390 wide the
            // cells start at 10, 133 and 256, each 123 wide.
            cell->setGeometry(10 + i * (w - 20) / 3, 500, (w - 20) / 3, 50);
            cell->measureNameLabel()->setText(QStringList{"Revenue", "Orders", "Returns"}.at(i));
            // Both states are set outright and without animation, so the grab shows them finished.
            if (i == 1)
                cell->showSelectionAnimated(false);
            else
                cell->hideSelectionAnimated(false);
            cell->separatorBar()->setHidden(i == 2);
            cell->show();
        }
        harness->flush();
        EXPECT_FALSE(across->isVertical());
        EXPECT_TRUE(upright->isVertical());
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("pie-legend-%1").arg(QLatin1String(profile.name))));
    }
}

} // namespace
