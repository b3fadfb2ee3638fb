// The data item's row selection by slicers and filters, its sort on one column and the counts,
// groups and sums the screens show. Screens run the selection, filter and sort on every refresh
// with all rows, so each walks the rows once with hash sets of the wanted texts, and the sort
// reads each row's key once before sorting.
#include "Model/CoreData/ZLDataItem.h"

#include "Model/CoreData/ZLConditionEvaluator.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "platform/store/Context.h"
#include "platform/foundation/Log.h"
#include "platform/store/FetchRequest.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

using platform::store::Ref;

namespace {

using Rows = QList<Ref<ZLDIRow>>;

// One column's test: the row's cell in it must hold one of the texts.
struct ColumnTest
{
    QString columnID;
    QSet<QString> texts;
};

// Counts of texts by their UTF-8 bytes, kept in one buffer and one open-addressed table: a
// column of 10,000 different names needs no allocation per text, as a map of strings would.
class TextCounts
{
public:
    void add(const char *utf8, int size)
    {
        const size_t length = utf8 && size > 0 ? size_t(size) : 0;
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        const size_t hash = qHashBits(utf8, length, 0);
        for (size_t at = hash & (m_slots.size() - 1);; at = (at + 1) & (m_slots.size() - 1)) {
            Slot &slot = m_slots[at];
            if (slot.count == 0) {
                slot = Slot{hash, m_bytes.size(), length, 1};
                m_bytes.append(utf8 ? utf8 : "", length);
                ++m_used;
                return;
            }
            if (slot.hash == hash && slot.size == length && std::memcmp(m_bytes.data() + slot.offset, utf8, length) == 0) {
                ++slot.count;
                return;
            }
        }
    }

    QHash<QString, int> toHash() const
    {
        QHash<QString, int> counts;
        counts.reserve(qsizetype(m_used));
        for (const Slot &slot : m_slots)
            if (slot.count > 0)
                counts[QString::fromUtf8(m_bytes.data() + slot.offset, qsizetype(slot.size))] += slot.count;
        return counts;
    }

private:
    struct Slot
    {
        size_t hash = 0;
        size_t offset = 0;
        size_t size = 0;
        int count = 0;
    };

    void grow()
    {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(std::max<size_t>(64, m_slots.size() * 2)));
        for (const Slot &slot : old) {
            if (slot.count == 0)
                continue;
            size_t at = slot.hash & (m_slots.size() - 1);
            while (m_slots[at].count != 0)
                at = (at + 1) & (m_slots.size() - 1);
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::string m_bytes;
    size_t m_used = 0;
};

// Every row's cells read in a few queries before a walk that looks at them all, instead of one
// query per row.
void loadCells(const Rows &rows)
{
    if (rows.isEmpty())
        return;
    if (platform::store::Context *context = rows.first()->managedObjectContext())
        context->prefetchToMany(rows, QString::fromLatin1(ZLDIRow::Keys::cells));
}

bool passesAll(const ZLDIRow &row, const std::vector<ColumnTest> &tests)
{
    for (const ColumnTest &test : tests) {
        const Ref<ZLDICell> cell = row.DIcellForDIcolumnID(test.columnID);
        if (!cell || !test.texts.contains(cell->value()))
            return false;
    }
    return true;
}

Rows rowsPassing(const Rows &rows, const std::vector<ColumnTest> &tests)
{
    loadCells(rows);
    Rows kept;
    for (const Ref<ZLDIRow> &row : rows)
        if (passesAll(*row, tests))
            kept.append(row);
    return kept;
}

enum class SortGroup { Date, Time, Number, Text };

SortGroup sortGroupForDataType(const QString &dataType)
{
    if (dataType == QLatin1String("System.DateTime"))
        return SortGroup::Date;
    if (dataType == QLatin1String("System.TimeSpan"))
        return SortGroup::Time;
    static const QSet<QString> numbers{
        QStringLiteral("System.Double"), QStringLiteral("System.Int64"),  QStringLiteral("System.Int32"),
        QStringLiteral("System.Int16"),  QStringLiteral("System.Int"),    QStringLiteral("System.Decimal"),
        QStringLiteral("System.UInt32"), QStringLiteral("System.UInt16"), QStringLiteral("System.UInt64"),
        QStringLiteral("System.Single"), QStringLiteral("System.Byte")};
    return numbers.contains(dataType) ? SortGroup::Number : SortGroup::Text;
}

// A text as the case-insensitive comparison sees it. ASCII texts are lower-cased once, which
// orders them exactly as that comparison does; others are compared as they are.
struct TextKey
{
    QString text;
    QString lowered;
    bool isAscii = false;

