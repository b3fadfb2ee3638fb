/*
 * Turns colours, images and general values into bytes and back, and finds the transformer for a
 * name in one registry shared by the process. Colours become decimal text, images become PNG, and
 * other values become a QDataStream archive behind a fixed prefix. Reading an archive first tries
 * a direct parser for common shapes and starts again with QDataStream when that parser gives up.
 * The writer, the parser and the stream reader must therefore agree on one stream version and
 * layout.
 */
#include "platform/store/ValueTransformer.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QRgba64>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace platform::store {

namespace {

// Maps names to transformers without owning them. The three built-in ones are function statics, so
// their addresses stay valid after the constructor returns.
struct Registry
{
    // Guards byName; named() and registerTransformer() both hold it around their access.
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
    // Built on first use, so a registration made during static initialisation of another source
    // file still finds a complete registry.
    static Registry r;
    return r;
}

// Six decimals as "%f" writes them, never with the locale's decimal separator. A colour keeps
// 16 bits per component, so the written value is the one the component was made from: k/255
// for 8-bit colours, else the shortest decimal that gives the same 16-bit component (0.5, not
// 0.500008).
QByteArray component(quint16 k)
{
    // An 8-bit component v widens to v * 257, so a multiple of 257 came from, or equals, an 8-bit
    // value. 32896 is 128 * 257 and is written as 128/255, "0.501961".
    if (k % 257 == 0)
        return QByteArray::number(double(k / 257) / 255.0, 'f', 6);
    const double exact = k / 65535.0;
    // Tries fewer decimals first. For 32768 the exact value is about 0.5000076: no decimals give
    // 1, which maps to 65535, but one decimal gives 0.5, which maps back to 32768, so "0.500000"
    // is written. Six decimals are off by at most 0.0000005, about 0.03 of a 16-bit step, so they
    // suffice for every component.
    for (int places = 0; places <= 6; ++places) {
        const double scale = std::pow(10.0, places);
        const double candidate = std::round(exact * scale) / scale;
        if (qRound(candidate * 65535.0) == k)
            return QByteArray::number(candidate, 'f', 6);
    }
    return QByteArray::number(exact, 'f', 6);
}

// Written before each archive and required when reading; bytes that don't start with it read back
// as no value.
const QByteArray archiveMagic("ZLAV1");

} // namespace

// Answers null for a name that is not registered.
const ValueTransformer *ValueTransformer::named(const QString &name)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.byName.value(name);
}

// A name already present is replaced. Only the pointer is kept, so the transformer must live as
// long as anyone may look it up or use it.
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
    // Only a null array means no value. An empty one that isn't null goes on, yields one
    // unreadable field and becomes opaque black.
    if (data.isNull())
        return {};
    const QList<QByteArray> fields = QString::fromUtf8(data).toLatin1().split(',');
    float parts[4] = {0.f, 0.f, 0.f, 1.f};
    // Fewer than four fields: the missing components stay 0 (alpha 1), as an opaque colour.
    for (int i = 0; i < 4 && i < fields.size(); ++i) {
        bool ok = false;
        const float v = fields.at(i).trimmed().toFloat(&ok);
        // A field that can't be read counts as 0, alpha included, and numbers outside 0 to 1 are
        // clamped. "0.5,2" gives red 0.5, green 1, blue 0 and alpha 1.
        parts[i] = ok ? std::clamp(v, 0.f, 1.f) : 0.f;
    }
    return QColor::fromRgbF(parts[0], parts[1], parts[2], parts[3]);
}

QByteArray ImageTransformer::transformedValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    // Bytes are kept without a check that they hold an image; if they don't decode, reading them
    // back gives no value.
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
    // Only an invalid value is left out. A null value that has a type is archived, so its type and
    // null flag survive.
    if (!value.isValid())
        return {};
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    // The version is pinned so that archives keep one layout whichever Qt writes them. Changing it
    // here means changing the reading side and ArchiveReader too, and archives already stored
    // would still have the old layout.
    stream.setVersion(QDataStream::Qt_6_4);
    stream.writeRawData(archiveMagic.constData(), int(archiveMagic.size()));
    stream << value;
    return data;
}

namespace {

// Reads the shapes archives mostly hold (maps, lists, texts, numbers and flags, as the server's
// JSON gives them) straight from the bytes, as QDataStream writes them: the stream's general
// reading costs several times more per value, and a list of kept records reads thousands.
// Anything else, or anything not exactly as expected, answers false and is left to QDataStream.
class ArchiveReader
{
public:
    ArchiveReader(const char *begin, const char *end) : m_at(begin), m_end(end) {}

    bool atEnd() const { return m_at == m_end; }

