// The action form over the sample publisher's "Log visit" (every parameter kind): its sections,
// rows, heights and headers at the tablet and phone profiles, the inline lists, one expanded
// date at a time, the submit button that the parameter-list activity turns off; and the actions
// page of an "ActionCollection" tab.

#include "tests/import/ParameterImportSupport.h"
#include "tests/support/SignInPopUps.h"
#include "tests/support/TestEnvironment.h"

#include "actions/ActionsRightMenuViewController.h"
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
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionSource.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/ZLLocationHandler.h"
#include "config/Coffer.h"
#include "platform/kit/PopoverPresentationController.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Dispatch.h"
#include "platform/privacy/Privacy.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/test/Harness.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPointer>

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

// --- Submission ---

class ActionSubmitTest : public ActionFormTest
{
protected:
    void SetUp() override
    {
        ActionFormTest::SetUp();
        Coffer::removeValueForKey(QStringLiteral("zlsftoken"));
        Coffer::removeValueForKey(QStringLiteral("zlsfinstanceurl"));
        ZLLocationHandler::setPermissionForTesting(true);
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(ZLLocation{47.5, 8.25});
    }
    void TearDown() override
    {
        ActionViewController::setSalesforceForTesting({}, {});
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
        ActionFormTest::TearDown();
    }

    Ref<ZLActionParameter> parameter(const QString &id) const
    {
        for (const Ref<ZLActionParameter> &p : form->parameters())
            if (p->parameterID() == id)
                return p;
        return nullptr;
    }
    int sectionOf(const QString &id) const
    {
        for (int i = 0; i < form->parameters().size(); ++i)
            if (form->parameters()[i]->parameterID() == id)
                return i;
        return -1;
    }

    // "Log visit" shown with its mandatory values given, so that only the step under test stops it.
    void showFilled()
    {
        show(sampleAction(QStringLiteral("A_PRM_LOG_VISIT")), kit::DeviceProfile::tablet());
        parameter(QStringLiteral("AP_PRM_RESULT"))->setSelectedValue(QStringLiteral("Done"));
        parameter(QStringLiteral("AP_PRM_SIGNATURE"))->setIsMandatory(false);
    }

    // Gives the report of the form's action one Salesforce credential; the form reads it when it loads.
    static void requireSalesforce(const Ref<ZLAction> &action)
    {
        Ref<ZLExternalCredential> credential = main()->insert<ZLExternalCredential>();
        credential->setType(QStringLiteral("SalesForce"));
        credential->setCredentialID(QStringLiteral("SF_SAMPLE"));
        action->template_()->tab()->report()->addExternalCredentialsObject(credential.get());
    }
};