    static TextKey make(const QString &text)
    {
        const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
        return {text, ascii ? text.toLower() : QString(), ascii};
    }
    static bool less(const TextKey &a, const TextKey &b)
    {
        if (a.isAscii && b.isAscii)
            return QString::compare(a.lowered, b.lowered, Qt::CaseSensitive) < 0;
        return ZLDICell::compareTexts(a.text, b.text) < 0;
    }
};

// Decorate, stable-sort the positions, undecorate: `less` orders two keys as the ascending cell
// comparison orders their cells; descending swaps the operands, as the Desc comparisons do.
template <class Key, class Less>
Rows sortedByKeys(const Rows &rows, const std::vector<Key> &keys, bool isAsc, Less less)
{
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (isAsc)
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return less(keys[size_t(a)], keys[size_t(b)]); });
    else
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return less(keys[size_t(b)], keys[size_t(a)]); });
    Rows sorted;
    sorted.reserve(rows.size());
    for (qsizetype i : order)
        sorted.append(rows.at(i));
    return sorted;
}

template <class Key, class Read>
std::vector<Key> keysOf(const QStringList &values, Read read)
{
    std::vector<Key> keys;
    keys.reserve(size_t(values.size()));
    for (const QString &value : values)
        keys.push_back(read(value));
    return keys;
}

} // namespace

QList<Ref<ZLDIRow>> ZLDataItem::DIrowsWithSelectedSlicersDict(const ZLSlicerValuesDict &selectedSlicersDict) const
{
    if (selectedSlicersDict.isEmpty())
        return rowsArray();
    std::vector<ColumnTest> tests;
    tests.reserve(size_t(selectedSlicersDict.size()));
    for (auto it = selectedSlicersDict.cbegin(); it != selectedSlicersDict.cend(); ++it) {
        ColumnTest test{it.key(), {}};
        for (const Ref<ZLSlicerValue> &chosen : it.value())
            if (chosen)
                test.texts.insert(chosen->value());
        if (test.texts.isEmpty())
            return {};
        tests.push_back(std::move(test));
    }
    return rowsPassing(rowsArray(), tests);
}

QList<Ref<ZLDIRow>> ZLDataItem::DIrowsWithSelectedSlicersDict(const ZLSlicerValuesDict &selectedSlicersDict,
                                                              const QString &sortByDIcolumnID, bool isAsc) const
{
    return sortRows(DIrowsWithSelectedSlicersDict(selectedSlicersDict), sortByDIcolumnID, isAsc);
}

QList<Ref<ZLDIRow>> ZLDataItem::filterRows(const QList<Ref<ZLDIRow>> &rows, const FilterDict &WithFilterDict) const
{
    if (WithFilterDict.isEmpty())
        return rows;
    std::vector<ColumnTest> tests;
    tests.reserve(size_t(WithFilterDict.size()));
    for (auto it = WithFilterDict.cbegin(); it != WithFilterDict.cend(); ++it) {
        if (it.value().isEmpty())
            return {};
        tests.push_back({it.key() ? it.key()->filterID() : QString(), QSet<QString>(it.value().cbegin(), it.value().cend())});
    }
    return rowsPassing(rows, tests);
}

