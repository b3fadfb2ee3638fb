// The customers list and the other lists of the sample publisher end to end (the fixture and
// the story it tells are in EndToEndSupport.h).
#include "EndToEndSupport.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "templates/charts/small/ZLVXColumnChart.h"
#include "platform/kit/AnimationClock.h"
#include "ui/KOVPanContainer.h"
#include "templates/lists/ZLTemplatesSmartTableViewCell.h"
#include "templates/lists/grids/GridPageViewController.h"
#include "templates/lists/grids/ZLHeaderCell.h"

#include <QPushButton>

namespace {

TEST_F(EndToEnd, CustomersList_DemoUserRowsAndARowsDetail)
{
    const std::map<qint64, QString> expected = publisherCustomers();
    ASSERT_FALSE(expected.empty());
    signInOnline();
    ZLListViewController *list = openCustomers();
    ASSERT_TRUE(list);
    EXPECT_EQ(listedCustomers(list), expected);
    EXPECT_FALSE(list->emptyDataView());

    // Scrolled to the end and back, as a person looks through the rows.
    kit::TableView *table = list->listTableView();
    table->setContentOffset(table->maximumOffset());
    harness.flush();
    table->setContentOffset(QPoint(0, 0));
    harness.flush();

    // A row's detail beside the list: the first row's at once, the second one's on its
    // "See All", closed by the pane's header.
    ASSERT_FALSE(list->isAllPrinmary());
    EXPECT_TRUE(list->isDetailedOpen());
    const int secondSeeAll = seeAllItem(list, 0, 2);
    ASSERT_GE(secondSeeAll, 0);
    ASSERT_TRUE(tapRow(list, secondSeeAll));
    ASSERT_TRUE(list->selectedRow());
    EXPECT_EQ(list->selectedRow().get(), list->itemAt({0, secondSeeAll})->row.get());
    ASSERT_EQ(list->currentRowModel()->columnsModels().size(), 5) << "every column of the customer";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-customers-tablet")));
    QWidget *close = harness.find(QStringLiteral("detailsHeader.close"));
    ASSERT_TRUE(close);
    ASSERT_TRUE(harness.tap(close));
    harness.flush();
    EXPECT_FALSE(list->isDetailedOpen());
    EXPECT_FALSE(list->selectedRow());

    // As packaged, in gateway mode: every request to the publisher carried the user's token.
    EXPECT_TRUE(ServerManager::defaultManager().useGateway());
    int publisherRequests = 0;
    for (const QJsonValue &entry : journal()) {
        const QString path = entry.toObject().value(QLatin1String("path")).toString();
        if (path == QLatin1String("/token"))
            continue;
        ++publisherRequests;
        EXPECT_EQ(entry.toObject().value(QLatin1String("headers")).toObject().value(QLatin1String("Authorization")).toString(),
                  QStringLiteral("Bearer [masked]"))
            << path.toStdString();
    }
    EXPECT_GT(publisherRequests, 2);
}

// After a sign-in against the sample publisher and a few reports (whose pages read the skin on
// their work queues too), every colour of the packaged skin still reads as a colour.
TEST_F(EndToEnd, AfterASignIn_EverySkinColourIsValid)
{
    const auto invalidColours = [] {
        SkinColors &colors = SkinManager::defaultManager().colors();
        QStringList invalid;
#define ZL_CHECK_COLOR(getter, setter, key)                                                                            \
    if (!colors.getter().isValid())                                                                                    \
        invalid << QStringLiteral(key);
        ZL_SKIN_COLORS(ZL_CHECK_COLOR)
#undef ZL_CHECK_COLOR
        return invalid;
    };
    EXPECT_EQ(invalidColours(), QStringList()) << "before the sign-in";
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    EXPECT_EQ(invalidColours(), QStringList()) << "after the sign-in";
    for (const QString &reportID : {kSitePerformanceReport, kTeamReport}) {
        ASSERT_TRUE(openFromMenu(reportID)) << qPrintable(reportID);
        harness.flush(200);
        EXPECT_EQ(invalidColours(), QStringList()) << qPrintable(reportID);
        leaveReport();
    }
    SkinColors &colors = SkinManager::defaultManager().colors();
    EXPECT_EQ(colors.kpiGreen(), QColor(QStringLiteral("#2E9E5B")));
    EXPECT_EQ(colors.cellSelectedColor(), QColor(QStringLiteral("#2A6DB0")));
}

// The survey report: opened from the reports menu, "Site inspection" shows its welcome cover,
// then its three pages one at a time with Next; "Visit feedback", built from its data item, is
// the same screen on the report's second page.
TEST_F(EndToEnd, SiteInspection_WelcomeThenThePagesWithNext)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kInspectionReport);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->templatesControllersArray().size(), 2u);
    auto *survey = dynamic_cast<ZLFormViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(survey);
    ASSERT_TRUE(survey->welcomeView());
    EXPECT_EQ(survey->welcomeView()->headlineLabel()->text(), QStringLiteral("Site inspection"));
    ASSERT_TRUE(harness.tap(QStringLiteral("welcome.start")));
    harness.flush();
    for (const char *title : {"The visit", "Safety checks", "Summary"}) {
        dispatch::runMainUntil([&] { return !survey->isChangingPage(); }, 20000);
        harness.flush();
        ASSERT_TRUE(survey->currentPage());
        EXPECT_EQ(survey->currentPage()->pageTitle(), QString::fromLatin1(title));
        survey->next();
    }
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-inspection-tablet")));

    EXPECT_TRUE(dynamic_cast<ZLFormViewController *>(report->templatesControllersArray().back().get()))
        << "the dynamic survey tab";
}

// "Field team" from the reports menu: people in letter sections, a search, and a person's card
// with every column of the directory.
TEST_F(EndToEnd, FieldTeam_SearchAndAPersonsCard)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kTeamReport);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->templatesControllersArray().size(), 2u);
    auto *directory = dynamic_cast<ZLPersonViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(directory);
    ASSERT_TRUE(logintest::runUntil([&] { return directory->rowsArray().size() == 40; }, 20000));
    // The dispatch desk has no names: its department places it under D.
    bool nameless = false;
    for (const Ref<ZLDIRow> &row : directory->sectionsDict().value(QStringLiteral("D")))
        if (const ContactViewModelRef person = directory->modelForRow(row.get()))
            nameless = nameless || (person->fullName().isEmpty() && person->departmentTitle() == QLatin1String("Dispatch"));
    EXPECT_TRUE(nameless) << "the person without names";
    EXPECT_EQ(directory->sectionsKeys().front(), QStringLiteral("A"));
    directory->searchBarTextDidChange(directory->personsSearchBar(), QStringLiteral("lee"));
    QStringList found;
    for (const QString &key : directory->sectionsKeys())
        for (const Ref<ZLDIRow> &row : directory->sectionsDict().value(key))
            if (const ContactViewModelRef person = directory->modelForRow(row.get()))
                found << person->fullName();
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("Ann Leeson"), QStringLiteral("Chloe Martin"), QStringLiteral("Felix Wagner"),
                            QStringLiteral("Jordan Lee"), QStringLiteral("Kathleen Doyle")}))
        << "names, and the jobs of fleet people";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-field-team-tablet")));

    kit::TableViewCell *cell = directory->personsTableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    const Ref<ZLDIRow> tapped = directory->rowAtIndexPath({0, 0});
    ASSERT_TRUE(harness.tap(cell));
    ZLPersonDetailedViewController *card = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            card = navigation ? dynamic_cast<ZLPersonDetailedViewController *>(navigation->topViewController()) : nullptr;
            return card != nullptr;
        },
        5000));
    harness.flush();
    EXPECT_EQ(card->row(), tapped);
    ASSERT_TRUE(card->currentRowModel());
    EXPECT_EQ(card->currentRowModel()->columnsModels().size(), 3);
    EXPECT_EQ(card->outlets().personNameLabel->text(), directory->modelForRow(tapped.get())->fullName());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-person-card-tablet")));
}

