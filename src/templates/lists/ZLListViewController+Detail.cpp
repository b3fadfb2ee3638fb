/*
 * Runs the split screen: the list column and, on a tablet, a detail pane beside or over it. Six
 * named constraints hold the geometry: splitConstants computes them from the size, the width class
 * and m_isDetailedOpen, adjustViewsForSize stores them, and layOutSplit turns them into frames. A
 * see-all tap goes through seeAllForRow, which on a tablet marks the card's cells, fills the pane
 * and opens it, and otherwise hands the row to the template delegate. Out-grid actions and the
 * opening of a lone web address are handled here too. setOutlets has to run before viewDidLoad,
 * which sets up the tables and constraints it was given.
 */
#include "templates/lists/ZLListViewController.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"

#include "templates/lists/ListActionTableViewCell.h"
#include "templates/lists/ListSeeAllTableViewCell.h"
#include "templates/lists/ListSpaceTableViewCell.h"
#include "templates/lists/ZLListCellSelectable.h"
#include "templates/lists/ZLTemplatesActionTableViewCell.h"
#include "templates/lists/ZLTemplatesFontIconTableViewCell.h"
#include "templates/lists/ZLTemplatesIconTableViewCell.h"
#include "templates/lists/ZLTemplatesImageTableViewCell.h"
#include "templates/lists/ZLTemplatesMapTableViewCell.h"
#include "templates/lists/ZLTemplatesPlainTableViewCell.h"
#include "templates/lists/ZLTemplatesSmartTableViewCell.h"
#include "templates/lists/ZLTemplatesSparkChartTableViewCell.h"

#include "ui/KOVPanContainer.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// The split constraints are made only when setOutlets is given a root, so a caller may hold a null
// one; the value is then dropped.
void setConstantIfAny(const kit::Ref<kit::LayoutConstraint> &constraint, double value)
{
    if (constraint)
        constraint->setConstant(value);
}

double constantOr(const kit::Ref<kit::LayoutConstraint> &constraint, double fallback)
{
    return constraint ? constraint->constant() : fallback;
}

} // namespace

// Keeps the views and creates the six split constraints on the root. Without a root none is made:
// the two helpers above then drop writes and read fallbacks, so the rest of the code needs no
// checks of its own.
void ZLListViewController::setOutlets(RowFrameRootView *root, QWidget *listContainer, kit::TableView *listTable,
                                      QWidget *detailsContainer, ZLTemplateItemsTableView *detailsTable)
{
    m_rootView = root;
    m_listTableContainerView = listContainer;
    m_listTableView = listTable;
    m_detailsContainerView = detailsContainer;
    m_detailesTableView = detailsTable;
    if (!root)
        return;
    auto make = [root](const char *name, double value) {
        auto c = std::make_shared<kit::LayoutConstraint>(QString::fromLatin1(name), value);
        root->addConstraint(c);
        return c;
    };
    m_mainLeft_A = make("mainLeft_A", 0);
    m_mainRight_B = make("mainRight_B", 0);
    m_detailedRight_C = make("detailedRight_C", 0);
    m_detailedWidth_D = make("detailedWidth_D", 0);
    // With the list at the root's width and the other constants at 0, a layout pass before the
    // first adjustment gives the list the full width and the pane none.
    m_mainWidth_E = make("mainWidth_E", root->width());
    m_detailedTableWidth_F = make("detailedTableWidth_F", 0);
}

bool ZLListViewController::isTablet() const
{
    return traitCollection().userInterfaceIdiom == kit::UserInterfaceIdiom::Pad;
}

void ZLListViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    // Set here and cleared at the end of viewDidAppear, so the first row is opened by itself only
    // on the first appearance after the view loads.
    m_isFirstLoad = true;
    SkinColors &colors = SkinManager::defaultManager().colors();
    QWidget *root = view();
    kit::view::setBackgroundColor(root, colors.containerBackgroundColor());
    if (m_listTableView) {
        // An identifier that cellForRowAtIndexPath may dequeue needs an entry here, so a new one
        // in reuseIdentifierForColumn means a new line in this table. The smart nib stands under
        // five identifiers, which keeps phone, address and box rows apart from other smart rows
        // when cells are reused.
        const std::pair<QString, QString> registrations[] = {
            {ListActionTableViewCell::NibName, ListAction},
            {ListSeeAllTableViewCell::NibName, ListSeeAll},
            {ListSpaceTableViewCell::NibName, ListSpace},
            {ZLTemplatesPlainTableViewCell::NibName, PlainCell},
            {ZLTemplatesMapTableViewCell::NibName, MapCell},
            {ZLTemplatesIconTableViewCell::NibName, IconCell},
            {ZLTemplatesSparkChartTableViewCell::NibName, SparkCell},
            {ZLTemplatesSmartTableViewCell::NibName, SmartCell},
            {ZLTemplatesSmartTableViewCell::NibName, SmartPhoneCell},
            {ZLTemplatesSmartTableViewCell::NibName, SmartPhoneCellularCell},
            {ZLTemplatesSmartTableViewCell::NibName, SmartAddressCell},
            {ZLTemplatesSmartTableViewCell::NibName, SmartBoxCell},
            {ZLTemplatesActionTableViewCell::NibName, ActionCell},
            {ZLTemplatesImageTableViewCell::NibName, ImageCell},
            {ZLTemplatesFontIconTableViewCell::NibName, FontCell},
        };
        for (const auto &[nib, identifier] : registrations)
            m_listTableView->registerNib(nib, identifier);
        m_listTableView->setRowHeight(kit::TableView::AutomaticDimension);
        m_listTableView->setEstimatedRowHeight(int(SkinManager::defaultManager().dimensions().generalRowHeight()));
        m_listTableView->setSeparatorStyleNone(true);
        m_listTableView->setDataSource(static_cast<kit::TableViewDataSource *>(this));
        m_listTableView->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
        kit::view::setBackgroundColor(m_listTableView, Qt::transparent);
        m_listTableView->setRefreshControl(reportRefreshControl());
        m_listTableView->setAlwaysBounceVertical(true);
    }
    if (m_rootView)
        m_rootView->setLayout([this](const QSize &size) { layOutSplit(size); });
    if (isTablet()) {
        m_selectedRow = nullptr;
        // In a compact width the open pane lies over the list: opaque, it hides the list rather
        // than showing both drawn through each other.
        kit::view::setBackgroundColor(m_detailsContainerView, colors.containerBackgroundColor());
        if (m_detailesTableView) {
            m_detailesTableView->setIsDetailed(true);
            m_detailesTableView->setModelDelegate(static_cast<ZLTemplateItemsTableViewDelegate *>(this));
            m_detailesTableView->setTableFooterView(new QWidget);
            kit::view::setBackgroundColor(m_detailesTableView, Qt::transparent);
            m_detailesTableView->setSeparatorStyleNone(true);
            m_detailesTableView->setContentInset(QMargins(0, 0, 0, 16));
        }
        if (m_listTableView)
            m_listTableView->setContentInset(QMargins(0, 8, 0, 0));
        // The constants still have their starting values from setOutlets; this replaces them with
        // the arrangement for the present size and traits.
        adjustViewsForSize(root->size(), traitCollection());
    } else {
        if (m_detailesTableView)
            m_detailesTableView->hide();
        // Without a pane the list is tied to the leading edge and E is switched off below, so its
        // width follows from A and B. In a view 390 wide, layOutSplit gives the list x 0 and a
        // width of 390 - 0 - 0 = 390.
        setConstantIfAny(m_mainRight_B, 0);
        setConstantIfAny(m_detailedRight_C, 0);
        setConstantIfAny(m_detailedWidth_D, 0);
        // The check on m_listLeading keeps a repeated viewDidLoad from adding the constraint a
        // second time.
        if (m_rootView && !m_listLeading) {
            m_listLeading = std::make_shared<kit::LayoutConstraint>(QStringLiteral("listLeading"), 0);
            m_rootView->addConstraint(m_listLeading);
        }
        if (m_mainWidth_E)
            m_mainWidth_E->setActive(false);
    }
    // A filter that ran before the view existed left its empty state for now.
    applyNoDataState();
    // filter may have built the items before there was a table to show them, so the table is made
    // to read them now that its data source is set.
    if (m_listTableView)
        m_listTableView->reloadData();
}

