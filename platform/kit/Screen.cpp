/*
 * Holds the one screen and the single top-level widget that shows it. Changes of profile,
 * orientation or size all end in transitionTo, which warns the root view controllers, resizes the
 * widget and its windows, and then reports changed traits. Resizes made on the desktop come back
 * through widgetResized, and m_resizing keeps the screen's own resizes from returning that way.
 * Turns first ask the front view controller, except where the profile or the display's room
 * decides. Work that can wait for the first paint is kept until an application-wide event filter
 * sees that paint.
 */
#include "platform/kit/Screen.h"

#include "platform/kit/MainTurn.h"
#include "platform/kit/ScreenNotifications.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kit {

namespace {

class ScreenWidget : public QWidget
{
public:
    ScreenWidget()
    {
        setObjectName(QStringLiteral("kit.screen"));
        setWindowTitle(QStringLiteral("Zenlark"));
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::black);
        setPalette(palette);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // A drag of the window's edge arrives here, so the screen follows sizes it did not choose
        // itself.
        Screen::main().widgetResized(event->size());
    }
};

} // namespace

// Hears the paints of every widget until one inside the screen comes: that paint is part of
// the screen's first frame, which is on the display once the paint pass it belongs to ends.
class ScreenFirstFrameWatch : public QObject
{
public:
    explicit ScreenFirstFrameWatch(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application and sees events for objects that are not widgets too;
        // the isWidgetType test is what makes the cast below valid.
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        Screen &screen = Screen::main();
        if (!screen.m_widget || static_cast<QWidget *>(watched)->window() != screen.m_widget)
            return false;
        // Set before the work is queued, so that anything passed to afterFirstFrame from now on
        // goes straight to the main queue instead of a list nobody will empty again.
        screen.m_paintedFirstFrame = true;
        screen.m_firstFrameWatch = nullptr;
        std::vector<std::function<void()>> work = std::move(screen.m_afterFirstFrame);
        screen.m_afterFirstFrame.clear();
        // Queued behind the paint pass, so the frame is flushed before any of it runs.
        for (std::function<void()> &item : work)
            platform::dispatch::Queue::main()->async(std::move(item));
        qApp->removeEventFilter(this);
        // Deleted later because this object is still running its own eventFilter. The result is
        // false so that the paint itself goes on.
        deleteLater();
        return false;
    }
};

Screen &Screen::main()
{
    static Screen screen;
    return screen;
}

// Works out a size but makes no widget. The widget's resizeEvent calls Screen::main(), which must
// not be entered again while its static object is still being built.
Screen::Screen()
{
    m_size = m_profile.sizeFor(m_orientation);
}

QWidget *Screen::widget()
{
    if (!m_widget) {
        m_widget = new ScreenWidget;
        // Watched from the start, so the first frame is known whenever work asks for it.
        if (qApp && !m_paintedFirstFrame && !m_firstFrameWatch) {
            m_firstFrameWatch = new ScreenFirstFrameWatch(qApp);
            qApp->installEventFilter(m_firstFrameWatch);
        }
        // Marks the resize as the screen's own, so that widgetResized ignores an event it causes.
        m_resizing = true;
        m_widget->resize(m_size);
        m_resizing = false;
    }
    return m_widget;
}

namespace {

// The caller passes the orientation it saved before the change; setting the same orientation again
// posts nothing.
void postOrientationChange(const Screen *screen, Orientation before, Orientation after)
{
    if (before != after)
        platform::NotificationCenter::defaultCenter().post(ScreenOrientationDidChangeNotification, screen);
}

} // namespace

// Sets the interface and the device orientation together, without asking the deciding view
// controller and without animation.
void Screen::setProfile(const DeviceProfile &profile, Orientation orientation)
{
    const Orientation before = m_orientation;
    m_profile = profile;
    m_orientation = orientation;
    m_deviceOrientation = orientation;
    transitionTo(profile.sizeFor(orientation), 0.0);
    postOrientationChange(this, before, m_orientation);
}

void Screen::setOrientation(Orientation orientation, bool animated)
{
    // Recorded even when the turn is refused below, so that attemptRotationToDeviceOrientation can
    // make up for it once another view controller decides.
    m_deviceOrientation = orientation;
    // The present orientation needs no permission, yet turnTo still runs: it brings a window that
    // was dragged to a free size back to the profile's size.
    if (orientation != m_orientation) {
        const ViewController *decider = orientationDecider();
        if (decider && (!decider->shouldAutorotate() || !orientationMaskHolds(decider->supportedInterfaceOrientations(), orientation)))
            return;
    }
    turnTo(orientation, animated);
}

