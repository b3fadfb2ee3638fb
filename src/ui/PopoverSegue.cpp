/*
 * Performs two kinds of popover segue. PopoverSegue takes down an earlier overlay, puts a new one
 * in the key window with the destination's view on it, makes the destination a child of the
 * source, and then starts two animations: the overlay fades in while the panel grows from the
 * centre. RoundedPanelCorners follows that growth through the panel's resize events.
 * PopOverCustomSegue leaves the display to the kit's own popover presentation. Each segueClass()
 * returns a factory that creates its segue.
 */
#include "ui/PopoverSegue.h"

#include "ui/PopoverSegueBackgroundView.h"

#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include <QEvent>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>

namespace {

constexpr double PopoverSegueDuration = 0.3;
constexpr int PopoverPanelCornerRadius = 8;

// Keeps the panel's corners rounded at every size it grows through.
class RoundedPanelCorners : public QObject
{
public:
    // The panel becomes the QObject parent, so the filter is deleted with it and needs no other
    // owner. The first mask is applied at once, without waiting for a resize.
    explicit RoundedPanelCorners(QWidget *panel) : QObject(panel), m_panel(panel)
    {
        panel->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_panel && event->type() == QEvent::Resize)
            apply();
        // Returning false lets the panel handle the event as usual; the filter only watches.
        return false;
    }

private:
    void apply()
    {
        // Without an area there is no shape to cut, and the next resize calls this again.
        if (!m_panel || m_panel->width() <= 0 || m_panel->height() <= 0)
            return;
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(m_panel->rect()), PopoverPanelCornerRadius, PopoverPanelCornerRadius);
        m_panel->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    }

    QPointer<QWidget> m_panel;
};

void roundPanelCorners(QWidget *panel)
{
    // A destination shown a second time with the same view still carries its filter, and another
    // would only repeat the work. RoundedPanelCorners declares no Q_OBJECT, so dynamic_cast is
    // what tells it apart from other children.
    for (QObject *child : panel->children())
        if (dynamic_cast<RoundedPanelCorners *>(child))
            return;
    new RoundedPanelCorners(panel);
}

} // namespace

// --- PopoverSegue ---

decltype(kit::SegueSpec::segueClass) PopoverSegue::segueClass()
{
    return [](const QString &identifier, const kit::Ref<kit::ViewController> &source,
              const kit::Ref<kit::ViewController> &destination) -> kit::Ref<kit::StoryboardSegue> {
        return std::make_shared<PopoverSegue>(identifier, source, destination);
    };
}

