// Starting an action from the report screen against the sample publisher: which actions are
// written back at once and which open the form, whether their wait screen can be cancelled, the
// body the publisher records, and the form launcher's answers to what the publisher (or its
// absence) says.

#include "tests/report/ReportTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/StoreFile.h"

#include "actions/ZLActionsDispatchCenter.h"
#include "actions/form/ActionViewController.h"
#include "config/Coffer.h"
#include "Model/Plist/PlistHandler.h"
#include "platform/mail/MailComposer.h"
#include "templates/base/ZLTemplateDelegate.h"
#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "actions/form/ActionsFormRegistration.h"
#include "actions/form/ZLTemplateHelper.h"

#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "server/ReplyOnce.h"
#include "platform/net/NetError.h"
#include "Model/CoreData/ZLActionSimpleListParameter.h"
#include "Model/CoreData/ZLDataItem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/NavigationController.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include <QJsonDocument>


namespace {

using namespace reporttest;
namespace dispatch = platform::dispatch;

// What the action asks of the person decides the route: without parameters, or with hidden ones
// alone, it is written back at once; a visible one opens the form.
enum class Kind { NoParameters, HiddenOnly, Visible };

// Adds to the report screen fixture what an action needs: parameters in the store, a look into the
// publisher's journal, and ways to tell whether the wait screen or the form is up.
class ActionLaunchServerTest : public ReportScreenFixture<servertest::ServerTest>
{
protected:
    static void SetUpTestSuite()
    {
        ReportScreenFixture<servertest::ServerTest>::SetUpTestSuite();
        registerActionForms();
    }

    void SetUp() override
    {
        ReportScreenFixture<servertest::ServerTest>::SetUp();
        setUseGateway(false);
        // The manager is shared by the whole process, so TearDown sets the interval to 0 again and
        // later suites do not inherit the short one.
        ServerManager::defaultManager().setPollingIntervalForTesting(0.02);
    }

    void TearDown() override
    {
        // A test that stopped at an ASSERT may have left replies held. They are released and the
        // tasks cancelled before the base class ends the screen and the store.
        publisher.releaseHeld();
        ServerManager::defaultManager().setPollingIntervalForTesting(0);
        ServerManager::defaultManager().cancelAllTasks();
        ReportScreenFixture<servertest::ServerTest>::TearDown();
    }

    // Leaves saving to the caller, so that several parameters can be stored together. The ordinal
    // gives the place in the action's list.
    static Ref<ZLActionParameter> addParameter(const Ref<ZLAction> &action, const QString &id, const QString &name,
                                               const QString &type, int ordinal)
    {
        // A simple list needs its own entity class, because it is the type that refers to a data
        // item. The cast gives both branches of the conditional the same type.
        Ref<ZLActionParameter> parameter = type == QLatin1String("DataItemSimpleList")
                                               ? Ref<ZLActionParameter>(SharedStoreTest::main()->insert<ZLActionSimpleListParameter>())
                                               : SharedStoreTest::main()->insert<ZLActionParameter>();
        parameter->setParameterID(id);
        parameter->setName(name);
        parameter->setType(type);
        parameter->setDataType(QStringLiteral("System.String"));
        parameter->setOrdinal(ordinal);
        parameter->setAction(action);
        return parameter;
    }

    // The report "OPS_TASKS" with one of the publisher's actions, of the kind asked, shown.
    Ref<ZLAction> openWithAction(const QString &actionID, Kind kind, const QString &waitMode)
    {
        storeReport(QStringLiteral("OPS_TASKS"), QStringLiteral("My tasks"),
                    {{QStringLiteral("Tasks"), QStringLiteral("ActionCollection"), 1}, {QStringLiteral("List"), QStringLiteral("Grid")}});
        // storeReport creates the action; it then takes the ID of one the publisher knows, so that
        // the requests made for it can be answered.
        const Ref<ZLAction> action = SharedStoreTest::main()->fetch<ZLAction>().front();
        action->setActionID(actionID);
        action->setName(QStringLiteral("Task action"));
        action->setButtonText(QStringLiteral("Go"));
        action->setWaitMode(waitMode);
        // These three are filled by the app and never shown: the login, the location and the
        // device's time. The first and the last are looked at again in the body sent.
        if (kind == Kind::HiddenOnly) {
            addParameter(action, QStringLiteral("AP_LOGIN"), QStringLiteral("[Login]"), QStringLiteral("Login"), 1);
            addParameter(action, QStringLiteral("AP_GPS"), QStringLiteral("[GPSLocation]"), QStringLiteral("GPSLocation"), 2);
            addParameter(action, QStringLiteral("AP_TIME"), QStringLiteral("Device time"), QStringLiteral("MobileDateTime"), 3);
        } else if (kind == Kind::Visible) {
            // A list to choose from makes the action a visible one. Its data item is not stored
            // here, so the form's data has to be fetched from the publisher.
            Ref<ZLActionParameter> outcome =
                addParameter(action, QStringLiteral("AP_OUTCOME"), QStringLiteral("Outcome"), QStringLiteral("DataItemSimpleList"), 1);
            outcome->setDataItemID(QStringLiteral("DI_OUTCOMES"));
            outcome->setDisclosureType(2);
            outcome->setInputType(0);
        }
        // The changes are saved before the report opens, and the action is looked up again by its
        // ID afterwards. The result is null if it cannot be found, which callers check.
        SharedStoreTest::save();
        open(QStringLiteral("OPS_TASKS"));
        screen->useDefaultCallSites = true;
        return ZLCoreData::actionWithID(actionID);
    }

    // Gives the bodies of the requests whose path ends this way, so the size of the result is the
    // number of such requests answered so far.
    QJsonArray requestsTo(const QString &path)
    {
        QJsonArray found;
        for (const QJsonValue &entry : journal())
            if (entry.toObject().value(QLatin1String("path")).toString().endsWith(path))
                found.append(entry.toObject().value(QLatin1String("json")));
        return found;
    }

