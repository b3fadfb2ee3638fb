/*
 * Lets the user choose among a list parameter's values and hands the chosen indexes to the
 * delegate. The outlet setters style and wire the views, then setup copies the model's values and
 * current choice into the controller and reloads the table. From then on m_selectedIndexes is the
 * one record of the choice: taps, select all and select none change it, and the rows draw their
 * marks from it. Both ways of finishing, a tap in single mode and Save, go through endSelection.
 * The model is only read here; a new choice reaches the outside through the delegate alone.
 */
#include "parameters/form/views/FormListPickerViewController.h"

#include "parameters/form/views/FormLooks.h"
#include "parameters/form/views/ListSelectableCell.h"
#include "parameters/form/views/ZLTopBarSearchBar.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QHBoxLayout>
#include <QPalette>

namespace {

void setTitleColour(QPushButton *button, const QColor &colour)
{
    if (!button)
        return;
    // Starting from the button's own palette keeps its other colour roles; only the text colour
    // changes.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

} // namespace

// ---- Outlets ----

void FormListPickerViewController::setSearchBar(ZLTopBarSearchBar *bar)
{
    m_searchBar = bar;
    if (!bar)
        return;
    kit::view::setBackgroundColor(bar, SkinManager::defaultManager().colors().topBarColor());
    bar->setDelegate(this);
}

void FormListPickerViewController::setValuesTableView(kit::TableView *table)
{
    m_valuesTableView = table;
    if (!table)
        return;
    // The identifier registered here must be the one cellForRowAtIndexPath dequeues with, and the
    // nib must yield a ListSelectableCell, or no row is produced.
    table->registerNib(ListSelectableCell::nibName(), CellIdentifier);
    table->setDataSource(this);
    table->setTableDelegate(this);
    // This holds in multiple-choice mode too: the table's own selection is not the choice, which
    // lives in m_selectedIndexes and shows as check marks.
    table->setAllowsMultipleSelection(false);
    kit::view::setBackgroundColor(table, QColor(Qt::transparent));
}

void FormListPickerViewController::setSelectAllBottomSep(QWidget *view)
{
    m_selectAllBottomSep = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void FormListPickerViewController::setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint)
{
    // The argument is empty after the move, so the member is the one to test and use.
    m_sepHeight = std::move(constraint);
    if (m_sepHeight)
        m_sepHeight->setConstant(kit::Screen::main().onePixel());
}

void FormListPickerViewController::setSelectAllButton(QPushButton *button)
{
    m_selectAllButton = button;
    setTitleColour(button, SkinManager::defaultManager().colors().cellSelectedColor());
}

void FormListPickerViewController::setClearAllButton(QPushButton *button)
{
    m_clearAllButton = button;
    setTitleColour(button, SkinManager::defaultManager().colors().cellSelectedColor());
}

void FormListPickerViewController::setSelectAllSep(QWidget *view)
{
    m_selectAllSep = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().cellSelectedColor());
}

void FormListPickerViewController::setSourceValues(QList<Entry> values)
{
    m_sourceValues = std::move(values);
    // No filter in this design: the rows shown are all the values.
    m_filteredValues = m_sourceValues;
}

// Gives value indexes, not row numbers, in row order.
QList<qint64> FormListPickerViewController::allFilteredIndexes() const
{
    QList<qint64> indexes;
    indexes.reserve(m_filteredValues.size());
    for (const Entry &entry : m_filteredValues)
        indexes.append(entry.index);
    return indexes;
}

// ---- Set-up ----

void FormListPickerViewController::setup()
{
    // The search bar outlet has to be set before this call, or no keyboard bar is made. It comes
    // ahead of the model check, so the bar is attached even without a model.
    addKeyboardAccesories();
    const ParameterViewModel::Ref &picked = model();
    if (!picked)
        return;
    // A single choice reports itself on the tap, so Save and the select-all strip have no use.
    // Multiple choice leaves these views as they are.
    if (picked->isSingleSelect()) {
        if (QPushButton *save = saveButton())
            save->hide();
        if (m_selectAllView)
            m_selectAllView->hide();
        // Hiding the strip does not alter its height constraint, so that is set to zero separately
        // to give up the space.
        if (m_selectAllHeight)
            m_selectAllHeight->setConstant(0);
        if (QWidget *bar = sepBarView())
            bar->hide();
        if (m_selectAllBottomSep)
            m_selectAllBottomSep->hide();
    }
    // Without a values list the rows and the choice stay as they were; with one, a model that has
    // no selection yet starts from an empty choice.
    if (const ParameterViewModel::ValuesList &values = picked->valuesList()) {
        QList<Entry> entries;
        entries.reserve(values->size());
        for (const ParameterListValue &value : *values)
            entries.append(Entry{value.index, value.itemName});
        setSourceValues(std::move(entries));
        m_selectedIndexes = picked->selectedIndexes().value_or(QList<qint64>());
    }
    // The reload comes last because the rows are built from the two lists filled above.
    if (m_valuesTableView)
        m_valuesTableView->reloadData();
}

