/*
 * Lays out side-by-side sections of cells that share one vertical offset, and keeps widgets only
 * for the places in view. reloadData returns the current cells to their pools, readStructure turns
 * the data source's counts and widths into cached column edges, and layoutCells combines those
 * edges with the scroll offset to place cells. A scroll step runs layoutCells on the cached
 * figures alone, so a change in the source's structure shows only after reloadData. Taps go the
 * other way: indexPathAtPoint searches the same edges to find the place, and tapAtPoint updates
 * the selection and tells the delegate.
 */
#include "platform/kit/FrozenGridView.h"

#include "platform/kit/GestureRecognizer.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Paints the shadow of the pinned section's edge; takes no input. The strip is drawn once into
// an image of its own and blitted from there while the grid scrolls beneath it: filled straight
// onto the window, a strip this tall is split by the raster engine over its thread pool, and on a
// busy machine each frame then waits for pool threads that are not running.
class EdgeShadowView : public QWidget
{
public:
    explicit EdgeShadowView(QWidget *parent) : QWidget(parent)
    {
        // The strip lies over the cells, so mouse events have to pass through it to reach them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("kit.grid.shadow"));
    }
    // Written by updateShadow together with edge before each repaint; paintEvent compares both
    // with what the strip was last drawn from.
    FrozenGridView::EdgeShadow shadow;
    // Where the casting edge lies in this view.
    double edge = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal scale = devicePixelRatioF();
        // The strip is held in device pixels, rounded up so that it covers the view: 9 wide at a
        // scale of 1.5 gives 14.
        const QSize pixels(int(std::ceil(width() * scale)), int(std::ceil(height() * scale)));
        if (pixels.isEmpty())
            return;
        // The shadow's offset and row count are left out of the test: they reach this view only
        // through its geometry and edge, so scrolling with an unchanged height reuses the strip.
        if (m_strip.size() != pixels || m_strip.devicePixelRatio() != scale || m_drawn.colour != shadow.colour
            || m_drawn.opacity != shadow.opacity || m_drawn.radius != shadow.radius || m_drawnEdge != edge)
            drawStrip(pixels, scale);
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), m_strip);
    }

private:
    void drawStrip(const QSize &pixels, qreal scale)
    {
        m_strip = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // From here the painter works in the view's own coordinates, so edge and height() need no
        // scaling.
        m_strip.setDevicePixelRatio(scale);
        // A new QImage holds uninitialised pixels, and the gradient is blended over whatever is
        // there.
        m_strip.fill(Qt::transparent);
        m_drawn = shadow;
        m_drawnEdge = edge;
        // At least 1, so that a radius of 0 still gives the gradient a length.
        const double spread = std::max(1.0, shadow.radius * 2);
        QColor dark = shadow.colour;
        dark.setAlphaF(std::clamp(shadow.opacity, 0.0, 1.0));
        QColor clear = shadow.colour;
        clear.setAlphaF(0);
        // Darkest on the edge and clear at one spread to either side. With edge 4 and spread 4 it
        // runs from 0 to 8; with edge 0 its left half falls outside the view and only the right
        // half shows.
        QLinearGradient gradient(edge - spread, 0, edge + spread, 0);
        gradient.setColorAt(0, clear);
        gradient.setColorAt(0.5, dark);
        gradient.setColorAt(1, clear);
        QPainter painter(&m_strip);
        painter.fillRect(QRectF(edge - spread, 0, 2 * spread, height()), gradient);
    }

    QImage m_strip;
    FrozenGridView::EdgeShadow m_drawn;
    double m_drawnEdge = 0;
};

} // namespace

// --- Cell ---

