// Configuring the server edit form from a QR code: camera access authorized, denied and
// undecided; the picker opened as a form sheet with typing off; the scanned configuration's
// rules (members of the wrong type, inheritance within one array, both servers' fields, the
// gateway method) through the picker's delegate; texts that are no configuration, which change
// nothing; and the client secret, which a code may mask but never show.

#include "tests/settings/ServerEditTestSupport.h"

#include "pickers/PickersRegistration.h"
#include "platform/kit/AlertController.h"
// The picker's header holds guarded pointers to these two.
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "pickers/QRPickerViewController.h"

namespace serveredittest {
namespace qrtests {

using ServerEditQRTest = ServerEditTest;

FormState gatewayForm()
{
    FormState state;
    state.title = ServerEditViewController::AddGatewayTitle;
    state.isGatewayServer = true;
    return state;
}

FormState publisherForm()
{
    FormState state;
    state.title = ServerEditViewController::AddPublisherTitle;
    return state;
}

class ServerEditScanTest : public ServerEditTest
{
protected:
    // Opens the picker from the form's QR button and scans `text` in it.
    void scan(ServerEditViewController &form, const QString &text)
    {
        const int before = pickersMade;
        form.openQRScreen();
        harness.flush();
        ASSERT_EQ(pickersMade, before + 1);
        const auto picker = lastPicker.lock();
        ASSERT_TRUE(picker);
        kit::ViewController *navigation = list->presentedViewController()->presentedViewController();
        ASSERT_TRUE(navigation);
        ASSERT_EQ(navigation, picker->navigationController());
        picker->scan(text);
        harness.flush();
        // The form closed the picker; only a message may stand over it.
        kit::ViewController *above = list->presentedViewController()->presentedViewController();
        EXPECT_NE(above, navigation);
        EXPECT_TRUE(!above || dynamic_cast<kit::AlertController *>(above));
    }

