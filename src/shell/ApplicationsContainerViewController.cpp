/*
 * Builds the applications side panel: a left strip that embeds a navigation scene with the menu,
 * and a dark blurred overlay that covers the strip to describe one application.
 * registerInterfaceFile puts the scenes into the storyboard, and when the embed segue runs,
 * prepareForSegue gives the menu its delegates, the panel itself among them. appMenu then receives
 * an application, fills the overlay's labels and fades it in; the close button fades it out again.
 * The panel's pan gesture is off while the overlay is open, so an opening has to be followed by
 * closeDescView to bring it back.
 */
#include "shell/ApplicationsContainerViewController.h"

#include "platform/kit/Font.h"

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

#include <QPointer>
#include <QPushButton>

#include <algorithm>

using platform::store::Ref;

namespace {

void buildApplicationsPanel(kit::ViewController &controller)
{
    // The cast is unchecked. It holds because this builder is registered on the scene whose create
    // function makes an ApplicationsContainerViewController.
    auto &panel = static_cast<ApplicationsContainerViewController &>(controller);
    // What lies over the strip is placed with it, below.
    struct OverStrip
    {
        QPointer<QWidget> overlay, glyph, name, description, close;
    };
    // Shared with the layout callback, which is handed to loadPanelView before these widgets
    // exist; the struct is filled further down. The guarded pointers are null until then, and
    // again once a widget is destroyed, so the callback skips what is not there.
    auto over = std::make_shared<OverStrip>();
    SidePanelViewController::loadPanelView(panel, QStringLiteral("appsContainer"), QStringLiteral("appsPanelOutside"),
                                           [over](const QRect &strip) {
                                               if (over->overlay)
                                                   over->overlay->setGeometry(strip);
                                               // The labels keep 20 at each side: a strip 320 wide
                                               // gives them 280, and the close button starts at 268
                                               // and ends at 308, 12 short of the edge. A strip
                                               // narrower than 40 gives a width of 0 instead of a
                                               // negative one.
                                               const int inner = std::max(0, strip.width() - 40);
                                               if (over->glyph)
                                                   over->glyph->setGeometry(20, 90, inner, 60);
                                               if (over->name)
                                                   over->name->setGeometry(20, 160, inner, 30);
                                               if (over->description)
                                                   over->description->setGeometry(20, 200, inner, 160);
                                               if (over->close)
                                                   over->close->setGeometry(strip.width() - 52, 24, 40, 40);
                                           });
    QWidget *root = panel.view();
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
    // Without the symbol font the button keeps the font it has, with the same text.
    if (const std::optional<QFont> font = SkinFonts::fontWithName(ZLSymbolsFont::kFontName, 22))
        close->setFont(*font);
    kit::view::setAccessibilityIdentifier(close, QStringLiteral("closeDescButton"));
    *over = {overlay, glyph, name, description, close};
    // The overlay starts closed and empty.
    overlay->hide();
    // appMenu and the fades work on these four widgets through the panel. The close button is
    // needed only by the layout callback and the connection below.
    panel.setDescBlurView(overlay);
    panel.setDescGlyphLabel(glyph);
    panel.setDescAppNameLabel(name);
    panel.setDescLabel(description);
    // The button sits in the panel's own view, so a strong reference in its connection would let
    // the panel keep itself alive. With the weak one, a click that finds the panel gone does
    // nothing.
    const std::weak_ptr<kit::ViewController> weak = panel.weak_from_this();
    QObject::connect(close, &QPushButton::clicked, close, [weak] {
        if (const auto self = std::static_pointer_cast<ApplicationsContainerViewController>(weak.lock()))
            self->closeDescView();
    });
}

} // namespace

ApplicationsContainerViewController::ApplicationsContainerViewController()
    : SidePanelViewController(SideDirection::left, SlideDistance, SlideDistance)
{
}

ApplicationsContainerViewController::~ApplicationsContainerViewController() = default;

void ApplicationsContainerViewController::registerInterfaceFile()
{
    // The panel's scene is registered last, so finding it means the menu and its navigation are
    // registered too, and a repeated call changes nothing.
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
    // The segue finds both its ends by text: the destination must match the navigation scene
    // registered above, and the container the name buildApplicationsPanel passes to loadPanelView.
    kit::SegueSpec embed;
    embed.identifier = EmbedSegue;
    embed.destination = QStringLiteral("AppsMenuNavigation");
    embed.kind = kit::SegueKind::Embed;
    embed.containerView = QStringLiteral("appsContainer");
    panel.segues.push_back(embed);
    kit::Storyboard::registerScene(StoryboardName, std::move(panel));
}

