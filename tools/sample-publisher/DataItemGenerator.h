#pragma once

#include <QJsonObject>
#include <QString>

class QIODevice;

namespace samplepublisher {

// Large data items for benchmarks: deterministic rows of text, whole-number, decimal and date
// columns in turn, in the wire form the data item import reads.

// The whole item as a JSON object (held in memory; used for "Generate" entries of a data folder).
QJsonObject generateDataItem(const QString &dataItemID, const QString &updateID, int rows, int columns);

// The same item written to a device as JSON text, row by row, so that very large items need not
// fit in memory twice. Returns false when the device refuses a write.
bool writeDataItem(QIODevice *device, const QString &dataItemID, const QString &updateID, int rows,
                   int columns);

} // namespace samplepublisher
