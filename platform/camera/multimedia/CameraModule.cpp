/*
 * Connects the camera interfaces to Qt Multimedia. MultimediaCameraCapture is the way in: it tells
 * what the default camera can do, hands images to the ZXing reader, and makes either a photo
 * window or a live frame source. The window gives one image back through a callback and closes
 * itself. The live source converts frames where the sink emits them, passes them over the main
 * queue, and reports stops it was not asked for. In both, the closing callback is taken away
 * before it is called, so a second signal reports nothing.
 */
#include "CodeReader.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/foundation/Dispatch.h"

#include <QCamera>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <atomic>
#include <memory>

namespace {

// Takes a single photo. Capture, cancel, either error and destruction all end in answer(), and a
// null image means no photo was taken.
class CaptureWindow : public QWidget
{
public:
    CaptureWindow(QWidget *parent, std::function<void(const QImage &)> done)
        : QWidget(parent, Qt::Dialog), m_done(std::move(done))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowModality(Qt::WindowModal);
        setWindowTitle(QStringLiteral("Camera"));
        auto *video = new QVideoWidget(this);
        auto *take = new QPushButton(QStringLiteral("Take Photo"), this);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(cancel);
        buttons->addStretch();
        buttons->addWidget(take);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(video, 1);
        layout->addLayout(buttons);
        resize(640, 520);

        m_camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
        m_capture = new QImageCapture(this);
        m_session.setCamera(m_camera);
        m_session.setImageCapture(m_capture);
        m_session.setVideoOutput(video);
        connect(m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage &image) { answer(image); });
        connect(m_capture, &QImageCapture::errorOccurred, this, [this] { answer(QImage()); });
        connect(m_camera, &QCamera::errorOccurred, this, [this] { answer(QImage()); });
        connect(take, &QPushButton::clicked, this, [this] {
            // A press while the camera is still starting or busy with a capture is ignored, and
            // the window stays open.
            if (m_capture->isReadyForCapture())
                m_capture->capture();
        });
        connect(cancel, &QPushButton::clicked, this, [this] { answer(QImage()); });
        m_camera->start();
    }

    // Covers a window closed from its title bar or destroyed with its parent: the caller still
    // gets its null image. After an earlier answer this does nothing. The camera is a child
    // widget's object, deleted later by the base class, so answer() can still stop it here.
    ~CaptureWindow() override { answer(QImage()); }

private:
    void answer(const QImage &image)
    {
        // Emptying m_done first lets only the first answer through. Stopping the camera, the
        // callback itself and close() may each lead back here, and those calls return at the check
        // below.
        auto done = std::exchange(m_done, nullptr);
        if (!done)
            return;
        if (m_camera)
            m_camera->stop();
        done(image);
        close();
    }

    std::function<void(const QImage &)> m_done;
    QMediaCaptureSession m_session;
    QCamera *m_camera = nullptr;
    QImageCapture *m_capture = nullptr;
};

using platform::camera::FlashMode;
using platform::camera::FrameSource;
using platform::camera::TorchMode;

// The webcam's frames: Qt Multimedia hands each to a video sink, on whichever thread its
// backend renders; it is made an RGB32 image there and handed to the main queue. While one
// waits there, later ones are dropped, so a busy main thread never piles frames up.
class MultimediaSource : public FrameSource
{
public:
    // The default camera is picked once, here; a later change of the system's default is not
    // followed by this source.
    MultimediaSource() : m_camera(new QCamera(QMediaDevices::defaultVideoInput()))
    {
        m_session.setCamera(m_camera.get());
        m_session.setVideoSink(&m_sink);
    }

    ~MultimediaSource() override { stop(); }

