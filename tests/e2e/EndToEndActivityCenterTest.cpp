/*
 * Takes the app and a publisher through an outage. keepTwoActionsOffline() signs in, stops the
 * publisher and leaves two waiting records in ZLActionsDispatchCenter, with copies of their bodies
 * in keptBodies. The tests then restart the publisher, in some cases the app too, resend from the
 * activity center and compare what the publisher accepted with those copies. The first resend
 * after a publisher restart has to be followed by answerTheSessionPrompt(), since the old session
 * is gone. The later tests stay online and look at the center's History tab, on a tablet and on a
 * phone.
 */
#include "EndToEndSupport.h"

#include "settings/SettingsContainerViewController.h"
#include "templates/lists/grids/DIGridViewController.h"
#include "ui/ZLActivityIndicatorViewController.h"

namespace {

// The activity center end to end: the field agent's actions kept while the publisher is away,
// kept across a restart of the app over the same data folder, and resent by the user once the
// publisher is back on the same port. The publisher lists what it accepted across its restarts.
class EndToEndActivityCenter : public EndToEndTasks
{
protected:
    explicit EndToEndActivityCenter(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : EndToEndTasks(profile) {}

    void SetUp() override
    {
        EndToEndTasks::SetUp();
        // The interval lives in the shared ServerManager and would carry over into later tests, so
        // TearDown() sets it back to 0.
        ServerManager::defaultManager().setPollingIntervalForTesting(0.05);
    }

    void TearDown() override
    {
        // A test that stops at a failed assertion may leave a request held; it is let go before
        // the base class takes the rest down.
        publisher.releaseHeld();
        ServerManager::defaultManager().setPollingIntervalForTesting(0);
        EndToEndTasks::TearDown();
    }

    // Signs the field agent in (online or offline) and waits for "My tasks", which opens by itself
    // (when asked to).
    TemplatesViewController *signInToTasks(bool waitForTasks = true)
    {
        showLogin();
        // The last user who stayed signed in comes back without the form (offline too).
        logintest::runUntil([&] { harness.flush(20); return onMainScreen() || formIsBack(); }, 10000);
        // Credentials are typed only when the wait above did not already end on the main screen.
        if (!onMainScreen())
            signIn(logintest::kFieldAgent, logintest::kFieldAgentPassword);
        // EXPECT is used throughout this method, because a gtest ASSERT can stand only in a
        // function that returns void.
        EXPECT_TRUE(reachMainScreenPastTheExpiryNotice()) << qPrintable(harness.alertMessage());
        // Null here does not mean failure: a caller that passes false has to check onMainScreen()
        // for itself.
        if (!waitForTasks)
            return nullptr;
        TemplatesViewController *report = nullptr;
        // The predicate fills report as it polls. An alert ends the wait as well, so a refused
        // sign-in shows after a moment instead of after 20 seconds.
        logintest::runUntil([&] { return (report = reportOnScreen(kTasksReport)) || harness.currentAlert(); }, 20000);
        if (!report)
            return nullptr;
        // The tasks are on show once the first one's actions bar is.
        EXPECT_TRUE(settleReport(report));
        EXPECT_TRUE(logintest::runUntil([&] { harness.flush(); return taskBar(report, 0) != nullptr || harness.currentAlert(); }, 20000))
            << qPrintable(harness.alertMessage());
        return report;
    }

    // The actions bar of the `n`th task shown.
    ListActionTableViewCell *taskBar(TemplatesViewController *report, int n)
    {
        // Looks at the report's first template only; a null report or a template that is not a
        // list gives null, which callers assert on.
        auto *list = report ? dynamic_cast<ZLListViewController *>(report->templatesControllersArray().front().get()) : nullptr;
        return list ? actionsBar(list, n) : nullptr;
    }

    // Each kept action raises its own notice, so this is called once per action; a notice left
    // open would stand over the next step.
    void dismissWaitingNotice()
    {
        ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return harness.currentAlert() != nullptr; }, 20000));
        EXPECT_EQ(harness.alertMessage(), QStringLiteral("Your action is waiting on activity center")) << qPrintable(harness.alertTitle());
        ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
        harness.flush();
    }

    // Signed in to "My tasks"; then, while the publisher is away: the first task completed
    // through its form, the second acknowledged from its bar. Both are kept as waiting; the bulb
    // is lit.
    void keepTwoActionsOffline()
    {
        TemplatesViewController *report = signInToTasks();
        ASSERT_TRUE(report) << qPrintable(harness.alertMessage());
        ListActionTableViewCell *bar = taskBar(report, 0);
        ASSERT_TRUE(bar);
        ActionsBarButton *complete = actionButton(bar, QStringLiteral("Complete task"));
        ASSERT_TRUE(complete);
        ASSERT_TRUE(harness.tap(complete));
        // The form is opened while the publisher still answers.
        ActionViewController *form = waitForActionForm();
        ASSERT_TRUE(form);

        // Stopped between opening the form and submitting it: sign-in, tasks and form have loaded,
        // and the submission is the first thing to find nobody there.
        publisher.stop();
        form->submitButtonPressed();
        dismissWaitingNotice();
        // The form has to be gone before the second task's bar, which lies beneath it, can be
        // tapped.
        ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return !report->presentedViewController(); }, 10000));

        ListActionTableViewCell *second = taskBar(report, 1);
        ASSERT_TRUE(second);
        // This action is reached through the bar's "more" menu, whose entries the harness triggers
        // like those of an alert.
        ASSERT_TRUE(harness.tap(second->actionsBarView()->moreButton()));
        harness.flush();
        ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Acknowledge")));
        dismissWaitingNotice();

        // The records come in the order they were made. The tests rely on it: index 0, here and in
        // keptBodies, is the completion and index 1 the acknowledgement.
        const auto waiting = ZLActionsDispatchCenter::defaultCenter().dispatchPendingActions();
        ASSERT_EQ(waiting.size(), 2);
        EXPECT_EQ(waiting.at(0)->actionID(), QStringLiteral("A_COMPLETE"));
        EXPECT_EQ(waiting.at(1)->actionID(), QStringLiteral("A_ACKNOWLEDGE"));
        for (const auto &record : waiting)
            keptBodies.append(QJsonObject::fromVariantMap(record->actionDodyDict()));
        // The bulb belongs to the main screen, so the report is left before it is looked at.
        leaveReport();
        ASSERT_TRUE(mainScreen());
        EXPECT_TRUE(mainScreen()->pendingActionsBarButton()->isEnabled()) << "the bulb is lit";
    }

    // The app ends and starts again over the same data folder, through its real start-up.
    void relaunch()
    {
        delegate->willTerminate();
        // An empty controller takes the place of the app's screens, and the flush lets that happen
        // before endApp().
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        endApp();
        // An ASSERT inside launchApp() ends only launchApp(); this wrapper stops relaunch() too,
        // and the callers wrap relaunch() in the same way.
        ASSERT_NO_FATAL_FAILURE(launchApp());
        harness.flush();
    }

    // The activity center opened with the bulb of the main screen.
    ActionsDispatchViewController *openCentreWithTheBulb()
    {
        // Gives null when the bulb is off, when the tap fails or when something else was
        // presented; the tests assert on the result.
        leaveReport();
        MainScreenViewController *main = mainScreen();
        if (!main || !main->pendingActionsBarButton()->isEnabled())
            return nullptr;
        harness.flush();
        if (!harness.tap(*main->pendingActionsBarButton()))
            return nullptr;
        harness.flush();
        // The center is a tab bar controller over the main screen; the list of kept actions is on
        // top of the first tab's navigation stack.
        auto *tabs = dynamic_cast<kit::TabBarController *>(main->presentedViewController());
        auto *navigation = tabs ? dynamic_cast<kit::NavigationController *>(tabs->viewControllers().front().get()) : nullptr;
        return navigation ? dynamic_cast<ActionsDispatchViewController *>(navigation->topViewController()) : nullptr;
    }

    // The gateway's sign-in prompt, once the publisher forgot the tokens of before its restart.
    void answerTheSessionPrompt()
    {
        UserCredsInputViewController *prompt = nullptr;
        logintest::runUntil(
            [&] {
                harness.flush(20);
                prompt = nullptr;
                // The prompt may stand in another window than the main one, so the chain of
                // presented controllers is walked in each visible window. The last match wins,
                // which within a window is the topmost.
                for (kit::Window *window : kit::Screen::main().windows())
                    if (window && !window->isHidden() && window->rootViewController())
                        for (kit::ViewController *top = window->rootViewController().get(); top; top = top->presentedViewController())
                            if (auto *found = dynamic_cast<UserCredsInputViewController *>(top))
                                prompt = found;
                // Full opacity means the prompt has finished fading in and can take typing and
                // taps.
                return prompt && prompt->containerView() && kit::view::alpha(prompt->containerView()) == 1.0;
            },
            5000);
        // No prompt within the 5 seconds is not failed here; the caller's wait for the resend
        // decides whether the session was good.
        if (!prompt)
            return;
        // Emptied first, so that what is typed is the whole password.
        prompt->passwordTextBox()->clear();
        ASSERT_TRUE(harness.type(prompt->passwordTextBox(), logintest::kFieldAgentPassword));
        ASSERT_TRUE(harness.tap(prompt->loginButton()));
        harness.flush();
    }

    // Meant for polling, as it also runs the interface for a moment. It is true before a resend
    // has begun as well, so the waits combine it with a second condition such as the size of the
    // list.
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
            QJsonObject body = entry.toObject().value(QLatin1String("Body")).toObject();
            // The comparison with keptBodies is exact, and the bodies kept on the device do not
            // hold these two entries.
            body.remove(QStringLiteral("OS"));
            body.remove(QStringLiteral("Device"));
            bodies.append(body);
        }
        return bodies;
    }

    // Counts write-back requests since the last clearRecordedRequests(), refused ones included:
    // one refusal and one success make 2, while acceptedBodies() grows by one.
    int executeRequests() { return int(recordedWriteBacks().size()); }

    // Filled by keepTwoActionsOffline(): the completion first, then the acknowledgement.
    QList<QJsonObject> keptBodies;
};

