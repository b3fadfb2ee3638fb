/*
 * Shows a data source's sections and items as scrolling widgets, keeping widgets just for what
 * lies in view or a margin around it. The section and item counts are read on a reload or update
 * and cached; the layout turns them into frames, and layoutElements() compares the frames near the
 * view with the widgets shown, sends those no longer wanted to reuse queues and makes or reuses
 * the rest. Scrolling, resizing, reloads and layout changes all end in that pass. Inserts, deletes
 * and reloads of items are gathered in an update, checked against fresh counts and then animated.
 * The data source must already give the new counts when an update is applied, and nothing is laid
 * out before the first load.
 */
#include "platform/kit/CollectionView.h"

#include "platform/foundation/Log.h"
#include "platform/kit/HitTest.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

#include <QAbstractButton>
#include <QPainter>

#include <algorithm>
#include <set>

namespace kit {

namespace {

// Moves, fades and the empty animation that carries a batch's completion share this length, so the
// completion is due when the moves end.
constexpr double ItemAnimationTime = 0.3;

// The name of a reuse queue, also used as the key of a supplementary view's factory. Category 0,
// no kind and "photo" give "0//photo". Kind and identifier go in with one arg() call, so a "%1"
// inside the kind is not taken for a placeholder. liveCellCount() relies on the category standing
// first.
QString queueName(int category, const QString &kind, const QString &identifier)
{
    return QStringLiteral("%1/%2/%3").arg(category).arg(kind, identifier);
}

} // namespace

// The content view is a child of the cell, so Qt deletes it with the cell, and resizeEvent() keeps
// it as large as the cell.
CollectionViewCell::CollectionViewCell(QWidget *parent) : CollectionReusableView(parent), m_contentView(new QWidget(this))
{
    m_contentView->setObjectName(QStringLiteral("kit.cell.content"));
}

// Changes the look of this one widget. Which items are selected is kept by path in the collection
// view, and makeView() sets this flag again whenever a cell is given to an item.
void CollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void CollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void CollectionViewCell::resizeEvent(QResizeEvent *)
{
    m_contentView->setGeometry(rect());
}

// Compares sizes alone, so scrolling keeps the prepared layout: moving a 300 x 400 view from y 0
// to y 50 answers false, widening it to 320 answers true. The prepared size is noted by
// prepareIfNeeded().
bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const QRect &newBounds) const
{
    return newBounds.size() != m_preparedSize;
}

// An appearing item starts at its final frame with alpha 0, so it fades in where it stands. The
// answer comes from the layout after the update. With no attributes for the path there is no
// animation, and the cell stays as it was placed.
std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::initialLayoutAttributesForAppearingItem(const IndexPath &indexPath) const
{
    auto attributes = layoutAttributesForItem(indexPath);
    if (attributes)
        attributes->alpha = 0;
    return attributes;
}

// The path is the one the item had before the update. m_before holds the shown cells' attributes
// while an update is being applied and is empty otherwise, so outside an update this finds
// nothing. The item fades out at its old place.
std::optional<CollectionViewLayoutAttributes> CollectionViewLayout::finalLayoutAttributesForDisappearingItem(const IndexPath &indexPath) const
{
    const auto found = m_before.find(indexPath);
    if (found == m_before.end())
        return std::nullopt;
    CollectionViewLayoutAttributes attributes = found->second;
    attributes.alpha = 0;
    return attributes;
}

void CollectionViewLayout::invalidateLayout()
{
    // The frames are not computed here: the next prepareIfNeeded() sees the flag and does it. The
    // refresh is put off with runLater(), and the weak pointer covers a view that is destroyed
    // before it runs.
    m_valid = false;
    if (m_collectionView)
        runLater([weak = QPointer<CollectionView>(m_collectionView)] {
            if (weak)
                weak->setContentOffset(weak->contentOffset());
        });
}

// Null for a kind that was not registered; makeView() then leaves the element out.
CollectionReusableView *CollectionViewLayout::makeDecorationView(const QString &kind) const
{
    const auto factory = m_decorations.constFind(kind);
    return factory == m_decorations.constEnd() ? nullptr : (*factory)();
}

// ---------------------------------------------------------------------------------------------