void ApplicationsContainerViewController::prepareForSegue(kit::StoryboardSegue &segue, const QVariant &)
{
    if (segue.identifier() != EmbedSegue)
        return;
    // The segue leads to the navigation controller, not to the menu, which is the first controller
    // on its stack.
    auto *navigation = dynamic_cast<kit::NavigationController *>(segue.destination());
    if (!navigation || navigation->viewControllers().empty())
        return;
    auto menu = std::dynamic_pointer_cast<AppsMenuViewController>(navigation->viewControllers().front());
    if (!menu)
        return;
    // One host object serves two roles. When it is not a ZLMainDelegate as well, the cast gives
    // the menu an empty main delegate.
    const std::shared_ptr<AppsMenuViewControllerDelegate> host = delegate();
    menu->setDelegate(host);
    menu->setMainDelegate(std::dynamic_pointer_cast<ZLMainDelegate>(host));
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    // This pointer addresses the panel's AppsMenuDescDelegate part but shares the panel's existing
    // reference count. Building one from the bare `this` would create a second owner that deletes
    // the panel on its own.
    menu->setDescDelegate(std::shared_ptr<AppsMenuDescDelegate>(self, static_cast<AppsMenuDescDelegate *>(this)));
}

AppsMenuViewController *ApplicationsContainerViewController::appsMenu() const
{
    // Null when stripMenu() gives nothing or a controller of another type.
    return dynamic_cast<AppsMenuViewController *>(stripMenu());
}

void ApplicationsContainerViewController::appMenu(AppsMenuViewController *, const Ref<ZLApplication> &application)
{
    // Without an application the overlay stays as it is, open or closed.
    if (!application)
        return;
    const Ref<ZLAppIcon> icon = application->appIcon();
    if (m_descGlyphLabel) {
        // A family the font database does not know gives the label the platform's body font,
        // not the icon font of the application shown before.
        if (icon && SkinFonts::isInstalledFamily(icon->fontName())) {
            QFont font(icon->fontName());
            kit::setFontSize(font, 42);
            m_descGlyphLabel->setFont(font);
        } else {
            m_descGlyphLabel->setFont(kit::bodyFont());
        }
        // Set without an icon too, so the glyph of the application shown before does not stay
        // beside the new name.
        m_descGlyphLabel->setText(icon ? ZLFormats::unicodeForValue(icon->value()) : QString());
    }
    if (m_descAppNameLabel)
        m_descAppNameLabel->setText(application->name());
    if (m_descLabel)
        m_descLabel->setText(application->appDescription());
    // Comes last, so the fade starts with the new texts in place.
    openDescView();
}

bool ApplicationsContainerViewController::isDescViewOpen() const
{
    // isHidden() reads the overlay's own flag, so the answer does not depend on whether the panel
    // around it is on screen. During a fade-out the overlay still counts as open, because it is
    // hidden only when that fade completes.
    return m_descBlurView && !m_descBlurView->isHidden();
}

void ApplicationsContainerViewController::openDescView()
{
    panGesture().setEnabled(false);
    openDescViewiOS9();
}

void ApplicationsContainerViewController::closeDescView()
{
    // The gesture works again as soon as closing starts, not when the fade has ended.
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
    // Held by the animation block, so `this` stays valid for as long as the kit keeps the block.
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    // The opacity drops to 0 before show(); the other way round, the overlay could appear at its
    // earlier opacity before the fade begins.
    setDescViewAlpha(0);
    m_descBlurView->show();
    // Brings the overlay above its siblings in the root view, so the strip's menu does not cover
    // it.
    m_descBlurView->raise();
    kit::animate(DescriptionFadeDuration, 0, curve, [self, this] { setDescViewAlpha(1); });
}

void ApplicationsContainerViewController::fadeOutDescView(kit::AnimationOptions curve)
{
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    // The completion holds the panel weakly and checks it first, so it does nothing if the panel
    // has gone by then.
    const std::weak_ptr<kit::ViewController> weak = self;
    kit::animate(DescriptionFadeDuration, 0, curve, [self, this] { setDescViewAlpha(0); }, [weak](bool) {
        const auto panel = std::static_pointer_cast<ApplicationsContainerViewController>(weak.lock());
        if (!panel)
            return;
        // The labels are reset only here, after the fade, so they keep their texts while the
        // overlay is still visible.
        panel->m_descBlurView->hide();
        panel->m_descLabel->setText(QString(""));
        panel->m_descAppNameLabel->setText(QString(""));
        panel->m_descGlyphLabel->setText(QString(""));
    });
}
