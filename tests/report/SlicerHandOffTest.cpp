// The report screen's side of the slicer filter screen, with a destination that records what it
// is handed: the slicers' values and what is chosen, the current page's filterable columns, the
// row counts, and how the answer reaches every page.

#include "tests/report/ReportTestSupport.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNews.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/CoreData/ZLUrlTemplate.h"

#include "platform/kit/Storyboard.h"

namespace slicerhandofftest {

using namespace reporttest;

// Stands in for the filter screen at the end of the segue. Both setters just store what they are
// given, so a test can look at the hand-off after prepareForSegue returns.
class RecordingFilter : public kit::ViewController, public ZLFilterDestination
{
public:
    // Stays empty until something is handed over. The tests rely on this to tell "never handed
    // anything" from a hand-off whose tables are empty.
    std::optional<ZLFilterHandOff> handOff;
    // Held weakly, so recording the delegate does not keep the report screen alive. Lock it to
    // compare it with the screen.
    std::weak_ptr<kit::ViewController> delegate;
    void setFilterHandOff(const ZLFilterHandOff &given) override { handOff = given; }
    void setFilterDelegate(const std::weak_ptr<kit::ViewController> &given) override { delegate = given; }
};

// Builds one report with three pages that differ in what the slicer can filter: a grid with a
// mapped column, a chart with another mapped column, and a second grid with neither mapping nor
// data item. The tests move between these pages and compare what the same slicer yields on them.
class SlicerHandOffTest : public ReportScreenFixture<>
{
protected:
    void SetUp() override
    {
        ReportScreenFixture<>::SetUp();
        storeReport(QStringLiteral("R1"), QStringLiteral("Sales"),
                    {{QStringLiteral("Grid"), QStringLiteral("Grid")}, {QStringLiteral("Chart"), QStringLiteral("Chart")},
                     {QStringLiteral("Second"), QStringLiteral("Grid")}},
                    true);
        const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests may
        // use the report without checking it again.
        ASSERT_TRUE(report);
        // S1 is not inserted here. It has to come with the stored report, and the values and
        // mappings below attach to it.
        const Ref<ZLSlicer> slicer = report->slicerByID(QStringLiteral("S1"));
        // Inserted out of alphabetical order on purpose for the expectations: the tests look for
        // East, North, West, so a hand-off that kept the insertion order would fail.
        for (const char *value : {"East", "West", "North"}) {
            Ref<ZLSlicerValue> v = main()->insert<ZLSlicerValue>();
            v->setValue(QLatin1String(value));
            v->setSlicerID(QStringLiteral("S1"));
            v->setSlicer(slicer);
        }
        // The slicer filters C_REGION in the grid, C_AREA in the chart, nothing in the second grid.
        for (const auto &[templateID, column] : std::vector<std::pair<QString, QString>>{{"T_1", "C_REGION"}, {"T_2", "C_AREA"}}) {
            Ref<ZLSlicerMappings> mapping = main()->insert<ZLSlicerMappings>();
            // The mapping is found by template ID, so T_1 and T_2 must be the IDs of the first and
            // second page's templates. That is how one slicer gets a different filter column on
            // each page.
            mapping->setTabID(templateID);
            mapping->setSourceColumnID(column);
            mapping->setSlicer(slicer);
        }
        // Read down the lists, the rows are (East, Open), (West, Done), (East, Open). This gives
        // the counts East 2, West 1, Open 2 and Done 1. North has no row here, although it is a
        // value of the slicer.
        const Ref<ZLDataItem> gridItem = dataItem(QStringLiteral("DI_GRID"), {{"C_REGION", {"East", "West", "East"}}, {"C_STATUS", {"Open", "Done", "Open"}}});
        const Ref<ZLDataItem> chartItem = dataItem(QStringLiteral("DI_CHART"), {{"C_AREA", {"North", "North"}}});
        // Looks the template up by the tab's ordinal, which starts at 1 here, and not by its place
        // in tabsArray. An ordinal that no tab has gives a null Ref.
        const auto templates = [&](int ordinal) {
            for (const Ref<ZLTab> &tab : report->tabsArray())
                if (tab->ordinal() == ordinal)
                    return tab->template_();
            return Ref<ZLTemplate>();
        };
        // The cast gives null both for a missing template and for one of the wrong kind, so the
        // assertion below covers both. The Ref returned by the lambda is a temporary, so the raw
        // pointer relies on the tab still holding its template.
        auto *grid = dynamic_cast<ZLGrid *>(templates(1).get());
        auto *chart = dynamic_cast<ZLChart *>(templates(2).get());
        ASSERT_TRUE(grid && chart);
        grid->setDataItem(gridItem);
        chart->setDataItem(chartItem);
        int ordinal = 1;
        // The grid column's own ID (GC_REGION) and the data-item column it shows (C_REGION) are
        // kept different, so a filter key built from the wrong one would not match. GC_NONE shows
        // no data-item column and must not become a filter.
        for (const auto &[id, dataItemColumnID, name] : std::vector<std::tuple<QString, QString, QString>>{
                 {"GC_REGION", "C_REGION", "Region"}, {"GC_STATUS", "C_STATUS", "Status"}, {"GC_NONE", "", "No column"}}) {
            Ref<ZLGridColumn> column = main()->insert<ZLGridColumn>();
            column->setColumnID(id);
            column->setDataItemColumnID(dataItemColumnID);
            column->setColumnFriendlyName(name);
            column->setDataType(QStringLiteral("System.String"));
            column->setOrdinal(ordinal++);
            column->setGrid(Ref<ZLGrid>(grid));
        }
        save();
        // Opening comes last, so the screen starts from a report whose slicer, mappings and data
        // are all in place.
        open(QStringLiteral("R1"));
    }

