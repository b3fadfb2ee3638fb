// The dashboard's two layouts: the server's pages of units on a tablet at regular width, lines of
// fixed tiles elsewhere; chosen at load and again on every size and trait transition.
#include "templates/dashboard/ZLDashdoardViewController.h"

#include "Model/CoreData/ZLDashboardLayout.h"
#include "Model/CoreData/ZLGauge.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"

#include "platform/kit/Screen.h"

#include <cmath>
#include <typeinfo>

using platform::store::Ref;

namespace {

// Strictly wider than high: a square size counts as portrait, and so does the invalid QSize(),
// which is -1 by -1.
bool isLandscape(const QSize &size)
{
    return size.width() > size.height();
}

// The traits to decide by: those given, or the key window's while their width class is open.
kit::TraitCollection decidingTraits(const kit::TraitCollection &traits)
{
    // The traits are swapped as a whole, so the idiom then comes from the key window too, not only
    // the width class.
    return traits.horizontalSizeClass == kit::SizeClass::Unspecified ? kit::Screen::main().traitCollection() : traits;
}

// The column identifiers the cells of a layout name, in order: what the tiles at the item
// positions show.
QStringList columnIdsOf(const DashboardLayoutRef &layout)
{
    QStringList ids;
    if (!layout)
        return ids;
    // A missing cell still adds a null string, so the list index stays equal to the item position
    // and two lists can be compared place by place.
    for (const CellLayoutItemRef &cell : layout->layoutItems())
        ids.append(cell ? cell->columnId() : QString());
    return ids;
}

} // namespace

// Runs once the collection has its data source and delegate, because the forced reload at the end
// installs a layout and reloads the data. The grid must be loaded before this: without one the
// manager is built from an empty list of column identifiers.
void ZLDashdoardViewController::setUpLayouts()
{
    const ZLDashboardLayout *stored = m_gridModelObject ? m_gridModelObject->dashboardLayout().get() : nullptr;
    const QVariantMap dictionary = stored ? stored->cellsLayoutDictionary() : QVariantMap();
    // An empty dictionary counts the same as no stored layout: the default is then built from the
    // grid's column identifiers, in column order.
    if (!dictionary.isEmpty()) {
        m_manager = DashboardLayoutParser::initWithDictionary(dictionary);
    } else {
        QStringList ids;
        if (m_gridModelObject)
            for (const Ref<ZLGridColumn> &column : m_gridModelObject->columnsArray())
                ids.append(column ? column->columnID() : QString());
        m_manager = DashboardLayoutParser::initWIthColumnIds(ids);
    }
    const QSize size = view()->size();
    // Set here for phones as well, since the flow layout never assigns m_layout; later only
    // padLayoutForTraits replaces it, at regular width.
    m_layout = m_manager.layoutForOrientation(isLandscape(size) ? DashboardLayoutOrientationLandscape : DashboardLayoutOrientationPortrait);
    reloadLayoutForTraits(traitCollection(), size, true);
}

// More than a lookup: when the choice falls on the page grid, m_layout is replaced on the way.
// Code that needs the former cells must read them before calling this.
std::shared_ptr<kit::CollectionViewLayout> ZLDashdoardViewController::layoutForTraits(const kit::TraitCollection &traits,
                                                                                       const QSize &size)
{
    const kit::TraitCollection deciding = decidingTraits(traits);
    if (deciding.userInterfaceIdiom == kit::UserInterfaceIdiom::Pad)
        return padLayoutForTraits(deciding, size);
    return phoneLayoutForTraits(deciding, size);
}

// Compact width on a tablet, as in a narrow split, gets the same lines as a phone and leaves
// m_layout alone. With the width class still open the result is null, and reloadLayoutForTraits
// then keeps the installed layout.
std::shared_ptr<kit::CollectionViewLayout> ZLDashdoardViewController::padLayoutForTraits(const kit::TraitCollection &traits,
                                                                                          const QSize &size)
{
    switch (traits.horizontalSizeClass) {
    case kit::SizeClass::Regular: {
        m_layout = m_manager.layoutForOrientation(isLandscape(size) ? DashboardLayoutOrientationLandscape
                                                                    : DashboardLayoutOrientationPortrait);
        auto grid = DashboardCollectionViewLayout::initWithLayout(m_layout);
        grid->setDelegate(static_cast<DashboardLayoutDelegate *>(this));
        return grid;
    }
    case kit::SizeClass::Compact:
        return phoneLayoutForTraits(traits, size);
    case kit::SizeClass::Unspecified:
        break;
    }
    return nullptr;
}