TEST_F(EndToEndActivityCenter, KeptOffline_AcrossARestart_ResentOneThenAll_EachReceivedOnce)
{
    ASSERT_NO_FATAL_FAILURE(keepTwoActionsOffline());

    ASSERT_NO_FATAL_FAILURE(relaunch());
    // The publisher is still stopped, so the tasks report is not waited for.
    signInToTasks(false);
    ASSERT_TRUE(onMainScreen()) << "offline, from the store: " << qPrintable(harness.alertMessage());
    EXPECT_TRUE(harness.log().contains(QStringLiteral("entering the main screen offline")));
    ActionsDispatchViewController *log = openCentreWithTheBulb();
    ASSERT_TRUE(log) << "the bulb is lit after the restart";
    ASSERT_EQ(log->dispatchesDataSource().size(), 2);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-activity-center-kept-tablet")));

    // Brought back only after the list showed both records, which therefore came from the device's
    // own store.
    ASSERT_TRUE(publisher.restart());
    // The cell is looked up anew at each use, because the table may have replaced it after a
    // resend; null when there is no such row.
    auto row = [&](int index) {
        return dynamic_cast<ActionDispatchTableViewCell *>(log->actionsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(index, 0)));
    };
    ASSERT_TRUE(row(0));
    ASSERT_TRUE(harness.tap(row(0)->reSubmitButton()));
    ASSERT_NO_FATAL_FAILURE(answerTheSessionPrompt());
    // The list's size is the telling half: with nothing started yet, noneInProgress() alone would
    // end the wait at once.
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && log->dispatchesDataSource().size() == 1; }, 30000))
        << qPrintable(harness.alertMessage());
    EXPECT_EQ(log->dispatchesDataSource().front()->actionID(), QStringLiteral("A_ACKNOWLEDGE"));

    log->resendAll();
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && log->dispatchesDataSource().isEmpty(); }, 30000))
        << qPrintable(harness.alertMessage());
    // The center is asked as well as the list on screen, since a record could be hidden there and
    // still be stored.
    EXPECT_TRUE(ZLActionsDispatchCenter::defaultCenter().openDispatchActions().isEmpty()) << "the records are gone";
    // List equality covers number and order. The completion went first and the acknowledgement
    // second, as in keptBodies, so a body sent twice would fail here.
    EXPECT_EQ(acceptedBodies(), keptBodies) << "each kept action once, with the body as built";

    // The publisher's "Action completed" notice shows over the centre; it goes first.
    while (harness.currentAlert()) {
        EXPECT_EQ(harness.alertTitle(), QStringLiteral("Action completed"));
        ASSERT_TRUE(harness.triggerAlertAction(harness.alertActionTitles().value(0)));
        harness.flush();
    }
    ASSERT_TRUE(harness.tap(*log->doneBarButton()));
    harness.flush();
    ASSERT_TRUE(mainScreen());
    EXPECT_FALSE(mainScreen()->presentedViewController());
    EXPECT_FALSE(mainScreen()->pendingActionsBarButton()->isEnabled()) << "the bulb is off";
}

