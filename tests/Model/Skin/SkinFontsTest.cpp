/*
 * Checks fonts on two levels: that the packaged font files really contain the glyphs the program
 * draws, and that SkinFonts turns appearance list entries into the right QFont, or into none. Most
 * list tests share a bundle with a chosen and a default list, while tests that need a special list
 * build a bundle of their own. Font registration is process-wide state: SkinFontsTest registers
 * the fonts once for its suite, whereas PackageFontLookup deliberately does not, because it tests
 * that each lookup registers them by itself.
 */
#include "Model/AppearancePlistHandler.h"
#include "Model/SkinFonts.h"
#include "Model/ZLFont.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/kit/Font.h"
#include "tests/Model/Skin/SkinTestSupport.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using skintest::TestBundle;

namespace {

// Gives the path of the file itself, so a QRawFont can be loaded without going through the font
// database, where another installed font of the same name could answer.
QString fontPath(const QString &name)
{
    return platform::Bundle::main().pathForResource(name, QStringLiteral("ttf"), QStringLiteral("fonts"));
}

// Answers whether the font file draws `codePoint` with a glyph that has an outline.
::testing::AssertionResult drawsGlyph(const QRawFont &font, char32_t codePoint)
{
    // Being mapped in the font is not enough, as a code point may lead to a blank glyph; the
    // outline is therefore checked further down. A space would fail that second check, so pass
    // only characters meant to be visible.
    if (!font.supportsCharacter(codePoint))
        return ::testing::AssertionFailure() << "no glyph at U+" << std::hex << uint(codePoint);
    const QList<quint32> indexes = font.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
    // Index 0 is the font's "missing glyph" entry. The size is tested first because first() must
    // not be called on an empty list.
    if (indexes.size() != 1 || indexes.first() == 0 || font.pathForGlyph(indexes.first()).isEmpty())
        return ::testing::AssertionFailure() << "empty glyph at U+" << std::hex << uint(codePoint);
    return ::testing::AssertionSuccess();
}

// Gives each test a fresh bundle and a fresh SkinFonts, so a font stored by one test, as in the
// setter test, is not seen by the next. The three members build on one another and must keep their
// order.
class SkinFontsTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite. Tests that look at QFontDatabase directly rely
    // on it.
    static void SetUpTestSuite() { ASSERT_TRUE(SkinFonts::registerFonts()); }

    // The name given to the constructor goes into Info.plist and has to match the name the fixture
    // is copied under, here "Chosen" and Chosen.plist.
    TestBundle m_package = TestBundle(QStringLiteral("Chosen"))
                               .withFixture(QStringLiteral("chosen.plist"), QStringLiteral("Chosen"))
                               .withDefaultFixture();
    AppearancePlistHandler m_appearance{m_package.bundle()};
    SkinFonts m_fonts{m_appearance};
};

} // namespace

// Covers the registration itself, a repeated registration, and the lookup by the two name
// constants that the rest of the program uses.
TEST_F(SkinFontsTest, RegisterFonts_MakesBothPackageFontsAvailableByName)
{
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("ZLSymbols_New")));
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("IcoMoon-Free")));
    // Registering again adds no second copy.
    const int families = int(QFontDatabase::families().size());
    EXPECT_TRUE(SkinFonts::registerFonts());
    EXPECT_EQ(int(QFontDatabase::families().size()), families);
    EXPECT_TRUE(SkinFonts::fontWithName(ZLSymbolsFont::kFontName, 30).has_value());
    EXPECT_TRUE(SkinFonts::fontWithName(ZLFont::icoMoonFontName(), 17).has_value());
}

// Holds three sources together: the text each getter returns, the code listed beside it in
// ZL_SYMBOL_GLYPHS, and the glyphs in the font file. Changing a code in only one of them fails
// here.
TEST_F(SkinFontsTest, SymbolFont_DrawsEveryGlyphOfTheGlyphObject)
{
    const QRawFont file(fontPath(QStringLiteral("ZLSymbols_New")), 30);
    ASSERT_TRUE(file.isValid());
    const std::optional<QFont> font = SkinFonts::fontWithName(ZLSymbolsFont::kFontName, 30);
    ASSERT_TRUE(font.has_value());
    const QFontMetrics metrics(*font);
    const ZLSymbolsFont &symbols = m_fonts.ZLSymbols();

    struct Glyph
    {
        const char *getter;
        QString text;
        const char *code;
    };
    // The list macro is expanded with a row builder, so a getter added to the list is tested
    // without touching this table; #getter turns its name into the label of the trace.
    const Glyph glyphs[] = {
#define ZL_GLYPH_CASE(getter, code) {#getter, symbols.getter(), code},
        ZL_SYMBOL_GLYPHS(ZL_GLYPH_CASE)
#undef ZL_GLYPH_CASE
    };
    // Guards the length of the list: adding or removing a glyph means changing this number as
    // well.
    ASSERT_EQ(std::size(glyphs), 34u);
    for (const Glyph &glyph : glyphs) {
        SCOPED_TRACE(glyph.getter);
        // One QChar holds code points up to U+FFFF, so a glyph beyond that would have size 2. This
        // has to be fatal, since at(0) on an empty string is not allowed.
        ASSERT_EQ(glyph.text.size(), 1);
        // The code is read as hexadecimal digits, so "E917" becomes 0xE917. toUInt gives 0 for
        // text it cannot parse, which then differs from the glyph and fails.
        EXPECT_EQ(glyph.text.at(0).unicode(), QString::fromLatin1(glyph.code).toUInt(nullptr, 16));
        EXPECT_TRUE(drawsGlyph(file, glyph.text.at(0).unicode()));
        EXPECT_TRUE(metrics.inFontUcs4(glyph.text.at(0).unicode()));
    }
}

