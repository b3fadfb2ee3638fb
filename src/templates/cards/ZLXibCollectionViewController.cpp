/*
 * Shows a grid's rows as cards in a collection, one section per distinct value of the grid's
 * section column, or a single section when it has none. filter() slices, sorts and groups the rows
 * into a dictionary and a sorted key list, and the data source methods read from those two by
 * section index. The card layout is loaded once for its shadow flag and size model, which is
 * refitted when the view's size or traits change. A tap on a card comes back with the tag of the
 * view touched and leads to a detail view, an action, another layout of the same grid or the
 * column's own action.
 */
#include "templates/cards/ZLXibCollectionViewController.h"

#include "templates/cards/CardLabels.h"
#include "templates/cards/ZLXibCollectionViewCell.h"
#include "templates/cards/ZLXibView.h"
#include "templates/cards/ZLXibViewController.h"

#include "templates/base/CellViewModel.h"
#include "templates/base/ZLTemplateDelegate.h"
#include "templates/base/ZLTemplateDispatch.h"

#include "ui/CollectionHeaderView.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/InterfaceDocumentLoader.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"
#include "platform/modules/Modules.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

using platform::store::Ref;


ZLXibCollectionViewController::ZLXibCollectionViewController() = default;

ZLXibCollectionViewController::~ZLXibCollectionViewController()
{
    // The same two flags are given to the work queues and to the cell models, so cancelling them
    // here reaches work started for any card of this page.
    cancel(m_imageTaskQCancelled);
    cancel(m_mapTaskQCancelled);
}

// A null grid gives a null screen, so callers must test the result. The layout shown is the grid's
// main one.
kit::Ref<ZLXibCollectionViewController> ZLXibCollectionViewController::initWithModelObject(const Ref<ZLGrid> &grid)
{
    if (!grid)
        return {};
    auto screen = std::make_shared<ZLXibCollectionViewController>();
    screen->m_gridModelObject = grid;
    screen->m_currentXibID = grid->mainXibID();
    return screen;
}

// Makes a screen for another layout of the same grid, as a tap on a card opens it. Unlike
// initWithModelObject, it copies the template's ID and type and the tab's name into the screen
// itself.
kit::Ref<ZLXibCollectionViewController> ZLXibCollectionViewController::initWithModelObjectForXibID(const Ref<ZLGrid> &grid,
                                                                                                   const QString &xibID)
{
    if (!grid)
        return {};
    auto screen = std::make_shared<ZLXibCollectionViewController>();
    screen->m_gridModelObject = grid;
    const Ref<ZLTab> tab = grid->tab();
    // A grid may have no tab; the screen then keeps its default name and title.
    if (tab) {
        screen->setTabName(tab->name());
        screen->setTitle(tab->name());
    }
    screen->setTemplateID(grid->templateID());
    screen->setTemplateType(grid->type());
    screen->m_currentXibID = xibID;
    return screen;
}

void ZLXibCollectionViewController::loadView()
{
    // The layout is kept beside the collection because viewDidLoad sets its delegate and
    // applySizes invalidates it later.
    m_layout = std::make_shared<kit::FlowLayout>();
    auto *collection = new kit::CollectionView(m_layout);
    m_collectionView = collection;
    setView(collection);
}

void ZLXibCollectionViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    m_collectionView->setRefreshControl(reportRefreshControl());
    kit::view::setBackgroundColor(m_collectionView, SkinManager::defaultManager().colors().containerBackgroundColor());
    m_collectionView->setAlwaysBounceVertical(true);
    m_collectionView->registerCellClass(CellIdentifier, [] { return new ZLXibCollectionViewCell; });
    // The headers of their interface file, which styles them from the skin as it loads them.
    m_collectionView->registerSupplementaryViewClass(kit::CollectionElementKindSectionHeader, HeaderIdentifier, [] {
        return kit::Nib::loadFirst<CollectionHeaderView>(CollectionHeaderView::NibName);
    });
    m_collectionView->setDataSource(this);
    m_layout->setDelegate(this);
    platform::Error error;
    // The container is loaded to read two things from it. The widget tree is deleted when this if
    // statement ends, so no pointer to its widgets may be kept.
    if (std::unique_ptr<ZLXibContainer> root = containerXibView(&error)) {
        m_hasShadow = root->hasShadow();
        m_cellSizeModel = root->sizeModel();
    } else if (error.domain() == platform::modules::ErrorDomain) {
        alertUnavailableFacility(error);
    }
    // Has to follow the loading above, which supplies the size model to be fitted.
    calculateCellSizesForTraitCollectionForSize(traitCollection(), QSizeF(view()->size()));
    // The report filters its pages before their views load: the collection reads the sections
    // filtered so far.
    m_collectionView->reloadData();
}

