/*
 * Shows sections of rows in a scroll view, holding cell widgets only for rows in or near the
 * visible area and recycling the others through queues keyed by reuse identifier. Row counts and
 * heights are gathered from the data source and delegate first, then turned into vertical
 * positions and a content size, and only then matched against the scroll offset to make, drop and
 * place cells and section views. Each stage reads what the one before it stored, so a change of
 * heights must be followed by placing and then laying out. Taps, swipes and context menu events
 * use the same stored geometry to find a row, then change the selection or open one row's panel of
 * actions.
 */
#include "platform/kit/TableView.h"

#include "platform/foundation/Log.h"
#include "platform/kit/HitTest.h"
#include "platform/kit/Nib.h"
#include "platform/kit/TableView_p.h"
#include "platform/kit/View.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <set>

namespace kit {

TableView::TableView(Style style, QWidget *parent) : ScrollView(parent), m_style(style)
{
    setObjectName(QStringLiteral("kit.table"));
    setAlwaysBounceVertical(true);
    view::setBackgroundColor(this, style == Style::Grouped ? QColor(239, 239, 244) : QColor(Qt::white));
    m_tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &r) { tapped(r); });
    m_tap->setDelegate(this);
    addGestureRecognizer(this, m_tap);
    m_swipe = std::make_shared<SwipeGestureRecognizer>([this](GestureRecognizer &r) { swiped(r); });
    m_swipe->setDirection(SwipeLeft | SwipeRight);
    // A row's actions open under a finger's flick as under a mouse dragged at a person's pace.
    m_swipe->setMaximumDuration(0);
    m_swipe->setDelegate(this);
    addGestureRecognizer(this, m_swipe);
    // The table is the delegate of the scroll view's own pan too, so one object answers for tap,
    // swipe and pan where they compete.
    panGestureRecognizer()->setDelegate(this);
}

TableView::~TableView() = default;

// The same object is stored twice, here for the row calls and in the base class for the scroll
// calls. Both must be replaced together, or scrolling would still be reported to the old delegate.
void TableView::setTableDelegate(const Ref<TableViewDelegate> &delegate)
{
    m_tableDelegate.set(delegate);
    setDelegate(Ref<ScrollViewDelegate>(delegate));
}

void TableView::setTableDelegate(TableViewDelegate *delegate)
{
    m_tableDelegate.set(delegate);
    setDelegate(static_cast<ScrollViewDelegate *>(delegate));
}

// Registering an identifier again replaces its factory, but cells already queued under it are
// still handed out first, because dequeueReusableCell looks at the queue before the factory.
void TableView::registerCellClass(const QString &reuseIdentifier, CellFactory factory)
{
    m_factories.insert(reuseIdentifier, std::move(factory));
}

// The nib is loaded when a cell is needed, not at registration. A cell that carries its own
// identifier keeps it and is later queued under that one; a cell without any takes the registered
// one, as enqueue deletes cells that have none.
void TableView::registerNib(const QString &nibName, const QString &reuseIdentifier)
{
    m_factories.insert(reuseIdentifier, [nibName, reuseIdentifier]() -> TableViewCell * {
        auto *cell = Nib::loadFirst<TableViewCell>(nibName);
        if (cell && cell->reuseIdentifier().isEmpty())
            cell->setReuseIdentifier(reuseIdentifier);
        return cell;
    });
}