// These code points are written out here and not taken from the glyph object, so the list test
// above does not stand in for this one.
TEST_F(SkinFontsTest, SymbolFont_DrawsTheSurveyPickersGlyphs)
{
    const QRawFont file(fontPath(QStringLiteral("ZLSymbols_New")), 30);
    for (char32_t code : {U'\uE958', U'\uE966', U'\uE96D', U'\uE944', U'\uE903', U'\uE970', U'\uE96F', U'\uE975', U'\uE976'})
        EXPECT_TRUE(drawsGlyph(file, code));
}

TEST_F(SkinFontsTest, IconFont_DrawsTheCodePointsTheIconsUse)
{
    const QRawFont file(fontPath(QStringLiteral("IcoMoon-Free")), 17);
    ASSERT_TRUE(file.isValid());
    // The family name stored in the file is the one the font database lists it under, so a
    // replacement file with another internal name would break lookups by "IcoMoon-Free".
    EXPECT_EQ(file.familyName(), QStringLiteral("IcoMoon-Free"));
    for (char32_t code : {U'\uE900', U'\uE926', U'\uE92D', U'\uE955', U'\uE986', U'\uE9AC', U'\uE90F', U'\uE90D'})
        EXPECT_TRUE(drawsGlyph(file, code));
}

TEST_F(SkinFontsTest, GlyphObject_NamesTheSymbolFontAndGivesOneCharacterTexts)
{
    EXPECT_EQ(m_fonts.ZLSymbols().fontName(), QStringLiteral("ZLSymbols_New"));
    EXPECT_EQ(m_fonts.ZLSymbols().info(), QString(QChar(0xE917)));
    EXPECT_EQ(m_fonts.ZLSymbols().closeX(), QString(QChar(0xE903)));
}

TEST_F(SkinFontsTest, SystemEntry_TypeAndWeightCompareWithoutCase)
{
    const std::optional<QFont> font = m_fonts.gridText();
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(kit::fontSize(*font), 15);
    // DemiBold shows that the weight word was understood: a word that is not recognised ends up as
    // Normal, as the weight test further down shows.
    EXPECT_EQ(font->weight(), QFont::DemiBold);
}

TEST_F(SkinFontsTest, CustomEntry_IsTheInstalledFontNamedByNameAndWeight)
{
    const std::optional<QFont> font = m_fonts.folderName();
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->family(), QStringLiteral("ZLSymbols_New"));
    EXPECT_EQ(kit::fontSize(*font), 12);
}

