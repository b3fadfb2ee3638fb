/*
 * Shows a small chart made from cells of the same data row. draw() tries the page's shared cache
 * first; on a miss it copies all inputs into a RenderJob and hands that to the model's image
 * queue, where renderChart() works from the copy alone. The finished image goes to applyChart(),
 * which stores it under the job's key and shows it only if the cell's present model still yields
 * that key. The layout has to be settled before the job is queued, because the image is made for
 * the view's size.
 */
#include "templates/lists/ZLTemplatesSparkChartTableViewCell.h"

#include "templates/base/ZLChartImagesFactory.h"

#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLSparkChart.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool sameSparkKey(const PageCacheKey &a, const PageCacheKey &b)
{
    // The stamp has to match as well as the name, so a chart made under another stamp does not
    // pass for the present one.
    return a.name == b.name && a.stamp == b.stamp;
}

QList<double> widened(const QList<float> &values)
{
    QList<double> out;
    out.reserve(values.size());
    for (float value : values)
        out.append(double(value));
    return out;
}

} // namespace

ZLTemplatesSparkChartTableViewCell::ZLTemplatesSparkChartTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLGroupedFrameTableViewCell(reuseIdentifier, parent)
{
}

float ZLTemplatesSparkChartTableViewCell::chartValue(const QString &text)
{
    // Read as the server writes numbers: a device region that writes "12,5" would otherwise
    // refuse "12.5" and chart it as 0.
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // Infinity, NaN and numbers outside the float range become 0 too. For example, "1e39" reads
    // well as a double but exceeds the largest float, about 3.4e38, and converting it would be
    // undefined.
    if (!ok || !std::isfinite(value) || std::abs(value) > double(std::numeric_limits<float>::max()))
        return 0;
    return float(value);
}

QList<float> ZLTemplatesSparkChartTableViewCell::valuesArrayFromColumnsIDs(const QStringList &columnIDs) const
{
    QList<float> values;
    values.reserve(columnIDs.size());
    const CellViewModelRef &model = cellModel();
    const ZLDIRow *row = model ? model->diRow().get() : nullptr;
    const platform::store::Ref<ZLDataItem> dataItem = row ? row->dataItem() : platform::store::Ref<ZLDataItem>();
    for (const QString &columnID : columnIDs) {
        const platform::store::Ref<ZLDICell> cell =
            dataItem ? dataItem->DIcellForDIColumnID(columnID, qint64(row->rowID())) : platform::store::Ref<ZLDICell>();
        // A missing cell still adds an entry, so the list has one value per column ID and each
        // point keeps its place in the chart.
        values.append(cell ? chartValue(cell->value()) : 0.0f);
    }
    return values;
}

QImage ZLTemplatesSparkChartTableViewCell::renderChart(const RenderJob &job)
{
    const QList<QList<double>> series{widened(job.values)};
    const QList<QColor> colors{job.color};
    // The factory takes the greatest value before the least; swapping the two would still compile,
    // as both are floats.
    if (job.kind == QLatin1String("Bar"))
        return ZLChartImagesFactory::sparkBarChartImageOfSize(job.size, series, colors, job.yMax, job.yMin, {1.0, 2.5, 0.75});
    if (job.kind == QLatin1String("Line"))
        return ZLChartImagesFactory::sparkLineChartImageOfSize(job.size, series, colors, job.yMax, job.yMin, {1.0, 2.5, 0.75}, 2.0);
    return {};
}

void ZLTemplatesSparkChartTableViewCell::draw()
{
    adjustSeparator();
    const CellViewModelRef model = cellModel();
    if (!model)
        return;
    const ZLGridColumn *column = model->metaDataColumn().get();
    if (kit::Label *title = titleLabel())
        title->setText(column ? column->columnFriendlyName() : QString());
    setNeedsContentLayout();
    if (!column || column->columnType() != QLatin1String("SparkChart"))
        return;
    model->setColumnType(QStringLiteral("SparkChart"));
    const PageCacheKey key = model->cacheKey(CachePrefix);
    const PageCacheRef cache = model->sharedCache();
    // A null image in the cache counts as a miss, and the chart is drawn again.
    if (const std::optional<QImage> cached = cache ? cache->object(key) : std::nullopt; cached && !cached->isNull()) {
        if (m_sparkImageView)
            m_sparkImageView->setImage(*cached);
        return;
    }
    const platform::store::Ref<ZLSparkChart> chart = column->sparkChart();
    if (!chart)
        return;
    RenderJob job;
    job.kind = chart->type();
    job.color = chart->color();
    job.values = valuesArrayFromColumnsIDs(chart->dataSourceIds());
    // An empty list has no least or greatest element to read, so both bounds then stay 0. Values
    // 3, 0 and 7.5 give yMin 0 and yMax 7.5; a source column without a number counts as 0 and so
    // can stretch the range.
    if (!job.values.isEmpty()) {
        const auto [least, greatest] = std::minmax_element(job.values.cbegin(), job.values.cend());
        job.yMin = *least;
        job.yMax = *greatest;
    }
    // The chart is drawn for the view's frame at the row's present width.
    layOutNow();
    job.size = m_sparkImageView ? QSizeF(m_sparkImageView->size()) : QSizeF();
    job.key = key;
    const PageWorkQueueRef queue = model->imageTaskQ();
    if (!queue)
        return;
    QPointer<ZLTemplatesSparkChartTableViewCell> self(this);
    // The job is captured by value, so the drawing does not depend on the cell or its model
    // staying as they are.
    queue->async<QImage>([job] { return renderChart(job); },
                         [self, key = job.key](QImage chart) {
                             // The cell may have been deleted while the chart was drawn. A null
                             // image, as for an unknown chart kind, is neither stored nor shown.
                             if (self && !chart.isNull())
                                 self->applyChart(chart, key);
                         });
}

void ZLTemplatesSparkChartTableViewCell::applyChart(const QImage &chart, const PageCacheKey &key)
{
    const CellViewModelRef model = cellModel();
    // After a cancelled queue the chart is dropped altogether, before it can reach the cache.
    if (!model || model->imageTaskQCancelled())
        return;
    if (const PageCacheRef cache = model->sharedCache())
        cache->setObject(key, chart);
    // The key is computed again from the present model, because the cell may have been refilled
    // while the drawing ran.
    if (sameSparkKey(model->cacheKey(CachePrefix), key) && m_sparkImageView)
        m_sparkImageView->setImage(chart);
}

void ZLTemplatesSparkChartTableViewCell::prepareForReuse()
{
    ZLGroupedFrameTableViewCell::prepareForReuse();
    if (kit::Label *title = titleLabel())
        title->setText(QLatin1String(""));
    // Cleared so that the last row's chart is not seen under the new title while the new chart is
    // still being drawn.
    if (m_sparkImageView)
        m_sparkImageView->setImage(QImage());
}

void ZLTemplatesSparkChartTableViewCell::layOutContainer(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int top = 8;
    const int title = titleHeight();
    if (kit::Label *label = titleLabel())
        kit::view::setFrame(label, QRect(TextInset, top, std::max(1, w - 2 * TextInset), title));
    // With a title height of 18 the chart starts at 8 + 18 + 4 = 30; in a container 86 high it is
    // then 86 - 30 - 8 = 48 high. The bounds of 1 keep the frame from turning empty or negative in
    // a very small container.
    const int chartTop = top + title + 4;
    if (m_sparkImageView)
        kit::view::setFrame(m_sparkImageView, QRect(TextInset, chartTop, std::max(1, w - 2 * TextInset), std::max(1, h - chartTop - 8)));
}
