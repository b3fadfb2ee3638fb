/*
 * Runs a list of options, with an optional row for a typed value, and reports the outcome to a
 * delegate. Taps, the search and the text picker change the narrowed models, the chosen option
 * indexes and the custom text with its flag, and the rows are drawn from these. Choices are
 * indexes into the full list, so narrowing it does not lose them. configure() has to run before
 * the view loads, because viewDidLoad() sets up the bar and the table from its values. A single
 * choice ends in done() by itself; multiple choices wait for donePressed().
 */
#include "pickers/ZLListPickerViewController.h"

#include "pickers/ZLListOtherTableViewCell.h"
#include "pickers/ZLListPickerTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QPushButton>

#include <algorithm>

namespace {

// These are the table's section numbers. The second section exists only while custom values are
// allowed and there are options.
constexpr int kOptionsSection = 0;
constexpr int kOtherSection = 1;

} // namespace

ZLListPickerViewController::ZLListPickerViewController()
    : m_searchBar(new kit::SearchBar)
{
    m_searchBar->setGeometry(0, 0, 0, SearchBarHeight);
    m_searchBar->setTranslucent(false);
    m_searchBar->setMinimal(true);
    m_searchBar->setPlaceholder(QStringLiteral("Search"));
}

ZLListPickerViewController::~ZLListPickerViewController()
{
    // The table may outlive the picker and holds plain pointers to it, so both are taken back
    // first.
    if (m_listTableView) {
        m_listTableView->setDataSource(static_cast<kit::TableViewDataSource *>(nullptr));
        m_listTableView->setTableDelegate(static_cast<kit::TableViewDelegate *>(nullptr));
    }
    // Until it is the table's header, the search bar is the picker's own.
    if (m_searchBar && !m_searchBar->parent())
        delete m_searchBar.data();
}

kit::Ref<ZLListPickerViewController> ZLListPickerViewController::instantiate()
{
    // Null when the storyboard is not found; both factories test the result before they configure
    // the picker.
    const kit::Ref<kit::Storyboard> storyboard = kit::Storyboard::storyboardWithName(StoryboardName);
    return storyboard ? storyboard->instantiate<ZLListPickerViewController>(Identifier) : nullptr;
}

kit::Ref<ZLListPickerViewController>
ZLListPickerViewController::listPickerWithDelegate(const kit::Ref<ZLListPickerViewControllerDelegate> &delegate, bool isSingleSelect,
                                                   const QStringList &allOptions, const std::optional<QList<qsizetype>> &selectedIndexes,
                                                   bool allowCustomValues, const QString &customValue)
{
    kit::Ref<ZLListPickerViewController> picker = instantiate();
    if (!picker)
        return nullptr;
    picker->setDelegate(delegate);
    picker->configure(isSingleSelect, allOptions, selectedIndexes, allowCustomValues, customValue);
    return picker;
}

kit::Ref<ZLListPickerViewController>
ZLListPickerViewController::listPickerWithDelegate(ZLListPickerViewControllerDelegate *delegate, bool isSingleSelect,
                                                   const QStringList &allOptions, const std::optional<QList<qsizetype>> &selectedIndexes,
                                                   bool allowCustomValues, const QString &customValue)
{
    kit::Ref<ZLListPickerViewController> picker = instantiate();
    if (!picker)
        return nullptr;
    picker->setDelegate(delegate);
    picker->configure(isSingleSelect, allOptions, selectedIndexes, allowCustomValues, customValue);
    return picker;
}