TEST_F(ActionSubmitTest, MandatoryCheck_ImageAndSignatureCountTheirPictures_TheHighlightCountsTheValue)
{
    show(sampleAction(QStringLiteral("A_PRM_LOG_VISIT")), kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> photos = parameter(QStringLiteral("AP_PRM_PHOTOS"));
    const Ref<ZLActionParameter> signature = parameter(QStringLiteral("AP_PRM_SIGNATURE"));
    const Ref<ZLActionParameter> result = parameter(QStringLiteral("AP_PRM_RESULT"));
    ASSERT_TRUE(photos && signature && result);
    photos->setIsMandatory(true);
    struct Case
    {
        const char *name;
        const char *resultValue;
        const char *signatureValue;
        bool photo;
        const char *message;
        QList<int> highlighted;
    };
    const int r = sectionOf(QStringLiteral("AP_PRM_RESULT"));
    const int s = sectionOf(QStringLiteral("AP_PRM_SIGNATURE"));
    const int i = sectionOf(QStringLiteral("AP_PRM_PHOTOS"));
    const Case cases[] = {
            {"nothing given", "", "", false, "\nResult is required.\nCustomer signature is required.\nPhotos is required.", {r, s, i}},
            {"texts without pictures", "Done", "signed", false, "\nCustomer signature is required.\nPhotos is required.", {}},
            {"a photo without its text", "Done", "signed", true, "\nCustomer signature is required.", {i}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &photo : photos->photos())
            photos->removePhotosObject(photo.get());
        result->setSelectedValue(QString::fromUtf8(c.resultValue));
        signature->setSelectedValue(QString::fromUtf8(c.signatureValue));
        photos->setSelectedValue(QString::fromUtf8(c.photo ? "" : c.signatureValue));
        if (c.photo)
            photos->addPhotosObject(main()->insert<ZLPhoto>().get());
        EXPECT_EQ(form->mandatoryMissingText(), QString::fromUtf8(c.message));
        EXPECT_EQ(form->mandatoryMissingIndexes(), c.highlighted);
    }
}

TEST_F(ActionSubmitTest, MissingValue_AlertNamesIt_OkHighlightsAndScrollsToTheFirst_SubmitLiveAgain)
{
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        SCOPED_TRACE(profile.name.toStdString());
        show(sampleAction(QStringLiteral("A_PRM_LOG_VISIT")), profile);
        parameter(QStringLiteral("AP_PRM_RESULT"))->setSelectedValue(QString());
        int attempts = 0;
        ActionViewController::setSalesforceForTesting([&attempts](ActionViewController &, auto) { ++attempts; }, {});
        form->submitButtonPressed();
        EXPECT_FALSE(form->isSubmitEnabled());
        harness->flush();
        EXPECT_EQ(harness->alertTitle(), QStringLiteral("Mandatory Field is Missing."));
        EXPECT_EQ(harness->alertMessage(), QStringLiteral("\nResult is required.\nCustomer signature is required."));
        EXPECT_EQ(harness->alertActionTitles(), QStringList{QStringLiteral("OK")});
        ASSERT_TRUE(harness->triggerAlertAction(QStringLiteral("OK")));
        harness->flush();
        const int result = sectionOf(QStringLiteral("AP_PRM_RESULT"));
        const int signature = sectionOf(QStringLiteral("AP_PRM_SIGNATURE"));
        EXPECT_TRUE(form->dataCellModelForIndex(result)->demandRequired());
        EXPECT_TRUE(form->dataCellModelForIndex(signature)->demandRequired());
        EXPECT_FALSE(form->dataCellModelForIndex(sectionOf(QStringLiteral("AP_PRM_NOTE")))->demandRequired());
        EXPECT_TRUE(form->isSubmitEnabled());
        EXPECT_EQ(harness->currentAlert(), nullptr);
        platform::dispatch::runMainFor(400);
        harness->flush();
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-form-missing-%1").arg(profile.name)));
    }
}

TEST_F(ActionSubmitTest, ItemMode_SaveRunsTheUpdateBlock_DeleteTheCancelBlock_NothingIsSent)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Save" : "Delete");
        auto presenter = std::make_shared<kit::ViewController>();
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::tablet());
        harness->setRootViewController(presenter);
        form = ActionViewController::createFromStoryboard();
        const Ref<ZLAction> action = sampleAction(QStringLiteral("A_PRM_REQUEST_VISIT"));
        for (const Ref<ZLActionParameter> &p : action->parametersArray())
            p->setIsMandatory(false);
        form->setAction(action);
        form->setIsDummyAction(true);
        int updated = 0;
        int cancelled = 0;
        form->setUpdateValuesBlock([&updated] { ++updated; });
        form->setCancelValuesBlock([&cancelled] { ++cancelled; });
        navigation = std::make_shared<kit::NavigationController>(form);
        presenter->present(navigation, false);
        harness->flush();
        EXPECT_EQ(harness->rightBarItemTitles(), QStringList{QStringLiteral("Save")});
        if (save)
            form->submitButtonPressed();
        else
            form->cancelButtonPressed();
        harness->flush();
        EXPECT_EQ(harness->topViewController(), presenter.get());
        EXPECT_EQ(updated, save ? 1 : 0);
        EXPECT_EQ(cancelled, save ? 0 : 1);
    }
}

