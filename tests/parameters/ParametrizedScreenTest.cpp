// The parameter screen over the sample report "Site visits": its sections and row heights, the
// defaults and carried-over values, the checks of submit, the submit button while lists load and
// the values it leaves behind when it goes; grabs at the tablet and the phone.

#include "tests/import/ParameterImportSupport.h"
#include "tests/support/TestEnvironment.h"

#include "parameters/DataCellModel.h"
#include "parameters/ParametersRegistration.h"
#include "parameters/ParametrizedScreenViewController.h"
#include "parameters/ZLDataListTableViewCell.h"

#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLLocationHandler.h"
#include "server/ServerManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/AnimationClock.h"
#include "platform/location/LocationManager.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TableView.h"
#include "platform/kit/test/Harness.h"

namespace paramscreen {
namespace {

using importtest::SampleParametersTest;
using platform::store::Ref;

struct Profile
{
    const char *name;
    kit::DeviceProfile profile;
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class ParametrizedScreenTest : public SampleParametersTest, public ::testing::WithParamInterface<Profile>
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerParameterScreen();
    }

    ParametrizedScreenTest() : harness(GetParam().profile) {}

    void TearDown() override
    {
        harness.setRootViewController(nullptr);
        screen.reset();
        harness.flush();
        SampleParametersTest::TearDown();
    }

    // The screen as the opening flow shows it, over the imported sample report.
    void open(bool clear = true, const QVariantMap &prefilled = {}, const std::function<void()> &beforeShowing = {})
    {
        importSampleCatalogue();
        ASSERT_TRUE(importSampleParameters().flag);
        if (beforeShowing)
            beforeShowing();
        screen = ParametrizedScreenViewController::createFromStoryboard();
        ASSERT_TRUE(screen);
        screen->setReportID(kReportID);
        screen->setClearParametersValues(clear);
        screen->setPreFilledParameters(prefilled);
        harness.setRootViewController(std::make_shared<kit::NavigationController>(screen));
        harness.flush();
    }

    Ref<ZLReportParameter> parameter(const char *id) const
    {
        return sampleReport() ? sampleReport()->parameterWithID(QLatin1String(id)) : Ref<ZLReportParameter>();
    }

    int sectionOf(const char *id) const
    {
        for (int i = 0; i < screen->parameters().size(); ++i)
            if (screen->parameters()[i]->parameterID() == QLatin1String(id))
                return i;
        return -1;
    }

