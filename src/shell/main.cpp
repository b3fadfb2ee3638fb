// The app's entry point: the application object and its one window, which stands for the
// device screen.

#include "platform/biometrics/Biometrics.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalTime.h"
#include "platform/foundation/Log.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {

// Help and version texts need no screen: they are answered without a window system, so they
// also work where no display is reachable.
bool asksOnlyForText(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--version" || arg == "-v" || arg == "--help" || arg == "-h" || arg == "--help-all" || arg == "-?")
            return true;
    }
    return false;
}

// Names and version on the application object; the version is the bundle's.
QString describeApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("zenlark"));
    QCoreApplication::setOrganizationName(QStringLiteral("zenlark"));
    const QVariantMap info = platform::Bundle::main().infoDictionary();
    const QString version = info.value(QStringLiteral("CFBundleShortVersionString"), QStringLiteral(ZENLARK_VERSION)).toString();
    QCoreApplication::setApplicationVersion(version);
    return version;
}

// The fingerprint sensor the desktop lacks: "none", or how each check ends.
const QCommandLineOption &biometricsOption()
{
    static const QCommandLineOption option(QStringLiteral("biometrics"),
                                           QStringLiteral("Fingerprint stand-in: none, success, failure or cancel."),
                                           QStringLiteral("outcome"));
    return option;
}

void addOptions(QCommandLineParser &parser, const QCommandLineOption &quitAfter)
{
    parser.setApplicationDescription(QStringLiteral("A client for server-defined business applications."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(quitAfter);
    parser.addOption(biometricsOption());
}

} // namespace

int main(int argc, char *argv[])
{
    platform::cacheLocalTimeZone();
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("Quit after <milliseconds> (for smoke tests)."),
                                       QStringLiteral("milliseconds"));
    if (asksOnlyForText(argc, argv)) {
        QCoreApplication textOnly(argc, argv);
        describeApplication();
        QCommandLineParser parser;
        addOptions(parser, quitAfter);
        parser.process(textOnly); // prints and exits
        return 0;
    }

    QApplication app(argc, argv);
    const QString version = describeApplication();
    const QVariantMap info = platform::Bundle::main().infoDictionary();

    QCommandLineParser parser;
    addOptions(parser, quitAfter);
    parser.process(app);
    if (parser.isSet(biometricsOption())
        && !platform::biometrics::Context::configureFromArguments(
            {QStringLiteral("--biometrics"), parser.value(biometricsOption())})) {
        std::fprintf(stderr, "unknown --biometrics value\n");
        return 2;
    }

    QMainWindow window;
    window.setWindowTitle(info.value(QStringLiteral("CFBundleDisplayName"), QStringLiteral("Zenlark")).toString());
    auto *placeholder = new QLabel(window.windowTitle(), &window);
    placeholder->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(placeholder);
    window.resize(1024, 768);
    window.show();

    if (parser.isSet(quitAfter))
        QTimer::singleShot(parser.value(quitAfter).toInt(), &app, &QApplication::quit);

    ZLOG(QStringLiteral("started, version %1").arg(version));
    return app.exec();
}
