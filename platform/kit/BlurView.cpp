#include "platform/kit/BlurView.h"

#include <QPainter>

namespace kit {

BlurView::BlurView(Style style, QWidget *parent) : QWidget(parent), m_style(style), m_content(new QWidget(this))
{
    m_content->setObjectName(QStringLiteral("kit.blur.content"));
}

QColor BlurView::tint() const
{
    switch (m_style) {
    case Style::ExtraLight:
        return QColor(255, 255, 255, 200);
    case Style::Light:
        return QColor(248, 248, 248, 170);
    case Style::Dark:
        return QColor(28, 28, 30, 180);
    }
    return {};
}

void BlurView::resizeEvent(QResizeEvent *)
{
    m_content->setGeometry(rect());
}

void BlurView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QWidget *behind = parentWidget();
    if (behind && !m_painting) {
        // Grab what is under the view without it, scale it down and up again: a cheap blur.
        m_painting = true;
        QPixmap under(size());
        under.fill(Qt::transparent);
        // Drawing the parent draws this view too; while m_painting it draws only its tint.
        behind->render(&under, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        m_painting = false;
        const QSize small = (under.size() / 12).expandedTo(QSize(1, 1));
        const QImage blurred = under.toImage()
                                   .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .scaled(under.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(rect(), blurred);
    }
    painter.fillRect(rect(), tint());
}

} // namespace kit