FrozenGridViewCell::FrozenGridViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier), m_textLabel(new Label({}, this))
{
    // Taps on the text count as taps on the cell.
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FrozenGridViewCell::setTextLabel(Label *label)
{
    // Handing back the current label must stop here, or the delete below would destroy the very
    // label being set.
    if (label == m_textLabel)
        return;
    delete m_textLabel;
    m_textLabel = label;
    // Null is accepted and leaves the cell without a label, so textLabel() can return nothing.
    if (label) {
        label->setParent(this);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // setParent hides a widget, so the label has to be shown again.
        label->show();
    }
}

void FrozenGridViewCell::setNormalBackgroundColor(const QColor &colour)
{
    if (colour == m_normal && colour.isValid() == m_normal.isValid())
        return;
    m_normal = colour;
    update();
}

void FrozenGridViewCell::setPlainBackgroundColor(const QColor &colour)
{
    if (colour == m_plain && colour.isValid() == m_plain.isValid())
        return;
    m_plain = colour;
    update();
}

void FrozenGridViewCell::setSelectedBackgroundColor(const QColor &colour)
{
    if (colour == m_selectedColour && colour.isValid() == m_selectedColour.isValid())
        return;
    m_selectedColour = colour;
    update();
}

void FrozenGridViewCell::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QColor FrozenGridViewCell::groundColour() const
{
    // Falls back from selected to normal to plain, passing over only colours that are not set. A
    // normal colour that is set but fully transparent ends the search: the cell paints nothing,
    // and plain is not used.
    QColor colour = m_selected && m_selectedColour.isValid() ? m_selectedColour : m_normal;
    if (!colour.isValid())
        colour = m_plain;
    if (!colour.isValid() || colour.alpha() == 0)
        return {};
    return colour;
}

void FrozenGridViewCell::paintEvent(QPaintEvent *)
{
    const QColor colour = groundColour();
    if (colour.isValid())
        QPainter(this).fillRect(rect(), colour);
}

// --- Grid ---

FrozenGridView::FrozenGridView(const QRect &frame, QWidget *parent) : ScrollView(parent)
{
    setObjectName(QStringLiteral("kit.grid"));
    if (frame.isValid())
        setGeometry(frame);
    // The recogniser reports in this view's coordinates, which is what tapAtPoint expects, header
    // included.
    m_tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &r) {
        tapAtPoint(r.locationInView(this).toPoint());
    });
    addGestureRecognizer(this, m_tap);
}

FrozenGridView::~FrozenGridView() = default;

void FrozenGridView::setRowHeight(int height)
{
    // At least 1, because layoutCells and indexPathAtPoint divide by it. The setters for the three
    // heights only store the value: cells and content size follow at the next layout and structure
    // read, so set them before reloadData.
    m_rowHeight = std::max(1, height);
}

void FrozenGridView::setHeaderHeight(int height)
{
    m_headerHeight = std::max(0, height);
}

void FrozenGridView::setFooterHeight(int height)
{
    m_footerHeight = std::max(0, height);
}

int FrozenGridView::pinnedWidth() const
{
    // Only section 0 can be pinned, so looking at the front one is enough.
    return !m_sections.empty() && m_sections.front().pinned ? m_sections.front().width : 0;
}

int FrozenGridView::pooledCellCount() const
{
    int count = 0;
    for (const auto &cells : m_pool)
        count += int(cells.size());
    return count;
}

void FrozenGridView::recycle(FrozenGridViewCell *cell)
{
    // The maps hold guarded pointers, so a cell destroyed elsewhere arrives here as null.
    if (!cell)
        return;
    // Hidden only if no place takes it again in this pass (see hideUnusedPooledCells): a cell
    // that moves to another place is not hidden and shown again.
    cell->setSelected(false);
    // Called before the cell enters the pool, so a cell is already reset when it is dequeued.
    cell->prepareForReuse();
    m_pool[cell->reuseIdentifier()].push_back(cell);
}

FrozenGridViewCell *FrozenGridView::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    auto found = m_pool.find(identifier);
    // Pooled cells stay children of the section they last stood in and die with it when
    // readStructure drops that section. Their entries are then null and are discarded here until a
    // live cell turns up.
    while (found != m_pool.end() && !found->empty()) {
        QPointer<FrozenGridViewCell> cell = found->back();
        found->pop_back();
        if (cell)
            return cell;
    }
    return nullptr;
}

