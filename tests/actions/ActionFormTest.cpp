// The action form over the sample publisher's "Log visit" (every parameter kind): its sections,
// rows, heights and headers at the tablet and phone profiles, the inline lists, one expanded
// date at a time, the submit button that the parameter-list activity turns off; and the actions
// page of an "ActionCollection" tab.

#include "tests/import/ParameterImportSupport.h"
#include "tests/support/TestEnvironment.h"

#include "actions/form/ActionCollectionScreenViewCell.h"
#include "actions/form/ActionViewController.h"
#include "actions/form/ActionsFormRegistration.h"
#include "actions/form/ZLActionCollectionViewController.h"
#include "parameters/DataCellModel.h"
#include "parameters/ZLDataListTableViewCell.h"
#include "pickers/ZLParametersHelper.h"
#include "server/ServerManager.h"
#include "templates/base/ZLTemplateDelegate.h"
#include "ui/UiRegistration.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/test/Harness.h"

#include <QLabel>

namespace {

using namespace importtest;

class ActionFormTest : public SampleParametersTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerActionForms();
    }

    void SetUp() override
    {
        SampleParametersTest::SetUp();
        importSampleCatalogue();
        importSampleReport();
    }
    void TearDown() override
    {
        form.reset();
        navigation.reset();
        harness.reset();
        SampleParametersTest::TearDown();
    }

    void show(const Ref<ZLAction> &action, const kit::DeviceProfile &profile)
    {
        harness = std::make_unique<kit::test::Harness>(profile);
        form = ActionViewController::createFromStoryboard();
        ASSERT_TRUE(form);
        form->setAction(action);
        navigation = std::make_shared<kit::NavigationController>(form);
        harness->setRootViewController(navigation);
        harness->flush();
    }

    kit::TableView *table() const { return form->tableView(); }

    // The publisher shows these in pickers; the form shows them in place once they say "Inline".
    static void makeInline(const Ref<ZLAction> &action, const QStringList &parameterIDs)
    {
        for (const Ref<ZLActionParameter> &parameter : action->parametersArray())
            if (parameterIDs.contains(parameter->parameterID()))
                parameter->setInputType(0);
    }

    std::unique_ptr<kit::test::Harness> harness;
    kit::Ref<ActionViewController> form;
    kit::Ref<kit::NavigationController> navigation;
};

// What each visible parameter of "Log visit" shows, by its identifier.
struct SectionCase
{
    const char *parameterID;
    int height;
    bool header;
};

TEST_F(ActionFormTest, LogVisit_OneSectionPerVisibleParameter_WithTheHeightsAndHeadersOfItsKind_AtBothProfiles)
{
    const Ref<ZLAction> action = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    ASSERT_TRUE(action);
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        SCOPED_TRACE(profile.name.toStdString());
        show(action, profile);
        const QList<Ref<ZLActionParameter>> visible = action->parametersArray();
        ASSERT_EQ(visible.size(), 12) << "the login, location and device time are never shown";
        ASSERT_EQ(form->parameters().size(), 12);
        EXPECT_EQ(table()->numberOfSections(), 12);
        EXPECT_EQ(harness->navigationTitles(), QStringList{QStringLiteral("Log visit")});
        EXPECT_EQ(harness->rightBarItemTitles(), QStringList{QStringLiteral("Submit")});
        EXPECT_EQ(harness->leftBarItemTitles(), QStringList{QStringLiteral("Cancel")});
        for (int section = 0; section < visible.size(); ++section) {
            const Ref<ZLActionParameter> &p = visible[section];
            SCOPED_TRACE(p->parameterID().toStdString());
            const bool inlineList = p->inputType() == 0 && p->disclosureType() == 2;
            const int kind = p->disclosureType();
            int height = 70;
            if (inlineList)
                height = 50;
            else if (kind == 6 || kind == 7)
                height = 118;
            EXPECT_EQ(form->heightForRowAtIndexPath(table(), {section, 0}), height);
            const bool header = (p->inputType() == 0 || kind == 6 || kind == 7) && (kind == 2 || kind == 6 || kind == 7);
            EXPECT_EQ(form->heightForHeaderInSection(table(), section), header ? 50.0 : 0.01);
            EXPECT_EQ(form->heightForFooterInSection(table(), section), 0.01);
            const int rows = form->numberOfRowsInSection(table(), section);
            if (inlineList) {
                const unsigned values = ZLParametersHelper::allValuesCountForParameter(p);
                EXPECT_EQ(rows, values == 0 ? 1 : int(values));
            } else {
                EXPECT_EQ(rows, 1);
            }
        }
        // The signature and photo rows carry headers; whatever the kinds, a section past the
        // parameters has one row and no header.
        EXPECT_EQ(form->numberOfRowsInSection(table(), 40), 1);
        EXPECT_EQ(form->heightForHeaderInSection(table(), 40), 0.01);
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-form-log-visit-%1").arg(profile.name)));
    }
}

