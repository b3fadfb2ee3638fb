#include "tests/templates/TemplatesTestSupport.h"

#include "templates/url/ZLUrlTemplateViewController.h"

#include "Model/CoreData/ZLUrlTemplate.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "ui/UiRegistration.h"
#include "ui/ZLEmptyStateView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/ActivityViewController.h"
#include "platform/kit/Application.h"
#include "platform/kit/Label.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/test/Harness.h"
#include "platform/web/WebView.h"

#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace templatestest;

namespace urlscreentest {
namespace {

// A web view that loads nothing: the test plays the engine's part.
class FakeWebView : public platform::web::WebView
{
public:
    explicit FakeWebView(QWidget *parent)
        : m_widget(new QWidget(parent))
    {
    }
    ~FakeWebView() override { delete m_widget.data(); }
    QWidget *widget() const override { return m_widget; }
    void setDelegate(platform::web::WebViewDelegate *delegate) override { this->delegate = delegate; }
    void setSelfSignedExceptionDomains(const QStringList &hosts) override { exceptions = hosts; }
    void load(const QUrl &url) override { loads.push_back(url); }
    void reload() override { ++reloads; }
    void stopLoading() override { ++stops; }
    bool canGoBack() const override { return back; }
    bool canGoForward() const override { return forward; }
    void goBack() override { ++backs; }
    void goForward() override { ++forwards; }
    double estimatedProgress() const override { return progress; }
    QUrl url() const override { return loads.empty() ? QUrl() : loads.back(); }

    platform::web::WebViewDelegate *delegate = nullptr;
    QStringList exceptions;
    std::vector<QUrl> loads;
    int reloads = 0, stops = 0, backs = 0, forwards = 0;
    bool back = false, forward = false;
    double progress = 0;

private:
    QPointer<QWidget> m_widget;
};

class UrlScreenTest : public SampleDataItemTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerUrlInterfaceFiles();
    }
    FakeWebView *web = nullptr;
    void SetUp() override
    {
        SampleDataItemTest::SetUp();
        platform::web::setWebViewFactoryForTesting([this](QWidget *parent) {
            auto view = std::make_unique<FakeWebView>(parent);
            web = view.get();
            return view;
        });
    }
    void TearDown() override
    {
        platform::web::setWebViewFactoryForTesting({});
        SampleDataItemTest::TearDown();
    }
    Ref<ZLUrlTemplate> page(const QString &type, const QString &value)
    {
        Ref<ZLUrlTemplate> t = main()->insert<ZLUrlTemplate>();
        t->setTemplateID(QStringLiteral("TU"));
        t->setUrlSourceType(type);
        t->setUrlSourceValue(value);
        t->setDataItem(item);
        return t;
    }
    static QString emptyText(ZLUrlTemplateViewController &screen)
    {
        ZLEmptyStateView *empty = screen.emptyStateView();
        return empty && empty->isVisibleTo(screen.view()) && empty->msgLabel() ? empty->msgLabel()->text() : QString();
    }
    static std::vector<bool> enabled(ZLUrlTemplateViewController &screen)
    {
        return {screen.shareButton()->isEnabled(), screen.goBackButton()->isEnabled(), screen.goForwardButton()->isEnabled(),
                screen.refreshButton()->isEnabled()};
    }
};

} // namespace

TEST_F(UrlScreenTest, NoLoadableAddress_IsUnavailable_AndLoadsNothing)
{
    for (const QString &value : {QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/passwd"), QStringLiteral("http://"),
                                 QStringLiteral("")}) {
        SCOPED_TRACE(value.toStdString());
        kit::test::Harness harness(kit::DeviceProfile::phone());
        web = nullptr;
        kit::Ref<ZLUrlTemplateViewController> screen = ZLUrlTemplateViewController::initWithModelObject(page(QStringLiteral("constant"), value));
        ASSERT_TRUE(screen);
        harness.setRootViewController(screen);
        harness.flush();
        ASSERT_TRUE(web);
        EXPECT_TRUE(web->loads.empty());
        EXPECT_EQ(emptyText(*screen), QStringLiteral("Page is unavailable"));
        EXPECT_EQ(enabled(*screen), (std::vector<bool>{false, false, false, false}));
        EXPECT_TRUE(screen->isProgressShown());
        EXPECT_EQ(screen->urlLink(), QString());
    }
}

