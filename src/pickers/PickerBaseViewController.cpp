/*
 * Chooses the kind of picker for a parameter, loads its scene, fills it, and runs what all pickers
 * share: Cancel, Done, the popover's colour and the adaptive Cancel button. pickerForParameter()
 * asks typeForParameter() for a kind, has createFormNib() load it, sets the start value, callback
 * object and parameter, and hands the navigation controller to the completion. Subclasses join in
 * through validateData(), didEndSelecting(), didCancel() and dataSourceParameterDidSet(). A
 * pending camera permission can make the completion run after the caller has returned.
 */
#include "pickers/PickerBaseViewController.h"

#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLParameter.h"
#include "Model/CoreData/ZLParameterCodes.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLService.h"

#include "platform/camera/Camera.h"
#include "platform/foundation/Log.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/privacy/Privacy.h"

#include <QHashFunctions>

using platform::store::Ref;

// The name doubles as a storyboard key, since sceneIdentifier() appends "NAV": compactDate leads
// to the scene CompactDatePickerViewControllerNAV. Changing a string here without the scene makes
// createFormNib() return nothing for that kind.
QString PickerViewType::classType() const
{
    switch (m_value) {
    case compactDate:
        return QStringLiteral("CompactDatePickerViewController");
    case date:
        return QStringLiteral("DatePickerViewController");
    case compactTime:
        return QStringLiteral("CompactTimePickerViewController");
    case time:
        return QStringLiteral("TimePickerViewController");
    case qr:
        return QStringLiteral("QRPickerViewController");
    case text:
        return QStringLiteral("TextPickerViewController");
    case table:
        return QStringLiteral("TablePickerViewController");
    case search:
        return QStringLiteral("SearchPickerViewController");
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return {};
}

// Hashes the enumerator's integer, so equal types get equal hashes for the same seed, as QHash
// requires.
size_t qHash(const PickerViewType &type, size_t seed)
{
    return ::qHash(int(type.value()), seed);
}

void PickerViewType::typeForParameter(const Ref<ZLParameter> &parameter, std::function<void(std::optional<PickerViewType>)> completion)
{
    if (!completion)
        return;
    // A null parameter still gets an answer, so a caller waiting on the completion is not left
    // hanging.
    if (!parameter) {
        completion(std::nullopt);
        return;
    }
    // The idiom matters only for date and time: a pad gets the full pickers, every other device
    // the compact ones.
    const bool pad = kit::Screen::main().profile().idiom == kit::UserInterfaceIdiom::Pad;
    // A stored number that matches no case falls out of the switch and gets nullopt at the end,
    // like the kinds that break.
    switch (ParameterDisclosureType(parameter->disclosureType())) {
    case ParameterDisclosureType::date:
        completion(pad ? PickerViewType(date) : PickerViewType(compactDate));
        return;
    case ParameterDisclosureType::time:
        completion(pad ? PickerViewType(time) : PickerViewType(compactTime));
        return;
    case ParameterDisclosureType::tableViewList:
        completion(PickerViewType(table));
        return;
    case ParameterDisclosureType::text:
        completion(PickerViewType(text));
        return;
    case ParameterDisclosureType::qr:
        // With no camera, or with permission refused below, the user types the value instead, so a
        // qr parameter still gets a picker.
        if (!PickerBaseViewController::isCameraAvailable()) {
            completion(PickerViewType(text));
            return;
        }
        // Known answers come back at once; an open question later, on the main queue.
        ZLService::authorizeMediaType(platform::privacy::MediaTypeVideo, [completion](bool granted) {
            // The completion was captured by copy because this can run after typeForParameter()
            // has returned.
            completion(granted ? PickerViewType(qr) : PickerViewType(text));
        });
        return;
    case ParameterDisclosureType::parameterizedSearch:
        completion(PickerViewType(search));
        return;
    case ParameterDisclosureType::parametersCompose:
    case ParameterDisclosureType::signature:
    case ParameterDisclosureType::photos:
        break;
    }
    completion(std::nullopt);
}

PickerBaseViewController::PickerBaseViewController() = default;
PickerBaseViewController::~PickerBaseViewController() = default;

// Stores first and notifies second, so an override of dataSourceParameterDidSet() already reads
// the new parameter.
void PickerBaseViewController::setDataSourceParameter(const Ref<ZLParameter> &parameter)
{
    m_dataSourceParameter = parameter;
    dataSourceParameterDidSet();
}

kit::Ref<kit::NavigationController> PickerBaseViewController::createFormNib(PickerViewType type)
{
    const QString identifier = type.sceneIdentifier();
    if (!kit::Storyboard::hasScene(StoryboardName, identifier)) {
        ZLOG(QStringLiteral("No %1 here yet: the parameter gets no picker").arg(type.classType()));
        return nullptr;
    }
    kit::Ref<kit::Storyboard> storyboard = kit::Storyboard::storyboardWithName(StoryboardName);
    auto navigation = storyboard ? storyboard->instantiate<kit::NavigationController>(identifier) : nullptr;
    // The empty() test must come before front(), which is undefined on an empty list. A first
    // controller of another class makes the cast null, and the result is then nullptr.
    auto picker = navigation && !navigation->viewControllers().empty()
                      ? std::dynamic_pointer_cast<PickerBaseViewController>(navigation->viewControllers().front())
                      : nullptr;
    if (!picker)
        return nullptr;
    // This is the one place the kind is recorded; a picker created any other way has an empty
    // pickerType().
    picker->m_pickerType = type;
    return navigation;
}

void PickerBaseViewController::pickerForParameter(const Ref<ZLParameter> &parameter, const Ref<ZLDIRow> &row,
                                                  const QString &pickerTitle, const std::optional<QString> &initialValue,
                                                  const PickerCallbackObject &callBackObject,
                                                  const std::function<void(kit::Ref<kit::NavigationController>)> &completion)
{
    if (!completion)
        return;
    // Captures by copy, since the caller's references may be gone by the time the user has
    // answered the camera prompt.
    PickerViewType::typeForParameter(parameter, [=](std::optional<PickerViewType> type) {
        if (!type) {
            completion(nullptr);
            return;
        }
        kit::Ref<kit::NavigationController> navigation = createFormNib(*type);
        if (!navigation) {
            completion(nullptr);
            return;
        }
        // createFormNib() has already checked that the first view controller exists and is a
        // picker, so neither is tested again.
        auto picker = std::dynamic_pointer_cast<PickerBaseViewController>(navigation->viewControllers().front());
        // The row's value becomes the parameter's default before the picker reads the parameter.
        if (row)
            ZLParametersHelper::fillDefaultValueForParameter(parameter, row);
        // The start value and callback object go in before the parameter, because setting the
        // parameter runs dataSourceParameterDidSet() and an override may read them there. The
        // title follows, so that hook cannot rely on it. No delegate is assigned on this path; a
        // caller who wants results sets one on the picker.
        picker->setInitialValue(initialValue);
        picker->setCallbackObject(callBackObject);
        picker->setDataSourceParameter(parameter);
        picker->setTitle(pickerTitle);
        completion(navigation);
    });
}

// didCancel() runs first, while the picker is still presented; then editing ends and the picker
// dismisses itself. Nothing is validated or reported.
void PickerBaseViewController::cancel(const kit::Ref<kit::BarButtonItem> &)
{
    didCancel();
    // Asks for the view only if it is loaded, so that closing does not build one just to end
    // editing.
    if (QWidget *root = viewIfLoaded())
        kit::keyboard::endEditing(root, true);
    dismiss(true);
}

void PickerBaseViewController::done(const kit::Ref<kit::BarButtonItem> &)
{
    finishSelection();
}

// A false from validateData() returns before editing is ended, so the user can go on correcting
// the entry. On success editing ends before didEndSelecting() runs, so an override finds the
// fields closed.
void PickerBaseViewController::finishSelection()
{
    if (!validateData())
        return;
    if (QWidget *root = viewIfLoaded())
        kit::keyboard::endEditing(root, true);
    didEndSelecting();
}

bool PickerBaseViewController::popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *)
{
    return true;
}

