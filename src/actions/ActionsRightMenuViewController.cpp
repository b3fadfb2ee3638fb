/*
 * Shows a popover table with a row for each action and a last fixed row, and turns a tap into a
 * delegate call made once the popover has closed. The action list drives the row count, the
 * height, the titles and the tap handling; an index equal to its size stands for the extra row.
 * The list may be given before or after the view loads, since both end in a table reload. A tap
 * passes through the main queue, then the dismissal, then the delegate. The menu is held weakly
 * across the queue and the delegate across the dismissal, so the choice is dropped if either has
 * gone.
 */
#include "actions/ActionsRightMenuViewController.h"

#include "ui/MenuItemTableViewCell.h"
#include "ui/RightMenuItem.h"
#include "ui/ZLMenuTableHeaderFooterView.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPushButton>

using platform::store::Ref;

// Replaces the whole list. While there is no table yet the list is just stored, and the reload in
// viewDidLoad() picks it up.
void ActionsRightMenuViewController::reloadWithActions(const QList<Ref<ZLAction>> &actions)
{
    m_dataSourceArray = actions;
    if (kit::TableView *table = menuTable())
        table->reloadData();
}

QString ActionsRightMenuViewController::titleForActionAt(int index) const
{
    // An index outside the list or an empty entry gives a null title; the index of the "Export"
    // row falls under this too.
    if (index < 0 || index >= m_dataSourceArray.size() || !m_dataSourceArray[index])
        return QString();
    const QString name = m_dataSourceArray[index]->name();
    // With no row there are no values to fill in, so the name is shown with its placeholders as
    // they stand.
    if (!m_row)
        return name;
    const QStringList placeholders = ZLFormats::contentsInParenthesis(name);
    if (placeholders.isEmpty())
        return name;
    return NSStringFormats::replaceTextWithArray(name, placeholders, m_row.get());
}

void ActionsRightMenuViewController::takeScreenShot()
{
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The dismissal waits for a later turn of the main queue, after the call that asked for it has
    // returned. The weak pointer lets the menu go away in the meantime; the block then does
    // nothing. This path closes without animation, while an action choice closes with one.
    platform::dispatch::Queue::main()->async([weak] {
        auto menu = std::static_pointer_cast<ActionsRightMenuViewController>(weak.lock());
        if (!menu)
            return;
        // The presenter lets go of the menu as it closes: the choice goes to the delegate the
        // menu had, not through the menu.
        menu->dismiss(false, [detail = menu->m_detailedDelegate] {
            if (const kit::DelegateLock<ZLDetailedDelegate> delegate = detail.lock())
                if (delegate->answers(ZLDetailedDelegate::Operation::ScreenCaptureButtonAction))
                    delegate->screenCaptureButtonAction();
        });
    });
}

void ActionsRightMenuViewController::viewDidLoad()
{
    RightMenuViewController::viewDidLoad();
    kit::TableView *table = menuTable();
    // Both identifiers must be registered before the reload below, because cellForRowAtIndexPath()
    // dequeues by them.
    table->registerCellClass(ActionCellIdentifier, [] {
        return new kit::TableViewCell(kit::TableViewCell::Style::Default, ActionCellIdentifier);
    });
    table->registerCellClass(ExportCellIdentifier, [] { return MenuItemTableViewCell::fromNib(ExportCellIdentifier); });
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("ActionsRightMenu"));
    // Actions given before the table was made show now.
    table->reloadData();
}

// The added one is the "Export" row: three actions with 50-point rows ask for 4 * 50 = 200 points
// plus the header.
std::optional<int> ActionsRightMenuViewController::popoverHeight() const
{
    // Sized from the rows' own height: a popover measured in standard rows (45 points) would
    // cut the last of the 50-point rows, "Export", in half.
    return headerHeight() + rowHeight() * int(m_dataSourceArray.size() + 1);
}

int ActionsRightMenuViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return 1;
}

// Must agree with popoverHeight() and didSelectRowAtIndexPath() on the one extra row. An empty
// list still gives one row.
int ActionsRightMenuViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_dataSourceArray.size()) + 1;
}

kit::TableViewCell *ActionsRightMenuViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    SkinManager &skin = SkinManager::defaultManager();
    const int row = indexPath.row;
    // With two actions, rows 0 and 1 are actions and row 2 lands here. The cast relies on
    // viewDidLoad() having registered a MenuItemTableViewCell under this identifier.
    if (row >= m_dataSourceArray.size()) {
        auto *cell = static_cast<MenuItemTableViewCell *>(table->dequeueReusableCell(ExportCellIdentifier, indexPath));
        const ExportMenuItem item;
        fillMenuCell(cell, item.itemName(), item.itemGlyph());
        return cell;
    }
    // A dequeued cell may have served another row, so its look and texts are set again on each
    // pass.
    kit::TableViewCell *cell = table->dequeueReusableCell(ActionCellIdentifier, indexPath);
    kit::view::setBackgroundColor(cell, skin.colors().cellBackgroundColor());
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    const QString title = titleForActionAt(row);
    styleActionLabel(cell->textLabel(), title);
    // Built from the filled-in title, so the identifier changes with the row's values, and two
    // actions with the same title share one.
    kit::view::setAccessibilityIdentifier(cell, QStringLiteral("action-") + title);
    return cell;
}

double ActionsRightMenuViewController::heightForFooterInSection(kit::TableView *, int)
{
    return 0.1;
}

QWidget *ActionsRightMenuViewController::viewForHeaderInSection(kit::TableView *, int)
{
    return makeHeader(QStringLiteral("Actions"));
}

void ActionsRightMenuViewController::didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const int row = indexPath.row;
    // A row equal to the list's size is let through on purpose: it is "Export" and is handled
    // next. Past that check, the index is valid for the list.
    if (row < 0 || row > m_dataSourceArray.size())
        return;
    if (row == m_dataSourceArray.size()) {
        takeScreenShot();
        return;
    }
    // Taken out of the list now, so a reloadWithActions() that comes before the queued block runs
    // cannot change which action is reported.
    const Ref<ZLAction> action = m_dataSourceArray[row];
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    platform::dispatch::Queue::main()->async([weak, action] {
        auto menu = std::static_pointer_cast<ActionsRightMenuViewController>(weak.lock());
        if (!menu)
            return;
        // The delegate reference is copied into the closure, which therefore does not need the
        // menu. The delegate is asked whether it answers the operation before it is called.
        menu->dismiss(true, [detail = menu->m_detailedDelegate, action] {
            if (const kit::DelegateLock<ZLDetailedDelegate> delegate = detail.lock())
                if (delegate->answers(ZLDetailedDelegate::Operation::ActionsRightMenuDidSelectAction))
                    delegate->actionsRightMenuDidSelectAction(action);
        });
    });
}
