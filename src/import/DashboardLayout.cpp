/*
 * Reads the variant map of one orientation's layout into a grid with its cells, and prints the
 * result as text. parseJson passes its numbers through integerAt to integerValue, which holds them
 * to 32 bits before they are stored. A missing or wrongly typed value becomes a default instead of
 * stopping the parse, so there is no error result to check. Orientation keys and numbers are
 * mapped in both directions by two separate functions that have to stay in step, because parsing
 * uses one and description() the other.
 */
#include "import/DashboardLayout.h"

#include "import/LeadingInteger_p.h"

#include <QMetaType>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 Int32Min = std::numeric_limits<qint32>::min();
constexpr qint64 Int32Max = std::numeric_limits<qint32>::max();

using importnumbers::leadingInteger;

// A missing key and a value of another type both give an empty map, so a lookup inside it simply
// finds nothing and ends at its default.
QVariantMap objectAt(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// The fallback covers a missing key and the types integerValue refuses. A text without digits is a
// value of 0, not an absent one, so "abc" never yields the fallback.
qint32 integerAt(const QVariantMap &map, const QString &key, qint32 absent = 0)
{
    return DashboardLayoutKeys::integerValue(map.value(key)).value_or(absent);
}

// A point or size number as the platform writes it: "1", "2.5".
QString numberText(double value)
{
    // Seventeen significant digits are enough to read any double back unchanged, and 'g' drops
    // trailing zeros, so 1.0 prints as "1".
    return QString::number(value, 'g', 17);
}

} // namespace

DashboardLayoutOrientation DashboardLayoutKeys::dashboardOrientation(const QString &key)
{
    if (key == kDashboardLayoutOrientationLandscape)
        return DashboardLayoutOrientationLandscape;
    if (key == kDashboardLayoutOrientationPortrait)
        return DashboardLayoutOrientationPortrait;
    if (key == kDashboardLayoutOrientationPortraitNarrow)
        return DashboardLayoutOrientationPortraitNarrow;
    if (key == kDashboardLayoutOrientationLandscapeNarrow)
        return DashboardLayoutOrientationLandscapeNarrow;
    // parseJson stores this value as it is, and description() then prints the orientation as
    // "(null)".
    return DashboardLayoutOrientationUnknown;
}

// Takes a plain number rather than the enum, so a caller can pass an unchecked value and test the
// result with isNull().
QString DashboardLayoutKeys::layoutKeyForOrientation(qint64 orientation)
{
    switch (orientation) {
    case DashboardLayoutOrientationLandscape:
        return kDashboardLayoutOrientationLandscape;
    case DashboardLayoutOrientationPortrait:
        return kDashboardLayoutOrientationPortrait;
    case DashboardLayoutOrientationLandscapeNarrow:
        return kDashboardLayoutOrientationLandscapeNarrow;
    case DashboardLayoutOrientationPortraitNarrow:
        return kDashboardLayoutOrientationPortraitNarrow;
    default:
        return QString();
    }
}

std::optional<qint32> DashboardLayoutKeys::integerValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // NaN has to be taken out first: clamp would let it through, and converting it to an
        // integer is undefined.
        if (std::isnan(number))
            return 0;
        // The clamp comes before the cast because casting a double outside the 32-bit range is
        // undefined. 2.9 gives 2, -2.9 gives -2, and 1e12 gives 2147483647.
        return qint32(std::clamp(std::trunc(number), double(Int32Min), double(Int32Max)));
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
        return qint32(std::clamp<qint64>(value.toLongLong(), Int32Min, Int32Max));
    // Kept apart from the signed types, since a value above the signed 64-bit range would turn
    // negative in toLongLong and be clamped to the wrong end. An unsigned value needs only the
    // upper bound.
    case QMetaType::ULongLong:
        return qint32(std::min<quint64>(value.toULongLong(), quint64(Int32Max)));
    case QMetaType::QString:
        return leadingInteger(value.toString());
    default:
        return std::nullopt;
    }
}

// A null column identifier prints as "(null)" and an empty one as nothing, so the two can be told
// apart.
QString CellLayoutItem::description() const
{
    // One pass over the placeholders, so that a column identifier holding "%2" stays as it is.
    return QStringLiteral("ColumnId = %1 page = %2 origin = {%3, %4} size = {%5, %6} previousCells = {row = %7,column = %8}")
        .arg(m_columnId.isNull() ? QStringLiteral("(null)") : m_columnId, QString::number(m_page), numberText(m_origin.x()),
             numberText(m_origin.y()), numberText(m_size.width()), numberText(m_size.height()),
             QString::number(m_previousCellsDesciption.previousCellsInRow),
             QString::number(m_previousCellsDesciption.previousCellsInColumn));
}

