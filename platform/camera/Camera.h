#pragma once

#include "platform/modules/Modules.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform::camera {

// The capture devices, which need Qt Multimedia: they live in the module "camera"
// (multimedia/), loaded when the camera is first asked for.
class CameraCapture : public platform::modules::Interface
{
public:
    static inline const QString ModuleName = QStringLiteral("camera");
    static inline const QString Facility = QStringLiteral("camera");

    // Whether a video input device is present.
    virtual bool hasCamera() = 0;
    // A capture window over `parent` showing the camera's picture with "Take Photo" and
    // "Cancel"; `done` runs once on the main thread with the photo, or a null image when the
    // user cancelled or the capture failed. The window deletes itself after answering.
    virtual QWidget *newCaptureWindow(QWidget *parent, std::function<void(const QImage &photo)> done) = 0;
};

// The module's interface, or null when it cannot be loaded (the reason is logged once).
CameraCapture *cameraCapture();
// A camera is present and may be reached; the override, when set, answers instead (the
// command line's --camera, tests). Setting it loads nothing.
bool isCameraAvailable();
void setCameraAvailableOverride(std::optional<bool> available);
std::optional<bool> cameraAvailableOverride();

} // namespace platform::camera
