/*
 * Gives the benches a Qt application that runs without a display and keeps its data in a temporary
 * folder, and helps them read their arguments, feed and start the sample publisher and measure
 * memory. The Application object comes first: it sets the environment before Qt starts, and
 * argument() reads the command line through it.
 */
#include "bench/support/BenchEnvironment.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace bench {

Application::Application(int &argc, char **argv)
    : m_root(QDir::tempPath() + QStringLiteral("/zenlark-bench-XXXXXX"))
{
    // A platform chosen by the caller is kept. The variables must be set before the QApplication
    // below is made, as Qt reads its platform then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZENLARK_HOME", m_root.path().toUtf8());
    platform::FileLocations::setRoot(m_root.path());
    m_application = std::make_unique<QApplication>(argc, argv);
    platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources")));
}

Application::~Application() = default;

// Returns the word after the name; the last occurrence wins. The result is null when the name is
// missing or is the last word.
QString argument(const char *name)
{
    QString value;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args.at(i) == QLatin1String(name))
            value = args.at(i + 1);
    return value;
}

// A given value is raised to at least 1, so "0" and "abc" both give 1. The fallback is returned as
// it is.
int countArgument(const char *name, int fallback)
{
    const QString value = argument(name);
    return value.isNull() ? fallback : std::max(1, value.toInt());
}

bool addSparsePdf(const tests::PublisherProcess &publisher, const QString &name, qint64 bytes)
{
    const QString files = QDir(publisher.dataFolder()).filePath(QStringLiteral("files"));
    QDir().mkpath(files);
    QFile document(QDir(files).filePath(name));
    // Growing the file by resize() writes no data for the rest, so a large document costs little
    // time, and little disk where the file system supports holes.
    return document.open(QIODevice::WriteOnly) && document.write("%PDF-1.4\n") >= 0 && document.resize(bytes);
}

bool startPublisher(tests::PublisherProcess &publisher)
{
    QString error;
    if (publisher.start(&error))
        return true;
    std::fprintf(stderr, "the sample publisher did not start: %s\n", qPrintable(error));
    return false;
}

// Memory resident now, not the peak, so it can fall between two calls. A line such as "VmRSS:
// 51200 kB" gives 51200; 0 means it could not be read.
qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    return 0;
}

} // namespace bench
