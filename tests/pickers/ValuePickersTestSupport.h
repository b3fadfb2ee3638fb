/*
 * Lets a test open a value picker as the app would and see what comes out of it. A test makes a
 * parameter, hands it to present(), which asks the factory for the picker, sets the receiver as
 * its delegate and shows it on the root controller, and then works with the returned picker. A
 * chosen value goes to the receiver, which records it and dismisses the picker, so tests look at
 * both the recorded values and presented(). The harness has to be flushed after an action before
 * its outcome is checked.
 */
#pragma once

// The date, time and text pickers in the kit harness: a parameter of a given kind, a receiver
// that records what it hears and dismisses like the parameter screen, and the presentation the
// parameter screen gives each picker (a popover at the tablet, the sheet or full screen at the
// phone, where a popover adapts to full screen).

#include "tests/pickers/ParameterPickersTestSupport.h"

#include "pickers/DatePickerViewController.h"
#include "pickers/TextPickerViewController.h"

#include "ui/ZLModalViewController.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLReportParameter.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"
#include "platform/notify/Notify.h"

#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

namespace pickerstest::values {

class ValueReceiver : public PickerBaseViewControllerDelegate
{
public:
    std::vector<QDateTime> dates;
    std::vector<QDateTime> times;
    std::vector<QString> texts;
    // Gets one entry per delivery of any kind, in the order of arrival. It matches one of the
    // lists above index by index only if a test delivers a single kind.
    std::vector<PickerCallbackObject> callbackObjects;

    void pickerViewControllerDidSelectDate(PickerBaseViewController *picker, const QDateTime &date,
                                           const PickerCallbackObject &callbackObject) override
    {
        // The value comes in by reference, so it is copied into the list before the dismissal,
        // which may release the picker that holds it.
        dates.push_back(date);
        callbackObjects.push_back(callbackObject);
        picker->dismiss(true);
    }
    void pickerViewControllerDidSelectTime(PickerBaseViewController *picker, const QDateTime &time,
                                           const PickerCallbackObject &callbackObject) override
    {
        times.push_back(time);
        callbackObjects.push_back(callbackObject);
        picker->dismiss(true);
    }
    void pickerViewControllerDidSelectText(PickerBaseViewController *picker, const QString &text,
                                           const PickerCallbackObject &callbackObject) override
    {
        texts.push_back(text);
        callbackObjects.push_back(callbackObject);
        picker->dismiss(true);
    }
    // Zero means that the picker has delivered nothing, whichever kind of value was expected.
    size_t sent() const { return dates.size() + times.size() + texts.size(); }
};

class ValuePickerTest : public ParameterPickerTest
{
protected:
    explicit ValuePickerTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : harness(profile) {}

    void SetUp() override
    {
        ParameterPickerTest::SetUp();
        root = std::make_shared<kit::ViewController>();
        harness.setRootViewController(root);
        // Belongs to the root's view through Qt's parent link, so the fixture never deletes it.
        // Popovers point at it.
        anchor = new QWidget(root->view());
        anchor->setGeometry(40, 120, 300, 44);
        anchor->show();
        platform::notify::SystemSounds::clearPlayed();
    }

    void TearDown() override
    {
        // Takes the controllers off the window and lets pending work finish while the base fixture
        // is still set up.
        harness.setRootViewController(nullptr);
        harness.flush();
        ParameterPickerTest::TearDown();
    }

    // The disclosure type decides which picker the factory makes, and the data type which keyboard
    // and check a text picker uses. The stored text becomes the parameter's current value.
    static Ref<ZLParameter> parameter(int disclosureType, const QString &dataType = {}, const QString &visualization = {},
                                      const QString &stored = {}, bool mandatory = false)
    {
        Ref<ZLReportParameter> p = main()->insert<ZLReportParameter>();
        p->setParameterID(QStringLiteral("P_VALUE"));
        p->setName(QStringLiteral("Value"));
        p->setDisclosureType(disclosureType);
        p->setDataType(dataType);
        p->setVisualization(visualization);
        p->setSelectedValue(stored);
        p->setIsMandatory(mandatory);
        return p;
    }

    // Asked for through the factory and presented as the parameter screen presents it; the
    // view is loaded and on screen.
    template <class Picker = PickerBaseViewController>
    Picker *present(const Ref<ZLParameter> &p, const std::optional<QString> &initialValue = std::nullopt,
                    const QString &title = QStringLiteral("Visited from"))
    {
        // Cleared first, so that a factory which makes nothing leads to a null result and not to
        // the picker of an earlier call.
        navigation.reset();
        // The callback has to run before this call returns, as the next line already looks at what
        // it stored.
        PickerBaseViewController::pickerForParameter(p, {}, title, initialValue, PickerCallbackObject(p),
                                                     [this](kit::Ref<kit::NavigationController> made) { navigation = made; });
        if (!navigation || navigation->viewControllers().empty())
            return nullptr;
        auto picker = std::dynamic_pointer_cast<PickerBaseViewController>(navigation->viewControllers().front());
        picker->setDelegate(&receiver);
        // The factory's choice of container tells the two presentations apart: a modal sheet is
        // given its offset from the picker's height, anything else becomes a popover at the
        // anchor.
        if (auto *sheet = dynamic_cast<ZLModalViewController *>(navigation.get())) {
            sheet->setContentInitialOffset(picker->datePickerHeight());
        } else {
            // At a compact width the popover adapts to full screen, with Cancel.
            navigation->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
            kit::PopoverPresentationController *popover = navigation->popoverPresentationController();
            popover->setSourceView(anchor);
            popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp | kit::PopoverArrowDirectionDown);
            popover->setPopoverDelegate(picker);
        }
        root->present(navigation, true);
        harness.flush();
        // Null if the factory made another kind of picker than the test asked for. The pointer
        // does not own the picker; it is good as long as the controller in "navigation" lives.
        return dynamic_cast<Picker *>(picker.get());
    }

    bool presented() const { return root->presentedViewController() != nullptr; }

    static QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        // Without a time zone argument QDateTime takes local time, so local(2020, 3, 5) is
        // midnight of that day where the test runs.
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
    }

    // Declared before the controllers, so it is built first and destroyed after them.
    kit::test::Harness harness;
    kit::Ref<kit::ViewController> root;
    kit::Ref<kit::NavigationController> navigation;
    QWidget *anchor = nullptr;
    ValueReceiver receiver;
};

} // namespace pickerstest::values