    // Flushes first, because a presentation or dismissal just asked for may not have taken effect
    // yet. The wait screen's controller exists either way; having a presenter is what makes it
    // visible.
    bool waitScreenUp()
    {
        harness.flush();
        return screen->indicationViewController()->presentingViewController() != nullptr;
    }

    // Finds the form only as the first controller of the topmost navigation controller. With an
    // alert or the wait screen on top, or nothing presented, the result is null even if a form is
    // open below.
    ActionViewController *shownForm() const
    {
        auto *navigation = dynamic_cast<kit::NavigationController *>(harness.topViewController());
        if (!navigation || navigation->viewControllers().empty())
            return nullptr;
        return dynamic_cast<ActionViewController *>(navigation->viewControllers().front().get());
    }
};

// The kind alone decides whether the action is direct, and the wait mode alone whether its wait
// screen can be cancelled; the cases vary the two separately.
struct LaunchCase
{
    const char *name;
    Kind kind;
    const char *waitMode;
    bool direct;
    bool cancelable;
};

// Test lines name a case by its name.
void PrintTo(const LaunchCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// The odd spellings check that "Sync" is compared without regard to case. An empty wait mode
// counts as one that can be cancelled.
const LaunchCase kLaunchCases[] = {
        {"no parameters, sync", Kind::NoParameters, "Sync", true, false},
        {"no parameters, background", Kind::NoParameters, "Background", true, true},
        {"hidden only, sync in any case", Kind::HiddenOnly, "sYNC", true, false},
        {"hidden only, no wait mode", Kind::HiddenOnly, "", true, true},
        {"visible, sync in any case", Kind::Visible, "syNC", false, false},
        {"visible, background", Kind::Visible, "Background", false, true},
};

class ActionLaunchDecisionTest : public ActionLaunchServerTest, public ::testing::WithParamInterface<LaunchCase>
{
};

TEST_P(ActionLaunchDecisionTest, DecidesByVisibleParameters_AndOnlyASyncActionCannotBeCancelled)
{
    const LaunchCase &c = GetParam();
    {
        const Ref<ZLAction> action = openWithAction(QStringLiteral("A_COMPLETE"), c.kind, QLatin1String(c.waitMode));
        ASSERT_TRUE(action);
        publisher.clearRecordedRequests();
        // The held request is the write-back for a direct action and the fetch of the form's data
        // for the other. If the screen chose the wrong route, nothing would be held and the wait
        // below would fail. The hold also keeps the wait screen up long enough to look at it.
        ASSERT_TRUE(publisher.injectFault({{"purpose", c.direct ? 4 : 3}, {"fault", "hold"}}));
        screen->launchActionViewControllerWithAction(action, {});
        ASSERT_EQ(publisher.waitForHeld(1), 1);
        EXPECT_TRUE(waitScreenUp());
        EXPECT_EQ(screen->indicationViewController()->isCancelable(), c.cancelable);
        publisher.releaseHeld();
        if (c.direct) {
            // The wait screen goes once the reply is in, so the journal has the write-back by
            // then.
            ASSERT_TRUE(dispatch::runMainUntil([&] { return !waitScreenUp(); }, 20000));
            const QJsonArray sent = requestsTo(QStringLiteral("Action/ExecuteAction"));
            ASSERT_EQ(sent.size(), 1);
            EXPECT_TRUE(requestsTo(QStringLiteral("ActionData")).isEmpty());
            const QJsonObject body = sent.first().toObject();
            EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), QStringLiteral("OPS_TASKS"));
            EXPECT_FALSE(body.contains(QLatin1String("ExternalCredentials")));
            const QJsonObject wb = body.value(QLatin1String("WB_Data")).toObject();
            // The action was launched without a row, and the body still carries one row with empty
            // data rather than no rows.
            EXPECT_EQ(wb.value(QLatin1String("Rows")).toArray(), (QJsonArray{QJsonObject{{"Data", QJsonArray()}}}));
            const QJsonArray parameters = wb.value(QLatin1String("Action")).toObject().value(QLatin1String("parameters")).toArray();
            if (c.kind == Kind::HiddenOnly) {
                ASSERT_EQ(parameters.size(), 3);
                EXPECT_EQ(parameters[0].toObject().value(QLatin1String("ParameterID")).toString(), QStringLiteral("AP_LOGIN"));
                // The time changes from run to run, so only its length is compared: the pattern
                // gives 20 characters, 11 for the date, one space and 8 for the time.
                EXPECT_EQ(parameters[2].toObject().value(QLatin1String("SelectedValue")).toString().size(),
                          QStringLiteral("Dec-17-2026 22:00:00").size())
                    << "the device time, written as MMM-dd-yyyy HH:mm:ss";
            } else {
                EXPECT_TRUE(parameters.isEmpty());
            }
            EXPECT_EQ(shownForm(), nullptr);
            // A background write-back lets the wait screen go before its reply is handled: the
            // reply is let land here rather than while the process ends.
            dispatch::runMainFor(300);
            harness.flush();
        } else {
            // On failure, the alert, the class of the top controller and the number of forms made
            // are printed, which tells a refused form from one that was never presented.
            ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return shownForm() != nullptr; }, 20000))
                << harness.alertMessage().toStdString() << " / " << (harness.topViewController() ? typeid(*harness.topViewController()).name() : "none")
                << " forms " << screen->forms;
            // Opening the form must not write anything back; that is left to its submit button.
            EXPECT_TRUE(requestsTo(QStringLiteral("Action/ExecuteAction")).isEmpty());
            ASSERT_EQ(requestsTo(QStringLiteral("ActionData")).size(), 1);
            auto *navigation = dynamic_cast<kit::NavigationController *>(harness.topViewController());
            EXPECT_EQ(navigation->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
            EXPECT_FALSE(navigation->navigationBar()->isTranslucent());
            EXPECT_EQ(shownForm()->action(), action);
            EXPECT_EQ(shownForm()->templateDelegate(), static_cast<ZLTemplateDelegate *>(screen.get()));
            EXPECT_FALSE(waitScreenUp());
            // The form's refresh block refreshes the report only when asked to.
            shownForm()->syncCompletionBlock()(false);
            // With false the screen records no navigation; with true it records exactly one,
            // marked as a refresh. The order matters, as the second check counts from an empty
            // list.
            EXPECT_TRUE(screen->navigations.empty());
            shownForm()->syncCompletionBlock()(true);
            ASSERT_EQ(screen->navigations.size(), 1u);
            EXPECT_TRUE(screen->navigations.front().value(QStringLiteral("refresh")).toBool());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ActionLaunchDecisionTest, ::testing::ValuesIn(kLaunchCases),
                         [](const ::testing::TestParamInfo<LaunchCase> &info) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes an underscore: "no parameters, sync" turns
                             // into "no_parameters__sync". Two cases must not end up with the same
                             // name.
                             QString name = QString::fromLatin1(info.param.name);
                             for (QChar &c : name)
                                 if (!c.isLetterOrNumber())
                                     c = QLatin1Char('_');
                             return name.toStdString();
                         });

