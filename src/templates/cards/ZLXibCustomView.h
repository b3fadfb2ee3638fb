#pragma once

#include <QColor>
#include <QWidget>

// A plain view of card layouts whose border colour, border width in device pixels and drop
// shadow the layout's document sets by name. Each setter applies its value at once.
class ZLXibCustomView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderCornerScaleWidth READ borderCornerScaleWidth WRITE setBorderCornerScaleWidth)
    Q_PROPERTY(bool hasShadow READ hasShadow WRITE setHasShadow)

public:
    static inline const QString ClassName = QStringLiteral("ZLXibCustomView");
    // Border widths past this many device pixels are cut to it.
    static constexpr double MaximumBorderPixels = 64;
    static constexpr double ShadowRadius = 1.0;
    static constexpr double ShadowOpacity = 0.2;

    explicit ZLXibCustomView(QWidget *parent = nullptr);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    double borderCornerScaleWidth() const { return m_borderCornerScaleWidth; }
    // The border is the value divided by the main screen's scale, in points: 1 is a hairline of
    // one pixel on every screen.
    void setBorderCornerScaleWidth(double width);
    // The border width in points.
    double borderWidth() const { return m_borderWidth; }
    bool hasShadow() const { return m_hasShadow; }
    // True gives the view a soft shadow 1 point below it; false leaves a shadow set before.
    void setHasShadow(bool shadow);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_borderColor;
    double m_borderCornerScaleWidth = 0;
    double m_borderWidth = 0;
    bool m_hasShadow = false;
};