void Screen::turnTo(Orientation orientation, bool animated)
{
    const Orientation before = m_orientation;
    // Changed before the transition, so view controllers called during it already read the new
    // orientation. The notification follows once the windows have been laid out.
    m_orientation = orientation;
    transitionTo(m_profile.sizeFor(orientation), animated ? 0.4 : 0.0);
    postOrientationChange(this, before, m_orientation);
}

ViewController *Screen::orientationDecider() const
{
    const std::vector<Window *> stack = windows();
    // The list runs back to front, so it is walked in reverse: the frontmost window that is shown
    // and has a root decides.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        Window *window = *it;
        if (!window || window->isHidden() || !window->rootViewController())
            continue;
        ViewController *decider = window->rootViewController().get();
        // The whole chain is followed, and only full-screen styles take over. If a root presents a
        // sheet and that sheet presents a full-screen controller, the last one decides; with the
        // sheet alone, the root does.
        for (ViewController *presented = decider->presentedViewController(); presented;
             presented = presented->presentedViewController()) {
            const ModalPresentationStyle style = presented->modalPresentationStyle();
            if (style == ModalPresentationStyle::FullScreen || style == ModalPresentationStyle::OverFullScreen)
                decider = presented;
        }
        return decider;
    }
    return nullptr;
}

void Screen::attemptRotationToDeviceOrientation()
{
    const ViewController *decider = orientationDecider();
    if (!decider)
        return;
    const unsigned mask = decider->supportedInterfaceOrientations();
    const Orientation turned = m_orientation == Orientation::Portrait ? Orientation::Landscape : Orientation::Portrait;
    // A shape the controller does not take is left without asking shouldAutorotate.
    // m_deviceOrientation stays as it was, so a landscape-only screen shown on an upright device
    // turns the interface, and the call after its dismissal turns it back.
    if (!orientationMaskHolds(mask, m_orientation)) {
        if (orientationMaskHolds(mask, turned))
            turnTo(turned, true);
        return;
    }
    if (m_deviceOrientation != m_orientation && decider->shouldAutorotate() && orientationMaskHolds(mask, m_deviceOrientation))
        turnTo(m_deviceOrientation, true);
}

void Screen::setSize(const QSize &size, bool animated)
{
    transitionTo(size, animated ? 0.4 : 0.0);
}

// Suppose a pad measures 768 x 1024 upright and 1024 x 768 turned. In an area of 1400 x 900 the
// upright size is too tall, so the turned one is returned whole. In 900 x 700 neither fits, and
// the landscape size is cut to 900 x 700.
Screen::Fit Screen::fitting(const DeviceProfile &profile, Orientation orientation, const QSize &available)
{
    auto fits = [&available](const QSize &size) { return size.width() <= available.width() && size.height() <= available.height(); };
    const Orientation turned = orientation == Orientation::Portrait ? Orientation::Landscape : Orientation::Portrait;
    for (const Orientation candidate : {orientation, turned}) {
        // A phone keeps its portrait: turned, it would only be a phone held sideways.
        if (candidate != orientation && profile.idiom != UserInterfaceIdiom::Pad)
            break;
        if (fits(profile.sizeFor(candidate)))
            return {candidate, profile.sizeFor(candidate), true};
    }
    // Nothing fits whole: the larger of the two orientations' sizes cut to the area, kept in the
    // orientation the area has.
    const Orientation shape = available.width() > available.height() && profile.idiom == UserInterfaceIdiom::Pad
        ? Orientation::Landscape
        : orientation;
    const QSize wanted = profile.sizeFor(shape);
    // The room can be zero or negative when the frame is larger than the area, so each side is
    // kept at 1 or more.
    const QSize size(std::max(1, std::min(wanted.width(), available.width())), std::max(1, std::min(wanted.height(), available.height())));
    return {shape, size, false};
}

void Screen::fitToAvailableArea(const QRect &available, const QMargins &frame)
{
    if (available.isEmpty())
        return;
    const QSize room(available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom());
    const Fit fit = fitting(m_profile, m_orientation, room);
    if (fit.isProfileSize) {
        // Nothing happens when the screen already stands this way, so repeated calls cause no
        // further transitions.
        if (fit.orientation != m_orientation || m_size != fit.size) {
            // The display's room decides here, not a screen: the device stands that way.
            m_deviceOrientation = fit.orientation;
            turnTo(fit.orientation, false);
        }
    } else if (m_size != fit.size) {
        // turnTo would apply the profile's full size, so the steps are made here with the cut size
        // instead.
        const Orientation before = m_orientation;
        m_orientation = fit.orientation;
        m_deviceOrientation = fit.orientation;
        setSize(fit.size, false);
        postOrientationChange(this, before, m_orientation);
    }
    // A top-level widget's position is its frame's.
    QWidget *top = widget();
    // Measured after the resize above, so m_size is the new size; the frame is added because it
    // has to lie inside the area as well.
    const QRect outer(top->pos(), m_size.grownBy(frame));
    if (!available.contains(outer))
        top->move(available.topLeft());
}

