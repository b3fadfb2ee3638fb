/*
 * Finds the web page address a template names, builds the address to request from it, and masks
 * that address for the log. isLoadable guards both ends: linkForTemplate returns only text that
 * passes it, and loadAddress asks again because its link comes from the caller. No state is kept
 * between calls, and a missing address comes back as an empty string or an invalid QUrl, not as an
 * error.
 */
#include "templates/url/ZLUrlTemplateAddress.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLUrlTemplate.h"
#include "Model/ZLCredentialOrigins.h"
#include "Model/ZLFormats.h"

#include <QUrlQuery>

namespace ZLUrlTemplateAddress {

bool isLoadable(const QString &text)
{
    if (!ZLFormats::isValidUrl(text))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString linkForTemplate(const ZLUrlTemplate *urlTemplate)
{
    if (!urlTemplate)
        return QStringLiteral("");
    const QString type = urlTemplate->urlSourceType().toLower();
    const QString value = urlTemplate->urlSourceValue();
    if (type == QLatin1String("constant"))
        return isLoadable(value) ? value : QStringLiteral("");
    if (type != QLatin1String("dataitem") || value.isEmpty())
        return QStringLiteral("");
    const platform::store::Ref<ZLDataItem> item = urlTemplate->dataItem();
    if (!item)
        return QStringLiteral("");
    for (const platform::store::Ref<ZLDIRow> &row : item->rowsArray()) {
        const platform::store::Ref<ZLDICell> cell = row ? row->DIcellForDIcolumnID(value) : nullptr;
        if (cell && isLoadable(cell->value()))
            return cell->value();
    }
    return QStringLiteral("");
}

QUrl loadAddress(const QString &link, bool sendAccessToken, const QString &token, const QList<QUrl> &trusted)
{
    if (!isLoadable(link))
        return QUrl();
    QUrl url(link, QUrl::StrictMode);
    if (!sendAccessToken || token.isEmpty() || !ZLCredentialOrigins::mayReceiveCredentials(url, trusted))
        return url;
    QUrlQuery query(url);
    // Encoded here, so a token with "&", "+" or "=" stays one value.
    query.addQueryItem(QStringLiteral("token"), QString::fromLatin1(QUrl::toPercentEncoding(token)));
    url.setQuery(query);
    return url;
}

QString loggedAddress(const QUrl &address)
{
    QUrl shown = address.adjusted(QUrl::RemoveUserInfo);
    if (!shown.hasQuery())
        return shown.toString();
    QUrlQuery query(shown);
    QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyEncoded);
    // The binding is a reference, so the mask lands in the list that is written back below. The
    // case of the key does not matter: "Token=abc" becomes "Token=***" too.
    for (auto &[key, value] : items) {
        if (key.compare(QLatin1String("token"), Qt::CaseInsensitive) == 0)
            value = QStringLiteral("***");
    }
    query.setQueryItems(items);
    shown.setQuery(query);
    return shown.toString();
}

} // namespace ZLUrlTemplateAddress
