// The KPI and icon row: the trend image by the value's sign, the icon the value names (recoloured
// unless a flag or a category), the arrow of a navigating column, and its reset for reuse.

#include "RowCellsTestSupport.h"

#include "templates/lists/ZLTemplatesIconTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include <gtest/gtest.h>

namespace templatestest {
namespace {

using IconRow = ZLTemplatesIconTableViewCell;

// Builds the expected picture with the package image and mask function of ZLFormats. QImage
// equality compares the contents, so a wrong tint fails as surely as a wrong image.
QImage tinted(const char *name, const QColor &color)
{
    return ZLFormats::maskedIcon(ZLFormats::imageNamed(QLatin1String(name)), color);
}

// Each test gets a cell of its own, loaded as the fixture is constructed.
class IconCellTest : public RowCellsTest
{
protected:
    std::unique_ptr<IconRow> cell = load<IconRow>(IconRow::NibName);
};

// The outcomes a KPI value can have; none means that the image view stays empty.
enum class Kpi { none, green, red, yellow };

struct KpiCase
{
    const char *label;
    QString value;
    Kpi shows;
    // Defaulted so that only the case without a data cell has to name it.
    bool noCell = false;
};

// Test lines name a case by its label.
void PrintTo(const KpiCase &value, std::ostream *os)
{
    *os << (value.label ? value.label : "");
}

class IconCellKpi : public IconCellTest, public ::testing::WithParamInterface<KpiCase>
{
};

// Draws one KPI value and compares the trend image with the same package image tinted in the
// skin's colour for that outcome.
TEST_P(IconCellKpi, TheTrendImageFollowsTheLeadingNumberReadWithoutTheLocale)
{
    const KpiCase &c = GetParam();
    ColumnSpec spec{QStringLiteral("KPI"), c.value};
    spec.noCell = c.noCell;
    cell->setCellModel(cellModel(spec));
    SkinColors &colors = SkinManager::defaultManager().colors();
    const QImage shown = cell->kpiImageView()->image();
    switch (c.shows) {
    case Kpi::none: EXPECT_TRUE(shown.isNull()); break;
    case Kpi::green: EXPECT_EQ(shown, tinted("kpi_green", colors.kpiGreen())); break;
    case Kpi::red: EXPECT_EQ(shown, tinted("kpi_red", colors.kpiRed())); break;
    case Kpi::yellow: EXPECT_EQ(shown, tinted("kpi_yellow", colors.kpiYellow())); break;
    }
    // A KPI column must leave the icon view empty, since both views live in the same row.
    EXPECT_TRUE(cell->iconImageView()->image().isNull());
}

// Only the leading number counts, and its sign picks the colour: "  3 up" reads as 3. A comma ends
// the number, so "1,5" reads as 1 and is green. "abc" gives 0, and nan is neither above nor below
// zero, so both are yellow. 1e309 is too large for a double but still positive. An empty value is
// not treated as zero: it shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Values, IconCellKpi,
    ::testing::Values(KpiCase{"positive", QStringLiteral("12.5"), Kpi::green},
                      KpiCase{"negative", QStringLiteral("-0.01"), Kpi::red},
                      KpiCase{"zero", QStringLiteral("0"), Kpi::yellow},
                      KpiCase{"blanksAndWords", QStringLiteral("  3 up"), Kpi::green},
                      KpiCase{"commaReadsAsOne", QStringLiteral("1,5"), Kpi::green},
                      KpiCase{"letters", QStringLiteral("abc"), Kpi::yellow},
                      KpiCase{"nan", QStringLiteral("nan"), Kpi::yellow},
                      KpiCase{"overflow", QStringLiteral("1e309"), Kpi::green},
                      KpiCase{"empty", QStringLiteral(""), Kpi::none},
                      KpiCase{"noCell", QString(), Kpi::none, true}),
    [](const ::testing::TestParamInfo<KpiCase> &info) { return std::string(info.param.label); });

// Tells tinted icons from those that keep their own colours.
enum class IconShown { none, recoloured, ownColours };

struct IconCase
{
    const char *label;
    QString value;
    // Written in lower case, as the row looks it up; not read when no image is expected.
    const char *image; // the package image shown
    IconShown shows;
};

// Test lines name a case by its label.
void PrintTo(const IconCase &value, std::ostream *os)
{
    *os << (value.label ? value.label : "");
}

class IconCellIcon : public IconCellTest, public ::testing::WithParamInterface<IconCase>
{
};

// Draws one icon value and checks both which image was found and whether it was tinted.
TEST_P(IconCellIcon, TheLowerCasedValueNamesThePackageImage)
{
    const IconCase &c = GetParam();
    cell->setCellModel(cellModel({QStringLiteral("Icon"), c.value}));
    const QImage shown = cell->iconImageView()->image();
    switch (c.shows) {
    case IconShown::none: EXPECT_TRUE(shown.isNull()); break;
    case IconShown::recoloured:
        // Ordinary icons take the subtitle colour of the skin.
        EXPECT_EQ(shown, tinted(c.image, SkinManager::defaultManager().colors().cellSubTitleColor()));
        break;
    // Flags and categories must match the package image pixel for pixel, because a mask would
    // flatten them to one colour.
    case IconShown::ownColours: EXPECT_EQ(shown, ZLFormats::imageNamed(QLatin1String(c.image))); break;
    }
    EXPECT_TRUE(cell->kpiImageView()->image().isNull());
}

// "Phone_Icon" finds phone_icon, so letter case in the data does not matter. Values with a slash,
// a backslash or a parent folder give no image: a value is a bare name and must not work as a
// path.
INSTANTIATE_TEST_SUITE_P(
    Values, IconCellIcon,
    ::testing::Values(IconCase{"mixedCase", QStringLiteral("Phone_Icon"), "phone_icon", IconShown::recoloured},
                      IconCase{"flagInCapitals", QStringLiteral("ICON_USA"), "icon_usa", IconShown::ownColours},
                      IconCase{"category", QStringLiteral("Category_Retail"), "category_retail", IconShown::ownColours},
                      IconCase{"noSuchImage", QStringLiteral("Star"), "", IconShown::none},
                      IconCase{"parentFolder", QStringLiteral("../secret"), "", IconShown::none},
                      IconCase{"subFolder", QStringLiteral("a/b"), "", IconShown::none},
                      IconCase{"backslash", QStringLiteral("images\\phone_icon"), "", IconShown::none}),
    [](const ::testing::TestParamInfo<IconCase> &info) { return std::string(info.param.label); });

TEST_F(IconCellTest, AnImageInsideAPackageFolderIsNotReachedByPath)
{
    // The package keeps its fonts in a folder of their own; a value naming one is no icon.
    EXPECT_TRUE(IconRow::iconForValue(QStringLiteral("fonts/IcoMoon-Free")).isNull());
    // Shows that the lookup does find a plain name, so the null result above comes from the path
    // in the value.
    EXPECT_FALSE(IconRow::iconForValue(QStringLiteral("phone_icon")).isNull());
}

// Column types match exactly, unlike icon values and the arrow's content, which ignore letter
// case. A type that matches neither kind still gets its title.
TEST_F(IconCellTest, TypesDifferingOnlyInLetterCase_TitleOnly)
{
    for (const QString &type : {QStringLiteral("kpi"), QStringLiteral("ICON")}) {
        // As a real KPI, 12 would show the green image, so an empty view proves that the type was
        // not recognised.
        ColumnSpec spec{type, QStringLiteral("12")};
        spec.name = QStringLiteral("Trend");
        // The same cell serves both types, so it is cleared between them.
        cell->prepareForReuse();
        cell->setCellModel(cellModel(spec));
        EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("Trend"));
        EXPECT_TRUE(cell->kpiImageView()->image().isNull()) << type.toStdString();
        EXPECT_TRUE(cell->iconImageView()->image().isNull()) << type.toStdString();
    }
}

