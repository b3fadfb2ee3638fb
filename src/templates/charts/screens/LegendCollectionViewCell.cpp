/*
 * Draws one legend entry from two custom-painted widgets and switches it between its selected and
 * unselected look. The title widget works out how much text fits once turned and keeps that result
 * until its inputs change; the bar widget keeps a rendered picture that its setters and a resize
 * throw away. The cell changes the bar's width through a shared constraint, then lets
 * layoutIfNeeded turn that constant into geometry, so the constraint has to change before the
 * layout runs.
 */
#include "templates/charts/screens/LegendCollectionViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/TextBounds.h"
#include "platform/kit/View.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>
#include <numbers>

// ---- Title ----

void LegendTitleLabel::setRotation(double radians)
{
    m_rotation = radians;
    update();
}

double LegendTitleLabel::lineRoom(int lines) const
{
    const QFontMetricsF metrics(font());
    const double c = std::abs(std::cos(m_rotation));
    const double s = std::abs(std::sin(m_rotation));
    const double blockHeight = metrics.height() * lines;
    // A block of length L and height h turned by the angle spans L·cos + h·sin across and
    // L·sin + h·cos down.
    const double infinite = std::numeric_limits<double>::infinity();
    // Both spans are solved for L and the tighter one wins. For a 100 by 44 label turned 30
    // degrees with 16-high lines, one line gets min((100 - 8) / 0.866, (44 - 13.9) / 0.5), about
    // 60; two lines get about 33, as the higher block uses up more of the label. A sine or cosine
    // near zero would divide by zero, so that side then sets no limit.
    const double byWidth = c > 1e-9 ? (width() - blockHeight * s) / c : infinite;
    const double byHeight = s > 1e-9 ? (height() - blockHeight * c) / s : infinite;
    return std::max(0.0, std::min(byWidth, byHeight));
}

QString LegendTitleLabel::boundedTitle() const
{
    return kit::boundedText(text(), kit::textbounds::CellText);
}

QString LegendTitleLabel::shownText() const
{
    return QFontMetricsF(font()).elidedText(boundedTitle(), Qt::ElideRight, lineRoom(1));
}

QStringList LegendTitleLabel::shownLines() const
{
    // Painted at every frame of an animation near it: measured again only when what the lines
    // depend on changed.
    if (m_measured && m_measured->text == text() && m_measured->font == font() && m_measured->size == size()
        && m_measured->rotation == m_rotation)
        return m_measured->lines;
    QStringList lines = measuredLines();
    // A cut title shows whole under the pointer, as far as a legend shows any title.
    QString tip = kit::plainToolTip(lines.join(QLatin1Char(' ')) == text() ? QString() : boundedTitle());
    m_measured = Measured{text(), font(), size(), m_rotation, std::move(lines), std::move(tip)};
    ++m_measureCount;
    return m_measured->lines;
}

QStringList LegendTitleLabel::measuredLines() const
{
    const QString title = boundedTitle();
    const QString one = QFontMetricsF(font()).elidedText(title, Qt::ElideRight, lineRoom(1));
    // Eliding returns the text unchanged when it fits, so equality means that no second line is
    // needed.
    if (one == title)
        return {one};
    const QFontMetricsF metrics(font());
    const double room = lineRoom(2);
    const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString first;
    int next = 0;
    // Words are added greedily while the line stays within the two-line room. If "North" measures
    // 30, "North America" 75 and the room is 60, the first line is "North" and everything after it
    // goes to the second, elided to 60.
    for (; next < words.size(); ++next) {
        const QString longer = first.isEmpty() ? words[next] : first + QLatin1Char(' ') + words[next];
        if (metrics.horizontalAdvance(longer) > room)
            break;
        first = longer;
    }
    // Either not even the first word fits or no words are left for a second line; the single
    // elided line is used then.
    if (first.isEmpty() || next >= words.size())
        return {one};
    return {first, metrics.elidedText(words.mid(next).join(QLatin1Char(' ')), Qt::ElideRight, room)};
}

void LegendTitleLabel::paintEvent(QPaintEvent *)
{
    // Has to come before m_measured is read below, since this call is what fills it.
    const QStringList lines = shownLines();
    if (toolTip() != m_measured->toolTip)
        setToolTip(m_measured->toolTip);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(textColor());
    const QFontMetricsF metrics(font());
    // The origin moves to the label's centre before turning, so the text turns about that point.
    // QPainter wants degrees: pi / 6 becomes 30.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_rotation * 180.0 / std::numbers::pi);
    // Plain text, drawn as it reads, the lines centred on each other.
    const double lineHeight = metrics.height();
    // Half the block lies above the centre: two lines of 16 start at -16 and 0.
    double top = -lineHeight * double(lines.size()) / 2;
    for (const QString &line : lines) {
        const double w = metrics.horizontalAdvance(line);
        painter.drawText(QRectF(-w / 2, top, w + 1, lineHeight), Qt::AlignCenter, line);
        top += lineHeight;
    }
}

// ---- Colour bar ----

void LegendColorView::setColor(const QColor &color)
{
    m_color = color;
    // A null picture is the sign for paintEvent to render again; every setter that alters the look
    // has to clear it.
    m_picture = QPixmap();
    update();
}

void LegendColorView::setShadowOpacity(double opacity)
{
    m_shadowOpacity = opacity;
    m_picture = QPixmap();
    update();
}

void LegendColorView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    m_picture = QPixmap();
    update();
}

void LegendColorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_picture = QPixmap();
}

