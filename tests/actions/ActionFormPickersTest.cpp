// The action form's pickers over the sample publisher's "Log visit": per picker kind the
// presentation, the stored value and the refill of what follows it; the scan that submits a
// one-parameter form; the signature and photos replaced, cancelled and emptied; and the items
// compositor of "Parts used" with its editor, its cards, swipes and numbering.

#include "tests/import/ParameterImportSupport.h"
#include "tests/support/TestEnvironment.h"

#include "actions/form/ActionViewController.h"
#include "actions/form/ActionsFormRegistration.h"
#include "actions/form/ItemsCompositorViewController.h"
#include "actions/form/ItemsTableViewCell.h"
#include "parameters/DataCellModel.h"
#include "pickers/CollectionPickerViewController.h"
#include "pickers/DatePickerViewController.h"
#include "pickers/QRPickerViewController.h"
#include "pickers/SearchPickerViewController.h"
#include "pickers/TextPickerViewController.h"
#include "pickers/ZLParametersHelper.h"
#include "ui/UiRegistration.h"
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLActionTableParameter.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "Model/CoreData/ZLTableParameterItem.h"
#include "Model/SkinFonts.h"
#include "Model/ZLFormats.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"
#include "platform/imagepicker/ImagePickerController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"
#include "platform/privacy/Privacy.h"
#include "tools/camera-samples/AssetTagFrames.h"

#include <QLabel>
#include <QPainter>

namespace {

using namespace importtest;
using platform::imagepicker::ImagePickerController;

QImage drawn(const QColor &colour, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

class ActionPickersTest : public SampleParametersTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerActionForms();
        ZLCoreDataImport::registerGridTemplateImports();
    }

    void SetUp() override
    {
        SampleParametersTest::SetUp();
        importSampleCatalogue();
        importSampleReport();
        // The lists of the action and of its table's items, as the launcher fetches them.
        const QJsonArray data = Publisher::shared()
                                    .reply(3, QJsonObject{{QStringLiteral("ReportID"), kReportID},
                                                          {QStringLiteral("ActionID"), QStringLiteral("A_PRM_LOG_VISIT")}})
                                    .value(QLatin1String("Data"))
                                    .toArray();
        CompletionRecord imported;
        ZLCoreDataImport::saveData(data, sampleAction(QStringLiteral("A_PRM_LOG_VISIT"))->objectID(), imported.callback());
        ASSERT_TRUE(imported.wait());
        ASSERT_TRUE(imported.flag);
        platform::camera::setCameraAvailableOverride(false);
        ImagePickerController::setAvailabilityCheck([](platform::imagepicker::SourceType) { return true; });
    }

    void TearDown() override
    {
        form.reset();
        navigation.reset();
        harness.reset();
        platform::camera::setCameraAvailableOverride(std::nullopt);
        platform::camera::setDeviceConfiguration({});
        (void)platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Camera,
                                                                 platform::privacy::AuthorizationStatus::NotDetermined);
        ImagePickerController::setAvailabilityCheck({});
        SampleParametersTest::TearDown();
    }

    // The first visit, at "Harbour Depot" in the north.
    static Ref<ZLDIRow> visitRow()
    {
        const Ref<ZLDataItem> visits = ZLCoreData::dataItemByID(QStringLiteral("DI_PRM_VISITS"));
        return visits && !visits->rowsArray().isEmpty() ? visits->rowsArray().first() : Ref<ZLDIRow>();
    }

    void show(const kit::DeviceProfile &profile, const Ref<ZLAction> &action = {})
    {
        harness = std::make_unique<kit::test::Harness>(profile);
        form = ActionViewController::createFromStoryboard();
        ASSERT_TRUE(form);
        form->setAction(action ? action : sampleAction(QStringLiteral("A_PRM_LOG_VISIT")));
        form->setRow(visitRow());
        navigation = std::make_shared<kit::NavigationController>(form);
        harness->setRootViewController(navigation);
        harness->flush();
        quietAlerts();
    }

    // A list request without a publisher ends in an alert; it is not what these tests look at.
    void quietAlerts()
    {
        for (int i = 0; i < 4 && harness->currentAlert(); ++i) {
            harness->triggerAlertAction(QStringLiteral("OK"));
            harness->flush();
        }
    }

    Ref<ZLActionParameter> parameter(const QString &id) const
    {
        for (const Ref<ZLActionParameter> &p : form->parameters())
            if (p->parameterID() == id)
                return p;
        return nullptr;
    }
    int sectionOf(const QString &id) const { return form->sectionOfParameter(parameter(id).get()); }

    void tapRow(const QString &id)
    {
        const int section = sectionOf(id);
        ASSERT_GE(section, 0) << id.toStdString();
        form->tableView()->scrollToRow({section, 0}, kit::TableView::ScrollPosition::Middle, false);
        harness->flush();
        form->didSelectRowAtIndexPath(form->tableView(), {section, 0});
        harness->flush();
    }

    // The screen on top, inside the navigation controller presented over the form.
    template <class T>
    kit::Ref<T> presented() const
    {
        auto *top = dynamic_cast<kit::NavigationController *>(harness->topViewController());
        if (!top || top == navigation.get() || top->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<T>(top->viewControllers().front());
    }
    kit::NavigationController *presentedNavigation() const
    {
        auto *top = dynamic_cast<kit::NavigationController *>(harness->topViewController());
        return top == navigation.get() ? nullptr : top;
    }

    std::unique_ptr<kit::test::Harness> harness;
    kit::Ref<ActionViewController> form;
    kit::Ref<kit::NavigationController> navigation;
};

// --- Value pickers ---

struct PickerCase
{
    const char *name;
    const char *parameterID;
    bool phone;
    const char *pickerClass;
    kit::ModalPresentationStyle style;
    // Hands the picker its result, as the picker would.
    std::function<void(ActionViewController &, PickerBaseViewController &)> choose;
    const char *stored;
    bool refillsContact;
};

void chooseDate(ActionViewController &form, PickerBaseViewController &picker)
{
    form.pickerViewControllerDidSelectDate(&picker, QDateTime(QDate(2026, 12, 21), QTime(9, 30)), picker.callbackObject());
}
void chooseTime(ActionViewController &form, PickerBaseViewController &picker)
{
    form.pickerViewControllerDidSelectTime(&picker, QDateTime(QDate(2026, 12, 21), QTime(1, 45)), picker.callbackObject());
}
// Positions count in the list's own order: members by identifier ("ISSUE" before "OK").
void chooseFirst(ActionViewController &form, PickerBaseViewController &picker)
{
    form.pickerViewControllerDidSelectResultArray(&picker, {0}, picker.callbackObject());
}
void chooseSecond(ActionViewController &form, PickerBaseViewController &picker)
{
    form.pickerViewControllerDidSelectResultArray(&picker, {1}, picker.callbackObject());
}
void chooseText(ActionViewController &form, PickerBaseViewController &picker)
{
    form.pickerViewControllerDidSelectText(&picker, QStringLiteral("<b>A-1001</b>"), picker.callbackObject());
}

