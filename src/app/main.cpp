// The app's entry point: the application object with the application delegate, one running
// instance per data folder, and the one window, which stands for the device screen.

#include "login/LoginRegistration.h"
#include "opening/OpeningRegistration.h"
#include "opening/ReportOpeningFlow.h"
#include "settings/SettingsRegistration.h"
#include "shell/AppDelegate.h"
#include "shell/MainScreenViewController.h"
#include "shell/ShellServices.h"

// Complete for the main screen's inline members.
#include "Model/CoreData/ZLApplication.h"
#include "platform/kit/Label.h"

#include "platform/app/Application.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/ShortcutItems.h"
#include "platform/app/SingleInstance.h"
#include "platform/biometrics/Biometrics.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/location/Geocoder.h"
#include "platform/location/LocationManager.h"
#include "platform/imagepicker/PhotoLibrary.h"
#include "platform/maps/TileCache.h"
#include "platform/privacy/Privacy.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/LocalTime.h"
#include "platform/foundation/Log.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Window.h"

#include <QApplication>
#include <QByteArray>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include <fontconfig/fontconfig.h>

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

struct Options
{
    QCommandLineOption quitAfter{QStringLiteral("quit-after"), QStringLiteral("Quit after <milliseconds> (for smoke tests)."),
                                 QStringLiteral("milliseconds")};
    QCommandLineOption push{QStringLiteral("push"), QStringLiteral("Open with the push payload in <file> (JSON)."),
                            QStringLiteral("file")};
    QCommandLineOption shortcut{QStringLiteral("shortcut"), QStringLiteral("Open with the home-screen shortcut of <app-id>."),
                                QStringLiteral("app-id")};
    QCommandLineOption localNotification{QStringLiteral("local-notification"),
                                         QStringLiteral("Open with the local notification in <file> (JSON)."),
                                         QStringLiteral("file")};
    // The fingerprint sensor the desktop lacks: "none", or how each check ends.
    QCommandLineOption biometrics{QStringLiteral("biometrics"),
                                  QStringLiteral("Fingerprint stand-in: none, success, failure or cancel."),
                                  QStringLiteral("outcome")};
    QCommandLineOption camera{QStringLiteral("camera"),
                              QStringLiteral("Whether the device has a camera: present or none (else the video devices decide)."),
                              QStringLiteral("present|none")};
    // A phone's camera pointed at codes: the images of a folder stand in for its frames.
    QCommandLineOption cameraImages{QStringLiteral("camera-images"),
                                    QStringLiteral("Camera frames from the images in <dir>, in name order, round and round."),
                                    QStringLiteral("dir")};

