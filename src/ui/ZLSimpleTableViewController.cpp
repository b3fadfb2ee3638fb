/*
 * Shows a list of names in a table and presents itself as a popover. The table, once connected
 * through setValuesTableView, asks this object for its rows, which are built from the name list
 * and the selected index. A tap stores the new index, reloads the table and then tells the
 * delegate.
 */
#include "ui/ZLSimpleTableViewController.h"

#include "ui/ZLSimpleTableViewCell.h"

#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"

#include "platform/kit/Storyboard.h"

#include <cmath>

namespace {

int simpleListRowHeight()
{
    // The table takes whole heights, so the skin's value is rounded to the nearest: 44.4 gives 44,
    // 44.5 gives 45.
    return int(std::lround(SkinManager::defaultManager().dimensions().standardRowHeight()));
}

} // namespace

kit::Ref<ZLSimpleTableViewController> ZLSimpleTableViewController::createFromStroyboard()
{
    kit::Ref<kit::Storyboard> storyboard = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<ZLSimpleTableViewController> list =
        storyboard ? storyboard->instantiate<ZLSimpleTableViewController>(Identifier) : nullptr;
    // Reached when either the storyboard or its scene could not be had, so callers must be ready
    // for null.
    if (!list)
        return nullptr;
    list->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    if (kit::PopoverPresentationController *popover = list->popoverPresentationController())
        popover->setPopoverDelegate(static_cast<kit::PopoverPresentationControllerDelegate *>(list.get()));
    return list;
}

void ZLSimpleTableViewController::setDataArray(const QStringList &names)
{
    m_dataArray = names;
    // Width 0 leaves the width to the popover; the 3 points spare the last separator.
    const double height = double(names.size()) * SkinManager::defaultManager().dimensions().standardRowHeight() - 3.0;
    // Five names at a row height of 44 give 5 * 44 - 3 = 217. The product is rounded once, here,
    // not row by row.
    setPreferredContentSize(QSize(0, int(std::lround(height))));
}

void ZLSimpleTableViewController::setValuesTableView(kit::TableView *table)
{
    m_valuesTableView = table;
    if (!table)
        return;
    table->setAllowsMultipleSelection(false);
    table->setBounces(false);
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
}

int ZLSimpleTableViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_dataArray.size());
}

kit::TableViewCell *ZLSimpleTableViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    auto *cell = dynamic_cast<ZLSimpleTableViewCell *>(table->dequeueReusableCell(CellIdentifier, indexPath));
    // A plain empty cell stands in when the table yields no cell of the expected class, so the
    // table still gets a row.
    if (!cell)
        return new kit::TableViewCell;
    const int row = indexPath.row;
    // A row outside the list gets blank text instead of reading past its end.
    if (QLabel *label = cell->valueLabel())
        label->setText(row >= 0 && row < m_dataArray.size() ? m_dataArray.at(row) : QString());
    // Both branches set the mark, so the result does not depend on the state the cell arrives in.
    // An index that matches no row leaves the list unmarked.
    if (row == m_selectedIndex)
        cell->showSelection();
    else
        cell->hideSelection();
    return cell;
}

int ZLSimpleTableViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return simpleListRowHeight();
}

void ZLSimpleTableViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // Must come before the reload, because cellForRowAtIndexPath compares each row with this index
    // to place the mark.
    m_selectedIndex = indexPath.row;
    // The reload moves the mark and clears the table's own selection.
    if (table)
        table->reloadData();
    // The list stays: closing it is the delegate's choice, also for the row already marked.
    if (auto listDelegate = m_delegate.lock())
        listDelegate->simpleTableViewControllerDidSelectIndex(this, m_selectedIndex);
}

bool ZLSimpleTableViewController::popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *)
{
    // Lets the popover close without a choice; the list's delegate is not told from here.
    return true;
}

std::optional<kit::ModalPresentationStyle> ZLSimpleTableViewController::adaptivePresentationStyle(kit::PresentationController *,
                                                                                                  const kit::TraitCollection &)
{
    return kit::ModalPresentationStyle::None;
}
