// The change password form against the sample publisher: opened from the login screen (a form
// sheet that keeps its cancel item, a successful change signs in again) and pushed as the
// settings screen pushes it (no cancel item, the stored user's name, the device's kept password
// follows the change); its checks, the publisher's answers and cancel on the wait screen.

#include "PasswordTestSupport.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"

namespace logintest {
namespace {

// The settings screen's side: pops the form when it reports a change.
class SettingsStandIn : public kit::ViewController, public ChangePasswordTableViewControllerDelegate
{
public:
    // An empty widget is enough here, because the tests look at which controller is on top of the
    // stack and not at what this one draws.
    void loadView() override { setView(new QWidget); }
    void changePasswordTableViewController(kit::ViewController *controller, const QString &newPassword) override
    {
        // Counting the calls, rather than setting a flag, lets a test tell one report from two and
        // wait for the first with changes > 0.
        ++changes;
        password = newPassword;
        // Must be read before the pop below, which takes the form off the stack. True means that
        // the form was still on top when it reported, so closing it is left to the delegate.
        formShownWhenTold = controller && controller->navigationController()
            && controller->navigationController()->topViewController() == controller;
        if (navigationController())
            navigationController()->popViewControllerAnimated(true);
    }
    int changes = 0;
    QString password;
    bool formShownWhenTold = false;
};

// Shared fixture for the change password tests. pushForm() or openFromLogin() has to run first and
// return non-null, because fill(), tapChange() and headerTexts() use form without checking it.
// Forms opened from the login screen report to no SettingsStandIn: settings and navigation stay
// null there, so those tests must watch the screen and not settings->changes.
class ChangePassword : public PasswordScreensTest
{
protected:
    // Pushed on a navigation stack for the signed-in field agent, as the settings screen does.
    ChangePasswordTableViewController *pushForm()
    {
        // ASSERT macros return without a value, which a function returning a pointer does not
        // allow, hence the lambda. A failed sign-in is recorded and leaves the lambda only; the
        // rest of pushForm() still runs.
        [&] { ASSERT_NO_FATAL_FAILURE(signInAtGateway(kFieldAgent, kFieldAgentPassword)); }();
        settings = std::make_shared<SettingsStandIn>();
        navigation = std::make_shared<kit::NavigationController>(settings);
        harness.setRootViewController(navigation);
        auto pushed = std::make_shared<ChangePasswordTableViewController>();
        pushed->setDelegate(settings);
        navigation->pushViewController(pushed, false);
        harness.flush();
        // A borrowed pointer: the navigation stack keeps the form alive after the local one goes.
        // Do not use form once it has been popped.
        form = pushed.get();
        return form;
    }

    // The login screen's way in: the field agent's password is about to expire, "Change".
    ChangePasswordTableViewController *openFromLogin(const QString &typedUser = kFieldAgent)
    {
        showLogin();
        signIn(typedUser, kFieldAgentPassword);
        EXPECT_TRUE(waitForOutcome());
        // The alert has to offer both ways on; "Login" would go on with the old password, so the
        // test picks "Change" by its title.
        EXPECT_EQ(harness.alertActionTitles(), (QStringList{QStringLiteral("Login"), QStringLiteral("Change")}));
        dismissAlert(QStringLiteral("Change"));
        harness.flush();
        // Null when no such form is on screen, which callers catch with ASSERT_TRUE on the result.
        form = presented<ChangePasswordTableViewController>();
        return form;
    }

    // Types through the harness like a user instead of setting the text. A failed ASSERT ends
    // fill() only, and the calling test goes on with the failure recorded.
    void fill(const QString &current, const QString &fresh, const QString &confirmation)
    {
        for (auto [field, text] : {std::pair{form->oldPasswordTextField(), current}, std::pair{form->newPasswordTextField(), fresh},
                                   std::pair{form->confirmPasswordTextField(), confirmation}}) {
            // Clearing first makes fill() replace what is there, and leaves the field empty when
            // the text for it is empty, since nothing is typed then.
            field->clear();
            if (!text.isEmpty()) {
                ASSERT_TRUE(harness.type(field, text));
            }
        }
    }

