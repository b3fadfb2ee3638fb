// The list picker's selectable rows: the mark's glyph pair by mode, its colours, the cross-fade
// and its completion, reuse, the Other row's text, and zeroEdges.

#include "PickersTestSupport.h"

#include "pickers/SkinHalper.h"
#include "pickers/ZLListOtherTableViewCell.h"
#include "pickers/ZLListPickerTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Window.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace pickerstest {
namespace {

// Reads the palette's WindowText role, the colour a QLabel draws plain text in, so the tests
// compare what the label itself holds and not a value kept by the cell.
QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

class SelectionRowsTest : public ::testing::Test
{
protected:
    // Fonts and interface files are registered before the harness is built and before a test calls
    // load(): the cells come from nibs, and the mark's font family is checked by name.
    void SetUp() override
    {
        SkinFonts::registerFonts();
        registerPickersInterfaceFiles();
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
    }
    // Builds a new cell from its nib and takes ownership of the raw pointer. The check is EXPECT
    // and not ASSERT because a function that returns a value cannot use ASSERT; a failed load is
    // recorded and the null pointer is still returned.
    template <class Cell>
    std::unique_ptr<Cell> load(const QString &nib)
    {
        std::unique_ptr<Cell> cell(kit::Nib::loadFirst<Cell>(nib));
        EXPECT_TRUE(cell);
        return cell;
    }
    // Both colours are read from the skin at each call, so the expectations follow the current
    // skin and hold no fixed colour values. The mark and the row's text share the same pair.
    QColor chosen() const { return SkinManager::defaultManager().colors().cellSelectedValueColor(); }
    QColor unchosen() const { return SkinManager::defaultManager().colors().formPickerTextColor(); }

    // Made in SetUp. Its window holds the cells of the fade tests, and its flush() runs the work
    // that an animation or a completion has left pending.
    std::unique_ptr<kit::test::Harness> harness;
};

TEST_F(SelectionRowsTest, MarkGlyphAndColourByModeAndState)
{
    using G = SkinHalper::Fonts::ZLSymbolsFont;
    // Single select uses circles and multiple select uses squares; within each pair the filled
    // glyph means selected. The four rows cover each combination of the two flags.
    const struct
    {
        bool single, selected;
        QString glyph;
    } cases[] = {{true, true, G::U_CheckMarkFullCircle()},
                 {true, false, G::U_EmptyCircle()},
                 {false, true, G::U_CheckMarkFullSquare()},
                 {false, false, G::U_EmptySquare()}};
    for (const auto &c : cases) {
        // A new cell for each case, so that no glyph or colour is left over from the case before.
        auto cell = load<ZLListPickerTableViewCell>(ZLListPickerTableViewCell::NibName);
        // The mode goes first: the glyph is chosen when the state is set, so the other order would
        // show the pair of the earlier mode.
        cell->setIsSingleSelect(c.single);
        cell->setCellSelected(c.selected, false);
        EXPECT_EQ(cell->selectionLabel()->text(), c.glyph);
        EXPECT_EQ(textColour(cell->selectionLabel()), c.selected ? chosen() : unchosen());
        EXPECT_EQ(textColour(cell->listValueLabel()), c.selected ? chosen() : unchosen());
        EXPECT_EQ(cell->selectionLabel()->font().family(), QStringLiteral("ZLSymbols_New"));
        EXPECT_EQ(kit::fontSize(cell->selectionLabel()->font()), 29);
        // The platform's own selected state is not the mark's.
        EXPECT_FALSE(cell->isSelected());
    }
}

// The flag and the glyph pair do not start in step: isSingleSelect() is false, yet the pair is the
// single one. The pair changes in setIsSingleSelect(), so a row that needs squares has to call
// setIsSingleSelect(false) even though the flag is false already.
TEST_F(SelectionRowsTest, BeforeAnyStateTheCellSetsNoMarkAndKeepsTheSinglePair)
{
    auto cell = load<ZLListPickerTableViewCell>(ZLListPickerTableViewCell::NibName);
    EXPECT_TRUE(cell->selectionLabel()->text().isEmpty());
    EXPECT_FALSE(cell->isSingleSelect());
    EXPECT_EQ(cell->selectedUnicodeString(), ZLListSelectionTableViewCell::singleSelectionSelectedUnicodeString());
    EXPECT_EQ(cell->unSelectedUnicodeString(), ZLListSelectionTableViewCell::singleSelectionUnselectedUnicodeString());
}

// setIsSingleSelect() swaps the glyph strings but leaves the label as it is. A filled circle
// therefore stays on screen after the change to multiple select, although selectedUnicodeString()
// already gives the filled square.
TEST_F(SelectionRowsTest, ChangingTheModeWaitsForTheNextState)
{
    auto cell = load<ZLListPickerTableViewCell>(ZLListPickerTableViewCell::NibName);
    cell->setIsSingleSelect(true);
    cell->setCellSelected(true, false);
    const QString shown = cell->selectionLabel()->text();
    cell->setIsSingleSelect(false);
    EXPECT_EQ(cell->selectionLabel()->text(), shown);
    EXPECT_EQ(cell->selectedUnicodeString(), ZLListSelectionTableViewCell::multipleSelectionSelectedUnicodeString());
}

// The completion has the same contract for both values of animated: it runs once, with true, and
// not before setCellSelected() has returned. Callers can rely on that order whether or not they
// ask for the fade.
TEST_F(SelectionRowsTest, CompletionRunsWithAndWithoutTheFade)
{
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        auto cell = load<ZLListPickerTableViewCell>(ZLListPickerTableViewCell::NibName);
        // The cell gets a parent, a size and a shown state first, so that the animated pass works
        // on a visible row.
        cell->setParent(&harness->window());
        cell->setGeometry(0, 100, 320, 50);
        cell->show();
        int calls = 0;
        bool finished = false;
        // The lambda writes to locals of this loop pass by reference, so the flush below has to
        // run it before the pass ends.
        cell->setCellSelected(true, animated, [&](bool f) {
            ++calls;
            finished = f;
        });
        // The mark has changed at once; the fade (if any) runs over it.
        EXPECT_EQ(cell->selectionLabel()->text(), ZLListSelectionTableViewCell::singleSelectionSelectedUnicodeString());
        // Still zero without the fade too: the completion is deferred in both cases, not called
        // inline.
        EXPECT_EQ(calls, 0);
        harness->flush();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(finished);
        // Taken out of the window before the unique_ptr deletes it, so the cell has one owner at
        // that point.
        cell->setParent(nullptr);
    }
}

