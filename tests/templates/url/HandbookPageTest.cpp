// The web-page tab with the web engine itself, against the sample publisher's handbook.

#include "tests/templates/TemplatesTestSupport.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include "templates/url/ZLUrlTemplateViewController.h"

#include "config/ZLCredentialHelper.h"
#include "Model/CoreData/ZLOrganization.h"
#include "Model/CoreData/ZLUrlTemplate.h"
#include "Model/SkinFonts.h"
#include "ui/UiRegistration.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/test/Harness.h"

#include "tests/support/TestEnvironment.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace templatestest;

namespace handbookpagetest {
namespace {

// The web engine reads these when its module first loads: no sandbox (tests may run as root),
// no GPU.
const bool g_webEngineSettings = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

struct Profile
{
    const char *name;
    kit::DeviceProfile (*profile)();
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class HandbookPage : public SampleDataItemTest, public ::testing::WithParamInterface<Profile>
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerUrlInterfaceFiles();
    }
    void TearDown() override
    {
        ZLCredentialHelper::clearGatewayCreds();
        SampleDataItemTest::TearDown();
    }
    static bool waitFor(const std::function<bool()> &done, int milliseconds)
    {
        return platform::dispatch::runMainUntil(done, milliseconds);
    }
};

} // namespace

TEST_P(HandbookPage, GreetsTheSignedInUser_AndGoesToItsSecondPage)
{
    platform::log::Capture log;
    tests::PublisherProcess publisher;
    // As the packaged set-up: the pages too are for a valid token only.
    ASSERT_TRUE(publisher.editJson(QStringLiteral("server.json"), [](QJsonObject &settings) {
        QJsonObject gateway = settings.value(QLatin1String("Gateway")).toObject();
        gateway.remove(QStringLiteral("AnonymousUser"));
        settings.insert(QStringLiteral("Gateway"), gateway);
    }));
    ASSERT_TRUE(QDir().mkpath(publisher.dataFolder() + QStringLiteral("/pages")));
    for (const char *name : {"handbook.html", "handbook-2.html"})
        ASSERT_TRUE(QFile::copy(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/pages/") + QLatin1String(name),
                                publisher.dataFolder() + QStringLiteral("/pages/") + QLatin1String(name)));
    QString error;
    ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
    httplib::Client client(publisher.host().toStdString(), publisher.port());
    const auto answer = client.Post("/token", httplib::Headers{{"Accept", "application/json"}},
                                    "grant_type=password&username=field.agent%40zenlark%2Eexample&password=FieldAgent42",
                                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    const QJsonObject granted = QJsonDocument::fromJson(QByteArray::fromStdString(answer->body)).object();
    const QString token = granted.value(QStringLiteral("access_token")).toString();
    ASSERT_FALSE(token.isEmpty());
    // As a sign-in keeps them: the token, its refresh token and when it ends.
    ZLCredentialHelper::saveGatewayCredsWithExpiration(token, granted.value(QStringLiteral("refresh_token")).toString(),
                                                       granted.value(QStringLiteral("expires_in")).toDouble());
    Ref<ZLOrganization> organization = main()->insert<ZLOrganization>();
    organization->setOrgUrl(publisher.url(QString()).toString());

    Ref<ZLUrlTemplate> handbook = main()->insert<ZLUrlTemplate>();
    handbook->setTemplateID(QStringLiteral("T_FO_HANDBOOK"));
    handbook->setUrlSourceType(QStringLiteral("Constant"));
    handbook->setUrlSourceValue(publisher.url(QStringLiteral("pages/handbook.html")).toString());
    handbook->setSendAccessToken(true);
    save();

    kit::test::Harness harness(GetParam().profile());
    kit::Ref<ZLUrlTemplateViewController> screen = ZLUrlTemplateViewController::initWithModelObject(handbook);
    ASSERT_TRUE(screen);
    harness.setRootViewController(screen);
    harness.flush();
    ASSERT_TRUE(screen->urlWebView()) << "the web engine module";
    ASSERT_TRUE(waitFor([&] { return screen->refreshButton()->isEnabled(); }, 30000)) << "the page finishes";
    EXPECT_EQ(QUrlQuery(screen->urlWebView()->url()).queryItemValue(QStringLiteral("token")), token);
    EXPECT_FALSE(screen->goBackButton()->isEnabled());
    platform::dispatch::runMainFor(800);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("url_handbook_%1").arg(QLatin1String(GetParam().name))));

    screen->urlWebView()->load(publisher.url(QStringLiteral("pages/handbook-2.html")));
    ASSERT_TRUE(waitFor([&] { return screen->goBackButton()->isEnabled(); }, 30000)) << "the second page, with history";
    // The second page, linked plainly, is reached with the token in the request's header.
    const QList<QJsonValue> second = [&] {
        QList<QJsonValue> found;
        for (const QJsonValue &entry : publisher.recordedRequests())
            if (entry.toObject().value(QLatin1String("path")).toString() == QLatin1String("/pages/handbook-2.html"))
                found << entry;
        return found;
    }();
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second.last().toObject().value(QLatin1String("status")).toInt(), 200);
    screen->goBackButton()->click();
    ASSERT_TRUE(waitFor([&] { return screen->goForwardButton()->isEnabled(); }, 30000));
    EXPECT_EQ(screen->urlWebView()->url().path(), QStringLiteral("/pages/handbook.html"));

    // Nothing answers there: the page is unavailable and refresh stays to try again.
    screen->urlWebView()->load(QUrl(QStringLiteral("http://127.0.0.1:9/")));
    ASSERT_TRUE(waitFor([&] { return screen->emptyStateView() && screen->emptyStateView()->isVisibleTo(screen->view()); }, 30000));
    EXPECT_TRUE(screen->refreshButton()->isEnabled());
    harness.setRootViewController(std::make_shared<kit::ViewController>());
    harness.flush();

    // The log names the page, never the token: neither the lines of this session nor the app's
    // log file.
    EXPECT_TRUE(log.contains(QStringLiteral("token=***"))) << log.lines().join(QLatin1Char('\n')).toStdString();
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(token)) << line.toStdString();
    QFile file(platform::log::logFilePath());
    if (file.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(file.readAll().contains(token.toUtf8()));
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, HandbookPage,
                         ::testing::Values(Profile{"tablet", &kit::DeviceProfile::tablet}, Profile{"phone", &kit::DeviceProfile::phone}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace handbookpagetest