    // False when the form has no right bar item or the tap does not get through, so a test can
    // assert on it before waiting for a result.
    bool tapChange()
    {
        kit::NavigationItem &item = form->navigationItem();
        return item.rightBarButtonItem() && harness.tap(*item.rightBarButtonItem());
    }

    // Returns a list so that a name shown twice is noticed: comparing with a list of one text
    // checks the text and the count together.
    QStringList headerTexts() const
    {
        QStringList texts;
        for (QLabel *label : form->view()->findChildren<QLabel *>(QStringLiteral("ChangePassword.header")))
            texts << label->text();
        return texts;
    }

    // Signs in at the gateway directly, past the form and the device's kept password, to learn
    // which password the publisher holds. True needs exactly one completion without an error; a
    // wait that runs out leaves calls at 0 and gives false.
    bool passwordWorksAtGateway(const QString &password)
    {
        servertest::SignInOutcome outcome;
        ServerManager::defaultManager().authenticateGatewayUsername(kFieldAgent, password, outcome.completion());
        runUntil([&] { return outcome.calls > 0; });
        return outcome.calls == 1 && !outcome.error;
    }

    // Asks the device's kept password, not the publisher. The answer comes through a callback, and
    // no answer in time counts as a refusal.
    bool keptPasswordAccepts(const QString &password)
    {
        // Optional, so that the wait can end on a "no" as well as a "yes"; a plain bool could not
        // tell "no" from "not answered yet".
        std::optional<bool> answer;
        ZLKeptPassword::check(kFieldAgent, password, [&](bool matches) { answer = matches; });
        runUntil([&] { return answer.has_value(); });
        return answer.value_or(false);
    }

