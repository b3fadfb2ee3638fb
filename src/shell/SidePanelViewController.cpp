/*
 * Builds the view of a side panel, closes it by tap, Escape or drag, and supplies the objects that
 * animate it. loadPanelView creates a root widget that places the strip and the catcher on every
 * resize, and viewDidLoad attaches the pan to that root. A drag runs through handlePan into
 * handlePanState, which installs an interactive controller, starts the dismissal and then steers
 * it by dismissalProgress and the release velocity. Taps and Escape meet in done. The callbacks
 * hold the panel weakly, so the panel has to be owned by a shared_ptr before its view or pan is
 * made.
 */
#include "shell/SidePanelViewController.h"

#include "shell/SideInteractivePresentationAnimationController.h"
#include "shell/SidePresentationAnimationController.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/View.h"

#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace {

// The panel's view fills the container: the strip at the panel's side, the catcher beside it.
class SidePanelView : public QWidget
{
public:
    // The view keeps a plain reference to the panel and reads it on resize, so the panel must
    // outlive it.
    explicit SidePanelView(SidePanelViewController &panel) : m_panel(panel)
    {
        // Keys go to the panel, not to the screen it covers.
        setFocusPolicy(Qt::StrongFocus);
    }
    QPointer<QWidget> strip;
    QPointer<QWidget> outside;
    std::function<void(const QRect &)> layoutOverStrip;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The strip never gets wider than the view. With a travel of 310 in a view 400 wide, the
        // strip takes 310 and the catcher 90: a left panel has them at x 0 and 310, a right one at
        // x 90 and 0. In a view 200 wide the strip takes all 200 and the catcher gets width 0.
        const int stripWidth = std::min(int(m_panel.travelWidth()), width());
        const int rest = std::max(0, width() - stripWidth);
        const bool left = m_panel.side() == SideDirection::left;
        const QRect stripRect(left ? 0 : width() - stripWidth, 0, stripWidth, height());
        if (strip)
            strip->setGeometry(stripRect);
        if (outside)
            outside->setGeometry(left ? stripWidth : 0, 0, rest, height());
        // Called last, so what lies over the strip is placed against the strip's new rectangle.
        if (layoutOverStrip)
            layoutOverStrip(stripRect);
    }

private:
    SidePanelViewController &m_panel;
};

} // namespace

SidePanelViewController::SidePanelViewController(SideDirection side, std::optional<double> regularSlideDistance,
                                                 std::optional<double> compactSlideDistance)
    : m_side(side), m_regularSlideDistance(regularSlideDistance), m_compactSlideDistance(compactSlideDistance)
{
}

SidePanelViewController::~SidePanelViewController() = default;

// The root owns both children as their Qt parent. Strip, catcher and callback are stored in the
// root before setView, so a resize that follows the handover finds them all in place.
QWidget *SidePanelViewController::loadPanelView(SidePanelViewController &panel, const QString &stripName,
                                                const QString &outsideName,
                                                std::function<void(const QRect &strip)> layoutOverStrip)
{
    auto *root = new SidePanelView(panel);
    auto *outside = new QPushButton(root);
    outside->setFlat(true);
    // A click on the catcher must not take the keyboard focus that viewDidAppear gives to the
    // root.
    outside->setFocusPolicy(Qt::NoFocus);
    outside->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    kit::view::setAccessibilityIdentifier(outside, outsideName);
    auto *strip = new QWidget(root);
    kit::view::setAccessibilityIdentifier(strip, stripName);
    root->strip = strip;
    root->outside = outside;
    root->layoutOverStrip = std::move(layoutOverStrip);
    panel.setView(root);
    // A strong pointer here would make the panel's own view keep the panel alive. If the panel is
    // gone when the click comes, nothing happens.
    const std::weak_ptr<kit::ViewController> weak = panel.weak_from_this();
    QObject::connect(outside, &QPushButton::clicked, outside, [weak] {
        if (const auto self = std::static_pointer_cast<SidePanelViewController>(weak.lock()))
            self->done();
    });
    return strip;
}

// Built on first use rather than in the constructor, where weak_from_this would still be empty and
// the handler could never reach the panel. Later calls return the same recognizer.
kit::PanGestureRecognizer &SidePanelViewController::panGesture()
{
    if (!m_panGesture) {
        const std::weak_ptr<kit::ViewController> weak = weak_from_this();
        m_panGesture = std::make_shared<kit::PanGestureRecognizer>([weak](kit::GestureRecognizer &recognizer) {
            if (const auto self = std::static_pointer_cast<SidePanelViewController>(weak.lock()))
                self->handlePan(recognizer);
        });
    }
    return *m_panGesture;
}

// Takes the first child that is a navigation controller with a non-empty stack and answers the
// bottom of that stack, not the screen on top. The pointer is borrowed, and null when no child
// fits.
kit::ViewController *SidePanelViewController::stripMenu() const
{
    for (const kit::Ref<kit::ViewController> &child : childViewControllers())
        if (auto *navigation = dynamic_cast<kit::NavigationController *>(child.get()))
            if (!navigation->viewControllers().empty())
                return navigation->viewControllers().front().get();
    return nullptr;
}

