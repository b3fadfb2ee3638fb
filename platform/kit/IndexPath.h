#pragma once

#include <compare>
#include <iterator>
#include <optional>
#include <set>

namespace kit {

// A row (or item) in a section of a table or collection.
struct IndexPath
{
    int section = 0;
    int row = 0;

    int item() const { return row; }
    static IndexPath forRow(int row, int section) { return {section, row}; }
    static IndexPath forItem(int item, int section) { return {section, item}; }
    auto operator<=>(const IndexPath &) const = default;
};

namespace detail {

// Where an index lands after deletions (of old indices) and then insertions (at new indices);
// none when it was deleted.
inline std::optional<int> mapIndexThroughUpdate(int index, const std::set<int> &deleted, const std::set<int> &inserted)
{
    if (deleted.count(index))
        return std::nullopt;
    int mapped = index - int(std::distance(deleted.begin(), deleted.lower_bound(index)));
    for (int insertedIndex : inserted)
        if (insertedIndex <= mapped)
            ++mapped;
    return mapped;
}

} // namespace detail

} // namespace kit