// Takes the cell queued last, or makes one from the factory. The result is nullptr when nothing is
// registered or when the factory gives nothing, so callers must check it.
TableViewCell *TableView::dequeueReusableCell(const QString &reuseIdentifier)
{
    auto queue = m_queues.find(reuseIdentifier);
    if (queue != m_queues.end() && !queue->empty()) {
        TableViewCell *cell = queue->back();
        queue->pop_back();
        // Only cells that have been used before are prepared; one fresh from a factory is returned
        // as it was made.
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = m_factories.constFind(reuseIdentifier);
    if (factory == m_factories.constEnd())
        return nullptr;
    TableViewCell *cell = (*factory)();
    if (cell && cell->reuseIdentifier().isEmpty())
        cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

// Unlike the overload without a row, this one gives a cell even for an unknown identifier. The
// plain cell bears that identifier, so once it scrolls away it is queued and the next call finds
// it without a warning. The index path serves only the log text.
TableViewCell *TableView::dequeueReusableCell(const QString &reuseIdentifier, const IndexPath &indexPath)
{
    if (TableViewCell *cell = dequeueReusableCell(reuseIdentifier))
        return cell;
    ZLOG_WARNING(QStringLiteral("No cell is registered for \"%1\" (row %2 of section %3); using a plain cell")
                     .arg(reuseIdentifier)
                     .arg(indexPath.row)
                     .arg(indexPath.section));
    return new TableViewCell(TableViewCell::Style::Default, reuseIdentifier);
}

void TableView::registerNibForHeaderFooterViewReuseIdentifier(const QString &nibName, const QString &reuseIdentifier)
{
    m_headerFooterFactories.insert(reuseIdentifier, [nibName, reuseIdentifier]() -> TableViewHeaderFooterView * {
        auto *view = Nib::loadFirst<TableViewHeaderFooterView>(nibName);
        if (view && view->reuseIdentifier().isEmpty())
            view->setReuseIdentifier(reuseIdentifier);
        return view;
    });
}

// Works as for cells, except that the queue holds guarded pointers: a queued view may have been
// destroyed meanwhile, so dead entries are popped until a live one turns up or the queue is empty.
TableViewHeaderFooterView *TableView::dequeueReusableHeaderFooterView(const QString &reuseIdentifier)
{
    auto queue = m_headerFooterQueues.find(reuseIdentifier);
    while (queue != m_headerFooterQueues.end() && !queue->empty()) {
        const QPointer<TableViewHeaderFooterView> view = queue->back();
        queue->pop_back();
        if (!view)
            continue;
        view->prepareForReuse();
        return view;
    }
    const auto factory = m_headerFooterFactories.constFind(reuseIdentifier);
    if (factory == m_headerFooterFactories.constEnd())
        return nullptr;
    TableViewHeaderFooterView *view = (*factory)();
    if (view && view->reuseIdentifier().isEmpty())
        view->setReuseIdentifier(reuseIdentifier);
    return view;
}

// Takes a section view out of use. Only a TableViewHeaderFooterView whose identifier has a
// registered factory is kept; a plain label or a delegate's own widget is deleted at once, so a
// delegate must not hold on to such a widget and return it again.
void TableView::retireSectionView(QWidget *view)
{
    auto *reusable = dynamic_cast<TableViewHeaderFooterView *>(view);
    if (!reusable || !m_headerFooterFactories.contains(reusable->reuseIdentifier())) {
        delete view;
        return;
    }
    // It stays in the content view, hidden, until a section asks for it again.
    reusable->hide();
    m_headerFooterQueues[reusable->reuseIdentifier()].push_back(reusable);
}

void TableView::setTableHeaderView(QWidget *view)
{
    replaceTableEndView(m_headerView, view);
}

void TableView::setTableFooterView(QWidget *view)
{
    replaceTableEndView(m_footerView, view);
}

// The table owns its end views: the one replaced is deleted. Passing the view already in place
// deletes nothing and just places everything again, which picks up a changed height. Before the
// first load there is nothing to place, and the load itself makes room for the view.
void TableView::replaceTableEndView(QWidget *&slot, QWidget *view)
{
    if (slot && slot != view)
        delete slot;
    slot = view;
    if (view) {
        view->setParent(contentView());
        view->show();
    }
    if (m_loaded) {
        placeSections();
        layoutRows();
    }
}

int TableView::rowsTop() const
{
    return m_headerView ? m_headerView->height() : 0;
}

// Fills in one section's row count and heights. A header or footer height comes from the delegate,
// then from the table's own setting, then from the style; a negative value means no answer, while
// 0 is an answer. With no answer anywhere, an untitled section of a plain table gets 0 and so no
// header view.
void TableView::buildSection(int index, Section &section)
{
    const auto dataSource = m_dataSource.lock();
    const auto delegate = m_tableDelegate.lock();
    section.rows = dataSource ? std::max(0, dataSource->numberOfRowsInSection(this, index)) : 0;
    double header = delegate ? delegate->heightForHeaderInSection(this, index) : -1;
    if (header < 0)
        header = m_sectionHeaderHeight;
    if (header < 0) {
        const bool titled = dataSource && !dataSource->titleForHeaderInSection(this, index).isEmpty();
        header = m_style == Style::Grouped ? tableview::GroupedHeaderHeight : (titled ? tableview::PlainTitleHeaderHeight : 0);
    }
    double footer = delegate ? delegate->heightForFooterInSection(this, index) : -1;
    if (footer < 0)
        footer = m_sectionFooterHeight;
    if (footer < 0) {
        const bool titled = dataSource && !dataSource->titleForFooterInSection(this, index).isEmpty();
        footer = m_style == Style::Grouped ? tableview::GroupedFooterHeight : (titled ? tableview::PlainTitleHeaderHeight : 0);
    }
    section.header = header;
    section.footer = footer;
    section.measured.clear();
    section.rowTops.clear();
    // Fixed heights cost nothing per row; per-row and estimated heights keep a running sum.
    const bool perRow = delegate && section.rows > 0 && delegate->heightForRowAtIndexPath(this, IndexPath{index, 0}) >= 0;
    // Row 0 speaks for the whole section: if the delegate gives it no height and m_rowHeight is
    // set, every row takes m_rowHeight. rowTops then stays empty, so readers must test
    // uniformHeight before they touch it.
    if (!perRow && m_rowHeight >= 0) {
        section.uniformHeight = m_rowHeight;
        return;
    }
    section.uniformHeight = -1;
    // One entry more than there are rows, the last being the total height, so a row's height is
    // the next top minus its own. Rows of 44, 60 and 44 give 0, 44, 104, 148, and row 1 is 104 -
    // 44 = 60 high.
    section.rowTops.resize(size_t(section.rows) + 1);
    // A row whose delegate height is AutomaticDimension (or that has none) sizes itself once
    // shown; a row of fixed height keeps it and is never measured, whatever its neighbours are.
    int top = 0;
    for (int row = 0; row < section.rows; ++row) {
        section.rowTops[size_t(row)] = top;
        int height = delegate ? delegate->heightForRowAtIndexPath(this, IndexPath{index, row}) : -1;
        if (height >= 0) {
            // measured stays empty until the first automatic row, and an empty one tells measure
            // that the section has nothing to size.
            if (!section.measured.empty())
                section.measured[size_t(row)] = tableview::FixedRowHeight;
        } else {
            if (section.measured.empty()) {
                // The rows before this one all had fixed heights.
                section.measured.assign(size_t(section.rows), 0);
                std::fill_n(section.measured.begin(), row, tableview::FixedRowHeight);
            }
            if (delegate)
                height = delegate->estimatedHeightForRowAtIndexPath(this, IndexPath{index, row});
        }
        // An automatic row needs some height before its cell exists; this guess stands until
        // measure replaces it.
        if (height < 0)
            height = m_estimatedRowHeight > 0 ? m_estimatedRowHeight : 44;
        top += height;
    }
    section.rowTops[size_t(section.rows)] = top;
}

int TableView::onScreen(double points) const
{
    const double scale = std::max(1.0, devicePixelRatioF());
    return int(std::lround(std::round(points * scale) / scale));
}

void TableView::placeSections()
{
    double top = rowsTop();
    for (Section &section : m_sections) {
        section.top = top;
        top += section.height();
    }
    if (m_footerView) {
        m_footerView->setGeometry(0, onScreen(top), width(), m_footerView->height());
        top += m_footerView->height();
    }
    if (m_headerView)
        m_headerView->setGeometry(0, 0, width(), m_headerView->height());
    m_contentHeight = onScreen(top);
    setContentSize(QSize(width(), m_contentHeight));
}

// Throws away all stored heights, measured ones included, and asks for them anew. Without a data
// source the table still counts as loaded, with no sections, so later layouts run and find nothing
// to show.
void TableView::rebuild()
{
    const auto dataSource = m_dataSource.lock();
    const int count = dataSource ? std::max(0, dataSource->numberOfSectionsInTableView(this)) : 0;
    m_sections.assign(size_t(count), Section());
    for (int i = 0; i < count; ++i)
        buildSection(i, m_sections[size_t(i)]);
    m_loaded = true;
}

// The rows belong to the data source: once it has gone there are none, whatever asks next (a
// scroll, a reload, an update), and it is not asked.
void TableView::dropRowsIfDataSourceGone()
{
    // The test for remaining sections or cells makes this a one-time step: forgetRows leaves both
    // empty when there is no data source, so later calls do nothing.
    if (m_dataSource.hasGone() && (!m_sections.empty() || !m_visible.empty()))
        forgetRows();
}

// The open row is closed and the cells and section views are handed back before rebuild, because
// these steps still need the old geometry and the delegate is told the old index paths. It places
// sections but lays out no rows; that is left to the caller.
void TableView::forgetRows()
{
    closeSwipedRow();
    for (auto &[indexPath, cell] : m_visible)
        enqueue(cell, indexPath);
    m_visible.clear();
    for (auto &[section, view] : m_headers)
        retireSectionView(view);
    m_headers.clear();
    for (auto &[section, view] : m_footers)
        retireSectionView(view);
    m_footers.clear();
    rebuild();
    // Selected rows that no longer exist are forgotten.
    std::erase_if(m_selected, [this](const IndexPath &p) {
        // Selection is kept by position: if a reload leaves 3 rows, a selected row 5 is dropped,
        // while row 2 stays selected whatever it now shows. The section test must come first, as
        // it guards the index into m_sections.
        return p.section >= numberOfSections() || p.row >= m_sections[size_t(p.section)].rows;
    });
    placeSections();
}

// Puts a cell out of use; the caller must also take it out of m_visible. The cell remains a hidden
// child of the content view. One without an identifier could never be asked for again, so it is
// deleted, but only from the event loop, since one of its own events may have led here.
void TableView::enqueue(TableViewCell *cell, const IndexPath &indexPath)
{
    cell->hide();
    if (auto delegate = m_tableDelegate.lock())
        delegate->didEndDisplayingCell(this, cell, indexPath);
    if (cell->reuseIdentifier().isEmpty()) {
        cell->deleteLater();
        return;
    }
    m_queues[cell->reuseIdentifier()].push_back(cell);
}

// The old cells reach the queues before new ones are asked for, so a reload mostly refills the
// same widgets.
void TableView::reloadData()
{
    forgetRows();
    layoutRows();
}

// Answers from the stored counts, not from the data source, so it reflects the last load. A
// section out of range gives 0.
int TableView::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[size_t(section)].rows : 0;
}

// The rectangle is in content coordinates and includes the point kept for the separator; it is
// null for a row that doesn't exist. With a uniform height of 44 and rows starting at 20, row 3
// lies at 20 + 132 = 152.
QRect TableView::rectForRowAtIndexPath(const IndexPath &p) const
{
    if (p.section < 0 || p.section >= numberOfSections())
        return {};
    const Section &s = m_sections[size_t(p.section)];
    if (p.row < 0 || p.row >= s.rows)
        return {};
    const int top = s.uniformHeight >= 0 ? p.row * s.uniformHeight : s.rowTops[size_t(p.row)];
    const int height = s.uniformHeight >= 0 ? s.uniformHeight : s.rowTops[size_t(p.row) + 1] - top;
    return QRect(0, onScreen(s.rowsStart()) + top, width(), height);
}

// Where the header belongs in the content, not where a plain table may be holding it while
// scrolling. The height is the difference of two rounded edges: at scale 1, a top of 10.4 and a
// height of 20.4 give 10 to 31, so 21 points.
QRect TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section &s = m_sections[size_t(section)];
    const int y = onScreen(s.top);
    return QRect(0, y, width(), onScreen(s.top + s.header) - y);
}

