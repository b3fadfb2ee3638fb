#pragma once

#include "ZLDICellBase.h"

#include <QString>

#include <compare>
#include <functional>
#include <memory>

// The text value of one row in one column.
class ZLDICell : public ZLDICellBase
{
public:
    // Write-back state kept in `status`.
    enum Status { StatusNone = 0, StatusWaiting = 1, StatusSucceeded = 2, StatusFailed = 3, StatusSent = 4 };

    // Deletes every cell of the store through `context`, 1000 at a time, each batch saved and
    // released before the next is fetched, then calls `completion` once on the context's queue.
    // Returns at once. A batch that cannot be saved is rolled back and ends the work (logged),
    // so a failing store neither loops nor passes over cells it never deleted.
    static void deleteRelatedEntitiesInManagedObjectContext(const std::shared_ptr<platform::store::Context> &context,
                                                            std::function<void()> completion);

    // The order of this cell against another when rows are sorted by their column (less: this
    // one comes first). Each Desc form is its Asc form with the two cells swapped. Texts compare
    // ignoring case, without reading digit runs as numbers; numbers by the value's leading
    // number, empty values after every number; dates and times as the date reader reads them,
    // unreadable ones before every real date (ZLDICell+Sorting.cpp).
    std::weak_ordering compareAscAsString(const ZLDICell &other) const;
    std::weak_ordering compareDescAsString(const ZLDICell &other) const;
    std::weak_ordering compareAscAsNumber(const ZLDICell &other) const;
    std::weak_ordering compareDescAsNumber(const ZLDICell &other) const;
    std::weak_ordering compareAscAsDate(const ZLDICell &other) const;
    std::weak_ordering compareDescAsDate(const ZLDICell &other) const;
    std::weak_ordering compareAscAsTime(const ZLDICell &other) const;
    std::weak_ordering compareDescAsTime(const ZLDICell &other) const;

    // The keys behind the comparisons, for sorts that read each value once: a value's
    // single-precision leading number (the largest float for an empty value, 0 for a text
    // without one), and its date or time of day in milliseconds since 1970.
    static float numberSortKey(const QString &value);
    static qint64 dateSortKey(const QString &value, bool isOnlyTime);
    static std::weak_ordering compareTexts(const QString &a, const QString &b);
};
