#pragma once

#include "shell/CellAppearanceModel.h"
#include "shell/ZLMainDelegate.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Traits.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QPointer>
#include <QSize>

#include <memory>
#include <optional>
#include <vector>

class ZLFolder;
class ZLReport;

// The home content of the main screen: a grid of report tiles, one section per folder of the
// current application (headed by the folder's name when there are two or more). A tap hands
// the report to the main screen; pulling the grid down asks it to fetch the catalogue again.
// Reads the store on the main thread only and sends no request of its own.
class MainReportsMenuViewController : public kit::ViewController,
                                      public kit::CollectionViewDataSource,
                                      public kit::CollectionViewDelegate,
                                      public kit::FlowLayoutDelegate
{
public:
    static constexpr int RefreshControlTag = 111;
    static inline const QString RefreshingTitle = QStringLiteral("Refreshing ...");

    MainReportsMenuViewController();
    ~MainReportsMenuViewController() override;

    void setMainDelegate(const std::shared_ptr<ZLMainDelegate> &delegate) { m_mainDelegate = delegate; }
    kit::CollectionView *reportsCollectionView() const { return m_collectionView; }
    double itemWidth() const { return m_itemWidth; }

    // The sections as last read from the store.
    std::vector<platform::store::Ref<ZLFolder>> foldersArray() const;

    void viewDidLoad() override;
    void setupCollection();
    void refreshDataAndReloadWithSearchTerm(const QString &searchTerm, bool animated);
    void refreshDataSource(kit::RefreshControl *control);
    void cancelRefreshControl();
    bool isRefreshing() const;
    void scrollToTop();
    void selectFolderIndex(int folderIndex, int reportIndex);

    // Tile width for a view of `size` with `traits` (also kept in itemWidth()).
    double calculateItemWidthForTraits(const kit::TraitCollection &traits, const QSize &size);
    static int columnsForTraits(const kit::TraitCollection &traits, double width);

    // The look of a report's tile.
    static CellAppearanceModel appearanceModelForReport(const platform::store::Ref<ZLReport> &report);

    // Collection data source, delegate and layout.
    int numberOfSectionsInCollectionView(kit::CollectionView *) override;
    int numberOfItemsInSection(kit::CollectionView *, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath) override;
    kit::CollectionReusableView *viewForSupplementaryElementOfKind(kit::CollectionView *, const QString &kind,
                                                                   const kit::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath) override;
    QSize sizeForItemAtIndexPath(kit::CollectionView *, kit::FlowLayout *, const kit::IndexPath &) override;
    std::optional<QMargins> insetForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int section) override;
    std::optional<int> minimumLineSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override
    {
        return 16;
    }
    std::optional<int> minimumInteritemSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override
    {
        return 16;
    }
    QSize referenceSizeForHeaderInSection(kit::CollectionView *, kit::FlowLayout *, int section) override;

    void willTransitionToTraitCollection(const kit::TraitCollection &traits, kit::TransitionCoordinator &coordinator) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

protected:
    void loadView() override;

private:
    struct Section
    {
        platform::store::Ref<ZLFolder> folder;
        std::vector<platform::store::Ref<ZLReport>> reports;
    };
    void readSections();
    kit::RefreshControl *refreshControl() const;
    const Section *section(int index) const;
    void reaskTileSizes(kit::TransitionCoordinator &coordinator);

    std::weak_ptr<ZLMainDelegate> m_mainDelegate;
    QPointer<kit::CollectionView> m_collectionView;
    std::shared_ptr<kit::FlowLayout> m_layout;
    // The sections are read once per reload, so counts, tiles and taps agree on one state of
    // the store until the next reload.
    std::vector<Section> m_sections;
    double m_itemWidth = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
