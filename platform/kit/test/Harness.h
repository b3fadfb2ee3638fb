#pragma once

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Ref.h"
#include "platform/kit/Traits.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

namespace kit {
class ActivityViewController;
class AlertController;
class BarButtonItem;
class NavigationController;
class PopoverPresentationController;
class ViewController;
class Window;
} // namespace kit

namespace kit::test {

// A shown screen for screen tests: one window at a chosen device profile, animations instant
// (or stepped by hand), input by taps, pans and typing, and read access to what is presented,
// alerts, popovers, navigation stacks, segues, notifications and warnings.
class Harness
{
public:
    explicit Harness(const DeviceProfile &profile = DeviceProfile::phone(), Orientation orientation = Orientation::Portrait,
                     AnimationClock::Mode animations = AnimationClock::Mode::Instant);
    ~Harness();
    Harness(const Harness &) = delete;
    Harness &operator=(const Harness &) = delete;

    Window &window() const { return *m_window; }
    // Makes `controller` the window's root, shown, and runs until idle.
    void setRootViewController(const Ref<ViewController> &controller);
    ViewController *rootViewController() const;
    void setProfile(const DeviceProfile &profile, Orientation orientation = Orientation::Portrait);
    void rotate(Orientation orientation, bool animated = true);

    // Runs the main queue until nothing the kit started is outstanding: no queued completion,
    // no running animation. False when that did not happen within the limit.
    bool flush(int timeoutMilliseconds = 5000);
    // Stepped animations: moves the clock on and runs what became due.
    void advance(double seconds);

    // Input. A tap lands on whatever is on top at the widget's centre, as a finger would.
    bool tap(QWidget *widget);
    bool tap(const QString &accessibilityIdentifier);
    bool tapAt(const QPoint &screenPoint);
    // A right-click as the window system gives it on this platform: the right button pressed,
    // the context menu asked for at the press from the widget under the pointer (and its parents
    // while they ignore it), the button let go.
    bool rightClickAt(const QPoint &screenPoint);
    bool tap(BarButtonItem &item);
    bool tapBackButton();
    // A drag from `from` to `to` (screen points) over `seconds`, in `steps` moves; `release`
    // false leaves the finger down (finish with releasePan()).
    bool pan(const QPoint &from, const QPoint &to, double seconds = 0.3, int steps = 10, bool release = true);
    bool releasePan();
    bool type(QWidget *widget, const QString &text);
    bool pressReturn(QWidget *widget);
    // A key pressed and let go, sent to the focused widget (the screen when none has focus).
    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The shown widget with this accessibility identifier (object name), or nullptr.
    QWidget *find(const QString &accessibilityIdentifier) const;

    // The key window's root, then each screen presented above it, in order.
    std::vector<ViewController *> presentedChain() const;
    ViewController *topViewController() const;
    AlertController *currentAlert() const;
    QString alertTitle() const;
    QString alertMessage() const;
    QStringList alertActionTitles() const;
    bool triggerAlertAction(const QString &title);
    PopoverPresentationController *currentPopover() const;
    // The share sheet on top, its entries' titles (Cancel not among them), and a tap on one.
    ActivityViewController *currentActivitySheet() const;
    QStringList activityEntryTitles() const;
    bool chooseActivityEntry(const QString &title);
    // The navigation controller on top (the top screen, or the one it is in), or nullptr.
    NavigationController *topNavigationController() const;
    QStringList navigationTitles(NavigationController *navigation = nullptr) const;
    QStringList leftBarItemTitles(NavigationController *navigation = nullptr) const;
    QStringList rightBarItemTitles(NavigationController *navigation = nullptr) const;

    struct PerformedSegue
    {
        QString identifier;
        QString source;
        QString destination;
    };
    const std::vector<PerformedSegue> &performedSegues() const { return m_segues; }
    QStringList performedSegueIdentifiers() const;

    void recordNotifications(const QStringList &names);
    QList<platform::Notification> notifications(const QString &name) const;

    QStringList warnings() const;
    platform::log::Capture &log() { return m_log; }

    QImage grab() const;
    bool saveGrab(const QString &path) const;

private:
    void sendMouse(int type, const QPoint &screenPoint, bool pressed);
    qint64 m_time = 1000;
    Ref<Window> m_window;
    AnimationClock::Mode m_previousMode;
    platform::log::Capture m_log;
    int m_segueObserver = 0;
    std::vector<PerformedSegue> m_segues;
    std::shared_ptr<int> m_notificationOwner = std::make_shared<int>(0);
    QList<platform::Notification> m_notifications;
    QPoint m_panPoint;
    bool m_panning = false;
    QPointer<QWidget> m_panTarget;
};

} // namespace kit::test