    // Builds a data item from lists of values by column, where entry i of a list becomes the cell
    // in row i. Columns share their rows: C_REGION creates rows 1 to 3 and C_STATUS then adds its
    // cells to the same three.
    Ref<ZLDataItem> dataItem(const QString &id, const std::vector<std::pair<const char *, QStringList>> &columns)
    {
        Ref<ZLDataItem> item = main()->insert<ZLDataItem>();
        item->setDataItemID(id);
        std::vector<Ref<ZLDIRow>> rows;
        for (const auto &[columnID, values] : columns) {
            Ref<ZLDIColumn> column = main()->insert<ZLDIColumn>();
            column->setColumnID(QLatin1String(columnID));
            column->setDataType(QStringLiteral("System.String"));
            column->setDataItem(item);
            for (qsizetype i = 0; i < values.size(); ++i) {
                // A row is created by the first column long enough to reach it. A shorter column
                // simply leaves the later rows without a cell of its own. Row IDs start at 1 while
                // the index starts at 0.
                if (std::size_t(i) >= rows.size()) {
                    rows.push_back(main()->insert<ZLDIRow>());
                    rows.back()->setRowID(i + 1);
                    rows.back()->setDataItem(item);
                }
                Ref<ZLDICell> cell = main()->insert<ZLDICell>();
                cell->setColumnID(QLatin1String(columnID));
                cell->setValue(values[i]);
                // The cell is linked both to its column and to its row, so it can be reached from
                // either side.
                cell->setColumn(column);
                cell->setRow(rows[std::size_t(i)]);
            }
        }
        return item;
    }

    // Runs "FilterSegue" into a recording destination inside a navigation controller.
    std::shared_ptr<RecordingFilter> handOff()
    {
        // The filter sits inside a navigation controller because the screen looks for it there; a
        // bare filter as destination gets nothing, as OtherSegueOrDestination_IsLeftAlone checks.
        auto filter = std::make_shared<RecordingFilter>();
        auto destination = std::make_shared<kit::NavigationController>(filter);
        destination->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
        kit::StoryboardSegue segue(QStringLiteral("FilterSegue"), screen, destination);
        // Called directly, without performing the segue, so just the preparation runs. The filter
        // outlives the local segue and container through the returned pointer.
        screen->prepareForSegue(segue, {});
        return filter;
    }

    // The key expected for slicer S1. Name, slicer ID and multiple choice are the same on all
    // pages; filter ID and data type depend on the column mapped for the page.
    static FilterKeyRef regionKey(const QString &filterID, const QString &dataType)
    {
        return FilterKey::initWithName(QStringLiteral("Region"), filterID, dataType, false, QStringLiteral("S1"));
    }

    // Keys are compared by identity: the entry whose key holds the same values as `like`.
    static QStringList valueFor(const ZLFilterHandOff::Values &values, const FilterKeyRef &like)
    {
        // Walks the whole table because a lookup with a freshly made key would miss. No match
        // gives an empty list, so an expectation with values in it fails when the key is wrong.
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const FilterKey &key = *it.key();
            if (key.filterID() == like->filterID() && key.filterName() == like->filterName()
                && key.dataType() == like->dataType() && key.isSingleSelect() == like->isSingleSelect()
                && key.slicerID() == like->slicerID())
                return it.value();
        }
        return {};
    }
};