void ZLListViewController::viewDidAppear(bool animated)
{
    TabContainerViewController::viewDidAppear(animated);
    if (!m_didOpenSingleURL)
        checkAndOpenUrlIfItIsTheOnlyRowAndColumn();
    if (m_isFirstLoad)
        openFirstRowForDetailed();
    m_isFirstLoad = false;
}

void ZLListViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::viewWillTransitionToSize(size, coordinator);
    // The block may run after the controller is gone, so it holds a weak reference and then does
    // nothing. weak_from_this gives the base type, hence the cast back inside the block.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The traits the window will have at its new size.
    const kit::TraitCollection traits = kit::traitsFor(kit::Screen::main().profile(), size);
    coordinator.animateAlongsideTransition([weak, size, traits](kit::TransitionContext &) {
        if (auto self = std::static_pointer_cast<ZLListViewController>(weak.lock()))
            self->adjustViewsForSize(size, traits);
    });
}

void ZLListViewController::willTransitionToTraitCollection(const kit::TraitCollection &traits,
                                                           kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::willTransitionToTraitCollection(traits, coordinator);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition([weak, traits](kit::TransitionContext &) {
        auto self = std::static_pointer_cast<ZLListViewController>(weak.lock());
        // Only the traits are new here, so the view's present size is used. With no view loaded
        // there is nothing to adjust.
        if (self && self->viewIfLoaded())
            self->adjustViewsForSize(self->viewIfLoaded()->size(), traits);
    });
}

// --- Split layout ---

ZLListViewController::SplitConstants ZLListViewController::splitConstants(double w, double h, bool regular, bool open,
                                                                          double lastE)
{
    // A square view counts as landscape. E and F are left unset where an arrangement does not
    // decide them, and adjustViewsForSize then leaves those constraints as they were.
    const bool landscape = h <= w;
    SplitConstants k{};
    if (regular) {
        if (!open) {
            // The closed list is a centred column: a landscape width of 1024 gives A = B = (1024 -
            // 550) / 2 = 237. A view narrower than the column gets margins of 0 instead of
            // negative ones.
            const double column = landscape ? 550 : 500;
            k.A = std::max(0.0, (w - column) / 2);
            k.B = k.A;
            k.C = 0;
            k.D = 0;
            k.E = column;
        } else {
            // Open at 1024 wide in landscape, D = 1024 - (57 + 40 + 57 + 340) = 530. The list
            // covers x 57 to 397 and the pane starts at 1024 - 57 - 530 = 437, so B is the
            // 40-point gap between the two.
            k.A = landscape ? 57 : 8;
            k.B = landscape ? 40 : 8;
            k.C = landscape ? 57 : 8;
            k.D = std::max(0.0, w - (k.A + k.B + k.C + 340));
            k.E = 340;
            k.F = k.D;
        }
    } else {
        const double margin = landscape ? 57 : 8;
        if (!open) {
            k.A = margin;
            k.B = margin;
            k.C = 0;
            k.D = 0;
            // In portrait a width of 390 leaves the list 390 - (8 + 8) = 374.
            k.E = std::max(0.0, w - (k.A + k.B));
        } else {
            // The open pane fills the view between its margins: in portrait, 390 wide gives D =
            // 390 - 16 = 374, starting at x 8. E is not set, so the list keeps its last width
            // underneath.
            k.A = 0;
            k.B = margin;
            k.C = margin;
            k.D = std::max(0.0, w - (k.B + k.C));
            k.F = k.D;
        }
    }
    (void)lastE;
    return k;
}

