#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

class QGraphicsDropShadowEffect;

// The bordered card that frames a survey question. The border and the rounded corners are
// painted; the soft shadow below it is a drop-shadow effect on this widget, present only while
// its opacity is above 0 (a widget holds one graphics effect, so nothing else may fade this one).
class FormCardView : public QWidget
{
public:
    explicit FormCardView(QWidget *parent = nullptr);

    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color);

    QPointF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(const QPointF &offset);
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius);
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity);
    // The effect that draws the shadow; none while the shadow is off.
    QGraphicsDropShadowEffect *shadowEffect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateShadow();

    bool m_clipsToBounds = false;
    double m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    double m_cornerRadius = 0;
    QColor m_fillColor = Qt::white;
    QPointF m_shadowOffset{0, -3};
    double m_shadowRadius = 3;
    double m_shadowOpacity = 0;
};
