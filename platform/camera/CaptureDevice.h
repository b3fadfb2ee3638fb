#pragma once

#include "platform/foundation/Error.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::camera {

inline const QString ErrorDomain = QStringLiteral("ZLCaptureErrorDomain");
enum ErrorCode {
    DeviceUnavailable = 1, // the camera is gone or another program holds it
    NoReader = 2,          // the code reader (the camera module) could not be loaded
};

enum class TorchMode : int { Off = 0, On = 1, Auto = 2 };
enum class FlashMode : int { Off = 0, On = 1, Auto = 2 };

// The device's physical orientation, by the platform's raw values.
enum class DeviceOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};
// How the device is held now: the override when one is set, else from the kit screen's
// orientation (portrait, or landscape left). Any thread.
DeviceOrientation currentDeviceOrientation();
// Posted (with deviceOrientationSender() as the object) when what currentDeviceOrientation()
// answers changes, by the override or by a turn of the kit screen; only while someone has asked
// for these notices. Main thread.
inline const QString DeviceOrientationDidChangeNotification = QStringLiteral("UIDeviceOrientationDidChangeNotification");
const void *deviceOrientationSender();
void setDeviceOrientationOverride(std::optional<DeviceOrientation> orientation);
// Each begin asks for the notices until its own end; they stop when every begin has ended.
void beginGeneratingDeviceOrientationNotifications();
void endGeneratingDeviceOrientationNotifications();
bool isGeneratingDeviceOrientationNotifications();

// Where the pictures of the default camera come from. A desktop has a webcam or none; a folder
// of images (--camera-images DIR) or frames that a test pushes stand in for a phone's camera.
struct DeviceConfiguration
{
    enum class Source { Camera, Folder, Pushed, None };
    Source source = Source::Camera;
    // Source::Folder: the images, shown in name order, one after the other, round and round.
    QString folder;
    int framesPerSecond = 10;
    // Folder and pushed sources; the camera's own come from Qt Multimedia.
    bool hasTorch = false;
    bool hasFlash = false;
    // Faults of a real camera, for tests: making the input fails (busy or unplugged since it was
    // listed), the source never starts, the configuration lock is refused.
    bool inputFails = false;
    bool startFails = false;
    bool lockRefused = false;
};
void setDeviceConfiguration(const DeviceConfiguration &configuration);
DeviceConfiguration deviceConfiguration();

// Delivers frames to a running session. Main thread only.
class FrameSource
{
public:
    // Frames in QImage::Format_RGB32 (BGRA bytes on little-endian hosts), on the main thread.
    using FrameHandler = std::function<void(const QImage &frame)>;
    // The source stopped without being asked (unplugged, taken by another program, failed).
    using StopHandler = std::function<void(const QString &reason)>;

    virtual ~FrameSource();
    // False when it did not start; it then calls neither handler.
    virtual bool start(FrameHandler frame, StopHandler stopped) = 0;
    virtual void stop() = 0;
    virtual void applyTorchMode(TorchMode) {}
    virtual void applyFlashMode(FlashMode) {}
};

// The default video capture device: the one camera a session reads.
class CaptureDevice
{
public:
    // The device of the current configuration, the same object until the configuration
    // changes; null when there is none. Main thread (it may load the camera module).
    static std::shared_ptr<CaptureDevice> defaultDevice();

    explicit CaptureDevice(const DeviceConfiguration &configuration, bool hasTorch, bool hasFlash);
    ~CaptureDevice();

    const DeviceConfiguration &configuration() const { return m_configuration; }
    bool hasTorch() const { return m_hasTorch; }
    bool hasFlash() const { return m_hasFlash; }

    // Once taken the lock stays until unlockForConfiguration().
    [[nodiscard]] Error lockForConfiguration();
    void unlockForConfiguration() { m_locked = false; }
    bool isLockedForConfiguration() const { return m_locked; }
    TorchMode torchMode() const { return m_torchMode; }
    void setTorchMode(TorchMode mode);
    FlashMode flashMode() const { return m_flashMode; }
    void setFlashMode(FlashMode mode);

    // A new source of this device's frames, or null with the reason.
    std::unique_ptr<FrameSource> openSource(Error &error);
    // The source running now, told of torch and flash changes.
    void setActiveSource(FrameSource *source) { m_active = source; }
    void clearActiveSource(const FrameSource *source)
    {
        if (m_active == source)
            m_active = nullptr;
    }

    // Hands `frame` to every started source of a pushed configuration, at once (tests).
    static void pushFrame(const QImage &frame);
    // A started pushed source stops as an unplugged camera does (tests).
    static void unplugPushedCamera();

private:
    DeviceConfiguration m_configuration;
    bool m_hasTorch;
    bool m_hasFlash;
    bool m_locked = false;
    TorchMode m_torchMode = TorchMode::Off;
    FlashMode m_flashMode = FlashMode::Off;
    FrameSource *m_active = nullptr;
};

// The session's input: the device opened. Making it fails for a camera that was listed but is
// busy or gone now.
class CaptureDeviceInput
{
public:
    static std::shared_ptr<CaptureDeviceInput> deviceInputWithDevice(const std::shared_ptr<CaptureDevice> &device, Error &error);

    const std::shared_ptr<CaptureDevice> &device() const { return m_device; }
    FrameSource *source() const { return m_source.get(); }

    CaptureDeviceInput(std::shared_ptr<CaptureDevice> device, std::unique_ptr<FrameSource> source);
    ~CaptureDeviceInput();

private:
    std::shared_ptr<CaptureDevice> m_device;
    std::unique_ptr<FrameSource> m_source;
};

} // namespace platform::camera
