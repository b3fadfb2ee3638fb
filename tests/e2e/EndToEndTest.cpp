// The customers list of the sample publisher end to end: the app's start-up runs, the demo user
// signs in through the login screen, the customers report comes from the publisher on loopback
// and lands in the store, the report screen shows the list, its rows are the publisher's data
// item, a row's detail opens and closes (beside the list on a tablet, as a screen of its own on
// a phone). The demo account is the sample account, which never enters offline, so a sales user
// of the tests' own takes the offline part: signed in once, the publisher stops, the user signs
// out, enters offline as the last user, and the same report opens from the store. The app runs
// as packaged, in gateway mode, and the publisher requires a token on every request.

#include "tests/login/LoginTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "opening/OpeningRegistration.h"
#include "opening/ReportOpeningFlow.h"
#include "parameters/ParametrizedScreenViewController.h"
#include "parameters/form/screen/ParametersFormViewController.h"
#include "parameters/form/views/FormListPickerViewController.h"
#include "report/TemplatesPageViewController.h"
#include "report/TemplatesViewController.h"
#include "settings/ServerEditViewController.h"
#include "settings/ServerViewController.h"
#include "settings/SettingsRegistration.h"
#include "shell/PushNotifHandler.h"
#include "shell/ZLQuickActionsManager.h"
#include "forms/FormWelcomeView.h"
#include "forms/ZLFormViewController.h"
#include "templates/charts/screens/ChartHeaderView.h"
#include "templates/charts/screens/MeasuresCollectionViewCell.h"
#include "templates/charts/screens/ZLBarChartViewController.h"
#include "templates/charts/screens/ZLPieChartViewController.h"
#include "templates/charts/screens/LegendCollectionView.h"
#include "templates/cards/ZLXibCollectionViewCell.h"
#include "templates/cards/ZLXibCollectionViewController.h"
#include "templates/cards/ZLXibView.h"
#include "templates/cards/ZLXibViewController.h"
#include "templates/dashboard/ZLDashdoardViewController.h"
#include "templates/dashboard/DashboardCollectionViewLayout.h"
#include "templates/dashboard/tiles/DashboardChartCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardCircleGaugeCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardSolidGaugeCollectionViewCell.h"
#include "templates/charts/gauges/ZLCircleGaugeView.h"
#include "templates/charts/gauges/ZLRadialGaugeView.h"
#include "templates/dashboard/tiles/DashboardIconCollectionViewCell.h"
#include "templates/lists/DetailsViewController.h"
#include "templates/lists/ZLTemplateItemsTableView.h"
#include "templates/lists/ZLTemplatesFontIconTableViewCell.h"
#include "templates/lists/ZLTemplatesIconTableViewCell.h"
#include "templates/lists/ZLTemplatesImageTableViewCell.h"
#include "templates/lists/ZLTemplatesMapTableViewCell.h"
#include "templates/lists/ZLTemplatesSparkChartTableViewCell.h"
#include "templates/lists/ZLListViewController.h"
#include "templates/lists/directory/ZLPersonDetailedViewController.h"
#include "templates/lists/directory/ZLPersonViewController.h"
#include "templates/lists/coverflow/ZLContactsCoverFlowView.h"
#include "templates/lists/coverflow/ZLCoverFlowViewController.h"
#include "templates/lists/news/NewsViewController.h"
#include "templates/lists/grids/ZLHeaderCell.h"
#include "templates/lists/grids/ZLOLGridViewController.h"
#include "templates/lists/grids/ZLTLGridViewController.h"
#include "templates/maps/ZLMApHeaderCell.h"
#include "templates/maps/ZLMapMasterViewController.h"
#include "Model/ZLLocationHandler.h"

#include "platform/kit/Label.h"
#include "ui/DashBoardCollectionHeaderView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"

#include "Model/CoreData/ZLBackNavStackItem.h"
#include "Model/CoreData/ZLChartMeasure.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/Plist/PlistHandler.h"
#include "actions/ActionsBarView.h"
#include "actions/form/ActionViewController.h"
#include "actions/form/ItemsCompositorViewController.h"
#include "parameters/DataCellModel.h"
#include "pickers/ZLParametersHelper.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "templates/lists/ListActionTableViewCell.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "platform/app/Application.h"
#include "platform/location/Geocoder.h"

#include <QScopeGuard>
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/CollectionView.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include <gtest/gtest.h>

#include <map>
#include "actions/ZLActionsDispatchCenter.h"
#include "actions/log/ActionDispatchTableViewCell.h"
#include "actions/log/ActionsDispatchViewController.h"
#include "login/UserCredsInputViewController.h"
#include "Model/CoreData/ZLActionDispatch.h"
#include "platform/kit/TabBarController.h"
#include "platform/kit/Window.h"

namespace {

namespace dispatch = platform::dispatch;
using platform::store::Ref;

// The report that opens by itself after the demo user's sign-in. shownReportScreen() compares
// against this identifier, signInOnline() expects it in the catalogue, and the test of the server
// choice uses its absence to show that another publisher's catalogue was loaded.
const QString kCustomersReport = QStringLiteral("SALES_CUSTOMERS");

// The publisher's customers, by row identifier: the customer's name (column "C1").
std::map<qint64, QString> publisherCustomers()
{
    // Reads the sample's own file from the source tree and not through the publisher or the app,
    // so the expected rows do not depend on anything the tests exercise.
    QFile file(tests::sourcePath(QStringLiteral("samples/publisher/dataitems/DI_CUSTOMERS.json")));
    std::map<qint64, QString> customers;
    // A file that can't be opened gives an empty map and no failure here. The first customers test
    // therefore asserts that the map is not empty before it compares, as two empty maps would be
    // equal.
    if (!file.open(QIODevice::ReadOnly))
        return customers;
    const QJsonArray rows = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("Rows")).toArray();
    // The map orders the customers by identifier, so begin() is the one with the smallest; the
    // phone test relies on that being the first row. A repeated identifier would keep the last
    // name read.
    for (const QJsonValue &row : rows)
        customers[row.toObject().value(QLatin1String("ID")).toInteger()] = row.toObject().value(QLatin1String("C1")).toString();
    return customers;
}

