#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QVariant>

namespace platform::propertylist {

// PropertyList::fromData as it read every list through libplist, before it read the XML form
// itself: the tests and the fuzz target hold the two readers to the same results.
QVariant fromDataThroughLibplist(const QByteArray &data, Error *error = nullptr);

// PropertyList::fromData of a list that is not in the binary form. `valueEnd` receives where the
// top value ended, when it was read.
QVariant fromXml(const QByteArray &data, Error *error = nullptr, qsizetype *valueEnd = nullptr);

} // namespace platform::propertylist
