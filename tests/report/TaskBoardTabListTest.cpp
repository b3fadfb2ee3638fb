// The sample publisher's "Task board" (six tabs) behind the report title: a tap on the title
// shows the tab names in a popover under it with the current tab marked, a pick turns the page,
// and on the phone the list stays a popover 267 points high.

#include "ReportTestSupport.h"

#include "ui/MorphingLabel.h"
#include "ui/NavigationBarTitleView.h"
#include "ui/PageDots.h"
#include "ui/ZLSimpleTableViewCell.h"
#include "ui/ZLSimpleTableViewController.h"

#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace reporttest;

namespace {

const QString kTaskBoard = QStringLiteral("CRD_BOARD");

// The tabs as the sample publisher serves them, in their order.
std::vector<TabSpec> sampleBoardTabs()
{
    QFile file(tests::sourcePath(QStringLiteral("samples/publisher/reports/CRD_BOARD.json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    std::vector<TabSpec> tabs;
    for (const QJsonValue &tab : report.value(QLatin1String("Tabs")).toArray())
        tabs.push_back({tab[QLatin1String("TabName")].toString(), tab[QLatin1String("Template")][QLatin1String("Type")].toString()});
    return tabs;
}

class TaskBoardTabListTest : public ReportScreenTest
{
protected:
    // The kinds of the board that the fixture does not give a page already.
    static constexpr const char *kExtraTypes[] = {"Dashboard", "Card", "CoverFlow", "SimpleGrid"};

    void SetUp() override
    {
        ReportScreenTest::SetUp();
        for (const char *type : kExtraTypes)
            ZLTemplateDispatch::registerPageFactory(QLatin1String(type), [](const Ref<ZLTemplate> &t) {
                return std::make_shared<TestPage>(t);
            });
        tabs = sampleBoardTabs();
        storeReport(kTaskBoard, QStringLiteral("Task board"), tabs);
    }
    void TearDown() override
    {
        for (const char *type : kExtraTypes)
            ZLTemplateDispatch::unregisterPageFactory(QLatin1String(type));
        ReportScreenTest::TearDown();
    }

    ZLSimpleTableViewController *tapTitle()
    {
        EXPECT_TRUE(harness.tap(screen->titleView()));
        harness.flush();
        return dynamic_cast<ZLSimpleTableViewController *>(harness.topViewController());
    }
    static std::vector<int> markedRows(ZLSimpleTableViewController *list)
    {
        std::vector<int> marked;
        kit::TableView *table = list->valuesTableView();
        for (int i = 0; i < table->numberOfRowsInSection(0); ++i) {
            auto *cell = dynamic_cast<ZLSimpleTableViewCell *>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(i, 0)));
            if (cell && cell->selectionView() && !cell->selectionView()->isHidden())
                marked.push_back(i);
        }
        return marked;
    }
    void saveGrab(const char *profile)
    {
        harness.flush();
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("task-board-tab-list-%1").arg(QLatin1String(profile))));
    }

    std::vector<TabSpec> tabs;
};

} // namespace

TEST_F(TaskBoardTabListTest, TitleTap_ShowsTheSixTabsUnderTheTitleAndAPickTurnsThePage)
{
    ASSERT_EQ(tabs.size(), 6u);
    open(kTaskBoard);
    ASSERT_EQ(screen->templatesControllersArray().size(), 6u);

    ZLSimpleTableViewController *list = tapTitle();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->dataArray(), (QStringList{QStringLiteral("Overview"), QStringLiteral("Cards"), QStringLiteral("Flow"),
                                              QStringLiteral("Simple"), QStringLiteral("Grid"), QStringLiteral("Actions")}));
    EXPECT_EQ(markedRows(list), std::vector<int>{0});
    kit::PopoverPresentationController *popover = harness.currentPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->arrowDirection(), unsigned(kit::PopoverArrowDirectionUp));
    const QRect frame = kit::view::frame(list->view());
    EXPECT_EQ(frame.height(), 267);
    // Under the title.
    const QWidget *title = screen->titleView();
    EXPECT_GE(frame.top(), title->mapTo(&harness.window(), QPoint(0, title->height())).y());
    saveGrab("tablet");

    // "Grid" turns to its page and the list goes.
    ASSERT_TRUE(harness.tap(list->valuesTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(4, 0))));
    harness.flush();
    EXPECT_EQ(shownPage(), 4);
    EXPECT_EQ(screen->navigationItem().title(), QStringLiteral("Grid"));
    EXPECT_EQ(dynamic_cast<ZLSimpleTableViewController *>(harness.topViewController()), nullptr);

    // The next list marks the tab now on show.
    list = tapTitle();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(markedRows(list), std::vector<int>{4});
}

TEST_F(TaskBoardTabListTest, Phone_TheListStaysAPopover267High)
{
    harness.setProfile(kit::DeviceProfile::phone());
    open(kTaskBoard);
    ZLSimpleTableViewController *list = tapTitle();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(harness.currentPopover(), nullptr);
    EXPECT_EQ(list->presentationController()->presentationStyle(), kit::ModalPresentationStyle::Popover);
    const QRect frame = kit::view::frame(list->view());
    EXPECT_EQ(frame.height(), 267);
    EXPECT_LT(frame.width(), kit::Screen::main().size().width());
    saveGrab("phone");

    // A tap outside closes it and leaves the page as it was.
    ASSERT_TRUE(harness.tapAt(QPoint(10, kit::Screen::main().size().height() - 10)));
    harness.flush();
    EXPECT_EQ(dynamic_cast<ZLSimpleTableViewController *>(harness.topViewController()), nullptr);
    EXPECT_EQ(shownPage(), 0);
}
