/*
 * Answers which cell or value a row has for a column, singly or for many rows at once. Lookups go
 * through m_index, filled in two stages: first the cells with their own column identifiers, then,
 * only when asked for, the columns they are related to. Requests for many rows try the values kept
 * in m_storedValues, then a direct read from the store, then the cell objects. Both caches carry
 * the context and generation they were built under and are ignored once either differs.
 */
#include "Model/CoreData/ZLDIRow.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"

#include <QRandomGenerator>

#include <algorithm>

using platform::store::Ref;

ZLDIRow::ZLDIRow() = default;
ZLDIRow::~ZLDIRow() = default;

namespace {

// A row's cells, which columns they belong to and their identifiers change only with a change
// of a cell or a column (a membership change marks both sides), so value and selection changes
// elsewhere, such as a parameter's, leave every row's index as it is. Refilling a list of
// 5,000 rows after each such change rebuilt all of them.
quint64 cellsGeneration(const platform::store::Context &context, const platform::store::EntityDescription *cells,
                        const platform::store::EntityDescription *columns)
{
    // When either entity is unknown, the context's overall generation is used; it is coarser, so
    // the caches are rebuilt more often.
    if (!cells || !columns)
        return context.changeGeneration();
    // One number can stand for both only while a new change is numbered above all earlier ones.
    // With separate counts of 7 and 9, a change taking the first to 8 would still give 9 and go
    // unnoticed.
    return std::max(context.changeGeneration(cells), context.changeGeneration(columns));
}

quint64 cellsGeneration(const platform::store::Context &context)
{
    return cellsGeneration(context, context.model().entity(ZLDICell::entityName()), context.model().entity(ZLDIColumn::entityName()));
}

} // namespace

// Uses the entity descriptions kept in the index, which spares two lookups by name on each check.
// Without a context the expected generation is 0.
bool ZLDIRow::indexIsCurrent() const
{
    const platform::store::Context *context = managedObjectContext();
    return m_index && m_index->context == context
           && m_index->generation == (context ? cellsGeneration(*context, m_index->cellEntity, m_index->columnEntity) : 0);
}

// The reference points into m_index and dies when a later call rebuilds it, so don't hold it
// across a change to cells or columns.
const ZLDIRow::Index &ZLDIRow::index() const
{
    if (indexIsCurrent())
        return *m_index;
    const platform::store::Context *context = managedObjectContext();
    auto index = std::make_unique<Index>();
    index->context = context;
    if (context) {
        index->cellEntity = context->model().entity(ZLDICell::entityName());
        index->columnEntity = context->model().entity(ZLDIColumn::entityName());
        // Stamped before the cells are read, so a change during the reading leaves the index
        // outdated and not wrongly current.
        index->generation = cellsGeneration(*context, index->cellEntity, index->columnEntity);
    }
    if (context) {
        const QList<Ref<ZLDICell>> all = cells();
        index->entries.reserve(size_t(all.size()));
        for (const Ref<ZLDICell> &cell : all) {
            const QString ownColumnID = cell->columnID();
            // The column and its identifier stay blank here, so a lookup by the cell's own
            // identifier never has to load column objects. The hash is stored to make that lookup
            // cheap.
            index->entries.push_back({cell, nullptr, QString(), ownColumnID, qHash(ownColumnID)});
        }
    }
    m_index = std::move(index);
    return *m_index;
}

const ZLDIRow::Index &ZLDIRow::indexWithColumns() const
{
    const Index &current = index();
    if (current.columnsRead)
        return current;
    // index() has just made m_index current, so this is the same object as the const reference
    // above, and filling it in place needs no rebuild.
    Index &filled = *m_index;
    for (Entry &e : filled.entries) {
        const Ref<ZLDIColumn> column = e.cell->column();
        // A bare pointer that the lookups below compare or test for null but don't follow.
        e.column = column.get();
        e.columnRelationshipID = column ? column->columnID() : QString();
    }
    filled.columnsRead = true;
    return filled;
}

QList<Ref<ZLDICell>> ZLDIRow::cellsArray() const
{
    std::vector<const Entry *> entries;
    for (const Entry &e : indexWithColumns().entries)
        entries.push_back(&e);
    // Sorts pointers, so the entries themselves stay put. Identifiers compare as text, "10" before
    // "9"; cells without a column have an empty identifier and come first, and ties keep their
    // order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry *a, const Entry *b) { return a->columnRelationshipID < b->columnRelationshipID; });
    QList<Ref<ZLDICell>> result;
    result.reserve(qsizetype(entries.size()));
    for (const Entry *e : entries)
        result.append(e->cell);
    return result;
}

