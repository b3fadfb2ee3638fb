/*
 * Computes the frames of a dashboard's tiles and headers. Each preparation discards the previous
 * results and walks the sections in ascending order, because in vertical scrolling a section
 * starts below the content rectangle that the earlier ones have built up. The finished tiles and
 * headers are then copied into one list. Queries only read these stored results, so they answer
 * with the state of the last preparation until the next one runs.
 */
#include "templates/dashboard/DashboardCollectionViewLayout.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any screen: a layout's huge origins, sizes or pages stay representable.
constexpr double CoordinateLimit = 1.0e9;

double held(double value)
{
    // NaN and infinity become 0, since rounding them to an integer has no defined result. The
    // limit also leaves room for a difference: from -1e9 to 1e9 is 2e9, which still fits a 32-bit
    // int.
    return std::isfinite(value) ? std::clamp(value, -CoordinateLimit, CoordinateLimit) : 0.0;
}

// Whole points: each edge rounded, so neighbours meet without gaps.
QRect pointRect(const QRectF &frame)
{
    // A tile from 10.4 to 20.6 becomes 10 to 21, and a neighbour starting at 20.6 starts at 21
    // too. Rounding the width of 10.2 by itself would leave a one-point gap.
    const int left = int(std::lround(held(frame.left())));
    const int top = int(std::lround(held(frame.top())));
    const int right = int(std::lround(held(frame.left() + frame.width())));
    const int bottom = int(std::lround(held(frame.top() + frame.height())));
    return QRect(left, top, right - left, bottom - top);
}

// The union of two rectangles with their corners, also where one has no extent; a negative
// extent counts from the other side.
QRectF unionOf(const QRectF &a, const QRectF &b)
{
    // QRectF::united() ignores a null rectangle and would lose the origin that the content frame
    // starts from. Here 0,0 without extent joined with a 100 by 50 tile at 48,30 gives 148 by 80,
    // measured from the origin.
    const QRectF p = a.normalized(), q = b.normalized();
    const double left = std::min(p.left(), q.left()), top = std::min(p.top(), q.top());
    return QRectF(left, top, std::max(p.right(), q.right()) - left, std::max(p.bottom(), q.bottom()) - top);
}

} // namespace

void DashboardCollectionViewLayout::setLayout(const DashboardLayoutRef &layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    invalidateLayout();
}

QString DashboardCollectionViewLayout::columnIdForIndexPath(const kit::IndexPath &indexPath) const
{
    const auto found = m_tiles.find(indexPath);
    return found == m_tiles.end() ? QString() : found->second.columnId;
}

QString DashboardCollectionViewLayout::makeKeyForColumn(const QString &columnId, qint64 section)
{
    // A null id and an empty one stay apart: section 0 gives "0-(null)" and "0-". The section in
    // the key lets the same column have a tile of its own in every section.
    return QString::number(section) + QLatin1Char('-') + (columnId.isNull() ? QStringLiteral("(null)") : columnId);
}

QMargins DashboardCollectionViewLayout::insetsForSize(const QSizeF &size)
{
    // A square collection counts as portrait.
    return size.width() > size.height() ? landscapeInsets : portraitInsets;
}

QSizeF DashboardCollectionViewLayout::collectionSize() const
{
    const kit::CollectionView *view = collectionView();
    // Without a collection this is QSizeF's invalid size, -1 by -1; prepareLayout then counts no
    // sections and places nothing.
    return view ? QSizeF(view->size()) : QSizeF();
}

void DashboardCollectionViewLayout::prepareLayout()
{
    kit::CollectionViewLayout::prepareLayout();
    const kit::CollectionView *view = collectionView();
    const int sections = view ? view->numberOfSections() : 0;
    // Must be reset before the sections run, as they read its height; a leftover from the last
    // pass would push everything down.
    m_contentFrame = QRectF(0, 0, 0, 0);
    m_tiles.clear();
    m_headers.clear();
    m_columnsToIndexPathMap.clear();
    m_all.clear();
    m_reportedInvalidGrid = false;
    for (int s = 0; s < sections; ++s)
        calculateLayoutAttributesForSection(s);
    m_all.reserve(m_tiles.size() + m_headers.size());
    for (const auto &[path, tile] : m_tiles)
        m_all.push_back(tile.attributes);
    for (const auto &[path, header] : m_headers)
        m_all.push_back(header);
}

