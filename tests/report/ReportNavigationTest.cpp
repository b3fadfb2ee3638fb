// Report-to-report navigation against the sample publisher: two reports linked by navigation
// columns with mapped slicers and parameters, drilled into and back through the back stack,
// refreshed at every level, and the failures of the way.

#include "tests/report/ReportTestSupport.h"
#include "tests/support/SignInPopUps.h"
#include "tests/support/TestEnvironment.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/shell/SampleCatalogue.h"

#include "import/ZLCoreDataImport.h"
#include "templates/base/CellViewModel.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLBackNavStackItem.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterMapping.h"
#include "Model/CoreData/ZLSlicerValue.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/View.h"
#include "platform/store/Context.h"

#include <QPushButton>
#include <QScopeGuard>

namespace {

using namespace reporttest;
namespace dispatch = platform::dispatch;
using platform::store::Key;

// Sends a real report screen through refreshes, drill-downs and returns against a local publisher,
// and compares the screen, the back stack and the publisher's journal after each move. The fixture
// fills the store and offers helpers that start a navigation and run the main loop until the
// screen has counted its end. Tests make the publisher refuse, garble or hold a reply by injecting
// a fault before the action that triggers the request. Opening a report through the fixture
// already costs one navigation, so a test's own first refresh is the second.
const QString kAccounts = QStringLiteral("NAV_ACCOUNTS");
const QString kOrders = QStringLiteral("NAV_ACCOUNT_ORDERS");

// Adds the report screen's fixture on top of the server fixture, so one test has the publisher,
// the shared store and the harness together.
class ReportNavigationTest : public ReportScreenFixture<servertest::ServerTest>
{
protected:
    // The sample reports are added before the base set-up runs. A failed assertion leaves this
    // method at once, and the steps after it, including the base set-up, are then skipped.
    void SetUp() override
    {
        // The publisher serves the two linked sample reports beside its fixture data.
        ASSERT_TRUE(publisher.addSampleReports({kAccounts, kOrders}, QStringLiteral("OPS")));
        ReportScreenFixture<servertest::ServerTest>::SetUp();
        setUseGateway(false);
        // The template imports are registered before the store is filled and before a report's
        // reply has to be stored.
        ZLCoreDataImport::registerGridTemplateImports();
        shelltest::fillStoreFromSamplePublisher();
        // The reports have to be in the store before their type can be set, so this follows the
        // filling. It makes both regular reports, whose refresh records them on the back stack
        // again.
        for (const QString &id : {kAccounts, kOrders})
            ZLCoreData::reportWithID(id)->setType(QStringLiteral("SharedSlicers"));
        SharedStoreTest::save();
    }

    void TearDown() override
    {
        // Requests still under way are cancelled first, so that no reply reaches a screen or store
        // that the base class is taking down.
        ServerManager::defaultManager().cancelAllTasks();
        ReportScreenFixture<servertest::ServerTest>::TearDown();
    }

    // The report screen pushed over a stand-in of the reports menu, on the report the menu
    // opened: its back-stack entry, then its request (a refresh, which empties the stack and,
    // for a regular report, records the report again).
    void openFromMenu(const QString &reportID)
    {
        // A fatal assertion in a helper leaves the helper and not the test. Tests that depend on
        // the opened report therefore check the screen's report or the stack themselves.
        ASSERT_FALSE(ZLCoreData::saveBackStackItemParameters({}, reportID));
        pushOverMenu(reportID, QStringLiteral("Reports"));
        refreshAndWait();
    }

    // Waits until the navigation under way has ended and the wait screen has gone.
    bool waitForNavigationEnd(int ends)
    {
        // The parameter is a total since the screen was made, not a number of further ends:
        // callers pass the count taken before their action plus one. Both conditions are needed,
        // because the end may be counted while the wait screen is still in the presented chain.
        const bool ended = dispatch::runMainUntil([&] {
            harness.flush(100);
            return screen->navigationEnds >= ends && harness.presentedChain().size() <= 1;
        }, 20000);
        harness.flush();
        if (!ended) {
            // Adds the state at the time-out to the log without stopping. The caller decides by
            // asserting on the returned value.
            ADD_FAILURE() << "ends " << screen->navigationEnds << " presented " << harness.presentedChain().size() << " alert "
                          << harness.alertMessage().toStdString() << " report " << screen->reportID().toStdString();
        }
        return ended;
    }

    void refreshAndWait()
    {
        // The count is read before the action, because a navigation that ended quickly would
        // otherwise already be in it and the wait would be for one too many.
        const int ends = screen->navigationEnds;
        screen->templateRightMenuDidSelectAction(QStringLiteral("Refresh"));
        ASSERT_TRUE(waitForNavigationEnd(ends + 1));
        ASSERT_FALSE(screen->navigationErrors.back()) << screen->navigationErrors.back().localizedDescription().toStdString();
    }

