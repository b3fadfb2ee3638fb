/*
 * Ties the result field, the QR icon and the disabled view to the camera, and hands the chosen
 * text to the delegate. The field setter takes the keyboard and starting text from the parameter,
 * and viewDidLoad() then subscribes to session notices, wires the scanner and starts it. From
 * there m_hasResult decides whether editing pauses and resumes the camera, while
 * m_isScanStoppedManually tells a deliberate stop from an interruption. Done passes through
 * validateData() and didEndSelecting(), which either sends the text or cancels when it equals the
 * starting one. Callbacks that may outlive the picker hold it weakly.
 */
#include "pickers/QRPickerViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/camera/Camera.h"
#include "platform/camera/VideoPreviewLayer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ShapeView.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"

#include <QPushButton>

using platform::store::Ref;
namespace camera = platform::camera;

// The outline starts without a parent and is owned by the unique_ptr. Nothing that needs
// weak_from_this() can be set up here, because no shared_ptr owns the object during construction;
// observers and delegates therefore wait for viewDidLoad().
QRPickerViewController::QRPickerViewController()
    : m_device(camera::CaptureDevice::defaultDevice()), m_unplacedOutlineLayer(std::make_unique<kit::ShapeView>())
{
    m_qrCodeRectLayer = m_unplacedOutlineLayer.get();
    setPreferredContentSize(QSize(PreferredWidth, PreferredHeight));
}

QRPickerViewController::~QRPickerViewController()
{
    // Teardown: no more notices, the camera off, and the torch and flash off when the toggle
    // left them on (the toggle still holds the configuration lock).
    platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    stopScanning();
    if (m_isFlashOn) {
        // The device is looked up again and may be null, for instance when the camera has been
        // unplugged since the torch was turned on.
        if (std::shared_ptr<camera::CaptureDevice> device = camera::CaptureDevice::defaultDevice()) {
            device->setTorchMode(camera::TorchMode::Off);
            device->setFlashMode(camera::FlashMode::Off);
        }
    }
}

kit::Ref<kit::NavigationController> QRPickerViewController::createFormNib()
{
    return PickerBaseViewController::createFormNib(PickerViewType::qr);
}

void QRPickerViewController::setDisabledView(QWidget *view)
{
    m_disabledView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().containerBackgroundColor());
}

void QRPickerViewController::setClearButton(QPushButton *button)
{
    m_clearButton = button;
    if (!button)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, skin.colors().cellSelectedColor());
    button->setPalette(palette);
    if (const std::optional<QFont> font = skin.fonts().generalCellSubtitle())
        button->setFont(*font);
}

// The parameter and the initial value are read here, so they have to be set before the field is.
// Without a parameter the field gets only its delegate, font and colour, and m_originalText stays
// empty.
void QRPickerViewController::setResultTextField(kit::TextField *field)
{
    m_resultTextField = field;
    if (!field)
        return;
    field->setDelegate(this);
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().generalCellSubtitle())
        field->setFont(*font);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, skin.colors().cellTitleColor());
    field->setPalette(palette);
    const Ref<ZLParameter> parameter = dataSourceParameter();
    if (!parameter)
        return;
    const ZLKeyboardType kind = ZLTypedValueRules::keyboardKind(parameter);
    // The field itself stores the keyboard kind, cast through int. validateData() and
    // filterScanedValue() cast it back, so both enums must keep matching numbers.
    field->setKeyboardType(kit::KeyboardType(int(kind)));
    field->setInputAccessoryView(keyboardAccesoriesToolBarForType(kind));
    const ZLTypedValueRules::Start start = ZLTypedValueRules::startingText(parameter, initialValue(), kind);
    if (start.clearsPreventsOldValueSelection)
        setPreventsOldValueSelection(false);
    // No starting text and an empty starting text look the same in the field but differ at Done:
    // only a present m_originalText, even an empty one, can make didEndSelecting() cancel.
    m_originalText = start.text;
    field->setText(start.text.value_or(QString()));
}

// Recolours the image the icon shows now, so each call works on the result of the one before. If
// masking yields a null image, the old icon stays.
void QRPickerViewController::setQrIconEnadled(bool enabled)
{
    if (!m_qrIconImageView || m_qrIconImageView->image().isNull())
        return;
    SkinManager &skin = SkinManager::defaultManager();
    const QColor colour = enabled ? skin.colors().navBarBackgrounColor() : skin.colors().cellTitleColor();
    const QImage masked = ZLFormats::maskedIcon(m_qrIconImageView->image(), colour);
    if (!masked.isNull())
        m_qrIconImageView->setImage(masked);
}

ZLKeyboardBar *QRPickerViewController::keyboardAccesoriesToolBarForType(ZLKeyboardType kind)
{
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Wraps a member function in a callback that holds the picker weakly, so a key pressed on the
    // bar after the picker is gone does nothing.
    auto run = [weak](void (QRPickerViewController::*member)()) {
        return [weak, member] {
            if (auto self = std::dynamic_pointer_cast<QRPickerViewController>(weak.lock()))
                ((*self).*member)();
        };
    };
    ZLTypedValueRules::BarActions actions;
    actions.done = [weak] {
        if (auto self = std::dynamic_pointer_cast<QRPickerViewController>(weak.lock()))
            self->done();
    };
    actions.toggleSign = run(&QRPickerViewController::toogleMinusPlus);
    actions.dismiss = run(&QRPickerViewController::dismissKeyBoard);
    return ZLTypedValueRules::keyboardBar(kind, actions);
}

