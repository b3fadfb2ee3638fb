/*
 * Resizes the mask and reports the remaining height: 100 gives 36, 20 gives -44.
 */
#include "browser/MaskView.h"

MaskView::MaskView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void MaskView::setBounds(const QRect &bounds)
{
    resize(bounds.size());
    if (m_delegate)
        m_delegate->maskViewDidChangeToHeight(this, double(height()) - CoveredBarsHeight);
}
