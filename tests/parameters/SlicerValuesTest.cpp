// The values screen of one slicer and its rows: looks, taps in single and multi select (the
// double report included), the search, Select All and Deselect All under a filter, the keyboard
// bar, the pinned search field and reused rows.

#include "SlicersTestSupport.h"

#include "parameters/LabelItalicText.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationItem.h"

#include <QLineEdit>
#include <QPushButton>

namespace slicerstest {
namespace {

// Drives the values screen through taps, typing and direct calls, then checks what its rows show
// and what it reports. Apart from the last test, which loads a lone cell, the tests begin with
// open(): it fills the controller, pushes it on a fresh navigation stack presented from root, and
// routes its completion into reports. The tests share values, navigation and reports through the
// fixture, and reports keeps growing until a test clears it. A flush of the harness comes between
// an action and the reading of its result.
class SlicerValuesTest : public SlicerScreenTest
{
protected:
    // The values screen pushed on a navigation stack, as the list's segue does.
    ZLFilterDetailedViewController *open(const QStringList &valuesList, const QStringList &selected = {}, bool single = false,
                                         const std::optional<QHash<QString, int>> &counts = std::nullopt)
    {
        values = kit::Storyboard::storyboardWithName("Main")->instantiate<ZLFilterDetailedViewController>(
            ZLFilterDetailedViewController::Identifier);
        if (!values)
            return nullptr;
        // Values, counts, mode and selection are all set before the push, so the screen has them
        // the first time it shows its rows.
        values->setValuesArray(valuesList);
        // Without explicit counts each value gets its position from 1, so "High", "Low", "Medium"
        // count 1, 2 and 3. Passing a hash instead lets a test leave a value without a count.
        values->setValuesCountDict(counts ? counts : countsOf(valuesList));
        values->setIsSingleSelect(single);
        values->setSelectedValuesArray(selected);
        values->setTitle(QStringLiteral("Priority"));
        values->setSelectionCompletion([this](const QStringList &chosen) { reports.push_back(chosen); });
        // The screen is pushed above a plain controller, so there is something to pop back to and
        // onStack() can notice the pop.
        navigation = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        root->present(navigation, false);
        harness.flush();
        navigation->pushViewController(values, false);
        harness.flush();
        return values.get();
    }

    QStringList listed() const
    {
        QStringList shown;
        for (int r = 0; r < values->tableView()->numberOfRowsInSection(0); ++r)
            if (FilterDetailedTableViewCell *cell = valueRow(values.get(), r))
                shown << (italicText(cell->valueLabel()).isEmpty() ? cell->valueLabel()->text() : QStringLiteral("<i>") + italicText(cell->valueLabel()));
        return shown;
    }

    bool onStack() const { return navigation->topViewController() == values.get(); }

    kit::Ref<ZLFilterDetailedViewController> values;
    kit::Ref<kit::NavigationController> navigation;
    // One entry for each call of the completion, in order. An empty entry is a report of no
    // values, which is different from no report.
    std::vector<QStringList> reports;
};

// Starts from High and Medium. Tapping High leaves {"Medium"}; tapping Low then gives {"Medium",
// "Low"}, the order of tapping, although Low stands before Medium in the list.
TEST_F(SlicerValuesTest, Opening_SelectedRowsLookSelected_MultiTapDeselectsOne)
{
    ASSERT_NE(open({"High", "Low", "Medium"}, {"High", "Medium"}), nullptr);
    SkinColors &colors = SkinManager::defaultManager().colors();
    EXPECT_EQ(values->tableView()->indexPathsForSelectedRows().size(), 2u);
    EXPECT_EQ(colorOf(valueRow(values.get(), 0)->valueLabel()), colors.cellSelectedValueColor());
    EXPECT_EQ(colorOf(valueRow(values.get(), 0)->countLabel()), colors.cellSelectedValueColor());
    EXPECT_EQ(colorOf(valueRow(values.get(), 1)->valueLabel()), colors.cellGeneralTextColor());
    EXPECT_EQ(colorOf(valueRow(values.get(), 1)->countLabel()), colors.cellGeneralTitleColor());
    EXPECT_EQ(colorOf(valueRow(values.get(), 2)->valueLabel()), colors.cellSelectedValueColor());
    ASSERT_TRUE(tapValue(values.get(), 0));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], QStringList{"Medium"});
    EXPECT_EQ(colorOf(valueRow(values.get(), 0)->valueLabel()), colors.cellGeneralTextColor());
    ASSERT_TRUE(tapValue(values.get(), 1));
    EXPECT_EQ(reports.back(), (QStringList{"Medium", "Low"})) << "a tapped value goes at the end";
    EXPECT_TRUE(onStack()) << "multi select stays open";
    EXPECT_EQ(harness.rightBarItemTitles(navigation.get()), QStringList{"Select All"});
}

