#pragma once

// The customers list of the sample publisher end to end: the app's start-up runs, the demo user
// signs in through the login screen, the customers report comes from the publisher on loopback
// and lands in the store, the report screen shows the list, its rows are the publisher's data
// item, a row's detail opens and closes (beside the list on a tablet, as a screen of its own on
// a phone). The demo account is the sample account, which never enters offline, so a sales user
// of the tests' own takes the offline part: signed in once, the publisher stops, the user signs
// out, enters offline as the last user, and the same report opens from the store. The app runs
// as packaged, in gateway mode, and the publisher requires a token on every request.


#include "tests/login/LoginTestSupport.h"
#include "tests/support/StoreIdle.h"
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
#include "templates/lists/grids/OLGridCell.h"
#include "templates/lists/grids/ZLOLGridViewController.h"
#include "pickers/TablePickerViewController.h"
#include "platform/kit/FrozenGridView.h"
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
#include "platform/privacy/Privacy.h"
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

const QString kCustomersReport = QStringLiteral("SALES_CUSTOMERS");

// The publisher's customers, by row identifier: the customer's name (column "C1").
inline std::map<qint64, QString> publisherCustomers()
{
    QFile file(tests::sourcePath(QStringLiteral("samples/publisher/dataitems/DI_CUSTOMERS.json")));
    std::map<qint64, QString> customers;
    if (!file.open(QIODevice::ReadOnly))
        return customers;
    const QJsonArray rows = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("Rows")).toArray();
    for (const QJsonValue &row : rows)
        customers[row.toObject().value(QLatin1String("ID")).toInteger()] = row.toObject().value(QLatin1String("C1")).toString();
    return customers;
}