void FrozenGridView::readStructure()
{
    auto source = m_dataSource.lock();
    // Without a data source the grid has no sections and no rows, so the loop below never touches
    // the null source.
    const int sections = source ? std::max(0, source->numberOfSectionsInGridView(this)) : 0;
    m_rows = source ? std::max(0, source->numberOfRowsInGridView(this)) : 0;
    // Section containers are kept while their count stays, so their cells stay parented.
    while (int(m_sections.size()) > sections) {
        SectionLayout &last = m_sections.back();
        // Deleting a container deletes the cells parented to it, pooled ones included. reloadData
        // has emptied the cell maps by now, so only pool entries go null.
        delete last.body;
        delete last.header;
        m_sections.pop_back();
    }
    m_sections.resize(size_t(sections));
    int x = 0;
    int widest = 0;
    for (int s = 0; s < sections; ++s) {
        SectionLayout &section = m_sections[size_t(s)];
        section.pinned = sections >= 2 && s == 0;
        section.x = x;
        // A width that is not finite counts as 0, since rounding it to an integer has no defined
        // result.
        const double given = source->widthForSection(this, s);
        section.width = std::max(0, int(std::lround(std::isfinite(given) ? given : 0)));
        x += section.width;
        const int columns = std::max(0, source->numberOfColumnsInSection(this, s));
        // Starts with the left edge 0 and gains one right edge per column, so it is never empty
        // after this, and back() is the content width even with no columns.
        section.columnX.assign(1, 0);
        section.columnX.reserve(size_t(columns) + 1);
        double edge = 0;
        for (int c = 0; c < columns; ++c) {
            const double w = source->widthForColumnAtIndexPath(this, {s, 0, c});
            // The running sum is rounded, not each width, so errors do not add up: three columns
            // of 33.4 end at 33, 67 and 100. Widths that are negative or not finite count as 0,
            // which keeps the edges ascending for the binary searches.
            edge += std::isfinite(w) && w > 0 ? w : 0;
            section.columnX.push_back(int(std::lround(edge)));
        }
        // How far the most overflowing section has to scroll. Shorter sections share the same
        // sideways offset and run out of columns earlier.
        if (!section.pinned)
            widest = std::max(widest, section.columnX.back() - section.width);
        if (!section.body) {
            section.body = new QWidget(this);
            section.body->setObjectName(QStringLiteral("kit.grid.section%1").arg(s));
            section.header = new QWidget(this);
            section.header->setObjectName(QStringLiteral("kit.grid.header%1").arg(s));
        }
    }
    // Scrolling sections lie under the pinned one; headers over the rows.
    for (SectionLayout &section : m_sections)
        if (!section.pinned)
            section.body->raise();
    for (SectionLayout &section : m_sections)
        if (section.pinned)
            section.body->raise();
    if (m_shadowView)
        m_shadowView->raise();
    for (SectionLayout &section : m_sections)
        if (!section.pinned)
            section.header->raise();
    for (SectionLayout &section : m_sections)
        if (section.pinned)
            section.header->raise();
    if (RefreshControl *refresh = refreshControl())
        refresh->raise();
    const int contentHeight = m_headerHeight + m_rows * m_rowHeight + m_footerHeight;
    // The view's width plus the overflow makes the scroll range equal the overflow: in a 400 wide
    // grid, a 300 wide section with 500 of columns gives 600, a range of 200.
    setContentSize(QSize(width() + std::max(0, widest), contentHeight));
}

void FrozenGridView::reloadData()
{
    // The last place first, as layoutCells returns them.
    for (auto it = m_cells.rbegin(); it != m_cells.rend(); ++it)
        recycle(it->second);
    m_cells.clear();
    for (auto &[path, cell] : m_headers)
        recycle(cell);
    m_headers.clear();
    // Dropped before the layout below, so no cell is marked selected when it is placed.
    m_selected.reset();
    readStructure();
    layoutCells();
    hideUnusedPooledCells();
}

void FrozenGridView::placeCell(FrozenGridViewCell *cell, QWidget *layer, const QRect &frame)
{
    // A pooled cell may come from another section, and a new one may have any parent. Reparenting
    // hides the widget, hence the visibility check at the end.
    if (cell->parentWidget() != layer)
        cell->setParent(layer);
    cell->setGeometry(frame);
    if (!cell->isVisible())
        cell->show();
}

void FrozenGridView::applySelection(const GridIndexPath &indexPath, FrozenGridViewCell *cell) const
{
    bool selected = false;
    // In Row mode every cell of the row is marked, in all sections; in Cell mode just the one at
    // the exact place.
    if (m_selected)
        selected = m_selectionMode == SelectionMode::Row ? m_selected->row == indexPath.row : *m_selected == indexPath;
    cell->setSelected(selected);
}