void FlowLayout::prepareLayout()
{
    // Walks the sections once, with `position` growing along the scrolling direction: header,
    // leading inset, lines of items, trailing inset, footer. The counts come from the view's
    // cache, so they agree with what layoutElements() accepts.
    m_sections.clear();
    CollectionView *view = collectionView();
    if (!view)
        return;
    const bool vertical = m_direction == ScrollDirection::Vertical;
    // Lines run across the scrolling direction; `extent` is the room a line has.
    const int extent = vertical ? view->width() : view->height();
    int position = 0; // along the scrolling direction
    const auto delegate = m_delegate.lock();
    for (int s = 0; s < view->numberOfSections(); ++s) {
        Section section;
        // Each value falls back by itself: a delegate may give an inset for one section and leave
        // the spacings to the layout's own settings.
        const QMargins inset = delegate ? delegate->insetForSectionAtIndex(view, this, s).value_or(m_sectionInset) : m_sectionInset;
        const int lineSpacing = delegate ? delegate->minimumLineSpacingForSectionAtIndex(view, this, s).value_or(m_lineSpacing) : m_lineSpacing;
        const int itemSpacing = delegate ? delegate->minimumInteritemSpacingForSectionAtIndex(view, this, s).value_or(m_interitemSpacing)
                                         : m_interitemSpacing;
        // QSize() is -1 x -1 and thus invalid, which means "use the layout's size". A delegate
        // that answers 0 x 0 gives a valid size, and the section then has no header even if the
        // layout sets one.
        QSize headerSize = delegate ? delegate->referenceSizeForHeaderInSection(view, this, s) : QSize();
        if (!headerSize.isValid())
            headerSize = m_headerSize;
        QSize footerSize = delegate ? delegate->referenceSizeForFooterInSection(view, this, s) : QSize();
        if (!footerSize.isValid())
            footerSize = m_footerSize;
        const int start = position;
        // Just the length along the scrolling direction counts; across it the header spans the
        // whole extent. With length 0 the header stays a null rectangle, which the lookups below
        // skip because it is not valid.
        const int headerLength = vertical ? headerSize.height() : headerSize.width();
        if (headerLength > 0)
            section.header = vertical ? QRect(0, position, extent, headerLength) : QRect(position, 0, headerLength, extent);
        position += std::max(0, headerLength);
        position += vertical ? inset.top() : inset.left();
        const int lineStart = vertical ? inset.left() : inset.top();
        // The first coordinate past the usable room: with an extent of 320 and insets of 10, items
        // may fill 10 up to but not including 310.
        const int lineEnd = extent - (vertical ? inset.right() : inset.bottom());
        const int count = view->numberOfItemsInSection(s);
        section.items.reserve(size_t(count));
        int across = lineStart;
        int lineThickness = 0;
        bool aloneOnLine = false;
        // Indexes into section.items for the line being filled. Those rectangles have a size but
        // no place until closeLine() moves them, because the gap and the line's thickness are
        // known only when the line is complete.
        std::vector<size_t> line;
        // A full line spreads its spare room between its items, as the flow layout does, unless
        // lines are packed from the left.
        const bool packLeft = m_alignment == LineAlignment::Left;
        // Places the gathered items and starts a new line. Room from 10 to 310, items 90 wide and
        // a spacing of 10: three items fit and use 270, the spare 30 over 2 gaps makes each gap
        // 15, so they stand at 10, 115 and 220 and end at 310. As the section's last line they
        // keep the spacing of 10 and stand at 10, 110 and 210.
        auto closeLine = [&](bool last) {
            if (line.empty())
                return;
            int used = 0;
            for (size_t i : line)
                used += vertical ? section.items[i].width() : section.items[i].height();
            const int gaps = int(line.size()) - 1;
            const int spare = lineEnd - lineStart - used;
            // The test for gaps also prevents a division by zero for a line with one item.
            // Whole-number division may leave a few pixels over at the line's end.
            const int gap = (!last && !packLeft && gaps > 0) ? spare / gaps : itemSpacing;
            int at = lineStart;
            for (size_t i : line) {
                QRect &r = section.items[i];
                const int length = vertical ? r.height() : r.width();
                const int offset = (lineThickness - length) / 2;
                if (vertical)
                    r.moveTo(at, position + offset);
                else
                    r.moveTo(position + offset, at);
                at += (vertical ? r.width() : r.height()) + gap;
            }
            // The spacing is added after the section's last line too; it is taken off again once
            // all lines are closed.
            position += lineThickness + lineSpacing;
            line.clear();
            lineThickness = 0;
            across = lineStart;
        };
        for (int i = 0; i < count; ++i) {
            QSize size = delegate ? delegate->sizeForItemAtIndexPath(view, this, IndexPath{s, i}) : QSize();
            // As with the headers, an invalid size means the layout's item size, while a size of 0
            // is taken as given.
            if (!size.isValid())
                size = m_itemSize;
            const int length = vertical ? size.width() : size.height();
            // An item without length across the line stands alone on its line: it would
            // otherwise share one line with every item after it.
            if (!line.empty() && (across + length > lineEnd || length <= 0 || aloneOnLine))
                closeLine(false);
            // Remembered for the next item, which has to open a new line even if its own length
            // would fit.
            aloneOnLine = length <= 0;
            // One rectangle is added per item in row order, so an index into section.items is the
            // item's row. Both attribute lookups depend on that.
            section.items.push_back(QRect(QPoint(), size));
            line.push_back(section.items.size() - 1);
            // The spacing is counted after the item, so the fit test for the next item includes
            // the gap before it but none behind it. With 90 wide items from 10, the third is
            // tested as 210 + 90 = 300 against 310 and fits; the fourth gives 400 and does not.
            across += length + itemSpacing;
            lineThickness = std::max(lineThickness, vertical ? size.height() : size.width());
        }
        closeLine(true);
        // Takes off the spacing behind the last line. An empty section closed no line, so there is
        // nothing to take off.
        if (count > 0)
            position -= lineSpacing;
        position += vertical ? inset.bottom() : inset.right();
        const int footerLength = vertical ? footerSize.height() : footerSize.width();
        if (footerLength > 0)
            section.footer = vertical ? QRect(0, position, extent, footerLength) : QRect(position, 0, footerLength, extent);
        position += std::max(0, footerLength);
        // Runs from the header's start to the footer's end, insets included, so that a whole
        // section outside the asked rectangle can be skipped with one test.
        section.bounds = vertical ? QRect(0, start, extent, position - start) : QRect(start, 0, position - start, extent);
        m_sections.push_back(std::move(section));
    }
    m_contentSize = vertical ? QSize(extent, position) : QSize(position, extent);
}

// Answers in content coordinates from the frames of the last prepareLayout(). For each section the
// rectangle touches it gives the header, the touched items in row order, then the footer.
std::vector<CollectionViewLayoutAttributes> FlowLayout::layoutAttributesForElementsInRect(const QRect &rect) const
{
    std::vector<CollectionViewLayoutAttributes> result;
    const bool vertical = m_direction == ScrollDirection::Vertical;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const Section &section = m_sections[s];
        if (!section.bounds.intersects(rect))
            continue;
        if (section.header.isValid() && section.header.intersects(rect))
            result.push_back({CollectionViewLayoutAttributes::Category::SupplementaryView, CollectionElementKindSectionHeader,
                              IndexPath{int(s), 0}, section.header});
        // Items stand in lines in order: find the first line that reaches the rect.
        const int from = vertical ? rect.top() : rect.left();
        // A binary search by the items' far ends, so a long section is not walked from its first
        // item. Ends grow from line to line but may differ inside a line, so the search is
        // followed by a step back over items ending up to 200 pixels before the rectangle; the
        // intersects() test below drops those that do not touch it.
        auto first = std::lower_bound(section.items.begin(), section.items.end(), from, [vertical](const QRect &r, int y) {
            return (vertical ? r.bottom() : r.right()) < y;
        });
        // An item in the same line may sit a little higher.
        while (first != section.items.begin() && (vertical ? (first - 1)->bottom() : (first - 1)->right()) >= from - 200)
            --first;
        const int to = vertical ? rect.bottom() : rect.right();
        for (auto it = first; it != section.items.end(); ++it) {
            // Leaves the loop at an item that starts past the rectangle, so the rest of a long
            // section is not visited.
            if ((vertical ? it->top() : it->left()) > to)
                break;
            if (it->intersects(rect))
                result.push_back({CollectionViewLayoutAttributes::Category::Cell, QString(),
                                  IndexPath{int(s), int(it - section.items.begin())}, *it});
        }
        if (section.footer.isValid() && section.footer.intersects(rect))
            result.push_back({CollectionViewLayoutAttributes::Category::SupplementaryView, CollectionElementKindSectionFooter,
                              IndexPath{int(s), 0}, section.footer});
    }
    return result;
}