// The base of the fixtures here: it puts extra data beside the fixture's, starts the real app
// delegate against the publisher, and offers the ways to the main screen and to a report. A
// derived fixture adds its own reports in prepareData(), calling the one here first. The pointers
// returned by the helpers are borrowed from the screens on show and become stale once those close.
class EndToEnd : public logintest::LoginTest
{
protected:
    // Tablet unless a derived fixture says otherwise. The device decides how a row's detail opens,
    // so the phone tests need their own fixture and can't switch within a test.
    explicit EndToEnd(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : LoginTest(profile) {}

    // A sales user of the tests' own besides the demo account, which is the sample account and as
    // such never enters offline; the password is the ops lead's.
    void prepareData() override
    {
        ASSERT_TRUE(publisher.editJson(QStringLiteral("users.json"), [](QJsonObject &users) {
            QJsonArray list = users.value("Users").toArray();
            list.append(QJsonObject{
                {"UserName", kSalesLead},
                {"PasswordHash", "$argon2id$v=19$m=65536,t=2,p=1$BPSoRY4WciQt1vKayhBnvw$38mdXzXy3Vv3S8yVhGAtTp5rWxRvaq4k8Pl44Hjgjw8"},
                {"Applications", QJsonArray{"SALES"}},
                {"DefaultApplication", "SALES"},
                {"PasswordStatus", "Valid"}});
            // toArray() returned a copy, so the appended user is lost unless the array is put back
            // into the object.
            users.insert("Users", list);
        }));
        // The two linked sample reports and the survey report beside the fixture data, in the
        // operations application, with the data item the dynamic survey is built from.
        ASSERT_TRUE(publisher.addSampleReports({kAccountsReport, kAccountOrdersReport, kInspectionReport, kSitePerformanceReport,
                                                kTeamReport},
                                               QStringLiteral("OPS")));
        for (const QString &name : {QStringLiteral("dataitems/DI_FO_VISIT_QUESTIONS.json"), QStringLiteral("dataitems/DI_FO_SITE_KPIS.json"),
                                    QStringLiteral("dataitems/DI_FO_TEAM.json"), QStringLiteral("dataitems/DI_FO_HEAD_OFFICE.json")}) {
            // QFile::copy() refuses to overwrite, so a file of that name has to go first. The
            // result of the removal is not checked, because the file may well not exist; the
            // copy's result is.
            QFile::remove(QDir(publisher.dataFolder()).filePath(name));
            ASSERT_TRUE(QFile::copy(QDir(publisher.sampleDataFolder()).filePath(name), QDir(publisher.dataFolder()).filePath(name)));
        }
        // As samples/publisher: no request is answered without a token.
        ASSERT_TRUE(setAnonymousUser(QString()));
    }

    static inline const QString kAccountsReport = QStringLiteral("NAV_ACCOUNTS");
    static inline const QString kAccountOrdersReport = QStringLiteral("NAV_ACCOUNT_ORDERS");
    static inline const QString kInspectionReport = QStringLiteral("FO_INSPECTION");
    static inline const QString kSitePerformanceReport = QStringLiteral("FO_SITE_KPIS");
    static inline const QString kTeamReport = QStringLiteral("FO_TEAM");

    static inline const QString kSalesLead = QStringLiteral("sales.lead@zenlark.example");
    // Has to fit the password hash that prepareData() writes for this user. Changing one without
    // the other would make the sales lead's sign-in fail.
    static inline const QString kSalesLeadPassword = logintest::kOpsLeadPassword;

    // The order matters: the data and the publisher come with the base class, then the look
    // without its server addresses, then cleared singletons, and the launch at the end, so that
    // the app starts into a state that owes nothing to the test before.
    void SetUp() override
    {
        LoginTest::SetUp();
        // The package's own look (colours, fonts, images) around the publisher on loopback.
        QVariantMap look = platform::PropertyList::fromFile(
                               tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist")))
                               .toMap();
        // Its addresses name port 8080; its gateway switch's first position (on) stays.
        for (const QString &serverKey : look.keys())
            if (serverKey.endsWith(QLatin1String("Url"))
                || (serverKey.startsWith(QLatin1String("Gateway")) && serverKey != SkinUrls::kGatewayOnByDefaultKey))
                look.remove(serverKey);
        // By now the look has lost every key that ends in "Url" and every key that starts with
        // "Gateway", except the switch for the gateway's first position. The addresses in the
        // package would otherwise compete with those of the publisher started for the test.
        // Removing while looping works because keys() returned a list of its own.
        applySkin(look);
        // The app's own launch, whose delegate owns the store from here on (the same file the
        // fixture's store wrote to).
        PushNotifHandler::resetForTesting();
        // These managers live as long as the process, so what an earlier test left in them would
        // otherwise reach this launch.
        ZLQuickActionsManager::defaultManager().resetForTesting();
        registerReportOpening();
        platform::app::Application::shared().reset();
        delegate = std::make_shared<AppDelegate>();
        // The delegate has to be in place before launch(), which runs its start-up.
        platform::app::Application::shared().setDelegate(delegate);
        ASSERT_TRUE(platform::app::Application::shared().launch({}));
        harness.flush();
        // A launch can return without having gone through everything, so the log is asked as well
        // whether the start-up got as far as this step.
        EXPECT_TRUE(harness.log().contains(QStringLiteral("launch step 12")));
        setRememberMe(true);
    }

    // The fixture's own reference to the delegate is dropped last. It keeps the delegate alive
    // while the application and the shell services are reset, so neither of them can be left with
    // a destroyed one halfway.
    void TearDown() override
    {
        LoginTest::TearDown();
        platform::app::Application::shared().reset();
        ShellServices::shared().reset();
        delegate.reset();
    }

    // Recognised by its first controller being the main screen, whatever has been pushed on top of
    // that. The whole presented chain is searched, so it is found under a sheet or an alert too.
    // Null until the user has signed in, which lets waits call it at any time.
    kit::NavigationController *mainNavigation() const
    {
        for (kit::ViewController *controller : harness.presentedChain())
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(controller))
                if (!navigation->viewControllers().empty()
                    && dynamic_cast<MainScreenViewController *>(navigation->viewControllers().front().get()))
                    return navigation;
        return nullptr;
    }

    // Returns nothing because gtest's fatal assertions need a void function. A failure in here
    // ends this helper but not the calling test, so callers check what they fetch next. It suits
    // users whose catalogue holds the customers report; the field agent and the north publisher's
    // user are signed in by other means.
    void signInOnline(const QString &user = logintest::kDemoUser, const QString &password = logintest::kDemoPassword)
    {
        showLogin();
        signIn(user, password);
        ASSERT_TRUE(logintest::runUntil([&] { return onMainScreen(); }, 20000)) << qPrintable(harness.alertMessage());
        harness.flush();
        ASSERT_TRUE(ZLCoreData::reportWithID(kCustomersReport)) << "the catalogue holds the customers report";
    }

    MainScreenViewController *mainScreen() const
    {
        kit::NavigationController *navigation = mainNavigation();
        return navigation ? dynamic_cast<MainScreenViewController *>(navigation->viewControllers().front().get()) : nullptr;
    }

    // Null unless the customers report is on top and has at least one tab, so a caller that gets a
    // screen may take the first tab without a further check. While the report is still loading,
    // the answer is null as well, which makes it usable as a wait's condition.
    TemplatesViewController *shownReportScreen() const
    {
        kit::NavigationController *navigation = mainNavigation();
        auto *screen = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
        return screen && screen->reportID() == kCustomersReport && !screen->templatesControllersArray().empty() ? screen : nullptr;
    }

    // The customers report as the app opens it: the default report of the application opens by
    // itself after the sign-in; otherwise as a tap on its tile in the reports menu would.
    ZLListViewController *openCustomers()
    {
        // Two attempts: up to 8 seconds for the report to open by itself, then a selection from
        // the menu and up to 20 seconds more. An alert ends either wait early and is reported with
        // its text by the expectation below. When the report is already on show, the first wait
        // ends at once.
        if (!logintest::runUntil([&] { return shownReportScreen() != nullptr || harness.currentAlert(); }, 8000)) {
            if (MainScreenViewController *main = mainScreen())
                main->didSelectReport(ZLCoreData::reportWithID(kCustomersReport));
            logintest::runUntil([&] { return shownReportScreen() != nullptr || harness.currentAlert(); }, 20000);
        }
        harness.flush();
        EXPECT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
        TemplatesViewController *screen = shownReportScreen();
        if (!screen)
            return nullptr;
        // Gives queued work of the freshly opened report 100 ms to run before its list is handed
        // out.
        dispatch::runMainFor(100);
        harness.flush();
        return dynamic_cast<ZLListViewController *>(screen->templatesControllersArray().front().get());
    }

    // Popped without animation, so the main screen is back when this returns and a test can select
    // the next report straight away. Without a main screen, or with no report open, nothing
    // happens.
    void leaveReport()
    {
        // (The report screen keeps its own bar items; leaving it is the main screen's.)
        if (kit::NavigationController *navigation = mainNavigation())
            navigation->popToRootViewControllerAnimated(false);
        harness.flush();
    }

    // The list's rows, by row identifier: the cell of "C1".
    static std::map<qint64, QString> listedCustomers(ZLListViewController *list)
    {
        // Collected from the list's own data and not from cells, so rows scrolled out of view are
        // included. A row without a "C1" cell enters with an empty name instead of being left out,
        // and so shows up as a difference from the publisher's customers.
        std::map<qint64, QString> customers;
        for (const QString &key : list->sectionsKeysArray())
            for (const Ref<ZLDIRow> &row : list->sectionsDict().value(key)) {
                const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(QStringLiteral("C1"));
                customers[row->rowID()] = cell ? cell->value() : QString();
            }
        return customers;
    }

    // The index of the `n`th "See All" among a section's items; -1 when there is none.
    static int seeAllItem(ZLListViewController *list, int section, int n)
    {
        // `n` counts from 1. With the items value, value, See All, value, See All, asking for the
        // second makes `seen` 1 at index 2 and 2 at index 4, so 4 is returned. The counter moves
        // only on a See All because && stops before it otherwise. A section that does not exist
        // gives an empty list and so -1.
        const QList<ListMetaDataUnit> items = list->sectionsMetadataDict().value(list->sectionsKeysArray().value(section));
        for (int i = 0, seen = 0; i < items.size(); ++i)
            if (items[i].metaDatatype == ListMetaDataUnit::SeeAll && ++seen == n)
                return i;
        return -1;
    }

    // Works on the first section. The row is scrolled into view and laid out before its cell is
    // asked for, as a table keeps cells for the rows near the view and not for all of them. The
    // answer tells whether the tap was taken, not whether it had any effect.
    bool tapRow(ZLListViewController *list, int row)
    {
        kit::TableView *table = list->listTableView();
        table->scrollToRow({0, row}, kit::TableView::ScrollPosition::Middle, false);
        harness.flush();
        const bool tapped = harness.tap(table->cellForRowAtIndexPath({0, row}));
        harness.flush();
        return tapped;
    }

    // Held by the fixture for the length of a test. The fixtures that restart the app release it
    // and put a new delegate in its place.
    std::shared_ptr<AppDelegate> delegate;
};

// The basic road that the other tests build on: sign in, let the customers report open, compare
// all rows with the publisher's file, then open and close a detail. The end looks at the
// publisher's journal of the same session to check that tokens were used throughout.
TEST_F(EndToEnd, CustomersList_DemoUserRowsAndARowsDetail)
{
    const std::map<qint64, QString> expected = publisherCustomers();
    // Guards the comparison further down: with nothing expected, an empty list would pass for a
    // right one.
    ASSERT_FALSE(expected.empty());
    signInOnline();
    ZLListViewController *list = openCustomers();
    ASSERT_TRUE(list);
    EXPECT_EQ(listedCustomers(list), expected);
    EXPECT_FALSE(list->emptyDataView());

    // Scrolled to the end and back, as a person looks through the rows.
    kit::TableView *table = list->listTableView();
    // Scrolling to the end makes the table build cells for the last rows, and coming back makes it
    // build the first ones again, so both directions are gone through before a row is tapped.
    table->setContentOffset(table->maximumOffset());
    harness.flush();
    table->setContentOffset(QPoint(0, 0));
    harness.flush();

    // A row's detail beside the list: the first row's at once, the second one's on its
    // "See All", closed by the pane's header.
    ASSERT_FALSE(list->isAllPrinmary());
    EXPECT_TRUE(list->isDetailedOpen());
    // The second one is chosen because the first row's detail is already open: tapping the first
    // could not show that the selection moved.
    const int secondSeeAll = seeAllItem(list, 0, 2);
    ASSERT_GE(secondSeeAll, 0);
    ASSERT_TRUE(tapRow(list, secondSeeAll));
    ASSERT_TRUE(list->selectedRow());
    // Compares addresses and not contents: the selected row must be the very object behind the
    // tapped item, not another with the same values.
    EXPECT_EQ(list->selectedRow().get(), list->itemAt({0, secondSeeAll})->row.get());
    ASSERT_EQ(list->currentRowModel()->columnsModels().size(), 5) << "every column of the customer";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-customers-tablet")));
    QWidget *close = harness.find(QStringLiteral("detailsHeader.close"));
    ASSERT_TRUE(close);
    ASSERT_TRUE(harness.tap(close));
    harness.flush();
    EXPECT_FALSE(list->isDetailedOpen());
    // Closing the pane must clear the selection too, and not merely hide the pane.
    EXPECT_FALSE(list->selectedRow());

    // As packaged, in gateway mode: every request to the publisher carried the user's token.
    EXPECT_TRUE(ServerManager::defaultManager().useGateway());
    // Requests for a token are passed over, since they are made to get one and can't carry it yet.
    // The journal masks the token, so the check shows that each other request had a bearer header,
    // not which token was in it. The count afterwards makes sure that the loop saw at least three
    // such requests.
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

// The survey report: opened from the reports menu, "Site inspection" shows its welcome cover,
// then its three pages one at a time with Next; "Visit feedback", built from its data item, is
// the same screen on the report's second page.
TEST_F(EndToEnd, SiteInspection_WelcomeThenThePagesWithNext)
{
    signInOnline();
    // Waits for the report that opens by itself and then leaves it. Selecting another report
    // earlier could end with the default one arriving over it.
    openCustomers();
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    const Ref<ZLReport> inspection = ZLCoreData::reportWithID(kInspectionReport);
    ASSERT_TRUE(inspection) << "the catalogue holds the survey report";
    main->didSelectReport(inspection);
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            // Both tabs have to be there, since the second one is read at the end of the test.
            return (report && report->reportID() == kInspectionReport && report->templatesControllersArray().size() == 2)
                   || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(100);
    harness.flush();
    auto *survey = dynamic_cast<ZLFormViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(survey);
    ASSERT_TRUE(survey->welcomeView());
    EXPECT_EQ(survey->welcomeView()->headlineLabel()->text(), QStringLiteral("Site inspection"));
    ASSERT_TRUE(harness.tap(QStringLiteral("welcome.start")));
    harness.flush();
    for (const char *title : {"The visit", "Safety checks", "Summary"}) {
        // Next starts a page change that takes time, and reading the title during it could still
        // give the old page. On the first round no change is running and the wait ends at once.
        // Its result is not checked; a change that never ended would show in the title.
        dispatch::runMainUntil([&] { return !survey->isChangingPage(); }, 5000);
        harness.flush();
        ASSERT_TRUE(survey->currentPage());
        EXPECT_EQ(survey->currentPage()->pageTitle(), QString::fromLatin1(title));
        survey->next();
    }
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-inspection-tablet")));

    // The last tab is the survey built from a data item, which shares its class with the first.
    EXPECT_TRUE(dynamic_cast<ZLFormViewController *>(report->templatesControllersArray().back().get()))
        << "the dynamic survey tab";
}

// "Field team" from the reports menu: people in letter sections, a search, and a person's card
// with every column of the directory.
TEST_F(EndToEnd, FieldTeam_SearchAndAPersonsCard)
{
    signInOnline();
    openCustomers();
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    const Ref<ZLReport> team = ZLCoreData::reportWithID(QStringLiteral("FO_TEAM"));
    ASSERT_TRUE(team) << "the catalogue holds the field team";
    main->didSelectReport(team);
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            return (report && report->reportID() == QLatin1String("FO_TEAM") && report->templatesControllersArray().size() == 2)
                   || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(100);
    harness.flush();
    auto *directory = dynamic_cast<ZLPersonViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(directory);
    // The report screen and its tabs can be there before the people have been read into the
    // directory, so the full number of 40 is waited for before sections are looked at.
    ASSERT_TRUE(logintest::runUntil([&] { return directory->rowsArray().size() == 40; }, 5000));
    // The dispatch desk has no names: its department places it under D.
    bool nameless = false;
    // Without a name a person could easily fall out of the letter sections. The search is limited
    // to D, so finding the person there proves the placement as well as the presence.
    for (const Ref<ZLDIRow> &row : directory->sectionsDict().value(QStringLiteral("D")))
        if (const ContactViewModelRef person = directory->modelForRow(row.get()))
            nameless = nameless || (person->fullName().isEmpty() && person->departmentTitle() == QLatin1String("Dispatch"));
    EXPECT_TRUE(nameless) << "the person without names";
    EXPECT_EQ(directory->sectionsKeys().front(), QStringLiteral("A"));
    // Calls what the search bar calls when its text changes, with the whole text at once.
    directory->searchBarTextDidChange(directory->personsSearchBar(), QStringLiteral("lee"));
    QStringList found;
    for (const QString &key : directory->sectionsKeys())
        for (const Ref<ZLDIRow> &row : directory->sectionsDict().value(key))
            if (const ContactViewModelRef person = directory->modelForRow(row.get()))
                found << person->fullName();
    // Sorted by full name, because the sections follow their own order and the check is about who
    // is found. "lee" matches inside words: it is in "Kathleen", and it is in "fleet", which
    // brings in two people whose names do not contain it.
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("Ann Leeson"), QStringLiteral("Chloe Martin"), QStringLiteral("Felix Wagner"),
                            QStringLiteral("Jordan Lee"), QStringLiteral("Kathleen Doyle")}))
        << "names, and the jobs of fleet people";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-field-team-tablet")));

    // The search is still on, so row 0 of section 0 is the first person found and not the first of
    // the directory.
    kit::TableViewCell *cell = directory->personsTableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    // Kept before the tap, so that the card can be compared with the row it was opened from even
    // if the table changes afterwards.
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
    signInOnline();
    openCustomers();
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    const Ref<ZLReport> sites = ZLCoreData::reportWithID(kSitePerformanceReport);
    ASSERT_TRUE(sites) << "the catalogue holds the dashboard report";
    main->didSelectReport(sites);
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            return (report && report->reportID() == kSitePerformanceReport && !report->templatesControllersArray().empty())
                   || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(100);
    harness.flush();
    auto *dashboard = dynamic_cast<ZLDashdoardViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(dashboard);
    ASSERT_TRUE(dashboard->collectionView());
    // Six rows become six sections, one for each site, and the columns shown become the tiles in
    // it, nine for the first.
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
    // The frame the layout worked out and the place where the cell really is are compared, so a
    // cell left behind at an old position would be noticed.
    EXPECT_EQ(trend->geometry(), grid->layoutAttributesForItem(kit::IndexPath{0, 3})->frame);
    // The first site's gauges: completion 72 of 100 against a target of 80, in the 50 to 75 band.
    DashboardCircleGaugeCollectionViewCell *ring = nullptr;
    DashboardRadialGaugeCollectionViewCell *needle = nullptr;
    DashboardSolidGaugeCollectionViewCell *solid = nullptr;
    // The gauges are found by class among the cells on screen, as their positions are a matter of
    // the stored layout. Other sites have the same kinds of tile, so cells of other sections are
    // skipped; without that, a later site's gauge could replace the first one's.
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
    // All three have to be on screen without scrolling, as visibleCells() knows no others.
    ASSERT_TRUE(ring && needle && solid);
    // The gauges move to their value and the text counts up to it. Read sooner, both would still
    // be somewhere on the way.
    dispatch::runMainFor(700);
    EXPECT_EQ(ring->subTitleLabel()->text(), QStringLiteral("72%"));
    // The expected value is divided in single precision and widened afterwards, just as a value
    // kept as float would be. 72.0f / 100.0f is not the same number as 0.72 in double precision,
    // and EXPECT_DOUBLE_EQ is strict enough to tell the two apart.
    EXPECT_DOUBLE_EQ(ring->gaugeView()->value(), double(72.0f / 100.0f));
    EXPECT_EQ(ring->gaugeView()->foregroundCircleColor(), QColor(QStringLiteral("#FB8C00")));
    EXPECT_EQ(needle->subTitleLabel()->text(), QStringLiteral("72%"));
    EXPECT_EQ(needle->gaugeView()->maxValue(), 100.0);
    EXPECT_EQ(solid->subTitleLabel()->text(), QStringLiteral("72"));
    // A tap replays the ring and the count, which ends on the same text.
    const std::optional<kit::IndexPath> ringAt = dashboard->collectionView()->indexPathForCell(ring);
    ASSERT_TRUE(ringAt);
    // Called directly on the dashboard, with the ring's position taken fresh from the collection
    // view.
    dashboard->didSelectItemAtIndexPath(dashboard->collectionView(), *ringAt);
    dispatch::runMainFor(700);
    EXPECT_EQ(ring->subTitleLabel()->text(), QStringLiteral("72%"));
    EXPECT_DOUBLE_EQ(ring->gaugeView()->value(), double(72.0f / 100.0f));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-performance-tablet")));

    // The summary tab has no stored layout: the default one, five cells a page.
    ASSERT_GE(report->templatesControllersArray().size(), 2u);
    report->moveToPage(1);
    dispatch::runMainFor(100);
    harness.flush();
    auto *summary = dynamic_cast<ZLDashdoardViewController *>(report->templatesControllersArray().at(1).get());
    ASSERT_TRUE(summary && summary->collectionView() && summary->layout());
    EXPECT_EQ(summary->layout()->width(), 2);
    // Eight cells at five a page need two pages: the first is full and the second holds the
    // remaining three.
    EXPECT_EQ(summary->layout()->numberOfPages(), 2);
    EXPECT_EQ(summary->collectionView()->numberOfItemsInSection(0), 8);
    auto *mix = dynamic_cast<DashboardChartCollectionViewCell *>(summary->collectionView()->cellForItemAtIndexPath(kit::IndexPath{0, 2}));
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->chartContainerView()->children().size(), 1);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-summary-tablet")));
    // The second page, below the first: the parts budget's needle in dollars shortened with K against a target above
    // the scale, and a ring whose target widens its scale too.
    summary->collectionView()->setContentOffset(QPoint(0, summary->collectionView()->height()));
    dispatch::runMainFor(700);
    harness.flush();
    DashboardRadialGaugeCollectionViewCell *budget = nullptr;
    DashboardCircleGaugeCollectionViewCell *done = nullptr;
    for (kit::CollectionViewCell *cell : summary->collectionView()->visibleCells()) {
        const std::optional<kit::IndexPath> at = summary->collectionView()->indexPathForCell(cell);
        if (!at || at->section != 0)
            continue;
        if (auto *c = dynamic_cast<DashboardCircleGaugeCollectionViewCell *>(cell))
            done = c;
        else if (auto *n = dynamic_cast<DashboardRadialGaugeCollectionViewCell *>(cell))
            budget = n;
    }
    ASSERT_TRUE(budget && done);
    // 12,500.75 shortened to 12.50075 K, written with the column's pattern of no decimals.
    EXPECT_EQ(budget->subTitleLabel()->text(), QStringLiteral("$13K"));
    // The scale stays in the column's own unit, 25000, although the text is shortened to
    // thousands. In the text 12.50075 is a little over a half and so rounds up to 13.
    EXPECT_EQ(budget->gaugeView()->maxValue(), 25000.0);
    // The scale has grown from 100 to 110 to take in the target, so the ring is filled to 72 /
    // 110, about 0.65, and not to 0.72. The text still shows the value itself, 72.
    EXPECT_DOUBLE_EQ(done->gaugeView()->value(), double(72.0f / 110.0f));
    EXPECT_EQ(done->subTitleLabel()->text(), QStringLiteral("72"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-summary-gauges-tablet")));
}

// "Monthly sales" from the reports menu: revenue columns against a target line; a tap on a
// month shows both values in the strip, and a tap on the strip hides a measure.
TEST_F(EndToEnd, MonthlySales_ColumnsAgainstATargetLineAndTheStripShowsTheTappedMonth)
{
    signInOnline();
    openCustomers();
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    const Ref<ZLReport> monthly = ZLCoreData::reportWithID(QStringLiteral("SALES_MONTHLY"));
    ASSERT_TRUE(monthly) << "the catalogue holds the chart report";
    main->didSelectReport(monthly);
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            return (report && report->reportID() == QLatin1String("SALES_MONTHLY") && !report->templatesControllersArray().empty())
                   || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(100);
    harness.flush();
    auto *chart = dynamic_cast<ZLBarChartViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(chart);
    ASSERT_TRUE(chart->hasChart());
    const QList<ChartSeries> &series = chart->chart()->allSeries();
    // Both series must be there before their kinds are read, because at() does not accept an index
    // past the end.
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series.at(0).kind, ChartSeries::Kind::Column);
    EXPECT_EQ(series.at(1).kind, ChartSeries::Kind::Line);
    EXPECT_EQ(chart->chart()->categoryCount(), 12);
    EXPECT_FALSE(chart->emptyDataView());
    // The third month's column, tapped: the header and both strip values follow.
    const std::optional<QPointF> march = chart->chart()->mapToPosition(0, 2);
    ASSERT_TRUE(march);
    // The chart gives the point in its own coordinates, while the tap is made in those of the
    // screen's widget.
    ASSERT_TRUE(harness.tapAt(chart->chart()->mapTo(kit::Screen::main().widget(), march->toPoint())));
    EXPECT_EQ(chart->selectedIndex(), 2u);
    EXPECT_EQ(chart->measuresBarCollectionHeader()->TextButton()->title(), QStringLiteral("Mar"));
    auto *revenue = dynamic_cast<MeasuresCollectionViewCell *>(chart->measuresBarCollection()->cellForItemAtIndexPath({0, 0}));
    auto *target = dynamic_cast<MeasuresCollectionViewCell *>(chart->measuresBarCollection()->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(revenue && target);
    EXPECT_EQ(revenue->subtitleLabel()->text(), QStringLiteral("84,400"));
    EXPECT_EQ(target->subtitleLabel()->text(), QStringLiteral("93,000"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-monthly-sales-tablet")));
    // A tap on a strip cell switches its measure off. One series is left in the chart, and the
    // selected month has to survive the rebuilding, as the last check shows.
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
        // Added to the operations application like the reports of the base fixture, whose own data
        // is already in the folder by now.
        ASSERT_TRUE(publisher.addSampleReports({kTaskMixReport}, QStringLiteral("OPS")));
        const QDir samples(publisher.sampleDataFolder());
        const QDir data(publisher.dataFolder());
        for (const QString &name : {QStringLiteral("dataitems/DI_FO_TASK_MIX.json"), QStringLiteral("dataitems/DI_FO_SUPPLIER_SPEND.json")}) {
            QFile::remove(data.filePath(name));
            ASSERT_TRUE(QFile::copy(samples.filePath(name), data.filePath(name))) << qPrintable(name);
        }
    }
};

// "Tasks by kind": the donut of tasks by kind, the legend and the panel in step, then the hours.
TEST_F(EndToEndTaskMix, TasksByKind_TheDonutLegendAndPanelFollowTheSelectionAndTheMeasure)
{
    signInOnline();
    openCustomers();
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    ASSERT_TRUE(ZLCoreData::reportWithID(kTaskMixReport)) << "the catalogue holds Tasks by kind";
    main->didSelectReport(ZLCoreData::reportWithID(kTaskMixReport));
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            return (report && report->reportID() == kTaskMixReport && !report->templatesControllersArray().empty())
                   || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(100);
    harness.flush();
    auto *pie = dynamic_cast<ZLPieChartViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(pie) << "the tab is a pie chart page";
    ASSERT_EQ(pie->slicesKeysArray().size(), 5);
    EXPECT_EQ(pie->chart()->dataPoints().size(), 5);
    EXPECT_EQ(pie->modelsAllMesures().size(), 2);
    const QString first = pie->slicesKeysArray().at(0);
    // The spaces around the name are part of the label's text, so the expected string has to carry
    // them exactly.
    EXPECT_EQ(pie->selectedSliceNameLabel()->text(), QStringLiteral("   %1         ").arg(first));
    // A tap on the third legend entry: the legend marks it, the donut and the panel follow.
    pie->legendCollView()->didSelectItemAtIndexPath(pie->legendCollView(), {0, 2});
    // One tap on the legend has to reach three places: the donut's selection, the legend's own
    // mark and the name in the panel. Each is checked, since each keeps its state separately.
    EXPECT_EQ(pie->chart()->selectedIndex(), 2);
    EXPECT_EQ(pie->legendCollView()->selectedIndex(), 2);
    EXPECT_TRUE(pie->selectedSliceNameLabel()->text().contains(pie->slicesKeysArray().at(2)));
    pie->didSelectItemAtIndexPath(pie->measuresBarCollection(), {0, 1});
    harness.flush();
    EXPECT_EQ(pie->selectedMeasure()->name(), QStringLiteral("Hours"));
    // Changing the measure rebuilds the slices' values, yet the third slice chosen before must
    // stay the selected one.
    EXPECT_EQ(pie->selectedSliceIdx(), 2);
    EXPECT_FALSE(pie->selectedSlicePercentageLabel()->text().isEmpty());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-task-mix-tablet")));

    // "Spend by supplier": more suppliers than the palette has colours, amounts that open in full.
    ASSERT_GE(report->templatesControllersArray().size(), 2u);
    report->moveToPage(1);
    dispatch::runMainFor(150);
    harness.flush();
    auto *spend = dynamic_cast<ZLPieChartViewController *>(report->templatesControllersArray().at(1).get());
    ASSERT_TRUE(spend) << "the second tab is a pie chart page";
    ASSERT_EQ(spend->slicesKeysArray().size(), 22);
    // 22 suppliers need more colours than there are, so the colours start over. With a repeat
    // after 18, index 18 gets the colour of index 0, which is what is compared.
    EXPECT_EQ(spend->slicesColorsArray().at(18), spend->slicesColorsArray().at(0));
    // A text of 20 characters or more is what makes the next step worthwhile: the touch on the
    // label opens the whole amount in a popover.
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
        const QString name = QStringLiteral("dataitems/DI_FO_PARTS.json");
        QFile::remove(QDir(publisher.dataFolder()).filePath(name));
        ASSERT_TRUE(QFile::copy(QDir(publisher.sampleDataFolder()).filePath(name), QDir(publisher.dataFolder()).filePath(name)));
    }
};

// "Parts stock" from the reports menu: its SimpleGrid tab shows the publisher's 60 parts with two
// frozen columns and sorts by a header tap; its Grid tab shows the primary columns.
TEST_F(EndToEndPartsStock, PartsStock_TheSimpleGridSortsByAHeaderAndTheGridTabShowsThePrimaryColumns)
{
    signInOnline();
    openCustomers();
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    const Ref<ZLReport> parts = ZLCoreData::reportWithID(kPartsReport);
    ASSERT_TRUE(parts) << "the catalogue holds the parts report";
    main->didSelectReport(parts);
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            return (report && report->reportID() == kPartsReport && report->templatesControllersArray().size() == 2)
                   || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(100);
    harness.flush();
    auto *stock = dynamic_cast<ZLOLGridViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(stock);
    ASSERT_TRUE(stock->gridView());
    EXPECT_EQ(stock->rowsArray().size(), 60);
    // The grid is made of two parts side by side, the frozen columns first and the ones that
    // scroll after them. The positions used for cells below follow the same split.
    ASSERT_EQ(stock->gridsArray().size(), 2);
    EXPECT_EQ(stock->gridsArray()[0].size(), 2) << "number and description frozen";
    // A position is made of grid part, row and column, and row -1 is the header. {0, -1, 0} is
    // therefore the first frozen column's header, "Number".
    auto *number = dynamic_cast<ZLHeaderCell *>(stock->gridView()->cellForIndexPath({0, -1, 0}));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->textLabel()->text(), QStringLiteral("Number"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-parts-stock-tablet")));
    // {1, -1, 0} is the first header of the part that scrolls. Two columns are frozen, so this is
    // the third column of the whole grid, the warehouse.
    ASSERT_TRUE(harness.tap(stock->gridView()->cellForIndexPath({1, -1, 0})));
    harness.flush();
    EXPECT_EQ(stock->sortedColumnID(), QStringLiteral("GC_PS_WH"));
    // The first tap on a header sorts upwards.
    EXPECT_TRUE(stock->isAscendingSort());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-parts-stock-sorted-tablet")));

    auto *compact = dynamic_cast<ZLTLGridViewController *>(report->templatesControllersArray()[1].get());
    ASSERT_TRUE(compact);
    // The second tab has not been shown yet. Asking for its view makes it load, and its columns
    // are worked out by then.
    compact->view();
    ASSERT_EQ(compact->gridsArray().size(), 2);
    EXPECT_EQ(compact->gridsArray()[0].size(), 1);
    // One frozen column and five others make six primary columns.
    EXPECT_EQ(compact->gridsArray()[1].size(), 5) << "description, warehouse, on hand, unit cost and handling";
}

// The fixture data with the sample publisher's task board beside it: the report, its tasks and
// its two card layouts.
class EndToEndTaskBoard : public EndToEnd
{
protected:
    static inline const QString kTaskBoardReport = QStringLiteral("CRD_BOARD");

    void prepareData() override
    {
        EndToEnd::prepareData();
        ASSERT_TRUE(publisher.addSampleReports({kTaskBoardReport}, QStringLiteral("OPS")));
        const QDir samples(publisher.sampleDataFolder());
        const QDir data(publisher.dataFolder());
        // Besides the tasks, the two card layouts are copied as files. The report refers to them
        // by identifier, so they also have to be listed in cards.json, which the rest of this
        // method sees to.
        for (const QString &name : {QStringLiteral("dataitems/DI_TASKS.json"), QStringLiteral("cards/CRD_TaskCard.ui"),
                                    QStringLiteral("cards/CRD_TaskDetailCard.ui")}) {
            QFile::remove(data.filePath(name));
            ASSERT_TRUE(QFile::copy(samples.filePath(name), data.filePath(name))) << qPrintable(name);
        }
        QFile sampleCards(samples.filePath(QStringLiteral("cards/cards.json")));
        ASSERT_TRUE(sampleCards.open(QIODevice::ReadOnly));
        const QJsonArray boardCards = QJsonDocument::fromJson(sampleCards.readAll()).object().value("Cards").toArray();
        ASSERT_EQ(boardCards.size(), 2);
        // The board's cards are added to the list that the fixture already has. Copying the
        // sample's cards.json over it would drop the fixture's own entries.
        ASSERT_TRUE(publisher.editJson(QStringLiteral("cards/cards.json"), [&](QJsonObject &cards) {
            QJsonArray list = cards.value("Cards").toArray();
            for (const QJsonValue &card : boardCards)
                list.append(card);
            cards.insert("Cards", list);
        }));
    }
};

// "Task board" from the reports menu, its "Cards" tab: the publisher's tasks as cards in sections
// by site, each card the task's own; the "Status" slicer keeps the open tasks.
TEST_F(EndToEndTaskBoard, TaskBoard_TheCardsTabShowsTheTasksBySiteAndTheStatusSlicerFiltersThem)
{
    signInOnline();
    openCustomers();
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    const QString board = kTaskBoardReport;
    ASSERT_TRUE(ZLCoreData::reportWithID(board)) << "the catalogue holds the task board";
    main->didSelectReport(ZLCoreData::reportWithID(board));
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            return (report && report->reportID() == board && !report->templatesControllersArray().empty()) || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    // The card page is the second tab, and the wait above is content with one, so the number is
    // checked before the page is changed.
    ASSERT_GE(report->templatesControllersArray().size(), 2u);
    report->moveToPage(1);
    dispatch::runMainFor(150);
    harness.flush();
    auto *cards = dynamic_cast<ZLXibCollectionViewController *>(report->templatesControllersArray().at(1).get());
    ASSERT_TRUE(cards) << "the Cards tab is a card page";

    // The publisher's tasks: site (C2) and status (C4) by task (C1).
    QFile file(tests::sourcePath(QStringLiteral("samples/publisher/dataitems/DI_TASKS.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Ordered by site through the map, while the tasks of one site keep the order of the file. The
    // same order is expected on screen, for the sections as well as for the cards within each.
    std::map<QString, QStringList> bySite, openBySite;
    for (const QJsonValue &row : QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("Rows")).toArray()) {
        const QJsonObject task = row.toObject();
        const QString site = task.value(QStringLiteral("C2")).toString();
        // A task without a site has no section to stand in, so it is left out of what is expected.
        if (site.isEmpty())
            continue;
        bySite[site] << task.value(QStringLiteral("C1")).toString();
        if (task.value(QStringLiteral("C4")).toString() == QStringLiteral("Open"))
            openBySite[site] << task.value(QStringLiteral("C1")).toString();
    }
    // Asked twice, before and after filtering. It reads the page's sections anew each time and has
    // the same shape as the expected maps, so that a single comparison covers names, order and
    // membership.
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
    // The comparison of the maps can't see the order of the sections, since a map sorts its keys
    // anyway. The list of keys is therefore compared separately.
    EXPECT_EQ(cards->sectionsKeysArray(), sites);

    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-task-board-cards-tablet")));
    // The first card on screen shows its own task.
    auto *cell = dynamic_cast<ZLXibCollectionViewCell *>(cards->collectionView()->cellForItemAtIndexPath(kit::IndexPath{0, 0}));
    ASSERT_TRUE(cell && cell->xibView());
    auto *task = qobject_cast<QLabel *>(kit::view::viewWithTag(cell->xibView(), 101));
    ASSERT_TRUE(task);
    // The first section is the first site of the sorted map, and its first card is that site's
    // first task.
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
    // Cancel, so that no map app is asked to open and the test can go on in the same screen.
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Cancel")));
    harness.flush();
    EXPECT_FALSE(harness.currentAlert());

    // The filter screen's answer: only the open tasks, on screen too.
    ASSERT_NE(openBySite, bySite) << "the sample has tasks that are not open";
    // Hands the report the answer that the filter screen would give: the slicer's identifier with
    // the values chosen for it. The screen itself is not opened, so null stands in its place.
    report->ZLFilterViewController(nullptr, QHash<QString, QStringList>{{QStringLiteral("S_CRD_STATUS"), {QStringLiteral("Open")}}},
                                   std::nullopt);
    harness.flush();
    // A site whose tasks are all closed must lose its section, because openBySite has no entry for
    // it at all.
    EXPECT_EQ(shown(), openBySite);
    int openTasks = 0, cardsShown = 0;
    for (const auto &[site, tasks] : openBySite)
        openTasks += int(tasks.size());
    // shown() looked at the page's data; this counts the items of the collection view. Data that
    // was filtered while the view was not reloaded would pass the first check and fail this one.
    for (int s = 0; s < cards->collectionView()->numberOfSections(); ++s)
        cardsShown += cards->collectionView()->numberOfItemsInSection(s);
    EXPECT_EQ(cardsShown, openTasks);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-task-board-cards-open-tablet")));
}

// A display of 1400 x 1000 with a window manager: the window fits its free area (landscape, as
// upright it would be cut off), and the whole road works in it: the login screen with its version
// line, the sign-in, the customers list with a row's detail beside it.
TEST_F(EndToEnd, At1400x1000_TheFittedWindowSignsInAndShowsTheCustomers)
{
    // The frame takes 1 pixel at the left, right and bottom and 37 at the top. Upright, 1024 rows
    // and 38 for the frame make 1062, more than the 1000 there are. Lying, 768 and 38 make 806,
    // and 1024 and 2 make 1026 of 1400, so it fits.
    const QRect display(0, 0, 1400, 1000);
    const QMargins frame(1, 37, 1, 1);
    kit::Screen::main().fitToAvailableArea(display, frame);
    harness.flush();
    ASSERT_EQ(kit::Screen::main().size(), QSize(1024, 768));
    // The window's position is checked together with its size and its frame, as a window of the
    // right size could still hang over an edge.
    EXPECT_TRUE(display.contains(QRect(kit::Screen::main().widget()->pos(), kit::Screen::main().size().grownBy(frame))));

    // The steps of signInOnline() are taken one at a time here, so that the login screen can be
    // looked at and pictured before anything is typed.
    showLogin();
    QLabel *version = screen->loginVersionLabel();
    ASSERT_TRUE(version);
    EXPECT_TRUE(kit::Screen::main().bounds().contains(QRect(version->mapTo(kit::Screen::main().widget(), QPoint(0, 0)), version->size())))
        << "the version line is on the screen";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-1400x1000-login")));
    signIn(logintest::kDemoUser, logintest::kDemoPassword);
    ASSERT_TRUE(logintest::runUntil([&] { return onMainScreen(); }, 20000)) << qPrintable(harness.alertMessage());
    harness.flush();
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

    // The check for an offline entry is stored some time after the main screen appears. Signing
    // out before it is there would leave nothing to compare the password with once the publisher
    // is gone.
    ASSERT_TRUE(logintest::runUntil([&] { return Coffer::containsKey(ZLKeptPassword::checkKey(kSalesLead)); }))
        << "the offline check is kept after the sign-in";
    // Signed out while the publisher still runs, then stopped, so that the sign-in that follows is
    // the first step to meet a dead connection.
    logOut();
    publisher.stop();
    showLogin();
    signIn(kSalesLead, kSalesLeadPassword);
    ASSERT_TRUE(logintest::runUntil([&] { return onMainScreen(); }, 15000)) << "offline entry " << qPrintable(harness.alertMessage());
    // The main screen alone would not tell how it was reached; the log line shows that it was the
    // offline way.
    EXPECT_TRUE(harness.log().contains(QStringLiteral("entering the main screen offline")));

    // A stopped publisher refuses the connection; like a device without network, the default
    // report then opens from the store by itself, with no alert.
    ASSERT_TRUE(logintest::runUntil([&] { return harness.currentAlert() != nullptr || shownReportScreen(); }, 15000));
    EXPECT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    ZLListViewController *offline = openCustomers();
    ASSERT_TRUE(offline);
    // The same rows as online, so the report in the store is complete and not just present.
    EXPECT_EQ(listedCustomers(offline), expected);
    EXPECT_FALSE(offline->emptyDataView());
}

// A person opens the accounts list, taps an account and lands on that account's orders (the
// report the account column navigates to, with the account mapped), then comes back.
TEST_F(EndToEnd, AccountsList_DrillIntoAnAccountsOrdersAndBack)
{
    signInOnline();
    // The default report opens by itself first; the accounts list opens after it, from the menu.
    ASSERT_TRUE(openCustomers());
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    const Ref<ZLReport> accountsReport = ZLCoreData::reportWithID(kAccountsReport);
    ASSERT_TRUE(accountsReport);
    main->didSelectReport(accountsReport);

    // Like shownReportScreen(), but for any report. It is asked again at each step instead of
    // keeping a pointer, since drilling and going back may replace the screen.
    auto reportOnScreen = [&](const QString &reportID) -> TemplatesViewController * {
        kit::NavigationController *navigation = mainNavigation();
        auto *screen = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
        return screen && screen->reportID() == reportID && !screen->templatesControllersArray().empty() ? screen : nullptr;
    };
    auto listOf = [](TemplatesViewController *screen) {
        return dynamic_cast<ZLListViewController *>(screen->templatesControllersArray().front().get());
    };
    ASSERT_TRUE(logintest::runUntil([&] { return reportOnScreen(kAccountsReport) || harness.currentAlert(); }, 20000));
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(100);
    harness.flush();
    TemplatesViewController *screen = reportOnScreen(kAccountsReport);
    ASSERT_TRUE(screen);
    ZLListViewController *accounts = listOf(screen);
    ASSERT_TRUE(accounts);

    // The first cell of the account column.
    const QList<ListMetaDataUnit> items = accounts->sectionsMetadataDict().value(accounts->sectionsKeysArray().value(0));
    // The loop stops at the first match, because its condition also demands that nothing was found
    // yet. Items that are no values, or have no column behind them, are passed over before the
    // column's identifier is read.
    int accountItem = -1;
    for (int i = 0; i < items.size() && accountItem < 0; ++i)
        if (items[i].metaDatatype == ListMetaDataUnit::Value && items[i].cellModel && items[i].cellModel->metaDataColumn()
            && items[i].cellModel->metaDataColumn()->columnID() == QLatin1String("GC_NAV_ACCOUNT"))
            accountItem = i;
    ASSERT_GE(accountItem, 0) << "the accounts list shows its account column";
    // The stack may already hold entries, so the checks are made against its size before the tap
    // and not against fixed numbers.
    const int stackBefore = int(ZLCoreData::backStackArray().size());
    ASSERT_TRUE(tapRow(accounts, accountItem));

    ASSERT_TRUE(logintest::runUntil([&] { return reportOnScreen(kAccountOrdersReport) || harness.currentAlert(); }, 20000));
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(100);
    harness.flush();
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
    signInOnline();
    ASSERT_TRUE(openCustomers());
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    main->didSelectReport(ZLCoreData::reportWithID(kAccountsReport));
    auto reportOnScreen = [&](const QString &reportID) -> TemplatesViewController * {
        kit::NavigationController *navigation = mainNavigation();
        auto *screen = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
        return screen && screen->reportID() == reportID && !screen->templatesControllersArray().empty() ? screen : nullptr;
    };
    ASSERT_TRUE(logintest::runUntil([&] { return reportOnScreen(kAccountsReport) || harness.currentAlert(); }, 20000));
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(100);
    harness.flush();
    auto *accounts = dynamic_cast<ZLListViewController *>(reportOnScreen(kAccountsReport)->templatesControllersArray().front().get());
    ASSERT_TRUE(accounts);
    const QList<ListMetaDataUnit> items = accounts->sectionsMetadataDict().value(accounts->sectionsKeysArray().value(0));
    // Picks the region's cell in the first section, the same way the account's cell is picked in
    // the test above. The first match is the first account listed, so its values are what the
    // drill has to send.
    int regionItem = -1;
    for (int i = 0; i < items.size() && regionItem < 0; ++i)
        if (items[i].metaDatatype == ListMetaDataUnit::Value && items[i].cellModel && items[i].cellModel->metaDataColumn()
            && items[i].cellModel->metaDataColumn()->columnID() == QLatin1String("GC_NAV_REGION"))
            regionItem = i;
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
    // A parameter screen would either lie on top of the report or keep it from opening, and
    // neither is the case if the report itself is the top screen.
    EXPECT_EQ(mainNavigation()->topViewController(), regionOnScreen()) << "no parameter screen over it";
    // Opening the report must have been the last thing asked of the publisher, so the newest
    // journal entry is the request to look at.
    const QJsonObject sent = journal().last().toObject();
    EXPECT_EQ(sent.value(QLatin1String("path")).toString(), QStringLiteral("/ParameterizedReport"));
    const QJsonArray parameters = sent.value(QLatin1String("json")).toObject().value(QLatin1String("Parameters")).toArray();
    ASSERT_EQ(parameters.size(), 2);
    // The two values stand in a fixed order, the region first and the product line second. One is
    // checked by its identifier and the other by its label.
    EXPECT_EQ(parameters.at(0).toObject().value(QLatin1String("ValueID")).toString(), QStringLiteral("North"));
    EXPECT_EQ(parameters.at(1).toObject().value(QLatin1String("ValueLabel")).toString(), QStringLiteral("Hardware"));
    EXPECT_EQ(int(ZLCoreData::backStackArray().size()), stackBefore + 1);
    // The newest entry of the stack is at the front. It has to keep both values, so that the step
    // is remembered with what was sent.
    EXPECT_EQ(ZLCoreData::backStackArray().front()->parametersArray().size(), 2) << "both values were sent";
}

// On a phone "See All" opens the row's detail screen over the report, and back leads to the list.
class EndToEndPhone : public EndToEnd
{
protected:
    // Without arguments, as gtest creates the fixture itself; the profile is handed down to the
    // login fixture.
    EndToEndPhone() : EndToEnd(kit::DeviceProfile::phone()) {}
};

// There is no pane beside the list on a phone, so the detail is a screen pushed on the main
// navigation. The depth of that navigation is what shows it coming and going.
TEST_F(EndToEndPhone, CustomersList_RowDetailAndBack)
{
    signInOnline();
    ZLListViewController *list = openCustomers();
    ASSERT_TRUE(list);
    EXPECT_EQ(listedCustomers(list), publisherCustomers());
    kit::NavigationController *navigation = mainNavigation();
    ASSERT_TRUE(navigation);
    // Measured with the report already open, so the detail screen is exactly one more and the way
    // back ends at the same number.
    const size_t depth = navigation->viewControllers().size();
    // The first See All will do here: no detail is open beforehand, unlike on the tablet.
    const int seeAll = seeAllItem(list, 0, 1);
    ASSERT_GE(seeAll, 0);
    ASSERT_TRUE(tapRow(list, seeAll));
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return navigation->viewControllers().size() == depth + 1; }, 5000));
    auto *details = dynamic_cast<DetailsViewController *>(navigation->topViewController());
    ASSERT_TRUE(details);
    // Five rows, one for each column, the same number that the tablet's pane shows.
    EXPECT_EQ(details->rowTabelView()->numberOfRowsInSection(0), 5);
    const Ref<ZLDICell> name = details->row()->DIcellForDIcolumnID(QStringLiteral("C1"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->value(), publisherCustomers().begin()->second);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-customer-detail-phone")));
    ASSERT_TRUE(harness.tapBackButton());
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return navigation->viewControllers().size() == depth; }, 5000));
    // Back has to reveal the report that was left and not an equal one: the top controller is
    // compared with the report screen by address.
    EXPECT_EQ(navigation->topViewController(), shownReportScreen());
}

