#include "actions/DetailActionsMenu.h"

#include "actions/ActionsRightMenuViewController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Storyboard.h"

#include <QVariant>

kit::Ref<ActionsRightMenuViewController> DetailActionsMenu::open(kit::ViewController &screen) const
{
    auto menu = std::make_shared<ActionsRightMenuViewController>();
    // The popover's own settings exist once its style is set; the segue anchors it.
    menu->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    if (kit::PopoverPresentationController *popover = menu->popoverPresentationController())
        popover->setPopoverDelegate(popoverDelegate);
    menu->setDetailedDelegate(detailedDelegate);
    menu->setRow(row);
    menu->reloadWithActions(actions);

    kit::SegueSpec segue;
    segue.identifier = segueIdentifier;
    segue.destination = QStringLiteral("ActionsRightMenuViewController");
    segue.kind = kit::SegueKind::Popover;
    segue.anchorBarButtonItem = menuButton ? menuButton->accessibilityIdentifier() : QString();
    segue.permittedArrowDirections = kit::PopoverArrowDirectionUp;
    kit::Storyboard::performSegue(screen, segue, menu, QVariant());
    return menu;
}