void ZLListPickerViewController::configure(bool isSingleSelect, const QStringList &allOptions,
                                           const std::optional<QList<qsizetype>> &selectedIndexes, bool allowCustomValues,
                                           const QString &customValue)
{
    // The models come first and get their indexes from the order of allOptions, which is what
    // selectedIndexes refers to.
    setAllModels(ZLListPickerCellViewModel::modelsFromStrings(allOptions));
    m_isSingleSelect = isSingleSelect;
    // Kept as given: order, repeats and indexes that match no option.
    if (selectedIndexes && !selectedIndexes->isEmpty())
        m_selectedModelsIndexes = *selectedIndexes;
    m_allowsCustomValues = allowCustomValues;
    if (allowCustomValues && !customValue.isEmpty()) {
        // A given custom value counts as chosen. In single choice it wins over the indexes: {2}
        // together with "Tea" leaves only "Tea". In multiple choice both stay.
        m_customValue = customValue;
        m_isCustomSelected = true;
        if (isSingleSelect)
            m_selectedModelsIndexes.clear();
    }
}

void ZLListPickerViewController::setAllModels(const QList<std::shared_ptr<ZLListPickerCellViewModel>> &models)
{
    // Both lists share the same model objects, and a new set of options also drops any narrowing
    // by the search.
    m_allModels = models;
    m_filteredModels = models;
}

void ZLListPickerViewController::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void ZLListPickerViewController::setSeparatorViewHeight(const kit::Ref<kit::LayoutConstraint> &constraint)
{
    m_separatorViewHeight = constraint;
    if (constraint)
        constraint->setConstant(kit::Screen::main().onePixel());
}

void ZLListPickerViewController::setButtonsSeperator(QWidget *view)
{
    m_buttonsSeperator = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

namespace {

void styleSelectionButton(QPushButton *button)
{
    if (!button)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    ZLSurveyPickerViewController::setTitleColor(button, skin.colors().cellGeneralActionColor());
    if (const std::optional<QFont> font = skin.fonts().formPickerSelectionButtonText())
        button->setFont(*font);
}

} // namespace

void ZLListPickerViewController::setClearAllButton(QPushButton *button)
{
    m_clearAllButton = button;
    styleSelectionButton(button);
}

void ZLListPickerViewController::setSelectAllButton(QPushButton *button)
{
    m_selectAllButton = button;
    styleSelectionButton(button);
}

void ZLListPickerViewController::setListTableView(kit::TableView *table)
{
    m_listTableView = table;
    if (!table)
        return;
    // The identifiers have to be known before the data source is asked for a row, since
    // cellForRowAtIndexPath() dequeues by them.
    table->registerNib(ZLListPickerTableViewCell::NibName, ListCellIdentifier);
    table->registerNib(ZLListOtherTableViewCell::NibName, OtherCellIdentifier);
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    table->setRowHeight(kit::TableView::AutomaticDimension);
    table->setEstimatedRowHeight(EstimatedRowHeight);
    table->setKeyboardDismissMode(kit::ScrollView::KeyboardDismissMode::Interactive);
}

void ZLListPickerViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    registerKeyboardObserver();
    applyTopBarConfigurations();
    // The selection mode is set before the first load: cellForRowAtIndexPath() selects chosen rows
    // as it builds them, and with multiple choice there can be several.
    applySelectionConfigurations();
    // The platform loads a table at its first layout; the kit's waits to be asked.
    if (m_listTableView)
        m_listTableView->reloadData();
}

void ZLListPickerViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    addSearchBar();
}

void ZLListPickerViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // Asking first keeps the closing of a picker that was never loaded from touching its view.
    if (isViewLoaded())
        kit::keyboard::endEditing(view());
}

void ZLListPickerViewController::applySelectionConfigurations()
{
    // In single choice the tap is the answer, so the done button and the bar with the selection
    // buttons have no use. The bar's height goes to 0 as well, because hiding alone would leave
    // its space empty.
    if (m_isSingleSelect) {
        if (doneButton())
            doneButton()->hide();
        if (const kit::Ref<kit::LayoutConstraint> height = selectionBarHeight())
            height->setConstant(0);
        if (m_selectionBarView)
            m_selectionBarView->hide();
        if (m_separatorView)
            m_separatorView->hide();
        if (m_listTableView)
            m_listTableView->setAllowsMultipleSelection(false);
        return;
    }
    if (m_listTableView)
        m_listTableView->setAllowsMultipleSelection(true);
}