// The sample's customers with their picture columns: the logo the publisher serves, the account
// manager's avatar, the revenue trend, the category icon, the priority glyph, the address on a
// map and the monthly revenue chart.
class EndToEndCustomerPictures : public EndToEnd
{
protected:
    // Takes a profile like the base class, so that the phone fixture can be derived from this one
    // and share its data and its check of the rows.
    explicit EndToEndCustomerPictures(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : EndToEnd(profile) {}

    void prepareData() override
    {
        EndToEnd::prepareData();
        const QDir samples(publisher.sampleDataFolder());
        const QDir data(publisher.dataFolder());
        // The fixture's own customers and report are replaced here by the sample's, which have the
        // picture columns. The expected names still hold, since publisherCustomers() reads that
        // same sample file.
        QStringList names{QStringLiteral("dataitems/DI_CUSTOMERS.json"), QStringLiteral("reports/SALES_CUSTOMERS.json")};
        for (const QString &logo : QDir(samples.filePath(QStringLiteral("images"))).entryList({QStringLiteral("*.png")}))
            names << QStringLiteral("images/") + logo;
        for (const QString &name : names) {
            QFile::remove(data.filePath(name));
            ASSERT_TRUE(QFile::copy(samples.filePath(name), data.filePath(name))) << name.toStdString();
        }
    }

    // Every row of the detail table, scrolled into view: the picture rows' kinds by their cells,
    // each with what it shows once its picture has come.
    void expectPictureRows(ZLTemplateItemsTableView *table)
    {
        ASSERT_TRUE(table);
        int font = 0, icons = 0, images = 0, maps = 0, sparks = 0;
        // Each row is scrolled to and laid out before its cell is asked for. The cell's class
        // tells the kind of row, and rows of no picture kind fall through all the branches without
        // being counted.
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            table->scrollToRow({0, row}, kit::TableView::ScrollPosition::Middle, false);
            harness.flush();
            kit::TableViewCell *cell = table->cellForRowAtIndexPath({0, row});
            if (auto *glyph = dynamic_cast<ZLTemplatesFontIconTableViewCell *>(cell)) {
                ++font;
                // The glyph is a character of the icon font. With any other family the label would
                // hold the same text but show something else.
                EXPECT_EQ(glyph->fontIconLabel()->font().family(), QStringLiteral("IcoMoon-Free"));
            } else if (auto *icon = dynamic_cast<ZLTemplatesIconTableViewCell *>(cell)) {
                ++icons;
                // The cell has two places for a picture and uses one of them depending on the
                // column, so either being filled is enough.
                EXPECT_TRUE(!icon->kpiImageView()->image().isNull() || !icon->iconImageView()->image().isNull())
                    << qPrintable(icon->titleLabel()->text());
            } else if (auto *image = dynamic_cast<ZLTemplatesImageTableViewCell *>(cell)) {
                ++images;
                // Pictures from the publisher arrive later than the cell. Until then it shows the
                // placeholder, so a change from that is the sign that the real one has come.
                EXPECT_TRUE(dispatch::runMainUntil([&] { return image->listImageView()->image() != ZLTemplatesImageTableViewCell::placeholder(); }, 10000))
                    << qPrintable(image->titleLabel()->text());
            } else if (auto *map = dynamic_cast<ZLTemplatesMapTableViewCell *>(cell)) {
                ++maps;
                EXPECT_FALSE(map->subTitleLabel()->text().isEmpty());
                EXPECT_TRUE(dispatch::runMainUntil([&] { return !map->mapImageView()->image().isNull(); }, 10000));
            } else if (auto *spark = dynamic_cast<ZLTemplatesSparkChartTableViewCell *>(cell)) {
                ++sparks;
                EXPECT_TRUE(dispatch::runMainUntil([&] { return !spark->sparkImageView()->image().isNull(); }, 10000));
            }
        }
        // Together 1 + 2 + 2 + 1 + 1 = 7 picture rows. The tests ask for 12 rows in all, so the
        // other five are plain values.
        EXPECT_EQ(font, 1);
        EXPECT_EQ(icons, 2) << "the revenue trend and the category";
        EXPECT_EQ(images, 2) << "the logo and the account manager";
        EXPECT_EQ(maps, 1);
        EXPECT_EQ(sparks, 1);
        // Brings the table to a fixed position, so that the picture taken by the caller does not
        // depend on where the loop ended.
        table->scrollToRow({0, 5}, kit::TableView::ScrollPosition::Top, false);
        harness.flush();
    }
};

