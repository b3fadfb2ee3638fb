/*
 * Keeps the configured camera and hands out the sources its frames come from: a folder of images,
 * frames pushed by a test, a source that fails on start, or the camera module's webcam. The
 * configuration leads to one cached device, the device opens a source, and an input owns that
 * source until it is destroyed. Beside this it answers how the device is held and posts a notice
 * when that answer changes. The shared state sits in function-local statics; only the two
 * orientation values are atomic, so the rest belongs to the main thread.
 */
#include "platform/camera/CaptureDevice.h"

#include "platform/camera/Camera.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Screen.h"
#include "platform/kit/ScreenNotifications.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <vector>

namespace platform::camera {

namespace {

// -1: no override.
std::atomic<int> &orientationOverride()
{
    static std::atomic<int> value{-1};
    return value;
}

// The kit screen's orientation as last seen on the main thread; the frame queue reads this.
std::atomic<int> &lastScreenOrientation()
{
    // Starts as Portrait so that a frame queue asking before the main thread has looked at the
    // screen still gets a definite orientation.
    static std::atomic<int> value{int(DeviceOrientation::Portrait)};
    return value;
}

bool onMainThread()
{
    // Without an application object there is no thread to compare with; the answer is then false
    // and the kit screen is left alone.
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

DeviceConfiguration &configurationStore()
{
    static DeviceConfiguration configuration;
    return configuration;
}

std::shared_ptr<CaptureDevice> &deviceStore()
{
    static std::shared_ptr<CaptureDevice> device;
    return device;
}

// Tells "looked and found no camera" from "not looked yet", since deviceStore() is null in both
// cases.
bool &deviceLookedUp()
{
    static bool lookedUp = false;
    return lookedUp;
}

// Frames of RGB32, whatever the file held.
QImage asFrame(const QImage &image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// The images of a folder, one after the other at a steady rate, round and round. Files that
// are not images are left out; a folder without any gives no frames but still runs.
class FolderSource : public FrameSource
{
public:
    // The clamp keeps the divisor between 1 and 60, so a rate of 0 cannot divide by zero. 10
    // frames per second gives 100 ms, 60 gives 16 ms, and 0 counts as 1 and gives 1000 ms.
    FolderSource(const QString &folder, int framesPerSecond) : m_interval(1000 / std::clamp(framesPerSecond, 1, 60))
    {
        const QDir dir(folder);
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        for (const QString &name : names) {
            // The size is asked for before the pixels are decoded, and multiplied in 64 bits so
            // that large sides cannot overflow the comparison.
            QImageReader reader(dir.filePath(name));
            // A camera frame is never bigger than this; a huge file is not read.
            if (!reader.canRead() || reader.size().width() * qint64(reader.size().height()) > 8192LL * 8192)
                continue;
            const QImage image = reader.read();
            if (!image.isNull())
                m_frames.push_back(asFrame(image));
        }
        if (m_frames.empty())
            ZLOG_WARNING(QStringLiteral("No camera images in %1").arg(folder));
    }

    // The stop handler is ignored because this source never ends by itself. It also reports
    // success for an empty folder, where the timer runs but delivers nothing.
    bool start(FrameHandler frame, StopHandler) override
    {
        m_handler = std::move(frame);
        m_timer = std::make_unique<QTimer>();
        // The timer is the connection's context as well as its sender, so destroying it in stop()
        // ends the connection and no later tick reaches `this`.
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] {
            if (m_frames.empty() || !m_handler)
                return;
            const QImage frame = m_frames[m_next];
            // Moves on before the handler runs. With three images the index goes 0, 1, 2, 0;
            // stop() leaves it alone, so a restart continues with the next image.
            m_next = (m_next + 1) % m_frames.size();
            m_handler(frame);
        });
        m_timer->start(m_interval);
        return true;
    }

    void stop() override
    {
        m_timer.reset();
        m_handler = nullptr;
    }

private:
    int m_interval;
    std::vector<QImage> m_frames;
    size_t m_next = 0;
    FrameHandler m_handler;
    std::unique_ptr<QTimer> m_timer;
};

// Declared ahead because the list must exist before the class whose methods add to it and remove
// from it.
class PushedSource;
std::vector<PushedSource *> &startedPushedSources()
{
    static std::vector<PushedSource *> sources;
    return sources;
}

// Frames a test hands over with CaptureDevice::pushFrame().
class PushedSource : public FrameSource
{
public:
    // The list holds plain pointers, so a source has to take itself off before it goes away.
    ~PushedSource() override { stop(); }

