/*
 * Shows a parameter's values as a list that typed text can filter, and reports the chosen ones to
 * the delegate. All state is kept by position in the full value list: one array maps each shown
 * row to its position and another flags the chosen positions, so filtering changes the rows
 * without touching the choice. Setting the table loads the values and the starting choice from the
 * parameter, which therefore has to be set first. A single-select tap finishes after a short
 * delay, while didEndSelecting() compares the result with the starting choice and either cancels
 * or sends it.
 */
#include "pickers/TablePickerViewController.h"

#include "pickers/PickerTableHeaderView.h"
#include "pickers/PickerTableViewCell.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLParameter.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

using platform::store::Ref;

namespace {

// Being below 1, this height is taken for no header at all by updatePreferredContentSize().
constexpr double kNoHeaderHeight = 0.01;

QImage tablePickerCheckMark()
{
    // Recoloured once per process: every chosen row shows the same image.
    static const QImage mark =
        ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("v_icon")), SkinManager::defaultManager().colors().cellSelectedValueColor());
    return mark;
}

} // namespace

TablePickerViewController::TablePickerViewController()
{
    m_searchBar = new kit::SearchBar;
    // The width stays 0 until viewDidAppear() gives the bar the table's width.
    m_searchBar->setGeometry(0, 0, 0, SearchBarHeight);
}

TablePickerViewController::~TablePickerViewController()
{
    // Not yet in the table's header (before the first appearance): it has no parent to go with.
    if (m_searchBar && !m_searchBar->parent())
        delete m_searchBar.data();
}

kit::Ref<kit::NavigationController> TablePickerViewController::createFormNib()
{
    return PickerBaseViewController::createFormNib(PickerViewType::table);
}

void TablePickerViewController::setTableView(kit::TableView *table)
{
    m_tableView = table;
    // configureTable() uses the table without a check, so a null outlet must stop here.
    if (table)
        configureTable();
}

void TablePickerViewController::configureTable()
{
    kit::TableView *table = m_tableView;
    const int rowHeight = int(SkinManager::defaultManager().dimensions().listPickerRowHeight());
    table->setEstimatedRowHeight(rowHeight);
    table->setRowHeight(rowHeight);
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    table->registerCellClass(PickerTableViewCell::ReuseIdentifier, [] { return PickerTableViewCell::build(); });
    const Ref<ZLParameter> parameter = dataSourceParameter();
    // Without a parameter the table is connected but gets no values, and nothing later in this
    // class loads them unless the table is set again.
    if (!parameter)
        return;
    m_isSingleSelect = !parameter->isMultiSelect();
    table->setAllowsMultipleSelection(!m_isSingleSelect);
    // Must come before the starting choice is set: this call sizes the flags and clears them, so
    // in the other order the choice would be lost.
    setValuesArray(ZLParametersHelper::stringsArrayOfAllValuesOfParameter(parameter));
    QList<qint64> start;
    // The caller's value wins over the stored choice when the list holds it. With the values A, B,
    // C, an initial "B" starts with position 1; an initial "Z" falls back to the parameter's
    // selected positions. Of equal texts the first is taken.
    if (const std::optional<QString> initial = initialValue()) {
        const qsizetype found = m_valuesArray ? m_valuesArray->indexOf(*initial) : -1;
        if (found >= 0) {
            start = {qint64(found)};
        } else {
            start = ZLParametersHelper::indexesArrayOfSelectedValuesOfParameter(parameter);
            // The caller's value is not a value of the list: the choice is sent even unchanged.
            setPreventsOldValueSelection(false);
        }
    } else {
        start = ZLParametersHelper::selectedValuesArrayForParameter(parameter);
    }
    setSelectedIndexesArray(start);
}

void TablePickerViewController::setValuesArray(const std::optional<QStringList> &values)
{
    m_valuesArray = values;
    const int count = values ? int(values->size()) : 0;
    // Without a filter each row is its own position. The flags get the same length, and an absent
    // list leaves both empty.
    m_filteredPositions.resize(size_t(count));
    for (int p = 0; p < count; ++p)
        m_filteredPositions[size_t(p)] = p;
    m_selected.assign(size_t(count), 0);
    m_selectedCount = 0;
}

