/*
 * Draws the optional border of a card's root view and makes the card view classes known to the
 * interface document loader. The setters store their values and ask for a repaint; paintEvent then
 * draws from the stored colour and from a width already converted to points.
 * registerCardLayoutClasses has to run before a document that names one of these classes is
 * loaded, which ZLXibView::xibView takes care of.
 */
#include "templates/cards/ZLXibContainer.h"

#include "templates/cards/ZLXibCustomView.h"

#include "ui/SharedViewsRegistration.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/InterfaceDocumentLoader.h"
#include "platform/kit/Screen.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ZLXibContainer::ZLXibContainer(QWidget *parent) : QWidget(parent) {}

void ZLXibContainer::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void ZLXibContainer::setBorderCornerScaleWidth(double width)
{
    m_borderCornerScaleWidth = width;
    // NaN and infinity become 0 and so give no border. At a screen scale of 2, a width of 3 gives
    // 1.5 points, and 500 is cut to 64 and gives 32.
    const double pixels = std::isfinite(width) ? std::clamp(width, 0.0, MaximumBorderPixels) : 0.0;
    const double scale = kit::Screen::main().scale() > 0 ? kit::Screen::main().scale() : 1.0;
    m_borderWidth = pixels / scale;
    update();
}

void ZLXibContainer::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_borderWidth <= 0 || !m_borderColor.isValid())
        return;
    QPainter painter(this);
    QPen pen(m_borderColor);
    pen.setWidthF(m_borderWidth);
    painter.setPen(pen);
    // A pen is centred on its path, so the rectangle moves in by half the width; on the edge
    // itself the outer half would be clipped.
    const double half = m_borderWidth / 2;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

void registerCardLayoutClasses()
{
    // The static's initialiser runs on the first call; later calls find it set and register
    // nothing again.
    static const bool registered = [] {
        registerSharedViewInterfaceFiles();
        kit::InterfaceDocumentLoader::registerWidgetClass(ZLXibContainer::ClassName,
                                                          [](QWidget *parent) { return new ZLXibContainer(parent); });
        kit::InterfaceDocumentLoader::registerWidgetClass(ZLXibElementsContainer::ClassName, [](QWidget *parent) {
            return new ZLXibElementsContainer(parent);
        });
        kit::InterfaceDocumentLoader::registerWidgetClass(ZLXibCustomView::ClassName,
                                                          [](QWidget *parent) { return new ZLXibCustomView(parent); });
        kit::InterfaceDocumentLoader::registerWidgetClass(QStringLiteral("kit::ImageView"),
                                                          [](QWidget *parent) { return new kit::ImageView(QImage(), parent); });
        return true;
    }();
    (void)registered;
}
