#pragma once

#include <QColor>
#include <QWidget>

// A box of the DetailedMap panel: its background, a corner radius that clips what it draws, and
// a border, as a layer would give them.
class MapPanelBoxView : public QWidget
{
public:
    explicit MapPanelBoxView(QWidget *parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &colour);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateMask();

    double m_cornerRadius = 0;
    QColor m_borderColor;
    double m_borderWidth = 0;
    QColor m_fillColor;
};
