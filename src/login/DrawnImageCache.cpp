#include "login/DrawnImageCache.h"

#include "platform/foundation/FileLocations.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace drawnimagecache {

namespace {

constexpr char kMagic[] = "ZLDRAWN1";
constexpr int kMagicLength = 8;
// No drawn picture comes near this; a header that says more is damage.
constexpr int kLargestSide = 4096;

// Who drew the pictures: this executable, as it is on disk, and the Qt it runs with.
const QString &drawer()
{
    static const QString identity = [] {
        const QFileInfo executable(QCoreApplication::applicationFilePath());
        return QStringLiteral("%1:%2:%3|Qt %4")
            .arg(executable.fileName())
            .arg(executable.size())
            .arg(executable.lastModified().toMSecsSinceEpoch())
            .arg(QString::fromLatin1(qVersion()));
    }();
    return identity;
}

} // namespace

QString entryPath(const QString &name)
{
    // The file's name is a digest: the picture's name decides no part of a path.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(platform::FileLocations::cachesFolder()).filePath(QStringLiteral("DrawnImages/%1.pixels").arg(QString::fromLatin1(digest)));
}

QImage read(const QString &name, QSize pixels)
{
    if (pixels.isEmpty() || pixels.width() > kLargestSide || pixels.height() > kLargestSide)
        return {};
    QFile file(entryPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    char magic[kMagicLength];
    if (in.readRawData(magic, kMagicLength) != kMagicLength || memcmp(magic, kMagic, kMagicLength) != 0)
        return {};
    QString storedDrawer;
    QString storedName;
    qint32 width = 0;
    qint32 height = 0;
    double ratio = 0;
    in >> storedDrawer >> storedName >> width >> height >> ratio;
    if (in.status() != QDataStream::Ok || storedDrawer != drawer() || storedName != name || width != pixels.width()
        || height != pixels.height() || !(ratio > 0 && ratio <= 8))
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    const qint64 bytes = qint64(width) * 4;
    // Exactly the pixels, and nothing after them.
    if (file.size() - file.pos() != bytes * height)
        return {};
    for (int y = 0; y < height; ++y)
        if (in.readRawData(reinterpret_cast<char *>(image.scanLine(y)), int(bytes)) != bytes)
            return {};
    image.setDevicePixelRatio(ratio);
    return image;
}

void write(const QString &name, const QImage &image)
{
    if (image.isNull() || image.width() > kLargestSide || image.height() > kLargestSide)
        return;
    const QImage pixels = image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QString path = entryPath(name);
    if (!QDir().mkpath(QFileInfo(path).path()))
        return;
    // Beside the entry, then over it: a reader never sees half a picture under its name, and a
    // cut-off file fails the size check. No flush to disk: a lost entry is only drawn again.
    const QString partial = path + QStringLiteral(".partial");
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kMagic, kMagicLength);
    out << drawer() << name << qint32(pixels.width()) << qint32(pixels.height()) << pixels.devicePixelRatio();
    const int bytes = pixels.width() * 4;
    for (int y = 0; y < pixels.height(); ++y)
        out.writeRawData(reinterpret_cast<const char *>(pixels.constScanLine(y)), bytes);
    file.close();
    if (out.status() != QDataStream::Ok || file.error() != QFile::NoError) {
        QFile::remove(partial);
        return;
    }
    // rename(2) replaces an older entry in the same step (QFile::rename would not replace it).
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(partial);
}

} // namespace drawnimagecache