// Ignores both arguments: what depends on the orientation, the tile sizes and section insets, is
// asked of this page through the delegate, so one flow layout serves portrait and landscape.
std::shared_ptr<kit::CollectionViewLayout> ZLDashdoardViewController::phoneLayoutForTraits(const kit::TraitCollection &, const QSize &)
{
    auto flow = std::make_shared<kit::FlowLayout>();
    flow->setLineAlignment(kit::FlowLayout::LineAlignment::Left);
    flow->setMinimumLineSpacing(FlowLineSpacing);
    flow->setMinimumInteritemSpacing(FlowItemSpacing);
    flow->setDelegate(static_cast<kit::FlowLayoutDelegate *>(this));
    return flow;
}

// Repeats the decision of layoutForTraits without its side effect on m_layout, so the two must
// change together. A tablet at regular width with 1024 by 768 gives page grid and landscape;
// turned to 768 by 1024 only the second flag differs, which is enough to make the choices unequal.
ZLDashdoardViewController::Choice ZLDashdoardViewController::choiceFor(const kit::TraitCollection &traits, const QSize &size) const
{
    const kit::TraitCollection deciding = decidingTraits(traits);
    return Choice{deciding.userInterfaceIdiom == kit::UserInterfaceIdiom::Pad && deciding.horizontalSizeClass == kit::SizeClass::Regular,
                  isLandscape(size)};
}

void ZLDashdoardViewController::reloadLayoutForTraits(const kit::TraitCollection &traits, const QSize &size, bool forceLayout)
{
    kit::CollectionView *collection = m_collectionView;
    if (!collection)
        return;
    // Also without rows: a page that opened empty (under slicers, say) has its own layout ready
    // for the rows a filter brings.
    m_reloadingLayout = true;
    // The flag set above keeps viewDidLayoutSubviews from starting a second reload while this one
    // installs its layout.
    sharedCache()->removeAllObjects();
    // Both this list and wasPageGrid describe the state before the change, so they are read ahead
    // of layoutForTraits, which may replace m_layout.
    const QStringList shownColumns = columnIdsOf(m_layout);
    const bool wasPageGrid = dynamic_cast<DashboardCollectionViewLayout *>(collection->collectionViewLayout()) != nullptr;
    std::shared_ptr<kit::CollectionViewLayout> chosen = layoutForTraits(traits, size);
    kit::CollectionViewLayout *current = collection->collectionViewLayout();
    // Compares the classes of the layouts, not their contents: two page grids for different
    // orientations are the same here, and so are two flow layouts.
    const bool same = chosen && current && typeid(*chosen) == typeid(*current);
    const bool pageGrid = dynamic_cast<DashboardCollectionViewLayout *>(chosen.get()) != nullptr;
    if (chosen && (forceLayout || !same))
        collection->setCollectionViewLayout(chosen, false);
    // Lines stay lines: unless forced, the installed flow layout remains and the reload is what
    // brings the new tile sizes.
    if (same && !pageGrid) {
        collection->reloadData();
    } else if (same && pageGrid) {
        // The new page grid has to go in although its class is the same, because it carries the
        // cells of the orientation just chosen.
        collection->setCollectionViewLayout(chosen, false);
        // The tiles keep their positions in the cell list; another orientation that lists other
        // cells (another number, or other columns at a position) needs them made again.
        if (!wasPageGrid || columnIdsOf(m_layout) != shownColumns)
            collection->reloadData();
    } else {
        // Reached when the kind of layout changed or none was chosen. The layout is fetched again,
        // since `current` may have been replaced a few lines above.
        if (kit::CollectionViewLayout *installed = collection->collectionViewLayout())
            installed->invalidateLayout();
        collection->reloadData();
    }
    // Recorded for the traits and size passed in, also when no layout was chosen, so that later
    // layout passes compare against this decision.
    m_choice = choiceFor(traits, size);
    m_reloadingLayout = false;
}

void ZLDashdoardViewController::willTransitionToTraitCollection(const kit::TraitCollection &traits,
                                                                kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::willTransitionToTraitCollection(traits, coordinator);
    m_transitionPending = true;
    // The step may run after the page is gone, so it holds only a weak pointer and then does
    // nothing. The traits are captured by value for the same reason: the reference need not last
    // until then.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition([weak, traits](kit::TransitionContext &) {
        auto self = std::dynamic_pointer_cast<ZLDashdoardViewController>(weak.lock());
        if (!self)
            return;
        self->m_transitionPending = false;
        self->reloadLayoutForTraits(traits, self->view()->size(), false);
    });
}

void ZLDashdoardViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::viewWillTransitionToSize(size, coordinator);
    // Until the alongside step runs, viewDidLayoutSubviews leaves the layout alone; otherwise a
    // pass in between could lay out for a half-changed state.
    m_transitionPending = true;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition([weak, size](kit::TransitionContext &) {
        auto self = std::dynamic_pointer_cast<ZLDashdoardViewController>(weak.lock());
        if (!self)
            return;
        self->m_transitionPending = false;
        // The traits of the container the page stands in: the screen's, after the change.
        self->reloadLayoutForTraits(kit::Screen::main().traitCollection(), size, false);
    });
}

void ZLDashdoardViewController::viewDidLayoutSubviews()
{
    // Without a recorded choice setUpLayouts has not finished, and there is nothing to compare
    // with yet.
    if (!m_collectionView || m_transitionPending || m_reloadingLayout || !m_choice)
        return;
    const QSize size = view()->size();
    // Reloads only when the kind of layout or the orientation changes. Going from 800 by 600 to
    // 1000 by 600 keeps the choice and ends here.
    if (choiceFor(traitCollection(), size) != *m_choice)
        reloadLayoutForTraits(traitCollection(), size, false);
}

// The orientation comes from the view, the width from the collection. A missing column gets a
// small tile, matching the text cell that reuseIdentifierForColumn picks for it.
QSize ZLDashdoardViewController::sizeForColumn(const ZLGridColumn *column, const kit::IndexPath &) const
{
    const bool landscape = isLandscape(viewIfLoaded() ? viewIfLoaded()->size() : QSize());
    const double width = m_collectionView ? m_collectionView->width() : 0;
    // The 168 and 50 are the left and right insets of FlowLandscapeInsets and FlowPortraitInsets
    // added up, and must follow them. Landscape fits three small tiles: at width 812, (812 - 168 -
    // 44) / 3 = 200. Portrait fits two: at width 375, (375 - 50 - 22) / 2 = 151.5, cut to 151
    // below.
    const double small = landscape ? (width - 168 - 2 * FlowItemSpacing) / 3 : (width - 50 - FlowItemSpacing) / 2;
    bool wide = false;
    if (column) {
        const QString type = column->columnType();
        if (type == QStringLiteral("MiniChart")) {
            wide = true;
        } else if (type == QStringLiteral("Gauge") && column->gauge()) {
            const QString gaugeType = column->gauge()->gaugeType();
            // The same gauge types that get a gauge cell in reuseIdentifierForColumn; any other
            // one is shown as a small text tile. A type added there needs its width decided here.
            wide = gaugeType == QStringLiteral("Full") || gaugeType == QStringLiteral("Half") || gaugeType == QStringLiteral("Solid");
        }
    }
    // Whole points, rounded down, so that a line's tiles and spacings still fit its width.
    if (wide)
        return QSize(std::max(0, int(std::floor(landscape ? width - 168 : width - 50))), WideTileHeight);
    // A collection with no width yet would give a negative size, (0 - 50 - 22) / 2 = -36, hence
    // the lower bound of 0.
    return QSize(std::max(0, int(std::floor(small))), SmallTileHeight);
}

QSize ZLDashdoardViewController::sizeForItemAtIndexPath(kit::CollectionView *, kit::FlowLayout *, const kit::IndexPath &indexPath)
{
    const Ref<ZLGridColumn> column = columnForIndexPath(indexPath);
    return sizeForColumn(column.get(), indexPath);
}

std::optional<QMargins> ZLDashdoardViewController::insetForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    const bool landscape = isLandscape(viewIfLoaded() ? viewIfLoaded()->size() : QSize());
    return landscape ? FlowLandscapeInsets : FlowPortraitInsets;
}

QSize ZLDashdoardViewController::referenceSizeForHeaderInSection(kit::CollectionView *collection, kit::FlowLayout *, int)
{
    // A single row needs no title to tell it apart, so the header gets no room; the page grid
    // follows the same rule in the method below.
    if (m_rowsArray.size() < 2 || !collection)
        return QSize(0, 0);
    return QSize(collection->width(), int(SkinManager::defaultManager().dimensions().dashboardHeaderHeight()));
}

std::optional<qint64> ZLDashdoardViewController::dashboardCollectionViewLayoutHeaderHeightForSection(DashboardCollectionViewLayout *, int)
{
    // A set value of 0, not an empty optional: the height is answered, and it is none.
    if (m_rowsArray.size() < 2)
        return 0;
    return qint64(SkinManager::defaultManager().dimensions().dashboardHeaderHeight());
}
