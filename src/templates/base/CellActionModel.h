#pragma once

#include "templates/base/CellViewModel.h"

#include <QString>

#include <memory>

// The cell a popup is opened for: its column, data cell, row and the column type of the cell
// model it was opened from.
class CellActionModel
{
public:
    CellActionModel() = default;
    // What the popup base takes from the cell model it is opened with.
    explicit CellActionModel(const CellViewModel &cellModel);

    const CellViewModel::ColumnRef &metaDataColumn() const { return m_metaDataColumn; }
    void setMetaDataColumn(CellViewModel::ColumnRef column) { m_metaDataColumn = std::move(column); }
    const CellViewModel::CellRef &diCell() const { return m_diCell; }
    void setDiCell(CellViewModel::CellRef cell) { m_diCell = std::move(cell); }
    const CellViewModel::RowRef &diRow() const { return m_diRow; }
    void setDiRow(CellViewModel::RowRef row) { m_diRow = std::move(row); }
    const QString &columnType() const { return m_columnType; }
    void setColumnType(const QString &columnType) { m_columnType = columnType; }

private:
    CellViewModel::ColumnRef m_metaDataColumn;
    CellViewModel::CellRef m_diCell;
    CellViewModel::RowRef m_diRow;
    QString m_columnType;
};

using CellActionModelRef = std::shared_ptr<CellActionModel>;