// "Site performance" from the reports menu: a section of tiles per site under its name.
TEST_F(EndToEnd, SitePerformance_ASectionOfTilesPerSite)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kSitePerformanceReport);
    ASSERT_TRUE(report);
    auto *dashboard = dynamic_cast<ZLDashdoardViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(dashboard);
    ASSERT_TRUE(dashboard->collectionView());
    EXPECT_EQ(dashboard->rowsArray().size(), 6);
    EXPECT_EQ(dashboard->collectionView()->numberOfSections(), 6);
    EXPECT_EQ(dashboard->collectionView()->numberOfItemsInSection(0), 9);
    // On the tablet the server's page layout places the tiles, a header above each site.
    auto *grid = dynamic_cast<DashboardCollectionViewLayout *>(dashboard->collectionView()->collectionViewLayout());
    ASSERT_TRUE(grid);
    auto *header = dynamic_cast<DashBoardCollectionHeaderView *>(
        dashboard->collectionView()->supplementaryView(KDashboardCollectionViewLayoutHeader, kit::IndexPath{0, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->textLabel()->text(), QStringLiteral("Harbour Depot"));
    auto *trend = dynamic_cast<DashboardIconCollectionViewCell *>(dashboard->collectionView()->cellForItemAtIndexPath(kit::IndexPath{0, 3}));
    ASSERT_TRUE(trend);
    EXPECT_EQ(trend->cellModel()->columnType(), QStringLiteral("KPI"));
    EXPECT_EQ(trend->geometry(), grid->layoutAttributesForItem(kit::IndexPath{0, 3})->frame);
    // The first site's gauges: completion 72 of 100 against a target of 80, in the 50 to 75 band.
    DashboardCircleGaugeCollectionViewCell *ring = nullptr;
    DashboardRadialGaugeCollectionViewCell *needle = nullptr;
    DashboardSolidGaugeCollectionViewCell *solid = nullptr;
    for (kit::CollectionViewCell *cell : dashboard->collectionView()->visibleCells()) {
        const std::optional<kit::IndexPath> at = dashboard->collectionView()->indexPathForCell(cell);
        if (!at || at->section != 0)
            continue;
        if (auto *c = dynamic_cast<DashboardCircleGaugeCollectionViewCell *>(cell))
            ring = c;
        else if (auto *s = dynamic_cast<DashboardSolidGaugeCollectionViewCell *>(cell))
            solid = s;
        else if (auto *n = dynamic_cast<DashboardRadialGaugeCollectionViewCell *>(cell))
            needle = n;
    }
    ASSERT_TRUE(ring && needle && solid);
    // The counts and the ring run up to their values.
    const auto ringSettled = [&] {
        return !ring->subTitleLabel()->isCounting() && ring->subTitleLabel()->text() == QStringLiteral("72%")
            && ring->gaugeView()->value() == double(72.0f / 100.0f);
    };
    EXPECT_TRUE(logintest::runUntil([&] {
        harness.flush(20);
        return ringSettled() && needle->subTitleLabel()->text() == QStringLiteral("72%") && solid->subTitleLabel()->text() == QStringLiteral("72");
    }, 20000));
    EXPECT_EQ(ring->subTitleLabel()->text(), QStringLiteral("72%"));
    EXPECT_DOUBLE_EQ(ring->gaugeView()->value(), double(72.0f / 100.0f));
    EXPECT_EQ(ring->gaugeView()->foregroundCircleColor(), QColor(QStringLiteral("#FB8C00")));
    EXPECT_EQ(needle->subTitleLabel()->text(), QStringLiteral("72%"));
    EXPECT_EQ(needle->gaugeView()->maxValue(), 100.0);
    EXPECT_EQ(solid->subTitleLabel()->text(), QStringLiteral("72"));
    // A tap replays the ring and the count, which ends on the same text.
    const std::optional<kit::IndexPath> ringAt = dashboard->collectionView()->indexPathForCell(ring);
    ASSERT_TRUE(ringAt);
    dashboard->didSelectItemAtIndexPath(dashboard->collectionView(), *ringAt);
    EXPECT_TRUE(logintest::runUntil([&] {
        harness.flush(20);
        return ringSettled();
    }, 20000));
    EXPECT_EQ(ring->subTitleLabel()->text(), QStringLiteral("72%"));
    EXPECT_DOUBLE_EQ(ring->gaugeView()->value(), double(72.0f / 100.0f));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-performance-tablet")));

    // The summary tab has no stored layout: the default one, five cells a page.
    ASSERT_GE(report->templatesControllersArray().size(), 2u);
    report->moveToPage(1);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(10); return report->getCurrentPage() == 1; }, 20000));
    harness.flush();
    auto *summary = dynamic_cast<ZLDashdoardViewController *>(report->templatesControllersArray().at(1).get());
    ASSERT_TRUE(summary && summary->collectionView() && summary->layout());
    EXPECT_EQ(summary->layout()->width(), 2);
    EXPECT_EQ(summary->layout()->numberOfPages(), 2);
    EXPECT_EQ(summary->collectionView()->numberOfItemsInSection(0), 8);
    auto *mix = dynamic_cast<DashboardChartCollectionViewCell *>(summary->collectionView()->cellForItemAtIndexPath(kit::IndexPath{0, 2}));
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->chartContainerView()->children().size(), 1);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-summary-tablet")));
    // The second page, below the first: the parts budget's needle in dollars shortened with K against a target above
    // the scale, and a ring whose target widens its scale too.
    summary->collectionView()->setContentOffset(QPoint(0, summary->collectionView()->height()));
    DashboardRadialGaugeCollectionViewCell *budget = nullptr;
    DashboardCircleGaugeCollectionViewCell *done = nullptr;
    // The page's cells come into view and run their counts to the end.
    EXPECT_TRUE(logintest::runUntil([&] {
        harness.flush(20);
        budget = nullptr;
        done = nullptr;
        for (kit::CollectionViewCell *cell : summary->collectionView()->visibleCells()) {
            const std::optional<kit::IndexPath> at = summary->collectionView()->indexPathForCell(cell);
            if (!at || at->section != 0)
                continue;
            if (auto *c = dynamic_cast<DashboardCircleGaugeCollectionViewCell *>(cell))
                done = c;
            else if (auto *n = dynamic_cast<DashboardRadialGaugeCollectionViewCell *>(cell))
                budget = n;
        }
        return budget && done && budget->subTitleLabel()->text() == QStringLiteral("$13K") && !done->subTitleLabel()->isCounting()
            && done->subTitleLabel()->text() == QStringLiteral("72");
    }, 20000));
    ASSERT_TRUE(budget && done);
    // 12,500.75 shortened to 12.50075 K, written with the column's pattern of no decimals.
    EXPECT_EQ(budget->subTitleLabel()->text(), QStringLiteral("$13K"));
    EXPECT_EQ(budget->gaugeView()->maxValue(), 25000.0);
    EXPECT_DOUBLE_EQ(done->gaugeView()->value(), double(72.0f / 110.0f));
    EXPECT_EQ(done->subTitleLabel()->text(), QStringLiteral("72"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-summary-gauges-tablet")));
}

// "Monthly sales" from the reports menu: revenue columns against a target line; a tap on a
// month shows both values in the strip, and a tap on the strip hides a measure.
TEST_F(EndToEnd, MonthlySales_ColumnsAgainstATargetLineAndTheStripShowsTheTappedMonth)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(QStringLiteral("SALES_MONTHLY"));
    ASSERT_TRUE(report);
    auto *chart = dynamic_cast<ZLBarChartViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(chart);
    ASSERT_TRUE(chart->hasChart());
    const QList<ChartSeries> &series = chart->chart()->allSeries();
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series.at(0).kind, ChartSeries::Kind::Column);
    EXPECT_EQ(series.at(1).kind, ChartSeries::Kind::Line);
    EXPECT_EQ(chart->chart()->categoryCount(), 12);
    EXPECT_FALSE(chart->emptyDataView());
    // The third month's column, tapped: the header and both strip values follow.
    const std::optional<QPointF> march = chart->chart()->mapToPosition(0, 2);
    ASSERT_TRUE(march);
    ASSERT_TRUE(harness.tapAt(chart->chart()->mapTo(kit::Screen::main().widget(), march->toPoint())));
    EXPECT_EQ(chart->selectedIndex(), 2u);
    EXPECT_EQ(chart->measuresBarCollectionHeader()->TextButton()->title(), QStringLiteral("Mar"));
    auto *revenue = dynamic_cast<MeasuresCollectionViewCell *>(chart->measuresBarCollection()->cellForItemAtIndexPath({0, 0}));
    auto *target = dynamic_cast<MeasuresCollectionViewCell *>(chart->measuresBarCollection()->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(revenue && target);
    EXPECT_EQ(revenue->subtitleLabel()->text(), QStringLiteral("84,400"));
    EXPECT_EQ(target->subtitleLabel()->text(), QStringLiteral("93,000"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-monthly-sales-tablet")));
    ASSERT_TRUE(harness.tap(target));
    EXPECT_EQ(chart->chart()->allSeries().size(), 1);
    EXPECT_EQ(chart->selectedIndex(), 2u);
}

// The fixture data with the sample publisher's "Tasks by kind" beside it: a "PieChart" tab of the
// tasks and hours by kind of work.
class EndToEndTaskMix : public EndToEnd
{
protected:
    static inline const QString kTaskMixReport = QStringLiteral("FO_TASK_MIX");

    void prepareData() override
    {
        EndToEnd::prepareData();
        ASSERT_TRUE(publisher.addSampleReports({kTaskMixReport}, QStringLiteral("OPS")));
        copySampleFiles({QStringLiteral("dataitems/DI_FO_TASK_MIX.json"), QStringLiteral("dataitems/DI_FO_SUPPLIER_SPEND.json")});
    }
};

// "Tasks by kind": the donut of tasks by kind, the legend and the panel in step, then the hours.
TEST_F(EndToEndTaskMix, TasksByKind_TheDonutLegendAndPanelFollowTheSelectionAndTheMeasure)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kTaskMixReport);
    ASSERT_TRUE(report);
    auto *pie = dynamic_cast<ZLPieChartViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(pie) << "the tab is a pie chart page";
    ASSERT_EQ(pie->slicesKeysArray().size(), 5);
    EXPECT_EQ(pie->chart()->dataPoints().size(), 5);
    EXPECT_EQ(pie->modelsAllMesures().size(), 2);
    const QString first = pie->slicesKeysArray().at(0);
    EXPECT_EQ(pie->selectedSliceNameLabel()->text(), QStringLiteral("   %1         ").arg(first));
    // A tap on the third legend entry: the legend marks it, the donut and the panel follow.
    pie->legendCollView()->didSelectItemAtIndexPath(pie->legendCollView(), {0, 2});
    EXPECT_EQ(pie->chart()->selectedIndex(), 2);
    EXPECT_EQ(pie->legendCollView()->selectedIndex(), 2);
    EXPECT_TRUE(pie->selectedSliceNameLabel()->text().contains(pie->slicesKeysArray().at(2)));
    pie->didSelectItemAtIndexPath(pie->measuresBarCollection(), {0, 1});
    harness.flush();
    EXPECT_EQ(pie->selectedMeasure()->name(), QStringLiteral("Hours"));
    EXPECT_EQ(pie->selectedSliceIdx(), 2);
    EXPECT_FALSE(pie->selectedSlicePercentageLabel()->text().isEmpty());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-task-mix-tablet")));

    // "Spend by supplier": more suppliers than the palette has colours, amounts that open in full.
    ASSERT_GE(report->templatesControllersArray().size(), 2u);
    report->moveToPage(1);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(10); return report->getCurrentPage() == 1; }, 20000));
    harness.flush();
    auto *spend = dynamic_cast<ZLPieChartViewController *>(report->templatesControllersArray().at(1).get());
    ASSERT_TRUE(spend) << "the second tab is a pie chart page";
    ASSERT_EQ(spend->slicesKeysArray().size(), 22);
    EXPECT_EQ(spend->slicesColorsArray().at(18), spend->slicesColorsArray().at(0));
    EXPECT_GE(spend->selectedSliceValueLabel()->text().size(), 20);
    spend->didTouchSliceValueLabel();
    harness.flush();
    EXPECT_NE(harness.currentPopover(), nullptr) << "the long amount opens in full";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-supplier-spend-tablet")));
}