void ZLListPickerViewController::addSearchBar()
{
    // Called at each appearance, but the bar is added once. The flag is set before the table and
    // the bar are tested, so there is no second try without them; while search is not allowed it
    // stays clear, and a later appearance can still add the bar.
    if (!m_allowSearch || std::exchange(m_searchBarAdded, true) || !m_listTableView || !m_searchBar)
        return;
    m_listTableView->setTableHeaderView(m_searchBar);
    m_searchBar->setDelegate(static_cast<kit::SearchBarDelegate *>(this));
    // The list starts scrolled by the height of the bar, so the bar is out of sight until the user
    // pulls the list down.
    m_listTableView->setContentOffset(QPoint(0, SearchBarHeight));
}

void ZLListPickerViewController::searchBarTextDidChange(kit::SearchBar *, const QString &text)
{
    filterValuesByString(text);
}

void ZLListPickerViewController::filterValuesByString(const QString &text)
{
    // With no options there is no section to reload; the list is narrowed all the same.
    const bool hasSection = m_listTableView && m_listTableView->numberOfSections() > kOptionsSection;
    // The narrowing starts from the full list each time, so shortening the text brings options
    // back. With "Tea", "Coffee" and "Steak", typing "tea" leaves the models with indexes 0 and 2
    // in rows 0 and 1. The chosen indexes are not touched, and an option that comes back shows its
    // mark again.
    if (!text.isEmpty()) {
        m_filteredModels.clear();
        for (const auto &model : std::as_const(m_allModels))
            if (model->value().contains(text, Qt::CaseInsensitive))
                m_filteredModels.append(model);
        if (hasSection)
            m_listTableView->reloadSections({kOptionsSection}, kit::TableView::RowAnimation::Automatic);
        return;
    }
    // The narrowed list is a part of the full one, so equal sizes mean that nothing is hidden and
    // the reload can be spared.
    if (m_filteredModels.size() >= m_allModels.size())
        return;
    m_filteredModels = m_allModels;
    if (hasSection)
        m_listTableView->reloadSections({kOptionsSection}, kit::TableView::RowAnimation::Automatic);
}

void ZLListPickerViewController::selectAllPressed()
{
    // Takes exactly the options that the search leaves in the list. If only indexes 1 and 3 are
    // shown, the choice becomes {1, 3} and an earlier choice of 4 is dropped. The custom value
    // stays as it is.
    m_selectedModelsIndexes.clear();
    m_selectedModelsIndexes.reserve(m_filteredModels.size());
    for (const auto &model : std::as_const(m_filteredModels))
        m_selectedModelsIndexes.append(model->index());
    if (m_listTableView)
        m_listTableView->reloadData();
}

void ZLListPickerViewController::clearAllPressed()
{
    // Clears options hidden by the search too. The custom text becomes null, not merely empty,
    // because textPickerViewControllerDidCancel() tests for null to tell whether there was one.
    m_selectedModelsIndexes.clear();
    m_customValue = QString();
    m_isCustomSelected = false;
    if (m_listTableView)
        m_listTableView->reloadData();
}

void ZLListPickerViewController::cancelPressed()
{
    // The delegate is held weakly; once it is gone, the cancel is reported to nobody.
    if (auto delegate = m_delegate.lock())
        delegate->listPickerViewControllerDidCancel(this);
}

void ZLListPickerViewController::donePressed()
{
    done();
}

void ZLListPickerViewController::done()
{
    // A copy is sorted, so the picker's own list keeps the order of the taps: 4, 0, 2 is reported
    // as 0, 2, 4.
    QList<qsizetype> sorted = m_selectedModelsIndexes;
    std::sort(sorted.begin(), sorted.end());
    // A missing custom text is passed as null, so the delegate meets one form of "none". A list
    // without choices is reported as well.
    if (auto delegate = m_delegate.lock())
        delegate->listPickerViewController(this, sorted, m_customValue.isEmpty() ? QString() : m_customValue);
}

