#pragma once

#include "platform/kit/Traits.h"

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QSize>

#include <functional>
#include <vector>

class QWidget;

namespace kit {

class ViewController;
class Window;

// The device screen: the application's one top-level window. Its device profile and
// orientation (or, on the desktop, the size a person drags it to) give the traits; size
// changes reach every screen through viewWillTransitionToSize.
class Screen
{
public:
    static Screen &main();

    // The top-level widget that all windows live in.
    QWidget *widget();

    DeviceProfile profile() const { return m_profile; }
    void setProfile(const DeviceProfile &profile, Orientation orientation = Orientation::Portrait);
    // The interface's orientation: the device's, unless the screen that decides (the front
    // window's root, or the screen presented over it full screen) does not turn with the device
    // or does not take that orientation.
    Orientation orientation() const { return m_orientation; }
    Orientation deviceOrientation() const { return m_deviceOrientation; }
    // The device turns; the interface follows when the deciding screen lets it.
    void setOrientation(Orientation orientation, bool animated = true);
    // Turns the interface to a shape the deciding screen takes when it takes none of the present
    // one, else to the device's orientation when that screen turns and takes it. The kit asks
    // after every presentation and dismissal.
    void attemptRotationToDeviceOrientation();
    ViewController *orientationDecider() const;
    // A free size, as a person resizing the desktop window gives.
    void setSize(const QSize &size, bool animated = false);

    // The orientation and size a screen of `profile` takes inside `available` (a display's free
    // area less the window frame): as the profile stands when that fits, else turned to
    // landscape, else the largest size that fits (the layout adapts to any size).
    struct Fit
    {
        Orientation orientation = Orientation::Portrait;
        QSize size;
        bool isProfileSize = true;
    };
    static Fit fitting(const DeviceProfile &profile, Orientation orientation, const QSize &available);
    // Fits the screen into `available` (global coordinates) with room for `frame`, and moves the
    // window inside it when it stands partly outside.
    void fitToAvailableArea(const QRect &available, const QMargins &frame = {});
    // The same for the free area of the display the window opens on, with the window manager's
    // frame once it is known.
    void fitToDisplay();

    QSize size() const { return m_size; }
    QRect bounds() const { return QRect(QPoint(0, 0), m_size); }
    double scale() const { return m_profile.scale; }
    // One device pixel, in points: 1 / scale.
    double onePixel() const { return m_profile.scale > 0 ? 1.0 / m_profile.scale : 1.0; }
    TraitCollection traitCollection() const;

    // Back to front.
    std::vector<Window *> windows() const;
    Window *keyWindow() const;

    // Shows the screen (the top-level window).
    void show();
    QImage grab();

    // Runs `work` on a later turn of the main queue once the screen has painted its first frame
    // (on the next turn when it has): start-up work that frame does not need waits for it, and
    // the first frame does not wait for that work. A screen that is never shown runs none of it.
    void afterFirstFrame(std::function<void()> work);
    bool hasPaintedFirstFrame() const { return m_paintedFirstFrame; }

    // The kit's.
    void addWindow(Window *window);
    void removeWindow(Window *window);
    void setKeyWindow(Window *window);
    void restack();
    void widgetResized(const QSize &size);

private:
    Screen();
    void transitionTo(const QSize &size, double duration);
    void turnTo(Orientation orientation, bool animated);

    QWidget *m_widget = nullptr;
    DeviceProfile m_profile = DeviceProfile::tablet();
    Orientation m_orientation = Orientation::Portrait;
    Orientation m_deviceOrientation = Orientation::Portrait;
    QSize m_size;
    std::vector<QPointer<Window>> m_windows;
    QPointer<Window> m_keyWindow;
    bool m_resizing = false;
    bool m_paintedFirstFrame = false;
    QObject *m_firstFrameWatch = nullptr;
    std::vector<std::function<void()>> m_afterFirstFrame;
    friend class ScreenFirstFrameWatch;
};

} // namespace kit
