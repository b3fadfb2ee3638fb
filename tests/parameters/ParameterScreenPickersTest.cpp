// The parameter screen's pickers over the sample report "Site visits": what each row's tap
// opens, and every kind of result landing in its parameter with its dependants refreshed.

#include "tests/import/ParameterImportSupport.h"
#include "tests/support/SignInPopUps.h"
#include "tests/support/TestEnvironment.h"

#include "parameters/DataCellModel.h"
#include "parameters/ParametersRegistration.h"
#include "parameters/ParametrizedScreenViewController.h"
#include "pickers/CollectionPickerViewController.h"
#include "pickers/PickerTableHeaderView.h"
#include "pickers/QRPickerViewController.h"
#include "pickers/SearchPickerViewController.h"
#include "pickers/SignatureViewController.h"
#include "pickers/TablePickerViewController.h"
#include "pickers/TextPickerViewController.h"
#include "pickers/ZLTypedValueRules.h"
#include "pickers/ZLParametersHelper.h"
#include "ui/ZLModalViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLPhoto.h"
#include "pickers/GalleryImagePickerViewController.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/SkinFonts.h"

#include "tests/support/PastTimers.h"

#include "platform/camera/CaptureDevice.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/View.h"
#include "platform/kit/SignatureView.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TextView.h"
#include "platform/kit/TableView.h"
#include "platform/kit/test/Harness.h"
#include "platform/privacy/Privacy.h"
#include "platform/store/Predicate.h"
#include "tools/camera-samples/AssetTagFrames.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace paramscreenpickers {
namespace {

using importtest::SampleParametersTest;
using platform::store::Ref;

// One device the whole suite runs on. The name ends up in test names and in the file names of
// saved pictures, so it has to be unique and made of letters, digits or underscores.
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

class ParameterScreenPickersTest : public SampleParametersTest, public ::testing::WithParamInterface<Profile>
{
protected:
    // Runs once for the suite, so the fonts and the screen are registered before the first test
    // creates the screen from its storyboard.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerParameterScreen();
    }

    void SetUp() override
    {
        SampleParametersTest::SetUp();
        // The camera: frames the test pushes, access granted.
        platform::camera::DeviceConfiguration camera;
        // Pictures come only from frames a test pushes, so the scanning test does not depend on a
        // real camera.
        camera.source = platform::camera::DeviceConfiguration::Source::Pushed;
        platform::camera::setDeviceConfiguration(camera);
        (void)platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Camera,
                                                                 platform::privacy::AuthorizationStatus::Authorized);
    }

    // The harness takes its device when it is constructed, before SetUp runs, so every view is
    // laid out for that device from the start.
    ParameterScreenPickersTest() : harness(GetParam().profile) {}

    bool tablet() const { return GetParam().profile.idiom == kit::UserInterfaceIdiom::Pad; }

    // Takes things down from the outside in: the harness lets go of the root controller, the
    // fixture drops its own reference, and the flush runs what is still queued. The base fixture
    // comes last, so that queued work does not meet a store already torn down. Camera and
    // permission are process-wide and go back to their initial values.
    void TearDown() override
    {
        harness.setRootViewController(nullptr);
        screen.reset();
        harness.flush();
        platform::camera::setDeviceConfiguration({});
        (void)platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Camera,
                                                                 platform::privacy::AuthorizationStatus::NotDetermined);
        SampleParametersTest::TearDown();
    }

    // Brings up the screen in the order it needs: catalogue, then parameters, then the controller.
    // Most tests start here and can assume afterwards that the screen is displayed and its rows
    // are loaded.
    void open(bool sampleParameters = true)
    {
        importSampleCatalogue();
        if (sampleParameters) {
            ASSERT_TRUE(importSampleParameters().flag);
        }
        screen = ParametrizedScreenViewController::createFromStoryboard();
        ASSERT_TRUE(screen);
        // The report and the clearing flag are set before the controller goes to the harness,
        // because displaying it is what makes it load.
        screen->setReportID(kReportID);
        screen->setClearParametersValues(true);
        harness.setRootViewController(std::make_shared<kit::NavigationController>(screen));
        harness.flush();
    }

    // Looks the parameter up afresh on each call and gives an empty reference when there is no
    // sample report, so a failed import shows up in the test's own checks.
    Ref<ZLReportParameter> parameter(const char *id) const
    {
        return sampleReport() ? sampleReport()->parameterWithID(QLatin1String(id)) : Ref<ZLReportParameter>();
    }

    // The screen gives each parameter a section of its own, so a parameter's position in the
    // screen's list is its section. An ID that is not listed gives -1.
    int sectionOf(const char *id) const
    {
        for (int i = 0; i < screen->parameters().size(); ++i)
            if (screen->parameters()[i]->parameterID() == QLatin1String(id))
                return i;
        return -1;
    }

    // Calls the table's selection handler directly instead of sending a touch, so the row need not
    // be scrolled into view. The parameter must be on the screen, since a missing one would select
    // section -1.
    void tapRow(const char *id)
    {
        screen->didSelectRowAtIndexPath(screen->tableView(), {sectionOf(id), 0});
        harness.flush();
    }

    // Null when nothing is presented, when what is presented is no navigation controller, or when
    // its first controller is another kind of picker. One ASSERT_TRUE on the result therefore
    // covers all three.
    TablePickerViewController *presentedTablePicker() const
    {
        auto *navigation = dynamic_cast<kit::NavigationController *>(screen->navigationController()->presentedViewController());
        return navigation && !navigation->viewControllers().empty()
                   ? dynamic_cast<TablePickerViewController *>(navigation->viewControllers().front().get())
                   : nullptr;
    }

    // A plain pointer that owns nothing: fetch it again after a dismissal instead of keeping it.
    kit::ViewController *presented() const { return screen->navigationController()->presentedViewController(); }

    // A picker of the kind, presented from the screen as its own would be, for results whose
    // picker is not here yet.
    kit::Ref<PickerBaseViewController> presentStandIn(std::optional<PickerViewType> type = std::nullopt)
    {
        // With a type the picker comes from the form factory, so the screen can tell what kind it
        // is; without one a bare base picker is enough to be dismissed.
        kit::Ref<kit::NavigationController> navigation =
            type ? PickerBaseViewController::createFormNib(*type)
                 : std::make_shared<kit::NavigationController>(std::make_shared<PickerBaseViewController>());
        auto picker = std::dynamic_pointer_cast<PickerBaseViewController>(navigation->viewControllers().front());
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        screen->present(navigation, false);
        harness.flush();
        // The caller's reference keeps the picker alive through its dismissal, so it can still be
        // compared or used afterwards.
        return picker;
    }

    // The callback object carries the general parameter type, so the report parameter is converted
    // first.
    static PickerCallbackObject callbackFor(const Ref<ZLReportParameter> &parameter)
    {
        return PickerCallbackObject(Ref<ZLParameter>(parameter));
    }

    // Counts the photos of the whole context, not those of one parameter, so a replaced photo that
    // is unlinked but not deleted is still counted. Tests compare with a number taken before they
    // start.
    static int photosInStore()
    {
        platform::Error error;
        const QList<Ref<ZLPhoto>> photos = ZLCoreData::mainContext()->fetch<ZLPhoto>(platform::store::Predicate(), &error);
        EXPECT_FALSE(error) << error.localizedDescription().toStdString();
        return int(photos.size());
    }

    // A transparent picture with one stroke whose slope depends on the seed: 0 draws from (10,10)
    // to (110,50), 2 from (10,12) to (110,48). Different seeds therefore give different pictures.
    static QImage ink(int seed)
    {
        QImage image(120, 60, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(10, 10 + seed, 110, 50 - seed);
        return image;
    }

    // Declared before the screen, so it is destroyed after it: members go in reverse order.
    kit::test::Harness harness;
    kit::Ref<ParametrizedScreenViewController> screen;
};

