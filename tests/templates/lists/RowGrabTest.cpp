// Rows for people to look at: grabs of plain text rows in grouped cards at the tablet and phone
// profiles go to the test grab folder. They check what the rows show, not pixels.

#include "ListsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/TableView.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

namespace templatestest {
namespace {

// The name ends up in the test's name and in the grab's, so it must be unique among the profiles
// and hold only characters that GoogleTest accepts there.
struct Profile
{
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Cards as the list screen lays them out (a gap of 8, first to last, a single card), then a
// detail pane's rows (no gap, middle rows and the last).
class RowsSource : public kit::TableViewDataSource, public kit::TableViewDelegate
{
public:
    // One table section, which is one card on the list screen. The section's row count is the
    // number of its models.
    struct Section
    {
        double gap;
        bool listPositions; // first/middle/last as the list screen gives them; else the detail table's
        QList<CellViewModelRef> models;
    };
    std::vector<Section> sections;

    int numberOfSectionsInTableView(kit::TableView *) override { return int(sections.size()); }
    int numberOfRowsInSection(kit::TableView *, int section) override
    {
        return int(sections[size_t(section)].models.size());
    }
    // The position is set before the model. A list card of four rows gets first, middle, middle,
    // last; a detail section of three gets middle, middle, last, because its row 0 is never
    // configured as a first row.
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override
    {
        auto *cell = dynamic_cast<ZLTemplatesPlainTableViewCell *>(table->dequeueReusableCell(QStringLiteral("plainCell"), indexPath));
        if (!cell)
            return nullptr;
        const Section &s = sections[size_t(indexPath.section)];
        const int count = int(s.models.size());
        const bool last = indexPath.row == count - 1;
        // Tested before the first and last cases: the one row of a single card has index 0 and is
        // also the last, so it would match either of them.
        if (s.listPositions && count == 1)
            cell->configureSingle();
        else if (s.listPositions && indexPath.row == 0)
            cell->configureFirst();
        else if (last)
            cell->configureLast();
        else
            cell->configureMiddle();
        // The last row of a section has nothing below it to be parted from.
        cell->setNeedSeparator(!last);
        cell->setGap(s.gap);
        // Comes after the position and gap are set, and is skipped once the cell no longer reports
        // itself initial.
        if (cell->isInitial())
            cell->configureForList();
        cell->setCellModel(s.models[indexPath.row]);
        return cell;
    }
    // Leaves a strip of 14 above each section, which keeps neighbouring cards apart in the grabs.
    double heightForHeaderInSection(kit::TableView *, int) override { return 14; }
    double heightForFooterInSection(kit::TableView *, int) override { return 0; }
};

// Runs the real table with the real cell on a simulated device. A test fills source.sections,
// calls showTable, looks at single cells and then saves the picture.
class RowGrabs : public PlainCellTest, public ::testing::WithParamInterface<Profile>
{
protected:
    // Declared before the controller, so the device profile is in place when the controller is
    // made.
    kit::test::Harness harness{GetParam().device};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    RowsSource source;

    // The sections must be filled before this call, because the table asks the source for its rows
    // here. The table is laid over the whole root view and keeps to its size.
    kit::TableView *showTable()
    {
        harness.setRootViewController(root);
        QWidget *view = root->view();
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().containerBackgroundColor());
        auto *table = new kit::TableView(kit::TableView::Style::Plain, view);
        table->setGeometry(view->rect());
        kit::view::setAutoresizingMask(table, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
        kit::view::setBackgroundColor(table, SkinManager::defaultManager().colors().containerBackgroundColor());
        table->setSeparatorStyleNone(true);
        // Heights come from the cells' content, so a row with long text grows; 70 is just the
        // estimate used beforehand.
        table->setRowHeight(kit::TableView::AutomaticDimension);
        table->setEstimatedRowHeight(70);
        // The identifier must be the one that cellForRowAtIndexPath dequeues with, or the source
        // has no cell to give.
        table->registerNib(ZLTemplatesPlainTableViewCell::NibName, QStringLiteral("plainCell"));
        table->setDataSource(&source);
        table->setTableDelegate(&source);
        table->show();
        table->reloadData();
        // Lets pending layout finish, so that callers can ask for cells by index path straight
        // away.
        harness.flush();
        return table;
    }

    // Joins the subject and the profile, as in list-cards-tablet, so that the two profiles do not
    // overwrite each other's picture.
    void save(const QString &what)
    {
        const QString name = QStringLiteral("%1-%2").arg(what, QLatin1String(GetParam().name));
        harness.flush();
        EXPECT_TRUE(tests::saveGrab(harness.grab(), name));
    }

