/*
 * Feeds decoded camera codes into a text field and traces the held code over the preview. Loading
 * the view registers the observers, wires the session and starts it; a successful read stops it,
 * fills the field, keeps the code object and draws the outline. That held object steers the rest:
 * the keyboard pauses and resumes the session only while it is null, and a size change redraws the
 * outline from it. Clearing drops it and starts the session again. Cancel and Done only report to
 * the delegate, which is looked up at each call.
 */
#include "pickers/ZLQRPickerViewController.h"

#include "pickers/SkinHalper.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/KeyedAnimation.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/Transition.h"

#include <QVariantMap>

#include <cmath>

namespace camera = platform::camera;

// The device is taken once, here, and serves the session's input; the torch functions look up the
// default device afresh at each call.
ZLQRPickerViewController::ZLQRPickerViewController() : m_captureDevice(camera::CaptureDevice::defaultDevice()) {}

ZLQRPickerViewController::~ZLQRPickerViewController()
{
    stopScan();
    unRegisterForSessionInterruptionNotifications();
    // Ends the orientation notices only if viewDidLoad asked for them, so begin and end stay
    // paired; a picker released before its view loaded skips this.
    if (std::exchange(m_generatesOrientationNotices, false))
        camera::endGeneratingDeviceOrientationNotifications();
    platform::NotificationCenter::defaultCenter().removeObserver(m_orientationToken.get());
    unRegisterKeyboardObserver();
}

kit::Ref<ZLQRPickerViewController> ZLQRPickerViewController::instantiate()
{
    // Checked before the storyboard is opened, so without a camera no scene is built. A storyboard
    // that cannot be found gives null as well.
    if (!camera::CaptureDevice::defaultDevice())
        return nullptr;
    const kit::Ref<kit::Storyboard> storyboard = kit::Storyboard::storyboardWithName(StoryboardName);
    return storyboard ? storyboard->instantiate<ZLQRPickerViewController>(Identifier) : nullptr;
}

kit::Ref<ZLQRPickerViewController> ZLQRPickerViewController::qrPickerWithDelegate(ZLQRPickerViewControllerDelegate *delegate,
                                                                                  const std::optional<QString> &text)
{
    kit::Ref<ZLQRPickerViewController> picker = instantiate();
    if (!picker)
        return nullptr;
    picker->setDelegate(delegate);
    // Has to happen before the field's outlet is connected: setQrResultTextField copies the text
    // at that moment and nothing copies it later.
    picker->setInitialQRText(text);
    return picker;
}

kit::Ref<ZLQRPickerViewController> ZLQRPickerViewController::qrPickerWithDelegate(const kit::Ref<ZLQRPickerViewControllerDelegate> &delegate,
                                                                                  const std::optional<QString> &text)
{
    kit::Ref<ZLQRPickerViewController> picker = instantiate();
    if (!picker)
        return nullptr;
    picker->setDelegate(delegate);
    picker->setInitialQRText(text);
    return picker;
}

void ZLQRPickerViewController::setQrResultTextField(kit::TextField *field)
{
    m_qrResultTextField = field;
    // Without an initial text the field receives a null string, so connecting a field replaces
    // whatever it showed before.
    if (field)
        field->setText(m_initialQRText.value_or(QString()));
}

void ZLQRPickerViewController::setScanDisabledView(QWidget *view)
{
    m_scanDisabledView = view;
    if (view)
        view->hide();
}

void ZLQRPickerViewController::setFlashButton(QPushButton *button)
{
    m_flashButton = button;
    if (button && !isFlashAvailable())
        button->hide();
}

camera::VideoPreviewLayer *ZLQRPickerViewController::captureVideoPreviewLayer()
{
    // Built on first use and owned by the unique pointer until setupScanner places it in the video
    // view. The QPointer follows it in both states and turns null if the view deletes it, after
    // which the next call builds another.
    if (!m_captureVideoPreviewLayer) {
        m_unplacedPreviewLayer = std::make_unique<camera::VideoPreviewLayer>(&m_captureSession);
        m_captureVideoPreviewLayer = m_unplacedPreviewLayer.get();
    }
    return m_captureVideoPreviewLayer;
}

const std::shared_ptr<camera::CaptureDeviceInput> &ZLQRPickerViewController::captureInput()
{
    if (!m_inputMade) {
        // Set before the attempt, so a failure is remembered too: the device is opened once, the
        // warning is logged once, and later calls return the same null.
        m_inputMade = true;
        platform::Error error;
        m_captureInput = camera::CaptureDeviceInput::deviceInputWithDevice(m_captureDevice, error);
        if (!m_captureInput)
            ZLOG_WARNING(QStringLiteral("No camera input: %1").arg(error.userInfo().value(QStringLiteral("reason")).toString()));
    }
    return m_captureInput;
}

