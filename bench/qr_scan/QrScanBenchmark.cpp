// The QR picker's camera work on 1280 × 720 frames, with an asset tag's QR code and without.
// Measured: the detector's reading of one frame on its worker (the 13 types, the quick search);
// the frame path's decode of one requested frame (the frame made an image, the thorough search
// over every format); the main thread's share of one frame (the preview shown and repainted at
// the tablet popover's scan area, the frame offered to the detector and the frame stream).
// Goals: main thread at most 8 ms a frame, detection at most 66 ms a frame (two frames at 30 a
// second).

#include "tools/camera-samples/AssetTagFrames.h"

#include "pickers/QRPickerViewController.h"

#include "Model/ZLFormats.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/camera/CaptureOutputs.h"
#include "platform/camera/CaptureSession.h"
#include "platform/camera/CaptureSession_p.h"
#include "platform/camera/VideoPreviewLayer.h"

#include <QApplication>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

namespace {

namespace camera = platform::camera;

QImage frameFor(bool withCode)
{
    return withCode ? assettags::assetTagFrame(QStringLiteral("ASSET-00417")) : assettags::frame({});
}

void BM_DetectorFrame(benchmark::State &state)
{
    camera::CameraCapture *reader = camera::cameraCapture();
    if (!reader) {
        state.SkipWithError("no camera module");
        return;
    }
    const QImage frame = frameFor(state.range(0) != 0);
    const QStringList types = camera::MetadataObjectType::machineReadableCodeTypes();
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<camera::MetadataObjectRef> objects = camera::metadataObjectsForFrame(reader, frame, types);
        found = objects.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["codes"] = double(found);
}
BENCHMARK(BM_DetectorFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FramePathDecode(benchmark::State &state)
{
    camera::CameraCapture *reader = camera::cameraCapture();
    if (!reader) {
        state.SkipWithError("no camera module");
        return;
    }
    const QImage frame = frameFor(state.range(0) != 0);
    const camera::SampleBuffer buffer{frame};
    const camera::CodeReadOptions options = QRPickerViewController::frameDecodeOptions();
    qsizetype found = 0;
    for (auto _ : state) {
        const QImage image = ZLFormats::imageFromSampleBuffer(
            ZLSampleBuffer{buffer.baseAddress(), buffer.width(), buffer.height(), buffer.bytesPerRow()}, ZLImageOrientation::Right);
        found = reader->readCodes(image, options).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["codes"] = double(found);
}
BENCHMARK(BM_FramePathDecode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

class NoFrames : public camera::VideoDataOutputSampleBufferDelegate
{
public:
    void captureOutputDidOutputSampleBuffer(camera::VideoDataOutput *, const camera::SampleBuffer &, camera::CaptureConnection *) override {}
};

void BM_MainThreadFrame(benchmark::State &state)
{
    camera::DeviceConfiguration configuration;
    configuration.source = camera::DeviceConfiguration::Source::Pushed;
    camera::setDeviceConfiguration(configuration);
    platform::Error error;
    auto input = camera::CaptureDeviceInput::deviceInputWithDevice(camera::CaptureDevice::defaultDevice(), error);
    camera::CaptureSession session;
    session.addInput(input);
    camera::MetadataOutput detector;
    camera::VideoDataOutput frames;
    auto delegate = std::make_shared<NoFrames>();
    frames.setSampleBufferDelegate(delegate, platform::dispatch::Queue::createSerial(QStringLiteral("bench.frames")));
    frames.setAlwaysDiscardsLateVideoFrames(true);
    session.addOutput(&detector);
    session.addOutput(&frames);
    QWidget scanArea;
    scanArea.resize(QRPickerViewController::PreferredWidth, QRPickerViewController::PreferredHeight - 56);
    camera::VideoPreviewLayer *preview = new camera::VideoPreviewLayer(&session, &scanArea);
    preview->setGeometry(scanArea.rect());
    scanArea.show();
    session.startRunning();
    const QImage frame = frameFor(state.range(0) != 0);
    // The backing store the window paints into, at the tablet's scale.
    QImage backingStore(preview->size() * 2, QImage::Format_ARGB32_Premultiplied);
    backingStore.setDevicePixelRatio(2);
    bench::Frames mainFrames(state);
    for (auto _ : state) {
        mainFrames.time([&] {
            camera::CaptureDevice::pushFrame(frame);
            preview->render(&backingStore);
        });
    }
    session.stopRunning();
    platform::dispatch::runMainUntil([&] { return frames.framesInFlight() == 0; });
    state.counters["delivered"] = frames.framesDelivered();
    camera::setDeviceConfiguration({});
}
BENCHMARK(BM_MainThreadFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({{"BM_DetectorFrame", 66}, bench::frameGoal("BM_MainThreadFrame", 8)});
    benchmark::Shutdown();
    return 0;
}