    // A tap on the row of page 0 whose column `columnID` holds `value`.
    void tapCell(const QString &columnID, const QString &value)
    {
        // Works on page 0 and needs a grid there. Another kind of template makes the cast give
        // null, and the assertion stops the helper.
        const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(screen->templateForPage(0));
        ASSERT_TRUE(grid);
        Ref<ZLGridColumn> column;
        // The loop does not stop at a match, so with duplicate IDs the last column would be taken.
        for (const Ref<ZLGridColumn> &c : grid->columns())
            if (c->columnID() == columnID)
                column = c;
        ASSERT_TRUE(column && column->navigation()) << columnID.toStdString();
        Ref<ZLDIRow> row;
        // Rows are searched by the data item's column ID, which the grid column refers to, and not
        // by the grid column's own ID. If several rows hold the value, the last one is tapped.
        for (const Ref<ZLDIRow> &r : grid->dataItem()->rowsArray())
            if (const Ref<ZLDICell> cell = r->DIcellForDIcolumnID(column->dataItemColumnID()); cell && cell->value() == value)
                row = r;
        ASSERT_TRUE(row) << value.toStdString();
        CellViewModel model;
        model.setMetaDataColumn(column);
        model.setDiRow(row);
        const int ends = screen->navigationEnds;
        // Hands the cell's model straight to the page, so the path from cell to navigation is
        // tested without a touch on a rendered cell.
        page(0)->navigateCellModel(model);
        // Before the tap, as many navigations were recorded as have ended. The same number right
        // after the call shows that the tap has not been passed on yet.
        EXPECT_EQ(screen->navigations.size(), size_t(ends)) << "the report screen gets it on a later turn";
        ASSERT_TRUE(waitForNavigationEnd(ends + 1));
        ASSERT_FALSE(screen->navigationErrors.back()) << screen->navigationErrors.back().localizedDescription().toStdString();
    }

    // The newest report comes first: after drilling from accounts to orders the list reads orders,
    // accounts.
    static QStringList stackReports()
    {
        QStringList ids;
        for (const Ref<ZLBackNavStackItem> &item : ZLCoreData::backStackArray())
            ids << item->reportID();
        return ids;
    }

    // A slicer missing from the dictionary gives an empty list, the same as one without selected
    // values. An empty result does not tell the two apart.
    QStringList selectedSlicerValues(const QString &slicerID) const
    {
        QStringList values;
        for (const Ref<ZLSlicerValue> &value : screen->slicersDict().value(slicerID))
            values << value->value();
        return values;
    }