void LegendColorView::paintEvent(QPaintEvent *)
{
    // The swatch is the widget less ShadowRoom on each axis, so at this size or below nothing
    // would be left to draw.
    if (width() <= ShadowRoom || height() <= ShadowRoom)
        return;
    // Made once per look at the screen's scale, as a rasterised layer would be.
    if (m_picture.isNull()) {
        const qreal scale = devicePixelRatioF();
        // The pixmap is sized in device pixels, rounded up so no edge is lost: 21 wide at a scale
        // of 1.5 gives 32. With the ratio set before the painter opens, the drawing below stays in
        // widget coordinates.
        m_picture = QPixmap(QSize(int(std::ceil(width() * scale)), int(std::ceil(height() * scale))));
        m_picture.setDevicePixelRatio(scale);
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF swatch(0, 0, width() - ShadowRoom, height() - ShadowRoom);
        if (m_shadowOpacity > 0) {
            // A soft edge of radius 2 about the swatch moved by (1, 1).
            for (int ring = 2; ring >= 0; --ring) {
                QColor shade(0, 0, 0);
                shade.setAlphaF(float(m_shadowOpacity / 3.0));
                p.setBrush(shade);
                p.drawRoundedRect(swatch.translated(1, 1).adjusted(-ring * 0.5, -ring * 0.5, ring * 0.5, ring * 0.5),
                                  m_cornerRadius + ring * 0.5, m_cornerRadius + ring * 0.5);
            }
        }
        p.setBrush(m_color);
        p.drawRoundedRect(swatch, m_cornerRadius, m_cornerRadius);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

// ---- Cell ----

LegendCollectionViewCell::LegendCollectionViewCell(QWidget *parent) : kit::CollectionViewCell(parent) {}

LegendCollectionViewCell *LegendCollectionViewCell::build()
{
    auto *cell = new LegendCollectionViewCell;
    cell->resize(120, 44);
    cell->setColorViewWidth(std::make_shared<kit::LayoutConstraint>(QStringLiteral("colorViewWidth"), BarWidth));
    cell->setMeasureColorView(new LegendColorView(cell->contentView()));
    cell->setTitleLabel(new LegendTitleLabel({}, cell->contentView()));
    cell->awakeFromNib();
    return cell;
}

void LegendCollectionViewCell::setTitleLabel(LegendTitleLabel *label)
{
    m_titleLabel = label;
    if (!label)
        return;
    const SkinManager &skin = SkinManager::defaultManager();
    label->setRotation(std::numbers::pi / 6);
    // The skin's chart font is optional; without one the default font is used.
    label->setFont(skin.fonts().chartText().value_or(QFont()));
    label->setTextColor(skin.colors().generalTextColor());
}

void LegendCollectionViewCell::setMeasureColorView(LegendColorView *view)
{
    m_measureColorView = view;
    if (!view)
        return;
    view->setColor(Qt::transparent);
    view->setCornerRadius(2.0);
    view->setShadowOpacity(0.2);
}

void LegendCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    kit::CollectionViewCell::resizeEvent(event);
    layoutIfNeeded();
}

void LegendCollectionViewCell::layoutIfNeeded()
{
    const double barWidth = m_colorViewWidth ? m_colorViewWidth->constant() : BarWidth;
    const int h = height();
    // The bar is 14 high, or less in a cell too low to leave 8 free. In a 120 by 44 cell with the
    // 18-wide bar, its frame is 21 by 17 at (8, 15), shadow room included.
    const int barHeight = std::min(h - 8, 14);
    if (m_measureColorView)
        kit::view::setFrame(m_measureColorView, QRect(8, (h - barHeight) / 2, int(barWidth) + LegendColorView::ShadowRoom,
                                                      barHeight + LegendColorView::ShadowRoom));
    if (m_titleLabel) {
        // Reckoned from the selected width whatever the current one, so the title stays put when
        // the bar grows: 8 + 22 + 3 + 4 = 37, leaving 81 of 120 for the title.
        const int left = 8 + int(SelectedBarWidth) + LegendColorView::ShadowRoom + 4;
        m_titleLabel->setGeometry(left, 0, std::max(0, width() - left - 2), h);
    }
}

void LegendCollectionViewCell::increaseColorView()
{
    if (m_colorViewWidth)
        m_colorViewWidth->setConstant(SelectedBarWidth);
}

void LegendCollectionViewCell::decreaseColorView()
{
    if (m_colorViewWidth)
        m_colorViewWidth->setConstant(BarWidth);
}

void LegendCollectionViewCell::animateLook(bool animated, double shadowOpacity)
{
    // The block may run after the cell is deleted, so it holds a guarded pointer instead of a bare
    // this. Laying out inside the block lets the bar's new width take part in the animation; an
    // unanimated change uses the same path with a duration of 0.
    QPointer<LegendCollectionViewCell> self(this);
    kit::animate(animated ? AnimationDuration : 0.0, 0.0, kit::AnimationOptionBeginFromCurrentState, [self, shadowOpacity] {
        if (!self)
            return;
        self->layoutIfNeeded();
        if (self->m_measureColorView)
            self->m_measureColorView->setShadowOpacity(shadowOpacity);
    }, {});
}

void LegendCollectionViewCell::showSelectionAnimated(bool animated)
{
    // Just changes the constraint's constant; the bar takes the new width when animateLook lays
    // the cell out.
    increaseColorView();
    animateLook(animated, 0.2);
}

void LegendCollectionViewCell::hideSelectionAnimated(bool animated)
{
    decreaseColorView();
    animateLook(animated, 0.0);
}
