#include "settings/SettingsContainerViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLReport.h"

#include "settings/SettingsTableViewController.h"

#include "shell/SideInteractivePresentationAnimationController.h"
#include "shell/SidePresentationAnimationController.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace {

// The panel's view fills the container; the strip at its right holds the menu, and a tap on the
// rest closes the panel.
class SettingsPanelView : public QWidget
{
public:
    explicit SettingsPanelView(SettingsContainerViewController &panel) : m_panel(panel)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    QPointer<QWidget> strip;
    QPointer<QWidget> outside;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int stripWidth = std::min(int(m_panel.travelWidth()), width());
        if (strip)
            strip->setGeometry(width() - stripWidth, 0, stripWidth, height());
        if (outside)
            outside->setGeometry(0, 0, std::max(0, width() - stripWidth), height());
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
            m_panel.done();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    SettingsContainerViewController &m_panel;
};

void buildSettingsPanel(kit::ViewController &controller)
{
    auto &panel = static_cast<SettingsContainerViewController &>(controller);
    auto *root = new SettingsPanelView(panel);
    auto *outside = new QPushButton(root);
    outside->setFlat(true);
    outside->setFocusPolicy(Qt::NoFocus);
    outside->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    kit::view::setAccessibilityIdentifier(outside, QStringLiteral("settingsPanelOutside"));
    auto *strip = new QWidget(root);
    kit::view::setAccessibilityIdentifier(strip, QStringLiteral("settingsContainer"));
    root->strip = strip;
    root->outside = outside;
    panel.setView(root);
    const std::weak_ptr<kit::ViewController> weak = panel.weak_from_this();
    QObject::connect(outside, &QPushButton::clicked, outside, [weak] {
        if (const auto self = std::static_pointer_cast<SettingsContainerViewController>(weak.lock()))
            self->done();
    });
}

} // namespace

SettingsContainerViewController::SettingsContainerViewController() = default;
SettingsContainerViewController::~SettingsContainerViewController() = default;

void SettingsContainerViewController::registerInterfaceFile()
{
    if (kit::Storyboard::hasScene(StoryboardName, Identifier))
        return;
    SettingsTableViewController::registerInterfaceFile();
    kit::Storyboard::registerNavigationScene(StoryboardName, QStringLiteral("SettingsMenuNavigation"),
                                             SettingsTableViewController::Identifier,
                                             [] { return std::make_shared<kit::NavigationController>(); });
    kit::SceneSpec panel;
    panel.identifier = Identifier;
    panel.create = [] { return std::make_shared<SettingsContainerViewController>(); };
    panel.buildView = buildSettingsPanel;
    kit::SegueSpec embed;
    embed.identifier = EmbedSegue;
    embed.destination = QStringLiteral("SettingsMenuNavigation");
    embed.kind = kit::SegueKind::Embed;
    embed.containerView = QStringLiteral("settingsContainer");
    panel.segues.push_back(embed);
    kit::Storyboard::registerScene(StoryboardName, std::move(panel));
}

kit::PanGestureRecognizer &SettingsContainerViewController::panGesture()
{
    if (!m_panGesture) {
        const std::weak_ptr<kit::ViewController> weak = weak_from_this();
        m_panGesture = std::make_shared<kit::PanGestureRecognizer>([weak](kit::GestureRecognizer &recognizer) {
            if (const auto self = std::static_pointer_cast<SettingsContainerViewController>(weak.lock()))
                self->handlePan(recognizer);
        });
    }
    return *m_panGesture;
}

void SettingsContainerViewController::viewDidLoad()
{
    ZLAlertBaseViewController::viewDidLoad();
    kit::view::setBackgroundColor(view(), Qt::transparent);
    panGesture();
    kit::addGestureRecognizer(view(), m_panGesture);
}

void SettingsContainerViewController::viewDidAppear(bool animated)
{
    ZLAlertBaseViewController::viewDidAppear(animated);
    // Escape reaches the panel's view.
    if (QWidget *root = viewIfLoaded())
        root->setFocus(Qt::OtherFocusReason);
}

void SettingsContainerViewController::prepareForSegue(kit::StoryboardSegue &segue, const QVariant &)
{
    if (segue.identifier() != EmbedSegue)
        return;
    auto *navigation = dynamic_cast<kit::NavigationController *>(segue.destination());
    if (!navigation || navigation->viewControllers().empty())
        return;
    auto *menu = dynamic_cast<SettingsTableViewController *>(navigation->viewControllers().front().get());
    if (!menu)
        return;
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    menu->setDelegate(std::shared_ptr<SettingsInternalDelegate>(self, static_cast<SettingsInternalDelegate *>(this)));
}