void FrozenGridView::layoutCells()
{
    // Code called during a pass, such as the data source, may lead back here. A nested pass would
    // clear m_wanted and change the maps while the outer one loops over them, so it is skipped.
    if (m_laying)
        return;
    m_laying = true;
    auto source = m_dataSource.lock();
    const QPoint offset = contentOffset();
    const int bodyHeight = std::max(0, height() - m_headerHeight);
    // Rows under the header: the first and last that show at this offset.
    const int top = offset.y();
    // With a 256 high body, 44 high rows and an offset of 100, rows 2 to 8 show: 100 / 44 = 2 and
    // 356 / 44 = 8. A negative offset, above the first row, still starts at row 0; with no rows,
    // lastRow is -1 and the row loop does not run.
    const int firstRow = std::max(0, top / m_rowHeight);
    const int lastRow = m_rows == 0 ? -1 : std::min(m_rows - 1, (top + bodyHeight) / m_rowHeight);

    // In place order, as the maps keep theirs; kept between passes so a scroll step allocates
    // nothing for them.
    std::vector<GridIndexPath> &wanted = m_wanted;
    std::vector<GridIndexPath> &wantedHeaders = m_wantedHeaders;
    wanted.clear();
    wantedHeaders.clear();
    for (int s = 0; s < int(m_sections.size()); ++s) {
        SectionLayout &section = m_sections[size_t(s)];
        // Column edges are relative to the section's content; subtracting the shift gives the
        // place within its container. The pinned section ignores the sideways offset.
        const int shift = section.pinned ? 0 : offset.x();
        section.body->setGeometry(section.x, m_headerHeight, section.width, bodyHeight);
        section.header->setGeometry(section.x, 0, section.width, m_headerHeight);
        section.body->show();
        section.header->show();
        const int columns = int(section.columnX.size()) - 1;
        // The first column whose right edge passes the left of the viewport.
        auto begin = std::upper_bound(section.columnX.begin() + 1, section.columnX.end(), shift);
        // The search skips the leading 0 and finds a right edge, so one less is the column. With
        // edges 0, 40, 100 and a shift of 50 it finds 100 at index 2, and column 1 is the first.
        for (int c = int(begin - section.columnX.begin()) - 1; c < columns; ++c) {
            const int left = section.columnX[size_t(c)] - shift;
            if (left >= section.width)
                break;
            // Columns without width get neither a header nor cells.
            const int w = section.columnX[size_t(c) + 1] - section.columnX[size_t(c)];
            if (w <= 0)
                continue;
            wantedHeaders.push_back({s, -1, c});
            for (int r = firstRow; r <= lastRow; ++r)
                wanted.push_back({s, r, c});
        }
    }
    // Places were gathered column by column, but paths order by section, row, column, and
    // binary_search needs that order. The headers share row -1 and were gathered in order already.
    std::sort(wanted.begin(), wanted.end());
    const auto isWanted = [](const std::vector<GridIndexPath> &paths, const GridIndexPath &path) {
        return std::binary_search(paths.begin(), paths.end(), path);
    };
    // Cells that left the viewport go back to their pools before new ones are asked for, the
    // last place first: the pools hand out the last cell returned, so the places asked for
    // (first to last) take cells of the same columns, and of the same widths, back and are
    // only moved, not resized and laid out again.
    for (auto it = m_cells.end(); it != m_cells.begin();) {
        // Walks backwards: erase returns the element after the removed one, and the next decrement
        // steps to the one before it.
        --it;
        if (!isWanted(wanted, it->first) || !it->second) {
            recycle(it->second);
            it = m_cells.erase(it);
        }
    }
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (!isWanted(wantedHeaders, it->first) || !it->second) {
            recycle(it->second);
            it = m_headers.erase(it);
        } else {
            ++it;
        }
    }
    for (const GridIndexPath &path : wantedHeaders) {
        const SectionLayout &section = m_sections[size_t(path.section)];
        const int shift = section.pinned ? 0 : offset.x();
        const QRect frame(section.columnX[size_t(path.column)] - shift, 0,
                          section.columnX[size_t(path.column) + 1] - section.columnX[size_t(path.column)], m_headerHeight);
        auto found = m_headers.find(path);
        FrozenGridViewCell *cell = found != m_headers.end() ? found->second.data() : nullptr;
        // With no header height, no header cells are asked for. A null cell is not stored, so the
        // source is asked again for that place on the next pass.
        if (!cell && source && m_headerHeight > 0) {
            cell = source->headerCellForIndexPath(this, path);
            if (cell)
                m_headers[path] = cell;
        }
        if (cell)
            placeCell(cell, section.header, frame);
    }
    for (const GridIndexPath &path : wanted) {
        const SectionLayout &section = m_sections[size_t(path.section)];
        const int shift = section.pinned ? 0 : offset.x();
        const QRect frame(section.columnX[size_t(path.column)] - shift, path.row * m_rowHeight - offset.y(),
                          section.columnX[size_t(path.column) + 1] - section.columnX[size_t(path.column)], m_rowHeight);
        auto found = m_cells.find(path);
        FrozenGridViewCell *cell = found != m_cells.end() ? found->second.data() : nullptr;
        if (!cell && source) {
            cell = source->cellForIndexPath(this, path);
            if (cell)
                m_cells[path] = cell;
        }
        if (cell) {
            placeCell(cell, section.body, frame);
            // Applied to kept cells as well as new ones, since recycling cleared the mark on those
            // that changed places.
            applySelection(path, cell);
        }
    }
    hideUnusedPooledCells();
    updateShadow();
    m_laying = false;
}