    bool start(FrameHandler frame, StopHandler stopped) override
    {
        // Ends any earlier run, so its connections do not add up with the new ones and frames it
        // left on the main queue find their handlers gone.
        stop();
        if (m_camera->cameraDevice().isNull())
            return false;
        auto handlers = std::make_shared<Handlers>();
        handlers->frame = std::move(frame);
        handlers->stopped = std::move(stopped);
        m_handlers = handlers;
        // m_handlers is the owner and the frame callbacks hold only this weak reference; resetting
        // m_handlers in stop() is therefore enough to silence frames already under way.
        std::weak_ptr<Handlers> weak = handlers;
        m_connections << QObject::connect(
            &m_sink, &QVideoSink::videoFrameChanged, &m_sink,
            [weak](const QVideoFrame &videoFrame) {
                auto alive = weak.lock();
                // The exchange both tests and claims the one waiting place. If frame 1 is still
                // queued when 2 and 3 arrive, both read true and return before the costly
                // conversion.
                if (!alive || alive->pending.exchange(true))
                    return;
                QImage image = videoFrame.toImage();
                if (image.format() != QImage::Format_RGB32)
                    image = image.convertToFormat(QImage::Format_RGB32);
                platform::dispatch::Queue::main()->async([weak, image = std::move(image)] {
                    if (auto handlers = weak.lock()) {
                        // Freed before the handler runs, so one frame can wait while another is
                        // handled, and freed for a null image too, or no further frame would pass.
                        // The local strong reference keeps the handler alive even if it calls
                        // stop().
                        handlers->pending.store(false);
                        if (handlers->frame && !image.isNull())
                            handlers->frame(image);
                    }
                });
            },
            Qt::DirectConnection);
        m_connections << QObject::connect(m_camera.get(), &QCamera::errorOccurred, m_camera.get(),
                                          [this](QCamera::Error, const QString &message) { stoppedOnItsOwn(message); });
        m_connections << QObject::connect(m_camera.get(), &QCamera::activeChanged, m_camera.get(), [this](bool active) {
            if (!active)
                stoppedOnItsOwn(QStringLiteral("the camera went inactive"));
        });
        m_camera->start();
        return true;
    }

    void stop() override
    {
        // Disconnected before the camera stops: its change to inactive would otherwise be taken
        // for a stop of its own and reported. Calling this on a stopped source is harmless.
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
        m_handlers.reset();
        m_camera->stop();
    }

    void applyTorchMode(TorchMode mode) override
    {
        // Any mode other than On and Auto becomes Off. A mode the camera does not support leaves
        // its present setting alone.
        const QCamera::TorchMode wanted = mode == TorchMode::On ? QCamera::TorchOn : mode == TorchMode::Auto ? QCamera::TorchAuto : QCamera::TorchOff;
        if (m_camera->isTorchModeSupported(wanted))
            m_camera->setTorchMode(wanted);
    }

    void applyFlashMode(FlashMode mode) override
    {
        const QCamera::FlashMode wanted = mode == FlashMode::On ? QCamera::FlashOn : mode == FlashMode::Auto ? QCamera::FlashAuto : QCamera::FlashOff;
        if (m_camera->isFlashModeSupported(wanted))
            m_camera->setFlashMode(wanted);
    }

private:
    struct Handlers
    {
        FrameHandler frame;
        StopHandler stopped;
        std::atomic_bool pending{false};
    };

    // An error is often followed by the camera going inactive; the first signal clears the
    // handlers, so the second finds none. The stop handler is copied out and called last, when the
    // source is already down and may be started again.
    void stoppedOnItsOwn(const QString &reason)
    {
        std::shared_ptr<Handlers> handlers = m_handlers;
        if (!handlers)
            return;
        StopHandler stopped = handlers->stopped;
        stop();
        if (stopped)
            stopped(reason);
    }

    QMediaCaptureSession m_session;
    std::unique_ptr<QCamera> m_camera;
    QVideoSink m_sink;
    std::shared_ptr<Handlers> m_handlers;
    QList<QMetaObject::Connection> m_connections;
};

class MultimediaCameraCapture : public platform::camera::CameraCapture
{
public:
    bool hasCamera() override { return !QMediaDevices::videoInputs().isEmpty(); }

    QList<platform::camera::ReadCode> readCodes(const QImage &image, const platform::camera::CodeReadOptions &options) override
    {
        return platform::camera::readCodesWithZXing(image, options);
    }

    platform::camera::CameraFeatures defaultCameraFeatures() override
    {
        platform::camera::CameraFeatures features;
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return features;
        features.present = true;
        // A camera made only to be asked; it is never started and goes away on return.
        QCamera camera(device);
        features.hasTorch = camera.isTorchModeSupported(QCamera::TorchOn);
        features.hasFlash = camera.isFlashModeSupported(QCamera::FlashOn);
        return features;
    }

    // On failure returns null and fills in `reason`, which is left untouched on success.
    std::unique_ptr<FrameSource> newCameraSource(QString &reason) override
    {
        if (QMediaDevices::defaultVideoInput().isNull()) {
            reason = QStringLiteral("there is no camera");
            return nullptr;
        }
        return std::make_unique<MultimediaSource>();
    }

    // The window is not shown here, and it deletes itself once closed, so the caller must not keep
    // the bare pointer past `done`.
    QWidget *newCaptureWindow(QWidget *parent, std::function<void(const QImage &)> done) override
    {
        return new CaptureWindow(parent, std::move(done));
    }
};

} // namespace

ZENLARK_MODULE(camera, MultimediaCameraCapture)