class PickerKinds : public ActionPickersTest, public ::testing::WithParamInterface<PickerCase>
{
};

TEST_P(PickerKinds, PresentedInTheirStyle_StoreTheValueInTheDismissal_AndRefillWhatFollows)
{
    const PickerCase &c = GetParam();
    const kit::DeviceProfile profile = c.phone ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet();
    show(profile);
    const Ref<ZLActionParameter> chosen = parameter(QString::fromLatin1(c.parameterID));
    const Ref<ZLActionParameter> contact = parameter(QStringLiteral("AP_PRM_CONTACT"));
    ASSERT_TRUE(chosen && contact);
    contact->setIsWaiting(false);
    contact->setIsError(false);
    // A search typed before: a refill asks for the list again rather than waiting for a search.
    dynamic_cast<ZLActionParameterizedParameter *>(contact.get())->searchSource()->setParameterValue(QStringLiteral("a"));
    tapRow(QString::fromLatin1(c.parameterID));
    kit::NavigationController *sheet = presentedNavigation();
    ASSERT_NE(sheet, nullptr) << "a picker is presented";
    const kit::Ref<PickerBaseViewController> picker = presented<PickerBaseViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->pickerType()->classType(), QString::fromLatin1(c.pickerClass));
    EXPECT_EQ(sheet->modalPresentationStyle(), c.style);
    EXPECT_EQ(picker->title(), chosen->name());
    EXPECT_EQ(picker->delegate(), static_cast<PickerBaseViewControllerDelegate *>(form.get()));
    if (c.style == kit::ModalPresentationStyle::Popover) {
        kit::PopoverPresentationController *popover = sheet->popoverPresentationController();
        ASSERT_NE(popover, nullptr);
        EXPECT_EQ(popover->sourceView(), form->tableView()->cellForRowAtIndexPath({sectionOf(chosen->parameterID()), 0}));
        EXPECT_FALSE(popover->sourceRect().isEmpty()) << "the row's picker anchor";
    }
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-picker-%1").arg(QString::fromLatin1(c.name))));
    // The value waits for the picker to go.
    c.choose(*form, *picker);
    harness->flush();
    quietAlerts();
    EXPECT_EQ(presentedNavigation(), nullptr) << "the picker is dismissed";
    EXPECT_EQ(chosen->selectedValue(), QString::fromLatin1(c.stored));
    // The row shows it.
    const kit::Ref<DataCellModel> model = form->dataCellModelForIndex(sectionOf(chosen->parameterID()));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->subTitle(), QString::fromLatin1(c.stored));
    harness->flush();
    if (kit::TableViewCell *row = form->tableView()->cellForRowAtIndexPath({sectionOf(chosen->parameterID()), 0}))
        for (QLabel *label : row->findChildren<QLabel *>())
            if (label->text() == QString::fromLatin1(c.stored)) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << "a value is shown as it was typed or scanned";
            }
    // A refill of the contacts asks the publisher again (here there is none: the request fails).
    EXPECT_EQ(contact->isWaiting() || contact->isError(), c.refillsContact);
}

