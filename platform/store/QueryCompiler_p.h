#pragma once

#include "platform/store/FetchRequest.h"
#include "platform/store/Model.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace platform::store {

// The statement of one fetch, its values to bind in order, or why the request cannot be run.
struct CompiledFetch
{
    QString sql;
    QVariantList binds;
    QString error;
};

// What a fetch selects: whole rows (RowReader's columns), their number, or chosen attributes.
enum class FetchShape { Rows, Count, Properties };

struct FetchPlan
{
    FetchShape shape = FetchShape::Rows;
    // False when the predicate is evaluated in memory afterwards instead.
    bool withPredicate = true;
    // Order, limit and offset in SQL; false when they are applied in memory afterwards.
    bool ordered = true;
    QStringList properties; // for FetchShape::Properties: attribute names of the entity
};

// The one SQL form of every fetch, count and dictionary fetch (table alias t0).
CompiledFetch compileFetch(const Model &model, const FetchRequest &request, const EntityDescription *entity, const FetchPlan &plan);

// One "?" per entity, separated by commas; the entities' names are appended to `binds`.
QString entityMarks(const std::vector<const EntityDescription *> &entities, QVariantList *binds);

} // namespace platform::store
