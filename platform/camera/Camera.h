#pragma once

#include "platform/modules/Modules.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform::camera {

class FrameSource;

// How a picture is searched for codes.
struct CodeReadOptions
{
    // Code types by their metadata names (MetadataObject.h); empty: every format the reader knows.
    QStringList types;
    bool tryHarder = true;
    bool tryRotate = true;
    bool isPure = false;
    bool validateCode39CheckSum = false;
    // Codes that were found but could not be read are reported too, without text.
    bool returnErrors = false;
};

// One code found in a picture.
struct ReadCode
{
    // Its metadata type name; the reader's own format name for a format outside the 13 types.
    QString type;
    // The decoded text (UTF-8 of the code's bytes); none when the code was found but not read.
    std::optional<QString> text;
    // Its corners in the picture's pixels, in the reader's order around the code.
    QList<QPointF> corners;
};

// What the camera module knows of the default webcam.
struct CameraFeatures
{
    bool present = false;
    bool hasTorch = false;
    bool hasFlash = false;
};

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

    // The codes in `image` (any format; RGB32 is read in place). Any thread.
    virtual QList<ReadCode> readCodes(const QImage &image, const CodeReadOptions &options) = 0;
    // The default webcam, its torch and flash where Qt Multimedia supports them. Main thread.
    virtual CameraFeatures defaultCameraFeatures() = 0;
    // Frames of the default webcam, or null with the reason. Main thread.
    virtual std::unique_ptr<FrameSource> newCameraSource(QString &reason) = 0;
};

// The module's interface, or null when it cannot be loaded (the reason is logged once).
CameraCapture *cameraCapture();
// A camera is present and may be reached; the override, when set, answers instead (the
// command line's --camera, tests). Setting it loads nothing.
bool isCameraAvailable();
void setCameraAvailableOverride(std::optional<bool> available);
std::optional<bool> cameraAvailableOverride();

} // namespace platform::camera
