/*
 * Drives the kit's screen from a test and reads back what it shows. Gestures and keys become Qt
 * events sent straight to widgets, stamped with a clock of the harness's own, m_time, that no real
 * waiting moves. After each input flush() runs the main queue until it falls quiet, so queries
 * made next see the settled state. Those queries mostly start from the key window's root and
 * follow the presented controllers upwards. The constructor changes process-wide state such as the
 * screen and the animation mode, and the destructor takes it down for the next test.
 */
#include "platform/kit/test/Harness.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/ActivityViewController.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/HitTest.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace kit::test {

namespace {

// Counts the work posted to the main queue that has run, so a flush can tell a quiet turn.
class TurnCounter : public QObject
{
public:
    // One counter serves the whole process. It filters on the application object, so it sees the
    // events of the main thread's objects, and the application must exist before the first call.
    static TurnCounter &instance()
    {
        static TurnCounter *counter = [] {
            auto *c = new TurnCounter;
            qApp->installEventFilter(c);
            return c;
        }();
        return *counter;
    }
    quint64 count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Queued calls, timers and deferred deletions count as work; painting and input do not, so
        // a repaint alone never keeps flush() waiting. Returning false lets each event go on to
        // its receiver.
        if (event->type() == QEvent::MetaCall || event->type() == QEvent::Timer || event->type() == QEvent::DeferredDelete)
            ++count;
        return false;
    }
};

QString nameOf(const ViewController *controller)
{
    if (!controller)
        return {};
    if (!controller->storyboardIdentifier().isEmpty())
        return controller->storyboardIdentifier();
    // Dereferencing gives the class of the actual object, not ViewController. The spelling is the
    // compiler's: GCC writes a global class Foo as 3Foo.
    return QString::fromLatin1(typeid(*controller).name());
}

QStringList titlesOf(const std::vector<Ref<BarButtonItem>> &items)
{
    QStringList titles;
    for (const auto &item : items) {
        // Spaces are tested first, then custom views, and only the rest show a title. A fixed
        // space 8 wide reads "<space 8>", and other spaces read "<flexible>".
        if (item->isSpace())
            titles << (item->systemItem() == BarButtonItem::SystemItem::FixedSpace ? QStringLiteral("<space %1>").arg(item->width())
                                                                                  : QStringLiteral("<flexible>"));
        else if (item->customView())
            titles << QStringLiteral("<view %1>").arg(item->customView()->objectName());
        else
            titles << item->displayTitle();
    }
    return titles;
}

} // namespace

Harness::Harness(const DeviceProfile &profile, Orientation orientation, AnimationClock::Mode animations)
    : m_previousMode(AnimationClock::shared().mode())
{
    // Installed before anything below can post work, so the first flush() already counts it.
    TurnCounter::instance();
    AnimationClock::shared().setMode(animations);
    Screen::main().setProfile(profile, orientation);
    Screen::main().show();
    // Focus, and so the keyboard, needs the window to be the active one.
    QApplication::setActiveWindow(Screen::main().widget());
    m_window = Window::create(Window::LevelNormal);
    m_window->makeKeyAndVisible();
    // Names are kept instead of pointers, because the controllers of a segue may be gone by the
    // time a test asks.
    m_segueObserver = Storyboard::addSegueObserver([this](StoryboardSegue &segue) {
        m_segues.push_back({segue.identifier(), nameOf(segue.source()), nameOf(segue.destination())});
    });
    flush();
}

