#pragma once

#include <QRectF>
#include <QWidget>

// The selected-row background of table cells: a bar in the selected colour along the left
// edge and hairline separators at top and bottom, inset from the left.
class ZLCellSelectionView : public QWidget
{
public:
    explicit ZLCellSelectionView(double separatorInset, QWidget *parent = nullptr);

    double separatorInset() const { return m_separatorInset; }
    // Takes effect at the next layout.
    void setSeparatorInset(double inset) { m_separatorInset = inset; }

    // In points; the separators are one device pixel high.
    QRectF topSeparatorFrame() const;
    QRectF bottomSeparatorFrame() const;
    QRectF barFrame() const;
    // The frames of the last layout pass, which follows every size change.
    QRectF topBorder() const { return m_topBorder; }
    QRectF bottomBorder() const { return m_bottomBorder; }
    QRectF barSquare() const { return m_barSquare; }
    QColor separatorColor() const { return m_separatorColor; }
    QColor barColor() const { return m_barColor; }

    void layoutSublayers();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    double m_separatorInset;
    QRectF m_topBorder;
    QRectF m_bottomBorder;
    QRectF m_barSquare;
    QColor m_separatorColor;
    QColor m_barColor;
};
