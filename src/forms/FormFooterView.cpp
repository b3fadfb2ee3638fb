/*
 * Styles the footer's button and background as they are set, then gives both the same centred
 * rectangle on each resize.
 */
#include "forms/FormFooterView.h"

#include "forms/FormButtonStyle.h"

#include <algorithm>

namespace {
constexpr int FooterMargin = 12;
constexpr int FooterButtonHeight = 44;
constexpr int FooterButtonMaxWidth = 360;
} // namespace

FormFooterView::FormFooterView(QWidget *parent) : QWidget(parent) {}

void FormFooterView::setBackgroundHelper(FormCardView *view)
{
    m_backgroundHelper = view;
    FormButtonStyle::styleBackground(view);
}

void FormFooterView::setFooterButton(QPushButton *button)
{
    m_footerButton = button;
    if (!button)
        return;
    FormButtonStyle::styleTitle(button);
    button->setText(QStringLiteral("Done"));
}

void FormFooterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A width of 320 leaves 296 between the margins, with the face at x 12; a width of 500 is
    // capped at 360, with the face at x 70.
    const int width = std::min(FooterButtonMaxWidth, std::max(0, this->width() - 2 * FooterMargin));
    const QRect face((this->width() - width) / 2, (height() - FooterButtonHeight) / 2, width, FooterButtonHeight);
    if (m_backgroundHelper)
        m_backgroundHelper->setGeometry(face);
    if (m_footerButton) {
        m_footerButton->setGeometry(face);
        // Raised so that the background, when it is a sibling, cannot cover the title.
        m_footerButton->raise();
    }
}
