#pragma once

#include "templates/cards/ZLXibContainer.h"
#include "templates/cards/ZLXibContainerSizeModel.h"
#include "templates/cards/ZLXibViewModel.h"

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLSlicerValue.h"

#include "platform/kit/CollectionView.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

class ZLGridColumn;

// The page of a "Card" tab: the template's rows as cards of its card layout, in sections by the
// section column's value, after the slicers and the tab filter. Taps on a card's elements open
// the row's detail, run an action, push another card layout over the same rows or run the
// element's column action.
class ZLXibCollectionViewController : public TabContainerViewController,
                                      public kit::CollectionViewDataSource,
                                      public kit::FlowLayoutDelegate,
                                      public ZLXibViewDelegate
{
public:
    static inline const QString CellIdentifier = QStringLiteral("xibCell");
    static inline const QString HeaderIdentifier = QStringLiteral("xibHeaderCell");
    static constexpr quint64 DetailTag = 9999;
    static constexpr int HeaderHeight = 50;

    using Rows = QList<platform::store::Ref<ZLDIRow>>;

    ZLXibCollectionViewController();
    ~ZLXibCollectionViewController() override;

    static kit::Ref<ZLXibCollectionViewController> initWithModelObject(const platform::store::Ref<ZLGrid> &grid);
    static kit::Ref<ZLXibCollectionViewController> initWithModelObjectForXibID(const platform::store::Ref<ZLGrid> &grid,
                                                                               const QString &xibID);

    const platform::store::Ref<ZLGrid> &gridModelObject() const { return m_gridModelObject; }
    const QString &currentXibID() const { return m_currentXibID; }
    kit::CollectionView *collectionView() const { return m_collectionView; }
    const std::optional<ZLXibContainerSizeModel> &cellSizeModel() const { return m_cellSizeModel; }
    bool hasShadow() const { return m_hasShadow; }
    const QStringList &sectionsKeysArray() const { return m_sectionsKeysArray; }
    Rows sectionArrayForSectionIndex(int index) const;
    const CardSharedCacheRef &sharedCache() const { return m_sharedCache; }

    void loadView() override;
    void viewDidLoad() override;
    // A view sized without a transition (its first placement) refits the cards to its size.
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void willTransitionToTraitCollection(const kit::TraitCollection &traits, kit::TransitionCoordinator &coordinator) override;
    void calculateCellSizesForTraitCollectionForSize(kit::TraitCollection traits, const QSizeF &size);

    void filter() override;
    void updateDataItemID(const QString &dataItemID) override;
    ZLSlicerValuesDict getDISlicersDict() const;
    QHash<QString, Rows> sectionsDictSlicedby(const ZLSlicerValuesDict &slicers) const;
    ZLXibViewModelRef cellModelForIndexPath(const kit::IndexPath &indexPath);
    // The card layout's root, newly built; nullptr without one.
    // The layout's container, newly built; nothing (and why, when it could not be built) without.
    std::unique_ptr<ZLXibContainer> containerXibView(platform::Error *error = nullptr) const;

    void xibViewDidselectTagForSubView(ZLXibView *xibView, quint64 tag, QWidget *subView) override;
    void performActionForGridColumnForRow(const platform::store::Ref<ZLGridColumn> &column,
                                          const platform::store::Ref<ZLDIRow> &row, QWidget *view, const QRect &sourceRect);

    // The screen a card mapping pushed last (for the report screen and tests).
    const kit::Ref<ZLXibCollectionViewController> &lastPushedScreen() const { return m_lastPushed; }

    // Collection answers.
    int numberOfSectionsInCollectionView(kit::CollectionView *) override;
    int numberOfItemsInSection(kit::CollectionView *, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *view, const kit::IndexPath &indexPath) override;
    kit::CollectionReusableView *viewForSupplementaryElementOfKind(kit::CollectionView *view, const QString &kind,
                                                                   const kit::IndexPath &indexPath) override;
    QSize sizeForItemAtIndexPath(kit::CollectionView *, kit::FlowLayout *, const kit::IndexPath &) override;
    std::optional<QMargins> insetForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override;
    std::optional<int> minimumLineSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override;
    std::optional<int> minimumInteritemSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override;
    QSize referenceSizeForHeaderInSection(kit::CollectionView *, kit::FlowLayout *, int) override;

private:
    void applySizes();
    void fitIfResized();

    platform::store::Ref<ZLGrid> m_gridModelObject;
    QString m_currentXibID;
    kit::CollectionView *m_collectionView = nullptr;
    std::shared_ptr<kit::FlowLayout> m_layout;
    std::optional<ZLXibContainerSizeModel> m_cellSizeModel;
    QSizeF m_fittedSize;
    bool m_hasShadow = false;
    QHash<QString, Rows> m_sectionsDict;
    QStringList m_sectionsKeysArray;
    CancelToken m_imageTaskQCancelled = makeCancelToken();
    CancelToken m_mapTaskQCancelled = makeCancelToken();
    std::shared_ptr<PageWorkQueue> m_imageTaskQ;
    std::shared_ptr<PageWorkQueue> m_mapTaskQ;
    CardSharedCacheRef m_sharedCache = std::make_shared<CardSharedCache>();
    kit::Ref<ZLXibCollectionViewController> m_lastPushed;
};

// Registers the "Card" page with the template dispatch; once per process.
void registerCardsPages();
