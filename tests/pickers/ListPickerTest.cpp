// The survey list picker: its start from the caller's inputs, its sections and rows, taps and
// untaps in both modes, select all, clear all and the filter, the Other row's exchange with the
// text picker, and a single choice that reaches the survey screen once.

#include "PickersTestSupport.h"

#include "pickers/ZLListOtherTableViewCell.h"
#include "pickers/ZLListPickerTableViewCell.h"
#include "pickers/ZLListPickerViewController.h"
#include "pickers/ZLPickerTextView.h"

#include "Model/SkinFonts.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pickerstest {
namespace {

using Indexes = QList<qsizetype>;

struct ListResult
{
    Indexes indexes;
    QString customValue;
};

// What the survey screen does with the picker: it keeps the question being answered, takes it
// and clears it on a result (a second result finds none) and dismisses the picker.
class RecordingListDelegate : public ZLListPickerViewControllerDelegate
{
public:
    bool dismisses = false;
    bool hasCurrentQuestion = true;
    int cancels = 0;
    int resultsWithoutQuestion = 0;
    std::vector<ListResult> results;
    std::optional<ZLBarAppearanceConfiguration> configuration;

    void listPickerViewControllerDidCancel(ZLListPickerViewController *) override { ++cancels; }
    void listPickerViewController(ZLListPickerViewController *picker, const Indexes &indexes, const QString &customValue) override
    {
        if (!std::exchange(hasCurrentQuestion, false))
            ++resultsWithoutQuestion;
        results.push_back({indexes, customValue});
        if (dismisses && picker)
            picker->dismiss(true);
    }
    std::optional<ZLBarAppearanceConfiguration> listPickerViewControllerAppearanceConfiguration(ZLListPickerViewController *) override
    {
        return configuration;
    }
};

const QStringList kSites{QStringLiteral("North yard"), QStringLiteral("South yard"), QStringLiteral("Depot"),
                         QStringLiteral("Quarry"), QStringLiteral("Harbour"), QStringLiteral("Workshop")};

class ListPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SkinFonts::registerFonts();
        registerPickersInterfaceFiles();
        delegate = std::make_shared<RecordingListDelegate>();
    }
    void TearDown() override
    {
        if (harness)
            harness->setRootViewController(nullptr);
        picker.reset();
        harness.reset();
    }

    kit::Ref<ZLListPickerViewController> make(bool single, const QStringList &options, std::optional<Indexes> selected = std::nullopt,
                                              bool allowCustom = false, const QString &custom = QString())
    {
        return ZLListPickerViewController::listPickerWithDelegate(delegate, single, options, selected, allowCustom, custom);
    }

    void show(bool single, const QStringList &options, std::optional<Indexes> selected = std::nullopt, bool allowCustom = false,
              const QString &custom = QString(), kit::AnimationClock::Mode animations = kit::AnimationClock::Mode::Instant)
    {
        picker = make(single, options, selected, allowCustom, custom);
        ASSERT_TRUE(picker);
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone(), kit::Orientation::Portrait, animations);
        root = std::make_shared<kit::ViewController>();
        harness->setRootViewController(root);
        picker->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        root->present(picker, false);
        harness->flush();
        ASSERT_TRUE(picker->isViewLoaded());
    }

    kit::TableView *table() const { return picker->listTableView(); }
    ZLListPickerTableViewCell *optionRow(int row) const
    {
        return dynamic_cast<ZLListPickerTableViewCell *>(table()->cellForRowAtIndexPath({0, row}));
    }
    ZLListOtherTableViewCell *otherRow() const
    {
        return dynamic_cast<ZLListOtherTableViewCell *>(table()->cellForRowAtIndexPath({1, 0}));
    }
    static bool shownChosen(ZLListSelectionTableViewCell *cell)
    {
        return cell && cell->selectionLabel()->text() == cell->selectedUnicodeString();
    }
    bool tapOption(int row)
    {
        auto *cell = optionRow(row);
        return cell && harness->tap(cell);
    }
    bool tapOther()
    {
        auto *cell = otherRow();
        return cell && harness->tap(cell);
    }
    ZLTextPickerViewController *textPicker() const
    {
        return dynamic_cast<ZLTextPickerViewController *>(picker->presentedViewController());
    }
    bool tableSelects(const kit::IndexPath &path) const
    {
        const auto rows = table()->indexPathsForSelectedRows();
        return std::find(rows.begin(), rows.end(), path) != rows.end();
    }

    std::shared_ptr<RecordingListDelegate> delegate;
    kit::Ref<ZLListPickerViewController> picker;
    kit::Ref<kit::ViewController> root;
    std::unique_ptr<kit::test::Harness> harness;
};

