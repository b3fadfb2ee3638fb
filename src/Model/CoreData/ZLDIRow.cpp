#include "Model/CoreData/ZLDIRow.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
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
    if (!cells || !columns)
        return context.changeGeneration();
    return std::max(context.changeGeneration(cells), context.changeGeneration(columns));
}

} // namespace

const ZLDIRow::Index &ZLDIRow::index() const
{
    const platform::store::Context *context = managedObjectContext();
    if (m_index && m_index->context == context
        && m_index->generation == (context ? cellsGeneration(*context, m_index->cellEntity, m_index->columnEntity) : 0))
        return *m_index;
    auto index = std::make_unique<Index>();
    index->context = context;
    if (context) {
        index->cellEntity = context->model().entity(ZLDICell::entityName());
        index->columnEntity = context->model().entity(ZLDIColumn::entityName());
        index->generation = cellsGeneration(*context, index->cellEntity, index->columnEntity);
    }
    if (context) {
        const QList<Ref<ZLDICell>> all = cells();
        index->entries.reserve(size_t(all.size()));
        for (const Ref<ZLDICell> &cell : all) {
            const QString ownColumnID = cell->columnID();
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
    Index &filled = *m_index;
    for (Entry &e : filled.entries) {
        const Ref<ZLDIColumn> column = e.cell->column();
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
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry *a, const Entry *b) { return a->columnRelationshipID < b->columnRelationshipID; });
    QList<Ref<ZLDICell>> result;
    result.reserve(qsizetype(entries.size()));
    for (const Entry *e : entries)
        result.append(e->cell);
    return result;
}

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

QVariantList ZLDIRow::oldDataArray() const
{
    QVariantList result;
    for (const Ref<ZLDICell> &cell : cellsArray()) {
        const Ref<ZLDIColumn> column = cell->column();
        const QString name = column ? column->name() : QString();
        const QString value = cell->value();
        result.append(QVariantMap{{QStringLiteral("Name"), name.isNull() ? QStringLiteral("") : name},
                                  {QStringLiteral("Value"), value.isNull() ? QStringLiteral("") : value}});
    }
    return result;
}

QString ZLDIRow::pictureURL() const
{
    // The sample pictures live on the publisher.
    QString server = ZLCoreData::organizationUrl();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    const int number = int(QRandomGenerator::global()->generate() % 6) + 1;
    return server + QStringLiteral("/beta/SampleImages/r") + QString::number(number) + QStringLiteral(".png");
}

QColor ZLDIRow::backgroundColor() const
{
    auto channel = [] { return float(QRandomGenerator::global()->generate() % 255) / 255.0f; };
    const float red = channel();
    const float green = channel();
    const float blue = channel();
    return QColor::fromRgbF(red, green, blue, 1.0f);
}
