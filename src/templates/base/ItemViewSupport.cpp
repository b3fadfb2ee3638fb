#include "templates/base/ItemViewSupport.h"

#include "templates/base/CellViewModel.h"

#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLSparkChart.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/ZLFormats.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace itemviews {

QImage bundleIconNamed(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return {};
    return NSStringFormats::imageNamed(name);
}

double sparkNumber(const QString &value)
{
    if (value.isEmpty() || !ZLFormats::isNumeric(value))
        return 0;
    // The leading number, read the same whatever the device's language.
    const QByteArray bytes = value.trimmed().toLatin1();
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    if (begin != end && *begin == '+')
        ++begin;
    float number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    (void)stop;
    if (error != std::errc() || !std::isfinite(number))
        return 0;
    return number;
}

QList<const ZLDICell *> SparkSeries::sourceCellPointers() const
{
    QList<const ZLDICell *> pointers;
    pointers.reserve(sourceCells.size());
    for (const platform::store::Ref<ZLDICell> &cell : sourceCells)
        pointers.append(cell.get());
    return pointers;
}

SparkSeries SparkSeries::forCellModel(const CellViewModel &model)
{
    SparkSeries series;
    const ZLGridColumn *column = model.metaDataColumn().get();
    const ZLDIRow *row = model.diRow().get();
    const platform::store::Ref<ZLSparkChart> spark = column ? column->sparkChart() : nullptr;
    if (!spark)
        return series;
    const platform::store::Ref<ZLDataItem> item = row ? row->dataItem() : nullptr;
    for (const QString &columnID : spark->dataSourceIds()) {
        platform::store::Ref<ZLDICell> cell = item ? item->DIcellForDIColumnID(columnID, row->rowID()) : nullptr;
        series.values.append(sparkNumber(cell ? cell->value() : QString()));
        series.sourceCells.append(std::move(cell));
    }
    if (!series.values.isEmpty()) {
        const auto [low, high] = std::minmax_element(series.values.cbegin(), series.values.cend());
        series.yMin = float(*low);
        series.yMax = float(*high);
    }
    return series;
}

} // namespace itemviews