// The fixture data with the sample publisher's parts stock beside it: a "SimpleGrid" tab with
// number and description frozen and a "Grid" tab of the primary columns.
class EndToEndPartsStock : public EndToEnd
{
protected:
    static inline const QString kPartsReport = QStringLiteral("FO_PARTS_STOCK");

    void prepareData() override
    {
        EndToEnd::prepareData();
        ASSERT_TRUE(publisher.addSampleReports({kPartsReport}, QStringLiteral("OPS")));
        copySampleFiles({QStringLiteral("dataitems/DI_FO_PARTS.json")});
    }
};

// "Parts stock" from the reports menu: its SimpleGrid tab shows the publisher's 60 parts with two
// frozen columns and sorts by a header tap; its Grid tab shows the primary columns.
TEST_F(EndToEndPartsStock, PartsStock_TheSimpleGridSortsByAHeaderAndTheGridTabShowsThePrimaryColumns)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kPartsReport);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->templatesControllersArray().size(), 2u);
    auto *stock = dynamic_cast<ZLOLGridViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(stock);
    ASSERT_TRUE(stock->gridView());
    EXPECT_EQ(stock->rowsArray().size(), 60);
    ASSERT_EQ(stock->gridsArray().size(), 2);
    EXPECT_EQ(stock->gridsArray()[0].size(), 2) << "number and description frozen";
    auto *number = dynamic_cast<ZLHeaderCell *>(stock->gridView()->cellForIndexPath({0, -1, 0}));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->textLabel()->text(), QStringLiteral("Number"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-parts-stock-tablet")));
    ASSERT_TRUE(harness.tap(stock->gridView()->cellForIndexPath({1, -1, 0})));
    harness.flush();
    EXPECT_EQ(stock->sortedColumnID(), QStringLiteral("GC_PS_WH"));
    EXPECT_TRUE(stock->isAscendingSort());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-parts-stock-sorted-tablet")));

    auto *compact = dynamic_cast<ZLTLGridViewController *>(report->templatesControllersArray()[1].get());
    ASSERT_TRUE(compact);
    compact->view();
    ASSERT_EQ(compact->gridsArray().size(), 2);
    EXPECT_EQ(compact->gridsArray()[0].size(), 1);
    EXPECT_EQ(compact->gridsArray()[1].size(), 5) << "description, warehouse, on hand, unit cost and handling";
}