INSTANTIATE_TEST_SUITE_P(
    LogVisit, PickerKinds,
    ::testing::Values(
        PickerCase{"date-phone", "AP_PRM_NEXT_VISIT", true, "CompactDatePickerViewController", kit::ModalPresentationStyle::Custom,
                   chooseDate, "Dec-21-2026 09:30", false},
        PickerCase{"date-tablet", "AP_PRM_NEXT_VISIT", false, "DatePickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseDate, "Dec-21-2026 09:30", false},
        PickerCase{"time-phone", "AP_PRM_DURATION", true, "CompactTimePickerViewController", kit::ModalPresentationStyle::Custom,
                   chooseTime, "01:45:00", false},
        PickerCase{"time-tablet", "AP_PRM_DURATION", false, "TimePickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseTime, "01:45:00", false},
        PickerCase{"list-tablet", "AP_PRM_RESULT", false, "TablePickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseFirst, "Issue found", false},
        PickerCase{"list-phone", "AP_PRM_RESULT", true, "TablePickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseFirst, "Issue found", false},
        PickerCase{"site-tablet", "AP_PRM_SITE", false, "TablePickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseSecond, "North Plant", true},
        PickerCase{"site-phone", "AP_PRM_SITE", true, "TablePickerViewController", kit::ModalPresentationStyle::Popover, chooseSecond,
                   "North Plant", true},
        PickerCase{"scan-as-text-tablet", "AP_PRM_ASSET", false, "TextPickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseText, "<b>A-1001</b>", false},
        PickerCase{"scan-as-text-phone", "AP_PRM_ASSET", true, "TextPickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseText, "<b>A-1001</b>", false}),
    [](const ::testing::TestParamInfo<PickerCase> &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// The tile picker is no row's picker: its presenter shows it as a form sheet on the next turn,
// and the tapped value is stored once it has gone, what follows refilled; a cancel only closes it.
TEST_F(ActionPickersTest, TilePicker_FormSheetOnTheNextTurn_TheTapIsStoredAndWhatFollowsRefilled)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> site = parameter(QStringLiteral("AP_PRM_SITE"));
    const Ref<ZLActionParameter> contact = parameter(QStringLiteral("AP_PRM_CONTACT"));
    ASSERT_TRUE(site && contact);
    contact->setIsWaiting(false);
    contact->setIsError(false);
    dynamic_cast<ZLActionParameterizedParameter *>(contact.get())->searchSource()->setParameterValue(QStringLiteral("a"));

    form->presentCollectionPicker(site);
    EXPECT_EQ(presentedNavigation(), nullptr) << "on the next turn of the main queue";
    harness->flush();
    kit::NavigationController *sheet = presentedNavigation();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
    kit::Ref<CollectionPickerViewController> picker = presented<CollectionPickerViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->delegate(), static_cast<CollectionPickerViewControllerDelegate *>(form.get()));
    EXPECT_EQ(picker->title(), site->name());
    ASSERT_TRUE(picker->isSingleSelect());
    ASSERT_GT(picker->presentObjectArray().size(), 1);
    picker->didSelectItemAtIndexPath(picker->collectionView(), kit::IndexPath::forItem(1, 0));
    harness->flush();
    quietAlerts();
    EXPECT_EQ(presentedNavigation(), nullptr) << "the picker is dismissed";
    EXPECT_EQ(site->selectedValue(), QStringLiteral("North Plant"));
    EXPECT_TRUE(contact->isWaiting() || contact->isError()) << "the contacts follow the site";

    form->presentCollectionPicker(site);
    harness->flush();
    picker = presented<CollectionPickerViewController>();
    ASSERT_TRUE(picker);
    picker->cancel();
    harness->flush();
    EXPECT_EQ(presentedNavigation(), nullptr);
    EXPECT_EQ(site->selectedValue(), QStringLiteral("North Plant"));
}

// A text popover closed by a tap outside it (a tap on Submit is one) or by Escape keeps what
// was typed, as Done does; closed untouched, it leaves the value as it was.
TEST_F(ActionPickersTest, TextPopover_ClosedOutsideOrByEscape_KeepsWhatWasTyped)
{
    struct Way
    {
        const char *name;
        bool escape;
        QString typed; // empty: nothing typed
    };
    const Way ways[] = {{"tap outside", false, QStringLiteral("A-1001")},
                        {"Escape", true, QStringLiteral("A-2002")},
                        {"tap outside, nothing typed", false, QString()}};
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        form.reset();
        navigation.reset();
        harness.reset();
        show(kit::DeviceProfile::tablet());
        const Ref<ZLActionParameter> asset = parameter(QStringLiteral("AP_PRM_ASSET"));
        ASSERT_TRUE(asset);
        const QString before = asset->selectedValue();
        tapRow(QStringLiteral("AP_PRM_ASSET"));
        const kit::Ref<TextPickerViewController> picker = presented<TextPickerViewController>();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(picker->actionTextView());
        ASSERT_EQ(presentedNavigation()->modalPresentationStyle(), kit::ModalPresentationStyle::Popover);
        if (!way.typed.isEmpty())
            ASSERT_TRUE(harness->type(picker->actionTextView(), way.typed));
        if (way.escape)
            harness->pressKey(Qt::Key_Escape);
        else
            ASSERT_TRUE(harness->tapAt(kit::Screen::main().bounds().topLeft() + QPoint(10, 200)));
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness->flush(20); return presentedNavigation() == nullptr; }, 5000))
            << "the popover closes";
        quietAlerts();
        EXPECT_EQ(asset->selectedValue(), way.typed.isEmpty() ? before : way.typed);
    }
}

TEST_F(ActionPickersTest, SearchPicker_IsAFormSheet_WithTheListsRequestBody_AndTakesOnlyItsOwnKindOfDataItem)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> contact = parameter(QStringLiteral("AP_PRM_CONTACT"));
    ASSERT_TRUE(contact);
    contact->setIsEnabled(true);
    contact->setIsWaiting(false);
    tapRow(QStringLiteral("AP_PRM_CONTACT"));
    quietAlerts();
    const kit::Ref<SearchPickerViewController> search = presented<SearchPickerViewController>();
    ASSERT_TRUE(search);
    EXPECT_EQ(presentedNavigation()->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
    EXPECT_EQ(contact->requestDict().value(QStringLiteral("ActionID")).toString(), QStringLiteral("A_PRM_LOG_VISIT"));
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-picker-search-tablet")));
    // A data item of another kind attaches nothing; the indexes past the list choose nothing.
    const Ref<ZLDataItem> other = ZLCoreData::dataItemByID(QStringLiteral("DI_PRM_PURPOSES"));
    ASSERT_TRUE(other);
    auto *list = dynamic_cast<ZLActionParameterizedParameter *>(contact.get());
    const auto before = list->parameterizedDataItem();
    form->pickerViewControllerDidSelectResultArrayWithDataItem(search.get(), {0, 40}, other, search->callbackObject());
    harness->flush();
    quietAlerts();
    EXPECT_EQ(presentedNavigation(), nullptr);
    EXPECT_EQ(list->parameterizedDataItem(), before);
    EXPECT_LE(ZLParametersHelper::selectedValuesArrayForParameter(contact).size(), 1);
}

TEST_F(ActionPickersTest, ResultForAnotherKindOfCallbackObject_IsIgnored_AndThePickerStays)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> result = parameter(QStringLiteral("AP_PRM_RESULT"));
    const QString before = result->selectedValue();
    tapRow(QStringLiteral("AP_PRM_RESULT"));
    const kit::Ref<PickerBaseViewController> picker = presented<PickerBaseViewController>();
    ASSERT_TRUE(picker);
    const PickerCallbackObject strangers[] = {PickerCallbackObject(), PickerCallbackObject(QStringLiteral("AP_PRM_RESULT")),
                                              PickerCallbackObject(Ref<ZLParameter>(sampleReport()->parametersArray().value(0)))};
    for (const PickerCallbackObject &stranger : strangers) {
        form->pickerViewControllerDidSelectText(picker.get(), QStringLiteral("x"), stranger);
        form->pickerViewControllerDidSelectResultArray(picker.get(), {1}, stranger);
        form->pickerViewControllerDidSelectDate(picker.get(), QDateTime::currentDateTime(), stranger);
        form->pickerViewControllerDidSelectResultArrayWithDataItem(picker.get(), {1}, {}, stranger);
        harness->flush();
        EXPECT_EQ(presented<PickerBaseViewController>(), picker);
    }
    EXPECT_EQ(result->selectedValue(), before);
    // Indexes past the list are skipped; the ones in it still choose.
    form->pickerViewControllerDidSelectResultArray(picker.get(), {-1, 1, 99}, picker->callbackObject());
    harness->flush();
    EXPECT_EQ(ZLParametersHelper::selectedValuesArrayForParameter(result), (ZLParametersHelper::Positions{1}));
}

TEST_F(ActionPickersTest, DateFormats_FollowTheVisualization_AndEachCallSetsItsOwnPattern)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> next = parameter(QStringLiteral("AP_PRM_NEXT_VISIT"));
    const QDateTime when(QDate(2027, 3, 4), QTime(17, 5, 9));
    struct Case
    {
        const char *visualization;
        bool timeFirst;
        const char *expected;
    } cases[] = {{"DateAndTime", false, "Mar-04-2027 17:05"}, {"Date", true, "Mar-04-2027"}, {"", true, "Mar-04-2027"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.visualization);
        next->setVisualization(QString::fromLatin1(c.visualization));
        if (c.timeFirst) {
            // The time picker leaves the shared formatter at "HH:mm:ss"; the date names its own.
            tapRow(QStringLiteral("AP_PRM_DURATION"));
            auto timePicker = presented<PickerBaseViewController>();
            ASSERT_TRUE(timePicker);
            form->pickerViewControllerDidSelectTime(timePicker.get(), when, timePicker->callbackObject());
            harness->flush();
            EXPECT_EQ(parameter(QStringLiteral("AP_PRM_DURATION"))->selectedValue(), QStringLiteral("17:05:09"));
        }
        tapRow(QStringLiteral("AP_PRM_NEXT_VISIT"));
        auto datePicker = presented<PickerBaseViewController>();
        ASSERT_TRUE(datePicker);
        form->pickerViewControllerDidSelectDate(datePicker.get(), when, datePicker->callbackObject());
        harness->flush();
        EXPECT_EQ(next->selectedValue(), QString::fromLatin1(c.expected));
    }
}

TEST_F(ActionPickersTest, SheetsOverTheForm_AtBothProfiles)
{
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        SCOPED_TRACE(profile.name.toStdString());
        show(profile);
        const Ref<ZLActionParameter> contact = parameter(QStringLiteral("AP_PRM_CONTACT"));
        contact->setIsEnabled(true);
        contact->setIsWaiting(false);
        const struct
        {
            const char *parameterID;
            const char *grab;
        } sheets[] = {{"AP_PRM_SIGNATURE", "signature"}, {"AP_PRM_PHOTOS", "gallery"}, {"AP_PRM_CONTACT", "search"}, {"AP_PRM_PARTS", "items"}};
        for (const auto &sheet : sheets) {
            SCOPED_TRACE(sheet.grab);
            tapRow(QString::fromLatin1(sheet.parameterID));
            quietAlerts();
            kit::NavigationController *shown = presentedNavigation();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
            EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-sheet-%1-%2").arg(QString::fromLatin1(sheet.grab), profile.name)));
            shown->dismiss(false);
            harness->flush();
            ASSERT_EQ(presentedNavigation(), nullptr);
        }
        form.reset();
        navigation.reset();
        harness.reset();
    }
}

// --- The scan ---

// The camera: frames the test pushes, access granted.
void usePushedCamera()
{
    platform::camera::setCameraAvailableOverride(true);
    platform::camera::DeviceConfiguration camera;
    camera.source = platform::camera::DeviceConfiguration::Source::Pushed;
    platform::camera::setDeviceConfiguration(camera);
    ASSERT_TRUE(platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Camera,
                                                                   platform::privacy::AuthorizationStatus::Authorized));
}

