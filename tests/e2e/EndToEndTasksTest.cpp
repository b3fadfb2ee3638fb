// The field agent's tasks and their write-backs, and the second parameters form, end to end.
#include "EndToEndSupport.h"

namespace {


// The road without a form: the bar's overflow button opens an alert with the actions that have no
// button of their own, and choosing Acknowledge there sends the write-back at once. The test then
// proves three things in turn: that a write-back arrived, that it was this action's, and that it
// arrived once.
TEST_F(EndToEndTasks, FieldAgent_AcknowledgesATask_AndThePublisherRecordsOneWriteBack)
{
    showLogin();
    signIn(logintest::kFieldAgent, logintest::kFieldAgentPassword);
    // The password is about to expire: sign in anyway, whenever the notice comes (a tap on it
    // while it is still coming up is not taken, so it is tapped until it has gone).
    ASSERT_TRUE(reachMainScreenPastTheExpiryNotice()) << qPrintable(harness.alertMessage());
    // "My tasks" is the default report and opens by itself.
    TemplatesViewController *report = waitForReport(kTasksReport);
    // An assertion and not an expectation, since the next statement reads through the pointer. A
    // fatal failure returns from the test here instead of going on with null.
    ASSERT_TRUE(report);
    auto *list = dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(list);
    ListActionTableViewCell *bar = actionsBar(list);
    ASSERT_TRUE(bar) << "each task ends in an actions bar";
    EXPECT_TRUE(bar->actionNames().contains(QStringLiteral("Acknowledge")));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-my-tasks-actions-tablet")));
    // Beside the open detail the card has room for two actions; the rest are behind "•••".
    ActionsBarButton *more = bar->actionsBarView()->moreButton();
    ASSERT_TRUE(more);
    EXPECT_EQ(more->text(), QString(3, QChar(0x2022)));
    // The sign-in and the loading of the report have filled the publisher's record by now. Emptied
    // just before the tap, it holds what the action causes, which is what makes the count of one
    // at the end meaningful.
    publisher.clearRecordedRequests();
    ASSERT_TRUE(harness.tap(more));
    harness.flush();
    ASSERT_TRUE(harness.currentAlert());
    EXPECT_TRUE(harness.alertActionTitles().contains(QStringLiteral("Acknowledge"))) << qPrintable(harness.alertActionTitles().join(", "));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-my-tasks-more-actions-tablet")));
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Acknowledge")));
    harness.flush();
    // Written back at once, without a form; the wait screen goes once the publisher accepted it.
    // (It may not be up yet when the alert has gone, so the write-back itself is waited for.)
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush();
            // An alert ends the wait too, so a refused write-back shows its message at the check
            // below instead of using up the 20 seconds. The success message may end it as well,
            // which is why that check accepts this one text.
            return (!recordedWriteBacks().isEmpty() && !report->indicationViewController()->presentingViewController())
                || harness.currentAlert();
        },
        20000));
    // Nothing more is sent.
    dispatch::runMainFor(200);
    harness.flush();
    // Only the publisher's success message may be up by now (see the test below).
    EXPECT_TRUE(!harness.currentAlert() || harness.alertMessage() == QStringLiteral("The task was marked complete."))
        << qPrintable(harness.alertMessage());
    // Read after the extra 200 ms, so that a second write-back sent a little later would be in the
    // list and break the count.
    const QList<QJsonObject> writeBacks = recordedWriteBacks();
    // The loop passes on an empty list, so it can't show by itself that anything was sent; the
    // count after it does. Expectations let a wrong body and a wrong count both be reported in one
    // run.
    for (const QJsonObject &action : writeBacks) {
        EXPECT_EQ(action.value(QLatin1String("ActionID")).toString(), QStringLiteral("A_ACKNOWLEDGE"));
        EXPECT_EQ(action.value(QLatin1String("parameters")).toArray().size(), 3) << "the login, location and device time";
    }
    EXPECT_EQ(writeBacks.size(), 1);
}