// Takes a point in content coordinates. The binary search finds the first section that starts
// below the point, and the one before it holds the point. Headers, footers and empty sections give
// nullopt.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPoint &point) const
{
    if (m_sections.empty())
        return std::nullopt;
    auto section = std::upper_bound(m_sections.begin(), m_sections.end(), point.y(),
                                    [this](int y, const Section &s) { return y < onScreen(s.top); });
    if (section == m_sections.begin())
        return std::nullopt;
    --section;
    const int y = point.y() - onScreen(section->rowsStart());
    if (y < 0 || y >= section->rowsHeight() || section->rows == 0)
        return std::nullopt;
    int row;
    // Testing for more than 0 keeps a zero height out of the division. Otherwise the row is the
    // last one whose top is not below y: with tops 0, 44, 104, 148, a y of 50 finds 104 at index
    // 2, so row 1.
    if (section->uniformHeight > 0)
        row = y / section->uniformHeight;
    else
        row = int(std::upper_bound(section->rowTops.begin(), section->rowTops.end(), y) - section->rowTops.begin()) - 1;
    if (row < 0 || row >= section->rows)
        return std::nullopt;
    return IndexPath{int(section - m_sections.begin()), row};
}

TableViewCell *TableView::makeCell(const IndexPath &indexPath)
{
    const auto dataSource = m_dataSource.lock();
    TableViewCell *cell = dataSource ? dataSource->cellForRowAtIndexPath(this, indexPath) : nullptr;
    if (!cell) {
        ZLOG_WARNING(QStringLiteral("The data source gave no cell for row %1 of section %2")
                         .arg(indexPath.row)
                         .arg(indexPath.section));
        cell = new TableViewCell(TableViewCell::Style::Default, QString());
    }
    // Recycled cells are already children of the content view, and setting a parent again would
    // hide them and cost time.
    if (cell->parentWidget() != contentView())
        cell->setParent(contentView());
    const bool selected = std::find(m_selected.begin(), m_selected.end(), indexPath) != m_selected.end();
    // A recycled cell still bears the state of its last row, so both are set every time, without
    // animation as the cell is not yet on show.
    cell->setSelected(selected, false);
    cell->setEditing(m_editing, false);
    return cell;
}