// The board's first tab, a dashboard: its "Trend" tile draws the first task's week as a mini
// column chart (not the task's name in the value font).
TEST_F(EndToEndTaskBoard, Overview_TheTrendTileIsAChartOfTheWeek)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kTaskBoardReport);
    ASSERT_TRUE(report);
    harness.flush();
    auto *board = dynamic_cast<ZLDashdoardViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(board && board->collectionView());
    DashboardChartCollectionViewCell *trend = nullptr;
    ASSERT_TRUE(dispatch::runMainUntil(
        [&] {
            harness.flush(10);
            for (kit::CollectionViewCell *cell : board->collectionView()->visibleCells())
                if (auto *chart = dynamic_cast<DashboardChartCollectionViewCell *>(cell))
                    trend = chart;
            return trend && !trend->chartContainerView()->children().isEmpty();
        },
        20000))
        << "a mini-chart tile with its chart";
    EXPECT_FALSE(trend->findChildren<ZLVXColumnChart *>().isEmpty()) << "a column chart of the week";
    const QRect tile(trend->mapTo(board->view(), QPoint(0, 0)), trend->size());
    EXPECT_TRUE(board->view()->rect().contains(tile.topLeft()));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-task-board-overview-tablet")));
}

// "Task board" from the reports menu, its "Cards" tab: the publisher's tasks as cards in sections
// by site, each card the task's own; the "Status" slicer keeps the open tasks.
TEST_F(EndToEndTaskBoard, TaskBoard_TheCardsTabShowsTheTasksBySiteAndTheStatusSlicerFiltersThem)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kTaskBoardReport);
    ASSERT_TRUE(report);
    ASSERT_GE(report->templatesControllersArray().size(), 2u);
    report->moveToPage(1);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(10); return report->getCurrentPage() == 1; }, 20000));
    harness.flush();
    auto *cards = dynamic_cast<ZLXibCollectionViewController *>(report->templatesControllersArray().at(1).get());
    ASSERT_TRUE(cards) << "the Cards tab is a card page";

    // The publisher's tasks: site (C2) and status (C4) by task (C1).
    QFile file(tests::sourcePath(QStringLiteral("samples/publisher/dataitems/DI_TASKS.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, QStringList> bySite, openBySite;
    for (const QJsonValue &row : QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("Rows")).toArray()) {
        const QJsonObject task = row.toObject();
        const QString site = task.value(QStringLiteral("C2")).toString();
        if (site.isEmpty())
            continue;
        bySite[site] << task.value(QStringLiteral("C1")).toString();
        if (task.value(QStringLiteral("C4")).toString() == QStringLiteral("Open"))
            openBySite[site] << task.value(QStringLiteral("C1")).toString();
    }
    const auto shown = [&] {
        std::map<QString, QStringList> sections;
        for (int s = 0; s < cards->sectionsKeysArray().size(); ++s)
            for (const Ref<ZLDIRow> &row : cards->sectionArrayForSectionIndex(s)) {
                const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(QStringLiteral("C1"));
                sections[cards->sectionsKeysArray().at(s)] << (cell ? cell->value() : QString());
            }
        return sections;
    };
    EXPECT_EQ(shown(), bySite);
    QStringList sites;
    for (const auto &[site, tasks] : bySite)
        sites << site;
    EXPECT_EQ(cards->sectionsKeysArray(), sites);

    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-task-board-cards-tablet")));
    // The first card on screen shows its own task.
    auto *cell = dynamic_cast<ZLXibCollectionViewCell *>(cards->collectionView()->cellForItemAtIndexPath(kit::IndexPath{0, 0}));
    ASSERT_TRUE(cell && cell->xibView());
    auto *task = qobject_cast<QLabel *>(kit::view::viewWithTag(cell->xibView(), 101));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->text(), bySite.begin()->second.first());

    // Tapping the site offers the map apps for the task's site.
    QWidget *site = kit::view::viewWithTag(kit::view::viewWithTag(cell->xibView(), 120), 202);
    ASSERT_TRUE(site);
    ASSERT_TRUE(harness.tap(site));
    harness.flush();
    ASSERT_TRUE(harness.currentAlert());
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Site"));
    EXPECT_EQ(harness.alertMessage(), bySite.begin()->first);
    EXPECT_TRUE(harness.alertActionTitles().contains(QStringLiteral("Google Maps"))) << qPrintable(harness.alertActionTitles().join(", "));
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Cancel")));
    harness.flush();
    EXPECT_FALSE(harness.currentAlert());

    // The filter screen's answer: only the open tasks, on screen too.
    ASSERT_NE(openBySite, bySite) << "the sample has tasks that are not open";
    report->ZLFilterViewController(nullptr, QHash<QString, QStringList>{{QStringLiteral("S_CRD_STATUS"), {QStringLiteral("Open")}}},
                                   std::nullopt);
    harness.flush();
    EXPECT_EQ(shown(), openBySite);
    int openTasks = 0, cardsShown = 0;
    for (const auto &[site, tasks] : openBySite)
        openTasks += int(tasks.size());
    for (int s = 0; s < cards->collectionView()->numberOfSections(); ++s)
        cardsShown += cards->collectionView()->numberOfItemsInSection(s);
    EXPECT_EQ(cardsShown, openTasks);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-task-board-cards-open-tablet")));
}

