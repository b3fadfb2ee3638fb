#pragma once

// Frames with generated codes, the pushed camera, and a recorder of the session's notices.

#include "tools/camera-samples/AssetTagFrames.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/camera/CaptureSession.h"
#include "platform/foundation/NotificationCenter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace cameratest {

// A frame of the wall with one code of `format` at `centre` (the frame's centre by default).
inline QImage frameWithCode(ZXing::BarcodeFormat format, const std::string &text, QSize codeSize = QSize(300, 300),
                            QSize frameSize = QSize(1280, 720), std::optional<QPointF> centre = std::nullopt)
{
    const QImage code = assettags::codeImage(format, text, codeSize);
    return assettags::frame({{code, QString(), centre.value_or(QPointF(frameSize.width() / 2.0, frameSize.height() / 2.0)), 0}},
                            frameSize);
}

// A QR code whose finder patterns stand but whose middle is painted over: found, not read.
inline QImage frameWithDamagedCode()
{
    QImage code = assettags::codeImage(ZXing::BarcodeFormat::QRCode, "ASSET-00417", QSize(300, 300));
    QPainter painter(&code);
    const int w = code.width();
    for (int stripe = 0; stripe < 8; ++stripe)
        painter.fillRect(QRectF(w * 0.3, w * 0.28 + stripe * w * 0.06, w * 0.45, w * 0.06), stripe % 2 ? Qt::black : Qt::white);
    painter.end();
    return assettags::frame({{code, QString(), QPointF(640, 360), 0}});
}

// The default camera is the pushed one for the test's life.
class PushedCameraTest : public ::testing::Test
{
protected:
    void SetUp() override { configure({}); }
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(m_owner.get());
        platform::camera::setDeviceConfiguration({});
        platform::camera::setDeviceOrientationOverride(std::nullopt);
    }

    static void configure(platform::camera::DeviceConfiguration configuration)
    {
        configuration.source = platform::camera::DeviceConfiguration::Source::Pushed;
        platform::camera::setDeviceConfiguration(configuration);
    }

    // Records the did-start ("start") and did-stop ("stop") notices of every session.
    void recordNotices()
    {
        auto &centre = platform::NotificationCenter::defaultCenter();
        centre.addObserver(std::weak_ptr<const void>(m_owner), platform::camera::CaptureSessionDidStartRunningNotification,
                           [this](const platform::Notification &) { notices << QStringLiteral("start"); });
        centre.addObserver(std::weak_ptr<const void>(m_owner), platform::camera::CaptureSessionDidStopRunningNotification,
                           [this](const platform::Notification &) { notices << QStringLiteral("stop"); });
    }

    QStringList notices;

private:
    std::shared_ptr<int> m_owner = std::make_shared<int>(0);
};

} // namespace cameratest