struct IconArrowCase
{
    const char *label;
    QString content;
    QString value;
    // False only for a content of "true" in any letter case together with an empty value.
    bool arrow;
};

// Test lines name a case by its label.
void PrintTo(const IconArrowCase &value, std::ostream *os)
{
    *os << (value.label ? value.label : "");
}

class IconCellArrow : public IconCellTest, public ::testing::WithParamInterface<IconArrowCase>
{
};

TEST_P(IconCellArrow, ANavigatingColumnShowsTheArrowByItsContent)
{
    const IconArrowCase &c = GetParam();
    // An empty value shows no trend image either, so the arrow is the only picture that can appear
    // in those cases.
    ColumnSpec spec{QStringLiteral("KPI"), c.value, {}, c.content};
    spec.navigation = true;
    cell->setCellModel(cellModel(spec));
    const QImage arrow = cell->navImageView()->image();
    // The arrow is tinted with the selection colour, not with the subtitle colour that icons take.
    if (c.arrow)
        EXPECT_EQ(arrow, tinted("navigation_icon_arrow", SkinManager::defaultManager().colors().cellSelectedColor()));
    else
        EXPECT_TRUE(arrow.isNull());
}

// "tRuE" with an empty value hides the arrow, while "true" with 3 shows it. A missing content or
// any other word, such as "yes", shows it even without a value.
INSTANTIATE_TEST_SUITE_P(
    Contents, IconCellArrow,
    ::testing::Values(IconArrowCase{"trueEmpty", QStringLiteral("tRuE"), QStringLiteral(""), false},
                      IconArrowCase{"trueValue", QStringLiteral("true"), QStringLiteral("3"), true},
                      IconArrowCase{"missingEmpty", QString(), QStringLiteral(""), true},
                      IconArrowCase{"otherEmpty", QStringLiteral("yes"), QStringLiteral(""), true}),
    [](const ::testing::TestParamInfo<IconArrowCase> &info) { return std::string(info.param.label); });

TEST_F(IconCellTest, AKpiRowReusedForAnIconColumnShowsOnlyTheIcon)
{
    ColumnSpec kpi{QStringLiteral("KPI"), QStringLiteral("5")};
    kpi.navigation = true;
    cell->setCellModel(cellModel(kpi));
    // Without a trend image here, the check after the reset would prove nothing.
    ASSERT_FALSE(cell->kpiImageView()->image().isNull());
    cell->prepareForReuse();
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral(""));
    // QString treats null and empty as equal, so the line above cannot tell them apart; the reset
    // has to leave an empty text, not a null one.
    EXPECT_FALSE(cell->titleLabel()->text().isNull());
    EXPECT_TRUE(cell->kpiImageView()->image().isNull());
    EXPECT_TRUE(cell->navImageView()->image().isNull());
    // The new column has another type and no navigation, so what remains of the KPI draw would
    // show up in the two views checked beside the icon.
    cell->setCellModel(cellModel({QStringLiteral("Icon"), QStringLiteral("icon_france")}));
    EXPECT_TRUE(cell->kpiImageView()->image().isNull());
    EXPECT_FALSE(cell->iconImageView()->image().isNull());
    EXPECT_TRUE(cell->navImageView()->image().isNull());
}

} // namespace
} // namespace templatestest