// Reuse resets the state but keeps the mode: a filled square becomes an empty square, not an empty
// circle. The row is selected first so that there is a state to undo.
TEST_F(SelectionRowsTest, AReusedRowShowsTheUnselectedMark)
{
    auto cell = load<ZLListPickerTableViewCell>(ZLListPickerTableViewCell::NibName);
    cell->setIsSingleSelect(false);
    cell->setCellSelected(true, false);
    cell->listValueLabel()->setText(QStringLiteral("Red"));
    cell->prepareForReuse();
    EXPECT_EQ(cell->selectionLabel()->text(), ZLListSelectionTableViewCell::multipleSelectionUnselectedUnicodeString());
    EXPECT_EQ(textColour(cell->selectionLabel()), unchosen());
    EXPECT_EQ(textColour(cell->listValueLabel()), unchosen());
}

TEST_F(SelectionRowsTest, ZeroEdgesTakesTheMarginsAway)
{
    auto cell = load<ZLListOtherTableViewCell>(ZLListOtherTableViewCell::NibName);
    // The inset from the nib must differ from zero at the start, or the check after zeroEdges()
    // would pass without it having done anything.
    EXPECT_NE(cell->separatorInset(), QMargins());
    zeroEdges(cell.get());
    EXPECT_EQ(cell->separatorInset(), QMargins());
    EXPECT_EQ(cell->layoutMargins(), QMargins());
    EXPECT_FALSE(cell->preservesSuperviewLayoutMargins());
    // A null cell is accepted and ignored; the test only has to get past this call.
    zeroEdges(nullptr);
}