    // Counts everything in the publisher's journal, whatever its purpose. A request for cards adds
    // one just as a report request does.
    int reportRequests() { return int(journal().size()); }

};

// Goes accounts, orders, accounts, orders by tapping cells, then back step by step to the menu,
// checking the stack and the selected customer at each stop.
TEST_F(ReportNavigationTest, DrillDownThreeLevelsAndBack_TheStackAndSlicersFollow)
{
    openFromMenu(kAccounts);
    ASSERT_EQ(screen->reportID(), kAccounts);
    ASSERT_FALSE(screen->templatesControllersArray().empty());
    EXPECT_EQ(stackReports(), QStringList{kAccounts});

    tapCell(QStringLiteral("GC_NAV_ACCOUNT"), QStringLiteral("Contoso Pharmacy"));
    EXPECT_EQ(screen->reportID(), kOrders);
    EXPECT_EQ(stackReports(), (QStringList{kOrders, kAccounts}));
    EXPECT_EQ(selectedSlicerValues(QStringLiteral("S_NAV_CUSTOMER")), QStringList{QStringLiteral("Contoso Pharmacy")});
    // The tapped value travels twice, as a slicer selection and as a prefilled parameter. The flag
    // beside the parameter is false, which marks the value as not being an ID.
    const QVariantMap prefilled = screen->navigations.back().value(QStringLiteral("prefilledParameters")).toMap();
    EXPECT_EQ(prefilled.value(QStringLiteral("P_NAV_CUSTOMER")).toMap().value(QStringLiteral("value")).toString(),
              QStringLiteral("Contoso Pharmacy"));
    EXPECT_FALSE(prefilled.value(QStringLiteral("P_NAV_CUSTOMER")).toMap().value(QStringLiteral("isID")).toBool());
    EXPECT_EQ(screen->lastRebuildTransition(), QStringLiteral("fade"));
    const QJsonObject body = journal().last().toObject().value(QLatin1String("json")).toObject();
    EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), kOrders);
    EXPECT_FALSE(body.contains(QLatin1String("ExternalCredentials")));

    tapCell(QStringLiteral("GC_NAV_ORDER_ACCOUNT"), QStringLiteral("Contoso Pharmacy"));
    EXPECT_EQ(screen->reportID(), kAccounts);
    // Opening the accounts again adds a third entry instead of returning to the first one. The way
    // back therefore passes through each visit.
    EXPECT_EQ(stackReports(), (QStringList{kAccounts, kOrders, kAccounts}));
    EXPECT_TRUE(screen->slicersDict().isEmpty());

    tapCell(QStringLiteral("GC_NAV_ACCOUNT"), QStringLiteral("Fabrikam Tools"));
    EXPECT_EQ(stackReports(), (QStringList{kOrders, kAccounts, kOrders, kAccounts}));
    EXPECT_EQ(selectedSlicerValues(QStringLiteral("S_NAV_CUSTOMER")), QStringList{QStringLiteral("Fabrikam Tools")});
    // Index 1 is the report just left, below the new top entry. Its page is stored so that a
    // return can open the same one.
    EXPECT_EQ(ZLCoreData::backStackArray().at(1)->templateID(), QStringLiteral("T_NAV_ACCOUNTS"))
        << "leaving a report records its page";
    EXPECT_EQ(screen->indicationViewController()->presentingViewController(), nullptr) << "the wait screen has gone";
    ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("drilled-tablet")));
    harness.setProfile(kit::DeviceProfile::phone());
    harness.flush();
    ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("drilled-phone")));

    // Taken after the last drill, so that the equality at the end covers all the steps back.
    const int requests = reportRequests();
    struct Step
    {
        QString report;
        QStringList stack;
        QStringList customers;
    };
    // The stack shrinks from four entries to three, two and one. The middle step has to bring back
    // "Contoso Pharmacy", the choice of the first drill, although "Fabrikam Tools" was selected
    // later in the same report.
    const Step steps[] = {
        {kAccounts, {kAccounts, kOrders, kAccounts}, {}},
        {kOrders, {kOrders, kAccounts}, {QStringLiteral("Contoso Pharmacy")}},
        {kAccounts, {kAccounts}, {}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.report.toStdString() + " with " + QString::number(step.stack.size()).toStdString());
        harness.tap(*screen->lastReportBarButtonItem());
        // The result of the wait is not used, because the expectations below report what differs.
        // Waiting for both the report and the stack avoids reading one of them before the other
        // has changed.
        dispatch::runMainUntil([&] { harness.flush(20); return screen->reportID() == step.report && stackReports() == step.stack; }, 20000);
        harness.flush();
        EXPECT_EQ(screen->reportID(), step.report);
        EXPECT_EQ(stackReports(), step.stack);
        EXPECT_EQ(selectedSlicerValues(QStringLiteral("S_NAV_CUSTOMER")), step.customers);
        // Going back uses another transition than drilling forward, which was recorded as a fade.
        EXPECT_EQ(screen->lastRebuildTransition(), QStringLiteral("reveal-from-left"));
    }
    EXPECT_EQ(reportRequests(), requests) << "going back asks the server nothing";
    EXPECT_EQ(harness.currentAlert(), nullptr);

    // With one entry left the item leaves for the reports menu.
    harness.tap(*screen->lastReportBarButtonItem());
    dispatch::runMainUntil([&] { harness.flush(20); return navigation->topViewController() == reportsMenu.get(); }, 20000);
    EXPECT_EQ(navigation->topViewController(), reportsMenu.get());
}

// Refreshes at the first report, after one drill and after another, and expects a stack of one
// entry each time.
TEST_F(ReportNavigationTest, RefreshAtEachLevel_SendsTheReportAgainAndStartsTheStackOver)
{
    openFromMenu(kAccounts);
    // Checks a refresh from whatever depth the test has reached. The request count is taken
    // inside, so exactly one further request is expected for each call.
    auto refreshKeepsStack = [&](const QString &report) {
        const int requests = reportRequests();
        refreshAndWait();
        EXPECT_EQ(screen->reportID(), report);
        EXPECT_EQ(stackReports(), QStringList{report}) << "the reopened report is the stack's only entry";
        EXPECT_EQ(reportRequests(), requests + 1);
        EXPECT_TRUE(screen->slicersDict().isEmpty()) << "a refresh drops the slicers";
        EXPECT_EQ(screen->getCurrentPage(), 0);
    };
    refreshKeepsStack(kAccounts);
    tapCell(QStringLiteral("GC_NAV_ACCOUNT"), QStringLiteral("Tailspin Toys"));
    EXPECT_EQ(stackReports(), (QStringList{kOrders, kAccounts}));
    refreshKeepsStack(kOrders);
    // After the refresh the stack held orders alone, so this tap makes it accounts, orders. The
    // refresh that follows cuts it to accounts.
    tapCell(QStringLiteral("GC_NAV_ORDER_ACCOUNT"), QStringLiteral("Tailspin Toys"));
    refreshKeepsStack(kAccounts);
    // The last recorded navigation is that refresh. It is marked as one and names the template on
    // show, so the report can reopen on it.
    const QVariantMap refresh = screen->navigations.back();
    EXPECT_TRUE(refresh.value(QStringLiteral("refresh")).toBool());
    EXPECT_EQ(refresh.value(QStringLiteral("openTemplateID")).toString(), QStringLiteral("T_NAV_ACCOUNTS"));
}

