/*
 * Orders a column's cells by the rowID of their rows and finds single cells by it. The ordered
 * list is built anew on each call, while lookups share a hash in m_index that lasts until the
 * context or its change generation differs.
 */
#include "Model/CoreData/ZLDIColumn.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "platform/store/Context.h"

#include <algorithm>

using platform::store::Ref;

ZLDIColumn::ZLDIColumn() = default;
ZLDIColumn::~ZLDIColumn() = default;

QList<Ref<ZLDICell>> ZLDIColumn::cellsArray() const
{
    struct Keyed
    {
        qint64 rowID;
        Ref<ZLDICell> cell;
    };
    std::vector<Keyed> keyed;
    for (const Ref<ZLDICell> &cell : cells()) {
        const Ref<ZLDIRow> row = cell->row();
        // A cell without a row sorts as rowID 0.
        keyed.push_back({row ? row->rowID() : 0, cell});
    }
    // Cells of equal rowID keep the order in which cells() gave them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) { return a.rowID < b.rowID; });
    QList<Ref<ZLDICell>> result;
    result.reserve(qsizetype(keyed.size()));
    for (Keyed &k : keyed)
        result.append(std::move(k.cell));
    return result;
}

Ref<ZLDICell> ZLDIColumn::DIcellForDIrowID(int rowID) const
{
    const platform::store::Context *context = managedObjectContext();
    const quint64 generation = context ? context->changeGeneration() : 0;
    // Without a context an empty index is stored, so lookups find nothing.
    if (!m_index || m_index->context != context || m_index->generation != generation) {
        auto index = std::make_unique<Index>();
        index->context = context;
        index->generation = generation;
        if (context) {
            for (const Ref<ZLDICell> &cell : cells()) {
                const Ref<ZLDIRow> row = cell->row();
                if (!row)
                    continue;
                // A second cell with the same rowID nulls the entry instead of removing it;
                // otherwise a third would be inserted as if it were the only one.
                auto it = index->byRowID.find(row->rowID());
                if (it == index->byRowID.end())
                    index->byRowID.insert(row->rowID(), cell);
                else
                    it.value() = Ref<ZLDICell>();
            }
        }
        m_index = std::move(index);
    }
    return m_index->byRowID.value(rowID);
}