// Nothing for a path outside the prepared sections and rows. Casting to size_t follows the tests
// for negative numbers, which would otherwise turn into huge indexes.
std::optional<CollectionViewLayoutAttributes> FlowLayout::layoutAttributesForItem(const IndexPath &p) const
{
    if (p.section < 0 || size_t(p.section) >= m_sections.size() || p.row < 0
        || size_t(p.row) >= m_sections[size_t(p.section)].items.size())
        return std::nullopt;
    return CollectionViewLayoutAttributes{CollectionViewLayoutAttributes::Category::Cell, QString(), p,
                                          m_sections[size_t(p.section)].items[size_t(p.row)]};
}

std::optional<CollectionViewLayoutAttributes> FlowLayout::layoutAttributesForSupplementaryView(const QString &kind,
                                                                                               const IndexPath &p) const
{
    if (p.section < 0 || size_t(p.section) >= m_sections.size())
        return std::nullopt;
    const Section &s = m_sections[size_t(p.section)];
    // A section has at most one header and one footer, so the row of the path plays no part. An
    // unknown kind and a header or footer of length 0 both end as an invalid rectangle and give
    // nothing.
    const QRect frame = kind == CollectionElementKindSectionHeader ? s.header : kind == CollectionElementKindSectionFooter ? s.footer : QRect();
    if (!frame.isValid())
        return std::nullopt;
    return CollectionViewLayoutAttributes{CollectionViewLayoutAttributes::Category::SupplementaryView, kind, p, frame};
}

// ---------------------------------------------------------------------------------------------

struct CollectionView::Update
{
    // Deletions are numbered as before the update, insertions as after it. Being sets, they count
    // an index announced twice once, which matters because applyUpdate() checks their sizes
    // against the counts.
    std::set<int> deletedSections, insertedSections;
    std::map<int, std::set<int>> deletedItems;  // by old section
    std::map<int, std::set<int>> insertedItems; // by new section
    // Paths from before the update, as mapPath() in applyUpdate() looks them up by the old path.
    std::set<IndexPath> reloadedItems;
};

CollectionView::CollectionView(std::shared_ptr<CollectionViewLayout> layout, QWidget *parent)
    : ScrollView(parent), m_layout(std::move(layout))
{
    setObjectName(QStringLiteral("kit.collection"));
    // The layout keeps a plain pointer back to its view, through which it reads sizes and counts.
    // There is one such pointer, so a layout serves one view at a time.
    if (m_layout)
        m_layout->m_collectionView = this;
    m_tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &r) { tapped(r); });
    addGestureRecognizer(this, m_tap);
}

CollectionView::~CollectionView()
{
    // The layout is shared and may outlive the view. With the pointer cleared, its
    // invalidateLayout() and prepareLayout() no longer reach for the view.
    if (m_layout)
        m_layout->m_collectionView = nullptr;
}

// One object serves as both the collection's and the scroll view's delegate, so the two are set
// together here and in the overload for a plain pointer.
void CollectionView::setCollectionDelegate(const Ref<CollectionViewDelegate> &delegate)
{
    m_collectionDelegate.set(delegate);
    setDelegate(Ref<ScrollViewDelegate>(delegate));
}

void CollectionView::setCollectionDelegate(CollectionViewDelegate *delegate)
{
    m_collectionDelegate.set(delegate);
    setDelegate(static_cast<ScrollViewDelegate *>(delegate));
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout, bool animated)
{
    // The old layout is cut loose first, since someone else may still hold it. The new one is
    // marked invalid because it may have been prepared for another view or size. The cached counts
    // stay, so the data source is not asked for them again, and widgets already shown can move
    // from their old frames to the new ones.
    if (m_layout)
        m_layout->m_collectionView = nullptr;
    m_layout = std::move(layout);
    if (m_layout) {
        m_layout->m_collectionView = this;
        m_layout->m_valid = false;
    }
    layoutElements(animated);
}

void CollectionView::registerCellClass(const QString &reuseIdentifier, CellFactory factory)
{
    // A second registration under the same identifier replaces the first. Cells already in the
    // queue are still handed out before the new factory is used.
    m_cellFactories.insert(reuseIdentifier, std::move(factory));
}

void CollectionView::registerNib(const QString &nibName, const QString &reuseIdentifier)
{
    // The nib is loaded each time the factory has to make a cell, not on registration, so a wrong
    // name shows up at the first dequeue.
    m_cellFactories.insert(reuseIdentifier, [nibName] { return Nib::loadFirst<CollectionViewCell>(nibName); });
}

void CollectionView::registerSupplementaryViewClass(const QString &kind, const QString &reuseIdentifier, ViewFactory factory)
{
    // The key is the same name dequeueReusableSupplementaryView() builds, so one identifier can
    // stand for different views under different kinds.
    m_viewFactories.insert(queueName(int(CollectionViewLayoutAttributes::Category::SupplementaryView), kind, reuseIdentifier),
                           std::move(factory));
}