    kit::test::Harness harness;
    kit::Ref<ParametrizedScreenViewController> screen;
};

TEST_P(ParametrizedScreenTest, Opening_ShowsOneSectionPerVisibleParameter_TitledByTheReport)
{
    open();
    EXPECT_EQ(screen->title(), sampleReport()->name());
    // Login, GPS location and the device time have no section.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 14);
    EXPECT_EQ(screen->parameters().size(), 14);
    EXPECT_FALSE(screen->isFirstLoad());
    EXPECT_FALSE(screen->dataCellModelForIndex(14));
    EXPECT_TRUE(screen->dataCellModelForIndex(0));
}

TEST_P(ParametrizedScreenTest, RowHeights_PopupRowSeventy_ImageRowsHundredEighteen_InlineDateExpandsToTwoEighty)
{
    open();
    kit::TableView *table = screen->tableView();
    EXPECT_EQ(screen->heightForRowAtIndexPath(table, {sectionOf("P_PRM_REGION"), 0}), 70);
    EXPECT_EQ(screen->heightForRowAtIndexPath(table, {sectionOf("P_PRM_SIGNATURE"), 0}), 118);
    EXPECT_EQ(screen->heightForRowAtIndexPath(table, {sectionOf("P_PRM_PHOTOS"), 0}), 118);
    const int until = sectionOf("P_PRM_UNTIL");
    ASSERT_GE(until, 0);
    EXPECT_EQ(screen->heightForRowAtIndexPath(table, {until, 0}), 70);
    screen->didSelectRowAtIndexPath(table, {until, 0});
    EXPECT_EQ(screen->heightForRowAtIndexPath(table, {until, 0}), 280);
    screen->didSelectRowAtIndexPath(table, {until, 0});
    EXPECT_EQ(screen->heightForRowAtIndexPath(table, {until, 0}), 70);
    // Headers only over signatures, photos and inline lists.
    EXPECT_DOUBLE_EQ(screen->heightForHeaderInSection(table, sectionOf("P_PRM_SIGNATURE")), 50.0);
    EXPECT_DOUBLE_EQ(screen->heightForHeaderInSection(table, sectionOf("P_PRM_REGION")), 0.01);
    EXPECT_DOUBLE_EQ(screen->heightForFooterInSection(table, 0), 0.01);
}

TEST_P(ParametrizedScreenTest, Defaults_RegionNorth_SiteNarrowedToTheRegion_DateFromItsStoredForm)
{
    open();
    EXPECT_EQ(parameter("P_PRM_REGION")->selectedValue(), "North");
    // The date-and-time default in the full form is shown in its display form.
    EXPECT_EQ(parameter("P_PRM_FROM")->selectedValue(), "Dec-01-2026 00:00");
    EXPECT_TRUE(parameter("P_PRM_SITE")->isEnabled());
    // Contact is searched for: with its source filled and no search text yet it is open to the
    // search picker, and nothing is asked of the server.
    EXPECT_EQ(screen->listGeneration(QStringLiteral("P_PRM_CONTACT")), 0u);
    EXPECT_TRUE(parameter("P_PRM_CONTACT")->isEnabled());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_site_visits_top_%1").arg(QLatin1String(GetParam().name))));
}

TEST_P(ParametrizedScreenTest, ClearParametersValuesNo_KeepsWhatTheParametersHold)
{
    importSampleCatalogue();
    ASSERT_TRUE(importSampleParameters().flag);
    parameter("P_PRM_KEYWORD")->setSelectedValue(QStringLiteral("pump"));
    parameter("P_PRM_REGION")->setSelectedValue(QStringLiteral(""));
    screen = ParametrizedScreenViewController::createFromStoryboard();
    screen->setReportID(kReportID);
    screen->setClearParametersValues(false);
    harness.setRootViewController(std::make_shared<kit::NavigationController>(screen));
    harness.flush();
    EXPECT_EQ(parameter("P_PRM_KEYWORD")->selectedValue(), "pump");
    EXPECT_TRUE(parameter("P_PRM_REGION")->selectedValue().isEmpty());
    screen->cancelButtonPressed();
    harness.flush();
    EXPECT_EQ(parameter("P_PRM_KEYWORD")->selectedValue(), "pump");
}

// The report has a hidden GPS location parameter: without access, or without a fix, nothing is
// sent and the alert says which.
TEST_P(ParametrizedScreenTest, Submit_ReportNeedsLocation_AlertsMissingAccessOrFix)
{
    open();
    platform::location::LocationManager::shared().setSource(platform::location::LocationManager::Source::None);
    const struct
    {
        int status;
        std::optional<ZLLocation> fix;
        QString message;
    } cases[] = {
        {2, ZLLocation{47.6, -122.3}, ParametrizedScreenViewController::NoLocationAccess},
        {4, std::nullopt, ParametrizedScreenViewController::NoLocation},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(platform::location::LocationManager::setAuthorizationStatus(c.status));
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(c.fix);
        screen->submitButtonPressed();
        harness.flush();
        EXPECT_TRUE(harness.alertTitle().isEmpty());
        EXPECT_EQ(harness.alertMessage(), c.message) << c.status;
        ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
        harness.flush();
    }
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
}

TEST_P(ParametrizedScreenTest, Submit_MandatoryMissing_AlertsNamesEachLine_OKMarksTheRows)
{
    open();
    platform::location::LocationManager::shared().setSource(platform::location::LocationManager::Source::None);
    ASSERT_TRUE(platform::location::LocationManager::setAuthorizationStatus(4));
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(ZLLocation{47.6, -122.3});
    const Ref<ZLReportParameter> site = parameter("P_PRM_SITE");
    screen->clearSelectedValuesForParameter(site);
    screen->clearSelectedValuesForParameter(parameter("P_PRM_REGION"));
    EXPECT_EQ(screen->mandatoryMissingText(), "\nRegion is required.\nSite is required.");
    EXPECT_EQ(screen->mandatoryMissingIndexes(), (QList<int>{sectionOf("P_PRM_REGION"), sectionOf("P_PRM_SITE")}));
    screen->submitButtonPressed();
    harness.flush();
    EXPECT_EQ(harness.alertTitle(), ParametrizedScreenViewController::MandatoryTitle);
    EXPECT_EQ(harness.alertMessage(), "\nRegion is required.\nSite is required.");
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    harness.flush();
    EXPECT_TRUE(screen->dataCellModelForIndex(unsigned(sectionOf("P_PRM_SITE")))->demandRequired());
    EXPECT_TRUE(screen->dataCellModelForIndex(unsigned(sectionOf("P_PRM_REGION")))->demandRequired());
    EXPECT_FALSE(screen->dataCellModelForIndex(unsigned(sectionOf("P_PRM_KEYWORD")))->demandRequired());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_site_visits_marked_%1").arg(QLatin1String(GetParam().name))));
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
}

TEST_P(ParametrizedScreenTest, AtLeastOne_NoneFilled_No_AnyFilled_Yes)
{
    open();
    for (const Ref<ZLReportParameter> &each : screen->parameters())
        screen->clearSelectedValuesForParameter(each);
    EXPECT_FALSE(screen->missingAtLeasteOne());
    parameter("P_PRM_KEYWORD")->setSelectedValue(QStringLiteral("pump"));
    EXPECT_TRUE(screen->missingAtLeasteOne());
}

TEST_P(ParametrizedScreenTest, ListActivity_DisablesSubmitWhileActive_IgnoresNonNumbers)
{
    open();
    kit::Ref<kit::BarButtonItem> submit = screen->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(submit);
    struct Case
    {
        QVariantMap userInfo;
        bool enabledAfter;
    };
    const Case cases[] = {
        {{{ServerManager::kServerManagerParametersActive, true}}, false},
        {{{ServerManager::kServerManagerParametersActive, QStringLiteral("no")}}, false},
        {{}, false},
        {{{ServerManager::kServerManagerParametersActive, false}}, true},
        {{{ServerManager::kServerManagerParametersActive, 1}}, false},
        {{{ServerManager::kServerManagerParametersActive, 0}}, true},
    };
    for (const Case &c : cases) {
        screen->updateOperations(c.userInfo);
        EXPECT_EQ(submit->isEnabled(), c.enabledAfter) << c.userInfo.size();
    }
}

// A date and time carried over keeps its time: written in the parameter's own display format,
// its request label is the value given, so a screen prefilled in full submits itself.
TEST_P(ParametrizedScreenTest, PrefilledDateAndTime_KeepsItsTime_RequestLabelEqualsTheGivenValue)
{
    open();
    const Ref<ZLReportParameter> from = parameter("P_PRM_FROM");
    screen->fillValue(QStringLiteral("Jan-05-2017 13:45:00"), from);
    EXPECT_EQ(from->selectedValue(), "Jan-05-2017 13:45");
    EXPECT_EQ(from->parameterValuesAndIds().value(QStringLiteral("ValueLabel")).toString(), "Jan-05-2017 13:45:00");
    const Ref<ZLReportParameter> until = parameter("P_PRM_UNTIL");
    screen->fillValue(QStringLiteral("Jan-05-2017 13:45:00"), until);
    EXPECT_EQ(until->selectedValue(), "Jan-05-2017");
    // Text that does not read in the full form changes nothing.
    screen->fillValue(QStringLiteral("tomorrow"), until);
    EXPECT_EQ(until->selectedValue(), "Jan-05-2017");
}

TEST_P(ParametrizedScreenTest, PrefilledList_UnknownMemberKeepsTheSelection_KnownOneReplacesIt)
{
    open(true, {{QStringLiteral("P_PRM_REGION"), QVariantMap{{QStringLiteral("value"), QStringLiteral("Atlantis")}}}});
    EXPECT_EQ(parameter("P_PRM_REGION")->selectedValue(), "North");
    EXPECT_TRUE(parameter("P_PRM_REGION")->isEnabled());
    screen->fillValue(QStringLiteral("South"), parameter("P_PRM_REGION"));
    EXPECT_EQ(parameter("P_PRM_REGION")->selectedValue(), "South");
}

// Cleared on teardown only when the screen did not submit: a screen that submitted leaves the
// values its report was opened with, for "Edit Parameters".
TEST_P(ParametrizedScreenTest, Teardown_NotSubmitted_ClearsTheValues)
{
    open();
    EXPECT_EQ(parameter("P_PRM_REGION")->selectedValue(), "North");
    EXPECT_FALSE(screen->didSubmit());
    harness.setRootViewController(nullptr);
    screen.reset();
    harness.flush();
    EXPECT_TRUE(parameter("P_PRM_REGION")->selectedValue().isEmpty());
}

TEST_P(ParametrizedScreenTest, Cancel_ClearParametersValuesYes_ClearsEveryParameter_AndCloses)
{
    open();
    EXPECT_EQ(parameter("P_PRM_REGION")->selectedValue(), "North");
    screen->cancelButtonPressed();
    harness.flush();
    EXPECT_TRUE(parameter("P_PRM_REGION")->selectedValue().isEmpty());
    EXPECT_TRUE(parameter("P_PRM_SITE")->selectedValue().isEmpty());
    EXPECT_TRUE(parameter("P_PRM_FROM")->selectedValue().isEmpty());
}

TEST_P(ParametrizedScreenTest, UnknownReport_NoSections)
{
    importSampleCatalogue();
    screen = ParametrizedScreenViewController::createFromStoryboard();
    screen->setReportID(QStringLiteral("NO_SUCH_REPORT"));
    screen->setClearParametersValues(true);
    harness.setRootViewController(std::make_shared<kit::NavigationController>(screen));
    harness.flush();
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    EXPECT_FALSE(harness.currentAlert());
}


} // namespace
} // namespace paramscreen