// Shows the tag to the open scan picker's camera until the picker has read it.
void showTag(QRPickerViewController &picker, const QString &tag)
{
    ASSERT_TRUE(picker.session().isRunning()) << "the camera runs while the picker is open";
    const int before = picker.metadataOutput().framesRead();
    platform::camera::CaptureDevice::pushFrame(assettags::assetTagFrame(tag));
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return picker.metadataOutput().framesRead() > before && !picker.metadataOutput().isReading(); }, 20000));
    ASSERT_TRUE(picker.hasResult());
    EXPECT_EQ(picker.resultTextField()->text(), tag);
}

TEST_F(ActionPickersTest, Scan_OnAOneParameterFormSubmits_WithTwoItOnlyFills_StoredWholeAsPlainText)
{
    usePushedCamera();
    const QString longScan = QString(10000, QLatin1Char('7'));
    for (const int visible : {1, 2}) {
        SCOPED_TRACE(visible);
        // An item editor of one or two parameters: its submit hands the item back.
        const Ref<ZLAction> action = main()->insert<ZLAction>();
        action->setName(QStringLiteral("Scan"));
        const QVariantMap scanDefinition{{QStringLiteral("ID"), QStringLiteral("S")},
                                         {QStringLiteral("ParameterName"), QStringLiteral("Tag")},
                                         {QStringLiteral("ParameterType"), QStringLiteral("QRScanner")},
                                         {QStringLiteral("DataType"), QStringLiteral("System.String")}};
        action->addActionParametersObject(ZLCoreDataImport::duplicateActionParameter(scanDefinition, main()).get());
        if (visible == 2) {
            QVariantMap note = scanDefinition;
            note.insert(QStringLiteral("ParameterType"), QStringLiteral("FreeText"));
            note.insert(QStringLiteral("ParameterName"), QStringLiteral("Note"));
            note.insert(QStringLiteral("Ordinal"), 2);
            action->addActionParametersObject(ZLCoreDataImport::duplicateActionParameter(note, main()).get());
        }
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
        auto presenter = std::make_shared<kit::ViewController>();
        harness->setRootViewController(presenter);
        form = ActionViewController::createFromStoryboard();
        form->setAction(action);
        form->setIsDummyAction(true);
        int submitted = 0;
        form->setUpdateValuesBlock([&submitted] { ++submitted; });
        navigation = std::make_shared<kit::NavigationController>(form);
        presenter->present(navigation, false);
        harness->flush();
        ASSERT_EQ(form->parameters().size(), visible);
        const Ref<ZLActionParameter> tag = form->parameters().first();
        form->didSelectRowAtIndexPath(form->tableView(), {0, 0});
        harness->flush();
        const kit::Ref<QRPickerViewController> scanner = presented<QRPickerViewController>();
        ASSERT_TRUE(scanner) << "the scan kind opens the scan picker through the picker factory";
        showTag(*scanner, QStringLiteral("ASSET-00417"));
        scanner->done();
        harness->flush();
        EXPECT_EQ(tag->selectedValue(), "ASSET-00417");
        EXPECT_EQ(submitted, visible == 1 ? 1 : 0);
        if (visible == 2) {
            EXPECT_EQ(harness->topViewController(), navigation.get()) << "the form stays for the other value";
            // A text longer than any code is stored whole all the same.
            form->didSelectRowAtIndexPath(form->tableView(), {0, 0});
            harness->flush();
            const kit::Ref<QRPickerViewController> again = presented<QRPickerViewController>();
            ASSERT_TRUE(again);
            form->pickerViewControllerDidSelectText(again.get(), longScan, again->callbackObject());
            harness->flush();
            EXPECT_EQ(tag->selectedValue(), longScan) << "stored whole";
            EXPECT_EQ(submitted, 0);
        }
        form.reset();
        navigation.reset();
        harness.reset();
    }
}