void FrozenGridView::hideUnusedPooledCells()
{
    for (auto &cells : m_pool)
        for (const QPointer<FrozenGridViewCell> &cell : cells)
            if (cell && cell->isVisible())
                cell->hide();
}

void FrozenGridView::contentOffsetChanged()
{
    // The base class handles the new offset before the cells are placed by it.
    ScrollView::contentOffsetChanged();
    layoutCells();
}

void FrozenGridView::resizeEvent(QResizeEvent *event)
{
    // The content width includes the view's own width, so it has to follow a resize; the cached
    // column edges suffice and the data source is not asked. Before the first structure read there
    // is nothing to measure.
    if (!m_sections.empty()) {
        const int contentHeight = m_headerHeight + m_rows * m_rowHeight + m_footerHeight;
        int widest = 0;
        for (const SectionLayout &section : m_sections)
            if (!section.pinned)
                widest = std::max(widest, section.columnX.back() - section.width);
        setContentSize(QSize(width() + std::max(0, widest), contentHeight));
    }
    ScrollView::resizeEvent(event);
}

FrozenGridViewCell *FrozenGridView::cellForIndexPath(const GridIndexPath &indexPath) const
{
    const auto &cells = indexPath.row < 0 ? m_headers : m_cells;
    // Any negative row is looked up as -1, the row headers are stored under.
    const auto found = cells.find(indexPath.row < 0 ? GridIndexPath{indexPath.section, -1, indexPath.column} : indexPath);
    return found != cells.end() ? found->second.data() : nullptr;
}

std::optional<GridIndexPath> FrozenGridView::indexPathAtPoint(const QPoint &point) const
{
    if (!rect().contains(point))
        return std::nullopt;
    const QPoint offset = contentOffset();
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const SectionLayout &section = m_sections[size_t(s)];
        if (point.x() < section.x || point.x() >= section.x + section.width)
            continue;
        const int x = point.x() - section.x + (section.pinned ? 0 : offset.x());
        // Finds the first edge beyond x, so a point on a shared edge belongs to the column on its
        // right, and columns without width are stepped over: with edges 0, 40, 40, 100, an x of 40
        // gives column 2.
        auto after = std::upper_bound(section.columnX.begin(), section.columnX.end(), x);
        const int column = int(after - section.columnX.begin()) - 1;
        if (column < 0 || column >= int(section.columnX.size()) - 1)
            return std::nullopt;
        if (point.y() < m_headerHeight)
            return GridIndexPath{s, -1, column};
        const int y = point.y() - m_headerHeight + offset.y();
        // Tested before the division, which rounds towards zero and would turn a small negative y
        // into row 0.
        if (y < 0)
            return std::nullopt;
        const int row = y / m_rowHeight;
        // The one empty row of an empty grid still takes a tap, so the screen may ignore it.
        if (row >= std::max(m_rows, 1))
            return std::nullopt;
        return GridIndexPath{s, row, column};
    }
    return std::nullopt;
}

