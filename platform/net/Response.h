#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace platform::net {

// The head of an HTTP response: final address, status and headers.
struct Response
{
    QUrl url;
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;

    // Matched without regard to letter case; the null text when absent.
    QString valueForHTTPHeaderField(const QString &name) const;
    // The name the server gives the body: the Content-Disposition's "filename*" (UTF-8 escapes),
    // else its "filename", else the last segment of the address's path; empty when none gives
    // one. A name as sent: whoever stores it makes it a safe one.
    QString suggestedFilename() const;
};

// The text with its %XX escapes read as strict UTF-8; none when a "%" is no escape or the bytes
// are no UTF-8 (a sequence cut short at the end included).
std::optional<QString> percentDecoded(const QString &text);

} // namespace platform::net