// Refits even when the size is unchanged, because the traits may have changed, and then
// invalidates the layout. The view's first load and both transitions come through here; plain
// resizes go through fitIfResized.
void ZLXibCollectionViewController::calculateCellSizesForTraitCollectionForSize(kit::TraitCollection traits,
                                                                                  const QSizeF &size)
{
    // A view not yet placed in a window can report an unspecified size class; the main screen's
    // traits stand in for it.
    if (traits.horizontalSizeClass == kit::SizeClass::Unspecified)
        traits = kit::Screen::main().traitCollection();
    if (m_cellSizeModel)
        m_cellSizeModel->fitToTraitsCollectionAndSize(traits, size);
    // Recorded so that the layout pass that follows finds the same size in fitIfResized and does
    // not fit again.
    m_fittedSize = size;
    applySizes();
}

void ZLXibCollectionViewController::viewDidLayoutSubviews()
{
    TabContainerViewController::viewDidLayoutSubviews();
    fitIfResized();
}

// Leaves the layout valid on purpose of its callers: insetForSectionAtIndex runs this while the
// layout is asking for measures, where invalidating it would disturb the pass under way.
void ZLXibCollectionViewController::fitIfResized()
{
    // Sizes are fitted once per size: a view placed or resized without a transition (its first
    // layout, a window resized by hand) refits here, never per item.
    const QSizeF size(view()->size());
    if (size == m_fittedSize || !m_cellSizeModel)
        return;
    kit::TraitCollection traits = traitCollection();
    if (traits.horizontalSizeClass == kit::SizeClass::Unspecified)
        traits = kit::Screen::main().traitCollection();
    m_cellSizeModel->fitToTraitsCollectionAndSize(traits, size);
    m_fittedSize = size;
}

void ZLXibCollectionViewController::applySizes()
{
    // Null until loadView has run.
    if (m_layout)
        m_layout->invalidateLayout();
}

void ZLXibCollectionViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::viewWillTransitionToSize(size, coordinator);
    // The coordinator may run the block after the page is gone. A weak reference neither keeps the
    // page alive nor leaves a dangling pointer, and the block then does nothing.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition([weak, size](kit::TransitionContext &) {
        auto self = std::dynamic_pointer_cast<ZLXibCollectionViewController>(weak.lock());
        if (!self)
            return;
        // Fits to the size the transition leads to, since the view itself may still have its old
        // one.
        self->calculateCellSizesForTraitCollectionForSize(self->traitCollection(), QSizeF(size));
        if (self->m_collectionView)
            self->m_collectionView->performBatchUpdates([] {});
    });
}

void ZLXibCollectionViewController::willTransitionToTraitCollection(const kit::TraitCollection &traits,
                                                                    kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::willTransitionToTraitCollection(traits, coordinator);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition([weak, traits](kit::TransitionContext &) {
        auto self = std::dynamic_pointer_cast<ZLXibCollectionViewController>(weak.lock());
        if (!self)
            return;
        // The coming traits are passed on as given, because traitCollection() may still answer
        // with the old ones; the size is the view's current one.
        self->calculateCellSizesForTraitCollectionForSize(traits, QSizeF(self->view()->size()));
        if (self->m_collectionView)
            self->m_collectionView->performBatchUpdates([] {});
    });
}

// Rebuilds the dictionary and the key list together. They must stay in step: a section index is a
// position in the key list, and the key found there looks up the rows.
void ZLXibCollectionViewController::filter()
{
    m_sectionsDict = sectionsDictSlicedby(getDISlicersDict());
    // A QHash gives its keys in no fixed order, so without the sort below the sections could
    // change places from one run to the next.
    m_sectionsKeysArray = m_sectionsDict.keys();
    // Code unit by code unit: "10" before "9", "Apple" before "apple".
    std::sort(m_sectionsKeysArray.begin(), m_sectionsKeysArray.end(),
              [](const QString &a, const QString &b) { return a < b; });
    // Also true for a dictionary with no sections at all, as when the grid has no data item, so
    // the label appears in that case too.
    const bool empty = std::all_of(m_sectionsDict.cbegin(), m_sectionsDict.cend(), [](const Rows &rows) { return rows.isEmpty(); });
    if (empty)
        showNoDataLabelWithFrame(view()->rect());
    else
        removeNoDataLabel();
    if (m_collectionView)
        m_collectionView->reloadData();
}

