/*
 * Holds the app-wide state and opens addresses through a table of handlers keyed by lower-case
 * scheme. Window questions go to the main Screen. The status bar values are stored, and
 * updateStatusBarAppearance() works them out afresh from the screens presented in the key window,
 * so it has to be called when those change.
 */
#include "platform/kit/Application.h"

#include "platform/kit/MainTurn.h"
#include "platform/kit/PresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Window.h"

#include "platform/foundation/Bundle.h"

#include <QDesktopServices>

namespace kit {

namespace {

bool openOnDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace

Application &Application::shared()
{
    static Application application;
    return application;
}

Application::Application()
{
    resetSchemeHandlers();
}

Window *Application::keyWindow() const
{
    return Screen::main().keyWindow();
}

std::vector<Window *> Application::windows() const
{
    return Screen::main().windows();
}

void Application::setStatusBarStyle(StatusBarStyle style, bool)
{
    m_statusBarStyle = style;
}

void Application::updateStatusBarAppearance()
{
    const QVariant basedOnScreens =
        platform::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("UIViewControllerBasedStatusBarAppearance"));
    // A missing key leaves the decision with the screens; only a key that is present and false
    // keeps the stored values.
    if (basedOnScreens.isValid() && !bundleFlag(QStringLiteral("UIViewControllerBasedStatusBarAppearance")))
        return;
    // The top screen that covers the status bar decides, or the child it names.
    ViewController *top = topViewController();
    // Walks from the top screen back towards the root, passing over presented screens that leave
    // the presenter's status bar in view. A screen without a presentation controller counts as
    // covering.
    while (top) {
        PresentationController *controller = top->presentationController();
        const bool coversScreen = !controller || controller->shouldRemovePresentersView()
                                  || controller->presentationStyle() == ModalPresentationStyle::OverFullScreen
                                  || controller->presentationStyle() == ModalPresentationStyle::Custom;
        if (coversScreen)
            break;
        top = top->presentingViewController();
    }
    // Follows the named children to the last one, which then decides both the style and the
    // hiding.
    while (top && top->childViewControllerForStatusBarStyle())
        top = top->childViewControllerForStatusBarStyle();
    if (!top)
        return;
    m_statusBarStyle = top->preferredStatusBarStyle();
    m_statusBarHidden = top->prefersStatusBarHidden();
}

void Application::setNetworkActivityIndicatorVisible(bool visible)
{
    m_networkActivity = visible;
}

void Application::setApplicationIconBadgeNumber(int number)
{
    m_badge = std::max(0, number);
}

bool Application::canOpenURL(const QUrl &url) const
{
    return url.isValid() && m_schemes.contains(url.scheme().toLower());
}

void Application::openURL(const QUrl &url, std::function<void(bool)> completion)
{
    bool opened = false;
    if (canOpenURL(url)) {
        // Recorded once a handler is found, before it runs, so an address whose handler answers
        // false is listed too.
        m_opened.append(url);
        // value() returns a copy of the handler, so a handler may change the table while it runs.
        opened = m_schemes.value(url.scheme().toLower())(url);
    }
    // A refused address is answered the same way, with false, so the completion does not run
    // inside this call.
    if (completion)
        runLater([completion = std::move(completion), opened] { completion(opened); });
}

void Application::setSchemeHandler(const QString &scheme, SchemeHandler handler)
{
    // An empty handler removes the entry: canOpenURL() looks only for the key, and calling an
    // empty function would throw.
    if (handler)
        m_schemes.insert(scheme.toLower(), std::move(handler));
    else
        m_schemes.remove(scheme.toLower());
}

void Application::removeSchemeHandler(const QString &scheme)
{
    m_schemes.remove(scheme.toLower());
}

void Application::resetSchemeHandlers()
{
    m_schemes.clear();
    for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")})
        m_schemes.insert(scheme, openOnDesktop);
}

bool Application::bundleFlag(const QString &key) const
{
    return platform::Bundle::main().boolForInfoDictionaryKey(key);
}

ViewController *Application::topViewController() const
{
    Window *window = keyWindow();
    if (!window || !window->rootViewController())
        return nullptr;
    ViewController *top = window->rootViewController().get();
    while (top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

} // namespace kit