void QRPickerViewController::toogleMinusPlus()
{
    if (m_resultTextField)
        m_resultTextField->setText(ZLTypedValueRules::toggledSign(m_resultTextField->text()));
}

void QRPickerViewController::dismissKeyBoard()
{
    if (m_resultTextField)
        kit::keyboard::resignFirstResponder(m_resultTextField);
    if (isViewLoaded())
        kit::keyboard::endEditing(view(), true);
}

// Pauses the camera while the user types, so that a scan does not overwrite the text. With a
// result the camera is already stopped.
bool QRPickerViewController::textFieldShouldBeginEditing(kit::TextField *)
{
    if (!m_hasResult)
        stopScanning();
    return true;
}

// Typed text does not count as a result, so the camera starts again when editing ends, and a code
// read after that replaces what was typed.
bool QRPickerViewController::textFieldShouldEndEditing(kit::TextField *)
{
    if (!m_hasResult)
        startScanning();
    return true;
}

// The delegate reports only that editing has begun or ended; the pausing and resuming is done by
// the two methods above, whose return values are not used here.
void QRPickerViewController::textFieldDidBeginEditing(kit::TextField *field)
{
    textFieldShouldBeginEditing(field);
}

void QRPickerViewController::textFieldDidEndEditing(kit::TextField *field)
{
    textFieldShouldEndEditing(field);
}

// The field still holds the old text at this point, so the icon is set from the text as it will be
// after the change: deleting the only character of "7" has to count as empty. The edit is never
// refused; the parameter's rules are applied at Done.
bool QRPickerViewController::shouldChangeCharactersInRange(kit::TextField *field, kit::TextRange range, const QString &replacement)
{
    const QString text = field ? field->text() : QString();
    setQrIconEnadled(ZLTypedValueRules::isFilledAfterChange(text, range.location, range.length, replacement));
    return true;
}

// After a deliberate stop both showing and hiding are ignored, so the view keeps its state until
// startScanning() clears the flag. raise() puts it above its siblings, such as the outline or the
// picture.
void QRPickerViewController::showDisabledView(bool show)
{
    if (m_isScanStoppedManually || !m_disabledView)
        return;
    m_disabledView->setVisible(show);
    if (show)
        m_disabledView->raise();
}

void QRPickerViewController::clearResult()
{
    if (m_resultTextField)
        m_resultTextField->setText(QString());
    setQrIconEnadled(false);
    // Reset before the restart, so that focus changes control the camera again and a resize does
    // not redraw the old code, which m_lastScanResults still holds. startScanning() removes the
    // outline itself.
    m_hasResult = false;
    startScanning();
}

// Checks the text against the keyboard kind and the parameter; a returned message means failure
// and is shown to the user. Without a field, an empty text with the default kind is checked.
bool QRPickerViewController::validateData()
{
    const QString text = m_resultTextField ? m_resultTextField->text() : QString();
    const ZLKeyboardType kind = m_resultTextField ? ZLKeyboardType(int(m_resultTextField->keyboardType())) : ZLKeyboardType::Default;
    if (const std::optional<QString> failure = ZLTypedValueRules::checkAtDone(text, kind, dataSourceParameter())) {
        showMessage(*failure);
        return false;
    }
    return true;
}

// With the starting text "123" and preventsOldValueSelection() true, an unchanged "123" cancels
// and "1234" is sent. When that setting is false or there was no starting text, the text is sent
// even if unchanged.
void QRPickerViewController::didEndSelecting()
{
    const QString text = m_resultTextField ? m_resultTextField->text() : QString();
    if (m_originalText && preventsOldValueSelection() && text == *m_originalText) {
        cancel(kit::BarButtonItem::withTitle(QString()));
        return;
    }
    if (PickerBaseViewControllerDelegate *receiver = delegate())
        receiver->pickerViewControllerDidSelectText(this, text, callbackObject());
}

// Both scan paths pass their text through here. The icon lights up only for valid data, but the
// callers put the returned text in the field either way and show the verdict in the outline's
// colour.
ZLTypedValueRules::ScanResult QRPickerViewController::filterScanedValue(const QString &value)
{
    const ZLKeyboardType kind = m_resultTextField ? ZLKeyboardType(int(m_resultTextField->keyboardType())) : ZLKeyboardType::Default;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    const ZLTypedValueRules::ScanResult result = ZLTypedValueRules::filterScanedValue(value, kind, [weak](const QString &message) {
        if (auto self = std::dynamic_pointer_cast<QRPickerViewController>(weak.lock()))
            self->showMessage(message);
    });
    if (result.isValidData)
        setQrIconEnadled(true);
    return result;
}