// The same start as the acknowledge test, but this action has parameters, so the tap opens a form
// that has to be submitted. The end is harder to observe for that reason: the form, the wait
// screen and the write-back each finish in their own time, and the wait below joins the three.
TEST_F(EndToEndTasks, FieldAgent_CompletesATaskThroughItsForm_TheOutcomeComesUpWithItsDefault)
{
    showLogin();
    signIn(logintest::kFieldAgent, logintest::kFieldAgentPassword);
    // The password is about to expire: sign in anyway, whenever the notice comes.
    ASSERT_TRUE(reachMainScreenPastTheExpiryNotice()) << qPrintable(harness.alertMessage());
    TemplatesViewController *report = waitForReport(kTasksReport);
    ASSERT_TRUE(report);
    auto *list = dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(list);
    ListActionTableViewCell *bar = actionsBar(list);
    ASSERT_TRUE(bar);
    ActionsBarButton *complete = actionButton(bar, QStringLiteral("Complete task"));
    ASSERT_TRUE(complete) << qPrintable(bar->actionNames().join(", "));
    ASSERT_TRUE(harness.tap(complete));
    ActionViewController *form = waitForActionForm();
    ASSERT_TRUE(form);
    ASSERT_FALSE(form->parameters().isEmpty());
    // The test submits without touching a field, so the value has to be there already: it comes
    // from the outcome's default and not from a choice made here.
    EXPECT_EQ(form->parameters().front()->selectedValue(), QStringLiteral("Done")) << "the outcome's default";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-complete-task-form-tablet")));
    // Closing the form may destroy it, and a plain pointer could not tell. The weak pointer lets
    // the wait ask whether the form still exists without keeping it alive, as a shared pointer
    // would.
    std::weak_ptr<kit::ViewController> alive = form->shared_from_this();
    publisher.clearRecordedRequests();
    // From here on the form may go at any moment, so the plain pointer is not used again; what
    // follows asks through the weak one.
    form->submitButtonPressed();
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush();
            auto shown = alive.lock();
            // Open means that the form exists, sits in a navigation controller, and that this
            // controller is still presented by another screen. A form object that outlives its
            // dismissal counts as closed, because its navigation controller then has no presenter.
            const bool open = shown && shown->navigationController() && shown->navigationController()->presentingViewController();
            return (!open && !recordedWriteBacks().isEmpty() && !report->indicationViewController()->presentingViewController())
                || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    // Nothing more is sent.
    dispatch::runMainFor(200);
    harness.flush();
    // Only the publisher's success message may be up by now (see the test below).
    EXPECT_TRUE(!harness.currentAlert() || harness.alertMessage() == QStringLiteral("The task was marked complete."))
        << qPrintable(harness.alertMessage());
    const QList<QJsonObject> writeBacks = recordedWriteBacks();
    for (const QJsonObject &action : writeBacks)
        EXPECT_EQ(action.value(QLatin1String("ActionID")).toString(), QStringLiteral("A_COMPLETE"));
    EXPECT_EQ(writeBacks.size(), 1);
}
// The publisher's success message of a completed task comes up once the write-back's result has
// been polled, over whatever then shows: it is neither dropped nor kept for a screen that has gone.
TEST_F(EndToEndTasks, FieldAgent_CompletesATask_ThePublishersMessageShows)
{
    // The result of a write-back is polled for, and the message waits for that result. A short
    // interval brings it well within the 20 seconds allowed below.
    ServerManager::defaultManager().setPollingIntervalForTesting(0.05);
    // The manager is shared by all tests of the process. The guard puts the interval back on every
    // way out, including the early return of a failed assertion.
    const auto restore = qScopeGuard([] { ServerManager::defaultManager().setPollingIntervalForTesting(0); });
    showLogin();
    signIn(logintest::kFieldAgent, logintest::kFieldAgentPassword);
    ASSERT_TRUE(reachMainScreenPastTheExpiryNotice()) << qPrintable(harness.alertMessage());
    TemplatesViewController *report = waitForReport(kTasksReport);
    ASSERT_TRUE(report) << qPrintable(harness.alertTitle() + QStringLiteral(": ") + harness.alertMessage());
    auto *list = dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(list);
    ListActionTableViewCell *bar = actionsBar(list);
    ASSERT_TRUE(bar);
    ActionsBarButton *complete = actionButton(bar, QStringLiteral("Complete task"));
    ASSERT_TRUE(complete);
    ASSERT_TRUE(harness.tap(complete));
    ActionViewController *form = waitForActionForm();
    ASSERT_TRUE(form);
    form->submitButtonPressed();
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            // Once it is up and nothing covers it: the report's refresh may show its wait screen
            // above it a while.
            kit::AlertController *alert = harness.currentAlert();
            // The title tells this message from other alerts. It must also have finished coming up
            // and be the top screen, or the tap on OK would not reach it. Another alert does not
            // end the wait: the time runs out and the failure prints that alert's title and text.
            return alert && harness.alertTitle() == QStringLiteral("Action completed") && !alert->isBeingPresented()
                   && harness.topViewController() == alert;
        },
        20000))
        << qPrintable(harness.alertTitle() + QStringLiteral(": ") + harness.alertMessage());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("The task was marked complete."));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-complete-task-message-tablet")));
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    // Waits until no alert is left, not just until this one has gone. A message shown twice would
    // leave a second alert up and fail here with its title.
    EXPECT_TRUE(logintest::runUntil([&] { harness.flush(20); return !harness.currentAlert(); }, 10000))
        << qPrintable(harness.alertTitle() + QStringLiteral(": ") + harness.alertMessage());
    // Looks through the log of the whole test: the message and the refresh's wait screen both want
    // to be presented at about the same time, and neither may have been turned down.
    EXPECT_TRUE(harness.log().lines().filter(QStringLiteral("Refused to present")).isEmpty());
}

