// The web engine's start as root. Chromium ends the whole process when it runs as root with its
// sandbox, so the start runs in a child process (this executable again, one test alone) whose
// effective user is made 0 through the loader's seam; the parent reads how the child ended.

#include "platform/web/WebView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char *const ChildVariable = "ZENLARK_TEST_WEB_ENGINE_CHILD";

// Before the application object, as the app does; the sandbox is left to the loader.
const bool g_sharedContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

class FinishedPage : public platform::web::WebViewDelegate
{
public:
    void webViewDidFinishNavigation() override { finished = true; }
    void webViewDidFailNavigation(const QString &error, bool) override { failed = error; }
    bool finished = false;
    QString failed;
};

} // namespace

// The child: run only when the parent starts this executable for it.
TEST(WebEngineStartChild, AsRoot_StartsWithoutTheSandboxAndLoadsAPage)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs in the child process of WebEngineStart.AsRoot_TheEngineStartsAndTheAppGoesOn";
    platform::log::Capture capture;
    platform::web::setEffectiveUserForTesting([] { return 0u; });
    QWidget parent;
    parent.resize(320, 240);
    platform::Error error;
    std::unique_ptr<platform::web::WebView> view = platform::web::makeWebView(&parent, &error);
    ASSERT_TRUE(view) << error.localizedDescription().toStdString();
    FinishedPage page;
    view->setDelegate(&page);
    view->load(QUrl(QStringLiteral("data:text/html,<title>ok</title><p>started</p>")));
    parent.show();
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return page.finished || !page.failed.isEmpty(); }, 60000));
    EXPECT_TRUE(page.finished) << page.failed.toStdString();
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    const QStringList warnings = capture.lines(platform::log::Level::Warning).filter(platform::web::SandboxDisabledWarning);
    EXPECT_EQ(warnings.size(), 1) << capture.lines().join(QLatin1Char('\n')).toStdString();
    view->setDelegate(nullptr);
}

TEST(WebEngineStart, AsRoot_TheEngineStartsAndTheAppGoesOn)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    // Nothing but the loader may switch the sandbox off; no GPU in a test.
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WebEngineStartChild.AsRoot_StartsWithoutTheSandboxAndLoadsAPage")});
    ASSERT_TRUE(child.waitForStarted(30000)) << child.errorString().toStdString();
    // The child ends by itself; waiting for a process is no wait on the network or a queue.
    ASSERT_TRUE(child.waitForFinished(240000)) << "the child did not end";
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Running as root without --no-sandbox"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
