// The camera of the QR picker: the session with its code detector, frame stream and preview,
// starting and stopping, the session's notices, orientation, the two ways a code's text is read
// and the torch.

#include "pickers/QRPickerViewController.h"

#include "platform/camera/Camera.h"
#include "platform/camera/VideoPreviewLayer.h"
#include "platform/foundation/Log.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ShapeView.h"

#include <QEvent>
#include <QFont>
#include <QObject>

namespace camera = platform::camera;

namespace {

// The torch button's glyph: a lightning flash of the symbol font the bar shows.
const QString kFlashGlyph = QString(QChar(0x26A1));
const QString kFlashFontFamily = QStringLiteral("DejaVu Sans");

// Keeps the camera picture as large as the scan area when the window is resized by hand, which
// a desktop allows at any moment and which reaches no transition.
class ScanAreaResizeFilter : public QObject
{
public:
    // The scan area is made the filter's QObject parent, so the filter is deleted with the widget
    // it watches and nobody else has to keep the pointer.
    ScanAreaResizeFilter(QWidget *scanArea, std::function<void(const QSize &)> resized)
        : QObject(scanArea), m_resized(std::move(resized))
    {
        scanArea->installEventFilter(this);
    }

    // The widget already has its new size when the resize event arrives, so size() is the size to
    // fit the picture to. Returning false lets the widget handle the event as usual. An empty
    // callback is skipped, since calling an empty std::function throws.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == parent() && m_resized)
            m_resized(static_cast<QWidget *>(watched)->size());
        return false;
    }

private:
    std::function<void(const QSize &)> m_resized;
};

} // namespace

// The first call makes the input and later calls return the same answer. The flag is set before
// the attempt, so a failure is remembered too: a camera that was busy then is not asked again, and
// callers keep getting null.
const std::shared_ptr<camera::CaptureDeviceInput> &QRPickerViewController::input()
{
    if (!m_inputMade) {
        m_inputMade = true;
        platform::Error error;
        m_input = camera::CaptureDeviceInput::deviceInputWithDevice(m_device, error);
        if (!m_input)
            ZLOG_WARNING(QStringLiteral("No camera input: %1").arg(error.userInfo().value(QStringLiteral("reason")).toString()));
    }
    return m_input;
}

// Until the layer has a parent widget, the unique_ptr owns it and m_previewLayer only points at
// it. m_previewLayer is a QPointer, so it turns null when the scan area deletes the layer, and the
// next call would then make a new one.
camera::VideoPreviewLayer *QRPickerViewController::previewLayer()
{
    if (!m_previewLayer) {
        m_unplacedPreviewLayer = std::make_unique<camera::VideoPreviewLayer>(&m_session);
        m_previewLayer = m_unplacedPreviewLayer.get();
    }
    return m_previewLayer;
}

camera::CodeReadOptions QRPickerViewController::frameDecodeOptions()
{
    camera::CodeReadOptions options;
    options.tryHarder = true;
    options.isPure = false;
    options.validateCode39CheckSum = false;
    options.returnErrors = false;
    return options;
}

