// The reset password screen, opened from the login screen and driven through its widgets
// against the sample publisher: both steps, their checks, the QA switch, the publisher's
// answers (real and injected), cancel on the wait screen and on the screen.

#include "PasswordTestSupport.h"

#include <QJsonDocument>
#include <QImage>
#include <QScopeGuard>

namespace logintest {
namespace {

// Drives the reset screen through a harness: a test opens it from a new login screen, types and
// taps, pumps the event loop until the wait screen has gone or an alert shows, then compares the
// screen, the settings and the publisher's journal. openReset leaves the screen in `reset`, and
// reachStep2 builds on it by sending step 1 and stopping at the code form. The parameterised
// suites below derive from this class, so they share those helpers and that pointer. Skins,
// settings and stored users are put in place before openReset, while injected faults must be in
// place before the tap whose request they catch.
class ResetPassword : public PasswordScreensTest
{
protected:
    // Stores the screen in `reset` and returns it too. A function that returns a value cannot use
    // ASSERT macros, so the failures here are EXPECTs and callers write ASSERT_TRUE(openReset())
    // to stop on a null screen.
    ResetPasswordViewController *openReset()
    {
        // This replaces the window's root with a new login screen on each call, so a test that
        // needs the login screen it already has must tap the reset button itself.
        showLogin();
        EXPECT_TRUE(harness.tap(screen->resetPasswordButton()));
        harness.flush();
        reset = presented<ResetPasswordViewController>();
        EXPECT_NE(reset, nullptr);
        return reset;
    }

    // Replaces the field's text. An ASSERT that fails here returns from this helper alone, and the
    // calling test goes on unless it wraps the call in ASSERT_NO_FATAL_FAILURE.
    void typeInto(QLineEdit *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        field->clear();
        if (!text.isEmpty()) {
            ASSERT_TRUE(harness.type(field, text));
        }
        // What keys cannot type (characters outside the basic plane) comes in as a paste would.
        if (field->text() != text)
            field->setText(text);
    }

    // Step 1 for the address, answered by the publisher: on to step 2.
    void reachStep2(const QString &address = kFieldAgent)
    {
        // Fatal failures leave this helper but not the test, which is why callers wrap reachStep2
        // in ASSERT_NO_FATAL_FAILURE: without it they would go on with a screen still in step 1,
        // or with none.
        ASSERT_TRUE(openReset());
        typeInto(reset->step1emailTextfield(), address);
        ASSERT_TRUE(harness.tap(reset->step1SendButton()));
        ASSERT_TRUE(settle());
        // settle also returns true when an alert shows, so a refusal by the publisher has to be
        // ruled out separately, with its text in the failure message.
        ASSERT_EQ(harness.currentAlert(), nullptr) << qPrintable(harness.alertMessage());
        ASSERT_EQ(reset->stepNumber(), 2u);
    }

    // Fills the three fields a person can edit in step 2; the address there is carried over from
    // step 1. An empty argument leaves its field cleared.
    void fillStep2(const QString &code, const QString &password, const QString &repeated)
    {
        typeInto(reset->step2confirmationCodeTextfield(), code);
        typeInto(reset->step2newpasswordTextfield(), password);
        typeInto(reset->step2ConfirmPasswordTextfield(), repeated);
    }

    // Not an owner: the presenting side holds the screen. Once the screen has closed the pointer
    // may dangle, so it is set again by openReset, or looked up with presented, before further
    // use.
    ResetPasswordViewController *reset = nullptr;
};

// Upright only: the device turning leaves the screen as it stands; once it has gone the login
// screen turns with the device, and opened on a device lying sideways it stands upright.
TEST_F(ResetPassword, Orientation_UprightOnly_DoesNotTurnWithTheDevice)
{
    kit::Screen &device = kit::Screen::main();
    // Both sizes come from the device profile, so the checks hold for whatever profile the harness
    // was given.
    const QSize upright = device.profile().sizeFor(kit::Orientation::Portrait);
    const QSize sideways = device.profile().sizeFor(kit::Orientation::Landscape);
    ASSERT_TRUE(openReset());
    EXPECT_FALSE(reset->shouldAutorotate());
    EXPECT_EQ(reset->supportedInterfaceOrientations(),
              unsigned(kit::InterfaceOrientationMaskPortrait | kit::InterfaceOrientationMaskPortraitUpsideDown));
    // The screen on top decides how the display may turn, so its answers above count only if the
    // device asks this very controller.
    EXPECT_EQ(device.orientationDecider(), reset);

    // The device keeps two values: how it is held, which becomes landscape here, and how the
    // display stands, which must remain portrait while this screen is up.
    harness.rotate(kit::Orientation::Landscape);
    EXPECT_EQ(device.deviceOrientation(), kit::Orientation::Landscape);
    EXPECT_EQ(device.orientation(), kit::Orientation::Portrait);
    EXPECT_EQ(device.size(), upright);
    EXPECT_EQ(reset->view()->size(), upright);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("reset-password-device-sideways")));