// Matches the identifier stored on the cell itself and returns the first match, whereas the two
// lookups through the column relationship return nothing when several cells match.
Ref<ZLDICell> ZLDIRow::DIcellForDIcolumnID(const QString &columnID) const
{
    const size_t hash = qHash(columnID);
    for (const Entry &e : index().entries)
        if (e.ownColumnIDHash == hash && e.ownColumnID == columnID)
            return e.cell;
    return {};
}

Ref<ZLDICell> ZLDIRow::cellForColumn(const ZLDIColumn *column) const
{
    if (!column)
        return {};
    Ref<ZLDICell> found;
    for (const Entry &e : indexWithColumns().entries) {
        if (e.column != column)
            continue;
        // A second match makes the answer ambiguous, so neither cell is returned.
        if (found)
            return {};
        found = e.cell;
    }
    return found;
}

Ref<ZLDICell> ZLDIRow::cellForColumnRelationshipID(const QString &columnID) const
{
    Ref<ZLDICell> found;
    for (const Entry &e : indexWithColumns().entries) {
        // The null test matters for an empty columnID: a cell without a column has a null
        // identifier, which Qt treats as equal to an empty one.
        if (!e.column || e.columnRelationshipID != columnID)
            continue;
        if (found)
            return {};
        found = e.cell;
    }
    return found;
}

QString ZLDIRow::fixedColumnValue(const QString &columnID) const
{
    const Ref<ZLDICell> cell = cellForColumnRelationshipID(columnID);
    return cell ? cell->value() : QString();
}

// The result is flat, row after row: the value for row r and column c is at r * columnIDs.size() +
// c, so with 3 columns row 2, column 1 is at 7. A null row yields null strings.
QList<QString> ZLDIRow::fixedColumnValues(const QList<Ref<ZLDIRow>> &rows, const QStringList &columnIDs)
{
    QList<QString> values(rows.size() * columnIDs.size());
    // The order matters: the empty test protects the rows.first() calls in both helpers, and kept
    // values cost less than a store read. A helper that returns false hasn't written to values, so
    // the next way starts from blanks.
    if (values.isEmpty() || keptFixedColumnValues(rows, columnIDs, values) || readFixedColumnValues(rows, columnIDs, values))
        return values;
    if (rows.first())
        if (platform::store::Context *context = rows.first()->managedObjectContext())
            context->prefetchToMany(rows, QString::fromLatin1(Keys::cells));
    qsizetype at = 0;
    for (const Ref<ZLDIRow> &row : rows)
        for (const QString &columnID : columnIDs)
            values[at++] = row ? row->fixedColumnValue(columnID) : QString();
    return values;
}

// All or nothing: one null row, or one whose kept values are missing, outdated or for other
// columns, fails the whole request. The identifiers must also be in the same order, because values
// are kept by position.
bool ZLDIRow::keptFixedColumnValues(const QList<Ref<ZLDIRow>> &rows, const QStringList &columnIDs, QList<QString> &values)
{
    const platform::store::Context *context = rows.first() ? rows.first()->managedObjectContext() : nullptr;
    if (!context)
        return false;
    const quint64 generation = cellsGeneration(*context);
    for (const Ref<ZLDIRow> &row : rows) {
        const StoredValues *kept = row ? row->m_storedValues.get() : nullptr;
        if (!kept || kept->context != context || row->managedObjectContext() != context || kept->generation != generation
            || kept->columnIDs != columnIDs)
            return false;
    }
    qsizetype at = 0;
    for (const Ref<ZLDIRow> &row : rows)
        for (const QString &value : std::as_const(row->m_storedValues->values))
            values[at++] = value;
    return true;
}