// ---- Rows ----

int FormListPickerViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_filteredValues.size());
}

kit::TableViewCell *FormListPickerViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_filteredValues.size())
        return nullptr;
    auto *cell = dynamic_cast<ListSelectableCell *>(table->dequeueReusableCell(CellIdentifier, indexPath));
    if (!cell)
        return nullptr;
    const Entry &entry = m_filteredValues.at(indexPath.row);
    if (kit::Label *label = cell->valueLabel())
        label->setText(entry.value);
    // Both branches are needed: a reused cell can still carry the mark of the row it showed
    // before.
    if (m_selectedIndexes.contains(entry.index))
        cell->selectCellAnimated(false);
    else
        cell->deSelectCellAnimated(false);
    return cell;
}

// Maps a value's index to the row showing it, or to nothing when no row has it. With rows indexed
// 4, 7, 9, index 7 gives row 1. If an index occurs twice, the first row wins.
std::optional<int> FormListPickerViewController::rowOfIndex(qint64 index) const
{
    for (qsizetype row = 0; row < m_filteredValues.size(); ++row)
        if (m_filteredValues.at(row).index == index)
            return int(row);
    return std::nullopt;
}

void FormListPickerViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    if (!table || !table->allowsSelection() || indexPath.row < 0 || indexPath.row >= m_filteredValues.size())
        return;
    const Entry entry = m_filteredValues.at(indexPath.row);
    // Without a cell to mark, the tap is dropped and the choice stays untouched.
    auto *cell = dynamic_cast<ListSelectableCell *>(table->cellForRowAtIndexPath(indexPath));
    if (!cell)
        return;
    const bool single = model() && model()->isSingleSelect();
    if (single) {
        // The old mark is removed before the new one is set, so tapping the row already chosen
        // ends with it marked, and it is reported again.
        if (!m_selectedIndexes.isEmpty()) {
            if (const std::optional<int> row = rowOfIndex(m_selectedIndexes.first()))
                if (auto *previous = dynamic_cast<ListSelectableCell *>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(*row, 0))))
                    previous->deSelectCellAnimated(true);
        }
        m_selectedIndexes.clear();
        m_selectedIndexes.append(entry.index);
        // One choice, once: taps while the mark fades in are not taken.
        table->setAllowsSelection(false);
        // The animation's callback holds the controller weakly, so it does not prolong its life;
        // if the picker is gone when the mark has faded in, nothing is reported. The controller
        // must be owned by a shared_ptr, or this pointer is empty from the start.
        const std::weak_ptr<kit::ViewController> weak = weak_from_this();
        cell->selectCellAnimated(true, [weak](bool) {
            if (auto self = std::dynamic_pointer_cast<FormListPickerViewController>(weak.lock()))
                self->endSelection();
        });
        return;
    }
    // New choices go to the end, so order follows the taps: 5, then 2 gives [5, 2]; tapping 5
    // again leaves [2], and once more gives [2, 5].
    if (!m_selectedIndexes.contains(entry.index)) {
        m_selectedIndexes.append(entry.index);
        cell->selectCellAnimated(true);
    } else {
        m_selectedIndexes.removeOne(entry.index);
        cell->deSelectCellAnimated(true);
    }
}

double FormListPickerViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return SectionSpacing;
}

double FormListPickerViewController::heightForFooterInSection(kit::TableView *, int)
{
    return SectionSpacing;
}

// Dragging the list puts the keyboard away.
void FormListPickerViewController::scrollViewWillBeginDragging(kit::ScrollView *)
{
    endEditing();
}

void FormListPickerViewController::selectAll()
{
    // Replaces the choice rather than adding to it, which also resets its order: with rows 4, 7, 9
    // and a choice of [9, 4], the result is [4, 7, 9].
    m_selectedIndexes = allFilteredIndexes();
    // The section's rows are built again, and cellForRowAtIndexPath takes their marks from the new
    // choice.
    if (m_valuesTableView)
        m_valuesTableView->reloadSections({0}, kit::TableView::RowAnimation::Fade);
}

