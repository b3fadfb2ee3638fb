// Done and Cancel of the server edit form: the checks in their order with their texts (an
// address that would carry passwords in the clear refused), the one delegate call per mode and
// kind, with and without a delegate, the client settings and version kept or removed in the
// secure store, the alert a turn later and only while the form lives.

#include "tests/settings/ServerEditTestSupport.h"

#include <QHostAddress>
#include <QUrl>

namespace serveredittest {
namespace savetests {

const QString kOtherGateway = QStringLiteral("https://gw.north.example/token");
const QString kHttpsLine = QStringLiteral("\nPlease enter an https:// address.");

QString quoted(const QString &url)
{
    return QLatin1Char('"') + url + QLatin1Char('"') + QStringLiteral(" is not valid URL.");
}

using ServerEditSaveTest = ServerEditTest;

struct CheckCase
{
    const char *name;
    QString label;
    QString url;
    QString message; // empty: the entry passes
};

TEST_F(ServerEditSaveTest, Done_ChecksInOrder_FirstFailureOnly)
{
    const QStringList usedNames{QStringLiteral("North"), QStringLiteral("Default")};
    const QStringList usedUrls{QStringLiteral("https://north.example/"), kBuiltInGateway};
    const CheckCase cases[] = {
        {"both empty", QString(), QString(), QStringLiteral("Please fill Server label.")},
        {"no label, bad address", QString(), QStringLiteral("nonsense"), QStringLiteral("Please fill Server label.")},
        {"no address", QStringLiteral("South"), QString(), QStringLiteral("Please fill Server Url.")},
        {"bare host", QStringLiteral("South"), QStringLiteral("south.example"), quoted(QStringLiteral("south.example"))},
        {"scheme without host", QStringLiteral("South"), QStringLiteral("https://"), quoted(QStringLiteral("https://"))},
        {"pasted line break", QStringLiteral("South"), QStringLiteral("https://so uth.example\n/x"),
         quoted(QStringLiteral("https://so uth.example\n/x"))},
        {"used label and address", QStringLiteral("North"), QStringLiteral("https://north.example/"),
         QStringLiteral("North already exists Please choose different server label.")},
        {"used address", QStringLiteral("South"), QStringLiteral("https://north.example/"),
         QStringLiteral("https://north.example/ already exists Please choose different server url.")},
        {"label in other case", QStringLiteral("north"), QStringLiteral("https://south.example/"), QString()},
        {"label with spaces", QStringLiteral(" North "), QStringLiteral("https://south.example/"), QString()},
        {"address with a trailing slash more", QStringLiteral("South"), QStringLiteral("https://north.example//"), QString()},
        {"https in capitals", QStringLiteral("South"), QStringLiteral("HTTPS://South.Example/api"), QString()},
        // Passwords and tokens go to the address: in the clear only to this machine.
        {"http to another host", QStringLiteral("South"), QStringLiteral("http://south.example/"),
         quoted(QStringLiteral("http://south.example/")) + kHttpsLine},
        {"http to the loopback address", QStringLiteral("South"), QStringLiteral("http://127.0.0.1:8080"), QString()},
        {"http to localhost", QStringLiteral("South"), QStringLiteral("http://localhost:8080/"), QString()},
        {"http to IPv6 loopback", QStringLiteral("South"), QStringLiteral("http://[::1]:8080/"), QString()},
        {"http to a look-alike host", QStringLiteral("South"), QStringLiteral("http://127.0.0.1.example/"),
         quoted(QStringLiteral("http://127.0.0.1.example/")) + kHttpsLine},
        {"ftp", QStringLiteral("South"), QStringLiteral("ftp://files.example/"), quoted(QStringLiteral("ftp://files.example/")) + kHttpsLine},
        {"file", QStringLiteral("South"), QStringLiteral("file://host/etc/passwd"),
         quoted(QStringLiteral("file://host/etc/passwd")) + kHttpsLine},
    };
    for (const bool gateway : {false, true}) {
        for (const CheckCase &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (gateway ? " (authentication server)" : " (publisher)"));
            list->reports.clear();
            FormState state;
            state.title = gateway ? ServerEditViewController::AddGatewayTitle : ServerEditViewController::AddPublisherTitle;
            state.isGatewayServer = gateway;
            state.disAllowedNames = usedNames;
            state.disAllowedUrls = usedUrls;
            const auto form = open(state);
            ASSERT_TRUE(form);
            form->nameTextField()->setText(c.label);
            form->urlTextField()->setText(c.url);
            form->done();
            // The message comes a turn later.
            EXPECT_EQ(harness.currentAlert(), nullptr);
            harness.flush();
            if (c.message.isEmpty()) {
                EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
                ASSERT_EQ(list->reports.size(), 1u);
                EXPECT_EQ(list->reports[0].label, c.label);
                EXPECT_EQ(list->reports[0].url, c.url);
            } else {
                EXPECT_EQ(harness.alertMessage(), c.message);
                EXPECT_TRUE(harness.alertTitle().isEmpty());
                EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
                EXPECT_TRUE(list->reports.empty());
                // OK only closes it; the texts stay for another try.
                EXPECT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
                harness.flush();
                EXPECT_EQ(form->nameTextField()->text(), c.label);
                EXPECT_EQ(form->urlTextField()->text(), c.url);
                EXPECT_EQ(form->disAllowedNames(), usedNames);
            }
            if (list->presentedViewController()) {
                list->dismiss(false);
                harness.flush();
            }
        }
    }
}

struct ModeCase
{
    const char *name;
    QString title;
    bool gateway;
    std::optional<QString> editUrl;
    QString operation;
};

TEST_F(ServerEditSaveTest, Done_OneDelegateCallPerModeAndKind)
{
    const QString before = QStringLiteral("https://before.example/");
    const ModeCase cases[] = {
        {"add publisher", QStringLiteral("Add Publisher"), false, std::nullopt, QStringLiteral("newUrl")},
        {"add authentication server", QStringLiteral("Add Authentication Server"), true, std::nullopt, QStringLiteral("newGatewayUrl")},
        {"edit publisher", QStringLiteral("Edit Publisher"), false, before, QStringLiteral("editUrl")},
        {"edit authentication server", QStringLiteral("Edit Authentication Server"), true, before, QStringLiteral("editGatewayUrl")},
        {"add in lower case is an edit", QStringLiteral("add publisher"), false, std::nullopt, QStringLiteral("editUrl")},
        {"no title is an edit", QString(), true, std::nullopt, QStringLiteral("editGatewayUrl")},
        {"an add title with an edited address", QStringLiteral("Add Publisher"), false, before, QStringLiteral("newUrl")},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.name);
        list->reports.clear();
        FormState state;
        state.title = c.title;
        state.isGatewayServer = c.gateway;
        state.editUrl = c.editUrl;
        const auto form = open(state);
        ASSERT_TRUE(form);
        form->nameTextField()->setText(QStringLiteral("South"));
        form->urlTextField()->setText(QStringLiteral("https://south.example/"));
        form->envTextField()->setText(QStringLiteral("staging"));
        tapDone(*form);
        ASSERT_EQ(list->reports.size(), 1u);
        const Report &report = list->reports[0];
        EXPECT_EQ(report.operation, c.operation);
        EXPECT_EQ(report.label, QStringLiteral("South"));
        EXPECT_EQ(report.url, QStringLiteral("https://south.example/"));
        if (c.gateway) {
            EXPECT_EQ(report.envValue, QStringLiteral("staging"));
        }
        if (c.operation.startsWith(QStringLiteral("edit"))) {
            EXPECT_EQ(report.forUrl, c.editUrl);
        }
        // The delegate dismissed it; the form never closes itself.
        EXPECT_EQ(list->presentedViewController(), nullptr);
    }
}

