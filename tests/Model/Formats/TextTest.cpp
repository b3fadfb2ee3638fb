/*
 * Pins how the ZLFormats text helpers answer ordinary, malformed, empty and null text, from hex
 * glyph codes and bracketed pieces to URL checks, keyboard types and the icon mask rule. The tests
 * keep no state between them, so their order does not matter. Most walk a table of input and
 * expected answer and add the input to the failure message, which shows the row that broke. Null
 * and empty text are tried apart where the answers differ.
 */
#include "Model/ZLFormats.h"

#include <gtest/gtest.h>

namespace {

QString glyph(char16_t code)
{
    return QString(QChar(code));
}

// Parsing stops at the first character that is not a hex digit, so "e917zz" still gives 0xE917.
// "1e917" is 0x1E917, and dropping everything above the low 16 bits leaves 0xE917. Text without
// any digits counts as 0 and gives a string holding one NUL character, which is not the same as
// the empty string expected for null text.
TEST(Glyphs, UnicodeForValue_ReadsHexLikeStrtolAndKeepsLow16Bits)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("e917"), glyph(0xE917)},   {QStringLiteral("E917"), glyph(0xE917)},
        {QStringLiteral("0xe917"), glyph(0xE917)}, {QStringLiteral("  e917"), glyph(0xE917)},
        {QStringLiteral("1e917"), glyph(0xE917)},  {QStringLiteral("e917zz"), glyph(0xE917)},
        {QStringLiteral("41"), QStringLiteral("A")}, {QStringLiteral("zz"), glyph(0)},
        {QString(), QStringLiteral("")},
    };
    for (const auto &[code, expected] : cases)
        EXPECT_EQ(ZLFormats::unicodeForValue(code), expected) << code.toStdString();
}

TEST(Glyphs, UnicodeStringFromHex_ScansHexOrGivesEmptyForMissing)
{
    EXPECT_EQ(ZLFormats::unicodeStringFromHex(QStringLiteral("e917")), glyph(0xE917));
    EXPECT_EQ(ZLFormats::unicodeStringFromHex(QStringLiteral("0x263A")), glyph(0x263A));
    // Unreadable text gives one NUL character, while null text on the next line gives no
    // characters at all.
    EXPECT_EQ(ZLFormats::unicodeStringFromHex(QStringLiteral("xyz")), glyph(0));
    EXPECT_EQ(ZLFormats::unicodeStringFromHex(QString()), QStringLiteral(""));
}

// Scanning stops for good once a closing bracket comes before the next opening one. In "[a]]b[c]"
// the piece "[a]" is taken, the rest is "]b[c]", and so "[c]" is never reached. A piece runs from
// the first opening bracket to the first closing one, which keeps both openings in "[[a]".
TEST(BracketPieces, TakesEachPieceWhileOpeningComesFirst)
{
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("Call [Name] at [Phone]"), {QStringLiteral("[Name]"), QStringLiteral("[Phone]")}},
        {QStringLiteral("no brackets"), {}},
        {QStringLiteral("[a]]b[c]"), {QStringLiteral("[a]")}},
        {QStringLiteral("]x[y]"), {}},
        {QStringLiteral("[[a]"), {QStringLiteral("[[a]")}},
        {QStringLiteral("[C3][C4]"), {QStringLiteral("[C3]"), QStringLiteral("[C4]")}},
        {QStringLiteral("open [only"), {}},
        {QStringLiteral(""), {}},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ZLFormats::contentsInParenthesis(text), expected) << text.toStdString();
}

TEST(SpacePieces, KeepsEmptyPieces)
{
    EXPECT_EQ(ZLFormats::contentsInSpaces(QStringLiteral("a b")), QStringList({"a", "b"}));
    // Two spaces in a row enclose an empty piece and a trailing space adds one at the end, so the
    // positions of the pieces are kept.
    EXPECT_EQ(ZLFormats::contentsInSpaces(QStringLiteral("a  b ")), QStringList({"a", "", "b", ""}));
    EXPECT_EQ(ZLFormats::contentsInSpaces(QStringLiteral("")), QStringList({""}));
    // Null text gives an empty list, unlike empty text, which gives a list with one empty piece.
    EXPECT_TRUE(ZLFormats::contentsInSpaces(QString()).isEmpty());
}