    // The publisher and its token endpoint; they stand in front of the skin's addresses.
    QCommandLineOption publisher{QStringLiteral("publisher"),
                                 QStringLiteral("The publisher's base <url> (else ZENLARK_PUBLISHER_URL, else the skin's)."),
                                 QStringLiteral("url")};
    QCommandLineOption gateway{QStringLiteral("gateway"),
                               QStringLiteral("The gateway's token <url> (else ZENLARK_GATEWAY_URL, else the publisher's /token)."),
                               QStringLiteral("url")};
    QCommandLineOption gatewayClientID{QStringLiteral("gateway-client-id"),
                                       QStringLiteral("The client <id> at that gateway (else ZENLARK_GATEWAY_CLIENT_ID; its secret "
                                                      "in ZENLARK_GATEWAY_CLIENT_SECRET)."),
                                       QStringLiteral("id")};
    QCommandLineOption sampleSignIn{QStringLiteral("sample-sign-in"),
                                    QStringLiteral("Sign in with the sample account once the login screen shows (smoke tests).")};
    QCommandLineOption exitWhenMainScreen{
        QStringLiteral("exit-when-main-screen"),
        QStringLiteral("Exit with 0 once the main screen shows, with 1 after <milliseconds> without it (smoke tests)."),
        QStringLiteral("milliseconds")};
    // Where the device is, and the map and geocoding services (none: plain maps, no places
    // found from addresses).
    QCommandLineOption location{QStringLiteral("location"), QStringLiteral("The device's position, <lat,lon> in degrees."),
                                QStringLiteral("lat,lon")};
    QCommandLineOption locationNmea{QStringLiteral("location-nmea"), QStringLiteral("Replay the positions in the NMEA <file>."),
                                    QStringLiteral("file")};
    QCommandLineOption locationPermission{
        QStringLiteral("location-permission"),
        QStringLiteral("The location permission: granted, denied or ask (asked at the next use; else "
                       "ZENLARK_LOCATION_PERMISSION; kept otherwise as the user last answered)."),
        QStringLiteral("answer")};
    QCommandLineOption geocoder{QStringLiteral("geocoder"),
                                QStringLiteral("The geocoder's <url>, a Nominatim JSON service (else ZENLARK_GEOCODER_URL)."),
                                QStringLiteral("url")};
    QCommandLineOption mapTiles{QStringLiteral("map-tiles"),
                                QStringLiteral("The map tiles' URL <template> with {z}, {x} and {y} (else ZENLARK_MAP_TILES)."),
                                QStringLiteral("template")};
    QCommandLineOption photoLibrary{QStringLiteral("photo-library"),
                                    QStringLiteral("The photo library's <folder> (else ZENLARK_PHOTO_LIBRARY, else Pictures)."),
                                    QStringLiteral("folder")};
    QCommandLineOption parametersForm{QStringLiteral("parameters-form"),
                                      QStringLiteral("Which parameters screen a report opens: first (the default) or second "
                                                     "(else ZENLARK_PARAMETERS_FORM)."),
                                      QStringLiteral("form")};
    QCommandLineOption quitAfterFirstFrame{QStringLiteral("quit-after-first-frame"),
                                           QStringLiteral("Print the milliseconds to the login screen's first painted frame and quit.")};
    // The device the window stands for; a phone lays every screen out compact.
    QCommandLineOption device{QStringLiteral("device"),
                              QStringLiteral("The device the window stands for: tablet (the default) or phone (else ZENLARK_DEVICE)."),
                              QStringLiteral("tablet|phone")};
    QCommandLineOption systemVersion{QStringLiteral("system-version"),
                                     QStringLiteral("The operating system version the device reports (default 9.3)."),
                                     QStringLiteral("version")};
    QCommandLineOption listMappedLibraries{
        QStringLiteral("list-mapped-libraries"),
        QStringLiteral("With --quit-after-first-frame: also print the shared libraries mapped at that frame.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(QStringLiteral("A client for server-defined business applications."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({quitAfter, push, shortcut, localNotification, biometrics, camera, cameraImages, publisher, gateway, gatewayClientID, sampleSignIn,
                           quitAfterFirstFrame, listMappedLibraries, location, locationNmea, locationPermission, geocoder, mapTiles,
                           photoLibrary, parametersForm, device, systemVersion});
        parser.addOption(exitWhenMainScreen);
    }
};

// The shared objects this process has mapped, one path each, in the order of the map.
QStringList mappedLibraries()
{
    QStringList libraries;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return libraries;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        if (path.contains(QLatin1String(".so")) && !libraries.contains(path))
            libraries.append(path);
    }
    return libraries;
}

// Called when the first frame is drawn, before anything is printed: an instruction counter
// (bench/startup runs the app under callgrind with --dump-after of this name) stops here.
extern "C" __attribute__((noinline, used)) void zenlark_first_frame_drawn()
{
    asm volatile("");
}