// Wires the session once; the flag keeps a second call from adding the outputs and the resize
// filter again. It must run on a picker already held by a shared_ptr, because the delegates are
// weak pointers taken from it, and after the scan area is set, or the preview is not placed.
void QRPickerViewController::setupScanner()
{
    if (m_scannerSetUp)
        return;
    m_scannerSetUp = true;
    m_session.addOutput(&m_metadataOutput);
    m_imagesOutput.setVideoSettings({{camera::PixelBufferPixelFormatTypeKey, camera::PixelFormatType32BGRA}});
    // Decoding a frame can take longer than the gap between two frames. Late frames are dropped so
    // that they do not pile up behind it.
    m_imagesOutput.setAlwaysDiscardsLateVideoFrames(true);
    m_frameQueue = platform::dispatch::Queue::createSerial(QStringLiteral("zenlark.qrpicker.frames"));
    // Both outputs get weak pointers to the picker, so the session, which is the picker's own
    // member, does not keep the picker alive.
    std::shared_ptr<QRPickerViewController> self = std::dynamic_pointer_cast<QRPickerViewController>(weak_from_this().lock());
    m_imagesOutput.setSampleBufferDelegate(std::weak_ptr<camera::VideoDataOutputSampleBufferDelegate>(self), m_frameQueue);
    m_session.addOutput(&m_imagesOutput);
    // The code reader is loaded here, on the main thread, for the frame queue.
    m_reader.store(camera::cameraCapture());
    // A camera that was there when the picker was chosen may be busy or gone by now: the
    // picker then shows the disabled view and stays usable for typing.
    if (const std::shared_ptr<camera::CaptureDeviceInput> &made = input())
        m_session.addInput(made);
    else
        showDisabledView(true);
    // Detected codes are delivered on the main queue, so their handler may touch the field and the
    // outline directly. The frame handler runs on m_frameQueue and has to post its result to the
    // main queue instead.
    m_metadataOutput.setMetadataObjectsDelegate(std::weak_ptr<camera::MetadataOutputObjectsDelegate>(self),
                                                platform::dispatch::Queue::main());
    m_metadataOutput.setMetadataObjectTypes(camera::MetadataObjectType::machineReadableCodeTypes());
    camera::VideoPreviewLayer *preview = previewLayer();
    if (m_scanAreaView) {
        // From here the scan area owns the preview, so the unique_ptr lets go of it; otherwise the
        // layer would have two owners. setParent() hides a widget, hence show(), and lower() keeps
        // the picture beneath the scan area's other children.
        preview->setParent(m_scanAreaView);
        m_unplacedPreviewLayer.release();
        preview->setGeometry(m_scanAreaView->rect());
        preview->lower();
        preview->show();
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        new ScanAreaResizeFilter(m_scanAreaView, [weak](const QSize &size) {
            if (auto self = std::dynamic_pointer_cast<QRPickerViewController>(weak.lock()))
                self->adjustVideoOrientationForSize(size);
        });
    }
}

// An outline that has been placed in a widget is deleted and replaced by an unplaced one; an
// outline not yet placed is kept. m_hasResult is left as it is, so a caller who wants a fresh scan
// resets it first, as clearResult() does.
void QRPickerViewController::startScanning()
{
    if (m_qrCodeRectLayer && m_qrCodeRectLayer->parentWidget()) {
        // The outline goes with its layer; a new, empty one takes its place.
        delete m_qrCodeRectLayer.data();
        m_unplacedOutlineLayer = std::make_unique<kit::ShapeView>();
        m_qrCodeRectLayer = m_unplacedOutlineLayer.get();
    }
    // The flag is cleared before the session starts, so that the start notice can hide the
    // disabled view; showDisabledView() ignores calls while the flag is set.
    m_isScanStoppedManually = false;
    m_session.startRunning();
}

void QRPickerViewController::stopScanning()
{
    // Set before the session stops: the stop notice then finds the flag set and the disabled view
    // stays hidden. Only a stop that did not come through here brings that view up.
    m_isScanStoppedManually = true;
    m_session.stopRunning();
}

// Answers the session's stop notice and does not stop the session itself; it only shows the
// disabled view. startScan() is its counterpart, and stopScanning() and startScanning() are the
// ones that drive the camera.
void QRPickerViewController::stopScan(const platform::Notification &)
{
    showDisabledView(true);
}

void QRPickerViewController::startScan(const platform::Notification &)
{
    showDisabledView(false);
}

// The two landscape values cross over: a device in LandscapeLeft gives video in LandscapeRight,
// and the reverse. An orientation outside the four cases counts as Portrait.
camera::VideoOrientation QRPickerViewController::videoForDeviceOrientation(camera::DeviceOrientation orientation) const
{
    switch (orientation) {
    case camera::DeviceOrientation::Portrait:
        return camera::VideoOrientation::Portrait;
    case camera::DeviceOrientation::PortraitUpsideDown:
        return camera::VideoOrientation::PortraitUpsideDown;
    case camera::DeviceOrientation::LandscapeLeft:
        return camera::VideoOrientation::LandscapeRight;
    case camera::DeviceOrientation::LandscapeRight:
        return camera::VideoOrientation::LandscapeLeft;
    default:
        return camera::VideoOrientation::Portrait;
    }
}

