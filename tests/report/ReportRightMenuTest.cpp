// The report screen's right-hand menu: its entries for the tab on show, its popover size at
// both profiles, what each pick does (description, export, home, raw data), and the mail the
// pages ask for.

#include "tests/report/ReportTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "report/EditActivity.h"
#include "report/TemplatesRightMenuViewController.h"
#include "ui/MenuItemTableViewCell.h"
#include "ui/ZLMenuTableHeaderFooterView.h"

#include "Model/CoreData/ZLBackNavStackItem.h"
#include "Model/CoreData/ZLReportParameter.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ActivityViewController.h"
#include "platform/mail/MailComposer.h"
#include "platform/preview/DocumentPreviewController.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace {

using namespace reporttest;
namespace dispatch = platform::dispatch;

// Each test here stores a report, opens it on the harness and then either taps through the menu or
// calls the screen directly. The helpers that change stored objects save at once, so they can be
// called before the screen opens or while it is up.
class ReportRightMenuTest : public ReportScreenTest
{
protected:
    // The mail setting lives in the standard user defaults, which outlast one test. Clearing it
    // here rather than at the end of the mail test also covers a test that a failed ASSERT ends
    // early.
    void TearDown() override
    {
        platform::UserDefaults::standard().remove(platform::mail::MailComposer::kCanSendKey);
        ReportScreenTest::TearDown();
    }

    static Ref<ZLReport> stored(const QString &id) { return ZLCoreData::reportWithID(id); }

    // A null QString as `description` clears the text again. The save covers the whole main
    // context, so changes a test has made but not yet saved go with it.
    static void describe(const QString &id, const QString &description)
    {
        stored(id)->setReportDescription(description);
        SharedStoreTest::save();
    }

    // `tab` indexes the templates fetched from the whole store, not the tabs of a given report.
    // The callers pass 0 with a single one-tab report stored, so the index can't hit another
    // report's template.
    static void addTabAction(int tab, const QString &name, const QString &location, int ordinal)
    {
        const Ref<ZLTemplate> templ = SharedStoreTest::main()->fetch<ZLTemplate>().at(tab);
        Ref<ZLAction> action = SharedStoreTest::main()->insert<ZLAction>();
        action->setActionID(name);
        action->setName(name);
        action->setActionLocation(location);
        action->setOrdinal(ordinal);
        action->setTemplate_(templ);
        SharedStoreTest::save();
    }

    // Keeps the menu's own order, so comparing the result with a list checks the order of the
    // entries as well as which ones are there.
    static QStringList names(const TemplatesRightMenuViewController &menu)
    {
        QStringList all;
        for (const RightMenuItemRef &item : menu.menuItemsArray())
            all << item->itemName();
        return all;
    }

    // Looks only at the topmost presented controller. The result is therefore null when nothing is
    // presented and also when something other than the menu, such as an alert, is on top.
    TemplatesRightMenuViewController *presentedMenu() const
    {
        const auto chain = harness.presentedChain();
        return chain.empty() ? nullptr : dynamic_cast<TemplatesRightMenuViewController *>(chain.back());
    }

    // Opens the menu from its bar button and waits for it.
    TemplatesRightMenuViewController *openMenu()
    {
        // Goes through the bar button the screen really shows, so the popover gets its anchor and
        // size as it would for a user. The pointer returned below is borrowed and is null if the
        // menu did not open.
        harness.tap(*screen->menuButton());
        harness.flush();
        return presentedMenu();
    }

    // Picks the row named `name` of the open menu.
    void pick(const QString &identifier)
    {
        // Rows are found by identifier: "menu-" plus the entry's name, or "action-" plus the
        // action's name. An ASSERT in a helper leaves only the helper, so after a missed tap the
        // calling test still runs on to its own checks.
        ASSERT_TRUE(harness.tap(identifier)) << identifier.toStdString();
        // A pick can take effect only after the menu has closed, so the main queue gets some time
        // to run before the flush settles the screen.
        dispatch::runMainFor(50);
        harness.flush();
    }
};

