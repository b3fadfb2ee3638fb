/*
 * Shows two lists of title and value pairs as a table of one or two sections, and registers the
 * scene that builds it. The table asks this object, as its data source and delegate, for counts,
 * cells and headers. Section 0 reads the details array and section 1 the parameters array; counts
 * and cells both choose through pairsOfSection, so they agree. Setting an array does not reload
 * the table, so both are to be filled before it is shown.
 */
#include "actions/log/ActionDispatchDetailedViewController.h"

#include "actions/log/ActionDetailedTableViewCell.h"
#include "actions/log/DispatchDetailsHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QLabel>

namespace {

const QString kSettingsStoryboard = QStringLiteral("Settings");
const QString kCellIdentifier = QStringLiteral("cell");

} // namespace

ActionDispatchDetailedViewController::ActionDispatchDetailedViewController() = default;

void ActionDispatchDetailedViewController::setDataTableView(kit::TableView *table)
{
    // The pointer is stored even when null, which clears the outlet; the rest needs a table. The
    // cell and header files are registered under the identifiers that the methods below dequeue
    // with, so both places must change together.
    m_dataTableView = table;
    if (!table)
        return;
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    table->setRowHeight(kit::TableView::AutomaticDimension);
    table->registerNib(ActionDetailedTableViewCell::NibName, kCellIdentifier);
    table->registerNibForHeaderFooterViewReuseIdentifier(DispatchDetailsHeaderView::NibName, DispatchDetailsHeaderView::ReuseIdentifier);
    table->setSectionFooterHeight(0);
}

int ActionDispatchDetailedViewController::numberOfSectionsInTableView(kit::TableView *)
{
    // Section 0 stays even without details, and its header then stands over no rows. With 3
    // details and no parameters the table has one section of 3 rows; 2 parameters add a second
    // section of 2 rows.
    return m_parametersArray.isEmpty() ? 1 : 2;
}

int ActionDispatchDetailedViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    return int(pairsOfSection(section).size());
}

kit::TableViewCell *ActionDispatchDetailedViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    kit::TableViewCell *dequeued = table->dequeueReusableCell(kCellIdentifier, indexPath);
    auto *cell = dynamic_cast<ActionDetailedTableViewCell *>(dequeued);
    const TextPairs &pairs = pairsOfSection(indexPath.section);
    // A cell of another type, or a row outside the array, goes back as it was dequeued, with no
    // text set.
    if (!cell || indexPath.row < 0 || indexPath.row >= pairs.size())
        return dequeued;
    const TextPair &pair = pairs.at(indexPath.row);
    if (cell->titleLabel())
        cell->titleLabel()->setText(pair.title);
    if (cell->subTitleLabel())
        cell->subTitleLabel()->setText(pair.subTitle);
    return cell;
}

int ActionDispatchDetailedViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return kit::TableView::AutomaticDimension;
}

int ActionDispatchDetailedViewController::estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return 55;
}

double ActionDispatchDetailedViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return 55;
}

QWidget *ActionDispatchDetailedViewController::viewForHeaderInSection(kit::TableView *table, int section)
{
    // A header that served the other section comes back with its title set anew.
    auto *header = dynamic_cast<DispatchDetailsHeaderView *>(table->dequeueReusableHeaderFooterView(DispatchDetailsHeaderView::ReuseIdentifier));
    if (header && header->sectionTitleLabel())
        header->sectionTitleLabel()->setText(section == 0 ? QStringLiteral("General") : QStringLiteral("Parameters"));
    return header;
}

void ActionDispatchDetailedViewController::registerInterfaceFile()
{
    ActionDetailedTableViewCell::registerInterfaceFile();
    DispatchDetailsHeaderView::registerInterfaceFile();
    // The cell and header are registered before this check, so they are covered even when the
    // scene is already known. A repeated call leaves the existing scene in place.
    if (kit::Storyboard::hasScene(kSettingsStoryboard, Identifier))
        return;
    kit::SceneSpec scene;
    scene.identifier = Identifier;
    scene.create = [] { return std::make_shared<ActionDispatchDetailedViewController>(); };
    scene.buildView = [](kit::ViewController &controller) {
        // The cast relies on create above making this very class.
        auto &screen = static_cast<ActionDispatchDetailedViewController &>(controller);
        auto *table = new kit::TableView(kit::TableView::Style::Plain);
        kit::view::setAccessibilityIdentifier(table, QStringLiteral("dispatchDetails.table"));
        kit::view::setBackgroundColor(table, SkinManager::defaultManager().colors().containerBackgroundColor());
        table->setTableFooterView(new QWidget());
        controller.setView(table);
        screen.setDataTableView(table);
    };
    kit::Storyboard::registerScene(kSettingsStoryboard, std::move(scene));
}