TEST_F(SlicerValuesTest, SingleSelect_NoSelectAll_TapReportsAndCloses)
{
    struct Case
    {
        const char *name;
        QStringList selected;
        int tapped;
        // The reports expected in order; an empty inner list means that a deselection was
        // reported.
        std::vector<QStringList> reports;
    };
    // With Low marked, a tap on Medium makes two calls: first the empty list for the loss of Low,
    // then {"Medium"}. A tap on Low itself makes one call with {"Low"}, without an empty one
    // before it.
    const Case cases[] = {
        {"nothing selected", {}, 0, {{"High"}}},
        {"tap the selected value", {"Low"}, 1, {{"Low"}}},
        {"another value marked: deselection, then the selection", {"Low"}, 2, {{}, {"Medium"}}},
    };
    for (const Case &c : cases) {
        // All cases run on one fixture, so the reports of the case before would otherwise count in
        // this comparison.
        reports.clear();
        ASSERT_NE(open({"High", "Low", "Medium"}, c.selected, true), nullptr) << c.name;
        EXPECT_TRUE(harness.rightBarItemTitles(navigation.get()).isEmpty()) << c.name;
        EXPECT_FALSE(values->tableView()->allowsMultipleSelection());
        ASSERT_TRUE(tapValue(values.get(), c.tapped)) << c.name;
        EXPECT_EQ(reports, c.reports) << c.name;
        EXPECT_FALSE(onStack()) << c.name << ": the screen pops";
        // Takes down the whole stack, because the next open() presents a new one from the same
        // root.
        root->dismiss(false);
        harness.flush();
    }
}

TEST_F(SlicerValuesTest, Search_LowerCasesAndIgnoresCaseOnly_NoTrimNoFolding)
{
    ASSERT_NE(open({"Alpha", "beta", "ALPHABET", "café", ""}), nullptr);
    struct Case
    {
        QString text;
        QStringList listed;
    };
    // The text may match anywhere in a value: "PHA" finds Alpha and ALPHABET. A leading space
    // counts as part of the text, and "cafe" does not find "café" while "CAFÉ" does. "Empty" finds
    // nothing, since the search looks at the value, which is "", and not at the text the row shows
    // for it.
    const Case cases[] = {
        {"alp", {"Alpha", "ALPHABET"}},
        {"PHA", {"Alpha", "ALPHABET"}},
        {"", {"Alpha", "beta", "ALPHABET", "café", "<i>Empty"}},
        {" alp", {}},
        {"cafe", {}},
        {"CAFÉ", {"café"}},
        {"Empty", {}},
        {"zzz", {}},
    };
    for (const Case &c : cases) {
        // Calls the search bar's delegate method directly, so no keystrokes are needed; the next
        // test types into the real field.
        values->searchBarTextDidChange(values->searchBar(), c.text);
        harness.flush();
        // An absent filtered array counts as size 0 here, so a search without matches may leave it
        // either absent or empty.
        EXPECT_EQ(values->filteredArray().value_or(QStringList()).size(), c.listed.size()) << c.text.toStdString();
        EXPECT_EQ(listed(), c.listed) << c.text.toStdString();
    }
    EXPECT_TRUE(reports.empty()) << "the search reports nothing";
}

