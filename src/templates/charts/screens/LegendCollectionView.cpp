/*
 * Shows a list of selectable entries whose count, texts, colours and sizes are asked of the legend
 * delegate each time they are needed; the view itself stores just the selected index and the
 * direction. A resize re-decides the direction, which in turn steers entry sizes, insets, wheel
 * handling and where a selected entry is scrolled to. Taps and outside calls meet in the
 * two-argument selectIndex, but a tap alone is reported to the delegate.
 */
#include "templates/charts/screens/LegendCollectionView.h"

#include "templates/charts/screens/LegendCollectionViewCell.h"

#include "platform/kit/View.h"

#include <QWheelEvent>

LegendCollectionView::LegendCollectionView(std::shared_ptr<kit::CollectionViewLayout> layout, QWidget *parent)
    : kit::CollectionView(std::move(layout), parent)
{
    registerNib(LegendCollectionViewCell::NibName, CellIdentifier);
    setDataSource(static_cast<kit::CollectionViewDataSource *>(this));
    setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(this));
    if (auto *flow = dynamic_cast<kit::FlowLayout *>(collectionViewLayout()))
        flow->setDelegate(static_cast<kit::FlowLayoutDelegate *>(this));
    kit::view::setBackgroundColor(this, Qt::transparent);
}

void LegendCollectionView::resizeEvent(QResizeEvent *event)
{
    kit::CollectionView::resizeEvent(event);
    layoutCollectionDirection();
}

void LegendCollectionView::wheelEvent(QWheelEvent *event)
{
    // Touchpads may give pixel deltas and plain wheels just angle steps, so the angle is judged
    // when the pixel delta is null. In a row, an angle of (0, 120) is passed on as (120, 0); a
    // gesture with any sideways part goes through unchanged.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const bool upAndDownOnly = (pixels.isNull() ? angle.x() == 0 && angle.y() != 0 : pixels.x() == 0 && pixels.y() != 0);
    if (m_isVertical || !upAndDownOnly) {
        kit::CollectionView::wheelEvent(event);
        return;
    }
    QWheelEvent sideways(event->position(), event->globalPosition(), QPoint(pixels.y(), 0), QPoint(angle.y(), 0),
                         event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source());
    kit::CollectionView::wheelEvent(&sideways);
    // The base class handled a copy, so its verdict has to be carried back to the event Qt is
    // delivering.
    event->setAccepted(sideways.isAccepted());
}

kit::CollectionView::ScrollPosition LegendCollectionView::centredPosition() const
{
    return m_isVertical ? ScrollPosition::CenteredVertically : ScrollPosition::CenteredHorizontally;
}

void LegendCollectionView::layoutCollectionDirection()
{
    auto *flow = dynamic_cast<kit::FlowLayout *>(collectionViewLayout());
    if (!flow)
        return;
    const bool vertical = width() < height();
    // Stored before the flow layout is turned, because sizeForItemAtIndexPath,
    // insetForSectionAtIndex and centredPosition all read it. A square frame counts as a row.
    m_isVertical = vertical;
    const auto wanted = vertical ? kit::FlowLayout::ScrollDirection::Vertical : kit::FlowLayout::ScrollDirection::Horizontal;
    if (flow->scrollDirection() == wanted)
        return;
    flow->setScrollDirection(wanted);
    // Only on the pass that turns it, and only to an entry that exists.
    if (numberOfItemsInSection(this, 0) > m_selectedIndex)
        scrollToItem(kit::IndexPath{0, m_selectedIndex}, centredPosition(), false);
}

int LegendCollectionView::numberOfItemsInSection(kit::CollectionView *, int)
{
    // With the delegate gone the legend is empty; a negative count is raised to 0.
    auto delegate = m_legendDelegate.lock();
    return delegate ? std::max(0, delegate->legendCollectionViewNumberOfItems()) : 0;
}

QSize LegendCollectionView::sizeForItemAtIndexPath(kit::CollectionView *, kit::FlowLayout *, const kit::IndexPath &)
{
    auto delegate = m_legendDelegate.lock();
    // An empty size would be the layout's own; zero keeps the entry out of sight.
    return delegate ? delegate->legendCollectionViewSizeForItem(m_isVertical) : QSize(0, 0);
}

std::optional<QMargins> LegendCollectionView::insetForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    return m_isVertical ? QMargins(0, VerticalInset, 0, VerticalInset) : QMargins(0, 0, 0, 0);
}

kit::CollectionViewCell *LegendCollectionView::cellForItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath)
{
    kit::CollectionViewCell *dequeued = dequeueReusableCell(CellIdentifier, indexPath);
    auto *cell = dynamic_cast<LegendCollectionViewCell *>(dequeued);
    if (!cell)
        return dequeued;
    const int i = indexPath.row;
    // Cells are reused, so both looks are set explicitly, or a recycled cell could keep the
    // previous entry's selection. No animation here, as the cell is just being filled.
    if (i == m_selectedIndex)
        cell->showSelectionAnimated(false);
    else
        cell->hideSelectionAnimated(false);
    auto delegate = m_legendDelegate.lock();
    if (cell->titleLabel())
        cell->titleLabel()->setText(delegate ? delegate->legendCollectionViewTitleForIndex(i) : QStringLiteral(""));
    if (cell->measureColorView())
        cell->measureColorView()->setColor(delegate ? delegate->legendCollectionViewColorForIndex(i) : QColor(Qt::transparent));
    return cell;
}

void LegendCollectionView::didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath)
{
    const int i = indexPath.row;
    // Selection moves before the delegate is told, so a delegate that reads selectedIndex() in its
    // callback gets the new index.
    selectIndex(i, true);
    if (auto delegate = m_legendDelegate.lock())
        delegate->legendCollectionViewDidSelectIndex(this, i);
}

void LegendCollectionView::selectIndex(int index)
{
    // An entry that is not there has nothing to select or scroll to.
    if (index < 0 || index >= numberOfItemsInSection(this, 0))
        return;
    selectIndex(index, true);
}

void LegendCollectionView::selectIndex(int index, bool animated)
{
    // The one-argument lookup belongs to the base class and is hidden by the override here, hence
    // the qualified call. A null result is simply passed over.
    if (auto *old = dynamic_cast<LegendCollectionViewCell *>(kit::CollectionView::cellForItemAtIndexPath(kit::IndexPath{0, m_selectedIndex})))
        old->hideSelectionAnimated(animated);
    // Set before scrolling, so a cell filled while the entry comes into view already gets the
    // selected look. Choosing the same index again hides and then shows the same cell, which ends
    // selected.
    m_selectedIndex = index;
    if (auto *cell = dynamic_cast<LegendCollectionViewCell *>(kit::CollectionView::cellForItemAtIndexPath(kit::IndexPath{0, index})))
        cell->showSelectionAnimated(animated);
    scrollToItem(kit::IndexPath{0, index}, centredPosition(), animated);
}