TEST(ValuesString, JoinsTextFormsWithComma)
{
    EXPECT_EQ(ZLFormats::ValuesStringFromArray({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}),
              QStringLiteral("a,b,c"));
    EXPECT_EQ(ZLFormats::ValuesStringFromArray({QStringLiteral("")}), QStringLiteral(""));
    EXPECT_EQ(ZLFormats::ValuesStringFromArray({}), QStringLiteral(""));
    // Mixed values use their text forms, and a boolean true is written as 1.
    EXPECT_EQ(ZLFormats::ValuesStringFromArray({1, 2.5, true, QStringLiteral("x")}), QStringLiteral("1,2.5,1,x"));
}

// A character that is not a hex digit is skipped when a pair would start there, but not as the
// second of a pair: "zz0a" gives 0x0a, and "az" gives 0x0a from the "a" alone. A single digit left
// at the end is dropped, so "0a1" gives one byte and "a" gives none.
TEST(HexBytes, ReadsPairsAndSkipsOtherCharacters)
{
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("0A1b"), QByteArray("\x0a\x1b", 2)},
        {QStringLiteral("0a1"), QByteArray("\x0a", 1)},
        {QStringLiteral("zz0a"), QByteArray("\x0a", 1)},
        {QStringLiteral("0a 1b"), QByteArray("\x0a\x1b", 2)},
        {QStringLiteral("ffd8ff"), QByteArray("\xff\xd8\xff", 3)},
        {QStringLiteral("az"), QByteArray("\x0a", 1)},
        {QStringLiteral("a"), QByteArray("")},
    };
    for (const auto &[text, expected] : cases) {
        const QByteArray data = ZLFormats::hexStringToData(text);
        // QByteArray compares null and empty as equal, so the comparison below could not tell them
        // apart. Text with characters but no complete pair must give empty data that is not null;
        // only null or empty text gives null.
        EXPECT_FALSE(data.isNull()) << text.toStdString();
        EXPECT_EQ(data, expected) << text.toStdString();
    }
    EXPECT_TRUE(ZLFormats::hexStringToData(QString()).isNull());
    EXPECT_TRUE(ZLFormats::hexStringToData(QStringLiteral("")).isNull());
}

TEST(TextCleaning, DigitsOnlyAndSpacesRemoved)
{
    EXPECT_EQ(ZLFormats::chengeRegexForString(QStringLiteral("+1 (555) 123-4567")), QStringLiteral("15551234567"));
    // Only the digits 0 to 9 are kept; the two Arabic-Indic digits are dropped along with the
    // space.
    EXPECT_EQ(ZLFormats::chengeRegexForString(QStringLiteral("\u0661\u0662 3")), QStringLiteral("3"));
    // Only the space character is removed, so the tab stays.
    EXPECT_EQ(ZLFormats::removeSpacesFromString(QStringLiteral(" a b  c\t")), QStringLiteral("abc\t"));
}

TEST(RegexCheck, WholeTextMustMatch)
{
    EXPECT_TRUE(ZLFormats::checkRegex(QStringLiteral("[0-9]+"), QStringLiteral("123")));
    EXPECT_FALSE(ZLFormats::checkRegex(QStringLiteral("[0-9]+"), QStringLiteral("123a")));
    // Either branch matches one letter of "ab", but neither covers the whole text.
    EXPECT_FALSE(ZLFormats::checkRegex(QStringLiteral("a|b"), QStringLiteral("ab")));
    EXPECT_TRUE(ZLFormats::checkRegex(QStringLiteral("[^@]+@[^@]+\\.[a-z]+"), QStringLiteral("me@example.org")));
    // A pattern that does not compile counts as no match.
    EXPECT_FALSE(ZLFormats::checkRegex(QStringLiteral("("), QStringLiteral("(")));
    // The pattern would accept empty text, so it is the null text that makes the answer false.
    EXPECT_FALSE(ZLFormats::checkRegex(QStringLiteral(".*"), QString()));
}

