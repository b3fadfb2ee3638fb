/*
 * Draws many column kinds side by side as cover-flow, one-layer and two-layer items and saves
 * pictures of the screen for a tablet and a phone. The test first fills the host's entries, then
 * installs it in a harness, which loads its views, lays them out again at their final size and
 * calls render. It waits for the charts, the link icon and the map, which may arrive late, before
 * saving. If the items do not fit, the host is scrolled to its end and a second picture is saved.
 */
#include "ItemViewsTestSupport.h"

#include "templates/base/CellContainerConfigurator.h"
#include "templates/base/GridItemView.h"
#include "templates/base/TemplatesItemView.h"
#include "templates/base/ZLMapImageFactory.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/ViewController.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>

namespace {

using namespace itemviewstest;

struct GrabCase
{
    const char *name;
    // A function and not a finished profile, so the profile is made inside the test and not while
    // the cases are being registered.
    kit::DeviceProfile (*profile)();
    kit::Orientation orientation;
};

// Test lines name a case by its name.
void PrintTo(const GrabCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// A stand-in for the cover flow and grid hosts: each column kind once, as a cover-flow item
// (left) and as a one-layer and a two-layer grid item (right).
class ItemViewHost : public kit::ViewController
{
public:
    // One row of the screen. The cover-flow and grid items get separate models because drawing
    // writes the column type into the model.
    struct Entry
    {
        CellViewModelRef coverModel;
        CellViewModelRef gridModel;
        int height = 56;
    };
    // Has to be filled before the view loads, since loading creates three views per entry. The
    // view lists below run parallel to it and share its index.
    std::vector<Entry> entries;
    // These lists only point at the views; each view is owned by its Qt parent, the host's view.
    std::vector<TemplatesItemView *> coverViews;
    std::vector<GridItemView *> simpleViews;
    std::vector<GridItemView *> gridViews;
    // How far the column of items is moved up, as a scroll would.
    int scroll = 0;
    // Margins of 8 above and below, plus each height with a gap of 2. The 13 entries of the test
    // give 16 + 11 * 56 + 64 + 150 + 13 * 2 = 872.
    int contentHeight() const
    {
        int h = 8;
        for (const Entry &entry : entries)
            h += entry.height + 2;
        return h + 8;
    }

    void viewDidLoad() override
    {
        kit::view::setBackgroundColor(view(), SkinManager::defaultManager().colors().containerBackgroundColor());
        for (size_t i = 0; i < entries.size(); ++i) {
            // The cover-flow item is loaded from its nib, so the item views must be registered
            // beforehand, as SetUp does.
            auto *cover = kit::Nib::loadFirst<TemplatesItemView>(TemplatesItemView::NibName);
            cover->setParent(view());
            CellContainerConfigurator::configureTemplatesCellView(cover, QStringLiteral("CoverFlow"));
            cover->resetView();
            coverViews.push_back(cover);
            // The size is provisional, as the layout pass sets the real frame.
            auto *simple = new GridItemView(QRect(0, 0, 120, 40), view());
            auto *grid = new GridItemView(QRect(0, 0, 120, 40), view());
            simpleViews.push_back(simple);
            gridViews.push_back(grid);
        }
    }
    // Splits each row into three columns. At a width of 400 the cover item takes 240 from x 8, and
    // each grid item takes (400 - 240 - 24) / 2 = 68, at 256 and 328. The 24 covers the gaps and
    // margins that are left. It can be run again after scroll changes, since every frame is worked
    // out afresh.
    void viewDidLayoutSubviews() override
    {
        const int w = view()->width();
        const int coverWidth = w * 6 / 10;
        const int gridWidth = (w - coverWidth - 24) / 2;
        int y = 8 - scroll;
        for (size_t i = 0; i < entries.size(); ++i) {
            const int h = entries[i].height;
            coverViews[i]->setGeometry(8, y, coverWidth, h);
            // Grid items are 40 high and centred on the row: 8 down in a row of 56, 55 down in one
            // of 150.
            simpleViews[i]->setGeometry(coverWidth + 16, y + (h - 40) / 2, gridWidth, 40);
            gridViews[i]->setGeometry(coverWidth + 16 + gridWidth + 4, y + (h - 40) / 2, gridWidth, 40);
            y += h + 2;
        }
    }
    // Even rows get the cell background and odd rows stay clear, so the host's own background
    // shows through.
    static QColor rowColour(size_t i)
    {
        return i % 2 ? QColor(Qt::transparent) : SkinManager::defaultManager().colors().cellBackgroundColor();
    }
    // Needs the views from viewDidLoad, and is called after the layout so that the items are drawn
    // at their final size. Each item gets its model first, then its styling, then its rebuild.
    void render()
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            coverViews[i]->setCellModel(entries[i].coverModel);
            coverViews[i]->rebuildOneLayerView();
            simpleViews[i]->setCellModel(entries[i].gridModel);
            CellContainerConfigurator::configureGridCellView(simpleViews[i], QStringLiteral("SimpleGrid"), false);
            simpleViews[i]->rebuildOneLayerViewIsOdd(i % 2, false);
            // The grid screens colour the hosting cell by row, not the item's own labels.
            kit::view::setBackgroundColor(simpleViews[i], rowColour(i));
            // A copy, because the next line changes the padding and the rebuild writes the column
            // type. On a shared model both changes would reach the one-layer item as well.
            gridViews[i]->setCellModel(entries[i].gridModel->duplicate());
            gridViews[i]->cellModel()->setRightPadding(2);
            CellContainerConfigurator::configureGridCellView(gridViews[i], QStringLiteral("Grid"), false);
            gridViews[i]->rebuildTwoLayerViewIsOdd(i % 2, false);
            kit::view::setBackgroundColor(gridViews[i], rowColour(i));
            // Only the last row shows the corner triangle, so the picture has items both with and
            // without it.
            if (i + 1 == entries.size())
                gridViews[i]->showsTriangle(true);
        }
    }
};

