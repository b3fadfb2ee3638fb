// The form's list picker in both modes (one tap chooses; taps toggle and Save reports), its
// select-all bar, its search field that filters nothing, and the search and photo pickers,
// which show their title and nothing else.

#include "tests/parameters/form/views/FormViewsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "parameters/form/views/BaseFormPickerViewController.h"
#include "parameters/form/views/FormListPickerViewController.h"
#include "parameters/form/views/FormPhotoPickerViewController.h"
#include "parameters/form/views/FormSearchPickerViewController.h"
#include "parameters/form/views/ListSelectableCell.h"
#include "parameters/form/views/ZLTopBarSearchBar.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "platform/kit/Font.h"
#include "platform/kit/Screen.h"
#include "platform/kit/SearchBar.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace formtest {
namespace {

// Drives the form's list, search and photo pickers with taps and typing, and judges them by what
// reaches their delegate. The fixture builds a model, gets the picker from the factory, sets the
// recorder as its delegate and puts it on screen; taps then go through the table's row cells. A
// single-choice picker reports from the tap itself, while a multiple-choice one keeps its
// selection until Save. A flush follows each tap, because marks and reports may arrive on later
// turns of the event loop. The last suite repeats its checks on a tablet and on a phone.
struct ListRecorder : BaseFormPickerViewControllerDelegate
{
    // One entry for each report, holding the indexes in the order they came, so tests can check
    // how often the picker reported as well as the order of the choice.
    QList<QList<qint64>> reports;
    int cancels = 0, texts = 0;
    void formPicker(BaseFormPickerViewController *, const QString &, const ParameterViewModel::Ref &) override { ++texts; }
    void formPicker(BaseFormPickerViewController *, const QList<qint64> &indexes, const ParameterViewModel::Ref &) override
    {
        reports.append(indexes);
    }
    void formPickerDidCancel(BaseFormPickerViewController *) override { ++cancels; }
};

struct PickerProfile
{
    // Becomes part of the test's name and of the grabs' names. The test framework accepts only
    // letters, digits and underscores in such names.
    const char *name;
    kit::DeviceProfile profile;
};

// Test lines name a case by its name.
void PrintTo(const PickerProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class ListPicker : public FormModelTest
{
protected:
    // The views are registered in the constructor, before a test makes its first picker, since the
    // pickers' views are loaded from that registration.
    ListPicker() : harness(kit::DeviceProfile::tablet()) { registerViewsOnce(); }
    // The picker goes off screen and its outstanding calls run out while the recorder and the base
    // fixture's models still exist. FormModelTest::TearDown therefore has to come last.
    void TearDown() override
    {
        harness.setRootViewController(nullptr);
        harness.flush();
        FormModelTest::TearDown();
    }

    // Values with indexes 0 … count-1 named "Site 0" …; `selected` chosen in that order.
    static std::shared_ptr<TestViewModel> listModel(int count, bool single, const QList<qint64> &selected = {})
    {
        auto model = newModel(QStringLiteral("SITE"));
        model->setParameterName(QStringLiteral("Site"));
        model->setPickerType(ParameterPickerType::tableViewList);
        model->setIsSingleSelect(single);
        // A negative count leaves the values unset, which is not the same as the empty list that a
        // count of 0 would set.
        if (count >= 0) {
            QList<ParameterListValue> list;
            for (int i = 0; i < count; ++i)
                list.append({i, QStringLiteral("S%1").arg(i), QStringLiteral("Site %1").arg(i), false});
            model->setValuesList(list);
            // Marks the values as chosen. The block below then puts them in the order asked for,
            // as the multiple-choice tests depend on that order.
            model->selectIndexes(selected);
            // The model keeps the order the choice was made in.
            if (!selected.isEmpty())
                model->modifySelectedValuesList([&](ParameterViewModel::ValuesList &chosen) {
                    // Rebuilds the choice in the caller's order: {3, 1} gives "Site 3", then "Site
                    // 1". Each index doubles as a position in the list, so it must be less than
                    // count.
                    QList<ParameterListValue> ordered;
                    for (qint64 index : selected)
                        ordered.append(list.at(index));
                    chosen = ordered;
                });
        }
        return model;
    }

    // The delegate is set before the picker goes on screen, and the flush lets the table make its
    // rows before a test asks for one. A second call in the same test replaces the picker shown
    // before.
    kit::Ref<FormListPickerViewController> show(const ParameterViewModel::Ref &model)
    {
        auto picker = std::dynamic_pointer_cast<FormListPickerViewController>(
            BaseFormPickerViewController::pickerControllerForParameterModel(model));
        EXPECT_TRUE(picker);
        picker->setDelegate(&recorder);
        harness.setRootViewController(picker);
        harness.flush();
        return picker;
    }

    // Gives null when the table has no cell for the row or the cell is of another class.
    ListSelectableCell *row(const kit::Ref<FormListPickerViewController> &picker, int row) const
    {
        return dynamic_cast<ListSelectableCell *>(picker->valuesTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)));
    }
    // A failed ASSERT here ends only this helper, not the test that called it. The flush lets the
    // mark and the report that follows it finish before the caller checks them.
    void tap(const kit::Ref<FormListPickerViewController> &picker, int index)
    {
        ASSERT_TRUE(harness.tap(row(picker, index)));
        harness.flush();
    }
    // A row is marked when its mark view holds an image. A row without a cell counts as unmarked.
    bool marked(const kit::Ref<FormListPickerViewController> &picker, int index) const
    {
        ListSelectableCell *cell = row(picker, index);
        return cell && cell->selectionMarkImageView() && !cell->selectionMarkImageView()->image().isNull();
    }