// Sizes an automatic row from its filled cell and reports whether later rows moved. On true, the
// caller must run placeSections, as only the tops within this section are corrected here.
bool TableView::measure(const IndexPath &p, TableViewCell *cell)
{
    Section &s = m_sections[size_t(p.section)];
    if (s.uniformHeight >= 0 || s.measured.empty() || s.measured[size_t(p.row)] != tableview::UnmeasuredRow)
        return false;
    // Marked before the height is asked for, so a row is sized once and then left alone until
    // resizeEvent clears the mark.
    s.measured[size_t(p.row)] = tableview::MeasuredRow;
    const int wanted = std::max(1, cell->heightForWidth(width()));
    const int current = s.rowTops[size_t(p.row) + 1] - s.rowTops[size_t(p.row)];
    if (wanted == current)
        return false;
    const int delta = wanted - current;
    // With tops 0, 44, 88, 132 and row 1 wanting 60, delta is 16 and the tops become 0, 44, 104,
    // 148. The last entry moves too, keeping the section's total right.
    for (size_t i = size_t(p.row) + 1; i < s.rowTops.size(); ++i)
        s.rowTops[i] += delta;
    return true;
}

// Matches the live cells to the scroll offset: finds the wanted rows, recycles the rest, makes
// what is lacking, then sets the final frames. m_laying turns away nested calls, such as one from
// contentOffsetChanged when a new content size moves the offset.
void TableView::layoutRows(bool animatedMoves)
{
    if (!m_loaded || m_laying)
        return;
    dropRowsIfDataSourceGone();
    m_laying = true;
    const auto delegate = m_tableDelegate.lock();
    // Measuring rows of automatic height moves those below; a few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        // The band reaches PreloadMargin beyond the view on both sides, so cells are ready before
        // they scroll in.
        const int top = contentOffset().y() - PreloadMargin;
        const int bottom = contentOffset().y() + height() + PreloadMargin;
        std::vector<IndexPath> wanted;
        auto first = indexPathForRowAtPoint(QPoint(0, std::max(0, top)));
        int section = first ? first->section : 0;
        int row = first ? first->row : 0;
        if (!first) {
            // Above the rows or in a header or footer: start from the first section at or below.
            section = 0;
            while (section < numberOfSections() && m_sections[size_t(section)].top + m_sections[size_t(section)].height() <= top)
                ++section;
            row = 0;
        }
        // Rows are gathered in ascending order, which the binary search over wanted below depends
        // on.
        for (; section < numberOfSections(); ++section, row = 0) {
            const Section &s = m_sections[size_t(section)];
            if (s.top > bottom)
                break;
            for (; row < s.rows; ++row) {
                const QRect rect = rectForRowAtIndexPath({section, row});
                if (rect.top() > bottom)
                    break;
                if (rect.bottom() >= top)
                    wanted.push_back({section, row});
            }
        }
        // Cells that left the band are queued before any are made, so the rows coming in during
        // this same pass can use them.
        for (auto it = m_visible.begin(); it != m_visible.end();) {
            if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
                enqueue(it->second, it->first);
                it = m_visible.erase(it);
            } else {
                ++it;
            }
        }
        bool moved = false;
        for (const IndexPath &p : wanted) {
            auto found = m_visible.find(p);
            TableViewCell *cell;
            bool fresh = false;
            if (found == m_visible.end()) {
                cell = makeCell(p);
                m_visible.emplace(p, cell);
                fresh = true;
            } else {
                cell = found->second;
            }
            // The cell must already hold its content here, and its geometry is set only
            // afterwards, so the new height counts at once.
            moved |= measure(p, cell);
            if (fresh) {
                cell->setGeometry(rectForRowAtIndexPath(p));
                if (delegate)
                    delegate->willDisplayCell(this, cell, p);
                cell->show();
            }
        }
        // New heights shift the sections below and may bring other rows into the band, so the
        // search starts over. Rows shorter than their estimate, for instance, leave room for more.
        // After the last pass the sections are still placed correctly, even if a row at the edge
        // has to wait for the next layout.
        if (moved) {
            placeSections();
            continue;
        }
        break;
    }
    for (auto &[p, cell] : m_visible) {
        // Each cell ends one point above its row's bottom unless separators are off; paintEvent
        // draws the line in that gap.
        const QRect rect = rectForRowAtIndexPath(p).adjusted(0, 0, 0, m_separatorNone ? 0 : -1);
        if (animatedMoves && view::frame(cell) != rect)
            animate(tableview::RowAnimationTime, [cell, rect] { view::setFrame(cell, rect); });
        else if (view::frame(cell) != rect)
            view::setFrame(cell, rect);
    }
    // Section views come after the rows, because they are raised above the cells just placed.
    layoutHeaders();
    m_laying = false;
    // The separators are painted by the table itself, so moving cells alone would leave the old
    // lines behind.
    update();
}

