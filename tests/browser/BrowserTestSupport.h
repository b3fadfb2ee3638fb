#pragma once

// A web view that loads nothing: it records what the screen asks of it, and tests play the
// engine's part by calling the screen's callbacks.

#include "platform/web/WebView.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <memory>

namespace browsertest {

struct FakeWebViewRecord
{
    QList<QUrl> loads;
    int stops = 0;
    int reloads = 0;
    int backs = 0;
    int forwards = 0;
    bool canGoBack = false;
    bool canGoForward = false;
    // The engine's default: media waits for a tap.
    bool mediaPlaybackRequiresUserAction = true;
    QUrl url;
    platform::web::WebViewDelegate *delegate = nullptr;
};

class FakeWebView : public platform::web::WebView
{
public:
    FakeWebView(QWidget *parent, std::shared_ptr<FakeWebViewRecord> record)
        : m_widget(new QWidget(parent))
        , m_record(std::move(record))
    {
    }
    ~FakeWebView() override { delete m_widget; }

    QWidget *widget() const override { return m_widget; }
    void setDelegate(platform::web::WebViewDelegate *delegate) override { m_record->delegate = delegate; }
    void setSelfSignedExceptionDomains(const QStringList &) override {}
    void setMediaPlaybackRequiresUserAction(bool requiresUserAction) override
    {
        m_record->mediaPlaybackRequiresUserAction = requiresUserAction;
    }
    void load(const QUrl &url) override
    {
        m_record->loads << url;
        m_record->url = url;
    }
    void reload() override { ++m_record->reloads; }
    void stopLoading() override { ++m_record->stops; }
    bool canGoBack() const override { return m_record->canGoBack; }
    bool canGoForward() const override { return m_record->canGoForward; }
    void goBack() override { ++m_record->backs; }
    void goForward() override { ++m_record->forwards; }
    double estimatedProgress() const override { return 0; }
    QUrl url() const override { return m_record->url; }

private:
    QWidget *m_widget;
    std::shared_ptr<FakeWebViewRecord> m_record;
};

// Installs fake web views for the life of the object; the last one made is `record`'s.
class FakeWebViews
{
public:
    FakeWebViews()
    {
        platform::web::setWebViewFactoryForTesting([this](QWidget *parent) {
            record = std::make_shared<FakeWebViewRecord>();
            ++made;
            return std::make_unique<FakeWebView>(parent, record);
        });
    }
    ~FakeWebViews() { platform::web::setWebViewFactoryForTesting({}); }
    FakeWebViews(const FakeWebViews &) = delete;
    FakeWebViews &operator=(const FakeWebViews &) = delete;

    std::shared_ptr<FakeWebViewRecord> record;
    int made = 0;
};

} // namespace browsertest
