// Where the user is, as a crash report would tell it: the screens set the report, the page, its
// tab and the screen on show as a person goes through them, and the report file on disk holds
// what was last set.
#include "EndToEndSupport.h"

#include "Model/ZLCrashContext.h"
#include "shell/ZLAnalyticsManager.h"

#include "platform/crash/CrashReporter.h"

#include <QScopeGuard>

namespace {

// The attributes of the report file, as the crash reporter keeps it on disk.
QVariantMap reportedAttributes()
{
    return platform::PropertyList::fromFile(platform::crash::CrashReporter::reportPath())
        .toMap()
        .value(QStringLiteral("attributes"))
        .toMap();
}

// Waits until the report file holds `expected` (key to text); on a time-out the failure names
// what the file holds instead.
::testing::AssertionResult reportHolds(kit::test::Harness &harness, const std::map<QString, QString> &expected)
{
    QVariantMap attributes;
    const bool held = logintest::runUntil(
        [&] {
            harness.flush(10);
            attributes = reportedAttributes();
            for (const auto &[key, value] : expected)
                if (attributes.value(key).toString() != value)
                    return false;
            return true;
        },
        10000);
    if (held)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    for (const auto &[key, value] : expected)
        failure << qPrintable(key) << ": \"" << qPrintable(attributes.value(key).toString()) << "\" (expected \""
                << qPrintable(value) << "\"); ";
    return failure;
}

class EndToEndCrashContext : public EndToEndTaskBoard
{
protected:
    static inline const QString kRegionReport = QStringLiteral("SALES_BY_REGION");

    // A finger's drag across the report's pager: to the next page (`forward`) or back.
    bool dragPager(TemplatesViewController *report, bool forward)
    {
        QWidget *top = kit::Screen::main().widget();
        QWidget *pager = report->pageViewController()->view();
        const QPoint centre = pager->mapTo(top, pager->rect().center());
        const QPoint from = centre + QPoint(forward ? 200 : -200, 0);
        const QPoint to = centre + QPoint(forward ? -250 : 250, 0);
        const bool dragged = harness.pan(from, to, 0.3, 15);
        harness.flush();
        return dragged;
    }

    ParametrizedScreenViewController *parameterScreen() const
    {
        for (kit::ViewController *controller : harness.presentedChain())
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(controller))
                if (auto *screen = dynamic_cast<ParametrizedScreenViewController *>(navigation->topViewController()))
                    return screen;
        return nullptr;
    }
};

TEST_F(EndToEndCrashContext, AReportItsTabsAndTheParameterScreen_EachLeaveWhereTheUserIs)
{
    // The default report opens by itself after the sign-in: its list page and tab.
    ASSERT_NO_FATAL_FAILURE(signInOnline());
    ASSERT_TRUE(openCustomers());
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Report"), QStringLiteral("Customers")},
                             {QStringLiteral("Current Screen"), QStringLiteral("TemplatesViewController")},
                             {QStringLiteral("Current Template"), QStringLiteral("ZLListViewController")},
                             {QStringLiteral("Current Tab"), QStringLiteral("Customers")}}));
    leaveReport();
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Screen"), QStringLiteral("MainScreenViewController")}}));

    // A report from the menu, on its first page, then turned to its second tab and back.
    TemplatesViewController *board = openFromMenu(kTaskBoardReport);
    ASSERT_TRUE(board);
    ASSERT_GE(board->templatesControllersArray().size(), 2u);
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Report"), QStringLiteral("Task board")},
                             {QStringLiteral("Current Screen"), QStringLiteral("TemplatesViewController")},
                             {QStringLiteral("Current Template"), QStringLiteral("ZLDashdoardViewController")},
                             {QStringLiteral("Current Tab"), QStringLiteral("Overview")}}));
    ASSERT_TRUE(dragPager(board, true));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(10); return board->getCurrentPage() == 1; }, 20000));
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Template"), QStringLiteral("ZLXibCollectionViewController")},
                             {QStringLiteral("Current Tab"), QStringLiteral("Cards")},
                             {QStringLiteral("Current Report"), QStringLiteral("Task board")}}));
    ASSERT_TRUE(dragPager(board, false));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(10); return board->getCurrentPage() == 0; }, 20000));
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Template"), QStringLiteral("ZLDashdoardViewController")},
                             {QStringLiteral("Current Tab"), QStringLiteral("Overview")}}))
        << "each appearance tells the page again";
    leaveReport();

    // A parameterized report opens its parameter screen first.
    mainScreen()->didSelectReport(ZLCoreData::reportWithID(kRegionReport));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return parameterScreen() || harness.currentAlert(); }, 20000))
        << qPrintable(harness.alertMessage());
    ASSERT_TRUE(parameterScreen()) << qPrintable(harness.alertMessage());
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Screen"), QStringLiteral("ParametrizedScreenViewController")}}));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-crash-context-parameter-screen-tablet")));
}

