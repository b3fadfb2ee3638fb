/*
 * Registers the storyboard scenes for the settings panel and links the embedded menu to it. The
 * menu sits at the root of a navigation scene, which the panel scene embeds through a segue. While
 * that segue is prepared, the panel makes itself the menu's delegate, so a choice travels from the
 * menu to the panel and on to the panel's own delegate.
 */
#include "settings/SettingsContainerViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLReport.h"

#include "settings/SettingsTableViewController.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"

#include <QWidget>

namespace {

void buildSettingsPanel(kit::ViewController &controller)
{
    SidePanelViewController::loadPanelView(static_cast<SettingsContainerViewController &>(controller),
                                           QStringLiteral("settingsContainer"), QStringLiteral("settingsPanelOutside"));
}

} // namespace

SettingsContainerViewController::SettingsContainerViewController()
    : SidePanelViewController(SideDirection::right, RegularTravel, std::nullopt)
{
}

SettingsContainerViewController::~SettingsContainerViewController() = default;

void SettingsContainerViewController::registerInterfaceFile()
{
    // The panel scene is registered last in this method, so finding it means the scenes below are
    // already in place and a repeated call changes nothing.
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
    // This has to be the same container name that buildSettingsPanel passes to loadPanelView, or
    // the embed has no matching view to fill.
    embed.containerView = QStringLiteral("settingsContainer");
    panel.segues.push_back(embed);
    kit::Storyboard::registerScene(StoryboardName, std::move(panel));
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
    // The pointer given to the menu shares ownership with this controller but points at its
    // SettingsInternalDelegate base. Wrapping `this` in a fresh shared_ptr would create a second
    // owner and a double delete.
    const std::shared_ptr<kit::ViewController> self = shared_from_this();
    menu->setDelegate(std::shared_ptr<SettingsInternalDelegate>(self, static_cast<SettingsInternalDelegate *>(this)));
}

SettingsTableViewController *SettingsContainerViewController::settingsMenu() const
{
    return dynamic_cast<SettingsTableViewController *>(stripMenu());
}

void SettingsContainerViewController::settingsViewControllerDidSelectAction(SettingsTableViewController *, SettingsAction action)
{
    // The locked pointer keeps the delegate alive during the call; once the delegate is gone, the
    // choice is dropped.
    if (const std::shared_ptr<SettingsDelegate> target = delegate())
        target->settingsContainerViewControllerDidSelectAction(this, int(action));
}

double SettingsContainerViewController::travelWidth() const
{
    if (traitCollection().horizontalSizeClass == kit::SizeClass::Regular)
        return RegularTravel;
    // Before the view has loaded there is no width to measure, so the travel is 0.
    QWidget *root = viewIfLoaded();
    return root ? root->width() : 0;
}