TEST_F(ActionSubmitTest, Location_RefusedOrUnknown_AlertsAndKeepsTheFormOpen)
{
    struct Case
    {
        const char *name;
        bool permitted;
        bool known;
        const char *message;
    };
    const Case cases[] = {
            {"refused", false, true, "Zenlark does not have access to your location.\nYou can enable access in Privacy Settings."},
            {"unknown", true, false, "Your location is not available.\nPlease try again later."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showFilled();
        ZLLocationHandler::setPermissionForTesting(c.permitted);
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(c.known ? std::optional<ZLLocation>(ZLLocation{1, 2})
                                                                                   : std::nullopt);
        form->submitButtonPressed();
        harness->flush();
        EXPECT_EQ(harness->alertTitle(), QString());
        EXPECT_EQ(harness->alertMessage(), QString::fromUtf8(c.message));
        EXPECT_TRUE(form->isSubmitEnabled()) << "the form is back to editing";
        EXPECT_EQ(parameter(QStringLiteral("AP_PRM_RESULT"))->selectedValue(), QStringLiteral("Done"));
        ASSERT_TRUE(harness->triggerAlertAction(QStringLiteral("OK")));
        harness->flush();
    }
}

TEST_F(ActionSubmitTest, Location_NobodyAskedYet_SubmitAsksAndFollowsTheAnswer)
{
    const QString noAccess = QStringLiteral("Zenlark does not have access to your location.\nYou can enable access in Privacy Settings.");
    for (const bool allow : {false, true}) {
        SCOPED_TRACE(allow ? "allowed" : "not allowed");
        showFilled();
        ASSERT_TRUE(platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Location,
                                                                       platform::privacy::AuthorizationStatus::NotDetermined));
        int questions = 0;
        platform::privacy::Privacy::setPrompt([&](platform::privacy::Resource resource, platform::privacy::Privacy::Answer answer) {
            EXPECT_EQ(resource, platform::privacy::Resource::Location);
            ++questions;
            answer(allow);
        });
        form->submitButtonPressed();
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return questions > 0; }));
        harness->flush();
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(ZLLocationHandler::hasPerrmition(), allow);
        if (allow) {
            EXPECT_NE(harness->alertMessage(), noAccess) << "the submit went on";
            EXPECT_FALSE(form->isSubmitEnabled());
        } else {
            EXPECT_EQ(harness->alertMessage(), noAccess);
            EXPECT_TRUE(form->isSubmitEnabled());
            ASSERT_TRUE(harness->triggerAlertAction(QStringLiteral("OK")));
        }
        platform::privacy::Privacy::setPrompt({});
        ServerManager::defaultManager().cancelAllTasks();
        harness->flush();
    }
}