    void fillAll(ServerEditViewController &form)
    {
        form.nameTextField()->setText(QStringLiteral("typed label"));
        form.urlTextField()->setText(QStringLiteral("https://typed.example/"));
        form.clientIDTextField()->setText(QStringLiteral("typed-cid"));
        form.clientSecretTextField()->setText(QStringLiteral("typed-secret"));
        form.envTextField()->setText(QStringLiteral("typed-env"));
        form.verTextField()->setText(QStringLiteral("typed-ver"));
    }
};

struct Expected
{
    QString url;
    QString clientID;
    QString secret;
    QString env;
    QString ver;
};

struct ScanCase
{
    const char *name;
    bool gateway;
    const char *method;
    QString json;
    std::optional<Expected> expected; // nothing: the alert, every field as typed
};

const Expected kTyped{QStringLiteral("https://typed.example/"), QStringLiteral("typed-cid"), QStringLiteral("typed-secret"),
                      QStringLiteral("typed-env"), QStringLiteral("typed-ver")};

Expected typedWith(std::function<void(Expected &)> change)
{
    Expected e = kTyped;
    change(e);
    return e;
}

TEST_F(ServerEditScanTest, ScannedConfigurations_TableOfCases)
{
    const QString auth = QStringLiteral(R"({"environment":{"authServer":{"url":"https://auth.example/token","customFields":%1}}})");
    const auto withFields = [&](const char *fields) { return auth.arg(QLatin1String(fields)); };
    const ScanCase cases[] = {
        {"empty object", true, "tag", QStringLiteral("{}"), std::nullopt},
        {"environment not an object", true, "tag", QStringLiteral(R"({"environment":[1]})"), std::nullopt},
        {"gateway code with only a publisher address", true, "tag",
         QStringLiteral(R"({"environment":{"distServer":{"url":"https://pub.example/"}}})"), std::nullopt},
        {"url a number", true, "tag", QStringLiteral(R"({"environment":{"authServer":{"url":5}}})"), std::nullopt},
        {"url empty", false, "tag", QStringLiteral(R"({"environment":{"distServer":{"url":""}}})"), std::nullopt},
        {"publisher takes the publisher address only", false, "tag",
         QStringLiteral(R"({"environment":{"authServer":{"url":"https://auth.example/token","customFields":[{"fieldKey":"client_id","fieldValue":"x"}]},)"
                        R"("distServer":{"url":"https://pub.example/","customFields":[{"fieldKey":"client_secret","fieldValue":"y"}]}}})"),
         typedWith([](Expected &e) { e.url = QStringLiteral("https://pub.example/"); })},
        {"all four keys with tag", true, "tag",
         withFields(R"([{"fieldKey":"client_id","fieldValue":"cid"},{"fieldKey":"client_secret","fieldValue":"sec"},)"
                    R"({"fieldKey":"gws-environment","fieldValue":"qa"},{"fieldKey":"gws-version","fieldValue":"4"}])"),
         Expected{QStringLiteral("https://auth.example/token"), QStringLiteral("cid"), QStringLiteral("sec"), QStringLiteral("qa"),
                  QStringLiteral("4")}},
        {"method in capitals counts", true, "TAG", withFields(R"([{"fieldKey":"gws-environment","fieldValue":"qa"}])"),
         typedWith([](Expected &e) {
             e.url = QStringLiteral("https://auth.example/token");
             e.env = QStringLiteral("qa");
         })},
        {"environment keys without tag change nothing", true, "zl",
         withFields(R"([{"fieldKey":"gws-environment","fieldValue":"qa"},{"fieldKey":"gws-version","fieldValue":"4"},)"
                    R"({"fieldKey":"client_id","fieldValue":"cid"}])"),
         typedWith([](Expected &e) {
             e.url = QStringLiteral("https://auth.example/token");
             e.clientID = QStringLiteral("cid");
         })},
        {"no gateway method", true, "", withFields(R"([{"fieldKey":"gws-version","fieldValue":"4"}])"),
         typedWith([](Expected &e) { e.url = QStringLiteral("https://auth.example/token"); })},
        {"publisher fields come later and win", true, "tag",
         QStringLiteral(R"({"environment":{"authServer":{"url":"https://auth.example/token","customFields":[{"fieldKey":"client_id","fieldValue":"first"}]},)"
                        R"("distServer":{"url":"https://pub.example/","customFields":[{"fieldKey":"client_id","fieldValue":"second"}]}}})"),
         typedWith([](Expected &e) {
             e.url = QStringLiteral("https://auth.example/token");
             e.clientID = QStringLiteral("second");
         })},
        {"one non-object drops its whole array", true, "tag",
         QStringLiteral(R"({"environment":{"authServer":{"url":"https://auth.example/token","customFields":[{"fieldKey":"client_id","fieldValue":"a"},"x"]},)"
                        R"("distServer":{"customFields":[{"fieldKey":"client_secret","fieldValue":"b"}]}}})"),
         typedWith([](Expected &e) {
             e.url = QStringLiteral("https://auth.example/token");
             e.secret = QStringLiteral("b");
         })},
        {"customFields not an array", true, "tag", withFields(R"({"fieldKey":"client_id","fieldValue":"a"})"),
         typedWith([](Expected &e) { e.url = QStringLiteral("https://auth.example/token"); })},
        // A text never carries over to the next element: a client ID never lands in the secret.
        {"element without a value empties its field", true, "tag",
         withFields(R"([{"fieldKey":"client_id","fieldValue":"cid"},{"fieldKey":"client_secret"}])"),
         typedWith([](Expected &e) {
             e.url = QStringLiteral("https://auth.example/token");
             e.clientID = QStringLiteral("cid");
             e.secret = QString();
         })},
        {"element without a key keeps the key before", true, "tag",
         withFields(R"([{"fieldKey":"client_id","fieldValue":"one"},{"fieldValue":"two"}])"),
         typedWith([](Expected &e) {
             e.url = QStringLiteral("https://auth.example/token");
             e.clientID = QStringLiteral("two");
         })},
        {"first element without a value", true, "tag", withFields(R"([{"fieldKey":"gws-version"}])"),
         typedWith([](Expected &e) {
             e.url = QStringLiteral("https://auth.example/token");
             e.ver = QString();
         })},
        {"first element without a key does nothing", true, "tag", withFields(R"([{"fieldValue":"lost"}])"),
         typedWith([](Expected &e) { e.url = QStringLiteral("https://auth.example/token"); })},
        {"values of the wrong type", true, "tag",
         withFields(R"([{"fieldKey":7,"fieldValue":"x"},{"fieldKey":"client_id","fieldValue":12}])"),
         typedWith([](Expected &e) {
             e.url = QStringLiteral("https://auth.example/token");
             e.clientID = QString();
         })},
        {"unknown members and keys ignored", true, "tag",
         QStringLiteral(R"({"extra":1,"environment":{"authServer":{"url":"https://auth.example/token","x":2,)"
                        R"("customFields":[{"fieldKey":"password","fieldValue":"p"}]}}})"),
         typedWith([](Expected &e) { e.url = QStringLiteral("https://auth.example/token"); })},
    };
    for (const ScanCase &c : cases) {
        SCOPED_TRACE(c.name);
        SkinValues skin;
        skin.gatewayMethod = QString::fromLatin1(c.method).isEmpty() ? QVariant() : QVariant(QString::fromLatin1(c.method));
        applySkin(skin);
        const auto form = open(c.gateway ? gatewayForm() : publisherForm());
        ASSERT_TRUE(form);
        fillAll(*form);
        scan(*form, c.json);
        const Expected expected = c.expected.value_or(kTyped);
        EXPECT_EQ(form->urlTextField()->text(), expected.url);
        EXPECT_EQ(form->clientIDTextField()->text(), expected.clientID);
        EXPECT_EQ(form->clientSecretTextField()->text(), expected.secret);
        EXPECT_EQ(form->envTextField()->text(), expected.env);
        EXPECT_EQ(form->verTextField()->text(), expected.ver);
        EXPECT_EQ(form->nameTextField()->text(), QStringLiteral("typed label"));
        if (c.expected) {
            EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
        } else {
            EXPECT_EQ(harness.alertMessage(), QStringLiteral("Unable to get Environment config from QR"));
            EXPECT_TRUE(harness.alertTitle().isEmpty());
            EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
            EXPECT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
            harness.flush();
        }
        // Nothing is reported or stored by a scan.
        EXPECT_TRUE(list->reports.empty());
        EXPECT_TRUE(ZLCredentialHelper::tagCIDValueForUrl(expected.url).isEmpty());
        list->dismiss(false);
        harness.flush();
    }
}

struct TextCase
{
    const char *name;
    QString text;
    bool printsParseError;
};

// Texts that are no JSON object: the alert, every field as it was; the parser's words go to the
// standard output, never the text (a code may hold a secret).
TEST_F(ServerEditScanTest, TextsThatAreNoConfiguration_AlertAndNothingChanges)
{
    const TextCase cases[] = {
        {"not JSON", QStringLiteral("client_secret=s3cr3t-value"), true},
        {"only spaces", QStringLiteral("   "), true},
        {"top-level array", QStringLiteral(R"([{"environment":{}}])"), false},
        {"top-level number", QStringLiteral("42"), true},
        {"top-level string", QStringLiteral(R"("s3cr3t-value")"), true},
        {"cut short", QStringLiteral(R"({"environment":{"authServer":{"url":"https://a.example","s3cr3t-value")"), true},
        {"kilobytes of garbage", QString(QStringLiteral("s3cr3t-value{[")).repeated(800), true},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = open(gatewayForm());
        ASSERT_TRUE(form);
        fillAll(*form);
        testing::internal::CaptureStdout();
        scan(*form, c.text);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(harness.alertMessage(), QStringLiteral("Unable to get Environment config from QR"));
        EXPECT_EQ(form->urlTextField()->text(), kTyped.url);
        EXPECT_EQ(form->clientSecretTextField()->text(), kTyped.secret);
        EXPECT_EQ(form->envTextField()->text(), kTyped.env);
        EXPECT_EQ(printed.empty(), !c.printsParseError) << printed;
        EXPECT_EQ(printed.find("s3cr3t"), std::string::npos) << printed;
        EXPECT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
        harness.flush();
        list->dismiss(false);
        harness.flush();
    }
}

TEST_F(ServerEditScanTest, EmptyText_ClosesPickerOnly)
{
    const auto form = open(gatewayForm());
    ASSERT_TRUE(form);
    fillAll(*form);
    scan(*form, QString());
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(form->urlTextField()->text(), kTyped.url);
}

TEST_F(ServerEditScanTest, ConvertQRStringToDictionary_ObjectsOnly)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(ServerEditViewController::convertQRStringToDictionary(QStringLiteral(R"({"a":1})")),
              std::optional<QVariantMap>(QVariantMap{{QStringLiteral("a"), 1}}));
    EXPECT_FALSE(ServerEditViewController::convertQRStringToDictionary(QStringLiteral("[1]")));
    EXPECT_FALSE(ServerEditViewController::convertQRStringToDictionary(QStringLiteral("true")));
    EXPECT_FALSE(ServerEditViewController::convertQRStringToDictionary(QStringLiteral("null")));
    (void)testing::internal::GetCapturedStdout();
}

struct SecureCase
{
    const char *name;
    QString flag;               // the JSON value of "securedField"
    std::optional<bool> parsed; // what it counts as
};

// "securedField": true and 1 mask, false and 0 unmask, anything else leaves the field as it was;
// the flag carries to the later elements of its array; the client secret stays masked whatever a
// code says.
TEST_F(ServerEditScanTest, SecuredField_MasksAnyField_NeverUnmasksTheSecret)
{
    applySkin([] {
        SkinValues values;
        values.gatewayMethod = QStringLiteral("tag");
        return values;
    }());
    const SecureCase cases[] = {
        {"true", QStringLiteral("true"), true},
        {"one", QStringLiteral("1"), true},
        {"false", QStringLiteral("false"), false},
        {"zero", QStringLiteral("0"), false},
        {"two counts as absent", QStringLiteral("2"), std::nullopt},
        {"a string counts as absent", QStringLiteral(R"("true")"), std::nullopt},
        {"null counts as absent", QStringLiteral("null"), std::nullopt},
    };
    for (const SecureCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = open(gatewayForm());
        ASSERT_TRUE(form);
        // The client ID masked and the version shown before: "absent" leaves each as it is.
        form->clientIDTextField()->setEchoMode(QLineEdit::Password);
        const QString json =
            QStringLiteral(R"({"environment":{"authServer":{"url":"https://a.example/","customFields":[)"
                           R"({"fieldKey":"client_id","fieldValue":"cid","securedField":%1},)"
                           R"({"fieldKey":"client_secret","fieldValue":"sec"},{"fieldKey":"gws-version","fieldValue":"3"}]}}})")
                .arg(c.flag);
        scan(*form, json);
        const auto mode = [](std::optional<bool> flag, QLineEdit::EchoMode before) {
            return !flag ? before : *flag ? QLineEdit::Password : QLineEdit::Normal;
        };
        EXPECT_EQ(form->clientIDTextField()->echoMode(), mode(c.parsed, QLineEdit::Password));
        EXPECT_EQ(form->verTextField()->echoMode(), mode(c.parsed, QLineEdit::Normal));
        EXPECT_EQ(form->clientSecretTextField()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(form->clientSecretTextField()->text(), QStringLiteral("sec"));
        list->dismiss(false);
        harness.flush();
    }
}

TEST_F(ServerEditScanTest, SecretUnmaskedByCode_StaysMasked_LaterMaskHolds)
{
    const auto form = open(gatewayForm());
    ASSERT_TRUE(form);
    scan(*form, QStringLiteral(R"({"environment":{"authServer":{"url":"https://a.example/","customFields":[)"
                               R"({"fieldKey":"client_secret","fieldValue":"sec","securedField":false}]}}})"));
    EXPECT_EQ(form->clientSecretTextField()->text(), QStringLiteral("sec"));
    EXPECT_EQ(form->clientSecretTextField()->echoMode(), QLineEdit::Password);
    // A code may mask another field; a later one may show it again.
    scan(*form, QStringLiteral(R"({"environment":{"authServer":{"url":"https://a.example/","customFields":[)"
                               R"({"fieldKey":"client_id","fieldValue":"cid","securedField":true}]}}})"));
    EXPECT_EQ(form->clientIDTextField()->echoMode(), QLineEdit::Password);
    scan(*form, QStringLiteral(R"({"environment":{"authServer":{"url":"https://a.example/","customFields":[)"
                               R"({"fieldKey":"client_id","fieldValue":"cid","securedField":false}]}}})"));
    EXPECT_EQ(form->clientIDTextField()->echoMode(), QLineEdit::Normal);
}

struct AccessCase
{
    const char *name;
    std::optional<AuthorizationStatus> status; // nothing: undecided, the prompt answers
    bool promptAnswer;
    bool opensPicker;
};

TEST_F(ServerEditQRTest, CameraAccess_AuthorizedDeniedUndecided)
{
    const AccessCase cases[] = {
        {"authorized", AuthorizationStatus::Authorized, false, true},
        {"denied", AuthorizationStatus::Denied, false, false},
        {"restricted", AuthorizationStatus::Restricted, false, false},
        {"undecided, granted", std::nullopt, true, true},
        {"undecided, refused", std::nullopt, false, false},
    };
    for (const AccessCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, c.status.value_or(AuthorizationStatus::NotDetermined)));
        int asked = 0;
        Privacy::setPrompt([&asked, answer = c.promptAnswer](Resource, Privacy::Answer reply) {
            ++asked;
            platform::dispatch::Queue::main()->async([reply, answer] { reply(answer); });
        });
        const int before = pickersMade;
        const auto form = open(gatewayForm());
        ASSERT_TRUE(form);
        form->openQRScreen();
        // Also a known answer goes on a turn later.
        EXPECT_EQ(pickersMade, before);
        EXPECT_EQ(harness.currentAlert(), nullptr);
        harness.flush();
        EXPECT_EQ(asked, c.status ? 0 : 1);
        EXPECT_EQ(pickersMade, before + (c.opensPicker ? 1 : 0));
        if (c.opensPicker) {
            auto *navigation = list->presentedViewController()->presentedViewController();
            ASSERT_TRUE(navigation);
            EXPECT_EQ(navigation->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
            EXPECT_EQ(navigation->preferredContentSize(), form->preferredContentSize());
            const auto picker = lastPicker.lock();
            ASSERT_TRUE(picker);
            EXPECT_EQ(picker->delegate(), static_cast<PickerBaseViewControllerDelegate *>(form.get()));
            EXPECT_EQ(harness.currentAlert(), nullptr);
            // Cancel in the picker changes nothing.
            form->urlTextField()->setText(QStringLiteral("https://kept.example/"));
            picker->cancel();
            harness.flush();
            EXPECT_EQ(form->urlTextField()->text(), QStringLiteral("https://kept.example/"));
        } else {
            EXPECT_EQ(harness.alertMessage(),
                      QStringLiteral("Zenlark does not have access to your camera.\nYou can enable access in Privacy Settings."));
            EXPECT_TRUE(harness.alertTitle().isEmpty());
            EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
            EXPECT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
            harness.flush();
        }
        list->dismiss(false);
        harness.flush();
    }
}

// A form closed while the question is open gets neither picker nor alert.
TEST_F(ServerEditQRTest, FormGoneWhileAsking_NothingShown)
{
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::NotDetermined));
    Privacy::Answer pending;
    Privacy::setPrompt([&pending](Resource, Privacy::Answer reply) { pending = std::move(reply); });
    auto form = open(gatewayForm());
    ASSERT_TRUE(form);
    form->openQRScreen();
    harness.flush();
    ASSERT_TRUE(pending);
    list->dismiss(false);
    form.reset();
    harness.flush();
    pending(true);
    harness.flush();
    EXPECT_EQ(pickersMade, 0);
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

TEST_F(ServerEditQRTest, QRButton_OpensPicker)
{
    const auto form = open(gatewayForm());
    ASSERT_TRUE(form);
    ASSERT_TRUE(harness.tap(form->qrButton()));
    harness.flush();
    EXPECT_EQ(pickersMade, 1);
}

// The real picker: from the storyboard "Pickers", typing off, the form its receiver.
TEST_F(ServerEditQRTest, RealPicker_ScanOnly_FormIsDelegate)
{
    registerPickersInterfaceFiles();
    ServerEditViewController::setQRPickerFactory({});
    platform::camera::setCameraAvailableOverride(false);
    const auto form = open(gatewayForm());
    ASSERT_TRUE(form);
    form->openQRScreen();
    harness.flush();
    auto *navigation = dynamic_cast<kit::NavigationController *>(list->presentedViewController()->presentedViewController());
    ASSERT_TRUE(navigation);
    auto *picker = dynamic_cast<QRPickerViewController *>(navigation->viewControllers().front().get());
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->manualInputEnabled());
    EXPECT_EQ(picker->delegate(), static_cast<PickerBaseViewControllerDelegate *>(form.get()));
    picker->cancel();
    harness.flush();
}

} // namespace qrtests
} // namespace serveredittest