Harness::~Harness()
{
    // The observers call back into this object, so they go before the teardown, which could still
    // set them off.
    Storyboard::removeSegueObserver(m_segueObserver);
    platform::NotificationCenter::defaultCenter().removeObserver(m_notificationOwner.get());
    // A pan left held by pan() with release false is let go here, so no transition keeps waiting
    // for the finger.
    if (m_panning)
        releasePan();
    // End whatever runs, also a transition a finger still holds, then take everything down at
    // once so the next test starts from a bare screen.
    AnimationClock::shared().setMode(AnimationClock::Mode::Instant);
    AnimationClock::shared().finishAll();
    flush(1000);
    // Each round dismisses one controller, the topmost of the last window that presents anything.
    // If the root presents B and B presents C, the first round takes C, the second B, and the
    // third finds nothing and stops. The limit of 32 ends the loop even if a dismissal does not
    // take.
    for (int round = 0; round < 32; ++round) {
        ViewController *top = nullptr;
        for (Window *window : Screen::main().windows()) {
            Ref<ViewController> root = window->rootViewController();
            ViewController *candidate = root ? root->presentedViewController() : nullptr;
            while (candidate && candidate->presentedViewController())
                candidate = candidate->presentedViewController();
            if (candidate)
                top = candidate;
        }
        if (!top)
            break;
        top->presentingViewController()->dismiss(false);
        AnimationClock::shared().finishAll();
        flush(1000);
    }
    // Clearing the root while the window is still whole gives it its disappearance calls and takes
    // its view out before the window is released.
    if (m_window)
        m_window->setRootViewController(nullptr);
    m_window.reset();
    flush(1000);
    // The application object is shared by the tests of a process, so what one test set on it is
    // put back here.
    Application::shared().resetSchemeHandlers();
    Application::shared().clearOpenedURLs();
    Application::shared().setNetworkActivityIndicatorVisible(false);
    Application::shared().setApplicationIconBadgeNumber(0);
    Application::shared().setShortcutItems({});
    Application::shared().setStatusBarStyle(StatusBarStyle::Default);
    // Restored last, so the whole teardown runs with instant animations.
    AnimationClock::shared().setMode(m_previousMode);
}

void Harness::setRootViewController(const Ref<ViewController> &controller)
{
    m_window->setRootViewController(controller);
    flush();
}

ViewController *Harness::rootViewController() const
{
    return m_window->rootViewController().get();
}

void Harness::setProfile(const DeviceProfile &profile, Orientation orientation)
{
    Screen::main().setProfile(profile, orientation);
    flush();
}

void Harness::rotate(Orientation orientation, bool animated)
{
    Screen::main().setOrientation(orientation, animated);
    flush();
}

bool Harness::flush(int timeoutMilliseconds)
{
    TurnCounter &counter = TurnCounter::instance();
    quint64 seen = counter.count;
    int quietTurns = 0;
    return platform::dispatch::runMainUntil([&] {
        // In Stepped mode a running animation does not count as busy: it waits for advance(), and
        // waiting for it here would only use up the timeout.
        const bool kitIdle = pendingLaterCount() == 0
                             && (AnimationClock::shared().mode() == AnimationClock::Mode::Stepped || AnimationClock::shared().isIdle());
        // Any work since the last check starts the count of quiet turns again. If the counter
        // reads 5, 5, 7, 7, 7, 7 after starting at 5, the two quiet turns are lost at the first 7
        // and the last check ends the wait.
        if (counter.count != seen || !kitIdle) {
            seen = counter.count;
            quietTurns = 0;
            return false;
        }
        return ++quietTurns >= 3;
    }, timeoutMilliseconds);
}

void Harness::advance(double seconds)
{
    // Frame by frame, running what each frame made due, so work queued by one animation's end
    // (a waiting dismissal) starts within the same stretch of time.
    const double frame = 1.0 / 60.0;
    // An advance of 0.04 seconds makes two full frames and one of about 0.0067. The small bound
    // keeps a rounding remainder from adding another frame.
    while (seconds > 1e-9) {
        const double step = std::min(frame, seconds);
        AnimationClock::shared().advance(step);
        m_time += qint64(step * 1000);
        seconds -= step;
        // Work run here may queue more, so the queue gets several turns per frame, but at most 20,
        // so work that keeps posting itself cannot stall the loop.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            // processEvents() alone leaves deferred deletions pending, so they are sent
            // explicitly.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (pendingLaterCount() == 0)
                break;
        }
    }
    flush();
}

