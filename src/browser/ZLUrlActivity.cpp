#include "browser/ZLUrlActivity.h"

#include "browser/ZLFileActivity.h"

#include "platform/kit/Application.h"

ZLUrlActivity::ZLUrlActivity() = default;

QImage ZLUrlActivity::activityImage() const
{
    return ZLFileActivity::packageImage(QStringLiteral("icon_safari"));
}

bool ZLUrlActivity::canPerform(const QVariantList &) const
{
    return true;
}

void ZLUrlActivity::prepare(const QVariantList &items)
{
    const std::optional<QUrl> url = firstUrl(items);
    if (!url)
        return;
    // Only web links leave for the desktop's browser: a page may link anything.
    const QString scheme = url->scheme().toLower();
    if (!url->isValid() || url->host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    kit::Application::shared().openURL(*url);
}