// The order matters: the observers are added before the session starts, so its first start notice
// is not missed, and the scanner is wired before it is started.
void QRPickerViewController::viewDidLoad()
{
    PickerBaseViewController::viewDidLoad();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto observe = [this, weak](const QString &name, bool started) {
        // The token, not the picker, identifies the observations. The destructor can still remove
        // them by the token's address, at a time when weak pointers to the picker have already
        // expired. Only the weak pointer goes into the handler; this is used just while
        // viewDidLoad() runs.
        platform::NotificationCenter::defaultCenter().addObserver(
            std::weak_ptr<const void>(m_observerToken), name, [weak, started](const platform::Notification &) {
                // Notices may come from any thread; the disabled view changes on the main one.
                auto apply = [weak, started] {
                    if (auto self = std::dynamic_pointer_cast<QRPickerViewController>(weak.lock()))
                        self->onSessionNotice(started);
                };
                // A notice already on the main queue takes effect at once. One from another thread
                // is posted, and showDisabledView() then reads the manual stop flag when the task
                // runs, not when the notice was sent.
                if (platform::dispatch::Queue::main()->isCurrent())
                    apply();
                else
                    platform::dispatch::Queue::main()->async(apply);
            });
    };
    observe(camera::CaptureSessionDidStopRunningNotification, false);
    observe(camera::CaptureSessionDidStartRunningNotification, true);

    // The bar is changed only when there is a flash button. The list replaces the items on the
    // right, so an existing Done button is carried over, followed by a gap of 25 and the flash.
    if (kit::Ref<kit::BarButtonItem> flash = flashButton()) {
        kit::NavigationItem &item = navigationItem();
        std::vector<kit::Ref<kit::BarButtonItem>> items;
        if (kit::Ref<kit::BarButtonItem> done = item.rightBarButtonItem())
            items.push_back(done);
        items.push_back(kit::BarButtonItem::fixedSpace(25));
        items.push_back(flash);
        items.push_back(kit::BarButtonItem::flexibleSpace());
        item.setRightBarButtonItems(std::move(items));
    }

    setupScanner();
    startScanning();

    if (m_resultTextField) {
        // Three settings close the field to clicks, to keyboard focus and to edits. A read-only
        // field still accepts setText(), so scanned values arrive as before.
        m_resultTextField->setAttribute(Qt::WA_TransparentForMouseEvents, !m_manualInputEnabled);
        m_resultTextField->setFocusPolicy(m_manualInputEnabled ? Qt::StrongFocus : Qt::NoFocus);
        m_resultTextField->setReadOnly(!m_manualInputEnabled);
        // Opened only for scanning (the server form reads its configuration, client secrets
        // included, from the code), the field does not show what it holds.
        if (!m_manualInputEnabled)
            m_resultTextField->setEchoMode(QLineEdit::Password);
    }
    if (m_disabledContentLabel)
        m_disabledContentLabel->setText(m_manualInputEnabled ? DisabledTextWithTyping : DisabledText);
}

// Both handlers ignore the notification, so an empty one is passed.
void QRPickerViewController::onSessionNotice(bool started)
{
    if (started)
        startScan({});
    else
        stopScan({});
}

void QRPickerViewController::viewWillAppear(bool animated)
{
    PickerBaseViewController::viewWillAppear(animated);
    // The scan area's size, not the screen's: the picture and the outline's coordinates are the
    // scan area's, and a preview larger than it would put both off centre.
    adjustVideoOrientationForSize(m_scanAreaView ? m_scanAreaView->size() : view()->size());
}

// The given size is that of the whole view, so it is not used for the picture. The scan area's own
// size is read inside the transition callback instead of being captured beforehand, when it would
// still be the old one.
void QRPickerViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    PickerBaseViewController::viewWillTransitionToSize(size, coordinator);
    dismissKeyBoard();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition([weak](kit::TransitionContext &) {
        auto self = std::dynamic_pointer_cast<QRPickerViewController>(weak.lock());
        if (self && self->m_scanAreaView)
            self->adjustVideoOrientationForSize(self->m_scanAreaView->size());
    });
}

// Same steps as for a size change. Besides the size, adjustVideoOrientationForSize() also updates
// the video orientation, which the resize filter alone would miss if the scan area kept its size.
void QRPickerViewController::willTransitionToTraitCollection(const kit::TraitCollection &traits, kit::TransitionCoordinator &coordinator)
{
    PickerBaseViewController::willTransitionToTraitCollection(traits, coordinator);
    dismissKeyBoard();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition([weak](kit::TransitionContext &) {
        auto self = std::dynamic_pointer_cast<QRPickerViewController>(weak.lock());
        if (self && self->m_scanAreaView)
            self->adjustVideoOrientationForSize(self->m_scanAreaView->size());
    });
}

// Shared by the check at Done and by the message callback of filterScanedValue(). The alert has no
// title and a single button without a handler, so closing it changes nothing in the picker.
void QRPickerViewController::showMessage(const QString &message)
{
    auto alert = kit::AlertController::create(QString(), message, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
    present(alert, true);
}
