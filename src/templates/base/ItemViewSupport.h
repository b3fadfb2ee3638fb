#pragma once

#include "Model/CoreData/ZLDICell.h"

#include "platform/store/Ref.h"

#include <QImage>
#include <QList>
#include <QString>

class CellViewModel;

// What the grid and cover-flow item views read alike from a cell.
namespace itemviews {

// The package icon a cell value names, as the views show it; nothing for a name that would
// reach outside the package's own images (a path, "..").
QImage bundleIconNamed(const QString &name);

// A spark chart's number for one source cell's value: its leading number in the server's form
// when the value reads as a number at all, else 0; numbers out of range or not finite are 0.
double sparkNumber(const QString &value);

// The values a spark chart draws for the model's row: one per source column of the column's
// chart, in order, with their extremes as single-precision numbers (0 for no sources).
struct SparkSeries
{
    QList<platform::store::Ref<ZLDICell>> sourceCells;
    QList<double> values;
    float yMax = 0;
    float yMin = 0;

    QList<const ZLDICell *> sourceCellPointers() const;
    // Main thread: reads the store.
    static SparkSeries forCellModel(const CellViewModel &model);
};

} // namespace itemviews

using itemviews::bundleIconNamed;
using itemviews::SparkSeries;