namespace paramscreen {
namespace {

// Server data that names a collection as its own source must not refresh it without end: each
// dependent is refreshed once per change.
TEST_P(ParametrizedScreenTest, SourceCycle_RefreshesEachDependentOnce_AndEnds)
{
    open();
    const auto site = platform::store::ref_cast<ZLReportDynamicCollectionParameter>(parameter("P_PRM_SITE"));
    ASSERT_TRUE(site && site->source());
    site->source()->setSourceID(QStringLiteral("P_PRM_SITE"));
    screen->fillParametersforSourceParameter(parameter("P_PRM_SITE"));
    screen->fillParametersforSourceParameter(parameter("P_PRM_REGION"));
    harness.flush();
    EXPECT_EQ(screen->tableView()->numberOfSections(), 14);
}

TEST_P(ParametrizedScreenTest, InlineListValueRow_LooksFollowTheFlag_ReuseStartsUnselected)
{
    open();
    auto *cell = kit::Nib::loadFirst<ZLDataListTableViewCell>(ZLDataListTableViewCell::NibName);
    ASSERT_TRUE(cell);
    std::unique_ptr<ZLDataListTableViewCell> owned(cell);
    EXPECT_FALSE(cell->showsSelection());
    cell->showSelectedAnimated(false);
    EXPECT_TRUE(cell->showsSelection());
    // During the fade the flag still holds the earlier look.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    cell->showUnselectedAnimated(true);
    EXPECT_TRUE(cell->showsSelection());
    harness.advance(ZLDataListTableViewCell::FadeMilliseconds / 2000.0);
    EXPECT_TRUE(cell->showsSelection());
    harness.advance(ZLDataListTableViewCell::FadeMilliseconds / 1000.0);
    EXPECT_FALSE(cell->showsSelection()) << "once the fade has ended";
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    cell->valueLabel()->setText(QStringLiteral("North"));
    cell->showSelectedAnimated(false);
    cell->prepareForReuse();
    EXPECT_TRUE(cell->valueLabel()->text().isEmpty());
    EXPECT_FALSE(cell->showsSelection());
    // Reuse followed at once by the selected look ends selected.
    cell->showSelectedAnimated(false);
    EXPECT_TRUE(cell->showsSelection());
}

} // namespace
} // namespace paramscreen

