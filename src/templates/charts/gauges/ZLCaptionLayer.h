#pragma once

#include "GaugeLayer.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>

// A text label placed round a centre at an angle and distance, optionally turned to run along
// the arc: the needle gauge's end captions. The text wraps, is cut at the end with "…" and is
// centred.
class ZLCaptionLayer : public GaugeLayer
{
public:
    ZLCaptionLayer();

    // Added to the computed position.
    QPointF captionOffset() const { return m_captionOffset; }
    void setCaptionOffset(const QPointF &offset) { m_captionOffset = offset; }
    // Whether reDraw() turns the text along the arc.
    bool rotates() const { return m_rotates; }
    void setRotates(bool rotates) { m_rotates = rotates; }
    // Direction from the centre to the label, radians.
    double captionOriginAngle() const { return m_captionOriginAngle; }
    void setCaptionOriginAngle(double angle) { m_captionOriginAngle = angle; }
    // Distance basis from the centre, also the widest the label may be.
    double captionOriginLength() const { return m_captionOriginLength; }
    void setCaptionOriginLength(double length) { m_captionOriginLength = length; }
    QPointF captionOriginCenter() const { return m_captionOriginCenter; }
    void setCaptionOriginCenter(const QPointF &center) { m_captionOriginCenter = center; }
    // Shows at once.
    QString captionText() const { return m_captionText; }
    void setCaptionText(const QString &text);
    // Shows at once; none draws no text.
    std::optional<QColor> textColor() const { return m_textColor; }
    void setTextColor(const std::optional<QColor> &color);

    // The text layer's font (none: the platform's) and size.
    std::optional<QFont> font() const { return m_font; }
    double fontSize() const { return m_fontSize; }

    // The text's size on one line per line break, in the layer's font (the system font of 14
    // when it has none).
    QSizeF calculatedTextSize() const;
    QRectF calculatedFrame() const;
    // Places the label (and turns it when `rotates`).
    void reDraw();

protected:
    void draw(QPainter &painter) const override;

private:
    QFont drawingFont() const;

    QPointF m_captionOffset;
    bool m_rotates = true;
    double m_captionOriginAngle = 0;
    double m_captionOriginLength = 0;
    QPointF m_captionOriginCenter;
    QString m_captionText;
    std::optional<QColor> m_textColor;
    std::optional<QFont> m_font;
    // A text layer's own size until the skin gives one.
    double m_fontSize = 36;
};