// The items depend on four inputs: the template type, whether the report is parameterized, whether
// it has a description, and how deep the back stack is. Each case sets all four from scratch and
// compares the full ordered list.
TEST_F(ReportRightMenuTest, Entries_FollowTheTemplateOfTheTabOnShowAndTheReport)
{
    struct Case
    {
        const char *type;
        bool parameterized;
        bool description;
        // Number of items saved on the back stack. With one the menu has no Home entry; with two
        // or three it starts with Home.
        int stackEntries;
        QStringList items;
    };
    // The last row has everything on: three stack items give Home, the chart gives Raw data, the
    // parameter gives Edit Parameters and the text gives Description. The first row has everything
    // off and keeps just Refresh and Export.
    const Case cases[] = {
        {"Grid", false, false, 1, {"Refresh", "Export"}},
        {"ActionCollection", false, false, 1, {"Refresh", "Activity center", "Export"}},
        {"Chart", false, true, 1, {"Refresh", "Raw data", "Description", "Export"}},
        {"ListCollection", true, false, 2, {"Home", "Refresh", "Raw data", "Edit Parameters", "Export"}},
        {"Chart", true, true, 3, {"Home", "Refresh", "Raw data", "Edit Parameters", "Description", "Export"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.parameterized ? " parameterized" : "") + (c.description ? " described" : ""));
        // Items left from the case before would add to this one's count. One left over plus one
        // saved here makes two, and Home would turn up where the case expects none.
        ASSERT_FALSE(ZLCoreData::deleteAllBackStackItems());
        for (int i = 0; i < c.stackEntries; ++i)
            ASSERT_FALSE(ZLCoreData::saveBackStackItemParameters({}, QStringLiteral("R%1").arg(i)));
        // The flags become 0 or 1, so the two chart cases get the ids R_Chart_0_1 and R_Chart_1_1.
        // Without the flags both would store a report under one id.
        const QString id = QStringLiteral("R_%1_%2_%3").arg(QLatin1String(c.type)).arg(c.parameterized).arg(c.description);
        storeReport(id, QStringLiteral("Report"), {{QStringLiteral("Tab"), QLatin1String(c.type)}});
        Ref<ZLReport> report = stored(id);
        // A parameterized case gets both the report type and a stored parameter that points to the
        // report. The other cases have neither.
        report->setType(c.parameterized ? QStringLiteral("Parameterized") : QStringLiteral("SharedSlicers"));
        if (c.parameterized) {
            Ref<ZLReportParameter> parameter = SharedStoreTest::main()->insert<ZLReportParameter>();
            parameter->setParameterID(QStringLiteral("P_REGION"));
            parameter->setType(QStringLiteral("List"));
            parameter->setReport(report);
        }
        // Called for cases without a description too: its save also writes the type and the
        // parameter set above, before the screen opens.
        describe(id, c.description ? QStringLiteral("Units and revenue") : QString());
        open(id);
        // Asks the screen for the menu without presenting it, so the entries are checked apart
        // from any layout. The Ref keeps the menu alive for the checks.
        const kit::Ref<TemplatesRightMenuViewController> menu = screen->rightMenuForCurrentPage();
        EXPECT_EQ(names(*menu), c.items);
        EXPECT_EQ(menu->isParameterized(), c.parameterized);
        EXPECT_EQ(menu->hasDescription(), c.description);
    }
}

// Two rules at once: an action whose location is "Row" stays out of the menu, and the rest follow
// their ordinal rather than the order in which they were stored.
TEST_F(ReportRightMenuTest, Actions_OnlyThoseOfTheTabInOrdinalOrder)
{
    storeReport(QStringLiteral("OPS"), QStringLiteral("Tasks"), {{QStringLiteral("Tasks"), QStringLiteral("Grid")}});
    // Stored as 3, 1, 2. The action with ordinal 2 is dropped for its "Row" location, which leaves
    // ordinals 1 and 3: Assign, then Close.
    addTabAction(0, QStringLiteral("Close"), QStringLiteral("Tab"), 3);
    addTabAction(0, QStringLiteral("Assign"), QStringLiteral("Tab"), 1);
    addTabAction(0, QStringLiteral("Call"), QStringLiteral("Row"), 2);
    open(QStringLiteral("OPS"));
    const kit::Ref<TemplatesRightMenuViewController> menu = screen->rightMenuForCurrentPage();
    QStringList actions;
    for (const Ref<ZLAction> &action : menu->actionsArray())
        actions << action->name();
    EXPECT_EQ(actions, (QStringList{QStringLiteral("Assign"), QStringLiteral("Close")}));
}