// Meant to be called by the data source while it answers makeView(). Takes the cell queued last,
// or makes one, and does not return null. prepareForReuse() runs just for cells that were used
// before. A queued cell is hidden until layoutElements() has placed it.
CollectionViewCell *CollectionView::dequeueReusableCell(const QString &reuseIdentifier, const IndexPath &indexPath)
{
    const QString name = queueName(int(CollectionViewLayoutAttributes::Category::Cell), QString(), reuseIdentifier);
    auto queue = m_queues.find(name);
    if (queue != m_queues.end() && !queue->empty()) {
        // The cast holds because the queue's name begins with the cell category, and enqueue()
        // files a view under the category it was shown as.
        auto *cell = static_cast<CollectionViewCell *>(queue->back());
        queue->pop_back();
        cell->prepareForReuse();
        return cell;
    }
    CollectionViewCell *cell = nullptr;
    if (const auto factory = m_cellFactories.constFind(reuseIdentifier); factory != m_cellFactories.constEnd())
        cell = (*factory)();
    // Reached when no factory is registered or the factory returned null. The plain cell keeps the
    // item's place on screen, and the path serves the warning alone.
    if (!cell) {
        ZLOG_WARNING(QStringLiteral("No cell is registered for \"%1\" (item %2 of section %3); using a plain cell")
                         .arg(reuseIdentifier)
                         .arg(indexPath.row)
                         .arg(indexPath.section));
        cell = new CollectionViewCell;
    }
    // Without an identifier enqueue() would delete the cell instead of keeping it for reuse.
    cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

CollectionReusableView *CollectionView::dequeueReusableSupplementaryView(const QString &kind, const QString &reuseIdentifier,
                                                                         const IndexPath &)
{
    const QString name = queueName(int(CollectionViewLayoutAttributes::Category::SupplementaryView), kind, reuseIdentifier);
    auto queue = m_queues.find(name);
    if (queue != m_queues.end() && !queue->empty()) {
        CollectionReusableView *view = queue->back();
        queue->pop_back();
        view->prepareForReuse();
        return view;
    }
    CollectionReusableView *view = nullptr;
    if (const auto factory = m_viewFactories.constFind(name); factory != m_viewFactories.constEnd())
        view = (*factory)();
    if (!view) {
        ZLOG_WARNING(QStringLiteral("No %1 view is registered for \"%2\"; using a plain view").arg(kind, reuseIdentifier));
        view = new CollectionReusableView;
    }
    view->setReuseIdentifier(reuseIdentifier);
    return view;
}

void CollectionView::reloadData()
{
    // Puts all shown widgets back into their queues, so the layout pass that follows asks the data
    // source for each element in view again, mostly filling the same widgets anew.
    countItems();
    layoutElements();
}

// The items belong to the data source: once it has gone there are none, and it is not asked.
void CollectionView::countItems()
{
    // Queued before the map is cleared, because m_shown is where these widgets are found.
    for (auto &[key, shown] : m_shown)
        enqueue(key, shown.view);
    m_shown.clear();
    m_counts.clear();
    const auto dataSource = m_dataSource.lock();
    // A negative answer is taken as none, here and for the items, so the counts can be used as
    // sizes.
    const int sections = dataSource ? std::max(0, dataSource->numberOfSectionsInCollectionView(this)) : 0;
    for (int s = 0; s < sections; ++s)
        m_counts.push_back(std::max(0, dataSource->numberOfItemsInSection(this, s)));
    // Selected paths that no longer exist are dropped; the others stay by position: if row 3 was
    // selected, row 3 still is, whatever item it now holds. The section is tested first, as it
    // indexes m_counts.
    std::erase_if(m_selected, [this](const IndexPath &p) { return p.section >= numberOfSections() || p.row >= m_counts[size_t(p.section)]; });
    // From here on layoutElements() does its work; before the first count it returns at once.
    m_loaded = true;
    if (m_layout)
        m_layout->m_valid = false;
}

int CollectionView::numberOfItemsInSection(int section) const
{
    // Answers from the cache, not the data source, and gives 0 for a section out of range.
    return section >= 0 && section < numberOfSections() ? m_counts[size_t(section)] : 0;
}

void CollectionView::prepareIfNeeded()
{
    if (!m_layout || m_layout->m_valid)
        return;
    // Marked valid before the work, so a call that comes back here from prepareLayout() or
    // setContentSize() returns at once instead of preparing again.
    m_layout->m_valid = true;
    // Noted for shouldInvalidateLayoutForBoundsChange(), which compares later sizes with it.
    m_layout->m_preparedSize = size();
    m_layout->prepareLayout();
    setContentSize(m_layout->collectionViewContentSize());
}

// The view stays a child of the content view, hidden, until it is dequeued. One without an
// identifier could not be found again, so it is deleted, by deleteLater() because its own code may
// still be running.
void CollectionView::enqueue(const Key &key, CollectionReusableView *view)
{
    view->hide();
    const QString identifier = view->reuseIdentifier();
    if (identifier.isEmpty()) {
        view->deleteLater();
        return;
    }
    m_queues[queueName(std::get<0>(key), std::get<1>(key), identifier)].push_back(view);
}

// Gets a widget for one element, new or reused, without placing it. An item always gets a cell, a
// plain one if the data source gives none. Supplementary and decoration views may be null; the
// element is then not recorded as shown, and the next layout pass asks for it again.
CollectionReusableView *CollectionView::makeView(const CollectionViewLayoutAttributes &a)
{
    CollectionReusableView *view = nullptr;
    switch (a.category) {
    case CollectionViewLayoutAttributes::Category::Cell: {
        const auto dataSource = m_dataSource.lock();
        CollectionViewCell *cell = dataSource ? dataSource->cellForItemAtIndexPath(this, a.indexPath) : nullptr;
        if (!cell)
            cell = new CollectionViewCell;
        // Set for both states, since a reused cell still carries the flag of the item it showed
        // before.
        cell->setSelected(std::find(m_selected.begin(), m_selected.end(), a.indexPath) != m_selected.end());
        view = cell;
        break;
    }
    case CollectionViewLayoutAttributes::Category::SupplementaryView:
        if (const auto dataSource = m_dataSource.lock())
            view = dataSource->viewForSupplementaryElementOfKind(this, a.kind, a.indexPath);
        break;
    case CollectionViewLayoutAttributes::Category::DecorationView: {
        // A decoration view comes from the layout, not the data source, and its kind doubles as
        // its reuse identifier; enqueue() therefore files it under this same name.
        const QString name = queueName(int(a.category), a.kind, a.kind);
        auto queue = m_queues.find(name);
        if (queue != m_queues.end() && !queue->empty()) {
            view = queue->back();
            queue->pop_back();
        } else if (m_layout) {
            view = m_layout->makeDecorationView(a.kind);
            if (view)
                view->setReuseIdentifier(a.kind);
        }
        break;
    }
    }
    if (!view)
        return nullptr;
    // Setting a parent hides a widget in Qt, so it is done just when needed; layoutElements()
    // shows the view once it is placed.
    if (view->parentWidget() != contentView())
        view->setParent(contentView());
    return view;
}

void CollectionView::place(CollectionReusableView *view, const CollectionViewLayoutAttributes &a, bool animated)
{
    // Captures a copy of the attributes, so the function does not depend on the caller's vector
    // staying alive.
    auto apply = [view, a] {
        view::setFrame(view, a.frame);
        view::setAlpha(view, a.alpha);
    };
    // A new or reused view is placed without animation; otherwise it would glide in from wherever
    // it last stood.
    if (animated)
        animate(ItemAnimationTime, apply);
    else
        performWithoutAnimation(apply);
    view->setVisible(!a.hidden);
}

// Brings the widgets in line with the layout for the current offset. Cheap to call again: a widget
// whose frame and alpha have not changed is not placed anew.
void CollectionView::layoutElements(bool animated)
{
    // m_laying turns away nested calls: setting the content size or calling the delegate may move
    // the offset and lead back here while m_shown is being changed.
    if (!m_loaded || m_laying || !m_layout)
        return;
    // When the data source has gone, the old counts would still ask for cells that nobody can
    // fill. The second half of the test keeps this from being repeated once all is empty.
    if (m_dataSource.hasGone() && (!m_counts.empty() || !m_shown.empty()))
        countItems();
    m_laying = true;
    const auto delegate = m_collectionDelegate.lock();
    prepareIfNeeded();
    // The view grown by the margin on each side, hence twice the margin in the size. Cells are
    // thus ready shortly before they scroll into sight.
    const QRect visible(contentOffset() - QPoint(PreloadMargin, PreloadMargin), size() + QSize(2 * PreloadMargin, 2 * PreloadMargin));
    std::vector<CollectionViewLayoutAttributes> wanted = m_layout->layoutAttributesForElementsInRect(visible);
    // A layout may answer more than was asked (every item, whatever the rectangle): widgets are
    // kept only for the elements in view and the margin (an element without extent, where it
    // stands), and only for the sections and items the data source counts.
    const int sections = numberOfSections();
    wanted.erase(std::remove_if(wanted.begin(), wanted.end(),
                                [&](const CollectionViewLayoutAttributes &a) {
                                    const bool inView = a.frame.isEmpty() ? visible.contains(a.frame.topLeft())
                                                                          : a.frame.intersects(visible);
                                    if (!inView)
                                        return true;
                                    // Decorations belong to the layout, so their index paths need
                                    // not match an item of the data source.
                                    if (a.category == CollectionViewLayoutAttributes::Category::DecorationView)
                                        return false;
                                    if (a.indexPath.section < 0 || a.indexPath.section >= sections)
                                        return true;
                                    // The row is tested for cells alone. The section was tested
                                    // just above, so it can index m_counts here.
                                    return a.category == CollectionViewLayoutAttributes::Category::Cell
                                           && (a.indexPath.row < 0 || a.indexPath.row >= m_counts[size_t(a.indexPath.section)]);
                                }),
                 wanted.end());
    // Holds pointers into `wanted`, which must not change from here on. If a layout names the same
    // element twice, emplace() keeps the first, so an element gets one widget.
    std::map<Key, const CollectionViewLayoutAttributes *> byKey;
    for (const auto &a : wanted)
        byKey.emplace(a.key(), &a);
    // Widgets no longer wanted are queued before new ones are made, so a cell that leaves at the
    // top can be reused for the row coming in at the bottom in the same pass.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (!byKey.count(it->first)) {
            enqueue(it->first, it->second.view);
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto &[key, a] : byKey) {
        auto found = m_shown.find(key);
        if (found != m_shown.end()) {
            if (found->second.attributes.frame != a->frame || found->second.attributes.alpha != a->alpha)
                place(found->second.view, *a, animated);
            // Stored even when the view was not moved, because the stacking below reads the
            // z-index from here.
            found->second.attributes = *a;
            continue;
        }
        CollectionReusableView *view = makeView(*a);
        if (!view)
            continue;
        place(view, *a, false);
        // Recorded before the delegate hears of it, so indexPathForCell() already finds the cell
        // from inside willDisplayCell(). The view is shown last, after the delegate has had its
        // chance to change it.
        m_shown.emplace(key, Shown{view, *a});
        if (a->category == CollectionViewLayoutAttributes::Category::Cell && delegate)
            delegate->willDisplayCell(this, static_cast<CollectionViewCell *>(view), a->indexPath);
        view->show();
    }
    // Stack by z-index, decorations under everything else.
    std::vector<Shown *> order;
    for (auto &[key, shown] : m_shown)
        order.push_back(&shown);
    std::stable_sort(order.begin(), order.end(), [](const Shown *a, const Shown *b) {
        // A decoration with z-index 5 sorts as -995 and so lies under an item with 0; to rise
        // above that item it would need more than 1000. Equal values keep the order of their keys,
        // as the sort is stable.
        const int za = a->attributes.zIndex - (a->attributes.category == CollectionViewLayoutAttributes::Category::DecorationView ? 1000 : 0);
        const int zb = b->attributes.zIndex - (b->attributes.category == CollectionViewLayoutAttributes::Category::DecorationView ? 1000 : 0);
        return za < zb;
    });
    // Each raise() puts a widget on top of its siblings, so going from low to high leaves the
    // highest on top.
    for (Shown *shown : order)
        shown->view->raise();
    m_laying = false;
}