void TableView::layoutHeaders()
{
    const int top = contentOffset().y();
    const int bottom = top + height();
    const auto dataSource = m_dataSource.lock();
    const auto delegate = m_tableDelegate.lock();
    auto place = [&](std::map<int, QWidget *> &views, bool header) {
        // Where each section's view goes; the views of the others leave first, so a reusable
        // one can serve a section that comes in.
        std::map<int, std::pair<double, double>> shown;
        for (int i = 0; i < numberOfSections(); ++i) {
            const Section &s = m_sections[size_t(i)];
            const double size = header ? s.header : s.footer;
            if (size <= 0 || s.top > bottom)
                continue;
            if (s.top + s.height() < top)
                continue;
            double y = header ? s.top : s.rowsStart() + s.rowsHeight();
            // Plain tables keep a section's header at the top while its rows pass under it.
            if (header && m_style == Style::Plain && y < top)
                y = std::min(double(top), s.top + s.height() - size);
            // A fraction of a point that draws as nothing has no view; it still counts in the
            // positions of the sections after it.
            if (y + size < top || y > bottom || onScreen(y + size) == onScreen(y))
                continue;
            shown.emplace(i, std::make_pair(y, size));
        }
        for (auto it = views.begin(); it != views.end();) {
            if (!shown.count(it->first)) {
                retireSectionView(it->second);
                it = views.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto &[i, where] : shown) {
            const auto [y, size] = where;
            QWidget *&view = views[i];
            // A view already in place is only moved, not asked for again, so a changed title shows
            // only after a reload or once the section has left and come back.
            if (!view) {
                if (delegate)
                    view = header ? delegate->viewForHeaderInSection(this, i) : delegate->viewForFooterInSection(this, i);
                if (!view) {
                    const QString title = dataSource ? (header ? dataSource->titleForHeaderInSection(this, i)
                                                               : dataSource->titleForFooterInSection(this, i))
                                                     : QString();
                    auto *label = tableview::plainLabel(nullptr, header ? QStringLiteral("kit.table.header") : QStringLiteral("kit.table.footer"));
                    label->setText(m_style == Style::Grouped && header ? title.toUpper() : title);
                    label->setContentsMargins(tableview::CellMargin, 0, tableview::CellMargin, m_style == Style::Grouped ? 6 : 0);
                    label->setAlignment(m_style == Style::Grouped ? Qt::AlignLeft | Qt::AlignBottom : Qt::AlignLeft | Qt::AlignVCenter);
                    if (m_style == Style::Plain && header)
                        view::setBackgroundColor(label, QColor(247, 247, 247));
                    view = label;
                }
                view->setParent(contentView());
                view->show();
            }
            const int drawnTop = onScreen(y);
            view->setGeometry(0, drawnTop, width(), onScreen(y + size) - drawnTop);
            // Raised on every layout, since cells added since the last one would otherwise lie
            // over a held header.
            view->raise();
        }
    };
    place(m_headers, true);
    // Placed second, so a footer lies above its own section's header where the two meet at the
    // section's end.
    place(m_footers, false);
}

QWidget *TableView::headerViewForSection(int section) const
{
    const auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second;
}

void TableView::contentOffsetChanged()
{
    if (m_loaded)
        layoutRows();
}

// The marks are cleared and the sections placed before the base class reacts, so any layout it
// starts already works with the new width. The old heights serve as estimates until the rows shown
// are sized again. A table that has never loaded does so here, once it is visible and has a data
// source.
void TableView::resizeEvent(QResizeEvent *event)
{
    if (m_loaded) {
        // Automatic heights depend on the width.
        for (Section &s : m_sections)
            std::replace(s.measured.begin(), s.measured.end(), tableview::MeasuredRow, tableview::UnmeasuredRow);
        placeSections();
    }
    ScrollView::resizeEvent(event);
    if (!m_loaded && m_dataSource && isVisible())
        reloadData();
}

void TableView::paintEvent(QPaintEvent *)
{
    if (m_separatorNone)
        return;
    // Separators show through the one point left under each cell.
    QPainter painter(this);
    for (const auto &[p, cell] : m_visible) {
        // Cell geometry is relative to the content view but the painter draws on the table, hence
        // the shift. With a width of 320 and insets of 16 and 0, the line starts at 16 and is 304
        // long.
        const QRect rect = cell->geometry().translated(contentView()->pos());
        const QMargins inset = cell->separatorInset();
        painter.fillRect(QRect(inset.left(), rect.bottom() + 1, std::max(0, width() - inset.left() - inset.right()), 1), m_separatorColor);
    }
}

// Gives only cells that are really in view. A row in the preload margin has a cell but yields
// nullptr, whereas indexPathForCell does find such cells.
TableViewCell *TableView::cellForRowAtIndexPath(const IndexPath &indexPath) const
{
    const auto it = m_visible.find(indexPath);
    if (it == m_visible.end())
        return nullptr;
    const QRect rect = rectForRowAtIndexPath(indexPath);
    const bool onScreen = rect.bottom() >= contentOffset().y() && rect.top() < contentOffset().y() + height();
    return onScreen ? it->second : nullptr;
}

std::vector<TableViewCell *> TableView::visibleCells() const
{
    std::vector<TableViewCell *> cells;
    for (const IndexPath &p : indexPathsForVisibleRows())
        cells.push_back(m_visible.at(p));
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> rows;
    for (const auto &[p, cell] : m_visible)
        if (cellForRowAtIndexPath(p))
            rows.push_back(p);
    return rows;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell) const
{
    for (const auto &[p, c] : m_visible)
        if (c == cell)
            return p;
    return std::nullopt;
}

int TableView::liveCellCount() const
{
    int count = int(m_visible.size());
    for (const auto &queue : m_queues)
        count += int(queue.size());
    return count;
}

// Climbs from the view to the nearest cell around it. That first cell decides: if it is queued or
// belongs to another table, the answer is nullptr. The climb stops at a window, whose parent
// widget may lie in an unrelated place.
TableViewCell *TableView::cellContainingView(QWidget *view) const
{
    for (QWidget *w = view; w && w != this; w = w->parentWidget()) {
        if (auto *cell = dynamic_cast<TableViewCell *>(w))
            return std::any_of(m_visible.begin(), m_visible.end(), [cell](const auto &entry) { return entry.second == cell; })
                       ? cell
                       : nullptr;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void TableView::scrollToRow(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    // Row positions exist only after a load, so an early call forces one.
    if (!m_loaded)
        reloadData();
    const QRect rect = rectForRowAtIndexPath(indexPath);
    if (rect.isNull())
        return;
    int y = contentOffset().y();
    const int visibleHeight = height() - contentInset().top() - contentInset().bottom();
    switch (position) {
    case ScrollPosition::Top:
        y = rect.top() - contentInset().top();
        break;
    case ScrollPosition::Middle:
        y = rect.center().y() - contentInset().top() - visibleHeight / 2;
        break;
    case ScrollPosition::Bottom:
        // For a row from 880 to 923 in a view 480 high without insets, the offset is 924 - 480 =
        // 444, which sets the row's last point on the view's lower edge.
        y = rect.bottom() + 1 - height() + contentInset().bottom();
        break;
    case ScrollPosition::None:
        scrollRectToVisible(rect, animated);
        return;
    }
    // Rows near either end of the content can't reach the asked place; the offset stops at the
    // scroll limits.
    y = std::clamp(y, minimumOffset().y(), maximumOffset().y());
    setContentOffset(QPoint(contentOffset().x(), y), animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    if (m_selected.empty())
        return std::nullopt;
    // m_selected is in order of selection, so the topmost row has to be searched for.
    return *std::min_element(m_selected.begin(), m_selected.end());
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const
{
    std::vector<IndexPath> rows = m_selected;
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Only live cells need telling; the others get their look in makeCell when they come in.
void TableView::applySelectionLook(const IndexPath &indexPath, bool selected, bool animated)
{
    const auto it = m_visible.find(indexPath);
    if (it != m_visible.end())
        it->second->setSelected(selected, animated);
}

// Selects without telling the delegate; tapped makes those calls itself. No index path clears
// everything, even with multiple selection on, and a row already selected is not added twice.
void TableView::selectRow(const std::optional<IndexPath> &indexPath, bool animated, ScrollPosition position)
{
    if (!m_allowsMultipleSelection || !indexPath) {
        for (const IndexPath &p : m_selected)
            applySelectionLook(p, false, animated);
        m_selected.clear();
    }
    if (!indexPath)
        return;
    if (std::find(m_selected.begin(), m_selected.end(), *indexPath) == m_selected.end())
        m_selected.push_back(*indexPath);
    applySelectionLook(*indexPath, true, animated);
    if (position != ScrollPosition::None)
        scrollToRow(*indexPath, position, animated);
}

void TableView::deselectRow(const IndexPath &indexPath, bool animated)
{
    std::erase(m_selected, indexPath);
    applySelectionLook(indexPath, false, animated);
}

void TableView::setEditing(bool editing, bool animated)
{
    // A row swiped open counts as editing: leaving editing closes it.
    closeSwipedRow();
    if (m_editing == editing)
        return;
    m_editing = editing;
    // Cells made later take the editing state from makeCell.
    for (auto &[p, cell] : m_visible)
        cell->setEditing(editing, animated);
}

void TableView::tapped(GestureRecognizer &recognizer)
{
    const QPoint local = recognizer.locationInView(this).toPoint();
    if (m_swiped) {
        // A tap anywhere but on an action closes the open row; an action runs by its button.
        QWidget *hit = view::touchTarget(this, local);
        if (m_actionsPanel && hit && m_actionsPanel->isAncestorOf(hit))
            return;
        closeSwipedRow();
        return;
    }
    if (!m_allowsSelection || (m_editing && !m_allowsSelectionDuringEditing))
        return;
    const auto delegate = m_tableDelegate.lock();
    // Buttons and fields inside a row take their own taps.
    if (QWidget *hit = view::touchTarget(this, local))
        if (qobject_cast<QAbstractButton *>(hit) || qobject_cast<QLineEdit *>(hit))
            return;
    // The tap is in the table's coordinates and rows are in the content's: with an offset of 200,
    // a tap at 30 means 230.
    const auto indexPath = indexPathForRowAtPoint(local + contentOffset());
    if (!indexPath)
        return;
    if (m_allowsMultipleSelection && std::find(m_selected.begin(), m_selected.end(), *indexPath) != m_selected.end()) {
        deselectRow(*indexPath, false);
        if (delegate)
            delegate->didDeselectRowAtIndexPath(this, *indexPath);
        return;
    }
    // The delegate may refuse with nullopt or name another row; that row is checked, as it need
    // not exist in this table.
    std::optional<IndexPath> target = delegate ? delegate->willSelectRowAtIndexPath(this, *indexPath) : indexPath;
    if (!target || !rectForRowAtIndexPath(*target).isValid())
        return;
    if (!m_allowsMultipleSelection) {
        // A copy, because deselectRow erases from m_selected during the loop. The target itself is
        // passed over, so tapping a selected row again reports a selection but no deselection.
        const auto previous = m_selected;
        for (const IndexPath &p : previous) {
            if (p == *target)
                continue;
            deselectRow(p, false);
            if (delegate)
                delegate->didDeselectRowAtIndexPath(this, p);
        }
    }
    selectRow(*target, false, ScrollPosition::None);
    if (delegate)
        delegate->didSelectRowAtIndexPath(this, *target);
}

// While a row is open, a swipe anywhere just closes it; opening another takes a second swipe.
void TableView::swiped(GestureRecognizer &recognizer)
{
    const QPoint local = recognizer.locationInView(this).toPoint();
    const auto start = indexPathForRowAtPoint(local + contentOffset());
    if (m_swiped) {
        closeSwipedRow();
        return;
    }
    if (!start || m_editing)
        return;
    openSwipe(*start);
}

void TableView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_swiped) {
        closeSwipedRow();
        event->accept();
        return;
    }
    // A mouse event means the row under the pointer; one from the keyboard has no useful position,
    // so it takes the topmost selected row.
    const std::optional<IndexPath> row = event->reason() == QContextMenuEvent::Mouse
                                             ? indexPathForRowAtPoint(event->pos() + contentOffset())
                                             : indexPathForSelectedRow();
    if (!row || m_editing) {
        event->ignore();
        return;
    }
    openSwipe(*row);
    // Accepted only if a row did open; otherwise the event goes on to the parent widget.
    event->setAccepted(m_swiped.has_value());
}

// Slides a row aside to show its action buttons. No other row may be open at this point, as
// m_actionsPanel and m_swiped hold just one; both callers see to that. Nothing opens if the data
// source won't have the row edited or if its cell is out of view.
void TableView::openSwipe(const IndexPath &indexPath)
{
    std::vector<TableViewRowAction> actions;
    if (auto delegate = m_tableDelegate.lock())
        actions = delegate->editActionsForRowAtIndexPath(this, indexPath);
    const auto dataSource = m_dataSource.lock();
    const bool editable = dataSource && dataSource->canEditRowAtIndexPath(this, indexPath);
    if (!editable)
        return;
    if (actions.empty()) {
        TableViewRowAction remove;
        remove.style = TableViewRowAction::Style::Destructive;
        remove.title = QStringLiteral("Delete");
        // The data source is looked up when the button is pressed, so one that has gone by then is
        // simply not called.
        remove.handler = [this](const TableViewRowAction &, const IndexPath &p) {
            if (auto source = m_dataSource.lock())
                source->commitEditingStyle(this, TableViewCellEditingStyle::Delete, p);
        };
        actions.push_back(remove);
    }
    TableViewCell *cell = cellForRowAtIndexPath(indexPath);
    if (!cell)
        return;
    const QRect rect = rectForRowAtIndexPath(indexPath);
    auto widthOf = [](const TableViewRowAction &action) { return action.width > 0 ? action.width : tableview::ActionWidth; };
    int total = 0;
    for (const TableViewRowAction &action : actions)
        total += widthOf(action);
    m_actionsPanel = new QWidget(contentView());
    m_actionsPanel->setObjectName(QStringLiteral("kit.table.actions"));
    // QRect::right is the last point inside, hence the + 1: a row 320 wide with a total of 148
    // puts the panel at 172.
    m_actionsPanel->setGeometry(rect.right() + 1 - total, rect.top(), total, rect.height());
    int x = 0;
    // The first action stands at the right edge, as the finger meets it first.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        // Copied, because the click handler below outlives the local list of actions.
        const TableViewRowAction action = *it;
        auto *button = new QToolButton(m_actionsPanel);
        button->setObjectName(QStringLiteral("kit.table.action.") + action.title);
        button->setText(action.title);
        if (!action.image.isNull() && action.title.isEmpty()) {
            // An image-only button is drawn whole: it may be as large as the button.
            button->setIcon(QIcon(QPixmap::fromImage(action.image)));
            button->setIconSize(action.image.deviceIndependentSize().toSize().boundedTo(QSize(widthOf(action), rect.height())));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else if (!action.image.isNull()) {
            button->setIcon(QIcon(QPixmap::fromImage(action.image)));
            button->setIconSize(action.image.deviceIndependentSize().toSize().boundedTo(QSize(30, 30)));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        button->setAutoRaise(true);
        QColor color = action.backgroundColor;
        if (!color.isValid())
            color = TableViewRowAction::defaultBackgroundColor(action.style);
        const QColor titleColor = action.titleColor.isValid() ? action.titleColor : QColor(Qt::white);
        button->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: none; }")
                                  .arg(color.name(QColor::HexArgb), titleColor.name(QColor::HexArgb)));
        button->setGeometry(x, 0, widthOf(action), rect.height());
        x += widthOf(action);
        QObject::connect(button, &QToolButton::clicked, this, [this, action, indexPath] {
            // The row is closed before the handler runs, so the handler may reload the table or
            // remove the row. The button survives this call, as closeSwipedRow deletes the panel
            // only from the event loop.
            closeSwipedRow();
            if (action.handler)
                action.handler(action, indexPath);
        });
    }
    m_actionsPanel->show();
    // Both are children of the content view, so the panel can lie beneath the cell and is
    // uncovered as the cell moves left.
    m_actionsPanel->stackUnder(cell);
    m_swiped = indexPath;
    const QRect moved = rect.translated(-total, 0);
    animate(0.25, 0, AnimationOptionAllowUserInteraction, [cell, moved] { view::setFrame(cell, moved); });
}

// Does nothing when no row is open, so callers need not check. The panel is hidden at once but
// deleted later, since a click on one of its buttons may be what led here.
void TableView::closeSwipedRow()
{
    if (!m_swiped)
        return;
    const IndexPath p = *m_swiped;
    m_swiped.reset();
    if (m_actionsPanel) {
        m_actionsPanel->hide();
        m_actionsPanel->deleteLater();
        m_actionsPanel = nullptr;
    }
    // The row may have scrolled off and lost its cell, leaving only the panel to remove. Otherwise
    // the cell returns, without animation, to the frame layoutRows gives it.
    if (auto it = m_visible.find(p); it != m_visible.end())
        view::setFrame(it->second, rectForRowAtIndexPath(p).adjusted(0, 0, 0, m_separatorNone ? 0 : -1));
}

} // namespace kit