// The start ---------------------------------------------------------------------------------------

struct StartCase
{
    const char *name;
    bool single;
    std::optional<Indexes> selected;
    bool allowCustom;
    QString custom;
    // Expected.
    Indexes indexes;
    QString customValue;
    bool customSelected;
    Indexes reported;
};

void PrintTo(const StartCase &c, std::ostream *out)
{
    *out << c.name;
}

class ListPickerStart : public ListPickerTest, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(ListPickerStart, KeepsTheCallersChoiceAndReportsItSorted)
{
    const StartCase &c = GetParam();
    picker = make(c.single, kSites, c.selected, c.allowCustom, c.custom);
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->isViewLoaded());
    EXPECT_EQ(picker->selectedModelsIndexes(), c.indexes);
    EXPECT_EQ(picker->customValue(), c.customValue);
    EXPECT_EQ(picker->customValue().isNull(), c.customValue.isNull());
    EXPECT_EQ(picker->isCustomSelected(), c.customSelected);
    EXPECT_EQ(picker->allowsCustomValues(), c.allowCustom);
    EXPECT_EQ(picker->isSingleSelect(), c.single);
    picker->done();
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].indexes, c.reported);
    EXPECT_EQ(delegate->results[0].customValue, c.customValue);
    // The stored order stays as it was.
    EXPECT_EQ(picker->selectedModelsIndexes(), c.indexes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListPickerStart,
    ::testing::Values(
        StartCase{"MultipleWithCustom", false, Indexes{3, 1}, true, QStringLiteral("Gold"), {3, 1}, QStringLiteral("Gold"), true, {1, 3}},
        StartCase{"SingleCustomReplacesTheChoice", true, Indexes{2}, true, QStringLiteral("Gold"), {}, QStringLiteral("Gold"), true, {}},
        StartCase{"CustomNotAllowedIsDropped", true, Indexes{2}, false, QStringLiteral("Gold"), {2}, QString(), false, {2}},
        StartCase{"EmptyCustomIsNone", false, Indexes{4}, true, QStringLiteral(""), {4}, QString(), false, {4}},
        StartCase{"NoIndexes", false, std::nullopt, true, QString(), {}, QString(), false, {}},
        StartCase{"RepeatsKept", false, Indexes{1, 1}, false, QString(), {1, 1}, QString(), false, {1, 1}},
        StartCase{"OutOfRangeAndNegativeKept", false, Indexes{99, -3, 2}, false, QString(), {99, -3, 2}, QString(), false, {-3, 2, 99}}),
    [](const ::testing::TestParamInfo<StartCase> &info) { return std::string(info.param.name); });

