#pragma once

#include "platform/camera/CaptureSession.h"
#include "platform/camera/MetadataObject.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace platform::camera {

// The live picture of a session, filling the view and keeping its aspect ratio (the overflow
// is cropped). Main thread.
class VideoPreviewLayer : public QWidget
{
public:
    explicit VideoPreviewLayer(CaptureSession *session, QWidget *parent = nullptr);
    ~VideoPreviewLayer() override;

    CaptureConnection &connection() { return m_connection; }
    // The frame shown now (null before the first).
    QImage currentFrame() const { return m_frame; }
    void showFrame(const QImage &frame);

    // `object` (in output coordinates) in this view's points, or null when it cannot be mapped:
    // no frame size, no size of its own, or a corner that is not finite.
    MetadataObjectRef transformedMetadataObjectForMetadataObject(const MetadataObjectRef &object) const;
    // A point in output coordinates (0..1 of `frameSize`) in this view's points.
    static QPointF pointForOutputPoint(const QPointF &point, const QSizeF &frameSize, const QSizeF &viewSize);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::weak_ptr<CaptureSession::State> m_session;
    CaptureConnection m_connection;
    QImage m_frame;
};

} // namespace platform::camera