TEST(UrlCheck, NeedsSchemeAndHost)
{
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("https://example.com/x?y=1"), true},
        {QStringLiteral("http://10.0.0.1:8080"), true},
        {QStringLiteral("example.com"), false},
        {QStringLiteral("mailto:me@example.com"), false},
        {QStringLiteral("http://"), false},
        {QStringLiteral("http://exa mple.com"), false},
        {QStringLiteral(""), false},
        {QString(), false},
    };
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(ZLFormats::isValidUrl(text), valid) << text.toStdString();
}

TEST(KeyboardType, ByExactDataTypeName)
{
    const std::pair<QString, ZLKeyboardType> cases[] = {
        {QStringLiteral("System.Int64"), ZLKeyboardType::NumberPad},
        {QStringLiteral("System.Int32"), ZLKeyboardType::NumberPad},
        {QStringLiteral("System.Int16"), ZLKeyboardType::NumberPad},
        {QStringLiteral("System.Int"), ZLKeyboardType::NumberPad},
        {QStringLiteral("System.UInt32"), ZLKeyboardType::NumberPad},
        {QStringLiteral("System.UInt16"), ZLKeyboardType::NumberPad},
        {QStringLiteral("System.UInt64"), ZLKeyboardType::NumberPad},
        {QStringLiteral("System.Single"), ZLKeyboardType::DecimalPad},
        {QStringLiteral("System.Byte"), ZLKeyboardType::NumberPad},
        {QStringLiteral("System.DateTime"), ZLKeyboardType::NumberPad},
        {QStringLiteral("System.TimeSpan"), ZLKeyboardType::NumberPad},
        {QStringLiteral("System.Double"), ZLKeyboardType::DecimalPad},
        {QStringLiteral("System.Decimal"), ZLKeyboardType::DecimalPad},
        {QStringLiteral("system.int32"), ZLKeyboardType::Default},
        {QStringLiteral("System.String"), ZLKeyboardType::Default},
        {QString(), ZLKeyboardType::Default},
    };
    for (const auto &[type, keyboard] : cases)
        EXPECT_EQ(ZLFormats::keyBoardTypeForDataType(type), keyboard) << type.toStdString();
    // The numeric values are pinned as well as the names, so reordering the enumerators fails
    // here.
    EXPECT_EQ(int(ZLKeyboardType::NumberPad), 4);
    EXPECT_EQ(int(ZLKeyboardType::DecimalPad), 8);
    EXPECT_EQ(int(ZLKeyboardType::Default), 0);
}

// Flag names must match in full, which is why "icon_usa2" is masked, while "category" may stand
// anywhere in the name. Both comparisons are case-sensitive, so "Category" is masked.
TEST(MaskNeed, FlagsAndCategoriesKeepTheirColours)
{
    for (const char *name : {"icon_canada", "icon_china", "icon_france", "icon_germany", "icon_israel", "icon_italy",
                             "icon_japan", "icon_russia", "icon_spain", "icon_swizerland", "icon_uk", "icon_usa",
                             "category", "sales_category_icon"})
        EXPECT_FALSE(ZLFormats::needsMask(QString::fromUtf8(name))) << name;
    for (const char *name : {"icon_phone", "icon_switzerland", "Category", "icon_usa2"})
        EXPECT_TRUE(ZLFormats::needsMask(QString::fromUtf8(name))) << name;
}

TEST(Formats, UnusedHooks_AnswerNoObjectWhateverTheText)
{
    // Image names, server data types the number tests know, and no text.
    for (const char *text : {"", "priority_star_1", "picker_camera", "Number", "Decimal", "Currency", "no such thing"}) {
        // Neither check below prints the text, so the trace adds it to a failure.
        SCOPED_TRACE(text);
        EXPECT_TRUE(ZLFormats::setUserDefinedImageWithImageName(QString::fromUtf8(text)).isNull());
        EXPECT_EQ(ZLFormats::numberFormaterValidateForDataType(QString::fromUtf8(text)), nullptr);
    }
}

} // namespace