TEST_F(ListPickerTest, ModelsCarryTheirPositionAndEqualTextsStayTwoOptions)
{
    const auto models = ZLListPickerCellViewModel::modelsFromStrings({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")});
    ASSERT_EQ(models.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(models[i]->index(), i);
    EXPECT_EQ(models[2]->value(), QStringLiteral("A"));
    EXPECT_TRUE(ZLListPickerCellViewModel::modelsFromStrings({}).isEmpty());
    const ZLListPickerCellViewModel plain;
    EXPECT_EQ(plain.value(), QStringLiteral(""));
    EXPECT_FALSE(plain.value().isNull());
}

// Sections and rows ---------------------------------------------------------------------------------

struct SectionCase
{
    const char *name;
    QStringList options;
    bool allowCustom;
    int sections;
};

TEST_F(ListPickerTest, SectionsFollowTheOptionsAndTheCustomAnswer)
{
    const SectionCase cases[] = {{"none", {}, false, 0},
                                 {"none, custom allowed", {}, true, 0},
                                 {"options", kSites, false, 1},
                                 {"options and custom", kSites, true, 2}};
    for (const SectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        show(false, c.options, std::nullopt, c.allowCustom);
        EXPECT_EQ(table()->numberOfSections(), c.sections);
        // A drag of the list takes the keyboard away.
        EXPECT_EQ(table()->keyboardDismissMode(), kit::ScrollView::KeyboardDismissMode::Interactive);
        if (c.sections > 0) {
            EXPECT_EQ(table()->numberOfRowsInSection(0), c.options.size());
            EXPECT_DOUBLE_EQ(picker->heightForHeaderInSection(table(), 0), 0.01);
            EXPECT_DOUBLE_EQ(picker->heightForFooterInSection(table(), 0), 0.01);
        }
        if (c.sections > 1) {
            EXPECT_EQ(table()->numberOfRowsInSection(1), 1);
            EXPECT_DOUBLE_EQ(picker->heightForHeaderInSection(table(), 1), 50);
            ASSERT_TRUE(otherRow());
            EXPECT_EQ(otherRow()->otherLabel()->text(), QStringLiteral("Other (Please specify)"));
        }
        // A filter with no section to reload narrows the list and nothing more.
        picker->filterValuesByString(QStringLiteral("yard"));
        picker->filterValuesByString(QString());
        EXPECT_EQ(picker->filteredModels().size(), c.options.size());
        TearDown();
    }
}

TEST_F(ListPickerTest, RowsShowTheOptionsAsPlainTextAndMarkTheChosenOnes)
{
    const QStringList options{QStringLiteral("<b>Bold</b> site"), QStringLiteral("Depot"), QStringLiteral("Quarry")};
    show(false, options, Indexes{2, 7}, true, QStringLiteral("Gravel pit"));
    ASSERT_TRUE(optionRow(0));
    EXPECT_EQ(optionRow(0)->listValueLabel()->text(), options[0]);
    EXPECT_EQ(optionRow(0)->listValueLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(shownChosen(optionRow(0)));
    EXPECT_TRUE(shownChosen(optionRow(2)));
    EXPECT_TRUE(tableSelects({0, 2}));
    EXPECT_FALSE(tableSelects({0, 0}));
    EXPECT_TRUE(shownChosen(otherRow()));
    EXPECT_TRUE(tableSelects({1, 0}));
    EXPECT_EQ(otherRow()->otherLabel()->text(), QStringLiteral("Other: Gravel pit"));
    // Multiple-choice rows carry the square pair.
    EXPECT_EQ(optionRow(2)->selectionLabel()->text(), ZLListSelectionTableViewCell::multipleSelectionSelectedUnicodeString());
}

TEST_F(ListPickerTest, SingleChoiceHidesDoneAndTheSelectionBar)
{
    show(true, kSites);
    EXPECT_TRUE(picker->doneButton()->isHidden());
    EXPECT_TRUE(picker->selectionBarView()->isHidden());
    EXPECT_TRUE(picker->separatorView()->isHidden());
    EXPECT_EQ(picker->selectionBarHeight()->constant(), 0);
    EXPECT_FALSE(table()->allowsMultipleSelection());
    harness->flush();
    EXPECT_EQ(table()->geometry().top(), picker->topBarView()->geometry().bottom() + 1);
    EXPECT_EQ(optionRow(0)->selectionLabel()->text(), ZLListSelectionTableViewCell::singleSelectionUnselectedUnicodeString());
}

TEST_F(ListPickerTest, MultipleChoiceKeepsTheBarStyledFromTheSkin)
{
    show(false, kSites);
    EXPECT_FALSE(picker->doneButton()->isHidden());
    EXPECT_FALSE(picker->selectionBarView()->isHidden());
    EXPECT_TRUE(table()->allowsMultipleSelection());
    EXPECT_GT(picker->selectionBarHeight()->constant(), 0);
    EXPECT_DOUBLE_EQ(picker->separatorViewHeight()->constant(), 1.0 / kit::Screen::main().scale());
    EXPECT_EQ(ZLSurveyPickerViewController::titleColor(picker->selectAllButton()),
              SkinManager::defaultManager().colors().cellGeneralActionColor());
}

TEST_F(ListPickerTest, TheTopBarComesFromTheDelegate)
{
    delegate->configuration = ZLBarAppearanceConfiguration();
    delegate->configuration->topBarTitleText = QStringLiteral("Select Option");
    show(false, kSites);
    EXPECT_EQ(picker->topBarTitleLabel()->text(), QStringLiteral("Select Option"));
    harness->tap(picker->cancelButton());
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_TRUE(delegate->results.empty());
}

TEST_F(ListPickerTest, WithoutADelegateDoneAndCancelSendNothing)
{
    picker = ZLListPickerViewController::listPickerWithDelegate(static_cast<ZLListPickerViewControllerDelegate *>(nullptr), false,
                                                                kSites, Indexes{1}, false, QString());
    ASSERT_TRUE(picker);
    picker->done();
    picker->cancelPressed();
    EXPECT_EQ(picker->selectedModelsIndexes(), Indexes{1});
}

// Taps -------------------------------------------------------------------------------------------

TEST_F(ListPickerTest, MultipleChoiceAddsInTapOrderAndReportsAscending)
{
    show(false, kSites);
    for (int row : {5, 0, 2})
        ASSERT_TRUE(tapOption(row));
    EXPECT_EQ(picker->selectedModelsIndexes(), (Indexes{5, 0, 2}));
    EXPECT_TRUE(shownChosen(optionRow(5)));
    harness->tap(picker->doneButton());
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].indexes, (Indexes{0, 2, 5}));
    EXPECT_TRUE(delegate->results[0].customValue.isNull());
    EXPECT_EQ(picker->selectedModelsIndexes(), (Indexes{5, 0, 2}));
}

TEST_F(ListPickerTest, MultipleChoiceUntapRemovesAndRetapAppends)
{
    show(false, kSites, Indexes{3, 1});
    ASSERT_TRUE(tapOption(3));
    EXPECT_EQ(picker->selectedModelsIndexes(), Indexes{1});
    EXPECT_FALSE(shownChosen(optionRow(3)));
    ASSERT_TRUE(tapOption(3));
    EXPECT_EQ(picker->selectedModelsIndexes(), (Indexes{1, 3}));
    EXPECT_TRUE(shownChosen(optionRow(3)));
}

TEST_F(ListPickerTest, TwoEqualTextsAreTwoOptions)
{
    show(false, {QStringLiteral("Depot"), QStringLiteral("Depot")});
    ASSERT_TRUE(tapOption(1));
    EXPECT_EQ(picker->selectedModelsIndexes(), Indexes{1});
    EXPECT_FALSE(shownChosen(optionRow(0)));
}

TEST_F(ListPickerTest, SingleChoiceFadesTheOldRowOutAndReportsAfterTheFade)
{
    show(true, kSites, Indexes{2}, false, QString(), kit::AnimationClock::Mode::Stepped);
    EXPECT_TRUE(tableSelects({0, 2}));
    ASSERT_TRUE(tapOption(0));
    EXPECT_EQ(picker->selectedModelsIndexes(), Indexes{0});
    // Nothing is reported before the glyph has faded in.
    EXPECT_TRUE(delegate->results.empty());
    harness->advance(0.2);
    harness->flush();
    EXPECT_FALSE(shownChosen(optionRow(2)));
    EXPECT_TRUE(shownChosen(optionRow(0)));
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].indexes, Indexes{0});
    EXPECT_TRUE(delegate->results[0].customValue.isNull());
}