QList<Ref<ZLDIRow>> ZLDataItem::sortRows(const QList<Ref<ZLDIRow>> &rows, const QString &byDIcolumnID, bool isAsc) const
{
    if (byDIcolumnID.isEmpty())
        return rows;
    const Ref<ZLDIColumn> column = DIcolumnWithID(byDIcolumnID);
    if (!column)
        return rows;
    // The cell of each row in that column: the one both in the row's cells and in the column's.
    // The column's index by rowID finds it at once unless rows share their rowID.
    QStringList values;
    values.reserve(rows.size());
    for (const Ref<ZLDIRow> &row : rows) {
        Ref<ZLDICell> cell = column->DIcellForDIrowID(row->rowID());
        if (!cell || cell->row() != row)
            cell = row->cellForColumn(column.get());
        values.append(cell ? cell->value() : QString());
    }
    const SortGroup group = sortGroupForDataType(column->dataType());
    switch (group) {
    case SortGroup::Date:
    case SortGroup::Time: {
        const bool isOnlyTime = group == SortGroup::Time;
        // Reading a date costs microseconds (the system's time zone rules), so a text that
        // recurs, as days and times do in a column, is read once.
        QHash<QString, qint64> read;
        const std::vector<qint64> keys = keysOf<qint64>(values, [&](const QString &v) {
            auto it = read.constFind(v);
            if (it == read.cend())
                it = read.insert(v, ZLDICell::dateSortKey(v, isOnlyTime));
            return it.value();
        });
        return sortedByKeys(rows, keys, isAsc, std::less<qint64>());
    }
    case SortGroup::Number: {
        const std::vector<float> keys = keysOf<float>(values, &ZLDICell::numberSortKey);
        return sortedByKeys(rows, keys, isAsc, std::less<float>());
    }
    case SortGroup::Text:
        break;
    }
    const std::vector<TextKey> keys = keysOf<TextKey>(values, &TextKey::make);
    return sortedByKeys(rows, keys, isAsc, &TextKey::less);
}

QList<Ref<ZLDIRow>> ZLDataItem::rowsWithIDs(const QSet<qint64> &rowIDs) const
{
    const Rows all = rowsArray();
    Rows found;
    for (const Ref<ZLDIRow> &row : all)
        if (rowIDs.contains(row->rowID()))
            found.append(row);
    return found.isEmpty() ? all : found;
}

QList<Ref<ZLDIRow>> ZLDataItem::rowsIntersectionArrayOfIdsSets(const QList<QSet<qint64>> &idsSets) const
{
    if (idsSets.isEmpty())
        return rowsArray();
    QSet<qint64> common = idsSets.first();
    for (qsizetype i = 1; i < idsSets.size(); ++i)
        common.intersect(idsSets.at(i));
    return rowsWithIDs(common);
}

QList<Ref<ZLDIRow>> ZLDataItem::rowsArrayForCellValue(const QString &value, const QString &forColumnID) const
{
    return rowsArrayForCellValue(value, forColumnID, rowsArray());
}

QList<Ref<ZLDIRow>> ZLDataItem::rowsArrayForCellValue(const QString &value, const QString &forColumnID,
                                                      const QList<Ref<ZLDIRow>> &fromRows) const
{
    return rowsPassing(fromRows, {ColumnTest{forColumnID, {value}}});
}

std::optional<QList<Ref<ZLDIRow>>> ZLDataItem::RowsForValues(const QStringList &values, const QString &inColumnID) const
{
    const Ref<ZLDIColumn> column = DIcolumnWithID(inColumnID);
    if (!column)
        return std::nullopt;
    Rows found;
    if (values.isEmpty())
        return found;
    const QSet<QString> wanted(values.cbegin(), values.cend());
    for (const Ref<ZLDICell> &cell : column->cellsArray()) {
        if (!wanted.contains(cell->value()))
            continue;
        if (Ref<ZLDIRow> row = cell->row())
            found.append(std::move(row));
    }
    return found;
}

int ZLDataItem::countOfValue(const QString &value, const QString &inColumnID) const
{
    const Ref<ZLDIColumn> column = DIcolumnWithID(inColumnID);
    if (!column)
        return 0;
    int count = 0;
    for (const Ref<ZLDICell> &cell : column->cells())
        if (cell->value() == value)
            ++count;
    return count;
}

std::optional<QHash<QString, int>> ZLDataItem::countsForDistinctValuesInColumnID(const QString &columnID) const
{
    QHash<QString, QHash<QString, int>> counts = countsForDistinctValuesInColumnIDs({columnID});
    auto it = counts.find(columnID);
    if (it == counts.end())
        return std::nullopt;
    return std::move(it.value());
}