void DashboardCollectionViewLayout::calculateLayoutAttributesForSection(int section)
{
    const QSizeF frame = collectionSize();
    const QMargins insets = insetsForSize(frame);
    const qint64 cols = m_layout ? m_layout->width() : 0;
    const qint64 rows = m_layout ? m_layout->height() : 0;
    if (cols < 1 || rows < 1) {
        // No units to divide the page into: nothing is laid out, and the log says so once a pass.
        if (!m_reportedInvalidGrid)
            ZLOG_WARNING(InvalidGridMessage);
        m_reportedInvalidGrid = true;
        return;
    }
    // Headers use item 0 of their section. They have their own map, so they do not collide with
    // the tile at item 0.
    const kit::IndexPath headerPath{section, 0};
    double headerHeight = 0;
    const auto delegate = m_delegate.lock();
    const std::optional<qint64> answer = delegate ? delegate->dashboardCollectionViewLayoutHeaderHeightForSection(this, section)
                                                  : std::nullopt;
    // When the tiles of section 0 fill a page 768 high, the content ends at 738, and the inset of
    // 30 puts the next header at 768, exactly one page down.
    const double headerY = m_contentFrame.height() + (section > 0 ? insets.top() : 0);
    // An answer of 0 still records a header, one without height; no answer records none. The tiles
    // are placed alike in both cases.
    if (answer) {
        headerHeight = held(double(*answer));
        kit::CollectionViewLayoutAttributes header;
        header.category = kit::CollectionViewLayoutAttributes::Category::SupplementaryView;
        header.kind = KDashboardCollectionViewLayoutHeader;
        header.indexPath = headerPath;
        header.frame = pointRect(QRectF(0, headerY, frame.width(), headerHeight));
        m_headers[headerPath] = header;
    }
    const double availableWidth = frame.width() - insets.left() - insets.right();
    const double availableHeight = frame.height() - insets.top() - insets.bottom() - headerHeight;
    // A frame too small for the spacings leaves units of no extent rather than negative ones.
    const double unitWidth = std::max(0.0, (availableWidth - double(cols - 1) * itemSpacingColumns) / double(cols));
    const double unitHeight = std::max(0.0, (availableHeight - double(rows - 1) * itemSpacingRows) / double(rows));

    const DashboardLayout::Cells cells = m_layout->layoutItems();
    for (qsizetype position = 0; position < cells.size(); ++position) {
        const CellLayoutItemRef &cell = cells.at(position);
        // A null cell is skipped but still uses up its position, so item numbers match the places
        // in the layout's list.
        if (!cell)
            continue;
        const double page = cell->page();
        double dy = headerHeight;
        double dx = 0;
        if (m_scrollDirection == 0) {
            // Only the first page makes room for the header; later pages are offset by whole
            // collection heights.
            dy = (cell->page() == 0 ? headerHeight : 0) + page * frame.height();
            if (section > 0)
                dy += headerY;
        } else if (m_scrollDirection == 1) {
            dx = page * frame.width() + double(section) * frame.width();
        }
        const PreviousCellsDescription &previous = cell->previousCellsDesciption();
        // The gaps are counted by the cell's own record of the cells before it, not derived from
        // its origin. In the example above, origin 1 with one cell before it gives 176 + 151.5 +
        // 22 = 349.5.
        const double x = insets.left() + cell->origin().x() * unitWidth + previous.previousCellsInRow * itemSpacingColumns + dx;
        const double y = insets.top() + cell->origin().y() * unitHeight + previous.previousCellsInColumn * itemSpacingRows + dy;
        // A tile also covers the gaps between its units: two units of 151.5 give 325 with the gap.
        const double width = cell->size().width() * unitWidth + (cell->size().width() - 1) * itemSpacingColumns;
        const double height = cell->size().height() * unitHeight + (cell->size().height() - 1) * itemSpacingRows;

        const QString key = makeKeyForColumn(cell->columnId(), section);
        kit::IndexPath indexPath{section, int(position)};
        // A column met again in the same section keeps its first index path, and the later cell
        // replaces the tile stored there.
        if (const auto found = m_columnsToIndexPathMap.constFind(key); found != m_columnsToIndexPathMap.constEnd())
            indexPath = *found;
        else
            m_columnsToIndexPathMap.insert(key, indexPath);

        Tile tile;
        tile.attributes.category = kit::CollectionViewLayoutAttributes::Category::Cell;
        tile.attributes.indexPath = indexPath;
        tile.attributes.frame = pointRect(QRectF(x, y, width, height));
        tile.columnId = cell->columnId();
        // A tile of no or negative extent (a cell size below one unit) is kept but not shown.
        tile.attributes.hidden = tile.attributes.frame.isEmpty();
        // Uses the unrounded values and includes hidden tiles, so the content covers every cell
        // placed.
        m_contentFrame = unionOf(m_contentFrame, QRectF(held(x), held(y), held(width), held(height)));
        m_tiles[indexPath] = std::move(tile);
    }
}

QSize DashboardCollectionViewLayout::collectionViewContentSize() const
{
    double height = m_contentFrame.height();
    const kit::CollectionView *view = collectionView();
    if (m_scrollDirection == 0 && view && view->numberOfSections() > 0)
        height += insetsForSize(collectionSize()).top();
    return QSize(int(std::ceil(held(m_contentFrame.width()))), int(std::ceil(held(height))));
}

std::vector<kit::CollectionViewLayoutAttributes> DashboardCollectionViewLayout::layoutAttributesForElementsInRect(const QRect &) const
{
    return m_all;
}

std::optional<kit::CollectionViewLayoutAttributes> DashboardCollectionViewLayout::layoutAttributesForItem(const kit::IndexPath &indexPath) const
{
    const auto found = m_tiles.find(indexPath);
    if (found == m_tiles.end())
        return std::nullopt;
    return found->second.attributes;
}

std::optional<kit::CollectionViewLayoutAttributes> DashboardCollectionViewLayout::headerAttributesForSection(int section) const
{
    const auto found = m_headers.find(kit::IndexPath{section, 0});
    if (found == m_headers.end())
        return std::nullopt;
    return found->second;
}