class ItemViewGrab : public ItemViewsTest, public ::testing::WithParamInterface<GrabCase>
{
protected:
    // The base fixture is set up first; fonts and item views must be registered before the host
    // loads its views and draws glyphs.
    void SetUp() override
    {
        ItemViewsTest::SetUp();
        SkinFonts::registerFonts();
        registerItemViews();
        // A map of the place: a plain picture of streets, as the maps module would draw.
        ZLMapImageFactory::setMaker([](const QString &, bool, const QSizeF &sizeF, ZLMapImageFactory::Completion done) {
            const QSize size = sizeF.toSize();
            // Keeps the image at least 1 x 1. A size with a zero side would give a null image,
            // which a painter cannot draw on.
            QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
            image.fill(QColor(0xE8, 0xEE, 0xE4));
            QPainter p(&image);
            p.setPen(QPen(Qt::white, 6));
            for (int x = 20; x < image.width(); x += 90)
                p.drawLine(x, 0, x + 40, image.height());
            p.drawLine(0, image.height() / 2, image.width(), image.height() / 3);
            // Ends the painting before the image is handed over, so the receiver does not get it
            // while a painter is still active on it.
            p.end();
            done(image, true);
        });
    }
    void TearDown() override
    {
        // The maker is set through a static function and would stay in place for later tests, so
        // it is cleared before the base fixture is torn down.
        ZLMapImageFactory::setMaker({});
        ItemViewsTest::TearDown();
    }
};

