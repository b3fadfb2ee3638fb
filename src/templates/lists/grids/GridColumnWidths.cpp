/*
 * Turns the columns of a grid into a table of widths, and that table into the widths a grid view
 * asks for. inputsForGroups copies what matters out of the model, firstPass measures it into a
 * WidthTable, and columnWidth and sectionWidth answer from the table without measuring again.
 * Nothing is kept here between calls: the caller holds the table and has to build a new one when
 * the columns, the view width or the font change.
 */
#include "templates/lists/grids/GridColumnWidths.h"

#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLSparkChart.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace gridwidths {

Measure gridTextMeasure()
{
    const QFont font = SkinManager::defaultManager().fonts().gridText().value_or(QFont());
    // The lambda holds its own copy of the metrics, so it stays valid after the local font is
    // gone, but it does not follow a later change of the skin's font.
    return [metrics = QFontMetricsF(font)](const QString &text) { return metrics.horizontalAdvance(text); };
}

bool isSimpleGridIconWidthType(const QString &columnType)
{
    // Matching is exact and case-sensitive. SparkChart is absent because firstPass gives it a
    // width of its own.
    static const QStringList types{QStringLiteral("Action"),   QStringLiteral("OutGridActions"), QStringLiteral("Address"),
                                   QStringLiteral("Navigation"), QStringLiteral("URL"),         QStringLiteral("Email"),
                                   QStringLiteral("Phone"),    QStringLiteral("KPI"),            QStringLiteral("Icon")};
    return types.contains(columnType);
}

ColumnInput inputForColumn(const ZLGridColumn &column, const ZLDataItem *dataItem)
{
    ColumnInput input;
    input.columnType = column.columnType();
    input.title = column.columnFriendlyName();
    // Without a data item, or without a matching column in it, the widest value stays null and
    // firstPass counts it as 0 wide.
    if (dataItem)
        if (const platform::store::Ref<ZLDIColumn> source = dataItem->DIcolumnWithID(column.dataItemColumnID()))
            input.widestValue = source->columnWidestValue().left(MeasuredCharacters);
    input.hasFormat = bool(column.format());
    // The format is applied to the value already cut to MeasuredCharacters, and its result is cut
    // again because a format may lengthen the text.
    if (input.hasFormat)
        input.formattedWidestValue = NSStringFormats::formatForGridColumn(input.widestValue, &column).left(MeasuredCharacters);
    if (const platform::store::Ref<ZLSparkChart> spark = column.sparkChart())
        input.sparkSources = int(spark->dataSourceIds().size());
    return input;
}

QList<QList<ColumnInput>> inputsForGroups(const QList<ZLGrid::Columns> &groups, const ZLDataItem *dataItem)
{
    QList<QList<ColumnInput>> inputs;
    inputs.reserve(groups.size());
    for (const ZLGrid::Columns &group : groups) {
        QList<ColumnInput> columns;
        columns.reserve(group.size());
        for (const ZLGrid::ColumnRef &column : group)
            if (column)
                columns.append(inputForColumn(*column, dataItem));
        // A group without columns still adds its empty list, so the section indexes of the result
        // match those of the groups.
        inputs.append(columns);
    }
    return inputs;
}