// The crash reporter is connected once at start. A report reached before that reaches the
// reporter when it connects: its name, page, tab and screen, each as last told.
TEST_F(EndToEndCrashContext, AReportReachedBeforeTheReporterIsConnected_IsRecordedOnConnecting)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    platform::crash::CrashReporter &reporter = platform::crash::CrashReporter::shared();
    const QVariantMap before = reporter.attributes();
    ASSERT_EQ(before.value(QStringLiteral("Current Report")).toString(), QStringLiteral("Customers"));

    // As before the app connects it; connected again however the test ends.
    ZLCrashContext::connect({});
    const auto connectAgain = qScopeGuard([] { ZLAnalyticsManager::connectCrashContext(); });
    ASSERT_TRUE(openFromMenu(kTaskBoardReport));
    EXPECT_EQ(reporter.attributes(), before) << "nothing reaches the reporter before it is connected";

    ZLAnalyticsManager::connectCrashContext();
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Report"), QStringLiteral("Task board")},
                             {QStringLiteral("Current Screen"), QStringLiteral("TemplatesViewController")},
                             {QStringLiteral("Current Template"), QStringLiteral("ZLDashdoardViewController")},
                             {QStringLiteral("Current Tab"), QStringLiteral("Overview")}}));
}

// A row's detail on a phone is a screen of its own over the report: it has no tab, and back on
// the report its list is where the user is again.
class EndToEndCrashContextPhone : public EndToEnd
{
protected:
    EndToEndCrashContextPhone() : EndToEnd(kit::DeviceProfile::phone()) {}
};

TEST_F(EndToEndCrashContextPhone, ARowsDetail_HasNoTab_BackOnTheListItsTabAgain)
{
    ASSERT_NO_FATAL_FAILURE(signInOnline());
    ZLListViewController *list = openCustomers();
    ASSERT_TRUE(list);
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Template"), QStringLiteral("ZLListViewController")},
                             {QStringLiteral("Current Tab"), QStringLiteral("Customers")}}));
    kit::NavigationController *navigation = mainNavigation();
    ASSERT_TRUE(navigation);
    const size_t depth = navigation->viewControllers().size();
    ASSERT_TRUE(openFirstRowDetail(list));
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Template"), QStringLiteral("DetailsViewController")},
                             {QStringLiteral("Current Tab"), QStringLiteral("Detailed")},
                             {QStringLiteral("Current Report"), QStringLiteral("Customers")}}));
    ASSERT_TRUE(harness.tapBackButton());
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return navigation->viewControllers().size() == depth; }, 20000));
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Template"), QStringLiteral("ZLListViewController")},
                             {QStringLiteral("Current Tab"), QStringLiteral("Customers")},
                             {QStringLiteral("Current Screen"), QStringLiteral("TemplatesViewController")}}));
}

} // namespace