// On the tablet the first customer's detail is open as soon as the list is, so no row is tapped
// before its pictures are checked.
TEST_F(EndToEndCustomerPictures, ACustomersDetailShowsItsPictureRows)
{
    signInOnline();
    ZLListViewController *list = openCustomers();
    ASSERT_TRUE(list);
    EXPECT_EQ(listedCustomers(list), publisherCustomers());
    ASSERT_TRUE(list->isDetailedOpen());
    ZLTemplateItemsTableView *details = list->detailesTableView();
    ASSERT_TRUE(details);
    // Checked before the rows are walked through: with columns missing, the counts of each kind
    // would fail without saying why.
    ASSERT_EQ(details->numberOfRowsInSection(0), 12) << "every column of the customer";
    expectPictureRows(details);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-customer-pictures-tablet")));
}

class EndToEndCustomerPicturesPhone : public EndToEndCustomerPictures
{
protected:
    EndToEndCustomerPicturesPhone() : EndToEndCustomerPictures(kit::DeviceProfile::phone()) {}
};

// The same twelve rows in the pushed screen, which has a table of its own. One more step is needed
// than on the tablet, the tap on See All.
TEST_F(EndToEndCustomerPicturesPhone, ACustomersDetailScreenShowsItsPictureRows)
{
    signInOnline();
    ZLListViewController *list = openCustomers();
    ASSERT_TRUE(list);
    kit::NavigationController *navigation = mainNavigation();
    ASSERT_TRUE(navigation);
    const size_t depth = navigation->viewControllers().size();
    const int seeAll = seeAllItem(list, 0, 1);
    ASSERT_GE(seeAll, 0);
    ASSERT_TRUE(tapRow(list, seeAll));
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return navigation->viewControllers().size() == depth + 1; }, 5000));
    auto *details = dynamic_cast<DetailsViewController *>(navigation->topViewController());
    ASSERT_TRUE(details);
    ASSERT_EQ(details->rowTabelView()->numberOfRowsInSection(0), 12);
    expectPictureRows(details->rowTabelView());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-customer-pictures-phone")));
}

// The task board's cards: a card's detail trigger opens the row's card detail, centred at the top
// of its scroll view, with the row's values bound into the detail layout.
TEST_F(EndToEndTaskBoard, Cards_TheDetailTriggerOpensTheRowsCardDetail)
{
    signInOnline();
    openCustomers();
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    const Ref<ZLReport> board = ZLCoreData::reportWithID(QStringLiteral("CRD_BOARD"));
    ASSERT_TRUE(board) << "the catalogue holds the task board";
    main->didSelectReport(board);
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            return (report && report->reportID() == QLatin1String("CRD_BOARD") && report->templatesControllersArray().size() >= 2)
                   || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    report->moveToPage(1);
    dispatch::runMainFor(100);
    harness.flush();
    auto *cards = dynamic_cast<ZLXibCollectionViewController *>(report->templatesControllersArray().at(1).get());
    ASSERT_TRUE(cards);
    ASSERT_TRUE(cards->gridModelObject());
    // The layout for the detail is named by the grid and is a different one from the layout of the
    // card in the list.
    EXPECT_EQ(cards->gridModelObject()->detailedXibID(), QStringLiteral("CRD_TaskDetailCard"));
    // The cells of the card page can come a moment after the page itself, so the first one is
    // waited for before it is used.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return cards->collectionView()->cellForItemAtIndexPath({0, 0}) != nullptr; }, 5000));
    auto *cell = dynamic_cast<ZLXibCollectionViewCell *>(cards->collectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(cell && cell->xibView());
    QWidget *trigger = kit::view::viewWithTag(cell->xibView(), int(ZLXibView::DetailTriggerTag));
    ASSERT_TRUE(trigger) << "the task card has a detail trigger";

    kit::NavigationController *navigation = mainNavigation();
    const size_t depth = navigation->viewControllers().size();
    // Taken before the tap and held by reference, because the cell belongs to the collection view
    // and may be given another row or go away once the detail is open.
    const Ref<ZLDIRow> row = cell->cellModel()->row;
    ASSERT_TRUE(harness.tap(trigger));
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return navigation->viewControllers().size() == depth + 1; }, 5000));
    auto *detail = dynamic_cast<ZLXibViewController *>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->row(), row);
    ASSERT_TRUE(detail->viewSizeModel()) << "the detail layout's root is a card container";
    const QRectF frame = detail->cardFrame();
    EXPECT_DOUBLE_EQ(frame.y(), 0);
    // A tolerance of one pixel, as widgets sit on whole pixels while half of an odd width is not a
    // whole number.
    EXPECT_NEAR(frame.center().x(), detail->view()->width() / 2.0, 1.0);
    // The card has to lie in the part of the scroll view that moves, or it would stay put while
    // the rest scrolls.
    EXPECT_EQ(detail->xibView()->parentWidget(), detail->containerSV()->contentView());
    const Ref<ZLDICell> task = row->DIcellForDIcolumnID(QStringLiteral("C1"));
    ASSERT_TRUE(task);
    // The detail layout may place the task in any of its labels, so all of them are searched for
    // the row's text.
    bool shown = false;
    for (const QLabel *label : detail->xibView()->findChildren<QLabel *>())
        shown = shown || label->text() == task->value();
    EXPECT_TRUE(shown) << "the detail shows the row's task";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-card-detail-tablet")));
    // Turned, the card is fitted again and stays centred at the top.
    harness.rotate(kit::Orientation::Landscape, false);
    harness.flush();
    // Makes sure that the screen really turned. Otherwise the checks of the position would be
    // passing on the portrait layout again.
    EXPECT_GT(detail->view()->width(), detail->view()->height());
    EXPECT_NEAR(detail->xibView()->geometry().center().x(), detail->view()->width() / 2.0, 1.0);
    EXPECT_EQ(detail->xibView()->geometry().y(), 0);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-card-detail-tablet-landscape")));
    // Turned back before leaving, so that the way back to the board runs in the orientation in
    // which the detail was opened.
    harness.rotate(kit::Orientation::Portrait, false);
    harness.flush();
    ASSERT_TRUE(harness.tapBackButton());
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return navigation->viewControllers().size() == depth; }, 5000));
}