TEST_F(ListPickerTest, SingleChoiceReachesTheSurveyScreenOnceWhateverIsTappedMeanwhile)
{
    delegate->dismisses = true;
    show(true, kSites, std::nullopt, true, QString(), kit::AnimationClock::Mode::Stepped);
    ASSERT_TRUE(tapOption(1));
    // Taps during the fade: another option, the same one, the Other row.
    tapOption(4);
    tapOption(1);
    tapOther();
    harness->advance(0.2);
    harness->flush();
    tapOption(3);
    harness->advance(1);
    harness->flush();
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].indexes, Indexes{1});
    EXPECT_EQ(delegate->resultsWithoutQuestion, 0);
    EXPECT_FALSE(textPicker());
    EXPECT_TRUE(picker->isChoiceReported());
}

TEST_F(ListPickerTest, SingleChoiceOverACustomAnswerDropsIt)
{
    show(true, kSites, std::nullopt, true, QStringLiteral("Gravel pit"));
    EXPECT_TRUE(shownChosen(otherRow()));
    ASSERT_TRUE(tapOption(3));
    harness->flush();
    EXPECT_FALSE(picker->isCustomSelected());
    EXPECT_TRUE(picker->customValue().isNull());
    EXPECT_FALSE(shownChosen(otherRow()));
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].indexes, Indexes{3});
    EXPECT_TRUE(delegate->results[0].customValue.isNull());
}

