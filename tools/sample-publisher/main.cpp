// zenlark-sample-publisher: serves a data folder as the publisher and authentication server that
// the app talks to, on loopback by default.

#include "DataItemGenerator.h"
#include "FakeNotificationHub.h"
#include "FaultInjector.h"
#include "HttpFrontend.h"
#include "PasswordHash.h"
#include "PublisherData.h"
#include "PublisherService.h"
#include "RequestJournal.h"
#include "TokenService.h"
#include "WriteBackTracker.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

const char *kUsage =
    "usage: zenlark-sample-publisher --data DIR [--host HOST] [--port N] [--record-requests]\n"
    "                                [--tls-cert PEM --tls-key PEM]\n"
    "       zenlark-sample-publisher --hash-password [--strength interactive|minimal]\n"
    "       zenlark-sample-publisher --generate-data-item ROWSxCOLUMNS [--id ID] [--update-id ID]\n"
    "                                [--output FILE]\n"
    "\n"
    "  --data DIR            the data folder to serve (server.json, users.json, applications/, ...;\n"
    "                        hub.json adds the notification hub at /hub/)\n"
    "  --host HOST           the address to listen on (default 127.0.0.1)\n"
    "  --port N              the port; 0 picks a free one (default 0). The first line printed is\n"
    "                        \"listening on HOST:PORT\".\n"
    "  --record-requests     keeps the last requests (secrets masked) for GET /_control/requests\n"
    "  --tls-cert, --tls-key serve HTTPS with this certificate and private key (PEM files)\n"
    "  --hash-password       reads one password from standard input and prints its salted hash\n"
    "                        for users.json (\"PasswordHash\") or server.json (\"ClientSecretHash\")\n"
    "  --strength            hashing limits: interactive (default) or minimal (test fixtures)\n"
    "  --generate-data-item  writes a data item of the given size as JSON, for benchmarks\n";

// Returns the exit status, so that callers can write `return fail(...)`. The message goes to
// standard error because standard output carries results that scripts read: the hash, the data
// item or the listening line.
int fail(const QString &message)
{
    std::fprintf(stderr, "zenlark-sample-publisher: %s\n", qPrintable(message));
    return 2;
}

int hashPasswordFromInput(const QString &strength)
{
    if (strength != QLatin1String("interactive") && strength != QLatin1String("minimal"))
        return fail(QStringLiteral("unknown strength \"%1\"").arg(strength));
    // Read from standard input, never from the command line, where other users could see it.
    std::string line;
    // getline drops the line feed, so "secret" typed with Enter is hashed without it. An empty
    // line is refused just like the end of the input.
    if (!std::getline(std::cin, line) || line.empty())
        return fail(QStringLiteral("no password on standard input"));
    const auto hash = samplepublisher::hashPassword(
        QByteArray::fromStdString(line),
        strength == QLatin1String("minimal") ? samplepublisher::HashStrength::Minimal
                                             : samplepublisher::HashStrength::Interactive);
    if (!hash)
        return fail(QStringLiteral("the password could not be hashed"));
    std::printf("%s\n", hash->constData());
    return 0;
}

int generateDataItem(const QString &size, const QString &id, const QString &updateID, const QString &output)
{
    // The pattern is anchored and takes only digits, so signs, spaces and fractions fail here.
    // "10000x20" gives 10000 rows and 20 columns.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(size);
    if (!match.hasMatch())
        return fail(QStringLiteral("the size must be ROWSxCOLUMNS, such as 10000x20"));
    const int rows = match.captured(1).toInt();
    const int columns = match.captured(2).toInt();
    // Zero rows are accepted, but there must be between 1 and 1000 columns.
    if (rows < 0 || columns < 1 || columns > 1000)
        return fail(QStringLiteral("the size is out of range"));
    QFile file;
    // The comma expression sets the file name before opening, and its value is that of open().
    // Writing to a named file replaces what it held.
    const bool opened = output.isEmpty() ? file.open(stdout, QIODevice::WriteOnly)
                                         : (file.setFileName(output), file.open(QIODevice::WriteOnly));
    if (!opened)
        return fail(QStringLiteral("cannot write %1").arg(output));
    if (!samplepublisher::writeDataItem(&file, id, updateID, rows, columns))
        return fail(QStringLiteral("writing failed"));
    return 0;
}

} // namespace

