#include "ui/ZLEmptyStateView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

namespace {
constexpr int EmptyStateMargin = 20;
constexpr int EmptyStateSpacing = 12;
constexpr int EmptyStatePictureSide = 160;
} // namespace

ZLEmptyStateView::ZLEmptyStateView(QWidget *parent) : QWidget(parent)
{
}

void ZLEmptyStateView::setImageView(kit::ImageView *view)
{
    m_imageView = view;
    layOut();
}

void ZLEmptyStateView::setMsgLabel(kit::Label *label)
{
    m_msgLabel = label;
    if (label)
        if (std::optional<QFont> font = SkinManager::defaultManager().fonts().generalCellTitle())
            label->setFont(*font);
    layOut();
}

void ZLEmptyStateView::awakeFromNib()
{
    kit::view::setBackgroundColor(this, SkinManager::defaultManager().colors().containerBackgroundColor());
}

void ZLEmptyStateView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// The message fills the view, centred, when there is no picture; a picture takes the upper half
// (ending just above the middle) and the message starts below it. Neither depends on the text,
// which callers set after the view is placed.
void ZLEmptyStateView::layOut()
{
    const int w = std::max(0, width() - 2 * EmptyStateMargin);
    const int h = std::max(0, height() - 2 * EmptyStateMargin);
    const bool picture = m_imageView && !m_imageView->image().isNull();
    if (m_imageView) {
        m_imageView->setVisible(picture);
        const int side = std::min(EmptyStatePictureSide, h / 2 - EmptyStateSpacing);
        m_imageView->setGeometry(EmptyStateMargin, height() / 2 - EmptyStateSpacing / 2 - std::max(0, side), w, std::max(0, side));
    }
    if (!m_msgLabel)
        return;
    if (picture) {
        m_msgLabel->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_msgLabel->setGeometry(EmptyStateMargin, height() / 2 + EmptyStateSpacing / 2, w, std::max(0, height() / 2 - EmptyStateMargin));
    } else {
        m_msgLabel->setTextAlignment(Qt::AlignCenter);
        m_msgLabel->setGeometry(EmptyStateMargin, EmptyStateMargin, w, h);
    }
}