// Region: a single-select list. South replaces North and the sites follow.
TEST_P(ParameterScreenPickersTest, Region_OpensTheTablePicker_SouthReplacesNorth_SitesFollow)
{
    open();
    const Ref<ZLReportParameter> region = parameter("P_PRM_REGION");
    const Ref<ZLReportParameter> site = parameter("P_PRM_SITE");
    ASSERT_EQ(region->selectedValue(), "North");
    // The site list while the region is still North. The final check compares with it to prove
    // that the dependent list was rebuilt.
    const QStringList northSites = ZLParametersHelper::allValuesStringForParameter(site);
    tapRow("P_PRM_REGION");
    TablePickerViewController *picker = presentedTablePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "Region");
    EXPECT_EQ(bool(harness.currentPopover()), tablet());
    EXPECT_EQ(bool(picker->navigationItem().leftBarButtonItem()), !tablet()) << "Cancel at the phone only";
    EXPECT_FALSE(picker->navigationItem().rightBarButtonItem()) << "single select: no Done";
    // The row is looked up by its text, so the test does not depend on the order of the regions. A
    // missing value gives -1, which the next check catches.
    const int south = int(picker->valuesArray()->indexOf(QStringLiteral("South")));
    ASSERT_GE(south, 0);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_region_picker_%1").arg(QLatin1String(GetParam().name))));
    picker->didSelectRowAtIndexPath(picker->tableView(), {0, south});
    // The single-select choice finishes by itself a moment after the tap.
    ASSERT_TRUE(tests::runMainPast(TablePickerViewController::SingleSelectFinishDelay + 100));
    // The wait lets the delayed finish fire; the flush then completes the dismissal, after which
    // the value can be read.
    ASSERT_TRUE(harness.flush());
    EXPECT_FALSE(presented());
    EXPECT_EQ(region->selectedValue(), "South");
    EXPECT_NE(ZLParametersHelper::allValuesStringForParameter(site), northSites);
}