    // Reads one value: a 32-bit type id, a null flag byte, then the payload. The int 7 is 00 00 00
    // 02, 00, 00 00 00 07. `out` is set only on success, but a failed read may have moved the
    // position, so the reader can't be used again after false. The depth limit bounds the
    // recursion of nested lists and maps.
    bool variant(QVariant *out, int depth = 0)
    {
        quint32 type = 0;
        quint8 null = 0;
        if (depth > 64 || !number(&type) || !number(&null))
            return false;
        if (type == QMetaType::UnknownType) {
            *out = QVariant();
            return true;
        }
        // A null-flagged value keeps its flag only through QVariant's own reading.
        if (null)
            return false;
        switch (type) {
        case QMetaType::Bool: {
            quint8 v = 0;
            if (!number(&v))
                return false;
            *out = QVariant(v != 0);
            return true;
        }
        case QMetaType::Int: {
            quint32 v = 0;
            if (!number(&v))
                return false;
            *out = QVariant(int(qint32(v)));
            return true;
        }
        case QMetaType::LongLong: {
            quint64 v = 0;
            if (!number(&v))
                return false;
            *out = QVariant(qlonglong(qint64(v)));
            return true;
        }
        case QMetaType::Double: {
            quint64 v = 0;
            if (!number(&v))
                return false;
            // The bits were put in host order as an integer; copying them avoids reading an
            // integer through a double pointer.
            double d = 0;
            std::memcpy(&d, &v, sizeof d);
            *out = QVariant(d);
            return true;
        }
        case QMetaType::QString: {
            QString v;
            if (!string(&v))
                return false;
            *out = QVariant(std::move(v));
            return true;
        }
        case QMetaType::QStringList: {
            quint32 n = 0;
            // Each text takes at least its four length bytes, so with 8 bytes left a count above 2
            // can't be right. The test comes before reserve() so a damaged count can't ask for a
            // huge allocation.
            if (!number(&n) || n > quint32(m_end - m_at) / 4)
                return false;
            QStringList v;
            v.reserve(qsizetype(n));
            for (quint32 i = 0; i < n; ++i) {
                QString item;
                if (!string(&item))
                    return false;
                v.append(std::move(item));
            }
            *out = QVariant(std::move(v));
            return true;
        }
        case QMetaType::QVariantList: {
            quint32 n = 0;
            // Each element takes at least five bytes, the type id and the null flag.
            if (!number(&n) || n > quint32(m_end - m_at) / 5)
                return false;
            QVariantList v;
            v.reserve(qsizetype(n));
            for (quint32 i = 0; i < n; ++i) {
                QVariant item;
                if (!variant(&item, depth + 1))
                    return false;
                v.append(std::move(item));
            }
            *out = QVariant(std::move(v));
            return true;
        }
        case QMetaType::QVariantMap: {
            quint32 n = 0;
            // An entry takes at least nine bytes: four for the key's length and five for the
            // value.
            if (!number(&n) || n > quint32(m_end - m_at) / 9)
                return false;
            QVariantMap v;
            for (quint32 i = 0; i < n; ++i) {
                QString key;
                QVariant item;
                if (!string(&key) || !variant(&item, depth + 1))
                    return false;
                v.insert(key, item); // a key given twice keeps its last value, as the stream reads it
            }
            *out = QVariant(std::move(v));
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Big-endian, the stream's order.
    template <typename T>
    bool number(T *out)
    {
        if (m_end - m_at < qsizetype(sizeof(T)))
            return false;
        *out = qFromBigEndian<T>(m_at);
        m_at += sizeof(T);
        return true;
    }

    bool string(QString *out)
    {
        quint32 bytes = 0;
        if (!number(&bytes))
            return false;
        // This length marks a null text, which is kept distinct from the empty text below. It must
        // be tested first, or it would be refused as an odd length.
        if (bytes == 0xffffffffu) {
            *out = QString();
            return true;
        }
        // The length is in bytes of UTF-16, so an odd one can't be whole units. Comparing with
        // what is left keeps the copy inside the data.
        if ((bytes & 1) || bytes > quint32(m_end - m_at))
            return false;
        if (bytes == 0) {
            *out = QString(QLatin1StringView(""));
            return true;
        }
        QString text(qsizetype(bytes / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(m_at, qsizetype(bytes / 2), text.data());
        m_at += bytes;
        *out = std::move(text);
        return true;
    }

    // The next unread byte; it moves only after a length check, so it never passes m_end. The
    // bytes belong to the caller and must outlive the reader.
    const char *m_at;
    const char *m_end;
};

} // namespace

QVariant ArchivedValueTransformer::reverseTransformedValue(const QByteArray &data) const
{
    if (!data.startsWith(archiveMagic))
        return {};
    {
        ArchiveReader reader(data.constData() + archiveMagic.size(), data.constData() + data.size());
        QVariant value;
        // Bytes left over mean the data was not quite what the parser expects, so its result is
        // dropped and the stream below reads again from just after the prefix.
        if (reader.variant(&value) && reader.atEnd())
            return value;
    }
    QDataStream stream(data.mid(archiveMagic.size()));
    stream.setVersion(QDataStream::Qt_6_4);
    QVariant value;
    stream >> value;
    return stream.status() == QDataStream::Ok ? value : QVariant();
}

} // namespace platform::store