// The parameters depend on one another, so they are chosen in order: the region narrows the sites,
// the site decides which contacts are asked for, and the submit sends the choices with the report.
// The record is cleared before the site and again before the submit, so that each step is judged
// by its own requests.
TEST_F(EndToEndParametersForm, SiteVisits_SouthARiversideVisit_LandsOnTheVisitsList)
{
    // Set before the report is opened, since the option decides which screen asks for the
    // parameters, and openVisits() waits for the second form alone.
    ReportOpeningFlow::shared().setUsesSecondParametersForm(true);
    // A fatal failure inside a helper returns from the helper only. The macro checks for one and
    // stops the test as well, so nothing below runs without a signed-in user.
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    ParametersFormViewController *form = openVisits();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->navigationController()->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
    EXPECT_EQ(form->title(), QStringLiteral("Site visits"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-parameters-form-tablet")));

    tapRowOf(form, "P_PRM_REGION");
    chooseInPicker(QStringLiteral("South"));
    const ParameterViewModel::Ref site = form->modelForID(QStringLiteral("P_PRM_SITE"));
    const ParameterViewModel::Ref contact = form->modelForID(QStringLiteral("P_PRM_CONTACT"));
    // Comparing whole lists checks number and order too: a site of another region left in, or the
    // two in reverse, would fail.
    EXPECT_EQ(valueNames(site->valuesList()), (QStringList{QStringLiteral("City Office"), QStringLiteral("Riverside Store")}));

    publisher.clearRecordedRequests();
    tapRowOf(form, "P_PRM_SITE");
    chooseInPicker(QStringLiteral("Riverside Store"));
    // Not waiting is also true before the request has begun, so a list must be there as well. A
    // list that has come but is empty ends the wait too, and the check for a contact's name then
    // catches it.
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !contact->isWaiting() && contact->valuesList(); }, 15000));
    EXPECT_FALSE(contact->listError().hasError) << qPrintable(contact->listError().description);
    EXPECT_TRUE(valueNames(contact->valuesList()).contains(QStringLiteral("Anna Andersen")));
    // One matching request is enough, so the flag is carried over the loop. The array's contains()
    // compares whole objects: a parameter with the right identifier but another label, or with a
    // further key, would not match.
    bool askedForRiverside = false;
    for (const QJsonValue &entry : publisher.recordedRequests()) {
        const QJsonObject request = entry.toObject();
        if (request.value(QLatin1String("path")).toString().endsWith(QLatin1String("ParameterizedListParameter")))
            askedForRiverside = askedForRiverside
                || request.value(QLatin1String("json")).toObject().value(QLatin1String("Parameters")).toArray().contains(
                    QJsonObject{{"ParameterName", "Site"}, {"ValueID", "RIVER"}, {"ValueLabel", "Riverside Store"}});
    }
    EXPECT_TRUE(askedForRiverside);

    tapRowOf(form, "P_PRM_FROM");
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
            return (report && report->reportID() == kVisitsReport && !parametersForm()) || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    // The report screen can be on top before its tabs have been built, so the tabs get a wait of
    // their own before the first one is read.
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !report->templatesControllersArray().empty(); }, 20000));
    EXPECT_TRUE(settleReport(report));
    ASSERT_FALSE(report->templatesControllersArray().empty());
    EXPECT_TRUE(dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get())) << "the Visits list";
    int reportRequests = 0;
    for (const QJsonValue &entry : publisher.recordedRequests()) {
        const QJsonObject request = entry.toObject();
        if (!request.value(QLatin1String("path")).toString().endsWith(QLatin1String("ParameterizedReport")))
            continue;
        ++reportRequests;
        // The region is found by its identifier wherever it stands among the parameters, so the
        // order and the other parameters sent do not matter. With no request at all this check
        // would not run, which the count after the loop covers.
        bool south = false;
        for (const QJsonValue &parameter : request.value(QLatin1String("json")).toObject().value(QLatin1String("Parameters")).toArray())
            south = south || (parameter.toObject().value(QLatin1String("ParameterID")).toString() == QLatin1String("P_PRM_REGION")
                              && parameter.toObject().value(QLatin1String("ValueID")).toString() == QLatin1String("South"));
        EXPECT_TRUE(south);
    }
    EXPECT_EQ(reportRequests, 1);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-parameters-form-visits-tablet")));
}

