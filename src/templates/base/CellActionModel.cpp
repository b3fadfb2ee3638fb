/*
 * Takes the column, cell, row and column type from a CellViewModel, leaving its queues, cache and
 * cancel tokens behind.
 */
#include "templates/base/CellActionModel.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"

CellActionModel::CellActionModel(const CellViewModel &cellModel)
    : m_metaDataColumn(cellModel.metaDataColumn()),
      m_diCell(cellModel.diCell()),
      m_diRow(cellModel.diRow()),
      m_columnType(cellModel.columnType())
{
}
