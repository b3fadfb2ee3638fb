#pragma once

#include "tests/support/SourcePath.h"

#include <QString>

#include <gtest/gtest.h>

class QImage;

namespace tests {

// The temporary folder that holds this run's data folder; removed when the run ends.
QString dataRoot();

// The folder where this executable's grabs go, made on first use: ZENLARK_GRAB_DIR when set
// (someone who wants to look at them), else grabs/<executable> inside the build tree.
QString grabFolder();
// The path of the grab NAME (".png" is added) in grabFolder().
QString grabPath(const QString &name);
// Writes IMAGE as the grab NAME; a failure names the path and the reason.
::testing::AssertionResult saveGrab(const QImage &image, const QString &name);

} // namespace tests