// Three screens are stacked and closed in reverse: the action's form, the list of composed items,
// and the editor of one item. What is chosen in the editor has to travel back through the list
// into the value of the form's parameter.
TEST_F(EndToEndParametersForm, SiteVisits_LogAVisit_PartsUsedComposedItemByItem_TheRowShowsThem)
{
    ReportOpeningFlow::shared().setUsesSecondParametersForm(true);
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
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
            list = report && report->reportID() == kVisitsReport && !report->templatesControllersArray().empty()
                       ? dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get())
                       : nullptr;
            return (list && !parametersForm()) || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    ASSERT_TRUE(list) << qPrintable(harness.alertMessage());
    EXPECT_TRUE(settleReport(report));
    EXPECT_TRUE(logintest::runUntil([&] { harness.flush(20); return actionsBar(list) != nullptr; }, 20000));

    // "Log visit" on the first visit's actions bar opens its form once the action's lists have come.
    ListActionTableViewCell *bar = actionsBar(list);
    ASSERT_TRUE(bar);
    ActionsBarButton *log = actionButton(bar, QStringLiteral("Log visit"));
    ASSERT_TRUE(log) << qPrintable(bar->actionNames().join(", "));
    ASSERT_TRUE(harness.tap(log));
    ActionViewController *form = waitForActionForm();
    ASSERT_TRUE(form);
    // Stays at -1 unless the parameter is found, which the assertion after the loop turns into a
    // failure. The index serves twice: as the place in parameters() and as the table's section,
    // each parameter having a section of its own.
    int parts = -1;
    for (int i = 0; i < form->parameters().size(); ++i)
        if (form->parameters()[i]->parameterID() == QLatin1String("AP_PRM_PARTS"))
            parts = i;
    ASSERT_GE(parts, 0);
    form->tableView()->scrollToRow({parts, 0}, kit::TableView::ScrollPosition::Middle, false);
    harness.flush();
    ASSERT_TRUE(harness.tap(form->tableView()->cellForRowAtIndexPath({parts, 0})));
    ItemsCompositorViewController *compositor = nullptr;
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return (compositor = dynamic_cast<ItemsCompositorViewController *>(presentedScreen())); }, 20000));

    // One item: a drive belt from one of the depot's suppliers, the publisher's list for the item.
    publisher.clearRecordedRequests();
    ASSERT_TRUE(harness.tap(QStringLiteral("itemsCompositor.add")));
    ActionViewController *editor = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush();
            editor = dynamic_cast<ActionViewController *>(presentedScreen());
            // The item editor is the same class as the action's form, so the cast alone would not
            // tell them apart; isDummyAction() does.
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
    ASSERT_TRUE(part && supplier);
    // Both the request for the suppliers and the storing of lists have to be over, because the
    // list is compared as a whole and then chosen from by position.
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !supplier->isWaiting() && !editor->listsBeingStored(); }, 15000));
    EXPECT_FALSE(supplier->isError());
    EXPECT_EQ(ZLParametersHelper::stringsArrayOfAllValuesOfActionParameter(supplier),
              (QStringList{QStringLiteral("Harbour Marine Supply"), QStringLiteral("Nordic Bearings AB")}));
    // Positions count from 0. For the supplier, 1 in the list "Harbour Marine Supply", "Nordic
    // Bearings AB" is the second name, which is the one looked for in the form's value at the end.
    ZLParametersHelper::fillValuesForActionParameter(part, {1});
    ZLParametersHelper::fillValuesForActionParameter(supplier, {1});
    ASSERT_TRUE(editor->navigationItem().rightBarButtonItem());
    ASSERT_TRUE(harness.tap(*editor->navigationItem().rightBarButtonItem()));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return presentedScreen() == compositor && compositor->itemsArray().size() == 1; }, 20000));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-items-compositor-tablet")));
    ASSERT_TRUE(harness.tap(QStringLiteral("itemsCompositor.done")));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return presentedScreen() == form; }, 20000));
    const QString value = form->parameters()[parts]->selectedValue();
    EXPECT_TRUE(value.contains(QStringLiteral("Nordic Bearings AB")) || value.contains(QStringLiteral("S2"))) << qPrintable(value);
    EXPECT_EQ(form->dataCellModelForIndex(parts)->subTitle(), QStringLiteral("1 Parts used")) << "the row counts the item just composed";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-log-visit-parts-tablet")));
}