void FrozenGridView::tapAtPoint(const QPoint &point)
{
    const std::optional<GridIndexPath> path = indexPathAtPoint(point);
    if (!path)
        return;
    auto delegate = m_delegate.lock();
    // Header taps are reported before the selection switch is looked at, and leave the selection
    // as it is.
    if (path->row < 0) {
        if (delegate)
            delegate->didSelectHeaderAtIndexPath(this, *path);
        return;
    }
    if (!m_allowsSelection)
        return;
    // The delegate is asked only when another place is selected, and a refusal keeps the old
    // selection and ends the tap. A second tap on the selected cell skips the question and is
    // reported again. In Row mode another column of the same row counts as another place.
    if (m_selected && !(m_selected == path) && delegate && !delegate->shouldDeselectCellAtIndexPath(this, *m_selected))
        return;
    m_selected = path;
    for (const auto &[p, cell] : m_cells)
        if (cell)
            applySelection(p, cell);
    // Told last, once the selection and the cells agree, so the delegate may query or reload the
    // grid from here; path is a local copy and survives a reload.
    if (delegate)
        delegate->didSelectCellAtIndexPath(this, *path, point);
}

void FrozenGridView::scrollToIndexPath(const GridIndexPath &indexPath, ScrollPosition position, bool animated)
{
    // A row out of range goes to the nearest one, and a header's -1 to row 0.
    const int row = std::clamp(indexPath.row, 0, std::max(0, m_rows - 1));
    const int rowTop = row * m_rowHeight;
    const int bodyHeight = std::max(0, height() - m_headerHeight);
    int y = contentOffset().y();
    // None moves by the least needed. In a 256 high body at offset 0, row 10 of 44 high rows ends
    // at 484, so the offset becomes 484 - 256 = 228; a row already in full view changes nothing.
    if (position == ScrollPosition::Top)
        y = rowTop;
    else if (rowTop < y)
        y = rowTop;
    else if (rowTop + m_rowHeight > y + bodyHeight)
        y = rowTop + m_rowHeight - bodyHeight;
    // The content height includes the header, as the view's height does, so the header cancels out
    // of the limit.
    const int maximum = std::max(0, contentSize().height() - height());
    setContentOffset(QPoint(contentOffset().x(), std::clamp(y, 0, maximum)), animated);
}

void FrozenGridView::setFrozenEdgeShadow(std::optional<EdgeShadow> shadow)
{
    m_shadow = shadow;
    if (!m_shadow) {
        // The guarded pointer turns null with the delete, and updateShadow then returns early.
        delete m_shadowView;
        return;
    }
    if (!m_shadowView)
        m_shadowView = new EdgeShadowView(this);
    updateShadow();
}

QWidget *FrozenGridView::frozenEdgeShadowView() const
{
    return m_shadowView;
}

void FrozenGridView::updateShadow()
{
    // The cast holds because setFrozenEdgeShadow is the one place that sets this pointer, always
    // to an EdgeShadowView.
    auto *view = static_cast<EdgeShadowView *>(m_shadowView.data());
    if (!view || !m_shadow)
        return;
    view->shadow = *m_shadow;
    // The casting view is one pixel at the left edge, as tall as the rows; its shadow falls at
    // the given offset. Only the part over the visible rows is painted.
    const double spread = std::max(1.0, m_shadow->radius * 2);
    const double edge = m_shadow->offset.x();
    // With an x offset of 100 and radius 2 the spread is 4: the view starts at 96, is 9 wide, and
    // has its edge at 4. Near the left border the start stops at 0 and the edge moves within the
    // view instead.
    const int left = std::max(0, int(std::floor(edge - spread)));
    const int rows = m_shadow->rowCount < 0 ? m_rows : std::min(m_rows, m_shadow->rowCount);
    const int rowsBottom = m_headerHeight + rows * m_rowHeight - contentOffset().y();
    // Clipped to the area under the header and above the view's bottom, so the strip is never
    // taller than the view, however many rows there are.
    const int top = std::max(m_headerHeight, int(std::lround(m_headerHeight + m_shadow->offset.y() - contentOffset().y())));
    const int bottom = std::min(height(), rowsBottom + int(std::lround(m_shadow->offset.y())));
    view->edge = edge - left;
    view->setGeometry(left, top, int(std::ceil(2 * spread)) + 1, std::max(0, bottom - top));
    view->setVisible(bottom > top);
    view->raise();
    // The strip was just raised above everything, so the headers go back on top of it.
    for (const SectionLayout &section : m_sections)
        section.header->raise();
    view->update();
}

} // namespace kit
