#include "templates/base/ZLChartImagesFactory.h"

#include <QMutex>

namespace {

QMutex painterMutex;

ZLChartImagesFactory::Painter &painter()
{
    static ZLChartImagesFactory::Painter instance;
    return instance;
}

} // namespace

QImage ZLChartImagesFactory::sparkBarChartImageOfSize(const QSize &size, const Series &series, const QList<QColor> &colors,
                                                      double yMax, double yMin, const Gaps &gaps)
{
    return paint(SparkRequest{SparkKind::Bar, size, series, colors, yMax, yMin, gaps, 0});
}

QImage ZLChartImagesFactory::sparkLineChartImageOfSize(const QSize &size, const Series &series, const QList<QColor> &colors,
                                                       double yMax, double yMin, const Gaps &gaps, double lineWidth)
{
    return paint(SparkRequest{SparkKind::Line, size, series, colors, yMax, yMin, gaps, lineWidth});
}

void ZLChartImagesFactory::setPainter(Painter paint)
{
    QMutexLocker lock(&painterMutex);
    painter() = std::move(paint);
}

QImage ZLChartImagesFactory::paint(const SparkRequest &request)
{
    Painter paint;
    {
        QMutexLocker lock(&painterMutex);
        paint = painter();
    }
    if (!paint || request.size.isEmpty())
        return {};
    return paint(request);
}