// Stores the constants for a size and traits that may not be in force yet, as during a transition.
// It moves no view itself; the frames follow in layOutSplit.
void ZLListViewController::adjustViewsForSize(const QSize &size, const kit::TraitCollection &givenTraits)
{
    platform::NotificationCenter::defaultCenter().post(kPanItemClose);
    kit::TraitCollection traits = givenTraits;
    // Traits with no width class cannot choose between the regular and compact arrangements, so
    // the screen's own traits take their place.
    if (traits.horizontalSizeClass == kit::SizeClass::Unspecified)
        traits = kit::Screen::main().traitCollection();
    // Other devices keep the constants that viewDidLoad gave them. The notification above has
    // already gone out for them as well.
    if (traits.userInterfaceIdiom != kit::UserInterfaceIdiom::Pad)
        return;
    const bool regular = traits.horizontalSizeClass == kit::SizeClass::Regular;
    const SplitConstants k = splitConstants(size.width(), size.height(), regular, m_isDetailedOpen,
                                            constantOr(m_mainWidth_E, size.width()));
    setConstantIfAny(m_mainLeft_A, k.A);
    setConstantIfAny(m_mainRight_B, k.B);
    setConstantIfAny(m_detailedRight_C, k.C);
    setConstantIfAny(m_detailedWidth_D, k.D);
    // E is unset while a compact pane is open, and F while the pane is closed. Leaving F alone
    // lets the detail table keep its width while the pane around it narrows to 0, so its rows are
    // not squeezed during the closing animation.
    if (k.E)
        setConstantIfAny(m_mainWidth_E, *k.E);
    if (k.F)
        setConstantIfAny(m_detailedTableWidth_F, *k.F);
}

// The list column stands at A with width E (or from the view's leading edge across the width
// less B once E is gone); the pane stands C from the trailing edge, D wide, with its table F
// wide inside it, over the list.
void ZLListViewController::layOutSplit(const QSize &size)
{
    const int w = size.width(), h = size.height();
    auto points = [](double v) { return int(std::lround(v)); };
    // An active leading constraint overrides A, and an inactive E makes the width follow from A
    // and B. viewDidLoad arranges both for the layout without a pane.
    const bool leading = m_listLeading && m_listLeading->isActive();
    const int a = leading ? 0 : points(constantOr(m_mainLeft_A, 0));
    const bool hasE = m_mainWidth_E && m_mainWidth_E->isActive();
    const int e = hasE ? points(m_mainWidth_E->constant()) : std::max(0, w - a - points(constantOr(m_mainRight_B, 0)));
    if (m_listTableContainerView)
        kit::view::setFrame(m_listTableContainerView, QRect(a, 0, std::max(0, e), h));
    if (m_listTableView && m_listTableContainerView)
        kit::view::setFrame(m_listTableView, QRect(0, 0, std::max(0, e), h));
    const int d = std::max(0, points(constantOr(m_detailedWidth_D, 0)));
    const int c = points(constantOr(m_detailedRight_C, 0));
    if (m_detailsContainerView) {
        kit::view::setFrame(m_detailsContainerView, QRect(w - c - d, 0, d, h));
        // In a compact width the pane and the list overlap, so the pane has to be the upper one.
        m_detailsContainerView->raise();
    }
    if (m_detailesTableView)
        kit::view::setFrame(m_detailesTableView, QRect(0, 0, std::max(0, points(constantOr(m_detailedTableWidth_F, 0))), h));
}

// --- Detail pane ---

void ZLListViewController::openFirstRowForDetailed()
{
    // When all columns are primary, sectionsMetaData makes no see-all items, so there would be
    // nothing to find.
    if (m_isAllPrinmary || !isTablet())
        return;
    for (int s = 0; s < int(m_sectionItems.size()); ++s) {
        const QList<ListMetaDataUnit> *items = m_sectionItems[size_t(s)];
        if (!items)
            continue;
        for (int r = 0; r < items->size(); ++r) {
            const ListMetaDataUnit &item = (*items)[r];
            if (item.metaDatatype == ListMetaDataUnit::SeeAll) {
                // Passes the same values as a tap on that see-all item, so the first card is
                // marked and shown in the same way. The search ends at the first one found, in
                // section order.
                seeAllForRow(item.row, r, s, int(item.selectionCount));
                return;
            }
        }
    }
}