// The raw number is a VideoOrientation cast to int by the frame handler, so the cases depend on
// that enum's values; renumbering it would turn frames the wrong way without a compile error.
// Values outside 1 to 4 are treated like 1.
ZLImageOrientation QRPickerViewController::imageOrientationFromUIRaw(int raw) const
{
    switch (raw) {
    case 1:
        return ZLImageOrientation::Right;
    case 2:
        return ZLImageOrientation::Left;
    case 3:
        return ZLImageOrientation::Up;
    case 4:
        return ZLImageOrientation::Down;
    default:
        return ZLImageOrientation::Right;
    }
}

// Fits the preview to the given size and moves the outline with it. The geometry is set before the
// code is mapped, because the corners are mapped through the preview. The redraw is not animated,
// since the code was already outlined once.
void QRPickerViewController::adjustVideoOrientationForSize(const QSize &size)
{
    const camera::VideoOrientation orientation = videoForDeviceOrientation(camera::currentDeviceOrientation());
    camera::VideoPreviewLayer *preview = previewLayer();
    if (preview->connection().videoOrientation() != orientation)
        preview->connection().setVideoOrientation(orientation);
    preview->setGeometry(QRect(QPoint(0, 0), size));
    if (!m_hasResult || !m_lastScanResults.finalDataObject)
        return;
    const camera::MetadataObjectRef mapped = preview->transformedMetadataObjectForMetadataObject(m_lastScanResults.finalDataObject);
    if (const auto *code = dynamic_cast<const camera::MetadataMachineReadableCodeObject *>(mapped.get()))
        drawLayerWithCorners(code->corners, m_lastScanResults.color.value_or(QColor(Qt::green)), false);
}

// Handles codes from the detector on the main queue. A code with text becomes the result at once;
// a code without text only asks the frame handler to decode one frame.
void QRPickerViewController::captureOutputDidOutputMetadataObjects(camera::MetadataOutput *, const QList<camera::MetadataObjectRef> &objects,
                                                                   camera::CaptureConnection *)
{
    for (const camera::MetadataObjectRef &element : objects) {
        if (!dynamic_cast<const camera::MetadataMachineReadableCodeObject *>(element.get()))
            continue;
        const camera::MetadataObjectRef mappedObject = previewLayer()->transformedMetadataObjectForMetadataObject(element);
        const auto *mapped = dynamic_cast<const camera::MetadataMachineReadableCodeObject *>(mappedObject.get());
        if (!mapped)
            continue;
        // The unmapped object is stored, not the mapped one, so that
        // adjustVideoOrientationForSize() can map it again for each new size. The colour stays
        // empty until the value has been checked.
        m_lastScanResults = {element, std::nullopt};
        const auto *code = static_cast<const camera::MetadataMachineReadableCodeObject *>(element.get());
        if (code->stringValue && !code->stringValue->isEmpty()) {
            const ZLTypedValueRules::ScanResult result = filterScanedValue(*code->stringValue);
            if (m_resultTextField)
                m_resultTextField->setText(result.result);
            stopScanning();
            m_hasResult = true;
            const QColor colour = result.isValidData ? QColor(Qt::green) : QColor(Qt::red);
            drawLayerWithCorners(mapped->corners, colour, true);
            m_lastScanResults.color = colour;
        } else {
            // While a frame is already asked for, the rest of the batch is dropped, which leaves
            // the corners of the pending request in place. takeFrameResult() draws the outline
            // from them.
            if (m_needImageCapture->load())
                return;
            m_imageCorners = mapped->corners;
            m_needImageCapture->store(true);
        }
    }
}