// Three kinds of bad reply, one after another on the same drilled screen. The report and its
// slicer selection stay, while the stack is already gone.
TEST_F(ReportNavigationTest, FailedRefresh_KeepsTheReportOnShow_TheStackEmptiedBeforeTheRequest)
{
    const FaultAlertCase cases[] = {
        {"refused with a message", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":\"<b>Down for maintenance</b>\"}"}},
         QString(), QStringLiteral("<b>Down for maintenance</b>")},
        {"report no longer there", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51066}"}},
         QStringLiteral("Alert"), QStringLiteral("Requested report does not exist")},
        {"not JSON", {{"fault", "malformed"}}, QString(), QStringLiteral("Error receiving data")},
    };
    openFromMenu(kAccounts);
    tapCell(QStringLiteral("GC_NAV_ACCOUNT"), QStringLiteral("Coho Vineyard"));
    ASSERT_EQ(stackReports(), (QStringList{kOrders, kAccounts}));
    // Only the first case starts with two stack entries. The later ones refresh with an empty
    // stack and have to leave the screen the same way.
    for (const FaultAlertCase &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject fault = c.fault;
        // Ties the fault to the report request, so a request with another purpose does not use it
        // up.
        fault.insert(QStringLiteral("purpose"), 2);
        ASSERT_TRUE(publisher.injectFault(fault));
        const int ends = screen->navigationEnds;
        screen->templateRightMenuDidSelectAction(QStringLiteral("Refresh"));
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(100); return harness.currentAlert() != nullptr; }, 20000));
        EXPECT_EQ(harness.alertTitle(), c.title);
        EXPECT_EQ(harness.alertMessage(), c.message);
        // A failed refresh counts as an ended navigation too, and exactly once.
        EXPECT_EQ(screen->navigationEnds, ends + 1);
        harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
        EXPECT_TRUE(stackReports().isEmpty());
        EXPECT_EQ(screen->reportID(), kOrders);
        // A successful refresh drops the slicers. A failed one has brought no new report, so the
        // selection on show has to stay as it was.
        EXPECT_EQ(selectedSlicerValues(QStringLiteral("S_NAV_CUSTOMER")), QStringList{QStringLiteral("Coho Vineyard")});
    }
    // With the stack started over, the left item leaves for the reports menu.
    harness.tap(*screen->lastReportBarButtonItem());
    dispatch::runMainUntil([&] { harness.flush(20); return navigation->topViewController() == reportsMenu.get(); }, 20000);
    EXPECT_EQ(navigation->topViewController(), reportsMenu.get());
}

// The reply to the last tap carries a status and no report, yet the navigation has to succeed with
// the copy already in the store.
TEST_F(ReportNavigationTest, ForwardOpenAnsweredUnchanged_OpensTheStoredReportAndPushes)
{
    openFromMenu(kAccounts);
    tapCell(QStringLiteral("GC_NAV_ACCOUNT"), QStringLiteral("Contoso Pharmacy"));
    tapCell(QStringLiteral("GC_NAV_ORDER_ACCOUNT"), QStringLiteral("Contoso Pharmacy"));
    // Injected after the two earlier taps, so that those get normal replies and the orders report
    // is stored by the time this status arrives.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51061}"}}));
    tapCell(QStringLiteral("GC_NAV_ACCOUNT"), QStringLiteral("Alpine Ski House"));
    EXPECT_EQ(screen->reportID(), kOrders);
    EXPECT_EQ(stackReports(), (QStringList{kOrders, kAccounts, kOrders, kAccounts}));
    EXPECT_EQ(selectedSlicerValues(QStringLiteral("S_NAV_CUSTOMER")), QStringList{QStringLiteral("Alpine Ski House")});
}

// The renewal succeeds, but the server goes on refusing. The screen has to give up after one more
// attempt instead of renewing in a loop.
TEST_F(ReportNavigationTest, SalesforceTokenRefused_OneRenewalThenTheFailure)
{
    openFromMenu(kAccounts);
    // Three refusals are prepared although two requests are expected. A third request would be
    // refused as well and would show up in the count.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51104}"}, {"count", 3}}));
    screen->renewalResult = 1;
    const int requests = reportRequests();
    screen->templateRightMenuDidSelectAction(QStringLiteral("Refresh"));
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(100); return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(screen->renewals, 1);
    EXPECT_EQ(reportRequests(), requests + 2) << "sent once more after the renewal, then no more";
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Error receiving data."));
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();
    // One end belongs to the opening of the report and one to this refresh. The repeated request
    // adds none of its own.
    EXPECT_EQ(screen->navigationEnds, 2);
}