// Select all, clear all and the filter -----------------------------------------------------------

const QStringList kNames{QStringLiteral("Cab"), QStringLiteral("Abe"), QStringLiteral("Zed")};

TEST_F(ListPickerTest, SelectAllTakesTheShownOptionsAndKeepsTheCustomAnswer)
{
    show(false, kNames, Indexes{2}, true, QStringLiteral("Gold"));
    harness->tap(picker->selectAllButton());
    EXPECT_EQ(picker->selectedModelsIndexes(), (Indexes{0, 1, 2}));
    EXPECT_EQ(picker->customValue(), QStringLiteral("Gold"));
    EXPECT_TRUE(picker->isCustomSelected());
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(shownChosen(optionRow(row)));

    picker->filterValuesByString(QStringLiteral("ab"));
    ASSERT_EQ(picker->filteredModels().size(), 2);
    EXPECT_EQ(picker->filteredModels()[0]->value(), QStringLiteral("Cab"));
    EXPECT_EQ(picker->filteredModels()[1]->value(), QStringLiteral("Abe"));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 2);
    harness->tap(picker->selectAllButton());
    EXPECT_EQ(picker->selectedModelsIndexes(), (Indexes{0, 1}));
}

TEST_F(ListPickerTest, ClearAllDropsEverythingAndTheNextTapsChooseAgain)
{
    show(false, kNames, Indexes{0, 2}, true, QStringLiteral("Gold"));
    harness->tap(picker->clearAllButton());
    EXPECT_TRUE(picker->selectedModelsIndexes().isEmpty());
    EXPECT_TRUE(picker->customValue().isNull());
    EXPECT_FALSE(picker->isCustomSelected());
    EXPECT_FALSE(shownChosen(optionRow(0)));
    EXPECT_FALSE(shownChosen(otherRow()));
    // The rows were selected in the table before; a tap on one chooses it, not untaps it.
    ASSERT_TRUE(tapOption(0));
    EXPECT_EQ(picker->selectedModelsIndexes(), Indexes{0});
    picker->done();
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].indexes, Indexes{0});
    EXPECT_TRUE(delegate->results[0].customValue.isNull());
}