// One run of the popover test: the device to lay out on, how many tab actions to add, and the size
// the menu should then ask for.
struct SizeCase
{
    // Becomes part of the GoogleTest name, which allows only letters, digits and underscores, and
    // must be unique within the suite. It also goes into the name of the saved picture, so a
    // repeated name would mix up two pictures.
    const char *name;
    kit::DeviceProfile profile;
    // Zero leaves the menu with its single section. Any other count adds a second section for the
    // actions.
    int actions;
    QSize size;
};

// Test lines name a case by its name.
void PrintTo(const SizeCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Joins the menu helpers with GoogleTest's parameter access, so the cases can use openMenu() and
// addTabAction() as the plain tests do.
class RightMenuPopover : public ReportRightMenuTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(RightMenuPopover, SizeFollowsTheRows_AndItStaysAPopover)
{
    const SizeCase &c = GetParam();
    // Set before the report opens, so that the screen and its popover are laid out for this device
    // from the start.
    harness.setProfile(c.profile);
    storeReport(QStringLiteral("SALES"), QStringLiteral("Monthly sales"), {{QStringLiteral("Monthly"), QStringLiteral("Chart")}});
    // Names and ordinals both count from 1: with two actions, "Send summary 1" has ordinal 1 and
    // "Send summary 2" has ordinal 2.
    for (int i = 0; i < c.actions; ++i)
        addTabAction(0, QStringLiteral("Send summary %1").arg(i + 1), QStringLiteral("Tab"), i + 1);
    open(QStringLiteral("SALES"));
    TemplatesRightMenuViewController *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->preferredContentSize(), c.size);
    EXPECT_EQ(menu->modalPresentationStyle(), kit::ModalPresentationStyle::Popover);
    // The screen answers None when asked how to adapt the presentation. That is what keeps the
    // menu a popover on a phone, where a compact width could otherwise turn it into a full-screen
    // presentation.
    EXPECT_EQ(screen->adaptivePresentationStyle(nullptr, menu->traitCollection()), kit::ModalPresentationStyle::None);
    ASSERT_TRUE(menu->menuTableView());
    EXPECT_EQ(menu->menuTableView()->numberOfSections(), c.actions ? 2 : 1);
    auto *header = dynamic_cast<ZLMenuTableHeaderFooterView *>(menu->menuTableView()->headerViewForSection(0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->textLabel()->text(), QStringLiteral("MENU"));
    EXPECT_TRUE(header->doneButton()->isHidden());
    // Row 1 of section 0. The report is a plain chart without parameters or description, so the
    // rows are Refresh, Raw data, Export; a Home entry would shift them all by one.
    auto *row = dynamic_cast<MenuItemTableViewCell *>(menu->menuTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->itemNameLabel()->text(), QStringLiteral("Raw data"));
    EXPECT_EQ(row->glyphLabel()->text(), SkinManager::defaultManager().fonts().ZLSymbols().list());
    EXPECT_EQ(row->separatorInset(), QMargins(48, 0, 0, 0)) << "separators start past the glyph column";
    if (c.actions) {
        // Row 0 of section 1, the first tab action. It has to keep the same left inset as the
        // entries above, so the separators of both sections line up.
        kit::TableViewCell *action = menu->menuTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 1));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->separatorInset(), QMargins(48, 0, 0, 0));
    }
    ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("right-menu-%1").arg(QLatin1String(c.name))));
}

// The size is expected to follow the rows and not the device: tablet and phone share 300 by 185
// without actions and 300 by 320 with two. The width stays the same, and the second section adds
// 135 in height.
INSTANTIATE_TEST_SUITE_P(Profiles, RightMenuPopover,
                         ::testing::Values(SizeCase{"tablet", kit::DeviceProfile::tablet(), 0, QSize(300, 185)},
                                           SizeCase{"phone", kit::DeviceProfile::phone(), 0, QSize(300, 185)},
                                           SizeCase{"tablet_actions", kit::DeviceProfile::tablet(), 2, QSize(300, 320)},
                                           SizeCase{"phone_actions", kit::DeviceProfile::phone(), 2, QSize(300, 320)}),
                         [](const auto &info) { return std::string(info.param.name); });