void Harness::sendMouse(int type, const QPoint &screenPoint, bool pressed)
{
    QWidget *screen = Screen::main().widget();
    // A press looks for the widget under the point; moves and the release go to the widget that
    // took the press, even when the point has left it. If that widget was deleted, the pointer
    // reads null and the point is looked up again.
    QWidget *target = (type == QEvent::MouseButtonPress || !m_panTarget) ? view::touchTarget(screen, screenPoint) : m_panTarget.data();
    // The widget a drag began on may have left the screen meanwhile (a page set away under the
    // finger); the rest of the drag goes to what is there now.
    if (target && target != screen && !screen->isAncestorOf(target))
        target = view::touchTarget(screen, screenPoint);
    if (!target)
        target = screen;
    if (type == QEvent::MouseButtonPress)
        m_panTarget = target;
    const QPointF local = target->mapFrom(screen, screenPoint);
    const QPointF global = screen->mapToGlobal(screenPoint);
    // Qt's convention: a move names no button of its own and reports the held one in the button
    // state, while a release names the left button with none held any more.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(QEvent::Type(type), local, local, global, button, pressed ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    // The stamp comes from the simulated clock, so a speed worked out from event times follows the
    // durations the test gave, not how fast it ran.
    event.setTimestamp(quint64(m_time));
    QPointer<QWidget> guard(target);
    QApplication::sendEvent(target, &event);
    if (type == QEvent::MouseButtonRelease)
        m_panTarget = nullptr;
}

bool Harness::tapAt(const QPoint &screenPoint)
{
    if (!Screen::main().bounds().contains(screenPoint))
        return false;
    // A finger on the screen finds the app's window active, whatever other top-level windows a
    // test showed and closed before (their activation may still be under way).
    if (QApplication::activeWindow() != Screen::main().widget())
        QApplication::setActiveWindow(Screen::main().widget());
    // Nothing is flushed between press and release, so work the press queues runs after both. A
    // tap takes 100 simulated milliseconds, 80 of them with the finger down.
    sendMouse(QEvent::MouseButtonPress, screenPoint, true);
    m_time += 80;
    sendMouse(QEvent::MouseButtonRelease, screenPoint, false);
    m_time += 20;
    flush();
    return true;
}

bool Harness::rightClickAt(const QPoint &screenPoint)
{
    if (!Screen::main().bounds().contains(screenPoint))
        return false;
    if (QApplication::activeWindow() != Screen::main().widget())
        QApplication::setActiveWindow(Screen::main().widget());
    QWidget *screen = Screen::main().widget();
    QWidget *target = view::touchTarget(screen, screenPoint);
    if (!target)
        target = screen;
    // Handling the press or the menu may delete the target. The events still to come are then
    // dropped, but the click counts as made.
    QPointer<QWidget> guard(target);
    const QPointF local = target->mapFrom(screen, QPointF(screenPoint));
    const QPointF global = screen->mapToGlobal(QPointF(screenPoint));
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    press.setTimestamp(quint64(m_time));
    QApplication::sendEvent(target, &press);
    if (guard) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, local.toPoint(), global.toPoint());
        QApplication::sendEvent(target, &menu);
    }
    m_time += 80;
    if (guard) {
        QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        release.setTimestamp(quint64(m_time));
        QApplication::sendEvent(target, &release);
    }
    m_time += 20;
    flush();
    return true;
}

bool Harness::tap(QWidget *widget)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    QWidget *screen = Screen::main().widget();
    if (!screen->isAncestorOf(widget))
        return false;
    // The point goes through the usual hit test, so a view lying over the widget's centre gets the
    // tap instead. True means that a tap was sent, not that this widget took it.
    return tapAt(widget->mapTo(screen, widget->rect().center()));
}

bool Harness::tap(const QString &accessibilityIdentifier)
{
    // An identifier with no shown widget gives null, which the other overload answers with false.
    return tap(find(accessibilityIdentifier));
}

bool Harness::tap(BarButtonItem &item)
{
    if (item.view())
        return tap(item.view());
    return false;
}

bool Harness::tapBackButton()
{
    NavigationController *navigation = topNavigationController();
    if (!navigation || !navigation->navigationBar()->backButton())
        return false;
    return tap(navigation->navigationBar()->backButton());
}

