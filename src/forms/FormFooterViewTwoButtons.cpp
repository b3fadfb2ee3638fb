/*
 * Lays out two equal buttons side by side, each over its own background view. The setters only
 * store and style the parts, so positions come from the resize handler, which skips a missing
 * part. Titles are left to the caller.
 */
#include "forms/FormFooterViewTwoButtons.h"

#include "forms/FormButtonStyle.h"

#include <algorithm>

namespace {
constexpr int TwoButtonsMargin = 12;
constexpr int TwoButtonsGap = 12;
constexpr int TwoButtonsHeight = 44;
constexpr int TwoButtonsMaxWidth = 360;
} // namespace

FormFooterViewTwoButtons::FormFooterViewTwoButtons(QWidget *parent) : QWidget(parent) {}

void FormFooterViewTwoButtons::setRigthBackgroundHelper(FormCardView *view)
{
    m_rigthBackgroundHelper = view;
    FormButtonStyle::styleBackground(view);
}

void FormFooterViewTwoButtons::setLeftBackgroundHelper(FormCardView *view)
{
    m_leftBackgroundHelper = view;
    FormButtonStyle::styleBackground(view);
}

void FormFooterViewTwoButtons::setLeftButton(QPushButton *button)
{
    m_leftButton = button;
    FormButtonStyle::styleTitle(button);
}

void FormFooterViewTwoButtons::setRightButton(QPushButton *button)
{
    m_rightButton = button;
    FormButtonStyle::styleTitle(button);
}

void FormFooterViewTwoButtons::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At width 320 the total is 296 and each face (296 - 12) / 2 = 142 wide, the left one at x 12.
    // The total stops at 732, two full buttons and the gap.
    const int total = std::min(2 * TwoButtonsMaxWidth + TwoButtonsGap, std::max(0, width() - 2 * TwoButtonsMargin));
    // A total smaller than the gap would give a negative width, so it ends at 0.
    const int each = std::max(0, (total - TwoButtonsGap) / 2);
    const int left = (width() - total) / 2;
    const int top = (height() - TwoButtonsHeight) / 2;
    const QRect leftFace(left, top, each, TwoButtonsHeight);
    // Measured back from the right edge, so an odd pixel widens the gap, not the margin: a total
    // of 297 still gives faces of 142, with 13 between them.
    const QRect rightFace(left + total - each, top, each, TwoButtonsHeight);
    if (m_leftBackgroundHelper)
        m_leftBackgroundHelper->setGeometry(leftFace);
    if (m_rigthBackgroundHelper)
        m_rigthBackgroundHelper->setGeometry(rightFace);
    if (m_leftButton) {
        m_leftButton->setGeometry(leftFace);
        m_leftButton->raise();
    }
    if (m_rightButton) {
        m_rightButton->setGeometry(rightFace);
        m_rightButton->raise();
    }
}
