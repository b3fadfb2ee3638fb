// The libFuzzer entry of the import target: a widget application offscreen (card documents are
// checked by building their widgets), a data folder of its own on a memory file system when
// there is one, and the log and Qt's messages dropped.

#include "fuzz/import/ImportTarget.h"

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
    (void)argc;
    (void)argv;
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir root(base + QStringLiteral("/zenlark-fuzz-import-XXXXXX"));
    qputenv("ZENLARK_HOME", root.path().toUtf8());
    qputenv("ZENLARK_SECURE_STORE", "file");
    platform::FileLocations::setRoot(root.path());
    QDir(root.path()).mkpath(QStringLiteral("Logs"));
    QFile::link(QStringLiteral("/dev/null"), root.path() + QStringLiteral("/Logs/zenlark.log"));
    qInstallMessageHandler(dropMessage);
    static int qtArgc = 1;
    static char name[] = "zenlark-fuzz-import";
    static char *qtArgv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::importReply(data, size);
}
