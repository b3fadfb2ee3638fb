#pragma once

#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QString>

#include <functional>

class ActionsRightMenuViewController;
class ZLAction;
class ZLDIRow;
class ZLDetailedDelegate;

namespace kit {
class BarButtonItem;
class PopoverPresentationControllerDelegate;
class ViewController;
} // namespace kit

// The row-actions menu of a screen that shows one row (the row detail, the card detail, the
// person card): a popover at the screen's menu button with the template's out-grid actions for
// the row, then "Export". Those screens differ only in their segue's name and in where their
// actions come from, so each opens it here.
struct DetailActionsMenu
{
    // The screen's segue to the menu ("ActionsRightMenu", "XibActionsRightMenu", ...).
    QString segueIdentifier;
    // The anchor; it needs an accessibility identifier of its own for the segue to find it.
    kit::Ref<kit::BarButtonItem> menuButton;
    // Hears the choice once the menu has closed (held weakly by the menu).
    ZLDetailedDelegate *detailedDelegate = nullptr;
    // Keeps the menu a popover on compact widths; a tap outside closes it.
    kit::PopoverPresentationControllerDelegate *popoverDelegate = nullptr;
    platform::store::Ref<ZLDIRow> row;
    QList<platform::store::Ref<ZLAction>> actions;

    // Performs the segue from `screen`: the menu is prepared with the above, the screen's
    // prepareForSegue sees it, and it is presented, animated. Answers the menu.
    kit::Ref<ActionsRightMenuViewController> open(kit::ViewController &screen) const;

    // The screen's menu button, at the right of its navigation bar: the skin's menu glyph in the
    // bar button colour, named `identifier`. A tap runs `open` with the screen while it lives.
    static kit::Ref<kit::BarButtonItem> placeMenuButton(kit::ViewController &screen, const QString &identifier,
                                                        std::function<void(kit::ViewController &)> open);
};
