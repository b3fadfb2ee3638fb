// The second parameters form's pickers: the choice by picker kind, the base's top bar, its
// close and save; and the list picker's value row with its looks and completions.

#include "tests/parameters/form/views/FormViewsTestSupport.h"
#include "tests/support/PastTimers.h"

#include "parameters/form/views/BaseFormPickerViewController.h"
#include "parameters/form/views/FormQRPickerViewController.h"
#include "parameters/form/views/FormSignaturePickerViewController.h"
#include "parameters/form/views/FormTextPickerViewController.h"
#include "parameters/form/views/ListSelectableCell.h"
#include "parameters/form/views/ZLTopBarSearchBar.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include <QLineEdit>
#include <QPushButton>

namespace formtest {
namespace {

// Checks which picker the factory makes for a parameter's kind, how the shared top bar looks, and
// what its save and close controls pass on to the delegate. The pickers go on screen through the
// harness, and the recorder counts the calls that come back. A second fixture tests the list
// picker's value row by itself: its look changes within the call, while its completion runs on a
// later turn and exactly once, even if the row is destroyed during the fade. The last test builds
// the top bar's search field from a nib of its own.
struct PickerRecorder : BaseFormPickerViewControllerDelegate
{
    int cancels = 0, texts = 0, indexes = 0;
    BaseFormPickerViewController *last = nullptr;
    void formPicker(BaseFormPickerViewController *, const QString &, const ParameterViewModel::Ref &) override { ++texts; }
    void formPicker(BaseFormPickerViewController *, const QList<qint64> &, const ParameterViewModel::Ref &) override { ++indexes; }
    void formPickerDidCancel(BaseFormPickerViewController *picker) override
    {
        ++cancels;
        last = picker;
    }
};

class FormPickers : public FormModelTest
{
protected:
    // Registers the views before a test or a derived fixture loads one.
    FormPickers() : harness(kit::DeviceProfile::phone()) { registerViewsOnce(); }

    static std::shared_ptr<TestViewModel> model(ParameterPickerType picker, const QString &name = QStringLiteral("Notes"))
    {
        auto m = newModel();
        m->setPickerType(picker);
        m->setParameterName(name);
        return m;
    }

