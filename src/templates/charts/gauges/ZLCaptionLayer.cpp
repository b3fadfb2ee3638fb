/*
 * Places and paints one short text beside a circle. The owner sets a centre, a distance and an
 * angle, then reDraw() combines them with the measured text into the layer's frame, and draw()
 * wraps the text inside the bounds that result. The text and colour setters ask for a repaint,
 * while the placement setters only store their value, so a new angle, length or offset shows after
 * the next reDraw().
 */
#include "ZLCaptionLayer.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "platform/kit/Font.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

ZLCaptionLayer::ZLCaptionLayer()
{
    // The skin is read once, here. The colour can be replaced later through setTextColor(), but
    // the font has no setter, so it stays as it was when the layer was made.
    SkinManager &skin = SkinManager::defaultManager();
    m_textColor = skin.colors().dashboardChartTextColor();
    m_font = skin.fonts().dashboardMiniChart();
    if (m_font)
        m_fontSize = kit::fontSize(*m_font);
}

void ZLCaptionLayer::setCaptionText(const QString &text)
{
    m_captionText = text;
    // Repaints without measuring again: until the next reDraw() a longer text is wrapped and cut
    // inside the frame of the old one.
    setNeedsDisplay();
}

void ZLCaptionLayer::setTextColor(const std::optional<QColor> &color)
{
    m_textColor = color;
    setNeedsDisplay();
}

QSizeF ZLCaptionLayer::calculatedTextSize() const
{
    const QFont measuring = m_font ? *m_font : SkinFonts::systemFontOfSize(14);
    return QFontMetricsF(measuring).size(0, m_captionText);
}

QRectF ZLCaptionLayer::calculatedFrame() const
{
    const QSizeF text = calculatedTextSize();
    const double length = m_captionOriginLength;
    const double a = m_captionOriginAngle;
    // Only the width is capped, the height stays that of the unwrapped text. A caption wider than
    // the length therefore has no room for a second line and draw() ends its first one with "…".
    const double width = std::min(text.width(), length);
    // The text is centred across a point 2 % beyond the length, and its bottom edge lies on that
    // point before the offset. Centre (100, 100), length 100, angle π, a 40 × 16 text and offset
    // (0, 20) give x = 100 - 102 - 20 = -22 and y = 100 - 16 + 20 = 104.
    const double x = m_captionOriginCenter.x() + std::cos(a) * (1.02 * length) - width / 2 + m_captionOffset.x();
    const double y = m_captionOriginCenter.y() + std::sin(a) * (1.02 * length) - text.height() + m_captionOffset.y();
    return QRectF(x, y, width, text.height());
}

void ZLCaptionLayer::reDraw()
{
    const QRectF frame = calculatedFrame();
    // A frame that is not a number (an angle or length that is not) shows nothing.
    const bool finite = std::isfinite(frame.x()) && std::isfinite(frame.y()) && std::isfinite(frame.width())
                        && std::isfinite(frame.height());
    setFrame(finite ? frame : QRectF());
    if (!m_rotates || !finite)
        return;
    // A quarter turn on from the outward direction runs the text along the arc: at the top of the
    // circle, angle 3π/2, it gives 2π, which is upright.
    const double theta = m_captionOriginAngle + std::numbers::pi / 2;
    QTransform turn;
    turn.rotateRadians(theta);
    const QRectF turned = turn.mapRect(bounds());
    setBoundsSize(QSizeF(turned.width(), 2 * m_fontSize));
    setRotation(theta);
}

QFont ZLCaptionLayer::drawingFont() const
{
    QFont font = m_font ? *m_font : QFont();
    if (m_fontSize > 0)
        kit::setFontSize(font, m_fontSize);
    return font;
}

void ZLCaptionLayer::draw(QPainter &painter) const
{
    const QRectF area = bounds();
    if (!m_textColor || m_textColor->alpha() == 0 || m_captionText.isEmpty() || area.width() <= 0)
        return;
    const QFont font = drawingFont();
    const QFontMetricsF metrics(font);
    // Wrapped at the width; the lines that fit the height, the last one cut with "…" when more
    // text follows; each centred.
    QString text = m_captionText;
    // QTextLayout does not break lines at '\n', only at the separator. One character replaces one,
    // so positions in the text stay the same.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    struct Line
    {
        int start;
        int length;
    };
    std::vector<Line> lines;
    double height = 0;
    bool more = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(area.width());
        // The first line is kept even when it is too tall, so something shows. The half unit
        // absorbs rounding: two lines of 16 still fit a height of 32.
        if (!lines.empty() && height + line.height() > area.height() + 0.5) {
            more = true;
            break;
        }
        height += line.height();
        lines.push_back({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    painter.save();
    // What the font leaves open is the view's, as a painter on the view would resolve it, also
    // when the text is painted into a picture of the view.
    painter.setFont(host() ? font.resolve(host()->font()) : font);
    painter.setPen(*m_textColor);
    painter.setClipRect(area);
    double y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        QString shown = text.mid(lines[i].start, lines[i].length).trimmed();
        // The cut starts from everything left after the last line's start, not from that line
        // alone, which may fit the width and would then get no "…". simplified() joins the
        // remaining lines with blanks.
        if (more && i + 1 == lines.size())
            shown = metrics.elidedText(text.mid(lines[i].start).simplified(), Qt::ElideRight, area.width());
        const double width = metrics.horizontalAdvance(shown);
        painter.drawText(QPointF((area.width() - width) / 2, y + metrics.ascent()), shown);
        y += metrics.height();
    }
    painter.restore();
}
