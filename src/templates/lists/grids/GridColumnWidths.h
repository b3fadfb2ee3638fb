#pragma once

#include "Model/CoreData/ZLGrid.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ZLDataItem;

// The column widths of the two spreadsheet pages: a first pass that sizes every column from the
// widest value the server reported for it, its title and a few type rules, and a second pass
// that spreads what the scrolling section leaves free over its columns. No row is read.
namespace gridwidths {

enum class Variant { SimpleGrid, Grid };

// What the first pass reads of one column.
struct ColumnInput
{
    QString columnType;
    // The data item column's widest value; null when the column or the value is missing.
    QString widestValue;
    bool hasFormat = false;
    // The widest value as the column's format writes it (read only with a format).
    QString formattedWidestValue;
    QString title;
    // Entries of the column's spark chart's data sources.
    int sparkSources = 0;
};

// The width table of the last first pass with its sums.
struct WidthTable
{
    QList<QList<double>> widths;
    double tableWidth = 0;
    double freezeSectionWidth = 0;
    // The out-grid actions column of the scrolling section, by its index there; only such a
    // column of that section keeps its width when the leftover is shared.
    std::optional<int> actionsColumnIndex;

    bool hasEntry(int section, int column) const
    {
        return section >= 0 && section < widths.size() && column >= 0 && column < widths[section].size();
    }
};

// Constants of the first pass, in points.
inline constexpr double MeasurementMargin = 10.0;
inline constexpr double FirstColumnAllowance = 15.0;
inline constexpr double HeaderMargin = 17.0;
inline constexpr int HeaderCharacters = 6;
inline constexpr double IconWidth = 32.0;
inline constexpr double CellMargin = 10.0;
// A widest value is measured on this many UTF-16 units at most: far past a third of any view,
// so a value of 100 KB costs no more than a long one.
inline constexpr int MeasuredCharacters = 512;

// The single-line width of a text in the grid font.
using Measure = std::function<double(const QString &text)>;
Measure gridTextMeasure();

// The column types that take the fixed icon width on the SimpleGrid page.
bool isSimpleGridIconWidthType(const QString &columnType);

ColumnInput inputForColumn(const ZLGridColumn &column, const ZLDataItem *dataItem);
QList<QList<ColumnInput>> inputsForGroups(const QList<ZLGrid::Columns> &groups, const ZLDataItem *dataItem);

// The first pass over the groups (one, or two with the frozen group first) at view width
// `viewWidth`, the grid padding added to the very first column.
WidthTable firstPass(const QList<QList<ColumnInput>> &groups, double viewWidth, Variant variant, const Measure &measure,
                     double gridPadding);

// The second pass: the width of (section, column) in a grid view `gridViewWidth` wide.
// `hasFrozenSection` is the page's own record that it shows two groups; `outGridActions` that
// the grid has out-grid actions. A place outside the table gets 0.
double columnWidth(const WidthTable &table, Variant variant, bool hasFrozenSection, bool outGridActions, int section,
                   int column, int columnsInSection, double gridViewWidth);
// Two groups: section 0 is the frozen width, the other the rest of the grid view; never below 0.
double sectionWidth(const WidthTable &table, int section, int groups, double gridViewWidth);

} // namespace gridwidths
