#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

// The screen orientations a dashboard layout is kept for; the screen asks only for the first two.
enum DashboardLayoutOrientation : qint64 {
    DashboardLayoutOrientationUnknown = -1,
    DashboardLayoutOrientationLandscape = 0,
    DashboardLayoutOrientationPortrait = 1,
    DashboardLayoutOrientationLandscapeNarrow = 2,
    DashboardLayoutOrientationPortraitNarrow = 3,
};

inline const QString kDashboardLayoutOrientationLandscape = QStringLiteral("Landscape");
inline const QString kDashboardLayoutOrientationPortrait = QStringLiteral("Portrait");
inline const QString kDashboardLayoutOrientationLandscapeNarrow = QStringLiteral("LandscapeNarrow");
inline const QString kDashboardLayoutOrientationPortraitNarrow = QStringLiteral("PortraitNarrow");

inline const QString kDashboardLayoutWidthKey = QStringLiteral("Width");
inline const QString kDashboardLayoutHeightKey = QStringLiteral("Height");
inline const QString kDashboardLayoutNumberPagesKey = QStringLiteral("Pages");
inline const QString kDashboardLayoutOrientationKey = QStringLiteral("Orientation");
inline const QString kDashboardLayoutCellsKey = QStringLiteral("Cells");
inline const QString kDashboardLayoutOriginKey = QStringLiteral("Origin");
inline const QString kDashboardLayoutXKey = QStringLiteral("X");
inline const QString kDashboardLayoutYKey = QStringLiteral("Y");
inline const QString kDashboardLayoutSizeKey = QStringLiteral("Size");
inline const QString kDashboardLayoutPreviousCellsCountKey = QStringLiteral("PreviousCellsCount");
inline const QString kDashboardLayoutPreviousCellsRowKey = QStringLiteral("Row");
inline const QString kDashboardLayoutPreviousCellsColumnKey = QStringLiteral("Column");
inline const QString kDashboardLayoutColumnIdKey = QStringLiteral("GridColumnID");
inline const QString kDashboardLayoutCellPageKey = QStringLiteral("Page");

namespace DashboardLayoutKeys {
// The orientation of a key, tried as "Landscape", "Portrait", "PortraitNarrow", "LandscapeNarrow";
// -1 for any other text (also another letter case).
DashboardLayoutOrientation dashboardOrientation(const QString &key);
// The key of an orientation 0 to 3; a null text for any other value.
QString layoutKeyForOrientation(qint64 orientation);
// A layout number: a JSON number truncated toward zero, or a string's leading integer ("3abc" is
// 3, "abc" 0), both held to 32 bits; nothing for another type (null, a flag, an array, an object).
std::optional<qint32> integerValue(const QVariant &value);
} // namespace DashboardLayoutKeys

// The spacings a cell's position adds: those to its left in its row, those above it in its column.
struct PreviousCellsDescription
{
    qint32 previousCellsInRow = 0;
    qint32 previousCellsInColumn = 0;
    bool operator==(const PreviousCellsDescription &) const = default;
};

// One tile of a dashboard layout: its page, unit origin and unit size, and the grid column it shows.
class CellLayoutItem
{
public:
    qint32 page() const { return m_page; }
    void setPage(qint32 page) { m_page = page; }
    const PreviousCellsDescription &previousCellsDesciption() const { return m_previousCellsDesciption; }
    void setPreviousCellsDesciption(const PreviousCellsDescription &description) { m_previousCellsDesciption = description; }
    const QString &columnId() const { return m_columnId; }
    void setColumnId(const QString &columnId) { m_columnId = columnId; }
    const QPointF &origin() const { return m_origin; }
    void setOrigin(const QPointF &origin) { m_origin = origin; }
    const QSizeF &size() const { return m_size; }
    void setSize(const QSizeF &size) { m_size = size; }

    // "ColumnId = … page = … origin = {x, y} size = {w, h} previousCells = {row = …,column = …}"
    QString description() const;

private:
    qint32 m_page = 0;
    PreviousCellsDescription m_previousCellsDesciption;
    QString m_columnId;
    QPointF m_origin;
    QSizeF m_size;
};

using CellLayoutItemRef = std::shared_ptr<CellLayoutItem>;

// How the tiles of one data row stand on a grid of equal units spread over pages, for one
// orientation, as read from the server's layout object. Values are kept as given: whether they
// can be laid out is the page layout's to decide.
class DashboardLayout
{
public:
    using Cells = QList<CellLayoutItemRef>;

    DashboardLayout() = default;
    explicit DashboardLayout(const QVariantMap &layout) { initWithLayout(layout); }
    static std::shared_ptr<DashboardLayout> initWithLayoutObject(const QVariantMap &layout)
    {
        return std::make_shared<DashboardLayout>(layout);
    }

    void initWithLayout(const QVariantMap &layout) { parseJson(layout); }
    void parseJson(const QVariantMap &layout);

    qint32 numberOfPages() const { return m_numberOfPages; }
    qint32 width() const { return m_width; }
    qint32 height() const { return m_height; }
    DashboardLayoutOrientation orientation() const { return m_orientation; }
    const Cells &cells() const { return m_cells; }
    void setCells(const Cells &cells) { m_cells = cells; }
    // A snapshot of the cells: later changes to the list do not show in it.
    Cells layoutItems() const { return m_cells; }

    QString description() const;

private:
    qint32 m_numberOfPages = 1;
    qint32 m_width = 0;
    qint32 m_height = 0;
    DashboardLayoutOrientation m_orientation = DashboardLayoutOrientationLandscape;
    Cells m_cells;
};

using DashboardLayoutRef = std::shared_ptr<DashboardLayout>;