// Reloads the cells from the sections already built; the rows are not sliced or grouped again
// until filter() runs.
void ZLXibCollectionViewController::updateDataItemID(const QString &dataItemID)
{
    if (m_gridModelObject && dataItemID == m_gridModelObject->dataItemID() && m_collectionView)
        m_collectionView->reloadData();
}

ZLSlicerValuesDict ZLXibCollectionViewController::getDISlicersDict() const
{
    return slicersDictForTemplate(m_gridModelObject.get());
}

// Works in a fixed order: the slicers choose the rows, the rows are sorted by ID, the page's own
// filter narrows them, and what is left is grouped. No data item gives no sections.
QHash<QString, ZLXibCollectionViewController::Rows> ZLXibCollectionViewController::sectionsDictSlicedby(
    const ZLSlicerValuesDict &slicers) const
{
    QHash<QString, Rows> result;
    const Ref<ZLDataItem> item = m_gridModelObject ? m_gridModelObject->dataItem() : nullptr;
    if (!item)
        return result;
    Rows rows = item->DIrowsWithSelectedSlicersDict(slicers);
    // Rows with equal IDs keep the order in which the data item returned them.
    std::stable_sort(rows.begin(), rows.end(), [](const Ref<ZLDIRow> &a, const Ref<ZLDIRow> &b) { return a->rowID() < b->rowID(); });
    if (filterDict())
        rows = item->filterRows(rows, *filterDict());
    const QString sectionColumn = m_gridModelObject->sectionSourceColumnID();
    if (!sectionColumn.isEmpty()) {
        result = item->distinctGroupsFromRows(rows, sectionColumn);
        // The group with an empty key is dropped, so its rows appear in no section. If it was the
        // sole group, the result is empty and filter() shows the no-data label.
        result.remove(QString());
        return result;
    }
    // An ungrouped grid has this one section even when no rows are left. Its blank key does not
    // reach the screen, since headers need at least two sections.
    result.insert(QStringLiteral("  "), rows);
    return result;
}

ZLXibCollectionViewController::Rows ZLXibCollectionViewController::sectionArrayForSectionIndex(int index) const
{
    // An index outside the key list gives no rows instead of a failed access; with three sections,
    // 3 and -1 both end here.
    if (index < 0 || index >= m_sectionsKeysArray.size())
        return {};
    return m_sectionsDict.value(m_sectionsKeysArray.at(index));
}

// Makes a new model on each call and returns null when the path points at no row. The queues,
// flags and cache in it are the page's own, shared by its cards.
ZLXibViewModelRef ZLXibCollectionViewController::cellModelForIndexPath(const kit::IndexPath &indexPath)
{
    const Rows rows = sectionArrayForSectionIndex(indexPath.section);
    if (indexPath.item() < 0 || indexPath.item() >= rows.size())
        return nullptr;
    // The queues are made with the first model, so a page that shows no card creates none.
    if (!m_imageTaskQ)
        m_imageTaskQ = std::make_shared<PageWorkQueue>(QStringLiteral("image task"), m_imageTaskQCancelled);
    if (!m_mapTaskQ)
        m_mapTaskQ = std::make_shared<PageWorkQueue>(QStringLiteral("map task"), m_mapTaskQCancelled);
    auto model = std::make_shared<ZLXibViewModel>();
    model->modelManagedObject = m_gridModelObject;
    model->row = rows.at(indexPath.item());
    model->imageTaskQ = m_imageTaskQ;
    model->mapTaskQ = m_mapTaskQ;
    model->imageTaskQCancelled = m_imageTaskQCancelled;
    model->mapTaskQCancelled = m_mapTaskQCancelled;
    model->sharedCache = m_sharedCache;
    // The tap handler reads the layout ID back from the model to find the mapping, so it must be
    // the ID of the layout the card shows.
    model->xibID = m_currentXibID;
    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr owns the screen, so create it
    // through the init functions, not on the stack.
    model->delegate = std::dynamic_pointer_cast<ZLXibViewDelegate>(shared_from_this());
    return model;
}

