#pragma once

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/IndexPath.h"
#include "platform/kit/ScrollView.h"

#include <QHash>
#include <QMargins>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace kit {

class CollectionView;

// A view a collection shows and reuses: a header, footer or decoration, and the base of cells.
class CollectionReusableView : public QWidget
{
public:
    explicit CollectionReusableView(QWidget *parent = nullptr) : QWidget(parent) {}
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString &identifier) { m_reuseIdentifier = identifier; }
    virtual void prepareForReuse() {}

private:
    QString m_reuseIdentifier;
};

class CollectionViewCell : public CollectionReusableView
{
public:
    explicit CollectionViewCell(QWidget *parent = nullptr);
    QWidget *contentView() const { return m_contentView; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_contentView;
    bool m_selected = false;
    bool m_highlighted = false;
};

// Where the layout puts one element.
struct CollectionViewLayoutAttributes
{
    enum class Category { Cell, SupplementaryView, DecorationView };
    Category category = Category::Cell;
    QString kind; // supplementary and decoration views
    IndexPath indexPath;
    QRect frame;
    double alpha = 1.0;
    int zIndex = 0;
    bool hidden = false;

    auto key() const { return std::make_tuple(int(category), kind, indexPath); }
};

inline const QString CollectionElementKindSectionHeader = QStringLiteral("header");
inline const QString CollectionElementKindSectionFooter = QStringLiteral("footer");

// Decides where a collection's elements stand. prepareLayout() runs before the collection asks
// for anything after an invalidation; answers are in content coordinates.
class CollectionViewLayout
{
public:
    virtual ~CollectionViewLayout() = default;
    CollectionView *collectionView() const { return m_collectionView; }

    virtual void prepareLayout() {}
    virtual QSize collectionViewContentSize() const = 0;
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRect &rect) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath &indexPath) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(const QString &kind,
                                                                                               const IndexPath &indexPath) const
    {
        (void)kind;
        (void)indexPath;
        return std::nullopt;
    }
    // True re-prepares the layout when the collection's bounds become `newBounds`; by default
    // when their size differs from the one it was prepared for.
    virtual bool shouldInvalidateLayoutForBoundsChange(const QRect &newBounds) const;
    // Where an inserted item starts and a deleted one ends in a batch update: by default at its
    // place, transparent.
    virtual std::optional<CollectionViewLayoutAttributes> initialLayoutAttributesForAppearingItem(const IndexPath &indexPath) const;
    virtual std::optional<CollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItem(const IndexPath &indexPath) const;
    void invalidateLayout();

    // Decorations come from the layout, not the data source: it registers how to make them.
    using DecorationFactory = std::function<CollectionReusableView *()>;
    void registerDecorationView(const QString &kind, DecorationFactory factory) { m_decorations.insert(kind, std::move(factory)); }
    CollectionReusableView *makeDecorationView(const QString &kind) const;

private:
    friend class CollectionView;
    CollectionView *m_collectionView = nullptr;
    bool m_valid = false;
    QSize m_preparedSize;
    QHash<QString, DecorationFactory> m_decorations;
    // Attributes before a batch update, for items that leave.
    std::map<IndexPath, CollectionViewLayoutAttributes> m_before;
};

class FlowLayout;

class FlowLayoutDelegate
{
public:
    virtual ~FlowLayoutDelegate() = default;
    // An invalid size: the layout's own value.
    virtual QSize sizeForItemAtIndexPath(CollectionView *, FlowLayout *, const IndexPath &) { return {}; }
    virtual std::optional<QMargins> insetForSectionAtIndex(CollectionView *, FlowLayout *, int) { return std::nullopt; }
    virtual std::optional<int> minimumLineSpacingForSectionAtIndex(CollectionView *, FlowLayout *, int) { return std::nullopt; }
    virtual std::optional<int> minimumInteritemSpacingForSectionAtIndex(CollectionView *, FlowLayout *, int)
    {
        return std::nullopt;
    }
    virtual QSize referenceSizeForHeaderInSection(CollectionView *, FlowLayout *, int) { return {}; }
    virtual QSize referenceSizeForFooterInSection(CollectionView *, FlowLayout *, int) { return {}; }
};

