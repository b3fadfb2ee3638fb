#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

// The bordered card that frames a survey question. The border and the rounded corners are
// painted; the soft shadow below it, drawn while its opacity is above 0, is what the stock drop
// shadow effect draws, painted into the parent under the card before the parent's own painting
// (which goes over it: a parent that paints a ground of its own hides it), so the card stays
// free for a graphics effect of its own. Both are drawn from pictures made once per look (the
// corners, and a line of each side that a longer side repeats) wherever the card lands on whole
// device pixels: a scrolling survey paints every card on screen in every frame, and an effect
// drew the card into a picture and blurred it at each paint.
class FormCardView : public QWidget
{
public:
    explicit FormCardView(QWidget *parent = nullptr);
    ~FormCardView() override;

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

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The part of the parent the shadow may cover, in the parent's coordinates.
    QRect shadowArea() const;
    void updateShadowArea();
    void prepareShadow();
    void paintShadow(const QRect &dirty);

    bool m_clipsToBounds = false;
    double m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    double m_cornerRadius = 0;
    QColor m_fillColor = Qt::white;
    QPointF m_shadowOffset{0, -3};
    double m_shadowRadius = 3;
    double m_shadowOpacity = 0;
    QRect m_shadowDrawnArea;
    // The shadow of a card that the pictures do not serve, and what it was made for.
    QImage m_ownShadow;
    QString m_ownShadowKey;
};