    // Held by the fixture so that tests can still read what was reported after the form has been
    // popped. Set in pushForm() only.
    kit::Ref<SettingsStandIn> settings;
    kit::Ref<kit::NavigationController> navigation;
    ChangePasswordTableViewController *form = nullptr;
};

// One set of typed fields and the alert that the form must answer with by itself.
struct FieldsCase
{
    // Becomes the last part of the test's name, so it has to be unique within the suite and made
    // of letters and digits.
    const char *name;
    // GoogleTest finds this when it prints a parameter and shows the case name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const FieldsCase &c, std::ostream *out) { *out << c.name; }
    QString current;
    QString fresh;
    QString confirmation;
    QString alert;
};

// A suite of its own, because TEST_P needs a fixture with a parameter type and the plain TEST_F
// tests have none.
class ChangePasswordFields : public ChangePassword, public ::testing::WithParamInterface<FieldsCase>
{
};

TEST_P(ChangePasswordFields, RefusedLocally_FirstFailureOnly_NothingSent)
{
    const FieldsCase &c = GetParam();
    ASSERT_TRUE(pushForm());
    fill(c.current, c.fresh, c.confirmation);
    ASSERT_TRUE(tapChange());
    ASSERT_TRUE(settle());
    // Qt compares a null string equal to an empty one, so this holds for an alert without a title
    // in either form.
    EXPECT_EQ(harness.alertTitle(), QString());
    EXPECT_EQ(harness.alertMessage(), c.alert);
    EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
    // Together with the alert this shows that the check ran before anything was sent, not that the
    // publisher refused.
    EXPECT_TRUE(requestsTo(QStringLiteral("Security/ChangeLoginPassword")).isEmpty());
    dismissAlert();
    // The fields are read after the alert is gone, so that clearing them on dismissal would be
    // noticed too.
    EXPECT_EQ(form->oldPasswordTextField()->text(), c.current);
    EXPECT_EQ(form->newPasswordTextField()->text(), c.fresh);
    EXPECT_EQ(form->confirmPasswordTextField()->text(), c.confirmation);
    EXPECT_EQ(settings->changes, 0);
}

// The rows fix the order of the checks: old, new, confirmation, then equality. In NewEmpty the new
// password and "x" differ as well, yet the alert asks for the new password, so emptiness is
// checked before equality. TrailingBlank and DifferInCase show that the comparison neither trims
// nor ignores case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangePasswordFields,
    ::testing::Values(
        FieldsCase{"AllEmpty", {}, {}, {}, QStringLiteral("Please fill old password")},
        FieldsCase{"NewEmpty", QStringLiteral("old"), {}, QStringLiteral("x"), QStringLiteral("Please fill new password")},
        FieldsCase{"ConfirmationEmpty", QStringLiteral("old"), QStringLiteral("x"), {}, QStringLiteral("Please fill confirm password")},
        FieldsCase{"TrailingBlank", QStringLiteral("old"), QStringLiteral("Next-1"), QStringLiteral("Next-1 "),
                   QStringLiteral("Passwords do not match please retype")},
        FieldsCase{"DifferInCase", QStringLiteral("old"), QStringLiteral("Next-1"), QStringLiteral("next-1"),
                   QStringLiteral("Passwords do not match please retype")}),
    [](const auto &info) { return std::string(info.param.name); });

// One answer to a change request and the alert that it must lead to. The answer is either injected
// as body with httpStatus, or made by the publisher from current, fresh and userName.
struct ReplyCase
{
    const char *name;
    friend void PrintTo(const ReplyCase &c, std::ostream *out) { *out << c.name; }
    // An injected answer; empty: the publisher answers the fields below itself.
    QByteArray body;
    // Used with an injected body only; rows with an empty body pass 200 just to fill the place.
    int httpStatus = 200;
    QString current;
    QString fresh;
    // The form's login name; null: the stored user's.
    QString userName;
    QString alert;
};

class ChangePasswordReplies : public ChangePassword, public ::testing::WithParamInterface<ReplyCase>
{
};

// Follows one refused change from the tap to the alert, then checks that the user can try again:
// wait screen gone, delegate not told, form on top, old and new password still typed in.
TEST_P(ChangePasswordReplies, AlertWithTheAnswer_FormAndFieldsStay)
{
    const ReplyCase &c = GetParam();
    ASSERT_TRUE(pushForm());
    // Tests for null and not for empty, so a row could still ask for an empty login name. A null
    // name leaves the one that the form took by itself.
    if (!c.userName.isNull())
        form->setUserName(c.userName);
    if (!c.body.isEmpty()) {
        // Has to be in place before the tap, or the publisher would answer the request itself.
        ASSERT_TRUE(publisher.injectFault({{"path", "Security/ChangeLoginPassword"},
                                           {"fault", "error"},
                                           {"httpStatus", c.httpStatus},
                                           {"body", QString::fromUtf8(c.body)}}));
    }
    // The confirmation repeats the new password so that the form's own checks pass and the request
    // is really sent.
    fill(c.current, c.fresh, c.fresh);
    ASSERT_TRUE(tapChange());
    ASSERT_TRUE(settle());
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertMessage(), c.alert);
    EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
    dismissAlert();
    EXPECT_EQ(waitScreen(), nullptr);
    EXPECT_EQ(settings->changes, 0);
    EXPECT_EQ(navigation->topViewController(), form);
    EXPECT_EQ(form->oldPasswordTextField()->text(), c.current);
    EXPECT_EQ(form->newPasswordTextField()->text(), c.fresh);
    const QList<QJsonObject> sent = requestsTo(QStringLiteral("Security/ChangeLoginPassword"));
    // Exactly one request, so a refusal is not followed by a silent retry. ASSERT, because front()
    // below needs an entry.
    ASSERT_EQ(sent.size(), 1);
    // The publisher's journal keeps the bodies it answered itself.
    if (c.body.isEmpty()) {
        const QJsonObject body = sent.front().value("json").toObject();
        EXPECT_EQ(body.value("LoginName").toString(), c.userName.isNull() ? kFieldAgent : c.userName);
        // The journal masks the password, so this proves that one was sent but not which; the
        // publisher's own answers tell the right one from the wrong.
        EXPECT_EQ(body.value("Password").toString(), QStringLiteral("[masked]"));
    }
}

