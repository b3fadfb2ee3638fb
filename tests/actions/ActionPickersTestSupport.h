// The action form's picker tests' fixture: the sample publisher's "Log visit" form shown in a
// harness, with helpers to reach what it presents.

#pragma once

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

// A plain one-colour picture for tests that need some image. The fill is required, as a new QImage
// holds uninitialised pixels.
QImage drawn(const QColor &colour, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Holds the form, its navigation controller and the harness that shows them. SetUp() only prepares
// the store and the device switches; the three members stay null until show() runs, so the helpers
// that read the form or the screen may be called only after it.
class ActionPickersTest : public SampleParametersTest
{
protected:
    // GoogleTest runs this once, before the first SetUp() of the suite, so the registrations are
    // in place when the imports run and show() creates the form from its storyboard.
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
        // The import reports through a callback, so the test has to wait for it. wait() tells that
        // the callback came, flag that the import succeeded; both are asserted, because the
        // pickers would otherwise be tested on missing lists.
        CompletionRecord imported;
        ZLCoreDataImport::saveData(data, sampleAction(QStringLiteral("A_PRM_LOG_VISIT"))->objectID(), imported.callback());
        ASSERT_TRUE(imported.wait());
        ASSERT_TRUE(imported.flag);
        // Camera and image sources are fixed here so that results do not depend on the machine the
        // tests run on.
        platform::camera::setCameraAvailableOverride(false);
        ImagePickerController::setAvailabilityCheck([](platform::imagepicker::SourceType) { return true; });
    }

    void TearDown() override
    {
        // Form, navigation and harness go first, while the base class still has its store set up;
        // the base's TearDown() comes last.
        form.reset();
        navigation.reset();
        harness.reset();
        // These settings belong to the process and not to the fixture, so they are put back to
        // keep one test from changing the next.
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
        // Gives null when the data item is missing or has no rows, so first() is never called on
        // an empty list.
        const Ref<ZLDataItem> visits = ZLCoreData::dataItemByID(QStringLiteral("DI_PRM_VISITS"));
        return visits && !visits->rowsArray().isEmpty() ? visits->rowsArray().first() : Ref<ZLDIRow>();
    }

    // Without an action the form shows "Log visit". Action and row are set before the form enters
    // the harness, so they are there when it is first laid out. Calling it again replaces the
    // three members.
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
        // At most four alerts are answered, so one that keeps coming back cannot hang the test.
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
    // An unknown ID passes null to the form; tapRow() counts a negative section as not found.
    int sectionOf(const QString &id) const { return form->sectionOfParameter(parameter(id).get()); }

    void tapRow(const QString &id)
    {
        const int section = sectionOf(id);
        ASSERT_GE(section, 0) << id.toStdString();
        // The row is scrolled into view first, then the selection handler is called directly,
        // without a simulated touch.
        form->tableView()->scrollToRow({section, 0}, kit::TableView::ScrollPosition::Middle, false);
        harness->flush();
        form->didSelectRowAtIndexPath(form->tableView(), {section, 0});
        harness->flush();
    }

    // The screen on top, inside the navigation controller presented over the form.
    template <class T>
    kit::Ref<T> presented() const
    {
        // Null in four cases: the top controller is no navigation controller, it is the form's
        // own, it is empty, or its first screen is not a T. Note that front() is the root screen,
        // not one pushed later.
        auto *top = dynamic_cast<kit::NavigationController *>(harness->topViewController());
        if (!top || top == navigation.get() || top->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<T>(top->viewControllers().front());
    }
    kit::NavigationController *presentedNavigation() const
    {
        // Returns the container itself, whatever it holds, so null here means that nothing of this
        // kind lies over the form.
        auto *top = dynamic_cast<kit::NavigationController *>(harness->topViewController());
        return top == navigation.get() ? nullptr : top;
    }

    std::unique_ptr<kit::test::Harness> harness;
    kit::Ref<ActionViewController> form;
    kit::Ref<kit::NavigationController> navigation;
};

} // namespace