// Purpose: multi-select, with the header's Select All and the search field.
TEST_P(ParameterScreenPickersTest, Purpose_MultiSelect_OffersSelectAllAndSearch_DoneStoresTheChoice)
{
    open();
    tapRow("P_PRM_PURPOSE");
    TablePickerViewController *picker = presentedTablePicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->navigationItem().rightBarButtonItem());
    auto *header = dynamic_cast<PickerTableHeaderView *>(picker->tableView()->headerViewForSection(0));
    ASSERT_TRUE(header);
    // The search bar belongs to the whole table while Select All sits in the header of section 0,
    // so the two are found in different places.
    EXPECT_EQ(picker->tableView()->tableHeaderView(), picker->searchBar());
    ASSERT_TRUE(harness.tap(header->selectAllButton()));
    harness.flush();
    // Read before Done, because the picker's pointer may no longer be valid once it has been
    // dismissed.
    const int count = int(picker->valuesArray()->size());
    ASSERT_GT(count, 1);
    picker->done();
    ASSERT_TRUE(harness.flush());
    EXPECT_FALSE(presented());
    const Ref<ZLReportParameter> purpose = parameter("P_PRM_PURPOSE");
    // Comparing the number of stored values with the number offered shows that Select All reached
    // the parameter and not just the checkmarks.
    EXPECT_EQ(ZLParametersHelper::selectedValuesArrayForParameter(purpose).size(), count);
    EXPECT_FALSE(purpose->selectedValue().isEmpty());
}

// The row of this table parameter has no picker, so a tap must leave the screen as it was on both
// devices.
TEST_P(ParameterScreenPickersTest, EquipmentTable_OpensNothing)
{
    open();
    tapRow("P_PRM_EQUIPMENT");
    EXPECT_FALSE(presented());
}

// The signature screen; signing again replaces the earlier signature in the store too.
TEST_P(ParameterScreenPickersTest, Signature_OpensTheScreen_SigningAgainReplacesTheEarlierOne)
{
    open();
    // Taken first because the store may already hold photos; the checks below count only what this
    // test adds.
    const int baseline = photosInStore();
    const Ref<ZLReportParameter> signature = parameter("P_PRM_SIGNATURE");
    // The second round is the real test: if the first signature stayed in the store, the count
    // would be two above the baseline instead of one.
    for (int round = 0; round < 2; ++round) {
        tapRow("P_PRM_SIGNATURE");
        auto *navigation = dynamic_cast<kit::NavigationController *>(presented());
        ASSERT_TRUE(navigation);
        auto *capture = dynamic_cast<SignatureViewController *>(navigation->viewControllers().front().get());
        ASSERT_TRUE(capture);
        // The screen passes the row's section along as the parameter's index, which ties the
        // capture to the row that was tapped.
        EXPECT_EQ(capture->indexOfParam(), unsigned(sectionOf("P_PRM_SIGNATURE")));
        kit::SignatureView *area = capture->signatureView();
        // The drag is given in window coordinates, so the signing area's corner is translated to
        // the window first.
        const QPoint origin = area->mapTo(area->window(), QPoint(0, 0));
        // The stroke starts 40 below the corner in the first round and 50 in the second, so the
        // two signatures differ.
        harness.pan(origin + QPoint(20, 40 + round * 10), origin + QPoint(180, 90));
        harness.flush();
        if (round == 1) {
            EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_signature_%1").arg(QLatin1String(GetParam().name))));
        }
        capture->done();
        ASSERT_TRUE(harness.flush());
        EXPECT_FALSE(presented());
        ASSERT_TRUE(signature->signaturePhoto());
        EXPECT_EQ(signature->signaturePhoto()->comment(), "No Comment");
        EXPECT_FALSE(signature->signaturePhoto()->image().isNull());
        EXPECT_EQ(photosInStore(), baseline + 1) << "round " << round;
    }
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_signed_%1").arg(QLatin1String(GetParam().name))));
}

// Done without a stroke stores no blank signature.
TEST_P(ParameterScreenPickersTest, Signature_DoneWithoutAStroke_StoresNothing)
{
    open();
    tapRow("P_PRM_SIGNATURE");
    auto *navigation = dynamic_cast<kit::NavigationController *>(presented());
    ASSERT_TRUE(navigation);
    auto *capture = dynamic_cast<SignatureViewController *>(navigation->viewControllers().front().get());
    ASSERT_TRUE(capture);
    // Nothing was drawn before this, so the picker still closes as usual but must hand no picture
    // to the parameter.
    capture->done();
    ASSERT_TRUE(harness.flush());
    EXPECT_FALSE(presented());
    EXPECT_FALSE(parameter("P_PRM_SIGNATURE")->signaturePhoto());
}

// Choosing photos again replaces the earlier ones, in the store too; none leaves none.
TEST_P(ParameterScreenPickersTest, Photos_NewChoiceReplacesAndDeletesTheEarlier)
{
    open();
    const int baseline = photosInStore();
    const Ref<ZLReportParameter> photos = parameter("P_PRM_PHOTOS");
    // The counts go down on purpose. With the baseline at 0 the store must hold 3, then 1, then 0
    // photos; if the earlier ones were kept it would hold 3, then 4, then 4.
    for (const int count : {3, 1, 0}) {
        QList<QImage> images;
        for (int i = 0; i < count; ++i)
            images.append(ink(i));
        // The screen's result method is called without a picker, so this covers storing alone and
        // nothing has to be dismissed.
        screen->galleryPicker(nullptr, images, photos);
        harness.flush();
        EXPECT_EQ(photos->photosArray().size(), count);
        EXPECT_EQ(photosInStore(), baseline + count);
        for (const Ref<ZLPhoto> &photo : photos->photosArray())
            EXPECT_EQ(photo->comment(), "No Comment");
    }
}