QHash<QString, QHash<QString, int>> ZLDataItem::countsForDistinctValuesInColumnIDs(const QStringList &columnIDs) const
{
    QHash<QString, QHash<QString, int>> result;
    platform::store::Context *context = managedObjectContext();
    // Deletions still to run change the generation when they run, and with it the counts kept.
    const Index &known = index();
    const quint64 generation = known.generation;
    // The first column of each identifier, each counted once; those counted before come as kept.
    QList<Ref<ZLDIColumn>> columns;
    for (const QString &columnID : columnIDs) {
        if (result.contains(columnID))
            continue;
        Ref<ZLDIColumn> column = known.firstColumn.value(columnID);
        if (!column)
            continue;
        if (const auto kept = known.valueCounts.constFind(columnID); kept != known.valueCounts.cend()) {
            result.insert(columnID, kept.value());
            continue;
        }
        result.insert(columnID, {});
        columns.append(std::move(column));
    }
    if (columns.isEmpty())
        return result;
    const auto keep = [&] {
        Index &current = index();
        if (current.generation != generation)
            return;
        for (const Ref<ZLDIColumn> &column : std::as_const(columns))
            current.valueCounts.insert(column->columnID(), result.value(column->columnID()));
    };
    // The values alone, in one read of the store for every column: an object per cell took 2 s
    // for the 20 columns of a 10,000-row grid that the slicer filter screen counts when it
    // opens, and a query per column a third of a second. The read sees the store only, so it
    // answers only when the context holds no unsaved changes.
    if (context && !context->hasChanges()) {
        // Counted by their UTF-8 bytes, and each distinct text becomes a QString once.
        std::vector<TextCounts> byColumn(size_t(columns.size()));
        platform::Error error;
        const QList<Ref<platform::store::ManagedObject>> owners(columns.cbegin(), columns.cend());
        const bool read = context->readMemberTexts(
            owners, QString::fromLatin1(ZLDIColumn::Keys::cells), QString::fromLatin1(ZLDICell::Keys::value),
            [&](qsizetype column, const char *utf8, int size) {
                if (column < 0 || size_t(column) >= byColumn.size())
                    return;
                byColumn[size_t(column)].add(utf8, size);
            },
            &error);
        if (read) {
            for (qsizetype i = 0; i < columns.size(); ++i)
                result[columns[i]->columnID()] = byColumn[size_t(i)].toHash();
            keep();
            return result;
        }
        ZLOG_WARNING(error.localizedDescription());
    }
    // The cells as objects, each column's read in a few queries.
    if (context)
        context->prefetchToMany(columns, QString::fromLatin1(ZLDIColumn::Keys::cells));
    for (const Ref<ZLDIColumn> &column : columns) {
        QHash<QString, int> &counts = result[column->columnID()];
        for (const Ref<ZLDICell> &cell : column->cells())
            ++counts[cell->value()];
    }
    keep();
    return result;
}

QHash<QString, double> ZLDataItem::distictValuesForRows(const QList<Ref<ZLDIRow>> &rows, const QString &DictFromDIColumnID,
                                                        const QString &sumOfDIColumnID) const
{
    const Ref<ZLDIColumn> column = DIcolumnWithID(DictFromDIColumnID);
    if (!column)
        return {};
    QSet<const ZLDIRow *> given;
    given.reserve(rows.size());
    for (const Ref<ZLDIRow> &row : rows)
        given.insert(row.get());
    QHash<QString, double> sums;
    for (const Ref<ZLDICell> &cell : column->cells()) {
        const Ref<ZLDIRow> row = cell->row();
        if (row && given.contains(row.get()))
            sums.insert(cell->value(), 0.0);
    }
    // A value whose rows hold a negative number stays at 0; its later rows are not read.
    loadCells(rows);
    QSet<QString> stopped;
    for (const Ref<ZLDIRow> &row : rows) {
        const Ref<ZLDICell> groupCell = row->DIcellForDIcolumnID(DictFromDIColumnID);
        if (!groupCell)
            continue;
        const QString value = groupCell->value();
        auto sum = sums.find(value);
        if (sum == sums.end() || stopped.contains(value))
            continue;
        const Ref<ZLDICell> numberCell = row->DIcellForDIcolumnID(sumOfDIColumnID);
        const double number = numberCell ? ZLConditionEvaluator::leadingNumber(numberCell->value()) : 0.0;
        if (number < 0) {
            sum.value() = 0.0;
            stopped.insert(value);
        } else {
            sum.value() += number;
        }
    }
    return sums;
}

QHash<QString, QList<Ref<ZLDIRow>>> ZLDataItem::distinctGroupsFromRows(const QList<Ref<ZLDIRow>> &rows,
                                                                      const QString &groupedByDIColumnID) const
{
    QHash<QString, Rows> groups;
    loadCells(rows);
    for (const Ref<ZLDIRow> &row : rows) {
        const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(groupedByDIColumnID);
        if (!cell)
            continue;
        const QString value = cell->value();
        if (!value.isEmpty())
            groups[value].append(row);
    }
    return groups;
}