TEST_F(ActionFormTest, InlineList_TapsMoveTheCheckMark_AndTappingTheSelectedValueClearsIt)
{
    const Ref<ZLAction> action = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    makeInline(action, {QStringLiteral("AP_PRM_RESULT"), QStringLiteral("AP_PRM_PURPOSE")});
    show(action, kit::DeviceProfile::tablet());
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-form-inline-lists-tablet")));
    int section = -1;
    for (int i = 0; i < form->parameters().size(); ++i) {
        const Ref<ZLActionParameter> &p = form->parameters()[i];
        if (p->inputType() == 0 && p->disclosureType() == 2 && !p->isMultiSelect() && ZLParametersHelper::allValuesCountForParameter(p) > 1) {
            section = i;
            break;
        }
    }
    ASSERT_GE(section, 0) << "Log visit has an inline single-select list";
    const Ref<ZLActionParameter> list = form->parameters()[section];
    ZLParametersHelper::clearSelectedValuesForActionParameter(list);
    form->displayViewModels()[size_t(section)]->parameterValuesChanged();
    table()->reloadData();
    harness->flush();
    form->didSelectRowAtIndexPath(table(), {section, 0});
    EXPECT_EQ(ZLParametersHelper::selectedValuesArrayForParameter(list), (ZLParametersHelper::Positions{0}));
    form->didSelectRowAtIndexPath(table(), {section, 1});
    EXPECT_EQ(ZLParametersHelper::selectedValuesArrayForParameter(list), (ZLParametersHelper::Positions{1}));
    // The check mark's fade ends before the row counts as shown selected.
    platform::dispatch::runMainFor(ZLDataListTableViewCell::FadeMilliseconds + 100);
    harness->flush();
    auto *second = dynamic_cast<ZLDataListTableViewCell *>(table()->cellForRowAtIndexPath({section, 1}));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->showsSelection());
    form->didSelectRowAtIndexPath(table(), {section, 1});
    EXPECT_TRUE(ZLParametersHelper::selectedValuesArrayForParameter(list).isEmpty());
    EXPECT_TRUE(list->selectedValue().isEmpty());
    // A tapped index past the list is ignored.
    form->didSelectRowAtIndexPath(table(), {section, 9999});
    form->didSelectRowAtIndexPath(table(), {9999, 0});
    EXPECT_TRUE(ZLParametersHelper::selectedValuesArrayForParameter(list).isEmpty());
}

