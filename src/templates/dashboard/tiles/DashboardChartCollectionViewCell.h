#pragma once

#include "templates/dashboard/tiles/DashboardBaseCollectionViewCell.h"

#include "templates/cards/CardMiniChart.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

// The tile of a "MiniChart" column: the column's name over a small column chart or pie drawn from
// the cell's chart text, or "No Data". The view built is kept in the page's cache under the
// column, the row and a stamp of the value, so the tile shows it again without parsing, and a
// changed value draws anew.
class DashboardChartCollectionViewCell : public DashboardBaseCollectionViewCell
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("chartCell");
    static inline const QString CachePrefix = QStringLiteral("chart");

    explicit DashboardChartCollectionViewCell(QWidget *parent = nullptr);

    // Holds the chart or the "No Data" view, which always fills it.
    QWidget *chartContainerView() const { return m_chartContainerView; }
    void setChartContainerView(QWidget *view) { m_chartContainerView = view; }

    void draw() override;
    void prepareForReuse() override;

    // What a value describes, as the tile reads it: a chart, "No Data" (an empty value, a pie
    // whose slices sum to 0, a value the charts cannot draw), or nothing for another chart kind.
    struct Reading
    {
        enum class Outcome { Chart, NoData, Nothing };
        Outcome outcome = Outcome::Nothing;
        std::optional<CardMiniChart> chart;
    };
    static Reading readValue(const QString &value);

protected:
    void layoutTile() override;

private:
    void place(QWidget *view);

    QPointer<QWidget> m_chartContainerView;
};