// Reads the options, then either runs a one-off mode or sets up the server step by step, so that a
// bad option, folder or certificate ends the program before it listens. The exit status is 2 for
// usage and setup errors, 1 when the server's run reports failure, and 0 otherwise.
int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    QString dataFolder;
    QString host = QStringLiteral("127.0.0.1");
    int port = 0;
    bool hashMode = false;
    bool recordRequests = false;
    QString strength = QStringLiteral("interactive");
    QString generateSize;
    QString itemID = QStringLiteral("LargeDataItem");
    QString updateID = QStringLiteral("large-1");
    QString output;
    QString tlsCertificate;
    QString tlsKey;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option, even if it starts with "--". It fails when the option is the
        // last argument.
        auto value = [&](QString *target) {
            if (i + 1 >= args.size())
                return false;
            *target = args.at(++i);
            return true;
        };
        QString portText;
        bool ok = true;
        if (arg == QLatin1String("--data"))
            ok = value(&dataFolder);
        else if (arg == QLatin1String("--host"))
            ok = value(&host);
        else if (arg == QLatin1String("--port")) {
            ok = value(&portText);
            // This overwrites the `ok` of the line before, but a missing value is still caught:
            // `portText` is then empty, and converting an empty text fails.
            port = portText.toInt(&ok);
            ok = ok && port >= 0 && port <= 65535;
        } else if (arg == QLatin1String("--record-requests"))
            recordRequests = true;
        else if (arg == QLatin1String("--hash-password"))
            hashMode = true;
        else if (arg == QLatin1String("--strength"))
            ok = value(&strength);
        else if (arg == QLatin1String("--generate-data-item"))
            ok = value(&generateSize);
        else if (arg == QLatin1String("--id"))
            ok = value(&itemID);
        else if (arg == QLatin1String("--update-id"))
            ok = value(&updateID);
        else if (arg == QLatin1String("--output"))
            ok = value(&output);
        else if (arg == QLatin1String("--tls-cert"))
            ok = value(&tlsCertificate);
        else if (arg == QLatin1String("--tls-key"))
            ok = value(&tlsKey);
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Takes effect at once: later arguments are not examined, while a bad one before it
            // has already ended the program.
            std::fputs(kUsage, stdout);
            return 0;
        } else
            ok = false;
        if (!ok) {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }

    // The one-off modes come before the check for a data folder because they do not need one.
    // Hashing wins if both are requested.
    if (hashMode)
        return hashPasswordFromInput(strength);
    if (!generateSize.isEmpty())
        return generateDataItem(generateSize, itemID, updateID, output);
    // The comparison is true when just one of certificate and key was given; they are accepted
    // only together or not at all.
    if (dataFolder.isEmpty() || tlsCertificate.isEmpty() != tlsKey.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    QString error;
    auto data = samplepublisher::PublisherData::load(dataFolder, &error);
    if (!data)
        return fail(error);

    // Termination stopSignals are taken by one thread with sigwait, so that stopping the server never
    // runs inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads started from here on inherit this mask, so neither signal can end the process
    // through its default action in one of them. A signal that arrives during setup stays pending
    // until the watcher thread waits for it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The order of these objects matters: `tokens` keeps a reference to `*data`, and locals are
    // destroyed in reverse, so what is declared later goes first.
    samplepublisher::WriteBackTracker writeBacks;
    samplepublisher::PublisherService service(*data, writeBacks);
    samplepublisher::TokenService tokens(*data);
    samplepublisher::FaultInjector faults;
    // Checked before the port is bound, so a folder with problems never gets as far as the
    // "listening on" line.
    const QStringList problems = service.problems();
    if (!problems.isEmpty())
        return fail(QStringLiteral("%1: %2").arg(dataFolder, problems.join(QStringLiteral("; "))));

    samplepublisher::RequestJournal journal(
        data->settings().value(QLatin1String("Gateway")).toObject().value(QLatin1String("Header")).toString());
    // The journal is created either way, but a null pointer is passed unless recording was
    // requested.
    samplepublisher::HttpFrontend frontend(*data, service, tokens, faults, recordRequests ? &journal : nullptr);
    if (!tlsCertificate.isEmpty() && !frontend.useTls(tlsCertificate, tlsKey))
        return fail(QStringLiteral("cannot serve HTTPS with %1 and %2").arg(tlsCertificate, tlsKey));
    QString hubError;
    std::optional<samplepublisher::FakeNotificationHub> hub = samplepublisher::FakeNotificationHub::load(dataFolder, &hubError);
    // An error stops the program, while no hub and no error means running without one. The
    // frontend gets a pointer into the optional, so `hub` must stay in place while the server
    // runs.
    if (!hubError.isEmpty())
        return fail(hubError);
    if (hub)
        frontend.setNotificationHub(&*hub);

    // Returns the port actually in use, or a negative number on failure. With port 0 this is the
    // only way to learn which one was picked, so it is `bound` that is printed.
    const int bound = frontend.bind(host, port);
    if (bound < 0)
        return fail(QStringLiteral("cannot listen on %1:%2").arg(host).arg(port));
    if (host != QLatin1String("127.0.0.1") && host != QLatin1String("::1") && host != QLatin1String("localhost"))
        std::fprintf(stderr, "zenlark-sample-publisher: serving beyond loopback; the sample accounts' "
                             "passwords are public\n");
    std::printf("listening on %s:%d\n", qPrintable(host), bound);
    // Output to a pipe or file is buffered in full, so without the flush a script waiting for this
    // line would not see it while the server runs.
    std::fflush(stdout);

    // The signal set is captured by value because the thread is detached and must not depend on a
    // local of main().
    std::thread signalWatcher([stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        // Nothing is left to save (every change is written when it is made), and waiting for idle
        // keep-alive connections would only hold up scripts and tests.
        std::fflush(stderr);
        // Ends the process at once, without destructors or exit handlers, while other threads may
        // still be serving. Either signal gives status 0, so scripts see an ordinary stop.
        _exit(0);
    });
    // Without this, returning from main() would destroy a thread that is still joinable, which
    // calls std::terminate.
    signalWatcher.detach();

    return frontend.run() ? 0 : 1;
}
