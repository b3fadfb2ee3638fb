// The pickers' fixed constants: the hex colour initializer, the glyphs, the application name and
// the access texts.

#include "pickers/SkinHalper.h"
#include "pickers/ZLBarAppearanceConfiguration.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "platform/kit/Font.h"

#include <gtest/gtest.h>

namespace {

// Checks the pickers' fixed values against literals written out here. A HexCase row pairs a text
// with the components expected from colorWithHexStringInit, and HexColor runs once per row; the
// plain tests below loop over a local table or check single values in one body. The bar appearance
// test writes shared state, the header colour held by SkinManager, and restores it before its
// first check, so the order of the tests does not matter to it.
struct HexCase
{
    // Becomes the last part of the test's name through the lambda at the end of the suite, so it
    // has to be unique among the rows and made of letters and digits.
    const char *name;
    QString text;
    // Each from 0 to 255. The rows that expect 1, 1, 0, 1 are texts whose length fits no layout,
    // which makes that nearly transparent colour the mark of a rejected text.
    int red, green, blue, alpha;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of HexCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const HexCase &c, std::ostream *out)
{
    *out << c.name;
}

class HexColor : public ::testing::TestWithParam<HexCase>
{
};

TEST_P(HexColor, GivesTheComponentsOfItsLayout)
{
    const HexCase &c = GetParam();
    const QColor color = colorWithHexStringInit(c.text);
    // redF() gives a fraction, and scaling it back by 255 can land a hair beside the whole number.
    // Rounding takes 0x90 back to exactly 144, where cutting off the decimals could give 143.
    EXPECT_EQ(qRound(color.redF() * 255), c.red);
    EXPECT_EQ(qRound(color.greenF() * 255), c.green);
    EXPECT_EQ(qRound(color.blueF() * 255), c.blue);
    EXPECT_EQ(qRound(color.alphaF() * 255), c.alpha);
}

// The count of characters left after trimming picks the layout. Three digits are each doubled, so
// f0a is read as FF 00 AA and gives 255, 0, 170. Six are three pairs with alpha 255. Eight start
// with the alpha, so 80FF0000 has alpha 0x80, which is 128. Reading stops at the first character
// that is no hex digit and keeps the number so far: 12345G is read as 0x012345, so red is 1, green
// 0x23 or 35, and blue 0x45 or 69.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexColor,
    ::testing::Values(
        HexCase{"Plain", QStringLiteral("90D1D1"), 144, 209, 209, 255},
        HexCase{"NumberSign", QStringLiteral("#90D1D1"), 144, 209, 209, 255},
        HexCase{"SpacesBetweenPairsAndAtEnds", QStringLiteral(" 90 D1 D1 "), 144, 209, 209, 255},
        HexCase{"TabsAndLineBreaksAtEnds", QStringLiteral("\t90D1D1\n"), 144, 209, 209, 255},
        HexCase{"TrailingPunctuation", QStringLiteral("90D1D1;!"), 144, 209, 209, 255},
        HexCase{"ThreeUpper", QStringLiteral("FFF"), 255, 255, 255, 255},
        HexCase{"ThreeLower", QStringLiteral("f0a"), 255, 0, 170, 255},
        HexCase{"EightAlphaFirst", QStringLiteral("80FF0000"), 255, 0, 0, 128},
        HexCase{"FourCharacters", QStringLiteral("ABCD"), 1, 1, 0, 1},
        HexCase{"Empty", QStringLiteral(""), 1, 1, 0, 1},
        HexCase{"LoneNumberSign", QStringLiteral("#"), 1, 1, 0, 1},
        HexCase{"NineCharacters", QStringLiteral("123456789"), 1, 1, 0, 1},
        HexCase{"LongText", QString(300, QLatin1Char('F')), 1, 1, 0, 1},
        HexCase{"DigitsThenLetterG", QStringLiteral("12345G"), 1, 35, 69, 255},
        HexCase{"SixLettersG", QStringLiteral("GGGGGG"), 0, 0, 0, 255},
        HexCase{"ZeroXPrefixInSix", QStringLiteral("0xFF00"), 0, 255, 0, 255},
        // Eight characters: the prefix counts, so the number's top byte is the alpha.
        HexCase{"ZeroXPrefixInEight", QStringLiteral("0x123456"), 0x12, 0x34, 0x56, 0},
        // Inner whitespace other than spaces stays and stops the digits.
        HexCase{"InnerTab", QStringLiteral("12\t456"), 0, 0, 0x12, 255},
        // A combining mark stays (it is alphanumeric) and joins its letter: six characters, and
        // the scanner stops at the mark.
        HexCase{"CombiningMark", QStringLiteral("A\u0301BCDEF"), 0, 0, 10, 255},
        // Emoji are trimmed from the ends as symbols; inside, one counts as one character.
        HexCase{"EmojiAtEnds", QStringLiteral("\U0001F600FF0000\U0001F600"), 255, 0, 0, 255},
        HexCase{"EmojiInside", QStringLiteral("FF\U0001F600000"), 0, 0, 255, 255},
        HexCase{"OverflowingDigits", QStringLiteral("FFFFFFFFF0"), 1, 1, 0, 1}),
    [](const ::testing::TestParamInfo<HexCase> &info) { return std::string(info.param.name); });

