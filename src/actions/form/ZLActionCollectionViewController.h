/*
 * Declares a tab page that serves as data source, delegate and layout delegate of its own
 * collection view. Create it with initWithModelObject(), which fills the action list before
 * viewDidLoad() builds the collection that reads it.
 */
#pragma once

#include "templates/base/TabContainerViewController.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QList>
#include <QPointer>

class ZLAction;
class ZLTemplate;

// The page of an "ActionCollection" tab: one full-width row per action of the template, in
// ordinal order; a tap starts the action for the whole tab through the report screen.
class ZLActionCollectionViewController : public TabContainerViewController,
                                         public kit::CollectionViewDataSource,
                                         public kit::CollectionViewDelegate,
                                         public kit::FlowLayoutDelegate
{
public:
    // viewDidLoad() registers the cell nib under this name and cellForItemAtIndexPath() dequeues
    // by it, so both must use the same string.
    static inline const QString CellIdentifier = QStringLiteral("simpleCell");
    static constexpr int RowHeight = 50;
    // Used both between rows and below the last one.
    static constexpr int RowSpacing = 5;

    // The actions are a snapshot of the template's, taken now.
    static kit::Ref<ZLActionCollectionViewController> initWithModelObject(const platform::store::Ref<ZLTemplate> &modelObject);

    const QList<platform::store::Ref<ZLAction>> &actionsArray() const { return m_actionsArray; }
    // Replaces the list as given, without sorting it or reloading the collection; a caller that
    // does this after viewDidLoad() has to reload collectionView() itself.
    void setActionsArray(const QList<platform::store::Ref<ZLAction>> &actions) { m_actionsArray = actions; }
    kit::CollectionView *collectionView() const { return m_collectionView; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void scrollToTop() override;

    int numberOfItemsInSection(kit::CollectionView *collection, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    QSize sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *layout, const kit::IndexPath &indexPath) override;
    std::optional<QMargins> insetForSectionAtIndex(kit::CollectionView *collection, kit::FlowLayout *layout, int section) override;
    std::optional<int> minimumLineSpacingForSectionAtIndex(kit::CollectionView *collection, kit::FlowLayout *layout, int section) override;
    std::optional<int> minimumInteritemSpacingForSectionAtIndex(kit::CollectionView *collection, kit::FlowLayout *layout,
                                                                int section) override;

private:
    // Position in this list is the item number in the collection, so its order is the order on
    // screen.
    QList<platform::store::Ref<ZLAction>> m_actionsArray;
    std::shared_ptr<kit::FlowLayout> m_layout;
    // Null until viewDidLoad(), and null again once the view is destroyed, so the methods that use
    // it test it first.
    QPointer<kit::CollectionView> m_collectionView;
};
