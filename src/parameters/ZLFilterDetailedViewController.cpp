/*
 * Shows a searchable list of filter values, with optional counts, and lets the user pick one or
 * several. The full list stays in m_valuesArray while a search narrows m_filteredArray, and table
 * rows index the narrowed list. The selection is kept by value, not by row, so typing in the
 * search bar does not alter it. Row taps and the select-all button change that selection and then
 * pass the whole of it to the completion callback; in single-select mode a pick also closes the
 * screen.
 */
#include "parameters/ZLFilterDetailedViewController.h"

#include "parameters/FilterDetailedTableViewCell.h"
#include "parameters/LabelItalicText.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/View.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Shared by the bar, the keyboard toolbar and the scroll offset that hides the bar, so the offset
// keeps matching the bar's height.
constexpr int kSearchBarHeight = 44;
// Section header and footer: a sliver, not 0, which the table would read as "use the default".
constexpr double kFilterValuesSectionSpacing = 0.01;

void setFilterLabelColor(QLabel *label, const QColor &color)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

ZLFilterDetailedViewController::ZLFilterDetailedViewController() : m_searchBar(new kit::SearchBar)
{
    m_searchBar->setGeometry(0, 0, 0, kSearchBarHeight);
}

ZLFilterDetailedViewController::~ZLFilterDetailedViewController()
{
    // Until the first appearance makes it the table's header, the bar is ours.
    if (m_searchBar && !m_searchBar->parentWidget())
        delete m_searchBar.data();
}

// Both lists start out equal, so the full list shows until a search narrows it. The selection is
// left alone and the table is not reloaded here.
void ZLFilterDetailedViewController::setValuesArray(const std::optional<QStringList> &values)
{
    m_valuesArray = values;
    m_filteredArray = values;
}

void ZLFilterDetailedViewController::setTableView(kit::TableView *table)
{
    m_tableView = table;
    if (!table)
        return;
    const SkinManager &skin = SkinManager::defaultManager();
    // The skin's height is just an estimate, rounded to whole pixels; the real row heights are
    // automatic.
    table->setEstimatedRowHeight(int(std::lround(skin.dimensions().listPickerRowHeight())));
    table->setRowHeight(kit::TableView::AutomaticDimension);
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    kit::view::setBackgroundColor(table, skin.colors().containerBackgroundColor());
}

void ZLFilterDetailedViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    kit::view::setBackgroundColor(view(), SkinManager::defaultManager().colors().containerBackgroundColor());
    // The mode is read here, so m_isSingleSelect has to be set before the view loads.
    if (m_tableView)
        m_tableView->setAllowsMultipleSelection(!m_isSingleSelect);
    // The right button goes in single-select mode, where choosing every value at once would break
    // the one-value rule.
    if (m_isSingleSelect)
        navigationItem().setRightBarButtonItem(nullptr);
    if (m_searchBar) {
        m_searchBar->setTranslucent(false);
        m_searchBar->setMinimal(true);
    }
    addKeyboardAccesories();
    if (m_searchBar)
        m_searchBar->setDelegate(static_cast<kit::SearchBarDelegate *>(this));
}

void ZLFilterDetailedViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    if (m_appeared)
        return;
    // The flag is set before the outlets are tested, so the setup is tried on the first appearance
    // alone and later ones leave the scroll position as the user had it.
    m_appeared = true;
    if (!m_tableView || !m_searchBar)
        return;
    m_tableView->setTableHeaderView(m_searchBar);
    // Scrolling by exactly the bar's height tucks it above the top edge; pulling the list down
    // reveals it.
    m_tableView->setContentOffset(QPoint(0, kSearchBarHeight), false);
}

void ZLFilterDetailedViewController::addKeyboardAccesories()
{
    if (!m_searchBar)
        return;
    auto *toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("filterValues.keyboardBar"));
    toolbar->resize(view()->width(), kSearchBarHeight);
    kit::view::setBackgroundColor(toolbar, QColor(0xF7, 0xF7, 0xF7));
    auto *layout = new QHBoxLayout(toolbar);
    layout->setContentsMargins(kit::NavigationBar::Margin, 0, kit::NavigationBar::Margin, 0);
    auto *clear = new QPushButton(QStringLiteral("Clear"), toolbar);
    clear->setObjectName(QStringLiteral("filterValues.keyboardBar.clear"));
    clear->setFlat(true);
    auto *done = new QPushButton(QStringLiteral("Done"), toolbar);
    done->setObjectName(QStringLiteral("filterValues.keyboardBar.done"));
    done->setFlat(true);
    // As a keyboard bar's buttons do, they leave the focus, and so the keyboard, in the field.
    clear->setFocusPolicy(Qt::NoFocus);
    done->setFocusPolicy(Qt::NoFocus);
    // The bar is light: the titles take the accent, whatever the page's own buttons take.
    for (QPushButton *button : {clear, done}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, SkinManager::defaultManager().colors().cellSelectedColor());
        button->setPalette(palette);
    }
    layout->addWidget(clear);
    layout->addStretch(1);
    layout->addWidget(done);
    // shared_from_this needs the screen to be owned by a shared_ptr already, which rules out
    // calling this from the constructor. The buttons hold the screen weakly, because a strong
    // pointer in their connections would keep it alive as long as the toolbar.
    std::weak_ptr<ZLFilterDetailedViewController> weak =
        std::static_pointer_cast<ZLFilterDetailedViewController>(shared_from_this());
    QObject::connect(clear, &QPushButton::clicked, toolbar, [weak] {
        if (auto screen = weak.lock())
            screen->clearSearch();
    });
    QObject::connect(done, &QPushButton::clicked, toolbar, [weak] {
        if (auto screen = weak.lock())
            screen->closeSearch();
    });
    m_searchBar->setInputAccessoryView(toolbar);
}