// A tap on the photos row opens the gallery as a form sheet, titled with the parameter's name and
// showing the photos the parameter holds; its choice lands in the parameter.
TEST_P(ParameterScreenPickersTest, Photos_TapOpensTheGalleryWithThePhotosHeld)
{
    open();
    const Ref<ZLReportParameter> photos = parameter("P_PRM_PHOTOS");
    // Two photos are put in first, so the gallery has something to show and the later single photo
    // is clearly a replacement.
    screen->galleryPicker(nullptr, {ink(0), ink(1)}, photos);
    harness.flush();
    ASSERT_EQ(photos->photosArray().size(), 2);
    tapRow("P_PRM_PHOTOS");
    auto *navigation = dynamic_cast<kit::NavigationController *>(presented());
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
    auto *gallery = dynamic_cast<GalleryImagePickerViewController *>(navigation->viewControllers().front().get());
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->title(), photos->name());
    EXPECT_EQ(gallery->galleryPhotos().size(), 2);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_gallery_%1").arg(QLatin1String(GetParam().name))));
    // This time the opened gallery is passed as the sender, so the same call also has to close it.
    screen->galleryPicker(gallery, {ink(2)}, photos);
    ASSERT_TRUE(harness.flush());
    EXPECT_FALSE(presented());
    EXPECT_EQ(photos->photosArray().size(), 1);
}

// The date and time pickers: a popover at the tablet, their own rising sheet at the phone.
TEST_P(ParameterScreenPickersTest, DateAndTime_PopoverAtTheTablet_SheetAtThePhone)
{
    open();
    // One date row and one time row, since each kind of picker has to choose its presentation by
    // device.
    for (const char *id : {"P_PRM_FROM", "P_PRM_ARRIVAL"}) {
        tapRow(id);
        ASSERT_TRUE(presented()) << id;
        EXPECT_EQ(bool(harness.currentPopover()), tablet()) << id;
        EXPECT_EQ(bool(dynamic_cast<ZLModalViewController *>(presented())), !tablet()) << id;
        const QImage shot = harness.grab();
        if (!tablet()) {
            // The screen stays in view, dimmed, above the sheet.
            const QColor above = shot.pixelColor(shot.width() * 9 / 10, shot.height() * 15 / 100);
            // The sample point is 90% across and 15% down, for example (360, 120) in a 400 by 800
            // picture. Plain white has a gray value of 255, so anything under 240 means the
            // background there is darkened.
            EXPECT_LT(qGray(above.rgb()), 240) << id;
        }
        EXPECT_TRUE(tests::saveGrab(shot, QStringLiteral("parameter_screen_%1_%2").arg(QLatin1String(id), QLatin1String(GetParam().name))));
        // Closed without a result before the next row is tapped; otherwise the second round would
        // find the first picker still up.
        presented()->dismiss(false);
        ASSERT_TRUE(harness.flush());
        ASSERT_FALSE(presented()) << id;
    }
}

// "Visitors": a whole number that may stay empty, typed in the text picker over the numeric bar.
TEST_P(ParameterScreenPickersTest, Visitors_OpensTheTextPicker_WithTheNumericBar)
{
    open();
    const Ref<ZLReportParameter> visitors = parameter("P_PRM_VISITORS");
    ASSERT_TRUE(visitors);
    EXPECT_FALSE(visitors->isMandatory());
    ASSERT_GE(sectionOf("P_PRM_VISITORS"), 0);
    // In sight, as a person taps it, so the popover points at its row.
    screen->tableView()->scrollToRow(kit::IndexPath::forRow(0, sectionOf("P_PRM_VISITORS")), kit::TableView::ScrollPosition::Middle, false);
    harness.flush();
    tapRow("P_PRM_VISITORS");
    // Looks through everything presented and accepts the picker either directly or as the first
    // controller of a navigation controller, so the test does not depend on how each device wraps
    // it.
    auto textPicker = [this]() -> TextPickerViewController * {
        for (kit::ViewController *shown : harness.presentedChain()) {
            if (auto *picker = dynamic_cast<TextPickerViewController *>(shown))
                return picker;
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(shown); navigation && !navigation->viewControllers().empty())
                if (auto *picker = dynamic_cast<TextPickerViewController *>(navigation->viewControllers().front().get()))
                    return picker;
        }
        return nullptr;
    };
    // The picker may come up later than the flush inside tapRow, so this keeps flushing until it
    // is found or the limit runs out.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness.flush(); return textPicker() != nullptr; }, 20000));
    TextPickerViewController *picker = textPicker();
    EXPECT_EQ(picker->preferredContentSize(), QSize(320, 40));
    auto *bar = dynamic_cast<ZLKeyboardBar *>(picker->actionTextView()->inputAccessoryView());
    ASSERT_TRUE(bar);
    // Negative numbers need the sign key, and the bar ends with Done in place of Dismiss. Together
    // these tell the numeric bar from one without them.
    EXPECT_TRUE(bar->item(QStringLiteral("+/-")));
    EXPECT_TRUE(bar->item(QStringLiteral("Done")));
    EXPECT_FALSE(bar->item(QStringLiteral("Dismiss")));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_visitors_%1").arg(QLatin1String(GetParam().name))));
    presented()->dismiss(false);
    ASSERT_TRUE(harness.flush());
    EXPECT_FALSE(presented());
}