// The filter hides "beta", but the selection still holds it. Once the search is cleared its row
// comes back in the selected colour, so the look of a row is taken from the selection again.
TEST_F(SlicerValuesTest, Search_TypedInTheBar_KeepsHiddenSelections)
{
    ASSERT_NE(open({"Alpha", "beta", "ALPHABET"}, {"beta"}), nullptr);
    QLineEdit *field = values->searchBar()->field();
    ASSERT_TRUE(harness.type(field, QStringLiteral("alp")));
    harness.flush();
    EXPECT_EQ(listed(), (QStringList{"Alpha", "ALPHABET"}));
    EXPECT_EQ(values->selectedValuesArray(), QStringList{"beta"});
    values->clearSearch();
    harness.flush();
    EXPECT_EQ(listed(), (QStringList{"Alpha", "beta", "ALPHABET"}));
    EXPECT_EQ(colorOf(valueRow(values.get(), 1)->valueLabel()), SkinManager::defaultManager().colors().cellSelectedValueColor());
}

TEST_F(SlicerValuesTest, SelectAllUnderAFilter_TakesTheListed_DeselectAllClearsHiddenToo)
{
    QStringList ten;
    // These seven do not match "alp": in lower case they hold "al" followed by "u". The three
    // values added next match it in three different spellings.
    for (int i = 0; i < 7; ++i)
        ten << QStringLiteral("Value %1").arg(i);
    ten << "Alpha" << "ALPHABET" << "alpine";
    ASSERT_NE(open(ten, {"Value 2"}), nullptr);
    values->searchBarTextDidChange(values->searchBar(), "alp");
    harness.flush();
    // The same button object serves both taps; only its title changes, from "Select All" to
    // "Deselect All" and back.
    kit::Ref<kit::BarButtonItem> button = values->navigationItem().rightBarButtonItem();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(harness.tap(*button));
    harness.flush();
    ASSERT_EQ(reports.size(), 1u);
    // Select All replaces the selection with the listed values: "Value 2", selected at the start
    // and hidden by the filter, is not in the report.
    EXPECT_EQ(reports[0], (QStringList{"Alpha", "ALPHABET", "alpine"}));
    EXPECT_EQ(button->title(), "Deselect All");
    EXPECT_EQ(values->tableView()->indexPathsForSelectedRows().size(), 3u);
    // All ten values are listed again before the second tap, which reports one empty list and
    // leaves no row selected.
    values->clearSearch();
    harness.flush();
    ASSERT_TRUE(harness.tap(*button));
    harness.flush();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].isEmpty());
    EXPECT_EQ(button->title(), "Select All");
    EXPECT_TRUE(values->tableView()->indexPathsForSelectedRows().empty());
}

TEST_F(SlicerValuesTest, Counts_PlainNumbers_ReusedRowWithoutCountShowsZero)
{
    // "b" has no entry in the counts, while the empty value has one of its own under the key "".
    ASSERT_NE(open({"a", "b", ""}, {}, false, QHash<QString, int>{{"a", 12}, {"", 1234567}}), nullptr);
    EXPECT_EQ(valueRow(values.get(), 0)->countLabel()->text(), "12");
    EXPECT_EQ(valueRow(values.get(), 1)->countLabel()->text(), "0") << "no count: a new row shows 0 as a reused one does";
    EXPECT_EQ(valueRow(values.get(), 2)->countLabel()->text(), "1234567") << "no grouping";
    EXPECT_EQ(italicText(valueRow(values.get(), 2)->valueLabel()), "Empty");
    EXPECT_TRUE(valueRow(values.get(), 2)->valueLabel()->font().italic());
    // The rows come back for other values: the one that showed 12 and the italic one.
    values->setValuesArray(QStringList{"b", "c", "a"});
    // The counts stay as they were and only the values change. The reload makes the table fill its
    // rows again, so "a" now shows its 12 in the last row, while "b" and "c" must not keep a
    // number left from an earlier value.
    values->tableView()->reloadData();
    harness.flush();
    EXPECT_EQ(listed(), (QStringList{"b", "c", "a"}));
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(valueRow(values.get(), r)->countLabel()->text(), "0") << r;
        EXPECT_FALSE(valueRow(values.get(), r)->valueLabel()->font().italic()) << r;
        EXPECT_TRUE(italicText(valueRow(values.get(), r)->valueLabel()).isEmpty()) << r;
    }
    EXPECT_EQ(valueRow(values.get(), 2)->countLabel()->text(), "12");
}

