#pragma once

#include "platform/kit/Label.h"

#include <QMarginsF>
#include <QRectF>

class QPainter;

// A label that pads its text left and right by half its height. The padding is worked out as
// it draws, so its intrinsic size holds the padding of the last drawing.
class InsetsLabel : public kit::Label
{
public:
    explicit InsetsLabel(const QString &text = {}, QWidget *parent = nullptr);

    QMarginsF edgeInsets() const { return m_edgeInsets; }
    // Does not redraw.
    void setEdgeInsets(const QMarginsF &insets) { m_edgeInsets = insets; }
    void setTextAlignment(Qt::Alignment alignment);

    // Stores the insets for `rect` and draws the text in the rectangle they leave, which it
    // returns.
    QRectF drawTextInRect(QPainter &painter, const QRectF &rect);
    // The label's own size plus the stored insets.
    QSize intrinsicContentSize() const;
    QSize sizeHint() const override { return intrinsicContentSize(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMarginsF m_edgeInsets;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
