// The gauges' hex colour reader (alpha last) and the edge types' line caps.

#include "templates/charts/gauges/UIColor.h"
#include "templates/charts/gauges/ZLGaugeEdgeType.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string scanError = "Scan hex error\n";
const std::string countError = "Invalid RGB string, number of characters after '#' should be either 3, 4, 6 or 8\n";

struct ColorCase
{
    QString text;
    double red, green, blue, alpha;
    std::string output;
};

TEST(GaugeHexColor, ReadsEachFormWithAndWithoutHashAndReportsWhatItCannotRead)
{
    const ColorCase cases[] = {
        {QStringLiteral("FF8000"), 1, 128 / 255.0, 0, 1, ""},
        {QStringLiteral("#FF8000"), 1, 128 / 255.0, 0, 1, ""},
        {QStringLiteral("#ff8000"), 1, 128 / 255.0, 0, 1, ""},
        {QStringLiteral("585858"), 88 / 255.0, 88 / 255.0, 88 / 255.0, 1, ""},
        {QStringLiteral("#F80"), 1, 8 / 15.0, 0, 1, ""},
        {QStringLiteral("F80"), 1, 8 / 15.0, 0, 1, ""},
        {QStringLiteral("#F80C"), 1, 8 / 15.0, 0, 12 / 15.0, ""},
        // Alpha is the last pair, never the first.
        {QStringLiteral("#FF800080"), 1, 128 / 255.0, 0, 128 / 255.0, ""},
        // Every "#" goes once the text begins with one.
        {QStringLiteral("##FF8000"), 1, 128 / 255.0, 0, 1, ""},
        // Six characters after the "#", but only "12" reads: blue 18/255, no message.
        {QStringLiteral("#12 456"), 0, 0, 18 / 255.0, 1, ""},
        // Leading blanks and an 0x are the scanner's: "0x" and three digits are five characters.
        {QStringLiteral("0xF80"), 0, 0, 0, 1, countError},
        {QStringLiteral("  F80C"), 0, 248 / 255.0, 12 / 255.0, 1, ""},
        {QString(), 0, 0, 0, 1, scanError},
        {QStringLiteral(""), 0, 0, 0, 1, scanError},
        {QStringLiteral("#"), 0, 0, 0, 1, scanError},
        {QStringLiteral("#GG0000"), 0, 0, 0, 1, scanError},
        {QStringLiteral("#12345"), 0, 0, 0, 1, countError},
        {QStringLiteral("#FF8000 "), 0, 0, 0, 1, countError},
        // A "#" inside is kept when the text does not begin with one: seven characters.
        {QStringLiteral("FF#8000"), 0, 0, 0, 1, countError},
        // Twenty digits overflow the number and are too many characters.
        {QStringLiteral("FFFFFFFFFFFFFFFFFFFF"), 0, 0, 0, 1, countError},
        // Characters a person sees: "A" with a combining accent is one of six, and ends the digits.
        {QStringLiteral("FFA\u0301000"), 0, 15 / 255.0, 250 / 255.0, 1, ""},
        {QStringLiteral("\u00E9\u00E9\u00E9"), 0, 0, 0, 1, scanError},
        // Full-width digits are not hexadecimal.
        {QStringLiteral("\uFF26\uFF26\uFF10"), 0, 0, 0, 1, scanError},
    };
    for (const ColorCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ::testing::internal::CaptureStdout();
        const QColor color = UIColor::rgba(c.text);
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_NEAR(color.redF(), c.red, 1e-4);
        EXPECT_NEAR(color.greenF(), c.green, 1e-4);
        EXPECT_NEAR(color.blueF(), c.blue, 1e-4);
        EXPECT_NEAR(color.alphaF(), c.alpha, 1e-4);
        EXPECT_EQ(output, c.output);
    }
}

TEST(GaugeEdgeType, EachCaseHasItsOwnLineCap)
{
    EXPECT_EQ(lineCapValue(ZLGaugeEdgeType::round), Qt::RoundCap);
    EXPECT_EQ(lineCapValue(ZLGaugeEdgeType::butt), Qt::FlatCap);
    EXPECT_EQ(lineCapValue(ZLGaugeEdgeType::square), Qt::SquareCap);
}

} // namespace