void ZLFilterDetailedViewController::clearSearch()
{
    if (m_searchBar)
        m_searchBar->setText(QString());
    // Called directly, so the full list comes back whether or not setting the text notifies the
    // delegate.
    filterValues(QString());
}

// Ends typing without ending the search: the text and the narrowed list stay, while the keyboard
// goes and the bar scrolls out of view.
void ZLFilterDetailedViewController::closeSearch()
{
    if (m_searchBar)
        kit::keyboard::resignFirstResponder(m_searchBar->field());
    if (m_tableView)
        m_tableView->setContentOffset(QPoint(0, kSearchBarHeight), true);
}

void ZLFilterDetailedViewController::searchBarTextDidChange(kit::SearchBar *, const QString &text)
{
    filterValues(text);
}

// Case is ignored and nothing else: no trimming, accents and widths count.
void ZLFilterDetailedViewController::filterValues(const QString &byString)
{
    // An empty search restores the list exactly as it was given, including an absent one.
    if (byString.isEmpty()) {
        m_filteredArray = m_valuesArray;
    } else {
        QStringList found;
        // The text may match anywhere in a value: "ab" finds both "Cab" and "ABBA". With no values
        // given, the result is an empty list.
        if (m_valuesArray)
            for (const QString &value : *m_valuesArray)
                if (value.toLower().contains(byString, Qt::CaseInsensitive))
                    found.append(value);
        m_filteredArray = found;
    }
    // Section 0 holds the rows; the search bar is the table's header view and lies outside it.
    if (m_tableView)
        m_tableView->reloadSections({0}, kit::TableView::RowAnimation::Automatic);
}

void ZLFilterDetailedViewController::scrollViewDidScroll(kit::ScrollView *scrollView)
{
    if (!m_tableView || scrollView != m_tableView)
        return;
    QWidget *header = m_tableView->tableHeaderView();
    if (!header)
        return;
    const QList<QWidget *> children = header->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    if (children.isEmpty())
        return;
    const int y = scrollView->contentOffset().y();
    // When the list is pulled past its top, y is negative and the header's first child moves up by
    // the same amount: at y = -30 the content sits 30 lower and the child is shifted by -30, so it
    // stays at the top edge. For y of 0 or more the shift is 0 and it scrolls with the list.
    kit::view::setTransform(children.front(), QTransform::fromTranslate(0, std::min(y, 0)));
}

int ZLFilterDetailedViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return m_filteredArray ? int(m_filteredArray->size()) : 0;
}

kit::TableViewCell *ZLFilterDetailedViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    auto *cell = dynamic_cast<FilterDetailedTableViewCell *>(table->dequeueReusableCell(CellIdentifier, indexPath));
    if (!cell)
        return new kit::TableViewCell;
    const int row = indexPath.row;
    // A row beyond the current list gets the dequeued cell without any value being read.
    if (!m_filteredArray || row < 0 || row >= m_filteredArray->size())
        return cell;
    const QString value = m_filteredArray->at(row);
    if (m_valuesCountDict) {
        const auto count = m_valuesCountDict->constFind(value);
        if (count != m_valuesCountDict->cend() && cell->countLabel())
            cell->countLabel()->setText(QString::number(*count));
    }
    // The table's own selection is brought in line with the stored one, not just the colours.
    // Otherwise a tap on a row drawn as selected could arrive as a select instead of a deselect.
    if (m_selectedValuesArray.contains(value)) {
        setCellSelected(cell);
        table->selectRow(indexPath, false, kit::TableView::ScrollPosition::None);
    } else {
        setUnCellSelected(cell);
        table->deselectRow(indexPath, false);
    }
    if (QLabel *label = cell->valueLabel()) {
        // A reused cell may still carry the italic placeholder, so it is cleared before the new
        // text is set. "Empty" is display only: the lists keep the empty string, and taps read the
        // value from there, not from the label.
        clearItalicText(label);
        label->setText(value);
        if (value.isEmpty())
            setItalicText(label, QStringLiteral("Empty"));
    }
    return cell;
}

double ZLFilterDetailedViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return kFilterValuesSectionSpacing;
}

double ZLFilterDetailedViewController::heightForFooterInSection(kit::TableView *, int)
{
    return kFilterValuesSectionSpacing;
}

void ZLFilterDetailedViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // The cell may be null, for instance when the table has none for this row; the selection below
    // is updated regardless.
    if (auto *cell = dynamic_cast<FilterDetailedTableViewCell *>(table ? table->cellForRowAtIndexPath(indexPath) : nullptr))
        setCellSelected(cell);
    const int row = indexPath.row;
    if (m_filteredArray && row >= 0 && row < m_filteredArray->size()) {
        const QString value = m_filteredArray->at(row);
        // The test keeps a value from being added twice, which lets a deselect remove a single
        // entry. In single-select mode, picking "B" while "A" is stored clears the list first and
        // leaves just "B"; picking "A" again changes nothing but is still reported.
        if (!m_selectedValuesArray.contains(value)) {
            if (m_isSingleSelect)
                m_selectedValuesArray.clear();
            m_selectedValuesArray.append(value);
        }
    }
    // Reporting comes before closing, so the receiver has the choice before the screen is popped.
    reportSelection();
    if (m_isSingleSelect)
        close();
}

void ZLFilterDetailedViewController::didDeselectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    if (auto *cell = dynamic_cast<FilterDetailedTableViewCell *>(table ? table->cellForRowAtIndexPath(indexPath) : nullptr))
        setUnCellSelected(cell);
    const int row = indexPath.row;
    // Removal is by value, so it works the same in a narrowed list. The screen stays open
    // afterwards, in single-select mode too.
    if (m_filteredArray && row >= 0 && row < m_filteredArray->size())
        m_selectedValuesArray.removeOne(m_filteredArray->at(row));
    reportSelection();
}

// Changes the look alone; callers update m_selectedValuesArray themselves. A layout without the
// image or a label is tolerated.
void ZLFilterDetailedViewController::setCellSelected(FilterDetailedTableViewCell *cell)
{
    if (!cell)
        return;
    const QColor color = SkinManager::defaultManager().colors().cellSelectedValueColor();
    if (cell->selectionImageView())
        cell->selectionImageView()->setImage(ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("action_icon_green")), color));
    setFilterLabelColor(cell->valueLabel(), color);
    setFilterLabelColor(cell->countLabel(), color);
}

void ZLFilterDetailedViewController::setUnCellSelected(FilterDetailedTableViewCell *cell)
{
    if (!cell)
        return;
    SkinColors &colors = SkinManager::defaultManager().colors();
    if (cell->selectionImageView())
        cell->selectionImageView()->setImage(
            ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("empty_circle")), colors.cellGeneralTextColor()));
    // Unselected, the value and the count take different colours, whereas the selected look gives
    // both the same one.
    setFilterLabelColor(cell->valueLabel(), colors.cellGeneralTextColor());
    setFilterLabelColor(cell->countLabel(), colors.cellGeneralTitleColor());
}

void ZLFilterDetailedViewController::SelectAll(kit::BarButtonItem *sender)
{
    // The button's title doubles as the state: the select title means the next press selects, and
    // anything else, a null sender included, deselects.
    if (sender && sender->title() == SelectAllTitle) {
        sender->setTitle(DeselectAllTitle);
        selectAllValues();
    } else {
        if (sender)
            sender->setTitle(SelectAllTitle);
        deSelectAllValues();
    }
    // The reload redraws the rows from the stored selection, so neither branch has to touch cells.
    if (m_tableView)
        m_tableView->reloadData();
    reportSelection();
}

void ZLFilterDetailedViewController::selectAllValues()
{
    // Takes the narrowed list and replaces the earlier selection. With "A", "B" and "AB" searched
    // for "b", the result is "B" and "AB", and an earlier pick of "A" is dropped.
    m_selectedValuesArray = m_filteredArray.value_or(QStringList());
}

void ZLFilterDetailedViewController::deSelectAllValues()
{
    // Clears everything, including picked values that the current search hides.
    m_selectedValuesArray.clear();
}

void ZLFilterDetailedViewController::reportSelection()
{
    if (m_selectionCompletion) {
        // A copy: the receiver may close this screen while it runs.
        const SelectionCompletion completion = m_selectionCompletion;
        completion(m_selectedValuesArray);
    }
}

void ZLFilterDetailedViewController::close()
{
    // Outside a navigation controller there is nothing to pop, and the call does nothing.
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
