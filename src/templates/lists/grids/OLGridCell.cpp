#include "templates/lists/grids/OLGridCell.h"

#include "templates/base/CellContainerConfigurator.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

// One pixel of the main screen, in points.
double pixel()
{
    const double scale = kit::Screen::main().scale();
    return scale > 0 ? 1.0 / scale : 1.0;
}

} // namespace

GridSeparatorView::GridSeparatorView(Edge edge, QWidget *cell) : QWidget(cell), m_edge(edge), m_thickness(pixel())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    place();
}

void GridSeparatorView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QRectF GridSeparatorView::lineFrame() const
{
    const QWidget *cell = parentWidget();
    const double w = cell ? cell->width() : width();
    const double h = cell ? cell->height() : height();
    if (m_edge == Edge::Bottom)
        return QRectF(0, h - m_thickness, w, m_thickness);
    return QRectF(w - m_thickness, 0, m_thickness, h);
}

void GridSeparatorView::place()
{
    const QRectF line = lineFrame();
    // The whole points that hold the line.
    const QRect strip = QRectF(std::floor(line.left()), std::floor(line.top()),
                               std::ceil(line.right()) - std::floor(line.left()),
                               std::ceil(line.bottom()) - std::floor(line.top()))
                            .toRect();
    if (geometry() != strip)
        setGeometry(strip);
}

void GridSeparatorView::paintEvent(QPaintEvent *)
{
    if (m_color.alpha() == 0)
        return;
    // Never thinner than one pixel of what it is drawn on: a grab at scale 1 still shows the
    // line that a 2x screen draws in one device pixel.
    const double thickness = std::max(m_thickness, 1.0 / std::max(1.0, devicePixelRatioF()));
    QPainter painter(this);
    if (m_edge == Edge::Bottom)
        painter.fillRect(QRectF(0, height() - thickness, width(), thickness), m_color);
    else
        painter.fillRect(QRectF(width() - thickness, 0, thickness, height()), m_color);
}

OLGridCell::OLGridCell(const QString &reuseIdentifier, QWidget *parent) : kit::FrozenGridViewCell(reuseIdentifier, parent)
{
    resize(100, 56);
    m_itemView = new GridItemView(rect(), this);
    kit::view::setBackgroundColor(m_itemView, Qt::transparent);
    configureGridItemViewForType();
    // The item view draws the text; the base cell's own label stays empty, and hidden, so no
    // frame paints it.
    if (kit::Label *label = textLabel()) {
        kit::view::setBackgroundColor(label, Qt::transparent);
        label->hide();
    }
    m_bottomBorder = new GridSeparatorView(GridSeparatorView::Edge::Bottom, this);
    m_rightBorder = new GridSeparatorView(GridSeparatorView::Edge::Right, this);
    m_rightBorder->hide();
    // Under the item view, whose clear background lets them show.
    m_bottomBorder->lower();
    m_rightBorder->lower();
    m_bottomBorder->setColor(SkinManager::defaultManager().colors().cellSeparatorColor());
    setSelectedBackgroundColor(Qt::transparent);
}

void OLGridCell::placeBorders()
{
    if (m_bottomBorder)
        m_bottomBorder->place();
    if (m_rightBorder)
        m_rightBorder->place();
    if (m_itemView)
        m_itemView->setGeometry(rect());
}

void OLGridCell::resizeEvent(QResizeEvent *event)
{
    kit::FrozenGridViewCell::resizeEvent(event);
    placeBorders();
}

void OLGridCell::setCellType(int type)
{
    if (type == m_cellType)
        return;
    m_cellType = type;
    configureGridItemViewForType();
}

void OLGridCell::configureGridItemViewForType()
{
    if (!m_itemView)
        return;
    if (m_cellType == SimpleGridType)
        CellContainerConfigurator::configureGridCellView(m_itemView, QStringLiteral("SimpleGrid"), false);
    else if (m_cellType == GridType)
        CellContainerConfigurator::configureGridCellView(m_itemView, QStringLiteral("Grid"), false);
}

void OLGridCell::drawCell(const CellViewModelRef &model)
{
    if (model == m_cellModel || !m_itemView)
        return;
    m_cellModel = model;
    m_itemView->setCellModel(model);
    configureGridItemViewForType();
    if (m_cellType == SimpleGridType) {
        m_itemView->rebuildOneLayerViewIsOdd(false, false);
        ++m_rebuilds;
    } else if (m_cellType == GridType) {
        m_itemView->rebuildTwoLayerViewIsOdd(false, false);
        ++m_rebuilds;
    }
}

void OLGridCell::setFrozen(bool frozen)
{
    if (frozen == m_frozen)
        return;
    m_frozen = frozen;
    configureFrozen(frozen);
}

void OLGridCell::configureFrozen(bool frozen)
{
    if (!m_rightBorder)
        return;
    m_rightBorder->setColor(frozen ? SkinManager::defaultManager().colors().cellSeparatorColor() : QColor(Qt::transparent));
    m_rightBorder->setVisible(frozen);
}

void OLGridCell::showsTriange(bool shows)
{
    if (m_itemView)
        m_itemView->showsTriangle(shows);
}
