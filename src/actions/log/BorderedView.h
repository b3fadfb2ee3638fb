#pragma once

#include <QColor>
#include <QWidget>

// A frame drawn around its bounds: the framed areas of the activity log's row buttons.
class BorderedView : public QWidget
{
public:
    explicit BorderedView(QWidget *parent = nullptr);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    void setBorderWidth(double width);
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    double cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_borderColor;
    double m_borderWidth = 0;
    double m_cornerRadius = 0;
};
