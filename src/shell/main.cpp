// The app's entry point: the application object and its one window, which stands for the
// device screen.

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalTime.h"
#include "platform/foundation/Log.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    platform::cacheLocalTimeZone();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zenlark"));
    QApplication::setOrganizationName(QStringLiteral("zenlark"));

    const QVariantMap info = platform::Bundle::main().infoDictionary();
    const QString version = info.value(QStringLiteral("CFBundleShortVersionString"), QStringLiteral(ZENLARK_VERSION)).toString();
    QApplication::setApplicationVersion(version);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A client for server-defined business applications."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                 QStringLiteral("Quit after <milliseconds> (for smoke tests)."),
                                 QStringLiteral("milliseconds"));
    parser.addOption(quitAfter);
    parser.process(app);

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
