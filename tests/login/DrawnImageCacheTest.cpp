#include "login/DrawnImageCache.h"
#include "login/LoginRootView_p.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <functional>

#include <gtest/gtest.h>

namespace {

QImage samplePicture(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(2.0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 255, 255, 110));
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QRectF(2, 2, side / 2.0 - 4, side / 2.0 - 4));
    return image;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool replace(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

} // namespace

// A picture comes back as it was stored: the same pixels at the same density.
TEST(DrawnImageCache, WrittenPicture_ReadsBackPixelForPixel)
{
    const QImage picture = samplePicture(44);
    drawnimagecache::write(QStringLiteral("RoundTrip@0"), picture);
    const QImage back = drawnimagecache::read(QStringLiteral("RoundTrip@0"), QSize(44, 44));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(back.devicePixelRatio(), 2.0);
    EXPECT_EQ(back, picture);
}

// Anything but a whole entry of the asked size reads as missing, so the caller draws the
// picture again: never half a picture or another picture's pixels.
TEST(DrawnImageCache, DamagedOrOtherEntry_ReadsAsMissing)
{
    const QString name = QStringLiteral("Damaged@0");
    const QString path = drawnimagecache::entryPath(name);
    const QImage picture = samplePicture(44);
    struct Case
    {
        const char *what;
        std::function<QByteArray(QByteArray)> damage;
        QSize asked = QSize(44, 44);
    };
    const Case cases[] = {
        {"cut short by a byte", [](QByteArray d) { return d.chopped(1); }},
        {"a byte too many", [](QByteArray d) { return d + 'x'; }},
        {"only the header", [](QByteArray d) { return d.left(40); }},
        {"empty", [](QByteArray) { return QByteArray(); }},
        {"another format", [](QByteArray d) { return d.replace(0, 8, "ZLDRAWN9"); }},
        {"asked at another size", [](QByteArray d) { return d; }, QSize(88, 88)},
        {"asked at no size", [](QByteArray d) { return d; }, QSize()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        drawnimagecache::write(name, picture);
        const QByteArray whole = contents(path);
        ASSERT_FALSE(whole.isEmpty());
        ASSERT_TRUE(replace(path, c.damage(whole)));
        EXPECT_TRUE(drawnimagecache::read(name, c.asked).isNull());
    }
    // Another name's entry put in this one's place: the stored name does not match.
    drawnimagecache::write(QStringLiteral("Other@0"), picture);
    ASSERT_TRUE(replace(path, contents(drawnimagecache::entryPath(QStringLiteral("Other@0")))));
    EXPECT_TRUE(drawnimagecache::read(name, QSize(44, 44)).isNull());
    // Nothing stored under a name.
    EXPECT_TRUE(drawnimagecache::read(QStringLiteral("NeverWritten@0"), QSize(44, 44)).isNull());
}

// The login screen's drawn icons are kept once drawn, and what is kept is what was drawn.
TEST(DrawnImageCache, LoginIcons_AreKeptAsDrawn)
{
    for (const char *name : {"TextBoxMail", "TextBoxPasswordFull", "LoginLogo"}) {
        SCOPED_TRACE(name);
        const QImage drawn = loginImageNamed(QString::fromLatin1(name));
        ASSERT_FALSE(drawn.isNull());
        const QImage kept = drawnimagecache::read(QString::fromLatin1(name) + QStringLiteral("@0"), drawn.size());
        EXPECT_EQ(kept, drawn);
        EXPECT_EQ(kept.devicePixelRatio(), drawn.devicePixelRatio());
    }
}