// The text for answers that are JSON but give no message to show. NotJson expects a shorter text,
// so the two must not be merged.
const QString kGeneric = QStringLiteral("Error receiving data,\nPlease try again.");

// The first three rows let the publisher answer. The others inject a body and show that a text
// message is shown as it came, tags included, whatever the status: 0, none and 100104.5 all show
// theirs. Status 1 is the exception: its "Fine" is not shown and the generic text appears. A
// missing message (100103, 2) or one that is an array (51014) gives the generic text too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangePasswordReplies,
    ::testing::Values(
        ReplyCase{"CurrentPasswordWrong", {}, 200, QStringLiteral("not-it"), QStringLiteral("Next-Pass-1"), QString(),
                  QStringLiteral("The current password is incorrect.")},
        ReplyCase{"SameAsCurrent", {}, 200, kFieldAgentPassword, kFieldAgentPassword, QString(), QStringLiteral("Please choose a new password.")},
        // The login name as typed on the login screen: not the signed-in user.
        ReplyCase{"AnotherUsersName", {}, 200, kFieldAgentPassword, QStringLiteral("Next-Pass-1"), kOpsLead,
                  QStringLiteral("You can change only your own password.")},
        ReplyCase{"StatusZeroWithMessage", R"({"Status":0,"Msg":"<i>Zero</i>"})", 200, kFieldAgentPassword, QStringLiteral("N-1"), {},
                  QStringLiteral("<i>Zero</i>")},
        ReplyCase{"RefusedWithoutMessage", R"({"Status":100103})", 200, kFieldAgentPassword, QStringLiteral("N-1"), {}, kGeneric},
        ReplyCase{"MessageWithoutStatus", R"({"Msg":"Only a message"})", 200, kFieldAgentPassword, QStringLiteral("N-1"), {},
                  QStringLiteral("Only a message")},
        ReplyCase{"StatusNotAnInteger", R"({"Status":100104.5,"Msg":"Half"})", 200, kFieldAgentPassword, QStringLiteral("N-1"), {},
                  QStringLiteral("Half")},
        ReplyCase{"MessageNotText", R"({"Status":51014,"Msg":["no"]})", 200, kFieldAgentPassword, QStringLiteral("N-1"), {}, kGeneric},
        ReplyCase{"GeneralSuccessIsNotAChange", R"({"Status":1,"Msg":"Fine"})", 200, kFieldAgentPassword, QStringLiteral("N-1"), {}, kGeneric},
        ReplyCase{"StatusTwo", R"({"Status":2})", 200, kFieldAgentPassword, QStringLiteral("N-1"), {}, kGeneric},
        ReplyCase{"NotJson", "oops", 502, kFieldAgentPassword, QStringLiteral("N-1"), {}, QStringLiteral("Error receiving data")}),
    [](const auto &info) { return std::string(info.param.name); });

