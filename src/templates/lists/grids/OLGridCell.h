#pragma once

#include "templates/base/CellViewProtocol.h"
#include "templates/base/GridItemView.h"

#include "platform/kit/FrozenGridView.h"

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QWidget>

// A one-pixel separator line along the bottom or the right edge of its cell. The widget covers
// the whole points at that edge; the line itself is one pixel of the main screen thick, at its
// fraction of a point, inside the cell.
class GridSeparatorView : public QWidget
{
public:
    enum class Edge { Bottom, Right };

    GridSeparatorView(Edge edge, QWidget *cell);

    Edge edge() const { return m_edge; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // The line's thickness in points: 1 divided by the main screen's scale.
    double thickness() const { return m_thickness; }
    // The line's frame in its cell, at fractions of a point.
    QRectF lineFrame() const;
    // Follows the cell's size, keeping its distance to the edge.
    void place();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Edge m_edge;
    QColor m_color = Qt::transparent;
    double m_thickness = 1;
};

// The data cell of every frozen-column grid: one item view that renders a cell model, with the
// grid's one-pixel separators along its bottom and, in a frozen column, its right edge.
class OLGridCell : public kit::FrozenGridViewCell, public CellViewProtocol
{
public:
    enum CellType { SimpleGridType = 0, GridType = 1 };

    explicit OLGridCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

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

    GridSeparatorView *bottomBorder() const { return m_bottomBorder; }
    GridSeparatorView *rightBorder() const { return m_rightBorder; }
    // How often the item view was rebuilt (for tests and the benchmark's count of draws).
    int rebuildCount() const { return m_rebuilds; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBorders();

    QPointer<GridItemView> m_itemView;
    int m_cellType = SimpleGridType;
    CellViewModelRef m_cellModel;
    bool m_frozen = false;
    QPointer<GridSeparatorView> m_bottomBorder;
    QPointer<GridSeparatorView> m_rightBorder;
    int m_rebuilds = 0;
};