// The task board's cards: a card's detail trigger opens the row's card detail, centred at the top
// of its scroll view, with the row's values bound into the detail layout.
TEST_F(EndToEndTaskBoard, Cards_TheDetailTriggerOpensTheRowsCardDetail)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kTaskBoardReport);
    ASSERT_TRUE(report);
    ASSERT_GE(report->templatesControllersArray().size(), 2u);
    report->moveToPage(1);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(10); return report->getCurrentPage() == 1; }, 20000));
    harness.flush();
    auto *cards = dynamic_cast<ZLXibCollectionViewController *>(report->templatesControllersArray().at(1).get());
    ASSERT_TRUE(cards);
    ASSERT_TRUE(cards->gridModelObject());
    EXPECT_EQ(cards->gridModelObject()->detailedXibID(), QStringLiteral("CRD_TaskDetailCard"));
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return cards->collectionView()->cellForItemAtIndexPath({0, 0}) != nullptr; }, 20000));
    auto *cell = dynamic_cast<ZLXibCollectionViewCell *>(cards->collectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(cell && cell->xibView());
    QWidget *trigger = kit::view::viewWithTag(cell->xibView(), int(ZLXibView::DetailTriggerTag));
    ASSERT_TRUE(trigger) << "the task card has a detail trigger";

    kit::NavigationController *navigation = mainNavigation();
    const size_t depth = navigation->viewControllers().size();
    const Ref<ZLDIRow> row = cell->cellModel()->row;
    ASSERT_TRUE(harness.tap(trigger));
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return navigation->viewControllers().size() == depth + 1; }, 20000));
    auto *detail = dynamic_cast<ZLXibViewController *>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->row(), row);
    ASSERT_TRUE(detail->viewSizeModel()) << "the detail layout's root is a card container";
    const QRectF frame = detail->cardFrame();
    EXPECT_DOUBLE_EQ(frame.y(), 0);
    EXPECT_NEAR(frame.center().x(), detail->view()->width() / 2.0, 1.0);
    EXPECT_EQ(detail->xibView()->parentWidget(), detail->containerSV()->contentView());
    const Ref<ZLDICell> task = row->DIcellForDIcolumnID(QStringLiteral("C1"));
    ASSERT_TRUE(task);
    bool shown = false;
    for (const QLabel *label : detail->xibView()->findChildren<QLabel *>())
        shown = shown || label->text() == task->value();
    EXPECT_TRUE(shown) << "the detail shows the row's task";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-card-detail-tablet")));
    // Turned, the card is fitted again and stays centred at the top.
    harness.rotate(kit::Orientation::Landscape, false);
    harness.flush();
    EXPECT_GT(detail->view()->width(), detail->view()->height());
    EXPECT_NEAR(detail->xibView()->geometry().center().x(), detail->view()->width() / 2.0, 1.0);
    EXPECT_EQ(detail->xibView()->geometry().y(), 0);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-card-detail-tablet-landscape")));
    harness.rotate(kit::Orientation::Portrait, false);
    harness.flush();
    ASSERT_TRUE(harness.tapBackButton());
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return navigation->viewControllers().size() == depth; }, 20000));
}

// The board's simple grid and grid: every column title that shows is drawn whole, no word of it
// cut to an ellipsis by its column.
TEST_F(EndToEndTaskBoard, Grids_EveryHeaderShowsItsTitleWhole)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kTaskBoardReport);
    ASSERT_TRUE(report);
    ASSERT_GE(report->templatesControllersArray().size(), 5u);
    for (const int page : {3, 4}) {
        SCOPED_TRACE(page);
        report->moveToPage(page);
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(10); return report->getCurrentPage() == page; }, 20000));
        harness.flush();
        auto *grid = dynamic_cast<GridPageViewController *>(report->templatesControllersArray().at(size_t(page)).get());
        ASSERT_TRUE(grid && grid->gridView());
        int titles = 0;
        for (int section = 0; section < int(grid->gridsArray().size()); ++section)
        for (int column = 0; column < int(grid->gridsArray()[section].size()); ++column) {
            auto *header = dynamic_cast<ZLHeaderCell *>(grid->gridView()->cellForIndexPath({section, -1, column}));
            if (!header || !header->isVisible() || !header->textLabel() || header->textLabel()->text().isEmpty())
                continue;
            ++titles;
            const QString shown = header->textLabel()->displayedLines().join(QLatin1Char(' '));
            EXPECT_FALSE(shown.contains(QChar(0x2026))) << header->textLabel()->text().toStdString() << " shows as " << shown.toStdString();
        }
        EXPECT_GT(titles, 2);
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-task-board-grid-headers-%1-tablet").arg(page)));
    }
}

// The Cards page of the Task board's report, and the first card's detail opened by its "more"
// trigger as a user opens it.
void openFirstCardsDetail(kit::test::Harness &harness, TemplatesViewController &report, kit::NavigationController &navigation,
                          ZLXibViewController **detail)
{
    ASSERT_GE(report.templatesControllersArray().size(), 2u);
    report.moveToPage(1);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(10); return report.getCurrentPage() == 1; }, 20000));
    harness.flush();
    auto *cards = dynamic_cast<ZLXibCollectionViewController *>(report.templatesControllersArray().at(1).get());
    ASSERT_TRUE(cards);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return cards->collectionView()->cellForItemAtIndexPath({0, 0}) != nullptr; }, 20000));
    auto *cell = dynamic_cast<ZLXibCollectionViewCell *>(cards->collectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(cell && cell->xibView());
    QWidget *trigger = kit::view::viewWithTag(cell->xibView(), int(ZLXibView::DetailTriggerTag));
    ASSERT_TRUE(trigger);
    const size_t depth = navigation.viewControllers().size();
    ASSERT_TRUE(harness.tap(trigger));
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return navigation.viewControllers().size() == depth + 1; }, 20000));
    *detail = dynamic_cast<ZLXibViewController *>(navigation.topViewController());
    ASSERT_TRUE(*detail);
}

class EndToEndTaskBoardPhone : public EndToEndTaskBoard
{
protected:
    EndToEndTaskBoardPhone() : EndToEndTaskBoard(kit::DeviceProfile::phone()) {}
};

