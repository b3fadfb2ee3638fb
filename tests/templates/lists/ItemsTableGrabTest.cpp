// A mixed items table for people to look at: grabs at the tablet and phone profiles, as a list
// table and as a detail pane, go to the test grab folder. They check what the rows show, not pixels.

#include "RowCellsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "templates/lists/ZLTemplateItemsTableView.h"
#include "templates/lists/ZLTemplatesActionTableViewCell.h"
#include "templates/lists/ZLTemplatesSmartTableViewCell.h"
#include "templates/lists/ZLTemplatesSparkChartTableViewCell.h"
#include "ui/KOVPanContainer.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLSparkChart.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

namespace templatestest {
namespace {

// One device the grabs run on. The name becomes the suffix of both the test case and the saved
// picture, so each profile needs its own non-null name made of letters, digits or underscores.
// PrintTo copes with a null name, but the suite's name generator does not.
struct ItemsProfile
{
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const ItemsProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Each test runs once for each profile, and GetParam() is already set when the members are built,
// so the harness takes its device from it directly. Members are built in declaration order: the
// device comes first and the root controller second, and on the way out the fixture lets go of
// root before the harness ends.
class ItemsGrabs : public RowCellsTest, public ::testing::WithParamInterface<ItemsProfile>
{
protected:
    kit::test::Harness harness{GetParam().device};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();

    // Builds a single row model's columns, which the table shows as 14 rows in section 0. The
    // order is part of the contract, because the tests find their cells by index: 1 is the mobile
    // phone, 4 the address and 9 the first action column. Insert new columns after index 9 or
    // update those indexes.
    std::vector<ColumnSpec> mixedRow()
    {
        // Takes the spec by value, so it can name a temporary built in place as well as one of the
        // locals below without changing that local.
        auto named = [](ColumnSpec spec, const char *name) {
            spec.name = QString::fromUtf8(name);
            return spec;
        };
        // The next four columns carry an action ID and differ in status, covering the values 1 to
        // 4 so that one grab shows them side by side. This one, with status 2, lands at row 9,
        // where MixedListTable expects a status text.
        ColumnSpec approval{QStringLiteral("Text"), QStringLiteral("Discount 5%"), {}, {}, QStringLiteral("A1")};
        approval.status = 2;
        ColumnSpec sent{QStringLiteral("Text"), QStringLiteral("Reorder"), {}, {}, QStringLiteral("A2")};
        sent.status = 4;
        ColumnSpec failed{QStringLiteral("Text"), QStringLiteral("Credit hold"), {}, {}, QStringLiteral("A3")};
        failed.status = 3;
        ColumnSpec waiting{QStringLiteral("Text"), QStringLiteral("Ship today"), {}, {}, QStringLiteral("A4")};
        waiting.status = 1;
        return {
            named({QStringLiteral("Text"), QStringLiteral("Northwind Traders")}, "Account"),
            named({QStringLiteral("Phone"), QStringLiteral("+351 912 000 111"), QStringLiteral("mobile")}, "Mobile"),
            named({QStringLiteral("Phone"), QStringLiteral("")}, "Office"),
            named({QStringLiteral("Email"), QStringLiteral("ana.lima@example.com")}, "E-mail"),
            named({QStringLiteral("Address"), QStringLiteral("Rua Augusta 10, Lisbon")}, "Address"),
            named({QStringLiteral("URL"), QStringLiteral("https://www.dropbox.com/s/quarterly")}, "Shared files"),
            named({QStringLiteral("BoxFolder"), QStringLiteral("https://app.box.com/files/0/f/123/Quarterly")}, "Box folder"),
            named({QStringLiteral("DeepLink"), QStringLiteral("sf://001"), {}, QStringLiteral("salesforce")}, "CRM record"),
            named({QStringLiteral("Text"), QStringLiteral("Open orders"), {}, {}, {}, true}, "Orders"),
            named(approval, "Approval"),
            named(sent, "Reorder"),
            named(failed, "Credit"),
            named(waiting, "Shipping"),
            named({QStringLiteral("KPI"), QStringLiteral("12")}, "Trend"),
        };
    }

    // Puts the table on screen and returns it once its rows are laid out. The table is a child
    // widget of the root view, which owns it, so callers must not delete the pointer.
    ZLTemplateItemsTableView *showTable(bool detailed)
    {
        // The root controller goes in first because the table's frame is read from its view just
        // below.
        harness.setRootViewController(root);
        QWidget *view = root->view();
        const QColor ground = SkinManager::defaultManager().colors().containerBackgroundColor();
        kit::view::setBackgroundColor(view, ground);
        auto *table = new ZLTemplateItemsTableView(view);
        QRect frame = view->rect();
        // A detail pane is inset on the left, top and right but runs down to the bottom edge: a
        // view of 400 by 800 gives a table of 376 by 788.
        if (detailed)
            frame.adjust(12, 12, -12, 0);
        table->setGeometry(frame);
        kit::view::setBackgroundColor(table, ground);
        table->setSeparatorStyleNone(true);
        // The mode is set before the rows are handed over, so the cells are first built for the
        // right look.
        table->setIsDetailed(detailed);
        table->show();
        table->setRowsModels({rowModel(mixedRow())});
        harness.flush();
        // Work that the cells have queued on the main thread gets time to run here, and the second
        // flush then lays out whatever it changed. Without this step a grab could catch
        // half-filled rows.
        platform::dispatch::runMainFor(150);
        harness.flush();
        return table;
    }

