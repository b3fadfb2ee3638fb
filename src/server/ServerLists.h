#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The saved publisher and authentication-server lists of the server list screen, in the secure
// store as archived lists of address texts. Neither list holds the skin's built-in address of
// its kind: reading drops such an entry and stores the rest back.
class ServerLists
{
public:
    static inline const QString SavedUrlsKey = QStringLiteral("savedUrls");
    static inline const QString SavedGatewayUrlsKey = QStringLiteral("savedGatewayUrls");
    static inline const QString UrlsNamesKey = QStringLiteral("urlsNames");

    // Stored unchanged, in place of what was there; false when the store refused.
    static bool storeServerUrls(const QStringList &urls);
    static bool storeGatewayServerUrls(const QStringList &urls);
    // Nothing when nothing, or not a list of texts, is stored; an empty list is a list.
    static std::optional<QStringList> getServerUrls();
    static std::optional<QStringList> getGatewayServerUrls();
};
