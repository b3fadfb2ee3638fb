#pragma once

#include <QImage>
#include <QWidget>

// An image view that scrolls its image endlessly, shown tiled, from right to left.
class InfiniteImageView : public QWidget
{
public:
    explicit InfiniteImageView(QWidget *parent = nullptr);
    ~InfiniteImageView() override;

    QImage image() const { return m_image; }
    // A null image stops the scroll and leaves only the background colour.
    void setImage(const QImage &image);
    // (Re)starts the endless linear scroll, one pass over the image's width lasting `duration`
    // seconds; without an image (or with a duration of 0) nothing moves.
    void animateScroll(double duration);
    bool isScrolling() const { return m_frameCallback != 0; }
    // How far the tiles have moved, in points, within one pass.
    double offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void stopScroll();

    QImage m_image;
    double m_duration = 0;
    double m_offset = 0;
    int m_frameCallback = 0;
};
