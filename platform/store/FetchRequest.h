#pragma once

#include "platform/store/Predicate.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::store {

struct SortDescriptor
{
    QString key; // an attribute, or a key path through to-one relationships
    bool ascending = true;
};

// What to fetch: an entity (with its subentities unless told otherwise), a predicate, an order,
// a window, and for dictionary fetches the properties and whether to drop duplicates. An object
// fetch that names properties reads only those attributes now: its objects answer them at once
// and read the rest of their row at the first use of any other member.
struct FetchRequest
{
    FetchRequest() = default;
    explicit FetchRequest(QString entity) : entityName(std::move(entity)) {}

    FetchRequest &where(Predicate p) { predicate = std::move(p); return *this; }
    FetchRequest &sortedBy(const QString &key, bool ascending = true) { sortDescriptors.append({key, ascending}); return *this; }
    FetchRequest &limit(int n) { fetchLimit = n; return *this; }
    FetchRequest &offset(int n) { fetchOffset = n; return *this; }
    FetchRequest &withoutSubentities() { includesSubentities = false; return *this; }
    FetchRequest &properties(const QStringList &names, bool distinct = false)
    {
        propertiesToFetch = names;
        returnsDistinctResults = distinct;
        return *this;
    }

    QString entityName;
    Predicate predicate;
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0; // 0: no limit
    int fetchOffset = 0;
    bool includesSubentities = true;
    QStringList propertiesToFetch;
    bool returnsDistinctResults = false;
};

} // namespace platform::store