TEST_F(EndToEndActivityCenter, AResendRefusedOnce_StaysListedAsFailed_AndGoesOnTheNextTry)
{
    ASSERT_NO_FATAL_FAILURE(keepTwoActionsOffline());
    ASSERT_TRUE(publisher.restart());
    ActionsDispatchViewController *log = openCentreWithTheBulb();
    ASSERT_TRUE(log);
    auto row = [&](int index) {
        return dynamic_cast<ActionDispatchTableViewCell *>(log->actionsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(index, 0)));
    };
    // The acknowledgement first, which renews the session the restart ended.
    ASSERT_TRUE(harness.tap(row(1)->reSubmitButton()));
    ASSERT_NO_FATAL_FAILURE(answerTheSessionPrompt());
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && log->dispatchesDataSource().size() == 1; }, 30000))
        << qPrintable(harness.alertMessage());

    // Injected after the session was renewed, so the 500 meets the resend under test. It is spent
    // on one request: the second try below goes through without the fault being cleared.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "error"}, {"httpStatus", 500}}));
    // Starts the count for this part at 0: the refused request makes it 1 and the next try 2.
    publisher.clearRecordedRequests();
    ASSERT_TRUE(harness.tap(row(0)->reSubmitButton()));
    // The list holds one record both before and after a refusal, so the wait looks at the request
    // count instead of the list's size.
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && executeRequests() >= 1; }, 30000));
    harness.flush();
    ASSERT_EQ(log->dispatchesDataSource().size(), 1) << "refused, it stays listed";
    ASSERT_TRUE(row(0));
    EXPECT_EQ(row(0)->statusLabel()->text(), QStringLiteral("Failed"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-activity-center-failed-tablet")));
    ASSERT_TRUE(harness.tap(row(0)->reSubmitButton()));
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && log->dispatchesDataSource().isEmpty(); }, 30000))
        << qPrintable(harness.alertMessage());
    EXPECT_EQ(executeRequests(), 2) << "sent once more";
    // The reverse of keptBodies, because here the acknowledgement was resent first.
    EXPECT_EQ(acceptedBodies(), (QList<QJsonObject>{keptBodies.at(1), keptBodies.at(0)})) << "each accepted once";
}

