/*
 * Passes the session's frames to two kinds of delegate: one gets the codes found in a frame, the
 * other the frame itself. Each output keeps its working data in a shared State, which queued
 * blocks hold so that it outlives the output object. The offer() methods decide whether a frame is
 * taken: the code detector handles one at a time and skips those that come meanwhile, while the
 * video output drops late frames only when told to. Delegates are held weakly and called on their
 * own queue.
 */
#include "platform/camera/CaptureOutputs.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CaptureSession_p.h"
#include "platform/foundation/Log.h"

#include <cmath>

namespace platform::camera {

QStringList MetadataObjectType::machineReadableCodeTypes()
{
    return {UPCECode,  Code39Code, Code39Mod43Code, EAN13Code,          EAN8Code,  Code93Code,    Code128Code,
            PDF417Code, QRCode,    AztecCode,       Interleaved2of5Code, ITF14Code, DataMatrixCode};
}

// Goes by the stored type, not by whether a conversion would work: a string such as "0.5" or a
// bool is refused.
bool isCornerNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QList<MetadataObjectRef> metadataObjectsForFrame(CameraCapture *reader, const QImage &frame, const QStringList &types)
{
    QList<MetadataObjectRef> objects;
    if (!reader || frame.isNull() || frame.width() <= 0 || frame.height() <= 0)
        return objects;
    QStringList codeTypes;
    for (const QString &type : types)
        if (type != MetadataObjectType::Face)
            codeTypes << type;
    // An empty type list would make the reader look for every format, so a request for Face alone
    // has to end here.
    if (codeTypes.isEmpty())
        return objects;
    CodeReadOptions options;
    options.types = codeTypes;
    // The detector looks at every frame it is free for: the quick search, which also reports
    // codes it found but could not read, for the caller's own reading of a frame.
    options.tryHarder = false;
    options.tryRotate = true;
    options.returnErrors = true;
    const QList<ReadCode> codes = reader->readCodes(frame, options);
    const double width = frame.width();
    const double height = frame.height();
    for (const ReadCode &code : codes) {
        // The reader may report a format under a name that was not asked for; such codes are left
        // out.
        if (!codeTypes.contains(code.type))
            continue;
        auto object = std::make_shared<MetadataMachineReadableCodeObject>();
        object->type = code.type;
        object->stringValue = code.text;
        object->frameSize = QSizeF(width, height);
        // Starts as an inside-out box, so the first corner sets all four sides. Corners become
        // fractions of the frame: in 640 by 480, (64, 48) and (320, 240) give 0.1, 0.1 and 0.5,
        // 0.5, so the bounds start at 0.1, 0.1 and measure 0.4 by 0.4.
        double left = 1, top = 1, right = 0, bottom = 0;
        for (const QPointF &corner : code.corners) {
            const double x = std::clamp(corner.x() / width, 0.0, 1.0);
            const double y = std::clamp(corner.y() / height, 0.0, 1.0);
            object->corners << QVariantMap{{QStringLiteral("X"), x}, {QStringLiteral("Y"), y}};
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
        // Without corners the box is still inside out, so the object's bounds are left as they
        // were created.
        if (!code.corners.isEmpty())
            object->bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
        objects << object;
    }
    return objects;
}

void MetadataOutput::State::offer(const QImage &frame, quint64 generation)
{
    // The cheap tests come first, so the module is not loaded until there are types to look for
    // and a delegate to tell.
    if (types.isEmpty() || delegate.expired() || busy.load())
        return;
    // The module is loaded on the main thread; its reader may then run anywhere.
    CameraCapture *reader = cameraCapture();
    if (!reader)
        return;
    if (!worker)
        worker = dispatch::Queue::createSerial(QStringLiteral("zenlark.camera.detector"));
    // Set before the work is queued and cleared only on the delegate's queue. A frame that arrives
    // while results wait there is skipped too, so readings cannot pile up.
    busy.store(true);
    std::shared_ptr<State> self = shared_from_this();
    // A copy for the worker: setMetadataObjectTypes() may replace the list while this frame is
    // being read.
    const QStringList asked = types;
    worker->async([self, reader, frame, asked, generation] {
        QList<MetadataObjectRef> objects = metadataObjectsForFrame(reader, frame, asked);
        self->framesRead.fetch_add(1);
        dispatch::QueueRef queue = self->delegateQueue ? self->delegateQueue : dispatch::Queue::main();
        queue->async([self, objects = std::move(objects), generation] {
            // Cleared ahead of the early returns, so a frame without codes frees the detector too,
            // and ahead of the delegate call, so the next reading need not wait for the delegate.
            self->busy.store(false);
            if (!self->active.load() || objects.isEmpty())
                return;
            // Read before the session stopped (or before it started again): not reported.
            const std::shared_ptr<CaptureSession::State> session = self->session.lock();
            // The generation was taken when the frame was offered. Codes from a frame of
            // generation 4 are dropped if the session is at 5 by now, even though it is running.
            if (!session || !session->running || session->generation.load() != generation)
                return;
            std::shared_ptr<MetadataOutputObjectsDelegate> receiver = self->delegate.lock();
            if (receiver)
                receiver->captureOutputDidOutputMetadataObjects(self->owner.load(), objects, nullptr);
            // A screen acting as the delegate is let go on the main queue only.
            if (receiver && !dispatch::Queue::main()->isCurrent())
                dispatch::Queue::main()->async([receiver = std::move(receiver)] {});
        });
    });
}

MetadataOutput::MetadataOutput() : d(std::make_shared<State>())
{
    d->owner = this;
}

MetadataOutput::~MetadataOutput()
{
    // Blocks still queued keep the State alive after this object is gone; those that then find
    // `active` false skip the delegate.
    d->active.store(false);
    d->owner = nullptr;
}

void MetadataOutput::setMetadataObjectsDelegate(const std::weak_ptr<MetadataOutputObjectsDelegate> &delegate,
                                                const dispatch::QueueRef &queue)
{
    d->delegate = delegate;
    // No queue means the main queue here, unlike the video output, which delivers nothing without
    // one.
    d->delegateQueue = queue ? queue : dispatch::Queue::main();
}

void MetadataOutput::setMetadataObjectTypes(const QStringList &types)
{
    // Unknown types are left out with a warning and the rest replace the old list, so a list of
    // unknown names alone turns the detector off.
    QStringList known;
    const QStringList available = availableMetadataObjectTypes();
    for (const QString &type : types) {
        if (available.contains(type))
            known << type;
        else
            ZLOG_WARNING(QStringLiteral("The code detector does not know the type %1").arg(type));
    }
    d->types = known;
}

QStringList MetadataOutput::metadataObjectTypes() const
{
    return d->types;
}

QStringList MetadataOutput::availableMetadataObjectTypes()
{
    return MetadataObjectType::machineReadableCodeTypes() << MetadataObjectType::Face;
}

int MetadataOutput::framesRead() const
{
    return d->framesRead.load();
}

bool MetadataOutput::isReading() const
{
    return d->busy.load();
}

void VideoDataOutput::State::offer(const QImage &frame)
{
    if (!queue || delegate.expired())
        return;
    // A frame counts as in flight from queuing until its delegate returns. With discarding on, a
    // second frame arriving in that time is dropped; with it off, frames queue up behind a slow
    // delegate.
    if (discardsLate.load() && inFlight.load() > 0) {
        // Counts only late frames, not those ignored for want of a queue or delegate.
        dropped.fetch_add(1);
        return;
    }
    // Raised before queuing, so the block cannot lower the count first.
    inFlight.fetch_add(1);
    std::shared_ptr<State> self = shared_from_this();
    queue->async([self, frame] {
        std::shared_ptr<VideoDataOutputSampleBufferDelegate> receiver = self->delegate.lock();
        if (receiver && self->active.load()) {
            self->delivered.fetch_add(1);
            receiver->captureOutputDidOutputSampleBuffer(self->owner.load(), SampleBuffer{frame}, nullptr);
        }
        // Lowered even when no delegate was called; a count stuck above zero would make the
        // discarding mode drop every later frame.
        self->inFlight.fetch_sub(1);
        // A screen acting as the delegate must never be destroyed on this queue.
        if (receiver)
            dispatch::Queue::main()->async([receiver = std::move(receiver)] {});
    });
}

VideoDataOutput::VideoDataOutput() : d(std::make_shared<State>())
{
    d->owner = this;
}

VideoDataOutput::~VideoDataOutput()
{
    d->active.store(false);
    d->owner = nullptr;
}

void VideoDataOutput::setSampleBufferDelegate(const std::weak_ptr<VideoDataOutputSampleBufferDelegate> &delegate,
                                              const dispatch::QueueRef &queue)
{
    d->delegate = delegate;
    // Kept as given: a null queue makes offer() ignore frames.
    d->queue = queue;
}

void VideoDataOutput::setAlwaysDiscardsLateVideoFrames(bool discards)
{
    d->discardsLate.store(discards);
}

bool VideoDataOutput::alwaysDiscardsLateVideoFrames() const
{
    return d->discardsLate.load();
}

int VideoDataOutput::framesDelivered() const
{
    return d->delivered.load();
}

int VideoDataOutput::framesDropped() const
{
    return d->dropped.load();
}

int VideoDataOutput::framesInFlight() const
{
    return d->inFlight.load();
}

} // namespace platform::camera