TEST_F(ServerEditSaveTest, EmptyEnvironment_ReportedAsEmptyText)
{
    FormState state;
    state.title = ServerEditViewController::AddGatewayTitle;
    state.isGatewayServer = true;
    const auto form = open(state);
    ASSERT_TRUE(form);
    form->nameTextField()->setText(QStringLiteral("South"));
    form->urlTextField()->setText(QStringLiteral("https://south.example/"));
    tapDone(*form);
    ASSERT_EQ(list->reports.size(), 1u);
    EXPECT_TRUE(list->reports[0].envValue.isEmpty());
}

struct StoreCase
{
    const char *name;
    QString clientID;
    QString secret;
    QString version;
    QString storedID;
    QString storedSecret;
    QString storedVersion;
};

// The client ID and secret are kept or removed together under the address as typed; the version
// alone; the environment only travels to the delegate.
TEST_F(ServerEditSaveTest, GatewayValues_KeptOrRemovedUnderTypedAddress_WithAndWithoutDelegate)
{
    const QString url = QStringLiteral("https://gw.south.example/token");
    const StoreCase cases[] = {
        {"all given", QStringLiteral("cid"), QStringLiteral("secret"), QStringLiteral("2"), QStringLiteral("cid"), QStringLiteral("secret"),
         QStringLiteral("2")},
        {"ID without secret", QStringLiteral("cid"), QString(), QStringLiteral("2"), QString(), QString(), QStringLiteral("2")},
        {"secret without ID", QString(), QStringLiteral("secret"), QString(), QString(), QString(), QString()},
        {"nothing given", QString(), QString(), QString(), QString(), QString(), QString()},
        {"spaces kept as typed", QStringLiteral(" cid "), QStringLiteral(" s "), QStringLiteral(" 1 "), QStringLiteral(" cid "),
         QStringLiteral(" s "), QStringLiteral(" 1 ")},
    };
    for (const bool withDelegate : {true, false}) {
        for (const StoreCase &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withDelegate ? " with a delegate" : " without a delegate"));
            clearGatewayValues();
            list->reports.clear();
            // What a former save left.
            ZLCredentialHelper::addTagCID(QStringLiteral("old-cid"), url);
            ZLCredentialHelper::addTagCS(QStringLiteral("old-secret"), url);
            ZLCredentialHelper::addTagVersion(QStringLiteral("old-ver"), url);
            FormState state;
            state.title = ServerEditViewController::AddGatewayTitle;
            state.isGatewayServer = true;
            state.withDelegate = withDelegate;
            const auto form = open(state);
            ASSERT_TRUE(form);
            form->nameTextField()->setText(QStringLiteral("South gateway"));
            form->urlTextField()->setText(url);
            form->clientIDTextField()->setText(c.clientID);
            form->clientSecretTextField()->setText(c.secret);
            form->verTextField()->setText(c.version);
            form->envTextField()->setText(QStringLiteral("env"));
            tapDone(*form);
            EXPECT_EQ(harness.currentAlert(), nullptr);
            EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(url), c.storedID);
            EXPECT_EQ(ZLCredentialHelper::tagCSValueForUrl(url), c.storedSecret);
            EXPECT_EQ(ZLCredentialHelper::tagVersionValueForUrl(url), c.storedVersion);
            EXPECT_TRUE(ZLCredentialHelper::tagEnvironmentValueForUrl(url).isEmpty());
            EXPECT_EQ(list->reports.size(), withDelegate ? 1u : 0u);
            // Without a delegate nobody closes the form.
            EXPECT_EQ(list->presentedViewController() != nullptr, !withDelegate);
            if (list->presentedViewController()) {
                list->dismiss(false);
                harness.flush();
            }
        }
    }
}

