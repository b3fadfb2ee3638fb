/*
 * Moves camera frames from one input's source to the previews and the two outputs, and keeps the
 * running flag that decides whether a frame may pass. startRunning() gives the source two
 * callbacks: frames come in through State::deliver(), unasked stops through
 * State::stoppedOnItsOwn(). Both hold the shared state weakly, so a late call after the state is
 * gone does nothing. An interruption is a stop with a flag on it, and endInterruption() goes back
 * through startRunning().
 */
#include "platform/camera/CaptureSession.h"

#include "platform/camera/CaptureDevice.h"
#include "platform/camera/CaptureOutputs.h"
#include "platform/camera/CaptureSession_p.h"
#include "platform/camera/VideoPreviewLayer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::camera {

// Previews get the frame first, then the detector, then the frame stream. An output or preview
// that has been destroyed fails its check and is passed over.
void CaptureSession::State::deliver(const QImage &frame)
{
    if (!running)
        return;
    for (const QPointer<VideoPreviewLayer> &preview : previews)
        if (preview)
            preview->showFrame(frame);
    if (auto output = metadata.lock())
        output->offer(frame, generation.load());
    if (auto output = video.lock())
        output->offer(frame);
}

void CaptureSession::State::post(const QString &name)
{
    NotificationCenter::defaultCenter().post(name, sender);
}

// Does not stop the source: it has either stopped itself or been stopped by
// simulateInterruption(). `running` falls before the notice goes out, so observers read
// isRunning() as false and a second call posts nothing.
void CaptureSession::State::stoppedOnItsOwn(const QString &reason)
{
    if (!running)
        return;
    ZLOG_WARNING(QStringLiteral("The camera stopped: %1").arg(reason));
    running = false;
    if (input && input->device())
        input->device()->clearActiveSource(input->source());
    post(CaptureSessionDidStopRunningNotification);
}

CaptureSession::CaptureSession() : d(std::make_shared<State>())
{
    d->sender = this;
}

CaptureSession::~CaptureSession()
{
    // Stopping here posts nothing: observers may be half destroyed.
    if (d->running && d->input && d->input->source()) {
        d->input->source()->stop();
        if (d->input->device())
            d->input->device()->clearActiveSource(d->input->source());
    }
    d->running = false;
}

void CaptureSession::addInput(const std::shared_ptr<CaptureDeviceInput> &input)
{
    if (input)
        d->input = input;
}

bool CaptureSession::hasInput() const
{
    return d->input != nullptr;
}

// One detector at a time: a later one takes its place. The link is weak both ways, so the caller
// must keep the output alive.
void CaptureSession::addOutput(MetadataOutput *output)
{
    if (output) {
        d->metadata = output->state();
        output->state()->session = d;
    }
}

void CaptureSession::addOutput(VideoDataOutput *output)
{
    if (output)
        d->video = output->state();
}

void CaptureSession::startRunning()
{
    if (d->running || !d->input || !d->input->source())
        return;
    FrameSource *source = d->input->source();
    std::weak_ptr<State> weak = d;
    d->interrupted = false;
    // Set before start(), because deliver() drops frames while this is false, even one handed over
    // from inside start().
    d->running = true;
    d->generation.fetch_add(1);
    const bool started = source->start(
        [weak](const QImage &frame) {
            if (auto state = weak.lock())
                state->deliver(frame);
        },
        [weak](const QString &reason) {
            if (auto state = weak.lock())
                state->stoppedOnItsOwn(reason);
        });
    if (!started) {
        // The camera would not start: the observers hear of it as of any stop.
        d->running = false;
        ZLOG_WARNING(QStringLiteral("The camera did not start"));
        d->post(CaptureSessionDidStopRunningNotification);
        return;
    }
    if (const std::shared_ptr<CaptureDevice> &device = d->input->device()) {
        device->setActiveSource(source);
        source->applyTorchMode(device->torchMode());
        source->applyFlashMode(device->flashMode());
    }
    d->post(CaptureSessionDidStartRunningNotification);
}

void CaptureSession::stopRunning()
{
    if (!d->running)
        return;
    d->running = false;
    if (FrameSource *source = d->input ? d->input->source() : nullptr) {
        source->stop();
        if (d->input->device())
            d->input->device()->clearActiveSource(source);
    }
    d->post(CaptureSessionDidStopRunningNotification);
}

bool CaptureSession::isRunning() const
{
    return d->running;
}

bool CaptureSession::isInterrupted() const
{
    return d->interrupted;
}

void CaptureSession::simulateInterruption()
{
    if (!d->running)
        return;
    // MultimediaSource::stop() drops its handlers without calling them, so the did-stop notice has
    // to come from the stoppedOnItsOwn() call below.
    if (FrameSource *source = d->input ? d->input->source() : nullptr)
        source->stop();
    NotificationCenter::defaultCenter().post(CaptureSessionWasInterruptedNotification, d->sender,
                                             {{CaptureSessionInterruptionReasonKey, 4}});
    d->stoppedOnItsOwn(QStringLiteral("interrupted"));
    d->interrupted = true;
}

// startRunning() also clears the flag, so after a restart by hand this does nothing.
void CaptureSession::endInterruption()
{
    if (!d->interrupted)
        return;
    d->interrupted = false;
    d->post(CaptureSessionInterruptionEndedNotification);
    startRunning();
}

} // namespace platform::camera