// The reply stays held for the whole test, so the wait screen can only have closed because of the
// cancel.
TEST_F(ActionLaunchServerTest, Launch_UserCancelWhileTheFormsDataLoads_ClosesTheWaitScreenWithoutAlert)
{
    const Ref<ZLAction> action = openWithAction(QStringLiteral("A_COMPLETE"), Kind::Visible, QStringLiteral("Background"));
    ASSERT_TRUE(publisher.injectFault({{"purpose", 3}, {"fault", "hold"}}));
    screen->launchActionViewControllerWithAction(action, {});
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    ASSERT_TRUE(waitScreenUp());
    ASSERT_TRUE(screen->indicationViewController()->isCancelable());
    screen->indicationViewController()->cancelButtonAction();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return !waitScreenUp(); }, 20000));
    // Gives the cancelled request time to report its end; an alert or a form caused by it would
    // show up now.
    dispatch::runMainFor(100);
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    EXPECT_EQ(shownForm(), nullptr);
}

// --- The launcher ---

struct LauncherCase
{
    const char *name;
    QJsonObject fault; // empty: the publisher answers itself
    bool form;
    // Compared only when no form is expected; the cases with a form leave it at 0.
    int code;
    // A null message means that the text is not compared, only that there is one.
    QString message;
};

// Test lines name a case by its name.
void PrintTo(const LauncherCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class ActionLauncherServerTest : public ActionLaunchServerTest
{
protected:
    // Counts the calls as well as keeping the last answer, so that a launcher answering twice is
    // noticed.
    struct Answer
    {
        int calls = 0;
        kit::Ref<ActionViewController> form;
        platform::Error error;
    };

    // Stores an action whose list is not in the store yet, which forces the launcher to ask the
    // publisher. No report screen is opened: these tests call the launcher directly.
    Ref<ZLAction> listAction()
    {
        storeReport(QStringLiteral("OPS_TASKS"), QStringLiteral("My tasks"), {{QStringLiteral("Tasks"), QStringLiteral("ActionCollection"), 1}});
        const Ref<ZLAction> action = SharedStoreTest::main()->fetch<ZLAction>().front();
        action->setActionID(QStringLiteral("A_COMPLETE"));
        Ref<ZLActionParameter> outcome =
            addParameter(action, QStringLiteral("AP_OUTCOME"), QStringLiteral("Outcome"), QStringLiteral("DataItemSimpleList"), 1);
        outcome->setDataItemID(QStringLiteral("DI_OUTCOMES"));
        SharedStoreTest::save();
        return action;
    }

    // The callback shares ownership of the answer, so one that arrives after the caller has gone
    // still writes to a live object. The answer may be filled already when this returns, or only
    // once the main loop runs.
    std::shared_ptr<Answer> launch(const Ref<ZLAction> &action)
    {
        auto answer = std::make_shared<Answer>();
        ZLTemplateHelper::actionsViewControllerForAction(action, {}, [answer](const kit::Ref<ActionViewController> &form,
                                                                               const platform::Error &error) {
            ++answer->calls;
            answer->form = form;
            answer->error = error;
        });
        return answer;
    }
};

TEST_F(ActionLauncherServerTest, WithoutRequest_NoParametersIsAnError_HiddenOnlyIsAFormAtOnce_NoCompletionDoesNothing)
{
    storeReport(QStringLiteral("OPS_TASKS"), QStringLiteral("My tasks"), {{QStringLiteral("Tasks"), QStringLiteral("ActionCollection"), 1}});
    const Ref<ZLAction> action = SharedStoreTest::main()->fetch<ZLAction>().front();
    // A known value makes a change visible. A launch without a completion must leave it alone,
    // while the next launch replaces it even though it ends in an error.
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), QStringLiteral("before"));
    ZLTemplateHelper::actionsViewControllerForAction(action, {}, nullptr);
    EXPECT_EQ(platform::UserDefaults::standard().value(QStringLiteral("execid")).toString(), QStringLiteral("before"));

    // Nothing has to be fetched here, so the launcher answers inside the call and no main loop is
    // run before the checks.
    std::shared_ptr<Answer> none = launch(action);
    EXPECT_EQ(none->calls, 1) << "answered before the call returns";
    EXPECT_FALSE(none->form);
    EXPECT_EQ(none->error.code(), 100);
    EXPECT_EQ(none->error.localizedDescription(), QStringLiteral("No Parameters for selected Action."));
    EXPECT_NE(platform::UserDefaults::standard().value(QStringLiteral("execid")).toString(), QStringLiteral("before"));

    // One hidden parameter is enough to turn the error into a form, and still nothing has to be
    // fetched.
    addParameter(action, QStringLiteral("AP_LOGIN"), QStringLiteral("[Login]"), QStringLiteral("Login"), 1);
    SharedStoreTest::save();
    std::shared_ptr<Answer> hidden = launch(action);
    EXPECT_EQ(hidden->calls, 1);
    ASSERT_TRUE(hidden->form);
    EXPECT_FALSE(hidden->error);
    EXPECT_EQ(hidden->form->action(), action);
    // A request sent by mistake would need the main loop to go out, so the loop runs briefly
    // before the journal is read.
    dispatch::runMainFor(50);
    EXPECT_TRUE(journal().isEmpty()) << "no list to fetch, no request";
}