TEST_F(ServerEditSaveTest, EditChangingAddress_WritesUnderNewAddress_LeavesFormerOne)
{
    const QString former = QStringLiteral("https://gw.old.example/token");
    const QString moved = QStringLiteral("https://gw.new.example/token");
    ZLCredentialHelper::addTagCID(QStringLiteral("old-cid"), former);
    ZLCredentialHelper::addTagCS(QStringLiteral("old-secret"), former);
    FormState state;
    state.title = ServerEditViewController::EditGatewayTitle;
    state.isGatewayServer = true;
    state.editUrl = former;
    state.namesDict = {{former, QStringLiteral("Old")}};
    state.disAllowedNames = {QStringLiteral("Old")};
    state.disAllowedUrls = {kBuiltInGateway, former};
    const auto form = open(state);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->clientIDTextField()->text(), QStringLiteral("old-cid"));
    form->urlTextField()->setText(moved);
    form->clientIDTextField()->setText(QStringLiteral("new-cid"));
    tapDone(*form);
    ASSERT_EQ(list->reports.size(), 1u);
    EXPECT_EQ(list->reports[0].forUrl, std::optional<QString>(former));
    EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(moved), QStringLiteral("new-cid"));
    EXPECT_EQ(ZLCredentialHelper::tagCSValueForUrl(moved), QStringLiteral("old-secret"));
    EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(former), QStringLiteral("old-cid"));
    EXPECT_EQ(ZLCredentialHelper::tagCSValueForUrl(former), QStringLiteral("old-secret"));
}

