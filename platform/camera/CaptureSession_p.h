#pragma once

#include "platform/camera/CaptureOutputs.h"
#include "platform/camera/CaptureSession.h"
#include "platform/foundation/Dispatch.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

namespace platform::camera {

class CameraCapture;

struct CaptureSession::State
{
    const void *sender = nullptr;
    std::shared_ptr<CaptureDeviceInput> input;
    std::weak_ptr<MetadataOutput::State> metadata;
    std::weak_ptr<VideoDataOutput::State> video;
    std::vector<QPointer<VideoPreviewLayer>> previews;
    bool running = false;
    bool interrupted = false;
    // Counts the starts: a reading begun in one run is not reported in another, nor once the
    // session has stopped (a stopped session reports nothing).
    std::atomic<quint64> generation{0};

    void deliver(const QImage &frame);
    void post(const QString &name);
    void stoppedOnItsOwn(const QString &reason);
};

struct MetadataOutput::State : std::enable_shared_from_this<MetadataOutput::State>
{
    std::atomic<MetadataOutput *> owner{nullptr};
    std::weak_ptr<MetadataOutputObjectsDelegate> delegate;
    dispatch::QueueRef delegateQueue;
    dispatch::QueueRef worker;
    QStringList types;
    std::atomic_bool busy{false};
    std::atomic_bool active{true};
    std::atomic_int framesRead{0};
    std::weak_ptr<CaptureSession::State> session;

    void offer(const QImage &frame, quint64 generation);
};

struct VideoDataOutput::State : std::enable_shared_from_this<VideoDataOutput::State>
{
    std::atomic<VideoDataOutput *> owner{nullptr};
    std::weak_ptr<VideoDataOutputSampleBufferDelegate> delegate;
    dispatch::QueueRef queue;
    std::atomic_bool discardsLate{true};
    std::atomic_bool active{true};
    std::atomic_int inFlight{0};
    std::atomic_int delivered{0};
    std::atomic_int dropped{0};

    void offer(const QImage &frame);
};

// The detector's reading of one frame into metadata objects (output coordinates).
QList<MetadataObjectRef> metadataObjectsForFrame(CameraCapture *reader, const QImage &frame, const QStringList &types);

} // namespace platform::camera