bool Harness::pan(const QPoint &from, const QPoint &to, double seconds, int steps, bool release)
{
    if (steps < 1)
        steps = 1;
    sendMouse(QEvent::MouseButtonPress, from, true);
    m_panning = true;
    for (int i = 1; i <= steps; ++i) {
        // The duration is spread evenly over the moves: 0.2 seconds in 4 steps puts them 50
        // milliseconds apart.
        m_time += qint64(seconds * 1000 / steps);
        // Multiplying before dividing makes the last step land exactly on the end point. From (0,
        // 0) to (100, 0) in 4 steps the moves go to x = 25, 50, 75 and 100.
        m_panPoint = from + (to - from) * i / steps;
        sendMouse(QEvent::MouseMove, m_panPoint, true);
        // What a move sets off, such as the start of an interactive transition, has run before the
        // next move arrives.
        flush();
    }
    if (release)
        return releasePan();
    return true;
}

bool Harness::releasePan()
{
    if (!m_panning)
        return false;
    // The finger lifts where the last move left it, 10 milliseconds later. Without a held pan
    // nothing is sent and the result is false.
    m_time += 10;
    sendMouse(QEvent::MouseButtonRelease, m_panPoint, false);
    m_panning = false;
    flush();
    return true;
}

bool Harness::type(QWidget *widget, const QString &text)
{
    if (!widget || !widget->isEnabled())
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    for (const QChar c : text) {
        // Each character travels as text with key code 0: widgets that insert text receive it, but
        // handlers that look for a certain key do not match.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
    flush();
    return true;
}

bool Harness::pressReturn(QWidget *widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    // Sent straight to the widget without moving the focus, with both the key code and the text,
    // so handlers looking at either one respond.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(widget, &release);
    flush();
    return true;
}

void Harness::pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The target is chosen once, so the release goes to the widget that got the press even if the
    // press moved the focus. The events carry no text.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = Screen::main().widget();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
    flush();
}

QWidget *Harness::find(const QString &accessibilityIdentifier) const
{
    if (accessibilityIdentifier.isEmpty())
        return nullptr;
    // Identifiers are matched against object names, at any depth below the screen's widget. If
    // only hidden widgets match, the result is null.
    const auto widgets = Screen::main().widget()->findChildren<QWidget *>(accessibilityIdentifier);
    // The topmost shown one: later children are drawn above earlier ones.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

std::vector<ViewController *> Harness::presentedChain() const
{
    std::vector<ViewController *> chain;
    // Only the key window is followed. A root presenting a form that presents an alert gives those
    // three in that order, and with no key window or no root the chain is empty.
    Window *window = Screen::main().keyWindow();
    ViewController *top = window && window->rootViewController() ? window->rootViewController().get() : nullptr;
    while (top) {
        chain.push_back(top);
        top = top->presentedViewController();
    }
    return chain;
}

ViewController *Harness::topViewController() const
{
    const auto chain = presentedChain();
    return chain.empty() ? nullptr : chain.back();
}

AlertController *Harness::currentAlert() const
{
    const auto chain = presentedChain();
    // Searched from the top down, so an alert is found even when another controller is presented
    // over it. Subclasses of AlertController match too.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto *alert = dynamic_cast<AlertController *>(*it))
            return alert;
    return nullptr;
}

ActivityViewController *Harness::currentActivitySheet() const
{
    // Only the topmost alert is looked at: a plain alert over an activity sheet gives null.
    return dynamic_cast<ActivityViewController *>(currentAlert());
}

QStringList Harness::activityEntryTitles() const
{
    ActivityViewController *sheet = currentActivitySheet();
    return sheet ? sheet->entryTitles() : QStringList();
}

bool Harness::chooseActivityEntry(const QString &title)
{
    // The title must be an entry of the sheet first, so an action of an ordinary alert is not
    // triggered by this call.
    return activityEntryTitles().contains(title) && triggerAlertAction(title);
}

QString Harness::alertTitle() const
{
    AlertController *alert = currentAlert();
    return alert ? alert->title() : QString();
}

QString Harness::alertMessage() const
{
    AlertController *alert = currentAlert();
    return alert ? alert->message() : QString();
}

QStringList Harness::alertActionTitles() const
{
    QStringList titles;
    if (AlertController *alert = currentAlert())
        for (const auto &action : alert->actions())
            titles << action->title();
    return titles;
}

bool Harness::triggerAlertAction(const QString &title)
{
    // An alert still coming in is not where its buttons will be: the tap would land beside
    // them and the alert stay.
    flush();
    // Looked up only after the flush, which may have brought the alert in or taken it away.
    AlertController *alert = currentAlert();
    if (!alert)
        return false;
    // If several actions share a title, the first one is used.
    for (const auto &action : alert->actions())
        if (action->title() == title) {
            // Through the button, as a person would, when it is on screen.
            QWidget *button = alert->buttonForAction(action.get());
            // When there is no visible button the action is triggered directly, without a touch.
            const bool done = button && button->isVisible() ? tap(button) : alert->triggerAction(action.get());
            flush();
            return done;
        }
    return false;
}

PopoverPresentationController *Harness::currentPopover() const
{
    const auto chain = presentedChain();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        PresentationController *controller = (*it)->presentationController();
        // The cast gives null for a missing presentation controller as well as for another kind,
        // so the search simply goes on downwards.
        if (auto *popover = dynamic_cast<PopoverPresentationController *>(controller))
            return popover;
    }
    return nullptr;
}