TEST_F(UrlScreenTest, StatesFollowTheNavigation)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    SkinManager::defaultManager().urls().setSelfSignedExceptionDomains(QStringList{QStringLiteral("intranet.example.test")});
    kit::Ref<ZLUrlTemplateViewController> screen =
        ZLUrlTemplateViewController::initWithModelObject(page(QStringLiteral("Constant"), QStringLiteral("https://pages.example.test/handbook?x=1")));
    ASSERT_TRUE(screen);
    harness.setRootViewController(screen);
    harness.flush();
    ASSERT_TRUE(web);
    ASSERT_EQ(web->loads.size(), 1u);
    EXPECT_EQ(web->loads[0].toString(), QStringLiteral("https://pages.example.test/handbook?x=1")) << "no token was asked for";
    EXPECT_EQ(web->exceptions, QStringList{QStringLiteral("intranet.example.test")});
    EXPECT_EQ(web->delegate, screen.get());
    SkinManager::defaultManager().urls().setSelfSignedExceptionDomains(std::nullopt);

    screen->webViewDidStartProvisionalNavigation();
    EXPECT_EQ(enabled(*screen), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(screen->isProgressShown());
    screen->webViewEstimatedProgressChanged(0.4);
    EXPECT_EQ(screen->progreesLoader()->value(), 40);
    screen->webViewDidFinishNavigation();
    EXPECT_EQ(enabled(*screen), (std::vector<bool>{false, false, false, true})) << "the first page: no history yet";
    EXPECT_FALSE(screen->shareButton()->isVisibleTo(screen->view()));
    EXPECT_FALSE(screen->isProgressShown());

    // A link followed: back opens up.
    screen->webViewDidStartProvisionalNavigation();
    EXPECT_EQ(enabled(*screen), (std::vector<bool>{false, false, false, false}));
    web->back = true;
    screen->webViewEstimatedProgressChanged(1.0);
    EXPECT_TRUE(screen->isProgressShown());
    screen->webViewDidFinishNavigation();
    EXPECT_EQ(enabled(*screen), (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return screen->progreesLoader()->value() == 0; }, 20000)) << "reset once faded";
    EXPECT_FALSE(screen->isProgressShown());

    screen->goBackButton()->click();
    EXPECT_EQ(web->backs, 1);
    screen->goForwardButton()->click();
    EXPECT_EQ(web->forwards, 0) << "no forward history";
    screen->refreshButton()->click();
    EXPECT_EQ(web->stops, 1);
    EXPECT_EQ(web->reloads, 1);

    // A failure after content arrived says nothing; one before it says the page is unavailable
    // and leaves refresh to try again.
    screen->webViewDidStartProvisionalNavigation();
    screen->webViewDidFailNavigation(QStringLiteral("404"), true);
    EXPECT_EQ(emptyText(*screen), QString());
    EXPECT_TRUE(screen->refreshButton()->isEnabled());
    screen->webViewDidStartProvisionalNavigation();
    screen->webViewDidFailNavigation(QStringLiteral("Host not found"), false);
    EXPECT_EQ(emptyText(*screen), QStringLiteral("Page is unavailable"));
    EXPECT_TRUE(screen->refreshButton()->isEnabled());
    EXPECT_FALSE(screen->isProgressShown());
    screen->webViewDidStartProvisionalNavigation();
    screen->webViewDidFinishNavigation();
    EXPECT_EQ(emptyText(*screen), QString()) << "a finished page takes the empty state away";
}

TEST_F(UrlScreenTest, APageThatNeverFinishes_StaysLoading)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    kit::Ref<ZLUrlTemplateViewController> screen =
        ZLUrlTemplateViewController::initWithModelObject(page(QStringLiteral("constant"), QStringLiteral("http://slow.example.test/")));
    ASSERT_TRUE(screen);
    harness.setRootViewController(screen);
    harness.flush();
    ASSERT_TRUE(web);
    screen->webViewDidStartProvisionalNavigation();
    screen->webViewEstimatedProgressChanged(0.1);
    platform::dispatch::runMainFor(700);
    EXPECT_EQ(enabled(*screen), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(screen->isProgressShown());
    EXPECT_EQ(screen->progreesLoader()->value(), 10);
    EXPECT_EQ(emptyText(*screen), QString());
    // A fade already under way does not hide the bar of the next load.
    screen->webViewEstimatedProgressChanged(1.0);
    screen->webViewDidStartProvisionalNavigation();
    screen->webViewEstimatedProgressChanged(0.2);
    // Past the time the earlier fade was due (timers that fall due later run later).
    auto fadeWasDue = std::make_shared<bool>(false);
    platform::dispatch::Queue::main()->after(700, [fadeWasDue] { *fadeWasDue = true; });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return *fadeWasDue; }, 20000));
    harness.flush();
    EXPECT_TRUE(screen->isProgressShown());
    EXPECT_EQ(screen->progreesLoader()->value(), 20);
    screen->webViewEstimatedProgressChanged(0);
    EXPECT_FALSE(screen->isProgressShown()) << "no progress at all: no bar";
}