TEST_F(ActionSubmitTest, MissingToken_SignInComesBeforeTheLocationCheck_AndTheSequenceGoesOnAfterIt)
{
    struct Case
    {
        const char *name;
        int status;
        const char *message;
    };
    // After a sign-in the location check still holds; a failed or cancelled one ends as
    // "Authentication failed.".
    const Case cases[] = {
            {"signed in", 1, "Zenlark does not have access to your location.\nYou can enable access in Privacy Settings."},
            {"refused", 2, "Authentication failed."},
            {"cancelled", 3, "Authentication failed."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<ZLAction> action = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
        if (action->template_()->tab()->report()->externalCredentialsCount() == 0)
            requireSalesforce(action);
        showFilled();
        ASSERT_TRUE(form->needsExternalCredentials());
        ZLLocationHandler::setPermissionForTesting(false);
        std::function<void(int)> answer;
        int prompts = 0;
        ActionViewController::setSalesforceForTesting(
            [&](ActionViewController &, std::function<void(int)> done) {
                ++prompts;
                answer = std::move(done);
            },
            {});
        form->submitButtonPressed();
        form->submitButtonPressed();
        harness->flush();
        EXPECT_EQ(prompts, 1) << "a second tap sends nothing more";
        EXPECT_EQ(harness->currentAlert(), nullptr) << "no location alert before the sign-in";
        ASSERT_TRUE(answer);
        answer(c.status);
        answer(c.status);
        harness->flush();
        EXPECT_EQ(harness->alertMessage(), QString::fromUtf8(c.message));
        EXPECT_TRUE(form->isSubmitEnabled());
        harness->triggerAlertAction(QStringLiteral("OK"));
        harness->flush();
    }
}

// Without a stored token Submit shows the Salesforce sign-in over the whole form: it starts
// transparent, fades in over 0.3 s and follows the form's size.
TEST_F(ActionSubmitTest, MissingToken_SignInFadesInOverTheWholeForm_AndFollowsItsSize)
{
    const Ref<ZLAction> action = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    if (action->template_()->tab()->report()->externalCredentialsCount() == 0)
        requireSalesforce(action);
    showFilled();
    ASSERT_TRUE(form->needsExternalCredentials());
    tests::SignInStandIn signIn;
    form->setSignInPopUpMaker(signIn.maker());
    QPointer<QWidget> &popUp = signIn.popUp;
    std::function<void(int)> &answer = signIn.answer;
    kit::AnimationClock &clock = kit::AnimationClock::shared();
    const kit::AnimationClock::Mode mode = clock.mode();
    clock.setMode(kit::AnimationClock::Mode::Stepped);
    form->submitButtonPressed();
    ASSERT_TRUE(popUp) << "the sign-in is shown";
    QWidget *shownOver = navigation->view();
    tests::expectFadesInOver(*harness, popUp, shownOver);
    clock.setMode(mode);
    shownOver->resize(shownOver->width() - 40, shownOver->height() - 30);
    EXPECT_EQ(popUp->geometry(), shownOver->rect()) << "it follows the form's size";
    ASSERT_TRUE(answer);
    delete popUp.data();
    answer(3);
    harness->flush();
    EXPECT_EQ(harness->alertMessage(), QStringLiteral("Authentication failed."));
    harness->triggerAlertAction(QStringLiteral("OK"));
    harness->flush();
}

TEST_F(ActionSubmitTest, TokenRenewal_EachStatusEndsOnce)
{
    showFilled();
    struct Case
    {
        const char *name;
        int status;
        int signIn; // the answer of the sign-in page; 0 when it must not open
        bool renewed;
        const char *alert;
    };
    const Case cases[] = {
            {"renewed", 1, 0, true, nullptr},
            {"expired, signed in again", 2, 1, true, nullptr},
            {"expired, sign-in cancelled", 2, 3, false, ""},
            {"failing", 3, 0, false, "Connection error\nPlease try again"},
            {"unknown status", 9, 0, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int prompts = 0;
        ActionViewController::setSalesforceForTesting(
            [&](ActionViewController &, std::function<void(int)> done) {
                ++prompts;
                done(c.signIn);
            },
            [&](std::function<void(int, const QString &)> done) {
                done(c.status, c.status == 3 ? QStringLiteral("Connection error\nPlease try again") : QString());
            });
        std::vector<bool> answers;
        form->refreshSFToken([&answers](bool renewed) { answers.push_back(renewed); });
        harness->flush();
        EXPECT_EQ(answers, std::vector<bool>{c.renewed});
        EXPECT_EQ(prompts, c.signIn ? 1 : 0);
        if (c.alert) {
            EXPECT_EQ(harness->alertMessage(), QString::fromUtf8(c.alert));
            harness->triggerAlertAction(QStringLiteral("OK"));
            harness->flush();
        } else {
            EXPECT_EQ(harness->currentAlert(), nullptr);
        }
    }
}

TEST_F(ActionSubmitTest, Defaults_TheListSelectsItsDefault_AndACycleOfSourcesEnds)
{
    show(sampleAction(QStringLiteral("A_PRM_LOG_VISIT")), kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> site = parameter(QStringLiteral("AP_PRM_SITE"));
    const Ref<ZLActionParameter> contact = parameter(QStringLiteral("AP_PRM_CONTACT"));
    ASSERT_TRUE(site && contact);
    auto *collection = dynamic_cast<ZLActionDynamicCollectionParameter *>(site.get());
    ASSERT_TRUE(collection && collection->source());
    // The publisher's mistake: the site follows the contact, which follows the site.
    collection->source()->setSourceType(QStringLiteral("Parameter"));
    collection->source()->setSourceID(QStringLiteral("AP_PRM_CONTACT"));
    form->fillParametersforSourceParameter(site);
    form->fillParametersforSourceParameter(contact);
    EXPECT_FALSE(site->isEnabled()) << "a source without value leaves the collection closed";
    EXPECT_FALSE(contact->isWaiting()) << "the contact has an unfilled source: nothing is asked";
}

TEST_F(ActionSubmitTest, ParameterizedList_AReplyOfARequestMadeVoidByASourceChange_ChangesNothing)
{
    show(sampleAction(QStringLiteral("A_PRM_LOG_VISIT")), kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> site = parameter(QStringLiteral("AP_PRM_SITE"));
    const Ref<ZLActionParameter> contact = parameter(QStringLiteral("AP_PRM_CONTACT"));
    ASSERT_TRUE(site && contact);
    platform::log::Capture quiet;
    // Without a publisher the request fails: left alone, its reply marks the list.
    form->requestDataItemForParameterizedParameter(contact);
    EXPECT_TRUE(contact->isWaiting());
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !contact->isWaiting(); }, 20000));
    EXPECT_TRUE(contact->isError());
    harness->flush();
    if (harness->currentAlert()) {
        harness->triggerAlertAction(QStringLiteral("OK"));
        harness->flush();
    }
    // Asked again, then its source changes while the request runs: the reply is void.
    form->requestDataItemForParameterizedParameter(contact);
    EXPECT_TRUE(contact->isWaiting());
    form->fillParametersforSourceParameter(site);
    EXPECT_FALSE(contact->isWaiting());
    EXPECT_FALSE(contact->isEnabled());
    platform::dispatch::runMainFor(500);
    harness->flush();
    EXPECT_FALSE(contact->isError()) << "the old reply marks nothing";
    EXPECT_EQ(harness->currentAlert(), nullptr) << harness->alertMessage().toStdString();
}

// --- The row actions menu ---

class RecordingDetail : public ZLDetailedDelegate, public kit::PopoverPresentationControllerDelegate
{
public:
    std::optional<kit::ModalPresentationStyle> adaptivePresentationStyle(kit::PresentationController *,
                                                                         const kit::TraitCollection &) override
    {
        return kit::ModalPresentationStyle::None;
    }
    std::vector<QString> calls;
    bool answers(Operation) const override { return true; }
    void actionsRightMenuDidSelectAction(const Ref<ZLAction> &action) override { calls.push_back(action->name()); }
    void screenCaptureButtonAction() override { calls.push_back(QStringLiteral("Export")); }
};

TEST_F(ActionFormTest, RowMenu_PlaceholdersFilled_SizeFromTheCount_ChoicesAfterClosing)
{
    const QList<Ref<ZLAction>> all = sampleActions();
    ASSERT_GE(all.size(), 2);
    const Ref<ZLDIRow> row = main()->insert<ZLDIRow>();
    struct NameCase
    {
        const char *name;
        const char *shown;
    };
    const NameCase names[] = {
            {"Call [NOPE]", "Call "},
            {"Close] [x", "Close] [x"},
    };
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        SCOPED_TRACE(profile.name.toStdString());
        auto presenter = std::make_shared<kit::ViewController>();
        harness = std::make_unique<kit::test::Harness>(profile);
        harness->setRootViewController(presenter);
        auto detail = std::make_shared<RecordingDetail>();
        auto menu = std::make_shared<ActionsRightMenuViewController>();
        menu->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
        if (kit::PopoverPresentationController *popover = menu->popoverPresentationController()) {
            popover->setSourceView(presenter->view());
            popover->setPopoverDelegate(static_cast<kit::PopoverPresentationControllerDelegate *>(detail.get()));
        }
        menu->setDetailedDelegate(detail.get());
        menu->setRow(row);
        QList<Ref<ZLAction>> three{all[0], all[1], all[0]};
        menu->reloadWithActions(three);
        presenter->present(menu, false);
        harness->flush();
        // The header and the four 50-point rows, "Export" whole at the bottom.
        EXPECT_EQ(menu->preferredContentSize(), QSize(300, 235));
        kit::TableView *table = menu->actionsTableView();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->numberOfRowsInSection(0), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(menu->heightForRowAtIndexPath(table, {0, i}), 50);
        EXPECT_EQ(menu->heightForHeaderInSection(table, 0), 35);
        // The header and the rows, in the table's content, end where the popover's content does.
        const QRect exportRow = table->rectForRowAtIndexPath({0, 3});
        EXPECT_LE(exportRow.bottom(), menu->preferredContentSize().height() - 1) << "the last row is cut";
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("row-actions-menu-%1").arg(profile.name)));
        const QString firstName = all[0]->name();
        for (const NameCase &c : names) {
            all[0]->setName(QString::fromUtf8(c.name));
            EXPECT_EQ(menu->titleForActionAt(0), QString::fromUtf8(c.shown));
        }
        all[0]->setName(firstName);
        menu->didSelectRowAtIndexPath(table, {0, 3});
        EXPECT_TRUE(detail->calls.empty()) << "the choice waits for the menu to close";
        harness->flush();
        EXPECT_EQ(detail->calls, std::vector<QString>{QStringLiteral("Export")});
        EXPECT_EQ(harness->topViewController(), presenter.get());
        presenter->present(menu, false);
        harness->flush();
        menu->didSelectRowAtIndexPath(table, {0, 1});
        harness->flush();
        EXPECT_EQ(detail->calls.back(), all[1]->name());
    }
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
