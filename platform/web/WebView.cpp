#include "platform/web/WebView.h"

namespace platform::web {

namespace {

Factory &testFactory()
{
    static Factory factory;
    return factory;
}

} // namespace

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
    if (testFactory())
        return testFactory()(parent);
    WebEngine *engine = nullptr;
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