std::optional<ZLBarAppearanceConfiguration> ZLListPickerViewController::delegateAppearanceConfiguration()
{
    if (auto delegate = m_delegate.lock())
        return delegate->listPickerViewControllerAppearanceConfiguration(this);
    return std::nullopt;
}

void ZLListPickerViewController::setKeyboardContentInset(const QMargins &inset)
{
    if (m_listTableView)
        m_listTableView->setContentInset(inset);
}

// The table ------------------------------------------------------------------------------------

int ZLListPickerViewController::numberOfSectionsInTableView(kit::TableView *)
{
    // The full list is tested, not the narrowed one: a search without matches keeps the sections
    // and the row for a typed value. Without options that row is gone too, which is why the
    // reloads elsewhere ask for the number of sections first.
    if (m_allModels.isEmpty())
        return 0;
    return m_allowsCustomValues ? 2 : 1;
}

int ZLListPickerViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    return section == kOptionsSection ? int(m_filteredModels.size()) : 1;
}

double ZLListPickerViewController::heightForHeaderInSection(kit::TableView *, int section)
{
    return section == kOptionsSection ? OptionsHeaderHeight : OtherHeaderHeight;
}

const ZLListPickerCellViewModel *ZLListPickerViewController::filteredModel(int row) const
{
    // Null for a row outside the narrowed list, which the callers take as nothing to do. The model
    // stays owned by the lists, so the pointer must not be kept beyond a change of them.
    return row >= 0 && row < m_filteredModels.size() ? m_filteredModels.at(row).get() : nullptr;
}

template<typename Cell>
Cell *ZLListPickerViewController::visibleCell(const kit::IndexPath &indexPath) const
{
    // Null when the table has no cell for the row or the cell is of another kind. Callers use the
    // cell only to show a change; the choice itself is kept in the members.
    return m_listTableView ? dynamic_cast<Cell *>(m_listTableView->cellForRowAtIndexPath(indexPath)) : nullptr;
}

// The mark in the cell and the selection in the table are set together for each row. They have to
// agree, since the table decides from its own selection whether the next tap arrives as a select
// or a deselect.
kit::TableViewCell *ZLListPickerViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    if (indexPath.section == kOptionsSection) {
        kit::TableViewCell *dequeued = table->dequeueReusableCell(ListCellIdentifier, indexPath);
        auto *cell = dynamic_cast<ZLListPickerTableViewCell *>(dequeued);
        const ZLListPickerCellViewModel *model = filteredModel(indexPath.row);
        // The table still needs a cell, so the dequeued one is returned without being filled in.
        if (!cell || !model)
            return dequeued;
        cell->setIsSingleSelect(m_isSingleSelect);
        if (cell->listValueLabel())
            cell->listValueLabel()->setText(model->value());
        // The model's index is looked up, not the row: under a search, row 1 may well be option 2.
        if (m_selectedModelsIndexes.contains(model->index())) {
            cell->setCellSelected(true, false);
            table->selectRow(indexPath, false, kit::TableView::ScrollPosition::None);
        } else {
            cell->setCellSelected(false, false);
            // The table keeps a row's selection over a reload; an unchosen row must not be
            // selected, or its next tap would be taken for an untap.
            table->deselectRow(indexPath, false);
        }
        return cell;
    }
    kit::TableViewCell *dequeued = table->dequeueReusableCell(OtherCellIdentifier, indexPath);
    auto *cell = dynamic_cast<ZLListOtherTableViewCell *>(dequeued);
    if (!cell)
        return dequeued;
    zeroEdges(cell);
    cell->setIsSingleSelect(m_isSingleSelect);
    if (m_isCustomSelected) {
        cell->setCellSelected(true, false);
        table->selectRow(indexPath, false, kit::TableView::ScrollPosition::None);
    } else {
        cell->setCellSelected(false, false);
        table->deselectRow(indexPath, false);
    }
    // Set in each pass, also when empty, because a reused cell may still hold an older text.
    cell->setOtherText(m_customValue);
    return cell;
}

