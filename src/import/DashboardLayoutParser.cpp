/*
 * Builds a table of layouts by orientation key from JSON text, from a dictionary, or from a bare
 * list of column identifiers. All three routes end in parseDictionary, which replaces both the
 * table and the list of keys beside it. The list is needed because a hash has no dependable order
 * and description() prints the layouts in sequence. Default layouts are first written as a
 * dictionary and then parsed like stored ones, so both get the same conversions and defaults.
 * Lookups return null until a parse has run.
 */
#include "import/DashboardLayoutParser.h"

#include "platform/foundation/Log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaType>

#include <cmath>

namespace {

// The five places of a default page of the 2 × 4 grid: two small tiles, one of two by two units
// below them, two small tiles at the bottom. Built once; callers get copies.
const QList<QVariantMap> &defaultCells()
{
    static const QList<QVariantMap> cells = [] {
        const struct
        {
            // The places cover the page exactly: 1 + 1 + 4 + 1 + 1 = 8 units of a 2 by 4 grid.
            // Their number must match the 5 that layoutWithColumnIds divides by.
            double x, y, width, height;
        } places[] = {{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 2, 2}, {0, 3, 1, 1}, {1, 3, 1, 1}};
        QList<QVariantMap> list;
        for (const auto &p : places) {
            QVariantMap cell;
            cell.insert(kDashboardLayoutOriginKey, DashboardLayoutParser::origin(QPointF(p.x, p.y)));
            cell.insert(kDashboardLayoutSizeKey, DashboardLayoutParser::size(QSizeF(p.width, p.height)));
            // In unit steps, the spacings before a cell equal its position: the cell at (1, 3) has
            // one to its left and three above it.
            cell.insert(kDashboardLayoutPreviousCellsCountKey, DashboardLayoutParser::previous(QPointF(p.x, p.y)));
            list.append(cell);
        }
        return list;
    }();
    return cells;
}

// The object is taken by value, so the insert replaces any orientation stored inside it without
// touching the caller's map. The dictionary key therefore decides the orientation.
DashboardLayoutRef layoutOf(QVariantMap object, const QString &orientationKey)
{
    object.insert(kDashboardLayoutOrientationKey, orientationKey);
    return DashboardLayout::initWithLayoutObject(object);
}

} // namespace

DashboardLayoutParser DashboardLayoutParser::initWithDictionary(const QVariantMap &dictionary)
{
    DashboardLayoutParser parser;
    parser.parseDictionary(dictionary);
    return parser;
}

DashboardLayoutParser DashboardLayoutParser::initWithLayout(const QString &text)
{
    DashboardLayoutParser parser;
    parser.parseLayout(text);
    return parser;
}

DashboardLayoutParser DashboardLayoutParser::initWIthColumnIds(const QStringList &columnIds)
{
    return initWithDictionary(layoutWithColumnIds(columnIds));
}

QVariantMap DashboardLayoutParser::origin(const QPointF &point)
{
    return {{kDashboardLayoutXKey, point.x()}, {kDashboardLayoutYKey, point.y()}};
}

QVariantMap DashboardLayoutParser::size(const QSizeF &size)
{
    return {{kDashboardLayoutWidthKey, size.width()}, {kDashboardLayoutHeightKey, size.height()}};
}

QVariantMap DashboardLayoutParser::previous(const QPointF &point)
{
    return {{kDashboardLayoutPreviousCellsRowKey, point.x()}, {kDashboardLayoutPreviousCellsColumnKey, point.y()}};
}

QVariantMap DashboardLayoutParser::cellForIndex(qint64 index)
{
    const QList<QVariantMap> &cells = defaultCells();
    // The range is checked first because QList::at() requires a valid index. The returned map is a
    // copy, so callers can add keys without changing the shared defaults.
    return index >= 0 && index < cells.size() ? cells.at(index) : QVariantMap();
}

