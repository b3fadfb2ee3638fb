#pragma once

#include <QList>
#include <QUrl>

// Where a request may carry the user's credentials (bearer tokens, managed authorization
// headers): only to the publisher's and the gateway's origins, never to another host that
// server data names, such as an image address in a report.
class ZLCredentialOrigins
{
public:
    ZLCredentialOrigins() = delete;

    // Same scheme, host and port; a default port counts as written ("https://h" and
    // "https://h:443" are one origin). An address without a scheme or host has no origin and
    // matches nothing.
    static bool isSameOrigin(const QUrl &first, const QUrl &second);
    // Whether `url` has the origin of one of `trusted` (the publisher's and gateway's addresses).
    static bool mayReceiveCredentials(const QUrl &url, const QList<QUrl> &trusted);
};