// "Asset" of Log visit: the camera reads the tag, Done stores it, and the form of several values
// stays open with the tag in its row.
TEST_F(ActionPickersTest, Asset_TheCameraReadsTheTag_DoneStoresIt_TheFormStays)
{
    usePushedCamera();
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        show(phone ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet());
        tapRow(QStringLiteral("AP_PRM_ASSET"));
        const kit::Ref<QRPickerViewController> scanner = presented<QRPickerViewController>();
        ASSERT_TRUE(scanner);
        showTag(*scanner, QStringLiteral("ASSET-00418"));
        harness->flush();
        harness->advance(0.5);
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-picker-scan-camera-%1").arg(phone ? "phone" : "tablet")));
        scanner->done();
        harness->flush();
        EXPECT_EQ(presentedNavigation(), nullptr) << "the picker is dismissed";
        EXPECT_EQ(harness->topViewController(), navigation.get()) << "no submission: the form has other values";
        EXPECT_EQ(parameter(QStringLiteral("AP_PRM_ASSET"))->selectedValue(), "ASSET-00418");
        form.reset();
        navigation.reset();
        harness.reset();
    }
}

// --- Signature and photos ---

TEST_F(ActionPickersTest, Signature_NewReplacesTheOld_CancelKeepsIt)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> signature = parameter(QStringLiteral("AP_PRM_SIGNATURE"));
    const int section = sectionOf(QStringLiteral("AP_PRM_SIGNATURE"));
    Ref<ZLPhoto> earlier;
    for (const QColor colour : {QColor(Qt::blue), QColor(Qt::darkGreen)}) {
        tapRow(QStringLiteral("AP_PRM_SIGNATURE"));
        const kit::Ref<SignatureViewController> capture = presented<SignatureViewController>();
        ASSERT_TRUE(capture);
        EXPECT_EQ(presentedNavigation()->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
        EXPECT_EQ(capture->title(), QStringLiteral("Customer signature"));
        EXPECT_EQ(capture->indexOfParam(), unsigned(section));
        if (colour == QColor(Qt::blue)) {
            EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-picker-signature-tablet")));
        }
        form->signatureControllerDidMadeSignatureImage(capture.get(), drawn(colour), unsigned(section));
        harness->flush();
        EXPECT_EQ(presentedNavigation(), nullptr);
        ASSERT_TRUE(signature->signaturePhoto());
        EXPECT_EQ(signature->signaturePhoto()->image().pixelColor(1, 1), colour);
        EXPECT_EQ(signature->signaturePhoto()->comment(), QStringLiteral("No Comment"));
        if (earlier) {
            EXPECT_TRUE(earlier->isDeleted() || !earlier->isValid()) << "the old signature leaves the store";
        }
        earlier = signature->signaturePhoto();
    }
    tapRow(QStringLiteral("AP_PRM_SIGNATURE"));
    const kit::Ref<SignatureViewController> capture = presented<SignatureViewController>();
    ASSERT_TRUE(capture);
    form->signatureControllerDidCancel(capture.get());
    harness->flush();
    EXPECT_EQ(presentedNavigation(), nullptr);
    EXPECT_EQ(signature->signaturePhoto(), earlier);
    // An index from nowhere changes nothing.
    form->signatureControllerDidMadeSignatureImage(capture.get(), drawn(Qt::red), 500);
    EXPECT_EQ(signature->signaturePhoto(), earlier);
}

TEST_F(ActionPickersTest, Photos_ReplaceAllEarlierOnes_CancelKeepsThem_NoneEmpties)
{
    show(kit::DeviceProfile::phone());
    const Ref<ZLActionParameter> photos = parameter(QStringLiteral("AP_PRM_PHOTOS"));
    struct Step
    {
        QList<QColor> picked;
        bool cancel;
        int count;
    } steps[] = {{{Qt::red, Qt::green}, false, 2}, {{Qt::blue}, false, 1}, {{Qt::yellow}, true, 1}, {{}, false, 0}};
    QList<Ref<ZLPhoto>> before;
    for (const Step &step : steps) {
        tapRow(QStringLiteral("AP_PRM_PHOTOS"));
        const kit::Ref<GalleryImagePickerViewController> gallery = presented<GalleryImagePickerViewController>();
        ASSERT_TRUE(gallery);
        EXPECT_EQ(presentedNavigation()->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
        EXPECT_EQ(gallery->galleryPhotos().size(), photos->photosCount()) << "the picker starts from the parameter's photos";
        if (step.picked.size() == 2) {
            EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-picker-gallery-phone")));
        }
        QList<QImage> images;
        for (const QColor &colour : step.picked)
            images.append(drawn(colour));
        if (step.cancel)
            form->galleryPickerDidCancel(gallery.get());
        else
            form->galleryPicker(gallery.get(), images, photos);
        harness->flush();
        EXPECT_EQ(presentedNavigation(), nullptr);
        EXPECT_EQ(int(photos->photosCount()), step.count);
        if (!step.cancel) {
            for (const Ref<ZLPhoto> &old : before)
                EXPECT_TRUE(old->isDeleted() || !old->isValid()) << "replaced photos leave the store";
            QList<QColor> colours;
            for (const Ref<ZLPhoto> &photo : photos->photosArray())
                colours.append(photo->image().pixelColor(0, 0));
            EXPECT_EQ(colours, step.picked);
        }
        before = photos->photosArray();
    }
}

TEST_F(ActionPickersTest, PhotoOf40Megapixels_IsStoredWhole_AndSentScaledToThePhotoBox)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> photos = parameter(QStringLiteral("AP_PRM_PHOTOS"));
    tapRow(QStringLiteral("AP_PRM_PHOTOS"));
    const kit::Ref<GalleryImagePickerViewController> gallery = presented<GalleryImagePickerViewController>();
    ASSERT_TRUE(gallery);
    // One byte a pixel keeps the test's memory to 40 MB.
    QImage huge(8000, 5000, QImage::Format_Grayscale8);
    huge.fill(128);
    form->galleryPicker(gallery.get(), {huge}, photos);
    harness->flush();
    ASSERT_EQ(photos->photosCount(), 1);
    EXPECT_EQ(photos->photosArray().first()->image().size(), QSize(8000, 5000));
    const QByteArray jpeg = QByteArray::fromHex(photos->actionRequestDict().value(QStringLiteral("SelectedValue")).toString().toLatin1());
    QImage sent;
    ASSERT_TRUE(sent.loadFromData(jpeg, "JPEG"));
    EXPECT_EQ(sent.size(), QSize(400, 250)) << "the medium photo box of 200 points in the screen's pixels, the aspect kept";
}

