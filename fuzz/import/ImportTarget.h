#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Reply JSON through the imports on a temporary store, as the app hands replies over: the whole
// reply to the catalogue import when it lists applications or credentials, its "Data" object to
// the report data import, its "ReportMetaData" to the metadata import of the report it names, and
// the whole reply to the history import when its "Data" is one item. Each import ends before the
// next begins; every completion must come exactly once. Needs a QCoreApplication.
int importReply(const uint8_t *data, size_t size);

} // namespace fuzz
