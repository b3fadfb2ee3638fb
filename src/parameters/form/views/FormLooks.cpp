/*
 * Gives the form's rows and pickers their common colours, placeholder images, hairline heights and
 * title-and-value layout. The functions keep no state and skip null views, so cells can call them
 * before all their outlets are set.
 */
#include "parameters/form/views/FormLooks.h"

#include "Model/ZLFormats.h"

#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QPainter>

namespace formlooks {

double onePixel()
{
    return kit::Screen::main().onePixel();
}

void setBackground(QWidget *view, const QColor &color)
{
    if (view)
        kit::view::setBackgroundColor(view, color);
}

void styleLabel(kit::Label *label, const QColor &color, bool clear)
{
    if (!label)
        return;
    label->setTextColor(color);
    if (clear)
        label->setText(QStringLiteral(""));
}

QImage placeholderNamed(const QString &name)
{
    const QImage image = ZLFormats::imageNamed(name);
    // An image that is found is returned as it is; the drawing below is only the fallback.
    if (!image.isNull())
        return image;
    QImage frame(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, so they are cleared before painting.
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(170, 170, 170), 2));
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 6, 6);
    painter.drawLine(QPointF(14, 46), QPointF(50, 18));
    return frame;
}

} // namespace formlooks

#include "platform/kit/Layout.h"

#include <algorithm>
#include <cmath>

namespace formlooks {

void styleSeparatorHeight(const std::shared_ptr<kit::LayoutConstraint> &height)
{
    if (height)
        height->setConstant(onePixel());
}

void layoutTitleAndValue(QWidget *content, QWidget *title, QWidget *value, QWidget *separator, double separatorHeight)
{
    if (!content)
        return;
    const int width = content->width();
    const int inset = 20;
    // In content 320 wide the labels get 320 - 40 - 24 = 256; max keeps a narrow row from giving a
    // negative width. The title ends at y 32, two above the value.
    if (title)
        title->setGeometry(inset, 10, std::max(0, width - 2 * inset - 24), 22);
    if (value)
        value->setGeometry(inset, 34, std::max(0, width - 2 * inset - 24), 24);
    if (separator) {
        // At least one device pixel: a fraction of a point is drawn as one pixel row.
        const int height = std::max(1, int(std::ceil(separatorHeight)));
        // The line is inset on the left only and runs to the right edge. A height of 0.5 becomes
        // 1, placing it on the content's last row.
        separator->setGeometry(inset, content->height() - height, std::max(0, width - inset), height);
    }
}

} // namespace formlooks