TEST_F(ActionLauncherServerTest, Request_CarriesOnlyTheNonEmptyUpdateIDs_AndImportsTheListsBeforeTheForm)
{
    const Ref<ZLAction> action = listAction();
    // Two data items belong to the action, one with an update ID and one without. Only the first
    // may be sent, so the list in the body has one entry.
    Ref<ZLDataItem> held = SharedStoreTest::main()->insert<ZLDataItem>();
    held->setDataItemID(QStringLiteral("DI_OLD"));
    held->setUpdateID(QStringLiteral("u-7"));
    held->addActionsObject(action.get());
    Ref<ZLDataItem> blank = SharedStoreTest::main()->insert<ZLDataItem>();
    blank->setDataItemID(QStringLiteral("DI_BLANK"));
    blank->addActionsObject(action.get());
    SharedStoreTest::save();
    std::shared_ptr<Answer> answer = launch(action);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return answer->calls > 0; }, 20000));
    // Leaves room for a second, unwanted call of the completion before the calls are counted.
    dispatch::runMainFor(50);
    EXPECT_EQ(answer->calls, 1);
    ASSERT_TRUE(answer->form) << answer->error.localizedDescription().toStdString();
    const QJsonArray sent = requestsTo(QStringLiteral("ActionData"));
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = sent.first().toObject();
    EXPECT_EQ(body.value(QLatin1String("ActionID")).toString(), QStringLiteral("A_COMPLETE"));
    EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), QStringLiteral("OPS_TASKS"));
    EXPECT_EQ(body.value(QLatin1String("TabID")).toString(), QStringLiteral("T_1"));
    // The request journal masks every "Key"; the body itself is built with the data item's ID.
    const QJsonArray updates = body.value(QLatin1String("DataItemUpdateIDs")).toArray();
    ASSERT_EQ(updates.size(), 1) << QJsonDocument(body).toJson().toStdString();
    EXPECT_EQ(updates.first().toObject().value(QLatin1String("Value")).toString(), QStringLiteral("u-7"));
    // Asks the launcher for the body directly, because the recorded one cannot show which data
    // item the update ID belongs to.
    EXPECT_EQ(ZLTemplateHelper::actionDataBody(action).value(QLatin1String("DataItemUpdateIDs")).toArray(),
              (QJsonArray{QJsonObject{{"Key", "DI_OLD"}, {"Value", "u-7"}}}));
    EXPECT_TRUE(ZLCoreData::dataItemByID(QStringLiteral("DI_OUTCOMES"))) << "the outcome list is in the store";
}

// The "error" fault with HTTP status 200 serves to send a body of the test's choosing. A success
// or "no updates" status ends in a form even when Data is absent or of the wrong type. A failing
// one ends in error 100, with the publisher's Msg if that is a text and a general message
// otherwise. The last three rows fail before there is a usable reply, so their wording is left
// open.
const LauncherCase kLauncherCases[] = {
        {"no updates (51067)", {{"fault", "error"}, {"httpStatus", 200},
                                {"body", R"({"Status":51067,"Data":[{"DataItemID":"DI_SKIPPED","Columns":[],"Rows":[]}]})"}}, true, 0, {}},
        {"success without Data", {{"fault", "error"}, {"httpStatus", 200}, {"body", R"({"Status":1})"}}, true, 0, {}},
        {"Data not a list", {{"fault", "error"}, {"httpStatus", 200}, {"body", R"({"Status":1,"Data":{"Rows":3}})"}}, true, 0, {}},
        {"failing status with Msg", {{"fault", "error"}, {"httpStatus", 200}, {"body", R"({"Status":0,"Msg":"Not for you"})"}},
         false, 100, QStringLiteral("Not for you")},
        {"failing status, Msg a number", {{"fault", "error"}, {"httpStatus", 200}, {"body", R"({"Status":0,"Msg":42})"}},
         false, 100, QStringLiteral("Error receiving data.")},
        {"Status as text", {{"fault", "error"}, {"httpStatus", 200}, {"body", R"({"Status":"soon"})"}},
         false, 100, QStringLiteral("Error receiving data.")},
        {"HTTP 500", {{"fault", "error"}, {"httpStatus", 500}}, false, 100, {}},
        {"garbage", {{"fault", "malformed"}}, false, 100, {}},
        {"cut reply", {{"fault", "close"}}, false, 100, {}},
};

class ActionLauncherReplyTest : public ActionLauncherServerTest, public ::testing::WithParamInterface<LauncherCase>
{
};

