#pragma once

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"

#include "platform/store/Ref.h"

#include <QString>

#include <memory>
#include <type_traits>

// The cell a popup is opened for: its column, data cell, row and the column type of the cell
// model it was opened from.
class CellActionModel
{
public:
    using ColumnRef = platform::store::Ref<ZLGridColumn>;
    using CellRef = platform::store::Ref<ZLDICell>;
    using RowRef = platform::store::Ref<ZLDIRow>;

    CellActionModel() = default;
    // The four fields of a cell model (a CellViewModel).
    template <class Model>
        requires(!std::is_same_v<std::remove_cvref_t<Model>, CellActionModel>) && requires(const Model &model) {
            model.metaDataColumn();
            model.diCell();
            model.diRow();
            model.columnType();
        }
    explicit CellActionModel(const Model &model)
        : m_metaDataColumn(model.metaDataColumn()),
          m_diCell(model.diCell()),
          m_diRow(model.diRow()),
          m_columnType(model.columnType())
    {
    }

    const ColumnRef &metaDataColumn() const { return m_metaDataColumn; }
    void setMetaDataColumn(ColumnRef column) { m_metaDataColumn = std::move(column); }
    const CellRef &diCell() const { return m_diCell; }
    void setDiCell(CellRef cell) { m_diCell = std::move(cell); }
    const RowRef &diRow() const { return m_diRow; }
    void setDiRow(RowRef row) { m_diRow = std::move(row); }
    const QString &columnType() const { return m_columnType; }
    void setColumnType(const QString &columnType) { m_columnType = columnType; }

private:
    ColumnRef m_metaDataColumn;
    CellRef m_diCell;
    RowRef m_diRow;
    QString m_columnType;
};

using CellActionModelRef = std::shared_ptr<CellActionModel>;

// What acts on a cell: popups hold the cell they were opened for.
class CellActionProtocol
{
public:
    virtual ~CellActionProtocol() = default;
    virtual CellActionModelRef cellModel() const = 0;
    virtual void setCellModel(CellActionModelRef model) = 0;
};
