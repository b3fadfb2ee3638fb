// The main() of every test executable: an offscreen application object and a fresh data folder
// for the run, so no test sees another's files.

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tests {

namespace {
QTemporaryDir *g_root = nullptr;
}

QString dataRoot()
{
    return g_root ? g_root->path() : QString();
}

} // namespace tests

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZENLARK_SECURE_STORE", "file");

    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zenlark-test-XXXXXX"));
    if (!root.isValid())
        return 2;
    tests::g_root = &root;
    qputenv("ZENLARK_HOME", root.path().toUtf8());
    // No test may see a managed configuration that this machine's administrator installed.
    qputenv("ZENLARK_MANAGED_CONFIG", (root.path() + QStringLiteral("/Managed/managed.plist")).toUtf8());
    platform::FileLocations::setRoot(root.path());

    QApplication app(argc, argv);
    platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources")));

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    tests::g_root = nullptr;
    return result;
}