// The capture's edit entry of a share sheet: any items, a plain red screen, and it ends by
// itself a while after that screen was asked for.
TEST_F(ReportRightMenuTest, EditActivity_TakesAnyItems_ShowsARedScreen_AndFinishesByItself)
{
    auto activity = std::make_shared<EditActivity>();
    EXPECT_EQ(activity->activityTitle(), QStringLiteral("Edit screen shot"));
    EXPECT_FALSE(activity->activityImage().isNull()) << "action_icon_green";
    // An empty list is accepted as well, so the entry can be offered whatever the sheet holds.
    EXPECT_TRUE(activity->canPerform({}));
    EXPECT_TRUE(activity->canPerform({QVariant(QUrl(QStringLiteral("file:///capture.png"))), QVariant(QStringLiteral("text"))}));
    // An optional tells three states apart: not finished yet, finished with false, and finished
    // with true. A plain bool could not show that the callback has yet to come.
    std::optional<bool> finished;
    activity->setDidFinish([&finished](bool completed) { finished = completed; });
    const kit::Ref<kit::ViewController> edit = activity->activityViewController();
    ASSERT_TRUE(edit);
    EXPECT_EQ(kit::view::backgroundColor(edit->view()), QColor(Qt::red));
    // Checked before the main queue gets to run, so a callback made directly while the controller
    // was being built would show here.
    EXPECT_FALSE(finished.has_value()) << "not at once";
    // The 30000 is only an upper limit; the wait ends as soon as the callback has run. The red
    // screen was asked for above, and that request is what starts the countdown.
    ASSERT_TRUE(dispatch::runMainUntil([&finished] { return finished.has_value(); }, 30000));
    EXPECT_TRUE(*finished);
}

TEST_F(ReportRightMenuTest, DoneButton_OnlyWithBothSizeClassesCompactAtScaleThree)
{
    struct Case
    {
        const char *name;
        double scale;
        kit::Orientation orientation;
        bool shown;
    };
    // The second and third rows each change one thing from the first, the scale or the
    // orientation. That shows neither a 3x screen nor landscape is enough alone.
    const Case cases[] = {
        {"landscape at 3x", 3.0, kit::Orientation::Landscape, true},
        {"landscape at 2x", 2.0, kit::Orientation::Landscape, false},
        {"portrait at 3x", 3.0, kit::Orientation::Portrait, false},
    };
    storeReport(QStringLiteral("SALES"), QStringLiteral("Orders"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kit::DeviceProfile profile = kit::DeviceProfile::phone();
        profile.name = QStringLiteral("phone-%1x").arg(c.scale);
        profile.scale = c.scale;
        // The profile changes before the report is opened again, so both the size classes and the
        // scale are in place when the menu decides on its button.
        harness.setProfile(profile, c.orientation);
        open(QStringLiteral("SALES"));
        TemplatesRightMenuViewController *menu = openMenu();
        ASSERT_NE(menu, nullptr);
        auto *header = dynamic_cast<ZLMenuTableHeaderFooterView *>(menu->menuTableView()->headerViewForSection(0));
        ASSERT_NE(header, nullptr);
        // Reads the button's own hidden flag. In Qt, isVisible() would also be false when a parent
        // is not on show, which would say nothing about the choice tested here.
        EXPECT_EQ(!header->doneButton()->isHidden(), c.shown);
        if (c.shown) {
            header->doneButton()->click();
            harness.flush();
            EXPECT_EQ(presentedMenu(), nullptr) << "DONE closes the menu";
        } else {
            // The button is hidden in this case, so the menu is closed by a direct call. Either
            // branch has to leave no menu up, or the next case would open its report underneath
            // the old one.
            menu->done();
            harness.flush();
        }
    }
}

TEST_F(ReportRightMenuTest, Description_PickedFromTheMenuShowsItAfterTheMenuHasClosed)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Orders"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    describe(QStringLiteral("SALES"), QStringLiteral("Orders of the <b>last</b> three months."));
    open(QStringLiteral("SALES"));
    ASSERT_NE(openMenu(), nullptr);
    pick(QStringLiteral("menu-Description"));
    // The alert can go up only once the menu has left the top of the chain, so the test first
    // makes sure that the menu is gone and then looks for the alert. The tags in the text are
    // expected back unchanged, as plain characters.
    EXPECT_EQ(presentedMenu(), nullptr);
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Report description"));
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Orders of the <b>last</b> three months."));
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();

    describe(QStringLiteral("SALES"), QString());
    // Asks the screen directly, because a report without a description has no such entry to tap.
    // The text was cleared while the screen was open, so this also shows that the current text
    // counts and not the one it opened with.
    screen->showReportDescription();
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr) << "an empty description shows nothing";
}