void CollectionView::contentOffsetChanged()
{
    layoutElements();
}

void CollectionView::resizeEvent(QResizeEvent *event)
{
    // The flag is cleared before the base class handles the resize, so a layout pass started from
    // there already prepares for the new size.
    if (m_layout && m_layout->shouldInvalidateLayoutForBoundsChange(QRect(contentOffset(), size())))
        m_layout->m_valid = false;
    ScrollView::resizeEvent(event);
    // Needed even if the layout remains valid, because a larger view uncovers more elements.
    layoutElements();
}

// Finds cells in the view itself. One that waits in the preload margin has a widget but counts as
// not visible, and null is returned for it.
CollectionViewCell *CollectionView::cellForItemAtIndexPath(const IndexPath &indexPath) const
{
    const auto found = m_shown.find(Key{int(CollectionViewLayoutAttributes::Category::Cell), QString(), indexPath});
    if (found == m_shown.end() || !found->second.attributes.frame.intersects(QRect(contentOffset(), size())))
        return nullptr;
    return static_cast<CollectionViewCell *>(found->second.view);
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    std::vector<IndexPath> items;
    // m_shown is ordered by key, so the paths come out sorted by section and row. The call to
    // cellForItemAtIndexPath() drops cells in the margin.
    for (const auto &[key, shown] : m_shown)
        if (std::get<0>(key) == int(CollectionViewLayoutAttributes::Category::Cell) && cellForItemAtIndexPath(std::get<2>(key)))
            items.push_back(std::get<2>(key));
    return items;
}