std::optional<ZLBarAppearanceConfiguration> ZLQRPickerViewController::delegateAppearanceConfiguration()
{
    ZLQRPickerViewControllerDelegate *receiver = delegate();
    return receiver ? receiver->qrPickerViewControllerAppearanceConfiguration(this) : std::nullopt;
}

// --- The screen ---

void ZLQRPickerViewController::viewDidLoad()
{
    ZLSurveyPickerViewController::viewDidLoad();
    registerKeyboardObserver();
    applyTopBarConfigurations();
    // Must come before startScan, because it gives the session its output and input.
    setupScanner();
    startScan();
    if (!std::exchange(m_generatesOrientationNotices, true))
        camera::beginGeneratingDeviceOrientationNotifications();
    // The observer holds the picker weakly, so the notification centre does not keep it alive; the
    // lambda's strong reference lasts for one call. The keyboard and interruption observers below
    // work the same way.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    platform::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(m_orientationToken), camera::DeviceOrientationDidChangeNotification,
        [weak](const platform::Notification &notification) {
            if (auto self = std::dynamic_pointer_cast<ZLQRPickerViewController>(weak.lock()))
                self->deviceOrientationDidChange(notification);
        });
    registerForSessionInterruptionNotifications();
}

void ZLQRPickerViewController::viewWillDisappear(bool animated)
{
    ZLSurveyPickerViewController::viewWillDisappear(animated);
    if (isViewLoaded())
        kit::keyboard::endEditing(view(), true);
    // The torch goes off; isFlashOn stays, as does the scan.
    if (m_isFlashOn)
        turnFlashOn(false);
}

void ZLQRPickerViewController::viewDidLayoutSubviews()
{
    ZLSurveyPickerViewController::viewDidLayoutSubviews();
    // The preview is sized by hand, outside any Qt layout, so it has to be fitted again after each
    // layout pass.
    adjustVideoLayerSize();
}

void ZLQRPickerViewController::cancelPressed()
{
    if (ZLQRPickerViewControllerDelegate *receiver = delegate())
        receiver->qrPickerViewControllerDidCancel(this);
}

void ZLQRPickerViewController::donePressed()
{
    ZLQRPickerViewControllerDelegate *receiver = delegate();
    if (!receiver)
        return;
    // Stays empty when no field is connected; otherwise the field's current text goes out, whether
    // it was scanned, typed or edited after a scan.
    std::optional<QString> text;
    if (m_qrResultTextField)
        text = m_qrResultTextField->text();
    receiver->qrPickerViewController(this, text);
}

void ZLQRPickerViewController::clearPressed()
{
    reStartScan();
}

// Returns the picker to its state before a read. Scanning is started explicitly at the end, so it
// does not depend on a keyboard notice: one that arrives while the code is still held does
// nothing, and none may arrive if the keyboard was not up.
void ZLQRPickerViewController::reStartScan()
{
    if (m_qrResultTextField) {
        kit::keyboard::resignFirstResponder(m_qrResultTextField);
        m_qrResultTextField->setText(QStringLiteral(""));
    }
    clearSquare();
    m_currentMetaDataObject.reset();
    startScan();
}

void ZLQRPickerViewController::flashPressed()
{
    m_isFlashOn = !m_isFlashOn;
    turnFlashOn(m_isFlashOn);
}

void ZLQRPickerViewController::registerKeyboardObserver()
{
    auto &centre = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The token only identifies the owner of the two observations, which lets
    // unRegisterKeyboardObserver drop them by name; its value is not read.
    centre.addObserver(std::weak_ptr<const void>(m_keyboardToken), kit::keyboard::WillShowNotification,
                       [weak](const platform::Notification &notification) {
                           if (auto self = std::dynamic_pointer_cast<ZLQRPickerViewController>(weak.lock()))
                               self->keyboardWillShow(notification);
                       });
    centre.addObserver(std::weak_ptr<const void>(m_keyboardToken), kit::keyboard::WillHideNotification,
                       [weak](const platform::Notification &notification) {
                           if (auto self = std::dynamic_pointer_cast<ZLQRPickerViewController>(weak.lock()))
                               self->keyboardWillHide(notification);
                       });
}

void ZLQRPickerViewController::unRegisterKeyboardObserver()
{
    auto &centre = platform::NotificationCenter::defaultCenter();
    centre.removeObserver(m_keyboardToken.get(), kit::keyboard::WillShowNotification);
    centre.removeObserver(m_keyboardToken.get(), kit::keyboard::WillHideNotification);
}