TEST_P(ItemViewGrab, EveryColumnKindAsCoverFlowAndGridItems)
{
    const GrabCase &c = GetParam();
    kit::test::Harness harness(c.profile(), c.orientation);
    auto host = std::make_shared<ItemViewHost>();

    // The action is added to the grid itself, and the "Approval" column further down refers to the
    // same id, A1.
    Ref<ZLAction> note = main()->insert<ZLAction>();
    note->setActionID(QStringLiteral("A1"));
    grid->addActionsObject(note.get());
    // Builds two models from the same column and row. The order of the calls matters, because the
    // wait and the checks below pick entries by index: 3 is the first link, 9 the chart, 10 the
    // action and 11 the navigation.
    const auto add = [&](const Ref<ZLGridColumn> &col, const Ref<ZLDIRow> &r, int height = 56) {
        host->entries.push_back({model(col, r), model(col, r), height});
    };
    Ref<ZLGridColumn> kpi = column(QStringLiteral("KPI"), QStringLiteral("Budget"));
    navigate(kpi);
    add(kpi, valueRow(QStringLiteral("-3")));
    Ref<ZLGridColumn> icon = column(QStringLiteral("Icon"), QStringLiteral("Trend"));
    add(icon, valueRow(QStringLiteral("kpi_green")));
    Ref<ZLGridColumn> glyph = column(QStringLiteral("FontIcon"), QStringLiteral("Priority"));
    fontIcon(glyph);
    add(glyph, valueRow(QStringLiteral("e9ba")));
    Ref<ZLGridColumn> url = column(QStringLiteral("URL"), QStringLiteral("Plan"));
    add(url, valueRow(QStringLiteral("https://www.dropbox.com/s/abc/plan.pdf")));
    // A second link in the same column, so an ordinary host appears beside a well-known file
    // service.
    add(url, valueRow(QStringLiteral("https://docs.example.com/handbook")));
    Ref<ZLGridColumn> email = column(QStringLiteral("Email"), QStringLiteral("Owner"));
    add(email, valueRow(QStringLiteral("ana.lopez@example.com")));
    Ref<ZLGridColumn> mobile = column(QStringLiteral("Phone"), QStringLiteral("Mobile"));
    mobile->setPhoneType(QStringLiteral("Mobile"));
    add(mobile, valueRow(QStringLiteral("+1 555 0100")));
    Ref<ZLGridColumn> land = column(QStringLiteral("Phone"), QStringLiteral("Desk"));
    land->setPhoneType(QStringLiteral("Landline"));
    // The empty number puts the greyed phone icon into the picture, next to the active one above.
    add(land, valueRow(QString()));
    Ref<ZLGridColumn> deep = column(QStringLiteral("DeepLink"), QStringLiteral("Account"));
    deep->setContent(QStringLiteral("Salesforce"));
    add(deep, valueRow(QStringLiteral("salesforce1://sObject/001/view")));
    Ref<ZLGridColumn> sparkColumn = column(QStringLiteral("SparkChart"), QStringLiteral("Weekly hours"));
    spark(sparkColumn, QStringLiteral("Bar"), {QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3")});
    add(sparkColumn, valueRow(QString(), {{"W1", "6"}, {"W2", "9"}, {"W3", "4"}}), 64);
    Ref<ZLGridColumn> action = column(QStringLiteral("Text"), QStringLiteral("Approval"));
    action->setActionID(QStringLiteral("A1"));
    Ref<ZLDIRow> approved = valueRow(QStringLiteral("Approved"));
    // Status 2 gives the approval its green icon.
    approved->DIcellForDIcolumnID(QStringLiteral("V"))->setStatus(2);
    add(action, approved);
    Ref<ZLGridColumn> navigation = column(QStringLiteral("Text"), QStringLiteral("Related"));
    navigate(navigation);
    add(navigation, valueRow(QStringLiteral("Open tasks")));
    Ref<ZLGridColumn> site = column(QStringLiteral("Address"), QStringLiteral("Site"));
    site->setShowMapIfAddress(true);
    // The tallest row, as the cover-flow item shows a map here. It is added last, so back() finds
    // it below.
    add(site, valueRow(QStringLiteral("1 Harbour Road")), 150);

    harness.setRootViewController(host);
    harness.flush();
    // The host places its items in its layout pass; once more here, after the flush, with its final size.
    host->viewDidLayoutSubviews();
    host->render();
    // Waits for the images that can arrive after render: both charts, the tinted link icon and the
    // map with its activity indicator gone. A picture taken earlier could show gaps that differ
    // from run to run.
    ASSERT_TRUE(runUntil([&] {
        return !host->coverViews[9]->sparkImageView()->image().isNull() && !host->simpleViews[9]->sparkImageView()->image().isNull()
               && !host->simpleViews[3]->primaryImageView()->image().isNull()
               && !host->coverViews.back()->mapImageView()->image().isNull() && host->coverViews.back()->mapActivityIndicator()->isHidden();
    }));
    harness.flush();
    // Spot checks that the entries kept their order and were drawn as the intended kinds, since a
    // saved picture alone proves neither.
    EXPECT_EQ(host->simpleViews[0]->cellModel()->columnType(), QStringLiteral("KPI"));
    EXPECT_EQ(host->simpleViews[10]->cellModel()->columnType(), QStringLiteral("InGridAction"));
    EXPECT_EQ(host->coverViews[11]->cellModel()->columnType(), QStringLiteral("Navigation"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("item_views_%1").arg(QLatin1String(c.name))));
    // The rest of the items, where the screen is too short for all of them.
    const int hidden = host->contentHeight() - host->view()->height();
    if (hidden > 0) {
        host->scroll = hidden;
        // Only the frames change, so the items keep their images and need no new render or wait.
        host->viewDidLayoutSubviews();
        harness.flush();
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("item_views_%1_end").arg(QLatin1String(c.name))));
    }
}

// The profile name ends up in both the test name and the picture's file name, so it must be unique
// or one picture would replace another.
INSTANTIATE_TEST_SUITE_P(Profiles, ItemViewGrab,
                         ::testing::Values(GrabCase{"tablet_portrait", &kit::DeviceProfile::tablet, kit::Orientation::Portrait},
                                           GrabCase{"phone_portrait", &kit::DeviceProfile::phone, kit::Orientation::Portrait}),
                         [](const ::testing::TestParamInfo<GrabCase> &info) { return std::string(info.param.name); });

} // namespace
