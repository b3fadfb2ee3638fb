#pragma once

#include "Model/Face/AnimatedLabel.h"

#include <QColor>
#include <QFont>

// A one-line label whose text is as large as its height allows (60 points at most), then
// shrunk sideways until it fits the width. Only the size changes; the family is the label's.
// It counts to a number as its base does.
class AdjustableFontLabel : public AnimatedLabel
{
public:
    explicit AdjustableFontLabel(const QString &text = {}, QWidget *parent = nullptr);

    static constexpr qreal StartingSize = 60;
    static constexpr qreal HeightMargin = 8;
    // The smallest size drawn; labels lower than the margin would get none at all.
    static constexpr qreal SmallestSize = 1;

    // The font the next drawing pass uses for the current text, height and width. The label's
    // own font is not changed: setting it while drawing would ask for another drawing.
    QFont fontForDrawing() const;
    // The size from the height alone, before the text is shrunk to the width.
    qreal fontSizeForHeight() const;

    void setTextAlignment(Qt::Alignment alignment);
    void setTextColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor m_color;
};