// A face name such as "DejaVuSans-Bold" is resolved to the family "DejaVu Sans" with the style
// "Bold". A face that does not exist gives no font, although a plain QFont would quietly
// substitute another one.
TEST_F(SkinFontsTest, CustomName_KeepsTheCaseOfTheWeightAndFindsInstalledFaces)
{
    const std::optional<QFont> bold = SkinFonts::fontWithName(QStringLiteral("DejaVuSans-Bold"), 13);
    ASSERT_TRUE(bold.has_value()) << "fonts-dejavu-core is one of the project's packages";
    EXPECT_EQ(bold->family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(bold->styleName(), QStringLiteral("Bold"));
    EXPECT_FALSE(SkinFonts::fontWithName(QStringLiteral("DejaVuSans-Heavy"), 13).has_value());
}

// Each of these getters returns an empty optional and not some substitute font, so callers have to
// test has_value() before they dereference the result.
TEST_F(SkinFontsTest, EntriesThatNameNoUsableFont_GiveNoFont)
{
    // A bad type in the chosen list, without falling back to the default list's entry.
    EXPECT_FALSE(m_fonts.reportName().has_value());
    // A custom font that is not installed, and one without a name.
    EXPECT_FALSE(m_fonts.mapCellTitle().has_value());
    EXPECT_FALSE(m_fonts.mapCellSubtitle().has_value());
    // In neither list.
    EXPECT_FALSE(m_fonts.coverFlowHeadline().has_value());
}

// The default list is used when the chosen list lacks the key altogether. A key that is present
// but unusable behaves differently, as reportName() shows in the test above.
TEST_F(SkinFontsTest, KeyOnlyInTheDefaultList_IsResolvedFromIt)
{
    const std::optional<QFont> font = m_fonts.formHeadline();
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(kit::fontSize(*font), 21);
    EXPECT_EQ(font->weight(), QFont::Medium);
}

// A font once found may be kept, but a failed lookup must not be. If the empty result were
// remembered, the entry written later would never be seen by the same SkinFonts.
TEST_F(SkinFontsTest, FontMissingAtFirst_IsPickedUpOnceTheListProvidesIt)
{
    const TestBundle package = TestBundle().withList({}, QStringLiteral("AppearancePlistDefault"));
    AppearancePlistHandler appearance(package.bundle());
    SkinFonts fonts(appearance);
    // Asked twice on purpose, so that the second call would meet anything the first one had left
    // behind.
    EXPECT_FALSE(fonts.dashboardCellValue().has_value());
    EXPECT_FALSE(fonts.dashboardCellValue().has_value());

    const QVariantMap entry{{QStringLiteral("type"), QStringLiteral("system")}, {QStringLiteral("size"), 28}};
    // Overwrites the list inside the bundle that the handler already uses, so neither the handler
    // nor `fonts` is created anew.
    ASSERT_TRUE(platform::PropertyList::toFile(
        QVariantMap{{QStringLiteral("Fonts"), QVariantMap{{QStringLiteral("DashboardCellValue"), entry}}}},
        package.path() + QStringLiteral("/AppearancePlistDefault.plist")));
    // The handler is told to refresh after the file has been written; only then is the font asked
    // for again.
    appearance.refreshValuesDict();

    const std::optional<QFont> font = fonts.dashboardCellValue();
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(kit::fontSize(*font), 28);
}

// Both objects read the same list and differ only in the answer to the tablet question, which is
// injected as a function so that no real device is needed. The entry gives 20, and the tablet
// gives 55.
TEST_F(SkinFontsTest, TabletSizedFonts_TakeTheirFixedSizeOnlyOnATablet)
{
    SkinFonts tablet(m_appearance);
    tablet.setUserInterfaceIdiomIsPad([] { return true; });

    ASSERT_TRUE(m_fonts.chartSelectedValue().has_value());
    EXPECT_EQ(kit::fontSize(*m_fonts.chartSelectedValue()), 20);
    ASSERT_TRUE(tablet.chartSelectedValue().has_value());
    EXPECT_EQ(kit::fontSize(*tablet.chartSelectedValue()), 55);
    // The repeated call covers a font that is already stored: it must still be 55 and not the 20
    // of the list entry.
    EXPECT_EQ(kit::fontSize(*tablet.chartSelectedValue()), 55);
    // A font without a tablet size keeps its entry's size there too.
    EXPECT_EQ(kit::fontSize(*tablet.gridText()), 15);
}

TEST_F(SkinFontsTest, FixedFonts_AlwaysGiveAFontOfTheirSize)
{
    struct Case
    {
        const char *name;
        std::optional<QFont> font;
        int size;
    };
    const Case cases[] = {
        {"menuCell", m_fonts.menuCell(), 16},
        {"collectionSection", m_fonts.collectionSection(), 24},
        {"searchBox", m_fonts.searchBox(), 15},
        {"cellBig", m_fonts.cellBig(), 42},
        {"feedBig", m_fonts.feedBig(), 20},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.font.has_value()) << c.name;
        EXPECT_EQ(kit::fontSize(*c.font), c.size) << c.name;
    }
    EXPECT_EQ(m_fonts.searchBox()->weight(), QFont::Medium);
}

// Case is ignored but spelling is not: "Semi-Bold" gives DemiBold, while "semibold" without the
// hyphen is unknown and falls to Normal, as does a null string.
TEST_F(SkinFontsTest, WeightForFontWeightString_MapsTheWeightWords)
{
    const std::pair<QString, QFont::Weight> cases[] = {
        {QStringLiteral("light"), QFont::Light},       {QStringLiteral("Medium"), QFont::Medium},
        {QStringLiteral("REGULAR"), QFont::Normal},    {QStringLiteral("bold"), QFont::Bold},
        {QStringLiteral("Semi-Bold"), QFont::DemiBold}, {QStringLiteral("semibold"), QFont::Normal},
        {QString(), QFont::Normal},
    };
    for (const auto &[word, weight] : cases)
        EXPECT_EQ(SkinFonts::weightForFontWeightString(word), weight) << word.toStdString();
}

