#pragma once

#include "templates/base/CellViewProtocol.h"

#include "platform/kit/TableView.h"

#include <QPointer>

class TemplatesItemView;

// One line of a cover-flow card: the item view that draws one column of the card's row.
class CoverFlowViewCell : public kit::TableViewCell, public CellViewProtocol
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("coverFlowCell");

    explicit CoverFlowViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    const CellViewModelRef &cellModel() const override { return m_cellModel; }
    // Stores the model and hands it to the item view; draws nothing.
    void setCellModel(const CellViewModelRef &model) override;
    TemplatesItemView *templateView() const { return m_templateView; }

    void prepareForReuse() override;
    void resetCell();
    void drawData();

private:
    CellViewModelRef m_cellModel;
    QPointer<TemplatesItemView> m_templateView;
};