QVariantMap DashboardLayoutParser::layoutWithColumnIds(const QStringList &columnIds)
{
    QVariantList cells;
    cells.reserve(columnIds.size());
    for (const QString &identifier : columnIds) {
        // An identifier given twice takes the place of its first position both times.
        const qsizetype i = columnIds.indexOf(identifier);
        // Pages count from 0: identifier 7 takes place 7 % 5 = 2 on page 7 / 5 = 1. For "a", "a",
        // "b" the indexes are 0, 0 and 2, so place 1 stays empty.
        QVariantMap cell = cellForIndex(i % 5);
        cell.insert(kDashboardLayoutCellPageKey, qint64(i / 5));
        cell.insert(kDashboardLayoutColumnIdKey, identifier);
        cells.append(cell);
    }
    // The page count is rounded up: 7 identifiers give ceil(1.4) = 2 pages. No identifiers give 0,
    // which DashboardLayout::parseJson raises to 1.
    const QVariantMap layout{{kDashboardLayoutWidthKey, 2},
                             {kDashboardLayoutHeightKey, 4},
                             {kDashboardLayoutNumberPagesKey, qint64(std::ceil(double(columnIds.size()) / 5.0))},
                             {kDashboardLayoutCellsKey, cells}};
    // Both keys are present, so parseDictionary has no missing orientation to fill in.
    return {{kDashboardLayoutOrientationPortrait, layout}, {kDashboardLayoutOrientationLandscape, layout}};
}

DashboardLayoutRef DashboardLayoutParser::layoutForOrientation(qint64 orientation) const
{
    const QString key = DashboardLayoutKeys::layoutKeyForOrientation(orientation);
    if (key.isNull() || !m_layouts)
        return nullptr;
    // A known orientation that the dictionary did not hold also gives null, as the hash returns an
    // empty pointer for it.
    return m_layouts->value(key);
}

void DashboardLayoutParser::parseLayout(const QString &text)
{
    // This return and the one for text that is no JSON object both come before parseDictionary, so
    // layouts from an earlier parse stay in place.
    if (text.isNull())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return;
    parseDictionary(document.object().toVariantMap());
}

void DashboardLayoutParser::parseDictionary(const QVariantMap &dictionary)
{
    // The table is created before the loop, so even an empty dictionary counts as parsed and
    // layouts() then holds an empty table.
    m_layouts = Layouts();
    m_order.clear();
    std::optional<qsizetype> expectedCells;
    // A QVariantMap iterates in ascending key order, so "Landscape" comes before "Portrait"
    // however the source text had them.
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantMap)
            continue;
        const DashboardLayoutRef layout = layoutOf(it.value().toMap(), it.key());
        const qsizetype cells = layout->layoutItems().size();
        // The first layout sets the expected count. A different count is only logged, and the
        // layout is still stored.
        if (!expectedCells)
            expectedCells = cells;
        else if (*expectedCells != cells)
            ZLOG_WARNING(MismatchMessage);
        m_layouts->insert(it.key(), layout);
        m_order.append(it.key());
    }
    // This counts dictionary entries, not parsed layouts, so a second entry stops the fill-in even
    // if the loop skipped it.
    if (dictionary.size() != 1)
        return;
    const QString key = dictionary.firstKey();
    const QVariant value = dictionary.first();
    if (value.typeId() != QMetaType::QVariantMap)
        return;
    if (key == kDashboardLayoutOrientationLandscape) {
        // The object is parsed a second time under the other key, so the two orientations own
        // separate cells and changing one leaves the other alone. A lone narrow orientation is not
        // mirrored.
        m_layouts->insert(kDashboardLayoutOrientationPortrait, layoutOf(value.toMap(), kDashboardLayoutOrientationPortrait));
        m_order.append(kDashboardLayoutOrientationPortrait);
    } else if (key == kDashboardLayoutOrientationPortrait) {
        m_layouts->insert(kDashboardLayoutOrientationLandscape, layoutOf(value.toMap(), kDashboardLayoutOrientationLandscape));
        m_order.append(kDashboardLayoutOrientationLandscape);
    }
}

// The text is empty both before a parse and after one that stored no layouts.
QString DashboardLayoutParser::description() const
{
    QString text;
    if (!m_layouts)
        return text;
    for (const QString &key : m_order)
        if (const DashboardLayoutRef layout = m_layouts->value(key))
            text += layout->description() + QLatin1Char('\n');
    return text;
}