// The empty value reads "Empty" in the platform's italic system font at the row's size, whatever
// font the skin gives the rows; a row used again for a value shows it in the skin's font.
TEST_F(SlicerValuesTest, EmptyValue_ItalicSystemFontAtTheRowSize_ReusedRowTakesItsOwnFontBack)
{
    // This is the shared default skin, so a font changed here would still be in place for later
    // tests unless it is put back.
    SkinFonts &fonts = SkinManager::defaultManager().fonts();
    const std::optional<QFont> skinTitle = fonts.generalCellTitle();
    // A failed ASSERT returns from the test at once. The destructor restores the title font on
    // that path too, including the case where the skin had none.
    struct Restore
    {
        SkinFonts &fonts;
        std::optional<QFont> title;
        ~Restore() { fonts.setGeneralCellTitle(title); }
    } restore{fonts, skinTitle};
    // Set before open(), so the rows take it when they are first filled. Bold at size 20 makes the
    // two sources easy to tell apart: the empty value must take over the size but not the weight.
    const QFont boldTitle = SkinFonts::systemFontOfSize(20, QFont::Bold);
    fonts.setGeneralCellTitle(boldTitle);

    ASSERT_NE(open({"a", ""}), nullptr);
    QLabel *empty = valueRow(values.get(), 1)->valueLabel();
    ASSERT_EQ(italicText(empty), "Empty");
    EXPECT_TRUE(empty->font().italic());
    EXPECT_EQ(empty->font().weight(), QFont::Normal) << "the system font, not the skin's bold one";
    EXPECT_EQ(empty->font().family(), SkinFonts::systemFontOfSize(20).family());
    EXPECT_DOUBLE_EQ(kit::fontSize(empty->font()), 20.0);
    EXPECT_EQ(valueRow(values.get(), 0)->valueLabel()->font(), boldTitle);

    values->setValuesArray(QStringList{"b", "c"});
    values->tableView()->reloadData();
    harness.flush();
    // Row 1 showed the italic text before, so it must have lost both the text and its font.
    for (int r = 0; r < 2; ++r) {
        EXPECT_TRUE(italicText(valueRow(values.get(), r)->valueLabel()).isEmpty()) << r;
        EXPECT_EQ(valueRow(values.get(), r)->valueLabel()->font(), boldTitle) << r;
    }
}