// Returns null when there is no layout, when it cannot be loaded, or when its root is another kind
// of view. The caller owns the result.
std::unique_ptr<ZLXibContainer> ZLXibCollectionViewController::containerXibView(platform::Error *error) const
{
    const Ref<ZLXib> xib = m_gridModelObject ? m_gridModelObject->xibWithID(m_currentXibID) : nullptr;
    if (!xib || xib->nibData().isEmpty())
        return nullptr;
    // The loader can build the card classes named in the document once they are registered, so
    // this comes before the load.
    registerCardLayoutClasses();
    std::unique_ptr<QWidget> root = kit::InterfaceDocumentLoader::load(xib->nibData(), error);
    if (!qobject_cast<ZLXibContainer *>(root.get()))
        return nullptr;
    // The check above has proved the type, so the static cast holds; release() hands the widget to
    // the new pointer without deleting it.
    return std::unique_ptr<ZLXibContainer>(static_cast<ZLXibContainer *>(root.release()));
}

// Takes one route for a tap, the first that applies: the detail tag, the mapping's action, the
// mapping's other layout, then the column's action. A mapping with both an action ID and a layout
// ID therefore runs the action and opens no layout.
void ZLXibCollectionViewController::xibViewDidselectTagForSubView(ZLXibView *xibView, quint64 tag, QWidget *subView)
{
    if (!xibView || !xibView->viewModel() || !m_gridModelObject)
        return;
    const ZLXibViewModelRef model = xibView->viewModel();
    const Ref<ZLXibMapping> mapping = m_gridModelObject->xibMappingWithViewTag(tag, model->xibID);
    const Ref<ZLGridColumn> column = mapping ? m_gridModelObject->columnWithID(mapping->gridColumnID()) : nullptr;
    const Ref<ZLDIRow> row = model->row;
    ZLTemplateDelegate *delegate = templateDelegate();
    // Tested before the mapping, so a mapping for this tag has no effect. The tap ends here even
    // if the delegate does not answer the operation.
    if (tag == DetailTag) {
        if (delegate && delegate->answers(ZLTemplateDelegate::Operation::MoveToDetailedViewWithGridAndRow))
            delegate->moveToDetailedViewWithGrid(m_gridModelObject, row);
        return;
    }
    if (mapping && !mapping->actionID().isEmpty()) {
        const Ref<ZLAction> action = m_gridModelObject->actionWithID(mapping->actionID());
        if (action && delegate && delegate->answers(ZLTemplateDelegate::Operation::LaunchActionViewControllerWithActionAndRow))
            delegate->launchActionViewControllerWithAction(action, row);
        // Returns even when the action is not found or the delegate does not answer; such a tap
        // does not fall through to the other layout or the column.
        return;
    }
    if (mapping && !mapping->openXibID().isEmpty()) {
        kit::Ref<ZLXibCollectionViewController> pushed = initWithModelObjectForXibID(m_gridModelObject, mapping->openXibID());
        if (!pushed)
            return;
        pushed->setTemplateDelegate(delegate);
        pushed->setSlicersDict(slicersDict());
        // The view is loaded first so that the collection exists when filter() reloads it. The
        // slicers are handed over before filter() so that they are in place when the rows are
        // sliced.
        pushed->loadViewIfNeeded();
        pushed->filter();
        m_lastPushed = pushed;
        if (kit::NavigationController *navigation = navigationController())
            navigation->pushViewController(pushed, true);
        return;
    }
    // Reached with a null column when the tag has no mapping; the column type is then empty.
    performActionForGridColumnForRow(column, row, subView, subView ? subView->rect() : QRect());
}

// Wraps the tapped value in a cell model, so a tap on a card goes through the base class's
// handling by column type.
void ZLXibCollectionViewController::performActionForGridColumnForRow(const Ref<ZLGridColumn> &column, const Ref<ZLDIRow> &row,
                                                                     QWidget *view, const QRect &sourceRect)
{
    CellViewModelRef model = CellViewModel::create();
    QString type = column ? column->columnType() : QString();
    // A text cut short on the card is treated as long text: a "Text" column whose label is
    // truncated goes on as "Long text", while one that fits stays "Text". The column itself is not
    // changed.
    if (type == QLatin1String("Text") && cardLabelIsTruncated(qobject_cast<QLabel *>(view)))
        type = QStringLiteral("Long text");
    model->setColumnType(type);
    // The cell needs both the row and the column; with either missing it is null.
    model->setDiCell(row && column ? row->DIcellForDIcolumnID(column->dataItemColumnID()) : nullptr);
    model->setMetaDataColumn(column);
    model->setDiRow(row);
    performActionForCellModel(model, view, sourceRect);
}