TEST_F(EndToEndActivityCenter, TheAppEndsWhileAResendIsHeld_AfterTheNextStartNothingIsSentByItself)
{
    ASSERT_NO_FATAL_FAILURE(keepTwoActionsOffline());
    ASSERT_TRUE(publisher.restart());
    ActionsDispatchViewController *log = openCentreWithTheBulb();
    ASSERT_TRUE(log);
    // A first resend renews the session, so that the one held next needs no prompt.
    log->resendAll();
    ASSERT_NO_FATAL_FAILURE(answerTheSessionPrompt());
    ASSERT_TRUE(logintest::runUntil([&] { return noneInProgress() && log->dispatchesDataSource().isEmpty(); }, 30000));
    // The two actions of the first resend are already in this number; the checks at the end are
    // relative to it.
    const int accepted = int(publisher.acceptedWriteBacks().size());

    // Kept again while away, then resent with the publisher holding the request.
    ASSERT_TRUE(ZLActionsDispatchCenter::defaultCenter().createDispatchAction(
                    QStringLiteral("A_COMPLETE"), keptBodies.front().toVariantMap(), {}, QStringLiteral("-77"), DispatchStatus::waiting)
                    .code() == 0);
    // The record was made without the list's doing, so the list reads the store again before it
    // resends.
    log->reloadData();
    // A held request has reached the publisher but gets no answer until releaseHeld(), which keeps
    // the record in progress for as long as the test wants.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "hold"}}));
    publisher.clearRecordedRequests();
    log->resendAll();
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    // The point the test needs: the app is ended while the record is in progress.
    EXPECT_FALSE(noneInProgress());

    ASSERT_NO_FATAL_FAILURE(relaunch());
    const auto records = ZLActionsDispatchCenter::defaultCenter().openDispatchActions();
    // The publisher kept running and holding through the relaunch. The record survives as failed,
    // because the app cannot know whether the request arrived.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.front()->status(), int(DispatchStatus::failed)) << "shown as failed, for the user to decide";
    // Waits half a second for a second held request and expects to run out of time: the count
    // staying at 1 is the good result.
    EXPECT_EQ(publisher.waitForHeld(2, 500), 1) << "nothing more is sent by itself";
    // What the ended run had sent arrives only now, and is the one write-back it was.
    publisher.releaseHeld();
    EXPECT_TRUE(logintest::runUntil([&] { return int(publisher.acceptedWriteBacks().size()) > accepted; }, 20000));
    // Nothing more arrives.
    dispatch::runMainFor(500);
    EXPECT_EQ(executeRequests(), 1);
    EXPECT_EQ(int(publisher.acceptedWriteBacks().size()), accepted + 1);
}