QStringList TablePickerViewController::filteredArray() const
{
    // The texts come in row order. Positions are valid indexes here because they are rebuilt
    // whenever the value list is replaced.
    QStringList texts;
    if (!m_valuesArray)
        return texts;
    texts.reserve(qsizetype(m_filteredPositions.size()));
    for (int p : m_filteredPositions)
        texts.append(m_valuesArray->at(p));
    return texts;
}

QList<qint64> TablePickerViewController::selectedIndexesArray() const
{
    // Walking the flags gives ascending positions whatever the order of the taps: flags 0, 1, 0, 1
    // give 1 and 3. didEndSelecting() relies on this steady order when it compares.
    QList<qint64> positions;
    positions.reserve(m_selectedCount);
    for (size_t p = 0; p < m_selected.size(); ++p)
        if (m_selected[p])
            positions.append(qint64(p));
    return positions;
}

void TablePickerViewController::setSelectedIndexesArray(const QList<qint64> &positions)
{
    // Kept exactly as given, even when there is no value list yet. The later comparison is between
    // whole lists, so both members and order count.
    m_originalSelectedIndexesArray = positions;
    if (!m_valuesArray)
        return;
    std::fill(m_selected.begin(), m_selected.end(), 0);
    m_selectedCount = 0;
    // Stored positions past the list name no value and are skipped.
    for (qint64 p : positions)
        if (p >= 0 && p < qint64(m_selected.size()))
            choosePosition(int(p), true);
}

bool TablePickerViewController::isPositionSelected(int position) const
{
    return position >= 0 && position < int(m_selected.size()) && m_selected[size_t(position)];
}

void TablePickerViewController::choosePosition(int position, bool chosen)
{
    // Keeps m_selectedCount equal to the number of set flags: a position already in the wanted
    // state is ignored, so a stored list of 2, 2 counts once. The range check also absorbs the -1
    // that positionOfRow() gives.
    if (position < 0 || position >= int(m_selected.size()) || bool(m_selected[size_t(position)]) == chosen)
        return;
    m_selected[size_t(position)] = chosen ? 1 : 0;
    m_selectedCount += chosen ? 1 : -1;
}

int TablePickerViewController::positionOfRow(int row) const
{
    // After a filter that leaves positions 1 and 4, row 1 gives 4 and row 2 gives -1. Callers must
    // not use a row as a position directly.
    return row >= 0 && row < int(m_filteredPositions.size()) ? m_filteredPositions[size_t(row)] : -1;
}

void TablePickerViewController::dataSourceParameterDidSet()
{
    const Ref<ZLParameter> parameter = dataSourceParameter();
    // With a single choice the tap itself finishes the picker, so the button on the right is taken
    // away.
    if (parameter && !parameter->isMultiSelect())
        navigationItem().setRightBarButtonItem(nullptr);
}

void TablePickerViewController::didEndSelecting()
{
    const QList<qint64> positions = selectedIndexesArray();
    // An unchanged choice ends as a cancel, and the delegate gets no result. When the caller's
    // initial value was not in the list, configureTable() has switched this off and the choice is
    // sent regardless.
    if (preventsOldValueSelection() && positions == m_originalSelectedIndexesArray) {
        cancel(std::make_shared<kit::BarButtonItem>());
        return;
    }
    if (auto receiver = delegate())
        receiver->pickerViewControllerDidSelectResultArray(this, positions, callbackObject());
}

// --- Table ---

int TablePickerViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_filteredPositions.size());
}

