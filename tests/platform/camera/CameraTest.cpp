// The capture session over its frame sources: start and stop notices, also for stops it did
// not cause; frames to the preview, the detector and the frame stream (late ones dropped, one at
// a time); the preview's aspect-fill mapping; the device's torch, flash and lock; the folder
// source of --camera-images.

#include "tests/platform/camera/CameraTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "platform/camera/CaptureOutputs.h"
#include "platform/camera/VideoPreviewLayer.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cmath>
#include <limits>

namespace cameratest {

namespace {

namespace camera = platform::camera;
using camera::CaptureDevice;
using camera::CaptureDeviceInput;
using camera::CaptureSession;
using camera::DeviceConfiguration;
using platform::dispatch::runMainUntil;

// A failed input is recorded but doesn't stop the test: the caller gets whatever came back. The
// device is looked up on each call, so a test's configuration has to be set before this runs.
std::shared_ptr<CaptureDeviceInput> makeInput()
{
    platform::Error error;
    auto input = CaptureDeviceInput::deviceInputWithDevice(CaptureDevice::defaultDevice(), error);
    EXPECT_FALSE(bool(error));
    return input;
}

// Keeps what the detector reports, without a lock. The tests that look into the reports have them
// delivered on the main queue, the thread they also read them from.
class MetadataRecorder : public camera::MetadataOutputObjectsDelegate
{
public:
    // One entry per call, each holding the objects of that call: the outer size counts reports,
    // the inner size counts codes.
    QList<QList<camera::MetadataObjectRef>> reports;
    // Latches: one call off the main thread makes it false for good. It's also true before the
    // first call, so it proves something only after a report has arrived.
    bool onMain = true;
    void captureOutputDidOutputMetadataObjects(camera::MetadataOutput *, const QList<camera::MetadataObjectRef> &objects,
                                               camera::CaptureConnection *) override
    {
        onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
        reports << objects;
    }
};

// Holds each frame until released, as a slow decoder would.
class SlowFrames : public camera::VideoDataOutputSampleBufferDelegate
{
public:
    // Atomic because the delivery queue writes it while the test polls it from the main thread.
    std::atomic_int received{0};
    std::atomic_bool offMain{true};
    platform::dispatch::Semaphore release;
    // A plain bool read on the delivery queue, so it has to be set before the first frame is
    // pushed.
    bool hold = false;
    void captureOutputDidOutputSampleBuffer(camera::VideoDataOutput *, const camera::SampleBuffer &buffer, camera::CaptureConnection *) override
    {
        offMain = offMain && QThread::currentThread() != QCoreApplication::instance()->thread();
        // Whatever format was pushed, the delegate gets four bytes per pixel. A row may be padded,
        // hence "at least": a frame 1280 wide needs 5120 bytes or more per row.
        EXPECT_EQ(buffer.frame.format(), QImage::Format_RGB32);
        EXPECT_GE(buffer.bytesPerRow(), qsizetype(buffer.width()) * 4);
        // Counted before the wait, so a test can see that a frame has arrived while its handler is
        // still holding it.
        received.fetch_add(1);
        // The wait is bounded, so a test that ends early without a signal doesn't block the queue
        // for good.
        if (hold)
            release.wait(5000);
    }
};

// --- Notices ---

struct NoticeCase
{
    // Also becomes the suffix of the test's name, so it must be unique within the suite and use
    // only letters, digits and underscores.
    const char *name;
    DeviceConfiguration configuration;
    // Runs on a session that already has its input, if one could be made.
    std::function<void(CaptureSession &)> act;
    // The whole expected sequence in order. An empty list means that no notice may be posted at
    // all.
    QStringList notices;
    bool running;
};

// Test lines name a case by its name.
void PrintTo(const NoticeCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Takes the parameter through WithParamInterface, as the fixture is already a googletest Test;
// TestWithParam would bring in a second Test base.
class SessionNoticeTest : public PushedCameraTest, public ::testing::WithParamInterface<NoticeCase>
{
};

// Order matters: the configuration is set before the device is asked for, and recording begins
// before the session exists, so the first notice is caught. The main queue isn't run between the
// action and the check, so notices must have arrived by the time the action returns.
TEST_P(SessionNoticeTest, PostsAStartOrStopForEveryChange)
{
    const NoticeCase &c = GetParam();
    configure(c.configuration);
    recordNotices();
    CaptureSession session;
    platform::Error error;
    // Unlike makeInput(), a failure here is no test failure: the NoInput case needs a session that
    // was left without an input.
    if (auto input = CaptureDeviceInput::deviceInputWithDevice(CaptureDevice::defaultDevice(), error))
        session.addInput(input);
    c.act(session);
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(session.isRunning(), c.running);
}

// The first flag makes creating the input fail, the second makes the start fail later. With
// failing(true, false) the session has no input and posts nothing; with failing(false, true) the
// input exists and starting posts a lone "stop".
DeviceConfiguration failing(bool input, bool start)
{
    DeviceConfiguration configuration;
    configuration.inputFails = input;
    configuration.startFails = start;
    return configuration;
}

// A second start while running adds no notice, and stopping a stopped session adds none either.
// Ending an interruption starts the session again without another startRunning(), which gives the
// third notice, "start", "stop", "start".
INSTANTIATE_TEST_SUITE_P(
    Changes, SessionNoticeTest,
    ::testing::Values(
        NoticeCase{"Start", {}, [](CaptureSession &s) { s.startRunning(); }, {"start"}, true},
        NoticeCase{"StartTwice", {}, [](CaptureSession &s) { s.startRunning(); s.startRunning(); }, {"start"}, true},
        NoticeCase{"StartStop", {}, [](CaptureSession &s) { s.startRunning(); s.stopRunning(); }, {"start", "stop"}, false},
        NoticeCase{"StopWhileStopped", {}, [](CaptureSession &s) { s.stopRunning(); }, {}, false},
        NoticeCase{"Unplugged", {}, [](CaptureSession &s) { s.startRunning(); CaptureDevice::unplugPushedCamera(); }, {"start", "stop"}, false},
        NoticeCase{"Interrupted", {}, [](CaptureSession &s) { s.startRunning(); s.simulateInterruption(); }, {"start", "stop"}, false},
        NoticeCase{"InterruptionEnds", {},
                   [](CaptureSession &s) { s.startRunning(); s.simulateInterruption(); s.endInterruption(); }, {"start", "stop", "start"}, true},
        // Busy or gone when the input is made: no input, so starting does nothing.
        NoticeCase{"NoInput", failing(true, false), [](CaptureSession &s) { s.startRunning(); s.stopRunning(); }, {}, false},
        // A camera that never starts is reported as a stop.
        NoticeCase{"NeverStarts", failing(false, true), [](CaptureSession &s) { s.startRunning(); }, {"stop"}, false}),
    [](const ::testing::TestParamInfo<NoticeCase> &info) { return std::string(info.param.name); });

TEST_F(PushedCameraTest, NoDeviceGivesNoInput)
{
    DeviceConfiguration none;
    none.source = DeviceConfiguration::Source::None;
    camera::setDeviceConfiguration(none);
    EXPECT_EQ(CaptureDevice::defaultDevice(), nullptr);
    EXPECT_FALSE(camera::isCameraAvailable());
    platform::Error error;
    // Null is what defaultDevice() has just returned, so passing it straight on must give an
    // error, not a crash.
    EXPECT_EQ(CaptureDeviceInput::deviceInputWithDevice(nullptr, error), nullptr);
    EXPECT_EQ(error.code(), camera::DeviceUnavailable);
}

// --- Frames ---

TEST_F(PushedCameraTest, FramesReachThePreviewAndTheStreamOnlyWhileRunning)
{
    CaptureSession session;
    session.addInput(makeInput());
    camera::VideoDataOutput frames;
    auto delegate = std::make_shared<SlowFrames>();
    // A serial queue of its own takes the frames off the main thread, which the delegate checks,
    // and handles them one after another.
    frames.setSampleBufferDelegate(delegate, platform::dispatch::Queue::createSerial(QStringLiteral("test.frames")));
    // The output is handed over by address. It's declared after the session, so it's destroyed
    // first, while the session still exists.
    session.addOutput(&frames);
    camera::VideoPreviewLayer preview(&session);
    preview.resize(400, 460);

    // Pushed before the start, so it must reach neither the preview nor the stream. Had the stream
    // taken it, the final count would be 2, not 1.
    CaptureDevice::pushFrame(assettags::frame({}));
    EXPECT_TRUE(preview.currentFrame().isNull());
    session.startRunning();
    // Sent with three bytes per pixel, so the delegate's RGB32 check shows that the session
    // converts frames.
    CaptureDevice::pushFrame(assettags::frame({}).convertToFormat(QImage::Format_RGB888));
    ASSERT_TRUE(runMainUntil([&] { return delegate->received.load() == 1; }));
    EXPECT_TRUE(delegate->offMain.load());
    // The preview keeps the frame at its full size, although the view is only 400 × 460.
    EXPECT_EQ(preview.currentFrame().size(), QSize(1280, 720));
    session.stopRunning();
    CaptureDevice::pushFrame(assettags::frame({}));
    // There's no event to wait for when nothing should come, so the main queue runs for a fixed
    // time in which a wrongly delivered frame could turn up.
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(delegate->received.load(), 1);
}

TEST_F(PushedCameraTest, LateFramesAreDroppedWhileOneIsHandled)
{
    CaptureSession session;
    session.addInput(makeInput());
    camera::VideoDataOutput frames;
    // With this set, a frame that comes while another is in flight is dropped instead of waiting
    // its turn.
    frames.setAlwaysDiscardsLateVideoFrames(true);
    auto delegate = std::make_shared<SlowFrames>();
    delegate->hold = true;
    frames.setSampleBufferDelegate(delegate, platform::dispatch::Queue::createSerial(QStringLiteral("test.frames")));
    session.addOutput(&frames);
    session.startRunning();
    const QImage frame = assettags::frame({});
    // The first frame counts as in flight from its push, not from the start of its handler, which
    // may come later on the other thread. That makes the count exact: 5 pushed, 1 held, 4 dropped.
    for (int i = 0; i < 5; ++i)
        CaptureDevice::pushFrame(frame);
    ASSERT_TRUE(runMainUntil([&] { return delegate->received.load() == 1; }));
    EXPECT_EQ(frames.framesDropped(), 4);
    delegate->release.signal();
    // The next push has to wait for this: while the first frame is still in flight, the new one
    // would be dropped as well.
    ASSERT_TRUE(runMainUntil([&] { return frames.framesInFlight() == 0; }));
    CaptureDevice::pushFrame(frame);
    // The delegate still holds every frame, so the second one needs a signal of its own.
    delegate->release.signal();
    ASSERT_TRUE(runMainUntil([&] { return delegate->received.load() == 2; }));
    // With the 4 dropped, this accounts for all 6 frames pushed.
    EXPECT_EQ(frames.framesDelivered(), 2);
}

TEST_F(PushedCameraTest, DetectorReportsCodesInOutputCoordinatesOnTheMainQueue)
{
    CaptureSession session;
    session.addInput(makeInput());
    camera::MetadataOutput detector;
    auto recorder = std::make_shared<MetadataRecorder>();
    detector.setMetadataObjectsDelegate(recorder, platform::dispatch::Queue::main());
    session.addOutput(&detector);
    // A type the detector doesn't know is left out without an error, and the known ones are kept.
    detector.setMetadataObjectTypes(camera::MetadataObjectType::machineReadableCodeTypes() << QStringLiteral("org.example.Unknown"));
    EXPECT_EQ(detector.metadataObjectTypes(), camera::MetadataObjectType::machineReadableCodeTypes());
    session.startRunning();
    CaptureDevice::pushFrame(frameWithCode(ZXing::BarcodeFormat::QRCode, "ASSET-00417"));
    ASSERT_TRUE(runMainUntil([&] { return !recorder->reports.isEmpty(); }));
    EXPECT_TRUE(recorder->onMain);
    // Stops the test here if the list is empty, since the next line takes its first element.
    ASSERT_EQ(recorder->reports.front().size(), 1);
    // Only borrowed: the object belongs to the recorder's list, which must stay unchanged while
    // this pointer is used.
    const auto *code = dynamic_cast<const camera::MetadataMachineReadableCodeObject *>(recorder->reports.front().front().get());
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->type, camera::MetadataObjectType::QRCode);
    // A missing text reads as an empty string and fails the comparison, rather than throwing.
    EXPECT_EQ(code->stringValue.value_or(QString()), QStringLiteral("ASSET-00417"));
    EXPECT_EQ(code->frameSize, QSizeF(1280, 720));
    ASSERT_EQ(code->corners.size(), 4);
    for (const QVariant &corner : code->corners) {
        const QVariantMap point = corner.toMap();
        // Corners are fractions of the frame, not pixels. The bounds put the code around the
        // middle: X between 384 and 896 of 1280, Y between 144 and 576 of 720. Pixel values would
        // fail the upper bounds.
        EXPECT_GT(point.value(QStringLiteral("X")).toDouble(), 0.3);
        EXPECT_LT(point.value(QStringLiteral("X")).toDouble(), 0.7);
        EXPECT_GT(point.value(QStringLiteral("Y")).toDouble(), 0.2);
        EXPECT_LT(point.value(QStringLiteral("Y")).toDouble(), 0.8);
    }
}

TEST_F(PushedCameraTest, DetectorReadsOneFrameAtATime)
{
    CaptureSession session;
    session.addInput(makeInput());
    camera::MetadataOutput detector;
    auto recorder = std::make_shared<MetadataRecorder>();
    detector.setMetadataObjectsDelegate(recorder, platform::dispatch::Queue::main());
    detector.setMetadataObjectTypes({camera::MetadataObjectType::QRCode});
    session.addOutput(&detector);
    session.startRunning();
    const QImage frame = frameWithCode(ZXing::BarcodeFormat::QRCode, "ASSET-00417");
    // Pushed in one turn of the main queue: the detector is busy with the first.
    for (int i = 0; i < 4; ++i)
        CaptureDevice::pushFrame(frame);
    // Waits for both the report and the end of the reading, so that the counts below are final.
    ASSERT_TRUE(runMainUntil([&] { return !recorder->reports.isEmpty() && !detector.isReading(); }));
    // The other three frames were skipped, not queued: a queued one would raise this count after
    // the first was done.
    EXPECT_EQ(detector.framesRead(), 1);
    EXPECT_EQ(recorder->reports.size(), 1);
}

// A reading still going when the session stops is not reported: a stopped session reports
// nothing, also after it runs again.
TEST_F(PushedCameraTest, NoReportOfAReadingFromBeforeAStop)
{
    CaptureSession session;
    session.addInput(makeInput());
    camera::MetadataOutput detector;
    auto recorder = std::make_shared<MetadataRecorder>();
    detector.setMetadataObjectsDelegate(recorder, platform::dispatch::Queue::main());
    detector.setMetadataObjectTypes({camera::MetadataObjectType::QRCode});
    session.addOutput(&detector);
    // The second round starts the session again before the old reading has ended, so being in a
    // running session isn't enough for its report to get through.
    for (bool restart : {false, true}) {
        session.startRunning();
        CaptureDevice::pushFrame(frameWithCode(ZXing::BarcodeFormat::QRCode, "ASSET-00417"));
        // Makes sure a reading really is under way when the stop comes; without one, the empty
        // report list would prove nothing.
        ASSERT_TRUE(detector.isReading());
        session.stopRunning();
        if (restart)
            session.startRunning();
        // The reading itself runs to its end after the stop; only its report is dropped.
        ASSERT_TRUE(runMainUntil([&] { return !detector.isReading(); }));
        EXPECT_TRUE(recorder->reports.isEmpty()) << (restart ? "restarted" : "stopped");
        // Ends the restarted round. In the first round the session is already stopped, and this
        // does nothing.
        session.stopRunning();
    }
}

TEST_F(PushedCameraTest, NoReportAfterTheDetectorIsGone)
{
    CaptureSession session;
    session.addInput(makeInput());
    auto recorder = std::make_shared<MetadataRecorder>();
    // Held by the reading still queued, and let go once its report was dropped.
    std::weak_ptr<camera::MetadataOutput::State> state;
    {
        camera::MetadataOutput detector;
        detector.setMetadataObjectsDelegate(recorder, {});
        detector.setMetadataObjectTypes({camera::MetadataObjectType::QRCode});
        session.addOutput(&detector);
        // A weak pointer, so the test doesn't keep the state alive itself. Its expiry shows that
        // the detector and the pending reading have both let go.
        state = detector.state();
        session.startRunning();
        CaptureDevice::pushFrame(frameWithCode(ZXing::BarcodeFormat::QRCode, "ASSET-00417"));
        EXPECT_TRUE(detector.isReading());
    }
    ASSERT_TRUE(runMainUntil([&] { return state.expired(); }));
    // The recorder outlives the detector, so a late report would still be seen here.
    EXPECT_TRUE(recorder->reports.isEmpty());
}

// --- The preview's mapping ---

struct MappingCase
{
    const char *name;
    QSize view;
    // A fraction of the frame, 0 to 1 on each axis, counted from the top left.
    QPointF output;
    // In the view's coordinates. It may be negative or beyond the view's size, as the filled frame
    // sticks out on one axis.
    QPointF expected;
};

// Test lines name a case by its name.
void PrintTo(const MappingCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PreviewMappingTest : public ::testing::TestWithParam<MappingCase>
{
};

// The larger of the two ratios is the scale, and what sticks out is split evenly. For "Wide" the
// ratios are 1280 / 1280 = 1 and 360 / 720 = 0.5, so the scale is 1, the picture is 720 high, and
// its top lies at (360 - 720) / 2 = -180. The tolerance covers expected values rounded to two
// places.
TEST_P(PreviewMappingTest, FillsTheViewKeepingTheAspect)
{
    const MappingCase &c = GetParam();
    const QPointF mapped = camera::VideoPreviewLayer::pointForOutputPoint(c.output, QSizeF(1280, 720), QSizeF(c.view));
    EXPECT_NEAR(mapped.x(), c.expected.x(), 0.01);
    EXPECT_NEAR(mapped.y(), c.expected.y(), 0.01);
}

// 1280 × 720 into 400 × 460: scale 460 / 720, 817.8 wide, 208.9 cut off each side.
INSTANTIATE_TEST_SUITE_P(Points, PreviewMappingTest,
                         ::testing::Values(MappingCase{"CentreOfTall", {400, 460}, {0.5, 0.5}, {200, 230}},
                                           MappingCase{"TopLeftOfTall", {400, 460}, {0, 0}, {-208.89, 0}},
                                           MappingCase{"BottomRightOfTall", {400, 460}, {1, 1}, {608.89, 460}},
                                           // 1280 × 720 into 1280 × 1000: scale 1000 / 720.
                                           MappingCase{"TopLeftOfSquarish", {1280, 1000}, {0, 0}, {-248.89, 0}},
                                           MappingCase{"Wide", {1280, 360}, {0.5, 0}, {640, -180}}),
                         [](const ::testing::TestParamInfo<MappingCase> &info) { return std::string(info.param.name); });

// Needs no camera: the preview has no session, and the object is built by hand.
TEST(PreviewMapping, ObjectsMapCornersAndRefuseWhatCannotBeMapped)
{
    camera::VideoPreviewLayer preview(nullptr);
    preview.resize(0, 0);
    auto code = std::make_shared<camera::MetadataMachineReadableCodeObject>();
    code->type = camera::MetadataObjectType::QRCode;
    code->frameSize = QSizeF(1280, 720);
    // One good corner, one without Y, one whose X is text, and one that isn't a map at all. The
    // bad ones must neither fail the mapping nor change the place of the others.
    code->corners = {QVariantMap{{"X", 0.5}, {"Y", 0.5}}, QVariantMap{{"X", 0.5}}, QVariantMap{{"X", "half"}, {"Y", 0.5}}, QVariant(7)};
    // No size yet: nothing to map into.
    EXPECT_EQ(preview.transformedMetadataObjectForMetadataObject(code), nullptr);
    preview.resize(400, 460);
    auto mapped = std::dynamic_pointer_cast<const camera::MetadataMachineReadableCodeObject>(preview.transformedMetadataObjectForMetadataObject(code));
    ASSERT_NE(mapped, nullptr);
    ASSERT_EQ(mapped->corners.size(), 4);
    // The same point as CentreOfTall: the middle of the frame lands in the middle of the view.
    EXPECT_NEAR(mapped->corners[0].toMap().value("X").toDouble(), 200, 0.01);
    EXPECT_NEAR(mapped->corners[0].toMap().value("Y").toDouble(), 230, 0.01);
    // A missing value stays missing, a value that is no number stays as it was.
    EXPECT_FALSE(mapped->corners[1].toMap().contains("Y"));
    EXPECT_EQ(mapped->corners[2].toMap().value("X").toString(), QStringLiteral("half"));
    EXPECT_EQ(mapped->corners[3], QVariant(7));
    EXPECT_EQ(mapped->stringValue, code->stringValue);

    // A coordinate that is a number but not finite is treated more strictly than a missing one or
    // a text: the whole object is refused.
    code->corners = {QVariantMap{{"X", std::numeric_limits<double>::quiet_NaN()}, {"Y", 0.5}}};
    EXPECT_EQ(preview.transformedMetadataObjectForMetadataObject(code), nullptr);
    code->corners = {QVariantMap{{"X", std::numeric_limits<double>::infinity()}, {"Y", 0.5}}};
    EXPECT_EQ(preview.transformedMetadataObjectForMetadataObject(code), nullptr);
    code->frameSize = {};
    EXPECT_EQ(preview.transformedMetadataObjectForMetadataObject(code), nullptr);
    EXPECT_EQ(preview.transformedMetadataObjectForMetadataObject(nullptr), nullptr);
}

// --- The device ---

struct TorchCase
{
    const char *name;
    bool hasTorch;
    bool hasFlash;
    bool lockRefused;
};

// Test lines name a case by its name.
void PrintTo(const TorchCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class DeviceTorchTest : public PushedCameraTest, public ::testing::WithParamInterface<TorchCase>
{
};

TEST_P(DeviceTorchTest, ModesChangeOnlyWhereTheDeviceHasThem)
{
    const TorchCase &c = GetParam();
    DeviceConfiguration configuration;
    configuration.hasTorch = c.hasTorch;
    configuration.hasFlash = c.hasFlash;
    configuration.lockRefused = c.lockRefused;
    configure(configuration);
    const std::shared_ptr<CaptureDevice> device = CaptureDevice::defaultDevice();
    ASSERT_NE(device, nullptr);
    // Asking again gives the same object, so a mode set through one pointer is seen through the
    // other.
    EXPECT_EQ(CaptureDevice::defaultDevice(), device);
    EXPECT_EQ(device->hasTorch(), c.hasTorch);
    EXPECT_EQ(device->hasFlash(), c.hasFlash);
    // The returned error converts to true when the lock was refused.
    const platform::Error error = device->lockForConfiguration();
    EXPECT_EQ(bool(error), c.lockRefused);
    EXPECT_EQ(device->isLockedForConfiguration(), !c.lockRefused);
    // Set whether or not the lock was granted. LockRefused has both torch and flash and still
    // expects both to be On, so the modes depend on what the device has, not on the lock.
    device->setTorchMode(camera::TorchMode::On);
    device->setFlashMode(camera::FlashMode::On);
    // Without a torch the request is ignored and the mode stays Off.
    EXPECT_EQ(device->torchMode(), c.hasTorch ? camera::TorchMode::On : camera::TorchMode::Off);
    EXPECT_EQ(device->flashMode(), c.hasFlash ? camera::FlashMode::On : camera::FlashMode::Off);
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceTorchTest,
                         ::testing::Values(TorchCase{"Both", true, true, false}, TorchCase{"TorchOnly", true, false, false},
                                           TorchCase{"FlashOnly", false, true, false}, TorchCase{"Neither", false, false, false},
                                           TorchCase{"LockRefused", true, true, true}),
                         [](const ::testing::TestParamInfo<TorchCase> &info) { return std::string(info.param.name); });

TEST_F(PushedCameraTest, FolderSourceShowsItsImagesInNameOrder)
{
    // Deleted with its files when it goes out of scope. It's declared before the session, so the
    // folder is still there while the session is torn down.
    QTemporaryDir folder(tests::dataRoot() + QStringLiteral("/camera-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    // Written before a.png, so the order of creation differs from the order of names. The
    // different sizes tell the images apart later.
    ASSERT_TRUE(assettags::frame({}, QSize(64, 36)).save(folder.filePath(QStringLiteral("b.png"))));
    ASSERT_TRUE(assettags::frame({}, QSize(32, 18)).save(folder.filePath(QStringLiteral("a.png"))));
    // Has an image's name but no image in it. The source must pass over it rather than stop or
    // show an empty frame.
    QFile notAnImage(folder.filePath(QStringLiteral("c.png")));
    ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("not a picture");
    notAnImage.close();
    DeviceConfiguration configuration;
    configuration.source = DeviceConfiguration::Source::Folder;
    configuration.folder = folder.path();
    configuration.framesPerSecond = 60;
    camera::setDeviceConfiguration(configuration);
    EXPECT_TRUE(camera::isCameraAvailable());

    CaptureSession session;
    session.addInput(makeInput());
    camera::VideoPreviewLayer preview(&session);
    session.startRunning();
    // The expected run is a, b, then a again: name order first, then back to the beginning after
    // the last image.
    ASSERT_TRUE(runMainUntil([&] { return preview.currentFrame().size() == QSize(32, 18); }));
    ASSERT_TRUE(runMainUntil([&] { return preview.currentFrame().size() == QSize(64, 36); }));
    ASSERT_TRUE(runMainUntil([&] { return preview.currentFrame().size() == QSize(32, 18); }));
    EXPECT_EQ(preview.currentFrame().format(), QImage::Format_RGB32);
}

TEST_F(PushedCameraTest, DeviceOrientationFollowsTheOverride)
{
    camera::setDeviceOrientationOverride(camera::DeviceOrientation::FaceUp);
    EXPECT_EQ(camera::currentDeviceOrientation(), camera::DeviceOrientation::FaceUp);
    // The override outlives the test's own objects, so it's cleared here; the answer then no
    // longer comes from it.
    camera::setDeviceOrientationOverride(std::nullopt);
    EXPECT_EQ(camera::currentDeviceOrientation(), camera::DeviceOrientation::Portrait);
}

TEST_F(PushedCameraTest, OrientationNoticesArePostedOnlyWhileAskedFor)
{
    int notices = 0;
    // The observer is tied to this object through a weak pointer. It's declared after the counter
    // that the handler writes to, so it goes first.
    auto owner = std::make_shared<int>(0);
    platform::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<const void>(owner),
                                                              camera::DeviceOrientationDidChangeNotification,
                                                              [&notices](const platform::Notification &) { ++notices; });
    kit::Screen &screen = kit::Screen::main();
    const kit::Orientation start = screen.orientation();
    // Always the opposite of the current orientation, so each turn below is a real change whatever
    // the screen started with.
    const kit::Orientation turned = start == kit::Orientation::Portrait ? kit::Orientation::Landscape : kit::Orientation::Portrait;
    // Not asked for: neither the override nor a turn of the screen says a word.
    camera::setDeviceOrientationOverride(camera::DeviceOrientation::FaceUp);
    screen.setOrientation(turned, false);
    // Back to the start, so that the next part turns the screen from a known position.
    screen.setOrientation(start, false);
    camera::setDeviceOrientationOverride(std::nullopt);
    EXPECT_EQ(notices, 0);

    // Asked for twice, ended once: still asked for.
    camera::beginGeneratingDeviceOrientationNotifications();
    // Requests are counted: two begins and one end leave one open.
    camera::beginGeneratingDeviceOrientationNotifications();
    camera::endGeneratingDeviceOrientationNotifications();
    ASSERT_TRUE(camera::isGeneratingDeviceOrientationNotifications());
    screen.setOrientation(turned, false);
    EXPECT_EQ(notices, 1);
    // Under an override a turn of the screen changes nothing the device answers.
    camera::setDeviceOrientationOverride(camera::DeviceOrientation::FaceDown);
    // Setting the override changes the answer, here to FaceDown, and so posts a notice by itself.
    EXPECT_EQ(notices, 2);
    screen.setOrientation(start, false);
    EXPECT_EQ(notices, 2);
    camera::setDeviceOrientationOverride(std::nullopt);
    // Clearing it changes the answer from FaceDown back to the screen's orientation, which is the
    // third change.
    EXPECT_EQ(notices, 3);

    // Closes the last open request. The two turns that follow leave the count at 3.
    camera::endGeneratingDeviceOrientationNotifications();
    EXPECT_FALSE(camera::isGeneratingDeviceOrientationNotifications());
    screen.setOrientation(turned, false);
    screen.setOrientation(start, false);
    EXPECT_EQ(notices, 3);
    // An end without a begin is ignored.
    camera::endGeneratingDeviceOrientationNotifications();
    EXPECT_FALSE(camera::isGeneratingDeviceOrientationNotifications());
}

} // namespace

} // namespace cameratest
