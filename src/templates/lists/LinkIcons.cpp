#include "templates/lists/LinkIcons.h"

#include "Model/ZLFormats.h"

#include <QFont>
#include <QMutex>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// The services' short-link and web hosts.
const QStringList &oneDriveHosts()
{
    static const QStringList hosts{QStringLiteral("1drv.ms"), QStringLiteral("onedrive.live.com")};
    return hosts;
}

const QStringList &dropBoxHosts()
{
    static const QStringList hosts{
        QStringLiteral("dropbox.com"),        QStringLiteral("dropboxpartners.com"), QStringLiteral("db.tt"),
        QStringLiteral("dropbox.paper"),      QStringLiteral("dropboxmail.com"),     QStringLiteral("dropboxteam.com"),
        QStringLiteral("dropboxstatic.com"),  QStringLiteral("dropboxusercontent.com"), QStringLiteral("dropbox.zendesk.com"),
        QStringLiteral("dropboxforum.com"),   QStringLiteral("dropboxforums.com"),   QStringLiteral("carousel.com"),
        QStringLiteral("mailboxapp.com"),
    };
    return hosts;
}

// Each host after a scheme, anywhere in the text; the hosts go in unescaped, so their dots
// match any character.
QString linkPatternForHosts(const QStringList &hosts)
{
    QStringList pieces;
    for (const QString &host : hosts)
        pieces << QStringLiteral("(http|https)://.*") + host + QStringLiteral(".*");
    return pieces.join(QLatin1Char('|'));
}

bool matchesHosts(const QString &link, const QStringList &hosts)
{
    const QRegularExpression pattern(linkPatternForHosts(hosts));
    return pattern.isValid() && pattern.match(link).hasMatch();
}

// The package image, read once it is found: link rows ask for it at every fill, from any thread.
QImage plainLinkIcon()
{
    static QMutex mutex;
    static QImage icon;
    QMutexLocker lock(&mutex);
    if (icon.isNull())
        icon = ZLFormats::imageNamed(QStringLiteral("url_icon"));
    return icon;
}

constexpr int kIconPoints = 32;
constexpr qreal kIconScale = 2;

} // namespace

namespace linkicons {

QString hostNameForUrl(const QString &link)
{
    if (link.isNull())
        return {};
    const QUrl direct(link);
    if (direct.isValid() && !direct.host().isEmpty())
        return direct.host();
    QString working = link;
    if (!link.startsWith(QLatin1String("http://")) && !link.startsWith(QLatin1String("https://"))
        && !link.startsWith(QLatin1String("//")))
        working = QStringLiteral("//") + link;
    // The query's allowed characters stay; everything else is escaped, as a link would carry it.
    const QByteArray encoded = QUrl::toPercentEncoding(working, "!$&'()*+,;=:@/?-._~");
    const QUrl retried = QUrl(QString::fromLatin1(encoded), QUrl::StrictMode);
    if (retried.isValid() && !retried.host().isEmpty())
        return retried.host();
    return link;
}

QImage serviceGlyphImage(QChar glyph)
{
    // Painted on an image, so it may run off the main thread: a 200-point glyph shrunk to fit
    // the width and centred, black on transparent, as a fitted label would show it.
    QImage image(int(kIconPoints * kIconScale), int(kIconPoints * kIconScale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kIconScale);
    image.fill(Qt::transparent);
    QFont font(QStringLiteral("social"));
    font.setPointSizeF(200);
    const QString text(glyph);
    const qreal wide = QFontMetricsF(font).horizontalAdvance(text);
    const qreal factor = wide > kIconPoints ? std::max(0.00001, kIconPoints / wide) : 1.0;
    font.setPointSizeF(std::max(0.01, 200 * factor));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, kIconPoints, kIconPoints), Qt::AlignCenter, text);
    painter.end();
    return image;
}

bool hasServiceGlyph(QChar glyph)
{
    const QFont font(QStringLiteral("social"));
    return QFontInfo(font).family().compare(QLatin1String("social"), Qt::CaseInsensitive) == 0
        && QFontMetricsF(font).inFont(glyph);
}

QImage companyIconForUrl(const QString &link)
{
    std::optional<QChar> glyph;
    if (!link.isNull()) {
        if (matchesHosts(link, oneDriveHosts()))
            glyph = QChar(0xE800);
        else if (matchesHosts(link, dropBoxHosts()))
            glyph = QChar(0xE801);
    }
    // Without the service font another font would draw an empty box for the glyph; the plain
    // link icon says more.
    if (glyph && hasServiceGlyph(*glyph))
        return serviceGlyphImage(*glyph);
    return plainLinkIcon();
}

} // namespace linkicons