WidthTable firstPass(const QList<QList<ColumnInput>> &groups, double viewWidth, Variant variant, const Measure &measure,
                     double gridPadding)
{
    WidthTable table;
    const double width = std::max(0.0, viewWidth);
    const bool simple = variant == Variant::SimpleGrid;
    for (int g = 0; g < groups.size(); ++g) {
        const bool frozenGroup = groups.size() == 2 && g == 0;
        QList<double> list;
        list.reserve(groups[g].size());
        for (int c = 0; c < groups[g].size(); ++c) {
            const ColumnInput &column = groups[g][c];
            // Only the scrolling section's actions column matters to the second pass.
            if (simple && !frozenGroup && column.columnType == QLatin1String("OutGridActions"))
                table.actionsColumnIndex = c;
            // Example for a first Grid column in a view 300 wide: a value measuring 80 gives 90,
            // the first-column allowance makes it 105, and the cap of a third cuts it to 100. A
            // title start measuring 40 needs only 57, so 100 stays; a grid padding of 8 and the
            // cell margin bring the entry to 118.
            double w = (column.widestValue.isEmpty() ? 0.0 : measure(column.widestValue)) + MeasurementMargin;
            if (column.hasFormat)
                w = measure(column.formattedWidestValue) + MeasurementMargin;
            // On the Grid page the icon width is set before the first-column allowance, so an icon
            // in the first column starts from 47. A column with a format keeps its measured width
            // instead.
            if (!simple && !column.hasFormat
                && (column.columnType == QLatin1String("Icon") || column.columnType == QLatin1String("KPI")))
                w = IconWidth;
            if (c == 0)
                w += FirstColumnAllowance;
            if (w > width / 3)
                w = width / 3;
            // Here the icon width comes after the allowance and the cap, so it replaces both. It
            // is still no final width: a title start needing 57 wins over the 32 below.
            if (simple && isSimpleGridIconWidthType(column.columnType))
                w = IconWidth;
            // Also placed after the cap, so many sources may take more than a third: in a view 300
            // wide, 4 sources give 40 and 12 give 120.
            if (simple && column.columnType == QLatin1String("SparkChart"))
                w = width / 30 * std::max(0, column.sparkSources);
            const double h = measure(column.title.left(HeaderCharacters)) + HeaderMargin;
            double f = w > h ? w : h;
            if (g == 0 && c == 0)
                f += gridPadding;
            // The same entry goes into the list and into the sum of its section, so each sum stays
            // equal to the total of its columns, which the sharing in columnWidth relies on.
            const double entry = std::max(0.0, f + CellMargin);
            list.append(entry);
            (frozenGroup ? table.freezeSectionWidth : table.tableWidth) += entry;
        }
        table.widths.append(list);
    }
    return table;
}

double columnWidth(const WidthTable &table, Variant variant, bool hasFrozenSection, bool outGridActions, int section,
                   int column, int columnsInSection, double gridViewWidth)
{
    // This also covers calls made before the first pass has run, when the table is still empty.
    if (!table.hasEntry(section, column))
        return 0;
    const bool simple = variant == Variant::SimpleGrid;
    // Going through float drops tiny rounding remainders: 50.0000000001 becomes 50, which the ceil
    // at the end would otherwise turn into 51.
    const double v = float(table.widths[section][column]);
    double result = v;
    if (!(hasFrozenSection && section == 0)) {
        // Example: a grid view 400 wide with a frozen width of 120 and a table width of 200 has 80
        // left over. Four columns get 20 each; with an actions column among them the other three
        // get about 26.7 each. When the columns already fill the space, they keep their first-pass
        // widths.
        const double free = gridViewWidth - table.freezeSectionWidth;
        if (free > table.tableWidth) {
            const double leftover = free - table.tableWidth;
            // The actions column of this section keeps its width; only columns that share count.
            const bool actionsHere = simple && outGridActions && table.actionsColumnIndex
                                     && *table.actionsColumnIndex < columnsInSection
                                     && (!hasFrozenSection || section == 1);
            if (actionsHere) {
                const int sharing = columnsInSection - 1;
                if (column != *table.actionsColumnIndex && sharing > 0)
                    result = v + leftover / sharing;
            } else if (columnsInSection > 0) {
                result = v + leftover / columnsInSection;
            }
        }
    }
    // Rounding up can make the columns of a SimpleGrid section together slightly wider than the
    // section, by less than one point per column.
    return simple ? std::ceil(result) : result;
}

double sectionWidth(const WidthTable &table, int section, int groups, double gridViewWidth)
{
    // In a grid view 400 wide, a frozen width of 120 leaves 280 for the second section; a frozen
    // width of 450 leaves it 0.
    if (groups == 2)
        return section == 0 ? std::max(0.0, table.freezeSectionWidth) : std::max(0.0, gridViewWidth - table.freezeSectionWidth);
    return std::max(0.0, gridViewWidth);
}

} // namespace gridwidths
