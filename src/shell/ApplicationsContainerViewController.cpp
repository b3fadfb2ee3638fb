#include "shell/ApplicationsContainerViewController.h"

#include "platform/kit/Font.h"
#include "shell/SideInteractivePresentationAnimationController.h"
#include "shell/SidePresentationAnimationController.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/BlurView.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

using platform::store::Ref;

namespace {

constexpr int PanelStripWidth = 310;

// The panel's view fills the container; the visible strip is its left part.
class ApplicationsPanelView : public QWidget
{
public:
    explicit ApplicationsPanelView(ApplicationsContainerViewController &panel) : m_panel(panel)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    QPointer<QWidget> strip;
    QPointer<QWidget> overlay;
    QPointer<QWidget> outside;
    QPointer<QWidget> glyph, name, description, close;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int stripWidth = std::min(PanelStripWidth, width());
        if (strip)
            strip->setGeometry(0, 0, stripWidth, height());
        if (outside)
            outside->setGeometry(stripWidth, 0, std::max(0, width() - stripWidth), height());
        if (overlay)
            overlay->setGeometry(0, 0, stripWidth, height());
        const int inner = std::max(0, stripWidth - 40);
        if (glyph)
            glyph->setGeometry(20, 90, inner, 60);
        if (name)
            name->setGeometry(20, 160, inner, 30);
        if (description)
            description->setGeometry(20, 200, inner, 160);
        if (close)
            close->setGeometry(stripWidth - 52, 24, 40, 40);
    }
    // Escape closes the panel as a tap beside it does.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
            m_panel.done();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    ApplicationsContainerViewController &m_panel;
};

void buildApplicationsPanel(kit::ViewController &controller)
{
    auto &panel = static_cast<ApplicationsContainerViewController &>(controller);
    auto *root = new ApplicationsPanelView(panel);
    auto *outside = new QPushButton(root);
    outside->setFlat(true);
    outside->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    kit::view::setAccessibilityIdentifier(outside, QStringLiteral("appsPanelOutside"));
    auto *strip = new QWidget(root);
    kit::view::setAccessibilityIdentifier(strip, QStringLiteral("appsContainer"));
    auto *overlay = new kit::BlurView(kit::BlurView::Style::Dark, root);
    kit::view::setAccessibilityIdentifier(overlay, QStringLiteral("descBlurView"));
    auto *glyph = new kit::Label(QString(), overlay->contentView());
    glyph->setTextAlignment(Qt::AlignCenter);
    glyph->setTextColor(Qt::white);
    auto *name = new kit::Label(QString(), overlay->contentView());
    name->setTextAlignment(Qt::AlignCenter);
    name->setTextColor(Qt::white);
    QFont nameFont = name->font();
    kit::setFontSize(nameFont, 18);
    nameFont.setBold(true);
    name->setFont(nameFont);
    auto *description = new kit::Label(QString(), overlay->contentView());
    description->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description->setNumberOfLines(0);
    description->setTextColor(QColor(230, 230, 230));
    auto *close = new QPushButton(overlay->contentView());
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("background: transparent; border: none; color: white;"));
    close->setText(SkinManager::defaultManager().fonts().ZLSymbols().closeX());
    if (const std::optional<QFont> font = SkinFonts::fontWithName(ZLSymbolsFont::kFontName, 22))
        close->setFont(*font);
    kit::view::setAccessibilityIdentifier(close, QStringLiteral("closeDescButton"));
    root->strip = strip;
    root->outside = outside;
    root->overlay = overlay;
    root->glyph = glyph;
    root->name = name;
    root->description = description;
    root->close = close;
    // The overlay starts closed and empty.
    overlay->hide();
    panel.setView(root);
    panel.setDescBlurView(overlay);
    panel.setDescGlyphLabel(glyph);
    panel.setDescAppNameLabel(name);
    panel.setDescLabel(description);
    const std::weak_ptr<kit::ViewController> weak = panel.weak_from_this();
    QObject::connect(outside, &QPushButton::clicked, outside, [weak] {
        if (const auto self = std::static_pointer_cast<ApplicationsContainerViewController>(weak.lock()))
            self->done();
    });
    QObject::connect(close, &QPushButton::clicked, close, [weak] {
        if (const auto self = std::static_pointer_cast<ApplicationsContainerViewController>(weak.lock()))
            self->closeDescView();
    });
}

} // namespace

ApplicationsContainerViewController::ApplicationsContainerViewController() = default;
ApplicationsContainerViewController::~ApplicationsContainerViewController() = default;