// The whole way of a successful change from the settings side: form as shown, keyboard submit,
// report to the delegate, then the password on the device and at the publisher.
TEST_F(ChangePassword, Pushed_NoCancelItem_StoredName_SuccessPops_KeptPasswordFollows)
{
    const QString newPassword = QStringLiteral("Changed-Pass-9");
    ASSERT_TRUE(pushForm());
    setRememberMe(true);
    bool kept = false;
    // Gives the device a remembered password to start from. Keeping it finishes through a
    // callback, so the test waits before it goes on.
    ZLKeptPassword::keep(kFieldAgent, kFieldAgentPassword, true, [&] { kept = true; });
    ASSERT_TRUE(runUntil([&] { return kept; }));
    // The starting point: the old password is accepted now, so the refusal further down is a
    // result of the change.
    ASSERT_TRUE(keptPasswordAccepts(kFieldAgentPassword));

    EXPECT_EQ(form->navigationItem().leftBarButtonItem(), nullptr) << "the back button shows instead";
    EXPECT_EQ(harness.leftBarItemTitles(), QStringList());
    EXPECT_EQ(headerTexts(), QStringList{kFieldAgent}) << "the name heads the form once";
    for (QLineEdit *field : {form->oldPasswordTextField(), form->newPasswordTextField(), form->confirmPasswordTextField()})
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);

    fill(kFieldAgentPassword, newPassword, newPassword);
    // Return walks the fields and submits from the last one.
    ASSERT_TRUE(harness.pressReturn(form->oldPasswordTextField()));
    EXPECT_TRUE(form->newPasswordTextField()->hasFocus());
    ASSERT_TRUE(harness.pressReturn(form->newPasswordTextField()));
    EXPECT_TRUE(form->confirmPasswordTextField()->hasFocus());
    // No tapChange() in this test: Return in the last field is what sends the request.
    ASSERT_TRUE(harness.pressReturn(form->confirmPasswordTextField()));
    ASSERT_TRUE(runUntil([&] { return settings->changes > 0; }));
    harness.flush();
    // Checked after the flush, so that a second report arriving with the pop would be counted.
    EXPECT_EQ(settings->changes, 1);
    EXPECT_EQ(settings->password, newPassword);
    EXPECT_TRUE(settings->formShownWhenTold) << "the form does not close itself";
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(navigation->topViewController(), settings.get()) << "popped by the settings screen";

    // The offline check and the remembered password take the new one, not the old.
    ASSERT_TRUE(runUntil([&] { return ZLKeptPassword::rememberedPassword(kFieldAgent) == newPassword; }));
    // The check hash is made on a background queue.
    EXPECT_TRUE(runUntil([&] { return keptPasswordAccepts(newPassword); }));
    // Comes after the new password was accepted. Checked earlier, it could meet the old hash,
    // which is replaced in the background.
    EXPECT_FALSE(keptPasswordAccepts(kFieldAgentPassword));
    EXPECT_TRUE(passwordWorksAtGateway(newPassword));
    // Both directions are needed: the new password working does not by itself show that the old
    // one stopped.
    EXPECT_FALSE(passwordWorksAtGateway(kFieldAgentPassword));
    expectNowhere(newPassword);
}

// The counterpart to the test above: here the password is kept with false for remembering, so a
// change must update the offline check without starting to store the password itself.
TEST_F(ChangePassword, NotRemembered_OnlyTheOfflineCheckFollows)
{
    const QString newPassword = QStringLiteral("Changed-Pass-10");
    ASSERT_TRUE(pushForm());
    bool kept = false;
    ZLKeptPassword::keep(kFieldAgent, kFieldAgentPassword, false, [&] { kept = true; });
    ASSERT_TRUE(runUntil([&] { return kept; }));
    fill(kFieldAgentPassword, newPassword, newPassword);
    ASSERT_TRUE(tapChange());
    ASSERT_TRUE(runUntil([&] { return settings->changes > 0; }));
    // The acceptance is awaited because the hash is made in the background; only then do the two
    // checks below say something about the finished update.
    ASSERT_TRUE(runUntil([&] { return keptPasswordAccepts(newPassword); }));
    EXPECT_FALSE(keptPasswordAccepts(kFieldAgentPassword));
    EXPECT_EQ(ZLKeptPassword::rememberedPassword(kFieldAgent), QString()) << "no password is kept in the clear";
}

