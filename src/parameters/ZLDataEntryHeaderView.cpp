/*
 * Styles a table section header from the shared skin and places its parts by hand. The part
 * pointers come through setters and may be null, so each use is guarded. awakeFromNib() sets the
 * first look, and prepareForReuse() puts back what a screen may have changed for its previous
 * section. Every resize lays the parts out again.
 */
#include "parameters/ZLDataEntryHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "ui/ZLSpinnerView.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

ZLDataEntryHeaderView::ZLDataEntryHeaderView(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewHeaderFooterView(reuseIdentifier, parent)
{
}

void ZLDataEntryHeaderView::awakeFromNib()
{
    SkinManager &skin = SkinManager::defaultManager();
    kit::view::setBackgroundColor(contentView(), skin.colors().zenlarkExtraLightGrey());
    if (m_headerLabel) {
        m_headerLabel->setTextColor(skin.colors().cellGeneralTextColor());
        // A skin without this font leaves the label with the one it already has.
        if (const std::optional<QFont> font = skin.fonts().generalCellTitle())
            m_headerLabel->setFont(*font);
    }
    if (m_spinnerImageView) {
        m_spinnerImageView->maskColor(skin.colors().cellGeneralTextColor());
        m_spinnerImageView->hide();
    }
    if (m_mandatoryStarLabel)
        m_mandatoryStarLabel->hide();
}

void ZLDataEntryHeaderView::prepareForReuse()
{
    kit::TableViewHeaderFooterView::prepareForReuse();
    SkinManager &skin = SkinManager::defaultManager();
    if (m_headerLabel) {
        m_headerLabel->setText(QStringLiteral(""));
        m_headerLabel->setTextColor(skin.colors().cellGeneralTextColor());
    }
    // The rotation is stopped as well as hidden, so a header recycled while waiting does not go on
    // animating unseen.
    if (m_spinnerImageView) {
        m_spinnerImageView->stopRotationAnimation();
        m_spinnerImageView->hide();
    }
    if (m_mandatoryStarLabel)
        m_mandatoryStarLabel->hide();
    if (m_backGroundMaskView)
        kit::view::setBackgroundColor(m_backGroundMaskView, skin.colors().zenlarkExtraLightGrey());
}

void ZLDataEntryHeaderView::animateWaiting()
{
    if (!m_spinnerImageView)
        return;
    m_spinnerImageView->show();
    m_spinnerImageView->startRotationAnimation();
}

void ZLDataEntryHeaderView::endAnimateWaiting()
{
    if (!m_spinnerImageView)
        return;
    m_spinnerImageView->stopRotationAnimation();
    m_spinnerImageView->hide();
}

void ZLDataEntryHeaderView::resizeEvent(QResizeEvent *event)
{
    kit::TableViewHeaderFooterView::resizeEvent(event);
    layoutParts();
}

// The star before the name, the spinner and the indicator at the right edge.
void ZLDataEntryHeaderView::layoutParts()
{
    // Everything hangs on the right edge: the indicator ends 10 short of it, the spinner ends 8
    // before the indicator, and the label stops at w - 72, 6 before the spinner.
    const int w = contentView()->width();
    const int h = contentView()->height();
    if (m_backGroundMaskView)
        m_backGroundMaskView->setGeometry(0, 0, w, h);
    if (m_mandatoryStarLabel)
        m_mandatoryStarLabel->setGeometry(4, (h - 20) / 2, 14, 20);
    if (m_closeIndicatiorImageView)
        m_closeIndicatiorImageView->setGeometry(w - 34, (h - 24) / 2, 24, 24);
    if (m_spinnerImageView)
        m_spinnerImageView->setGeometry(w - 66, (h - 24) / 2, 24, 24);
    // Below a width of 92 the subtraction goes negative, so the label's width is held at 0.
    if (m_headerLabel)
        m_headerLabel->setGeometry(20, 0, std::max(0, w - 20 - 72), h);
}