TEST_F(ReportRightMenuTest, Action_PickedFromTheMenuRunsWithoutARow)
{
    storeReport(QStringLiteral("OPS"), QStringLiteral("Tasks"), {{QStringLiteral("Tasks"), QStringLiteral("Grid")}});
    addTabAction(0, QStringLiteral("Assign"), QStringLiteral("Tab"), 1);
    open(QStringLiteral("OPS"));
    ASSERT_NE(openMenu(), nullptr);
    pick(QStringLiteral("action-Assign"));
    // The write-back comes on a later turn, so the test waits for the first one. The result of the
    // wait is not used: if it runs out, the count below is 0 and that check fails.
    dispatch::runMainUntil([&] { return screen->writeBacks > 0; }, 20000);
    EXPECT_EQ(screen->writeBacks, 1);
}

TEST_F(ReportRightMenuTest, Home_LeavesTheReportScreenAndUnknownNamesDoNothing)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Orders"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    screen = std::make_shared<RecordingReportScreen>();
    screen->setReportID(QStringLiteral("SALES"));
    // The report goes on top of another screen by hand, since Home needs something underneath to
    // return to.
    auto menuScreen = std::make_shared<kit::ViewController>();
    navigation = std::make_shared<kit::NavigationController>(menuScreen);
    harness.setRootViewController(navigation);
    harness.flush();
    navigation->pushViewController(screen, false);
    harness.flush();
    // Names are matched exactly. "refresh" and "Raw Data" differ from the real entries "Refresh"
    // and "Raw data" only in case, and must neither leave the screen nor ask for a navigation.
    for (const char *name : {"Unknown", "refresh", "Raw Data"})
        screen->templateRightMenuDidSelectAction(QLatin1String(name));
    harness.flush();
    EXPECT_EQ(navigation->topViewController(), screen.get());
    EXPECT_TRUE(screen->navigations.empty());
    screen->templateRightMenuDidSelectAction(QStringLiteral("Home"));
    harness.flush();
    EXPECT_EQ(navigation->topViewController(), menuScreen.get());
}

// Where the data item comes from depends on the template's class: a grid and a chart each have
// their own, while an action collection gives none and is passed over.
TEST_F(ReportRightMenuTest, RawData_HandsOverTheDataItemOfTheTemplateKind)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"),
                {{QStringLiteral("Orders"), QStringLiteral("Grid")}, {QStringLiteral("Monthly"), QStringLiteral("Chart")},
                 {QStringLiteral("Tasks"), QStringLiteral("ActionCollection")}});
    Ref<ZLDataItem> orders = SharedStoreTest::main()->insert<ZLDataItem>();
    orders->setDataItemID(QStringLiteral("DI_ORDERS"));
    Ref<ZLDataItem> monthly = SharedStoreTest::main()->insert<ZLDataItem>();
    monthly->setDataItemID(QStringLiteral("DI_MONTHLY"));
    const auto templates = SharedStoreTest::main()->fetch<ZLTemplate>();
    // The casts pick out the template by its class, so the fetch order does not matter. The third
    // template matches neither and stays without a data item.
    for (const Ref<ZLTemplate> &t : templates) {
        if (auto *grid = dynamic_cast<ZLGrid *>(t.get()))
            grid->setDataItem(orders);
        if (auto *chart = dynamic_cast<ZLChart *>(t.get()))
            chart->setDataItem(monthly);
    }
    SharedStoreTest::save();
    open(QStringLiteral("SALES"));
    for (int page = 0; page < 3; ++page)
        screen->showGridViewActionOnPage(page);
    EXPECT_TRUE(screen->rawDataItems.empty()) << "pushed on a later turn";
    dispatch::runMainUntil([&] { return screen->rawDataItems.size() >= 2; }, 20000);
    // Two items end the wait above, so the queue runs a little longer here. A wrong third push for
    // the action collection would then still be caught.
    dispatch::runMainFor(50);
    EXPECT_EQ(screen->rawDataItems, (std::vector<QString>{QStringLiteral("DI_ORDERS"), QStringLiteral("DI_MONTHLY")}))
        << "an action collection has no raw data";
}

