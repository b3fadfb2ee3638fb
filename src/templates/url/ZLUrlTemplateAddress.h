#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class ZLUrlTemplate;

// Where a web-page tab goes. The address comes from the server's template or from its rows, so
// only web pages are loaded (http and https with a host), and the user's access token is added
// only for the publisher's and the gateway's own origins.
namespace ZLUrlTemplateAddress {

// The page address of the template: for the source type "constant" (any case) its value, for
// "dataitem" the first cell of that column, by row identifier, that holds a web page address.
// Empty when there is none, for another source type, or without a template.
QString linkForTemplate(const ZLUrlTemplate *urlTemplate);

// Whether `text` is an address the page may load: http or https, with a host.
bool isLoadable(const QString &text);

// The request's address for `link`: the link itself, with "token" set to `token` in its query
// when the template asks for it, a token is stored and the link has one of the `trusted`
// origins. Invalid when the link may not be loaded.
QUrl loadAddress(const QString &link, bool sendAccessToken, const QString &token, const QList<QUrl> &trusted);

// The address as a log line may show it: every "token" value of its query masked, whatever its
// length, and no user name or password.
QString loggedAddress(const QUrl &address);

} // namespace ZLUrlTemplateAddress