void ApplicationsContainerViewController::registerInterfaceFile()
{
    if (kit::Storyboard::hasScene(StoryboardName, Identifier))
        return;
    kit::SceneSpec menu;
    menu.identifier = QStringLiteral("AppsMenuViewController");
    menu.create = [] { return std::make_shared<AppsMenuViewController>(); };
    kit::Storyboard::registerScene(StoryboardName, std::move(menu));
    // The menu heads itself; the embedded navigation shows no bar of its own.
    kit::Storyboard::registerNavigationScene(StoryboardName, QStringLiteral("AppsMenuNavigation"),
                                             QStringLiteral("AppsMenuViewController"), [] {
                                                 auto navigation = std::make_shared<kit::NavigationController>();
                                                 navigation->setNavigationBarHidden(true);
                                                 return navigation;
                                             });
    kit::SceneSpec panel;
    panel.identifier = Identifier;
    panel.create = [] { return std::make_shared<ApplicationsContainerViewController>(); };
    panel.buildView = buildApplicationsPanel;
    kit::SegueSpec embed;
    embed.identifier = EmbedSegue;
    embed.destination = QStringLiteral("AppsMenuNavigation");
    embed.kind = kit::SegueKind::Embed;
    embed.containerView = QStringLiteral("appsContainer");
    panel.segues.push_back(embed);
    kit::Storyboard::registerScene(StoryboardName, std::move(panel));
}

kit::PanGestureRecognizer &ApplicationsContainerViewController::panGesture()
{
    if (!m_panGesture) {
        const std::weak_ptr<kit::ViewController> weak = weak_from_this();
        m_panGesture = std::make_shared<kit::PanGestureRecognizer>([weak](kit::GestureRecognizer &recognizer) {
            if (const auto self = std::static_pointer_cast<ApplicationsContainerViewController>(weak.lock()))
                self->handlePan(recognizer);
        });
    }
    return *m_panGesture;
}

void ApplicationsContainerViewController::viewDidLoad()
{
    ZLAlertBaseViewController::viewDidLoad();
    kit::view::setBackgroundColor(view(), Qt::transparent);
    panGesture();
    kit::addGestureRecognizer(view(), m_panGesture);
}

void ApplicationsContainerViewController::viewDidAppear(bool animated)
{
    ZLAlertBaseViewController::viewDidAppear(animated);
    // Escape reaches the panel's view.
    if (QWidget *root = viewIfLoaded())
        root->setFocus(Qt::OtherFocusReason);
}

void ApplicationsContainerViewController::prepareForSegue(kit::StoryboardSegue &segue, const QVariant &)
{
    if (segue.identifier() != EmbedSegue)
        return;
    auto *navigation = dynamic_cast<kit::NavigationController *>(segue.destination());
    if (!navigation || navigation->viewControllers().empty())
        return;
    auto menu = std::dynamic_pointer_cast<AppsMenuViewController>(navigation->viewControllers().front());
    if (!menu)
        return;
    const std::shared_ptr<AppsMenuViewControllerDelegate> host = delegate();
    menu->setDelegate(host);
    menu->setMainDelegate(std::dynamic_pointer_cast<ZLMainDelegate>(host));
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    menu->setDescDelegate(std::shared_ptr<AppsMenuDescDelegate>(self, static_cast<AppsMenuDescDelegate *>(this)));
}

AppsMenuViewController *ApplicationsContainerViewController::appsMenu() const
{
    for (const kit::Ref<kit::ViewController> &child : childViewControllers())
        if (auto *navigation = dynamic_cast<kit::NavigationController *>(child.get()))
            if (!navigation->viewControllers().empty())
                return dynamic_cast<AppsMenuViewController *>(navigation->viewControllers().front().get());
    return nullptr;
}

void ApplicationsContainerViewController::done()
{
    dismiss(true);
}

void ApplicationsContainerViewController::appMenu(AppsMenuViewController *, const Ref<ZLApplication> &application)
{
    if (!application)
        return;
    const Ref<ZLAppIcon> icon = application->appIcon();
    if (m_descGlyphLabel) {
        // A family the font database does not know leaves the label's own font.
        if (icon && SkinFonts::isInstalledFamily(icon->fontName())) {
            QFont font(icon->fontName());
            kit::setFontSize(font, 42);
            m_descGlyphLabel->setFont(font);
        }
        m_descGlyphLabel->setText(icon ? ZLFormats::unicodeForValue(icon->value()) : QString());
    }
    if (m_descAppNameLabel)
        m_descAppNameLabel->setText(application->name());
    if (m_descLabel)
        m_descLabel->setText(application->appDescription());
    openDescView();
}

bool ApplicationsContainerViewController::isDescViewOpen() const
{
    return m_descBlurView && !m_descBlurView->isHidden();
}

void ApplicationsContainerViewController::openDescView()
{
    panGesture().setEnabled(false);
    openDescViewiOS9();
}

void ApplicationsContainerViewController::closeDescView()
{
    panGesture().setEnabled(true);
    closeDescViewiOS9();
}

// The blur effect is the overlay's opacity: the kit's blur has no effect of its own to animate.
void ApplicationsContainerViewController::openDescViewiOS9()
{
    fadeInDescView(kit::AnimationOptionCurveEaseInOut);
}

void ApplicationsContainerViewController::openDescViewiOS8()
{
    fadeInDescView(kit::AnimationOptionCurveEaseIn);
}

