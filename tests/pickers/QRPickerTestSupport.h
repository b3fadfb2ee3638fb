#pragma once

// The QR picker over the pushed camera: opened through the factory for a scan parameter, or
// as the server edit form opens it; frames with generated codes; detector reports made by hand.

#include "tests/pickers/ValuePickersTestSupport.h"
#include "tools/camera-samples/AssetTagFrames.h"

#include "pickers/QRPickerViewController.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/camera/MetadataObject.h"
#include "platform/camera/VideoPreviewLayer.h"
#include "platform/kit/ShapeView.h"
#include "platform/privacy/Privacy.h"

namespace pickerstest::qr {

namespace camera = platform::camera;
using values::ValuePickerTest;

inline QImage tagFrame(const QString &text)
{
    return assettags::assetTagFrame(text);
}

// A detected code as the detector reports it: corners in output coordinates (0..1 of a
// 1280 × 720 frame), text or none.
inline camera::MetadataObjectRef codeObject(std::optional<QString> text, const QRectF &area = QRectF(0.4, 0.3, 0.2, 0.35))
{
    auto code = std::make_shared<camera::MetadataMachineReadableCodeObject>();
    code->type = camera::MetadataObjectType::QRCode;
    code->stringValue = std::move(text);
    code->frameSize = QSizeF(1280, 720);
    code->bounds = area;
    for (const QPointF &point : {area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()})
        code->corners << QVariantMap{{QStringLiteral("X"), point.x()}, {QStringLiteral("Y"), point.y()}};
    return code;
}

class QRPickerTest : public ValuePickerTest
{
protected:
    explicit QRPickerTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : ValuePickerTest(profile) {}

    void SetUp() override
    {
        ValuePickerTest::SetUp();
        useCamera({});
        (void)platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Camera,
                                                                 platform::privacy::AuthorizationStatus::Authorized);
    }

    void TearDown() override
    {
        if (root && root->presentedViewController())
            root->dismiss(false);
        navigation.reset();
        harness.flush();
        ValuePickerTest::TearDown();
        camera::setDeviceConfiguration({});
        camera::setDeviceOrientationOverride(std::nullopt);
        (void)platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Camera,
                                                                 platform::privacy::AuthorizationStatus::NotDetermined);
    }

    static void useCamera(camera::DeviceConfiguration configuration)
    {
        configuration.source = camera::DeviceConfiguration::Source::Pushed;
        camera::setDeviceConfiguration(configuration);
    }

    // Through the factory, for a scan parameter, presented as the parameter screen does.
    QRPickerViewController *open(const QString &dataType = {}, const QString &stored = {}, const std::optional<QString> &initialValue = std::nullopt)
    {
        scanParameter = parameter(4, dataType, {}, stored);
        return present<QRPickerViewController>(scanParameter, initialValue, QStringLiteral("Asset tag"));
    }

    // As the server edit form opens it: no parameter, typing off, a form sheet.
    QRPickerViewController *openForServerForm()
    {
        navigation = QRPickerViewController::createFormNib();
        if (!navigation)
            return nullptr;
        auto picker = std::dynamic_pointer_cast<QRPickerViewController>(navigation->viewControllers().front());
        picker->setDelegate(&receiver);
        picker->setManualInputEnabled(false);
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        root->present(navigation, true);
        harness.flush();
        return picker.get();
    }

    // Hands the frame to the running camera and waits until the detector has read it.
    bool pushAndRead(QRPickerViewController *picker, const QImage &frame)
    {
        // A frame read earlier still marks the reader busy until the main thread hears of it,
        // and a frame pushed meanwhile would be dropped.
        if (!platform::dispatch::runMainUntil([&] { return !picker->metadataOutput().isReading(); }, 20000))
            return false;
        const int before = picker->metadataOutput().framesRead();
        camera::CaptureDevice::pushFrame(frame);
        return platform::dispatch::runMainUntil(
            [&] { return picker->metadataOutput().framesRead() > before && !picker->metadataOutput().isReading(); }, 20000);
    }

    // Only the frame path reads codes: the detector is asked for faces alone.
    static void quietDetector(QRPickerViewController *picker)
    {
        picker->metadataOutput().setMetadataObjectTypes({camera::MetadataObjectType::Face});
    }

    static QString fieldText(QRPickerViewController *picker) { return picker->resultTextField()->text(); }
    static bool outlined(QRPickerViewController *picker)
    {
        return picker->qrCodeRectLayer() && picker->qrCodeRectLayer()->parentWidget() == picker->scanAreaView();
    }
    static bool disabledShown(QRPickerViewController *picker) { return !picker->disabledView()->isHidden(); }

    Ref<ZLParameter> scanParameter;
};

} // namespace pickerstest::qr
