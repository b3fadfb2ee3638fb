/*
 * Builds the model of one row by making a cell model for each column and wiring it to the row's
 * data and the page's shared resources.
 */
#include "templates/base/RowViewModel.h"

#include "templates/base/PageWork.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"

RowViewModelRef RowViewModel::createRowModelForRow(const CellViewModel::RowRef &row,
                                                   const QList<CellViewModel::ColumnRef> &columns, PageWork &page)
{
    RowViewModelRef model = create();
    model->setRow(row);
    model->setIsOneLayer(true);
    QList<CellViewModelRef> cells;
    cells.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const CellViewModel::ColumnRef &column = columns[i];
        CellViewModelRef cell = CellViewModel::create();
        // A null row or column gives an empty cell reference, yet the cell model is still added,
        // so model positions match column positions.
        cell->setDiCell(row && column ? row->DIcellForDIcolumnID(column->dataItemColumnID()) : CellViewModel::CellRef());
        cell->setMetaDataColumn(column);
        cell->setColumnType(column ? column->columnType() : QString());
        cell->setDiRow(row);
        page.fill(*cell);
        // With three columns only index 2 is last.
        cell->setIsLast(i == columns.size() - 1);
        cells.append(std::move(cell));
    }
    model->setColumnsModels(std::move(cells));
    return model;
}
