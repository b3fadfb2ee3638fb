#include "templates/lists/grids/OLGridCell.h"

#include "templates/base/CellContainerConfigurator.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QPainter>
#include <QRectF>
#include <QResizeEvent>

#include <algorithm>
#include <iterator>

namespace {

// One pixel of the main screen, in points.
double pixel()
{
    return kit::Screen::main().onePixel();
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
    m_separatorColour = SkinManager::defaultManager().colors().cellSeparatorColor();
    m_itemView->setParentPaintsPlainText(true);
    placeBorders();
    setSelectedBackgroundColor(Qt::transparent);
}

QString OLGridCell::reuseIdentifierForSection(int section)
{
    // Asked for by every cell that scrolls in: the names of the first sections are made once.
    static const QString names[] = {QStringLiteral("Cell0"), QStringLiteral("Cell1"), QStringLiteral("Cell2")};
    if (section >= 0 && section < int(std::size(names)))
        return names[section];
    return QStringLiteral("Cell%1").arg(section);
}

QRectF OLGridCell::bottomBorder() const
{
    const double thickness = pixel();
    return QRectF(0, height() - thickness, width(), thickness);
}

QRectF OLGridCell::rightBorder() const
{
    const double thickness = pixel();
    return QRectF(width() - thickness, 0, thickness, height());
}

void OLGridCell::placeBorders()
{
    if (m_itemView)
        m_itemView->setGeometry(rect());
}

void OLGridCell::paintEvent(QPaintEvent *)
{
    // The separators are strips of the cell's own painting, drawn over its ground and under the
    // item view: a widget apiece would cost a painter and a pass of its own in every frame. So is
    // the text of an item view that shows nothing else.
    const QColor ground = groundColour();
    const bool separators = m_separatorColour.isValid() && m_separatorColour.alpha() > 0;
    kit::Label *text = m_itemView && m_itemView->textPaintedByParent() ? m_itemView->primaryTextLabel() : nullptr;
    if (text && (text->isHidden() || text->text().isEmpty()))
        text = nullptr;
    if (!ground.isValid() && !separators && !text)
        return;
    QPainter painter(this);
    if (ground.isValid())
        painter.fillRect(rect(), ground);
    if (separators) {
        // Never thinner than one pixel of what it is drawn on: a grab at scale 1 still shows the
        // line that a 2x screen draws in one device pixel.
        const double least = 1.0 / std::max(1.0, devicePixelRatioF());
        QRectF bottom = bottomBorder();
        if (bottom.height() < least)
            bottom.setTop(bottom.bottom() - least);
        painter.fillRect(bottom, m_separatorColour);
        if (m_frozen) {
            QRectF right = rightBorder();
            if (right.width() < least)
                right.setLeft(right.right() - least);
            painter.fillRect(right, m_separatorColour);
        }
    }
    if (text) {
        painter.translate(m_itemView->pos() + text->pos());
        text->paintContents(painter);
    }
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
    // Styled once for its type (construction, setCellType): a rebuild begins from the item
    // view's reset, which puts back whatever the cell it showed before changed.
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

void OLGridCell::configureFrozen(bool)
{
    update();
}

void OLGridCell::showsTriange(bool shows)
{
    if (m_itemView)
        m_itemView->showsTriangle(shows);
}