SettingsTableViewController *SettingsContainerViewController::settingsMenu() const
{
    for (const kit::Ref<kit::ViewController> &child : childViewControllers())
        if (auto *navigation = dynamic_cast<kit::NavigationController *>(child.get()))
            if (!navigation->viewControllers().empty())
                return dynamic_cast<SettingsTableViewController *>(navigation->viewControllers().front().get());
    return nullptr;
}

void SettingsContainerViewController::done()
{
    dismiss(true);
}

void SettingsContainerViewController::settingsViewControllerDidSelectAction(SettingsTableViewController *, SettingsAction action)
{
    if (const std::shared_ptr<SettingsDelegate> target = delegate())
        target->settingsContainerViewControllerDidSelectAction(this, int(action));
}

double SettingsContainerViewController::travelWidth() const
{
    if (traitCollection().horizontalSizeClass == kit::SizeClass::Regular)
        return RegularTravel;
    QWidget *root = viewIfLoaded();
    return root ? root->width() : 0;
}

double SettingsContainerViewController::dismissalProgress(double translationX) const
{
    const double travel = travelWidth();
    if (travel <= 0)
        return 0;
    return std::clamp(translationX / travel, 0.0, 1.0);
}

void SettingsContainerViewController::handlePan(kit::GestureRecognizer &recognizer)
{
    auto *pan = dynamic_cast<kit::PanGestureRecognizer *>(&recognizer);
    QWidget *reference = recognizer.view();
    if (!pan || !reference)
        return;
    handlePanState(recognizer.state(), pan->translationInView(reference).x(), pan->velocityInView(reference).x());
}

void SettingsContainerViewController::handlePanState(kit::GestureRecognizer::State state, double translationX, double velocityX)
{
    kit::PercentDrivenInteractiveTransition *controller = interactiveTransitionController().get();
    switch (state) {
    case kit::GestureRecognizer::State::Began:
        // A drag that starts leftwards is not a slide-out, whatever it does later.
        if (velocityX < 0)
            return;
        setInteractiveTransitionController(std::make_shared<SideInteractivePresentationAnimationController>());
        dismiss(true);
        break;
    case kit::GestureRecognizer::State::Changed:
        if (controller)
            controller->updateInteractiveTransition(dismissalProgress(translationX));
        break;
    case kit::GestureRecognizer::State::Ended:
    case kit::GestureRecognizer::State::Cancelled: {
        const double progress = dismissalProgress(translationX);
        if (!controller)
            return;
        if (velocityX > 0)
            controller->finishInteractiveTransition();
        else if (velocityX < CancelVelocity)
            controller->cancelInteractiveTransition();
        else if (progress >= 0.5)
            controller->finishInteractiveTransition();
        else
            controller->cancelInteractiveTransition();
        break;
    }
    default:
        break;
    }
}

kit::Ref<kit::AnimatedTransitioning> SettingsContainerViewController::makeAnimator(bool presenting)
{
    auto animator = std::make_shared<SidePresentationAnimationController>(presenting, SideDirection::right, RegularTravel,
                                                                          std::nullopt);
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    animator->setDelegate(std::shared_ptr<SidePresentationAnimationControllerDelegate>(
        self, static_cast<SidePresentationAnimationControllerDelegate *>(this)));
    return animator;
}

kit::Ref<kit::AnimatedTransitioning> SettingsContainerViewController::animatorForPresent()
{
    return makeAnimator(true);
}

kit::Ref<kit::AnimatedTransitioning> SettingsContainerViewController::animatorForDismiss()
{
    return makeAnimator(false);
}

kit::Ref<kit::InteractiveTransitioning> SettingsContainerViewController::interactionControllerForPresentation(
    kit::AnimatedTransitioning *)
{
    return interactiveTransitionController();
}

kit::Ref<kit::InteractiveTransitioning> SettingsContainerViewController::interactionControllerForDismissal(
    kit::AnimatedTransitioning *)
{
    return interactiveTransitionController();
}

std::shared_ptr<SideInteractivePresentationAnimationController> SettingsContainerViewController::presentationInteractionController()
{
    return std::make_shared<SideInteractivePresentationAnimationController>();
}