    kit::test::Harness harness;
};

TEST_F(FormPickers, Choice_ByPickerKind)
{
    const struct
    {
        // The kinds whose picker is checked in the same way: it has its model but no delegate, and
        // its view is not loaded yet. The opener can therefore set the delegate before anything
        // appears.
        ParameterPickerType::Case kind;
        const char *identifier;
    } plain[] = {
        {ParameterPickerType::text, "FormTextPickerViewController"},
        {ParameterPickerType::qr, "FormQRPickerViewController"},
        {ParameterPickerType::signature, "FormSignaturePickerViewController"},
    };
    for (const auto &c : plain) {
        SCOPED_TRACE(c.identifier);
        auto m = model(c.kind);
        kit::Ref<BaseFormPickerViewController> picker = BaseFormPickerViewController::pickerControllerForParameterModel(m);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->model(), m);
        EXPECT_EQ(picker->delegate(), nullptr);
        EXPECT_FALSE(picker->isViewLoaded());
    }
    // The loop above works through the base class, so the concrete class is checked separately
    // here for the QR kind.
    EXPECT_TRUE(std::dynamic_pointer_cast<FormQRPickerViewController>(
        BaseFormPickerViewController::pickerControllerForParameterModel(model(ParameterPickerType::qr))));
    // For these kinds the factory gives null, so a caller has to check the result before using it.
    // A null model, tested below, gives null as well.
    for (ParameterPickerType::Case kind : {ParameterPickerType::none, ParameterPickerType::date, ParameterPickerType::time,
                                           ParameterPickerType::parametersCompose, ParameterPickerType::collectionViewList})
        EXPECT_FALSE(BaseFormPickerViewController::pickerControllerForParameterModel(model(kind))) << int(kind);
    EXPECT_FALSE(BaseFormPickerViewController::pickerControllerForParameterModel(nullptr));
}

TEST_F(FormPickers, TopBar_TakesTheSkin_AndTheModelsName)
{
    auto picker = BaseFormPickerViewController::pickerControllerForParameterModel(model(ParameterPickerType::text, QStringLiteral("Gate code")));
    ASSERT_TRUE(picker);
    // Making the picker the root loads its view, and only then do the labels and bars read below
    // exist.
    harness.setRootViewController(picker);
    SkinManager &skin = SkinManager::defaultManager();
    EXPECT_EQ(picker->titleLabel()->text(), QStringLiteral("Gate code"));
    EXPECT_EQ(picker->titleLabel()->textColor(), skin.colors().topBarTextColor());
    EXPECT_EQ(picker->closeLabel()->text(), skin.fonts().ZLSymbols().closeX());
    // The size of 40 does not matter, because only the family is compared.
    const std::optional<QFont> symbols = SkinFonts::fontWithName(ZLSymbolsFont::kFontName, 40);
    ASSERT_TRUE(symbols.has_value());
    EXPECT_EQ(picker->closeLabel()->font().family(), symbols->family());
    EXPECT_EQ(picker->closeLabel()->textColor(), skin.colors().topBarTextColor());
    EXPECT_EQ(kit::view::backgroundColor(picker->topBarBackView()), skin.colors().topBarColor());
    EXPECT_EQ(kit::view::backgroundColor(picker->topBarTopView()), skin.colors().topBarColor());
    // The separator takes the bar's text colour, not the bar's own, so that it stands out against
    // the bar.
    EXPECT_EQ(kit::view::backgroundColor(picker->sepBarView()), skin.colors().topBarTextColor());
    EXPECT_EQ(picker->saveButton()->palette().color(QPalette::ButtonText), skin.colors().topBarTextColor());
    harness.setRootViewController(nullptr);
}

// Both overrides leave out the base versions, so loading only counts the calls and does none of
// the real set-up.
struct SetupCounter : FormTextPickerViewController
{
    int setups = 0, saves = 0;
    void setup() override { ++setups; }
    void saveButtonPressed() override { ++saves; }
};

TEST_F(FormPickers, Load_RunsSetupWithOrWithoutAModel)
{
    for (bool withModel : {true, false}) {
        // Built directly and not through the factory, which returns null for a null model and so
        // could not supply the case without one.
        auto picker = std::make_shared<SetupCounter>();
        if (withModel)
            picker->setModel(model(ParameterPickerType::text));
        harness.setRootViewController(picker);
        // Loading must run setup once in both rounds, so an override of setup cannot take for
        // granted that a model is there.
        EXPECT_EQ(picker->setups, 1);
        harness.setRootViewController(nullptr);
    }
}

TEST_F(FormPickers, Save_OnAPlainPicker_DoesNothing)
{
    auto picker = std::dynamic_pointer_cast<FormTextPickerViewController>(
        BaseFormPickerViewController::pickerControllerForParameterModel(model(ParameterPickerType::text)));
    ASSERT_TRUE(picker);
    // The text starts empty, so there is nothing to report when Save is tapped.
    EXPECT_EQ(picker->selectedText(), QStringLiteral(""));
    harness.setRootViewController(picker);
    PickerRecorder recorder;
    picker->setDelegate(&recorder);
    EXPECT_TRUE(harness.tap(picker->saveButton()));
    harness.flush();
    // None of the counters can go below zero, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(recorder.cancels + recorder.texts + recorder.indexes, 0);
    EXPECT_EQ(harness.rootViewController(), picker.get());
    // The recorder is local to this test while the harness lives on, so the picker leaves the
    // screen before its delegate is gone.
    harness.setRootViewController(nullptr);
}

TEST_F(FormPickers, Close_TellsTheDelegateOncePerTap_AndNothingWithoutOne)
{
    auto picker = BaseFormPickerViewController::pickerControllerForParameterModel(model(ParameterPickerType::signature));
    harness.setRootViewController(picker);
    // No delegate is set yet: the tap must be accepted and lead to nothing. The count of 1 further
    // down shows that it is not saved up for a delegate set later.
    EXPECT_TRUE(harness.tap(picker->closeLabel()));
    harness.flush();
    PickerRecorder recorder;
    picker->setDelegate(&recorder);
    EXPECT_TRUE(harness.tap(picker->closeLabel()));
    harness.flush();
    EXPECT_EQ(recorder.cancels, 1);
    // The picker passes itself along, so one delegate can tell several pickers apart.
    EXPECT_EQ(recorder.last, picker.get());
    EXPECT_TRUE(harness.tap(picker->closeLabel()));
    harness.flush();
    EXPECT_EQ(recorder.cancels, 2);
    // The picker stays up: its opener dismisses it.
    EXPECT_EQ(harness.rootViewController(), picker.get());
    harness.setRootViewController(nullptr);
}

class SelectableRow : public FormPickers
{
protected:
    // This initializer runs after the FormPickers constructor, which has registered the views by
    // then; the cell could not be loaded earlier. Being declared in the derived class, the cell is
    // also destroyed before the harness.
    std::unique_ptr<ListSelectableCell> cell = loadCell<ListSelectableCell>(ListSelectableCell::nibName());
};

TEST_F(SelectableRow, StartsUnselected_WithItsMarkInsets)
{
    ASSERT_TRUE(cell);
    EXPECT_EQ(ListSelectableCell::nibName(), QStringLiteral("ListSelectableCell"));
    EXPECT_EQ(cell->reuseIdentifier(), QStringLiteral("cell"));
    EXPECT_DOUBLE_EQ(cell->imageViewTop()->constant(), 6.5);
    EXPECT_DOUBLE_EQ(cell->imageViewBottom()->constant(), 6.5);
    EXPECT_EQ(cell->valueLabel()->text(), QString());
    // A new row has a mark view but no image in it; selection is shown by giving that view an
    // image.
    EXPECT_TRUE(cell->selectionMarkImageView()->image().isNull());
    EXPECT_EQ(cell->valueLabel()->textColor(), SkinManager::defaultManager().colors().cellGeneralTextColor());
    EXPECT_EQ(kit::view::backgroundColor(cell->contentView()), SkinManager::defaultManager().colors().cellBackgroundColor());
}

TEST_F(SelectableRow, Looks_AndACompletionExactlyOnce)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    // The expected mark is the icon tinted with the selection colour. If it were null, it would
    // equal an empty mark view and prove nothing, hence the check that follows.
    const QImage mark = ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("v_icon")), colors.cellSelectedColor());
    ASSERT_FALSE(mark.isNull());
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        int calls = 0;
        // The look must be complete as soon as the call returns, with or without animation. Only
        // the completion waits, so a caller may not rely on it having run by then.
        cell->selectCellAnimated(animated, [&](bool) { ++calls; });
        EXPECT_EQ(cell->selectionMarkImageView()->image(), mark);
        EXPECT_EQ(cell->valueLabel()->textColor(), colors.cellSelectedColor());
        EXPECT_EQ(calls, 0) << "runs on a later turn";
        harness.flush();
        // Stops at the first call, so it cannot notice a second one; the wait after it is there
        // for that.
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return calls > 0; }, 20000));
        // Past the row's own fallback for a fade that never ends: still once.
        ASSERT_TRUE(tests::runMainPast(int(ListSelectableCell::FadeDuration * 1000) + 100));
        EXPECT_EQ(calls, 1);

        // The counter goes on from 1, so exactly one more call makes 2. It lives inside the loop
        // and the completions refer to it, so they must all have run before the round ends.
        cell->deSelectCellAnimated(animated, [&](bool) { ++calls; });
        EXPECT_TRUE(cell->selectionMarkImageView()->image().isNull());
        EXPECT_EQ(cell->valueLabel()->textColor(), colors.cellGeneralTextColor());
        harness.flush();
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return calls > 1; }, 20000));
        ASSERT_TRUE(tests::runMainPast(int(ListSelectableCell::FadeDuration * 1000) + 100));
        EXPECT_EQ(calls, 2);
    }
    // Without a completion nothing is owed.
    cell->selectCellAnimated(true);
    // Selecting a row that is already selected, while the first fade may still be under way, has
    // to be harmless too.
    cell->selectCellAnimated(true);
    EXPECT_TRUE(harness.flush());
}