// Follows one capture file from the export to the closing of its preview. The file must be private
// while it exists and go away with the preview, whereas a copy saved by the user stays.
TEST_F(ReportRightMenuTest, Export_ThePrivateCaptureLivesAsLongAsItsPreview)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Orders"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    open(QStringLiteral("SALES"));
    ASSERT_NE(openMenu(), nullptr);
    pick(QStringLiteral("menu-Export"));
    // The capture is made over several turns, so the condition itself flushes the harness each
    // time to keep layout and presentation moving until a path is set.
    dispatch::runMainUntil([&] { harness.flush(); return !screen->screenCapturePath().isEmpty(); }, 20000);
    const QString path = screen->screenCapturePath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(TemplatesViewController::screenCaptureFolder()));
    EXPECT_FALSE(path.startsWith(QDir::tempPath() + QStringLiteral("/tempImage"))); // scratch-path: read only
    ASSERT_TRUE(QFile::exists(path));
    // Masks out everything but the group and other bits and expects nothing left, so only the
    // owner can read or write the capture. The folder is then checked so that other users can
    // neither list nor enter it.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(TemplatesViewController::screenCaptureFolder()) & (QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    QImage capture(path);
    EXPECT_FALSE(capture.isNull());

    // The platform's document preview of the file, with its share button beside "Done".
    auto *previewing = dynamic_cast<preview::DocumentPreviewController *>(harness.topViewController());
    ASSERT_TRUE(previewing);
    EXPECT_EQ(previewing->path(), path);
    EXPECT_EQ(previewing->kind(), preview::DocumentPreviewController::Kind::Image);
    ASSERT_TRUE(harness.find(QStringLiteral("preview-share")));
    ASSERT_TRUE(harness.find(QStringLiteral("preview-picture")));
    ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("export-preview-tablet")));

    // Share: the sheet holds the file; "Save to File" copies it where the user points.
    const QString chosen = QDir(tests::dataRoot()).filePath(QStringLiteral("export-chosen"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    QString offered;
    // Stands in for the folder dialog: it notes the folder the dialog would start in and answers
    // at once with the test's own folder, so no real dialog opens.
    kit::ActivityViewController::setFolderChooser([&](const QString &start, std::function<void(const QString &)> answer) {
        offered = start;
        answer(chosen);
    });
    QString opened;
    kit::ActivityViewController::setOpenWithHandler([&](const QString &file) { opened = file; return true; });
    // Both handlers are static and refer to locals of this test. The guard is declared after those
    // locals, so it runs before they are destroyed, also when an ASSERT returns early.
    const auto restore = qScopeGuard([] {
        kit::ActivityViewController::setFolderChooser({});
        kit::ActivityViewController::setOpenWithHandler({});
    });
    ASSERT_TRUE(harness.tap(QStringLiteral("preview-share")));
    harness.flush();
    kit::ActivityViewController *sheet = harness.currentActivitySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->activityItems(), QVariantList{QUrl::fromLocalFile(path)});
    EXPECT_TRUE(harness.activityEntryTitles().contains(QStringLiteral("Save to File"))) << qPrintable(harness.activityEntryTitles().join(", "));
    EXPECT_TRUE(harness.activityEntryTitles().contains(QStringLiteral("Open with…")));
    ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("export-preview-share-tablet")));
    ASSERT_TRUE(harness.chooseActivityEntry(QStringLiteral("Save to File")));
    const QString saved = QDir(chosen).filePath(QStringLiteral("ReportCapture.png"));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return QFile::exists(saved); }, 5000));
    EXPECT_FALSE(offered.isEmpty());
    EXPECT_TRUE(QFileInfo(offered).isDir()) << qPrintable(offered) << ": the folder dialog opens on a folder that is there";
    EXPECT_EQ(QImage(saved).size(), capture.size());
    harness.flush();
    EXPECT_EQ(harness.topViewController(), previewing) << "the preview stays once the sheet has gone";

    // The first choice closed the sheet, so it is opened again from the same preview. This also
    // shows that saving a copy did not use up the capture.
    ASSERT_TRUE(harness.tap(QStringLiteral("preview-share")));
    harness.flush();
    ASSERT_TRUE(harness.chooseActivityEntry(QStringLiteral("Open with…")));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return !opened.isEmpty(); }, 5000));
    EXPECT_EQ(opened, path);
    harness.flush();

    // "Done" closes it, and the capture goes with it.
    ASSERT_TRUE(harness.tap(QStringLiteral("preview-done")));
    harness.flush();
    EXPECT_FALSE(dynamic_cast<preview::DocumentPreviewController *>(harness.topViewController()));
    EXPECT_FALSE(QFile::exists(path)) << "no capture is left once the preview has closed";
    EXPECT_TRUE(screen->screenCapturePath().isEmpty());
    EXPECT_TRUE(QFile::exists(saved)) << "the saved copy is the user's";
}

