#pragma once

#include "platform/kit/ImageView.h"
#include "platform/kit/Nib.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <optional>

// An image view that pans its image sideways behind a screen without end: its layer, twice as
// wide as the container, slides left by one container width and back, over and over. The layer
// is drawn by the view itself, offset as the pan says; the view's own frame stays where its owner
// puts it.
class InfiniteImageView : public kit::ImageView, public kit::Awakable
{
public:
    static inline const QString ScrollAnimationKey = QStringLiteral("scroll");

    // The pan on the layer: its position from one point to another, linear, reversing at each end.
    struct ScrollAnimation
    {
        QPointF fromPosition;
        QPointF toPosition;
        double duration = 0;
        double repeatCount = 0;
        bool autoreverses = true;
        // In the layer's local time.
        double beginTime = 0;
    };

    explicit InfiniteImageView(QWidget *parent = nullptr);
    ~InfiniteImageView() override;

    void awakeFromNib() override;

    // Starts the pan, or starts it again replacing the one under way; a duration of 0 changes
    // nothing, and without an image or a container nothing moves.
    void animateScroll(double duration);
    // Freezes the pan where it is; resuming goes on from there without a jump.
    void pauseScroll();
    void resumeScroll();

    double scrollAnimationDuration() const { return m_scrollAnimationDuration; }
    QStringList animationKeys() const;
    std::optional<ScrollAnimation> scrollAnimation() const { return m_scroll; }
    bool hasPatternBackground() const { return m_patternBackground; }

    // The layer, in the container's coordinates, as layers keep it.
    QRectF layerBounds() const { return m_layerBounds; }
    QPointF layerAnchorPoint() const { return m_anchorPoint; }
    QPointF layerPosition() const;
    // Where the pan has the layer now; the model position while no pan shows.
    QPointF presentationPosition() const;
    double layerSpeed() const { return m_speed; }
    double layerTimeOffset() const { return m_timeOffset; }
    // The layer's rectangle on screen, in the container's coordinates.
    QRectF presentationFrame() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The layer's bounds follow the container: twice its width, its height.
    void layoutSublayers();
    double localTime() const;
    void updateTicking();

    double m_scrollAnimationDuration = 0;
    std::optional<ScrollAnimation> m_scroll;
    bool m_patternBackground = false;
    QRectF m_layerBounds;
    QPointF m_anchorPoint{0.5, 0.5};
    // Layer timing: local time = (media time - begin time) × speed + time offset.
    double m_speed = 1;
    double m_timeOffset = 0;
    double m_beginTime = 0;
    // The media time this view has seen on the kit clock.
    double m_mediaTime = 0;
    int m_frameCallback = 0;
    QPixmap m_tile;
    qint64 m_tileKey = 0;
    QPixmap m_filled;
    qint64 m_filledKey = 0;
    QSize m_filledSize;
};
