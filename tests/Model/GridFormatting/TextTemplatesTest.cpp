/*
 * Checks how bracketed column identifiers in a text are filled with the cells of one data row. The
 * lower-level path hands replaceTextWithArray an explicit list of placeholders; the higher one
 * hands getSMSForGridColumn a column, whose content supplies both the text and the placeholders.
 * The fixture builds the item and row that the tests share, and results are compared as whole
 * strings. Null and empty results are told apart, because null is the answer when there is no text
 * to fill.
 */
#include "GridFormattingTestSupport.h"

#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/ZLFormats.h"

using namespace gridformatting;

namespace gridformatting {

struct TemplateCase
{
    QString text;
    // Listed with their brackets, exactly as they stand in the text; the cell is looked up by what
    // lies between.
    QStringList placeholders;
    QString expected;
};

class TextTemplatesTest : public GridFormattingTest
{
protected:
    void SetUp() override
    {
        GridFormattingTest::SetUp();
        item = dataItem();
        // C5 is left out while C3 is stored empty, so a missing cell and an empty one can both be
        // tried. C6 holds sequences that a regular expression replacement or QString::arg would
        // expand.
        anna = row(item.get(), 1,
                   {{QStringLiteral("C2"), QStringLiteral("Anna")},
                    {QStringLiteral("C3"), QStringLiteral("")},
                    {QStringLiteral("C4"), QStringLiteral("1234.5")},
                    {QStringLiteral("C6"), QStringLiteral("a\\1 $& %1")}});
    }

    Ref<ZLGridColumn> contentColumn(const QString &content)
    {
        Ref<ZLGridColumn> column = main()->insert<ZLGridColumn>();
        column->setContent(content);
        return column;
    }

    // Held by the fixture for the whole test, because the functions under test are given raw
    // pointers from get().
    Ref<ZLDataItem> item;
    Ref<ZLDIRow> anna;
};

} // namespace gridformatting

TEST_F(TextTemplatesTest, ReplaceText_FillsEveryOccurrenceFromTheRowOrWithNothing)
{
    // In the first case C2 gives Anna and C5 has no cell, so the text keeps the space before it
    // and ends as "Call Anna about ". Listing C2 twice must change nothing, since one entry
    // already covers both occurrences.
    const TemplateCase cases[] = {
        {QStringLiteral("Call [C2] about [C5]"), {QStringLiteral("[C2]"), QStringLiteral("[C5]")},
         QStringLiteral("Call Anna about ")},
        {QStringLiteral("[C2], dear [C2]!"), {QStringLiteral("[C2]")}, QStringLiteral("Anna, dear Anna!")},
        {QStringLiteral("[C2], dear [C2]!"), {QStringLiteral("[C2]"), QStringLiteral("[C2]")},
         QStringLiteral("Anna, dear Anna!")},
        // An empty cell fills its placeholder with nothing; values go in raw, not formatted.
        {QStringLiteral("<[C3]> [C4]"), {QStringLiteral("[C3]"), QStringLiteral("[C4]")}, QStringLiteral("<> 1234.5")},
        // Column identifiers are compared exactly.
        {QStringLiteral("Hi [c2]"), {QStringLiteral("[c2]")}, QStringLiteral("Hi ")},
        // A value is inserted as it is, whatever characters it holds.
        {QStringLiteral("[C6]"), {QStringLiteral("[C6]")}, QStringLiteral("a\\1 $& %1")},
        // Only the listed placeholders are filled.
        {QStringLiteral("[C2] and [C4]"), {QStringLiteral("[C4]")}, QStringLiteral("[C2] and 1234.5")},
        {QStringLiteral("No placeholder"), {QStringLiteral("[C2]")}, QStringLiteral("No placeholder")},
        {QStringLiteral("Call [C2]"), {}, QStringLiteral("Call [C2]")},
        // Malformed entries: too short to hold a column identifier, or naming the empty one.
        {QStringLiteral("a[b"), {QString(), QStringLiteral("["), QStringLiteral("")}, QStringLiteral("a[b")},
        {QStringLiteral("a[]b"), {QStringLiteral("[]")}, QStringLiteral("ab")},
        // The first and last characters are dropped whatever they are.
        {QStringLiteral("x(C2)y"), {QStringLiteral("(C2)")}, QStringLiteral("xAnnay")},
        {QStringLiteral(""), {QStringLiteral("[C2]")}, QStringLiteral("")},
    };
    for (const TemplateCase &c : cases)
        EXPECT_EQ(NSStringFormats::replaceTextWithArray(c.text, c.placeholders, anna.get()), c.expected)
            << c.text.toStdString();
}

