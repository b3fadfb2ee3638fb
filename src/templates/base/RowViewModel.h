#pragma once

#include "templates/base/CellViewModel.h"

#include <QList>
#include <QVariantList>

#include <memory>
#include <optional>

class PageWork;

class RowViewModel;
using RowViewModelRef = std::shared_ptr<RowViewModel>;

// One displayed data row: its cell models in the template's column order.
class RowViewModel
{
public:
    static RowViewModelRef create() { return std::make_shared<RowViewModel>(); }

    const QList<CellViewModelRef> &columnsModels() const { return m_columnsModels; }
    void setColumnsModels(QList<CellViewModelRef> models) { m_columnsModels = std::move(models); }
    // Declared for per-column heights; nothing sets it.
    const std::optional<QVariantList> &columnHeights() const { return m_columnHeights; }
    void setColumnHeights(std::optional<QVariantList> heights) { m_columnHeights = std::move(heights); }
    const CellViewModel::RowRef &row() const { return m_row; }
    void setRow(CellViewModel::RowRef row) { m_row = std::move(row); }
    bool isOneLayer() const { return m_isOneLayer; }
    void setIsOneLayer(bool isOneLayer) { m_isOneLayer = isOneLayer; }

    // The row model the list, row-detail and person-card screens show for a chosen row: one cell
    // model per column (in the order given, which is the template's ordinal order), each with the
    // row's cell for the column's dataItemColumnID (none when the row has no such cell), the
    // column and its type, the row, the page's cache, queues and tokens, and whether it is the
    // last column. No columns give an empty list, never none.
    static RowViewModelRef createRowModelForRow(const CellViewModel::RowRef &row,
                                                const QList<CellViewModel::ColumnRef> &columns, PageWork &page);

private:
    QList<CellViewModelRef> m_columnsModels;
    std::optional<QVariantList> m_columnHeights;
    CellViewModel::RowRef m_row;
    bool m_isOneLayer = false;
};