// The renewal asks for a sign-in, which is answered with yes, and the repeated request is held to
// look at the screen in the meantime.
TEST_F(ReportNavigationTest, SalesforceSignInAfterRenewal_SendsAgainUnderTheWaitScreen)
{
    openFromMenu(kAccounts);
    // The two faults are used in the order of injection: the first request is refused, the second
    // one is held until the test releases it.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51104}"}}));
    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "hold"}}));
    screen->renewalResult = 2;
    screen->signInAnswer = true;
    screen->templateRightMenuDidSelectAction(QStringLiteral("Refresh"));
    // Waiting for the held request proves that the report was asked for again, and keeps the reply
    // away while the wait screen is checked.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    EXPECT_EQ(screen->signIns, 1);
    ASSERT_FALSE(harness.presentedChain().empty());
    EXPECT_NE(dynamic_cast<ZLActivityIndicatorViewController *>(harness.presentedChain().back()), nullptr)
        << "the request sent again has its wait screen";
    publisher.releaseHeld();
    ASSERT_TRUE(waitForNavigationEnd(2));
    EXPECT_FALSE(screen->navigationErrors.back());
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

// The sign-in asked for after a refused renewal goes over the whole navigation view: it starts
// transparent, fades in over 0.3 s and follows the view's size. Only its own statuses answer;
// signing in sends the request again.
TEST_F(ReportNavigationTest, SalesforceSignIn_FadesInOverTheNavigationView_AndOnlyItsStatusesAnswer)
{
    openFromMenu(kAccounts);
    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51104}"}}));
    screen->renewalResult = 2;
    screen->ownSignIn = true;
    kit::AnimationClock &clock = kit::AnimationClock::shared();
    // The clock is shared by the whole process. The guard puts it back to instant even when an
    // assertion leaves the test in the middle of the fade.
    const auto instant = qScopeGuard([&clock] { clock.setMode(kit::AnimationClock::Mode::Instant); });
    tests::SignInStandIn signIn;
    signIn.made = [&] {
        // From here on the fade is watched step by step.
        clock.setMode(kit::AnimationClock::Mode::Stepped);
    };
    // The maker is installed before the refresh, because the refusal leads to the sign-in without
    // another chance to step in.
    screen->setSignInPopUpMaker(signIn.maker());
    // QPointer becomes null when the widget is deleted, so a null value here means that no sign-in
    // has been shown yet or that it has gone.
    QPointer<QWidget> &popUp = signIn.popUp;
    std::function<void(int)> &answer = signIn.answer;
    const int requests = reportRequests();
    const int ends = screen->navigationEnds;
    screen->templateRightMenuDidSelectAction(QStringLiteral("Refresh"));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return !popUp.isNull(); }, 20000)) << "the sign-in is shown";
    EXPECT_EQ(screen->signIns, 1);
    QWidget *shownOver = navigation->view();
    tests::expectFadesInOver(harness, popUp, shownOver);
    // The fade has been checked, and the rest of the test should not wait for steps of the clock.
    clock.setMode(kit::AnimationClock::Mode::Instant);
    // The view shrinks by 40 and 30, and the geometry is compared without a flush, so the pop-up
    // has to follow within the resize itself.
    shownOver->resize(shownOver->width() - 40, shownOver->height() - 30);
    EXPECT_EQ(popUp->geometry(), shownOver->rect()) << "it follows the navigation view's size";

    ASSERT_TRUE(answer);
    // A status unknown to the sign-in must leave the refresh pending: no end, no alert and no
    // further request beyond the refused one.
    answer(7);
    harness.flush();
    EXPECT_EQ(screen->navigationEnds, ends) << "a status the sign-in does not give answers nothing";
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(reportRequests(), requests + 1);

    // The pop-up is deleted before the valid status is given, so the answer must work without the
    // widget still being there.
    delete popUp.data();
    answer(1);
    ASSERT_TRUE(waitForNavigationEnd(ends + 1));
    EXPECT_FALSE(screen->navigationErrors.back());
    EXPECT_EQ(reportRequests(), requests + 2) << "signed in, the request goes again";
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