TEST_F(TextTemplatesTest, ReplaceText_WithThePiecesInBrackets)
{
    // The extracted pieces must keep their brackets: without them the brackets would stay in the
    // filled text.
    const QString text = QStringLiteral("Call [C2] at [C4], not [C5]");
    EXPECT_EQ(NSStringFormats::replaceTextWithArray(text, ZLFormats::contentsInParenthesis(text), anna.get()),
              QStringLiteral("Call Anna at 1234.5, not "));
}

TEST_F(TextTemplatesTest, ReplaceText_WithoutRowEmptiesThePlaceholders)
{
    EXPECT_EQ(NSStringFormats::replaceTextWithArray(QStringLiteral("Call [C2]!"), {QStringLiteral("[C2]")}, nullptr),
              QStringLiteral("Call !"));
    // A null text stays null. This needs isNull, as a null QString compares equal to an empty one.
    EXPECT_TRUE(NSStringFormats::replaceTextWithArray(QString(), {QStringLiteral("[C2]")}, anna.get()).isNull());
}

TEST_F(TextTemplatesTest, ReplaceText_ReadsTheCellByItsColumnIdentifierText)
{
    // Cells linked to their column only by relationship have no identifier text to be found by.
    const Ref<ZLDIRow> linkedOnly = row(item.get(), 2, {{QStringLiteral("C2"), QStringLiteral("Bob")}}, false);
    // The cell holds Bob, so an empty result shows that the relationship to the column was not
    // followed.
    EXPECT_EQ(NSStringFormats::replaceTextWithArray(QStringLiteral("[C2]"), {QStringLiteral("[C2]")}, linkedOnly.get()),
              QStringLiteral(""));
}

TEST_F(TextTemplatesTest, MessageText_FillsTheColumnContentFromTheRow)
{
    struct Case
    {
        QString content;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Hello [C2], your total is [C4]"), QStringLiteral("Hello Anna, your total is 1234.5")},
        {QStringLiteral("Call [C2] about [C5]"), QStringLiteral("Call Anna about ")},
        {QStringLiteral("No placeholders here"), QStringLiteral("No placeholders here")},
        // The first "]" before the first "[" ends the search: nothing is filled.
        {QStringLiteral("a] [C2]"), QStringLiteral("a] [C2]")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const Case &c : cases) {
        const Ref<ZLGridColumn> column = contentColumn(c.content);
        const QString text = NSStringFormats::getSMSForGridColumn(column.get(), anna.get());
        EXPECT_EQ(text, c.expected) << c.content.toStdString();
        // Empty content must give an empty text that is not null, since null is kept for a column
        // without content.
        EXPECT_FALSE(text.isNull()) << c.content.toStdString();
    }
}

TEST_F(TextTemplatesTest, MessageText_NothingWithoutContentOrColumn)
{
    // Content was never set on this column, which differs from setting it to an empty string.
    const Ref<ZLGridColumn> column = main()->insert<ZLGridColumn>();
    EXPECT_TRUE(NSStringFormats::getSMSForGridColumn(column.get(), anna.get()).isNull());
    EXPECT_TRUE(NSStringFormats::getSMSForGridColumn(nullptr, anna.get()).isNull());
    // A missing row does not suppress the message; only its placeholder becomes empty.
    EXPECT_EQ(NSStringFormats::getSMSForGridColumn(contentColumn(QStringLiteral("Hi [C2]")).get(), nullptr),
              QStringLiteral("Hi "));
}