    bool start(FrameHandler frame, StopHandler stopped) override
    {
        // A second start() first removes the earlier entry; otherwise the source would be listed
        // twice and get each pushed frame twice.
        stop();
        m_frame = std::move(frame);
        m_stopped = std::move(stopped);
        startedPushedSources().push_back(this);
        return true;
    }
    void stop() override
    {
        std::erase(startedPushedSources(), this);
        m_frame = nullptr;
        m_stopped = nullptr;
    }
    void push(const QImage &frame)
    {
        if (m_frame)
            m_frame(frame);
    }
    void unplug()
    {
        // stop() clears the member, so the handler is copied first. It is called last, when the
        // source is already off the list and counts as stopped.
        StopHandler stopped = m_stopped;
        stop();
        if (stopped)
            stopped(QStringLiteral("the camera was unplugged"));
    }

private:
    FrameHandler m_frame;
    StopHandler m_stopped;
};

// A source that fails when started, as a camera another program holds.
class FailingSource : public FrameSource
{
public:
    bool start(FrameHandler, StopHandler) override { return false; }
    void stop() override {}
};

Error unavailable(const QString &reason)
{
    return Error(ErrorDomain, DeviceUnavailable,
                 QVariantMap{{Error::LocalizedDescriptionKey, QStringLiteral("The camera is not available.")},
                             {QStringLiteral("reason"), reason}});
}

} // namespace

DeviceOrientation currentDeviceOrientation()
{
    // The override is stored as a number and -1 means none. Unknown is 0, so it can be forced like
    // the other orientations.
    const int forced = orientationOverride().load();
    if (forced >= 0)
        return DeviceOrientation(forced);
    // Only the main thread asks the kit screen, and it stores what it saw. Other threads get that
    // stored value, which is as old as the last main thread call made without an override.
    if (onMainThread()) {
        const bool landscape = kit::Screen::main().orientation() == kit::Orientation::Landscape;
        lastScreenOrientation().store(int(landscape ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait));
    }
    return DeviceOrientation(lastScreenOrientation().load());
}

const void *deviceOrientationSender()
{
    // Only the address matters: it identifies the sender to observers, and the value is never
    // read.
    static const int sender = 0;
    return &sender;
}

namespace {

struct OrientationNotices
{
    int requests = 0;
    // What the last notice (or the first request) saw; a screen turn under an override changes
    // nothing that currentDeviceOrientation() answers.
    DeviceOrientation reported = DeviceOrientation::Unknown;
    // The observer's lifetime token. The notification center gets it as a weak pointer, and its
    // address names the observer again on removal.
    std::shared_ptr<int> screenObservation;
};

OrientationNotices &orientationNotices()
{
    static OrientationNotices notices;
    return notices;
}

void postOrientationIfChanged()
{
    OrientationNotices &notices = orientationNotices();
    // Read before the request count is checked, so the orientation stored for other threads is
    // refreshed even while nobody wants notices.
    const DeviceOrientation now = currentDeviceOrientation();
    if (notices.requests <= 0 || now == notices.reported)
        return;
    // Recorded before posting, so an observer that leads back here compares with the new value and
    // causes no second notice.
    notices.reported = now;
    NotificationCenter::defaultCenter().post(DeviceOrientationDidChangeNotification, deviceOrientationSender());
}

} // namespace

void setDeviceOrientationOverride(std::optional<DeviceOrientation> orientation)
{
    // Stored first, because the check that follows compares the new answer with the last reported
    // one. With the screen in portrait, forcing LandscapeLeft posts one notice and clearing the
    // override posts another.
    orientationOverride().store(orientation ? int(*orientation) : -1);
    postOrientationIfChanged();
}

void beginGeneratingDeviceOrientationNotifications()
{
    OrientationNotices &notices = orientationNotices();
    // Only the first begin registers the screen observer; later ones just raise the count. After
    // two begins and one end the count is 1 and the observer stays.
    if (notices.requests++ > 0)
        return;
    // Sets the starting point, so the first notice needs a real change from the orientation at
    // this moment.
    notices.reported = currentDeviceOrientation();
    notices.screenObservation = std::make_shared<int>(0);
    NotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(notices.screenObservation),
                                                    kit::ScreenOrientationDidChangeNotification,
                                                    [](const Notification &) { postOrientationIfChanged(); });
}

void endGeneratingDeviceOrientationNotifications()
{
    OrientationNotices &notices = orientationNotices();
    // The first test stops an end without a begin from taking the count below zero. The second
    // leaves the observer in place until the last request ends.
    if (notices.requests <= 0 || --notices.requests > 0)
        return;
    if (notices.screenObservation)
        NotificationCenter::defaultCenter().removeObserver(notices.screenObservation.get(), kit::ScreenOrientationDidChangeNotification);
    notices.screenObservation.reset();
}

bool isGeneratingDeviceOrientationNotifications()
{
    return orientationNotices().requests > 0;
}

void setDeviceConfiguration(const DeviceConfiguration &configuration)
{
    // The cached device and the lookup mark go together with the old configuration, so the next
    // defaultDevice() builds anew. A device somebody still holds keeps its own copy of the old
    // settings.
    configurationStore() = configuration;
    deviceStore().reset();
    deviceLookedUp() = false;
}

DeviceConfiguration deviceConfiguration()
{
    return configurationStore();
}

FrameSource::~FrameSource() = default;