// --- The items compositor ---

class ItemsCompositorTest : public ActionPickersTest
{
protected:
    Ref<ZLActionTableParameter> parts() const { return ref_cast<ZLActionTableParameter>(parameter(QStringLiteral("AP_PRM_PARTS"))); }

    kit::Ref<ItemsCompositorViewController> openCompositor()
    {
        tapRow(QStringLiteral("AP_PRM_PARTS"));
        return presented<ItemsCompositorViewController>();
    }

    // The item editor on top, once the alert of its failed list request (no publisher here) is
    // answered.
    kit::Ref<ActionViewController> editorOnTop()
    {
        quietAlerts();
        return presented<ActionViewController>();
    }

    // Saves (or cancels) the item editor on top, its part and count chosen first.
    void finishEditor(bool save, int partPosition = 1, const QString &count = QStringLiteral("2"))
    {
        kit::Ref<ActionViewController> editor = editorOnTop();
        ASSERT_TRUE(editor);
        if (save) {
            for (const Ref<ZLActionParameter> &p : editor->parameters()) {
                if (p->name() == QLatin1String("Part"))
                    ZLParametersHelper::fillValuesForActionParameter(p, {partPosition});
                if (p->name() == QLatin1String("Count"))
                    p->setSelectedValue(count);
            }
            editor->submitButtonPressed();
        } else {
            editor->cancelButtonPressed();
        }
        harness->flush();
        platform::dispatch::runMainFor(50);
        harness->flush();
        quietAlerts();
    }

    static QString text(ItemsTableViewCell *card, int pair, bool value)
    {
        QLabel *label = value ? card->valueLabel(pair) : card->nameLabel(pair);
        return label ? label->text() : QStringLiteral("<none>");
    }
    ItemsTableViewCell *card(ItemsCompositorViewController &compositor, int index)
    {
        compositor.itemsTableView()->scrollToRow({index, 0}, kit::TableView::ScrollPosition::Middle, false);
        harness->flush();
        return dynamic_cast<ItemsTableViewCell *>(compositor.itemsTableView()->cellForRowAtIndexPath({index, 0}));
    }

    static qint64 temporaryActions()
    {
        platform::Error error;
        const qint64 count = main()->countForFetchRequest(
            platform::store::FetchRequest(ZLAction::entityName()).where(platform::store::Key(QStringLiteral("template_")).isNull()), &error);
        EXPECT_FALSE(error);
        return count;
    }
};

TEST_F(ItemsCompositorTest, AddSaveAddCancelEditDeleteSwipeDone_AsTheUserComposesPartsUsed)
{
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        SCOPED_TRACE(profile.name.toStdString());
        show(profile);
        const qint64 baseline = temporaryActions();
        kit::Ref<ItemsCompositorViewController> compositor = openCompositor();
        ASSERT_TRUE(compositor);
        EXPECT_EQ(presentedNavigation()->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
        EXPECT_FALSE(presentedNavigation()->navigationBar()->isTranslucent());
        EXPECT_EQ(compositor->title(), QStringLiteral("Parts used"));
        EXPECT_EQ(compositor->row(), visitRow());
        EXPECT_EQ(compositor->defineParametersArray().size(), 3);
        EXPECT_TRUE(compositor->itemsArray().isEmpty());

        // Add and save, three times: each card comes last with the next number.
        for (int i = 0; i < 3; ++i) {
            compositor->addItem();
            harness->flush();
            kit::Ref<ActionViewController> editor = editorOnTop();
            ASSERT_TRUE(editor);
            EXPECT_TRUE(editor->isDummyAction());
            EXPECT_EQ(editor->title(), QStringLiteral("Parts used"));
            EXPECT_EQ(harness->leftBarItemTitles(), QStringList{QStringLiteral("Cancel")});
            EXPECT_EQ(harness->rightBarItemTitles(), QStringList{QStringLiteral("Save")});
            EXPECT_EQ(editor->parameters().size(), 3);
            if (i == 0) {
                EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("items-editor-%1").arg(profile.name)));
            }
            finishEditor(true, i + 1, QString::number(i + 2));
            ASSERT_EQ(compositor->itemsArray().size(), i + 1);
            EXPECT_TRUE(compositor->itemsArray().last()->wasEdited());
        }
        EXPECT_EQ(temporaryActions(), baseline) << "the editors' temporary actions are gone";
        // Saved, the store keeps every item's copies: the temporary actions took none with them.
        platform::Error saveError;
        ASSERT_TRUE(main()->save(&saveError)) << saveError.localizedDescription().toStdString();
        for (const Ref<ZLTableParameterItem> &item : compositor->itemsArray())
            EXPECT_EQ(item->parametersCount(), 3);
        ItemsTableViewCell *third = card(*compositor, 2);
        ASSERT_TRUE(third);
        EXPECT_EQ(third->ordinalLabel()->text(), QStringLiteral("3"));
        EXPECT_EQ(text(third, 0, false), QStringLiteral("Part"));
        EXPECT_EQ(text(third, 0, true), QStringLiteral("Fuse 10 A"));
        EXPECT_EQ(text(third, 1, false), QStringLiteral("Supplier"));
        EXPECT_EQ(text(third, 1, true), QStringLiteral("No Value"));
        EXPECT_EQ(text(third, 2, true), QStringLiteral("4"));
        EXPECT_EQ(compositor->heightForRowAtIndexPath(compositor->itemsTableView(), {2, 0}), 217);
        compositor->itemsTableView()->scrollToRow({0, 0}, kit::TableView::ScrollPosition::Top, false);
        harness->flush();
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("items-compositor-three-%1").arg(profile.name)));

        // Add and cancel: the list stays, the item goes from the store.
        compositor->addItem();
        harness->flush();
        const Ref<ZLAction> temporary = editorOnTop()->action();
        const QList<Ref<ZLParameter>> copies = temporary->actionParameters().isEmpty()
                                                   ? QList<Ref<ZLParameter>>()
                                                   : QList<Ref<ZLParameter>>{temporary->actionParameters().first()};
        ASSERT_FALSE(copies.isEmpty());
        const Ref<ZLTableParameterItem> cancelled = copies.first()->tableParameter();
        finishEditor(false);
        EXPECT_EQ(compositor->itemsArray().size(), 3);
        EXPECT_TRUE(cancelled->isDeleted() || !cancelled->isValid());
        EXPECT_EQ(temporaryActions(), baseline);

        // Edit the second: the editor says "Delete"; saving redraws the card.
        compositor->didSelectRowAtIndexPath(compositor->itemsTableView(), {1, 0});
        harness->flush();
        ASSERT_TRUE(editorOnTop());
        EXPECT_EQ(harness->leftBarItemTitles(), QStringList{QStringLiteral("Delete")});
        finishEditor(true, 5, QStringLiteral("9"));
        ItemsTableViewCell *second = card(*compositor, 1);
        ASSERT_TRUE(second);
        EXPECT_EQ(text(second, 0, true), QStringLiteral("Bearing 6204"));
        EXPECT_EQ(text(second, 2, true), QStringLiteral("9"));
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("items-compositor-edited-%1").arg(profile.name)));

        // Delete the first from its editor: the others move up and are renumbered.
        const Ref<ZLTableParameterItem> first = compositor->itemsArray().first();
        compositor->didSelectRowAtIndexPath(compositor->itemsTableView(), {0, 0});
        harness->flush();
        finishEditor(false);
        ASSERT_EQ(compositor->itemsArray().size(), 2);
        EXPECT_TRUE(first->isDeleted() || !first->isValid());
        EXPECT_EQ(card(*compositor, 0)->ordinalLabel()->text(), QStringLiteral("1"));
        EXPECT_EQ(text(card(*compositor, 0), 0, true), QStringLiteral("Bearing 6204"));

        // Swipe the last card: one trash button, 50 points, and it deletes.
        ItemsTableViewCell *last = card(*compositor, 1);
        ASSERT_TRUE(last);
        const QPoint onScreen = last->mapTo(last->window(), last->rect().center());
        harness->pan(onScreen + QPoint(100, 0), onScreen - QPoint(100, 0), 0.15, 5);
        ASSERT_EQ(compositor->itemsTableView()->swipedRow(), (kit::IndexPath{1, 0}));
        QWidget *trash = harness->find(QStringLiteral("kit.table.action."));
        ASSERT_NE(trash, nullptr);
        EXPECT_EQ(trash->width(), ItemsCompositorViewController::TrashButtonWidth);
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("items-compositor-swiped-%1").arg(profile.name)));
        EXPECT_TRUE(harness->tap(trash));
        harness->flush();
        ASSERT_EQ(compositor->itemsArray().size(), 1);

        // Done: the table parameter takes the item and its text, and its row shows them at once.
        compositor->done();
        harness->flush();
        EXPECT_EQ(presentedNavigation(), nullptr);
        const Ref<ZLActionTableParameter> table = parts();
        ASSERT_EQ(table->selectedItemsCount(), 1);
        const QString value = table->selectedItemsArray().first()->parametersSelectedValuesString();
        EXPECT_EQ(table->selectedValue(), value);
        EXPECT_TRUE(value.contains(QStringLiteral("BRG-6204")) || value.contains(QStringLiteral("Bearing 6204"))) << value.toStdString();
        const kit::Ref<DataCellModel> model = form->dataCellModelForIndex(sectionOf(QStringLiteral("AP_PRM_PARTS")));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->subTitle(), QStringLiteral("1 Parts used")) << "the row counts what was composed, not the old value";

        // Opened again, the compositor lists the item; done with none empties the parameter.
        compositor = openCompositor();
        ASSERT_TRUE(compositor);
        ASSERT_EQ(compositor->itemsArray().size(), 1);
        compositor->deleteItemIndex(0);
        harness->flush();
        compositor->done();
        harness->flush();
        EXPECT_EQ(table->selectedItemsCount(), 0);
        EXPECT_EQ(table->selectedValue(), QString());
        form.reset();
        navigation.reset();
        harness.reset();
    }
}