class EndToEnd : public logintest::LoginTest
{
protected:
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
            users.insert("Users", list);
        }));
        // The two linked sample reports and the survey report beside the fixture data, in the
        // operations application, with the data item the dynamic survey is built from.
        ASSERT_TRUE(publisher.addSampleReports({kAccountsReport, kAccountOrdersReport, kInspectionReport, kSitePerformanceReport,
                                                kTeamReport},
                                               QStringLiteral("OPS")));
        copySampleFiles({QStringLiteral("dataitems/DI_FO_VISIT_QUESTIONS.json"), QStringLiteral("dataitems/DI_FO_SITE_KPIS.json"),
                         QStringLiteral("dataitems/DI_FO_TEAM.json"), QStringLiteral("dataitems/DI_FO_HEAD_OFFICE.json")});
        // As samples/publisher: no request is answered without a token.
        ASSERT_TRUE(setAnonymousUser(QString()));
    }

    // The sample publisher's files `names` (paths in its data folder) over the fixture's own.
    void copySampleFiles(const QStringList &names)
    {
        const QDir samples(publisher.sampleDataFolder());
        const QDir data(publisher.dataFolder());
        for (const QString &name : names) {
            QFile::remove(data.filePath(name));
            ASSERT_TRUE(QFile::copy(samples.filePath(name), data.filePath(name))) << qPrintable(name);
        }
    }

    static inline const QString kAccountsReport = QStringLiteral("NAV_ACCOUNTS");
    static inline const QString kAccountOrdersReport = QStringLiteral("NAV_ACCOUNT_ORDERS");
    static inline const QString kInspectionReport = QStringLiteral("FO_INSPECTION");
    static inline const QString kSitePerformanceReport = QStringLiteral("FO_SITE_KPIS");
    static inline const QString kTeamReport = QStringLiteral("FO_TEAM");

    static inline const QString kSalesLead = QStringLiteral("sales.lead@zenlark.example");
    static inline const QString kSalesLeadPassword = logintest::kOpsLeadPassword;

    void SetUp() override
    {
        LoginTest::SetUp();
        // The package's own look (colours, fonts, images) around the publisher on loopback.
        QVariantMap look = platform::PropertyList::fromFile(
                               tests::sourcePath(QStringLiteral("resources/AppearancePlistDefault.plist")))
                               .toMap();
        // Its addresses name port 8080; its gateway switch's first position (on) stays, and so
        // does its flag that gives an added authentication server its client on the server form.
        for (const QString &serverKey : look.keys())
            if (serverKey.endsWith(QLatin1String("Url"))
                || (serverKey.startsWith(QLatin1String("Gateway")) && serverKey != SkinUrls::kGatewayOnByDefaultKey
                    && serverKey != QLatin1String("GatewayEnvironment")))
                look.remove(serverKey);
        applySkin(look);
        // Colours are read once and kept: one read under an earlier test's skin (the server
        // fixture's has no colours at all) would outlive it and read as no colour here.
        SkinManager::defaultManager().resetColors();
        // The location question of the first sign-in, answered before the app starts as a user
        // who said no once: the flows under test go on without it.
        ASSERT_TRUE(platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Location,
                                                                      platform::privacy::AuthorizationStatus::Denied));
        // The app's own launch, whose delegate owns the store from here on (the same file the
        // fixture's store wrote to).
        registerReportOpening();
        platform::app::Application::shared().reset();
        ASSERT_NO_FATAL_FAILURE(launchApp());
        harness.flush();
        EXPECT_TRUE(harness.log().contains(QStringLiteral("launch step 12")));
        setRememberMe(true);
    }

    void TearDown() override
    {
        // The app ends first, while its store is still the shared one: what it writes as it ends
        // goes into its own store, not into the process's, which the fixture's own teardown would
        // otherwise leave to be made (and its files removed under the app's open store).
        ServerManager::defaultManager().cancelAllTasks();
        harness.flush();
        screen.reset();
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        endApp();
        LoginTest::TearDown();
    }

    // The app's start-up as a new process runs it, with a new delegate.
    void launchApp()
    {
        PushNotifHandler::resetForTesting();
        ZLQuickActionsManager::defaultManager().resetForTesting();
        delegate = std::make_shared<AppDelegate>();
        platform::app::Application::shared().setDelegate(delegate);
        ASSERT_TRUE(platform::app::Application::shared().launch({}));
    }

    // The app's end as the process's: its requests in flight, its delegate and the services it
    // registered go. (A reply let through to the next start would land in objects of a store
    // that is gone.)
    void endApp()
    {
        ServerManager::defaultManager().cancelAllTasks();
        harness.flush();
        platform::app::Application::shared().reset();
        ShellServices::shared().reset();
        delegate.reset();
    }

    kit::NavigationController *mainNavigation() const
    {
        for (kit::ViewController *controller : harness.presentedChain())
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(controller))
                if (!navigation->viewControllers().empty()
                    && dynamic_cast<MainScreenViewController *>(navigation->viewControllers().front().get()))
                    return navigation;
        return nullptr;
    }

    // Signs in on the login screen that shows and waits for the main screen.
    void signInToMainScreen(const QString &user = logintest::kDemoUser, const QString &password = logintest::kDemoPassword)
    {
        signIn(user, password);
        ASSERT_TRUE(logintest::runUntil([&] { return onMainScreen(); }, 20000)) << qPrintable(harness.alertMessage());
        harness.flush();
    }

    void signInOnline(const QString &user = logintest::kDemoUser, const QString &password = logintest::kDemoPassword)
    {
        showLogin();
        ASSERT_NO_FATAL_FAILURE(signInToMainScreen(user, password));
        ASSERT_TRUE(ZLCoreData::reportWithID(kCustomersReport)) << "the catalogue holds the customers report";
    }

    // Signed in online, and back on the main screen once the default report has opened by itself.
    void signInPastTheDefaultReport()
    {
        ASSERT_NO_FATAL_FAILURE(signInOnline());
        ASSERT_TRUE(openCustomers());
        leaveReport();
    }

    MainScreenViewController *mainScreen() const
    {
        kit::NavigationController *navigation = mainNavigation();
        return navigation ? dynamic_cast<MainScreenViewController *>(navigation->viewControllers().front().get()) : nullptr;
    }

    // The screen of the report `reportID` on top of the main screen, once it has its pages.
    TemplatesViewController *reportOnScreen(const QString &reportID) const
    {
        kit::NavigationController *navigation = mainNavigation();
        auto *screen = navigation ? dynamic_cast<TemplatesViewController *>(navigation->topViewController()) : nullptr;
        return screen && screen->reportID() == reportID && !screen->templatesControllersArray().empty() ? screen : nullptr;
    }

    TemplatesViewController *shownReportScreen() const { return reportOnScreen(kCustomersReport); }

    // Waits for reportOnScreen(reportID), then until its wait screen has gone and the store has
    // done what the opening gave it; null, with the failure recorded, when an alert shows
    // instead or the report does not come.
    TemplatesViewController *waitForReport(const QString &reportID)
    {
        TemplatesViewController *report = nullptr;
        const bool ended = logintest::runUntil([&] { return (report = reportOnScreen(reportID)) || harness.currentAlert(); }, 20000);
        EXPECT_TRUE(ended) << qPrintable(harness.alertMessage());
        EXPECT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
        if (!ended || harness.currentAlert())
            return nullptr;
        EXPECT_TRUE(settleReport(report)) << qPrintable(harness.alertMessage());
        return report;
    }

    // Until the report's wait screen has gone, the store has done what it was given and the
    // screen is quiet.
    bool settleReport(TemplatesViewController *report)
    {
        const bool waitGone = logintest::runUntil(
            [&] {
                harness.flush();
                return !report->indicationViewController() || !report->indicationViewController()->presentingViewController()
                    || harness.currentAlert();
            },
            20000);
        const bool stored = tests::runMainUntilStoreIdle();
        harness.flush();
        return waitGone && stored;
    }

    // The report `reportID` as a tap on its tile in the reports menu opens it, once its screen
    // shows (see waitForReport).
    TemplatesViewController *openFromMenu(const QString &reportID)
    {
        MainScreenViewController *main = mainScreen();
        EXPECT_TRUE(main);
        const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
        EXPECT_TRUE(report) << "the catalogue holds " << qPrintable(reportID);
        if (!main || !report)
            return nullptr;
        main->didSelectReport(report);
        return waitForReport(reportID);
    }

    // The customers report as the app opens it: the default report of the application opens by
    // itself after the sign-in; otherwise as a tap on its tile in the reports menu would.
    ZLListViewController *openCustomers()
    {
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
        EXPECT_TRUE(settleReport(screen)) << qPrintable(harness.alertMessage());
        return dynamic_cast<ZLListViewController *>(screen->templatesControllersArray().front().get());
    }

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
        std::map<qint64, QString> customers;
        for (const QString &key : list->sectionsKeysArray())
            for (const Ref<ZLDIRow> &row : list->sectionsDict().value(key)) {
                const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(QStringLiteral("C1"));
                customers[row->rowID()] = cell ? cell->value() : QString();
            }
        return customers;
    }

    // The index of the first item of a section that shows a cell of the column `columnID`; -1
    // when there is none.
    static int columnItem(ZLListViewController *list, int section, const QString &columnID)
    {
        const QList<ListMetaDataUnit> items = list->sectionsMetadataDict().value(list->sectionsKeysArray().value(section));
        for (int i = 0; i < items.size(); ++i)
            if (items[i].metaDatatype == ListMetaDataUnit::Value && items[i].cellModel && items[i].cellModel->metaDataColumn()
                && items[i].cellModel->metaDataColumn()->columnID() == columnID)
                return i;
        return -1;
    }

    // The index of the `n`th "See All" among a section's items; -1 when there is none.
    static int seeAllItem(ZLListViewController *list, int section, int n)
    {
        const QList<ListMetaDataUnit> items = list->sectionsMetadataDict().value(list->sectionsKeysArray().value(section));
        for (int i = 0, seen = 0; i < items.size(); ++i)
            if (items[i].metaDatatype == ListMetaDataUnit::SeeAll && ++seen == n)
                return i;
        return -1;
    }

    bool tapRow(ZLListViewController *list, int row)
    {
        kit::TableView *table = list->listTableView();
        table->scrollToRow({0, row}, kit::TableView::ScrollPosition::Middle, false);
        harness.flush();
        const bool tapped = harness.tap(table->cellForRowAtIndexPath({0, row}));
        harness.flush();
        return tapped;
    }

    // On a phone: the first "See All" of the list tapped, and the row's detail screen pushed over
    // the report; null, with the failure recorded, when it does not come.
    DetailsViewController *openFirstRowDetail(ZLListViewController *list)
    {
        kit::NavigationController *navigation = mainNavigation();
        EXPECT_TRUE(navigation);
        const int seeAll = seeAllItem(list, 0, 1);
        EXPECT_GE(seeAll, 0);
        if (!navigation || seeAll < 0)
            return nullptr;
        const size_t depth = navigation->viewControllers().size();
        const bool tapped = tapRow(list, seeAll);
        EXPECT_TRUE(tapped);
        const bool pushed =
            tapped && dispatch::runMainUntil([&] { harness.flush(); return navigation->viewControllers().size() == depth + 1; }, 20000);
        EXPECT_TRUE(pushed);
        return pushed ? dynamic_cast<DetailsViewController *>(navigation->topViewController()) : nullptr;
    }

    // The actions bar of the `n`th row shown with one.
    static ListActionTableViewCell *actionsBar(ZLListViewController *list, int n = 0)
    {
        kit::TableView *table = list->listTableView();
        for (const kit::IndexPath &path : table->indexPathsForVisibleRows())
            if (auto *bar = dynamic_cast<ListActionTableViewCell *>(table->cellForRowAtIndexPath(path)))
                if (n-- == 0)
                    return bar;
        return nullptr;
    }

    // The button of the action `title` on an actions bar.
    static ActionsBarButton *actionButton(ListActionTableViewCell *bar, const QString &title)
    {
        ActionsBarButton *found = nullptr;
        for (ActionsBarButton *button : bar->actionsBarView()->buttons())
            if (button->text() == title)
                found = button;
        return found;
    }

    // The first screen of the navigation presented on top, where an action's form shows.
    kit::ViewController *presentedScreen() const
    {
        auto *navigation = dynamic_cast<kit::NavigationController *>(harness.topViewController());
        return navigation && !navigation->viewControllers().empty() ? navigation->viewControllers().front().get() : nullptr;
    }

    // Waits for an action's form, then lets it settle; null, with the failure recorded, when an
    // alert shows instead or the form does not come.
    ActionViewController *waitForActionForm()
    {
        ActionViewController *form = nullptr;
        EXPECT_TRUE(logintest::runUntil(
            [&] {
                harness.flush();
                form = dynamic_cast<ActionViewController *>(presentedScreen());
                return form != nullptr || harness.currentAlert();
            },
            20000))
            << qPrintable(harness.alertMessage());
        EXPECT_TRUE(form) << qPrintable(harness.alertMessage());
        if (!form)
            return nullptr;
        EXPECT_TRUE(tests::runMainUntilStoreIdle());
        harness.flush();
        return form;
    }

    // The actions of the write-backs the publisher has recorded, in their order.
    QList<QJsonObject> recordedWriteBacks()
    {
        QList<QJsonObject> actions;
        for (const QJsonValue &entry : publisher.recordedRequests()) {
            const QJsonObject request = entry.toObject();
            if (request.value(QLatin1String("path")).toString().endsWith(QLatin1String("Action/ExecuteAction")))
                actions.append(request.value(QLatin1String("json")).toObject().value(QLatin1String("WB_Data")).toObject()
                                   .value(QLatin1String("Action")).toObject());
        }
        return actions;
    }

    std::shared_ptr<AppDelegate> delegate;
};


