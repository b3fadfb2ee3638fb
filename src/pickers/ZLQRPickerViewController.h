#pragma once

#include "pickers/ZLSurveyPickerViewController.h"

#include "platform/camera/CaptureDevice.h"
#include "platform/camera/CaptureOutputs.h"
#include "platform/camera/CaptureSession.h"
#include "platform/camera/MetadataObject.h"
#include "platform/camera/VideoPreviewLayer.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ShapeView.h"
#include "platform/kit/TextField.h"

#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QVariantList>

#include <memory>
#include <optional>

class ZLQRPickerViewController;

// Who hears the survey QR picker: cancel, done with the field's text (none when the field holds
// none), and, optionally, the top bar's look.
class ZLQRPickerViewControllerDelegate
{
public:
    virtual ~ZLQRPickerViewControllerDelegate() = default;
    virtual void qrPickerViewControllerDidCancel(ZLQRPickerViewController *picker) = 0;
    virtual void qrPickerViewController(ZLQRPickerViewController *picker, const std::optional<QString> &didSelectString) = 0;
    virtual std::optional<ZLBarAppearanceConfiguration> qrPickerViewControllerAppearanceConfiguration(ZLQRPickerViewController *)
    {
        return std::nullopt;
    }
};

// The survey picker that reads one QR code or barcode with the camera, or takes a typed value,
// under the survey picker bar. A read code stops the camera, goes into the field (which may
// then be edited) and is outlined on the picture; Clear scans again. The keyboard pauses the
// camera only while no code is held. Done hands the field's text back as it stands; the picker
// never dismisses itself. A camera that cannot be opened shows the disabled view; typing, Done,
// Cancel and Clear go on working without it.
class ZLQRPickerViewController : public ZLSurveyPickerViewController, public platform::camera::MetadataOutputObjectsDelegate
{
public:
    static inline const QString Identifier = QStringLiteral("ZLQRPickerViewController");
    static inline const QString StrokeEndAnimationKey = QStringLiteral("strokeEndAnimation");
    static constexpr double OutlineWidth = 3.0;
    static constexpr double OutlineAnimationDuration = 0.3;

    // From the scene of "ZLPickers"; null when the device has no camera. Unpresented.
    static kit::Ref<ZLQRPickerViewController> qrPickerWithDelegate(ZLQRPickerViewControllerDelegate *delegate,
                                                                   const std::optional<QString> &text = std::nullopt);
    static kit::Ref<ZLQRPickerViewController> qrPickerWithDelegate(const kit::Ref<ZLQRPickerViewControllerDelegate> &delegate,
                                                                   const std::optional<QString> &text = std::nullopt);

    ZLQRPickerViewController();
    ~ZLQRPickerViewController() override;

    platform::camera::CaptureSession &captureSession() { return m_captureSession; }
    const std::shared_ptr<platform::camera::CaptureDevice> &captureDevice() const { return m_captureDevice; }
    platform::camera::VideoPreviewLayer *captureVideoPreviewLayer();
    // Made on first read; null when the camera cannot be opened.
    const std::shared_ptr<platform::camera::CaptureDeviceInput> &captureInput();
    platform::camera::MetadataOutput &metadataOutput() { return m_metadataOutput; }
    const platform::camera::MetadataObjectRef &currentMetaDataObject() const { return m_currentMetaDataObject; }

