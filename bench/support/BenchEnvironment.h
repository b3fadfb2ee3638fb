#pragma once

// The start of the plain benchmark executables (those with a main() of their own that talk to
// the sample publisher). Linking this also gives them tests::sourcePath, which the publisher's
// header needs.

#include <QTemporaryDir>
#include <QString>

#include <memory>

class QApplication;

namespace tests {
class PublisherProcess;
}

namespace bench {

// An offscreen application (unless QT_QPA_PLATFORM names another) over a fresh data folder,
// which goes when the application has gone, reading the resources of the source tree. Whatever
// else a run needs in its environment (ZENLARK_SECURE_STORE and the like) it sets itself.
class Application
{
public:
    Application(int &argc, char **argv);
    ~Application();

    const QTemporaryDir &root() const { return m_root; }

private:
    QTemporaryDir m_root;
    std::unique_ptr<QApplication> m_application;
};

// The number after the last `name` on the command line, at least 1; `fallback` without one.
int countArgument(const char *name, int fallback);
// The word after the last `name` on the command line; null without one.
QString argument(const char *name);

// Writes `bytes` bytes into the publisher's files folder as `name`: a PDF header and then a
// hole, so the disk holds next to nothing and a transfer all of it.
bool addSparsePdf(const tests::PublisherProcess &publisher, const QString &name, qint64 bytes);
// Starts the publisher; says why on stderr when it does not.
bool startPublisher(tests::PublisherProcess &publisher);

// This process's resident memory in kB; 0 when it cannot be read.
qint64 residentKilobytes();

} // namespace bench