// Both settings of the option are tried within one session: the second form is opened and
// cancelled, then the option is turned off and the same report is selected again.
TEST_F(EndToEndParametersForm, SiteVisits_CancelClosesTheForm_WithoutTheOptionTheParameterScreenOpens)
{
    ReportOpeningFlow::shared().setUsesSecondParametersForm(true);
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    ParametersFormViewController *form = openVisits();
    ASSERT_TRUE(form);
    ASSERT_TRUE(harness.tap(*form->navigationItem().leftBarButtonItem()));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !parametersForm(); }, 20000));
    EXPECT_EQ(harness.topViewController(), mainNavigation());

    ReportOpeningFlow::shared().setUsesSecondParametersForm(false);
    // Selected directly and not through openVisits(), which would wait for the form that must not
    // come this time.
    mainScreen()->didSelectReport(ZLCoreData::reportWithID(kVisitsReport));
    ParametrizedScreenViewController *screen = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            for (kit::ViewController *controller : harness.presentedChain())
                if (auto *navigation = dynamic_cast<kit::NavigationController *>(controller))
                    if (auto *found = dynamic_cast<ParametrizedScreenViewController *>(navigation->topViewController()))
                        screen = found;
            return screen || harness.currentAlert();
        },
        20000))
        << qPrintable(harness.alertMessage());
    EXPECT_TRUE(screen);
    // Makes sure that the parameter screen came instead of the second form and not together with
    // it.
    EXPECT_FALSE(parametersForm());
}

} // namespace