// From the settings panel the centre opens; its second tab shows the history grid, which asks
// for the history itself, and the first tab comes back; closed, the centre leaves the main
// screen free: the settings panel opens again.
TEST_F(EndToEndActivityCenter, FromTheSettings_TheHistoryTabShowsItsGrid_ClosedTheSettingsOpenAgain)
{
    // Comes before anything that opens the settings panel; both tests that use the panel begin
    // with it.
    registerSettingsInterfaceFiles();
    ASSERT_TRUE(signInToTasks()) << qPrintable(harness.alertMessage());
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    // Asked anew at each call: null while nothing, or another controller, is presented over the
    // main screen.
    auto settingsPanel = [&] { return dynamic_cast<SettingsContainerViewController *>(main->presentedViewController()); };
    ASSERT_TRUE(harness.tap(QStringLiteral("settingsButton")));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return settingsPanel() != nullptr; }, 5000));
    // Calls the main screen's delegate method directly, in place of a tap on the panel's row.
    main->settingsContainerViewControllerDidSelectAction(settingsPanel(), int(SettingsAction::activityCenter));
    kit::TabBarController *tabs = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            tabs = dynamic_cast<kit::TabBarController *>(main->presentedViewController());
            // Waits out the presentation, so that the tab tap below does not fall into the
            // transition.
            return tabs && !tabs->isBeingPresented();
        },
        5000));
    ASSERT_EQ(tabs->viewControllers().size(), 2u);
    auto *historyNavigation = dynamic_cast<kit::NavigationController *>(tabs->viewControllers().at(1).get());
    ASSERT_TRUE(historyNavigation);
    auto *history = dynamic_cast<DIGridViewController *>(historyNavigation->topViewController());
    ASSERT_TRUE(history);

    ASSERT_TRUE(harness.tap(tabs->tabBar()->buttonAt(1)));
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            // Data alone is not enough: the activity indicator presented over the grid also has to
            // be gone, or it would be in the picture and over the tabs.
            return history->dataItem() && !history->indicationViewController()->presentingViewController();
        },
        20000))
        << qPrintable(harness.alertMessage());
    harness.flush();
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // Closing the grid's indicator must not close the center along with it, so the center is
    // checked both as presented and as visible.
    EXPECT_EQ(main->presentedViewController(), tabs) << "the centre stays presented";
    ASSERT_TRUE(tabs->viewIfLoaded());
    EXPECT_TRUE(tabs->viewIfLoaded()->isVisible()) << "and on screen";
    EXPECT_TRUE(history->viewIfLoaded() && history->viewIfLoaded()->isVisible()) << "with the history grid";
    EXPECT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-activity-center-history-tablet")));

    ASSERT_TRUE(harness.tap(tabs->tabBar()->buttonAt(0)));
    harness.flush();
    EXPECT_EQ(tabs->selectedIndex(), 0);
    auto *logNavigation = dynamic_cast<kit::NavigationController *>(tabs->viewControllers().front().get());
    ASSERT_TRUE(logNavigation);
    auto *log = dynamic_cast<ActionsDispatchViewController *>(logNavigation->topViewController());
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->viewIfLoaded() && log->viewIfLoaded()->isVisible());

    ASSERT_TRUE(harness.tap(*log->doneBarButton()));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !main->presentedViewController(); }, 5000));
    // Begun after the center has closed, so that only the lines logged while the settings open
    // again are searched for a refused presentation.
    platform::log::Capture capture;
    ASSERT_TRUE(harness.tap(QStringLiteral("settingsButton")));
    EXPECT_TRUE(logintest::runUntil([&] { harness.flush(20); return settingsPanel() != nullptr; }, 5000));
    EXPECT_TRUE(capture.lines().filter(QStringLiteral("Refused to present")).isEmpty()) << qPrintable(capture.lines().join('\n'));
}