void ZLListViewController::seeAllForRow(const RowRef &row, int fromRowIndex, int fromSection, int selectionCount)
{
    if (m_isAllPrinmary || !row)
        return;
    if (isTablet()) {
        // The same row object is shown already; another row with the same rowID is not it.
        if (m_selectedRow && m_selectedRow.get() == row.get())
            return;
        // Remembered before the pane is filled, so another tap on the same row stops at the check
        // above and does not repeat the transition.
        m_selectedRow = row;
        showListDetailedForGrid(m_gridModelObject, row, fromRowIndex, fromSection, selectionCount);
        return;
    }
    ZLTemplateDelegate *delegate = templateDelegate();
    // The delegate is asked whether it answers this operation before it is called, so one without
    // it simply leaves the tap without effect.
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::MoveToDetailedViewWithGridAndRow))
        delegate->moveToDetailedViewWithGrid(m_gridModelObject, row);
}

void ZLListViewController::showListDetailedForGrid(const platform::store::Ref<ZLGrid> &grid, const RowRef &row,
                                                   int fromRowIndex, int fromSection, int selectionCount)
{
    // Filling the pane is started before it opens, so it widens with the new row's content on the
    // way. A pane that is already open only changes its content.
    updateDetailedScreenForGrid(grid, row, fromRowIndex, fromSection, selectionCount);
    if (!m_isDetailedOpen)
        openRightDetail();
}

void ZLListViewController::updateDetailedScreenForGrid(const platform::store::Ref<ZLGrid> &grid, const RowRef &row,
                                                       int fromRowIndex, int fromSection, int selectionCount)
{
    selectCellsFromRowIndex(fromRowIndex, fromSection, selectionCount);
    updateDetailedScreenDataForGrid(grid, row);
}

void ZLListViewController::updateDetailedScreenDataForGrid(const platform::store::Ref<ZLGrid> &, const RowRef &row)
{
    m_currentRowModel = createRowModelForRow(row);
    if (!m_detailesTableView)
        return;
    // The block works on its own copies. The table pointer turns null if the widget is destroyed,
    // and the model stays the one chosen here even if another row replaces m_currentRowModel
    // meanwhile.
    QPointer<ZLTemplateItemsTableView> table = m_detailesTableView;
    const RowViewModelRef model = m_currentRowModel;
    kit::transition(table, PaneDuration,
                    kit::AnimationOptionTransitionCrossDissolve | kit::AnimationOptionBeginFromCurrentState,
                    [table, model] {
                        if (table)
                            table->setRowsModels({model});
                    });
}

void ZLListViewController::openRightDetail()
{
    // Has to be set before adjustViewsForSize, which chooses between the open and closed constants
    // by this flag.
    m_isDetailedOpen = true;
    // A new generation makes the completion of a close that is still running give up.
    ++m_paneGeneration;
    if (QWidget *root = viewIfLoaded())
        adjustViewsForSize(root->size(), traitCollection());
    QPointer<RowFrameRootView> rootView = m_rootView;
    // The constants have changed already; running the layout inside the block makes the resulting
    // frame changes part of the animation.
    kit::animate(PaneDuration, [rootView] {
        if (rootView)
            rootView->layoutIfNeeded();
    });
}