TEST_F(SlicerValuesTest, Markup_ShowsAsPlainText)
{
    ASSERT_NE(open({"<b>bold</b>"}), nullptr);
    FilterDetailedTableViewCell *cell = valueRow(values.get(), 0);
    ASSERT_NE(cell, nullptr);
    // QLabel by default guesses the format and would render the tags. The check of the text alone
    // would not notice, because text() returns the raw string in either format.
    EXPECT_EQ(cell->valueLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(cell->valueLabel()->text(), "<b>bold</b>");
}

TEST_F(SlicerValuesTest, KeyboardBar_ClearKeepsTheKeyboard_DoneHidesItAndScrollsTheBarAway)
{
    QStringList many;
    // Two-digit padding gives "Row 00" to "Row 39", which fixes the number of matches for a single
    // digit.
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("Row %1").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_NE(open(many), nullptr);
    EXPECT_EQ(values->tableView()->tableHeaderView(), values->searchBar());
    EXPECT_EQ(values->tableView()->contentOffset(), QPoint(0, 44));
    QLineEdit *field = values->searchBar()->field();
    // The screen opens scrolled past the search bar, so the bar is brought back into view before
    // typing.
    values->tableView()->setContentOffset(QPoint(0, 0));
    ASSERT_TRUE(harness.type(field, QStringLiteral("1")));
    harness.flush();
    QWidget *bar = values->keyboardToolbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    auto *clear = bar->findChild<QPushButton *>(QStringLiteral("filterValues.keyboardBar.clear"));
    auto *done = bar->findChild<QPushButton *>(QStringLiteral("filterValues.keyboardBar.done"));
    // findChild gives null when no child has that object name, so both buttons are checked before
    // they are used.
    ASSERT_TRUE(clear && done);
    EXPECT_EQ(clear->text(), "Clear");
    EXPECT_EQ(done->text(), "Done");
    // "1" occurs in 01, 11, 21 and 31 and in 10 to 19; 11 falls in both groups, so 4 + 10 - 1 =
    // 13. The "2" typed later gives 13 in the same way.
    EXPECT_EQ(values->filteredArray()->size(), 13);
    ASSERT_TRUE(harness.tap(clear));
    harness.flush();
    EXPECT_EQ(values->searchBar()->text(), "");
    EXPECT_EQ(values->filteredArray()->size(), 40);
    EXPECT_TRUE(field->hasFocus()) << "the keyboard stays";
    ASSERT_TRUE(harness.type(field, QStringLiteral("2")));
    harness.flush();
    // Moves the bar into view again, otherwise the offset of 44 checked after Done could simply be
    // the old one.
    values->tableView()->setContentOffset(QPoint(0, 0));
    ASSERT_TRUE(harness.tap(done));
    harness.flush();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(values->tableView()->contentOffset(), QPoint(0, 44));
    EXPECT_EQ(values->filteredArray()->size(), 13) << "the filter stays";
    EXPECT_TRUE(reports.empty());
}

TEST_F(SlicerValuesTest, PulledDown_TheSearchFieldStaysAtTheTop)
{
    ASSERT_NE(open({"a", "b"}), nullptr);
    QWidget *header = values->tableView()->tableHeaderView();
    ASSERT_NE(header, nullptr);
    const QList<QWidget *> parts = header->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(parts.isEmpty());
    values->tableView()->setContentOffset(QPoint(0, -30));
    values->scrollViewDidScroll(values->tableView());
    // At offset -30 the content sits 30 lower, so the part is shifted 30 back up and seems to
    // stand still. At offset 20 the shift is 0 and the part scrolls away with the rows.
    EXPECT_EQ(kit::view::transform(parts.front()).dy(), -30);
    values->tableView()->setContentOffset(QPoint(0, 20));
    values->scrollViewDidScroll(values->tableView());
    EXPECT_EQ(kit::view::transform(parts.front()).dy(), 0);
}

TEST_F(SlicerValuesTest, Cell_OutletsStyledWhenConnected_ReuseResetsButKeepsCountColour)
{
    // No table owns this cell, so the test holds it itself and calls prepareForReuse() by hand.
    std::unique_ptr<FilterDetailedTableViewCell> cell(kit::Nib::loadFirst<FilterDetailedTableViewCell>(FilterDetailedTableViewCell::NibName));
    ASSERT_NE(cell, nullptr);
    const SkinManager &skin = SkinManager::defaultManager();
    ASSERT_TRUE(cell->top() && cell->bottom());
    EXPECT_DOUBLE_EQ(cell->top()->constant(), 12.0);
    EXPECT_DOUBLE_EQ(cell->bottom()->constant(), 12.0);
    EXPECT_EQ(cell->heightForWidth(320), 45);
    EXPECT_EQ(colorOf(cell->countLabel()), skin.colors().cellGeneralTitleColor());
    // Both fonts are optional in the skin and are dereferenced in the next checks.
    ASSERT_TRUE(skin.fonts().generalCellSubtitle() && skin.fonts().generalCellTitle());
    EXPECT_EQ(cell->countLabel()->font(), *skin.fonts().generalCellSubtitle());
    EXPECT_EQ(cell->valueLabel()->font(), *skin.fonts().generalCellTitle());
    // Magenta stands out from a skin colour, and WindowText is the palette role colorOf() reads.
    // The cell is then given an italic text and a count, so that each reset below has something to
    // undo.
    QPalette selected = cell->countLabel()->palette();
    selected.setColor(QPalette::WindowText, Qt::magenta);
    cell->countLabel()->setPalette(selected);
    setItalicText(cell->valueLabel(), "Empty");
    cell->countLabel()->setText("7");
    cell->prepareForReuse();
    EXPECT_EQ(cell->countLabel()->text(), "0");
    EXPECT_EQ(cell->valueLabel()->text(), "");
    EXPECT_TRUE(italicText(cell->valueLabel()).isEmpty());
    EXPECT_FALSE(cell->valueLabel()->font().italic());
    EXPECT_EQ(colorOf(cell->valueLabel()), skin.colors().generalTextColor());
    // Since reuse leaves this colour alone, the code that fills a row has to set it for selected
    // and unselected rows alike.
    EXPECT_EQ(colorOf(cell->countLabel()), QColor(Qt::magenta)) << "the count's colour is not reset";
    EXPECT_FALSE(cell->selectionImageView()->image().isNull());
}

} // namespace
} // namespace slicerstest
