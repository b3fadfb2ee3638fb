/*
 * Exercises the applications menu as a presented screen and then its row cell alone. The menu
 * fixture fills the store for one account, presents the menu over the root and records what its
 * delegates are told. Tests tap, drag or reload through the harness and compare three things that
 * have to agree: the current application in the store, the menu's selected index, and the row
 * drawn in the selected font. The animation clock is shared: tests that look into a running fade
 * step it by hand, and it has to return to Instant afterwards.
 */
#include "ShellTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "shell/AppsMenuTableViewCell.h"
#include "shell/AppsMenuViewController.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QDir>
#include <QPushButton>

namespace shelltest {
namespace {

// Plays the menu's three delegates at once and records what it hears. It neither closes the menu
// nor fetches anything, so whatever a test sees happen on screen was done by the menu itself.
class RecordingAppsHost : public AppsMenuViewControllerDelegate, public AppsMenuDescDelegate, public ZLMainDelegate
{
public:
    int changes = 0;
    // Read from the store inside the callback, which shows that the new selection was already
    // written when the host heard of it.
    QString currentAtChange;
    QStringList descriptions;
    // Kept instead of called, so a test can change the store between the pull and the end of the
    // refresh.
    std::function<void()> pendingRefresh;
    int refreshes = 0;

    bool respondsToAppMenuDidChangeApplication() const override { return true; }
    void appMenuDidChangeApplication(AppsMenuViewController *) override
    {
        ++changes;
        currentAtChange = ZLCoreData::currentAppID();
    }
    void appMenu(AppsMenuViewController *, const platform::store::Ref<ZLApplication> &application) override
    {
        descriptions << application->appID();
    }
    bool respondsToRefershAppsList() const override { return true; }
    void refershAppsList(std::function<void()> completion) override
    {
        ++refreshes;
        pendingRefresh = std::move(completion);
    }
};

// One account on one device. `rows` holds the names in the order expected on screen and `marked`
// the zero-based row of the current application: 1 means "Sales", below "Field Operations" at 0.
struct AccountCase
{
    const char *name;
    const char *user;
    kit::DeviceProfile device;
    QStringList rows;
    int marked;
};

// Test lines name a case by its name.
void PrintTo(const AccountCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class AppsMenu : public ShellTest, public ::testing::WithParamInterface<AccountCase>
{
protected:
    // The base class needs the device when it is constructed; googletest has the parameter ready
    // by then.
    AppsMenu() : ShellTest(GetParam().device) {}
    void SetUp() override
    {
        ShellTest::SetUp();
        launch();
        fillStoreFromSamplePublisher(QString::fromLatin1(GetParam().user));
        // Comes last, because the menu has to find the account's applications in the store when it
        // loads.
        showMenu();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early, perhaps with the clock still stepped. Resetting it
        // here keeps the next test from waiting for steps that nobody makes.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        ShellTest::TearDown();
    }
    // The menu as the panel shows it: presented over the root, its delegates set before it loads.
    void showMenu()
    {
        menu = std::make_shared<AppsMenuViewController>();
        menu->setDelegate(host);
        menu->setDescDelegate(host);
        menu->setMainDelegate(host);
        root->present(menu, false);
        harness.flush();
    }
    kit::TableView *table() const { return menu->appsTableView(); }
    // Gives null when the table has no such cell or the cell is of another type, so tests assert
    // the row before relying on it where that is in doubt.
    AppsMenuTableViewCell *row(int index) const
    {
        return dynamic_cast<AppsMenuTableViewCell *>(table()->cellForRowAtIndexPath(kit::IndexPath::forRow(index, 0)));
    }
    static QFont font(bool selected)
    {
        SkinFonts &fonts = SkinManager::defaultManager().fonts();
        return *(selected ? fonts.applicationsNameSelected() : fonts.applicationsName());
    }
    // Finds the mark by the font that is really drawn, not by asking selectedIndex(). If a move
    // from row 1 to row 0 left the old row in the selected font, the result would be {0, 1} and
    // the comparison with {0} would fail.
    std::vector<int> markedRows() const
    {
        std::vector<int> marked;
        for (int i = 0; i < table()->numberOfRowsInSection(0); ++i)
            if (row(i) && row(i)->appNameLabel()->font() == font(true))
                marked.push_back(i);
        return marked;
    }
    bool menuIsShown() const { return root->presentedViewController() == menu.get(); }

    std::shared_ptr<RecordingAppsHost> host = std::make_shared<RecordingAppsHost>();
    std::shared_ptr<AppsMenuViewController> menu;
};

TEST_P(AppsMenu, RowsInNameOrder_CurrentOneMarked_StyledFromTheSkin)
{
    const AccountCase &c = GetParam();
    // Asserted, not merely expected, because the loop below uses the same count to index the rows
    // on screen.
    ASSERT_EQ(table()->numberOfRowsInSection(0), c.rows.size());
    for (int i = 0; i < c.rows.size(); ++i) {
        ASSERT_TRUE(row(i));
        EXPECT_EQ(row(i)->appNameLabel()->text(), c.rows.at(i));
        EXPECT_EQ(row(i)->height(), 41);
        // Every sample application has a description, so each row has its info control.
        EXPECT_FALSE(row(i)->infoButton()->isHidden());
        EXPECT_EQ(row(i)->infoLabel()->text(), QString(QChar(0xe917)));
        EXPECT_EQ(row(i)->infoButton()->objectName(), QStringLiteral("Icon_i"));
    }
    EXPECT_EQ(menu->selectedIndex(), c.marked);
    EXPECT_EQ(markedRows(), std::vector<int>{c.marked});
    const platform::store::Ref<ZLApplication> marked = menu->appsArray().at(c.marked);
    // The icon's look belongs to the application's record, not to the skin: its value gives the
    // glyph, and its background colour is used as the colour of the glyph.
    EXPECT_EQ(row(c.marked)->iconLabel()->text(), ZLFormats::unicodeForValue(marked->appIcon()->value()));
    EXPECT_EQ(row(c.marked)->iconLabel()->textColor(), marked->appIcon()->backgroundColor());
    EXPECT_EQ(menu->applicationsTitleLabel()->text(), QStringLiteral("Applications"));
    EXPECT_FALSE(menu->doneBarButton()->isEnabled());
    EXPECT_DOUBLE_EQ(menu->sectionHeaderHeight(0), 0.1);
    EXPECT_DOUBLE_EQ(menu->sectionFooterHeight(0), 0.1);
    // Searching the table's views by tag shows that the control is really attached to the table;
    // the cast then checks its type.
    auto *control = dynamic_cast<kit::RefreshControl *>(kit::view::viewWithTag(table(), AppsMenuViewController::RefreshControlTag));
    EXPECT_TRUE(control);

    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("apps-menu-%1").arg(QLatin1String(c.name))));
}

TEST_P(AppsMenu, TapOnTheMarkedRow_ClosesAndWritesNothing)
{
    const QString before = ZLCoreData::currentAppID();
    // The current application is tapped again. The menu closes by itself here and stays silent,
    // whereas after a tap on another row it leaves the closing to its host.
    ASSERT_TRUE(harness.tap(row(GetParam().marked)));
    harness.flush();
    EXPECT_FALSE(menuIsShown());
    EXPECT_EQ(ZLCoreData::currentAppID(), before);
    EXPECT_EQ(host->changes, 0);
}

TEST_P(AppsMenu, RotationReloadsWithTheMarkKept)
{
    // Rotation fills the rows again, so the mark has to be put back from the menu's own index. The
    // check also catches a second row that kept the selected font.
    harness.rotate(kit::Orientation::Landscape);
    harness.flush();
    EXPECT_EQ(markedRows(), std::vector<int>{GetParam().marked});
}

const kit::DeviceProfile kTablet = kit::DeviceProfile::tablet();
const kit::DeviceProfile kPhone = kit::DeviceProfile::phone();

INSTANTIATE_TEST_SUITE_P(
    Accounts, AppsMenu,
    ::testing::Values(AccountCase{"demo-tablet", "demo@zenlark.example", kTablet, {"Field Operations", "Sales"}, 1},
                      AccountCase{"demo-phone", "demo@zenlark.example", kPhone, {"Field Operations", "Sales"}, 1},
                      AccountCase{"agent-phone", "field.agent@zenlark.example", kPhone, {"Field Operations"}, 0}),
    [](const auto &info) {
        // googletest accepts letters, digits and underscores in these names, so "demo-tablet" has
        // to become "demo_tablet".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// A suite name of its own lets these tests run with the demo account alone. They need a second
// application to tap or to compare with, and the agent account has just one.
class AppsMenuDemo : public AppsMenu
{
};

TEST_P(AppsMenuDemo, TapOnAnotherRow_SelectsAtOnce_TellsTheHostWhenTheMarkHasMoved)
{
    // Stepping holds the fade open, so the state between the tap and the end of the animation can
    // be checked. With the Instant clock both moments would fall together.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    ASSERT_TRUE(harness.tap(row(0)));
    EXPECT_EQ(ZLCoreData::currentAppID(), QStringLiteral("OPS")) << "written before any animation";
    EXPECT_EQ(menu->selectedIndex(), 0);
    EXPECT_EQ(host->changes, 0) << "not before the new row's fade has ended";
    // The step of 0.1 takes the fade to its end, and the flush lets the completion, which comes on
    // a later turn, reach the host.
    harness.advance(0.1);
    harness.flush();
    EXPECT_EQ(host->changes, 1);
    EXPECT_EQ(host->currentAtChange, QStringLiteral("OPS"));
    EXPECT_EQ(markedRows(), std::vector<int>{0});
    EXPECT_TRUE(menuIsShown()) << "closing is the host's matter";
}

TEST_P(AppsMenuDemo, FailedSelection_KeepsTheMark_TellsNobody_ShowsTheError)
{
    // A second application under the same identifier: the store cannot tell which one is meant
    // and selects neither.
    const auto main = ZLCoreData::mainContext();
    platform::store::Ref<ZLApplication> twin = main->insert<ZLApplication>();
    twin->setAppID(QStringLiteral("OPS"));
    twin->setName(QStringLiteral("Operations archive"));
    twin->setUser(ZLCoreData::currentUser());
    platform::Error error;
    ASSERT_TRUE(main->save(&error));
    // The open menu took its list before the twin existed. Closing it and showing a new one brings
    // the third row in.
    root->dismiss(false);
    harness.flush();
    showMenu();
    ASSERT_EQ(table()->numberOfRowsInSection(0), 3);
    // In name order the rows are now Field Operations, Operations archive and Sales, so the mark
    // on SALES has moved from 1 to 2.
    ASSERT_EQ(menu->selectedIndex(), 2);

    // Row 0 carries OPS, the identifier that now exists twice, so the store refuses the selection.
    // The menu must not move its mark before it knows that the write succeeded.
    ASSERT_TRUE(harness.tap(row(0)));
    harness.flush();
    EXPECT_EQ(ZLCoreData::currentAppID(), QStringLiteral("SALES"));
    EXPECT_EQ(menu->selectedIndex(), 2);
    EXPECT_EQ(markedRows(), std::vector<int>{2});
    EXPECT_EQ(host->changes, 0);
    EXPECT_FALSE(harness.alertMessage().isEmpty());
    EXPECT_TRUE(harness.triggerAlertAction(QStringLiteral("Ok")));
}

TEST_P(AppsMenuDemo, InfoButtonReportsItsRow_AlsoAfterReuse)
{
    // Tapped from the bottom up, so the recorded order SALES, OPS can come only from the rows
    // themselves and not from the order in which they were filled.
    ASSERT_TRUE(harness.tap(row(1)->infoButton()));
    ASSERT_TRUE(harness.tap(row(0)->infoButton()));
    EXPECT_EQ(host->descriptions, QStringList({"SALES", "OPS"}));

    // A reload hands the same cells out again for other rows: one action each, following the row.
    menu->setAppsArray({menu->appsArray().at(1), menu->appsArray().at(0)});
    table()->reloadData();
    harness.flush();
    // Leaves just the taps made after the reload. A button still carrying an action from its first
    // filling would add a second entry or report OPS.
    host->descriptions.clear();
    ASSERT_TRUE(harness.tap(row(0)->infoButton()));
    EXPECT_EQ(host->descriptions, QStringList({"SALES"}));
}

TEST_P(AppsMenuDemo, EmptyDescription_NoInfoControl)
{
    ZLCoreData::applicationWithID(QStringLiteral("OPS"))->setAppDescription(QString());
    // Nothing is saved here: the reload alone has to bring the changed description to the row.
    table()->reloadData();
    harness.flush();
    EXPECT_TRUE(row(0)->infoButton()->isHidden());
    EXPECT_TRUE(row(0)->infoLabel()->text().isEmpty());
    EXPECT_FALSE(row(1)->infoButton()->isHidden());
}

TEST_P(AppsMenuDemo, IconFontNotInstalled_TheReusedRowDrawsTheGlyphInTheDefaultLabelFont)
{
    const platform::store::Ref<ZLAppIcon> icon = ZLCoreData::applicationWithID(QStringLiteral("OPS"))->appIcon();
    ASSERT_TRUE(icon);
    // Precondition for the checks below: with the icon's font absent, the row would already be
    // drawn in the fallback font and the reload would show no change.
    ASSERT_TRUE(SkinFonts::isInstalledFamily(icon->fontName()));
    EXPECT_EQ(row(0)->iconLabel()->font().family(), icon->fontName());
    EXPECT_EQ(row(0)->iconLabel()->font().pixelSize(), 18);

    // The reload hands the same row out again, now for an icon whose font this device lacks.
    icon->setFontName(QStringLiteral("NoSuchIconFont"));
    table()->reloadData();
    harness.flush();
    ASSERT_TRUE(row(0));
    // Comparing the whole font, not just the family, makes sure that nothing of the earlier icon
    // font stays behind on the reused label. The glyph's text stays as it was.
    EXPECT_EQ(row(0)->iconLabel()->font(), kit::bodyFont());
    EXPECT_EQ(row(0)->iconLabel()->text(), ZLFormats::unicodeForValue(icon->value()));
}

TEST_P(AppsMenuDemo, RefreshReadsTheListAgain_AndFindsTheMarkAgain)
{
    // The harness takes points on the screen, so the start, halfway across the table and 10 below
    // its top, is mapped from the table's own coordinates.
    const QPoint top = table()->mapTo(kit::Screen::main().widget(), QPoint(table()->width() / 2, 10));
    // The last argument leaves the finger down at the end of the drag; releasePan() lifts it, and
    // the host has been asked once after that.
    ASSERT_TRUE(harness.pan(top, top + QPoint(0, 200), 0.3, 10, false));
    ASSERT_TRUE(harness.releasePan());
    harness.flush();
    ASSERT_EQ(host->refreshes, 1);
    ASSERT_TRUE(host->pendingRefresh);

    // Meanwhile the catalogue came back with a new application that sorts first, and the
    // current application changed.
    const auto main = ZLCoreData::mainContext();
    platform::store::Ref<ZLApplication> audit = main->insert<ZLApplication>();
    audit->setAppID(QStringLiteral("AUDIT"));
    audit->setName(QStringLiteral("Audit"));
    audit->setUser(ZLCoreData::currentUser());
    platform::Error error;
    ASSERT_TRUE(main->save(&error));
    // Moves the selection from SALES to OPS without the menu's help, so the menu has to look the
    // mark up in the store again.
    ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("OPS")));

    host->pendingRefresh();
    harness.flush();
    ASSERT_EQ(table()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(row(0)->appNameLabel()->text(), QStringLiteral("Audit"));
    // The new application was given no description, so its row gets no info control.
    EXPECT_TRUE(row(0)->infoButton()->isHidden());
    // The order is now Audit, Field Operations, Sales, which puts OPS at 1. The same number stood
    // for Sales before the refresh.
    EXPECT_EQ(menu->selectedIndex(), 1);
    EXPECT_EQ(markedRows(), std::vector<int>{1});
    EXPECT_FALSE(menu->refreshControl()->isRefreshing());
}

INSTANTIATE_TEST_SUITE_P(Demo, AppsMenuDemo,
                         ::testing::Values(AccountCase{"demo", "demo@zenlark.example", kit::DeviceProfile::tablet(),
                                                       {"Field Operations", "Sales"}, 1}));

// The row on its own.
class AppsRow : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        launch();
        cell = kit::Nib::loadFirst<AppsMenuTableViewCell>(AppsMenuTableViewCell::NibName);
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use the cell without checking it.
        ASSERT_TRUE(cell);
        // On screen, as rows always are when they fade.
        cell->setParent(root->view());
        cell->setGeometry(0, 0, 310, 41);
        cell->show();
        harness.flush();
    }
    // The root's view owns the cell once it is its parent. QPointer turns null when the cell is
    // deleted, where a plain pointer would dangle.
    QPointer<AppsMenuTableViewCell> cell;
};