// The field agent's tasks as samples/publisher has them, with their actions.
class EndToEndTasks : public EndToEnd
{
protected:
    explicit EndToEndTasks(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : EndToEnd(profile) {}

    static inline const QString kTasksReport = QStringLiteral("OPS_TASKS");

    void prepareData() override
    {
        EndToEnd::prepareData();
        copySampleFiles({QStringLiteral("reports/OPS_TASKS.json"), QStringLiteral("dataitems/DI_TASKS.json"),
                         QStringLiteral("dataitems/DI_OUTCOMES.json")});
    }

    // Waits for the main screen, answering the notice that the field agent's password is about
    // to expire with "Login" whenever it comes.
    bool reachMainScreenPastTheExpiryNotice()
    {
        return logintest::runUntil(
            [&] {
                if (harness.currentAlert() && harness.alertActionTitles().contains(QStringLiteral("Login")))
                    harness.triggerAlertAction(QStringLiteral("Login"));
                return onMainScreen() && !harness.currentAlert();
            },
            30000);
    }
};

// The fixture data with the sample publisher's task board beside it: the report, its tasks and
// its two card layouts.
class EndToEndTaskBoard : public EndToEnd
{
protected:
    explicit EndToEndTaskBoard(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : EndToEnd(profile) {}

    static inline const QString kTaskBoardReport = QStringLiteral("CRD_BOARD");

    void prepareData() override
    {
        EndToEnd::prepareData();
        ASSERT_TRUE(publisher.addSampleReports({kTaskBoardReport}, QStringLiteral("OPS")));
        copySampleFiles({QStringLiteral("dataitems/DI_TASKS.json"), QStringLiteral("cards/CRD_TaskCard.ui"),
                         QStringLiteral("cards/CRD_TaskDetailCard.ui")});
        QFile sampleCards(QDir(publisher.sampleDataFolder()).filePath(QStringLiteral("cards/cards.json")));
        ASSERT_TRUE(sampleCards.open(QIODevice::ReadOnly));
        const QJsonArray boardCards = QJsonDocument::fromJson(sampleCards.readAll()).object().value("Cards").toArray();
        ASSERT_EQ(boardCards.size(), 2);
        ASSERT_TRUE(publisher.editJson(QStringLiteral("cards/cards.json"), [&](QJsonObject &cards) {
            QJsonArray list = cards.value("Cards").toArray();
            for (const QJsonValue &card : boardCards)
                list.append(card);
            cards.insert("Cards", list);
        }));
    }
};

// "Site visits" with the start option "--parameters-form second": the second parameters form
// opens as a form sheet; the region South narrows the sites to City Office and Riverside Store, a
// site's contacts arrive from the publisher, "Visited from" opens in place, and the submit lands
// on the Visits list of that region. Cancel closes the form; without the option the parameter
// screen opens.
class EndToEndParametersForm : public EndToEnd
{
protected:
    explicit EndToEndParametersForm(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : EndToEnd(profile) {}

    void prepareData() override
    {
        EndToEnd::prepareData();
        ASSERT_TRUE(publisher.addSampleReports({kVisitsReport}, QStringLiteral("OPS")));
        copySampleFiles({QStringLiteral("dataitems/DI_PRM_CONTACTS.json"), QStringLiteral("dataitems/DI_PRM_PRIORITIES.json"),
                         QStringLiteral("dataitems/DI_PRM_PURPOSES.json"), QStringLiteral("dataitems/DI_PRM_SITES.json"),
                         QStringLiteral("dataitems/DI_PRM_VISITS.json"), QStringLiteral("dataitems/DI_PRM_SPARE_PARTS.json"),
                         QStringLiteral("dataitems/DI_PRM_SUPPLIERS.json")});
    }
    void TearDown() override
    {
        ReportOpeningFlow::shared().setUsesSecondParametersForm(false);
        EndToEnd::TearDown();
    }

    static inline const QString kVisitsReport = QStringLiteral("PRM_SITE_VISITS");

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
        EXPECT_TRUE(main && visits) << "the catalogue holds the site visits report";
        if (!main || !visits)
            return nullptr;
        main->didSelectReport(visits);
        EXPECT_TRUE(logintest::runUntil([&] { harness.flush(20); return parametersForm() || harness.currentAlert(); }, 20000))
            << qPrintable(harness.alertMessage());
        ParametersFormViewController *form = parametersForm();
        if (!form)
            return nullptr;
        EXPECT_TRUE(logintest::runUntil([&] { return form->modelForID(QStringLiteral("P_PRM_CONTACT")) != nullptr; }, 10000));
        harness.flush();
        return form;
    }

    // The row of a parameter, tapped as a finger would.
    void tapRowOf(ParametersFormViewController *form, const char *parameterID)
    {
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
        auto *picker = dynamic_cast<FormListPickerViewController *>(harness.topViewController());
        ASSERT_TRUE(picker) << "the list picker is up";
        int row = -1;
        for (int i = 0; i < picker->filteredValues().size(); ++i)
            if (picker->filteredValues().at(i).value == name)
                row = i;
        ASSERT_GE(row, 0) << qPrintable(name);
        ASSERT_TRUE(harness.tap(picker->valuesTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0))));
        ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return harness.topViewController() != picker; }, 20000));
        harness.flush();
    }

    static QStringList valueNames(const ParameterViewModel::ValuesList &list)
    {
        QStringList names;
        for (const ParameterListValue &value : list.value_or(QList<ParameterListValue>()))
            names << value.itemName;
        return names;
    }
};

} // namespace