    // Makes the cell models of one row of text columns, in the order given. Each pair is a title
    // and a value. Use a different rowID for each card of a test, since the column IDs are built
    // from it.
    QList<CellViewModelRef> card(const std::vector<std::pair<QString, QString>> &columns, int rowID)
    {
        std::map<QString, QString> values;
        QList<Ref<ZLGridColumn>> gridColumns;
        int ordinal = 0;
        for (const auto &[name, value] : columns) {
            const QString id = QStringLiteral("R%1C%2").arg(rowID).arg(ordinal);
            values[id] = value;
            // The ordinal moves on only after it has served in the ID as well, so row 1 gets R1C0,
            // R1C1 and so on, and each value is stored under its own column's ID.
            gridColumns << gridColumn(id, id, QStringLiteral("Text"), ordinal++, name);
        }
        const Ref<ZLDIRow> r = row(rowID, values);
        return RowViewModel::createRowModelForRow(r, gridColumns, page)->columnsModels();
    }
};

TEST_P(RowGrabs, ListCards_GapOfEightFirstToLastAndASingleCard)
{
    // The notes must overflow their label at the tablet's width too, as the truncation checks run
    // for both profiles. Shorter text could fit there.
    QList<CellViewModelRef> first = card({{QStringLiteral("Customer"), QStringLiteral("Ana Lima")},
                                          {QStringLiteral("Delivery notes"),
                                           QStringLiteral("The shipment left the warehouse on Monday and is expected at the customer's "
                                                          "dock by Thursday, weather permitting. The driver will call ahead; pallets must "
                                                          "be signed for by the site manager, who keeps the delivery book at the gate. "
                                                          "Late deliveries are logged and reported to the regional office every Friday "
                                                          "afternoon, together with photographs of any damaged goods and the names of the "
                                                          "people who received them on site. Returns go back on the "
                                                          "same truck, counted and signed for at the gate like the "
                                                          "goods delivered. A missing pallet is reported the same day, "
                                                          "with the truck's number, the driver's name and the time it "
                                                          "reached the dock.")},
                                          {QStringLiteral("City"), QStringLiteral("Lisbon")},
                                          {QStringLiteral("Region"), QStringLiteral("Centre")}},
                                         1);
    // The list screen's value rows are not their row's last column.
    for (const CellViewModelRef &m : first)
        m->setIsLast(false);
    // This card is section 0, so the index paths below count its columns: row 1 is the notes, row
    // 2 the city, row 3 the region.
    source.sections.push_back({8, true, first});
    source.sections.push_back({8, true, card({{QStringLiteral("Status"), QStringLiteral("Open")}}, 2)});
    kit::TableView *table = showTable();

    auto *notes = dynamic_cast<ZLTemplatesPlainTableViewCell *>(table->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->titleLabel()->text(), "Delivery notes");
    EXPECT_TRUE(notes->subTitleLabel()->isShowingTruncationToken());
    EXPECT_TRUE(notes->runTruncationTest());
    // The section's gap of 8 shows up as the left edge of the card inside the cell.
    EXPECT_EQ(kit::view::frame(notes->masterContainer()).left(), 8);
    auto *city = dynamic_cast<ZLTemplatesPlainTableViewCell *>(table->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(city);
    // A short value must not count as truncated, which shows that the result for the notes comes
    // from their length.
    EXPECT_FALSE(city->runTruncationTest());
    EXPECT_FALSE(city->seperatorView()->isHidden());
    auto *region = dynamic_cast<ZLTemplatesPlainTableViewCell *>(table->cellForRowAtIndexPath({0, 3}));
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->seperatorView()->isHidden());
    save(QStringLiteral("list-cards"));
}

// The detail pane's table: no gap, middle rows and a last one; the last column shows ten lines.
TEST_P(RowGrabs, DetailRows_NoGapMiddleRowsAndTheLast)
{
    // The sentence with its space has 45 characters, so twelve of them make 540. The last flag is
    // left as the row model set it, unlike in the list test, and the summary gets its ten lines as
    // the row's last column.
    source.sections.push_back({0, false, card({{QStringLiteral("Account"), QStringLiteral("Northwind Traders")},
                                               {QStringLiteral("Owner"), QStringLiteral("Rui Costa")},
                                               {QStringLiteral("Summary"),
                                                QStringLiteral("Three open orders, one overdue by two weeks. ").repeated(12)}},
                                              3)});
    kit::TableView *table = showTable();
    auto *summary = dynamic_cast<ZLTemplatesPlainTableViewCell *>(table->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->subTitleLabel()->numberOfLines(), 10);
    EXPECT_EQ(kit::view::frame(summary->masterContainer()).left(), 0);
    save(QStringLiteral("detail-rows"));
}

// Each test above runs once per profile, with the profile's name as the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Profiles, RowGrabs,
                         ::testing::Values(Profile{"tablet", kit::DeviceProfile::tablet()}, Profile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace templatestest