namespace paramscreen {
namespace {

// Region edited in place: one value row per member under a header, 50 points each; a tap moves
// the single selection, a tap on the chosen value clears it, and Site follows each change.
TEST_P(ParametrizedScreenTest, InlineList_TapsMoveAndClearTheSelection_DependentsFollow)
{
    open(true, {}, [this] { parameter("P_PRM_REGION")->setInputType(0); });
    kit::TableView *table = screen->tableView();
    const int region = sectionOf("P_PRM_REGION");
    ASSERT_GE(region, 0);
    const int members = screen->tableView()->numberOfRowsInSection(region);
    ASSERT_GE(members, 2);
    EXPECT_EQ(screen->heightForRowAtIndexPath(table, {region, 0}), 50);
    EXPECT_DOUBLE_EQ(screen->heightForHeaderInSection(table, region), 50.0);
    EXPECT_EQ(parameter("P_PRM_REGION")->selectedValue(), "North");
    const QString northSite = parameter("P_PRM_SITE")->selectedValue();
    EXPECT_FALSE(northSite.isEmpty());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_inline_region_%1").arg(QLatin1String(GetParam().name))));

    screen->didSelectRowAtIndexPath(table, {region, 1});
    platform::dispatch::runMainUntil([&] {
        harness.flush();
        return parameter("P_PRM_REGION")->selectedValue() == "South" && parameter("P_PRM_SITE")->selectedValue() != northSite;
    }, 20000);
    EXPECT_EQ(parameter("P_PRM_REGION")->selectedValue(), "South");
    EXPECT_EQ(screen->dataCellModelForIndex(unsigned(region))->selectedParameterIndexes(), (QList<qint64>{1}));
    EXPECT_NE(parameter("P_PRM_SITE")->selectedValue(), northSite);

    screen->didSelectRowAtIndexPath(table, {region, 1});
    platform::dispatch::runMainUntil([&] {
        harness.flush();
        return parameter("P_PRM_REGION")->selectedValue().isEmpty() && !parameter("P_PRM_SITE")->isEnabled();
    }, 20000);
    EXPECT_TRUE(parameter("P_PRM_REGION")->selectedValue().isEmpty());
    EXPECT_TRUE(parameter("P_PRM_SITE")->selectedValue().isEmpty());
    EXPECT_FALSE(parameter("P_PRM_SITE")->isEnabled());
    // A disabled row takes no tap.
    const int site = sectionOf("P_PRM_SITE");
    screen->didSelectRowAtIndexPath(table, {site, 0});
    EXPECT_FALSE(harness.currentAlert());
}

// A tapped value row cross-fades its mark and its text into the new look over 0.3 s, as does
// the row that loses the single selection; the flag follows once both fades have ended.
TEST_P(ParametrizedScreenTest, InlineList_TappedRowsCrossFadeMarkAndText_FlagFollowsAtTheEnd)
{
    open(true, {}, [this] { parameter("P_PRM_REGION")->setInputType(0); });
    kit::TableView *table = screen->tableView();
    const int region = sectionOf("P_PRM_REGION");
    ASSERT_GE(region, 0);
    auto *north = dynamic_cast<ZLDataListTableViewCell *>(table->cellForRowAtIndexPath({region, 0}));
    auto *south = dynamic_cast<ZLDataListTableViewCell *>(table->cellForRowAtIndexPath({region, 1}));
    ASSERT_TRUE(north && south);
    ASSERT_TRUE(north->showsSelection());
    ASSERT_TRUE(south->isVisible() && south->checkMarkImageView() && south->valueLabel());
    const auto fading = [](QWidget *view) { return view->findChild<QWidget *>(QStringLiteral("kit.dissolve")) != nullptr; };
    SkinColors &colors = SkinManager::defaultManager().colors();

    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    screen->didSelectRowAtIndexPath(table, {region, 1});
    for (ZLDataListTableViewCell *cell : {north, south}) {
        EXPECT_TRUE(fading(cell->checkMarkImageView()));
        EXPECT_TRUE(fading(cell->valueLabel()));
    }
    // The new looks stand under the fades; the flags still tell the earlier ones.
    EXPECT_EQ(south->valueLabel()->palette().color(QPalette::WindowText), colors.cellSelectedValueColor());
    EXPECT_EQ(north->valueLabel()->palette().color(QPalette::WindowText), colors.cellGeneralTextColor());
    EXPECT_FALSE(south->showsSelection());
    EXPECT_TRUE(north->showsSelection());
    harness.advance(ZLDataListTableViewCell::FadeMilliseconds / 2000.0);
    EXPECT_TRUE(fading(south->checkMarkImageView()));
    EXPECT_FALSE(south->showsSelection());
    // A fading row still takes a tap: it reaches the list, whose dependents follow once more.
    parameter("P_PRM_SITE")->setSelectedValue(QStringLiteral("typed over"));
    ASSERT_TRUE(harness.tap(south));
    platform::dispatch::runMainUntil([&] { return parameter("P_PRM_SITE")->selectedValue() != "typed over"; }, 5000);
    EXPECT_NE(parameter("P_PRM_SITE")->selectedValue(), "typed over");
    EXPECT_EQ(parameter("P_PRM_REGION")->selectedValue(), "South");
    harness.advance(ZLDataListTableViewCell::FadeMilliseconds / 1000.0);
    harness.flush();
    for (ZLDataListTableViewCell *cell : {north, south}) {
        EXPECT_FALSE(fading(cell->checkMarkImageView()));
        EXPECT_FALSE(fading(cell->valueLabel()));
    }
    EXPECT_TRUE(south->showsSelection());
    EXPECT_FALSE(north->showsSelection());
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
}

} // namespace
} // namespace paramscreen

