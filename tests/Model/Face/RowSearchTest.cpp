/*
 * Checks the row helpers that match words, search by text, search by key and group rows under an
 * initial, using rows built in the fixture's data item. The tests mostly compare lists of row
 * numbers, so a wrong order shows up as well as a missing row. Matching works on whole visible
 * characters and ignores case: an accented letter does not match its bare letter, while its
 * composed and decomposed spellings count as equal. Rows need the item that SetUp() fetches, so
 * they are made inside the test bodies.
 */
#include "Model/GeneralHelpers.h"

#include "tests/Model/DataItems/DataItemsTestSupport.h"

#include <gtest/gtest.h>

using dataitems::DataItemStoreTest;
using RowRef = platform::store::Ref<ZLDIRow>;

namespace {

const QString lastName = QStringLiteral("LN");
const QString firstName = QStringLiteral("FN");
const QString city = QStringLiteral("City");

class RowSearchTest : public DataItemStoreTest
{
protected:
    platform::store::Ref<ZLDataItem> item;
    void SetUp() override
    {
        // The base set-up runs first, so that dataItem() is called on a prepared fixture.
        DataItemStoreTest::SetUp();
        item = dataItem();
    }
    RowRef person(int id, const std::map<QString, QString> &values) { return row(item.get(), id, values); }

