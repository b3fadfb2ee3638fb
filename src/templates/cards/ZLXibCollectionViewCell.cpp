/*
 * Puts a card view into the cell's content view and passes it the model of the row shown. The
 * shadow is a graphics effect on that same content view, so it follows the card's drawn outline.
 */
#include "templates/cards/ZLXibCollectionViewCell.h"

#include "templates/cards/CardShadowEffect.h"

#include "platform/kit/View.h"

#include <QColor>

ZLXibCollectionViewCell::ZLXibCollectionViewCell(QWidget *parent) : kit::CollectionViewCell(parent)
{
    contentView()->setAutoFillBackground(false);
}

void ZLXibCollectionViewCell::addShadow()
{
    if (m_didAddShadow)
        return;
    // One point down, a point of blur, black at a fifth; blurred once per card outline.
    auto *shadow = new CardShadowEffect(this);
    shadow->setBlurRadius(2.0);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 51));
    // The widget takes ownership of the effect and would delete one installed before it.
    contentView()->setGraphicsEffect(shadow);
    m_didAddShadow = true;
    ++m_shadowCount;
}

void ZLXibCollectionViewCell::setCellModel(const ZLXibViewModelRef &model)
{
    m_cellModel = model;
    if (!m_xibView) {
        m_xibView = new ZLXibView(contentView());
        m_xibView->setGeometry(contentView()->rect());
        // The frame is set once, above; the flexible mask carries later resizes to the card.
        kit::view::setAutoresizingMask(m_xibView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
        m_xibView->show();
    }
    m_xibView->setViewModel(model);
}