// Items in lines that wrap at the collection's width (or columns that wrap at its height when
// horizontal), with section insets, spacings and section headers and footers.
class FlowLayout : public CollectionViewLayout
{
public:
    enum class ScrollDirection { Vertical, Horizontal };

    QSize itemSize() const { return m_itemSize; }
    void setItemSize(const QSize &size) { m_itemSize = size; invalidateLayout(); }
    void setMinimumLineSpacing(int spacing) { m_lineSpacing = spacing; invalidateLayout(); }
    void setMinimumInteritemSpacing(int spacing) { m_interitemSpacing = spacing; invalidateLayout(); }
    void setSectionInset(const QMargins &inset) { m_sectionInset = inset; invalidateLayout(); }
    void setHeaderReferenceSize(const QSize &size) { m_headerSize = size; invalidateLayout(); }
    void setFooterReferenceSize(const QSize &size) { m_footerSize = size; invalidateLayout(); }
    void setScrollDirection(ScrollDirection direction) { m_direction = direction; invalidateLayout(); }
    ScrollDirection scrollDirection() const { return m_direction; }
    // Spread: a full line shares its spare room between its items. Left: every line is packed
    // from the start of the section's insets, items the interitem spacing apart.
    enum class LineAlignment { Spread, Left };
    LineAlignment lineAlignment() const { return m_alignment; }
    void setLineAlignment(LineAlignment alignment) { m_alignment = alignment; invalidateLayout(); }
    // Held weakly (see DelegateRef).
    void setDelegate(const Ref<FlowLayoutDelegate> &delegate) { m_delegate.set(delegate); invalidateLayout(); }
    void setDelegate(FlowLayoutDelegate *delegate) { m_delegate.set(delegate); invalidateLayout(); }

    void prepareLayout() override;
    QSize collectionViewContentSize() const override { return m_contentSize; }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRect &rect) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath &indexPath) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(const QString &kind,
                                                                                       const IndexPath &indexPath) const override;

private:
    struct Section
    {
        QRect header, footer, bounds;
        std::vector<QRect> items;
    };
    QSize m_itemSize = QSize(50, 50);
    int m_lineSpacing = 10;
    int m_interitemSpacing = 10;
    QMargins m_sectionInset;
    QSize m_headerSize;
    QSize m_footerSize;
    ScrollDirection m_direction = ScrollDirection::Vertical;
    LineAlignment m_alignment = LineAlignment::Spread;
    DelegateRef<FlowLayoutDelegate> m_delegate;
    std::vector<Section> m_sections;
    QSize m_contentSize;
};

class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView *) { return 1; }
    virtual int numberOfItemsInSection(CollectionView *, int section) = 0;
    virtual CollectionViewCell *cellForItemAtIndexPath(CollectionView *, const IndexPath &indexPath) = 0;
    virtual CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *, const QString &, const IndexPath &)
    {
        return nullptr;
    }
};

class CollectionViewDelegate : public ScrollViewDelegate
{
public:
    virtual bool shouldSelectItemAtIndexPath(CollectionView *, const IndexPath &) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView *, const IndexPath &) {}
    virtual void didDeselectItemAtIndexPath(CollectionView *, const IndexPath &) {}
    virtual void willDisplayCell(CollectionView *, CollectionViewCell *, const IndexPath &) {}
};