TEST_F(ChangePassword, CancelOnTheWaitScreen_NoAlertNoDelegate_SecondTryReusesTheWaitScreen)
{
    ASSERT_TRUE(pushForm());
    fill(kFieldAgentPassword, QStringLiteral("Next-Pass-2"), QStringLiteral("Next-Pass-2"));
    ASSERT_TRUE(publisher.injectFault({{"path", "Security/ChangeLoginPassword"}, {"fault", "hold"}}));
    ASSERT_TRUE(tapChange());
    // Waits until the publisher holds the request, so that the cancel hits one that is under way
    // and not one still to be sent.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    // Kept to compare with the wait screen of the second try, which must be the same object.
    ZLActivityIndicatorViewController *wait = waitScreen();
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->isCancelable());
    ASSERT_TRUE(harness.tap(wait->cancelButton()));
    harness.flush();
    EXPECT_EQ(waitScreen(), nullptr);
    // The late answer is let go after the cancel. That nothing happens cannot be waited for as an
    // event, so the main queue runs for a fixed time before the checks.
    ASSERT_TRUE(publisher.releaseHeld());
    platform::dispatch::runMainFor(500);
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(settings->changes, 0);
    // The fields outlive the cancel, which is why the second try below can tap without filling
    // them again.
    EXPECT_EQ(form->newPasswordTextField()->text(), QStringLiteral("Next-Pass-2"));

    // A second try sends a new request behind the same wait screen. (Whether the held one
    // changed the password at the publisher after all decides its answer.) It is held too, so
    // the wait screen is looked at before the answer can take it away.
    ASSERT_TRUE(publisher.injectFault({{"path", "Security/ChangeLoginPassword"}, {"fault", "hold"}}));
    ASSERT_TRUE(tapChange());
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush(100);
    EXPECT_EQ(waitScreen(), wait) << "one wait screen for the form's life";
    ASSERT_TRUE(publisher.releaseHeld());
    // Either outcome ends the wait: an alert if the first request did change the password, since
    // the typed current one is then wrong, or a report to the delegate if it did not.
    ASSERT_TRUE(runUntil([&] {
        harness.flush(50);
        return harness.currentAlert() != nullptr || settings->changes > 0;
    }));
    // Two in all: the cancelled request had reached the publisher and counts as well.
    EXPECT_EQ(requestsTo(QStringLiteral("Security/ChangeLoginPassword")).size(), 2);
    EXPECT_EQ(waitScreen(), nullptr);
}

TEST_F(ChangePassword, PublisherDown_ShowsTheTransportError)
{
    ASSERT_TRUE(pushForm());
    fill(kFieldAgentPassword, QStringLiteral("Next-Pass-3"), QStringLiteral("Next-Pass-3"));
    // Stopped only now, because pushForm() needs the publisher for its sign-in.
    publisher.stop();
    ASSERT_TRUE(tapChange());
    ASSERT_TRUE(settle(30000));
    ASSERT_NE(harness.currentAlert(), nullptr);
    // The wording comes from the transport and may vary, so the test asks only for some text other
    // than the generic one.
    EXPECT_FALSE(harness.alertMessage().isEmpty());
    EXPECT_NE(harness.alertMessage(), kGeneric);
    EXPECT_EQ(settings->changes, 0);
}