int ZLXibCollectionViewController::numberOfSectionsInCollectionView(kit::CollectionView *)
{
    return int(m_sectionsKeysArray.size());
}

int ZLXibCollectionViewController::numberOfItemsInSection(kit::CollectionView *, int section)
{
    return int(sectionArrayForSectionIndex(section).size());
}

kit::CollectionViewCell *ZLXibCollectionViewController::cellForItemAtIndexPath(kit::CollectionView *view,
                                                                                const kit::IndexPath &indexPath)
{
    kit::CollectionViewCell *dequeued = view->dequeueReusableCell(CellIdentifier, indexPath);
    if (auto *cell = dynamic_cast<ZLXibCollectionViewCell *>(dequeued)) {
        // A reused cell already has its shadow, and addShadow then does nothing.
        if (m_hasShadow)
            cell->addShadow();
        // For a path with no row the cell is returned as dequeued, with whatever model it had
        // before.
        if (ZLXibViewModelRef model = cellModelForIndexPath(indexPath))
            cell->setCellModel(model);
    }
    return dequeued;
}

kit::CollectionReusableView *ZLXibCollectionViewController::viewForSupplementaryElementOfKind(kit::CollectionView *view,
                                                                                              const QString &kind,
                                                                                              const kit::IndexPath &indexPath)
{
    if (kind != kit::CollectionElementKindSectionHeader)
        return nullptr;
    kit::CollectionReusableView *header = view->dequeueReusableSupplementaryView(kind, HeaderIdentifier, indexPath);
    if (auto *titled = dynamic_cast<CollectionHeaderView *>(header); titled && titled->textLabel()) {
        const int section = indexPath.section;
        // A reused header still carries its former title, so the text is set even when the section
        // is out of range.
        titled->textLabel()->setText(section >= 0 && section < m_sectionsKeysArray.size() ? m_sectionsKeysArray.at(section)
                                                                                          : QStringLiteral(""));
    }
    return header;
}

QSize ZLXibCollectionViewController::sizeForItemAtIndexPath(kit::CollectionView *, kit::FlowLayout *, const kit::IndexPath &)
{
    // One size serves all cards, so the index path is not looked at.
    return m_cellSizeModel ? m_cellSizeModel->itemSize() : QSize(0, 0);
}

std::optional<QMargins> ZLXibCollectionViewController::insetForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    // Refits before the spacings are read, in case the layout asks before viewDidLayoutSubviews
    // has run. The size and line spacing methods do not refit for themselves.
    fitIfResized();
    if (!m_cellSizeModel)
        return QMargins();
    const int vertical = ZLXibContainerSizeModel::points(m_cellSizeModel->verticalSpacing);
    const int horizontal = ZLXibContainerSizeModel::points(m_cellSizeModel->horizontalSpacing);
    // QMargins takes left, top, right, bottom: spacings of 6 across and 10 down give 6 at the
    // sides and 10 above and below, and the lines within a section are also 10 apart.
    return QMargins(horizontal, vertical, horizontal, vertical);
}

std::optional<int> ZLXibCollectionViewController::minimumLineSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    return m_cellSizeModel ? ZLXibContainerSizeModel::points(m_cellSizeModel->verticalSpacing) : 0;
}

std::optional<int> ZLXibCollectionViewController::minimumInteritemSpacingForSectionAtIndex(kit::CollectionView *,
                                                                                           kit::FlowLayout *, int)
{
    // Among these measures the horizontal spacing enters through the section insets, not between
    // neighbouring cards.
    return 0;
}

QSize ZLXibCollectionViewController::referenceSizeForHeaderInSection(kit::CollectionView *view, kit::FlowLayout *, int)
{
    // A single section has no header, whether the grid is ungrouped or its rows fall into one
    // group; with two or more, each gets one as wide as the collection.
    if (m_sectionsKeysArray.size() >= 2)
        return QSize(view->width(), HeaderHeight);
    return QSize(0, 0);
}

void registerCardsPages()
{
    // A function's static is initialised once, so repeated calls register nothing again.
    static const bool registered = [] {
        registerCardLayoutClasses();
        registerCardDetail();
        ZLTemplateDispatch::registerPageFactory(QStringLiteral("Card"), [](const Ref<ZLTemplate> &model) {
            // If the cast yields no grid, initWithModelObject returns null and the factory gives
            // no page.
            return kit::Ref<TabContainerViewController>(
                ZLXibCollectionViewController::initWithModelObject(platform::store::ref_cast<ZLGrid>(model)));
        });
        return true;
    }();
    (void)registered;
}