TEST_F(SelectableRow, RowGoneMidFade_StillCompletesOnce)
{
    auto screen = std::make_shared<kit::ViewController>();
    screen->setView(new QWidget());
    harness.setRootViewController(screen);
    // Qt hides a widget when it gets a new parent, so show has to be called after setParent.
    cell->setParent(screen->view());
    cell->resize(320, 45);
    cell->show();
    harness.flush();
    // A clock that only moves by hand: the fade stands still until the row is gone.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    int calls = 0;
    cell->selectCellAnimated(true, [&](bool) { ++calls; });
    // Moves the clock a little way into the fade, so that the row is destroyed in the middle of
    // it.
    kit::AnimationClock::shared().advance(0.05);
    EXPECT_EQ(calls, 0);
    // Destroying the cell also takes it out of its parent, so the screen does not delete it a
    // second time. The completion is still owed and must now come without the row.
    cell.reset();
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return calls > 0; }, 20000));
    // Takes the clock far past the fade and then runs what was posted, so that a second completion
    // would be counted.
    kit::AnimationClock::shared().advance(1.0);
    ASSERT_TRUE(tests::runMainPosted());
    EXPECT_EQ(calls, 1);
    // The clock is shared by the whole program and would stand still for later tests if it were
    // left in stepped mode.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    harness.setRootViewController(nullptr);
}