// Fills values from the store without going through cell objects. Every failing exit comes before
// the first write to values.
bool ZLDIRow::readFixedColumnValues(const QList<Ref<ZLDIRow>> &rows, const QStringList &columnIDs, QList<QString> &values)
{
    platform::store::Context *context = rows.first() ? rows.first()->managedObjectContext() : nullptr;
    if (!context)
        return false;
    bool allIndexed = true;
    QList<Ref<platform::store::ManagedObject>> owners;
    owners.reserve(rows.size());
    for (const Ref<ZLDIRow> &row : rows) {
        if (!row || row->managedObjectContext() != context)
            return false;
        allIndexed = allIndexed && row->indexIsCurrent();
        owners.append(row);
    }
    // The positions in this list are the ones used below: text(0) is the value and toOneKey(1) the
    // column.
    const QStringList members{QString::fromLatin1(ZLDICell::Keys::value), QString::fromLatin1(ZLDICell::Keys::column)};
    // Rows whose cells are read already answer from their index for nothing.
    if (allIndexed || !context->storeShowsMembers(owners, QString::fromLatin1(Keys::cells), members))
        return false;
    // Each cell's row, column and value; the columns are objects of the context, read once the
    // cells are.
    struct StoredCell
    {
        qsizetype row;
        qint64 column;
        QString value;
    };
    std::vector<StoredCell> cells;
    cells.reserve(size_t(rows.size()) * size_t(columnIDs.size()));
    platform::Error error;
    const bool read = context->readMemberValues(
        owners, QString::fromLatin1(Keys::cells), members,
        [&](qsizetype row, const platform::store::Context::StoredMember &cell) {
            // A key of 0 means the cell has no column, so it can't match any identifier.
            if (const qint64 column = cell.toOneKey(1))
                cells.push_back({row, column, cell.text(0)});
        },
        &error);
    if (!read) {
        ZLOG_WARNING(error.localizedDescription());
        return false;
    }
    // Each column's place among the identifiers, -1 for none of them.
    const platform::store::EntityDescription *columnEntity = context->model().entity(ZLDIColumn::entityName());
    if (!columnEntity)
        return false;
    QHash<qint64, qsizetype> places;
    for (const StoredCell &cell : cells) {
        // Each column is resolved once, however many rows have a cell in it.
        if (places.contains(cell.column))
            continue;
        const auto column = platform::store::ref_cast<ZLDIColumn>(context->objectWithID({columnEntity->root(), cell.column}));
        places.insert(cell.column, column ? columnIDs.indexOf(column->columnID()) : -1);
    }
    // A row with two cells in columns of one identifier has no value for it.
    const qsizetype width = columnIDs.size();
    std::vector<quint8> found(size_t(values.size()), 0);
    for (StoredCell &cell : cells) {
        const qsizetype place = places.value(cell.column, -1);
        if (place < 0)
            continue;
        const size_t at = size_t(cell.row * width + place);
        // The first cell fills the place, and a later one blanks it for good because the count is
        // no longer 0. This agrees with cellForColumnRelationshipID, which finds nothing when two
        // cells match.
        if (found[at]++ == 0)
            values[qsizetype(at)] = std::move(cell.value);
        else
            values[qsizetype(at)] = QString();
        // Capped at 2 so that the 8-bit count can't wrap to 0 after 256 cells and let the next one
        // pass for the first.
        found[at] = std::min<quint8>(found[at], 2);
    }
    // A row given again has the values of its first place; each row keeps its own.
    const quint64 generation = cellsGeneration(*context);
    QHash<const ZLDIRow *, qsizetype> firstPlaces;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const auto first = firstPlaces.constFind(rows[r].get());
        if (first == firstPlaces.cend()) {
            firstPlaces.insert(rows[r].get(), r);
            // Replaces what the row kept from an earlier request, so a row remembers one list of
            // columns at a time. The slice holds exactly one value per identifier, as
            // keptFixedColumnValues relies on when copying.
            rows[r]->m_storedValues.reset(new StoredValues{generation, context, columnIDs, values.mid(r * width, width)});
            continue;
        }
        // For rows A, B, A and two columns, places 4 and 5 are copied from 0 and 1.
        for (qsizetype c = 0; c < width; ++c)
            values[r * width + c] = values[first.value() * width + c];
    }
    return true;
}

QVariantList ZLDIRow::oldDataArray() const
{
    QVariantList result;
    for (const Ref<ZLDICell> &cell : cellsArray()) {
        const Ref<ZLDIColumn> column = cell->column();
        const QString name = column ? column->name() : QString();
        const QString value = cell->value();
        // A missing column, name or value is given as an empty string, not a null one.
        result.append(QVariantMap{{QStringLiteral("Name"), name.isNull() ? QStringLiteral("") : name},
                                  {QStringLiteral("Value"), value.isNull() ? QStringLiteral("") : value}});
    }
    return result;
}

QString ZLDIRow::pictureURL() const
{
    // The sample pictures live on the publisher.
    QString server = ZLCoreData::organizationUrl();
    // The path added below starts with a slash, so trailing ones are removed to avoid doubling it.
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    // Gives 1 to 6, drawn anew on each call, so the same row can return a different picture each
    // time.
    const int number = int(QRandomGenerator::global()->generate() % 6) + 1;
    return server + QStringLiteral("/beta/SampleImages/r") + QString::number(number) + QStringLiteral(".png");
}

QColor ZLDIRow::backgroundColor() const
{
    // The remainder is 0 to 254, so a channel reaches at most 254/255. The colour is drawn on each
    // call and not stored; a caller that needs it steady must keep it.
    auto channel = [] { return float(QRandomGenerator::global()->generate() % 255) / 255.0f; };
    const float red = channel();
    const float green = channel();
    const float blue = channel();
    return QColor::fromRgbF(red, green, blue, 1.0f);
}