struct CardCase
{
    const char *name;
    bool edited;
    int parameters;
    int height;
    const char *trash;
    const char *firstName;
    const char *firstValue;
};

class CardsByParameterCount : public ItemsCompositorTest, public ::testing::WithParamInterface<CardCase>
{
};

TEST_P(CardsByParameterCount, HeightTrashImageAndLabels)
{
    const CardCase &c = GetParam();
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> count = parts()->defineParameterWithID(QStringLiteral("AP_PRM_PART_COUNT"));
    ASSERT_TRUE(count);
    const Ref<ZLTableParameterItem> item = main()->insert<ZLTableParameterItem>();
    item->setWasEdited(c.edited);
    for (int i = 0; i < c.parameters; ++i) {
        QVariantMap definition = count->dnaDict();
        definition.insert(QStringLiteral("ParameterName"), QStringLiteral("Count %1").arg(i + 1));
        definition.insert(QStringLiteral("Ordinal"), i + 1);
        const Ref<ZLActionParameter> copy = ZLCoreDataImport::duplicateActionParameter(definition, main());
        copy->setSelectedValue(i == 1 ? QString() : QString::number(10 + i));
        copy->setTableParameter(item);
    }
    parts()->addSelectedItemsObject(item.get());
    kit::Ref<ItemsCompositorViewController> compositor = openCompositor();
    ASSERT_TRUE(compositor);
    ASSERT_EQ(compositor->itemsArray().size(), 1);
    EXPECT_EQ(compositor->heightForRowAtIndexPath(compositor->itemsTableView(), {0, 0}), c.height);
    ItemsTableViewCell *shown = card(*compositor, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->height(), c.height);
    ASSERT_EQ(shown->rightButtons().size(), 1u);
    EXPECT_EQ(shown->rightButtons().front().width, 50);
    EXPECT_EQ(shown->rightButtons().front().image, ZLFormats::imageNamed(QString::fromLatin1(c.trash)));
    EXPECT_EQ(text(shown, 0, false), QString::fromLatin1(c.firstName));
    EXPECT_EQ(text(shown, 0, true), QString::fromLatin1(c.firstValue));
    if (c.edited && c.parameters >= 2) {
        EXPECT_EQ(text(shown, 1, true), QStringLiteral("No Value"));
    }
    EXPECT_EQ(text(shown, 2, false), c.edited && c.parameters >= 3 ? QStringLiteral("Count 3") : QString());
    EXPECT_EQ(kit::view::viewWithTag(shown, 3001), shown->valueLabel(2));
    EXPECT_EQ(kit::view::viewWithTag(shown, 1000), shown->nameLabel(0));
    // Tapping an item without parameters opens nothing.
    compositor->didSelectRowAtIndexPath(compositor->itemsTableView(), {0, 0});
    harness->flush();
    EXPECT_EQ(editorOnTop() != nullptr, c.parameters > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Items, CardsByParameterCount,
    ::testing::Values(CardCase{"NotEditedNoParameters", false, 0, 107, "trash_icon1", "", "No Parameters"},
                      CardCase{"NotEdited", false, 3, 107, "trash_icon1", "Edit", "Parts used"},
                      CardCase{"EditedOne", true, 1, 107, "trash_icon1", "Count 1", "10"},
                      CardCase{"EditedTwo", true, 2, 162, "trash_icon2", "Count 1", "10"},
                      CardCase{"EditedThree", true, 3, 217, "trash_icon3", "Count 1", "10"},
                      CardCase{"EditedFour_ShowsThree", true, 4, 217, "trash_icon3", "Count 1", "10"}),
    [](const ::testing::TestParamInfo<CardCase> &info) { return std::string(info.param.name); });

TEST_F(ItemsCompositorTest, DeletingAnItemWhoseFollowersAreOffScreen_RenumbersThemAll)
{
    show(kit::DeviceProfile::phone());
    const Ref<ZLActionParameter> count = parts()->defineParameterWithID(QStringLiteral("AP_PRM_PART_COUNT"));
    QList<Ref<ZLTableParameterItem>> made;
    for (int i = 0; i < 12; ++i) {
        const Ref<ZLTableParameterItem> item = main()->insert<ZLTableParameterItem>();
        item->setWasEdited(true);
        item->setOrdinal(i);
        for (int p = 0; p < 3; ++p) {
            QVariantMap definition = count->dnaDict();
            definition.insert(QStringLiteral("Ordinal"), p + 1);
            const Ref<ZLActionParameter> copy = ZLCoreDataImport::duplicateActionParameter(definition, main());
            copy->setSelectedValue(QString::number(i));
            copy->setTableParameter(item);
        }
        parts()->addSelectedItemsObject(item.get());
        made.append(item);
    }
    kit::Ref<ItemsCompositorViewController> compositor = openCompositor();
    ASSERT_TRUE(compositor);
    ASSERT_EQ(compositor->itemsArray().size(), 12);
    EXPECT_EQ(compositor->itemsTableView()->cellForRowAtIndexPath({11, 0}), nullptr) << "the last cards are off screen";
    compositor->deleteItemIndex(0);
    harness->flush();
    platform::dispatch::runMainFor(50);
    compositor->deleteItemIndex(10);
    harness->flush();
    ASSERT_EQ(compositor->itemsArray().size(), 10);
    for (int i = 0; i < compositor->itemsArray().size(); ++i)
        EXPECT_EQ(compositor->itemsArray()[i]->ordinal(), i);
    compositor->done();
    harness->flush();
    // The order the next opening reads is the order composed.
    QList<Ref<ZLTableParameterItem>> expected = made.mid(1, 10);
    EXPECT_EQ(parts()->selectedItemsArray(), expected);
}

TEST_F(ItemsCompositorTest, ItemEditorListRequest_NamesTheOwningActionAndReadsTheVisitsSite)
{
    show(kit::DeviceProfile::tablet());
    kit::Ref<ItemsCompositorViewController> compositor = openCompositor();
    ASSERT_TRUE(compositor);
    compositor->addItem();
    harness->flush();
    const kit::Ref<ActionViewController> editor = editorOnTop();
    ASSERT_TRUE(editor);
    Ref<ZLActionParameter> supplier;
    for (const Ref<ZLActionParameter> &p : editor->parameters())
        if (p->name() == QLatin1String("Supplier"))
            supplier = p;
    ASSERT_TRUE(supplier);
    EXPECT_FALSE(editor->action()->template_()) << "the temporary action joins no template";
    EXPECT_EQ(editor->owningAction(), sampleAction(QStringLiteral("A_PRM_LOG_VISIT")));
    const QVariantMap body = editor->requestDictForParameter(supplier);
    EXPECT_EQ(body.value(QStringLiteral("ReportID")).toString(), QStringLiteral("PRM_SITE_VISITS"));
    EXPECT_EQ(body.value(QStringLiteral("TabID")).toString(), QStringLiteral("T_PRM_VISITS"));
    EXPECT_EQ(body.value(QStringLiteral("ActionID")).toString(), QStringLiteral("A_PRM_LOG_VISIT"));
    EXPECT_EQ(body.value(QStringLiteral("ParameterID")).toString(), supplier->parameterID());
    const QVariantList sources = body.value(QStringLiteral("Parameters")).toList();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources.first().toMap().value(QStringLiteral("ParameterName")).toString(), QStringLiteral("Site"));
    EXPECT_EQ(sources.first().toMap().value(QStringLiteral("ValueID")).toString(), QStringLiteral("Harbour Depot"));
    const qint64 actions = temporaryActions();
    finishEditor(false);
    EXPECT_EQ(temporaryActions(), actions - 1);
}