TEST_F(ActionFormTest, InlineDates_OneExpandedAtATime_From70To280Points)
{
    // Two inline date rows: "Next visit" of Log visit and a second one made beside it.
    const Ref<ZLAction> action = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    makeInline(action, {QStringLiteral("AP_PRM_NEXT_VISIT"), QStringLiteral("AP_PRM_DURATION")});
    QList<int> dates;
    show(action, kit::DeviceProfile::tablet());
    for (int i = 0; i < form->parameters().size(); ++i)
        if (form->displayViewModels()[size_t(i)]->isExpandable())
            dates << i;
    ASSERT_EQ(dates.size(), 2) << "the inline date and time of Log visit";
    for (int section : dates) {
        form->didSelectRowAtIndexPath(table(), {section, 0});
        int expanded = 0;
        for (const auto &model : form->displayViewModels())
            expanded += model->expand() ? 1 : 0;
        EXPECT_EQ(expanded, 1);
        const Ref<ZLActionParameter> &p = form->parameters()[section];
        if (p->disclosureType() == 0)
            EXPECT_EQ(form->heightForRowAtIndexPath(table(), {section, 0}), 280);
        else
            EXPECT_EQ(form->heightForRowAtIndexPath(table(), {section, 0}), 70) << "a time row keeps its height";
    }
    form->didSelectRowAtIndexPath(table(), {dates.last(), 0});
    for (const auto &model : form->displayViewModels())
        EXPECT_FALSE(model->expand());
}

TEST_F(ActionFormTest, SubmitButton_FollowsTheParameterListActivity)
{
    show(sampleAction(QStringLiteral("A_PRM_LOG_VISIT")), kit::DeviceProfile::phone());
    const kit::Ref<kit::BarButtonItem> submit = form->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(submit);
    form->updateOperations({{ServerManager::kServerManagerParametersActive, true}});
    EXPECT_FALSE(submit->isEnabled());
    form->updateOperations({{ServerManager::kServerManagerParametersActive, QStringLiteral("no")}});
    EXPECT_FALSE(submit->isEnabled()) << "a value that is not a number changes nothing";
    form->updateOperations({});
    EXPECT_FALSE(submit->isEnabled());
    form->updateOperations({{ServerManager::kServerManagerParametersActive, false}});
    EXPECT_TRUE(submit->isEnabled());
}

TEST_F(ActionFormTest, OutGridTitle_FillsColumnPlaceholders_FromTheRow_MissingOnesEmpty)
{
    const Ref<ZLAction> action = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    action->setName(QStringLiteral("Visit <b>[C_NONE]</b> now"));
    harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
    form = ActionViewController::createFromStoryboard();
    form->setAction(action);
    navigation = std::make_shared<kit::NavigationController>(form);
    harness->setRootViewController(navigation);
    harness->flush();
    EXPECT_EQ(form->title(), QStringLiteral("Visit <b></b> now"));
}

TEST_F(ActionFormTest, Cancel_ClosesTheForm)
{
    auto presenter = std::make_shared<kit::ViewController>();
    harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::tablet());
    harness->setRootViewController(presenter);
    form = ActionViewController::createFromStoryboard();
    form->setAction(sampleAction(QStringLiteral("A_PRM_LOG_VISIT")));
    navigation = std::make_shared<kit::NavigationController>(form);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    presenter->present(navigation, false);
    harness->flush();
    ASSERT_EQ(harness->topViewController(), navigation.get());
    form->cancelAction();
    harness->flush();
    EXPECT_EQ(harness->topViewController(), presenter.get());
}

// --- The actions page ---

class RecordingLauncher : public ZLTemplateDelegate
{
public:
    std::vector<std::pair<Ref<ZLAction>, Ref<ZLDIRow>>> launched;
    bool answers(Operation operation) const override { return operation == Operation::LaunchActionViewControllerWithActionAndRow; }
    void launchActionViewControllerWithAction(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row) override
    {
        launched.emplace_back(action, row);
    }
};