    // Declared before the harness and so destroyed after it: the pickers the harness shows keep
    // pointing to this recorder as their delegate.
    ListRecorder recorder;
    kit::test::Harness harness;
};

TEST_F(ListPicker, SingleChoice_HidesTheBars_OneTapReportsOnce_AfterTheMark)
{
    const auto picker = show(listModel(4, true));
    EXPECT_TRUE(picker->saveButton()->isHidden());
    EXPECT_TRUE(picker->selectAllView()->isHidden());
    // The bar is not only hidden but also has its height set to 0, so that it takes no room.
    EXPECT_EQ(picker->selectAllHeight()->constant(), 0);
    EXPECT_TRUE(picker->sepBarView()->isHidden());
    EXPECT_TRUE(picker->selectAllBottomSep()->isHidden());
    EXPECT_EQ(picker->titleLabel()->text(), QStringLiteral("Site"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("form_list_picker_single_tablet")));
    tap(picker, 2);
    ASSERT_EQ(recorder.reports.size(), 1);
    EXPECT_EQ(recorder.reports.first(), QList<qint64>{2});
    // The table takes no second choice.
    EXPECT_FALSE(picker->valuesTableView()->allowsSelection());
    // The touch is still delivered, but the table no longer allows selection, so the number of
    // reports stays at one.
    tap(picker, 1);
    EXPECT_EQ(recorder.reports.size(), 1);
}

TEST_F(ListPicker, SingleChoice_AChosenValue_LosesItsMark_OrIsReportedAgain)
{
    {
        // Row 1 starts out chosen. A tap on row 3 must move the mark, since single choice never
        // shows two, and must report 3 alone.
        const auto picker = show(listModel(4, true, {1}));
        EXPECT_TRUE(marked(picker, 1));
        tap(picker, 3);
        EXPECT_FALSE(marked(picker, 1));
        EXPECT_TRUE(marked(picker, 3));
        EXPECT_EQ(recorder.reports, QList<QList<qint64>>{{3}});
    }
    // Both pickers in this test share one recorder, so the first one's report is removed before
    // the second is tapped.
    recorder.reports.clear();
    const auto picker = show(listModel(4, true, {1}));
    // In single mode a tap on the row already chosen does not undo the choice; it reports that row
    // again.
    tap(picker, 1);
    EXPECT_EQ(recorder.reports, QList<QList<qint64>>{{1}});
}

TEST_F(ListPicker, MultipleChoice_TogglesInTheOrderMade_SaveReports)
{
    {
        // The choice starts as {3, 1}. The tap on 0 appends it, giving {3, 1, 0}, and the tap on 3
        // takes that one out, leaving {1, 0}. Save must report exactly this order, not a sorted
        // list.
        const auto picker = show(listModel(5, false, {3, 1}));
        EXPECT_FALSE(picker->saveButton()->isHidden());
        EXPECT_FALSE(picker->selectAllView()->isHidden());
        EXPECT_TRUE(marked(picker, 3) && marked(picker, 1));
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("form_list_picker_multiple_tablet")));
        tap(picker, 0);
        tap(picker, 3);
        // In multiple mode the taps change only the picker's own selection; nothing reaches the
        // delegate before Save.
        EXPECT_TRUE(recorder.reports.isEmpty());
        ASSERT_TRUE(harness.tap(picker->saveButton()));
        harness.flush();
        // The extra parentheses are needed because the preprocessor would otherwise take the comma
        // inside the braces as a separator between macro arguments.
        EXPECT_EQ(recorder.reports, (QList<QList<qint64>>{{1, 0}}));
    }
    recorder.reports.clear();
    const auto picker = show(listModel(5, false));
    // Row 0 is chosen and then dropped again, so only 4 is left to report.
    tap(picker, 0);
    tap(picker, 4);
    tap(picker, 0);
    picker->saveButtonPressed();
    EXPECT_EQ(recorder.reports, QList<QList<qint64>>{{4}});
    // It stays usable until its opener closes it.
    picker->saveButtonPressed();
    // Each press of Save reports again, even when nothing has changed since the last one.
    EXPECT_EQ(recorder.reports.size(), 2);
}