namespace {

// A screen is where the user is from the time it has come on screen. A sheet on a tablet leaves
// the screen under it on show, so closing it brings nothing on screen again and the sheet's name
// stays; on a phone the sheet covers the screen under it, which comes on screen again.
struct SheetCase
{
    const char *name;
    bool phone;
};

// Test lines name a case by its device.
void PrintTo(const SheetCase &value, std::ostream *os)
{
    *os << value.name;
}

std::string sheetCaseName(const ::testing::TestParamInfo<SheetCase> &info)
{
    return info.param.name;
}

const SheetCase kSheetCases[] = {{"Tablet", false}, {"Phone", true}};

// "Site visits" opened with the second parameters form chosen at start: the form is where the
// user is while it shows, also back from one of its pickers; the report only once its pages have
// been built, which the submit leads to.
class EndToEndCrashContextParametersForm : public EndToEndParametersForm, public ::testing::WithParamInterface<SheetCase>
{
protected:
    EndToEndCrashContextParametersForm()
        : EndToEndParametersForm(GetParam().phone ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet())
    {
    }
};

TEST_P(EndToEndCrashContextParametersForm, TheFormIsTheScreen_UntilCancelOrSubmitLeavesIt)
{
    // As `--parameters-form second` chooses it before the app starts.
    ReportOpeningFlow::shared().setUsesSecondParametersForm(true);
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    ParametersFormViewController *form = openVisits();
    ASSERT_TRUE(form);
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Screen"), QStringLiteral("ParametersForm")},
                             {QStringLiteral("Current Report"), QStringLiteral("Customers")}}))
        << "the form names no report: the last one built stays";

    ASSERT_NO_FATAL_FAILURE(tapRowOf(form, "P_PRM_REGION"));
    ASSERT_NO_FATAL_FAILURE(chooseInPicker(QStringLiteral("South")));
    ASSERT_EQ(parametersForm(), form);
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Screen"), QStringLiteral("ParametersForm")}}));

    ASSERT_TRUE(harness.tap(*form->navigationItem().leftBarButtonItem()));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !parametersForm(); }, 20000));
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Screen"), GetParam().phone ? QStringLiteral("MainScreenViewController")
                                                                                         : QStringLiteral("ParametersForm")}}));

    // Opened again and sent: the visits report is where the user is.
    form = openVisits();
    ASSERT_TRUE(form);
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Screen"), QStringLiteral("ParametersForm")}}));
    // On a loaded machine the form can still be coming in: the button is tapped once it shows
    // and takes taps (a tap it refuses delivers nothing).
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return harness.tap(*form->submitButton()); }, 20000));
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return (report = reportOnScreen(kVisitsReport)) || harness.currentAlert(); },
                                    20000))
        << qPrintable(harness.alertMessage());
    ASSERT_TRUE(report) << qPrintable(harness.alertMessage());
    EXPECT_TRUE(settleReport(report));
    EXPECT_FALSE(parametersForm());
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Screen"), QStringLiteral("TemplatesViewController")},
                             {QStringLiteral("Current Report"), QStringLiteral("Site visits")},
                             {QStringLiteral("Current Template"), QStringLiteral("ZLListViewController")}}));
}

INSTANTIATE_TEST_SUITE_P(Devices, EndToEndCrashContextParametersForm, ::testing::ValuesIn(kSheetCases), sheetCaseName);

// An action's form from a task's actions bar is where the user is; closed, the report is again
// where the sheet covered it.
class EndToEndCrashContextActionForm : public EndToEndTasks, public ::testing::WithParamInterface<SheetCase>
{
protected:
    EndToEndCrashContextActionForm() : EndToEndTasks(GetParam().phone ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet()) {}
};

TEST_P(EndToEndCrashContextActionForm, AnActionFromARow_ItsFormIsTheScreen_ClosedTheReportAgain)
{
    showLogin();
    signIn(logintest::kFieldAgent, logintest::kFieldAgentPassword);
    ASSERT_TRUE(reachMainScreenPastTheExpiryNotice()) << qPrintable(harness.alertMessage());
    TemplatesViewController *report = waitForReport(kTasksReport);
    ASSERT_TRUE(report);
    auto *list = dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(list);
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Screen"), QStringLiteral("TemplatesViewController")},
                             {QStringLiteral("Current Report"), QStringLiteral("My tasks")}}));
    ListActionTableViewCell *bar = actionsBar(list);
    ASSERT_TRUE(bar);
    ActionsBarButton *complete = actionButton(bar, QStringLiteral("Complete task"));
    ASSERT_TRUE(complete) << qPrintable(bar->actionNames().join(", "));
    ASSERT_TRUE(harness.tap(complete));
    ActionViewController *form = waitForActionForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Screen"), QStringLiteral("ActionViewController")},
                             {QStringLiteral("Current Report"), QStringLiteral("My tasks")}}));

    ASSERT_TRUE(form->navigationItem().leftBarButtonItem());
    ASSERT_TRUE(harness.tap(*form->navigationItem().leftBarButtonItem()));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !dynamic_cast<ActionViewController *>(presentedScreen()); }, 20000));
    EXPECT_TRUE(reportHolds(harness, {{QStringLiteral("Current Screen"), GetParam().phone ? QStringLiteral("TemplatesViewController")
                                                                                         : QStringLiteral("ActionViewController")}}));
}

INSTANTIATE_TEST_SUITE_P(Devices, EndToEndCrashContextActionForm, ::testing::ValuesIn(kSheetCases), sheetCaseName);

} // namespace
