#include "Model/Face/AdjustableFontLabel.h"

#include "platform/kit/Font.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont fontOfSize(const QFont &family, qreal size)
{
    return kit::fontWithSize(family, std::max(size, AdjustableFontLabel::SmallestSize));
}

} // namespace

AdjustableFontLabel::AdjustableFontLabel(const QString &text, QWidget *parent) : AnimatedLabel(text, parent)
{
    setNumberOfLines(1);
}

qreal AdjustableFontLabel::fontSizeForHeight() const
{
    const QFont start = fontOfSize(font(), StartingSize);
    const qreal naturalHeight = QFontMetricsF(start).height();
    if (height() < naturalHeight)
        return std::max(height() - HeightMargin, SmallestSize);
    return StartingSize;
}

QFont AdjustableFontLabel::fontForDrawing() const
{
    QFont drawn = fontOfSize(font(), fontSizeForHeight());
    const qreal room = rect().marginsRemoved(textInsets()).width();
    const qreal wide = QFontMetricsF(drawn).horizontalAdvance(text());
    // Shrunk to the width, down to the label's minimum scale factor when it has one (the text is
    // then cut at the end), else with a lower bound only on the size.
    const qreal smallest = std::max(SmallestSize, kit::fontSize(drawn) * std::max(minimumScaleFactor(), 0.0));
    if (wide > room && wide > 0)
        drawn = fontOfSize(drawn, std::max(smallest, std::floor(kit::fontSize(drawn) * std::max<qreal>(room, 0) / wide)));
    // A whole size may still be a little too wide: a point less at a time.
    for (int tries = 0; tries < 8 && QFontMetricsF(drawn).horizontalAdvance(text()) > room && kit::fontSize(drawn) - 1 >= smallest; ++tries)
        drawn = fontOfSize(drawn, kit::fontSize(drawn) - 1);
    return drawn;
}

void AdjustableFontLabel::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    kit::Label::setTextAlignment(alignment);
}

void AdjustableFontLabel::setTextColor(const QColor &color)
{
    m_color = color;
    kit::Label::setTextColor(color);
}

void AdjustableFontLabel::paintEvent(QPaintEvent *)
{
    const QFont drawn = fontForDrawing();
    QPainter painter(this);
    painter.setFont(drawn);
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const QRect room = rect().marginsRemoved(textInsets());
    painter.drawText(room, int(m_alignment), QFontMetricsF(drawn).elidedText(text(), Qt::ElideRight, room.width()));
}