// The gateway fields are read also while hidden: an authentication server saved with hidden,
// empty fields removes what its address had; a publisher never touches the store.
TEST_F(ServerEditSaveTest, HiddenGatewayFields_StillRead_PublisherNeverWrites)
{
    SkinValues skin;
    skin.gatewayEnvironment = false;
    applySkin(skin);
    const QString url = QStringLiteral("https://gw.south.example/token");
    ZLCredentialHelper::addTagCID(QStringLiteral("old-cid"), url);
    ZLCredentialHelper::addTagCS(QStringLiteral("old-secret"), url);
    ZLCredentialHelper::addTagVersion(QStringLiteral("old-ver"), url);

    FormState publisher;
    publisher.title = ServerEditViewController::AddPublisherTitle;
    auto form = open(publisher);
    ASSERT_TRUE(form);
    form->nameTextField()->setText(QStringLiteral("South"));
    form->urlTextField()->setText(url);
    form->clientIDTextField()->setText(QStringLiteral("ignored"));
    form->clientSecretTextField()->setText(QStringLiteral("ignored"));
    tapDone(*form);
    ASSERT_EQ(list->reports.size(), 1u);
    EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(url), QStringLiteral("old-cid"));
    EXPECT_EQ(ZLCredentialHelper::tagVersionValueForUrl(url), QStringLiteral("old-ver"));

    FormState gateway;
    gateway.title = ServerEditViewController::AddGatewayTitle;
    gateway.isGatewayServer = true;
    form = open(gateway);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->clientIDTextField()->isHidden());
    form->nameTextField()->setText(QStringLiteral("South gateway"));
    form->urlTextField()->setText(url);
    tapDone(*form);
    ASSERT_EQ(list->reports.size(), 2u);
    EXPECT_TRUE(ZLCredentialHelper::tagCIDValueForUrl(url).isEmpty());
    EXPECT_TRUE(ZLCredentialHelper::tagCSValueForUrl(url).isEmpty());
    EXPECT_TRUE(ZLCredentialHelper::tagVersionValueForUrl(url).isEmpty());
}

TEST_F(ServerEditSaveTest, DoneEndsEditing)
{
    FormState state;
    state.title = ServerEditViewController::AddPublisherTitle;
    const auto form = open(state);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->nameTextField()->hasFocus());
    form->done();
    EXPECT_FALSE(form->nameTextField()->hasFocus());
    harness.flush();
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Please fill Server label."));
}

TEST_F(ServerEditSaveTest, Cancel_DismissesWithoutReportOrStore)
{
    const QString url = QStringLiteral("https://gw.south.example/token");
    FormState state;
    state.title = ServerEditViewController::AddGatewayTitle;
    state.isGatewayServer = true;
    const auto form = open(state);
    ASSERT_TRUE(form);
    form->nameTextField()->setText(QStringLiteral("South"));
    form->urlTextField()->setText(url);
    form->clientIDTextField()->setText(QStringLiteral("cid"));
    form->clientSecretTextField()->setText(QStringLiteral("secret"));
    form->cancel();
    harness.flush();
    EXPECT_EQ(list->presentedViewController(), nullptr);
    EXPECT_TRUE(list->reports.empty());
    EXPECT_TRUE(ZLCredentialHelper::tagCIDValueForUrl(url).isEmpty());
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

TEST_F(ServerEditSaveTest, BarButtons_CancelAndDone)
{
    FormState state;
    state.title = ServerEditViewController::AddPublisherTitle;
    const auto form = open(state);
    ASSERT_TRUE(form);
    EXPECT_EQ(harness.leftBarItemTitles(), QStringList{QStringLiteral("Cancel")});
    EXPECT_EQ(harness.rightBarItemTitles(), QStringList{QStringLiteral("Done")});
    EXPECT_EQ(harness.navigationTitles(), QStringList{QStringLiteral("Add Publisher")});
}

// The message is queued holding the form weakly: a form gone by then shows nothing.
TEST_F(ServerEditSaveTest, FormGoneBeforeTheTurn_NoAlert)
{
    auto form = std::make_shared<ServerEditViewController>();
    form->setTitle(ServerEditViewController::AddPublisherTitle);
    (void)form->view();
    form->done();
    form.reset();
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr);
}