TEST_F(ListPicker, SelectAllAndClearAll)
{
    const auto picker = show(listModel(6, false, {2}));
    ASSERT_TRUE(harness.tap(picker->selectAllButton()));
    harness.flush();
    // The list is in row order: index 2, chosen beforehand, is neither moved to the front nor
    // entered twice.
    EXPECT_EQ(picker->selectedIndexes(), (QList<qint64>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(marked(picker, 5));
    picker->saveButtonPressed();
    ASSERT_TRUE(harness.tap(picker->clearAllButton()));
    harness.flush();
    EXPECT_TRUE(picker->selectedIndexes().isEmpty());
    EXPECT_FALSE(marked(picker, 2));
    // Saving after Clear All still reports, with an empty list, so the delegate learns that the
    // choice was emptied.
    picker->saveButtonPressed();
    EXPECT_EQ(recorder.reports, (QList<QList<qint64>>{{0, 1, 2, 3, 4, 5}, {}}));
}

TEST_F(ListPicker, NoValues_NoRows_SelectAllSavesNothing)
{
    // A count of -1 leaves the model without a list of values; the table must cope with that and
    // show no rows.
    const auto picker = show(listModel(-1, false));
    EXPECT_EQ(picker->valuesTableView()->numberOfRowsInSection(0), 0);
    picker->selectAll();
    picker->saveButtonPressed();
    // This is one report holding an empty list, not an absence of reports.
    EXPECT_EQ(recorder.reports, QList<QList<qint64>>{{}});
}

TEST_F(ListPicker, SearchField_FiltersNothing_ShowsItsBarsWhileEdited)
{
    const auto picker = show(listModel(5, false));
    ZLTopBarSearchBar *bar = picker->searchBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isMinimal());
    ASSERT_TRUE(bar->inputAccessoryView());
    EXPECT_EQ(bar->inputAccessoryView()->height(), 44);
    EXPECT_GT(bar->inputAccessoryView()->width(), 0);
    // The buttons are read in child order, so Clear has to come before Done for the two checks
    // below.
    QList<QPushButton *> buttons = bar->inputAccessoryView()->findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons.at(0)->text(), QStringLiteral("Clear"));
    EXPECT_EQ(buttons.at(1)->text(), QStringLiteral("Done"));
    // A tap on the field starts the editing, and that is what brings up the cancel button and the
    // scope bar.
    ASSERT_TRUE(harness.tap(bar->field()));
    harness.flush();
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_TRUE(bar->showsScopeBar());
    // "Site 3" is the name of just one row, yet all five stay in both the table and
    // filteredValues.
    ASSERT_TRUE(harness.type(bar->field(), QStringLiteral("Site 3")));
    harness.flush();
    EXPECT_EQ(picker->valuesTableView()->numberOfRowsInSection(0), 5);
    EXPECT_EQ(picker->filteredValues().size(), 5);
    picker->clearSearch();
    EXPECT_TRUE(bar->text().isEmpty());
    EXPECT_EQ(picker->valuesTableView()->numberOfRowsInSection(0), 5);
    ASSERT_TRUE(harness.type(bar->field(), QStringLiteral("x")));
    // Closing ends the editing and hides both bars but keeps the typed "x"; only clearSearch
    // empties the field.
    picker->closeSearch();
    harness.flush();
    EXPECT_FALSE(bar->showsCancelButton());
    EXPECT_FALSE(bar->showsScopeBar());
    EXPECT_EQ(bar->text(), QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(picker->heightForHeaderInSection(picker->valuesTableView(), 0), 0.1);
    EXPECT_DOUBLE_EQ(picker->heightForFooterInSection(picker->valuesTableView(), 0), 0.1);
    EXPECT_DOUBLE_EQ(picker->sepHeight()->constant(), 1.0 / kit::Screen::main().scale());
}

TEST_F(ListPicker, SearchField_TakesTheSkinsTopBarLook_OverTheSearchBarsOwn)
{
    // As at start-up: the skin's appearance is applied before the first screen is made.
    SkinManager::updateUIAppearance();
    const SkinBarAppearance skin = SkinManager::appearance();
    SkinColors &colors = SkinManager::defaultManager().colors();
    // The first colour is the expected one. If both were equal, the checks below would pass
    // whichever look had won.
    ASSERT_NE(colors.topBarTextColor().rgb(), colors.cellSelectedColor().rgb()) << "the two looks must differ to tell them apart";

    // The picker is made only now because its search bar takes on its look when it is built.
    const auto picker = show(listModel(3, false));
    ZLTopBarSearchBar *bar = picker->searchBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->cancelButton()->palette().color(QPalette::Active, QPalette::ButtonText), colors.topBarTextColor());
    EXPECT_EQ(bar->field()->palette().color(QPalette::Text), colors.topBarTextColor());
    EXPECT_EQ(kit::fontSize(bar->field()->font()), 15);
    // The font is optional, so its presence is checked before the next line reads its family.
    ASSERT_TRUE(skin.topBarSearchFieldTextAttributes.font);
    EXPECT_EQ(bar->field()->font().family(), skin.topBarSearchFieldTextAttributes.font->family());

    // The appearance is set for the class and not for one bar, so it would outlast this fixture
    // and colour the bars of later tests.
    kit::SearchBar::setAppearance({});
}