TEST_F(ReportRightMenuTest, Mail_AlertWithoutAccount_AttachmentNamedByItsType_FailureTold)
{
    using platform::mail::MailComposer;
    storeReport(QStringLiteral("SALES"), QStringLiteral("Orders"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    open(QStringLiteral("SALES"));
    std::vector<platform::mail::Message> sent;
    // The observer puts each message it sees into `sent`, so the size of the vector tells how many
    // mails got that far. In the first part it must stay empty, as the alert takes the place of
    // the mail.
    const int token = MailComposer::addObserver([&](const platform::mail::Message &m) { sent.push_back(m); });

    MailComposer::setCanSendMail(false);
    screen->launchEmail({{QStringLiteral("Email"), QStringLiteral("ann@example.com")}});
    harness.flush();
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Alert"));
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("This device can't send mails or no mail account configured"));
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();
    EXPECT_TRUE(sent.empty());

    MailComposer::setCanSendMail(true);
    // No address is given, which leads to a recipient list with one empty string and not to an
    // empty list. The text has markup but goes out as plain text. The attachment has no name or
    // type here; both follow from its bytes, which begin like a PNG file.
    screen->launchEmail({{QStringLiteral("Subject"), QStringLiteral("Orders")},
                         {QStringLiteral("EmailText"), QStringLiteral("<b>see</b>")},
                         {QStringLiteral("Attachment"), QByteArray("\x89PNG", 4)}});
    dispatch::runMainUntil([&] { harness.flush(); return !sent.empty(); }, 20000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].recipients, QStringList{QString()});
    EXPECT_FALSE(sent[0].bodyIsHTML);
    ASSERT_EQ(sent[0].attachments.size(), 1);
    EXPECT_EQ(sent[0].attachments[0].fileName, QStringLiteral("ZLAttachment.png"));
    EXPECT_EQ(sent[0].attachments[0].mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(harness.currentAlert(), nullptr) << "a sent mail says nothing";

    // The recipient contains a line break and the attachment is text rather than bytes. The
    // message still reaches the observer, but without an attachment, and the screen then tells the
    // user that the mail failed.
    screen->launchEmail({{QStringLiteral("Email"), QStringLiteral("ann@example.com\r\nBcc: eve@example.com")},
                         {QStringLiteral("Attachment"), QStringLiteral("not bytes")}});
    // Waits for both the message and the alert, since seeing the second message does not mean that
    // the alert is already up.
    dispatch::runMainUntil([&] { harness.flush(); return sent.size() >= 2 && harness.currentAlert(); }, 20000);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[1].attachments.isEmpty());
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Mail failed"));
    MailComposer::removeObserver(token);
}

} // namespace