// Dates by visualization, times as HH:mm:ss, texts as typed; each after the picker has gone.
TEST_P(ParameterScreenPickersTest, DateTimeAndTextResults_WrittenInTheirFormats_AfterTheDismissal)
{
    open();
    // The seconds are not zero, so each format shows what it keeps: date with time drops the 10
    // seconds, the plain date drops the time, and the time row keeps all three parts.
    const QDateTime when(QDate(2018, 3, 5), QTime(14, 30, 10));
    struct Case
    {
        const char *id;
        // Each case wraps a different result method behind one signature, so the loop can treat
        // dates, times and texts alike.
        std::function<void(PickerBaseViewController *, const PickerCallbackObject &)> send;
        const char *expected;
    };
    const Case cases[] = {
        {"P_PRM_FROM", [&](auto *p, const auto &o) { screen->pickerViewControllerDidSelectDate(p, when, o); }, "Mar-05-2018 14:30"},
        {"P_PRM_UNTIL", [&](auto *p, const auto &o) { screen->pickerViewControllerDidSelectDate(p, when, o); }, "Mar-05-2018"},
        {"P_PRM_ARRIVAL", [&](auto *p, const auto &o) { screen->pickerViewControllerDidSelectTime(p, when, o); }, "14:30:10"},
        {"P_PRM_KEYWORD", [&](auto *p, const auto &o) { screen->pickerViewControllerDidSelectText(p, QStringLiteral("<b>pump</b>"), o); },
         "<b>pump</b>"},
    };
    for (const Case &c : cases) {
        const Ref<ZLReportParameter> target = parameter(c.id);
        // The old value is kept so the check right after sending can prove that nothing is written
        // while the picker is still up.
        const QString before = target->selectedValue();
        kit::Ref<PickerBaseViewController> picker = presentStandIn();
        c.send(picker.get(), callbackFor(target));
        EXPECT_EQ(target->selectedValue(), before) << c.id << ": not before the picker has gone";
        ASSERT_TRUE(harness.flush());
        EXPECT_FALSE(presented()) << c.id;
        // The flush has finished the dismissal by now, and only then is the value due. The keyword
        // keeps its bold tags, which shows that typed text is neither stripped nor escaped.
        EXPECT_EQ(target->selectedValue(), c.expected) << c.id;
    }
}

// Another callback object than a report parameter is not the screen's: nothing changes.
TEST_P(ParameterScreenPickersTest, ResultForAnotherObject_Ignored)
{
    open();
    kit::Ref<PickerBaseViewController> picker = presentStandIn();
    const QString before = parameter("P_PRM_KEYWORD")->selectedValue();
    // One callback holds a text and the next holds nothing, so both a foreign object and an empty
    // one are covered, each through a different result method.
    screen->pickerViewControllerDidSelectText(picker.get(), QStringLiteral("x"), PickerCallbackObject(QStringLiteral("a cell")));
    screen->pickerViewControllerDidSelectResultArray(picker.get(), {0}, PickerCallbackObject());
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(presented(), picker->navigationController()) << "not the screen's picker to dismiss";
    EXPECT_EQ(parameter("P_PRM_KEYWORD")->selectedValue(), before);
}

// The tile picker is no row's picker: its presenter fills the default first, shows it as a form
// sheet on the next turn, and the tapped value lands in the parameter with its dependants
// refreshed; a cancel only closes it.
TEST_P(ParameterScreenPickersTest, TilePicker_DefaultFirst_FormSheetOnTheNextTurn_TheTapLandsInTheParameter)
{
    open();
    const Ref<ZLReportParameter> region = parameter("P_PRM_REGION");
    const QStringList values = ZLParametersHelper::allValuesStringForParameter(region);
    const qsizetype north = values.indexOf(QStringLiteral("North"));
    const qsizetype south = values.indexOf(QStringLiteral("South"));
    ASSERT_GE(north, 0);
    ASSERT_GE(south, 0);
    // Empties the region, so that any value found later can only come from the presenter's
    // default.
    ZLParametersHelper::fillValuesForReportParameter(region, {});
    ASSERT_TRUE(region->selectedValue().isEmpty());
    const QStringList northSites = ZLParametersHelper::allValuesStringForParameter(parameter("P_PRM_SITE"));

    // Only queues the presentation. The check before the flush would fail if the picker were shown
    // within this call.
    screen->presentCollectionPicker(region);
    EXPECT_FALSE(presented()) << "on the next turn of the main queue";
    ASSERT_TRUE(harness.flush());
    auto *navigation = dynamic_cast<kit::NavigationController *>(presented());
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
    ASSERT_FALSE(navigation->viewControllers().empty());
    auto picker = std::dynamic_pointer_cast<CollectionPickerViewController>(navigation->viewControllers().front());
    ASSERT_TRUE(picker);
    // The screen implements several delegate interfaces, so it is cast to this one to make the two
    // pointers comparable.
    EXPECT_EQ(picker->delegate(), static_cast<CollectionPickerViewControllerDelegate *>(screen.get()));
    EXPECT_EQ(picker->title(), region->name());
    // The picker reads its selection from the parameter. If the default were filled after the
    // picker was made, this list would be empty.
    EXPECT_EQ(picker->selectedIndexes(), QList<qsizetype>{north}) << "the default, filled before the picker was made";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_tile_picker_%1").arg(QLatin1String(GetParam().name))));
    ASSERT_TRUE(picker->isSingleSelect());
    // In single-select mode the tap is the whole choice: no Done follows, and the flush is enough
    // for the picker to close and the value to land.
    picker->didSelectItemAtIndexPath(picker->collectionView(), kit::IndexPath::forItem(int(south), 0));
    ASSERT_TRUE(harness.flush());
    EXPECT_FALSE(presented());
    EXPECT_EQ(region->selectedValue(), "South");
    EXPECT_NE(ZLParametersHelper::allValuesStringForParameter(parameter("P_PRM_SITE")), northSites);

    // Opened a second time with South in place, to show that the default fills only an empty
    // parameter and does not overwrite a choice.
    screen->presentCollectionPicker(region);
    ASSERT_TRUE(harness.flush());
    navigation = dynamic_cast<kit::NavigationController *>(presented());
    ASSERT_TRUE(navigation && !navigation->viewControllers().empty());
    picker = std::dynamic_pointer_cast<CollectionPickerViewController>(navigation->viewControllers().front());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selectedIndexes(), QList<qsizetype>{south}) << "a value already there is kept";
    // Cancel has to close the picker and leave the value alone, so South is checked once more
    // below.
    picker->cancel();
    ASSERT_TRUE(harness.flush());
    EXPECT_FALSE(presented());
    EXPECT_EQ(region->selectedValue(), "South");
}

