#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <vector>

namespace kit {

// An image drawn by a content mode, optionally tinted (the image's shape filled with the tint,
// as template images are) or cycling through frames on the kit clock.
class ImageView : public QWidget
{
public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

    explicit ImageView(const QImage &image = {}, QWidget *parent = nullptr);
    ~ImageView() override;

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    ContentMode contentMode() const { return m_mode; }
    void setContentMode(ContentMode mode);
    // Invalid: the image's own colours.
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }
    // The picture clipped to the view's bounds with corners of this radius, as a layer with a
    // corner radius that masks to its bounds; 0 leaves the corners square.
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    void setAnimationImages(std::vector<QImage> images) { m_frames = std::move(images); }
    const std::vector<QImage> &animationImages() const { return m_frames; }
    // Seconds for one pass through the frames; 0: 1/30 s a frame.
    void setAnimationDuration(double seconds) { m_duration = seconds; }
    // 0: for ever.
    void setAnimationRepeatCount(int count) { m_repeat = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_ticking != 0; }
    // What is drawn now: the current frame while animating, else the image.
    QImage displayedImage() const;
    // Where the picture lands in the view for the content mode.
    QRectF imageRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QImage m_image;
    ContentMode m_mode = ContentMode::ScaleToFill;
    QColor m_tint;
    double m_cornerRadius = 0;
    std::vector<QImage> m_frames;
    double m_duration = 0;
    int m_repeat = 0;
    int m_ticking = 0;
    double m_elapsed = 0;
    // The frame the animation shows, so that a tick that keeps it repaints nothing (a glass
    // over the view would take every repaint for a change under it).
    size_t frameIndex() const;
    size_t m_shownFrame = 0;
};

} // namespace kit