    ASSERT_TRUE(harness.tap(reset->cancelButton()));
    // Closing and turning do not have to finish in the same pass, so both conditions are polled
    // together, with a short flush in each pass to move the kit along.
    ASSERT_TRUE(runUntil([&] {
        harness.flush(50);
        return !presented<ResetPasswordViewController>() && device.orientation() == kit::Orientation::Landscape;
    }));
    harness.flush();
    EXPECT_EQ(device.size(), sideways);
    EXPECT_EQ(screen->view()->size(), sideways) << "the login screen turns with the device";

    // openReset is not used here: it would put a new login screen in the window, while this part
    // needs the one that has just turned sideways.
    ASSERT_TRUE(harness.tap(screen->resetPasswordButton()));
    ASSERT_TRUE(runUntil([&] {
        harness.flush(50);
        // The earlier screen is gone, so the pointer is looked up afresh in each pass; it stays
        // null until the new screen is presented, and the condition tests that before the
        // orientation.
        reset = presented<ResetPasswordViewController>();
        return reset && device.orientation() == kit::Orientation::Portrait;
    }));
    harness.flush();
    EXPECT_EQ(reset->view()->size(), upright) << "opened sideways, it stands upright";
    EXPECT_EQ(device.deviceOrientation(), kit::Orientation::Landscape);
}

// Step 1 turns over to step 2 about the vertical middle, from the right.
TEST_F(ResetPassword, StepTwo_FlipsInFromTheRight)
{
    ASSERT_TRUE(openReset());
    typeInto(reset->step1emailTextfield(), kFieldAgent);
    // In stepped mode animation time moves just when the test advances it, which lets the flip be
    // inspected half way. In the instant mode restored below there would be nothing to catch.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    // The clock is shared by the whole process. The guard puts the instant mode back even when an
    // ASSERT returns early, so later tests do not wait on animations nobody advances.
    auto instant = qScopeGuard([] { kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant); });
    ASSERT_TRUE(harness.tap(reset->step1SendButton()));
    // Two clocks run here: the publisher's answer takes real time, up to 20 seconds, while each
    // pass gives the animations 0.02 seconds. The loop ends on the first pass that sees step 2,
    // which leaves the flip near its start.
    ASSERT_TRUE(runUntil(
        [&] {
            harness.advance(0.02);
            return reset->stepNumber() == 2u;
        },
        20000));
    // Step 1 goes and step 2 comes with the flip: both turn over their place on the screen,
    // where they are seen, not inside the views that hide and show.
    QWidget *host = reset->step1View()->parentWidget();
    ASSERT_NE(host, nullptr);
    // Searching direct children alone shows that the flip widgets are siblings of the step views.
    // Inside step 1 they would vanish with it, and a deeper search would not tell the difference.
    const QList<QWidget *> flips = host->findChildren<QWidget *>(QStringLiteral("kit.flip"), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(flips.size(), 2);
    EXPECT_EQ(flips.at(0)->geometry(), reset->step1View()->geometry());
    EXPECT_EQ(flips.at(1)->geometry(), reset->step2View()->geometry());
    for (QWidget *flip : flips)
        EXPECT_TRUE(flip->isVisible());
    // A cross-fade would also end with step 2 on view, so its absence is checked while the
    // transition is still running.
    EXPECT_EQ(host->findChild<QWidget *>(QStringLiteral("kit.dissolve")), nullptr);
    // Counted from the end of the loop, the first picture is taken after 0.05 seconds and the
    // second after 0.05 + 0.35 = 0.40, two points at which the turning widget must look different.
    harness.advance(0.05);
    const QImage early = flips.at(1)->grab().toImage();
    harness.advance(0.35);
    const QImage late = flips.at(1)->grab().toImage();
    EXPECT_NE(early, late) << "the old look folds away, then the new one unfolds";
    // Another full second takes the clock past the end of the flip. The widgets in `flips` are
    // expected to be gone by then, so the list must not be used after this.
    harness.advance(1.0);
    harness.flush();
    EXPECT_EQ(host->findChild<QWidget *>(QStringLiteral("kit.flip")), nullptr);
    EXPECT_FALSE(reset->step1View()->isVisible());
    EXPECT_TRUE(reset->step2View()->isVisible());
}