void ApplicationsContainerViewController::closeDescViewiOS9()
{
    fadeOutDescView(kit::AnimationOptionCurveEaseInOut);
}

void ApplicationsContainerViewController::closeDescViewiOS8()
{
    fadeOutDescView(kit::AnimationOptionCurveEaseIn);
}

void ApplicationsContainerViewController::setDescViewAlpha(double alpha)
{
    kit::view::setAlpha(m_descBlurView, alpha);
    kit::view::setAlpha(m_descGlyphLabel, alpha);
    kit::view::setAlpha(m_descAppNameLabel, alpha);
    kit::view::setAlpha(m_descLabel, alpha);
}

void ApplicationsContainerViewController::fadeInDescView(kit::AnimationOptions curve)
{
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    setDescViewAlpha(0);
    m_descBlurView->show();
    m_descBlurView->raise();
    kit::animate(DescriptionFadeDuration, 0, curve, [self, this] { setDescViewAlpha(1); });
}

void ApplicationsContainerViewController::fadeOutDescView(kit::AnimationOptions curve)
{
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    const std::weak_ptr<kit::ViewController> weak = self;
    kit::animate(DescriptionFadeDuration, 0, curve, [self, this] { setDescViewAlpha(0); }, [weak](bool) {
        const auto panel = std::static_pointer_cast<ApplicationsContainerViewController>(weak.lock());
        if (!panel)
            return;
        panel->m_descBlurView->hide();
        panel->m_descLabel->setText(QString(""));
        panel->m_descAppNameLabel->setText(QString(""));
        panel->m_descGlyphLabel->setText(QString(""));
    });
}

double ApplicationsContainerViewController::dismissalProgress(double translationX)
{
    return std::clamp(-translationX / PanTravel, 0.0, 1.0);
}

SideInteractivePresentationAnimationController *ApplicationsContainerViewController::sideController() const
{
    return dynamic_cast<SideInteractivePresentationAnimationController *>(interactiveTransitionController().get());
}

void ApplicationsContainerViewController::handlePan(kit::GestureRecognizer &recognizer)
{
    auto *pan = dynamic_cast<kit::PanGestureRecognizer *>(&recognizer);
    QWidget *reference = recognizer.view();
    if (!pan || !reference)
        return;
    handlePanState(recognizer.state(), pan->translationInView(reference).x(), pan->velocityInView(reference).x());
}

void ApplicationsContainerViewController::handlePanState(kit::GestureRecognizer::State state, double translationX,
                                                        double velocityX)
{
    const double progress = dismissalProgress(translationX);
    kit::PercentDrivenInteractiveTransition *controller = interactiveTransitionController().get();
    switch (state) {
    case kit::GestureRecognizer::State::Began:
        // A pan that starts rightwards is not a slide-out, whatever it does later.
        if (velocityX > 0)
            return;
        setInteractiveTransitionController(std::make_shared<SideInteractivePresentationAnimationController>());
        dismiss(true);
        break;
    case kit::GestureRecognizer::State::Changed:
        if (controller)
            controller->updateInteractiveTransition(progress);
        break;
    case kit::GestureRecognizer::State::Ended:
    case kit::GestureRecognizer::State::Cancelled:
        if (!controller)
            return;
        if (velocityX < 0)
            controller->finishInteractiveTransition();
        else if (velocityX > SideInteractivePresentationAnimationController::CancelVelocity)
            controller->cancelInteractiveTransition();
        else if (progress >= 0.5)
            controller->finishInteractiveTransition();
        else
            controller->cancelInteractiveTransition();
        break;
    default:
        break;
    }
}

kit::Ref<kit::AnimatedTransitioning> ApplicationsContainerViewController::makeAnimator(bool presenting)
{
    auto animator = std::make_shared<SidePresentationAnimationController>(presenting, SideDirection::left, SlideDistance,
                                                                          SlideDistance);
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    animator->setDelegate(std::shared_ptr<SidePresentationAnimationControllerDelegate>(
        self, static_cast<SidePresentationAnimationControllerDelegate *>(this)));
    return animator;
}

kit::Ref<kit::AnimatedTransitioning> ApplicationsContainerViewController::animatorForPresent()
{
    return makeAnimator(true);
}

kit::Ref<kit::AnimatedTransitioning> ApplicationsContainerViewController::animatorForDismiss()
{
    return makeAnimator(false);
}

kit::Ref<kit::InteractiveTransitioning> ApplicationsContainerViewController::interactionControllerForPresentation(
    kit::AnimatedTransitioning *)
{
    return interactiveTransitionController();
}

kit::Ref<kit::InteractiveTransitioning> ApplicationsContainerViewController::interactionControllerForDismissal(
    kit::AnimatedTransitioning *)
{
    return interactiveTransitionController();
}

std::shared_ptr<SideInteractivePresentationAnimationController> ApplicationsContainerViewController::presentationInteractionController()
{
    return std::make_shared<SideInteractivePresentationAnimationController>();
}