TEST_P(ActionLauncherReplyTest, EndsInAFormOrInItsError)
{
    const LauncherCase &c = GetParam();
    {
        const Ref<ZLAction> action = listAction();
        QJsonObject fault = c.fault;
        // Every case concerns the same request, so its purpose is added here and not repeated in
        // the table. The publisher must know the fault before the launch.
        fault.insert(QStringLiteral("purpose"), 3);
        ASSERT_TRUE(publisher.injectFault(fault));
        platform::log::Capture quiet;
        std::shared_ptr<Answer> answer = launch(action);
        ASSERT_TRUE(dispatch::runMainUntil([&] { return answer->calls > 0; }, 20000));
        dispatch::runMainFor(50);
        EXPECT_EQ(answer->calls, 1);
        // Form and error exclude each other: each case must end in exactly one of them.
        EXPECT_EQ(bool(answer->form), c.form);
        EXPECT_EQ(bool(answer->error), !c.form);
        if (!c.form) {
            EXPECT_EQ(answer->error.code(), c.code);
            EXPECT_FALSE(answer->error.localizedDescription().isEmpty());
            // Only a null message skips the comparison. The code and a text that is not empty are
            // required of every failure.
            if (!c.message.isNull()) {
                EXPECT_EQ(answer->error.localizedDescription(), c.message);
            }
        }
        // Checked for every case, though only the 51067 reply contains this item.
        EXPECT_FALSE(ZLCoreData::dataItemByID(QStringLiteral("DI_SKIPPED"))) << "51067 imports nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, ActionLauncherReplyTest, ::testing::ValuesIn(kLauncherCases),
                         [](const ::testing::TestParamInfo<LauncherCase> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             for (QChar &c : name)
                                 if (!c.isLetterOrNumber())
                                     c = QLatin1Char('_');
                             return name.toStdString();
                         });

TEST_F(ActionLauncherServerTest, PublisherStopped_IsOfflineWithCode101)
{
    const Ref<ZLAction> action = listAction();
    // The action is stored beforehand, so the launch fails on the connection and not for want of
    // parameters.
    publisher.stop();
    platform::log::Capture quiet;
    std::shared_ptr<Answer> answer = launch(action);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return answer->calls > 0; }, 20000));
    EXPECT_FALSE(answer->form);
    // Being offline has its own code, apart from the 100 used for replies that came but could not
    // be used.
    EXPECT_EQ(answer->error.code(), 101);
    EXPECT_EQ(answer->error.localizedDescription(), ServerManager::unreachableMessage(platform::net::URLError::make(-1004)));
}

TEST_F(ActionLauncherServerTest, ImportThatCannotBeSaved_IsTheNoDataError)
{
    const Ref<ZLAction> action = listAction();
    {
        // Every new data item is refused by the store file from here on.
        const QString table = SharedStoreTest::main()->model().entity(ZLDataItem::entityName())->tableName();
        // The publisher answers normally here. The trigger aborts the insert of the outcome list,
        // so the failure comes from saving and not from the network.
        ASSERT_TRUE(tests::runOnStoreFile(
            QStringLiteral("CREATE TRIGGER refuse_items BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(table)));
    }
    platform::log::Capture quiet;
    std::shared_ptr<Answer> answer = launch(action);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return answer->calls > 0; }, 20000));
    dispatch::runMainFor(50);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_FALSE(answer->form);
    // The error has the same code as a failing reply, so the domain and the message are compared
    // too.
    EXPECT_EQ(answer->error.code(), 100);
    EXPECT_EQ(answer->error.domain(), ZLTemplateHelper::WebErrorDomain);
    EXPECT_EQ(answer->error.localizedDescription(), ZLTemplateHelper::NoDataMessage);
}

} // namespace

namespace {

// The form that goes stops only its own list requests: the report's refresh started just before
// (a finished synchronous write-back's) must run on.
TEST_F(ActionLaunchServerTest, FormThatGoes_CancelsItsOwnListRequests_NotTheReportsRefresh)
{
    storeReport(QStringLiteral("OPS_TASKS"), QStringLiteral("My tasks"), {{QStringLiteral("Tasks"), QStringLiteral("ActionCollection"), 1}});
    const Ref<ZLAction> action = SharedStoreTest::main()->fetch<ZLAction>().front();
    action->setActionID(QStringLiteral("A_ESCALATE"));
    // This type takes its values from a list the form requests by itself, so the form has list
    // requests of its own to stop.
    Ref<ZLActionParameter> technician = SharedStoreTest::main()->insert<ZLActionParameterizedParameter>();
    technician->setParameterID(QStringLiteral("AP_TECHNICIAN"));
    technician->setName(QStringLiteral("Technician"));
    technician->setType(QStringLiteral("ParameterizedList"));
    technician->setAction(action);
    SharedStoreTest::save();

    // Matches any path, so both requests below stay unanswered until they are released.
    ASSERT_TRUE(publisher.injectFault({{"path", "*"}, {"fault", "hold"}, {"count", 0}}));
    int reportAnswers = 0, listAnswers = 0;
    platform::Error reportError, listError;
    // Stands for the report's refresh. It is sent directly, so its fate can be watched without a
    // report screen.
    ReplyOnce::request(ServerPurpose::RegularReport, QJsonObject{{"ReportID", "OPS_TASKS"}},
                       [&](const std::optional<QJsonObject> &, const platform::Error &error) {
                           ++reportAnswers;
                           reportError = error;
                       });
    // Names the same action and parameter as the form below, which makes it one of the requests
    // that form has to cancel.
    ReplyOnce::request(ServerPurpose::ParameterizedParameterDataItem,
                       QJsonObject{{"ParameterID", "AP_TECHNICIAN"}, {"ReportID", "OPS_TASKS"}, {"ActionID", "A_ESCALATE"}},
                       [&](const std::optional<QJsonObject> &, const platform::Error &error) {
                           ++listAnswers;
                           listError = error;
                       });
    // Both must be on their way before the form exists; a request already answered could no longer
    // be cancelled.
    ASSERT_EQ(publisher.waitForHeld(2), 2);
    {
        // The block sets the form's lifetime: its view is loaded so that it is fully set up, and
        // the last reference goes at the closing brace. Nothing else in the test cancels a
        // request.
        kit::Ref<ActionViewController> form = ActionViewController::createFromStoryboard();
        ASSERT_TRUE(form);
        form->setAction(action);
        form->view();
    }
    // The publisher is still holding its replies, so an answer to the list request can only be the
    // cancellation.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return listAnswers > 0; }, 20000));
    EXPECT_TRUE(platform::net::URLError::isCancelled(listError));
    EXPECT_EQ(reportAnswers, 0) << "the refresh still waits for its reply";
    // Shows that the refresh was really alive: once released it ends with something other than a
    // cancellation.
    publisher.releaseHeld();
    ASSERT_TRUE(dispatch::runMainUntil([&] { return reportAnswers > 0; }, 20000));
    EXPECT_FALSE(platform::net::URLError::isCancelled(reportError));
}

} // namespace