// Positions from the table picker; dependants follow.
TEST_P(ParameterScreenPickersTest, PositionsResult_SelectsThoseValues_AndRefreshesDependants)
{
    open();
    const Ref<ZLReportParameter> region = parameter("P_PRM_REGION");
    const QStringList values = ZLParametersHelper::allValuesStringForParameter(region);
    const qint64 south = values.indexOf(QStringLiteral("South"));
    ASSERT_GE(south, 0);
    const QStringList northSites = ZLParametersHelper::allValuesStringForParameter(parameter("P_PRM_SITE"));
    kit::Ref<PickerBaseViewController> picker = presentStandIn();
    // The result is a list of positions, not texts. They count within the parameter's full value
    // list, which is why the index is looked up there.
    screen->pickerViewControllerDidSelectResultArray(picker.get(), {south}, callbackFor(region));
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(region->selectedValue(), "South");
    EXPECT_NE(ZLParametersHelper::allValuesStringForParameter(parameter("P_PRM_SITE")), northSites);
}

// The found rows join the parameter and its application before the picker goes.
TEST_P(ParameterScreenPickersTest, SearchResult_AttachesTheFoundItemFirst_ThenSelectsFromIt)
{
    open();
    // The found rows can be attached only to a parameterized parameter, so the cast also checks
    // that the sample has the right kind here.
    const auto contact = platform::store::ref_cast<ZLReportParameterizedParameter>(parameter("P_PRM_CONTACT"));
    ASSERT_TRUE(contact);
    // Built by hand in the form a search answer would leave: an item with two columns, and three
    // rows with a cell for each column.
    const Ref<ZLReportParameterizedDataItem> found = ZLCoreData::mainContext()->insert<ZLReportParameterizedDataItem>();
    found->setDataItemID(QStringLiteral("FOUND_CONTACTS"));
    // Item ID and name in the first two columns, as a searched list's rows carry them.
    QList<Ref<ZLDIColumn>> columns;
    for (const char *id : {"C1", "C2"}) {
        const Ref<ZLDIColumn> column = ZLCoreData::mainContext()->insert<ZLDIColumn>();
        column->setColumnID(QLatin1String(id));
        column->setDataItem(found.get());
        columns.append(column);
    }
    for (int i = 0; i < 3; ++i) {
        const Ref<ZLDIRowSL> row = ZLCoreData::mainContext()->insert<ZLDIRowSL>();
        row->setRowID(100 + i);
        row->setDataItem(found.get());
        // Row 2 gets the item ID "C2" and the name "Contact 2". That ID only happens to look like
        // the second column's ID; they are separate values.
        const QString texts[] = {QStringLiteral("C%1").arg(i), QStringLiteral("Contact %1").arg(i)};
        for (int c = 0; c < 2; ++c) {
            const Ref<ZLDICell> cell = ZLCoreData::mainContext()->insert<ZLDICell>();
            cell->setColumnID(columns[c]->columnID());
            cell->setValue(texts[c]);
            // Each cell is linked to its column as well as its row, so it can be reached from both
            // sides.
            cell->setColumn(columns[c]);
            cell->setRow(row);
        }
    }
    kit::Ref<PickerBaseViewController> picker = presentStandIn();
    // Position 2 refers to the third row of the found item, row ID 102, and not to whatever values
    // the parameter had before.
    screen->pickerViewControllerDidSelectResultArrayWithDataItem(picker.get(), {2}, found, callbackFor(contact));
    // Checked before any flush: the item must already be attached when the selection is made, or
    // position 2 would be looked up in the wrong list.
    EXPECT_EQ(contact->parameterizedDataItem().get(), found.get()) << "attached before the dismissal";
    const Ref<ZLApplication> application = sampleReport()->folder()->application();
    bool inApplication = false;
    for (const auto &item : application->dataItems())
        inApplication = inApplication || item.get() == found.get();
    EXPECT_TRUE(inApplication);
    // The selection itself waits for the dismissal, so the text is read only after this.
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(contact->selectedValue(), "Contact 2");
}