void ZLQRPickerViewController::keyboardWillShow(const platform::Notification &)
{
    // With no code held, opening the keyboard stops the camera and closing it starts it again.
    // Once a code is held the camera is already stopped, and editing the field must not restart
    // it, or a new read could overwrite the edit.
    if (!m_currentMetaDataObject)
        stopScan();
}

void ZLQRPickerViewController::keyboardWillHide(const platform::Notification &)
{
    if (!m_currentMetaDataObject)
        startScan();
}

void ZLQRPickerViewController::registerForSessionInterruptionNotifications()
{
    auto &centre = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    centre.addObserver(std::weak_ptr<const void>(m_interruptionToken), camera::CaptureSessionInterruptionEndedNotification,
                       [weak](const platform::Notification &notification) {
                           if (auto self = std::dynamic_pointer_cast<ZLQRPickerViewController>(weak.lock()))
                               self->scanInterruptionEnded(notification);
                       });
    centre.addObserver(std::weak_ptr<const void>(m_interruptionToken), camera::CaptureSessionWasInterruptedNotification,
                       [weak](const platform::Notification &notification) {
                           if (auto self = std::dynamic_pointer_cast<ZLQRPickerViewController>(weak.lock()))
                               self->scanWasInterrupted(notification);
                       });
}

void ZLQRPickerViewController::unRegisterForSessionInterruptionNotifications()
{
    auto &centre = platform::NotificationCenter::defaultCenter();
    centre.removeObserver(m_interruptionToken.get(), camera::CaptureSessionWasInterruptedNotification);
    centre.removeObserver(m_interruptionToken.get(), camera::CaptureSessionInterruptionEndedNotification);
}

// --- Scanning ---

void ZLQRPickerViewController::setupScanner()
{
    // A second call returns here, so the session receives its output and input once.
    if (std::exchange(m_scannerSetUp, true))
        return;
    m_captureSession.addOutput(&m_metadataOutput);
    // A camera refused or busy: the disabled view stands for the picture; the session, without
    // an input, neither starts nor stops.
    if (const std::shared_ptr<camera::CaptureDeviceInput> &input = captureInput())
        m_captureSession.addInput(input);
    else
        showScanInterrupted(true);
    // The output gets a weak reference to the picker, so the picker must already be owned by a
    // shared pointer; otherwise the lock yields null and the delegate is empty. Delivery on the
    // main queue matters because the callback changes widgets, which Qt allows only on the GUI
    // thread.
    auto self = std::dynamic_pointer_cast<ZLQRPickerViewController>(weak_from_this().lock());
    m_metadataOutput.setMetadataObjectsDelegate(std::weak_ptr<camera::MetadataOutputObjectsDelegate>(self), platform::dispatch::Queue::main());
    // Asks for all machine-readable types, not QR alone, which is why barcodes are read too.
    m_metadataOutput.setMetadataObjectTypes(camera::MetadataObjectType::machineReadableCodeTypes());
    camera::VideoPreviewLayer *preview = captureVideoPreviewLayer();
    if (m_captureVideoView) {
        // Parenting hands the layer to the video view, which deletes its children; release() then
        // gives up the unique pointer's claim without deleting, leaving one owner. Without a video
        // view the unique pointer keeps the layer.
        preview->setParent(m_captureVideoView);
        m_unplacedPreviewLayer.release();
        // A child's geometry is measured in its parent's coordinates, so rect() is used: a view at
        // (10, 20) of 300 by 400 gives (0, 0, 300, 400), where geometry() would shift the picture
        // by (10, 20).
        preview->setGeometry(m_captureVideoView->rect());
        preview->lower();
        // setParent() leaves a widget hidden, so it has to be shown explicitly.
        preview->show();
    }
    // The observer hears of changes only, so the present orientation is applied here. A device
    // lying flat at this moment starts as portrait.
    adjustVideoForOrientation(camera::currentDeviceOrientation());
}

void ZLQRPickerViewController::startScan()
{
    m_captureSession.startRunning();
}

void ZLQRPickerViewController::stopScan()
{
    m_captureSession.stopRunning();
}