// Narrows the pane first and empties it afterwards: the selected row and the table's models stay
// until the animation has ended, so the pane does not go blank while it can still be seen. The
// list's marks are taken off at once.
void ZLListViewController::closeRightDetail()
{
    m_isDetailedOpen = false;
    // Suppose the pane is closed, reopened and closed again in quick succession. The first close
    // holds generation 1 while the field has reached 3, so its completion returns although the
    // pane is marked closed, and the last close does the clearing.
    const int generation = ++m_paneGeneration;
    deselectOldSelection();
    if (QWidget *root = viewIfLoaded())
        adjustViewsForSize(root->size(), traitCollection());
    QPointer<RowFrameRootView> rootView = m_rootView;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::animate(
        PaneDuration,
        [rootView] {
            if (rootView)
                rootView->layoutIfNeeded();
        },
        [weak, generation](bool) {
            auto self = std::static_pointer_cast<ZLListViewController>(weak.lock());
            // A see-all tap may have opened the pane again while it was closing: then it shows
            // that row and stays as it is.
            if (!self || self->m_isDetailedOpen || self->m_paneGeneration != generation)
                return;
            self->m_selectedRow = nullptr;
            if (self->m_detailesTableView)
                self->m_detailesTableView->setRowsModels({});
        });
}

void ZLListViewController::closeDetailedPressed()
{
    if (m_isDetailedOpen)
        closeRightDetail();
}

// Takes the marks off the cells at hand. A null cell, or one of a kind that shows no selection,
// fails the cast and is skipped. Cells made later take their state from m_selectedIndexPaths,
// which is why it has to be emptied here too.
void ZLListViewController::deselectOldSelection()
{
    for (const kit::IndexPath &path : m_selectedIndexPaths) {
        kit::TableViewCell *cell = m_listTableView ? m_listTableView->cellForRowAtIndexPath(path) : nullptr;
        if (auto *selectable = dynamic_cast<ZLListCellSelectable *>(cell))
            selectable->selectCell(false, true);
    }
    m_selectedIndexPaths.clear();
}

// Marks a whole card by counting back from its see-all item. With that item at row 9 and a
// selectionCount of 4, i runs from 4 down to 0 and the rows marked are 5, 6, 7, 8 and 9.
void ZLListViewController::selectCellsFromRowIndex(int fromRowIndex, int fromSection, int selectionCount)
{
    platform::NotificationCenter::defaultCenter().post(kPanItemClose);
    // Has to come before the new paths are stored, because it walks the old ones in
    // m_selectedIndexPaths.
    deselectOldSelection();
    std::vector<kit::IndexPath> selected;
    for (int i = selectionCount; i >= 0; --i) {
        const int row = fromRowIndex - i;
        if (row < 0)
            continue;
        const kit::IndexPath path{fromSection, row};
        // The path is recorded even when the table has no cell for it, so that
        // cellForRowAtIndexPath can mark the row when one is made.
        selected.push_back(path);
        kit::TableViewCell *cell = m_listTableView ? m_listTableView->cellForRowAtIndexPath(path) : nullptr;
        if (auto *selectable = dynamic_cast<ZLListCellSelectable *>(cell))
            selectable->selectCell(true, true);
    }
    m_selectedIndexPaths = std::move(selected);
}

// --- Detail table ---

void ZLListViewController::templatesTableViewDidSelectCellModel(ZLTemplateItemsTableView *, const CellViewModelRef &model,
                                                                QWidget *originView, const QRect &sourceRect)
{
    performActionForCellModel(model, originView, sourceRect);
}

void ZLListViewController::templatesTableViewDidSelectMoreText(ZLTemplateItemsTableView *, const CellViewModelRef &model)
{
    openMoreTextForCellModel(model);
}

void ZLListViewController::templatesTableViewDidTap(ZLTemplateItemsTableView *, const CellViewModelRef &model,
                                                    KOVPanItemType itemType, QWidget *originView, const QRect &sourceRect)
{
    performActionForPanItemType(itemType, model, originView, sourceRect);
}

void ZLListViewController::templatesTableViewDidClickHeder(ZLTemplateItemsTableView *)
{
    closeDetailedPressed();
}

// --- Out-grid actions ---

