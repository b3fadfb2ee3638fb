#include "platform/store/ValueTransformer.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QRgba64>

#include <cmath>

namespace platform::store {

namespace {

struct Registry
{
    QMutex mutex;
    QHash<QString, const ValueTransformer *> byName;
    Registry()
    {
        static const ColorTransformer color;
        static const ImageTransformer image;
        static const ArchivedValueTransformer archived;
        byName.insert(QStringLiteral("ColorTransformer"), &color);
        byName.insert(QStringLiteral("ImageTransformer"), &image);
        byName.insert(QStringLiteral("ArchivedValueTransformer"), &archived);
    }
};

Registry &registry()
{
    static Registry r;
    return r;
}

// Six decimals as "%f" writes them, never with the locale's decimal separator. A colour keeps
// 16 bits per component, so the written value is the one the component was made from: k/255
// for 8-bit colours, else the shortest decimal that gives the same 16-bit component (0.5, not
// 0.500008).
QByteArray component(quint16 k)
{
    if (k % 257 == 0)
        return QByteArray::number(double(k / 257) / 255.0, 'f', 6);
    const double exact = k / 65535.0;
    for (int places = 0; places <= 6; ++places) {
        const double scale = std::pow(10.0, places);
        const double candidate = std::round(exact * scale) / scale;
        if (qRound(candidate * 65535.0) == k)
            return QByteArray::number(candidate, 'f', 6);
    }
    return QByteArray::number(exact, 'f', 6);
}

const QByteArray archiveMagic("ZLAV1");

} // namespace

const ValueTransformer *ValueTransformer::named(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.byName.value(name);
}

void ValueTransformer::registerTransformer(const QString &name, const ValueTransformer *transformer)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.byName.insert(name, transformer);
}

QByteArray ColorTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull() || !value.canConvert<QColor>())
        return {};
    // Greys and other colour spaces are written through their RGB form.
    const QColor color = value.value<QColor>().toRgb();
    if (!color.isValid())
        return {};
    const QRgba64 c = color.rgba64();
    return component(c.red()) + ',' + component(c.green()) + ',' + component(c.blue()) + ',' + component(c.alpha());
}

QVariant ColorTransformer::reverseTransformedValue(const QByteArray &data) const
{
    if (data.isNull())
        return {};
    const QList<QByteArray> fields = QString::fromUtf8(data).toLatin1().split(',');
    float parts[4] = {0.f, 0.f, 0.f, 1.f};
    // Fewer than four fields: the missing components stay 0 (alpha 1), as an opaque colour.
    for (int i = 0; i < 4 && i < fields.size(); ++i) {
        bool ok = false;
        const float v = fields.at(i).trimmed().toFloat(&ok);
        parts[i] = ok ? std::clamp(v, 0.f, 1.f) : 0.f;
    }
    return QColor::fromRgbF(parts[0], parts[1], parts[2], parts[3]);
}

QByteArray ImageTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    const QImage image = value.value<QImage>();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QVariant ImageTransformer::reverseTransformedValue(const QByteArray &data) const
{
    if (data.isNull())
        return {};
    QImage image;
    image.loadFromData(data);
    return image.isNull() ? QVariant() : QVariant(image);
}

QByteArray ArchivedValueTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid())
        return {};
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    stream.writeRawData(archiveMagic.constData(), int(archiveMagic.size()));
    stream << value;
    return data;
}

QVariant ArchivedValueTransformer::reverseTransformedValue(const QByteArray &data) const
{
    if (!data.startsWith(archiveMagic))
        return {};
    QDataStream stream(data.mid(archiveMagic.size()));
    stream.setVersion(QDataStream::Qt_6_4);
    QVariant value;
    stream >> value;
    return stream.status() == QDataStream::Ok ? value : QVariant();
}

} // namespace platform::store
