#pragma once

#include "templates/dashboard/DashboardCollectionViewLayout.h"

#include "import/DashboardLayoutParser.h"

#include "templates/base/CancelToken.h"
#include "templates/base/PageCache.h"
#include "templates/base/PageWorkQueue.h"
#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLSlicerValue.h"

#include "platform/kit/CollectionView.h"
#include "platform/store/Ref.h"

#include <QPointer>

class ZLDIRow;
class ZLGrid;
class ZLGridColumn;
class ZLNavigationMapping;

// The tile reuse identifiers, by column type and gauge type.
inline const QString kDashTextCell = QStringLiteral("textCell");
inline const QString kDashIconCell = QStringLiteral("iconCell");
inline const QString kDashChartCell = QStringLiteral("chartCell");
inline const QString kDashCircleGaugetCell = QStringLiteral("circleCell");
inline const QString kDashRadialGaugeCell = QStringLiteral("radialCell");
inline const QString kDashSolidGaugeCell = QStringLiteral("solidCell");
// Defined for the KPI gauge tile; no column chooses it.
inline const QString kDashKPIGaugeCell = QStringLiteral("kpiCell");
inline const QString kDashCollHeader = QStringLiteral("headerDashView");

// The page of a "Dashboard" tab: one section of tiles per data row, titled by the row's
// section-source value when two or more rows show, one tile per grid column. It reads the store
// and changes nothing there; a tap replays a gauge and goes to the base's cell action.
class ZLDashdoardViewController : public TabContainerViewController,
                                  public kit::CollectionViewDataSource,
                                  public kit::CollectionViewDelegate,
                                  public kit::FlowLayoutDelegate,
                                  public DashboardLayoutDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("Dashboard");
    static inline const QString ImageQueueLabel = QStringLiteral("com.zenlark.chartImageQueue");
    static constexpr int HeaderHeight = 45;
    // The flow layout of phones and compact widths.
    static constexpr int FlowLineSpacing = 37;
    static constexpr int FlowItemSpacing = 22;
    static constexpr QMargins FlowPortraitInsets{25, 25, 25, 25};
    static constexpr QMargins FlowLandscapeInsets{84, 25, 84, 25}; // left, top, right, bottom
    static constexpr int SmallTileHeight = 85;
    static constexpr int WideTileHeight = 178;

    using Rows = QList<platform::store::Ref<ZLDIRow>>;
    using Columns = QList<platform::store::Ref<ZLGridColumn>>;

    static kit::Ref<ZLDashdoardViewController> initWithModelObject(const platform::store::Ref<ZLGrid> &modelObject);
    ZLDashdoardViewController();
    ~ZLDashdoardViewController() override;
    // Shows the grid: every row of its data item, by row identifier (a new page has no slicers).
    void loadModelObject(const platform::store::Ref<ZLGrid> &modelObject);

    const platform::store::Ref<ZLGrid> &gridModelObject() const { return m_gridModelObject; }
    kit::CollectionView *collectionView() const { return m_collectionView; }
    void setCollectionView(kit::CollectionView *view) { m_collectionView = view; }
    const Rows &rowsArray() const { return m_rowsArray; }
    // Made on first read.
    const PageWorkQueueRef &imageTaskQ();
    bool hasImageTaskQ() const { return bool(m_imageTaskQ); }
    const CancelToken &imageTaskQCancelled() const { return m_imageTaskQCancelled; }
    const PageCacheRef &sharedCache();

    void viewDidLoad() override;
    // A size or trait change that came without a transition (the first size the view gets)
    // lays the tiles out again when it calls for another layout.
    void viewDidLayoutSubviews() override;
    void filter() override;
    void updateDataItemID(const QString &dataItemID) override;
    void scrollToTop() override;
    ZLSlicerValuesDict getDISlicersDict() const;
    static QString reuseIdentifierForColumn(const ZLGridColumn *column);
    // The column a tile of the index path shows, or none.
    platform::store::Ref<ZLGridColumn> columnForIndexPath(const kit::IndexPath &indexPath) const;
    QVariantMap setSlicerDictFromNavigationMappings(const QList<platform::store::Ref<ZLNavigationMapping>> &mappings,
                                                    const kit::IndexPath &indexPath) const;

    // --- The collection's data source and delegate ---
    int numberOfSectionsInCollectionView(kit::CollectionView *collection) override;
    int numberOfItemsInSection(kit::CollectionView *collection, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    kit::CollectionReusableView *viewForSupplementaryElementOfKind(kit::CollectionView *collection, const QString &kind,
                                                                   const kit::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;

    // --- Choosing the layout: the server's pages on a tablet at regular width, lines elsewhere ---
    // The orientation layouts: the grid's stored ones, or the default for its columns.
    const DashboardLayoutParser &manager() const { return m_manager; }
    // The layout of the orientation chosen last.
    const DashboardLayoutRef &layout() const { return m_layout; }
    std::shared_ptr<kit::CollectionViewLayout> layoutForTraits(const kit::TraitCollection &traits, const QSize &size);
    std::shared_ptr<kit::CollectionViewLayout> padLayoutForTraits(const kit::TraitCollection &traits, const QSize &size);
    std::shared_ptr<kit::CollectionViewLayout> phoneLayoutForTraits(const kit::TraitCollection &traits, const QSize &size);
    // Empties the tile cache and installs the layout the traits and size call for.
    void reloadLayoutForTraits(const kit::TraitCollection &traits, const QSize &size, bool forceLayout);
    void willTransitionToTraitCollection(const kit::TraitCollection &traits, kit::TransitionCoordinator &coordinator) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

    // --- The flow layout: fixed tiles, headers only from two rows on ---
    QSize sizeForColumn(const ZLGridColumn *column, const kit::IndexPath &indexPath) const;
    QSize sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *layout, const kit::IndexPath &indexPath) override;
    std::optional<QMargins> insetForSectionAtIndex(kit::CollectionView *collection, kit::FlowLayout *layout, int section) override;
    QSize referenceSizeForHeaderInSection(kit::CollectionView *collection, kit::FlowLayout *layout, int section) override;
    // --- The page grid ---
    std::optional<qint64> dashboardCollectionViewLayoutHeaderHeightForSection(DashboardCollectionViewLayout *layout,
                                                                              int section) override;

private:
    platform::store::Ref<ZLGrid> m_gridModelObject;
    QPointer<kit::CollectionView> m_collectionView;
    Rows m_rowsArray;
    // The grid's columns by ordinal, read once per load or filter: the flow layout asks for
    // them for every tile of every row.
    Columns m_columns;
    PageWorkQueueRef m_imageTaskQ;
    CancelToken m_imageTaskQCancelled = makeCancelToken();
    PageCacheRef m_sharedCache;
    DashboardLayoutParser m_manager;
    DashboardLayoutRef m_layout;
    // What the installed layout was chosen for: the page grid or lines, and the orientation.
    struct Choice
    {
        bool pageGrid = false;
        bool landscape = false;
        bool operator==(const Choice &) const = default;
    };
    std::optional<Choice> m_choice;
    Choice choiceFor(const kit::TraitCollection &traits, const QSize &size) const;
    // At the end of viewDidLoad: the orientation layouts, then the first layout installed.
    void setUpLayouts();
    bool m_reloadingLayout = false;
    // Between a transition's announcement and its alongside step, which lays out for it.
    bool m_transitionPending = false;
};
