#pragma once

#include <QString>

namespace tests {

// A path in the source tree, such as "tests/data/plist/settings.plist".
QString sourcePath(const QString &relative);

} // namespace tests
