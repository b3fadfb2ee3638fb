// The font-icon row: the glyph its value names in the icon record's font and colour, the arrow of
// a navigating column, and its reset for reuse.

#include "RowCellsTestSupport.h"

#include "templates/lists/ZLTemplatesFontIconTableViewCell.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/SkinFonts.h"
#include "platform/kit/Font.h"

#include <QRawFont>

#include <gtest/gtest.h>

namespace templatestest {
namespace {

using FontRow = ZLTemplatesFontIconTableViewCell;

// Supplies a row and the models to draw in it. Googletest builds a new fixture object for each
// test, so glyph, font and arrow state do not leak from one test into the next.
class FontIconCellTest : public RowCellsTest
{
protected:
    std::unique_ptr<FontRow> cell = load<FontRow>(FontRow::NibName);

    // Builds on cellModel, then hangs an icon record with the given font and colour on the model's
    // column. The type in the passed spec is overwritten, which is why callers leave that field
    // empty.
    CellViewModelRef fontModel(ColumnSpec spec, const QString &fontName = QStringLiteral("IcoMoon-Free"),
                               const QColor &color = QColor(0xF9, 0xA8, 0x25))
    {
        spec.type = QStringLiteral("FontIcon");
        CellViewModelRef model = cellModel(spec);
        Ref<ZLAppIcon> icon = main()->insert<ZLAppIcon>();
        icon->setFontName(fontName);
        icon->setFontColor(color);
        // The model hands out its column as const, so the cast is what lets the record be attached
        // afterwards. It has to be in place before setCellModel, which is when the row reads it.
        const_cast<ZLGridColumn *>(model->metaDataColumn().get())->setFontIcon(icon);
        return model;
    }
};

// One value and the text expected for it.
struct GlyphCase
{
    const char *label;
    QString value;
    // A row without a data cell is a different case from an empty value: the first gives an empty
    // text, the second a text of one zero character.
    bool noCell;
    QString glyph;
};

// Test lines name a case by its label.
void PrintTo(const GlyphCase &value, std::ostream *os)
{
    *os << (value.label ? value.label : "");
}

class FontIconGlyph : public FontIconCellTest, public ::testing::WithParamInterface<GlyphCase>
{
};

TEST_P(FontIconGlyph, ShowsTheLow16BitsOfTheLeadingHexNumber)
{
    const GlyphCase &c = GetParam();
    // Only the value matters here; fontModel fills in the type.
    ColumnSpec spec{{}, c.value};
    spec.noCell = c.noCell;
    cell->setCellModel(fontModel(spec));
    // QString equality looks at the length, so a one-character string holding U+0000 does not pass
    // for an empty one.
    EXPECT_EQ(cell->fontIconLabel()->text(), c.glyph);
}

// Parsing skips a leading blank and an optional 0x and stops at the first non-hex character, so
// "e926x" reads as E926. Of 1F600 only F600 is left once the higher bits are dropped. Text with no
// digits to read counts as 0 and still yields a character.
INSTANTIATE_TEST_SUITE_P(
    Values, FontIconGlyph,
    ::testing::Values(GlyphCase{"plain", QStringLiteral("f007"), false, QString(QChar(0xF007))},
                      GlyphCase{"prefixed", QStringLiteral("0xF007"), false, QString(QChar(0xF007))},
                      GlyphCase{"leadingBlank", QStringLiteral(" f007"), false, QString(QChar(0xF007))},
                      GlyphCase{"stopsAtNonHex", QStringLiteral("e926x"), false, QString(QChar(0xE926))},
                      GlyphCase{"low16Bits", QStringLiteral("1F600"), false, QString(QChar(0xF600))},
                      GlyphCase{"empty", QStringLiteral(""), false, QString(QChar(0))},
                      GlyphCase{"notHex", QStringLiteral("zz"), false, QString(QChar(0))},
                      GlyphCase{"prefixOnly", QStringLiteral("0x"), false, QString(QChar(0))},
                      GlyphCase{"noCell", QString(), true, QStringLiteral("")}),
    [](const ::testing::TestParamInfo<GlyphCase> &info) { return std::string(info.param.label); });

// Covers name, size, colour and the font's real contents, because QFont::family() returns the
// requested name even when the platform substitutes another font.
TEST_F(FontIconCellTest, TheServersFontNameFindsTheBundledIconFontInTheRecordsColour)
{
    // Registration comes first so that the family name can be resolved when the row is drawn.
    ASSERT_TRUE(SkinFonts::registerFonts());
    cell->setCellModel(fontModel({{}, QStringLiteral("e9d9")}));
    const QFont font = cell->fontIconLabel()->font();
    EXPECT_EQ(font.family(), QStringLiteral("IcoMoon-Free"));
    EXPECT_DOUBLE_EQ(kit::fontSize(font), FontRow::GlyphPointSize);
    EXPECT_EQ(cell->fontIconLabel()->textColor(), QColor(0xF9, 0xA8, 0x25));
    // The glyph the sample's priority column names is in the font.
    EXPECT_TRUE(QRawFont::fromFont(font).supportsCharacter(QChar(0xE9D9)));
}

TEST_F(FontIconCellTest, AFontThePlatformLacks_TheLabelsOwnFontStillInTheRecordsColour)
{
    // Taken before the first draw, while the label still has the font it was loaded with.
    const QFont own = cell->fontIconLabel()->font();
    // An unknown family costs the row only the font: colour and glyph are still applied from the
    // record and the value.
    cell->setCellModel(fontModel({{}, QStringLiteral("e926")}, QStringLiteral("NoSuchIconFont"), QColor(Qt::red)));
    EXPECT_EQ(cell->fontIconLabel()->font(), own);
    EXPECT_EQ(cell->fontIconLabel()->textColor(), QColor(Qt::red));
    EXPECT_EQ(cell->fontIconLabel()->text(), QString(QChar(0xE926)));
}

TEST_F(FontIconCellTest, WithoutAnIconRecord_DefaultFontAndColour)
{
    const QFont own = cell->fontIconLabel()->font();
    // Drawing with a red record first gives the reuse something to undo.
    cell->setCellModel(fontModel({{}, QStringLiteral("e9d9")}, QStringLiteral("IcoMoon-Free"), QColor(Qt::red)));
    ColumnSpec spec{QStringLiteral("FontIcon"), QStringLiteral("e926")};
    cell->prepareForReuse();
    // Built with cellModel directly, so this column has no icon record at all.
    cell->setCellModel(cellModel(spec));
    EXPECT_NE(cell->fontIconLabel()->textColor(), QColor(Qt::red));
    EXPECT_EQ(cell->fontIconLabel()->font(), own);
    EXPECT_EQ(cell->fontIconLabel()->text(), QString(QChar(0xE926)));
}

struct ArrowCase
{
    const char *label;
    QString content;
    QString value;
    // False only when the content is "true" in any letter case and the value is empty.
    bool arrow;
};

// Test lines name a case by its label.
void PrintTo(const ArrowCase &value, std::ostream *os)
{
    *os << (value.label ? value.label : "");
}

class FontIconArrow : public FontIconCellTest, public ::testing::WithParamInterface<ArrowCase>
{
};

TEST_P(FontIconArrow, ANavigatingColumnShowsTheArrowByItsContent)
{
    const ArrowCase &c = GetParam();
    // The third field is left at its default to reach the content, which comes fourth.
    ColumnSpec spec{{}, c.value, {}, c.content};
    spec.navigation = true;
    cell->setCellModel(fontModel(spec));
    EXPECT_EQ(!cell->navImageView()->image().isNull(), c.arrow);
}

// "True" with an empty value hides the arrow, and "TRUE" with e926 shows it. The content is not
// trimmed: "true " with its trailing blank does not count as true, so the arrow stays even without
// a value.
INSTANTIATE_TEST_SUITE_P(
    Contents, FontIconArrow,
    ::testing::Values(ArrowCase{"trueEmpty", QStringLiteral("True"), QStringLiteral(""), false},
                      ArrowCase{"TRUEValue", QStringLiteral("TRUE"), QStringLiteral("e926"), true},
                      ArrowCase{"missingEmpty", QString(), QStringLiteral(""), true},
                      ArrowCase{"falseEmpty", QStringLiteral("false"), QStringLiteral(""), true},
                      ArrowCase{"trueBlankEmpty", QStringLiteral("true "), QStringLiteral(""), true}),
    [](const ::testing::TestParamInfo<ArrowCase> &info) { return std::string(info.param.label); });

TEST_F(FontIconCellTest, ReusedForAColumnWithoutNavigation_NoArrowAndEmptyTexts)
{
    ColumnSpec navigating{{}, QStringLiteral("e926")};
    navigating.navigation = true;
    navigating.name = QStringLiteral("Priority");
    cell->setCellModel(fontModel(navigating));
    // Makes sure there was an arrow to clear; otherwise the null checks below would pass on a row
    // that had never shown one.
    ASSERT_FALSE(cell->navImageView()->image().isNull());
    cell->prepareForReuse();
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral(""));
    EXPECT_EQ(cell->fontIconLabel()->text(), QStringLiteral(""));
    EXPECT_TRUE(cell->navImageView()->image().isNull());
    // The new spec leaves navigation unset, so drawing must not bring the arrow back. It sets no
    // name either, and the title becomes "Field".
    cell->setCellModel(fontModel({{}, QStringLiteral("e926")}));
    EXPECT_TRUE(cell->navImageView()->image().isNull());
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("Field"));
}

TEST_F(FontIconCellTest, NoCellModel_OnlyTheSeparatorFollowsTheFlag)
{
    cell->setCellModel(fontModel({{}, QStringLiteral("e926")}));
    cell->setNeedSeparator(true);
    // Drawing without a model applies the separator flag and leaves the rest alone, so the glyph
    // of the previous draw is still there.
    cell->setCellModel(nullptr);
    EXPECT_FALSE(cell->seperatorView()->isHidden());
    EXPECT_EQ(cell->fontIconLabel()->text(), QString(QChar(0xE926)));
}

} // namespace
} // namespace templatestest
