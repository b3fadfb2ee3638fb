/*
 * Decides whether a camera can be used, asking the override first, then the device configuration,
 * and the camera module last. Folder and pushed sources therefore answer without loading the
 * module.
 */
#include "platform/camera/Camera.h"

#include "platform/camera/CaptureDevice.h"

#include "platform/foundation/Log.h"

namespace platform::camera {

CameraCapture *cameraCapture()
{
    static bool logged = false;
    CameraCapture *capture = nullptr;
    if (Error error = platform::modules::load(CameraCapture::ModuleName, CameraCapture::Facility, capture)) {
        // std::exchange returns the old flag while setting it, so the first failure alone is
        // logged; the load itself is tried again on every call.
        if (!std::exchange(logged, true))
            ZLOG_WARNING(QStringLiteral("No camera: %1").arg(error.localizedDescription()));
        return nullptr;
    }
    return capture;
}

namespace {
std::optional<bool> &availableOverride()
{
    static std::optional<bool> value;
    return value;
}
} // namespace

void setCameraAvailableOverride(std::optional<bool> available)
{
    availableOverride() = available;
}

std::optional<bool> cameraAvailableOverride()
{
    return availableOverride();
}

bool isCameraAvailable()
{
    // Tests for a value, not for true: an override of false ends here too.
    if (availableOverride())
        return *availableOverride();
    switch (deviceConfiguration().source) {
    case DeviceConfiguration::Source::Folder:
    case DeviceConfiguration::Source::Pushed:
        return true;
    case DeviceConfiguration::Source::None:
        return false;
    case DeviceConfiguration::Source::Camera:
        break;
    }
    CameraCapture *capture = cameraCapture();
    return capture && capture->hasCamera();
}

} // namespace platform::camera