// The result only names the font. Type and weight are empty and the size is 0, so whoever draws an
// icon has to supply a size, as fontWithName(ZLFont::icoMoonFontName(), 17) does.
TEST_F(SkinFontsTest, IcoMoonFont_IsADescriptionOfTheIconFont)
{
    const ZLFont font = m_fonts.icoMoonFont();
    EXPECT_EQ(font.fontName(), QStringLiteral("IcoMoon-Free"));
    EXPECT_TRUE(font.fontType().isEmpty());
    EXPECT_TRUE(font.fontWeight().isEmpty());
    EXPECT_EQ(font.fontSize(), 0.0);
}

// The list entry would give size 15, so reading back 9 shows that the getter prefers the stored
// font to the list.
TEST_F(SkinFontsTest, Setter_ReplacesTheStoredFont)
{
    QFont replacement(QStringLiteral("DejaVu Sans"));
    kit::setFontSize(replacement, 9);
    m_fonts.setGridText(replacement);
    EXPECT_EQ(kit::fontSize(*m_fonts.gridText()), 9);
}

// The expected size is asked from the system font at run time, because it depends on the platform
// and cannot be written as a number.
TEST_F(SkinFontsTest, EntryWithoutSize_TakesThePlatformsDefaultSize)
{
    const QVariantMap entry{{QStringLiteral("type"), QStringLiteral("system")}, {QStringLiteral("weight"), QStringLiteral("bold")}};
    const TestBundle package = TestBundle().withList(
        {{QStringLiteral("Fonts"), QVariantMap{{QStringLiteral("ChartText"), entry}}}}, QStringLiteral("AppearancePlistDefault"));
    AppearancePlistHandler appearance(package.bundle());
    SkinFonts fonts(appearance);

    const std::optional<QFont> font = fonts.chartText();
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(kit::fontSize(*font), kit::fontSize(QFontDatabase::systemFont(QFontDatabase::GeneralFont)));
    EXPECT_EQ(font->weight(), QFont::Bold);
}

namespace {

// Each way the screens reach the package's fonts, which must find them before the start-up
// has registered them (it does so once the login screen has painted).
struct FontLookup
{
    // Also becomes the last part of the generated test name, so it must be unique and made of
    // letters, digits or underscores only.
    const char *name;
    std::function<bool()> findsTheFont;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// FontLookup. Without it a failure would print the raw bytes of the struct.
void PrintTo(const FontLookup &lookup, std::ostream *out)
{
    *out << lookup.name;
}

// Kept apart from SkinFontsTest, whose suite set-up registers the fonts and would let these cases
// pass without the lookup doing anything.
class PackageFontLookup : public ::testing::TestWithParam<FontLookup>
{
};

} // namespace

TEST_P(PackageFontLookup, RegistersThePackageFontsFirst)
{
    // Run alone (as CTest runs each case) nothing has registered them yet.
    EXPECT_TRUE(GetParam().findsTheFont());
    // A single lookup has to bring in all three families, whichever one it asked for. The check
    // must follow the lookup, since it would otherwise prove nothing about it.
    for (const char *family : {"ZLSymbols_New", "IcoMoon-Free", "NewsIcons"})
        EXPECT_TRUE(QFontDatabase::families().contains(QLatin1String(family))) << family;
}

// The lambdas delay the font access until the test body runs; calling the lookups while the
// parameters are being built would register the fonts too early. The last two cases go through
// QFontInfo, which reports the family actually matched, where QFont::family() would merely repeat
// the requested name.
INSTANTIATE_TEST_SUITE_P(
    Lookups, PackageFontLookup,
    ::testing::Values(
        FontLookup{"fontWithName", [] { return SkinFonts::fontWithName(ZLSymbolsFont::kFontName, 30).has_value(); }},
        FontLookup{"installedFamilies", [] { return SkinFonts::installedFamilies().contains(QStringLiteral("NewsIcons")); }},
        FontLookup{"isInstalledFamily", [] { return SkinFonts::isInstalledFamily(QStringLiteral("NewsIcons")); }},
        FontLookup{"symbolFontName",
                   [] { return QFontInfo(QFont(ZLSymbolsFont().fontName())).family() == QLatin1String("ZLSymbols_New"); }},
        FontLookup{"icoMoonFontName",
                   [] { return QFontInfo(QFont(ZLFont::icoMoonFontName())).family() == QLatin1String("IcoMoon-Free"); }}),
    [](const ::testing::TestParamInfo<FontLookup> &info) { return std::string(info.param.name); });