TEST_F(ItemsCompositorTest, BadItems_DefinitionsThatCannotBeCopied_AndATableWithoutDefines)
{
    show(kit::DeviceProfile::tablet());
    kit::Ref<ItemsCompositorViewController> compositor = openCompositor();
    ASSERT_TRUE(compositor);
    // A define whose definition the copy cannot read gives no copy: the item has nothing to edit.
    const Ref<ZLActionParameter> broken = parts()->defineParameterWithID(QStringLiteral("AP_PRM_PART_COUNT"));
    EXPECT_FALSE(compositor->duplicateNewActionParameter(Ref<ZLActionParameter>()));
    broken->setDnaDict({{QStringLiteral("ParameterName"), QStringLiteral("no identifier")}});
    EXPECT_FALSE(compositor->duplicateNewActionParameter(broken));
    compositor->setDefineParametersArray({Ref<ZLParameter>(broken)});
    compositor->addItem();
    harness->flush();
    EXPECT_FALSE(editorOnTop());
    EXPECT_TRUE(compositor->itemsArray().isEmpty());
    // Report define parameters are not copied.
    compositor->setDefineParametersArray({Ref<ZLParameter>(sampleReport()->parametersArray().value(0))});
    compositor->addItem();
    harness->flush();
    EXPECT_FALSE(editorOnTop());
    compositor->done();
    harness->flush();

    // A table without define parameters is not opened.
    for (const Ref<ZLActionParameter> &define : parts()->itemDefineParameters())
        parts()->removeItemDefineParametersObject(define.get());
    form->fillDefaultValueForParameter(parts());
    EXPECT_FALSE(parts()->isEnabled());
    parts()->setIsEnabled(true);
    form->launchComposerPickerForParameter(parts());
    harness->flush();
    EXPECT_EQ(presentedNavigation(), nullptr);
}

} // namespace
