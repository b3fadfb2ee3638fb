#include "browser/ZLUrlActivity.h"

#include "platform/kit/Application.h"
#include "platform/web/SafariViewController.h"

ZLUrlActivity::ZLUrlActivity() = default;

QImage ZLUrlActivity::activityImage() const
{
    return packageImage(QStringLiteral("icon_safari"));
}

void ZLUrlActivity::prepare(const QVariantList &items)
{
    const std::optional<QUrl> url = firstUrl(items);
    // Only web links leave for the desktop's browser: a page may link anything.
    if (url && platform::web::SafariViewController::isWebAddress(*url))
        kit::Application::shared().openURL(*url);
}