void Screen::fitToDisplay()
{
    QWidget *top = widget();
    QScreen *display = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    // Until the window manager has framed the window, room for a usual title bar and border, so
    // that the first size seldom needs a second.
    QMargins frame(4, 40, 4, 4);
    // Null margins mean that the frame is not known yet. With the assumed one, a free area of 1920
    // x 1040 leaves 1912 x 996 for the screen.
    if (top->isVisible() && top->windowHandle() && !top->windowHandle()->frameMargins().isNull())
        frame = top->windowHandle()->frameMargins();
    fitToAvailableArea(display->availableGeometry(), frame);
}

TraitCollection Screen::traitCollection() const
{
    // The size counts as well as the profile, so dragging the window can change the traits.
    return traitsFor(m_profile, m_size);
}

std::vector<Window *> Screen::windows() const
{
    std::vector<Window *> result;
    for (const auto &window : m_windows)
        if (window)
            result.push_back(window);
    // A stable sort keeps windows of equal level in the order they were added, the later one in
    // front.
    std::stable_sort(result.begin(), result.end(),
                     [](Window *a, Window *b) { return a->windowLevel() < b->windowLevel(); });
    return result;
}

Window *Screen::keyWindow() const
{
    return m_keyWindow.data();
}

void Screen::show()
{
    widget()->show();
}

QImage Screen::grab()
{
    return widget()->grab().toImage();
}

void Screen::afterFirstFrame(std::function<void()> work)
{
    if (!work)
        return;
    // Without an application object there is no paint to wait for, so the work is queued at once.
    if (m_paintedFirstFrame || !qApp) {
        platform::dispatch::Queue::main()->async(std::move(work));
        return;
    }
    m_afterFirstFrame.push_back(std::move(work));
    // Makes the widget if need be, and with it the watch that will release the list.
    widget();
}

void Screen::addWindow(Window *window)
{
    m_windows.push_back(window);
    restack();
}

void Screen::removeWindow(Window *window)
{
    // Entries whose window has been destroyed are swept out in the same pass. Losing the key
    // window leaves none; no other window is chosen.
    std::erase_if(m_windows, [window](const QPointer<Window> &w) { return !w || w == window; });
    if (m_keyWindow == window)
        m_keyWindow = nullptr;
}

void Screen::setKeyWindow(Window *window)
{
    m_keyWindow = window;
}

void Screen::restack()
{
    // Raised from back to front, so the last one raised ends on top.
    for (Window *window : windows())
        window->raise();
}

void Screen::widgetResized(const QSize &size)
{
    // The size test also drops a resize event that is delivered after m_resizing has been cleared
    // again.
    if (m_resizing || size == m_size)
        return;
    transitionTo(size, 0.0);
}

// Windows are laid out even when neither size nor traits differ, and the coordinator is still run
// to its end.
void Screen::transitionTo(const QSize &size, double duration)
{
    // Ensures that m_widget exists, since it is used directly below.
    widget();
    const QSize oldSize = m_size;
    const TraitCollection oldTraits = traitCollection();
    m_size = size;
    const TraitCollection newTraits = traitCollection();
    const bool sizeChanged = oldSize != size;
    const bool traitsChanged = !(oldTraits == newTraits);

    auto context = std::make_shared<TransitionContext>();
    auto coordinator = std::make_shared<TransitionCoordinator>(context, duration, duration > 0);
    const auto windowList = windows();
    // The controllers hear of the change while their views still have the old geometry, and can
    // hand the coordinator work to run alongside it.
    for (Window *window : windowList) {
        Ref<ViewController> root = window->rootViewController();
        if (!root)
            continue;
        if (traitsChanged)
            root->willTransitionToTraitCollection(newTraits, *coordinator);
        if (sizeChanged)
            root->viewWillTransitionToSize(size, *coordinator);
    }

    m_resizing = true;
    if (m_widget->size() != size)
        m_widget->resize(size);
    m_resizing = false;
    for (Window *window : windowList) {
        window->setGeometry(QRect(QPoint(0, 0), size));
        window->layoutContents();
    }

    coordinator->runAlongside();
    // The completions run when the size animation has ended, on a later turn.
    animate(duration, {}, [coordinator](bool) { coordinator->runCompletions(); });

    // Last, once the new layout stands. Roots are read again because the calls above may have
    // replaced them.
    if (traitsChanged)
        for (Window *window : windowList)
            if (Ref<ViewController> root = window->rootViewController())
                root->traitCollectionDidChange(oldTraits);
}

} // namespace kit