// "Asset tag": the camera's picture in the scan area; the tag's code read, outlined in green and
// put in the field; Done stores it in the parameter.
TEST_P(ParameterScreenPickersTest, AssetTag_TheCameraReadsTheTag_DoneStoresIt)
{
    open();
    tapRow("P_PRM_ASSET");
    auto *navigation = dynamic_cast<kit::NavigationController *>(presented());
    ASSERT_TRUE(navigation);
    auto *picker = dynamic_cast<QRPickerViewController *>(navigation->viewControllers().front().get());
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->session().isRunning());
    // The session is already running, so the frame counter may not be zero; the wait below looks
    // for an increase over this number.
    const int before = picker->metadataOutput().framesRead();
    platform::camera::CaptureDevice::pushFrame(assettags::assetTagFrame(QStringLiteral("ASSET-00417")));
    // Reading a frame happens apart from pushing it. Waiting for a higher count and an idle reader
    // makes sure that the result belongs to a finished read.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return picker->metadataOutput().framesRead() > before && !picker->metadataOutput().isReading(); }, 20000));
    ASSERT_TRUE(picker->hasResult());
    EXPECT_EQ(picker->resultTextField()->text(), "ASSET-00417");
    // If no outline colour was set, the fallback is an invalid colour, so the check fails with a
    // message instead of throwing on an empty optional.
    EXPECT_EQ(picker->lastScanResults().color.value_or(QColor()), QColor(Qt::green));
    harness.flush();
    harness.advance(0.5);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameter_screen_asset_tag_%1").arg(QLatin1String(GetParam().name))));
    // Until here the code stands only in the picker's field; Done is what passes it to the
    // parameter.
    picker->done();
    ASSERT_TRUE(harness.flush());
    EXPECT_FALSE(presented());
    EXPECT_EQ(parameter("P_PRM_ASSET")->selectedValue(), "ASSET-00417");
}

// A scan fills the value; with one visible parameter it also submits at once.
TEST_P(ParameterScreenPickersTest, ScanResult_SubmitsByItselfOnlyWithOneVisibleParameter)
{
    open();
    // The picker has to be of the scanner type, because submitting by itself is tied to scan
    // results and a plain text picker would not exercise it.
    kit::Ref<PickerBaseViewController> picker = presentStandIn(PickerViewType(PickerViewType::qr));
    screen->pickerViewControllerDidSelectText(picker.get(), QStringLiteral("TAG-7"), callbackFor(parameter("P_PRM_ASSET")));
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(parameter("P_PRM_ASSET")->selectedValue(), "TAG-7");
    EXPECT_FALSE(presented()) << "thirteen parameters: no submit";
    // Together with the check above this rules out a submit: a request would show either a wait
    // screen or an alert.
    EXPECT_FALSE(harness.currentAlert());
}

// Goes through the steps of open() itself, because a list with a single parameter has to be
// imported in place of the sample's.
TEST_P(ParameterScreenPickersTest, ScanResult_OneVisibleParameter_Submits)
{
    importSampleCatalogue();
    const QJsonArray only{QJsonObject{{"ID", "P_ONLY_TAG"},
                                      {"ParameterName", "Asset tag"},
                                      {"ParameterType", "QRScanner"},
                                      {"DataType", "System.String"},
                                      {"Ordinal", 1}}};
    ASSERT_TRUE(importParameters(only).flag);
    screen = ParametrizedScreenViewController::createFromStoryboard();
    screen->setReportID(kReportID);
    harness.setRootViewController(std::make_shared<kit::NavigationController>(screen));
    harness.flush();
    // The automatic submit depends on this number, so the test stops here if the import left
    // anything else on the screen.
    ASSERT_EQ(screen->parameters().size(), 1);
    kit::Ref<PickerBaseViewController> picker = presentStandIn(PickerViewType(PickerViewType::qr));
    screen->pickerViewControllerDidSelectText(picker.get(), QStringLiteral("TAG-7"), callbackFor(screen->parameters().front()));
    ASSERT_TRUE(harness.flush());
    // The request went out: its wait screen or its answer's alert is up.
    EXPECT_TRUE(presented() || harness.currentAlert());
}

// A result that arrives after the screen has gone changes nothing and does not crash.
TEST_P(ParameterScreenPickersTest, ResultAfterTheScreenWent_ChangesNothing)
{
    open();
    const Ref<ZLReportParameter> keyword = parameter("P_PRM_KEYWORD");
    kit::Ref<PickerBaseViewController> picker = presentStandIn();
    std::weak_ptr<ParametrizedScreenViewController> weak = screen;
    // The result is sent through the delegate interface, the way a picker does it, and while the
    // screen still exists.
    auto *receiver = static_cast<PickerBaseViewControllerDelegate *>(screen.get());
    receiver->pickerViewControllerDidSelectText(picker.get(), QStringLiteral("late"), callbackFor(keyword));
    // Both owners let go before the flush, so the write that waits for the dismissal comes due
    // when the screen is no longer held. It must then be dropped, not carried out on a destroyed
    // object.
    harness.setRootViewController(nullptr);
    screen.reset();
    harness.flush();
    EXPECT_NE(keyword->selectedValue(), "late");
}