// On a phone the card detail takes the width of the screen less its insets: each field shows its
// whole value and the note button its whole title.
TEST_F(EndToEndTaskBoardPhone, Cards_TheDetailShowsItsFieldsWholeAndItsButtonsTitle)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kTaskBoardReport);
    ASSERT_TRUE(report);
    ZLXibViewController *detail = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFirstCardsDetail(harness, *report, *mainNavigation(), &detail));
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-card-detail-phone")));

    const int width = detail->view()->width();
    EXPECT_NEAR(detail->xibView()->width(), width - 20, 1.0) << "the screen's width less the insets";
    // Whole: wide enough for its text, and not cut by any view it sits in up to the screen's.
    const QWidget *screen = detail->view();
    const auto fitsWhole = [screen](const QWidget *view, const QString &text) {
        if (!view->isVisible() || view->fontMetrics().horizontalAdvance(text) > view->contentsRect().width())
            return false;
        for (const QWidget *inside = view; inside != screen && inside->parentWidget(); inside = inside->parentWidget()) {
            const QRect within(view->mapTo(inside->parentWidget(), QPoint(0, 0)), view->size());
            if (!inside->parentWidget()->rect().contains(within))
                return false;
        }
        return true;
    };
    const QList<QLabel *> labels = detail->xibView()->findChildren<QLabel *>();
    ASSERT_FALSE(labels.isEmpty());
    for (const QLabel *label : labels) {
        if (label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(fitsWhole(label, label->text())) << label->text().toStdString() << " in " << label->width();
    }
    const QList<QPushButton *> buttons = detail->xibView()->findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_FALSE(buttons.front()->text().isEmpty()) << "the button has a title";
    EXPECT_TRUE(fitsWhole(buttons.front(), buttons.front()->text())) << buttons.front()->text().toStdString();

    detail->openMenu();
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return harness.topViewController() != nullptr && harness.topViewController() != mainNavigation(); }, 20000));
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-card-detail-menu-phone")));
    // The menu's action row is drawn in the rows' text colour, not the disabled one, and takes taps.
    const QLabel *note = nullptr;
    for (const QLabel *label : harness.topViewController()->view()->findChildren<QLabel *>())
        if (label->text() == QStringLiteral("Add a note"))
            note = label;
    ASSERT_TRUE(note);
    SkinColors &colors = SkinManager::defaultManager().colors();
    EXPECT_TRUE(note->isEnabled());
    EXPECT_EQ(note->palette().color(QPalette::Active, QPalette::WindowText), colors.cellGeneralTextColor());
    EXPECT_EQ(note->palette().color(QPalette::Inactive, QPalette::WindowText), colors.cellGeneralTextColor());
    EXPECT_NE(colors.cellGeneralTextColor(), colors.cellDisabledColor());
}

class EndToEndDocuments : public EndToEnd
{
protected:
    explicit EndToEndDocuments(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : EndToEnd(profile) {}

    void prepareData() override
    {
        EndToEnd::prepareData();
        ASSERT_TRUE(publisher.addSampleReports({QStringLiteral("FO_DOCUMENTS")}, QStringLiteral("OPS")));
        copySampleFiles({QStringLiteral("dataitems/DI_FO_DOCUMENTS.json")});
    }
};

class EndToEndDocumentsPhone : public EndToEndDocuments
{
protected:
    EndToEndDocumentsPhone() : EndToEndDocuments(kit::DeviceProfile::phone()) {}
};

// "Field documents": one tap on a Box folder row uncovers its Camera, Photos and Folder items,
// each whole in its strip.
void expectBoxRowOpensOnTheFirstTap(TemplatesViewController *report, kit::test::Harness &harness, const QString &grab)
{
    ASSERT_TRUE(report);
    ASSERT_FALSE(report->templatesControllersArray().empty());
    auto *list = dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(list && list->listTableView());
    ZLTemplatesSmartTableViewCell *box = nullptr;
    ASSERT_TRUE(dispatch::runMainUntil(
        [&] {
            harness.flush();
            for (kit::TableViewCell *cell : list->listTableView()->visibleCells()) {
                auto *smart = dynamic_cast<ZLTemplatesSmartTableViewCell *>(cell);
                if (!box && smart && smart->panContainer() && smart->cellModel() && smart->cellModel()->metaDataColumn()
                    && smart->cellModel()->metaDataColumn()->columnType() == QLatin1String("BoxFolder"))
                    box = smart;
            }
            return box != nullptr;
        },
        20000))
        << "a Box folder row on screen";
    KOVPanContainer *panel = box->panContainer();
    ASSERT_TRUE(harness.tap(panel->content()));
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return kit::AnimationClock::shared().isIdle(); }, 20000));
    EXPECT_GT(kit::view::frame(panel->content()).x(), 0) << "open after one tap";
    ASSERT_FALSE(panel->itemViews().empty());
    for (QWidget *strip : panel->itemViews()) {
        QWidget *item = nullptr;
        for (QWidget *child : strip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (dynamic_cast<KOVPanContainerItemView *>(child))
                item = child;
        ASSERT_TRUE(item);
        const QRect shown(item->mapTo(panel, QPoint(0, 0)), item->size());
        EXPECT_TRUE(strip->geometry().contains(shown)) << "the item lies inside its strip";
        EXPECT_GT(shown.width(), 0);
        EXPECT_GE(shown.x(), 0);
    }
    EXPECT_TRUE(tests::saveGrab(harness.grab(), grab));
}

TEST_F(EndToEndDocuments, ABoxFolderRowShowsItsItemsOnTheFirstTap)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(QStringLiteral("FO_DOCUMENTS"));
    expectBoxRowOpensOnTheFirstTap(report, harness, QStringLiteral("e2e-box-folder-row-open-tablet"));
}

TEST_F(EndToEndDocumentsPhone, ABoxFolderRowShowsItsItemsOnTheFirstTap)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(QStringLiteral("FO_DOCUMENTS"));
    expectBoxRowOpensOnTheFirstTap(report, harness, QStringLiteral("e2e-box-folder-row-open-phone"));
}

// The picker of an in-grid action on top, once it shows.
TablePickerViewController *inGridPicker(kit::test::Harness &harness)
{
    auto *navigation = dynamic_cast<kit::NavigationController *>(harness.topViewController());
    return navigation && !navigation->viewControllers().empty()
        ? dynamic_cast<TablePickerViewController *>(navigation->viewControllers().front().get())
        : nullptr;
}

