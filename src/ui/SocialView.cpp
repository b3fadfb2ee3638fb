/*
 * Draws a network's glyph on a rounded pill under a transparent button. build() creates the parts
 * and lays them out once, setType() then picks the glyph and the view's identifier, and later size
 * changes go through resizeEvent(). The pill paints its own background and keeps a mask in step
 * with its size and radius, so that its children are cut to the same shape.
 */
#include "ui/SocialView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>

#include <cmath>

namespace {
constexpr int SocialPillWidth = 56;
constexpr int SocialPillHeight = 28;
} // namespace

SocialPillView::SocialPillView(QWidget *parent) : QWidget(parent)
{
    // The kit fills a coloured view's whole rectangle; this one paints its rounded shape itself.
    setAttribute(Qt::WA_NoSystemBackground);
}

void SocialPillView::setCornerRadius(double radius)
{
    // A negative radius counts as 0, which also removes the mask.
    m_cornerRadius = std::max(0.0, radius);
    updateMask();
    update();
}

void SocialPillView::setMasksToBounds(bool masks)
{
    m_masksToBounds = masks;
    updateMask();
}

void SocialPillView::paintEvent(QPaintEvent *)
{
    // Read at each paint, so the colour is not stored here. Without a visible colour nothing is
    // drawn.
    const QColor color = kit::view::backgroundColor(this);
    if (!color.isValid() || color.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, color);
}

void SocialPillView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The mask is made from the current rectangle and would cut a grown pill at its old size.
    updateMask();
}

// Children are clipped to the rounded shape only; the shape itself is drawn smooth above.
void SocialPillView::updateMask()
{
    if (!m_masksToBounds || m_cornerRadius <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    // A mask has a hard edge. Half a point more on each side keeps it off the smooth edge that
    // paintEvent() draws.
    path.addRoundedRect(QRectF(rect()).adjusted(-0.5, -0.5, 0.5, 0.5), m_cornerRadius, m_cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

SocialView::SocialView(QWidget *parent) : QWidget(parent) {}

SocialView *SocialView::build()
{
    auto *view = new SocialView;
    view->resize(Width, Height);
    auto *pill = new SocialPillView(view);
    // Dark until a row says otherwise: the filtered row leaves every pill as the file has it.
    kit::view::setBackgroundColor(pill, SkinManager::defaultManager().colors().socialEnabledColor());
    auto *label = new kit::Label(QString(), pill);
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(Qt::white);
    auto *button = new QPushButton(view);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    button->setCursor(Qt::PointingHandCursor);
    view->setLabelContainer(pill);
    view->setSocialLabel(label);
    view->setActionButton(button);
    // Called by hand because the size was set before the children existed. The null event tells
    // the handler to skip the base class.
    view->resizeEvent(nullptr);
    return view;
}

void SocialView::setLabelContainer(SocialPillView *container)
{
    m_labelContainer = container;
    if (!container)
        return;
    container->setMasksToBounds(true);
    // At 14, half the pill's height of 28, the ends are half circles.
    container->setCornerRadius(PillCornerRadius);
}

void SocialView::setType(std::optional<ZLSocialNetworkType> type)
{
    // The value is stored as given: type() stays empty even while Facebook is shown.
    m_type = type;
    const ZLSocialNetworkType shown = type.value_or(ZLSocialNetworkType::Facebook);
    adjustForType(shown);
    setElementIDForType(shown);
}

void SocialView::adjustForType(ZLSocialNetworkType type)
{
    // Without a label there is no glyph to set, but setType() still names the view.
    if (!m_socialLabel)
        return;
    QFont font(SkinManager::defaultManager().fonts().ZLSymbols().fontName());
    kit::setFontSize(font, GlyphPointSize);
    m_socialLabel->setFont(font);
    m_socialLabel->setText(ZLSocialNetworks::glyph(type));
}

void SocialView::setElementIDForType(ZLSocialNetworkType type)
{
    kit::view::setAccessibilityIdentifier(this, ZLSocialNetworks::elementIdentifier(type));
}

void SocialView::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    // In the standard 68 × 40 this is (68 - 56) / 2 = 6 from the left and (40 - 28) / 2 = 6 from
    // the top.
    const QRect pill((width() - SocialPillWidth) / 2, (height() - SocialPillHeight) / 2, SocialPillWidth, SocialPillHeight);
    if (m_labelContainer)
        m_labelContainer->setGeometry(pill);
    if (m_socialLabel)
        m_socialLabel->setGeometry(QRect(QPoint(0, 0), pill.size()));
    if (m_actionButton) {
        // The button covers the whole view and lies on top, so taps beside the pill count too.
        m_actionButton->setGeometry(rect());
        m_actionButton->raise();
    }
}