void ZLListViewController::launchAction(int index, const RowRef &row)
{
    // The index comes from a cell's bar or from a choice in the sheet; one outside the list is
    // ignored.
    if (index < 0 || index >= m_outGridActions.size())
        return;
    ZLTemplateDelegate *delegate = templateDelegate();
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::LaunchActionViewControllerWithActionAndRow))
        delegate->launchActionViewControllerWithAction(m_outGridActions[index], row);
}

void ZLListViewController::listCellDidSelectActionIndex(QWidget *, int index, const RowRef &row)
{
    launchAction(index, row);
}

void ZLListViewController::listCellDidSelectMoreActionsWithStartIndex(QWidget *, int, QWidget *sourceView,
                                                                      const RowRef &row)
{
    kit::Ref<kit::AlertController> sheet = kit::AlertController::create({}, {}, kit::AlertController::Style::ActionSheet);
    sheet->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel));
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Every out-grid action is listed, whatever the bar showed; a choice's position among the
    // sheet's actions, less the "Cancel" before them, is the action's index.
    for (int i = 0; i < m_outGridActions.size(); ++i) {
        const platform::store::Ref<ZLAction> &action = m_outGridActions[i];
        // A null action still gets its entry, with an empty title, so the entries stay in step
        // with the indexes in m_outGridActions.
        sheet->addAction(kit::AlertAction::create(action ? action->name() : QString(), kit::AlertAction::Style::Default,
                                                  [weak, i, row](kit::AlertAction &) {
                                                      // The launch is queued, so it runs after the sheet's
                                                      // handler has returned and not inside it. The weak
                                                      // reference covers the controller going away in
                                                      // between.
                                                      platform::dispatch::Queue::main()->async([weak, i, row] {
                                                          if (auto self = std::static_pointer_cast<ZLListViewController>(weak.lock()))
                                                              self->launchAction(i, row);
                                                      });
                                                  }));
    }
    sheet->setTintColor(SkinManager::defaultManager().colors().generalActionSheetColor());
    // On a tablet the sheet is anchored to the whole rectangle of the view that asked for it.
    // Without a source view it is presented with no anchor set.
    if (kit::Screen::main().profile().idiom == kit::UserInterfaceIdiom::Pad && sourceView) {
        if (kit::PopoverPresentationController *popover = sheet->popoverPresentationController()) {
            popover->setSourceView(sourceView);
            popover->setSourceRect(sourceView->rect());
        }
    }
    present(sheet, true);
}

// --- Single address ---

void ZLListViewController::checkAndOpenUrlIfItIsTheOnlyRowAndColumn()
{
    // Set before any of the checks, so the address is considered on one appearance only, whatever
    // the outcome.
    m_didOpenSingleURL = true;
    const ZLGrid *grid = m_gridModelObject.get();
    // A missing grid gives a null item, so the single check below covers both, and grid can be
    // used freely after it.
    const platform::store::Ref<ZLDataItem> item = grid ? grid->dataItem() : nullptr;
    if (!item)
        return;
    // All the grid's columns count here, not only the primary ones: a second column that the list
    // does not show still prevents the opening.
    const QList<ColumnRef> columns = grid->columnsArray();
    if (columns.size() != 1 || !columns.first() || columns.first()->columnType() != QLatin1String("URL"))
        return;
    const Rows rows = item->rowsArray();
    if (rows.size() != 1 || !rows.first())
        return;
    // The column's own cell, not whichever cell the row holds first.
    const platform::store::Ref<ZLDICell> cell = rows.first()->DIcellForDIcolumnID(columns.first()->dataItemColumnID());
    if (!cell || cell->value().isEmpty())
        return;
    // Server text opened without a tap: only web addresses.
    const QUrl url(cell->value().trimmed());
    const QString scheme = url.scheme().toLower();
    // Text with no scheme, such as a bare host name, has an empty one and is refused, as is a web
    // scheme with no host after it.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        ZLOG(QStringLiteral("The list's single address is not a web address; it is not opened"));
        return;
    }
    openBrowserForurl(cell->value().trimmed());
}
