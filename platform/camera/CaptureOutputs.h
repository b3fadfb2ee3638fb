#pragma once

#include "platform/camera/MetadataObject.h"
#include "platform/foundation/Dispatch.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace platform::camera {

class CaptureConnection;
class MetadataOutput;
class VideoDataOutput;

class MetadataOutputObjectsDelegate
{
public:
    virtual ~MetadataOutputObjectsDelegate() = default;
    virtual void captureOutputDidOutputMetadataObjects(MetadataOutput *output, const QList<MetadataObjectRef> &objects,
                                                       CaptureConnection *connection) = 0;
};

// One video frame: 32-bit BGRA pixels (QImage::Format_RGB32 on little-endian hosts).
struct SampleBuffer
{
    QImage frame;
    const uchar *baseAddress() const { return frame.constBits(); }
    int width() const { return frame.width(); }
    int height() const { return frame.height(); }
    qsizetype bytesPerRow() const { return frame.bytesPerLine(); }
};

class VideoDataOutputSampleBufferDelegate
{
public:
    virtual ~VideoDataOutputSampleBufferDelegate() = default;
    // On the output's delegate queue.
    virtual void captureOutputDidOutputSampleBuffer(VideoDataOutput *output, const SampleBuffer &sampleBuffer,
                                                    CaptureConnection *connection) = 0;
};

// The code detector: it reads every frame it is free for (frames that come while it reads one
// are dropped) on a worker queue of its own, and reports what it found to its delegate on the
// delegate's queue, in output coordinates. Codes it finds but cannot read come without text.
class MetadataOutput
{
public:
    MetadataOutput();
    ~MetadataOutput();
    MetadataOutput(const MetadataOutput &) = delete;
    MetadataOutput &operator=(const MetadataOutput &) = delete;

    // Held weakly; `queue` is where it is called (the main queue when null).
    void setMetadataObjectsDelegate(const std::weak_ptr<MetadataOutputObjectsDelegate> &delegate,
                                    const dispatch::QueueRef &queue);
    // The types to report; only those of MetadataObjectType::machineReadableCodeTypes() and
    // Face are known. Nothing is reported before it is set.
    void setMetadataObjectTypes(const QStringList &types);
    QStringList metadataObjectTypes() const;
    static QStringList availableMetadataObjectTypes();

    // Frames read so far, and whether one is being read now (tests, benchmarks).
    int framesRead() const;
    bool isReading() const;

    struct State;
    const std::shared_ptr<State> &state() const { return d; }

private:
    std::shared_ptr<State> d;
};

// The stream of frames: each frame goes to the delegate on the delegate's queue; while the
// delegate still handles one, later frames are dropped when alwaysDiscardsLateVideoFrames is
// set, else they wait their turn.
class VideoDataOutput
{
public:
    VideoDataOutput();
    ~VideoDataOutput();
    VideoDataOutput(const VideoDataOutput &) = delete;
    VideoDataOutput &operator=(const VideoDataOutput &) = delete;

    // Held weakly. The last strong reference a call takes is let go on the main queue, so a
    // screen acting as delegate is never destroyed on the frame queue.
    void setSampleBufferDelegate(const std::weak_ptr<VideoDataOutputSampleBufferDelegate> &delegate,
                                 const dispatch::QueueRef &queue);
    // kCVPixelBufferPixelFormatTypeKey: only BGRA (1111970369) is given.
    void setVideoSettings(const QVariantMap &settings) { m_settings = settings; }
    QVariantMap videoSettings() const { return m_settings; }
    void setAlwaysDiscardsLateVideoFrames(bool discards);
    bool alwaysDiscardsLateVideoFrames() const;

    // Frames handed to the delegate and dropped so far (tests, benchmarks).
    int framesDelivered() const;
    int framesDropped() const;
    int framesInFlight() const;

    struct State;
    const std::shared_ptr<State> &state() const { return d; }

private:
    std::shared_ptr<State> d;
    QVariantMap m_settings;
};

inline const QString PixelBufferPixelFormatTypeKey = QStringLiteral("PixelFormatType");
constexpr int PixelFormatType32BGRA = 1111970369;

} // namespace platform::camera