// Quits once the first screen has painted its first frame, printing the time it took (and, when
// asked, the libraries mapped by then).
class FirstFrameWatch : public QObject
{
public:
    FirstFrameWatch(const QElapsedTimer &sinceStart, QWidget *view, bool listLibraries)
        : QObject(view), m_sinceStart(sinceStart), m_view(view), m_listLibraries(listLibraries)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_seen || !m_view || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == m_view || m_view->isAncestorOf(widget)) {
            m_seen = true;
            // After this paint has been delivered: the frame is drawn.
            QTimer::singleShot(0, qApp, [elapsed = m_sinceStart, list = m_listLibraries] {
                zenlark_first_frame_drawn();
                std::printf("first frame after %lld ms\n", static_cast<long long>(elapsed.elapsed()));
                const kit::Screen &screen = kit::Screen::main();
                std::printf("device: %s, %d x %d points\n",
                            screen.profile().idiom == kit::UserInterfaceIdiom::Phone ? "phone" : "tablet",
                            screen.size().width(), screen.size().height());
                if (list) {
                    const QStringList libraries = mappedLibraries();
                    for (const QString &library : libraries)
                        std::printf("mapped library: %s\n", qPrintable(library));
                    std::printf("mapped libraries: %lld\n", static_cast<long long>(libraries.size()));
                }
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QElapsedTimer m_sinceStart;
    QPointer<QWidget> m_view;
    bool m_listLibraries = false;
    bool m_seen = false;
};

// Whether a main screen has appeared in one of the screen's windows, among the presented and
// child screens.
bool showsMainScreen(kit::ViewController *controller)
{
    if (!controller)
        return false;
    if (dynamic_cast<MainScreenViewController *>(controller) && controller->appearance() == kit::ViewController::Appearance::Appeared)
        return true;
    for (const kit::Ref<kit::ViewController> &child : controller->childViewControllers())
        if (showsMainScreen(child.get()))
            return true;
    return showsMainScreen(controller->presentedViewController());
}

bool showsMainScreen()
{
    for (kit::Window *window : kit::Screen::main().windows())
        if (window && showsMainScreen(window->rootViewController().get()))
            return true;
    return false;
}

QString optionOrEnvironment(const QCommandLineParser &parser, const QCommandLineOption &option, const char *variable)
{
    if (parser.isSet(option))
        return parser.value(option);
    return qEnvironmentVariable(variable);
}

} // namespace

// Where no session manager gave the process a runtime folder (a container, a plain ssh
// session), Qt warns at every start and falls back to a folder of its own choosing: give it a
// private one (mode 0700, made fresh, so no other user can have put it there), removed at exit.
class PrivateRuntimeFolder
{
public:
    PrivateRuntimeFolder()
    {
        if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
            return;
        QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/zenlark-runtime-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        m_path = pattern;
        qputenv("XDG_RUNTIME_DIR", m_path);
    }
    ~PrivateRuntimeFolder()
    {
        if (!m_path.isEmpty())
            QDir(QFile::decodeName(m_path)).removeRecursively();
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder &) = delete;
    PrivateRuntimeFolder &operator=(const PrivateRuntimeFolder &) = delete;

private:
    QByteArray m_path;
};

int main(int argc, char *argv[])
{
    const PrivateRuntimeFolder runtimeFolder;
    QElapsedTimer sinceStart;
    sinceStart.start();
    platform::cacheLocalTimeZone();
    const Options options;
    if (asksOnlyForText(argc, argv)) {
        QCoreApplication textOnly(argc, argv);
        describeApplication();
        QCommandLineParser parser;
        options.addTo(parser);
        parser.process(textOnly); // prints and exits
        return 0;
    }

    // The web engine, loaded later as a module, shares its OpenGL contexts with the window's; this
    // must be said before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Fontconfig reads its configuration and lists the installed fonts the first time any text is
    // laid out: on the login screen, about a third of the work before its first frame. It runs
    // beside the launch, on a thread of its own, and the first screen is made once it is done,
    // through the main queue, so that neither thread waits for the other.
    platform::dispatch::Group fontSetUp;
    fontSetUp.async(platform::dispatch::Queue::global(), [] { FcInit(); });
    const QString version = describeApplication();
    QCommandLineParser parser;
    options.addTo(parser);
    parser.process(app);
    if (parser.isSet(options.biometrics)
        && !platform::biometrics::Context::configureFromArguments(
            {QStringLiteral("--biometrics"), parser.value(options.biometrics)})) {
        std::fprintf(stderr, "unknown --biometrics value\n");
        return 2;
    }
    if (parser.isSet(options.camera)) {
        const QString camera = parser.value(options.camera);
        if (camera != QLatin1String("present") && camera != QLatin1String("none")) {
            std::fprintf(stderr, "--camera wants present or none\n");
            return 2;
        }
        platform::camera::setCameraAvailableOverride(camera == QLatin1String("present"));
    }
    if (parser.isSet(options.cameraImages)) {
        const QFileInfo folder(parser.value(options.cameraImages));
        if (!folder.isDir()) {
            std::fprintf(stderr, "--camera-images wants a folder of images\n");
            return 2;
        }
        platform::camera::DeviceConfiguration configuration;
        configuration.source = platform::camera::DeviceConfiguration::Source::Folder;
        configuration.folder = folder.absoluteFilePath();
        platform::camera::setDeviceConfiguration(configuration);
    }

    if (!platform::location::LocationManager::shared().configureFromOptions(parser.value(options.location),
                                                                         parser.value(options.locationNmea))) {
        std::fprintf(stderr, "--location wants latitude,longitude in degrees\n");
        return 2;
    }
    if (const QString permission = optionOrEnvironment(parser, options.locationPermission, "ZENLARK_LOCATION_PERMISSION");
        !permission.isEmpty()
        && !platform::privacy::Privacy::setAuthorizationFromText(platform::privacy::Resource::Location, permission)) {
        std::fprintf(stderr, "--location-permission wants granted, denied or ask\n");
        return 2;
    }
    platform::location::Geocoder::shared().setServiceURL(QUrl(optionOrEnvironment(parser, options.geocoder, "ZENLARK_GEOCODER_URL")));
    platform::maps::TileCache::shared().setTemplates(optionOrEnvironment(parser, options.mapTiles, "ZENLARK_MAP_TILES"),
                                                     qEnvironmentVariable("ZENLARK_MAP_FLYOVER_TILES"));
    platform::imagepicker::PhotoLibrary::setFolder(parser.value(options.photoLibrary));
    const QString parametersForm = optionOrEnvironment(parser, options.parametersForm, "ZENLARK_PARAMETERS_FORM");
    if (!parametersForm.isEmpty() && parametersForm != QLatin1String("first") && parametersForm != QLatin1String("second")) {
        std::fprintf(stderr, "--parameters-form wants first or second\n");
        return 2;
    }
    ReportOpeningFlow::shared().setUsesSecondParametersForm(parametersForm == QLatin1String("second"));

    const platform::app::LaunchRequest request = platform::app::LaunchRequest::fromValues(
        parser.value(options.push), parser.value(options.shortcut), parser.value(options.localNotification),
        QDir::currentPath());
    // One instance per data folder: a later start hands its request to the running one.
    switch (platform::app::SingleInstance::handOff(request)) {
    case platform::app::SingleInstance::HandOff::Taken:
        ZLOG(QStringLiteral("handed over to the running instance"));
        return 0;
    case platform::app::SingleInstance::HandOff::NoAnswer:
        // Two instances on one store would overwrite each other's work.
        ZLOG_ERROR(QStringLiteral("Another instance uses this data folder but did not answer"));
        return 1;
    case platform::app::SingleInstance::HandOff::NobodyListens:
        break;
    }
    platform::app::SingleInstance instance;
    instance.listen([](const platform::app::LaunchRequest &received) {
        if (QWidget *screen = kit::Screen::main().widget()) {
            screen->show();
            screen->raise();
            screen->activateWindow();
        }
        platform::app::Application::shared().handle(platform::app::LaunchOptions::fromRequest(received));
    });

    // The login screen draws with none of the package's fonts: they wait for its first frame.
    AppDelegate::prepareProcess(/*fontsAfterFirstFrame=*/true);
    registerReportOpening();
    registerSettingsInterfaceFiles();
    platform::app::ShortcutItems::restore();

    // The desktop always offers the entry's actions, so the device counts as one with force touch.
    const QString device = optionOrEnvironment(parser, options.device, "ZENLARK_DEVICE");
    if (!device.isEmpty() && device != QLatin1String("tablet") && device != QLatin1String("phone")) {
        std::fprintf(stderr, "--device (or ZENLARK_DEVICE) wants tablet or phone, not \"%s\"\n", qPrintable(device));
        return 2;
    }
    kit::DeviceProfile profile = device == QLatin1String("phone") ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet();
    profile.forceTouchCapability = kit::ForceTouchCapability::Available;
    if (parser.isSet(options.systemVersion)) {
        static const QRegularExpression version(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){0,2}$"));
        if (!version.match(parser.value(options.systemVersion)).hasMatch()) {
            std::fprintf(stderr, "--system-version wants a version such as 9.3 or 8.4.1\n");
            return 2;
        }
        profile.systemVersion = parser.value(options.systemVersion);
    }
    kit::Screen::main().setProfile(profile);
    const QVariantMap info = platform::Bundle::main().infoDictionary();
    kit::Screen::main().widget()->setWindowTitle(info.value(QStringLiteral("CFBundleDisplayName"), QStringLiteral("Zenlark")).toString());
    // The delegate first: it owns the store. The first screen comes after the launch, which
    // opens the store at its step.
    platform::app::Application &application = platform::app::Application::shared();
    auto delegate = std::make_shared<AppDelegate>();
    delegate->setWaitsForFirstFrame(true);
    application.setDelegate(delegate);
    delegate.reset();
    application.followWindowActivation();
    kit::Ref<kit::Window> window = kit::Window::create(kit::Window::LevelNormal);
    application.launch(platform::app::LaunchOptions::fromRequest(request));
    registerLoginScreens();
    applyLaunchAddresses(optionOrEnvironment(parser, options.publisher, "ZENLARK_PUBLISHER_URL"),
                         optionOrEnvironment(parser, options.gateway, "ZENLARK_GATEWAY_URL"));
    // The secret comes only from the environment: a command line is visible to every user.
    applyLaunchGatewayClient(optionOrEnvironment(parser, options.gatewayClientID, "ZENLARK_GATEWAY_CLIENT_ID"),
                             qEnvironmentVariable("ZENLARK_GATEWAY_CLIENT_SECRET"));
    if (parser.isSet(options.sampleSignIn))
        signInWithSampleAccountAtStart();
    // The window shows with its first screen, so that no frame comes before it.
    bool running = true;
    const bool watchFirstFrame = parser.isSet(options.quitAfterFirstFrame);
    const bool listLibraries = parser.isSet(options.listMappedLibraries);
    fontSetUp.notify(platform::dispatch::Queue::main(), [&running, &app, &window, &sinceStart, watchFirstFrame, listLibraries] {
        if (!running)
            return;
        // A tablet upright (1,024 points high) does not fit many displays: the window takes the
        // display's free area into account, and again once the window manager's frame is known.
        kit::Screen::main().fitToDisplay();
        kit::Screen::main().show();
        QTimer::singleShot(200, &app, [] { kit::Screen::main().fitToDisplay(); });
        kit::Ref<kit::ViewController> first = ShellServices::shared().callMakeFirstScreen();
        if (watchFirstFrame && first)
            qApp->installEventFilter(new FirstFrameWatch(sinceStart, first->view(), listLibraries));
        window->setRootViewController(first);
        window->makeKeyAndVisible();
    });

    if (parser.isSet(options.exitWhenMainScreen)) {
        auto *watch = new QTimer(&app);
        const qint64 limit = QDateTime::currentMSecsSinceEpoch() + parser.value(options.exitWhenMainScreen).toLongLong();
        QObject::connect(watch, &QTimer::timeout, &app, [limit] {
            if (showsMainScreen()) {
                ZLOG(QStringLiteral("the main screen shows"));
                QCoreApplication::exit(0);
            } else if (QDateTime::currentMSecsSinceEpoch() > limit) {
                ZLOG_ERROR(QStringLiteral("the main screen did not show in time"));
                QCoreApplication::exit(1);
            }
        });
        watch->start(100);
    }
    if (parser.isSet(options.quitAfter))
        QTimer::singleShot(parser.value(options.quitAfter).toInt(), &app, &QApplication::quit);

    ZLOG(QStringLiteral("started, version %1").arg(version));
    const int status = app.exec();
    running = false;
    instance.close();
    // Screens first, then the delegate with the store, while the application object still runs
    // the queues they finish their work on.
    window.reset();
    application.setDelegate(nullptr);
    return status;
}