TEST_F(UrlScreenTest, TheLinkIsWorkedOutOnce)
{
    row(1, {{"U", "https://first.example.test/"}});
    kit::Ref<ZLUrlTemplateViewController> screen = ZLUrlTemplateViewController::initWithModelObject(page(QStringLiteral("dataitem"), QStringLiteral("U")));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->urlLink(), QStringLiteral("https://first.example.test/"));
    row(0, {{"U", "https://zero.example.test/"}});
    EXPECT_EQ(screen->urlLink(), QStringLiteral("https://first.example.test/"));
}

TEST_F(UrlScreenTest, CertificateExceptionsMatchTheHostExactly)
{
    const QStringList domains{QStringLiteral("intranet.example.test")};
    EXPECT_TRUE(platform::web::acceptsCertificateError(QStringLiteral("intranet.example.test"), domains));
    EXPECT_FALSE(platform::web::acceptsCertificateError(QStringLiteral("Intranet.example.test"), domains));
    EXPECT_FALSE(platform::web::acceptsCertificateError(QStringLiteral("other.example.test"), domains));
    EXPECT_FALSE(platform::web::acceptsCertificateError(QStringLiteral("intranet.example.test"), {}));
    EXPECT_FALSE(platform::web::acceptsCertificateError(QString(), {QString()}));
}

TEST_F(UrlScreenTest, ShareOffersTheDesktopBrowserForThePagesAddress)
{
    kit::Application &application = kit::Application::shared();
    QList<QUrl> handed;
    for (const auto &profile : {kit::DeviceProfile::phone(), kit::DeviceProfile::tablet()}) {
        handed.clear();
        SCOPED_TRACE(profile.idiom == kit::UserInterfaceIdiom::Pad ? "tablet" : "phone");
        kit::test::Harness harness(profile);
        application.setSchemeHandler(QStringLiteral("https"), [&](const QUrl &url) {
            handed << url;
            return true;
        });
        kit::Ref<ZLUrlTemplateViewController> screen =
            ZLUrlTemplateViewController::initWithModelObject(page(QStringLiteral("Constant"), QStringLiteral("https://pages.example.test/handbook")));
        ASSERT_TRUE(screen);
        harness.setRootViewController(screen);
        harness.flush();
        ASSERT_TRUE(web);
        screen->share();
        harness.flush();
        kit::ActivityViewController *sheet = harness.currentActivitySheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->activityItems(), (QVariantList{QVariant(QUrl(QStringLiteral("https://pages.example.test/handbook")))}));
        ASSERT_EQ(sheet->applicationActivities().size(), 1u);
        EXPECT_EQ(harness.activityEntryTitles().value(0), QStringLiteral("Open in Safari"));
        if (profile.idiom == kit::UserInterfaceIdiom::Pad) {
            ASSERT_TRUE(sheet->popoverPresentationController());
            EXPECT_EQ(sheet->popoverPresentationController()->sourceView(), screen->shareButton());
        }
        ASSERT_TRUE(harness.chooseActivityEntry(QStringLiteral("Open in Safari")));
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return !handed.isEmpty(); }, 20000)) << "once the sheet has gone";
        EXPECT_EQ(handed, QList<QUrl>{QUrl(QStringLiteral("https://pages.example.test/handbook"))});
    }
    application.resetSchemeHandlers();

    // No address yet: no sheet.
    kit::test::Harness harness(kit::DeviceProfile::phone());
    kit::Ref<ZLUrlTemplateViewController> screen =
        ZLUrlTemplateViewController::initWithModelObject(page(QStringLiteral("constant"), QStringLiteral("")));
    harness.setRootViewController(screen);
    harness.flush();
    screen->share();
    harness.flush();
    EXPECT_FALSE(harness.currentActivitySheet());
}

} // namespace urlscreentest