// "Site cards" and "Operations news" of the operations application: the sites as cards on the
// carousel, with their photos from the publisher, a side card brought to the centre by a tap;
// then the news, one card an article.
class EndToEndSiteCards : public EndToEnd
{
protected:
    void prepareData() override
    {
        EndToEnd::prepareData();
        ASSERT_TRUE(publisher.addSampleReports({QStringLiteral("FO_SITE_CARDS"), QStringLiteral("FO_NEWS")}, QStringLiteral("OPS")));
        const QDir samples(publisher.sampleDataFolder());
        const QDir data(publisher.dataFolder());
        // QFile::copy() does not create folders, so the one for the photos has to exist before
        // they are copied into it.
        ASSERT_TRUE(QDir().mkpath(data.filePath(QStringLiteral("images/sites"))));
        QStringList names{QStringLiteral("dataitems/DI_FO_SITES.json"), QStringLiteral("dataitems/DI_FO_NEWS.json")};
        for (const QString &photo : QDir(samples.filePath(QStringLiteral("images/sites"))).entryList(QDir::Files))
            names << QStringLiteral("images/sites/") + photo;
        for (const QString &name : names) {
            QFile::remove(data.filePath(name));
            ASSERT_TRUE(QFile::copy(samples.filePath(name), data.filePath(name))) << qPrintable(name);
        }
    }

    // Selects a report as its tile would and waits until it is on top with a tab, or until an
    // alert comes. Null means that the main screen, the catalogue entry or the report itself was
    // missing; callers then print the alert's text. The customers report has to be left first, or
    // it could still open over the one asked for.
    TemplatesViewController *openReport(const QString &reportID)
    {
        MainScreenViewController *main = mainScreen();
        const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
        if (!main || !report)
            return nullptr;
        main->didSelectReport(report);
        TemplatesViewController *shown = nullptr;
        logintest::runUntil(
            [&] {
                kit::NavigationController *navigation = mainNavigation();
                shown = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
                return (shown && shown->reportID() == reportID && !shown->templatesControllersArray().empty()) || harness.currentAlert();
            },
            20000);
        dispatch::runMainFor(100);
        harness.flush();
        return shown && shown->reportID() == reportID ? shown : nullptr;
    }
};

// Two reports in one session: the carousel of sites, where the photos and a tap on a side card are
// checked, and then the news. Leaving the first report in between brings the main screen back for
// the second selection.
TEST_F(EndToEndSiteCards, SiteCardsAndTheNews)
{
    signInOnline();
    openCustomers();
    leaveReport();
    TemplatesViewController *report = openReport(QStringLiteral("FO_SITE_CARDS"));
    ASSERT_TRUE(report) << qPrintable(harness.alertMessage());
    auto *flow = dynamic_cast<ZLCoverFlowViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->rowsArray().size(), 6);
    EXPECT_EQ(flow->actionsNames(), (QStringList{QStringLiteral("Request inspection"), QStringLiteral("Close site for the day")}));
    kit::Carousel *carousel = flow->ZLCoverFlow();
    ASSERT_TRUE(carousel);
    // The photos come from the publisher, with the user's token; the site without one and the
    // one whose address is no picture keep the placeholder.
    ASSERT_TRUE(logintest::runUntil([&] { return flow->imageDict()->count() >= 2; }, 15000));
    dispatch::runMainFor(200);
    harness.flush();
    auto *first = dynamic_cast<ZLContactsCoverFlowView *>(carousel->itemViewAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textLabel()->text(), QStringLiteral("Harbour Depot"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-cards-tablet")));
    const QRectF side = carousel->itemQuad(1).boundingRect();
    ASSERT_FALSE(side.isEmpty());
    // The neighbouring card is partly covered by the one in the centre, so its middle is no good
    // place for a tap. The point lies 12 pixels to the right of the centre card's edge, at half
    // the height of the neighbour.
    const QPoint inside(int(carousel->itemQuad(0).boundingRect().right()) + 12, int(side.center().y()));
    ASSERT_TRUE(harness.tapAt(carousel->mapToGlobal(inside)));
    // The index changes when the card becomes the current one; the second condition also waits
    // until its view is the live one, so the picture after it shows the settled carousel.
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return carousel->currentItemIndex() == 1 && carousel->isItemLive(1); }, 5000));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-cards-second-tablet")));

    leaveReport();
    TemplatesViewController *newsReport = openReport(QStringLiteral("FO_NEWS"));
    ASSERT_TRUE(newsReport) << qPrintable(harness.alertMessage());
    auto *news = dynamic_cast<NewsViewController *>(newsReport->templatesControllersArray().front().get());
    ASSERT_TRUE(news);
    EXPECT_EQ(news->rowsArray().size(), 6);
    int safety = 0;
    // Each comparison adds 0 or 1, which counts the articles with this icon. A row without a model
    // is skipped by the first half of the condition.
    for (const Ref<ZLDIRow> &row : news->rowsArray())
        safety += news->modelForRow(row) && news->modelForRow(row)->iconValue() == QLatin1String("e941");
    EXPECT_EQ(safety, 1) << "the category written in capitals finds its icon";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-news-tablet")));
}

} // namespace

namespace {

// The field agent's tasks as samples/publisher has them, with their actions.
class EndToEndTasks : public EndToEnd
{
protected:
    // The fixture's data has a simpler version of these files under the same names or none at all,
    // so each is removed before the sample's is put there. The outcomes are needed by the form of
    // the completing action.
    void prepareData() override
    {
        EndToEnd::prepareData();
        const QDir samples(publisher.sampleDataFolder());
        const QDir data(publisher.dataFolder());
        for (const QString &name : {QStringLiteral("reports/OPS_TASKS.json"), QStringLiteral("dataitems/DI_TASKS.json"),
                                    QStringLiteral("dataitems/DI_OUTCOMES.json")}) {
            QFile::remove(data.filePath(name));
            ASSERT_TRUE(QFile::copy(samples.filePath(name), data.filePath(name))) << qPrintable(name);
        }
    }
};

// The write-back without a form, followed from the sign-in to the publisher's record. At the end
// the recorded requests are searched for the action's address, and every hit is checked for its
// action and its parameters before the hits are counted.
TEST_F(EndToEndTasks, FieldAgent_AcknowledgesATask_AndThePublisherRecordsOneWriteBack)
{
    showLogin();
    signIn(logintest::kFieldAgent, logintest::kFieldAgentPassword);
    // The password is about to expire: sign in anyway.
    ASSERT_TRUE(logintest::runUntil([&] { return harness.currentAlert() != nullptr || onMainScreen(); }, 20000));
    // The notice about the password may or may not come before the main screen does. If it comes,
    // its "Login" goes on with the sign-in; otherwise there is nothing to answer.
    if (harness.currentAlert()) {
        ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Login")));
    }
    ASSERT_TRUE(logintest::runUntil([&] { return onMainScreen(); }, 20000)) << qPrintable(harness.alertMessage());
    // "My tasks" is the default report and opens by itself.
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            return (report && report->reportID() == QLatin1String("OPS_TASKS") && !report->templatesControllersArray().empty())
                   || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    // The wait above also ends on an alert, and then the report pointer need not be usable, so
    // this has to be ruled out before it is read.
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(150);
    harness.flush();
    auto *list = dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(list);
    ListActionTableViewCell *bar = nullptr;
    kit::TableView *table = list->listTableView();
    // Takes the first actions bar among the rows in view. If there is none, the last cast has left
    // the pointer null, which the assertion below reports.
    for (const kit::IndexPath &path : table->indexPathsForVisibleRows())
        if ((bar = dynamic_cast<ListActionTableViewCell *>(table->cellForRowAtIndexPath(path))))
            break;
    ASSERT_TRUE(bar) << "each task ends in an actions bar";
    EXPECT_TRUE(bar->actionNames().contains(QStringLiteral("Acknowledge")));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-my-tasks-actions-tablet")));
    // Beside the open detail the card has room for two actions; the rest are behind "•••".
    ActionsBarButton *more = bar->actionsBarView()->moreButton();
    ASSERT_TRUE(more);
    EXPECT_EQ(more->text(), QString(3, QChar(0x2022)));
    publisher.clearRecordedRequests();
    ASSERT_TRUE(harness.tap(more));
    harness.flush();
    ASSERT_TRUE(harness.currentAlert());
    EXPECT_TRUE(harness.alertActionTitles().contains(QStringLiteral("Acknowledge"))) << qPrintable(harness.alertActionTitles().join(", "));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-my-tasks-more-actions-tablet")));
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Acknowledge")));
    harness.flush();
    // Written back at once, without a form; the wait screen goes once the publisher accepted it.
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush();
            return !report->indicationViewController()->presentingViewController() || harness.currentAlert();
        },
        20000));
    dispatch::runMainFor(200);
    harness.flush();
    EXPECT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    int writeBacks = 0;
    for (const QJsonValue &entry : publisher.recordedRequests()) {
        const QJsonObject request = entry.toObject();
        // Requests to other addresses, such as those that refresh the report after the action, are
        // none of the write-backs.
        if (!request.value(QLatin1String("path")).toString().endsWith(QLatin1String("Action/ExecuteAction")))
            continue;
        ++writeBacks;
        // The action lies two levels deep in the body. A missing level gives an empty object in
        // Qt's JSON classes and no failure, so a body of another shape shows up as an empty
        // ActionID in the next check.
        const QJsonObject action = request.value(QLatin1String("json")).toObject().value(QLatin1String("WB_Data")).toObject()
                                       .value(QLatin1String("Action")).toObject();
        EXPECT_EQ(action.value(QLatin1String("ActionID")).toString(), QStringLiteral("A_ACKNOWLEDGE"));
        EXPECT_EQ(action.value(QLatin1String("parameters")).toArray().size(), 3) << "the login, location and device time";
    }
    // Counted after the loop, so zero is caught too; the checks inside would not have run in that
    // case.
    EXPECT_EQ(writeBacks, 1);
}


// The write-back with a form. After the submit the form has to close and the wait screen has to
// go, and the form may be destroyed in the process, so it is watched through a weak pointer from
// then on.
TEST_F(EndToEndTasks, FieldAgent_CompletesATaskThroughItsForm_TheOutcomeComesUpWithItsDefault)
{
    showLogin();
    signIn(logintest::kFieldAgent, logintest::kFieldAgentPassword);
    // The password is about to expire: sign in anyway, whenever the notice comes.
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            // The condition acts as well as asks: whenever the notice is up, on this round or a
            // later one, its "Login" is chosen. The wait ends when the main screen is there with
            // no alert over it.
            if (harness.currentAlert() && harness.alertActionTitles().contains(QStringLiteral("Login")))
                harness.triggerAlertAction(QStringLiteral("Login"));
            return onMainScreen() && !harness.currentAlert();
        },
        30000))
        << qPrintable(harness.alertMessage());
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            return (report && report->reportID() == QLatin1String("OPS_TASKS") && !report->templatesControllersArray().empty())
                   || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(150);
    harness.flush();
    auto *list = dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(list);
    ListActionTableViewCell *bar = nullptr;
    kit::TableView *table = list->listTableView();
    for (const kit::IndexPath &path : table->indexPathsForVisibleRows())
        if ((bar = dynamic_cast<ListActionTableViewCell *>(table->cellForRowAtIndexPath(path))))
            break;
    ASSERT_TRUE(bar);
    ActionsBarButton *complete = nullptr;
    // Looks among the buttons that have room on the bar. An action that is behind the overflow
    // button would not be found here.
    for (ActionsBarButton *button : bar->actionsBarView()->buttons())
        if (button->text() == QLatin1String("Complete task"))
            complete = button;
    ASSERT_TRUE(complete) << qPrintable(bar->actionNames().join(", "));
    ASSERT_TRUE(harness.tap(complete));
    ActionViewController *form = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush();
            auto *navigation = dynamic_cast<kit::NavigationController *>(harness.topViewController());
            // The form comes up inside a navigation controller of its own and is that controller's
            // first screen, so the top screen has to be unwrapped before the cast.
            form = navigation && !navigation->viewControllers().empty()
                       ? dynamic_cast<ActionViewController *>(navigation->viewControllers().front().get())
                       : nullptr;
            return form != nullptr || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    // The wait may have ended on an alert, in which case there is no form and the alert's text is
    // the useful message.
    ASSERT_TRUE(form) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(200);
    harness.flush();
    ASSERT_FALSE(form->parameters().isEmpty());
    EXPECT_EQ(form->parameters().front()->selectedValue(), QStringLiteral("Done")) << "the outcome's default";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-complete-task-form-tablet")));
    // The form belongs to the screens and goes with them. This reference allows asking later
    // whether it is still there, without delaying its end.
    std::weak_ptr<kit::ViewController> alive = form->shared_from_this();
    publisher.clearRecordedRequests();
    form->submitButtonPressed();
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush();
            auto shown = alive.lock();
            // A form that no longer exists, or whose navigation controller has left the screen,
            // counts as closed. The locked pointer lives for one round of the wait only, so it
            // does not keep the form from going.
            const bool open = shown && shown->navigationController() && shown->navigationController()->presentingViewController();
            return (!open && !report->indicationViewController()->presentingViewController()) || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    dispatch::runMainFor(200);
    harness.flush();
    EXPECT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    int writeBacks = 0;
    for (const QJsonValue &entry : publisher.recordedRequests()) {
        const QJsonObject request = entry.toObject();
        if (!request.value(QLatin1String("path")).toString().endsWith(QLatin1String("Action/ExecuteAction")))
            continue;
        ++writeBacks;
        const QJsonObject action = request.value(QLatin1String("json")).toObject().value(QLatin1String("WB_Data")).toObject()
                                       .value(QLatin1String("Action")).toObject();
        // The task has other actions too, so the count alone would not show that the right one was
        // sent.
        EXPECT_EQ(action.value(QLatin1String("ActionID")).toString(), QStringLiteral("A_COMPLETE"));
    }
    EXPECT_EQ(writeBacks, 1);
}

// "Tasks by site" of the operations application: the sites on the map; a site tapped opens its
// panel and shows its tasks (the tasks whose site is the site's name) in the grid, which sorts
// by a header tap.
class EndToEndSiteTasks : public EndToEndSiteCards
{
protected:
    void prepareData() override
    {
        // Calls the base of all the fixtures and not that of the site cards. From that class only
        // openReport() is wanted, so its reports, photos and news are not copied.
        EndToEnd::prepareData();
        ASSERT_TRUE(publisher.addSampleReports({QStringLiteral("FO_SITE_TASKS")}, QStringLiteral("OPS")));
        const QDir samples(publisher.sampleDataFolder());
        const QDir data(publisher.dataFolder());
        for (const QString &name : {QStringLiteral("dataitems/DI_FO_SITES.json"), QStringLiteral("dataitems/DI_TASKS.json")}) {
            QFile::remove(data.filePath(name));
            ASSERT_TRUE(QFile::copy(samples.filePath(name), data.filePath(name))) << qPrintable(name);
        }
    }
};

// The map page shows two data items at once: the sites as places and the tasks as a grid.
// Selecting a place has to narrow the grid to the tasks that name the site, fill the panel, and
// leave the grid sortable.
TEST_F(EndToEndSiteTasks, TasksBySite_ASiteShowsItsPanelAndItsTasks)
{
    signInOnline();
    openCustomers();
    leaveReport();
    // No geocoding service here: a position names itself.
    ZLLocationHandler::defaultHandler().setGeocoderForTesting(
        {}, [](const platform::location::Coordinate &coordinate, platform::location::Geocoder::Completion completion) {
            platform::location::Placemark placemark;
            placemark.coordinate = coordinate;
            // Answered on a later turn of the main queue, as a real service would, and not from
            // inside the request. The completion and the placemark are captured by value, because
            // the call that made them has returned by then.
            dispatch::Queue::main()->async([completion, placemark] { completion({placemark}, {}); });
        });
    const auto restore = qScopeGuard([] { ZLLocationHandler::defaultHandler().setGeocoderForTesting({}, {}); });
    TemplatesViewController *report = openReport(QStringLiteral("FO_SITE_TASKS"));
    ASSERT_TRUE(report) << qPrintable(harness.alertMessage());
    auto *page = dynamic_cast<ZLMapMasterViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(page);
    // The places are made from the sites after the page has opened, and their positions go through
    // the geocoder, so they are waited for.
    ASSERT_TRUE(logintest::runUntil([&] { return !page->places().empty(); }, 20000));
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-tasks-tablet")));

    // Ends as the place with the most rows. The first place is taken as a start, and a later one
    // replaces it only if it has more, so the first of equals stays.
    ZLMapTemplateViewController::PlaceRef site;
    for (const auto &place : page->places())
        if (!site || place->rows().size() > site->rows().size())
            site = place;
    ASSERT_TRUE(site && !site->rows().isEmpty());
    const Ref<ZLDICell> nameCell = site->rows().front()->DIcellForDIcolumnID(QStringLiteral("C1"));
    ASSERT_TRUE(nameCell);
    const QString name = nameCell->value();
    page->mapView()->selectAnnotation(site, true);
    harness.flush();
    // An empty grid would let the loop below pass without having compared anything.
    ASSERT_FALSE(page->gridRowsArray().isEmpty()) << qPrintable(name);
    for (const Ref<ZLDIRow> &task : page->gridRowsArray()) {
        const Ref<ZLDICell> cell = task->DIcellForDIcolumnID(QStringLiteral("C2"));
        ASSERT_TRUE(cell);
        // Compared in lower case, because the link between a site and its tasks does not depend on
        // how the name is written.
        EXPECT_EQ(cell->value().toLower(), name.toLower());
    }
    // Fewer rows than there are tasks in all: this shows that the selection really filtered, and
    // that the data does not just happen to have a single site.
    EXPECT_LT(page->gridRowsArray().size(), page->allGridRowsArray().size());
    EXPECT_EQ(page->subjectLabel()->text(), name);
    // The panel is shown by its opacity, so it exists beforehand too; 1 means fully visible.
    EXPECT_DOUBLE_EQ(kit::view::alpha(page->addressContainerView()), 1.0);
    // The first header of the first part of the grid, row -1 being the header row. Sorting is
    // tried with the selection still in force.
    ASSERT_TRUE(harness.tap(page->gridView()->cellForIndexPath({0, -1, 0})));
    harness.flush();
    EXPECT_EQ(page->sortedColumnID(), QStringLiteral("GC_FO_ST_TASK"));
    EXPECT_TRUE(page->isAscendingSort());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-tasks-selected-tablet")));
}