kit::TableViewCell *TablePickerViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // The static cast holds because configureTable() registered a builder of this very cell type
    // under the identifier.
    auto *cell = static_cast<PickerTableViewCell *>(table->dequeueReusableCell(PickerTableViewCell::ReuseIdentifier, indexPath));
    const int position = positionOfRow(indexPath.row);
    if (position < 0 || !m_valuesArray)
        return cell;
    // Both branches are needed: a reused cell can still carry the mark and colour of the row it
    // showed before.
    if (isPositionSelected(position))
        setCellSelected(cell);
    else
        setUnCellSelected(cell);
    if (QLabel *label = cell->valueLabel())
        label->setText(m_valuesArray->at(position));
    // Single-select has no header above row 0, so the line is hidden there. It is set both ways so
    // that a reused cell gets its line back.
    if (QWidget *line = cell->seperatorView())
        line->setHidden(m_isSingleSelect && indexPath.row == 0);
    return cell;
}

int TablePickerViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return int(SkinManager::defaultManager().dimensions().listPickerRowHeight());
}

int TablePickerViewController::estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return int(SkinManager::defaultManager().dimensions().listPickerRowHeight());
}

double TablePickerViewController::heightForHeaderInSection(kit::TableView *, int)
{
    // The same condition as in viewForHeaderInSection(); the two must stay in step, or the table
    // would reserve room for no header or show one without room.
    if (m_isSingleSelect || m_filteredPositions.empty())
        return kNoHeaderHeight;
    return SkinManager::defaultManager().dimensions().standardRowHeight();
}

QWidget *TablePickerViewController::viewForHeaderInSection(kit::TableView *, int)
{
    if (m_isSingleSelect || m_filteredPositions.empty())
        return nullptr;
    // The table makes a header each time it shows one, so the action is connected once per
    // header: a connection per call would pile up, and two runs per tap undo each other.
    auto *header = kit::Nib::loadFirst<PickerTableHeaderView>(PickerTableHeaderView::NibName);
    if (!header)
        return nullptr;
    if (QPushButton *button = header->selectAllButton()) {
        // The button is the connection's context, so the connection goes with the header, and the
        // weak reference covers a click that comes after the picker is gone.
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        QObject::connect(button, &QPushButton::clicked, button, [weak] {
            if (auto self = std::dynamic_pointer_cast<TablePickerViewController>(weak.lock()))
                self->selectAllAction();
        });
        // The title is read only when a header is made, so a change of m_allSelected shows after
        // the section is reloaded.
        button->setText(m_allSelected ? PickerTableHeaderView::DeselectAllTitle : PickerTableHeaderView::SelectAllTitle);
    }
    return header;
}

double TablePickerViewController::heightForFooterInSection(kit::TableView *, int)
{
    return kNoHeaderHeight;
}

void TablePickerViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const int position = positionOfRow(indexPath.row);
    if (position < 0)
        return;
    // The visible cell is painted at once, without a reload; with no cell for the row there is
    // nothing to paint, and cellForRowAtIndexPath() uses the flag later.
    if (auto *cell = dynamic_cast<PickerTableViewCell *>(table->cellForRowAtIndexPath(indexPath)))
        setCellSelected(cell);
    // The restored choice is held only in the flags and is not passed to the table as its own
    // selection, so the first tap on such a row arrives as a select and is turned into a deselect
    // here. In single-select this also returns before the delayed finish, so the picker stays
    // open.
    if (isPositionSelected(position)) {
        table->deselectRow(indexPath, true);
        didDeselectRowAtIndexPath(table, indexPath);
        return;
    }
    if (m_isSingleSelect) {
        // At most one position may be flagged in single-select, so the former choice goes, even
        // one the filter hides.
        std::fill(m_selected.begin(), m_selected.end(), 0);
        m_selectedCount = 0;
    }
    choosePosition(position, true);
    if (!m_isSingleSelect)
        return;
    // The mark shows for a moment; the table takes no more taps until the picker finishes.
    table->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    table->setAllowsSelection(false);
    // The picker can be gone before the delay is over; the weak reference then makes the delayed
    // call do nothing.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    platform::dispatch::Queue::main()->after(SingleSelectFinishDelay, [weak] {
        if (auto self = std::dynamic_pointer_cast<TablePickerViewController>(weak.lock()))
            self->finishSelection();
    });
}

