#pragma once

#include "Model/FilterKey.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kit {
class ViewController;
}

// What the report screen hands the slicer filter screen when it opens: the values to offer for
// each report slicer and tab filter, what is chosen now, and the number of rows per value.
struct ZLFilterHandOff
{
    using Values = QHash<FilterKeyRef, QStringList>;
    // Every report slicer with all of its values.
    Values reportFilterValues;
    // The slicers in force now with their chosen values.
    Values reportSelectedFilterValues;
    // Every filterable column of the current grid or card template with its distinct values.
    Values tabFilterValues;
    // The current page's tab filter, when it has one.
    std::optional<Values> tabSelectedFilterValues;
    // Data-item column ID to (value to number of rows holding it).
    QHash<QString, QHash<QString, int>> dataItemCountsDict;
};

class ZLFilterViewController;

// Told by the slicer list of every change of its selection at once: the report slicers by slicer
// ID (none when no slicer value is selected) and the column filters by key (none when none is).
class ZLFilterViewControllerDelegate
{
public:
    virtual ~ZLFilterViewControllerDelegate() = default;
    virtual void ZLFilterViewController(::ZLFilterViewController *list,
                                        const std::optional<QHash<QString, QStringList>> &didFilterReport,
                                        const std::optional<ZLFilterHandOff::Values> &tabDict) = 0;
};

// A screen that takes the hand-off: the filter screen implements it.
class ZLFilterDestination
{
public:
    virtual ~ZLFilterDestination() = default;
    virtual void setFilterHandOff(const ZLFilterHandOff &handOff) = 0;
    // Held weakly by the destination: the report screen outlives its filter screen.
    virtual void setFilterDelegate(const std::weak_ptr<kit::ViewController> &delegate) = 0;
};