void FormListPickerViewController::selectNone()
{
    m_selectedIndexes.clear();
    if (m_valuesTableView)
        m_valuesTableView->reloadSections({0}, kit::TableView::RowAnimation::Fade);
}

void FormListPickerViewController::saveButtonPressed()
{
    // The base's own handling of Save runs before the delegate hears of the choice, which may be
    // empty.
    BaseFormPickerViewController::saveButtonPressed();
    endSelection();
}

// Passes the delegate the indexes together with the model they belong to; with no delegate the
// choice is not reported.
void FormListPickerViewController::endSelection()
{
    if (auto *listener = delegate())
        listener->formPicker(this, m_selectedIndexes, model());
}

// ---- Search field ----

void FormListPickerViewController::endEditing()
{
    // view() is asked for only once the view is loaded; before that there is no field to leave.
    if (isViewLoaded())
        kit::keyboard::endEditing(view());
}

void FormListPickerViewController::addKeyboardAccesories()
{
    if (!m_searchBar)
        return;
    auto *toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("formListPicker.keyboardBar"));
    // The starting width is the view's, or zero if the view is not loaded yet.
    toolbar->resize(isViewLoaded() ? view()->width() : 0, KeyboardBarHeight);
    kit::view::setBackgroundColor(toolbar, QColor(0xF7, 0xF7, 0xF7));
    auto *layout = new QHBoxLayout(toolbar);
    layout->setContentsMargins(kit::NavigationBar::Margin, 0, kit::NavigationBar::Margin, 0);
    auto *clear = new QPushButton(QStringLiteral("Clear"), toolbar);
    clear->setObjectName(QStringLiteral("formListPicker.keyboardBar.clear"));
    clear->setFlat(true);
    auto *done = new QPushButton(QStringLiteral("Done"), toolbar);
    done->setObjectName(QStringLiteral("formListPicker.keyboardBar.done"));
    done->setFlat(true);
    // As a keyboard bar's buttons do, they leave the focus, and so the keyboard, in the field.
    clear->setFocusPolicy(Qt::NoFocus);
    done->setFocusPolicy(Qt::NoFocus);
    // The bar is light: the titles take the accent, not the top bar's white.
    setTitleColour(clear, SkinManager::defaultManager().colors().cellSelectedColor());
    setTitleColour(done, SkinManager::defaultManager().colors().cellSelectedColor());
    layout->addWidget(clear);
    layout->addStretch(1);
    layout->addWidget(done);
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // With the toolbar as context, the connection ends when the toolbar is destroyed. The weak
    // pointer covers the other case, a toolbar that outlives the controller.
    QObject::connect(clear, &QPushButton::clicked, toolbar, [weak] {
        if (auto self = std::dynamic_pointer_cast<FormListPickerViewController>(weak.lock()))
            self->clearSearch();
    });
    QObject::connect(done, &QPushButton::clicked, toolbar, [weak] {
        if (auto self = std::dynamic_pointer_cast<FormListPickerViewController>(weak.lock()))
            self->closeSearch();
    });
    m_searchBar->setInputAccessoryView(toolbar);
}

void FormListPickerViewController::clearSearch()
{
    // Empties the text only; the rows, the choice and the keyboard stay as they are.
    if (m_searchBar)
        m_searchBar->setText(QStringLiteral(""));
}

void FormListPickerViewController::closeSearch()
{
    endEditing();
}

// Typing leaves the rows alone: m_filteredValues is assigned only in setSourceValues.
void FormListPickerViewController::searchBarTextDidChange(kit::SearchBar *, const QString &) {}

// Shows the scope bar and the cancel button as editing starts; searchBarShouldEndEditing undoes
// both, so the two must stay in step. Returning true lets the edit go ahead, even for a null bar.
bool FormListPickerViewController::searchBarShouldBeginEditing(kit::SearchBar *bar)
{
    if (bar) {
        bar->setShowsScopeBar(true);
        bar->setShowsCancelButton(true, true);
    }
    return true;
}

bool FormListPickerViewController::searchBarShouldEndEditing(kit::SearchBar *bar)
{
    if (bar) {
        bar->setShowsScopeBar(false);
        bar->setShowsCancelButton(false, true);
    }
    return true;
}

void FormListPickerViewController::searchBarCancelButtonClicked(kit::SearchBar *)
{
    // Cancel closes the keyboard but neither clears the text nor closes the picker.
    endEditing();
}