TEST_F(SelectableRow, ReuseClearsTheLook)
{
    cell->valueLabel()->setText(QStringLiteral("North"));
    cell->selectCellAnimated(false);
    // The row was selected, so the reset must take back the mark and the colour as well as the
    // text; otherwise the next value shown in it would look chosen.
    cell->prepareForReuse();
    EXPECT_EQ(cell->valueLabel()->text(), QString());
    EXPECT_TRUE(cell->selectionMarkImageView()->image().isNull());
    EXPECT_EQ(cell->valueLabel()->textColor(), SkinManager::defaultManager().colors().cellGeneralTextColor());
    // Runs whatever the selection has queued while the cell still exists.
    harness.flush();
}

} // namespace
} // namespace formtest

namespace formtest {
namespace {

// Uses no fixture, so it has to register the views itself.
TEST(TopBarSearchBar, TakesItsLookWhenBuilt)
{
    registerViewsOnce();
    // This nib is made in code and holds just the bar, so the look is tested on a bar that comes
    // from a nib without a picker around it.
    kit::Nib::registerNib(QStringLiteral("TopBarSearchBarTest"), [](const kit::NibOwner &) {
        return QList<QWidget *>{new ZLTopBarSearchBar()};
    });
    // The test takes ownership of the loaded bar, as no parent is there to delete it.
    std::unique_ptr<ZLTopBarSearchBar> bar(kit::Nib::loadFirst<ZLTopBarSearchBar>(QStringLiteral("TopBarSearchBarTest")));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isMinimal());
    EXPECT_EQ(bar->tintColor(), QColor(Qt::white));
    EXPECT_EQ(bar->field()->palette().color(QPalette::Text), QColor(Qt::white));
    // Nibs are registered by name for the whole program, so the test removes its own.
    kit::Nib::unregisterNib(QStringLiteral("TopBarSearchBarTest"));
}

} // namespace
} // namespace formtest