class PlainFormPickers : public ListPicker, public ::testing::WithParamInterface<PickerProfile>
{
};

TEST_P(PlainFormPickers, SearchAndPhotos_ShowTheirTitle_SaveDoesNothing_CloseCancels)
{
    // The inherited fixture starts on a tablet, so the profile is switched before any picker is
    // made.
    harness.setProfile(GetParam().profile);
    for (ParameterPickerType::Case kind : {ParameterPickerType::parameterizedSearch, ParameterPickerType::photos}) {
        SCOPED_TRACE(int(kind));
        auto model = newModel(QStringLiteral("CONTACT"));
        model->setParameterName(QStringLiteral("Contact"));
        model->setPickerType(kind);
        // The last member marks the value as chosen, so the model starts with the selection {0}
        // that is checked again after closing.
        model->setValuesList(QList<ParameterListValue>{{0, QStringLiteral("K1"), QStringLiteral("Helga"), true}});
        auto picker = BaseFormPickerViewController::pickerControllerForParameterModel(model);
        ASSERT_TRUE(picker);
        if (kind == ParameterPickerType::parameterizedSearch)
            EXPECT_TRUE(std::dynamic_pointer_cast<FormSearchPickerViewController>(picker));
        else
            EXPECT_TRUE(std::dynamic_pointer_cast<FormPhotoPickerViewController>(picker));
        picker->setDelegate(&recorder);
        harness.setRootViewController(picker);
        harness.flush();
        EXPECT_EQ(picker->titleLabel()->text(), QStringLiteral("Contact"));
        // Save on these two pickers must neither report nor close: the same picker is still the
        // root afterwards.
        ASSERT_TRUE(harness.tap(picker->saveButton()));
        harness.flush();
        EXPECT_TRUE(recorder.reports.isEmpty());
        EXPECT_EQ(harness.rootViewController(), picker.get());
        if (kind == ParameterPickerType::parameterizedSearch) {
            EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("form_search_picker_%1").arg(QLatin1String(GetParam().name))));
        }
        // The recorder keeps counting across both kinds, so the test looks at the step and not the
        // total: 0 to 1 for the search picker, then 1 to 2 for the photo picker.
        const int cancels = recorder.cancels;
        ASSERT_TRUE(harness.tap(picker->closeLabel()));
        harness.flush();
        EXPECT_EQ(recorder.cancels, cancels + 1);
        // Closing must leave the choice in the model as it was.
        EXPECT_EQ(model->selectedIndexes(), QList<qint64>{0});
    }
    // The list picker in both modes at this profile, for people to look at.
    for (const bool single : {true, false}) {
        // Row 2 is chosen beforehand so that the picture shows a mark. The name holds mode and
        // profile, as in "form_list_picker_multiple_phone", which keeps the four pictures apart.
        const auto picker = show(listModel(12, single, {2}));
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("form_list_picker_%1_%2")
                                                      .arg(QLatin1String(single ? "single" : "multiple"), QLatin1String(GetParam().name))));
    }
}

// The lambda names each instance after its profile, so a test ends in "tablet" or "phone" instead
// of a number.
INSTANTIATE_TEST_SUITE_P(Profiles, PlainFormPickers,
                         ::testing::Values(PickerProfile{"tablet", kit::DeviceProfile::tablet()},
                                           PickerProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace formtest