std::optional<kit::IndexPath> ZLListPickerViewController::willSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    // The delegate takes the first single choice as the answer and closes the picker; a second
    // one, during the fade or the dismissal, would reach a screen that has no question left.
    if (m_choiceReported)
        return std::nullopt;
    return indexPath;
}

void ZLListPickerViewController::didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    // Checked here as well as in willSelectRowAtIndexPath(), so that a selection that still
    // arrives changes nothing.
    if (m_choiceReported)
        return;
    if (indexPath.section == kOptionsSection) {
        const ZLListPickerCellViewModel *model = filteredModel(indexPath.row);
        if (!model)
            return;
        const qsizetype index = model->index();
        if (!m_isSingleSelect) {
            // An index that is already chosen is not added again, since an untap removes one entry
            // only.
            if (m_selectedModelsIndexes.contains(index))
                return;
            m_selectedModelsIndexes.append(index);
            if (auto *cell = visibleCell<ZLListPickerTableViewCell>(indexPath))
                cell->setCellSelected(true, true);
            return;
        }
        m_selectedModelsIndexes = {index};
        // An option and a custom value exclude each other in single choice, so the typed text is
        // dropped even if its row is off screen.
        if (m_allowsCustomValues && m_isCustomSelected) {
            m_isCustomSelected = false;
            m_customValue = QString();
            if (auto *other = visibleCell<ZLListOtherTableViewCell>({kOtherSection, 0}))
                other->setCellSelected(false, true);
        }
        // Set before the fade starts, so that taps during it are turned away.
        m_choiceReported = true;
        // The fade must not keep the picker alive; if it is released meanwhile, nothing is
        // reported.
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        auto report = [weak](bool) {
            if (auto self = std::dynamic_pointer_cast<ZLListPickerViewController>(weak.lock()))
                self->done();
        };
        if (auto *cell = visibleCell<ZLListPickerTableViewCell>(indexPath))
            cell->setCellSelected(true, true, report);
        else
            // A row off screen has no fade to wait for; the choice is reported all the same.
            platform::dispatch::Queue::main()->async([report] { report(true); });
        return;
    }
    if (auto *other = visibleCell<ZLListOtherTableViewCell>(indexPath))
        other->setCellSelected(true, true);
    // The tap on this row is not an answer yet: done() waits for the text. In single choice the
    // earlier index is kept on purpose, so that a cancel can mark that option again.
    m_isCustomSelected = true;
    // The queued call holds a strong reference, so the picker still exists when the text picker is
    // opened after this callback has returned.
    kit::Ref<ZLListPickerViewController> self = std::dynamic_pointer_cast<ZLListPickerViewController>(shared_from_this());
    platform::dispatch::Queue::main()->async([self] { self->openTextPicker(); });
}

void ZLListPickerViewController::didDeselectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    // An untap does not take back the custom value; that is done by an empty text or by clearing
    // all.
    if (indexPath.section != kOptionsSection)
        return;
    // In single choice only the mark goes. The index stays until a new choice replaces it, and
    // textPickerViewControllerDidCancel() relies on it.
    if (m_isSingleSelect) {
        if (auto *cell = visibleCell<ZLListPickerTableViewCell>(indexPath))
            cell->setCellSelected(false, true);
        return;
    }
    const ZLListPickerCellViewModel *model = filteredModel(indexPath.row);
    if (!model || !m_selectedModelsIndexes.contains(model->index()))
        return;
    m_selectedModelsIndexes.removeOne(model->index());
    if (auto *cell = visibleCell<ZLListPickerTableViewCell>(indexPath))
        cell->setCellSelected(false, true);
}

// The custom value ------------------------------------------------------------------------------