TEST(SkinHalper, ColoursComeFromTheirHexTexts)
{
    const struct
    {
        // A reference, so the row looks at the shared object itself. That works because the
        // getters hand out objects that outlive the table.
        const QColor &color;
        QRgb rgb;
    } cases[] = {
        {SkinHalper::Colors::ZLBarMainBackgroundColor(), qRgb(144, 209, 209)},
        {SkinHalper::Colors::ZLSelectionHighlightColor(), qRgb(96, 189, 190)},
        {SkinHalper::Colors::ZLBarSecondaryBackgroundColor(), qRgb(248, 248, 248)},
        {SkinHalper::Colors::ZLBackgroundColor(), qRgb(248, 248, 248)},
        {SkinHalper::Colors::ZLSeparatorColor(), qRgb(211, 211, 211)},
        {SkinHalper::Colors::ZLDisabledColor(), qRgb(211, 211, 211)},
        {SkinHalper::Colors::ZLAlertRedColor(), qRgb(255, 0, 31)},
        {SkinHalper::Colors::ZLListTextColor(), qRgb(93, 93, 93)},
        {SkinHalper::Colors::ZLLightGray(), qRgb(235, 235, 235)},
        {SkinHalper::Colors::ZLQRBorder(), qRgb(0, 255, 0)},
    };
    for (const auto &c : cases) {
        // qRgb fills in alpha 255, so this comparison already demands an opaque colour: qRgb(255,
        // 0, 31) is 0xFFFF001F.
        EXPECT_EQ(c.color.rgba(), c.rgb) << c.color.name().toStdString();
        EXPECT_EQ(c.color.alpha(), 255);
    }
    // Each constant is one object, made once.
    EXPECT_EQ(&SkinHalper::Colors::ZLLightGray(), &SkinHalper::Colors::ZLLightGray());
    // Two constants of one value stay two.
    EXPECT_NE(&SkinHalper::Colors::ZLBackgroundColor(), &SkinHalper::Colors::ZLBarSecondaryBackgroundColor());
}

TEST(SkinHalper, GlyphsAreSingleCodePointsAndTheMarksShareTheirs)
{
    using G = SkinHalper::Fonts::ZLSymbolsFont;
    const struct
    {
        const QString &glyph;
        // One UTF-16 unit is enough, since the codes listed here all lie below 0x10000 and need no
        // surrogate pair.
        char16_t code;
    } cases[] = {{G::U_EmptyCircle(), 0xE958},   {G::U_CheckMarkFullCircle(), 0xE966}, {G::U_EmptySquare(), 0xE958},
                 {G::U_CheckMarkFullSquare(), 0xE966}, {G::U_Gallery(), 0xE970},     {G::U_Image(), 0xE96D},
                 {G::U_Camera(), 0xE96F},        {G::U_Add_Gallery(), 0xE976},         {G::U_Add_Camera(), 0xE975},
                 {G::U_Trash(), 0xE944},         {G::U_X(), 0xE903}};
    for (const auto &c : cases) {
        // A fatal check, because at(0) on an empty glyph would read out of range.
        ASSERT_EQ(c.glyph.size(), 1);
        EXPECT_EQ(c.glyph.at(0).unicode(), c.code);
    }
    // The squares have no glyph of their own and reuse the circles' codes, 0xE958 and 0xE966, so a
    // change to one shape's mark has to be made with the other in mind.
    EXPECT_EQ(G::U_EmptySquare(), G::U_EmptyCircle());
    EXPECT_EQ(G::U_CheckMarkFullSquare(), G::U_CheckMarkFullCircle());
    EXPECT_EQ(G::ZLSymbolsFontName, QStringLiteral("ZLSymbols_New"));
    EXPECT_EQ(SkinHalper::Fonts::IcoMoonFont::IcoMoonFontName, QStringLiteral("IcoMoon-Free"));
    EXPECT_EQ(kit::fontSize(SkinHalper::Fonts::ZLListTextFont()), 17);
    EXPECT_EQ(SkinHalper::Fonts::ZLListTextFont().weight(), QFont::Light);
}