TEST_F(AppsRow, ConnectedParts_StartEmpty_AndInfoTogglesGlyphAndButton)
{
    EXPECT_TRUE(cell->infoLabel()->text().isEmpty());
    EXPECT_EQ(cell->appNameLabel()->textColor(), SkinManager::defaultManager().colors().generalTextColor());
    cell->showInfo();
    EXPECT_EQ(cell->infoLabel()->text(), QString(QChar(0xe917)));
    EXPECT_FALSE(cell->infoButton()->isHidden());
    cell->hideInfo();
    EXPECT_TRUE(cell->infoLabel()->text().isEmpty());
    EXPECT_TRUE(cell->infoButton()->isHidden());
}

TEST_F(AppsRow, SelectionFonts_CompletionOnceAfterTheFade)
{
    struct Case
    {
        bool selected;
        bool animated;
    };
    // The order alternates between selected and unselected, so each animated case starts from the
    // opposite font and has a real change to make.
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        // The completions hold a reference to this counter, so the flush below has to deliver them
        // before the loop pass ends and the counter is gone.
        int calls = 0;
        if (c.selected)
            cell->showSelected(c.animated, [&] { ++calls; });
        else
            cell->showUnselected(c.animated, [&] { ++calls; });
        EXPECT_EQ(calls, 0) << "on a later turn, when the transition has ended";
        harness.flush();
        EXPECT_EQ(calls, 1);
        SkinFonts &fonts = SkinManager::defaultManager().fonts();
        EXPECT_EQ(cell->appNameLabel()->font(), *(c.selected ? fonts.applicationsNameSelected() : fonts.applicationsName()));
        EXPECT_EQ(cell->appNameLabel()->textColor(), SkinManager::defaultManager().colors().generalTextColor());
    }
    // Leaving the completion out has to be allowed: the end of the transition must not call an
    // empty function.
    cell->showSelected(true); // no completion to call
    harness.flush();
}