struct AddressCase
{
    const char *url;
    bool secure;
};

// Which addresses may carry credentials in the clear: http only to this machine, whatever form
// the address is typed in. Each http case is also checked against QHostAddress, which made this
// decision before and must agree with it.
TEST(ServerEditSecureAddress, HttpOnlyToALoopbackAddress)
{
    const AddressCase cases[] = {
        {"https://south.example/", true},
        {"HTTPS://South.Example/api", true},
        {"ftp://127.0.0.1/", false},
        {"http://south.example/", false},
        // IPv4: all of 127.0.0.0/8, in each form QUrl reads.
        {"http://127.0.0.1/", true},
        {"HTTP://127.0.0.1:8080/x", true},
        {"http://user:secret@127.0.0.1/", true},
        {"http://127.255.255.254:9/", true},
        {"http://127.1/", true},
        {"http://127.0.1/", true},
        {"http://0x7f.1/", true},
        {"http://0177.0.0.1/", true},
        {"http://127.0.0.01/", true},
        {"http://2130706433/", true},
        {"http://0x7f000001/", true},
        {"http://00000127.0.0.1/", false}, // octal: 87.0.0.1
        {"http://126.255.255.255/", false},
        {"http://128.0.0.1/", false},
        {"http://0.0.0.0/", false},
        {"http://127.0.0.1./", false},
        {"http://127.0.0.256/", false},
        {"http://1.2.3.4.5/", false},
        {"http://127.0.0.1.example/", false},
        {"http://127.0.0.1:99999/", false},
        // Names: localhost only, in any case.
        {"http://localhost:8080/", true},
        {"http://LOCALHOST/", true},
        {"http://localhost./", false},
        {"http://localhost.localdomain/", false},
        // IPv6 (QUrl drops the brackets): ::1, and 127.0.0.0/8 mapped to IPv6, with or without a zone.
        {"http://[::1]:8080/", true},
        {"http://[0:0:0:0:0:0:0:1]/", true},
        {"http://[::0:1]/", true},
        {"http://[::1%25lo]/", true},
        {"http://[::ffff:127.0.0.1]/", true},
        {"http://[::FFFF:7f01:0203]/", true},
        {"http://[0:0:0:0:0:ffff:7f00:1]/", true},
        {"http://[::ffff:7f00:1%25eth0]/", true},
        {"http://[::ffff:128.0.0.1]/", false},
        {"http://[::127.0.0.1]/", false},
        {"http://[::ffff:0:127.0.0.1]/", false},
        {"http://[64:ff9b::127.0.0.1]/", false},
        {"http://[::2]/", false},
        {"http://[::]/", false},
        {"http://[::%25lo]/", false},
        {"http://[1::]/", false},
        {"http://[fe80::1%25eth0]/", false},
        {"http://[v1.x]/", false},
        {"http://[::1]x/", false},
        {"http://[::ffff:127.1]/", false},
    };
    for (const AddressCase &c : cases) {
        SCOPED_TRACE(c.url);
        const QString url = QString::fromLatin1(c.url);
        EXPECT_EQ(ServerEditViewController::isSecureAddress(url), c.secure);
        const QUrl parsed(url, QUrl::StrictMode);
        if (parsed.scheme().compare(QStringLiteral("http"), Qt::CaseInsensitive) != 0)
            continue;
        const QHostAddress address(parsed.host());
        const bool loopback = parsed.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
            || (!address.isNull() && address.isLoopback());
        EXPECT_EQ(loopback, c.secure);
    }
}

} // namespace savetests
} // namespace serveredittest