// One size to run at; the name also ends the test's name and the name of its saved picture.
struct HistoryProfile
{
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const HistoryProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class EndToEndActivityHistory : public EndToEndActivityCenter, public ::testing::WithParamInterface<HistoryProfile>
{
protected:
    // gtest sets the parameter before it builds the fixture, so GetParam() may be used in the
    // constructor, where the device has to be known.
    EndToEndActivityHistory() : EndToEndActivityCenter(GetParam().device) {}
};

// The History tab after a task acknowledged online, at both sizes: its grid's columns are as wide
// as the publisher's longest values, so the action, its date and its status read whole, on a
// phone too (where the grid scrolls sideways), never cut nor broken inside a word.
TEST_P(EndToEndActivityHistory, AfterAnAction_TheHistoryShowsItsDateAndStatusWhole)
{
    registerSettingsInterfaceFiles();
    TemplatesViewController *report = signInToTasks();
    ASSERT_TRUE(report) << qPrintable(harness.alertMessage());
    ListActionTableViewCell *bar = taskBar(report, 0);
    ASSERT_TRUE(bar);
    // Taken before the tap; the wait below looks for a number above this one.
    const int accepted = int(publisher.acceptedWriteBacks().size());
    ASSERT_TRUE(harness.tap(bar->actionsBarView()->moreButton()));
    harness.flush();
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Acknowledge")));
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            // Notices are closed inside the wait, because it is not known at which moment one
            // comes up; an open one would keep the condition below false.
            if (harness.currentAlert() && harness.alertActionTitles().contains(QStringLiteral("OK")))
                harness.triggerAlertAction(QStringLiteral("OK"));
            // Answered: the publisher took the write-back and the report's wait screen has gone
            // (a report left under it would leave it up over the main screen).
            return int(publisher.acceptedWriteBacks().size()) > accepted
                   && ZLActionsDispatchCenter::defaultCenter().dispatchPendingActions().isEmpty() && !harness.currentAlert()
                   && !report->presentedViewController();
        },
        20000));
    leaveReport();
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    auto settingsPanel = [&] { return dynamic_cast<SettingsContainerViewController *>(main->presentedViewController()); };
    // Records the log from here on, so that a panel that does not open can be explained in the
    // failure message.
    platform::log::Capture presenting;
    ASSERT_TRUE(harness.tap(QStringLiteral("settingsButton")));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return settingsPanel() != nullptr; }, 20000))
        << (main->presentedViewController() ? typeid(*main->presentedViewController()).name() : "nothing presented") << " | "
        << qPrintable(harness.alertMessage()) << " | " << qPrintable(presenting.lines().join(QLatin1Char('\n')));
    main->settingsContainerViewControllerDidSelectAction(settingsPanel(), int(SettingsAction::activityCenter));
    kit::TabBarController *tabs = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            tabs = dynamic_cast<kit::TabBarController *>(main->presentedViewController());
            return tabs && !tabs->isBeingPresented();
        },
        20000));
    auto *historyNavigation = dynamic_cast<kit::NavigationController *>(tabs->viewControllers().at(1).get());
    ASSERT_TRUE(historyNavigation);
    auto *history = dynamic_cast<DIGridViewController *>(historyNavigation->topViewController());
    ASSERT_TRUE(history);
    ASSERT_TRUE(harness.tap(tabs->tabBar()->buttonAt(1)));
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            // Rows are demanded here, unlike in the test from the settings, where an empty history
            // would do: the checks below read the first row.
            return history->dataItem() && !history->dataItem()->rowsArray().isEmpty()
                   && !history->indicationViewController()->presentingViewController();
        },
        20000))
        << qPrintable(harness.alertMessage());
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-activity-center-history-rows-%1").arg(QLatin1String(GetParam().name))));

    // Every text the grid's first row shows, in its columns as far as they are on screen.
    QStringList shown;
    // The columns are brought into view one at a time, since a phone does not show all three
    // together.
    for (int column = 0; column < 3; ++column) {
        history->gridView()->scrollToIndexPath({0, 0, column}, kit::FrozenGridView::ScrollPosition::Top, false);
        harness.flush();
        QWidget *cell = history->gridView()->cellForIndexPath({0, 0, column});
        ASSERT_TRUE(cell) << column;
        // The texts are found among the cell's child widgets, whatever its layout; hidden and
        // blank labels are passed over.
        for (QWidget *child : cell->findChildren<QWidget *>()) {
            auto *label = dynamic_cast<kit::Label *>(child);
            if (!label || !label->isVisibleTo(cell) || label->text().trimmed().isEmpty())
                continue;
            // The lines as drawn, not as set. "Acknowledge" broken over two lines fails the first
            // check, and shortened to "Acknowl…" it fails the second.
            const QStringList lines = label->displayedLines();
            shown << lines.join(QLatin1Char(' '));
            EXPECT_EQ(lines.size(), 1) << qPrintable(label->text()) << " in column " << column;
            EXPECT_EQ(lines.join(QLatin1Char(' ')), label->text().simplified()) << "in column " << column;
        }
    }
    // Also keeps the loop honest: had no label been found, none of its checks would have run.
    EXPECT_TRUE(shown.contains(QStringLiteral("Acknowledge"))) << qPrintable(shown.join(QStringLiteral(" | ")));
}

// The generator turns the profile's name into the end of the test's name, so a size can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Profiles, EndToEndActivityHistory,
                         ::testing::Values(HistoryProfile{"tablet", kit::DeviceProfile::tablet()},
                                           HistoryProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<HistoryProfile> &info) { return std::string(info.param.name); });

} // namespace
