#pragma once

#include "platform/kit/CollectionView.h"
#include "platform/kit/Ref.h"

#include <QColor>
#include <QSize>
#include <QString>

class LegendCollectionView;

// What the pie legend asks its owner for, and what it tells it.
class LegendCollectionViewDelegate
{
public:
    virtual ~LegendCollectionViewDelegate() = default;
    virtual QColor legendCollectionViewColorForIndex(int index) = 0;
    virtual QString legendCollectionViewTitleForIndex(int index) = 0;
    virtual int legendCollectionViewNumberOfItems() = 0;
    // One size for every entry, by the legend's direction.
    virtual QSize legendCollectionViewSizeForItem(bool isVertical) = 0;
    virtual void legendCollectionViewDidSelectIndex(LegendCollectionView *legend, int index) = 0;
};

// The pie chart's legend: one entry per slice, in a row that scrolls sideways while the legend is
// at least as wide as tall and in a column that scrolls up and down while it is narrower. It keeps
// one selected entry, scrolls it to the middle and tells its owner of taps. Its own data source
// and delegate; made with the flow layout its interface file gives it.
class LegendCollectionView : public kit::CollectionView,
                             public kit::CollectionViewDataSource,
                             public kit::CollectionViewDelegate,
                             public kit::FlowLayoutDelegate
{
public:
    static inline const QString CellIdentifier = QStringLiteral("cell");
    static constexpr int VerticalInset = 15;

    explicit LegendCollectionView(std::shared_ptr<kit::CollectionViewLayout> layout, QWidget *parent = nullptr);

    // Held weakly (see DelegateRef).
    void setLegendDelegate(LegendCollectionViewDelegate *delegate) { m_legendDelegate.set(delegate); }
    void setLegendDelegate(const kit::Ref<LegendCollectionViewDelegate> &delegate) { m_legendDelegate.set(delegate); }
    LegendCollectionViewDelegate *legendDelegate() const { return m_legendDelegate.get(); }
    bool isVertical() const { return m_isVertical; }
    int selectedIndex() const { return m_selectedIndex; }

    // Selects the entry with animation; an index outside the entries does nothing.
    void selectIndex(int index);
    // Re-decides the direction from the frame (every layout pass and every change of traits).
    void layoutCollectionDirection();
    void traitCollectionDidChange() { layoutCollectionDirection(); }

    int numberOfItemsInSection(kit::CollectionView *collection, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    QSize sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *layout, const kit::IndexPath &indexPath) override;
    std::optional<QMargins> insetForSectionAtIndex(kit::CollectionView *collection, kit::FlowLayout *layout, int section) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A mouse wheel turns only up and down: in a row it moves the entries sideways.
    void wheelEvent(QWheelEvent *event) override;

private:
    void selectIndex(int index, bool animated);
    ScrollPosition centredPosition() const;

    kit::DelegateRef<LegendCollectionViewDelegate> m_legendDelegate;
    bool m_isVertical = false;
    int m_selectedIndex = 0;
};
