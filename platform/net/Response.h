#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace platform::net {

// The head of an HTTP response: final address, status and headers.
struct Response
{
    QUrl url;
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;

    // Matched without regard to letter case; the null text when absent.
    QString valueForHTTPHeaderField(const QString &name) const;
};

} // namespace platform::net