std::vector<CollectionViewCell *> CollectionView::visibleCells() const
{
    std::vector<CollectionViewCell *> cells;
    for (const IndexPath &p : indexPathsForVisibleItems())
        cells.push_back(cellForItemAtIndexPath(p));
    return cells;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell *cell) const
{
    // Looks through everything shown, the margin included. A cell that is queued or fading out
    // after a deletion has no path any more.
    for (const auto &[key, shown] : m_shown)
        if (shown.view == cell)
            return std::get<2>(key);
    return std::nullopt;
}

// The point is in content coordinates, so a caller with a point in the view adds the content
// offset. The layout is asked, not the widgets, and its answer is tested again because it may hold
// more than the rectangle touches.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(const QPoint &point) const
{
    if (!m_layout)
        return std::nullopt;
    for (const auto &a : m_layout->layoutAttributesForElementsInRect(QRect(point, QSize(1, 1))))
        if (a.category == CollectionViewLayoutAttributes::Category::Cell && a.frame.contains(point))
            return a.indexPath;
    return std::nullopt;
}

CollectionReusableView *CollectionView::supplementaryView(const QString &kind, const IndexPath &indexPath) const
{
    const auto found = m_shown.find(Key{int(CollectionViewLayoutAttributes::Category::SupplementaryView), kind, indexPath});
    return found == m_shown.end() ? nullptr : found->second.view;
}

std::vector<CollectionReusableView *> CollectionView::visibleDecorationViews() const
{
    std::vector<CollectionReusableView *> views;
    for (const auto &[key, shown] : m_shown)
        if (std::get<0>(key) == int(CollectionViewLayoutAttributes::Category::DecorationView))
            views.push_back(shown.view);
    return views;
}

// Cells shown plus cells waiting in queues. "0/" is how queueName() begins names of category 0, so
// the count depends on cells keeping that number. Cells still fading out are in neither place and
// are not counted.
int CollectionView::liveCellCount() const
{
    int count = 0;
    for (const auto &[key, shown] : m_shown)
        count += std::get<0>(key) == int(CollectionViewLayoutAttributes::Category::Cell);
    for (auto it = m_queues.begin(); it != m_queues.end(); ++it)
        if (it.key().startsWith(QStringLiteral("0/")))
            count += int(it->size());
    return count;
}

void CollectionView::scrollToItem(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    // The frame must come from an up-to-date layout, for example when scrolling right after a
    // reload that has only marked it invalid.
    prepareIfNeeded();
    const auto a = m_layout ? m_layout->layoutAttributesForItem(indexPath) : std::nullopt;
    if (!a)
        return;
    QPoint offset = contentOffset();
    switch (position) {
    case ScrollPosition::Top:
        offset.setY(a->frame.top() - contentInset().top());
        break;
    case ScrollPosition::CenteredVertically:
        offset.setY(a->frame.center().y() - height() / 2);
        break;
    case ScrollPosition::Bottom:
        // QRect::bottom() is the last row inside, hence the + 1. An item from 500 with height 100
        // has its bottom at 599; in a view 400 high the offset becomes 200, and the view ends
        // exactly with the item. Right works the same way.
        offset.setY(a->frame.bottom() + 1 - height());
        break;
    case ScrollPosition::Left:
        offset.setX(a->frame.left());
        break;
    case ScrollPosition::CenteredHorizontally:
        offset.setX(a->frame.center().x() - width() / 2);
        break;
    case ScrollPosition::Right:
        offset.setX(a->frame.right() + 1 - width());
        break;
    case ScrollPosition::None:
        scrollRectToVisible(a->frame, animated);
        return;
    }
    // Items near the ends cannot stand where asked: centring a 100 high first item in a view 400
    // high gives 49 - 200 = -151, which is raised to the minimum offset. The axis that was not
    // asked about keeps its offset, within the same limits.
    const QPoint low = minimumOffset(), high = maximumOffset();
    setContentOffset(QPoint(std::clamp(offset.x(), low.x(), high.x()), std::clamp(offset.y(), low.y(), high.y())), animated);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    // m_selected is in the order of selection; a copy is sorted so that order is kept.
    auto items = m_selected;
    std::sort(items.begin(), items.end());
    return items;
}