class ActionCollectionPageTest : public SharedStoreTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerActionForms();
    }
    void TearDown() override
    {
        page.reset();
        harness.reset();
        SharedStoreTest::TearDown();
    }
    Ref<ZLAction> addAction(const Ref<ZLTemplate> &templ, const QString &name, int ordinal, int parameters, bool hidden)
    {
        Ref<ZLAction> action = main()->insert<ZLAction>();
        action->setActionID(name);
        action->setName(name);
        action->setOrdinal(ordinal);
        action->setTemplate_(templ);
        for (int i = 0; i < parameters; ++i) {
            Ref<ZLActionParameter> parameter = main()->insert<ZLActionParameter>();
            parameter->setParameterID(QStringLiteral("%1_%2").arg(name).arg(i));
            parameter->setName(hidden ? QStringLiteral("[Login]") : QStringLiteral("Note"));
            parameter->setType(hidden ? QStringLiteral("Login") : QStringLiteral("FreeText"));
            parameter->setOrdinal(i);
            parameter->setAction(action);
        }
        return action;
    }
    void show(const kit::DeviceProfile &profile)
    {
        harness = std::make_unique<kit::test::Harness>(profile);
        page = ZLActionCollectionViewController::initWithModelObject(templ);
        page->setTemplateDelegate(launcher.get());
        harness->setRootViewController(page);
        harness->flush();
    }
    QStringList shownNames() const
    {
        QStringList names;
        for (int i = 0; i < page->collectionView()->numberOfItemsInSection(0); ++i) {
            auto *cell = dynamic_cast<ActionCollectionScreenViewCell *>(page->collectionView()->cellForItemAtIndexPath({0, i}));
            names << (cell && cell->textLabel() ? cell->textLabel()->text() : QString());
        }
        return names;
    }

    Ref<ZLTemplate> templ;
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    std::unique_ptr<kit::test::Harness> harness;
    kit::Ref<ZLActionCollectionViewController> page;
};

TEST_F(ActionCollectionPageTest, Rows_InOrdinalOrder_GreyArrowWithoutParameters_TapLaunchesForTheTab)
{
    templ = main()->insert<ZLTemplate>();
    templ->setType(QStringLiteral("ActionCollection"));
    addAction(templ, QStringLiteral("Add a note"), 2, 1, false);
    addAction(templ, QStringLiteral("Break time"), 3, 1, true);
    addAction(templ, QStringLiteral("Sync crew roster"), 1, 0, false);
    save();
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        SCOPED_TRACE(profile.name.toStdString());
        show(profile);
        EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Sync crew roster"), QStringLiteral("Add a note"), QStringLiteral("Break time")}));
        for (int i = 0; i < 3; ++i) {
            auto *cell = dynamic_cast<ActionCollectionScreenViewCell *>(page->collectionView()->cellForItemAtIndexPath({0, i}));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->isShowingDisabledArrow(), i == 0) << "hidden parameters count as parameters here";
            EXPECT_EQ(cell->width(), page->collectionView()->width());
            EXPECT_EQ(cell->height(), 50);
        }
        const QRect first = page->collectionView()->cellForItemAtIndexPath({0, 0})->geometry();
        const QRect second = page->collectionView()->cellForItemAtIndexPath({0, 1})->geometry();
        EXPECT_EQ(second.top() - first.bottom() - 1, 5);
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("actions-tab-%1").arg(profile.name)));
        launcher->launched.clear();
        page->didSelectItemAtIndexPath(page->collectionView(), {0, 0});
        page->didSelectItemAtIndexPath(page->collectionView(), {0, 7});
        ASSERT_EQ(launcher->launched.size(), 1u);
        EXPECT_EQ(launcher->launched[0].first->name(), QStringLiteral("Sync crew roster"));
        EXPECT_FALSE(launcher->launched[0].second);
    }
}

TEST_F(ActionCollectionPageTest, ReusedRow_StartsWithTheEnabledArrow_AndAnEmptyTemplateIsAnEmptyList)
{
    templ = main()->insert<ZLTemplate>();
    save();
    show(kit::DeviceProfile::phone());
    EXPECT_EQ(page->collectionView()->numberOfItemsInSection(0), 0);
    ActionCollectionScreenViewCell *cell = kit::Nib::loadFirst<ActionCollectionScreenViewCell>(ActionCollectionScreenViewCell::NibName);
    ASSERT_TRUE(cell);
    cell->setButtonDisable();
    EXPECT_TRUE(cell->isShowingDisabledArrow());
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isShowingDisabledArrow());
    EXPECT_TRUE(cell->textLabel()->text().isEmpty());
    delete cell;
    // Gone report screen: a tap does nothing.
    page->setTemplateDelegate(nullptr);
    page->didSelectItemAtIndexPath(page->collectionView(), {0, 0});
}

} // namespace
