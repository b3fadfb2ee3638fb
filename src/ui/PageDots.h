#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <algorithm>

// A row of page dots drawn from a mask image: the current dot in one colour, the others in
// another. The dots sit at the top, middle or bottom of the view.
class PageDots : public QWidget
{
public:
    enum class VerticalAlignment { Top = 1, Middle = 2, Bottom = 3 };

    explicit PageDots(QWidget *parent = nullptr);

    int numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    double dotSize() const { return m_dotSize; }
    void setDotSize(double size);
    // Each dot is this image's shape, filled with the dot's colour; a plain circle without one.
    void setDotMask(const QImage &mask);
    void setDotColor(const QColor &color);
    void setSelectedDotColor(const QColor &color);
    VerticalAlignment verticalAlignment() const { return m_alignment; }
    void setVerticalAlignment(VerticalAlignment alignment);

    // The size that holds the row, as high as the fitting height: dots that sit at the bottom
    // of a frame centred on a line of text then show beneath it.
    QSize sizeThatFits() const;
    int fittingHeight() const { return m_fittingHeight; }
    void setFittingHeight(int height) { m_fittingHeight = std::max(0, height); }
    void sizeToFit();
    // Where dot `index` is drawn.
    QRectF dotRect(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_numberOfPages = 0;
    int m_currentPage = 0;
    double m_dotSize = 7;
    QImage m_mask;
    QColor m_dotColor = QColor(255, 255, 255, 77);
    QColor m_selectedDotColor = QColor(Qt::white);
    VerticalAlignment m_alignment = VerticalAlignment::Middle;
    int m_fittingHeight = 36;
};