// Ends editing only and does not call didCancel(); a subclass that must react to this kind of
// dismissal has to override this method too.
void PickerBaseViewController::popoverPresentationControllerDidDismissPopover(kit::PopoverPresentationController *)
{
    if (QWidget *root = viewIfLoaded())
        kit::keyboard::endEditing(root, true);
}

std::optional<kit::ModalPresentationStyle> PickerBaseViewController::adaptivePresentationStyle(kit::PresentationController *,
                                                                                              const kit::TraitCollection &traits)
{
    // Only a compact width adapts; at a regular width the popover stays a popover.
    if (traits.horizontalSizeClass != kit::SizeClass::Compact)
        return std::nullopt;
    // Calls the virtual overload without arguments: a subclass changes the style there and keeps
    // the width test above.
    return adaptivePresentationStyle();
}

void PickerBaseViewController::presentationControllerWillPresentWithAdaptiveStyle(kit::PresentationController *,
                                                                                  kit::ModalPresentationStyle style,
                                                                                  kit::TransitionCoordinator *)
{
    adjustCancelButtonForStyle(style);
}

// None means the popover stays one and needs no Cancel, so the left item is removed. FullScreen
// and FormSheet get a Cancel only if the left place is free, which keeps an item from the scene
// and makes repeated calls harmless. Other styles leave the bar as it is.
void PickerBaseViewController::adjustCancelButtonForStyle(kit::ModalPresentationStyle style)
{
    switch (style) {
    case kit::ModalPresentationStyle::None:
        navigationItem().setLeftBarButtonItem(nullptr);
        return;
    case kit::ModalPresentationStyle::FullScreen:
    case kit::ModalPresentationStyle::FormSheet:
        if (!navigationItem().leftBarButtonItem()) {
            // A strong capture would tie the picker to a button held by its own navigation item, a
            // cycle that keeps both alive. With the weak one, a tap after the picker is gone does
            // nothing.
            std::weak_ptr<kit::ViewController> weak = weak_from_this();
            auto item = kit::BarButtonItem::withSystemItem(kit::BarButtonItem::SystemItem::Cancel, [weak](kit::BarButtonItem &) {
                if (auto self = std::dynamic_pointer_cast<PickerBaseViewController>(weak.lock()))
                    self->cancel();
            });
            item->setAccessibilityIdentifier(QStringLiteral("picker.cancel"));
            navigationItem().setLeftBarButtonItem(item);
        }
        return;
    default:
        return;
    }
}