namespace paramscreen {
namespace {

// Contact's list is asked for again and then its source, Site, loses its value while the list
// runs: the running request is cancelled, no earlier answer lands afterwards, and the list ends
// disabled and empty without an alert or a failed state.
TEST_P(ParametrizedScreenTest, ListRequest_AskedAgainThenSourceCleared_OlderAnswersDropped_CancelQuiet)
{
    open();
    const auto contact = platform::store::ref_cast<ZLReportParameterizedParameter>(parameter("P_PRM_CONTACT"));
    ASSERT_TRUE(contact);
    const quint64 before = screen->listGeneration(contact->parameterID());
    screen->requestDataItemForParameterizedParameter(contact);
    EXPECT_EQ(screen->listGeneration(contact->parameterID()), before + 1);
    EXPECT_TRUE(contact->isWaiting());
    EXPECT_FALSE(contact->isEnabled());
    // No turn of the event loop until the source is cleared: the request is still running then.
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_site_visits_list_loading_%1").arg(QLatin1String(GetParam().name))));
    const Ref<ZLReportParameter> site = parameter("P_PRM_SITE");
    screen->clearSelectedValuesForParameter(site);
    screen->fillParametersforSourceParameter(site);
    EXPECT_TRUE(platform::dispatch::runMainUntil(
        [&] { return screen->listGeneration(contact->parameterID()) > before + 1 && !contact->isWaiting(); }, 20000));
    // Whatever the cancelled request still gives lands by now, and must change nothing.
    platform::dispatch::runMainFor(500);
    harness.flush();
    EXPECT_GT(screen->listGeneration(contact->parameterID()), before + 1);
    EXPECT_FALSE(contact->isWaiting());
    EXPECT_FALSE(contact->isError());
    EXPECT_FALSE(contact->isEnabled());
    EXPECT_TRUE(contact->selectedValue().isEmpty());
    EXPECT_FALSE(contact->parameterizedDataItem());
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
}

} // namespace
} // namespace paramscreen

namespace paramscreen {
namespace {
INSTANTIATE_TEST_SUITE_P(Profiles, ParametrizedScreenTest,
                         ::testing::Values(Profile{"tablet", kit::DeviceProfile::tablet()}, Profile{"phone", kit::DeviceProfile::phone()}),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
} // namespace paramscreen