// Contact is searched on the server with the report's Salesforce sign-in: without a stored token
// the tap shows the sign-in first, over the whole form, fading in and following the form's size;
// a cancelled sign-in says so and opens no picker.
TEST_P(ParameterScreenPickersTest, SearchWithoutASalesforceToken_SignInFadesInOverTheForm_CancelledSaysSo)
{
    open();
    const auto contact = platform::store::ref_cast<ZLReportParameterizedParameter>(parameter("P_PRM_CONTACT"));
    ASSERT_TRUE(contact && contact->searchSource());
    // A Salesforce credential with no token set. Attaching it to the report is what makes the tap
    // ask for the sign-in before the search.
    const Ref<ZLExternalCredential> credential = ZLCoreData::mainContext()->insert<ZLExternalCredential>();
    credential->setCredentialID(QStringLiteral("SF_SITES"));
    credential->setType(QStringLiteral("SalesForce"));
    sampleReport()->addExternalCredentialsObject(credential.get());
    ASSERT_TRUE(contact->isEnabled()) << "its site has a value";
    tests::SignInStandIn signIn;
    // Has to be in place before the tap, since the tap is what creates the pop-up.
    screen->setSignInPopUpMaker(signIn.maker());
    QPointer<QWidget> &popUp = signIn.popUp;
    std::function<void(int)> &answer = signIn.answer;
    kit::AnimationClock &clock = kit::AnimationClock::shared();
    // The clock is shared by all tests, so its mode is remembered and put back as soon as the fade
    // has been checked.
    const kit::AnimationClock::Mode mode = clock.mode();
    // In stepped mode the animation moves only when told to, so the fade can be examined partway
    // without depending on real time.
    clock.setMode(kit::AnimationClock::Mode::Stepped);
    tapRow("P_PRM_CONTACT");
    ASSERT_TRUE(popUp) << "the sign-in is shown first";
    QWidget *form = screen->navigationController()->view();
    tests::expectFadesInOver(harness, popUp, form);
    clock.setMode(mode);
    // The form is made 40 narrower and 30 lower while the pop-up is up. A pop-up sized only once
    // would now stick out beyond it.
    form->resize(form->width() - 40, form->height() - 30);
    EXPECT_EQ(popUp->geometry(), form->rect()) << "it follows the form's size";
    EXPECT_EQ(presented(), nullptr) << "no picker before the sign-in";

    // Calling an empty function object would throw, so the test makes sure the screen handed over
    // its answer callback.
    ASSERT_TRUE(answer);
    answer(3);
    harness.flush();
    EXPECT_EQ(harness.alertMessage(), ParametrizedScreenViewController::AuthenticationFailed);
    // The message has to be closed first, so that the next check can tell that no picker follows
    // it.
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    harness.flush();
    EXPECT_EQ(presented(), nullptr);
    // The guarded pointer becomes null if the pop-up was already destroyed, and deleting null does
    // nothing, so this works in both cases.
    delete popUp.data();
}

// Contact: a row whose values come from a server search opens the search picker for its
// parameter, choosing one value or several as the parameter allows.
TEST_P(ParameterScreenPickersTest, Contact_OpensTheSearchPickerForItsParameter)
{
    // Unlike the test above, no credential is added to the report, so the tap goes straight to the
    // picker.
    open();
    const auto contact = platform::store::ref_cast<ZLReportParameterizedParameter>(parameter("P_PRM_CONTACT"));
    ASSERT_TRUE(contact && contact->searchSource());
    // A contact depends on its site, so it must be enabled before a tap on its row can open
    // anything.
    ASSERT_TRUE(contact->isEnabled());
    tapRow("P_PRM_CONTACT");
    auto *navigation = dynamic_cast<kit::NavigationController *>(presented());
    ASSERT_TRUE(navigation) << "a picker in its navigation controller";
    ASSERT_FALSE(navigation->viewControllers().empty());
    auto *picker = dynamic_cast<SearchPickerViewController *>(navigation->viewControllers().front().get());
    ASSERT_TRUE(picker);
    // The picker must search on behalf of this very parameter. The reference is converted to the
    // general type so both sides compare alike.
    EXPECT_EQ(picker->dataSourceParameter(), Ref<ZLParameter>(contact));
    EXPECT_EQ(picker->isSingleSelect(), !contact->isMultiSelect());
}

// Runs every test above once per device. The last argument turns the profile's name into the
// test's suffix, so a failure ends in "/tablet" or "/phone" instead of a bare number.
INSTANTIATE_TEST_SUITE_P(Profiles, ParameterScreenPickersTest,
                         ::testing::Values(Profile{"tablet", kit::DeviceProfile::tablet()}, Profile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace paramscreenpickers