// Follows one reset from the address to a sign-in with the new password, using the code the
// publisher wrote to its outbox rather than an injected answer.
TEST_F(ResetPassword, CodeFromTheOutbox_NewPasswordFillsTheLoginForm_AndSignsIn)
{
    const QString newPassword = QStringLiteral("Fresh-Start-2027");
    ASSERT_TRUE(openReset());
    EXPECT_TRUE(reset->step1View()->isVisible());
    EXPECT_FALSE(reset->step2View()->isVisible());
    EXPECT_EQ(reset->step1emailTextfield()->text(), QString()) << "no stored user: the field starts empty";
    EXPECT_TRUE(reset->step1emailTextfield()->hasFocus());

    // Typed in mixed case: sent in lower case, shown as typed.
    const QString typed = QStringLiteral("Field.Agent@Zenlark.example");
    typeInto(reset->step1emailTextfield(), typed);
    ASSERT_TRUE(harness.tap(reset->step1SendButton()));
    ASSERT_TRUE(settle());
    ASSERT_EQ(harness.currentAlert(), nullptr) << qPrintable(harness.alertMessage());
    EXPECT_EQ(presented<UserCredsInputViewController>(), nullptr) << "a reset needs no sign-in";
    ASSERT_EQ(reset->stepNumber(), 2u);
    EXPECT_FALSE(reset->step1View()->isVisible());
    EXPECT_TRUE(reset->step2View()->isVisible());
    // The view could be visible and still be partly transparent after the transition, so its
    // opacity is checked as well.
    EXPECT_DOUBLE_EQ(kit::view::alpha(reset->step2View()), 1.0);
    EXPECT_EQ(reset->step1emailTextfield()->text(), typed);
    EXPECT_EQ(reset->step2emailTextfield()->text(), typed);
    EXPECT_TRUE(reset->step2emailTextfield()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "it takes no touches";
    EXPECT_EQ(reset->step2emailTextfield()->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(reset->step2confirmationCodeTextfield()->hasFocus());
    // Finding one entry proves that the tap sent a single request; the name in it is the
    // lower-case form, although both address fields keep the capitals.
    const QList<QJsonObject> asked = requestsTo(QStringLiteral("Security/ForgotPassword"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().value("json").toObject().value("LoginName").toString(), kFieldAgent);
    EXPECT_FALSE(asked.front().value("headers").toObject().contains("Authorization")) << "no token goes with it";

    const QString code = mailedCode(kFieldAgent);
    // Eight characters is the length step 2 accepts; a code of another length would be refused on
    // the screen and the request below would never be sent.
    ASSERT_EQ(code.size(), 8);
    for (QLineEdit *field : {reset->step2newpasswordTextfield(), reset->step2ConfirmPasswordTextfield()})
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    fillStep2(code, newPassword, newPassword);
    // The return key of the last field sends, as the button does.
    ASSERT_TRUE(harness.pressReturn(reset->step2ConfirmPasswordTextfield()));
    ASSERT_TRUE(settle());
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertTitle(), QString());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Password changed"));
    EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
    const QList<QJsonObject> resets = requestsTo(QStringLiteral("Security/ResetLoginPassword"));
    ASSERT_EQ(resets.size(), 1);
    const QJsonObject body = resets.front().value("json").toObject();
    EXPECT_EQ(body.value("LoginName").toString(), kFieldAgent);
    EXPECT_EQ(body.value("NewPassword").toString(), QStringLiteral("[masked]")) << "the journal masks it";

    // Closing hangs on this button: the reset screen is still up behind the alert, and goes away
    // with the new password handed to the login form once OK is chosen.
    dismissAlert();
    harness.flush();
    EXPECT_EQ(presented<ResetPasswordViewController>(), nullptr) << "the login screen closes it";
    EXPECT_EQ(passwordField()->text(), newPassword) << "only the password field is filled";
    EXPECT_FALSE(screen->isSigningIn()) << "no sign-in starts by itself";
    EXPECT_EQ(serverSetting(), QStringLiteral("OrganizationServer"));

    // The reset leaves the user name to be typed. The password is not typed again, so this sign-in
    // succeeds only if the value handed over is the one the publisher now holds.
    typeInto(userField(), kFieldAgent);
    ASSERT_TRUE(harness.tap(screen->loginSubmitButton()));
    ASSERT_TRUE(waitForOutcome());
    EXPECT_TRUE(onMainScreen()) << "a new password no longer expires: " << qPrintable(harness.alertMessage());
    // Checked last, so that what both the reset and the sign-in wrote to the log, the files and
    // the journal is covered.
    expectNowhere(newPassword);
}

TEST_F(ResetPassword, ExpiredSessionOfTheLastUser_NoRenewalAndNoPrompt)
{
    ASSERT_TRUE(openReset());
    // A token of the last user that the publisher no longer takes, nor its refresh token.
    ASSERT_NO_FATAL_FAILURE(signInAtGateway(kOpsLead, kOpsLeadPassword));
    ASSERT_TRUE(publisher.expireTokens(true));
    // The sign-in above made a token request of its own. Clearing the record after it, and before
    // the tap, is what lets the empty "token" list below mean that no renewal was tried.
    publisher.clearRecordedRequests();
    typeInto(reset->step1emailTextfield(), kFieldAgent);
    ASSERT_TRUE(harness.tap(reset->step1SendButton()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(harness.currentAlert(), nullptr) << qPrintable(harness.alertMessage());
    EXPECT_EQ(presented<UserCredsInputViewController>(), nullptr) << "nobody is asked for a password";
    EXPECT_EQ(reset->stepNumber(), 2u);
    EXPECT_TRUE(requestsTo(QStringLiteral("token")).isEmpty()) << "no renewal";
    const QList<QJsonObject> asked = requestsTo(QStringLiteral("Security/ForgotPassword"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked.front().value("headers").toObject().contains("Authorization")) << "the other user's token stays home";
}

// One address typed in step 1 and what must follow from it in the field, the request, the settings
// and the alert.
struct AddressCase
{
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // spaces or slashes.
    const char *name;
    // Without this the test library would print a failing parameter as raw bytes.
    friend void PrintTo(const AddressCase &c, std::ostream *out) { *out << c.name; }
    QString typed;
    // The field's text once sent, the "LoginName" sent (none: nothing is sent), "Server" after.
    QString shown;
    // Null, not merely empty, stands for no request: the test branches on isNull, so a case that
    // sends nothing must use QString() and not an empty literal.
    QString sent;
    QString server;
    QString alert;
};

class ResetAddress : public ResetPassword, public ::testing::WithParamInterface<AddressCase>
{
};

// The length is checked on the text as typed, before the suffix is taken off. "/qa" has three
// characters and is refused with the server unchanged, whereas "A/QA" has four, passes, switches
// to QA and leaves the single letter "A", sent as "a".
TEST_P(ResetAddress, Step1_ChecksTheLengthAndSwitchesToQaBySuffix)
{
    const AddressCase &c = GetParam();
    // The QA publisher of the skin: the same server under another path, so the switch shows in
    // the path the request takes.
    applyPasswordSkin({{QStringLiteral("QAUrl"), publisherAddress() + QStringLiteral("/qa")}});
    // The setting starts from a known value, so a refused address can be seen to leave it alone
    // and an accepted suffix to change it.
    setSettings({{PlistHandler::ServerKey, QStringLiteral("OrganizationServer")}});
    ASSERT_TRUE(openReset());
    typeInto(reset->step1emailTextfield(), c.typed);
    ASSERT_TRUE(harness.pressReturn(reset->step1emailTextfield()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(harness.alertMessage(), c.alert);
    EXPECT_EQ(reset->step1emailTextfield()->text(), c.shown);
    EXPECT_EQ(serverSetting(), c.server);
    const QList<QJsonObject> asked = requestsTo(QStringLiteral("Security/ForgotPassword"));
    // A refused address must be stopped on the screen itself: an alert alone would not show that
    // the publisher was never asked.
    if (c.sent.isNull()) {
        EXPECT_TRUE(asked.isEmpty());
    } else {
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.front().value("json").toObject().value("LoginName").toString(), c.sent);
        // Compares two truths, so it works both ways: a request under /qa without the switch
        // fails, and so does a switch whose request still takes the ordinary path.
        EXPECT_EQ(asked.front().value("path").toString().contains(QLatin1String("/qa/")), c.server == QLatin1String("ZL QA"));
    }
    EXPECT_EQ(reset->stepNumber(), 1u) << "no code was sent";
    // The guard lets the cancel part below run even when the expected alert did not appear, which
    // the EXPECT above has already reported.
    if (harness.currentAlert())
        dismissAlert();
    // Cancel: the delegate closes the screen, and the publisher is the organization's again.
    ASSERT_TRUE(harness.tap(reset->cancelButton()));
    harness.flush();
    EXPECT_EQ(presented<ResetPasswordViewController>(), nullptr);
    EXPECT_EQ(serverSetting(), QStringLiteral("OrganizationServer"));
}

// The last argument names each test after its case, such as ThreeCharacters, instead of by its
// index.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResetAddress,
    ::testing::Values(
        AddressCase{"ThreeCharacters", QStringLiteral("a@b"), QStringLiteral("a@b"), QString(), QStringLiteral("OrganizationServer"),
                    QStringLiteral("Invalid E-mail")},
        AddressCase{"TheSuffixAlone", QStringLiteral("/qa"), QStringLiteral("/qa"), QString(), QStringLiteral("OrganizationServer"),
                    QStringLiteral("Invalid E-mail")},
        // Four characters pass; the suffix goes, the capital stays in the field, the name goes
        // lower case to the QA publisher (which has no such method under /qa).
        AddressCase{"CapitalAndSuffixInCapitals", QStringLiteral("A/QA"), QStringLiteral("A"), QStringLiteral("a"),
                    QStringLiteral("ZL QA"), QStringLiteral("Unknown method.")},
        AddressCase{"MixedCaseSuffix", QStringLiteral("ops.lead@zenlark.example/Qa"), QStringLiteral("ops.lead@zenlark.example"),
                    QStringLiteral("ops.lead@zenlark.example"), QStringLiteral("ZL QA"), QStringLiteral("Unknown method.")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ResetPassword, ScreenKeptAliveAfterClosing_StillPutsTheOrganizationPublisherBack)
{
    applyPasswordSkin({{QStringLiteral("QAUrl"), publisherAddress() + QStringLiteral("/qa")}});
    ASSERT_TRUE(openReset());
    // Held as a cycle or a strong delegate would hold it.
    const kit::Ref<kit::ViewController> kept = reset->shared_from_this();
    // The suffix switches to the QA path, where the method is unknown, so an alert comes up and
    // must be dismissed before cancel can be tapped.
    typeInto(reset->step1emailTextfield(), kFieldAgent + QStringLiteral("/qa"));
    ASSERT_TRUE(harness.tap(reset->step1SendButton()));
    ASSERT_TRUE(settle());
    dismissAlert();
    // Fatal, because the check after closing proves nothing unless the setting really was on QA
    // first.
    ASSERT_EQ(serverSetting(), QStringLiteral("ZL QA"));
    // `reset` remains usable through the closing because `kept` shares ownership, so the release
    // of the screen cannot be what restores the setting.
    ASSERT_TRUE(harness.tap(reset->cancelButton()));
    harness.flush();
    EXPECT_EQ(presented<ResetPasswordViewController>(), nullptr);
    EXPECT_EQ(serverSetting(), QStringLiteral("OrganizationServer")) << "written back on closing, not only on release";
    EXPECT_TRUE(kept) << "still held";
}

TEST_F(ResetPassword, StoredUserFillsStep1_TheSampleAccountDoesNot)
{
    // Remembered: the login screen's appearance keeps the stored user.
    setRememberMe(true);
    for (const QString &stored : {kOpsLead, ServerManager::sampleAccountUserName()}) {
        // The user is stored before the screen is opened, since the field is filled on opening.
        // The sample account comes second, which also shows that the first user's address does not
        // linger.
        storeUser(stored);
        ASSERT_TRUE(openReset());
        EXPECT_EQ(reset->step1emailTextfield()->text(), stored == kOpsLead ? kOpsLead : QString()) << qPrintable(stored);
        ASSERT_TRUE(harness.tap(reset->cancelButton()));
        harness.flush();
    }
}

// Values for step 2 that the screen must refuse by itself, and the alert for the first rule they
// break.
struct LocalStep2Case
{
    const char *name;
    friend void PrintTo(const LocalStep2Case &c, std::ostream *out) { *out << c.name; }
    QString code;
    QString password;
    QString repeated;
    QString alert;
};

class ResetStep2Checks : public ResetPassword, public ::testing::WithParamInterface<LocalStep2Case>
{
};

// Several cases break more than one rule to pin the order. "ABCDEF1" comes with empty passwords,
// yet the code is reported; "ABCDEF12" with an empty password and "x" repeated reports the empty
// password, not the mismatch.
TEST_P(ResetStep2Checks, RefusedBeforeSending_InTheOrderCodeEmptyEqual)
{
    const LocalStep2Case &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(reachStep2());
    fillStep2(c.code, c.password, c.repeated);
    ASSERT_TRUE(harness.tap(reset->step2ResetPasswordButton()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(harness.alertMessage(), c.alert);
    EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(requestsTo(QStringLiteral("Security/ResetLoginPassword")).isEmpty());
    dismissAlert();
    EXPECT_EQ(reset->step2confirmationCodeTextfield()->text(), c.code) << "the values stay";
    EXPECT_EQ(reset->step2newpasswordTextfield()->text(), c.password);
}

// Length counts UTF-16 units: each emoji takes two, so four make 4 x 2 = 8, the code passes, and
// the empty password is what gets reported. The last case differs in one capital, so the
// comparison of the passwords respects case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResetStep2Checks,
    ::testing::Values(
        LocalStep2Case{"SevenCharacterCode", QStringLiteral("ABCDEF1"), QString(), QString(), QStringLiteral("Invalid confirmation code")},
        LocalStep2Case{"NineCharacterCode", QStringLiteral("ABCDEF123"), QStringLiteral("same"), QStringLiteral("same"),
                       QStringLiteral("Invalid confirmation code")},
        // Eight UTF-16 units: four characters outside the basic plane.
        LocalStep2Case{"EightUnitsOfFourEmoji", QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600"), QString(), QString(),
                       QStringLiteral("Invalid password")},
        LocalStep2Case{"EmptyPassword", QStringLiteral("ABCDEF12"), QString(), QStringLiteral("x"), QStringLiteral("Invalid password")},
        LocalStep2Case{"DifferInCase", QStringLiteral("ABCDEF12"), QStringLiteral("Secret-one"), QStringLiteral("secret-one"),
                       QStringLiteral("Invalid password confirmation")}),
    [](const auto &info) { return std::string(info.param.name); });

// An answer to the reset request and how the screen must show it. The body decides where the
// answer comes from, and httpStatus counts only when a body is given.
struct RemoteStep2Case
{
    const char *name;
    friend void PrintTo(const RemoteStep2Case &c, std::ostream *out) { *out << c.name; }
    // An injected answer to the reset request; empty: the publisher's own (a wrong code).
    QByteArray body;
    int httpStatus = 200;
    QString alert;
    // Status 51102 empties both password fields.
    bool passwordsEmptied = false;
};

class ResetStep2Replies : public ResetPassword, public ::testing::WithParamInterface<RemoteStep2Case>
{
};

TEST_P(ResetStep2Replies, AnswerShownAsPlainText_ScreenStaysInStep2)
{
    const RemoteStep2Case &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(reachStep2());
    // With no body nothing is injected, and the publisher itself judges the code.
    if (!c.body.isEmpty()) {
        ASSERT_TRUE(publisher.injectFault({{"path", "Security/ResetLoginPassword"},
                                           {"fault", "error"},
                                           {"httpStatus", c.httpStatus},
                                           {"body", QString::fromUtf8(c.body)}}));
    }
    // Eight characters and two equal passwords pass the screen's own checks, so the request is
    // really sent and the outcome depends on the answer alone.
    fillStep2(QStringLiteral("ZZZZZZZZ"), QStringLiteral("Brand-New-1"), QStringLiteral("Brand-New-1"));
    ASSERT_TRUE(harness.tap(reset->step2ResetPasswordButton()));
    ASSERT_TRUE(settle());
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertMessage(), c.alert);
    dismissAlert();
    EXPECT_EQ(reset->stepNumber(), 2u);
    // Comparing with the same pointer shows that the screen was neither closed nor replaced by a
    // new one.
    EXPECT_EQ(presented<ResetPasswordViewController>(), reset);
    EXPECT_EQ(reset->step2confirmationCodeTextfield()->text(), QStringLiteral("ZZZZZZZZ"));
    EXPECT_EQ(reset->step2emailTextfield()->text(), kFieldAgent);
    // Both password fields share one expectation: they are emptied together or kept together,
    // while the code and the address stay in either case.
    const QString expected = c.passwordsEmptied ? QString() : QStringLiteral("Brand-New-1");
    EXPECT_EQ(reset->step2newpasswordTextfield()->text(), expected);
    EXPECT_EQ(reset->step2ConfirmPasswordTextfield()->text(), expected);
}

// A text in "Msg" is shown literally, tags included. A missing or non-text one gives "Error
// receiving data.", and a body that is not JSON gives the same words without the full stop. A
// "Status" of "1" as text does not count as success, so its message is shown as a failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResetStep2Replies,
    ::testing::Values(
        RemoteStep2Case{"WrongCodeFromThePublisher", {}, 200, QStringLiteral("The confirmation code is not valid."), true},
        RemoteStep2Case{"KeyInvalidWithoutMessage", R"({"Status":51102})", 200, QStringLiteral("Error receiving data."), true},
        RemoteStep2Case{"NoStatusWithMessage", R"({"Msg":"<b>Try</b> later"})", 200, QStringLiteral("<b>Try</b> later")},
        RemoteStep2Case{"NoStatusNoMessage", R"({"Other":1})", 200, QStringLiteral("Error receiving data.")},
        RemoteStep2Case{"MessageNotText", R"({"Status":3,"Msg":{"text":"hidden"}})", 200, QStringLiteral("Error receiving data.")},
        RemoteStep2Case{"StatusAsText", R"({"Status":"1","Msg":"Not a number"})", 200, QStringLiteral("Not a number")},
        RemoteStep2Case{"NotJson", "<html>busy</html>", 200, QStringLiteral("Error receiving data")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ResetPassword, PublisherDown_ShowsTheConnectionFailure_ValuesStay)
{
    ASSERT_TRUE(openReset());
    typeInto(reset->step1emailTextfield(), kFieldAgent);
    // Stopped after the screen is open, so the failure falls on the send and not on anything done
    // earlier.
    publisher.stop();
    ASSERT_TRUE(harness.tap(reset->step1SendButton()));
    ASSERT_TRUE(settle(30000));
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_FALSE(harness.alertMessage().isEmpty());
    // The wording of a connection failure is left open; it must merely say something, and differ
    // from the text used for an answer that could not be used.
    EXPECT_NE(harness.alertMessage(), QStringLiteral("Error receiving data."));
    dismissAlert();
    EXPECT_EQ(reset->stepNumber(), 1u);
    EXPECT_EQ(reset->step1emailTextfield()->text(), kFieldAgent);
}

TEST_F(ResetPassword, CancelOnTheWaitScreen_NoAlertEvenWhenTheReplyComesLater)
{
    ASSERT_TRUE(openReset());
    typeInto(reset->step1emailTextfield(), kFieldAgent);
    ASSERT_TRUE(publisher.injectFault({{"path", "Security/ForgotPassword"}, {"fault", "hold"}}));
    ASSERT_TRUE(harness.tap(reset->step1SendButton()));
    // Waits until the publisher holds the request. Cancelling before that could stop it from ever
    // being sent, and there would be no late reply to test.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    ZLActivityIndicatorViewController *wait = waitScreen();
    ASSERT_NE(wait, nullptr);
    ASSERT_TRUE(harness.tap(wait->cancelButton()));
    harness.flush();
    EXPECT_EQ(waitScreen(), nullptr) << "no flow leaves the wait screen up";
    ASSERT_TRUE(publisher.releaseHeld());
    // Nothing is supposed to happen, so there is no condition to wait for; half a second of the
    // main loop gives the released reply time to arrive and do harm if it could.
    platform::dispatch::runMainFor(500);
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(reset->stepNumber(), 1u);
    EXPECT_EQ(presented<ResetPasswordViewController>(), reset) << "the screen stays for another try";
    // Another try works as the first would have.
    ASSERT_TRUE(harness.tap(reset->step1SendButton()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(reset->stepNumber(), 2u) << qPrintable(harness.alertMessage());
}

TEST_F(ResetPassword, NewCodeFromStep2_OnlyClosesTheWaitScreen)
{
    ASSERT_NO_FATAL_FAILURE(reachStep2());
    // The reset button would refuse these values: the code has three characters and the passwords
    // differ. Asking for a new code applies none of those checks and must leave the fields as they
    // are.
    fillStep2(QStringLiteral("ABC"), QStringLiteral("p1"), QStringLiteral("p2"));
    ASSERT_TRUE(harness.tap(reset->step2ReConfirmButton()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(harness.currentAlert(), nullptr) << qPrintable(harness.alertMessage());
    // One request comes from reachStep2 and the second from this tap.
    EXPECT_EQ(requestsTo(QStringLiteral("Security/ForgotPassword")).size(), 2);
    EXPECT_EQ(reset->stepNumber(), 2u);
    EXPECT_EQ(reset->step2confirmationCodeTextfield()->text(), QStringLiteral("ABC"));
    EXPECT_EQ(reset->step2newpasswordTextfield()->text(), QStringLiteral("p1"));
    EXPECT_EQ(reset->step2ConfirmPasswordTextfield()->text(), QStringLiteral("p2"));
}

TEST_F(ResetPassword, ReturnKeysWalkTheFields)
{
    ASSERT_NO_FATAL_FAILURE(reachStep2());
    ASSERT_TRUE(harness.pressReturn(reset->step2confirmationCodeTextfield()));
    EXPECT_TRUE(reset->step2newpasswordTextfield()->hasFocus());
    ASSERT_TRUE(harness.pressReturn(reset->step2newpasswordTextfield()));
    EXPECT_TRUE(reset->step2ConfirmPasswordTextfield()->hasFocus());
    // The icon of the field being edited is the full one; the others rest.
    auto *icon = dynamic_cast<kit::ImageView *>(kit::view::viewWithTag(reset->view(), 5));
    ASSERT_NE(icon, nullptr);
    // Taken while the last field has the focus, as the step above established; the comparison
    // below needs this picture from before the focus is given up.
    const QImage editing = icon->image();
    kit::keyboard::resignFirstResponder(reset->step2ConfirmPasswordTextfield());
    harness.flush();
    // QImage compares contents, so this fails if the same picture is merely set again.
    EXPECT_NE(icon->image(), editing);
}

// The parameter is the device's name, which picks the profile and also ends the names of the saved
// pictures, so the two runs do not overwrite each other's.
class ResetPasswordGrab : public ResetPassword, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(ResetPasswordGrab, BothSteps)
{
    // Wrapped so that the characters are compared; == on two char pointers would compare
    // addresses.
    const bool phone = QLatin1String(GetParam()) == QLatin1String("phone");
    harness.setProfile(phone ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet());
    // The look is applied before the screens are created, and it drops the colours already read,
    // so both steps are drawn with the package's own.
    usePackagedLook();
    harness.flush();
    ASSERT_TRUE(openReset());
    typeInto(reset->step1emailTextfield(), kFieldAgent);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("reset-step1-%1").arg(QLatin1String(GetParam()))));
    ASSERT_TRUE(harness.tap(reset->step1SendButton()));
    ASSERT_TRUE(settle());
    ASSERT_EQ(reset->stepNumber(), 2u);
    // The passwords differ on purpose of the picture alone: nothing is sent after this, so no
    // check runs on them.
    fillStep2(QStringLiteral("1A2B3C4D"), QStringLiteral("Brand-New-1"), QStringLiteral("Brand-New"));
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("reset-step2-%1").arg(QLatin1String(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(Profiles, ResetPasswordGrab, ::testing::Values("tablet", "phone"));

} // namespace
} // namespace logintest