TEST_F(SlicerHandOffTest, GridPage_OffersTheSlicerAndItsUnmappedColumnsWithCounts)
{
    const std::shared_ptr<RecordingFilter> filter = handOff();
    ASSERT_TRUE(filter->handOff);
    const ZLFilterHandOff &given = *filter->handOff;
    // The answer must come back to the report screen itself, not to the page on show.
    EXPECT_EQ(filter->delegate.lock(), screen);
    const FilterKeyRef region = regionKey(QStringLiteral("C_REGION"), QStringLiteral("System.String"));
    ASSERT_EQ(given.reportFilterValues.size(), 1);
    // North is offered although no grid row has it: the values come from the slicer, not from the
    // page's data.
    EXPECT_EQ(valueFor(given.reportFilterValues, region), (QStringList{"East", "North", "West"}));
    EXPECT_TRUE(given.reportSelectedFilterValues.isEmpty());
    // The slicer's column is no tab filter, nor a column without a data-item column.
    ASSERT_EQ(given.tabFilterValues.size(), 1);
    // The name comes from the grid column's friendly name, the ID and type from the column of the
    // data item behind it.
    const FilterKeyRef status = FilterKey::initWithName(QStringLiteral("Status"), QStringLiteral("C_STATUS"),
                                                        QStringLiteral("System.String"), false, QStringLiteral(""));
    QStringList statuses = valueFor(given.tabFilterValues, status);
    // Sorted here, so the test does not depend on the order in which a column's distinct values
    // are collected.
    statuses.sort();
    EXPECT_EQ(statuses, (QStringList{"Done", "Open"}));
    // With no tab filter set, the optional itself is empty, unlike the chosen slicer values above,
    // which are an empty table.
    EXPECT_FALSE(given.tabSelectedFilterValues);
    // Counts are keyed by data-item column and count rows: two rows hold East and one West. North
    // has no entry at all, not a zero.
    EXPECT_EQ(given.dataItemCountsDict.value(QStringLiteral("C_REGION")), (QHash<QString, int>{{"East", 2}, {"West", 1}}));
    EXPECT_EQ(given.dataItemCountsDict.value(QStringLiteral("C_STATUS")), (QHash<QString, int>{{"Open", 2}, {"Done", 1}}));
}

TEST_F(SlicerHandOffTest, ChosenSlicersAndTheTabFilter_AreHandedBack)
{
    const Ref<ZLSlicer> slicer = ZLCoreData::reportWithID(QStringLiteral("R1"))->slicerByID(QStringLiteral("S1"));
    // The screen keeps chosen slicers as value objects by slicer ID. The hand-off has to turn them
    // into plain strings under the current page's filter key.
    screen->setSlicersDict({{QStringLiteral("S1"), slicer->slicerValuesForStringArray({QStringLiteral("West")})}});
    const FilterKeyRef status = FilterKey::initWithName(QStringLiteral("Status"), QStringLiteral("C_STATUS"),
                                                        QStringLiteral("System.String"), false, QStringLiteral(""));
    page(0)->setFilterDict(TabContainerViewController::FilterDict{{status, {QStringLiteral("Open")}}});
    const std::shared_ptr<RecordingFilter> filter = handOff();
    ASSERT_TRUE(filter->handOff);
    EXPECT_EQ(valueFor(filter->handOff->reportSelectedFilterValues, regionKey(QStringLiteral("C_REGION"), QStringLiteral("System.String"))),
              QStringList{"West"});
    ASSERT_TRUE(filter->handOff->tabSelectedFilterValues);
    // A direct lookup works here, unlike for the slicers: the page was given this very key object,
    // and the hand-off must pass the same object on.
    EXPECT_EQ(filter->handOff->tabSelectedFilterValues->value(status), QStringList{"Open"});
}

TEST_F(SlicerHandOffTest, ChartAndUnmappedPages_OfferTheSlicerOnly)
{
    screen->moveToPage(1);
    // Lets the page change finish, so that the hand-off sees the chart as the current page.
    harness.flush();
    std::shared_ptr<RecordingFilter> filter = handOff();
    ASSERT_TRUE(filter->handOff);
    // Same slicer and values as on the grid, but the key now carries the chart's mapped column.
    EXPECT_EQ(valueFor(filter->handOff->reportFilterValues, regionKey(QStringLiteral("C_AREA"), QStringLiteral("System.String"))),
              (QStringList{"East", "North", "West"}));
    EXPECT_TRUE(filter->handOff->tabFilterValues.isEmpty());
    EXPECT_EQ(filter->handOff->dataItemCountsDict.value(QStringLiteral("C_AREA")), (QHash<QString, int>{{"North", 2}}));

    // The second grid has no data item and no mapping: a key without filter ID and data type,
    // its values kept, no counts.
    screen->moveToPage(2);
    harness.flush();
    filter = handOff();
    ASSERT_TRUE(filter->handOff);
    // QString treats null and empty as equal, so this matches a key with either.
    EXPECT_EQ(valueFor(filter->handOff->reportFilterValues, regionKey(QString(), QString())), (QStringList{"East", "North", "West"}));
    EXPECT_TRUE(filter->handOff->tabFilterValues.isEmpty());
    EXPECT_TRUE(filter->handOff->dataItemCountsDict.isEmpty());
}