TEST_F(ListPickerTest, FilterIgnoresCaseKeepsTheChoiceAndReloadsOnlyWhenNarrowed)
{
    show(false, kNames, Indexes{2});
    QWidget *shownRow = optionRow(0);
    picker->filterValuesByString(QString());
    // Not narrowed: no reload, the same row widget.
    EXPECT_EQ(optionRow(0), shownRow);
    picker->filterValuesByString(QStringLiteral("AB"));
    EXPECT_EQ(picker->filteredModels().size(), 2);
    EXPECT_EQ(picker->selectedModelsIndexes(), Indexes{2});
    picker->filterValuesByString(QStringLiteral("nothing"));
    EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
    picker->filterValuesByString(QString());
    harness->flush();
    EXPECT_EQ(table()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(shownChosen(optionRow(2)));
}

TEST_F(ListPickerTest, TheSearchBarAppearsOnlyWhenSwitchedOn)
{
    show(false, kNames);
    EXPECT_FALSE(table()->tableHeaderView());
    EXPECT_EQ(picker->searchBar()->height(), 44);
    EXPECT_FALSE(picker->searchBar()->isTranslucent());
    EXPECT_TRUE(picker->searchBar()->isMinimal());
    picker->setAllowSearch(true);
    picker->addSearchBar();
    ASSERT_EQ(table()->tableHeaderView(), picker->searchBar());
    harness->type(picker->searchBar()->field(), QStringLiteral("ze"));
    ASSERT_EQ(picker->filteredModels().size(), 1);
    EXPECT_EQ(picker->filteredModels()[0]->index(), 2);
}

// The Other row and the text picker ---------------------------------------------------------------

TEST_F(ListPickerTest, OtherRowOpensTheTextPickerOneTurnLaterWithTheCustomAnswer)
{
    // Single choice: a tap on the chosen Other row is a tap, not an untap.
    for (const QString &custom : {QString(), QStringLiteral("Gravel pit")}) {
        SCOPED_TRACE(custom.toStdString());
        show(true, kSites, std::nullopt, true, custom);
        ASSERT_TRUE(tapOther());
        EXPECT_TRUE(picker->isCustomSelected());
        EXPECT_TRUE(shownChosen(otherRow()));
        harness->flush();
        ZLTextPickerViewController *text = textPicker();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->initialText(), custom.isNull() ? QStringLiteral("") : custom);
        EXPECT_EQ(text->topBarTitleLabel()->text(), QStringLiteral("Other (Please specify)"));
        EXPECT_EQ(text->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
        EXPECT_EQ(text->doneButton()->text(), QStringLiteral("Done"));
        TearDown();
    }
}

struct ExchangeCase
{
    const char *name;
    bool single;
    QString earlier;   // the custom answer before "Other" is tapped
    bool cancel;       // else the text below is returned
    QString returned;
    // Expected.
    QString customValue;
    bool customSelected;
    Indexes indexes;
    bool reported;     // the list picker ended through done()
};

void PrintTo(const ExchangeCase &c, std::ostream *out)
{
    *out << c.name;
}

class CustomExchange : public ListPickerTest, public ::testing::WithParamInterface<ExchangeCase>
{
};

TEST_P(CustomExchange, FollowsTheStateTable)
{
    const ExchangeCase &c = GetParam();
    // Single choice starts with option 1 chosen unless a custom answer replaces it.
    show(c.single, kSites, Indexes{1}, true, c.earlier);
    if (!c.single && !c.earlier.isNull()) {
        // The chosen Other row is selected in the table: in multiple choice the first tap is an
        // untap, which changes nothing; the next one opens the text picker.
        ASSERT_TRUE(tapOther());
        harness->flush();
        EXPECT_FALSE(textPicker());
        EXPECT_EQ(picker->customValue(), c.earlier);
        EXPECT_TRUE(shownChosen(otherRow()));
    }
    ASSERT_TRUE(tapOther());
    harness->flush();
    ZLTextPickerViewController *text = textPicker();
    ASSERT_TRUE(text);
    if (c.cancel) {
        harness->tap(text->cancelButton());
    } else {
        text->valueTextView()->setPlainText(c.returned);
        harness->tap(text->doneButton());
    }
    harness->flush();
    EXPECT_FALSE(textPicker());
    EXPECT_EQ(picker->customValue(), c.customValue);
    EXPECT_EQ(picker->customValue().isNull(), c.customValue.isNull());
    EXPECT_EQ(picker->isCustomSelected(), c.customSelected);
    EXPECT_EQ(picker->selectedModelsIndexes(), c.indexes);
    EXPECT_EQ(shownChosen(otherRow()), c.customSelected);
    if (!c.customValue.isNull())
        EXPECT_EQ(otherRow()->otherLabel()->text(), QStringLiteral("Other: ") + c.customValue);
    else
        EXPECT_EQ(otherRow()->otherLabel()->text(), QStringLiteral("Other (Please specify)"));
    ASSERT_EQ(delegate->results.size(), c.reported ? 1u : 0u);
    if (c.reported) {
        EXPECT_TRUE(delegate->results[0].indexes.isEmpty());
        EXPECT_EQ(delegate->results[0].customValue, c.customValue);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomExchange,
    ::testing::Values(
        ExchangeCase{"CancelWithoutEarlierMultiple", false, QString(), true, {}, QString(), false, {1}, false},
        ExchangeCase{"CancelWithoutEarlierSingle", true, QString(), true, {}, QString(), false, {1}, false},
        ExchangeCase{"CancelKeepsEarlier", false, QStringLiteral("Gold"), true, {}, QStringLiteral("Gold"), true, {1}, false},
        ExchangeCase{"CancelKeepsEarlierSingle", true, QStringLiteral("Gold"), true, {}, QStringLiteral("Gold"), true, {}, false},
        ExchangeCase{"TextMultipleStaysOpen", false, QString(), false, QStringLiteral("Gravel"), QStringLiteral("Gravel"), true, {1}, false},
        ExchangeCase{"TextSingleEndsThePicker", true, QString(), false, QStringLiteral("Gravel"), QStringLiteral("Gravel"), true, {}, true},
        ExchangeCase{"SpacesAreAnAnswer", false, QString(), false, QStringLiteral("   "), QStringLiteral("   "), true, {1}, false},
        ExchangeCase{"EmptyTextClearsEarlier", false, QStringLiteral("Gold"), false, QStringLiteral(""), QString(), false, {1}, false},
        ExchangeCase{"EmptyTextSingle", true, QString(), false, QStringLiteral(""), QString(), false, {1}, false}),
    [](const ::testing::TestParamInfo<ExchangeCase> &info) { return std::string(info.param.name); });

TEST_F(ListPickerTest, CancelWithoutAnEarlierAnswerBringsTheSingleChoiceMarkBack)
{
    show(true, kSites, Indexes{2}, true);
    ASSERT_TRUE(tapOther());
    // The table's untap faded the old choice out.
    EXPECT_FALSE(shownChosen(optionRow(2)));
    harness->flush();
    harness->tap(textPicker()->cancelButton());
    harness->flush();
    EXPECT_TRUE(shownChosen(optionRow(2)));
    EXPECT_FALSE(shownChosen(otherRow()));
}

TEST_F(ListPickerTest, CancelUnderAFilterThatHidesTheChoiceMarksNoRow)
{
    show(true, kSites, Indexes{2}, true);
    picker->filterValuesByString(QStringLiteral("yard"));
    harness->flush();
    ASSERT_TRUE(tapOther());
    harness->flush();
    harness->tap(textPicker()->cancelButton());
    harness->flush();
    for (int row = 0; row < table()->numberOfRowsInSection(0); ++row)
        EXPECT_FALSE(shownChosen(optionRow(row)));
    EXPECT_EQ(picker->selectedModelsIndexes(), Indexes{2});
}

TEST_F(ListPickerTest, AfterACancelledOtherTheNextTapOpensTheTextPickerAgain)
{
    show(false, kSites, std::nullopt, true);
    ASSERT_TRUE(tapOther());
    harness->flush();
    harness->tap(textPicker()->cancelButton());
    harness->flush();
    EXPECT_FALSE(tableSelects({1, 0}));
    ASSERT_TRUE(tapOther());
    harness->flush();
    EXPECT_TRUE(picker->isCustomSelected());
    ASSERT_TRUE(textPicker());
}

TEST_F(ListPickerTest, MultipleChoiceWithATypedAnswerReportsBothOnDone)
{
    show(false, kSites, std::nullopt, true);
    tapOption(4);
    tapOption(0);
    ASSERT_TRUE(tapOther());
    harness->flush();
    const QString longAnswer(100 * 1024, QLatin1Char('x'));
    textPicker()->valueTextView()->setPlainText(longAnswer);
    harness->tap(textPicker()->doneButton());
    harness->flush();
    EXPECT_TRUE(delegate->results.empty());
    harness->tap(picker->doneButton());
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].indexes, (Indexes{0, 4}));
    EXPECT_EQ(delegate->results[0].customValue, longAnswer);
}

TEST_F(ListPickerTest, TenThousandOptionsHoldFewRows)
{
    QStringList options;
    for (int i = 0; i < 10000; ++i)
        options << QStringLiteral("Option %1").arg(i);
    show(false, options, Indexes{9999});
    EXPECT_EQ(table()->numberOfRowsInSection(0), 10000);
    EXPECT_LT(table()->liveCellCount(), 60);
    harness->tap(picker->selectAllButton());
    EXPECT_EQ(picker->selectedModelsIndexes().size(), 10000);
}

TEST_F(ListPickerTest, AReusedRowNeverShowsTheOldText)
{
    show(false, kSites);
    ZLListPickerTableViewCell *row = optionRow(0);
    row->prepareForReuse();
    EXPECT_EQ(row->listValueLabel()->text(), QStringLiteral(""));
    EXPECT_FALSE(shownChosen(row));
}

} // namespace
} // namespace pickerstest