void CollectionView::selectItem(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
    // Without multiple selection the others are cleared first. The loop runs over a copy because
    // deselectItem() erases from m_selected. The delegate is not told: tapped() does that for
    // selections made by the user.
    if (!m_allowsMultipleSelection) {
        for (const IndexPath &p : std::vector<IndexPath>(m_selected))
            deselectItem(p, false);
    }
    if (std::find(m_selected.begin(), m_selected.end(), indexPath) == m_selected.end())
        m_selected.push_back(indexPath);
    if (CollectionViewCell *cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
    if (position != ScrollPosition::None)
        scrollToItem(indexPath, position, animated);
}

void CollectionView::deselectItem(const IndexPath &indexPath, bool)
{
    // Erasing a path that is not selected changes nothing, so callers need not check first.
    std::erase(m_selected, indexPath);
    if (CollectionViewCell *cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(false);
}

void CollectionView::tapped(GestureRecognizer &recognizer)
{
    if (!m_allowsSelection)
        return;
    const QPoint local = recognizer.locationInView(this).toPoint();
    // A button inside a cell handles its own click, so that tap does not select the item as well.
    if (QWidget *hit = view::touchTarget(this, local); hit && qobject_cast<QAbstractButton *>(hit))
        return;
    // Turns the point in the view into content coordinates: a tap at y 30 with the content
    // scrolled by 500 looks for an item at 530.
    const auto indexPath = indexPathForItemAtPoint(local + contentOffset());
    if (!indexPath)
        return;
    const auto delegate = m_collectionDelegate.lock();
    const bool selected = std::find(m_selected.begin(), m_selected.end(), *indexPath) != m_selected.end();
    // With multiple selection a second tap takes the item out again. Without it, a tap on the
    // selected item goes on below, and the delegate hears of the selection once more.
    if (selected && m_allowsMultipleSelection) {
        deselectItem(*indexPath, false);
        if (delegate)
            delegate->didDeselectItemAtIndexPath(this, *indexPath);
        return;
    }
    // Asked before anything is deselected, so a refusal leaves the earlier selection as it was.
    if (delegate && !delegate->shouldSelectItemAtIndexPath(this, *indexPath))
        return;
    // Done here and not left to selectItem(), which would deselect the others without telling the
    // delegate. The tapped item is left out, so it is not reported as deselected.
    if (!m_allowsMultipleSelection)
        for (const IndexPath &p : std::vector<IndexPath>(m_selected))
            if (p != *indexPath) {
                deselectItem(p, false);
                if (delegate)
                    delegate->didDeselectItemAtIndexPath(this, p);
            }
    selectItem(*indexPath, false, ScrollPosition::None);
    if (delegate)
        delegate->didSelectItemAtIndexPath(this, *indexPath);
}

// ---------------------------------------------------------------------------------------------

void CollectionView::performBatchUpdates(const std::function<void()> &updates, std::function<void(bool)> completion)
{
    // While `updates` runs, m_pending points to a fresh record, and the insert, delete and reload
    // calls write into it instead of acting at once. The second swap brings back what was there
    // before, so a batch inside a batch is applied by itself and the outer one goes on collecting.
    // The data source must have its new counts by the time `updates` returns.
    auto update = std::make_unique<Update>();
    std::swap(m_pending, update);
    if (updates)
        updates();
    std::swap(m_pending, update);
    applyUpdate(*update, std::move(completion));
}

// The paths are those the items have after the insertion. Outside a batch the call is an update of
// its own and is applied at once, so the data source must already count the new items; the same
// holds for the other four calls below.
void CollectionView::insertItems(const std::vector<IndexPath> &indexPaths)
{
    Update single;
    Update &u = m_pending ? *m_pending : single;
    for (const IndexPath &p : indexPaths)
        u.insertedItems[p.section].insert(p.row);
    if (!m_pending)
        applyUpdate(u, {});
}

// The paths are those from before the update, even when the same batch also inserts items.
void CollectionView::deleteItems(const std::vector<IndexPath> &indexPaths)
{
    Update single;
    Update &u = m_pending ? *m_pending : single;
    for (const IndexPath &p : indexPaths)
        u.deletedItems[p.section].insert(p.row);
    if (!m_pending)
        applyUpdate(u, {});
}

void CollectionView::reloadItems(const std::vector<IndexPath> &indexPaths)
{
    Update single;
    Update &u = m_pending ? *m_pending : single;
    u.reloadedItems.insert(indexPaths.begin(), indexPaths.end());
    if (!m_pending)
        applyUpdate(u, {});
}

void CollectionView::insertSections(const std::vector<int> &sections)
{
    Update single;
    Update &u = m_pending ? *m_pending : single;
    u.insertedSections.insert(sections.begin(), sections.end());
    if (!m_pending)
        applyUpdate(u, {});
}

void CollectionView::deleteSections(const std::vector<int> &sections)
{
    Update single;
    Update &u = m_pending ? *m_pending : single;
    u.deletedSections.insert(sections.begin(), sections.end());
    if (!m_pending)
        applyUpdate(u, {});
}

// Turns an announced change into movement: map old paths to new ones, check the counts, sort the
// shown cells into kept and leaving, then lay out again with animation. Whatever cannot be
// animated ends in a plain reload, and the completion is still called.
void CollectionView::applyUpdate(Update &update, std::function<void(bool)> completion)
{
    // The completion is put off with runLater(), so it does not run inside this method while the
    // caller is still in the middle of its own change.
    auto finish = [completion = std::move(completion)](bool finished) {
        if (completion)
            runLater([completion, finished] { completion(finished); });
    };
    if (!m_loaded || !m_layout || m_dataSource.hasGone()) {
        reloadData();
        finish(true);
        return;
    }
    const std::vector<int> old = m_counts;
    const auto dataSource = m_dataSource.lock();
    const int sections = dataSource ? std::max(0, dataSource->numberOfSectionsInCollectionView(this)) : 0;
    std::vector<int> counts;
    for (int s = 0; s < sections; ++s)
        counts.push_back(std::max(0, dataSource->numberOfItemsInSection(this, s)));
    // Where each old section is afterwards, or nothing if it was deleted. With section 1 of three
    // deleted, old 0 stays 0 and old 2 becomes 1.
    std::vector<std::optional<int>> sectionMap(old.size());
    for (size_t s = 0; s < old.size(); ++s)
        sectionMap[s] = detail::mapIndexThroughUpdate(int(s), update.deletedSections, update.insertedSections);
    // Three sections, one deleted and two inserted must make four. The loop below tests
    // `consistent` before each round, so the items are not compared once a mismatch is found.
    bool consistent = sections == int(old.size()) - int(update.deletedSections.size()) + int(update.insertedSections.size());
    for (size_t s = 0; consistent && s < old.size(); ++s) {
        if (!sectionMap[s])
            continue;
        // Deletions are looked up by the old section number and insertions by the new one, just as
        // they were recorded. Five items, two deleted and one inserted must make four. Sections
        // newly inserted may have any number of items.
        const auto d = update.deletedItems.find(int(s));
        const auto i = update.insertedItems.find(*sectionMap[s]);
        consistent = counts[size_t(*sectionMap[s])]
                     == old[s] - (d == update.deletedItems.end() ? 0 : int(d->second.size())) + (i == update.insertedItems.end() ? 0 : int(i->second.size()));
    }
    if (!consistent) {
        ZLOG_WARNING(QStringLiteral("The items announced do not match the data source's counts; reloading the collection"));
        reloadData();
        finish(true);
        return;
    }
    // The new path of an old item, or nothing if it or its section was deleted. A reloaded item
    // also gives nothing: its old cell leaves, and the layout pass asks the data source for a new
    // one. Row 4 with rows 1 and 2 deleted and a row inserted at 0 becomes 3.
    auto mapPath = [&](const IndexPath &p) -> std::optional<IndexPath> {
        if (size_t(p.section) >= sectionMap.size() || !sectionMap[size_t(p.section)] || update.reloadedItems.count(p))
            return std::nullopt;
        static const std::set<int> none;
        const auto d = update.deletedItems.find(p.section);
        const auto i = update.insertedItems.find(*sectionMap[size_t(p.section)]);
        const auto row = detail::mapIndexThroughUpdate(p.row, d == update.deletedItems.end() ? none : d->second,
                                                       i == update.insertedItems.end() ? none : i->second);
        if (!row)
            return std::nullopt;
        return IndexPath{*sectionMap[size_t(p.section)], *row};
    };
    // The items that leave animate to their final attributes from the old layout.
    m_layout->m_before.clear();
    std::map<Key, Shown> kept;
    std::vector<std::pair<IndexPath, Shown>> leaving;
    for (auto &[key, shown] : m_shown) {
        // Headers, footers and decorations are not carried over; the layout pass below fetches
        // them again for the new sections.
        if (std::get<0>(key) != int(CollectionViewLayoutAttributes::Category::Cell)) {
            enqueue(key, shown.view);
            continue;
        }
        // Noted under the old path, before the attributes are given the new one.
        m_layout->m_before.emplace(std::get<2>(key), shown.attributes);
        if (auto mapped = mapPath(std::get<2>(key))) {
            // The path changes in both the key and the attributes, but the frame stays the old
            // one. That difference is what makes layoutElements() move the cell to its new place.
            shown.attributes.indexPath = *mapped;
            kept.emplace(Key{std::get<0>(key), QString(), *mapped}, shown);
        } else {
            leaving.push_back({std::get<2>(key), shown});
        }
    }
    // The selection follows its items to their new rows; deleted and reloaded items drop out of
    // it.
    std::vector<IndexPath> selected;
    for (const IndexPath &p : m_selected)
        if (auto mapped = mapPath(p))
            selected.push_back(*mapped);
    m_selected = std::move(selected);
    // Shown cells, counts and the invalid flag have to be in place before layoutElements() runs,
    // because the layout reads the new counts when it prepares.
    m_shown = std::move(kept);
    m_counts = std::move(counts);
    m_layout->m_valid = false;
    for (auto &[oldPath, shown] : leaving) {
        CollectionViewLayoutAttributes final = shown.attributes;
        // The layout has been marked invalid but not yet prepared again, so it can still answer
        // from the old positions.
        if (auto a = m_layout->finalLayoutAttributesForDisappearingItem(oldPath))
            final = *a;
        // The cell may be destroyed before its animation ends; the pointer is then null and the
        // end handler does nothing.
        QPointer<CollectionReusableView> view = shown.view;
        const Key key{int(CollectionViewLayoutAttributes::Category::Cell), QString(), oldPath};
        view->raise();
        animate(ItemAnimationTime, [view, final] {
            view::setFrame(view, final.frame);
            view::setAlpha(view, final.alpha);
        }, [this, view, key](bool) {
            if (!view)
                return;
            // The cell has faded out and goes back into the queue opaque. It is queued only now,
            // so that it cannot be handed to another item while it is still fading.
            performWithoutAnimation([&] { view::setAlpha(view, 1); });
            enqueue(key, view);
        });
    }
    // The widgets that were kept. After the layout pass, a shown cell that is not in this set has
    // just come in, whether newly made or taken from a queue.
    std::set<CollectionReusableView *> before;
    for (auto &[key, shown] : m_shown)
        before.insert(shown.view);
    // Kept cells glide to their new frames, while new ones are placed at their final frame at once
    // and get their entrance below.
    layoutElements(true);
    for (auto &[key, shown] : m_shown) {
        if (before.count(shown.view) || std::get<0>(key) != int(CollectionViewLayoutAttributes::Category::Cell))
            continue;
        if (auto initial = m_layout->initialLayoutAttributesForAppearingItem(std::get<2>(key))) {
            CollectionReusableView *view = shown.view;
            const CollectionViewLayoutAttributes target = shown.attributes;
            // Sets the new cell back to its starting look without animation, so that the following
            // animation runs from there to the final attributes: with the default layout answer,
            // from alpha 0 to the item's own alpha at the same frame.
            performWithoutAnimation([&] {
                view::setFrame(view, initial->frame);
                view::setAlpha(view, initial->alpha);
            });
            animate(ItemAnimationTime, [view, target] {
                view::setFrame(view, target.frame);
                view::setAlpha(view, target.alpha);
            });
        }
    }
    // Kept until here so that a layout can look up old positions while it answers for the
    // appearing items too.
    m_layout->m_before.clear();
    // Changes nothing; it is as long as the moves and fades above, and its end is the signal to
    // call the completion.
    animate(ItemAnimationTime, [] {}, finish);
}

} // namespace kit