// --- The form's own write-back ---

class ActionFormSubmitServerTest : public ActionLaunchServerTest
{
protected:
    // The stored sign-in is removed before and after every test. Otherwise a test without one
    // could find the values of an earlier test and never ask for a sign-in.
    void SetUp() override
    {
        ActionLaunchServerTest::SetUp();
        Coffer::removeValueForKey(QStringLiteral("zlsftoken"));
        Coffer::removeValueForKey(QStringLiteral("zlsfinstanceurl"));
    }
    void TearDown() override
    {
        Coffer::removeValueForKey(QStringLiteral("zlsftoken"));
        Coffer::removeValueForKey(QStringLiteral("zlsfinstanceurl"));
        // The replacements are static and the tests' lambdas refer to local counters, so they must
        // not stay in place once the test body has ended.
        ActionViewController::setSalesforceForTesting({}, {});
        ActionLaunchServerTest::TearDown();
    }

    // Names the statuses one by one, so that a record is found whatever state it is in; an empty
    // list means that nothing was kept.
    static QList<Ref<ZLActionDispatch>> records()
    {
        return ZLActionsDispatchCenter::defaultCenter().dispatchActionsWithStatuses(
            {DispatchStatus::none, DispatchStatus::submitted, DispatchStatus::inProgress, DispatchStatus::failed,
             DispatchStatus::completed, DispatchStatus::waiting});
    }

    // Whether the form is still presented (an alert above it hides it from shownForm()).
    bool stillOpen(ActionViewController *form)
    {
        // The weak reference is tried first, because the form may have been destroyed already. The
        // raw pointer is used only while the form is known to live.
        if (!weakForm.lock())
            return false;
        // The navigation controller is what the report presents, so it is asked for its presenter
        // and not the form itself.
        kit::ViewController *navigation = form->navigationController();
        return navigation && navigation->presentingViewController() != nullptr;
    }
    // Set by openForm for the form opened last; stillOpen gives a meaningful answer only for that
    // one.
    std::weak_ptr<kit::ViewController> weakForm;

    // The form of a visible-parameter action, shown from the report.
    ActionViewController *openForm(const QString &waitMode, bool salesforce)
    {
        // True becomes a single Salesforce credential with the ID "SF_SAMPLE", false an empty
        // list.
        return openForm(waitMode, salesforce ? QList<std::pair<QString, QString>>{{QStringLiteral("SalesForce"), QStringLiteral("SF_SAMPLE")}}
                                             : QList<std::pair<QString, QString>>{});
    }

    // The same, its report holding external credentials of these types and identifiers.
    ActionViewController *openForm(const QString &waitMode, const QList<std::pair<QString, QString>> &credentials)
    {
        // Stores the action, adds the credentials, launches it and waits until the form is on top.
        // Returns null if that does not happen within 20 seconds, so callers have to check before
        // using it. The report screen owns the form; the pointer given back does not keep it
        // alive.
        const Ref<ZLAction> action = openWithAction(QStringLiteral("A_COMPLETE"), Kind::Visible, waitMode);
        if (!action)
            return nullptr;
        action->setIsAutoRefresh(true);
        // The credentials belong to the report and not to the action. They are added before the
        // launch, so the form finds them from the start.
        for (const auto &[type, id] : credentials) {
            Ref<ZLExternalCredential> credential = SharedStoreTest::main()->insert<ZLExternalCredential>();
            credential->setType(type);
            credential->setCredentialID(id);
            action->template_()->tab()->report()->addExternalCredentialsObject(credential.get());
        }
        screen->launchActionViewControllerWithAction(action, {});
        if (!dispatch::runMainUntil([&] { harness.flush(); return shownForm() != nullptr; }, 20000))
            return nullptr;
        // Lets the presentation and the form's first work finish before a test presses its
        // buttons.
        dispatch::runMainFor(100);
        harness.flush();
        // The weak reference must be taken while the form is on top; stillOpen needs it later,
        // when an alert may cover the form.
        weakForm = shownForm()->shared_from_this();
        return shownForm();
    }
};

TEST_F(ActionFormSubmitServerTest, Offline_KeepsTheActionWaitingWithoutTheToken_OkClosesTheForm)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("secret-token"), QStringLiteral("zlsftoken")));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("https://sf.example"), QStringLiteral("zlsfinstanceurl")));
    // The second function stands for renewing the token and answers 1, success, at once. Without
    // it the submit would need the real sign-in service.
    ActionViewController::setSalesforceForTesting({}, [](auto done) { done(1, QString()); });
    ActionViewController *form = openForm(QStringLiteral("Background"), true);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->needsExternalCredentials());
    // Stopped only now: the form needed the publisher to fetch its list.
    publisher.stop();
    platform::log::Capture quiet;
    form->submitButtonPressed();
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Your action is waiting on activity center"));
    EXPECT_TRUE(stillOpen(form)) << "the form stays until the notice is answered";
    // The action that could not be sent is kept exactly once, as waiting, and with the body it
    // will be sent with.
    const auto kept = records();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.front()->status(), int(DispatchStatus::waiting));
    // The other credential fields are kept, so the stored entry still tells which sign-in it
    // needs.
    const QVariantList credentials = kept.front()->actionDodyDict().value(QStringLiteral("ExternalCredentials")).toList();
    ASSERT_EQ(credentials.size(), 1);
    const QVariantMap entry = credentials.front().toMap();
    EXPECT_FALSE(entry.contains(QStringLiteral("Token"))) << "the record never keeps the access token";
    EXPECT_EQ(entry.value(QStringLiteral("InstanceURL")).toString(), QStringLiteral("https://sf.example"));
    EXPECT_EQ(entry.value(QStringLiteral("CredentialType")).toString(), QStringLiteral("SalesForce"));
    EXPECT_EQ(entry.value(QStringLiteral("CredentialID")).toString(), QStringLiteral("SF_SAMPLE"));
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    // Answering the notice is what closes the form; until then it was checked to be open.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return !stillOpen(form); }, 20000));
}