    QWidget *captureVideoView() const { return m_captureVideoView; }
    void setCaptureVideoView(QWidget *view) { m_captureVideoView = view; }
    const std::optional<QString> &initialQRText() const { return m_initialQRText; }
    // Shown only through the field's connection: a later change shows nothing.
    void setInitialQRText(const std::optional<QString> &text) { m_initialQRText = text; }
    kit::TextField *qrResultTextField() const { return m_qrResultTextField; }
    void setQrResultTextField(kit::TextField *field);
    QWidget *scanDisabledView() const { return m_scanDisabledView; }
    void setScanDisabledView(QWidget *view);
    kit::ShapeView *squareLayer() const { return m_squareLayer; }
    ZLQRPickerViewControllerDelegate *delegate() const { return m_delegate.lock().get(); }
    void setDelegate(ZLQRPickerViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<ZLQRPickerViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    QPushButton *flashButton() const { return m_flashButton; }
    void setFlashButton(QPushButton *button);
    bool isFlashOn() const { return m_isFlashOn; }

    void cancelPressed() override;
    void donePressed() override;
    void clearPressed();
    void reStartScan();
    void flashPressed();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

    // --- Scanning ---
    void setupScanner();
    void startScan();
    void stopScan();
    void captureOutputDidOutputMetadataObjects(platform::camera::MetadataOutput *output,
                                               const QList<platform::camera::MetadataObjectRef> &objects,
                                               platform::camera::CaptureConnection *connection) override;
    void scanWasInterrupted(const platform::Notification &notification);
    void scanInterruptionEnded(const platform::Notification &notification);
    void showScanInterrupted(bool show);
    void deviceOrientationDidChange(const platform::Notification &notification);
    void adjustVideoForOrientation(platform::camera::DeviceOrientation orientation);
    void adjustVideoLayerSize();
    void adjustSquare();
    void clearSquare();
    void drawQRSquareFromQRObject(const platform::camera::MetadataObjectRef &object, bool isAnimated);

    // The device orientation's video orientation (face up, face down and unknown: portrait).
    static platform::camera::VideoOrientation videoOrientation(platform::camera::DeviceOrientation orientation);
    // A closed polygon through the corners; none, or a corner list that is not one: empty.
    static QPainterPath pathFromQRCornersDictionary(const std::optional<QVariantList> &corners);
    static QPainterPath pathWithPoint(const QList<QPointF> &points);
    // Torch and flash of the default camera together; false when it has not both or the lock is
    // refused.
    static bool turnFlashOn(bool on);
    static bool isFlashAvailable();

protected:
    std::optional<ZLBarAppearanceConfiguration> delegateAppearanceConfiguration() override;

private:
    static kit::Ref<ZLQRPickerViewController> instantiate();
    void registerKeyboardObserver();
    void unRegisterKeyboardObserver();
    void keyboardWillShow(const platform::Notification &notification);
    void keyboardWillHide(const platform::Notification &notification);
    void registerForSessionInterruptionNotifications();
    void unRegisterForSessionInterruptionNotifications();

    platform::camera::CaptureSession m_captureSession;
    std::shared_ptr<platform::camera::CaptureDevice> m_captureDevice;
    QPointer<platform::camera::VideoPreviewLayer> m_captureVideoPreviewLayer;
    std::unique_ptr<platform::camera::VideoPreviewLayer> m_unplacedPreviewLayer;
    std::shared_ptr<platform::camera::CaptureDeviceInput> m_captureInput;
    bool m_inputMade = false;
    platform::camera::MetadataOutput m_metadataOutput;
    platform::camera::MetadataObjectRef m_currentMetaDataObject;
    QPointer<QWidget> m_captureVideoView;
    std::optional<QString> m_initialQRText;
    QPointer<kit::TextField> m_qrResultTextField;
    QPointer<QWidget> m_scanDisabledView;
    QPointer<kit::ShapeView> m_squareLayer;
    kit::DelegateRef<ZLQRPickerViewControllerDelegate> m_delegate;
    QPointer<QPushButton> m_flashButton;
    bool m_isFlashOn = false;
    bool m_scannerSetUp = false;
    // The device's orientation notices were asked for, and are to be ended on release.
    bool m_generatesOrientationNotices = false;
    // The owners of the keyboard, orientation and interruption observations.
    std::shared_ptr<int> m_keyboardToken = std::make_shared<int>(0);
    std::shared_ptr<int> m_orientationToken = std::make_shared<int>(0);
    std::shared_ptr<int> m_interruptionToken = std::make_shared<int>(0);
};
