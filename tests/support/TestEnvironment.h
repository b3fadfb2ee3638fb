#pragma once

#include <QString>

namespace tests {

// The temporary folder that holds this run's data folder; removed when the run ends.
QString dataRoot();
// A path in the source tree, such as "tests/data/plist/settings.plist".
QString sourcePath(const QString &relative);

} // namespace tests