// A scrolling set of items placed by a layout object. As the table, it holds widgets only for
// the elements in view and a margin, from reuse queues by identifier.
class CollectionView : public ScrollView, private GestureRecognizerDelegate
{
public:
    enum class ScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };
    static constexpr int PreloadMargin = 50;

    explicit CollectionView(std::shared_ptr<CollectionViewLayout> layout, QWidget *parent = nullptr);
    ~CollectionView() override;

    CollectionViewLayout *collectionViewLayout() const { return m_layout.get(); }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout, bool animated);
    // Both held weakly (see DelegateRef): a data source that has gone leaves the collection
    // without items, and one that has gone is never called.
    void setDataSource(const Ref<CollectionViewDataSource> &dataSource) { m_dataSource.set(dataSource); }
    void setDataSource(CollectionViewDataSource *dataSource) { m_dataSource.set(dataSource); }
    CollectionViewDataSource *dataSource() const { return m_dataSource.get(); }
    void setCollectionDelegate(const Ref<CollectionViewDelegate> &delegate);
    void setCollectionDelegate(CollectionViewDelegate *delegate);
    CollectionViewDelegate *collectionDelegate() const { return m_collectionDelegate.get(); }

    using CellFactory = std::function<CollectionViewCell *()>;
    using ViewFactory = std::function<CollectionReusableView *()>;
    void registerCellClass(const QString &reuseIdentifier, CellFactory factory);
    void registerNib(const QString &nibName, const QString &reuseIdentifier);
    void registerSupplementaryViewClass(const QString &kind, const QString &reuseIdentifier, ViewFactory factory);
    // Always a view: an unregistered identifier gives a plain one, with a warning.
    CollectionViewCell *dequeueReusableCell(const QString &reuseIdentifier, const IndexPath &indexPath);
    CollectionReusableView *dequeueReusableSupplementaryView(const QString &kind, const QString &reuseIdentifier,
                                                             const IndexPath &indexPath);

    void reloadData();
    int numberOfSections() const { return int(m_counts.size()); }
    int numberOfItemsInSection(int section) const;

    // Inside `updates`, announce the changes; they animate together from the layout's initial
    // and to its final attributes. `completion` runs on a later turn.
    void performBatchUpdates(const std::function<void()> &updates, std::function<void(bool)> completion = {});
    void insertItems(const std::vector<IndexPath> &indexPaths);
    void deleteItems(const std::vector<IndexPath> &indexPaths);
    void reloadItems(const std::vector<IndexPath> &indexPaths);
    void insertSections(const std::vector<int> &sections);
    void deleteSections(const std::vector<int> &sections);

    CollectionViewCell *cellForItemAtIndexPath(const IndexPath &indexPath) const;
    std::vector<CollectionViewCell *> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell *cell) const;
    std::optional<IndexPath> indexPathForItemAtPoint(const QPoint &contentPoint) const;
    CollectionReusableView *supplementaryView(const QString &kind, const IndexPath &indexPath) const;
    std::vector<CollectionReusableView *> visibleDecorationViews() const;
    void scrollToItem(const IndexPath &indexPath, ScrollPosition position, bool animated);
    int liveCellCount() const;

    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void selectItem(const IndexPath &indexPath, bool animated, ScrollPosition position);
    void deselectItem(const IndexPath &indexPath, bool animated);

protected:
    void contentOffsetChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    using Key = std::tuple<int, QString, IndexPath>;
    struct Shown
    {
        CollectionReusableView *view;
        CollectionViewLayoutAttributes attributes;
    };
    struct Update;

    void prepareIfNeeded();
    void countItems();
    void layoutElements(bool animated = false);
    CollectionReusableView *makeView(const CollectionViewLayoutAttributes &attributes);
    void enqueue(const Key &key, CollectionReusableView *view);
    void place(CollectionReusableView *view, const CollectionViewLayoutAttributes &attributes, bool animated);
    void tapped(GestureRecognizer &recognizer);
    void applyUpdate(Update &update, std::function<void(bool)> completion);

    std::shared_ptr<CollectionViewLayout> m_layout;
    DelegateRef<CollectionViewDataSource> m_dataSource;
    DelegateRef<CollectionViewDelegate> m_collectionDelegate;
    std::vector<int> m_counts;
    bool m_loaded = false;
    bool m_laying = false;
    std::map<Key, Shown> m_shown;
    QHash<QString, std::vector<CollectionReusableView *>> m_queues;
    QHash<QString, CellFactory> m_cellFactories;
    QHash<QString, ViewFactory> m_viewFactories;
    std::vector<IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    Ref<TapGestureRecognizer> m_tap;
    std::unique_ptr<Update> m_pending;
};

} // namespace kit