// "Site visits" with the start option "--parameters-form second": the second parameters form
// opens as a form sheet; the region South narrows the sites to City Office and Riverside Store, a
// site's contacts arrive from the publisher, "Visited from" opens in place, and the submit lands
// on the Visits list of that region. Cancel closes the form; without the option the parameter
// screen opens.
class EndToEndParametersForm : public EndToEnd
{
protected:
    void prepareData() override
    {
        EndToEnd::prepareData();
        ASSERT_TRUE(publisher.addSampleReports({kVisitsReport}, QStringLiteral("OPS")));
        // The report's parameters take their choices from these lists, the sites, contacts,
        // priorities and purposes among them. The spare parts and suppliers belong to the action
        // that logs a visit.
        for (const QString &name : {QStringLiteral("dataitems/DI_PRM_CONTACTS.json"), QStringLiteral("dataitems/DI_PRM_PRIORITIES.json"),
                                    QStringLiteral("dataitems/DI_PRM_PURPOSES.json"), QStringLiteral("dataitems/DI_PRM_SITES.json"),
                                    QStringLiteral("dataitems/DI_PRM_VISITS.json"), QStringLiteral("dataitems/DI_PRM_SPARE_PARTS.json"),
                                    QStringLiteral("dataitems/DI_PRM_SUPPLIERS.json")}) {
            QFile::remove(QDir(publisher.dataFolder()).filePath(name));
            ASSERT_TRUE(QFile::copy(QDir(publisher.sampleDataFolder()).filePath(name), QDir(publisher.dataFolder()).filePath(name)));
        }
    }
    // The opening flow outlives the test, so the option is put back for the tests that follow. It
    // runs after a failed test too, which a line at the end of the test would not.
    void TearDown() override
    {
        ReportOpeningFlow::shared().setUsesSecondParametersForm(false);
        EndToEnd::TearDown();
    }

    static inline const QString kVisitsReport = QStringLiteral("PRM_SITE_VISITS");

    // Looks at the top of each presented navigation controller, so the form is not found while a
    // further screen is pushed over it. A list picker presented above leaves it findable. Null
    // once it has closed, which the waits use as the sign that it has gone.
    ParametersFormViewController *parametersForm() const
    {
        for (kit::ViewController *controller : harness.presentedChain())
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(controller))
                if (auto *form = dynamic_cast<ParametersFormViewController *>(navigation->topViewController()))
                    return form;
        return nullptr;
    }

    // Opens the report from the main screen, as its tile does, and waits for its form.
    ParametersFormViewController *openVisits()
    {
        MainScreenViewController *main = mainScreen();
        const Ref<ZLReport> visits = ZLCoreData::reportWithID(kVisitsReport);
        // An expectation followed by a plain check, since gtest's fatal assertions can't be used
        // in a function that returns a value.
        EXPECT_TRUE(main && visits) << "the catalogue holds the site visits report";
        if (!main || !visits)
            return nullptr;
        main->didSelectReport(visits);
        EXPECT_TRUE(logintest::runUntil([&] { harness.flush(20); return parametersForm() || harness.currentAlert(); }, 20000))
            << qPrintable(harness.alertMessage());
        ParametersFormViewController *form = parametersForm();
        if (!form)
            return nullptr;
        // The form can be on screen before the report's parameters have been turned into its rows.
        // The contact is asked for because the tests use it, and modelForID() gives null until it
        // exists.
        EXPECT_TRUE(logintest::runUntil([&] { return form->modelForID(QStringLiteral("P_PRM_CONTACT")) != nullptr; }, 10000));
        harness.flush();
        return form;
    }

    // The row of a parameter, tapped as a finger would.
    void tapRowOf(ParametersFormViewController *form, const char *parameterID)
    {
        // The row is the parameter's place among the visible ones, not among all, so a parameter
        // that is hidden at the time gives -1 and fails here. The number has to be worked out for
        // each tap, because showing or hiding a parameter moves the rows after it.
        const ParameterViewModel::Ref model = form->modelForID(QLatin1String(parameterID));
        const int row = int(form->visibleParametersViewModels().indexOf(model));
        ASSERT_GE(row, 0);
        form->paramsTableView()->scrollToRow(kit::IndexPath::forRow(row, 0), kit::TableView::ScrollPosition::Middle, false);
        harness.flush();
        ASSERT_TRUE(harness.tap(form->paramsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0))));
        harness.flush();
    }

    // Chooses the value named `name` in the list picker that is up; a single choice closes it.
    void chooseInPicker(const QString &name)
    {
        // Expects the picker to be up already, so tapRowOf() has to come first.
        auto *picker = dynamic_cast<FormListPickerViewController *>(harness.topViewController());
        ASSERT_TRUE(picker) << "the list picker is up";
        int row = -1;
        // The picker's rows follow its filtered values, so the index found is the row to tap. If
        // the name occurred twice, the last one would be taken.
        for (int i = 0; i < picker->filteredValues().size(); ++i)
            if (picker->filteredValues().at(i).value == name)
                row = i;
        ASSERT_GE(row, 0) << qPrintable(name);
        ASSERT_TRUE(harness.tap(picker->valuesTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0))));
        // The pointer is only compared and not followed: the picker may be destroyed by the time
        // the top screen is another one.
        ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return harness.topViewController() != picker; }, 5000));
        harness.flush();
    }

    static QStringList valueNames(const ParameterViewModel::ValuesList &list)
    {
        QStringList names;
        // A list that has not come and a list without values both give no names. Where the
        // difference matters, the tests ask for the list itself before they compare names.
        for (const ParameterListValue &value : list.value_or(QList<ParameterListValue>()))
            names << value.itemName;
        return names;
    }
};

// Follows one choice of parameters from the form to the publisher. The sites are narrowed by the
// region, the contacts are fetched for the site, and the submit sends one report request with the
// region in it. The picker closes on a choice, so each tap on a row is followed by one selection.
TEST_F(EndToEndParametersForm, SiteVisits_SouthARiversideVisit_LandsOnTheVisitsList)
{
    // Has to come before the report is selected, as the screen for the parameters is decided when
    // it opens.
    ReportOpeningFlow::shared().setUsesSecondParametersForm(true);
    signInOnline();
    openCustomers();
    leaveReport();
    ParametersFormViewController *form = openVisits();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->navigationController()->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
    EXPECT_EQ(form->title(), QStringLiteral("Site visits"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-parameters-form-tablet")));

    tapRowOf(form, "P_PRM_REGION");
    chooseInPicker(QStringLiteral("South"));
    // Both models are held for the rest of the test. The contact's is asked repeatedly while its
    // list is on the way.
    const ParameterViewModel::Ref site = form->modelForID(QStringLiteral("P_PRM_SITE"));
    const ParameterViewModel::Ref contact = form->modelForID(QStringLiteral("P_PRM_CONTACT"));
    EXPECT_EQ(valueNames(site->valuesList()), (QStringList{QStringLiteral("City Office"), QStringLiteral("Riverside Store")}));

    // The lists fetched when the form opened are dropped from the record, so the request found
    // below was caused by choosing the site.
    publisher.clearRecordedRequests();
    tapRowOf(form, "P_PRM_SITE");
    chooseInPicker(QStringLiteral("Riverside Store"));
    // Choosing the site starts a request for the contacts. The end of the waiting and the presence
    // of a list are both asked for, since either could be true on its own at some moment.
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !contact->isWaiting() && contact->valuesList(); }, 15000));
    EXPECT_FALSE(contact->listError().hasError) << qPrintable(contact->listError().description);
    EXPECT_TRUE(valueNames(contact->valuesList()).contains(QStringLiteral("Anna Andersen")));
    bool askedForRiverside = false;
    for (const QJsonValue &entry : publisher.recordedRequests()) {
        const QJsonObject request = entry.toObject();
        // The request has to name the site as a whole: the parameter's name, the identifier
        // "RIVER" and the label. A list fetched without the site would hold the contact too,
        // perhaps, but would not pass here.
        if (request.value(QLatin1String("path")).toString().endsWith(QLatin1String("ParameterizedListParameter")))
            askedForRiverside = askedForRiverside
                || request.value(QLatin1String("json")).toObject().value(QLatin1String("Parameters")).toArray().contains(
                    QJsonObject{{"ParameterName", "Site"}, {"ValueID", "RIVER"}, {"ValueLabel", "Riverside Store"}});
    }
    EXPECT_TRUE(askedForRiverside);

    tapRowOf(form, "P_PRM_FROM");
    // A date is edited within the form, so no picker follows this tap, and the form stays the
    // screen to work with.
    EXPECT_TRUE(form->modelForID(QStringLiteral("P_PRM_FROM"))->isExpanded());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-parameters-form-date-open-tablet")));

    publisher.clearRecordedRequests();
    ASSERT_TRUE(harness.tap(*form->submitButton()));
    TemplatesViewController *report = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            // The report comes from behind the form, so both are asked for: the right report on
            // top of the main navigation, and the form gone.
            return (report && report->reportID() == kVisitsReport && !parametersForm()) || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(200);
    harness.flush();
    ASSERT_FALSE(report->templatesControllersArray().empty());
    EXPECT_TRUE(dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get())) << "the Visits list";
    int reportRequests = 0;
    for (const QJsonValue &entry : publisher.recordedRequests()) {
        const QJsonObject request = entry.toObject();
        if (!request.value(QLatin1String("path")).toString().endsWith(QLatin1String("ParameterizedReport")))
            continue;
        ++reportRequests;
        // Looks for the region among all the parameters by its identifier and value; the site and
        // the date are sent along and do not disturb the search.
        bool south = false;
        for (const QJsonValue &parameter : request.value(QLatin1String("json")).toObject().value(QLatin1String("Parameters")).toArray())
            south = south || (parameter.toObject().value(QLatin1String("ParameterID")).toString() == QLatin1String("P_PRM_REGION")
                              && parameter.toObject().value(QLatin1String("ValueID")).toString() == QLatin1String("South"));
        EXPECT_TRUE(south);
    }
    // One request in all: the submit must not load the report a second time when the form closes.
    EXPECT_EQ(reportRequests, 1);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-parameters-form-visits-tablet")));
}

// Goes from the parameters through the Visits list into an action whose parameter is itself a list
// of small forms. Each step waits for the screen it needs, and the same object must be back on top
// after each closing, which shows that the screens return to one another and are not made anew.
TEST_F(EndToEndParametersForm, SiteVisits_LogAVisit_PartsUsedComposedItemByItem_TheRowShowsThem)
{
    ReportOpeningFlow::shared().setUsesSecondParametersForm(true);
    signInOnline();
    openCustomers();
    leaveReport();
    ParametersFormViewController *parameters = openVisits();
    ASSERT_TRUE(parameters);
    tapRowOf(parameters, "P_PRM_REGION");
    chooseInPicker(QStringLiteral("North"));
    tapRowOf(parameters, "P_PRM_SITE");
    chooseInPicker(QStringLiteral("Harbour Depot"));
    ASSERT_TRUE(harness.tap(*parameters->submitButton()));
    TemplatesViewController *report = nullptr;
    ZLListViewController *list = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            kit::NavigationController *navigation = mainNavigation();
            report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
            // Set anew on every round, so it is null unless the report, its first tab and the
            // tab's kind are all as needed at that moment.
            list = report && report->reportID() == kVisitsReport && !report->templatesControllersArray().empty()
                       ? dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get())
                       : nullptr;
            return (list && !parametersForm()) || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_TRUE(list) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(200);
    harness.flush();

    // "Log visit" on the first visit's actions bar opens its form once the action's lists have come.
    ListActionTableViewCell *bar = nullptr;
    kit::TableView *table = list->listTableView();
    for (const kit::IndexPath &path : table->indexPathsForVisibleRows())
        if ((bar = dynamic_cast<ListActionTableViewCell *>(table->cellForRowAtIndexPath(path))))
            break;
    ASSERT_TRUE(bar);
    ActionsBarButton *log = nullptr;
    for (ActionsBarButton *button : bar->actionsBarView()->buttons())
        if (button->text() == QLatin1String("Log visit"))
            log = button;
    ASSERT_TRUE(log) << qPrintable(bar->actionNames().join(", "));
    ASSERT_TRUE(harness.tap(log));
    // The form, the item list and the item editor are each the first screen of a navigation
    // controller that is on top in its turn. This unwraps whichever it is, and gives null while
    // something else, such as an alert or a wait screen, is on top.
    auto topScreen = [&]() -> kit::ViewController * {
        auto *navigation = dynamic_cast<kit::NavigationController *>(harness.topViewController());
        return navigation && !navigation->viewControllers().empty() ? navigation->viewControllers().front().get() : nullptr;
    };
    ActionViewController *form = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush();
            form = dynamic_cast<ActionViewController *>(topScreen());
            return form != nullptr || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_TRUE(form) << qPrintable(harness.alertMessage());
    dispatch::runMainFor(200);
    harness.flush();
    // Found by identifier and not by a fixed place. The position found is used for the table's
    // section, for the parameter and for the row's text below.
    int parts = -1;
    for (int i = 0; i < form->parameters().size(); ++i)
        if (form->parameters()[i]->parameterID() == QLatin1String("AP_PRM_PARTS"))
            parts = i;
    ASSERT_GE(parts, 0);
    // The row may be below the visible part of the form, and a tap needs a cell that is on screen.
    form->tableView()->scrollToRow({parts, 0}, kit::TableView::ScrollPosition::Middle, false);
    harness.flush();
    ASSERT_TRUE(harness.tap(form->tableView()->cellForRowAtIndexPath({parts, 0})));
    ItemsCompositorViewController *compositor = nullptr;
    // The cast's result is assigned within the condition, so the wait ends as soon as the
    // compositor is on top and leaves its pointer behind.
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return (compositor = dynamic_cast<ItemsCompositorViewController *>(topScreen())); }, 20000));

    // One item: a drive belt from one of the depot's suppliers, the publisher's list for the item.
    publisher.clearRecordedRequests();
    ASSERT_TRUE(harness.tap(QStringLiteral("itemsCompositor.add")));
    ActionViewController *editor = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush();
            editor = dynamic_cast<ActionViewController *>(topScreen());
            // The editor is an ActionViewController like the form below it. Without the second
            // half the wait could take the form itself for the editor.
            return editor && editor->isDummyAction();
        },
        20000));
    Ref<ZLActionParameter> part, supplier;
    for (const Ref<ZLActionParameter> &p : editor->parameters()) {
        if (p->name() == QLatin1String("Part"))
            part = p;
        if (p->name() == QLatin1String("Supplier"))
            supplier = p;
    }
    // Both parameters are needed from here on; a name that is not found leaves its reference
    // empty.
    ASSERT_TRUE(part && supplier);
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !supplier->isWaiting(); }, 15000));
    EXPECT_FALSE(supplier->isError());
    // Exactly these two suppliers, in this order. The choice below goes by position, so a list of
    // another order would pick a different supplier.
    EXPECT_EQ(ZLParametersHelper::stringsArrayOfAllValuesOfActionParameter(supplier),
              (QStringList{QStringLiteral("Harbour Marine Supply"), QStringLiteral("Nordic Bearings AB")}));
    ZLParametersHelper::fillValuesForActionParameter(part, {1});
    // Position 1 is the second supplier, "Nordic Bearings AB". The values are set on the
    // parameters directly, without going through the pickers.
    ZLParametersHelper::fillValuesForActionParameter(supplier, {1});
    ASSERT_TRUE(editor->navigationItem().rightBarButtonItem());
    ASSERT_TRUE(harness.tap(*editor->navigationItem().rightBarButtonItem()));
    // The same compositor has to be on top again and must hold the new item; the editor's closing
    // alone would not show that the item was taken over.
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return topScreen() == compositor && compositor->itemsArray().size() == 1; }, 20000));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-items-compositor-tablet")));
    ASSERT_TRUE(harness.tap(QStringLiteral("itemsCompositor.done")));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return topScreen() == form; }, 20000));
    const QString value = form->parameters()[parts]->selectedValue();
    // The form's value may carry the supplier by name or by identifier, and either shows that the
    // choice came through.
    EXPECT_TRUE(value.contains(QStringLiteral("Nordic Bearings AB")) || value.contains(QStringLiteral("S2"))) << qPrintable(value);
    EXPECT_EQ(form->dataCellModelForIndex(parts)->subTitle(), QStringLiteral("1 Parts used")) << "the row counts the item just composed";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-log-visit-parts-tablet")));
}

