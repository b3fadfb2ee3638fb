/*
 * Checks the transformers that turn property values into stored bytes and back: colours as decimal
 * text, images as raw data or PNG, and lists, maps and other variants as an archive. Some checks
 * fix the exact bytes, others the value after a round trip. For archives QDataStream is the
 * reference: streamRead decodes the same bytes, and the transformer has to agree with it on type,
 * value and nullness.
 */
#include "platform/store/ValueTransformer.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QImage>
#include <QLocale>

#include <clocale>
#include <limits>

#include <gtest/gtest.h>

using namespace platform::store;

TEST(ColorTransformer, StoresComponentsAsSixDecimalTextWhateverTheLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    // German writes 0.5 as "0,5", and the comma also separates the components, so text that
    // followed the locale could not be split again. Qt's locale and the C library's are set
    // separately because number formatting may go through either. If the system lacks this locale,
    // setlocale changes nothing.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const ColorTransformer transformer;
    const QByteArray stored = transformer.transformedValue(QColor::fromRgbF(1.f, 0.5f, 0.f, 1.f));
    // Both settings are process-wide, so they are reset before the checks and do not reach later
    // tests.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(previous);

    EXPECT_EQ(stored, QByteArray("1.000000,0.500000,0.000000,1.000000"));
    const QColor back = transformer.reverseTransformedValue(stored).value<QColor>();
    EXPECT_FLOAT_EQ(back.redF(), 1.f);
    // QColor keeps a channel as a 16-bit integer, and half of 65535 is not whole, so 0.5 needs a
    // tolerance; 0 and 1 are exact.
    EXPECT_NEAR(back.greenF(), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(back.blueF(), 0.f);
    EXPECT_FLOAT_EQ(back.alphaF(), 1.f);
}

TEST(ColorTransformer, GreyIsWrittenAsRgbAndShortTextReadsAsOpaque)
{
    const ColorTransformer transformer;
    EXPECT_EQ(transformer.transformedValue(QColor::fromRgbF(0.25f, 0.25f, 0.25f, 0.5f)),
              QByteArray("0.250000,0.250000,0.250000,0.500000"));
    // Components missing from the text take defaults: blue becomes 0, and alpha becomes 1 rather
    // than 0, which would make the colour invisible.
    const QColor partial = transformer.reverseTransformedValue("0.2,0.4").value<QColor>();
    EXPECT_NEAR(partial.redF(), 0.2f, 1e-4);
    EXPECT_NEAR(partial.greenF(), 0.4f, 1e-4);
    EXPECT_FLOAT_EQ(partial.blueF(), 0.f);
    EXPECT_FLOAT_EQ(partial.alphaF(), 1.f);
    EXPECT_TRUE(transformer.transformedValue(QVariant()).isNull());
}

TEST(ImageTransformer, DataIsStoredByteForByteAndImagesAsPng)
{
    const ImageTransformer transformer;
    // The length is explicit because the first byte is zero and would end a C string. The 13 bytes
    // are 2 + 9 + 1 and the literal's closing zero.
    const QByteArray raw("\x00\x01not-a-png\xff", 13);
    EXPECT_EQ(transformer.transformedValue(raw), raw);
    EXPECT_TRUE(transformer.transformedValue(QVariant()).isNull());

    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30, 255));
    const QByteArray png = transformer.transformedValue(image);
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    const QImage back = transformer.reverseTransformedValue(png).value<QImage>();
    // A failed decode gives an empty image, so the size is asserted before a pixel is read.
    ASSERT_EQ(back.size(), image.size());
    // PNG is lossless, so the pixel must match exactly.
    EXPECT_EQ(back.pixelColor(1, 1), QColor(10, 20, 30, 255));
}

TEST(ArchivedValueTransformer, KeepsListsAndMapsWithTheirTypes)
{
    const ArchivedValueTransformer transformer;
    const QVariantList value{QStringLiteral("a"), 2, QVariantMap{{QStringLiteral("k"), QDateTime::fromMSecsSinceEpoch(1000)}}};
    const QVariant back = transformer.reverseTransformedValue(transformer.transformedValue(value));
    EXPECT_EQ(back.toList(), value);
    EXPECT_FALSE(transformer.reverseTransformedValue("garbage").isValid());
}