TEST_F(ActionFormSubmitServerTest, Accepted_SendsTheTokenOnce_ClosesTheForm_SyncRefreshesTheReport)
{
    ASSERT_TRUE(Coffer::setString(QStringLiteral("secret-token"), QStringLiteral("zlsftoken")));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("https://sf.example"), QStringLiteral("zlsfinstanceurl")));
    // Counts the renewals, to show that the second press does not even get as far as the token.
    int renewals = 0;
    ActionViewController::setSalesforceForTesting({}, [&renewals](auto done) {
        ++renewals;
        done(1, QString());
    });
    ActionViewController *form = openForm(QStringLiteral("Sync"), true);
    ASSERT_TRUE(form);
    // Opening the form made requests of its own, which must not be mixed with the write-back
    // counted below.
    publisher.clearRecordedRequests();
    // Pressed twice without running the main loop in between, so the second press comes before any
    // reply could have closed the form.
    form->submitButtonPressed();
    form->submitButtonPressed();
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return !stillOpen(form); }, 20000))
        << harness.alertMessage().toStdString();
    EXPECT_EQ(renewals, 1);
    const QJsonArray sent = requestsTo(QStringLiteral("Action/ExecuteAction"));
    ASSERT_EQ(sent.size(), 1) << "a double tap sends one write-back";
    const QJsonArray credentials = sent.first().toObject().value(QLatin1String("ExternalCredentials")).toArray();
    ASSERT_EQ(credentials.size(), 1);
    // The publisher's journal masks the token itself; that one was sent is what counts here.
    EXPECT_TRUE(credentials.first().toObject().contains(QLatin1String("Token")));
    // The refresh follows on its own after the form has gone, so it is waited for separately.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return !screen->navigations.empty(); }, 20000)) << "the sync action refreshes its report";
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
}

struct CredentialsCase
{
    const char *name;
    QList<std::pair<QString, QString>> credentials; // type, identifier
    bool signedIn;
    // Whether the body has the "ExternalCredentials" key at all, which is a different question
    // from whether the list under it is empty.
    bool keyPresent;
    // Has to be written in sorted order here, because the IDs found are sorted before they are
    // compared.
    QStringList sentIDs; // the "CredentialID"s sent, in any order
    // How often the form has to ask for a sign-in before it can send.
    int prompts;
};

// Test lines name a case by its name.
void PrintTo(const CredentialsCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// The first two rows show the difference between no key and an empty list: a report without
// credentials sends no key, while one with only a "Box" credential sends the key with nothing in
// it.
const CredentialsCase kCredentialsCases[] = {
        {"none", {}, true, false, {}, 0},
        {"another type only", {{"Box", "BOX_FILES"}}, true, true, {}, 0},
        {"Salesforce beside another type", {{"Box", "BOX_FILES"}, {"SalesForce", "SF_SAMPLE"}}, true, true, {"SF_SAMPLE"}, 0},
        {"two Salesforce", {{"SalesForce", "SF_SAMPLE"}, {"SalesForce", "SF_SECOND"}}, true, true, {"SF_SAMPLE", "SF_SECOND"}, 0},
        {"Salesforce, not signed in", {{"SalesForce", "SF_SAMPLE"}}, false, true, {"SF_SAMPLE"}, 1},
};

class ActionFormCredentialsTest : public ActionFormSubmitServerTest, public ::testing::WithParamInterface<CredentialsCase>
{
};

// The form's body names the report's Salesforce credentials, each with the stored sign-in, and
// nothing of other types; without a stored sign-in the form asks for one first.
TEST_P(ActionFormCredentialsTest, OneEntryPerSalesforceCredential_AskedForWhenNotSignedIn)
{
    const CredentialsCase &c = GetParam();
    // Stores both halves of a sign-in, the token and the instance's address, and is true only if
    // both were stored.
    auto signIn = [] {
        return Coffer::setString(QStringLiteral("secret-token"), QStringLiteral("zlsftoken"))
               && Coffer::setString(QStringLiteral("https://sf.example"), QStringLiteral("zlsfinstanceurl"));
    };
    if (c.signedIn) {
        ASSERT_TRUE(signIn());
    }
    int prompts = 0;
    // The first function plays the sign-in screen: it counts the prompt, stores the sign-in and
    // then answers 1, or 3 if storing failed. Storing comes before the answer, since the form
    // reads the values once it goes on. For the last case this gives one prompt and then one entry
    // with a token.
    ActionViewController::setSalesforceForTesting(
        [&prompts, signIn](ActionViewController &, std::function<void(int)> done) {
            ++prompts;
            done(signIn() ? 1 : 3);
        },
        [](auto done) { done(1, QString()); });
    ActionViewController *form = openForm(QStringLiteral("Background"), c.credentials);
    ASSERT_TRUE(form);
    // Any external credential makes this true, a "Box" one included; the choice by type is made
    // only when the body is built.
    EXPECT_EQ(form->needsExternalCredentials(), !c.credentials.isEmpty());
    publisher.clearRecordedRequests();
    form->submitButtonPressed();
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return !stillOpen(form); }, 20000))
        << harness.alertMessage().toStdString();
    EXPECT_EQ(prompts, c.prompts);
    const QJsonArray sent = requestsTo(QStringLiteral("Action/ExecuteAction"));
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = sent.first().toObject();
    // Checked apart from the IDs, because a missing key and an empty list both leave the loop
    // below without entries.
    EXPECT_EQ(body.contains(QLatin1String("ExternalCredentials")), c.keyPresent);
    QStringList ids;
    for (const QJsonValue &entry : body.value(QLatin1String("ExternalCredentials")).toArray()) {
        const QJsonObject object = entry.toObject();
        ids << object.value(QLatin1String("CredentialID")).toString();
        EXPECT_EQ(object.value(QLatin1String("CredentialType")).toString(), QStringLiteral("SalesForce"));
        EXPECT_EQ(object.value(QLatin1String("InstanceURL")).toString(), QStringLiteral("https://sf.example"));
        // The journal masks the token itself; that one went is what counts here.
        EXPECT_TRUE(object.contains(QLatin1String("Token")));
    }
    // The order of the report's credentials is not fixed, so both sides are compared sorted.
    ids.sort();
    EXPECT_EQ(ids, c.sentIDs);
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    // The accepted write-back's reply lands here rather than while the process ends.
    dispatch::runMainFor(200);
    harness.flush();
}