// Takes each code that has text and can be mapped to the preview. With several in one batch the
// last one taken wins, since each pass replaces the field's text, the held object and the outline.
// For A, a code without text, then B, A is taken and B is not looked at.
void ZLQRPickerViewController::captureOutputDidOutputMetadataObjects(camera::MetadataOutput *, const QList<camera::MetadataObjectRef> &objects,
                                                                     camera::CaptureConnection *)
{
    for (const camera::MetadataObjectRef &object : objects) {
        const auto *code = dynamic_cast<const camera::MetadataMachineReadableCodeObject *>(object.get());
        if (!code)
            continue;
        // A code that cannot be mapped to the preview is skipped before anything changes, so the
        // camera keeps running. A null result fails the cast below in the same way.
        const camera::MetadataObjectRef transformed = captureVideoPreviewLayer()->transformedMetadataObjectForMetadataObject(object);
        if (!dynamic_cast<const camera::MetadataMachineReadableCodeObject *>(transformed.get()))
            continue;
        // A code without text ends the batch.
        if (!code->stringValue || code->stringValue->isEmpty())
            return;
        stopScan();
        if (m_qrResultTextField)
            m_qrResultTextField->setText(*code->stringValue);
        // The object is held as delivered, not as transformed, because adjustSquare must map it
        // again when the preview changes size; the transformed one fits only the present size.
        m_currentMetaDataObject = object;
        drawQRSquareFromQRObject(transformed, true);
    }
}

void ZLQRPickerViewController::scanWasInterrupted(const platform::Notification &notification)
{
    // The reason is read, as the platform gives it, and nothing more is done: the disabled view
    // is for a camera that cannot be opened.
    const QVariantMap info = notification.userInfo;
    Q_UNUSED(info)
}

void ZLQRPickerViewController::scanInterruptionEnded(const platform::Notification &)
{
    showScanInterrupted(false);
}

void ZLQRPickerViewController::showScanInterrupted(bool show)
{
    if (!m_scanDisabledView)
        return;
    m_scanDisabledView->setVisible(show);
    // Brings the view above its siblings, which might otherwise cover it.
    if (show)
        m_scanDisabledView->raise();
}

camera::VideoOrientation ZLQRPickerViewController::videoOrientation(camera::DeviceOrientation orientation)
{
    switch (orientation) {
    case camera::DeviceOrientation::PortraitUpsideDown:
        return camera::VideoOrientation::PortraitUpsideDown;
    // The landscape names cross over: a device turned left needs the picture turned right to stay
    // upright. Mapping like to like would show it upside down in landscape.
    case camera::DeviceOrientation::LandscapeLeft:
        return camera::VideoOrientation::LandscapeRight;
    case camera::DeviceOrientation::LandscapeRight:
        return camera::VideoOrientation::LandscapeLeft;
    default:
        return camera::VideoOrientation::Portrait;
    }
}

void ZLQRPickerViewController::deviceOrientationDidChange(const platform::Notification &notification)
{
    if (notification.object != camera::deviceOrientationSender())
        return;
    const camera::DeviceOrientation orientation = camera::currentDeviceOrientation();
    // A device lying flat does not tell which way is up, so the last orientation is kept; passed
    // on, it would fall to the default case and turn the picture to portrait.
    if (orientation == camera::DeviceOrientation::FaceUp || orientation == camera::DeviceOrientation::FaceDown)
        return;
    adjustVideoForOrientation(orientation);
}

void ZLQRPickerViewController::adjustVideoForOrientation(camera::DeviceOrientation orientation)
{
    camera::CaptureConnection &connection = captureVideoPreviewLayer()->connection();
    const camera::VideoOrientation mapped = videoOrientation(orientation);
    if (connection.videoOrientation() != mapped)
        connection.setVideoOrientation(mapped);
}

void ZLQRPickerViewController::adjustVideoLayerSize()
{
    if (!m_captureVideoView)
        return;
    camera::VideoPreviewLayer *preview = captureVideoPreviewLayer();
    if (preview->geometry() != m_captureVideoView->rect())
        preview->setGeometry(m_captureVideoView->rect());
}

void ZLQRPickerViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    ZLSurveyPickerViewController::viewWillTransitionToSize(size, coordinator);
    // The outline is drawn in the old size's coordinates, so it goes before the transition and is
    // redrawn on completion. The held code stays, which is what makes the redraw possible.
    clearSquare();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition([](kit::TransitionContext &) {},
                                           [weak](kit::TransitionContext &) {
                                               if (auto self = std::dynamic_pointer_cast<ZLQRPickerViewController>(weak.lock()))
                                                   self->adjustSquare();
                                           });
}

void ZLQRPickerViewController::adjustSquare()
{
    if (!m_currentMetaDataObject)
        return;
    // The layout may not have followed the new size yet.
    adjustVideoLayerSize();
    const camera::MetadataObjectRef transformed = captureVideoPreviewLayer()->transformedMetadataObjectForMetadataObject(m_currentMetaDataObject);
    if (dynamic_cast<const camera::MetadataMachineReadableCodeObject *>(transformed.get()))
        drawQRSquareFromQRObject(transformed, false);
}