// The sign-in pop-up of the web engine's module, over the report screen's navigation stack.
TEST_F(ReportNavigationTest, SalesforceSignIn_CoversTheStackFollowsItsSizeAndCancelEndsRefused)
{
    openFromMenu(kAccounts);
    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":51104}"}}));
    screen->renewalResult = 2;
    screen->ownSignIn = true;
    // The count is taken before the refresh so that the cancelled sign-in can be shown to add
    // exactly one end.
    const int ends = screen->navigationEnds;
    screen->templateRightMenuDidSelectAction(QStringLiteral("Refresh"));
    QWidget *popUp = nullptr;
    ASSERT_TRUE(dispatch::runMainUntil([&] {
        harness.flush(50);
        // The pop-up is found by its object name below the navigation view, which shows at the
        // same time that it was placed there.
        popUp = navigation->view()->findChild<QWidget *>(QStringLiteral("SalesForcePopUp"));
        return popUp != nullptr;
    }, 30000)) << harness.alertMessage().toStdString();
    EXPECT_EQ(popUp->parentWidget(), navigation->view());
    EXPECT_EQ(popUp->geometry(), navigation->view()->rect());
    EXPECT_DOUBLE_EQ(kit::view::alpha(popUp), 1.0) << "faded in";
    const QSize wider = navigation->view()->size() + QSize(40, 30);
    // Grows the view, so a pop-up that kept its first size would leave a strip of the report
    // uncovered.
    navigation->view()->resize(wider);
    harness.flush();
    EXPECT_EQ(popUp->size(), wider) << "the pop-up follows the stack it covers";

    auto *cancel = popUp->findChild<QPushButton *>(QStringLiteral("cancelButton"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    ASSERT_TRUE(dispatch::runMainUntil([&] {
        harness.flush(50);
        // Waits for the end and for the alert, as the one may come before the other.
        return screen->navigationEnds > ends && harness.currentAlert() != nullptr;
    }, 20000));
    EXPECT_EQ(screen->navigationEnds, ends + 1) << "a cancelled sign-in ends the refresh once";
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Renewal refused"));
    // Clears what is left of the injected faults, so that no later request meets one.
    publisher.clearFaults();
}

// The request is held, cancelled by the user and answered too late. The cancellation has to count
// as an end without raising an alert.
TEST_F(ReportNavigationTest, CancelledFromTheWaitScreen_EndsQuietly)
{
    openFromMenu(kAccounts);
    ASSERT_TRUE(publisher.injectFault({{"purpose", 2}, {"fault", "hold"}}));
    screen->templateRightMenuDidSelectAction(QStringLiteral("Refresh"));
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    auto *wait = dynamic_cast<ZLActivityIndicatorViewController *>(harness.presentedChain().back());
    ASSERT_NE(wait, nullptr);
    // Called while the reply is still held, so the cancellation is certain to come before the
    // answer.
    wait->cancelButtonAction();
    ASSERT_TRUE(waitForNavigationEnd(2));
    publisher.releaseHeld();
    // Gives the late reply time to arrive. Without this the checks below would pass simply because
    // nothing had happened yet.
    dispatch::runMainFor(300);
    harness.flush();
    // The end carries an error of the cancelled kind, which is how it differs from a failure that
    // has to be told to the user.
    EXPECT_TRUE(platform::net::URLError::isCancelled(screen->navigationErrors.back()));
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_TRUE(stackReports().isEmpty()) << "the refresh emptied it before its request";
    // Still two, the opening and the cancelled refresh: the late reply did not end the navigation
    // again.
    EXPECT_EQ(screen->navigationEnds, 2);
}

TEST_F(ReportNavigationTest, TargetMissingFromTheStore_TellsAndStays)
{
    openFromMenu(kAccounts);
    const int requests = reportRequests();
    // Calls the screen directly with an ID that is not in the store, as no column of the sample
    // grid leads to such a report.
    screen->didSelectNavigationItem({{QStringLiteral("openReportID"), QStringLiteral("NAV_GONE")},
                                     {QStringLiteral("openTemplateID"), QString()},
                                     {QStringLiteral("slicersDict"), QVariantMap()}});
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(100); return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Navigation to report"));
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Report not found,\nPlease contact your administrator."));
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();
    EXPECT_EQ(screen->reportID(), kAccounts);
    // The target is looked up in the store before anything is sent, so a missing report costs no
    // request.
    EXPECT_EQ(reportRequests(), requests);
    EXPECT_EQ(ZLCoreData::backStackArray().front()->templateID(), QStringLiteral("T_NAV_ACCOUNTS"))
        << "the way the user was is recorded before the lookup";
}

// Drills once, removes the first report from the store and goes back. The stack entry still names
// a report that can no longer be opened.
TEST_F(ReportNavigationTest, BackTargetRemovedByALaterImport_TellsAndReturnsToTheMenu)
{
    openFromMenu(kAccounts);
    tapCell(QStringLiteral("GC_NAV_ACCOUNT"), QStringLiteral("Contoso Pharmacy"));
    // A later catalogue import dropped the first report.
    SharedStoreTest::main()->deleteObject(ZLCoreData::reportWithID(kAccounts).get());
    // The deletion is saved before the tap, so the lookup on the way back works on a store without
    // the report.
    SharedStoreTest::save();
    harness.tap(*screen->lastReportBarButtonItem());
    dispatch::runMainUntil([&] { harness.flush(20); return harness.currentAlert() != nullptr; }, 20000);
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Report not found,\nPlease contact your administrator."));
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();
    EXPECT_EQ(navigation->topViewController(), reportsMenu.get());
    // Once the alert is closed, the screen leaves for the menu and no entry for the missing report
    // stays behind.
    EXPECT_TRUE(ZLCoreData::backStackArray().isEmpty());
}

} // namespace

