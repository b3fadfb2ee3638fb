#include "templates/base/ZLDetector.h"

#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "platform/kit/Font.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMutex>
#include <QPainter>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// The services' short-link and web hosts.
const QStringList &oneDriveHosts()
{
    static const QStringList hosts{QStringLiteral("1drv.ms"), QStringLiteral("onedrive.live.com")};
    return hosts;
}

// Main, partner, short-link, documents, mail, team, static-content, user-content and help-desk
// hosts, the two forums, and the photo and mail apps.
const QStringList &dropBoxHosts()
{
    static const QStringList hosts{
        QStringLiteral("dropbox.com"),        QStringLiteral("dropboxpartners.com"), QStringLiteral("db.tt"),
        QStringLiteral("paper.dropbox.com"),  QStringLiteral("dropboxmail.com"),     QStringLiteral("dropboxteam.com"),
        QStringLiteral("dropboxstatic.com"),  QStringLiteral("dropboxusercontent.com"), QStringLiteral("dropbox.zendesk.com"),
        QStringLiteral("dropboxforum.com"),   QStringLiteral("dropboxforums.com"),   QStringLiteral("carousel.com"),
        QStringLiteral("mailboxapp.com"),
    };
    return hosts;
}

bool hostIsOneOf(const QString &host, const QStringList &hosts)
{
    return std::any_of(hosts.begin(), hosts.end(), [&host](const QString &entry) {
        return host == entry || host.endsWith(QLatin1Char('.') + entry);
    });
}

// The package image, read once it is found: rows ask for it at every fill, from any thread.
QImage packageImage(const QString &name)
{
    static QMutex mutex;
    static QHash<QString, QImage> images;
    QMutexLocker lock(&mutex);
    QImage &image = images[name];
    if (image.isNull())
        image = ZLFormats::imageNamed(name);
    return image;
}

QImage iconFor(const QString &link, const QImage &fallback)
{
    const std::optional<ZLDetector::CompanyName> company = ZLDetector::companyForUrl(link);
    if (company) {
        const QChar glyph = *company == ZLDetector::CompanyName::oneDrive ? QChar(0xE800) : QChar(0xE801);
        // Without the service font another font would draw an empty box; the plain icon says more.
        if (ZLDetector::hasServiceGlyph(glyph))
            return ZLDetector::glyphImage(QStringLiteral("social"), QString(glyph));
    }
    return fallback;
}

constexpr int kIconPoints = 32;
constexpr qreal kIconScale = 2;

} // namespace

QString ZLDetector::hostNameForUrl(const QString &link)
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

std::optional<ZLDetector::CompanyName> ZLDetector::companyForUrl(const QString &link)
{
    if (link.isEmpty())
        return std::nullopt;
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    // QUrl gives the host lower-cased, international names in their ASCII form.
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty())
        return std::nullopt;
    if (hostIsOneOf(host, oneDriveHosts()))
        return CompanyName::oneDrive;
    if (hostIsOneOf(host, dropBoxHosts()))
        return CompanyName::dropBox;
    return std::nullopt;
}

QImage ZLDetector::companyIconForUrl(const QString &link)
{
    return iconFor(link, packageImage(QStringLiteral("url_icon")));
}

QImage ZLDetector::companyIconForUrlGrid(const QString &link)
{
    QImage fallback = packageImage(QStringLiteral("grid_url_icon"));
    if (fallback.isNull())
        fallback = packageImage(QStringLiteral("url_icon"));
    return iconFor(link, fallback);
}

bool ZLDetector::hasServiceGlyph(QChar glyph)
{
    const QFont font(QStringLiteral("social"));
    return QFontInfo(font).family().compare(QLatin1String("social"), Qt::CaseInsensitive) == 0
        && QFontMetricsF(font).inFont(glyph);
}

QImage ZLDetector::glyphImage(const QString &fontFamily, const QString &text)
{
    // Painted on an image, so it may run off the main thread: a 200-point glyph shrunk to fit
    // the width and centred, black on transparent, as a fitted label would show it.
    QImage image(int(kIconPoints * kIconScale), int(kIconPoints * kIconScale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kIconScale);
    image.fill(Qt::transparent);
    QFont font(fontFamily);
    kit::setFontSize(font, 200);
    const qreal wide = QFontMetricsF(font).horizontalAdvance(text);
    const qreal factor = wide > kIconPoints ? std::max(0.00001, kIconPoints / wide) : 1.0;
    // Whole points, rounded down so that the shrunk glyph still fits.
    kit::setFontSize(font, std::floor(200 * factor));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, kIconPoints, kIconPoints), Qt::AlignCenter, text);
    painter.end();
    return image;
}

QImage ZLDetector::imageFromZLFontForUnicode(const QString &text)
{
    return glyphImage(SkinManager::defaultManager().fonts().ZLSymbols().fontName(), text);
}

int ZLDetector::numberOfCharacterSetsInString(const QString &text)
{
    bool digit = false;
    bool upper = false;
    bool lower = false;
    bool other = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (c.category() == QChar::Letter_Uppercase || c.category() == QChar::Letter_Titlecase)
            upper = true;
        else if (c.category() == QChar::Letter_Lowercase)
            lower = true;
        else
            other = true;
    }
    return int(digit) + int(upper) + int(lower) + int(other);
}