    // Keeps order and duplicates, so comparing two lists checks the sequence as well as the
    // membership.
    static QList<int> ids(const GeneralHelpers::Rows &rows)
    {
        QList<int> result;
        for (const auto &r : rows)
            result.append(r->rowID());
        return result;
    }
};

TEST_F(RowSearchTest, WordTestFoldsCaseKeepsMarksAndTreatsEquivalentFormsAsEqual)
{
    const QString composed = QStringLiteral("Ren\u00e9e");       // é as one character
    const QString decomposed = QStringLiteral("Rene\u0301e");    // e and a combining acute
    struct Case
    {
        QStringList values;
        // Each word must be found, but different words may be found in different values.
        QStringList words;
        bool expected;
    };
    // "ann" is in Joanne and "sm" is in Smith, so that pair passes; with "x" in place of "sm" it
    // fails although "ann" still matches. An empty word list passes even with no values, because
    // nothing is left to find. Case folding does not expand ß, so STRASSE is not found in Straße.
    const Case cases[] = {
        {{QStringLiteral("Joanne")}, {QStringLiteral("ANN")}, true},
        {{QStringLiteral("Joanne"), QStringLiteral("Smith")}, {QStringLiteral("ann"), QStringLiteral("sm")}, true},
        {{QStringLiteral("Joanne"), QStringLiteral("Smith")}, {QStringLiteral("ann"), QStringLiteral("x")}, false},
        {{QStringLiteral("\u00e9")}, {QStringLiteral("e")}, false},
        {{QStringLiteral("e\u0301")}, {QStringLiteral("e")}, false},
        // No composed form exists for e with a macron below: still not an "e".
        {{QStringLiteral("e\u0331x")}, {QStringLiteral("e")}, false},
        {{composed}, {QStringLiteral("ren\u00e9e")}, true},
        {{decomposed}, {QStringLiteral("ren\u00e9e")}, true},
        {{composed}, {QStringLiteral("ne\u0301")}, true},
        {{QStringLiteral("Stra\u00dfe")}, {QStringLiteral("STRASSE")}, false},
        {{QStringLiteral("Stra\u00dfe")}, {QStringLiteral("\u00dfe")}, true},
        // CR LF is one character: its LF alone is not in it; a lone LF is.
        {{QStringLiteral("a\r\nb")}, {QStringLiteral("\n")}, false},
        {{QStringLiteral("a\nb")}, {QStringLiteral("\n")}, true},
        {{}, {}, true},
        {{}, {QStringLiteral("a")}, false},
        {{QStringLiteral("")}, {QStringLiteral("a")}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GeneralHelpers::isDestArray(c.values, c.words), c.expected) << c.values.join('|').toStdString() << " / " << c.words.join('|').toStdString();
    // The double space between the words does not produce an extra word that could fail the match.
    EXPECT_TRUE(GeneralHelpers::isDestinationArray({QStringLiteral("Joanne"), QStringLiteral("Smith")}, QStringLiteral("ann  smith")));
    // A tab does not separate words: "jo\tsmith" stays one word, which "Jo Smith" lacks and
    // "Jo\tSmith" contains.
    EXPECT_FALSE(GeneralHelpers::isDestinationArray({QStringLiteral("Jo Smith")}, QStringLiteral("jo\tsmith")));
    EXPECT_TRUE(GeneralHelpers::isDestinationArray({QStringLiteral("Jo\tSmith")}, QStringLiteral("jo\tsmith")));
}

TEST_F(RowSearchTest, TextSearchLooksOnlyInTheGivenColumnsAndKeepsTheOrder)
{
    // Paris stands in a column outside the usual list, so "paris" finds this row only when the
    // city column is named.
    const auto joanne = person(1, {{firstName, QStringLiteral("Joanne")}, {lastName, QStringLiteral("Smith")}, {city, QStringLiteral("Paris")}});
    const auto renee = person(2, {{firstName, QStringLiteral("Ren\u00e9e")}, {lastName, QStringLiteral("Adams")}});
    const auto empty = person(3, {});
    const GeneralHelpers::Rows rows{joanne, renee, empty};
    const QStringList columns{lastName, firstName};
    struct Case
    {
        // Decoded with fromUtf8 below, so the accented literals must be UTF-8 bytes.
        const char *text;
        QStringList columns;
        QList<int> expected;
    };
    // Empty text returns all three rows even with no columns, while "ann" with no columns finds
    // none because there is no cell to look in.
    const Case cases[] = {
        {"", {}, {1, 2, 3}},
        {"ann", {}, {}},
        {"   ", columns, {1, 2, 3}},
        {"ANN", columns, {1}},
        {"ann  smith", columns, {1}},
        {"jo\tsmith", columns, {}},
        {"paris", columns, {}},
        {"paris", {city}, {1}},
        {"z", columns, {}},
        {"ren\u00e9e", columns, {2}},
        {"ne\u0301", columns, {2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ids(GeneralHelpers::searchText(QString::fromUtf8(c.text), rows, c.columns)), c.expected) << c.text;
    EXPECT_TRUE(GeneralHelpers::searchText(QStringLiteral("a"), {}, columns).isEmpty());
    // The same row objects come back, not copies.
    EXPECT_EQ(GeneralHelpers::searchText(QStringLiteral("ann"), rows, columns).value(0).get(), joanne.get());
}

TEST_F(RowSearchTest, ADecomposedValueIsFoundAndEOnlyMatchesWholeCharacters)
{
    const auto onlyAccent = person(1, {{lastName, QStringLiteral("\u00e9")}});
    const auto decomposed = person(2, {{lastName, QStringLiteral("Rene\u0301e")}});
    const GeneralHelpers::Rows rows{onlyAccent, decomposed};
    // Row 1 is a single é with no plain e, so it is left out; row 2 has plain letters beside its
    // accented one.
    EXPECT_EQ(ids(GeneralHelpers::searchText(QStringLiteral("e"), rows, {lastName})), QList<int>{2}) << "the final e of Renée only";
    // The capital É finds row 1 by folding case, and row 2 by also equating the two spellings.
    EXPECT_EQ(ids(GeneralHelpers::searchText(QStringLiteral("\u00c9"), rows, {lastName})), (QList<int>{1, 2}));
}

TEST_F(RowSearchTest, KeySearchNeedsTheWholeValueIgnoringCase)
{
    // Rows 3 and 4 add a suffix and a leading space, row 5 has the text in another column and row
    // 6 has no city, so none of them equals the key.
    const GeneralHelpers::Rows rows{
        person(1, {{city, QStringLiteral("PARIS")}}),    person(2, {{city, QStringLiteral("Paris")}}),
        person(3, {{city, QStringLiteral("Paris 12")}}), person(4, {{city, QStringLiteral(" Paris")}}),
        person(5, {{lastName, QStringLiteral("paris")}}), person(6, {}),
        person(7, {{city, QStringLiteral("STRASSE")}}),  person(8, {{city, QStringLiteral("Stra\u00dfe")}}),
    };
    EXPECT_EQ(ids(GeneralHelpers::searchKey(QStringLiteral("paris"), rows, city)), (QList<int>{1, 2}));
    EXPECT_EQ(ids(GeneralHelpers::searchKey(QStringLiteral("strasse"), rows, city)), (QList<int>{7}));
    // An empty key or an empty column name switches the filter off, and even row 6 comes back.
    EXPECT_EQ(ids(GeneralHelpers::searchKey(QStringLiteral(""), rows, city)).size(), rows.size());
    EXPECT_EQ(ids(GeneralHelpers::searchKey(QStringLiteral("paris"), rows, QString())).size(), rows.size());
    EXPECT_TRUE(GeneralHelpers::searchKey(QStringLiteral("x"), {}, city).isEmpty());
}

TEST_F(RowSearchTest, GroupingByInitialInColumnPriority)
{
    // Row 1 has an empty last name, so its first name puts it under Z. Row 5 has both names and
    // Allen wins over Bob. Row 2 has neither and goes under "#", beside row 7.
    const GeneralHelpers::Rows rows{
        person(1, {{lastName, QStringLiteral("")}, {firstName, QStringLiteral("zoe")}}),
        person(2, {}),
        person(3, {{lastName, QStringLiteral("Adams")}}),
        person(4, {{lastName, QStringLiteral("abbot")}}),
        person(5, {{lastName, QStringLiteral("Allen")}, {firstName, QStringLiteral("Bob")}}),
        person(6, {{lastName, QStringLiteral("3M")}}),
        person(7, {{lastName, QStringLiteral("#tag")}}),
        person(8, {{lastName, QStringLiteral("\u00e9b\u00e8ne")}}),
        person(9, {{lastName, QStringLiteral("e\u0301lise")}}),
        person(10, {{lastName, QStringLiteral("\u00dfmith")}}),
        person(11, {{lastName, QStringLiteral(" Lee")}}),
        person(12, {{lastName, QStringLiteral("\r\nX")}}),
    };
    const QHash<QString, GeneralHelpers::Rows> groups = GeneralHelpers::groupRows(rows, {lastName, firstName});
    EXPECT_EQ(ids(groups.value(QStringLiteral("Z"))), QList<int>{1});
    // Given as 3, 4, 5 but expected as Adams, Allen, abbot: within a group, capitals sort before
    // small letters.
    EXPECT_EQ(ids(groups.value(QStringLiteral("A"))), (QList<int>{3, 5, 4}));
    EXPECT_EQ(ids(groups.value(QStringLiteral("3"))), QList<int>{6});
    EXPECT_EQ(ids(groups.value(QStringLiteral("#"))), (QList<int>{2, 7}));
    // Both forms of É share one key.
    EXPECT_EQ(ids(groups.value(QStringLiteral("\u00c9"))).size(), 2);
    // Upper-casing ß gives two letters, so a key can be longer than one character.
    EXPECT_EQ(ids(groups.value(QStringLiteral("SS"))), QList<int>{10});
    EXPECT_EQ(ids(groups.value(QStringLiteral(" "))), QList<int>{11});
    EXPECT_EQ(ids(groups.value(QStringLiteral("\r\n"))), QList<int>{12}) << "CR LF is one character";
    EXPECT_EQ(groups.size(), 8);
    // Without columns there are no groups at all, rather than every row under "#".
    EXPECT_TRUE(GeneralHelpers::groupRows(rows, {}).isEmpty());
    EXPECT_TRUE(GeneralHelpers::groupRows({}, {lastName}).isEmpty());
}

} // namespace
