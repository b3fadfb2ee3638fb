/*
 * Puts a templates item view, loaded from its nib, into a table cell. The card sets the model and
 * then calls drawData(), because setting the model draws nothing. Reuse resets the item view but
 * leaves m_cellModel in place, so the card can fill the same model object again for the next line.
 */
#include "templates/lists/coverflow/CoverFlowViewCell.h"

#include "templates/base/CellContainerConfigurator.h"
#include "templates/base/TemplatesItemView.h"

#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

CoverFlowViewCell::CoverFlowViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    kit::view::setBackgroundColor(this, Qt::transparent);
    registerItemViews();
    // If nothing loads, m_templateView stays null and the calls on it are skipped throughout the
    // class.
    m_templateView = kit::Nib::loadFirst<TemplatesItemView>(TemplatesItemView::NibName, kit::NibOwner(this));
    if (m_templateView) {
        m_templateView->setParent(contentView());
        m_templateView->setGeometry(contentView()->rect());
        kit::view::setAutoresizingMask(m_templateView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
        m_templateView->show();
        CellContainerConfigurator::configureTemplatesCellView(m_templateView, QStringLiteral("CoverFlow"));
    }
    // A new cell starts from the same cleared state as a reused one.
    resetCell();
}

void CoverFlowViewCell::setCellModel(const CellViewModelRef &model)
{
    m_cellModel = model;
    if (m_templateView)
        m_templateView->setCellModel(model);
}

void CoverFlowViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    resetCell();
}

void CoverFlowViewCell::resetCell()
{
    if (!m_templateView)
        return;
    m_templateView->resetModel();
    m_templateView->resetView();
}

void CoverFlowViewCell::drawData()
{
    if (m_templateView)
        m_templateView->rebuildOneLayerView();
}