TEST(ApplicationName, IsTheBundleNameOrThisApplication)
{
    const struct
    {
        const char *what;
        // Empty stands for having no dictionary at all, which is a different case from a
        // dictionary without the key.
        std::optional<QVariantMap> info;
        QString name;
    } cases[] = {
        {"no dictionary", std::nullopt, QStringLiteral("This application")},
        {"no key", QVariantMap{{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Shown")}}, QStringLiteral("This application")},
        {"a number", QVariantMap{{QStringLiteral("CFBundleName"), 42}}, QStringLiteral("This application")},
        {"a list", QVariantMap{{QStringLiteral("CFBundleName"), QStringList{QStringLiteral("Zenlark")}}}, QStringLiteral("This application")},
        {"a text", QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("Zenlark")}}, QStringLiteral("Zenlark")},
        {"an empty text", QVariantMap{{QStringLiteral("CFBundleName"), QStringLiteral("")}}, QStringLiteral("")},
    };
    for (const auto &c : cases) {
        // Passes the address of the map inside the optional, or null. Only a text is taken as the
        // name: QVariant could turn 42 or a list of one text into a string, yet both rows expect
        // the default. A text that is present wins even when it is empty.
        const QString name = applicationNameFromInfo(c.info ? &*c.info : nullptr);
        EXPECT_EQ(name, c.name) << c.what;
    }
}

TEST(ApplicationName, AccessTextsBeginWithItAndKeepTheirSuffixes)
{
    EXPECT_EQ(noAccessToCameraText(QStringLiteral("This application")),
              QStringLiteral("This application does not have access to your camera.\nYou can enable access in Privacy Settings."));
    EXPECT_EQ(noAccessToPhotosText(QStringLiteral("This application")),
              QStringLiteral("This application does not have access to your photos.\nYou can enable access in Privacy Settings."));
    // The process-wide texts are made once from the bundle's name.
    EXPECT_EQ(ALERT_NO_ACCESS_TO_CAMERA(), noAccessToCameraText(applicationName()));
    EXPECT_EQ(ALERT_NO_ACCESS_TO_PHOTOS(), noAccessToPhotosText(applicationName()));
    // Compares addresses, not contents: both calls have to return the same object.
    EXPECT_EQ(&ALERT_NO_ACCESS_TO_CAMERA(), &ALERT_NO_ACCESS_TO_CAMERA());
}

TEST(BarAppearanceConfiguration, DefaultsAndTheHeaderColourOfItsMaking)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    // Kept so that the shared colour can be put back; other code in the process reads the same
    // object.
    const QColor saved = colors.formPickerHeaderBackgroundColor();
    colors.setFormPickerHeaderBackgroundColor(QColor(10, 20, 30));
    // The header colour is read while the configuration is made. This one keeps 10, 20, 30
    // although the shared colour changes right after it.
    const ZLBarAppearanceConfiguration before;
    colors.setFormPickerHeaderBackgroundColor(QColor(200, 100, 50));
    const ZLBarAppearanceConfiguration after;
    colors.setFormPickerHeaderBackgroundColor(saved);

    EXPECT_EQ(before.topBarBackgoundColor, QColor(10, 20, 30));
    EXPECT_EQ(after.topBarBackgoundColor, QColor(200, 100, 50));
    EXPECT_EQ(before.topBarTitleColor, QColor(Qt::white));
    EXPECT_EQ(before.topBarButtonsColor, QColor(Qt::white));
    EXPECT_TRUE(before.topBarTitleText.isEmpty());
    // Stricter than the title's check: the cancel text has to be null, while the title may be null
    // or an empty text.
    EXPECT_TRUE(before.topBarCancelButtonText.isNull());
    EXPECT_EQ(before.topBarDoneButtonText, QStringLiteral("Done"));
}

} // namespace
