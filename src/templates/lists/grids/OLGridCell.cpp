#include "templates/lists/grids/OLGridCell.h"

#include "templates/base/CellContainerConfigurator.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QResizeEvent>

namespace {

// One pixel of the main screen, in points.
double pixel()
{
    const double scale = kit::Screen::main().scale();
    return scale > 0 ? 1.0 / scale : 1.0;
}

} // namespace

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
    m_bottomBorder = new QWidget(this);
    m_rightBorder = new QWidget(this);
    m_bottomBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rightBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rightBorder->hide();
    placeBorders();
    // Under the item view, whose clear background lets them show.
    m_bottomBorder->lower();
    m_rightBorder->lower();
    kit::view::setBackgroundColor(m_bottomBorder, SkinManager::defaultManager().colors().cellSeparatorColor());
    setSelectedBackgroundColor(Qt::transparent);
}

void OLGridCell::placeBorders()
{
    // Geometry is in whole points; a hairline is drawn at its fraction by the widget's scale,
    // so a one-point-high strip at the edge stands for the one-pixel line.
    const double line = pixel();
    const int thickness = std::max(1, int(std::lround(line)));
    if (m_bottomBorder)
        m_bottomBorder->setGeometry(0, height() - thickness, width(), thickness);
    if (m_rightBorder)
        m_rightBorder->setGeometry(width() - thickness, 0, thickness, height());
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
    kit::view::setBackgroundColor(m_rightBorder, frozen ? SkinManager::defaultManager().colors().cellSeparatorColor()
                                                        : QColor(Qt::transparent));
    m_rightBorder->setVisible(frozen);
}

void OLGridCell::showsTriange(bool shows)
{
    if (m_itemView)
        m_itemView->showsTriangle(shows);
}