TEST_F(AppsRow, InterruptedFade_StillCallsTheCompletion)
{
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    int calls = 0;
    cell->showSelected(true, [&] { ++calls; });
    // Cuts the fade short before a single step was made. A caller that waits for the completion
    // would otherwise hang on an interrupted animation.
    kit::AnimationClock::shared().finishAll();
    harness.flush();
    // This fixture has no teardown that resets the clock, so the test does it itself.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    EXPECT_EQ(calls, 1);
}

TEST_F(AppsRow, Reuse_EmptiesIconAndName_KeepsInfoAndFont)
{
    cell->iconLabel()->setText(QStringLiteral("x"));
    cell->appNameLabel()->setText(QStringLiteral("Sales"));
    cell->showInfo();
    cell->showSelected(false);
    harness.flush();
    // Reuse clears the icon and the name but leaves the info glyph and the font of the previous
    // row. Code that fills a reused cell therefore has to set both, or the old row shows through.
    cell->prepareForReuse();
    EXPECT_TRUE(cell->iconLabel()->text().isEmpty());
    EXPECT_TRUE(cell->appNameLabel()->text().isEmpty());
    EXPECT_EQ(cell->infoLabel()->text(), QString(QChar(0xe917)));
    EXPECT_EQ(cell->appNameLabel()->font(), *SkinManager::defaultManager().fonts().applicationsNameSelected());
}

} // namespace
} // namespace shelltest
