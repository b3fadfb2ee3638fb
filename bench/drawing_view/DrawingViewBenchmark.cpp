// The drawing view at the tablet's full screen (768 × 1024 points at scale 2), a stroke of 300
// segments of about 6 points each going round the screen. Measured per segment: the view's own
// drawing (the segment laid into its pixels of the drawing); the plain way for comparison (the
// segment on a transparent image of the whole view, then the drawing and the segment at 0.8 laid
// into a new image of the whole view); the segment with the view painted into a backing store.
// Goal: at most 8 ms a segment.

#include "pickers/ZLDrawView.h"

#include "platform/kit/Screen.h"
#include "platform/kit/Traits.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int SegmentsPerStroke = 300;

QList<QPointF> strokePoints(QSizeF size)
{
    QList<QPointF> points;
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double radius = std::min(size.width(), size.height()) * 0.4;
    for (int i = 0; i <= SegmentsPerStroke; ++i) {
        const double angle = 2 * M_PI * i / SegmentsPerStroke;
        points.append(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)));
    }
    return points;
}

QImage plainSegment(const QImage &base, QSize size, double scale, QPointF from, QPointF to)
{
    const QSize pixels(qRound(size.width() * scale), qRound(size.height() * scale));
    QImage segment(pixels, QImage::Format_ARGB32_Premultiplied);
    segment.fill(Qt::transparent);
    {
        QPainter painter(&segment);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.setPen(QPen(Qt::black, ZLDrawView::LineWidth, Qt::SolidLine, Qt::RoundCap));
        QPainterPath path(from);
        path.lineTo(to);
        painter.drawPath(path);
    }
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    if (!base.isNull())
        painter.drawImage(QRect(QPoint(), pixels), base);
    painter.setOpacity(ZLDrawView::SegmentOpacity);
    painter.drawImage(QPoint(), segment);
    painter.end();
    result.setDevicePixelRatio(scale);
    return result;
}

QSize screenSize()
{
    return kit::Screen::main().bounds().size();
}

void BM_ViewSegment(benchmark::State &state)
{
    ZLDrawView view;
    view.resize(screenSize());
    const QList<QPointF> points = strokePoints(view.size());
    qsizetype i = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames.time([&] { view.drawLineFormPoint(points[i], points[i + 1]); });
        i = (i + 1) % SegmentsPerStroke;
    }
    state.counters["pixels"] = double(view.drawImage().width()) * view.drawImage().height();
}
BENCHMARK(BM_ViewSegment)->Unit(benchmark::kMillisecond);

void BM_PlainSegment(benchmark::State &state)
{
    const QSize size = screenSize();
    const double scale = kit::Screen::main().scale();
    const QList<QPointF> points = strokePoints(size);
    QImage drawing;
    qsizetype i = 0;
    for (auto _ : state) {
        drawing = plainSegment(drawing, size, scale, points[i], points[i + 1]);
        i = (i + 1) % SegmentsPerStroke;
    }
}
BENCHMARK(BM_PlainSegment)->Unit(benchmark::kMillisecond);

// The segment and the view painted into the window's backing store, as a touch move does.
void BM_ViewSegmentPainted(benchmark::State &state)
{
    ZLDrawView view;
    view.resize(screenSize());
    view.show();
    const double scale = kit::Screen::main().scale();
    QImage backingStore(view.size() * scale, QImage::Format_ARGB32_Premultiplied);
    backingStore.setDevicePixelRatio(scale);
    const QList<QPointF> points = strokePoints(view.size());
    qsizetype i = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames.time([&] {
            view.drawLineFormPoint(points[i], points[i + 1]);
            view.render(&backingStore);
        });
        i = (i + 1) % SegmentsPerStroke;
    }
}
BENCHMARK(BM_ViewSegmentPainted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    benchmark::Initialize(&argc, argv);
    bench::runAgainstGoals({bench::frameGoal("BM_ViewSegment", 8), bench::frameGoal("BM_ViewSegmentPainted", 8)});
    benchmark::Shutdown();
    return 0;
}