TEST_F(SlicerHandOffTest, OtherSegueOrDestination_IsLeftAlone)
{
    auto filter = std::make_shared<RecordingFilter>();
    auto destination = std::make_shared<kit::NavigationController>(filter);
    kit::StoryboardSegue other(QStringLiteral("SegueToDetailedView"), screen, destination);
    screen->prepareForSegue(other, {});
    // The destination would accept a hand-off, so it is the segue's identifier that holds it back.
    EXPECT_FALSE(filter->handOff);
    auto plain = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
    kit::StoryboardSegue toPlain(QStringLiteral("FilterSegue"), screen, plain);
    // The right segue with a content screen that is no filter destination: there is nothing to
    // record, and the call must simply return.
    screen->prepareForSegue(toPlain, {});
    kit::StoryboardSegue toScreen(QStringLiteral("FilterSegue"), screen, filter);
    screen->prepareForSegue(toScreen, {});
    EXPECT_FALSE(filter->handOff);
}

TEST_F(SlicerHandOffTest, Answer_ReachesEveryPage_TheTabFilterOnlyTheCurrentOne)
{
    // Moves off the first page, so a tab filter wrongly given to page 0 would show.
    screen->moveToPage(1);
    harness.flush();
    // Opening and moving may already have filtered the pages, so the test compares with these
    // starting counts instead of fixed numbers.
    std::vector<int> before;
    for (int i = 0; i < 3; ++i)
        before.push_back(page(i)->filters);
    const FilterKeyRef status = FilterKey::initWithName(QStringLiteral("Status"), QStringLiteral("C_STATUS"),
                                                        QStringLiteral("System.String"), false, QStringLiteral(""));
    // Plays the filter screen's answer, with no sender. "Nowhere" is not a value of S1 and is
    // dropped, so of the two strings one slicer value remains.
    screen->ZLFilterViewController(nullptr, QHash<QString, QStringList>{{"S1", {"West", "Nowhere"}}},
                                                  ZLFilterHandOff::Values{{status, {QStringLiteral("Open")}}});
    ASSERT_EQ(screen->slicersDict().size(), 1);
    ASSERT_EQ(screen->slicersDict().value(QStringLiteral("S1")).size(), 1);
    EXPECT_EQ(screen->slicersDict().value(QStringLiteral("S1")).front()->value(), QStringLiteral("West"));
    for (int i = 0; i < 3; ++i) {
        // Exactly one more filtering per page: a page filtered twice fails as well as one left
        // out.
        EXPECT_EQ(page(i)->filters, before[std::size_t(i)] + 1) << i;
        EXPECT_EQ(page(i)->slicersDict().value(QStringLiteral("S1")).size(), 1) << i;
        EXPECT_EQ(page(i)->filterDict().has_value(), i == 1) << i;
    }
    // Cleared slicers: every page without them.
    screen->ZLFilterViewController(nullptr, std::nullopt, std::nullopt);
    EXPECT_TRUE(screen->slicersDict().isEmpty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(page(i)->slicersDict().isEmpty()) << i;
        // Two answers, two filterings: clearing must refresh the pages too, not just empty their
        // tables.
        EXPECT_EQ(page(i)->filters, before[std::size_t(i)] + 2) << i;
    }
}

TEST_F(SlicerHandOffTest, DataItemOfATemplate_ByItsKind)
{
    const Ref<ZLDataItem> item = main()->insert<ZLDataItem>();
    const Ref<ZLNews> news = main()->insert<ZLNews>();
    news->setDataitem(item);
    EXPECT_EQ(TemplatesViewController::dataItemForTemplate(news), item);
    const Ref<ZLUrlTemplate> url = main()->insert<ZLUrlTemplate>();
    url->setDataItem(item);
    // The URL template does have a data item, yet none is returned: the template's kind decides,
    // not whether an item is set.
    EXPECT_FALSE(TemplatesViewController::dataItemForTemplate(url));
    EXPECT_FALSE(TemplatesViewController::dataItemForTemplate(main()->insert<ZLTemplate>()));
    // A null template is allowed and gives a null data item.
    EXPECT_FALSE(TemplatesViewController::dataItemForTemplate(nullptr));
}

} // namespace slicerhandofftest