namespace {

// A parameterized report is refreshed with its current values, and unlike a regular one it is not
// recorded on the stack again.
TEST_F(ReportNavigationTest, RefreshOfAParameterizedReport_SendsTheCurrentValuesAndEmptiesTheStack)
{
    const QString region = QStringLiteral("SALES_BY_REGION");
    ZLCoreData::reportWithID(region)->setType(QStringLiteral("Parameterized"));
    SharedStoreTest::save();
    openFromMenu(region);
    ASSERT_EQ(screen->reportID(), region);
    EXPECT_FALSE(screen->templatesControllersArray().empty());
    const QJsonObject body = journal().last().toObject().value(QLatin1String("json")).toObject();
    EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), region);
    EXPECT_TRUE(body.value(QLatin1String("Parameters")).isArray()) << "the values on show are sent again";
    // Puts an entry on the stack by hand. The opening refresh left none, so without this the empty
    // stack at the end would prove nothing.
    ASSERT_FALSE(ZLCoreData::saveBackStackItemParameters({}, region));
    ASSERT_EQ(stackReports(), QStringList{region});
    refreshAndWait();
    EXPECT_TRUE(stackReports().isEmpty()) << "a refresh with the values on show records nothing";
}

// The wait screen's bar while a reply is stored, with the animation clock held still: a regular
// report's values all land at once, a parameterized report's refresh sets only its 0 at once and
// moves the bar to every later value by an animation.
TEST_F(ReportNavigationTest, RefreshProgress_RegularJumps_ParameterizedAnimatesAllButTheZero)
{
    const QString region = QStringLiteral("SALES_BY_REGION");
    ZLCoreData::reportWithID(region)->setType(QStringLiteral("Parameterized"));
    SharedStoreTest::save();
    struct Case
    {
        const char *name;
        QString reportID;
        int purpose;
        // The bar's value when the reply is stored but the clock has not moved: 1000 when values
        // are set directly, 0 when the later ones wait for an animation.
        int barWhileStill;
    };
    // The two refreshes use different purposes, 2 and 10, so each case holds its own kind of
    // request.
    const Case cases[] = {
        {"regular report", kAccounts, 2, 1000},
        {"parameterized report with its current values", region, 10, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openFromMenu(c.reportID);
        ASSERT_EQ(screen->reportID(), c.reportID);
        ASSERT_TRUE(publisher.injectFault({{"purpose", c.purpose}, {"fault", "hold"}}));
        const int ends = screen->navigationEnds;
        screen->templateRightMenuDidSelectAction(QStringLiteral("Refresh"));
        ASSERT_EQ(publisher.waitForHeld(1), 1);
        harness.flush();
        // This reference keeps the wait screen alive after its dismissal, and its bar can still be
        // read at the end of the round.
        const kit::Ref<ZLActivityIndicatorViewController> wait = screen->indicationViewController();
        ASSERT_TRUE(wait && wait->progressView());

        // Switched while the reply is held. If the reply were released first, the bar's animations
        // could finish before the clock stands still.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
        ASSERT_TRUE(publisher.releaseHeld());
        // Stored: the wait screen starts to go, and stands still with the clock.
        const bool stored = dispatch::runMainUntil([&] { return wait->isBeingDismissed(); }, 20000);
        // What the store pipeline queued for the bar has run.
        harness.flush();
        const int bar = wait->progressView()->value();
        // The clock runs again before the assertion below, so a failed one does not leave it
        // stepped for the next test. The bar was read before, since instant animations would move
        // it to the end.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        ASSERT_TRUE(stored);
        EXPECT_EQ(bar, c.barWhileStill);
        ASSERT_TRUE(waitForNavigationEnd(ends + 1));
        EXPECT_FALSE(screen->navigationErrors.back()) << screen->navigationErrors.back().localizedDescription().toStdString();
        EXPECT_EQ(wait->progressView()->value(), 1000) << "the animations end at the last value";
    }
}

// Drills to a report that needs values. The first request fetches the parameters, and until the
// user has answered, the old report and its stack stay.
TEST_F(ReportNavigationTest, DrillToAParameterizedReport_AsksForItsParametersAndPushesNothingYet)
{
    const QString region = QStringLiteral("SALES_BY_REGION");
    ZLCoreData::reportWithID(region)->setType(QStringLiteral("Parameterized"));
    SharedStoreTest::save();
    openFromMenu(kAccounts);
    const int requests = reportRequests();
    screen->didSelectNavigationItem({{QStringLiteral("openReportID"), region},
                                     {QStringLiteral("openTemplateID"), QStringLiteral("T_REGION")},
                                     {QStringLiteral("slicersDict"), QVariantMap()},
                                     {QStringLiteral("prefilledParameters"),
                                      QVariantMap{{QStringLiteral("P_REGION"),
                                                   QVariantMap{{QStringLiteral("value"), QStringLiteral("North")}, {QStringLiteral("isID"), true}}}}}});
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(100); return reportRequests() == requests + 1; }, 20000));
    const QJsonObject body = journal().last().toObject().value(QLatin1String("json")).toObject();
    EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), region);
    // The request carries no values even though one was prefilled: its reply brings the parameter
    // definitions, and the values come after that.
    EXPECT_FALSE(body.contains(QLatin1String("Parameters")));
    ASSERT_TRUE(dispatch::runMainUntil(
        [&] { harness.flush(100); return !ZLCoreData::reportWithID(region)->fullParametersArray().isEmpty(); }, 20000))
        << "the reply's parameters are stored";
    // The values are asked for on the parameter screen (none is registered here): no alert, no
    // second request, nothing pushed.
    harness.flush(500);
    // An alert here would mean that the missing values were treated as a failure.
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(reportRequests(), requests + 1);
    EXPECT_EQ(screen->reportID(), kAccounts);
    EXPECT_EQ(stackReports(), QStringList{kAccounts});
}

} // namespace

