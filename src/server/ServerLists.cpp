#include "server/ServerLists.h"

#include "config/Coffer.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"

#include <QVariantList>

namespace {

bool storeList(const QStringList &urls, const QString &key)
{
    return Coffer::setArray(QVariantList(urls.begin(), urls.end()), key);
}

std::optional<QStringList> readList(const QString &key, const QString &builtIn, bool (*store)(const QStringList &))
{
    const std::optional<QVariantList> stored = Coffer::loadArrayForKey(key);
    if (!stored)
        return std::nullopt;
    for (const QVariant &entry : *stored)
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
    QStringList kept;
    bool dropped = false;
    for (const QVariant &entry : *stored) {
        const QString url = entry.toString();
        if (!builtIn.isNull() && url == builtIn)
            dropped = true;
        else
            kept.append(url);
    }
    if (dropped)
        (void)store(kept);
    return kept;
}

} // namespace

bool ServerLists::storeServerUrls(const QStringList &urls)
{
    return storeList(urls, SavedUrlsKey);
}

bool ServerLists::storeGatewayServerUrls(const QStringList &urls)
{
    return storeList(urls, SavedGatewayUrlsKey);
}

std::optional<QStringList> ServerLists::getServerUrls()
{
    return readList(SavedUrlsKey, SkinManager::defaultManager().urls().productionUrl(), &ServerLists::storeServerUrls);
}

std::optional<QStringList> ServerLists::getGatewayServerUrls()
{
    return readList(SavedGatewayUrlsKey, SkinManager::defaultManager().urls().gatewayDefaultUrl(), &ServerLists::storeGatewayServerUrls);
}
