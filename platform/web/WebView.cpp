/*
 * Decides where a web view comes from and holds the credential and certificate rules that need no
 * engine. makeWebView turns to an installed test factory first; otherwise it prepares the process,
 * loads the engine module and asks it for the view, in that order. The two rule functions keep no
 * state and refuse when the predicate or host is empty.
 */
#include "platform/web/WebView.h"

#include "platform/foundation/Log.h"

#include <QLoggingCategory>
#include <QtGlobal>

#include <utility>

#include <unistd.h>

namespace platform::web {

namespace {

Factory &testFactory()
{
    static Factory factory;
    return factory;
}

std::function<unsigned()> &effectiveUserForTesting()
{
    static std::function<unsigned()> effectiveUser;
    return effectiveUser;
}

} // namespace

void prepareEngineStart()
{
    static bool prepared = false;
    // The flag is set before any work, so a test must install its effective user before the first
    // call in the process.
    if (std::exchange(prepared, true))
        return;
    // The engine describes its GL context and start switches at info level on every start: a
    // screenful nobody acts on. A developer who wants it sets QT_LOGGING_RULES.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    const unsigned user = effectiveUserForTesting() ? effectiveUserForTesting()() : unsigned(::geteuid());
    if (user != 0)
        return;
    // Read once, when the engine's context is made: it must be in place before that.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ZLOG_WARNING(SandboxDisabledWarning);
}

void setEffectiveUserForTesting(std::function<unsigned()> effectiveUser)
{
    effectiveUserForTesting() = std::move(effectiveUser);
}

bool mayCarryCredentials(const PageRequest &request, const std::function<bool(const QUrl &)> &mayReceive)
{
    if (!mayReceive || !mayReceive(request.url))
        return false;
    if (request.initiator.isEmpty() || mayReceive(request.initiator))
        return true;
    // From a page of an origin not accepted, a followed link (main frame, GET) passes, while a
    // picture or a POST to the same address does not.
    return request.mainFrame && request.method.toUpper() == "GET";
}

bool acceptsCertificateError(const QString &host, const QStringList &domains)
{
    return !host.isEmpty() && domains.contains(host, Qt::CaseSensitive);
}

std::unique_ptr<WebView> makeWebView(QWidget *parent, platform::Error *error)
{
    return makeWebView(parent, WebViewOptions{}, error);
}

std::unique_ptr<WebView> makeWebView(QWidget *parent, const WebViewOptions &options, platform::Error *error)
{
    // The factory receives only the parent: options are dropped, error stays untouched and the
    // engine is not prepared.
    if (testFactory())
        return testFactory()(parent);
    prepareEngineStart();
    WebEngine *engine = nullptr;
    // The returned error tests true on failure; callers may pass a null error and rely on the
    // nullptr alone.
    if (const platform::Error failed = platform::modules::load(WebEngine::ModuleName, WebEngine::Facility, engine)) {
        if (error)
            *error = failed;
        return nullptr;
    }
    return engine->newWebView(parent, options);
}

void setWebViewFactoryForTesting(Factory factory)
{
    testFactory() = std::move(factory);
}

} // namespace platform::web