namespace {

// A report with cards costs two requests, the cards first. When that one fails, the report is not
// requested.
TEST_F(ReportNavigationTest, TargetWithCards_AsksForThemFirst_UpToDateGoesOn_FailuresStop)
{
    // The card name is set on the target and saved before the drill, because it is what makes the
    // screen ask for cards.
    ZLCoreData::reportWithID(kOrders)->setCardsNames({QStringLiteral("AccountCard")});
    SharedStoreTest::save();
    openFromMenu(kAccounts);

    // The publisher has no newer cards: the report request follows.
    int before = reportRequests();
    tapCell(QStringLiteral("GC_NAV_ACCOUNT"), QStringLiteral("Contoso Pharmacy"));
    ASSERT_EQ(reportRequests(), before + 2);
    // The journal had this many entries before the tap, so the same number is the index of the
    // first new one, the cards request. The report request follows it.
    const QJsonObject cards = journal().at(before).toObject().value(QLatin1String("json")).toObject();
    EXPECT_EQ(cards.value(QLatin1String("ReportID")).toString(), kOrders);
    EXPECT_EQ(cards.value(QLatin1String("DeviceType")).toString(), QStringLiteral("ipad"));
    EXPECT_TRUE(cards.value(QLatin1String("CardUpdateIDs")).isArray());
    EXPECT_TRUE(cards.value(QLatin1String("DeviceOS")).toString().startsWith(QLatin1String("ios ")));
    EXPECT_EQ(screen->reportID(), kOrders);
    // Returns to the accounts, because the failing cases start from there and expect to stay
    // there.
    harness.tap(*screen->lastReportBarButtonItem());
    harness.flush();

    struct Case
    {
        const char *name;
        QJsonObject fault;
        QString message;
    };
    const Case cases[] = {
        {"refused", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3,\"Msg\":\"No cards for you\"}"}},
         QStringLiteral("No cards for you")},
        {"refused without a message", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":3}"}},
         QStringLiteral("Error receiving data,\nPlease try again.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject fault = c.fault;
        // Ties the fault to the cards request, so the refusal hits the first of the two requests.
        fault.insert(QStringLiteral("purpose"), 17);
        ASSERT_TRUE(publisher.injectFault(fault));
        before = reportRequests();
        // A copy of the report IDs, compared after the failure. A stopped navigation must not push
        // the target.
        const QStringList stack = stackReports();
        Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(screen->templateForPage(0));
        ASSERT_TRUE(grid);
        screen->didSelectNavigationItem({{QStringLiteral("openReportID"), kOrders}, {QStringLiteral("openTemplateID"), QString()},
                                         {QStringLiteral("slicersDict"), QVariantMap()}});
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(100); return harness.currentAlert() != nullptr; }, 20000));
        EXPECT_EQ(harness.alertMessage(), c.message);
        // One more request, the refused one for the cards. A successful drill would have added
        // two.
        EXPECT_EQ(reportRequests(), before + 1) << "no report request after the cards failed";
        harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
        EXPECT_EQ(screen->reportID(), kAccounts);
        EXPECT_EQ(stackReports(), stack);
    }
}

} // namespace
