#pragma once

#include "templates/lists/news/NewCollectionViewCell.h"
#include "templates/lists/news/NewsCellModel.h"

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLSlicerValue.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Ref.h"
#include "platform/kit/Traits.h"
#include "platform/store/Ref.h"

#include <QHash>
#include <QMargins>
#include <QPointer>

class ZLNews;

// The page of a "News" tab: one card a row, in one column, or two on a wide regular-size
// screen. Rows follow the slicers only; a card's link opens through the base's link check.
class NewsViewController : public TabContainerViewController,
                           public kit::CollectionViewDataSource,
                           public kit::CollectionViewDelegate,
                           public kit::FlowLayoutDelegate,
                           public NewCollectionViewCellDelegate
{
public:
    using RowRef = platform::store::Ref<ZLDIRow>;
    // A card model a row: the row object itself and its rowID, so rows sharing an identifier
    // keep cards of their own.
    using ModelsDictionary = QHash<QString, NewsCellModelRef>;

    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("NewsViewController");
    static constexpr int ItemHeight = 130;
    static constexpr int SideInset = 18;
    // Above this width a regular-size screen puts two cards on a line.
    static constexpr int TwoColumnWidth = 770;

    static kit::Ref<NewsViewController> initWithModelObject(const platform::store::Ref<ZLNews> &news);
    NewsViewController();
    ~NewsViewController() override;

    const platform::store::Ref<ZLNews> &newsModelObject() const { return m_newsModelObject; }
    const QList<RowRef> &rowsArray() const { return m_rowsArray; }
    const ModelsDictionary &modelsDictionary() const { return m_modelsDictionary; }
    kit::CollectionView *newsCollectionView() const { return m_newsCollectionView; }
    void setNewsCollectionView(kit::CollectionView *collection) { m_newsCollectionView = collection; }

    static QString modelKeyForRow(const ZLDIRow &row);
    NewsCellModelRef modelForRow(const RowRef &row) const;
    ModelsDictionary modelsDictionaryForRows(const QList<RowRef> &rows) const;
    ZLSlicerValuesDict getDISlicersDict() const;
    static QMargins collectionInsetsForTraits(const kit::TraitCollection &traits);
    static QSize itemSizeForTraits(const kit::TraitCollection &traits, const QSize &size);

    void viewDidLoad() override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void filter() override;

    int numberOfItemsInSection(kit::CollectionView *collection, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    QSize sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *layout, const kit::IndexPath &indexPath) override;
    std::optional<QMargins> insetForSectionAtIndex(kit::CollectionView *collection, kit::FlowLayout *layout, int section) override;
    std::optional<int> minimumLineSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override { return 1; }
    std::optional<int> minimumInteritemSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override
    {
        return 1;
    }

    void newsCellDidSelectLink(NewCollectionViewCell *card, const QString &link) override;

private:
    void showRowsState();

    platform::store::Ref<ZLNews> m_newsModelObject;
    QList<RowRef> m_rowsArray;
    ModelsDictionary m_modelsDictionary;
    QPointer<kit::CollectionView> m_newsCollectionView;
};