    // Joins the picture's name and the profile's, so "list" on the phone is saved as "list-phone"
    // and the two profiles don't overwrite each other. A failed save is reported without stopping
    // the test.
    void save(const QString &what)
    {
        const QString name = QStringLiteral("%1-%2").arg(what, QLatin1String(GetParam().name));
        harness.flush();
        EXPECT_TRUE(tests::saveGrab(harness.grab(), name));
    }
};

TEST_P(ItemsGrabs, MixedListTable)
{
    ZLTemplateItemsTableView *table = showTable(false);
    // Index paths are section, then row, so this is the Mobile column. The cast gives null both
    // for a missing cell and for one of another class, and the assertion below catches either.
    auto *mobile = dynamic_cast<ZLTemplatesSmartTableViewCell *>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(mobile);
    EXPECT_FALSE(mobile->iconImageView()->image().isNull());
    EXPECT_TRUE(mobile->panContainer());
    auto *approval = dynamic_cast<ZLTemplatesActionTableViewCell *>(table->cellForRowAtIndexPath({0, 9}));
    ASSERT_TRUE(approval);
    EXPECT_FALSE(approval->statusLabel()->attributedText().isEmpty());
    save(QStringLiteral("list"));
}

TEST_P(ItemsGrabs, MixedDetailPaneWithAnOpenPanel)
{
    ZLTemplateItemsTableView *table = showTable(true);
    auto *address = dynamic_cast<ZLTemplatesSmartTableViewCell *>(table->cellForRowAtIndexPath({0, 4}));
    ASSERT_TRUE(address && address->panContainer());
    // Opening is animated, so the harness clock has to move on before the grab, or the picture
    // would show the panel still closed.
    address->panContainer()->animateOpen(0);
    harness.advance(0.5);
    save(QStringLiteral("detail"));
}

// The phone row's strip (More, Text, Call) uncovered: its number stays inside the row, next to
// the strip, rather than sliding past the row's edge.
TEST_P(ItemsGrabs, PhoneRowOpen_TheNumberStaysInsideTheRow)
{
    ZLTemplateItemsTableView *table = showTable(false);
    auto *mobile = dynamic_cast<ZLTemplatesSmartTableViewCell *>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(mobile && mobile->panContainer());
    KOVPanContainer *panel = mobile->panContainer();
    panel->animateOpen(0);
    harness.advance(1.5);
    harness.flush();
    // The strip's width is the item count times the item width: three items of 80 make 240. The
    // content must have moved right by exactly that much to uncover all of them.
    const int strip = int(panel->itemViews().size()) * int(panel->itemWidth());
    EXPECT_EQ(strip, 240);
    EXPECT_EQ(kit::view::frame(panel->content()).x(), strip);
    for (kit::Label *label : {mobile->titleLabel(), mobile->subTitleLabel()}) {
        ASSERT_TRUE(label);
        // A label's own geometry is relative to its parent, so its corner is mapped into the
        // panel's coordinates before it is compared with the strip. QRect::right() is left + width
        // - 1: a label 100 wide starting at 240 ends at 339.
        const QRect inPanel(label->mapTo(panel, QPoint(0, 0)), label->size());
        EXPECT_GE(inPanel.left(), strip) << qPrintable(label->text());
        EXPECT_LE(inPanel.right(), panel->width()) << qPrintable(label->text()) << " ends at " << inPanel.right() << " of "
                                                    << panel->width();
    }
    save(QStringLiteral("phone-row-open"));
}

// A customer's picture rows in a detail pane: the glyph, the trend, the category icon, an avatar, a
// picture from the data, the address with its map's empty state, and the monthly chart.
TEST_P(ItemsGrabs, PictureRowsDetailPane)
{
    // The table is set up as in showTable(true), but by hand, because this row needs its icon and
    // chart attached before the table sees it.
    harness.setRootViewController(root);
    QWidget *view = root->view();
    const QColor ground = SkinManager::defaultManager().colors().containerBackgroundColor();
    kit::view::setBackgroundColor(view, ground);
    auto *table = new ZLTemplateItemsTableView(view);
    table->setGeometry(view->rect().adjusted(12, 12, -12, 0));
    kit::view::setBackgroundColor(table, ground);
    table->setSeparatorStyleNone(true);
    table->setIsDetailed(true);
    table->show();
    auto named = [](ColumnSpec spec, const char *name) {
        spec.name = QString::fromUtf8(name);
        return spec;
    };
    ColumnSpec map = named({QStringLiteral("Address"), QStringLiteral("")}, "Address");
    map.showMap = true;
    // The first seven columns are the rows to show. The four unnamed numbers at indexes 7 to 10
    // are there only to feed the chart.
    RowViewModelRef row = rowModel({
        named({QStringLiteral("FontIcon"), QStringLiteral("e9d9")}, "Priority"),
        named({QStringLiteral("KPI"), QStringLiteral("-3.5")}, "Revenue trend"),
        named({QStringLiteral("Icon"), QStringLiteral("Category_Retail")}, "Category"),
        named({QStringLiteral("Icon"), QStringLiteral("icon_france")}, "Country"),
        named({QStringLiteral("Image"), QStringLiteral("female"), {}, QStringLiteral("Avatar")}, "Account manager"),
        map,
        named({QStringLiteral("SparkChart"), QStringLiteral("")}, "Monthly revenue"),
        {QStringLiteral("Text"), QStringLiteral("12")},
        {QStringLiteral("Text"), QStringLiteral("18.5")},
        {QStringLiteral("Text"), QStringLiteral("9")},
        {QStringLiteral("Text"), QStringLiteral("21")},
    });
    // The list holds references to the row's own cell models, so changing a column through them
    // changes what the row will show.
    QList<CellViewModelRef> models = row->columnsModels();
    Ref<ZLAppIcon> icon = main()->insert<ZLAppIcon>();
    icon->setFontName(QStringLiteral("IcoMoon-Free"));
    icon->setFontColor(QColor(0xF9, 0xA8, 0x25));
    // The cell model hands out its column as const, hence the cast. Index 0 must stay the FontIcon
    // column.
    const_cast<ZLGridColumn *>(models[0]->metaDataColumn().get())->setFontIcon(icon);
    Ref<ZLSparkChart> chart = main()->insert<ZLSparkChart>();
    chart->setType(QStringLiteral("Bar"));
    chart->setColor(QColor(0x2E, 0x7D, 0x32));
    // The chart names its values by data item column ID, so the IDs of columns 7 to 10 are
    // collected, giving the values 12, 18.5, 9 and 21 in that order.
    QStringList sources;
    for (int i = 7; i < 11; ++i)
        sources << models[i]->metaDataColumn()->dataItemColumnID();
    chart->setDataSourceIds(sources);
    const_cast<ZLGridColumn *>(models[6]->metaDataColumn().get())->setSparkChart(chart);
    // Keeps indexes 0 to 6, so the four source numbers don't appear as rows of their own. This has
    // to follow the loop above, which still needs them in the list.
    row->setColumnsModels(models.mid(0, 7));
    table->setRowsModels({row});
    harness.flush();
    // On a phone the chart is below the first screen.
    table->scrollToRow({0, 6}, kit::TableView::ScrollPosition::Bottom, false);
    // Lays out the rows that the scroll brought into view, so that the chart's cell can be fetched
    // next.
    harness.flush();
    auto *spark = dynamic_cast<ZLTemplatesSparkChartTableViewCell *>(table->cellForRowAtIndexPath({0, 6}));
    ASSERT_TRUE(spark);
    // The chart's picture arrives later through the main queue, so the test runs that queue until
    // the image is there or the limit passes. On failure the message gives the sizes involved and
    // the cache count.
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return !spark->sparkImageView()->image().isNull(); }, 20000))
        << spark->sparkImageView()->width() << "x" << spark->sparkImageView()->height() << " in " << spark->width() << "x"
        << spark->height() << ", cached " << page.sharedCache()->count();
    // Drawn for the frame the chart has in the table; a bar picture is the headroom (0.75) lower.
    const QSizeF drawn = spark->sparkImageView()->image().deviceIndependentSize();
    EXPECT_EQ(drawn.width(), spark->sparkImageView()->width()) << "drawn for the frame the chart has in the table";
    // For an image view 60 high the picture should be 59.25 high, and anything from 58.75 to 59.75
    // passes, which leaves room for rounding to whole pixels.
    EXPECT_NEAR(drawn.height(), spark->sparkImageView()->height() - 0.75, 0.5) << "drawn for the frame the chart has in the table";
    save(QStringLiteral("picture-rows"));
}

// Four tests on two profiles make eight cases, each ending in the profile's name, such as
// MixedListTable/phone.
INSTANTIATE_TEST_SUITE_P(Profiles, ItemsGrabs,
                         ::testing::Values(ItemsProfile{"tablet", kit::DeviceProfile::tablet()}, ItemsProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<ItemsProfile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace templatestest