void TablePickerViewController::didDeselectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    if (auto *cell = dynamic_cast<PickerTableViewCell *>(table->cellForRowAtIndexPath(indexPath)))
        setUnCellSelected(cell);
    // A row that maps to no position gives -1, which is ignored, and a second call for the same
    // row changes nothing, so the count stays right.
    choosePosition(positionOfRow(indexPath.row), false);
}

void TablePickerViewController::setCellSelected(PickerTableViewCell *cell)
{
    const QColor colour = SkinManager::defaultManager().colors().cellSelectedValueColor();
    if (kit::ImageView *mark = cell->selectionImageView())
        mark->setImage(tablePickerCheckMark());
    setPickerCellTextColor(cell->valueLabel(), colour);
}

void TablePickerViewController::setUnCellSelected(PickerTableViewCell *cell)
{
    // The empty image removes a mark left from an earlier choice or from the cell's former row.
    if (kit::ImageView *mark = cell->selectionImageView())
        mark->setImage(QImage());
    setPickerCellTextColor(cell->valueLabel(), SkinManager::defaultManager().colors().cellGeneralTextColor());
}

void TablePickerViewController::scrollViewDidScroll(kit::ScrollView *)
{
    kit::TableView *table = m_tableView;
    QWidget *header = table ? table->tableHeaderView() : nullptr;
    if (!header)
        return;
    const QList<QWidget *> children = header->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    if (children.isEmpty())
        return;
    // Pulled down past the top, the search field stays at the top edge.
    QWidget *field = children.first();
    // Measured from the stored resting place and not from the current one, so repeated scroll
    // events do not add up. With a resting place of 4, an offset of -30 puts the field at -26, and
    // any offset of 0 or more leaves it at 4.
    field->move(field->x(), m_searchFieldTop + std::min(table->contentOffset().y(), 0));
}

void TablePickerViewController::scrollViewWillBeginDragging(kit::ScrollView *)
{
    if (QWidget *root = viewIfLoaded())
        kit::keyboard::endEditing(root, true);
}

// --- Search ---

void TablePickerViewController::searchBarTextDidChange(kit::SearchBar *, const QString &text)
{
    filterValues(text);
}

void TablePickerViewController::clearSearch()
{
    if (m_searchBar)
        m_searchBar->setText(QString());
    // Called directly, so the full list returns whether or not setting the text reports a change.
    filterValues(QString());
}

void TablePickerViewController::closeSearch()
{
    if (QWidget *root = viewIfLoaded())
        kit::keyboard::endEditing(root, true);
    // The search bar is the table's header, so scrolling by its height moves it just out of sight.
    if (m_tableView)
        m_tableView->setContentOffset(QPoint(0, SearchBarHeight), true);
}

void TablePickerViewController::filterValues(const QString &text)
{
    const int count = m_valuesArray ? int(m_valuesArray->size()) : 0;
    // Only the row mapping is rebuilt and the flags stay, so a chosen value hidden by the filter
    // is still sent. With Iron, Tin and Zinc, the text "in" leaves positions 1 and 2, and row 0 is
    // then Tin.
    m_filteredPositions.clear();
    if (text.isEmpty()) {
        m_filteredPositions.resize(size_t(count));
        for (int p = 0; p < count; ++p)
            m_filteredPositions[size_t(p)] = p;
    } else {
        // Each value's lower-case form, compared without regard to case and without a locale:
        // a capital I with a dot lowers to "i" and a combining dot, so "i" finds it. Accents and
        // spaces count, nothing is trimmed.
        for (int p = 0; p < count; ++p)
            if (m_valuesArray->at(p).toLower().contains(text, Qt::CaseInsensitive))
                m_filteredPositions.push_back(p);
    }
    if (m_tableView)
        m_tableView->reloadSections({0}, kit::TableView::RowAnimation::Automatic);
}

void TablePickerViewController::sizeHeaderToFit()
{
    kit::TableView *table = m_tableView;
    QWidget *header = table ? table->tableHeaderView() : nullptr;
    if (!header)
        return;
    header->resize(table->width(), std::max(header->minimumSizeHint().height(), header->sizeHint().height()));
    table->setTableHeaderView(header);
    // A smaller offset would leave the bar partly in view after the resize; a list scrolled
    // further down keeps its place.
    if (table->contentOffset().y() < SearchBarHeight)
        table->setContentOffset(QPoint(0, SearchBarHeight), false);
}

