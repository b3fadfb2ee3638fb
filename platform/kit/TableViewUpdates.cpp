/*
 * Gathers row and section changes in one pending Update and applies them when the outermost
 * beginUpdates()/endUpdates() pair closes. Each insert, delete or reload call opens a pair of its
 * own, so it works alone or inside a caller's batch. By the time the outermost pair closes, the
 * data source must already report the new counts. apply() checks them, then maps old index paths
 * to new ones to carry measured heights, selection and visible cells over; on a mismatch it
 * reloads the table.
 */
#include "platform/kit/TableView.h"

#include "platform/foundation/Log.h"
#include "platform/kit/TableView_p.h"
#include "platform/kit/View.h"

#include <algorithm>
#include <set>

namespace kit {

// ---------------------------------------------------------------------------------------------
// Batch updates

void TableView::beginUpdates()
{
    if (m_updateDepth++ == 0)
        m_pending = std::make_unique<Update>();
}

void TableView::endUpdates()
{
    // A call without a matching beginUpdates() is ignored.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
    // Detached before it is applied, so a change made from a callback during apply() starts a
    // batch of its own.
    std::unique_ptr<Update> update = std::move(m_pending);
    apply(*update);
}


// Rows are numbered as they stand after the batch: apply() looks them up under the new section.
// They go into a set, so a duplicate counts once.
void TableView::insertRows(const std::vector<IndexPath> &indexPaths, RowAnimation animation)
{
    beginUpdates();
    for (const IndexPath &p : indexPaths)
        m_pending->insertedRows[p.section].insert(p.row);
    // One animation serves the whole batch, and the last call in it decides.
    m_pending->animation = animation;
    endUpdates();
}

// Rows are numbered as they stood before the batch. To remove two neighbours, name 1 and 2, not 1
// twice.
void TableView::deleteRows(const std::vector<IndexPath> &indexPaths, RowAnimation animation)
{
    beginUpdates();
    for (const IndexPath &p : indexPaths)
        m_pending->deletedRows[p.section].insert(p.row);
    m_pending->animation = animation;
    endUpdates();
}

void TableView::insertSections(const std::vector<int> &sections, RowAnimation animation)
{
    beginUpdates();
    m_pending->insertedSections.insert(sections.begin(), sections.end());
    m_pending->animation = animation;
    endUpdates();
}

void TableView::deleteSections(const std::vector<int> &sections, RowAnimation animation)
{
    beginUpdates();
    m_pending->deletedSections.insert(sections.begin(), sections.end());
    m_pending->animation = animation;
    endUpdates();
}

// Takes old row numbers too, and leaves the expected row count as it is.
void TableView::reloadRows(const std::vector<IndexPath> &indexPaths, RowAnimation animation)
{
    beginUpdates();
    m_pending->reloadedRows.insert(indexPaths.begin(), indexPaths.end());
    m_pending->animation = animation;
    endUpdates();
}

// Takes old section numbers. The row count of a reloaded section may change freely, as apply()
// does not check it.
void TableView::reloadSections(const std::vector<int> &sections, RowAnimation animation)
{
    beginUpdates();
    m_pending->reloadedSections.insert(sections.begin(), sections.end());
    m_pending->animation = animation;
    endUpdates();
}

void TableView::finishLeaving()
{
    // Rows still fading out from an earlier update would lie under this one's rows, each drawn
    // through its own fade: in a search, one generation per keystroke. They go at once instead.
    std::vector<Leaving> leaving = std::move(m_leaving);
    m_leaving.clear();
    for (const Leaving &l : leaving) {
        if (!l.cell)
            continue;
        // Full opacity comes back before the cell is queued, or the next row to use it would start
        // out faded.
        performWithoutAnimation([&] { view::setAlpha(l.cell, 1); });
        enqueue(l.cell, l.indexPath);
    }
}

void TableView::apply(Update &update)
{
    // Without loaded rows or a living data source there is nothing to compare the changes with.
    if (!m_loaded || m_dataSource.hasGone()) {
        reloadData();
        return;
    }
    closeSwipedRow();
    finishLeaving();
    const std::vector<Section> old = m_sections;
    const auto dataSource = m_dataSource.lock();
    const int newCount = dataSource ? std::max(0, dataSource->numberOfSectionsInTableView(this)) : 0;
    // What the data source now says must agree with the changes announced; when it does not,
    // the table reloads rather than show rows that are not there.
    bool consistent = newCount == int(old.size()) - int(update.deletedSections.size()) + int(update.insertedSections.size());
    // New number of each old section, empty for a deleted one.
    std::vector<std::optional<int>> sectionMap(old.size());
    for (size_t s = 0; s < old.size(); ++s)
        sectionMap[s] = detail::mapIndexThroughUpdate(int(s), update.deletedSections, update.insertedSections);
    if (consistent) {
        for (size_t s = 0; s < old.size() && consistent; ++s) {
            if (!sectionMap[s] || update.reloadedSections.count(int(s)))
                continue;
            const int newSection = *sectionMap[s];
            const int rows = dataSource->numberOfRowsInSection(this, newSection);
            const auto deleted = update.deletedRows.find(int(s));
            const auto inserted = update.insertedRows.find(newSection);
            // With 5 old rows, 2 deleted and 1 inserted, the data source must now report 4.
            const int expected = old[s].rows - (deleted == update.deletedRows.end() ? 0 : int(deleted->second.size()))
                                 + (inserted == update.insertedRows.end() ? 0 : int(inserted->second.size()));
            consistent = rows == expected;
        }
    }
    if (!consistent) {
        ZLOG_WARNING(QStringLiteral("The rows announced do not match the data source's counts; reloading the table"));
        reloadData();
        return;
    }
    // Gives an old row's new place, or nothing when it was deleted or is to be reloaded. A
    // reloaded row is thus treated as gone below: it loses its cell, its measured height and its
    // selection. With row 1 deleted and a row inserted at 0, old row 2 maps to 2.
    auto mapPath = [&](const IndexPath &p) -> std::optional<IndexPath> {
        if (size_t(p.section) >= sectionMap.size() || !sectionMap[size_t(p.section)])
            return std::nullopt;
        if (update.reloadedSections.count(p.section) || update.reloadedRows.count(p))
            return std::nullopt;
        const int newSection = *sectionMap[size_t(p.section)];
        static const std::set<int> none;
        const auto deleted = update.deletedRows.find(p.section);
        const auto inserted = update.insertedRows.find(newSection);
        const auto row = detail::mapIndexThroughUpdate(p.row, deleted == update.deletedRows.end() ? none : deleted->second,
                                  inserted == update.insertedRows.end() ? none : inserted->second);
        if (!row)
            return std::nullopt;
        return IndexPath{newSection, *row};
    };
    // Rebuild the geometry; rows measured before keep their heights.
    std::vector<Section> sections(static_cast<size_t>(newCount));
    for (int s = 0; s < newCount; ++s)
        buildSection(s, sections[size_t(s)]);
    for (size_t s = 0; s < old.size(); ++s) {
        if (!sectionMap[s] || old[s].measured.empty())
            continue;
        Section &target = sections[size_t(*sectionMap[s])];
        // The new section keeps no measurements, so there is no entry to carry a height into.
        if (target.measured.empty())
            continue;
        for (int r = 0; r < old[s].rows; ++r) {
            if (old[s].measured[size_t(r)] != tableview::MeasuredRow)
                continue;
            const auto mapped = mapPath({int(s), r});
            // A row that has a fixed height now keeps it.
            if (!mapped || target.measured[size_t(mapped->row)] == tableview::FixedRowHeight)
                continue;
            const int height = old[s].rowTops[size_t(r) + 1] - old[s].rowTops[size_t(r)];
            const int current = target.rowTops[size_t(mapped->row) + 1] - target.rowTops[size_t(mapped->row)];
            // The tops below the row shift by the difference. With tops 0, 44, 88, 132 and row 1
            // measured at 60, they become 0, 44, 104, 148.
            for (size_t i = size_t(mapped->row) + 1; i < target.rowTops.size(); ++i)
                target.rowTops[i] += height - current;
            target.measured[size_t(mapped->row)] = tableview::MeasuredRow;
        }
    }
    m_sections = std::move(sections);

    std::vector<IndexPath> selected;
    // Rows that have no new place drop out of the selection without a delegate call.
    for (const IndexPath &p : m_selected)
        if (auto mapped = mapPath(p))
            selected.push_back(*mapped);
    m_selected = std::move(selected);

    const bool animated = update.animation != RowAnimation::None;
    std::map<IndexPath, TableViewCell *> kept;
    for (auto &[p, cell] : m_visible) {
        if (auto mapped = mapPath(p)) {
            // A surviving row keeps its widget and is only filed under its new path.
            kept.emplace(*mapped, cell);
            continue;
        }
        if (!animated) {
            enqueue(cell, p);
            continue;
        }
        // Gone rows fade out where they stood, then go back to the queue.
        QPointer<TableViewCell> guard(cell);
        // The completion finds its entry by serial because the same index path can leave again in
        // a later update.
        const int serial = ++m_leavingSerial;
        m_leaving.push_back(Leaving{guard, p, serial});
        // Keeps the fading cell above the surviving rows that move into its place.
        cell->raise();
        animate(tableview::RowAnimationTime, [cell] { view::setAlpha(cell, 0); },
                [this, guard, serial](bool) {
                    // A cell lives in its table: with the cell gone, so may the table be.
                    if (!guard)
                        return;
                    // Gone back already when a later update began.
                    const auto found = std::find_if(m_leaving.begin(), m_leaving.end(),
                                                    [serial](const Leaving &l) { return l.serial == serial; });
                    if (found == m_leaving.end())
                        return;
                    // Copied first, since erasing the entry invalidates the iterator.
                    const IndexPath at = found->indexPath;
                    m_leaving.erase(found);
                    performWithoutAnimation([&] { view::setAlpha(guard, 1); });
                    enqueue(guard, at);
                });
    }
    m_visible = std::move(kept);
    // Headers and footers are keyed by section number, which may have shifted, so they are all
    // retired instead of mapped.
    for (auto &[section, view] : m_headers)
        retireSectionView(view);
    m_headers.clear();
    for (auto &[section, view] : m_footers)
        retireSectionView(view);
    m_footers.clear();
    // Notes the cells carried over, so that those layoutRows() adds can be told apart afterwards.
    std::set<TableViewCell *> before;
    for (auto &[p, cell] : m_visible)
        before.insert(cell);
    // Sections come first, as row positions build on their tops.
    placeSections();
    layoutRows(animated);
    if (animated) {
        for (auto &[p, cell] : m_visible) {
            // Cells not carried over fade in, including those of old rows that the change brought
            // into range.
            if (before.count(cell))
                continue;
            TableViewCell *fresh = cell;
            // Set without animation, so that the fade starts from fully transparent.
            performWithoutAnimation([fresh] { view::setAlpha(fresh, 0); });
            animate(tableview::RowAnimationTime, [fresh] { view::setAlpha(fresh, 1); });
        }
    }
}


} // namespace kit