TEST_F(ChangePassword, FromTheLoginScreen_FormSheetWithCancel_TypedNameInItsCase)
{
    // Mixed case on purpose: the header and the login field must show the name as typed, not in
    // the stored spelling.
    const QString typed = QStringLiteral("Field.Agent@Zenlark.example");
    ASSERT_TRUE(openFromLogin(typed));
    auto *sheet = dynamic_cast<kit::NavigationController *>(form->navigationController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
    EXPECT_FALSE(sheet->navigationBar()->isTranslucent());
    // As the root of its own stack the form has no back button, so without the cancel item there
    // would be no way out.
    EXPECT_EQ(sheet->viewControllers().front().get(), form);
    ASSERT_NE(form->navigationItem().leftBarButtonItem(), nullptr) << "the form is the root: cancel stays";
    EXPECT_EQ(headerTexts(), QStringList{typed});
    EXPECT_TRUE(screen->loginDetailsDict().isEmpty());

    ASSERT_TRUE(harness.tap(*form->navigationItem().leftBarButtonItem()));
    harness.flush();
    EXPECT_EQ(presented<ChangePasswordTableViewController>(), nullptr) << "cancel closes the whole sheet";
    EXPECT_EQ(userField()->text(), typed);
    // Cancel must also end the sign-in that raised the alert, leaving the login screen ready for
    // another try.
    EXPECT_FALSE(screen->isSigningIn());
}

TEST_F(ChangePassword, FromTheLoginScreen_ChangedPasswordSignsInAgain)
{
    const QString newPassword = QStringLiteral("Login-Changed-7");
    ASSERT_TRUE(openFromLogin());
    fill(kFieldAgentPassword, newPassword, newPassword);
    ASSERT_TRUE(tapChange());
    // The form goes, and the sign-in runs again with the new password, which no longer expires.
    ASSERT_TRUE(runUntil([&] {
        // An alert ends the wait as well, so a failed sign-in shows up at once, with its message
        // printed below, instead of using up the time limit.
        harness.flush(50);
        return harness.currentAlert() != nullptr || onMainScreen();
    }, 20000));
    EXPECT_EQ(presented<ChangePasswordTableViewController>(), nullptr);
    EXPECT_TRUE(onMainScreen()) << qPrintable(harness.alertMessage());
    // The login may be null when the sign-in failed; the empty name then fails the comparison
    // instead of crashing the test.
    EXPECT_EQ(ZLCoreData::currentLogin() ? ZLCoreData::currentLogin()->userName() : QString(), kFieldAgent);
    EXPECT_TRUE(passwordWorksAtGateway(newPassword));
    expectNowhere(newPassword);
}

// Saves a picture of the form for each device profile and checks the layout in numbers too, so a
// wrong order fails without anyone looking at the picture.
class ChangePasswordGrab : public ChangePassword, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(ChangePasswordGrab, TheForm)
{
    const bool phone = QLatin1String(GetParam()) == QLatin1String("phone");
    // Set before the form is opened, so that it is laid out for this device from the start.
    harness.setProfile(phone ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet());
    usePackagedLook();
    harness.flush();
    ASSERT_TRUE(openFromLogin());
    fill(kFieldAgentPassword, QStringLiteral("Next"), QString());
    // Puts the focus into the empty last field, so the picture shows filled fields and a focused
    // one together.
    kit::keyboard::becomeFirstResponder(form->confirmPasswordTextField());
    harness.flush();
    // The name heads the form once, above the three fields, which follow each other.
    const QList<QLabel *> headers = form->view()->findChildren<QLabel *>(QStringLiteral("ChangePassword.header"));
    ASSERT_EQ(headers.size(), 1);
    // Maps to the form's view, because positions relative to different parents could not be
    // compared.
    const auto top = [&](QWidget *w) { return w->mapTo(form->view(), QPoint(0, 0)).y(); };
    // The header's lower edge may touch the field but not overlap it: a header at 10 with height
    // 20 allows a field from 30 on.
    EXPECT_LE(top(headers.front()) + headers.front()->height(), top(form->oldPasswordTextField()));
    EXPECT_LT(top(form->oldPasswordTextField()), top(form->newPasswordTextField()));
    EXPECT_LT(top(form->newPasswordTextField()), top(form->confirmPasswordTextField()));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("change-password-%1").arg(QLatin1String(GetParam()))));
}

// The word picks the profile and ends the picture's name, as in "change-password-tablet". Anything
// other than "phone" gets the tablet profile, so a third value needs a change in the test as well.
INSTANTIATE_TEST_SUITE_P(Profiles, ChangePasswordGrab, ::testing::Values("tablet", "phone"));

} // namespace
} // namespace logintest