// A derived segue can override this to dim differently; perform() calls it before the overlay
// joins the window.
void PopoverSegue::configureBackgroundView(PopoverSegueBackgroundView *view)
{
    kit::view::setBackgroundColor(view, QColor::fromRgbF(0, 0, 0, 0.3));
    kit::view::setAutoresizingMask(view, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
}

void PopoverSegue::perform()
{
    kit::Ref<kit::ViewController> destination = destinationRef();
    kit::Ref<kit::ViewController> source = sourceRef();
    kit::Window *window = kit::Screen::main().keyWindow();
    // Nothing has been touched yet, so giving up here leaves the window and any earlier overlay as
    // they were.
    if (!destination || !source || !window)
        return;

    // An earlier overlay goes at once, without its fade.
    if (auto *earlier = dynamic_cast<PopoverSegueBackgroundView *>(kit::view::viewWithTag(window, PopoverViewTag)))
        earlier->dismiss();

    const QRect bounds = window->rect();
    auto *overlay = new PopoverSegueBackgroundView(bounds);
    kit::view::setTag(overlay, PopoverViewTag);
    overlay->setContainedViewController(destination);
    configureBackgroundView(overlay);

    QWidget *panel = destination->view();
    // Insets of half the window less 2 leave a tiny rect at the centre for the panel to grow from:
    // a window of 320 by 480 has insets of 158 and 238, which gives 4 by 4.
    kit::view::setFrame(panel, bounds.adjusted(bounds.width() / 2 - 2, bounds.height() / 2 - 2,
                                               -(bounds.width() / 2 - 2), -(bounds.height() / 2 - 2)));
    roundPanelCorners(panel);
    kit::view::setAutoresizingMask(panel, kit::view::FlexibleLeftMargin | kit::view::FlexibleRightMargin |
                                              kit::view::FlexibleHeight);

    // The panel is added after the overlay's outside button and so lies above it; otherwise taps
    // on the panel would close it.
    kit::view::addSubview(window, overlay);
    kit::view::addSubview(overlay, panel);

    // The notices go around the add: will move, add, did move. The overlay's dismiss() undoes this
    // in the same pattern with a null parent.
    destination->willMoveToParentViewController(source.get());
    source->addChildViewController(destination);
    destination->didMoveToParentViewController(source.get());

    // Set outside the animation, so that the fade has 0 to start from.
    kit::view::setAlpha(overlay, 0);
    // The animation blocks hold guarded pointers, so a block that runs after its widget was
    // deleted does nothing.
    QPointer<PopoverSegueBackgroundView> overlayGuard = overlay;
    kit::animate(PopoverSegueDuration, [overlayGuard] {
        if (overlayGuard)
            kit::view::setAlpha(overlayGuard, 1);
    });

    // A panel larger than the window is cut to keep clear of its edges; one that fits is left as
    // it asked (a 300-point panel in a 320-point window keeps its width).
    QSize size = destination->preferredContentSize();
    // The test is against the full window, but the cut leaves a margin: in a window 480 high, a
    // height of 500 becomes 400 while 470 stays 470.
    if (size.height() > window->height())
        size.setHeight(window->height() - 80);
    if (size.width() > window->width())
        size.setWidth(window->width() - 60);
    // An unset QSize is -1 by -1, and a window 60 high would cut a taller panel to -20; both are
    // raised to 0.
    size = size.expandedTo(QSize(0, 0));

    // The small frame and the grown one share this centre, so the panel spreads evenly: in a 320
    // by 480 window it is (160, 240), and a 300 by 400 panel ends with its left at 10 and its top
    // at 40.
    const QPoint centre(bounds.width() / 2, bounds.height() / 2);
    kit::view::setCenter(panel, centre);
    QPointer<QWidget> panelGuard = panel;
    // The grown size, centred again: one frame, so the group animates it in one change.
    const QRect grown(QPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2), size);
    kit::animate(PopoverSegueDuration, [panelGuard, grown] {
        if (panelGuard)
            kit::view::setFrame(panelGuard, grown);
    });
}

// --- PopOverCustomSegue ---

decltype(kit::SegueSpec::segueClass) PopOverCustomSegue::segueClass()
{
    return [](const QString &identifier, const kit::Ref<kit::ViewController> &source,
              const kit::Ref<kit::ViewController> &destination) -> kit::Ref<kit::StoryboardSegue> {
        return std::make_shared<PopOverCustomSegue>(identifier, source, destination);
    };
}

void PopOverCustomSegue::perform()
{
    kit::Ref<kit::ViewController> destination = destinationRef();
    kit::Ref<kit::ViewController> source = sourceRef();
    if (!destination || !source)
        return;
    // The style is set first, because the block below asks the destination for the popover
    // controller that goes with it.
    destination->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    // The block captures both controllers as strong references, so they stay alive until it has
    // run even if the segue is gone.
    kit::animate(2.0, [destination, source] {
        kit::PopoverPresentationController *popover = destination->popoverPresentationController();
        if (!popover)
            return;
        popover->setSourceView(source->view());
        // The anchor is a single point-sized rect at the source view's origin, and the arrow may
        // point at it from any side.
        popover->setSourceRect(QRect(0, 0, 1, 1));
        popover->setPermittedArrowDirections(kit::PopoverArrowDirectionAny);
        source->present(destination, true);
    });
}
