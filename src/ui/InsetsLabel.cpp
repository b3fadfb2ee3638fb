/*
 * Replaces the base label's painting so that the text keeps clear of both ends by half the height.
 * Each paint stores the insets it used, and the size hint adds the stored ones.
 */
#include "ui/InsetsLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

InsetsLabel::InsetsLabel(const QString &text, QWidget *parent) : kit::Label(text, parent) {}

void InsetsLabel::setTextAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    kit::Label::setTextAlignment(alignment);
}

QRectF InsetsLabel::drawTextInRect(QPainter &painter, const QRectF &rect)
{
    const double half = rect.height() / 2;
    // A rectangle of 200 by 30 gets 15 on each side, leaving 170 for the text. This overwrites
    // insets set from outside.
    m_edgeInsets = QMarginsF(half, 0, half, 0);
    const QRectF area = rect.marginsRemoved(m_edgeInsets);
    painter.setFont(font());
    painter.setPen(textColor().isValid() ? textColor() : palette().color(QPalette::WindowText));
    const QString shown = numberOfLines() == 1 ? QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, area.width()) : text();
    painter.drawText(area, int(m_alignment) | (numberOfLines() == 1 ? Qt::TextSingleLine : Qt::TextWordWrap), shown);
    return area;
}

QSize InsetsLabel::intrinsicContentSize() const
{
    // Called by its qualified name, because this class's sizeHint() leads back here and would
    // recurse without end.
    const QSize base = kit::Label::sizeHint();
    return QSize(base.width() + int(std::lround(m_edgeInsets.left() + m_edgeInsets.right())),
                 base.height() + int(std::lround(m_edgeInsets.top() + m_edgeInsets.bottom())));
}

void InsetsLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawTextInRect(painter, QRectF(rect()));
}