bool PickerBaseViewController::isCameraAvailable()
{
    return platform::camera::isCameraAvailable();
}

void PickerBaseViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    kit::view::setBackgroundColor(view(), SkinManager::defaultManager().colors().cellBackgroundColor());
}

// Done at each appearance and not in viewDidLoad(), because style and arrow belong to the current
// presentation. The isBeingPresented() test leaves the Cancel button alone when the picker merely
// reappears, for example after a pushed screen is popped.
void PickerBaseViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // A picker shown as a sheet or full screen without adapting from a popover (the search
    // picker's form sheet) hears of no adaptive style, and would have nothing to close it by.
    if (kit::ViewController *shown = navigationController() ? static_cast<kit::ViewController *>(navigationController()) : this;
        shown->isBeingPresented() && !shown->popoverPresentationController())
        if (kit::PresentationController *presentation = shown->presentationController())
            adjustCancelButtonForStyle(presentation->presentationStyle());
    if (kit::NavigationController *navigation = navigationController())
        if (kit::PopoverPresentationController *popover = navigation->popoverPresentationController())
            adjustBackColorForController(popover);
}

// The arrow meets the navigation bar when it points up, so the popover takes the bar's colour.
void PickerBaseViewController::adjustBackColorForController(kit::PopoverPresentationController *controller)
{
    // The side is known once the popover has been placed; place it when it has not been yet.
    if (controller->arrowDirection() == kit::PopoverArrowDirectionUnknown && controller->containerView())
        (void)controller->frameOfPresentedViewInContainerView();
    // A direction still unknown here, as when there is no container view yet, gets the cell
    // background, like every direction but up.
    SkinColors &colors = SkinManager::defaultManager().colors();
    controller->setBackgroundColor(controller->arrowDirection() == kit::PopoverArrowDirectionUp ? colors.navBarBackgrounColor()
                                                                                                : colors.cellBackgroundColor());
}