// The option is a switch between two screens for the same report. The test goes through both
// positions in one run, which also shows that a cancelled form leaves nothing behind that would
// stop the report from being opened again.
TEST_F(EndToEndParametersForm, SiteVisits_CancelClosesTheForm_WithoutTheOptionTheParameterScreenOpens)
{
    ReportOpeningFlow::shared().setUsesSecondParametersForm(true);
    signInOnline();
    openCustomers();
    leaveReport();
    ParametersFormViewController *form = openVisits();
    ASSERT_TRUE(form);
    ASSERT_TRUE(harness.tap(*form->navigationItem().leftBarButtonItem()));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !parametersForm(); }, 5000));
    // With the form gone, the main navigation is the top screen, so no other sheet or alert was
    // left over it.
    EXPECT_EQ(harness.topViewController(), mainNavigation());

    ReportOpeningFlow::shared().setUsesSecondParametersForm(false);
    // openVisits() is of no use here, as it waits for the second form, and the parameter screen is
    // expected this time.
    mainScreen()->didSelectReport(ZLCoreData::reportWithID(kVisitsReport));
    ParametrizedScreenViewController *screen = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            // The parameter screen comes up in a presented navigation controller, so each one in
            // the chain is asked for its top screen.
            for (kit::ViewController *controller : harness.presentedChain())
                if (auto *navigation = dynamic_cast<kit::NavigationController *>(controller))
                    if (auto *found = dynamic_cast<ParametrizedScreenViewController *>(navigation->topViewController()))
                        screen = found;
            return screen || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    EXPECT_TRUE(screen);
    EXPECT_FALSE(parametersForm());
}

} // namespace

namespace {

// The server list end to end against two sample publishers: the fixture's organization is the
// built-in entry (the address given at start), samples/publisher-north ("Zenlark North Region")
// runs beside it. A person opens the list from the login screen, adds the north publisher and its
// authentication server, which the list chooses as they come, signs in there and finds the north
// catalogue; at the next start, given the first publisher's address again, the north one stays
// chosen and the next sign-in goes there too.
class EndToEndServerChoice : public EndToEnd
{
protected:
    // The north publisher is started first, so its addresses are known before the app runs. The
    // launch addresses are applied after the base class has launched the app, in the same order as
    // restart() does it.
    void SetUp() override
    {
        QString error;
        // The reason for a failed start is passed on to the test's output, since nothing below
        // could run without the second publisher.
        ASSERT_TRUE(north.start(&error)) << error.toStdString();
        EndToEnd::SetUp();
        registerSettingsInterfaceFiles();
        // As a start under scripts/run: the first publisher's address is the built-in entry.
        applyLaunchAddresses(publisherAddress(), publisher.tokenUrl().toString());
    }

    void TearDown() override
    {
        EndToEnd::TearDown();
        // The launch addresses are the process's: the next test starts without them.
        SkinUrls::setLaunchAddresses(QString(), QString());
    }

    // Finds a screen of the given kind that is the first of a presented navigation controller.
    // Used as a wait's condition in both directions: until it is there, and until it has gone.
    template <class Controller>
    Controller *shownInNavigation() const
    {
        for (kit::ViewController *controller : harness.presentedChain())
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(controller))
                if (!navigation->viewControllers().empty())
                    if (auto *found = dynamic_cast<Controller *>(navigation->viewControllers().front().get()))
                        return found;
        return nullptr;
    }

    ServerViewController *serverList() const { return shownInNavigation<ServerViewController>(); }
    ServerEditViewController *serverForm() const { return shownInNavigation<ServerEditViewController>(); }

    // Works from the login screen, as the button belongs to it. A failure in here returns to the
    // caller, which asserts on serverList() before using it.
    void openServerList()
    {
        ASSERT_TRUE(screen->serverButton()->isVisible());
        ASSERT_TRUE(harness.tap(screen->serverButton()));
        harness.flush();
        ASSERT_TRUE(logintest::runUntil([&] { return serverList() != nullptr; }, 3000));
    }

    // Taps a section's add row, fills the form as a person would and taps Done; the form has
    // gone once this returns.
    void addServer(int section, const QString &label, const QString &address, bool withClient)
    {
        ServerViewController *list = serverList();
        ASSERT_TRUE(list);
        kit::TableView *table = list->urlsTableView();
        // The add row is the last of its section. With the built-in entry alone there are two
        // rows, so it is row 1; after an entry has been added it moves to row 2, which is why the
        // number is asked for each time.
        ASSERT_TRUE(harness.tap(table->cellForRowAtIndexPath({section, table->numberOfRowsInSection(section) - 1})));
        ASSERT_TRUE(logintest::runUntil([&] { return serverForm() != nullptr; }, 3000));
        harness.flush();
        ServerEditViewController *form = serverForm();
        ASSERT_TRUE(harness.type(form->nameTextField(), label));
        ASSERT_TRUE(harness.type(form->urlTextField(), address));
        // Only an authentication server needs a client's identifier and secret; the publishers'
        // section is filled in without them.
        if (withClient) {
            ASSERT_TRUE(harness.type(form->clientIDTextField(), servertest::kClientID));
            ASSERT_TRUE(harness.type(form->clientSecretTextField(), servertest::kClientSecret));
        }
        const kit::Ref<kit::BarButtonItem> done = form->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(done);
        ASSERT_TRUE(harness.tap(*done));
        // The form closes when the entry is accepted. If it is refused, the form stays, the wait
        // fails, and the alert's text tells why.
        ASSERT_TRUE(logintest::runUntil([&] { return serverForm() == nullptr; }, 3000)) << qPrintable(harness.alertMessage());
        harness.flush();
    }

    // The app's next start: a new delegate launches over the same store, given the first
    // publisher's address as scripts/run gives it.
    void restart()
    {
        // The old run's screens are let go before its services and its delegate, and an empty root
        // takes their place. No screen of the old run is then left to refer to what is destroyed
        // next.
        screen.reset();
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        platform::app::Application::shared().reset();
        ShellServices::shared().reset();
        delegate.reset();
        PushNotifHandler::resetForTesting();
        ZLQuickActionsManager::defaultManager().resetForTesting();
        registerReportOpening();
        delegate = std::make_shared<AppDelegate>();
        platform::app::Application::shared().setDelegate(delegate);
        ASSERT_TRUE(platform::app::Application::shared().launch({}));
        // Makes the registrations for the login and the settings again, then passes the first
        // publisher's address as at the first start. The test depends on that last step: the
        // address has to be given again for the kept choice to be able to win over it.
        registerLoginScreens();
        registerSettingsInterfaceFiles();
        applyLaunchAddresses(publisherAddress(), publisher.tokenUrl().toString());
        harness.flush();
    }

    int tokenRequests(tests::PublisherProcess &server)
    {
        int count = 0;
        // Each comparison counts as 0 or 1. The beginning of the path is compared, so an address
        // with something after "/token" is counted too.
        for (const QJsonValue &request : server.recordedRequests())
            count += request.toObject().value(QLatin1String("path")).toString().startsWith(QLatin1String("/token"));
        return count;
    }

    // The base address ends in a slash, which is taken off here because the server list keeps
    // addresses without one. The store's organization address has it, so comparisons with that add
    // it again.
    QString northAddress() const { return north.baseUrl().toString().chopped(1); }

    // Made with each test's fixture but not started: SetUp() does that, where a failure can be
    // reported with its reason.
    tests::PublisherProcess north{tests::sourcePath(QStringLiteral("samples/publisher-north"))};
};

// The choice is checked in three places, which all have to agree: the list's selection, the
// address in the store, and where the sign-in really goes. The restart in the middle then asks the
// same questions of a new run over the same store.
TEST_F(EndToEndServerChoice, AddTheNorthPublisher_ChooseIt_SignIn_Restart_StillChosen)
{
    showLogin();
    openServerList();
    ServerViewController *list = serverList();
    ASSERT_TRUE(list);
    // The built-in publisher and authentication server, each with its add row.
    EXPECT_EQ(list->urlsTableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(list->selectedUrl(), publisherAddress());

    addServer(0, QStringLiteral("North"), northAddress(), false);
    addServer(1, QStringLiteral("North sign-in"), north.tokenUrl().toString(), true);
    // Asked for again, as two forms have been opened and closed over the list since.
    list = serverList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->allUrls(), (QStringList{publisherAddress(), northAddress()}));
    EXPECT_EQ(list->selectedUrl(), northAddress()) << "a new entry is chosen as it comes";
    EXPECT_EQ(list->gatewaySelectedUrl(), north.tokenUrl().toString());
    // The new entry has to reach the store as well as the list, because the store is what the
    // sign-in goes by.
    EXPECT_EQ(ZLCoreData::organizationUrl(), northAddress() + QLatin1Char('/'));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-server-list-north-chosen")));

    // A tap on the built-in row and back on the north one: the tap writes the choice.
    ASSERT_TRUE(harness.tap(list->urlsTableView()->cellForRowAtIndexPath({0, 0})));
    harness.flush();
    // Going to the built-in entry and back proves that a tap writes the choice. Tapping the north
    // row alone would show nothing, as it was chosen already.
    EXPECT_EQ(ZLCoreData::organizationUrl(), publisherAddress() + QLatin1Char('/'));
    ASSERT_TRUE(harness.tap(list->urlsTableView()->cellForRowAtIndexPath({0, 1})));
    harness.flush();
    EXPECT_EQ(ZLCoreData::organizationUrl(), northAddress() + QLatin1Char('/'));

    const kit::Ref<kit::BarButtonItem> close = list->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(close);
    ASSERT_TRUE(harness.tap(*close));
    ASSERT_TRUE(logintest::runUntil([&] { return serverList() == nullptr; }, 3000));
    harness.flush();

    // Counted before the sign-in, so that the check afterwards is about this sign-in and not about
    // the publisher's earlier requests.
    const int firstPublisherTokens = tokenRequests(publisher);
    signIn(logintest::kDemoUser, logintest::kDemoPassword);
    ASSERT_TRUE(logintest::runUntil([&] { return onMainScreen(); }, 20000)) << qPrintable(harness.alertMessage());
    harness.flush();
    EXPECT_TRUE(ZLCoreData::reportWithID(QStringLiteral("NORTH_CUSTOMERS"))) << "the north catalogue";
    // The first publisher's report must be absent, or the north catalogue could have been added to
    // an old one instead of loaded in its place.
    EXPECT_FALSE(ZLCoreData::reportWithID(kCustomersReport)) << "not the first publisher's";
    EXPECT_GE(tokenRequests(north), 1);
    EXPECT_EQ(tokenRequests(publisher), firstPublisherTokens) << "the first publisher's authentication server is not asked";

    restart();
    // The new run got the first publisher's address and still has the north one. The
    // authentication server is checked too, since the two are chosen separately.
    EXPECT_EQ(ZLCoreData::organizationUrl(), northAddress() + QLatin1Char('/')) << "the address given at start does not override the choice";
    EXPECT_EQ(SkinManager::defaultManager().urls().gatewaySelectedUrl(), north.tokenUrl().toString());
    showLogin();
    openServerList();
    list = serverList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->selectedUrl(), northAddress());
    EXPECT_EQ(list->allUrls(), (QStringList{publisherAddress(), northAddress()}));
    // The label typed in the first run has to come back with the address.
    EXPECT_EQ(list->allNamesDict().value(northAddress()), QStringLiteral("North"));
    const kit::Ref<kit::BarButtonItem> closeAgain = list->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(closeAgain);
    ASSERT_TRUE(harness.tap(*closeAgain));
    ASSERT_TRUE(logintest::runUntil([&] { return serverList() == nullptr; }, 3000));
    harness.flush();

    // The demo user exists at both publishers, so entering the main screen would not tell them
    // apart. The growing number of token requests at the north one does.
    const int northTokens = tokenRequests(north);
    signIn(logintest::kDemoUser, logintest::kDemoPassword);
    ASSERT_TRUE(logintest::runUntil([&] { return onMainScreen(); }, 20000)) << qPrintable(harness.alertMessage());
    harness.flush();
    EXPECT_GT(tokenRequests(north), northTokens) << "the sign-in after the start goes to the north one";
    EXPECT_TRUE(ZLCoreData::reportWithID(QStringLiteral("NORTH_CUSTOMERS")));
}

} // namespace

namespace {

// The activity center end to end: the field agent's actions kept while the publisher is away,
// kept across a restart of the app over the same data folder, and resent by the user once the
// publisher is back on the same port. The publisher lists what it accepted across its restarts.
class EndToEndActivityCenter : public EndToEndTasks
{
protected:
    void SetUp() override
    {
        EndToEndTasks::SetUp();
        // The acceptance of a sent action is learnt by polling, and these tests wait for that many
        // times over, so the interval is kept short.
        ServerManager::defaultManager().setPollingIntervalForTesting(0.05);
    }

    void TearDown() override
    {
        // Requests that the publisher still holds are let go first, so that none is left
        // unanswered while the base class takes things down. That matters when a test stops early,
        // before its own release.
        publisher.releaseHeld();
        ServerManager::defaultManager().setPollingIntervalForTesting(0);
        EndToEndTasks::TearDown();
    }

    // Signs the field agent in (online or offline) and waits for "My tasks", which opens by itself
    // (when asked to).
    TemplatesViewController *signInToTasks(bool waitForTasks = true)
    {
        // Both ways to the main screen are covered: coming back as the last user without a form,
        // or filling the form in. The expiry notice can come with either and is answered inside
        // the wait.
        showLogin();
        // The last user who stayed signed in comes back without the form (offline too).
        logintest::runUntil([&] { harness.flush(20); return onMainScreen() || formIsBack(); }, 10000);
        if (!onMainScreen())
            signIn(logintest::kFieldAgent, logintest::kFieldAgentPassword);
        EXPECT_TRUE(logintest::runUntil(
            [&] {
                if (harness.currentAlert() && harness.alertActionTitles().contains(QStringLiteral("Login")))
                    harness.triggerAlertAction(QStringLiteral("Login"));
                return onMainScreen() && !harness.currentAlert();
            },
            30000))
            << qPrintable(harness.alertMessage());
        // For a caller that needs the main screen alone. Null is no failure in this case.
        if (!waitForTasks)
            return nullptr;
        TemplatesViewController *report = nullptr;
        logintest::runUntil(
            [&] {
                kit::NavigationController *navigation = mainNavigation();
                report = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
                return (report && report->reportID() == QLatin1String("OPS_TASKS") && !report->templatesControllersArray().empty())
                       || harness.currentAlert();
            },
            20000);
        dispatch::runMainFor(150);
        harness.flush();
        // Checked once more, because the wait may have ended on an alert or by time, with some
        // other report on top.
        return report && report->reportID() == QLatin1String("OPS_TASKS") ? report : nullptr;
    }

    // The actions bar of the `n`th task shown.
    ListActionTableViewCell *taskBar(TemplatesViewController *report, int n)
    {
        // Null for a missing report is passed through, so callers need one assertion only.
        auto *list = report ? dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get()) : nullptr;
        if (!list)
            return nullptr;
        kit::TableView *table = list->listTableView();
        // Counts the bars and not the rows, as a task takes several rows and ends in one bar. With
        // n = 1 the first bar brings n to 0 and is passed over, and the second is returned. Only
        // tasks whose bar is in view can be reached.
        for (const kit::IndexPath &path : table->indexPathsForVisibleRows())
            if (auto *bar = dynamic_cast<ListActionTableViewCell *>(table->cellForRowAtIndexPath(path)))
                if (n-- == 0)
                    return bar;
        return nullptr;
    }

