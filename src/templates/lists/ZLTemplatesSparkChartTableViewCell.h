#pragma once

#include "templates/lists/ZLGroupedFrameTableViewCell.h"

#include "platform/kit/ImageView.h"

#include <QColor>
#include <QPointer>
#include <QStringList>

// The list row of a "SparkChart" column: the column's name over a small bar or line chart of
// other columns of the same data row, drawn on the page's image work queue and kept in the
// page's cache. A chart that arrives after the cell moved to another row goes only into the
// cache, under the row it was made for. Loaded from the interface file of its name.
class ZLTemplatesSparkChartTableViewCell : public ZLGroupedFrameTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLTemplatesSparkChartTableViewCell");
    static inline const QString CachePrefix = QStringLiteral("spark");

    explicit ZLTemplatesSparkChartTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    kit::ImageView *sparkImageView() const { return m_sparkImageView; }
    void setSparkImageView(kit::ImageView *view) { m_sparkImageView = view; }

    void draw() override;
    void prepareForReuse() override;

    // What one chart is drawn from, all taken on the main thread.
    struct RenderJob
    {
        QString kind;
        QColor color;
        QList<float> values;
        float yMax = 0;
        float yMin = 0;
        QSizeF size;
        PageCacheKey key;
    };
    // The chart of a job: a bar chart for "Bar", a line chart for "Line" (letter case counts),
    // none for any other kind. Any thread.
    static QImage renderChart(const RenderJob &job);

    // A server value as a chart value: a number written the server's way (a full stop before
    // the fraction, whatever the device's region) gives its value, anything else 0.
    static float chartValue(const QString &text);

protected:
    int rowHeight() const override { return 86; }
    void layOutContainer(const QSize &size) override;

private:
    // The row's values of the source columns, in their order; 0 for a column without a number.
    QList<float> valuesArrayFromColumnsIDs(const QStringList &columnIDs) const;
    void applyChart(const QImage &chart, const PageCacheKey &key);

    QPointer<kit::ImageView> m_sparkImageView;
};