void ZLQRPickerViewController::clearSquare()
{
    // Null when nothing was drawn or when the video view has already deleted the layer along with
    // its children. Deletion is immediate, so a redraw does not leave two outlines on screen.
    if (!m_squareLayer)
        return;
    delete m_squareLayer.data();
    m_squareLayer = nullptr;
}

void ZLQRPickerViewController::drawQRSquareFromQRObject(const camera::MetadataObjectRef &object, bool isAnimated)
{
    clearSquare();
    if (!m_captureVideoView)
        return;
    auto *layer = new kit::ShapeView(m_captureVideoView);
    layer->setObjectName(QStringLiteral("zlqrPicker.outline"));
    m_squareLayer = layer;
    const auto *code = dynamic_cast<const camera::MetadataMachineReadableCodeObject *>(object.get());
    // An object that is not a machine-readable code gives an empty path: the layer is still
    // created but shows nothing.
    const QPainterPath path = pathFromQRCornersDictionary(code ? std::optional<QVariantList>(code->corners) : std::nullopt);
    layer->setFillColor(Qt::transparent);
    layer->setStrokeColor(SkinHalper::Colors::ZLQRBorder());
    layer->setLineWidth(OutlineWidth);
    // Covers the same rectangle as the preview, so corners in preview coordinates can be used as
    // they are, without an offset.
    layer->setGeometry(m_captureVideoView->rect());
    layer->show();
    layer->raise();
    // The stroke grows from none to full for a fresh read; the redraw after a size change passes
    // false and appears complete.
    if (isAnimated)
        kit::addAnimation(layer, StrokeEndAnimationKey, kit::KeyedAnimation::strokeEnd(0, 1, OutlineAnimationDuration));
    layer->setPath(path);
}

// Turns corner records into a closed outline, all or nothing: one unusable record empties the
// whole path instead of giving a shape with a corner missing.
QPainterPath ZLQRPickerViewController::pathFromQRCornersDictionary(const std::optional<QVariantList> &corners)
{
    if (!corners)
        return QPainterPath();
    QList<QPointF> points;
    points.reserve(corners->size());
    for (const QVariant &element : *corners) {
        // A list that is not one of "X"/"Y" records of numbers is no corner list.
        if (element.typeId() != QMetaType::QVariantMap)
            return QPainterPath();
        const QVariantMap corner = element.toMap();
        // Checks each value in the record, not just the two that are read, so an extra entry that
        // is not a number also rejects the list.
        for (auto it = corner.cbegin(); it != corner.cend(); ++it)
            if (!platform::camera::isCornerNumber(it.value()))
                return QPainterPath();
        const auto coordinate = [&corner](const QString &key) {
            const QVariant value = corner.value(key);
            // A missing key counts as 0, so a record with only X = 5 becomes (5, 0). Values pass
            // through float and lose precision beyond it: 16777217 comes out as 16777216.
            return value.isValid() ? double(float(value.toDouble())) : 0.0;
        };
        const QPointF point(coordinate(QStringLiteral("X")), coordinate(QStringLiteral("Y")));
        // A corner that is no finite point places no outline.
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
            return QPainterPath();
        points << point;
    }
    return pathWithPoint(points);
}

QPainterPath ZLQRPickerViewController::pathWithPoint(const QList<QPointF> &points)
{
    QPainterPath path;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.moveTo(points.at(i));
        else
            path.lineTo(points.at(i));
    }
    // Draws the last edge back to the first point: four corners give one move, three lines and
    // this closing edge. On an empty list it does nothing and the path stays empty.
    path.closeSubpath();
    return path;
}

bool ZLQRPickerViewController::isFlashAvailable()
{
    const std::shared_ptr<camera::CaptureDevice> device = camera::CaptureDevice::defaultDevice();
    // Both are required because turnFlashOn switches them together; a device with a torch alone
    // counts as having no flash, and setFlashButton then hides the button.
    return device && device->hasTorch() && device->hasFlash();
}

bool ZLQRPickerViewController::turnFlashOn(bool on)
{
    const std::shared_ptr<camera::CaptureDevice> device = camera::CaptureDevice::defaultDevice();
    if (!device || !isFlashAvailable())
        return false;
    // The call gives back an error, so a true value means the lock was refused and nothing may be
    // changed. Once it is granted, no return stands between here and the unlock.
    if (device->lockForConfiguration())
        return false;
    device->setTorchMode(on ? camera::TorchMode::On : camera::TorchMode::Off);
    device->setFlashMode(on ? camera::FlashMode::On : camera::FlashMode::Off);
    device->unlockForConfiguration();
    return true;
}
