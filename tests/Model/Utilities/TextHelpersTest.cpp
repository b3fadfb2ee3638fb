/*
 * Checks text removal, case-insensitive comparison and the random colour-like string. The first
 * two are tables over composed and decomposed Unicode, where "é" as one character and "e" plus a
 * combining accent have to count as equal. The random generator is checked by drawing many strings
 * and looking at their form and at the characters seen.
 */
#include "Model/GeneralHelpers.h"
#include "Model/ZLStringExtensions.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using ZLStringExtensions::isEqualIgnoringCase;
using ZLStringExtensions::stringByRemovingStrings;

TEST(RemovingStrings, Cases)
{
    // Entries are applied one after another, each in a single pass. Removing "ab" from "xaby"
    // leaves "xy", which the next entry then removes; in the other order "xy" is not there yet
    // when its turn comes. "aabb" without "ab" leaves "ab", which is not scanned again.
    const struct
    {
        const char *name;
        QString text;
        QStringList strings;
        QString expected;
    } cases[] = {
        {"hex text of bytes", "<0a1b 2c>", {"<", " ", ">"}, "0a1b2c"},
        {"every occurrence", "aXbXc", {"X"}, "abc"},
        {"case-sensitive", "aXbXc", {"x"}, "aXbXc"},
        {"a removal joins a later entry", "xaby", {"ab", "xy"}, ""},
        {"but not an earlier one", "xaby", {"xy", "ab"}, "xy"},
        {"one pass", "aabb", {"ab"}, "ab"},
        {"empty list", "abc", {}, "abc"},
        {"empty entry", "abc", {""}, "abc"},
        {"canonically equivalent entry", QString::fromUtf8("caf\u00e9!"), {QString::fromUtf8("e\u0301")}, "caf!"},
        {"canonically equivalent text", QString::fromUtf8("cafe\u0301!"), {QString::fromUtf8("\u00e9")}, "caf!"},
        {"e is not é", QString::fromUtf8("caf\u00e9"), {"e"}, QString::fromUtf8("caf\u00e9")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stringByRemovingStrings(c.text, c.strings), c.expected) << c.name;
}

TEST(RemovingStrings, NothingRemovedKeepsTheTextAsGiven)
{
    // QString compares code units, so a result that had been composed to a single "é" would fail
    // here although it looks the same.
    const QString decomposed = QString::fromUtf8("cafe\u0301");
    EXPECT_EQ(stringByRemovingStrings(decomposed, {}), decomposed);
    EXPECT_EQ(stringByRemovingStrings(decomposed, {"x", "y"}), decomposed);
}

// The name of the "====" operator: equal after lower-casing both sides.
TEST(IsEqualIgnoringCase, Cases)
{
    // Only lower-casing is applied, so "STRASSE" becomes "strasse" and does not meet "straße".
    // Composed and decomposed spellings do match.
    const struct
    {
        const char *name;
        QString left;
        QString right;
        bool equal;
    } cases[] = {
        {"letter case", "Hello", "hELLO", true},
        {"lower-casing is no folding", QString::fromUtf8("Straße"), "STRASSE", false},
        {"sharp s against itself in capitals", QString::fromUtf8("STRAßE"), QString::fromUtf8("straße"), true},
        {"diacritics count", "e", QString::fromUtf8("é"), false},
        {"NFC and NFD", QString::fromUtf8("\u00e9t\u00e9"), QString::fromUtf8("e\u0301te\u0301"), true},
        {"NFD capitals", QString::fromUtf8("E\u0301"), QString::fromUtf8("\u00e9"), true},
        {"final sigma", QString::fromUtf8("ΣΊΣΥΦΟΣ"), QString::fromUtf8("σίσυφος"), true},
        {"no locale: dotted capital I", QString::fromUtf8("\u0130"), QString::fromUtf8("i\u0307"), true},
        {"no locale: dotless i stays", QString::fromUtf8("\u0131"), "i", false},
        {"blank counts", "a ", "a", false},
        {"empty", "", "", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isEqualIgnoringCase(c.left, c.right), c.equal) << c.name;
        // The comparison has to be symmetric, so each pair is also tried the other way round.
        EXPECT_EQ(isEqualIgnoringCase(c.right, c.left), c.equal) << c.name;
    }
}

TEST(RandomHexString, SevenCharactersFromTheUpperCaseAlphabet)
{
    const QString alphabet = QStringLiteral("ABCDEF0123456789");
    QSet<QChar> seen;
    // 200 strings of six random characters each give the 1,200 draws counted on below.
    for (int i = 0; i < 200; ++i) {
        const QString text = GeneralHelpers::randomHexString();
        // Stops the test at a wrong length, before the characters are read by position.
        ASSERT_EQ(text.size(), 7) << text.toStdString();
        EXPECT_EQ(text.at(0), u'#');
        for (const QChar c : text.mid(1)) {
            EXPECT_TRUE(alphabet.contains(c)) << text.toStdString();
            seen.insert(c);
        }
    }
    // 1,200 draws miss one of 16 characters with a chance of about 10^-32.
    EXPECT_EQ(seen.size(), 16);
}

} // namespace
