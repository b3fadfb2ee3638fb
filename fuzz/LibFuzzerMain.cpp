// The libFuzzer entry of one target, which ZENLARK_FUZZ_TARGET names: an offscreen application
// object, a data folder of its own and Qt's messages dropped (a refused document is not news).

#include "fuzz/FuzzTargets.h"

#include "platform/foundation/FileLocations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zenlark-fuzz-XXXXXX"));
    qputenv("ZENLARK_HOME", root.path().toUtf8());
    platform::FileLocations::setRoot(root.path());
    // The log is not kept: a run writes a line for every damaged store file it reads.
    QDir(root.path()).mkpath(QStringLiteral("Logs"));
    QFile::link(QStringLiteral("/dev/null"), root.path() + QStringLiteral("/Logs/zenlark.log"));
    qInstallMessageHandler(dropMessage);
    // Qt's own arguments are not libFuzzer's: it takes none of those, and removes what it knows.
    (void)argc;
    (void)argv;
    static int qtArgc = 1;
    static char name[] = "zenlark-fuzz";
    static char *qtArgv[] = {name, nullptr};
    static QApplication app(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return ZENLARK_FUZZ_TARGET(data, size);
}
