#pragma once

#include <QString>

#include <memory>

namespace platform::camera {

class CaptureDeviceInput;
class MetadataOutput;
class VideoDataOutput;
class VideoPreviewLayer;

inline const QString CaptureSessionDidStartRunningNotification = QStringLiteral("AVCaptureSessionDidStartRunningNotification");
inline const QString CaptureSessionDidStopRunningNotification = QStringLiteral("AVCaptureSessionDidStopRunningNotification");
inline const QString CaptureSessionWasInterruptedNotification = QStringLiteral("AVCaptureSessionWasInterruptedNotification");
inline const QString CaptureSessionInterruptionEndedNotification = QStringLiteral("AVCaptureSessionInterruptionEndedNotification");
// The user information key of an interruption's reason (an integer).
inline const QString CaptureSessionInterruptionReasonKey = QStringLiteral("AVCaptureSessionInterruptionReasonKey");

enum class VideoOrientation : int { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

// The link between a session and one of its outputs or its preview; it carries the orientation
// the pictures are meant to be seen in.
class CaptureConnection
{
public:
    VideoOrientation videoOrientation() const { return m_orientation; }
    void setVideoOrientation(VideoOrientation orientation) { m_orientation = orientation; }

private:
    VideoOrientation m_orientation = VideoOrientation::Portrait;
};

// A capture session: one device input feeding a code detector, a stream of frames and previews.
// It posts the did-start and did-stop notices (with itself as the sender) on every start and
// stop, also on stops it did not ask for. Main thread only; the outputs call their delegates
// on their own queues.
class CaptureSession
{
public:
    CaptureSession();
    ~CaptureSession();
    CaptureSession(const CaptureSession &) = delete;
    CaptureSession &operator=(const CaptureSession &) = delete;

    void addInput(const std::shared_ptr<CaptureDeviceInput> &input);
    bool hasInput() const;
    void addOutput(MetadataOutput *output);
    void addOutput(VideoDataOutput *output);

    // Without an input nothing happens. A source that will not start is reported as a stop.
    void startRunning();
    void stopRunning();
    bool isRunning() const;
    bool isInterrupted() const;

    // The system takes the camera away for a while (another app, a smaller window): the
    // session stops as if the camera stopped on its own, after its was-interrupted notice;
    // endInterruption() posts the interruption-ended notice and runs it again.
    void simulateInterruption();
    void endInterruption();

    struct State;
    const std::shared_ptr<State> &state() const { return d; }

private:
    std::shared_ptr<State> d;
};

} // namespace platform::camera
