/*
 * Prepares and presents the row-actions popover, and makes the bar button that opens it. The two
 * halves meet in an accessibility identifier: placeMenuButton() sets it on the bar item, and
 * open() hands the item's identifier to the segue as the anchor. A screen keeps the returned item
 * as `menuButton`, and its `open` callback is where it would call open().
 */
#include "actions/DetailActionsMenu.h"

#include "actions/ActionsRightMenuViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Font.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QPushButton>
#include <QVariant>

kit::Ref<ActionsRightMenuViewController> DetailActionsMenu::open(kit::ViewController &screen) const
{
    auto menu = std::make_shared<ActionsRightMenuViewController>();
    // The popover's own settings exist once its style is set; the segue anchors it.
    menu->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    if (kit::PopoverPresentationController *popover = menu->popoverPresentationController())
        popover->setPopoverDelegate(popoverDelegate);
    // The delegate, row and actions are in place before the segue runs. The row goes in ahead of
    // the list because setRow() does not reload, while titles are built from the row during a
    // reload.
    menu->setDetailedDelegate(detailedDelegate);
    menu->setRow(row);
    menu->reloadWithActions(actions);

    kit::SegueSpec segue;
    segue.identifier = segueIdentifier;
    segue.destination = QStringLiteral("ActionsRightMenuViewController");
    segue.kind = kit::SegueKind::Popover;
    // Without a button the anchor is a null string.
    segue.anchorBarButtonItem = menuButton ? menuButton->accessibilityIdentifier() : QString();
    segue.permittedArrowDirections = kit::PopoverArrowDirectionUp;
    kit::Storyboard::performSegue(screen, segue, menu, QVariant());
    return menu;
}

kit::Ref<kit::BarButtonItem> DetailActionsMenu::placeMenuButton(kit::ViewController &screen, const QString &identifier,
                                                               std::function<void(kit::ViewController &)> open)
{
    SkinManager &skin = SkinManager::defaultManager();
    auto *button = new QPushButton;
    button->setFlat(true);
    button->setFixedSize(35, 35);
    QFont font(skin.fonts().ZLSymbols().fontName());
    kit::setFontSize(font, 35);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, skin.colors().navigationBarButtonColor());
    button->setPalette(palette);
    button->setText(skin.fonts().ZLSymbols().menu());
    // The widget and the bar item get the same identifier; open() reads the one on the item.
    kit::view::setAccessibilityIdentifier(button, identifier);
    // The screen holds the button through its navigation item, so a strong capture would keep the
    // screen alive in a cycle. The weak pointer is empty unless a shared pointer already owns the
    // screen, so call this after the screen is made, not from its constructor; otherwise taps do
    // nothing.
    std::weak_ptr<kit::ViewController> weak = screen.weak_from_this();
    QObject::connect(button, &QPushButton::clicked, button, [weak, open = std::move(open)] {
        if (const auto self = weak.lock())
            open(*self);
    });
    kit::Ref<kit::BarButtonItem> item = kit::BarButtonItem::withCustomView(button);
    item->setAccessibilityIdentifier(identifier);
    // The negative space pulls the button towards the screen's edge.
    screen.navigationItem().setRightBarButtonItems({kit::BarButtonItem::fixedSpace(-11), item});
    return item;
}