// "Mark done" on the board's simple grid and on its cover flow: a tap on a task's "Approval"
// cell offers the task's states, and the one picked is written back for that task.
TEST_F(EndToEndTaskBoard, MarkDone_TheApprovalCellOffersTheStatesAndWritesThePickBack)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kTaskBoardReport);
    ASSERT_TRUE(report);
    ASSERT_GE(report->templatesControllersArray().size(), 4u);
    const QString approval = QStringLiteral("GC_CRD_APPROVE");
    // The data cell of the first task's approval (row 1, column "C19") in the main store.
    const auto firstTaskApproval = [&]() -> Ref<ZLDICell> {
        const Ref<ZLDataItem> tasks = ZLCoreData::dataItemByID(QStringLiteral("DI_TASKS"));
        if (!tasks)
            return {};
        for (const Ref<ZLDIRow> &row : tasks->rows())
            if (row->rowID() == 1)
                return row->DIcellForDIcolumnID(QStringLiteral("C19"));
        return {};
    };

    // The Approval cell of the page's first task, on screen; null when there is none.
    const auto approvalCell = [&](kit::ViewController *page) -> QWidget * {
        if (auto *grid = dynamic_cast<ZLOLGridViewController *>(page)) {
            // "Approval" stands near the right end: scrolled there, as a user would.
            kit::FrozenGridView *view = grid->gridView();
            view->setContentOffset({std::max(0, view->contentSize().width() - view->width()), 0});
            harness.flush();
            for (int section = 0; section < int(grid->gridsArray().size()); ++section)
                for (int column = 0; column < grid->numberOfColumnsInSection(view, section); ++column) {
                    auto *cell = dynamic_cast<OLGridCell *>(grid->gridView()->cellForIndexPath({section, 0, column}));
                    if (cell && cell->cellModel() && cell->cellModel()->metaDataColumn()
                        && cell->cellModel()->metaDataColumn()->columnID() == approval)
                        return cell;
                }
            return nullptr;
        }
        // The carousel's current card: the first task's.
        auto *flow = dynamic_cast<ZLCoverFlowViewController *>(page);
        auto *card = flow && flow->ZLCoverFlow() ? dynamic_cast<ZLContactsCoverFlowView *>(
                                                       flow->ZLCoverFlow()->itemViewAtIndex(flow->ZLCoverFlow()->currentItemIndex()))
                                                 : nullptr;
        if (card && card->table())
            for (int line = 0; line < int(card->columnsArray().size()); ++line)
                if (const Ref<ZLGridColumn> &column = card->columnsArray().at(line); column && column->columnID() == approval) {
                    card->table()->scrollToRow({0, line}, kit::TableView::ScrollPosition::Middle, false);
                    harness.flush();
                    return card->table()->cellForRowAtIndexPath({0, line});
                }
        return nullptr;
    };

    // Both pages show the same first task: the cover flow marks it done, the grid takes it back.
    const struct
    {
        int index;
        QString name;
        QString pick;
        QString sent;
    } pages[] = {{2, "Flow", "Done", "DONE"}, {3, "Simple", "Not done yet", "NOT_YET"}};
    for (const auto &[index, name, pick, sent] : pages) {
        report->moveToPage(index);
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(10); return report->getCurrentPage() == index; }, 20000));
        harness.flush();
        kit::ViewController *page = report->templatesControllersArray().at(index).get();
        publisher.clearRecordedRequests();
        // (A page may build its cells anew at any turn: the cell is found and tapped in one go.)
        QPointer<QWidget> cell = approvalCell(page);
        ASSERT_TRUE(cell) << qPrintable(name);
        ASSERT_TRUE(harness.tap(cell)) << qPrintable(name);
        TablePickerViewController *picker = nullptr;
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return (picker = inGridPicker(harness)) || harness.currentAlert(); }, 10000))
            << qPrintable(name) << ": the tap offers the task's states";
        ASSERT_TRUE(picker) << qPrintable(name) << ": " << qPrintable(harness.alertMessage());
        ASSERT_TRUE(picker->valuesArray());
        const int done = int(picker->valuesArray()->indexOf(pick));
        ASSERT_GE(done, 0) << qPrintable(picker->valuesArray()->join(", "));
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-task-board-mark-done-%1-tablet").arg(name.toLower())));
        ASSERT_TRUE(harness.tap(picker->tableView()->cellForRowAtIndexPath({0, done})));
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return !recordedWriteBacks().isEmpty() && !inGridPicker(harness); }, 15000))
            << qPrintable(name) << ": the pick is written back";
        const QList<QJsonObject> writeBacks = recordedWriteBacks();
        ASSERT_EQ(writeBacks.size(), 1) << qPrintable(name);
        EXPECT_EQ(writeBacks.front().value(QLatin1String("ActionID")).toString(), QStringLiteral("A_CRD_DONE"));
        const QJsonArray parameters = writeBacks.front().value(QLatin1String("parameters")).toArray();
        ASSERT_EQ(parameters.size(), 1);
        EXPECT_EQ(parameters.at(0).toObject().value(QLatin1String("SelectedValue")).toString(), sent);
        // The task's cell ends in the publisher's outcome, and the pages have shown it, before the
        // next page is tried.
        ASSERT_TRUE(dispatch::runMainUntil(
            [&] {
                harness.flush(20);
                const Ref<ZLDICell> approved = firstTaskApproval();
                return approved && approved->status() == 2;
            },
            15000))
            << qPrintable(name);
        dispatch::runMainFor(300);
        harness.flush();
        EXPECT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    }
}

// The "Note" of a task's card detail opens the note's form, and the note is written back.
TEST_F(EndToEndTaskBoard, Cards_TheDetailsNoteOpensItsFormAndWritesTheNoteBack)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kTaskBoardReport);
    ASSERT_TRUE(report);
    ZLXibViewController *detail = nullptr;
    ASSERT_NO_FATAL_FAILURE(openFirstCardsDetail(harness, *report, *mainNavigation(), &detail));
    QWidget *note = kit::view::viewWithTag(detail->xibView(), 114);
    ASSERT_TRUE(note) << "the detail card has its Note";
    ASSERT_TRUE(harness.tap(note));
    ActionViewController *form = waitForActionForm();
    ASSERT_TRUE(form) << "the Note opens the note's form";
    EXPECT_EQ(form->action()->actionID(), QStringLiteral("A_CRD_NOTE"));
    ASSERT_EQ(form->parameters().size(), 1);
    EXPECT_EQ(form->row(), detail->row());
    form->parameters().front()->setSelectedValue(QStringLiteral("Filter ordered"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-task-board-note-form-tablet")));
    publisher.clearRecordedRequests();
    form->submitButtonPressed();
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return !recordedWriteBacks().isEmpty(); }, 15000));
    const QList<QJsonObject> writeBacks = recordedWriteBacks();
    ASSERT_EQ(writeBacks.size(), 1);
    EXPECT_EQ(writeBacks.front().value(QLatin1String("ActionID")).toString(), QStringLiteral("A_CRD_NOTE"));
    const QJsonArray parameters = writeBacks.front().value(QLatin1String("parameters")).toArray();
    ASSERT_EQ(parameters.size(), 1);
    EXPECT_EQ(parameters.at(0).toObject().value(QLatin1String("SelectedValue")).toString(), QStringLiteral("Filter ordered"));
}

// A display of 1400 x 1000 with a window manager: the window fits its free area (landscape, as
// upright it would be cut off), and the whole road works in it: the login screen with its version
// line, the sign-in, the customers list with a row's detail beside it.
TEST_F(EndToEnd, At1400x1000_TheFittedWindowSignsInAndShowsTheCustomers)
{
    const QRect display(0, 0, 1400, 1000);
    const QMargins frame(1, 37, 1, 1);
    kit::Screen::main().fitToAvailableArea(display, frame);
    harness.flush();
    ASSERT_EQ(kit::Screen::main().size(), QSize(1024, 768));
    EXPECT_TRUE(display.contains(QRect(kit::Screen::main().widget()->pos(), kit::Screen::main().size().grownBy(frame))));

    showLogin();
    QLabel *version = screen->loginVersionLabel();
    ASSERT_TRUE(version);
    EXPECT_TRUE(kit::Screen::main().bounds().contains(QRect(version->mapTo(kit::Screen::main().widget(), QPoint(0, 0)), version->size())))
        << "the version line is on the screen";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-1400x1000-login")));
    ASSERT_NO_FATAL_FAILURE(signInToMainScreen());
    ZLListViewController *list = openCustomers();
    ASSERT_TRUE(list);
    EXPECT_EQ(listedCustomers(list), publisherCustomers());
    EXPECT_TRUE(list->isDetailedOpen());
    // Side by side: the list column and the pane do not overlap.
    const QRect column = kit::view::frame(list->listTableContainerView());
    const QRect pane = kit::view::frame(list->detailsContainerView());
    EXPECT_FALSE(column.intersects(pane)) << "list " << column.x() << "+" << column.width() << ", pane " << pane.x() << "+" << pane.width();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-1400x1000-customers")));
}