NavigationController *Harness::topNavigationController() const
{
    ViewController *top = topViewController();
    if (!top)
        return nullptr;
    // The top controller itself comes first, then the first navigation controller among its direct
    // children, and last the one that encloses it.
    if (auto *navigation = dynamic_cast<NavigationController *>(top))
        return navigation;
    for (const auto &child : top->childViewControllers())
        if (auto *navigation = dynamic_cast<NavigationController *>(child.get()))
            return navigation;
    return top->navigationController();
}

QStringList Harness::navigationTitles(NavigationController *navigation) const
{
    if (!navigation)
        navigation = topNavigationController();
    QStringList titles;
    if (navigation)
        for (const auto &controller : navigation->viewControllers())
            titles << (controller->navigationItem().title().isEmpty() ? controller->title() : controller->navigationItem().title());
    return titles;
}

QStringList Harness::leftBarItemTitles(NavigationController *navigation) const
{
    if (!navigation)
        navigation = topNavigationController();
    ViewController *top = navigation ? navigation->topViewController() : nullptr;
    // Read from the navigation item of the controller on top of the stack, not from the bar's
    // widgets. With no navigation controller the list is empty.
    return top ? titlesOf(top->navigationItem().leftBarButtonItems()) : QStringList();
}

QStringList Harness::rightBarItemTitles(NavigationController *navigation) const
{
    if (!navigation)
        navigation = topNavigationController();
    ViewController *top = navigation ? navigation->topViewController() : nullptr;
    return top ? titlesOf(top->navigationItem().rightBarButtonItems()) : QStringList();
}

QStringList Harness::performedSegueIdentifiers() const
{
    QStringList identifiers;
    // Listed in the order performed since the harness was made, with repeats kept.
    for (const auto &segue : m_segues)
        identifiers << segue.identifier;
    return identifiers;
}

void Harness::recordNotifications(const QStringList &names)
{
    // Only notifications posted after this call are recorded. The owner token ties the observers
    // to this harness, and the destructor removes them by it.
    for (const QString &name : names)
        platform::NotificationCenter::defaultCenter().addObserver(
            std::weak_ptr<const void>(m_notificationOwner), name,
            [this](const platform::Notification &notification) { m_notifications.append(notification); });
}

QList<platform::Notification> Harness::notifications(const QString &name) const
{
    QList<platform::Notification> result;
    for (const auto &notification : m_notifications)
        if (notification.name == name)
            result.append(notification);
    return result;
}

QStringList Harness::warnings() const
{
    return m_log.lines(platform::log::Level::Warning);
}

QImage Harness::grab() const
{
    return Screen::main().grab();
}

bool Harness::saveGrab(const QString &path) const
{
    // The format is given, so the file is a PNG whatever the path's extension. False means that
    // the image could not be written.
    return grab().save(path, "PNG");
}

} // namespace kit::test