std::shared_ptr<CaptureDevice> CaptureDevice::defaultDevice()
{
    if (deviceLookedUp())
        return deviceStore();
    // Marked before the search, so a failed one is remembered too: with no camera found, later
    // calls return null without asking the module again until setDeviceConfiguration() runs.
    deviceLookedUp() = true;
    const DeviceConfiguration &configuration = configurationStore();
    switch (configuration.source) {
    case DeviceConfiguration::Source::None:
        break;
    case DeviceConfiguration::Source::Folder:
    case DeviceConfiguration::Source::Pushed:
        deviceStore() = std::make_shared<CaptureDevice>(configuration, configuration.hasTorch, configuration.hasFlash);
        break;
    case DeviceConfiguration::Source::Camera:
        if (CameraCapture *capture = cameraCapture()) {
            // For the webcam the module decides about torch and flash; the configuration's
            // hasTorch and hasFlash count only for folder and pushed sources.
            const CameraFeatures features = capture->defaultCameraFeatures();
            if (features.present)
                deviceStore() = std::make_shared<CaptureDevice>(configuration, features.hasTorch, features.hasFlash);
        }
        break;
    }
    return deviceStore();
}

CaptureDevice::CaptureDevice(const DeviceConfiguration &configuration, bool hasTorch, bool hasFlash)
    : m_configuration(configuration), m_hasTorch(hasTorch), m_hasFlash(hasFlash)
{
}

CaptureDevice::~CaptureDevice() = default;

Error CaptureDevice::lockForConfiguration()
{
    if (m_configuration.lockRefused)
        return unavailable(QStringLiteral("the configuration lock is held elsewhere"));
    // A flag and not a count: after two locks a single unlock releases it.
    m_locked = true;
    return {};
}

void CaptureDevice::setTorchMode(TorchMode mode)
{
    // Without a torch the request is dropped and torchMode() stays Off. Otherwise the mode is kept
    // even when no source is active, and an active one is told at once.
    if (!m_hasTorch)
        return;
    m_torchMode = mode;
    if (m_active)
        m_active->applyTorchMode(mode);
}

void CaptureDevice::setFlashMode(FlashMode mode)
{
    if (!m_hasFlash)
        return;
    m_flashMode = mode;
    if (m_active)
        m_active->applyFlashMode(mode);
}

// The configured faults are tested before the source kind, and inputFails wins over startFails. On
// a null result `error` holds the reason; on success it is empty.
std::unique_ptr<FrameSource> CaptureDevice::openSource(Error &error)
{
    error = {};
    if (m_configuration.inputFails) {
        error = unavailable(QStringLiteral("the camera is busy or was unplugged"));
        return nullptr;
    }
    // This fault gives a source and no error, so the caller meets it only when start() returns
    // false.
    if (m_configuration.startFails)
        return std::make_unique<FailingSource>();
    switch (m_configuration.source) {
    case DeviceConfiguration::Source::Folder:
        return std::make_unique<FolderSource>(m_configuration.folder, m_configuration.framesPerSecond);
    case DeviceConfiguration::Source::Pushed:
        return std::make_unique<PushedSource>();
    case DeviceConfiguration::Source::Camera:
        if (CameraCapture *capture = cameraCapture()) {
            QString reason;
            if (std::unique_ptr<FrameSource> source = capture->newCameraSource(reason))
                return source;
            error = unavailable(reason);
            return nullptr;
        }
        error = unavailable(QStringLiteral("the camera module could not be loaded"));
        return nullptr;
    case DeviceConfiguration::Source::None:
        break;
    }
    error = unavailable(QStringLiteral("there is no camera"));
    return nullptr;
}

void CaptureDevice::pushFrame(const QImage &frame)
{
    // Converted once, before the loop, so all the sources share the same RGB32 picture.
    const QImage converted = asFrame(frame);
    // A handler may stop its source (and so change the list).
    const std::vector<PushedSource *> sources = startedPushedSources();
    for (PushedSource *source : sources)
        if (std::find(startedPushedSources().begin(), startedPushedSources().end(), source) != startedPushedSources().end())
            source->push(converted);
}

void CaptureDevice::unplugPushedCamera()
{
    const std::vector<PushedSource *> sources = startedPushedSources();
    for (PushedSource *source : sources)
        source->unplug();
}

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::deviceInputWithDevice(const std::shared_ptr<CaptureDevice> &device, Error &error)
{
    error = {};
    // defaultDevice() returns null when there is no camera, and its result can be passed straight
    // in: that becomes an error here instead of a null access.
    if (!device) {
        error = unavailable(QStringLiteral("there is no camera"));
        return nullptr;
    }
    std::unique_ptr<FrameSource> source = device->openSource(error);
    if (!source)
        return nullptr;
    return std::make_shared<CaptureDeviceInput>(device, std::move(source));
}

CaptureDeviceInput::CaptureDeviceInput(std::shared_ptr<CaptureDevice> device, std::unique_ptr<FrameSource> source)
    : m_device(std::move(device)), m_source(std::move(source))
{
}

CaptureDeviceInput::~CaptureDeviceInput()
{
    if (m_source) {
        // The device holds only a plain pointer to the source, so it must forget it before the
        // source is destroyed. It does so only if this source is still the active one; a newer
        // input's source stays registered.
        if (m_device)
            m_device->clearActiveSource(m_source.get());
        m_source->stop();
    }
}

} // namespace platform::camera