namespace {

// What QDataStream itself reads from the archive's value part (the archive less its heading).
QVariant streamRead(const QByteArray &archive, const QVariant &value)
{
    // Writing the value again shows how long its part of the archive is. If that is 24 bytes, the
    // archive's last 24 are decoded, whatever the length of the heading.
    QByteArray plain;
    {
        QDataStream out(&plain, QIODevice::WriteOnly);
        // The version decides the stream's layout, so writer and reader are both pinned to the
        // same one.
        out.setVersion(QDataStream::Qt_6_4);
        out << value;
    }
    QDataStream in(archive.right(plain.size()));
    in.setVersion(QDataStream::Qt_6_4);
    QVariant read;
    in >> read;
    // A stream that ran short or met bad data gives an invalid variant, not a half-read value.
    return in.status() == QDataStream::Ok ? read : QVariant();
}

} // namespace

TEST(ArchivedValueTransformer, ReadsEveryValueAsTheStreamDoes)
{
    const ArchivedValueTransformer transformer;
    const QVariantMap nested{{QStringLiteral("Action"),
                              QVariantMap{{QStringLiteral("ActionID"), QStringLiteral("A_1")},
                                          {QStringLiteral("parameters"), QVariantList{}},
                                          {QStringLiteral("Flag"), true},
                                          {QStringLiteral("Count"), 3}}},
                             {QStringLiteral("Rows"), QVariantList{QVariantMap{{QStringLiteral("Value"), QStringLiteral("T-1")}}}},
                             {QStringLiteral("Empty"), QString(QLatin1StringView(""))},
                             {QStringLiteral("None"), QString()},
                             {QString(), QStringLiteral("under no name")}};
    // The values mix plain types with nested, empty and null ones, and with types such as dates,
    // hashes and byte arrays.
    const QList<QVariant> values{
        nested,
        QVariantList{QStringLiteral("a"), 2, -7, qlonglong(1) << 40, 2.5, -0.0, std::numeric_limits<double>::infinity(),
                     false, QVariant(), QStringLiteral("Grüße 😀")},
        QStringList{QStringLiteral("-1"), QString(), QStringLiteral("")},
        QVariant(QStringLiteral("text")),
        QVariant(QString()),
        QVariant(qlonglong(-5)),
        QVariant(QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC)),                         // read by the stream alone
        QVariantList{1, QVariantHash{{QStringLiteral("h"), 1}}, QByteArray("bytes")},      // so is a list holding one
        QVariant(QMetaType::fromType<QString>()),                                         // a null-flagged text
        QVariantMap{{QStringLiteral("deep"), QVariantList{QVariantList{QVariantList{QVariantMap{{QStringLiteral("x"), 1.25}}}}}}},
    };
    for (const QVariant &value : values) {
        const QByteArray archive = transformer.transformedValue(value);
        // The expectation is what the stream reads back, not `value` itself, so any change the
        // stream makes on the way is expected of the transformer too.
        const QVariant expected = streamRead(archive, value);
        const QVariant read = transformer.reverseTransformedValue(archive);
        // Compared separately because QVariant's equality converts between numeric types: an int 2
        // equals a double 2.0.
        EXPECT_EQ(read.metaType(), expected.metaType()) << value.typeName();
        EXPECT_EQ(read, expected) << value.typeName();
        EXPECT_EQ(read.isNull(), expected.isNull()) << value.typeName();
        if (read.typeId() == QMetaType::QVariantMap) {
            // A null and an empty QString compare equal, and in Qt 6 QVariant::isNull does not
            // look into the string it holds, so the string itself is asked. A map without this key
            // gives a null text on both sides.
            EXPECT_EQ(read.toMap().value(QStringLiteral("None")).toString().isNull(),
                      expected.toMap().value(QStringLiteral("None")).toString().isNull());
        }
    }
    // Cut short anywhere, an archive reads as the stream reads it: as nothing.
    const QByteArray archive = transformer.transformedValue(nested);
    // Cuts at 1, 4, 7 and so on, staying below the full size, so each part lacks at least one
    // byte. They fall in the heading as well as in the value.
    for (qsizetype cut = 1; cut < archive.size(); cut += 3) {
        const QByteArray part = archive.left(cut);
        EXPECT_EQ(transformer.reverseTransformedValue(part), QVariant()) << cut;
    }
}