    // Waits for the notice that an action was kept and takes it away, so that the next tap reaches
    // the screen below. The text is compared first: another alert, such as an error, would
    // otherwise be dismissed unnoticed.
    void dismissWaitingNotice()
    {
        ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return harness.currentAlert() != nullptr; }, 20000));
        EXPECT_EQ(harness.alertMessage(), QStringLiteral("Your action is waiting on activity center")) << qPrintable(harness.alertTitle());
        ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
        harness.flush();
    }

    // While the publisher is away: the first task completed through its form, the second
    // acknowledged from its bar. Both are kept as waiting; the bulb is lit.
    void keepTwoActionsOffline(TemplatesViewController *report)
    {
        // Leaves a fixed state that the tests rely on: the completion first, the acknowledgement
        // second, the publisher stopped, the main screen on show, and keptBodies filled in that
        // order.
        ListActionTableViewCell *bar = taskBar(report, 0);
        ASSERT_TRUE(bar);
        ActionsBarButton *complete = nullptr;
        for (ActionsBarButton *button : bar->actionsBarView()->buttons())
            if (button->text() == QLatin1String("Complete task"))
                complete = button;
        ASSERT_TRUE(complete);
        ASSERT_TRUE(harness.tap(complete));
        ActionViewController *form = nullptr;
        ASSERT_TRUE(logintest::runUntil(
            [&] {
                harness.flush();
                auto *navigation = dynamic_cast<kit::NavigationController *>(harness.topViewController());
                form = navigation && !navigation->viewControllers().empty()
                           ? dynamic_cast<ActionViewController *>(navigation->viewControllers().front().get())
                           : nullptr;
                return form != nullptr || harness.currentAlert();
            },
            20000))
            << qPrintable(harness.alertMessage());
        ASSERT_TRUE(form);
        dispatch::runMainFor(200);
        harness.flush();

        // Stopped after the form is up and not before, since the form's lists come from the
        // publisher. The submit is then the first request that finds nobody there.
        publisher.stop();
        form->submitButtonPressed();
        dismissWaitingNotice();
        // The form has to be gone altogether before the second task's bar is tapped, or the tap
        // would land on the form.
        ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return !report->presentedViewController(); }, 10000));

        ListActionTableViewCell *second = taskBar(report, 1);
        ASSERT_TRUE(second);
        // Acknowledge has no button of its own beside the open detail, so it is chosen from the
        // overflow alert.
        ASSERT_TRUE(harness.tap(second->actionsBarView()->moreButton()));
        harness.flush();
        ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Acknowledge")));
        dismissWaitingNotice();

        const auto waiting = ZLActionsDispatchCenter::defaultCenter().dispatchPendingActions();
        ASSERT_EQ(waiting.size(), 2);
        EXPECT_EQ(waiting.at(0)->actionID(), QStringLiteral("A_COMPLETE"));
        EXPECT_EQ(waiting.at(1)->actionID(), QStringLiteral("A_ACKNOWLEDGE"));
        // What was stored is remembered here, to be compared later with what the publisher
        // accepted. A body that was built again at the resend, with another time for example,
        // would differ.
        for (const auto &record : waiting)
            keptBodies.append(QJsonObject::fromVariantMap(record->actionDodyDict()));
        leaveReport();
        ASSERT_TRUE(mainScreen());
        EXPECT_TRUE(mainScreen()->pendingActionsBarButton()->isEnabled()) << "the bulb is lit";
    }

    // The app ends and starts again over the same data folder, through its real start-up.
    void relaunch()
    {
        // The app is told of its end first, as the system would do, so that it can write what it
        // keeps. After that come the screens, the application, the services and the delegate.
        delegate->willTerminate();
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        platform::app::Application::shared().reset();
        ShellServices::shared().reset();
        delegate.reset();
        PushNotifHandler::resetForTesting();
        ZLQuickActionsManager::defaultManager().resetForTesting();
        delegate = std::make_shared<AppDelegate>();
        platform::app::Application::shared().setDelegate(delegate);
        // The same data folder is still in place, so what this start finds is what the run before
        // has stored.
        ASSERT_TRUE(platform::app::Application::shared().launch({}));
        harness.flush();
    }

    // The activity center opened with the bulb of the main screen.
    ActionsDispatchViewController *openCentreWithTheBulb()
    {
        // The bulb is on the main screen, so an open report is left first. Null if the bulb is
        // off, which the tests use to show that kept actions were found again.
        leaveReport();
        MainScreenViewController *main = mainScreen();
        if (!main || !main->pendingActionsBarButton()->isEnabled())
            return nullptr;
        harness.flush();
        if (!harness.tap(*main->pendingActionsBarButton()))
            return nullptr;
        harness.flush();
        // The centre is a tab bar controller with a navigation controller in each tab; the log of
        // actions is the screen on top in the first one.
        auto *tabs = dynamic_cast<kit::TabBarController *>(main->presentedViewController());
        auto *navigation = tabs ? dynamic_cast<kit::NavigationController *>(tabs->viewControllers().front().get()) : nullptr;
        return navigation ? dynamic_cast<ActionsDispatchViewController *>(navigation->topViewController()) : nullptr;
    }

    // The gateway's sign-in prompt, once the publisher forgot the tokens of before its restart.
    void answerTheSessionPrompt()
    {
        // The prompt may come up in a window of its own, which the chain of the main window would
        // not include. All visible windows are therefore walked through, each from its root
        // upwards.
        UserCredsInputViewController *prompt = nullptr;
        logintest::runUntil(
            [&] {
                harness.flush(20);
                prompt = nullptr;
                for (kit::Window *window : kit::Screen::main().windows())
                    if (window && !window->isHidden() && window->rootViewController())
                        for (kit::ViewController *top = window->rootViewController().get(); top; top = top->presentedViewController())
                            if (auto *found = dynamic_cast<UserCredsInputViewController *>(top))
                                prompt = found;
                // Fades in, and a tap during that time could be lost, so it counts as ready when
                // it is fully opaque.
                return prompt && prompt->containerView() && kit::view::alpha(prompt->containerView()) == 1.0;
            },
            5000);
        // No prompt is no failure: it comes when the publisher turns the old token down. If one
        // was needed and did not come, the caller's wait for the resend fails instead.
        if (!prompt)
            return;
        // Emptied first, so that the typed password does not end up behind something already in
        // the field.
        prompt->passwordTextBox()->clear();
        ASSERT_TRUE(harness.type(prompt->passwordTextBox(), logintest::kFieldAgentPassword));
        ASSERT_TRUE(harness.tap(prompt->loginButton()));
        harness.flush();
    }

    // Lets the app work a little before it looks, so it can be the condition of a wait by itself.
    // It is also true before a resend has begun, which is why the tests pair it with the length of
    // the list or the number of requests.
    bool noneInProgress()
    {
        harness.flush(20);
        return ZLActionsDispatchCenter::defaultCenter().dispatchActionsWithStatuses({DispatchStatus::inProgress}).isEmpty();
    }

    // The accepted write-backs' bodies, the client's envelope aside.
    QList<QJsonObject> acceptedBodies()
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue &entry : publisher.acceptedWriteBacks()) {
            // The operating system and the device are added around the action when it is sent and
            // are not in the stored body. Taken away here, both sides can be compared as whole
            // objects.
            QJsonObject body = entry.toObject().value(QLatin1String("Body")).toObject();
            body.remove(QStringLiteral("OS"));
            body.remove(QStringLiteral("Device"));
            bodies.append(body);
        }
        return bodies;
    }

    int executeRequests()
    {
        // Counts what was asked, whether or not it was accepted; acceptedBodies() gives what was
        // accepted. The difference between the two shows a refused or held request.
        int count = 0;
        for (const QJsonValue &entry : publisher.recordedRequests())
            count += entry.toObject().value(QLatin1String("path")).toString().endsWith(QLatin1String("Action/ExecuteAction")) ? 1 : 0;
        return count;
    }

    // The bodies as they were stored, the completion at 0 and the acknowledgement at 1. Starts
    // empty for each test, as gtest makes a new fixture every time.
    QList<QJsonObject> keptBodies;
};

// The whole life of a kept action: stored while the publisher is away, found again by a new run,
// and sent when the user says so, first one by itself and then the rest. The comparison with the
// bodies remembered at the start shows that nothing was lost, changed or sent twice.
TEST_F(EndToEndActivityCenter, KeptOffline_AcrossARestart_ResentOneThenAll_EachReceivedOnce)
{
    TemplatesViewController *report = signInToTasks();
    ASSERT_TRUE(report) << qPrintable(harness.alertMessage());
    ASSERT_NO_FATAL_FAILURE(keepTwoActionsOffline(report));

    ASSERT_NO_FATAL_FAILURE(relaunch());
    // The publisher is still stopped, so the sign-in is an offline one. The tasks report is not
    // waited for, because the centre is opened from the main screen.
    signInToTasks(false);
    ASSERT_TRUE(onMainScreen()) << "offline, from the store: " << qPrintable(harness.alertMessage());
    EXPECT_TRUE(harness.log().contains(QStringLiteral("entering the main screen offline")));
    ActionsDispatchViewController *log = openCentreWithTheBulb();
    ASSERT_TRUE(log) << "the bulb is lit after the restart";
    ASSERT_EQ(log->dispatchesDataSource().size(), 2);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-activity-center-kept-tablet")));

    // Restarted with the centre already open. The publisher no longer knows the token of before,
    // so the first resend brings up the sign-in prompt.
    ASSERT_TRUE(publisher.restart());
    // Asks the table each time, because a resend changes the list and a cell kept from before
    // could be showing another action.
    auto row = [&](int index) {
        return dynamic_cast<ActionDispatchTableViewCell *>(log->actionsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(index, 0)));
    };
    ASSERT_TRUE(row(0));
    ASSERT_TRUE(harness.tap(row(0)->reSubmitButton()));
    ASSERT_NO_FATAL_FAILURE(answerTheSessionPrompt());
    // One entry left and nothing in progress: the first half alone would be true before the resend
    // starts, and the second could hold while a request is still running.
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && log->dispatchesDataSource().size() == 1; }, 30000))
        << qPrintable(harness.alertMessage());
    EXPECT_EQ(log->dispatchesDataSource().front()->actionID(), QStringLiteral("A_ACKNOWLEDGE"));

    log->resendAll();
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && log->dispatchesDataSource().isEmpty(); }, 30000))
        << qPrintable(harness.alertMessage());
    EXPECT_TRUE(ZLActionsDispatchCenter::defaultCenter().openDispatchActions().isEmpty()) << "the records are gone";
    // The order is compared too: the completion was resent first and the acknowledgement after it,
    // which is the order in which they were kept.
    EXPECT_EQ(acceptedBodies(), keptBodies) << "each kept action once, with the body as built";

    // The publisher's "Action completed" notice shows over the centre; it goes first.
    while (harness.currentAlert()) {
        // There can be more than one notice, as each action may bring its own. Every round has to
        // dismiss one or stop the test, so the loop can't run on with the same alert.
        EXPECT_EQ(harness.alertTitle(), QStringLiteral("Action completed"));
        ASSERT_TRUE(harness.triggerAlertAction(harness.alertActionTitles().value(0)));
        harness.flush();
    }
    ASSERT_TRUE(harness.tap(*log->doneBarButton()));
    harness.flush();
    ASSERT_TRUE(mainScreen());
    EXPECT_FALSE(mainScreen()->presentedViewController());
    // Nothing is kept any more, so the bulb has to be off again. It was lit when the actions were
    // stored, which keepTwoActionsOffline() has checked.
    EXPECT_FALSE(mainScreen()->pendingActionsBarButton()->isEnabled()) << "the bulb is off";
}

// A refusal must not lose the action: it stays in the list as failed, can be sent again from the
// same row, and is accepted once in the end. The app is not restarted here, only the publisher.
TEST_F(EndToEndActivityCenter, AResendRefusedOnce_StaysListedAsFailed_AndGoesOnTheNextTry)
{
    TemplatesViewController *report = signInToTasks();
    ASSERT_TRUE(report) << qPrintable(harness.alertMessage());
    ASSERT_NO_FATAL_FAILURE(keepTwoActionsOffline(report));
    ASSERT_TRUE(publisher.restart());
    ActionsDispatchViewController *log = openCentreWithTheBulb();
    ASSERT_TRUE(log);
    auto row = [&](int index) {
        return dynamic_cast<ActionDispatchTableViewCell *>(log->actionsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(index, 0)));
    };
    // The acknowledgement first, which renews the session the restart ended.
    ASSERT_TRUE(harness.tap(row(1)->reSubmitButton()));
    // Renewing the session with this resend keeps the prompt out of the next one, so the number of
    // requests counted there is not mixed up with it.
    ASSERT_NO_FATAL_FAILURE(answerTheSessionPrompt());
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && log->dispatchesDataSource().size() == 1; }, 30000))
        << qPrintable(harness.alertMessage());

    // The fault is used up by one request. The resend that follows meets it, and the try after
    // that gets through without anything being reset.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "error"}, {"httpStatus", 500}}));
    publisher.clearRecordedRequests();
    ASSERT_TRUE(harness.tap(row(0)->reSubmitButton()));
    // Nothing in progress is already true at the moment of the tap. The recorded request shows
    // that the resend went out, and only then does the first half mean that it is over.
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && executeRequests() >= 1; }, 30000));
    harness.flush();
    ASSERT_EQ(log->dispatchesDataSource().size(), 1) << "refused, it stays listed";
    ASSERT_TRUE(row(0));
    EXPECT_EQ(row(0)->statusLabel()->text(), QStringLiteral("Failed"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-activity-center-failed-tablet")));
    ASSERT_TRUE(harness.tap(row(0)->reSubmitButton()));
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && log->dispatchesDataSource().isEmpty(); }, 30000))
        << qPrintable(harness.alertMessage());
    // One request refused and one accepted make two. The record was cleared after the
    // acknowledgement, which is why that one is not counted.
    EXPECT_EQ(executeRequests(), 2) << "sent once more";
    // The acknowledgement went first here, so the order is the reverse of the one in which the
    // actions were kept.
    EXPECT_EQ(acceptedBodies(), (QList<QJsonObject>{keptBodies.at(1), keptBodies.at(0)})) << "each accepted once";
}

// The app ends with a request on its way, so the next run can't know whether the publisher
// received it. It must not send the action again on its own, as this could carry it out twice; it
// shows it as failed instead. Holding the request at the publisher is what makes this moment last
// long enough to restart in.
TEST_F(EndToEndActivityCenter, TheAppEndsWhileAResendIsHeld_AfterTheNextStartNothingIsSentByItself)
{
    TemplatesViewController *report = signInToTasks();
    ASSERT_TRUE(report) << qPrintable(harness.alertMessage());
    ASSERT_NO_FATAL_FAILURE(keepTwoActionsOffline(report));
    ASSERT_TRUE(publisher.restart());
    ActionsDispatchViewController *log = openCentreWithTheBulb();
    ASSERT_TRUE(log);
    // A first resend renews the session, so that the one held next needs no prompt.
    log->resendAll();
    ASSERT_NO_FATAL_FAILURE(answerTheSessionPrompt());
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && log->dispatchesDataSource().isEmpty(); }, 30000));
    // The two kept actions have been accepted by now. What happens later is measured from this
    // number.
    const int accepted = int(publisher.acceptedWriteBacks().size());

    // Kept again while away, then resent with the publisher holding the request.
    ASSERT_TRUE(ZLActionsDispatchCenter::defaultCenter().createDispatchAction(
                    QStringLiteral("A_COMPLETE"), keptBodies.front().toVariantMap(), {}, QStringLiteral("-77"), DispatchStatus::waiting)
                    .code() == 0);
    // The record was put into the centre directly and not by way of the screen, so the list has to
    // be told to read it.
    log->reloadData();
    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "hold"}}));
    publisher.clearRecordedRequests();
    log->resendAll();
    // The request has reached the publisher and is held there unanswered. Ending the app before
    // this point could mean that nothing had been sent yet.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    // The stored record says in progress, which is the state the next start will find and has to
    // deal with.
    EXPECT_FALSE(noneInProgress());

    ASSERT_NO_FATAL_FAILURE(relaunch());
    const auto records = ZLActionsDispatchCenter::defaultCenter().openDispatchActions();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.front()->status(), int(DispatchStatus::failed)) << "shown as failed, for the user to decide";
    // Gives a second request 500 ms to arrive. Staying at one means that the new run has sent
    // nothing.
    EXPECT_EQ(publisher.waitForHeld(2, 500), 1) << "nothing more is sent by itself";
    // What the ended run had sent arrives only now, and is the one write-back it was.
    publisher.releaseHeld();
    dispatch::runMainFor(500);
    // Still a single request after the held one was let go, so its late acceptance did not set off
    // another.
    EXPECT_EQ(executeRequests(), 1);
    // Exactly one more than before: the action was carried out once, although the app that sent it
    // had ended and the new run lists it as failed.
    EXPECT_EQ(int(publisher.acceptedWriteBacks().size()), accepted + 1);
}

} // namespace