INSTANTIATE_TEST_SUITE_P(Credentials, ActionFormCredentialsTest, ::testing::ValuesIn(kCredentialsCases),
                         [](const ::testing::TestParamInfo<CredentialsCase> &info) {
                             // "two Salesforce" becomes "two_Salesforce", and a comma and its
                             // space give two underscores; the results have to stay different from
                             // each other.
                             QString name = QString::fromLatin1(info.param.name);
                             for (QChar &c : name)
                                 if (!c.isLetterOrNumber())
                                     c = QLatin1Char('_');
                             return name.toStdString();
                         });

TEST_F(ActionFormSubmitServerTest, Rejected_ShowsRequestFailed_TheFormStaysForAnotherTry)
{
    ActionViewController *form = openForm(QStringLiteral("Background"), false);
    ASSERT_TRUE(form);
    // Injected once the form is open, so it meets the write-back. The HTTP status is a success and
    // only the Status in the body refuses, so the form has to read the reply to notice.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "error"}, {"httpStatus", 200}, {"body", R"({"Status":0,"Msg":"<b>No</b>"})"}}));
    form->submitButtonPressed();
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return harness.currentAlert() != nullptr; }, 20000));
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Request failed"));
    EXPECT_TRUE(stillOpen(form));
    // A refused action is not kept for later, unlike one that could not be sent because the
    // publisher was out of reach.
    EXPECT_TRUE(records().isEmpty());
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    harness.flush();
    // Submit has to come back on after the notice, or the person could not try again.
    EXPECT_TRUE(form->isSubmitEnabled());
}

// Takes the report screen's place as the form's delegate and keeps the mails it is handed instead
// of opening a composer.
class RecordingMail : public ZLTemplateDelegate
{
public:
    std::vector<QVariantMap> mails;
    // Claims this one operation and no other, so the form learns that a mail can be passed on
    // here.
    bool answers(Operation operation) const override { return operation == Operation::LaunchEmail; }
    void launchEmail(const QVariantMap &mail) override { mails.push_back(mail); }
};

TEST_F(ActionFormSubmitServerTest, MailSetting_TheCopyFollowsTheClosedForm_OnlyWhenOnAndMailCanGo)
{
    // The copy is expected only where both the setting and the ability to send are true; each of
    // the other rows switches off one of them.
    struct Case
    {
        const char *name;
        bool setting;
        bool canSend;
        bool copy;
    };
    const Case cases[] = {
            {"on", true, true, true},
            {"off", false, true, false},
            {"on, no mail", true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The setting and the mail ability are stored outside the form, so every round sets both
        // before it opens a new one. A false result means that the setting was written.
        ASSERT_FALSE(PlistHandler::writeToPlistWithDictionary({{PlistHandler::ActionByMailKey, c.setting}}));
        platform::mail::MailComposer::setCanSendMail(c.canSend);
        ActionViewController *form = openForm(QStringLiteral("Background"), false);
        ASSERT_TRUE(form);
        auto mail = std::make_shared<RecordingMail>();
        // Replaced after the form is shown and before the submit; the form launched from the
        // report has the screen as its delegate until then.
        form->setTemplateDelegate(mail);
        ASSERT_FALSE(form->parameters().isEmpty());
        // The action's only parameter is the outcome, and its value is what the mail's text
        // repeats below.
        form->parameters().front()->setSelectedValue(QStringLiteral("Done"));
        form->submitButtonPressed();
        ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(); return !stillOpen(form); }, 20000)) << harness.alertMessage().toStdString();
        // An expected mail is waited for, as it comes after the form has closed. Where none is
        // expected there is nothing to wait for, so the short run below is the time allowed for a
        // wrong one to appear.
        if (c.copy)
            dispatch::runMainUntil([&] { return !mail->mails.empty(); }, 20000);
        dispatch::runMainFor(100);
        if (!c.copy) {
            EXPECT_TRUE(mail->mails.empty());
            continue;
        }
        ASSERT_EQ(mail->mails.size(), 1u);
        // The subject ends with the action's name, "Task action", and the text has one line for
        // each parameter: its name, then its value.
        EXPECT_EQ(mail->mails.front().value(QStringLiteral("Subject")).toString(), QStringLiteral("Zenlark Action: Task action"));
        EXPECT_EQ(mail->mails.front().value(QStringLiteral("EmailText")).toString(),
                  QStringLiteral("\nAction Parameters. \n\n - Outcome : Done \n"));
    }
    // Both settings outlive the test, so mail is switched on and the copy off again for the tests
    // that follow.
    platform::mail::MailComposer::setCanSendMail(true);
    EXPECT_FALSE(PlistHandler::writeToPlistWithDictionary({{PlistHandler::ActionByMailKey, false}}));
}