void TablePickerViewController::selectAllAction()
{
    // The flag holds which way the button goes next; taps on single rows do not change it.
    if (m_allSelected)
        deSelectAllValues();
    else
        selectAllValues();
    // Flipped before the reload, because the new header takes its title from it.
    m_allSelected = !m_allSelected;
    if (m_tableView)
        m_tableView->reloadSections({0}, kit::TableView::RowAnimation::Automatic);
}

void TablePickerViewController::selectAllValues()
{
    // The rows shown, and only those: a chosen value the filter hides is dropped.
    std::fill(m_selected.begin(), m_selected.end(), 0);
    m_selectedCount = 0;
    for (int p : m_filteredPositions)
        choosePosition(p, true);
}

void TablePickerViewController::deSelectAllValues()
{
    // Covers the whole list and not just the rows shown, so under a filter the hidden choices are
    // cleared as well.
    std::fill(m_selected.begin(), m_selected.end(), 0);
    m_selectedCount = 0;
}

// --- View ---

void TablePickerViewController::viewDidLoad()
{
    PickerBaseViewController::viewDidLoad();
    if (m_searchBar) {
        m_searchBar->setTranslucent(false);
        m_searchBar->setMinimal(true);
        m_searchBar->setDelegate(static_cast<kit::SearchBarDelegate *>(this));
    }
    addKeyboardAccesories();
    if (kit::TableView *table = m_tableView) {
        table->reloadSections({0}, kit::TableView::RowAnimation::None);
        table->reloadData();
    }
    // Runs while every value is still shown. filterValues() does not call it, so typing in the
    // search bar does not resize the popover.
    updatePreferredContentSize();
}

void TablePickerViewController::updatePreferredContentSize()
{
    kit::TableView *table = m_tableView;
    if (!table)
        return;
    const auto &dimensions = SkinManager::defaultManager().dimensions();
    const double header = heightForHeaderInSection(table, 0) > 1 ? heightForHeaderInSection(table, 0) : 0;
    const int height = int(header + double(m_filteredPositions.size()) * dimensions.listPickerRowHeight());
    // An empty list would ask for a height of 0, so at least 1 is kept.
    const QSize size(PreferredWidth, std::max(1, height));
    setPreferredContentSize(size);
    // The popover sizes the navigation controller it presents: its bar above the list.
    if (kit::NavigationController *navigation = navigationController())
        navigation->setPreferredContentSize(QSize(size.width(), size.height() + kit::NavigationBar::Height));
}

void TablePickerViewController::viewDidAppear(bool animated)
{
    PickerBaseViewController::viewDidAppear(animated);
    // The exchange returns the former value, so the rest runs on the first appearance only; a
    // second run would scroll a list the person has already moved.
    if (std::exchange(m_doneOnce, true))
        return;
    kit::TableView *table = m_tableView;
    if (!table || !m_searchBar)
        return;
    m_searchBar->resize(table->width(), SearchBarHeight);
    // From here the bar has a parent, and the destructor leaves it alone.
    table->setTableHeaderView(m_searchBar);
    const QList<QWidget *> children = m_searchBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Read before the offset changes below, since scrollViewDidScroll() moves this same child and
    // needs its resting place.
    m_searchFieldTop = children.isEmpty() ? 0 : children.first()->y();
    // The list opens with the search bar scrolled out of sight above the first row.
    table->setContentOffset(QPoint(0, SearchBarHeight), false);
}

void TablePickerViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    PickerBaseViewController::viewWillTransitionToSize(size, coordinator);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The header is fitted alongside the size change, since its width is taken from the table and
    // does not follow by itself here.
    coordinator.animateAlongsideTransition(
        [weak](kit::TransitionContext &) {
            if (auto self = std::dynamic_pointer_cast<TablePickerViewController>(weak.lock()))
                self->sizeHeaderToFit();
        },
        {});
}
