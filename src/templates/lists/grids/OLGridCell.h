#pragma once

#include "templates/base/CellViewProtocol.h"
#include "templates/base/GridItemView.h"

#include "platform/kit/FrozenGridView.h"

#include <QPointer>
#include <QRectF>

// The data cell of every frozen-column grid: one item view that renders a cell model, with the
// grid's one-pixel separators along its bottom and, in a frozen column, its right edge, which
// the cell paints under the item view with its ground.
class OLGridCell : public kit::FrozenGridViewCell, public CellViewProtocol
{
public:
    enum CellType { SimpleGridType = 0, GridType = 1 };

    explicit OLGridCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    // The pool name of a section's data cells ("Cell0", "Cell1", ...).
    static QString reuseIdentifierForSection(int section);

    GridItemView *itemView() const { return m_itemView; }
    int cellType() const { return m_cellType; }
    // A new type restyles the item view at once.
    void setCellType(int type);
    void configureGridItemViewForType();

    const CellViewModelRef &cellModel() const override { return m_cellModel; }
    void setCellModel(const CellViewModelRef &model) override { drawCell(model); }
    // Keeps and renders the model; the very model drawn last draws nothing.
    void drawCell(const CellViewModelRef &model);

    bool isFrozen() const { return m_frozen; }
    void setFrozen(bool frozen);
    void configureFrozen(bool frozen);
    void showsTriange(bool shows);

    // Where the separators are drawn, in points: one pixel of the main screen thick (1 divided by
    // its scale), inside the cell along its bottom and right edges; the right one only in a
    // frozen column.
    QRectF bottomBorder() const;
    QRectF rightBorder() const;
    bool showsRightBorder() const { return m_frozen; }
    QColor separatorColour() const { return m_separatorColour; }
    // How often the item view was rebuilt (for tests and the benchmark's count of draws).
    int rebuildCount() const { return m_rebuilds; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeBorders();

    QPointer<GridItemView> m_itemView;
    int m_cellType = SimpleGridType;
    CellViewModelRef m_cellModel;
    bool m_frozen = false;
    QColor m_separatorColour;
    int m_rebuilds = 0;
};
