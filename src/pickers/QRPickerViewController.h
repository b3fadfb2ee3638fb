#pragma once

#include "pickers/PickerBaseViewController.h"
#include "pickers/ZLTypedValueRules.h"

#include "Model/ZLFormats.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/camera/CaptureOutputs.h"
#include "platform/camera/CaptureSession.h"
#include "platform/camera/MetadataObject.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ShapeView.h"
#include "platform/kit/TextField.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <optional>

#include <QPushButton>
#include <QWidget>

namespace platform {
struct Notification;
namespace camera {
class CameraCapture;
class VideoPreviewLayer;
} // namespace camera
} // namespace platform

// The picker whose value comes from a QR code or barcode that the camera reads (or, where the
// presenter allows, that the user types): the camera picture in the scan area with the read
// code outlined (green when its value passes the parameter's rules, red when not), a one-line
// result field with a QR icon and Clear, Done and, when the camera has a flash, the torch on the
// navigation bar. A code is read by the camera's detector, or, when the detector finds a code
// but not its text, from one frame decoded on a queue of the picker's own. Done hands the
// field's text back whole; a text equal to the starting one closes without sending.
class QRPickerViewController : public PickerBaseViewController,
                               public kit::TextFieldDelegate,
                               public platform::camera::MetadataOutputObjectsDelegate,
                               public platform::camera::VideoDataOutputSampleBufferDelegate
{
public:
    static inline const QString Identifier = QStringLiteral("QRPickerViewController");
    static inline const QString DisabledText = QStringLiteral("Please resize to full screen in order to scan QR");
    static inline const QString DisabledTextWithTyping =
        QStringLiteral("Please resize to full screen in order to scan QR or enter QR code manually");
    static constexpr double OutlineWidth = 3.0;
    static constexpr double OutlineAnimationDuration = 0.3;
    static inline const QString StrokeEndAnimationKey = QStringLiteral("strokeEndAnimation");
    static constexpr int FlashIconSize = 17;
    // The popover's size on a tablet.
    static constexpr int PreferredWidth = 400;
    static constexpr int PreferredHeight = 520;

    QRPickerViewController();
    ~QRPickerViewController() override;

    // The scene "QRPickerViewControllerNAV" of the storyboard "Pickers".
    static kit::Ref<kit::NavigationController> createFormNib();

    // --- The screen ---
    // Read once, when the view has loaded.
    bool manualInputEnabled() const { return m_manualInputEnabled; }
    void setManualInputEnabled(bool enabled) { m_manualInputEnabled = enabled; }
    const std::optional<QString> &originalText() const { return m_originalText; }

    QWidget *scanAreaView() const { return m_scanAreaView; }
    void setScanAreaView(QWidget *view) { m_scanAreaView = view; }
    QWidget *disabledView() const { return m_disabledView; }
    void setDisabledView(QWidget *view);
    kit::Label *disabledContentLabel() const { return m_disabledContentLabel; }
    void setDisabledContentLabel(kit::Label *label) { m_disabledContentLabel = label; }
    kit::TextField *resultTextField() const { return m_resultTextField; }
    // Sets the field up for the parameter (keyboard, bar, starting text).
    void setResultTextField(kit::TextField *field);
    QPushButton *clearButton() const { return m_clearButton; }
    void setClearButton(QPushButton *button);
    kit::ImageView *qrIconImageView() const { return m_qrIconImageView; }
    void setQrIconImageView(kit::ImageView *view) { m_qrIconImageView = view; }
    // Recolours the QR icon: the navigation bar's colour when set, the field text's when not.
    void setQrIconEnadled(bool enabled);

    ZLKeyboardBar *keyboardAccesoriesToolBarForType(ZLKeyboardType kind);
    void toogleMinusPlus();
    void dismissKeyBoard();
    bool textFieldShouldBeginEditing(kit::TextField *field);
    bool textFieldShouldEndEditing(kit::TextField *field);
    void showDisabledView(bool show);
    void clearResult();

    bool validateData() override;
    void didEndSelecting() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void willTransitionToTraitCollection(const kit::TraitCollection &traits, kit::TransitionCoordinator &coordinator) override;

    // kit::TextFieldDelegate
    bool shouldChangeCharactersInRange(kit::TextField *field, kit::TextRange range, const QString &replacement) override;
    void textFieldDidBeginEditing(kit::TextField *field) override;
    void textFieldDidEndEditing(kit::TextField *field) override;

    // --- The camera ---
    const std::shared_ptr<platform::camera::CaptureDevice> &device() const { return m_device; }
    // Made from the device on first read; null when the camera is busy or gone.
    const std::shared_ptr<platform::camera::CaptureDeviceInput> &input();
    platform::camera::CaptureSession &session() { return m_session; }
    platform::camera::MetadataOutput &metadataOutput() { return m_metadataOutput; }
    platform::camera::VideoDataOutput &imagesOutput() { return m_imagesOutput; }
    // Made on first read.
    platform::camera::VideoPreviewLayer *previewLayer();
    bool needImageCapture() const { return m_needImageCapture->load(); }
    void setNeedImageCapture(bool need) { m_needImageCapture->store(need); }
    struct ScanResults
    {
        platform::camera::MetadataObjectRef finalDataObject;
        std::optional<QColor> color;
    };
    const ScanResults &lastScanResults() const { return m_lastScanResults; }
    bool isFlashOn() const { return m_isFlashOn; }
    // Made on first read; null when the camera has no flash.
    kit::Ref<kit::BarButtonItem> flashButton();
    bool isScanStoppedManually() const { return m_isScanStoppedManually; }

    void stopScan(const platform::Notification &notification);
    void startScan(const platform::Notification &notification);
    void setupScanner();
    void startScanning();
    void stopScanning();
    void adjustVideoOrientationForSize(const QSize &size);
    virtual platform::camera::VideoOrientation videoForDeviceOrientation(platform::camera::DeviceOrientation orientation) const;
    virtual ZLImageOrientation imageOrientationFromUIRaw(int raw) const;
    // On the frame queue.
    void captureOutputDidOutputSampleBuffer(platform::camera::VideoDataOutput *output, const platform::camera::SampleBuffer &sampleBuffer,
                                            platform::camera::CaptureConnection *connection) override;
    void captureOutputDidOutputMetadataObjects(platform::camera::MetadataOutput *output,
                                               const QList<platform::camera::MetadataObjectRef> &objects,
                                               platform::camera::CaptureConnection *connection) override;
    void toogleFalsh(const kit::Ref<kit::BarButtonItem> &sender = {});

    // --- The outline ---
    kit::ShapeView *qrCodeRectLayer() const { return m_qrCodeRectLayer; }
    bool hasResult() const { return m_hasResult; }
    void setHasResult(bool hasResult) { m_hasResult = hasResult; }
    const QVariantList &imageCorners() const { return m_imageCorners; }
    void setImageCorners(const QVariantList &corners) { m_imageCorners = corners; }
    virtual QPainterPath pathFromPoints(const QList<QPointF> &points) const;
    virtual QImage imageFromPoints(const QList<QPointF> &points, const QImage &originalImage) const;
    virtual QList<QPointF> pointsFromCorners(const QVariantList &corners) const;
    virtual QPainterPath pathFromCorners(const QVariantList &corners) const;
    virtual void drawLayerWithCorners(const QVariantList &corners, const QColor &borderColor, bool animated);

    // --- The scanned value ---
    ZLTypedValueRules::ScanResult filterScanedValue(const QString &value);

    // How the frame path reads a frame: the thorough search, not a picture of the code alone,
    // Code 39 without its check digit, every format.
    static platform::camera::CodeReadOptions frameDecodeOptions();

private:
    void showMessage(const QString &message);
    void takeFrameResult(const QString &text);
    void onSessionNotice(bool started);

    bool m_manualInputEnabled = true;
    std::shared_ptr<platform::camera::CaptureDevice> m_device;
    std::shared_ptr<platform::camera::CaptureDeviceInput> m_input;
    bool m_inputMade = false;
    platform::camera::CaptureSession m_session;
    platform::camera::MetadataOutput m_metadataOutput;
    platform::camera::VideoDataOutput m_imagesOutput;
    QPointer<platform::camera::VideoPreviewLayer> m_previewLayer;
    std::unique_ptr<platform::camera::VideoPreviewLayer> m_unplacedPreviewLayer;
    QPointer<kit::ShapeView> m_qrCodeRectLayer;
    std::unique_ptr<kit::ShapeView> m_unplacedOutlineLayer;
    bool m_hasResult = false;
    // Set on the main queue, read and cleared on the frame queue.
    std::shared_ptr<std::atomic_bool> m_needImageCapture = std::make_shared<std::atomic_bool>(false);
    QVariantList m_imageCorners;
    ScanResults m_lastScanResults;
    QPointer<QWidget> m_scanAreaView;
    QPointer<QWidget> m_disabledView;
    QPointer<kit::Label> m_disabledContentLabel;
    bool m_isFlashOn = false;
    std::optional<QString> m_originalText;
    QPointer<kit::TextField> m_resultTextField;
    QPointer<QPushButton> m_clearButton;
    QPointer<kit::ImageView> m_qrIconImageView;
    kit::Ref<kit::BarButtonItem> m_flashButton;
    bool m_flashButtonMade = false;
    bool m_isScanStoppedManually = false;

    bool m_scannerSetUp = false;
    platform::dispatch::QueueRef m_frameQueue;
    // Loaded on the main thread in setupScanner(); read on the frame queue.
    std::atomic<platform::camera::CameraCapture *> m_reader{nullptr};
    // The owner of the session notice observations.
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
