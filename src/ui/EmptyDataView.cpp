/*
 * Stacks an image over a message strip and leaves it to autoresizing masks to keep that
 * arrangement when the view changes size. The constructor does the geometry and the skin styling
 * once; setText() later touches the message alone.
 */
#include "ui/EmptyDataView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

namespace {
constexpr int MessageStripHeight = 30;
} // namespace

EmptyDataView::EmptyDataView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    kit::view::setFrame(this, frame);
    // Read after the frame is set, because both children are placed from these sizes: in a frame
    // of 320 by 480 the image is 450 high and the label starts at y 450.
    const int w = width();
    const int h = height();
    SkinManager &skin = SkinManager::defaultManager();

    m_imageView = new kit::ImageView(ZLFormats::imageNamed(QStringLiteral("empty-data-set")));
    m_imageView->setGeometry(0, 0, w, h - MessageStripHeight);
    m_imageView->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setAutoresizingMask(m_imageView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);

    m_label = new kit::Label(DefaultText);
    m_label->setGeometry(0, h - MessageStripHeight, w, MessageStripHeight);
    // The flexible top margin holds the strip at the bottom edge while its height stays fixed.
    kit::view::setAutoresizingMask(m_label, kit::view::FlexibleWidth | kit::view::FlexibleTopMargin);
    m_label->setNumberOfLines(2);
    m_label->setTextAlignment(Qt::AlignCenter);
    if (std::optional<QFont> font = skin.fonts().generalCellTitle())
        m_label->setFont(*font);
    m_label->setTextColor(skin.colors().cellGeneralTextColor());

    kit::view::addSubview(this, m_imageView);
    kit::view::addSubview(this, m_label);
}

void EmptyDataView::setText(const QString &text)
{
    if (m_label)
        m_label->setText(text);
}