TEST_F(SelectionRowsTest, OtherRowTextFollowsItsValue)
{
    // A null string and an empty one both count as no value and give the prompt. A single space is
    // a value: "Other: " plus " " ends in two spaces, so nothing is trimmed.
    const struct
    {
        const char *what;
        QString value;
        QString shown;
    } cases[] = {{"none", QString(), QStringLiteral("Other (Please specify)")},
                 {"empty", QStringLiteral(""), QStringLiteral("Other (Please specify)")},
                 {"a word", QStringLiteral("Blue"), QStringLiteral("Other: Blue")},
                 {"a space", QStringLiteral(" "), QStringLiteral("Other:  ")},
                 {"markup stays text", QStringLiteral("<i>x</i>"), QStringLiteral("Other: <i>x</i>")}};
    // One cell serves the whole table, so each assignment also has to replace the text left by the
    // one before.
    auto cell = load<ZLListOtherTableViewCell>(ZLListOtherTableViewCell::NibName);
    EXPECT_EQ(cell->otherLabel()->text(), QStringLiteral("Other (Please specify)"));
    // By default a QLabel guesses whether its text is rich, and text() returns the source string
    // either way. Only this format check shows that the markup case below is drawn letter for
    // letter.
    EXPECT_EQ(cell->otherLabel()->textFormat(), Qt::PlainText);
    for (const auto &c : cases) {
        cell->setOtherText(c.value);
        EXPECT_EQ(cell->otherLabel()->text(), c.shown) << c.what;
    }
    EXPECT_EQ(cell->navigationIconLabel()->text(), QString(QChar(0xE959)));
    EXPECT_EQ(kit::fontSize(cell->navigationIconLabel()->font()), 18);
    EXPECT_EQ(textColour(cell->navigationIconLabel()), SkinManager::defaultManager().colors().formArrowIconColor());
}

TEST_F(SelectionRowsTest, OtherRowStatesAndReuse)
{
    auto cell = load<ZLListOtherTableViewCell>(ZLListOtherTableViewCell::NibName);
    cell->setIsSingleSelect(true);
    cell->setOtherText(QStringLiteral("Blue"));
    cell->setCellSelected(true, false);
    EXPECT_EQ(textColour(cell->otherLabel()), chosen());
    EXPECT_EQ(cell->selectionLabel()->text(), ZLListSelectionTableViewCell::singleSelectionSelectedUnicodeString());
    cell->setCellSelected(false, false);
    EXPECT_EQ(textColour(cell->otherLabel()), unchosen());
    EXPECT_EQ(cell->selectionLabel()->text(), ZLListSelectionTableViewCell::singleSelectionUnselectedUnicodeString());

    // Selected again, so that the reset in prepareForReuse() has a text, a colour and a mark to
    // change.
    cell->setCellSelected(true, false);
    cell->prepareForReuse();
    EXPECT_EQ(cell->otherLabel()->text(), QStringLiteral("Other (Please specify)"));
    EXPECT_EQ(textColour(cell->otherLabel()), unchosen());
    EXPECT_EQ(cell->selectionLabel()->text(), ZLListSelectionTableViewCell::singleSelectionUnselectedUnicodeString());
    // The value is kept until assigned again, which brings it back.
    EXPECT_EQ(cell->otherText(), QStringLiteral("Blue"));
    // Assigns the value the cell already holds. The setter must rebuild the label even for an
    // equal value; a shortcut for "no change" would leave the prompt on a reused row.
    cell->setOtherText(cell->otherText());
    EXPECT_EQ(cell->otherLabel()->text(), QStringLiteral("Other: Blue"));
}

// Only the mark takes part in the fade. The text colour is checked before the flush, while the
// completion is still pending, so it cannot depend on the animation having ended.
TEST_F(SelectionRowsTest, OtherRowColoursItsTextAtOnceWhileTheMarkFades)
{
    auto cell = load<ZLListOtherTableViewCell>(ZLListOtherTableViewCell::NibName);
    cell->setParent(&harness->window());
    cell->setGeometry(0, 100, 320, 50);
    cell->show();
    int calls = 0;
    cell->setCellSelected(true, true, [&](bool) { ++calls; });
    EXPECT_EQ(textColour(cell->otherLabel()), chosen());
    EXPECT_EQ(calls, 0);
    harness->flush();
    EXPECT_EQ(calls, 1);
    cell->setParent(nullptr);
}

} // namespace
} // namespace pickerstest
