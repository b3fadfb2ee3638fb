#include "platform/store/ValueTransformer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLocale>

#include <clocale>

#include <gtest/gtest.h>

using namespace platform::store;

TEST(ColorTransformer, StoresComponentsAsSixDecimalTextWhateverTheLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const ColorTransformer transformer;
    const QByteArray stored = transformer.transformedValue(QColor::fromRgbF(1.f, 0.5f, 0.f, 1.f));
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(previous);

    EXPECT_EQ(stored, QByteArray("1.000000,0.500000,0.000000,1.000000"));
    const QColor back = transformer.reverseTransformedValue(stored).value<QColor>();
    EXPECT_FLOAT_EQ(back.redF(), 1.f);
    EXPECT_NEAR(back.greenF(), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(back.blueF(), 0.f);
    EXPECT_FLOAT_EQ(back.alphaF(), 1.f);
}

TEST(ColorTransformer, GreyIsWrittenAsRgbAndShortTextReadsAsOpaque)
{
    const ColorTransformer transformer;
    EXPECT_EQ(transformer.transformedValue(QColor::fromRgbF(0.25f, 0.25f, 0.25f, 0.5f)),
              QByteArray("0.250000,0.250000,0.250000,0.500000"));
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
    const QByteArray raw("\x00\x01not-a-png\xff", 13);
    EXPECT_EQ(transformer.transformedValue(raw), raw);
    EXPECT_TRUE(transformer.transformedValue(QVariant()).isNull());

    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30, 255));
    const QByteArray png = transformer.transformedValue(image);
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    const QImage back = transformer.reverseTransformedValue(png).value<QImage>();
    ASSERT_EQ(back.size(), image.size());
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
