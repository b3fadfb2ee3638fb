#include "platform/location/Coordinate.h"

#include <gtest/gtest.h>

#include <optional>

using platform::location::Coordinate;
using platform::location::coordinateFromText;
using platform::location::ExtraParts;

namespace {

struct TextCase
{
    const char *text;
    ExtraParts extra;
    std::optional<Coordinate> expected;
};

} // namespace

TEST(CoordinateText, ReadsOnlyTwoNumbersThatFormAPositionOnTheEarth)
{
    const TextCase cases[] = {
        {"32.08,34.78", ExtraParts::Refused, Coordinate{32.08, 34.78}},
        {" 32.08 , 34.78 ", ExtraParts::Refused, Coordinate{32.08, 34.78}},
        {"-90,180", ExtraParts::Refused, Coordinate{-90, 180}},
        {"", ExtraParts::Refused, std::nullopt},
        {"47.1", ExtraParts::Refused, std::nullopt},
        {"1,2,3", ExtraParts::Refused, std::nullopt},
        {"1,2,3", ExtraParts::Ignored, Coordinate{1, 2}},
        // Text that is not a number was once read as 0: a place at 0,0.
        {"abc,def", ExtraParts::Refused, std::nullopt},
        {"47.1abc,3", ExtraParts::Refused, std::nullopt},
        {",", ExtraParts::Refused, std::nullopt},
        {"nan,inf", ExtraParts::Refused, std::nullopt},
        {"1e400,0", ExtraParts::Refused, std::nullopt},
        {"200,10", ExtraParts::Refused, std::nullopt},
        {"10,180.5", ExtraParts::Refused, std::nullopt},
        {"-90.0001,0", ExtraParts::Ignored, std::nullopt},
    };
    for (const TextCase &c : cases) {
        const std::optional<Coordinate> read = coordinateFromText(QString::fromUtf8(c.text), c.extra);
        EXPECT_EQ(read.has_value(), c.expected.has_value()) << c.text;
        if (read && c.expected) {
            EXPECT_DOUBLE_EQ(read->latitude, c.expected->latitude) << c.text;
            EXPECT_DOUBLE_EQ(read->longitude, c.expected->longitude) << c.text;
        }
    }
}

TEST(CoordinateText, WritesSixDecimalsWithAPointWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(platform::location::coordinateText({32.0853, 34.7818}), QStringLiteral("32.085300,34.781800"));
    QLocale::setDefault(QLocale::c());
}

TEST(CoordinateText, DistanceOfOneHundredthDegreeOfLatitudeIsAboutOneKilometre)
{
    EXPECT_NEAR(platform::location::distanceInMeters({47.60, -122.33}, {47.61, -122.33}), 1112, 5);
    EXPECT_DOUBLE_EQ(platform::location::distanceInMeters({47.6, -122.3}, {47.6, -122.3}), 0);
}