void ZLListPickerViewController::openTextPicker()
{
    // The present custom value goes along as the text to start from.
    kit::Ref<ZLTextPickerViewController> picker =
        ZLTextPickerViewController::textPickerWithDelegate(static_cast<ZLTextPickerViewControllerDelegate *>(this), m_customValue);
    if (!picker) {
        ZLOG_WARNING(QStringLiteral("The text picker's scene is missing"));
        return;
    }
    picker->setModalPresentationStyle(modalPresentationStyle());
    present(picker, true);
}

std::optional<ZLBarAppearanceConfiguration>
ZLListPickerViewController::textPickerViewControllerAppearanceConfiguration(ZLTextPickerViewController *)
{
    // Apart from the title these are the defaults; settings from this picker's own delegate are
    // not carried over.
    ZLBarAppearanceConfiguration configuration;
    configuration.topBarTitleText = OtherPickerTitle;
    return configuration;
}

void ZLListPickerViewController::textPickerViewControllerDidCancel(ZLTextPickerViewController *picker)
{
    // With an earlier custom value a cancel changes nothing: its row stays chosen with the old
    // text. Without one, the mark set by the tap is taken back, and in single choice the former
    // option gets its mark again.
    if (m_customValue.isNull()) {
        m_isCustomSelected = false;
        const kit::IndexPath otherPath{kOtherSection, 0};
        if (auto *other = visibleCell<ZLListOtherTableViewCell>(otherPath))
            other->setCellSelected(false, true);
        if (m_isSingleSelect) {
            if (!m_selectedModelsIndexes.isEmpty()) {
                const qsizetype first = m_selectedModelsIndexes.first();
                // The row is the position in the narrowed list: with models 1, 3 and 5 shown,
                // index 3 is row 1. An option hidden by the search has no row to mark; its index
                // remains chosen.
                const auto found = std::find_if(m_filteredModels.cbegin(), m_filteredModels.cend(),
                                                [first](const auto &model) { return model->index() == first; });
                if (found != m_filteredModels.cend())
                    if (auto *cell = visibleCell<ZLListPickerTableViewCell>({kOptionsSection, int(found - m_filteredModels.cbegin())}))
                        cell->setCellSelected(true, true);
            }
        } else if (m_listTableView) {
            // Shown unchosen, the row must not stay selected in the table: its next tap would be
            // an untap, which does nothing.
            m_listTableView->deselectRow(otherPath, false);
        }
    }
    if (picker)
        picker->dismiss(true);
}

void ZLListPickerViewController::textPickerViewController(ZLTextPickerViewController *picker, const QString &text)
{
    const std::vector<int> otherSection{kOtherSection};
    // The table may have no such section, for instance before its first load, and a section it
    // does not have must not be reloaded.
    const bool hasOtherSection = m_listTableView && m_listTableView->numberOfSections() > kOtherSection;
    if (!text.isEmpty()) {
        // Both members are set before the reload, because the reload builds the row from them.
        m_isCustomSelected = true;
        m_customValue = text;
        if (hasOtherSection)
            m_listTableView->reloadSections(otherSection, kit::TableView::RowAnimation::None);
        if (m_isSingleSelect) {
            // The typed text replaces the option in a single choice, and from here on further taps
            // are refused.
            m_selectedModelsIndexes.clear();
            m_choiceReported = true;
            kit::Ref<ZLListPickerViewController> self = std::dynamic_pointer_cast<ZLListPickerViewController>(shared_from_this());
            // The choice is reported only after the text picker is gone, so the delegate can close
            // this picker with nothing presented above it. The strong reference keeps the picker
            // alive until then.
            if (picker)
                picker->dismiss(false, [self] { self->done(); });
            else
                self->done();
            return;
        }
        if (picker)
            picker->dismiss(true);
        return;
    }
    // An empty text takes the custom value back. The chosen option indexes stay, nothing is
    // reported and the list remains open.
    m_isCustomSelected = false;
    m_customValue = QString();
    if (hasOtherSection)
        m_listTableView->reloadSections(otherSection, kit::TableView::RowAnimation::None);
    if (picker)
        picker->dismiss(true);
}
