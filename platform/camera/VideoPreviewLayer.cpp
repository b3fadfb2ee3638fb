/*
 * Paints the latest camera frame over the whole widget and maps detected objects onto that
 * picture. The constructor enters the widget in the session state's preview list, State::deliver()
 * then calls showFrame() for each frame, and the destructor takes it out again. Painting and
 * mapping share aspectFill(), which is what keeps a mapped corner on the code seen on screen.
 */
#include "platform/camera/VideoPreviewLayer.h"

#include "platform/camera/CaptureSession_p.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace platform::camera {

VideoPreviewLayer::VideoPreviewLayer(CaptureSession *session, QWidget *parent) : QWidget(parent)
{
    // Qt does not clear the background of an opaque widget, so paintEvent() has to cover all of
    // it: with black, or with a picture that fills the view.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("camera.preview"));
    if (session) {
        m_session = session->state();
        session->state()->previews.emplace_back(this);
    }
}

VideoPreviewLayer::~VideoPreviewLayer()
{
    // The pointer to this widget is not yet null while its destructor runs, hence the comparison
    // with `this` beside the null check.
    if (auto state = m_session.lock())
        std::erase_if(state->previews, [this](const QPointer<VideoPreviewLayer> &preview) { return !preview || preview == this; });
}

void VideoPreviewLayer::showFrame(const QImage &frame)
{
    m_frame = frame;
    // Only schedules a repaint; of several frames that come before it, just the last is painted.
    update();
}

namespace {

// The scale and offset that fill `view` with `frame`, keeping its aspect ratio.
struct Fill
{
    double scale;
    QPointF offset;
};

// The larger ratio wins, so one side fits and the other overflows evenly. A 1280x720 frame in a
// 320x360 view: ratios 0.25 and 0.5, scale 0.5, picture 640x360, offset (-160, 0). Output point
// (0.5, 0.5) then lands on (160, 180). `frame` must not be empty, since its sides are divisors.
Fill aspectFill(const QSizeF &frame, const QSizeF &view)
{
    const double scale = std::max(view.width() / frame.width(), view.height() / frame.height());
    return {scale, QPointF((view.width() - frame.width() * scale) / 2, (view.height() - frame.height() * scale) / 2)};
}

} // namespace

QPointF VideoPreviewLayer::pointForOutputPoint(const QPointF &point, const QSizeF &frameSize, const QSizeF &viewSize)
{
    const Fill fill = aspectFill(frameSize, viewSize);
    return QPointF(point.x() * frameSize.width() * fill.scale + fill.offset.x(), point.y() * frameSize.height() * fill.scale + fill.offset.y());
}

MetadataObjectRef VideoPreviewLayer::transformedMetadataObjectForMetadataObject(const MetadataObjectRef &object) const
{
    if (!object || object->frameSize.isEmpty() || width() <= 0 || height() <= 0)
        return nullptr;
    const QSizeF view(width(), height());
    auto map = [&](const QPointF &point) { return pointForOutputPoint(point, object->frameSize, view); };
    const auto *code = dynamic_cast<const MetadataMachineReadableCodeObject *>(object.get());
    if (!code) {
        auto mapped = std::make_shared<MetadataObject>(*object);
        mapped->bounds = QRectF(map(object->bounds.topLeft()), map(object->bounds.bottomRight()));
        // An empty frame size marks the result as already in view points: passing it in again
        // gives null.
        mapped->frameSize = {};
        return mapped;
    }
    auto mapped = std::make_shared<MetadataMachineReadableCodeObject>(*code);
    mapped->frameSize = {};
    mapped->bounds = QRectF(map(code->bounds.topLeft()), map(code->bounds.bottomRight()));
    mapped->corners.clear();
    for (const QVariant &element : code->corners) {
        if (element.typeId() != QMetaType::QVariantMap) {
            mapped->corners << element;
            continue;
        }
        QVariantMap corner = element.toMap();
        const QVariant x = corner.value(QStringLiteral("X"));
        const QVariant y = corner.value(QStringLiteral("Y"));
        // A value that is not a number stays as it came; the reader of the corners skips it.
        if ((x.isValid() && !isCornerNumber(x)) || (y.isValid() && !isCornerNumber(y))) {
            mapped->corners << element;
            continue;
        }
        // A missing coordinate counts as 0 for the mapping only and is not added to the record.
        // The axes are mapped independently, so the one present still comes out right.
        const double xValue = x.isValid() ? x.toDouble() : 0;
        const double yValue = y.isValid() ? y.toDouble() : 0;
        if (!std::isfinite(xValue) || !std::isfinite(yValue))
            return nullptr;
        const QPointF point = map(QPointF(xValue, yValue));
        if (x.isValid())
            corner.insert(QStringLiteral("X"), point.x());
        if (y.isValid())
            corner.insert(QStringLiteral("Y"), point.y());
        mapped->corners << corner;
    }
    return mapped;
}

void VideoPreviewLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_frame.isNull() || m_frame.width() <= 0 || m_frame.height() <= 0) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Drawn without smoothing: a scaled 720p frame costs a few milliseconds this way.
    const Fill fill = aspectFill(QSizeF(m_frame.size()), QSizeF(size()));
    const QRectF target(fill.offset, QSizeF(m_frame.width() * fill.scale, m_frame.height() * fill.scale));
    painter.drawImage(target, m_frame);
}

} // namespace platform::camera
