#pragma once

#include "platform/kit/ViewController.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace kit {

class Window;

// A home-screen quick action.
struct ShortcutItem
{
    QString type;
    QString localizedTitle;
    QString localizedSubtitle;
    QString iconTemplateName; // an image of the bundle drawn as a template; empty for none
    QVariantMap userInfo;

    bool operator==(const ShortcutItem &) const = default;
};

// The application object: key window, status bar, badge, shortcut items and the opening of
// addresses through a table of URL schemes.
class Application
{
public:
    using SchemeHandler = std::function<bool(const QUrl &)>;

    static Application &shared();

    Window *keyWindow() const;
    std::vector<Window *> windows() const;

    // What the status bar shows. When screens decide ("UIViewControllerBasedStatusBarAppearance",
    // on unless the bundle says NO), the top full-screen screen's preference wins.
    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void updateStatusBarAppearance();

    bool isNetworkActivityIndicatorVisible() const { return m_networkActivity; }
    void setNetworkActivityIndicatorVisible(bool visible);

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number);

    std::vector<ShortcutItem> shortcutItems() const { return m_shortcuts; }
    void setShortcutItems(std::vector<ShortcutItem> items) { m_shortcuts = std::move(items); }

    // Whether an address of this scheme can be opened. The table starts with http, https and
    // mailto (handed to the desktop) and nothing else; tests and start-up code change it.
    bool canOpenURL(const QUrl &url) const;
    // Opens through the scheme's handler; `completion` (on a later turn) tells whether it did.
    void openURL(const QUrl &url, std::function<void(bool)> completion = {});
    void setSchemeHandler(const QString &scheme, SchemeHandler handler);
    void removeSchemeHandler(const QString &scheme);
    void resetSchemeHandlers();
    // Every address opened so far (tests).
    const QList<QUrl> &openedURLs() const { return m_opened; }
    void clearOpenedURLs() { m_opened.clear(); }

    // A flag of the bundle's information list ("YES", true, 1).
    bool bundleFlag(const QString &key) const;

    // The top screen of the key window: the last presented one above its root.
    ViewController *topViewController() const;

private:
    Application();

    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    bool m_statusBarHidden = false;
    bool m_networkActivity = false;
    int m_badge = 0;
    std::vector<ShortcutItem> m_shortcuts;
    QMap<QString, SchemeHandler> m_schemes;
    QList<QUrl> m_opened;
};

} // namespace kit