// A user who is not the sample account: online first, then the publisher goes, the user signs out,
// enters offline as the last user and opens the report from the store.
TEST_F(EndToEnd, CustomersList_LastUserOfflineFromTheStore)
{
    const std::map<qint64, QString> expected = publisherCustomers();
    signInOnline(kSalesLead, kSalesLeadPassword);
    ZLListViewController *list = openCustomers();
    ASSERT_TRUE(list);
    EXPECT_EQ(listedCustomers(list), expected);
    leaveReport();

    ASSERT_TRUE(logintest::runUntil([&] { return Coffer::containsKey(ZLKeptPassword::checkKey(kSalesLead)); }))
        << "the offline check is kept after the sign-in";
    logOut();
    publisher.stop();
    showLogin();
    signIn(kSalesLead, kSalesLeadPassword);
    ASSERT_TRUE(logintest::runUntil([&] { return onMainScreen(); }, 15000)) << "offline entry " << qPrintable(harness.alertMessage());
    EXPECT_TRUE(harness.log().contains(QStringLiteral("entering the main screen offline")));

    // A stopped publisher refuses the connection; like a device without network, the default
    // report then opens from the store by itself, with no alert.
    ASSERT_TRUE(logintest::runUntil([&] { return harness.currentAlert() != nullptr || shownReportScreen(); }, 15000));
    EXPECT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    ZLListViewController *offline = openCustomers();
    ASSERT_TRUE(offline);
    EXPECT_EQ(listedCustomers(offline), expected);
    EXPECT_FALSE(offline->emptyDataView());
}

// A person opens the accounts list, taps an account and lands on that account's orders (the
// report the account column navigates to, with the account mapped), then comes back.
TEST_F(EndToEnd, AccountsList_DrillIntoAnAccountsOrdersAndBack)
{
    // The default report opens by itself first; the accounts list opens after it, from the menu.
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *screen = openFromMenu(kAccountsReport);
    ASSERT_TRUE(screen);
    auto listOf = [](TemplatesViewController *report) {
        return dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get());
    };
    ZLListViewController *accounts = listOf(screen);
    ASSERT_TRUE(accounts);

    // The first cell of the account column.
    const int accountItem = columnItem(accounts, 0, QStringLiteral("GC_NAV_ACCOUNT"));
    ASSERT_GE(accountItem, 0) << "the accounts list shows its account column";
    const int stackBefore = int(ZLCoreData::backStackArray().size());
    ASSERT_TRUE(tapRow(accounts, accountItem));

    ASSERT_TRUE(waitForReport(kAccountOrdersReport));
    EXPECT_EQ(int(ZLCoreData::backStackArray().size()), stackBefore + 1) << "the drill pushed one entry";
    ASSERT_TRUE(reportOnScreen(kAccountOrdersReport));
    EXPECT_TRUE(listOf(reportOnScreen(kAccountOrdersReport)));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-drilled-orders-tablet")));

    // The bar's back item, as a person taps it: one step back along the stack.
    reportOnScreen(kAccountOrdersReport)->lastReportBarButtonItem()->trigger();
    ASSERT_TRUE(logintest::runUntil([&] { return reportOnScreen(kAccountsReport) || harness.currentAlert(); }, 20000));
    EXPECT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    EXPECT_EQ(int(ZLCoreData::backStackArray().size()), stackBefore);
}

// The region of an account drills into "Sales by region" with the account's region and main
// product line chosen: the report opens at once, without the parameter screen.
TEST_F(EndToEnd, AccountsList_DrillIntoSalesByRegionWithTheAccountsValues)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *screen = openFromMenu(kAccountsReport);
    ASSERT_TRUE(screen);
    auto *accounts = dynamic_cast<ZLListViewController *>(screen->templatesControllersArray().front().get());
    ASSERT_TRUE(accounts);
    const int regionItem = columnItem(accounts, 0, QStringLiteral("GC_NAV_REGION"));
    ASSERT_GE(regionItem, 0) << "the accounts list shows the region column";
    const int stackBefore = int(ZLCoreData::backStackArray().size());
    ASSERT_TRUE(tapRow(accounts, regionItem));

    const QString region = QStringLiteral("SALES_BY_REGION");
    // Its grid has no screen of its own yet: the report on show is enough.
    auto regionOnScreen = [&]() -> TemplatesViewController * {
        kit::NavigationController *navigation = mainNavigation();
        auto *screen = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
        return screen && screen->reportID() == region ? screen : nullptr;
    };
    ASSERT_TRUE(logintest::runUntil([&] { return regionOnScreen() || harness.currentAlert(); }, 20000));
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(100);
    harness.flush();
    EXPECT_EQ(mainNavigation()->topViewController(), regionOnScreen()) << "no parameter screen over it";
    const QJsonObject sent = journal().last().toObject();
    EXPECT_EQ(sent.value(QLatin1String("path")).toString(), QStringLiteral("/ParameterizedReport"));
    const QJsonArray parameters = sent.value(QLatin1String("json")).toObject().value(QLatin1String("Parameters")).toArray();
    ASSERT_EQ(parameters.size(), 2);
    EXPECT_EQ(parameters.at(0).toObject().value(QLatin1String("ValueID")).toString(), QStringLiteral("North"));
    EXPECT_EQ(parameters.at(1).toObject().value(QLatin1String("ValueLabel")).toString(), QStringLiteral("Hardware"));
    EXPECT_EQ(int(ZLCoreData::backStackArray().size()), stackBefore + 1);
    EXPECT_EQ(ZLCoreData::backStackArray().front()->parametersArray().size(), 2) << "both values were sent";
}

// On a phone "See All" opens the row's detail screen over the report, and back leads to the list.
class EndToEndPhone : public EndToEnd
{
protected:
    EndToEndPhone() : EndToEnd(kit::DeviceProfile::phone()) {}
};

TEST_F(EndToEndPhone, CustomersList_RowDetailAndBack)
{
    signInOnline();
    ZLListViewController *list = openCustomers();
    ASSERT_TRUE(list);
    EXPECT_EQ(listedCustomers(list), publisherCustomers());
    kit::NavigationController *navigation = mainNavigation();
    ASSERT_TRUE(navigation);
    const size_t depth = navigation->viewControllers().size();
    DetailsViewController *details = openFirstRowDetail(list);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->rowTabelView()->numberOfRowsInSection(0), 5);
    const Ref<ZLDICell> name = details->row()->DIcellForDIcolumnID(QStringLiteral("C1"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->value(), publisherCustomers().begin()->second);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-customer-detail-phone")));
    ASSERT_TRUE(harness.tapBackButton());
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return navigation->viewControllers().size() == depth; }, 20000));
    EXPECT_EQ(navigation->topViewController(), shownReportScreen());
}

} // namespace