// Sets every field, whether or not its key is present, so parsing again into the same object
// leaves nothing of the earlier layout.
void DashboardLayout::parseJson(const QVariantMap &layout)
{
    m_width = integerAt(layout, kDashboardLayoutWidthKey);
    m_height = integerAt(layout, kDashboardLayoutHeightKey);
    m_numberOfPages = integerAt(layout, kDashboardLayoutNumberPagesKey, 1);
    // The fallback of 1 covers a missing count; this covers a count that is given but reads as 0,
    // such as 0, 0.5 or "abc".
    if (m_numberOfPages == 0)
        m_numberOfPages = 1;
    const QVariant orientation = layout.value(kDashboardLayoutOrientationKey);
    // An orientation that is missing or not a text counts as landscape, while a text that matches
    // no key becomes DashboardLayoutOrientationUnknown.
    m_orientation = orientation.typeId() == QMetaType::QString ? DashboardLayoutKeys::dashboardOrientation(orientation.toString())
                                                               : DashboardLayoutOrientationLandscape;
    // Cleared before the type check, so a layout without a cell list ends up with no cells rather
    // than the previous ones.
    m_cells = Cells();
    const QVariant cells = layout.value(kDashboardLayoutCellsKey);
    if (cells.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList list = cells.toList();
    m_cells.reserve(list.size());
    // Each entry adds exactly one cell, even a malformed one, so the cell count equals the list
    // length. DashboardLayoutParser compares these counts between orientations.
    for (const QVariant &entry : list) {
        // An entry of another type is a cell without any of its keys.
        const QVariantMap cell = entry.typeId() == QMetaType::QVariantMap ? entry.toMap() : QVariantMap();
        auto item = std::make_shared<CellLayoutItem>();
        const QVariantMap origin = objectAt(cell, kDashboardLayoutOriginKey);
        // The point holds doubles, but the coordinates pass through integerAt first, so an X of
        // 1.5 is stored as 1.
        item->setOrigin(QPointF(integerAt(origin, kDashboardLayoutXKey), integerAt(origin, kDashboardLayoutYKey)));
        const QVariantMap size = objectAt(cell, kDashboardLayoutSizeKey);
        item->setSize(QSizeF(integerAt(size, kDashboardLayoutWidthKey), integerAt(size, kDashboardLayoutHeightKey)));
        const QVariant columnId = cell.value(kDashboardLayoutColumnIdKey);
        if (columnId.typeId() == QMetaType::QString)
            item->setColumnId(columnId.toString());
        item->setPage(integerAt(cell, kDashboardLayoutCellPageKey));
        const QVariantMap previous = objectAt(cell, kDashboardLayoutPreviousCellsCountKey);
        // The order follows the members of PreviousCellsDescription: row first, then column.
        item->setPreviousCellsDesciption({integerAt(previous, kDashboardLayoutPreviousCellsRowKey),
                                          integerAt(previous, kDashboardLayoutPreviousCellsColumnKey)});
        m_cells.append(std::move(item));
    }
}

QString DashboardLayout::description() const
{
    // The cells as a list prints itself: one entry a line, indented, between parentheses.
    QStringList entries;
    // parseJson adds no null cells, but setCells accepts any list, so the pointer is checked here.
    for (const CellLayoutItemRef &cell : m_cells)
        entries.append(QStringLiteral("    ") + (cell ? cell->description() : QStringLiteral("(null)")));
    const QString cells = entries.isEmpty() ? QStringLiteral("(\n)") : QStringLiteral("(\n%1\n)").arg(entries.join(QStringLiteral(",\n")));
    const QString key = DashboardLayoutKeys::layoutKeyForOrientation(m_orientation);
    // All values go into one arg() call, so a "%3" inside a column identifier in the cell text is
    // not taken for a placeholder.
    return QStringLiteral("Dashboard layout:Orientation: %1\nNumber of pages = %2\nWidth : %3\nHeight : %4\nCells:\n %5")
        .arg(key.isNull() ? QStringLiteral("(null)") : key, QString::number(m_numberOfPages), QString::number(m_width),
             QString::number(m_height), cells);
}
