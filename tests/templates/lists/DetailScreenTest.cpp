// The row detail screen, as the report screen opens it for a list on a phone.

#include "ListScreenTestSupport.h"

#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"

#include "report/TemplatesPageViewController.h"
#include "report/TemplatesViewController.h"
#include "templates/base/ZLTemplateDispatch.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDataItem.h"
#include "templates/lists/DetailsViewController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"

#include <gtest/gtest.h>

namespace templatestest {
namespace {

class DetailScreen : public ListScreenTest
{
protected:
    void SetUp() override
    {
        ListScreenTest::SetUp();
        column(QStringLiteral("E"), 5, false);
        column(QStringLiteral("A"), 1, true);
        column(QStringLiteral("C"), 3, false);
        column(QStringLiteral("B"), 2, true);
        column(QStringLiteral("D"), 4, false);
        r = row(1, {{QStringLiteral("A"), QStringLiteral("Northwind")}, {QStringLiteral("E"), QStringLiteral("orders@example")}});
    }

    kit::Ref<DetailsViewController> showDetails()
    {
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
        auto root = std::make_shared<kit::ViewController>();
        navigation = std::make_shared<kit::NavigationController>(root);
        harness->setRootViewController(navigation);
        details = std::dynamic_pointer_cast<DetailsViewController>(ZLTemplateDispatch::detailForGridAndRow(grid, r));
        if (details) {
            details->setTemplateDelegate(&reportScreen);
            navigation->pushViewController(details, false);
            harness->flush();
        }
        return details;
    }

    Ref<ZLDIRow> r;
    kit::Ref<DetailsViewController> details;
};

TEST_F(DetailScreen, ShowsEveryColumnByOrdinalWithAMenuButton)
{
    ASSERT_TRUE(showDetails());
    ZLTemplateItemsTableView *table = details->rowTabelView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    const RowViewModelRef model = details->currentRowModel();
    ASSERT_TRUE(model);
    QString order;
    for (const CellViewModelRef &cell : model->columnsModels()) {
        order += cell->metaDataColumn()->dataItemColumnID();
        EXPECT_EQ(cell->isLast(), cell == model->columnsModels().last());
    }
    EXPECT_EQ(order, QStringLiteral("ABCDE"));
    const auto &items = details->navigationItem().rightBarButtonItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1], details->menuButton());
    // A header tap does nothing here; the list's pane closes on it.
    details->templatesTableViewDidClickHeder(table);
    EXPECT_EQ(table->rowsModels().size(), 1);
}

TEST_F(DetailScreen, ChosenActionLaunchesForTheRowAndRotationEmptiesTheCache)
{
    const Ref<ZLAction> approve = action(QStringLiteral("Approve"), 1);
    ASSERT_TRUE(showDetails());
    details->actionsRightMenuDidSelectAction(approve);
    ASSERT_EQ(reportScreen.launched.size(), 1u);
    EXPECT_EQ(reportScreen.launched[0].second.get(), r.get());
    details->pageWork().sharedCache()->setObject({QStringLiteral("x"), {}}, QImage(4, 4, QImage::Format_ARGB32));
    ASSERT_EQ(details->pageWork().sharedCache()->count(), 1);
    harness->rotate(kit::Orientation::Landscape);
    harness->flush();
    EXPECT_EQ(details->pageWork().sharedCache()->count(), 0);
}

TEST_F(DetailScreen, ADifferentGridRedrawsWithoutRebuildingTheRowModel)
{
    ASSERT_TRUE(showDetails());
    const RowViewModelRef model = details->currentRowModel();
    Ref<ZLGrid> other = main()->insert<ZLGrid>();
    details->setGridManagedObject(other);
    EXPECT_EQ(details->gridManagedObject().get(), other.get());
    EXPECT_EQ(details->currentRowModel(), model);
    details->updateDataItemID(QStringLiteral("anything"));
    EXPECT_EQ(details->rowTabelView()->numberOfRowsInSection(0), 5);
}

// The report screen pushes the detail screen of a list's row; a grid with a card layout for
// details is not this screen.
TEST_F(DetailScreen, ReportScreenPushesTheDetailScreen)
{
    save();
    harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
    auto reportScreenController = std::make_shared<TemplatesViewController>();
    navigation = std::make_shared<kit::NavigationController>(reportScreenController);
    harness->setRootViewController(navigation);
    // The report screen starts from a fresh main context: the entities are read again.
    const Ref<ZLReport> stored = ZLCoreData::reportWithID(QStringLiteral("R1"));
    ASSERT_TRUE(stored && !stored->tabsArray().isEmpty());
    const Ref<ZLGrid> list = platform::store::ref_cast<ZLGrid>(stored->tabsArray().first()->template_());
    ASSERT_TRUE(list && list->dataItem());
    const Ref<ZLDIRow> first = list->dataItem()->rowsArray().value(0);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(reportScreenController->answers(ZLTemplateDelegate::Operation::MoveToDetailedViewWithGridAndRow));
    list->setDetailedXibID(QStringLiteral("XIB1"));
    reportScreenController->moveToDetailedViewWithGrid(list, first);
    harness->flush();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    list->setDetailedXibID(QString());
    reportScreenController->moveToDetailedViewWithGrid(list, first);
    harness->flush();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto *pushed = dynamic_cast<DetailsViewController *>(navigation->topViewController());
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->row().get(), first.get());
    EXPECT_EQ(pushed->rowTabelView()->numberOfRowsInSection(0), 5);
    EXPECT_EQ(pushed->templateDelegate(), static_cast<ZLTemplateDelegate *>(reportScreenController.get()));
    EXPECT_TRUE(harness->tapBackButton());
    harness->flush();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

} // namespace
} // namespace templatestest