// Runs for each delivered frame but does work only when the detector has asked for one. The flag
// stays set during decoding, so no second request is made meanwhile.
void QRPickerViewController::captureOutputDidOutputSampleBuffer(camera::VideoDataOutput *, const camera::SampleBuffer &sampleBuffer,
                                                                camera::CaptureConnection *)
{
    if (!m_needImageCapture->load())
        return;
    const ZLImageOrientation orientation = imageOrientationFromUIRaw(int(videoForDeviceOrientation(camera::currentDeviceOrientation())));
    const QImage image = ZLFormats::imageFromSampleBuffer(
        ZLSampleBuffer{sampleBuffer.baseAddress(), sampleBuffer.width(), sampleBuffer.height(), sampleBuffer.bytesPerRow()}, orientation);
    camera::CameraCapture *reader = m_reader.load();
    if (!image.isNull() && reader) {
        std::optional<QString> text;
        // The first code with non-empty text wins: for the texts "", "A" and "B" the result is
        // "A".
        for (const camera::ReadCode &code : reader->readCodes(image, frameDecodeOptions())) {
            if (code.text && !code.text->isEmpty()) {
                text = code.text;
                break;
            }
        }
        if (text) {
            // The field, the alert and the outline belong to the main thread, so the text is
            // copied into a task for the main queue. The picker may be gone when the task runs;
            // the weak pointer then locks to null and the text is dropped.
            std::weak_ptr<kit::ViewController> weak = weak_from_this();
            platform::dispatch::Queue::main()->async([weak, text = *text] {
                if (auto self = std::dynamic_pointer_cast<QRPickerViewController>(weak.lock()))
                    self->takeFrameResult(text);
            });
        }
    }
    // Cleared whether or not a text was found. After a failed read, the next detection without
    // text can ask for another frame.
    m_needImageCapture->store(false);
}

// Finishes the frame path on the main queue with the same steps as a code read by the detector,
// except that the outline uses the corners saved when the frame was requested.
void QRPickerViewController::takeFrameResult(const QString &text)
{
    stopScanning();
    const ZLTypedValueRules::ScanResult result = filterScanedValue(text);
    if (m_resultTextField)
        m_resultTextField->setText(result.result);
    // With a result set, moving the focus into or out of the field no longer stops or restarts the
    // camera.
    m_hasResult = true;
    const QColor colour = result.isValidData ? QColor(Qt::green) : QColor(Qt::red);
    m_lastScanResults.color = colour;
    drawLayerWithCorners(m_imageCorners, colour, true);
}

// The outcome of the first call is kept, including null for a camera without a flash, so the
// device is asked only once. The handler holds the picker weakly, because the picker owns the
// button and a strong pointer would make a cycle.
kit::Ref<kit::BarButtonItem> QRPickerViewController::flashButton()
{
    if (m_flashButtonMade)
        return m_flashButton;
    m_flashButtonMade = true;
    const std::shared_ptr<camera::CaptureDevice> device = camera::CaptureDevice::defaultDevice();
    if (!device || !device->hasFlash())
        return nullptr;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    m_flashButton = kit::BarButtonItem::withTitle(kFlashGlyph, kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &item) {
        if (auto self = std::dynamic_pointer_cast<QRPickerViewController>(weak.lock()))
            self->toogleFalsh(item.shared_from_this());
    });
    QFont font(kFlashFontFamily);
    font.setPixelSize(FlashIconSize);
    m_flashButton->setTitleFont(font);
    m_flashButton->setAccessibilityIdentifier(QStringLiteral("qrPicker.flash"));
    return m_flashButton;
}

// Needs both a torch and a flash and switches them together. When the lock cannot be taken,
// m_isFlashOn is unchanged, so the next tap tries the same switch again.
void QRPickerViewController::toogleFalsh(const kit::Ref<kit::BarButtonItem> &)
{
    const std::shared_ptr<camera::CaptureDevice> device = camera::CaptureDevice::defaultDevice();
    if (!device || !device->hasTorch() || !device->hasFlash())
        return;
    if (platform::Error error = device->lockForConfiguration()) {
        ZLOG_WARNING(QStringLiteral("The torch cannot be switched: %1").arg(error.localizedDescription()));
        return;
    }
    // The lock stays taken: the teardown turns the torch off without it.
    if (!m_isFlashOn) {
        device->setTorchMode(camera::TorchMode::On);
        device->setFlashMode(camera::FlashMode::On);
        m_isFlashOn = true;
    } else {
        device->setTorchMode(camera::TorchMode::Off);
        device->setFlashMode(camera::FlashMode::Off);
        m_isFlashOn = false;
    }
}
