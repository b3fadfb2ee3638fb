/*
 * Joins a relative path to the source root; the environment's root wins over the compiled-in one.
 */
#include "tests/support/SourcePath.h"

namespace tests {

QString sourcePath(const QString &relative)
{
    QString root = qEnvironmentVariable("ZENLARK_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(ZENLARK_SOURCE_DIR);
    return root + QLatin1Char('/') + relative;
}

} // namespace tests