void SidePanelViewController::viewDidLoad()
{
    ZLAlertBaseViewController::viewDidLoad();
    kit::view::setBackgroundColor(view(), Qt::transparent);
    // Called for its side effect: it fills m_panGesture, which the next line hands over.
    panGesture();
    kit::addGestureRecognizer(view(), m_panGesture);
}

void SidePanelViewController::viewDidAppear(bool animated)
{
    ZLAlertBaseViewController::viewDidAppear(animated);
    // Focus goes to the root once the panel is on screen, so key presses arrive here and not at
    // the screen beneath.
    if (QWidget *root = viewIfLoaded())
        root->setFocus(Qt::OtherFocusReason);
}

// The catcher is the panel's own, so the kit finds no outside to tap: Escape closes the panel
// as a tap on the catcher does.
bool SidePanelViewController::closeOnEscape()
{
    done();
    return true;
}

void SidePanelViewController::done()
{
    dismiss(true);
}

// Motion is signed towards the panel's side first, so one formula serves both sides. With a travel
// of 310, a drag of 155 towards the side gives 0.5, one of 400 is held at 1, and any drag the
// other way gives 0. A travel of zero or less answers 0 and avoids the division.
double SidePanelViewController::dismissalProgress(double translationX) const
{
    const double travel = travelWidth();
    if (travel <= 0)
        return 0;
    return std::clamp(towardsSide() * translationX / travel, 0.0, 1.0);
}

// Translation and velocity are both measured in the view the recognizer is attached to. A
// recognizer of another kind, or one without a view, is ignored.
void SidePanelViewController::handlePan(kit::GestureRecognizer &recognizer)
{
    auto *pan = dynamic_cast<kit::PanGestureRecognizer *>(&recognizer);
    QWidget *reference = recognizer.view();
    if (!pan || !reference)
        return;
    handlePanState(recognizer.state(), pan->translationInView(reference).x(), pan->velocityInView(reference).x());
}

void SidePanelViewController::handlePanState(kit::GestureRecognizer::State state, double translationX, double velocityX)
{
    // From here on a positive velocity means towards the panel's side, whichever side that is.
    const double velocity = towardsSide() * velocityX;
    // Read before the switch, so in Began this is not the controller created there. A drag refused
    // at Began installs none, which is why the later steps check for null.
    kit::PercentDrivenInteractiveTransition *controller = interactiveTransitionController().get();
    switch (state) {
    case kit::GestureRecognizer::State::Began:
        // A drag that starts away from the panel's side is not a slide-out, whatever it does later.
        if (velocity < 0)
            return;
        // The controller has to be in place before dismiss, because
        // interactionControllerForDismissal hands out whatever is set when it is asked. Each
        // accepted drag gets a new one.
        setInteractiveTransitionController(std::make_shared<SideInteractivePresentationAnimationController>());
        dismiss(true);
        break;
    case kit::GestureRecognizer::State::Changed:
        if (controller)
            controller->updateInteractiveTransition(dismissalProgress(translationX));
        break;
    case kit::GestureRecognizer::State::Ended:
    case kit::GestureRecognizer::State::Cancelled:
        if (!controller)
            return;
        // Direction outranks distance: any speed towards the side finishes, even at progress 0.1,
        // and more than 50 the other way cancels, even at 0.9. Between these, from -50 up to and
        // including 0, the panel closes if it is at least half way out. A cancelled gesture is
        // settled by the same tests.
        if (velocity > 0)
            controller->finishInteractiveTransition();
        else if (velocity < -CancelVelocity)
            controller->cancelInteractiveTransition();
        else if (dismissalProgress(translationX) >= 0.5)
            controller->finishInteractiveTransition();
        else
            controller->cancelInteractiveTransition();
        break;
    default:
        break;
    }
}

// The second shared_ptr shares ownership with the panel but points at its delegate base. The
// animator stores it weakly, so it doesn't keep the panel alive. shared_from_this throws if no
// shared_ptr owns the panel.
kit::Ref<kit::AnimatedTransitioning> SidePanelViewController::makeAnimator(bool presenting)
{
    auto animator = std::make_shared<SidePresentationAnimationController>(presenting, m_side, m_regularSlideDistance,
                                                                          m_compactSlideDistance);
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    animator->setDelegate(std::shared_ptr<SidePresentationAnimationControllerDelegate>(
        self, static_cast<SidePresentationAnimationControllerDelegate *>(this)));
    return animator;
}

kit::Ref<kit::AnimatedTransitioning> SidePanelViewController::animatorForPresent()
{
    return makeAnimator(true);
}

kit::Ref<kit::AnimatedTransitioning> SidePanelViewController::animatorForDismiss()
{
    return makeAnimator(false);
}

kit::Ref<kit::InteractiveTransitioning> SidePanelViewController::interactionControllerForPresentation(kit::AnimatedTransitioning *)
{
    return interactiveTransitionController();
}

kit::Ref<kit::InteractiveTransitioning> SidePanelViewController::interactionControllerForDismissal(kit::AnimatedTransitioning *)
{
    return interactiveTransitionController();
}

// Touches no panel: registering the edge and attaching the controller to a panel are left to the
// caller.
std::shared_ptr<SideInteractivePresentationAnimationController> SidePanelViewController::presentationInteractionController()
{
    return std::make_shared<SideInteractivePresentationAnimationController>();
}
