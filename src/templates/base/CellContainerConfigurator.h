#pragma once

#include <QString>

class GridItemView;
class TemplatesItemView;

// The skin's fonts, text colours and backgrounds for the cell views of the cover flow and the
// grids, by template type. Stateless.
class CellContainerConfigurator
{
public:
    CellContainerConfigurator() = delete;

    // "CoverFlow" only; any other type leaves the view as it is.
    static void configureTemplatesCellView(TemplatesItemView *view, const QString &templateType);
    // "SimpleGrid" or "Grid"; the frozen flag is stored for every type.
    static void configureGridCellView(GridItemView *view, const QString &templateType, bool isFrozen);
    // The row background: clear for an odd row, the cell background colour for an even one.
    static void configureGridView(GridItemView *view, bool isOdd, const QString &type, bool isFrozen);
};
