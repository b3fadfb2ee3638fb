#pragma once

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Ref.h"

#include <QColor>
#include <QPainter>
#include <QHash>
#include <QImage>
#include <QTransform>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QRegion>
#include <QWidget>

#include <optional>
#include <vector>

namespace kit {

class Animation;
class Carousel;
class PanGestureRecognizer;

// The settings a carousel asks its delegate for, each with the value it would use.
enum class CarouselOption {
    Wrap,         // 1: the last item is followed by the first
    Tilt,         // cover flow: how far side items turn away (0 flat, 1 a quarter turn)
    Spacing,      // the distance between item centres, in item widths
    VisibleItems, // at most this many items are laid out at once
};

class CarouselDataSource
{
public:
    virtual ~CarouselDataSource() = default;
    virtual int numberOfItemsInCarousel(Carousel *carousel) = 0;
    // The view of item `index`, sized as it is to be shown; `reusingView` is a view the carousel
    // no longer shows (or nullptr), to refill instead of making a new one. nullptr shows an empty
    // plain view in that place.
    virtual QWidget *viewForItemAtIndex(Carousel *carousel, int index, QWidget *reusingView) = 0;
};

class CarouselDelegate
{
public:
    virtual ~CarouselDelegate() = default;
    // The distance unit of the carousel: the width of one item (its height when vertical).
    // Unanswered: the width of the first item's view.
    virtual std::optional<double> carouselItemWidth(Carousel *) { return std::nullopt; }
    virtual double valueForOption(Carousel *, CarouselOption, double value) { return value; }
    // Each time an item view is placed: its distance from the centre, in items (negative to the
    // left or above).
    virtual void carouselItemDidMove(Carousel *, double /*offset*/, int /*index*/) {}
    virtual bool shouldSelectItemAtIndex(Carousel *, int) { return true; }
    virtual void didSelectItemAtIndex(Carousel *, int) {}
    virtual void currentItemIndexDidChange(Carousel *) {}
    virtual void carouselDidEndScrollingAnimation(Carousel *) {}
    // The carousel took a new size (its owner may want items of another width).
    virtual void carouselDidResize(Carousel *) {}
};

// A row of item views that the finger moves one item at a time. Only the items on screen have
// views (handed back to the data source for reuse once they leave). Linear: the items stand side
// by side (or one above the other), each a live widget. Cover flow: the centre item faces the
// user as a live widget; the items beside it turn away in perspective and are painted from
// pictures of their views, with the shadows their views carry. A tap on an item that is not
// centred brings it to the centre.
class Carousel : public QWidget, private GestureRecognizerDelegate
{
public:
    enum class Type { Linear, CoverFlow };

    explicit Carousel(QWidget *parent = nullptr);
    ~Carousel() override;

    Type type() const { return m_type; }
    void setType(Type type);
    // Items follow each other from top to bottom (Linear only).
    bool isVertical() const { return m_vertical; }
    void setVertical(bool vertical);
    // How far past either end the finger may pull, in items, before it stops.
    double bounceDistance() const { return m_bounceDistance; }
    void setBounceDistance(double distance) { m_bounceDistance = distance; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    // The background is filled with this colour unless it is clear.
    void setBackgroundColor(const QColor &colour);

    // Held weakly (see DelegateRef).
    void setDataSource(CarouselDataSource *dataSource) { m_dataSource.set(dataSource); }
    void setDataSource(const Ref<CarouselDataSource> &dataSource) { m_dataSource.set(dataSource); }
    void setDelegate(CarouselDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const Ref<CarouselDelegate> &delegate) { m_delegate.set(delegate); }

    // Asks the data source again for the count and every shown view; pictures are retaken.
    void reloadData();
    // Refills the view of one item; an index out of range does nothing. A shown view is
    // refilled in place (so it is passed as the view to reuse).
    void reloadItemAtIndex(int index, bool animated);
    void scrollToItemAtIndex(int index, bool animated);
    void scrollToOffset(double offset, bool animated);

    int numberOfItems() const { return m_count; }
    int currentItemIndex() const;
    // Where the carousel stands, in items: 0 with the first item centred.
    double scrollOffset() const { return m_scrollOffset; }
    double itemWidth() const { return m_itemWidth; }
    bool isWrapEnabled() const { return m_wrap; }
    bool isScrolling() const { return m_animation != nullptr || m_dragging; }
    // The view shown for the item, or nullptr when it is not on screen.
    QWidget *itemViewAtIndex(int index) const;
    QList<int> indexesForVisibleItems() const;
    // The views made so far that are not on screen, kept for reuse.
    int reusableViewCount() const { return int(m_reusable.size()); }
    // The offset of an item from the centre, in items, as it is placed now.
    double offsetForItemAtIndex(int index) const;
    // Where the item is drawn, in the carousel's coordinates (empty when not on screen).
    QPolygonF itemQuad(int index) const;
    // The index of the item drawn on top at `point`, or -1.
    int indexOfItemAtPoint(const QPointF &point) const;
    // Whether the item is shown as its live widget (else it is painted from a picture).
    bool isItemLive(int index) const;
    // The picture the item is painted from while it is not live, taken now when none is kept
    // (null when the item is not on screen).
    QPixmap pictureOfItemAtIndex(int index);

    // What an item view casts: a rectangle in its own coordinates (empty for none) and the
    // shadow's colour, opacity and blur radius. The carousel paints them under its items.
    static void setShadowPath(QWidget *itemView, const QRectF &path);
    static QRectF shadowPath(const QWidget *itemView);
    static void setShadow(QWidget *itemView, const QColor &colour, double opacity, double radius);
    // The rounded corners the picture of an item view is clipped to.
    static void setCornerRadius(QWidget *itemView, double radius);
    // What `view` (an item view or a view inside one) shows has changed while the item stood
    // beside the centre: its picture is taken again. Nothing when it is in no carousel.
    static void itemViewDidChange(QWidget *view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Item
    {
        int index = -1;
        QPointer<QWidget> view;
        bool placeholder = false;
    };

    bool gestureRecognizerShouldBegin(GestureRecognizer *recognizer) override;
    void panned();
    void settle(double velocity);
    void stopAnimation();
    void setScrollOffsetInternal(double offset);
    void layoutItems();
    void updateOptions();
    double wrappedOffset(double offset) const;
    double clampedOffset(double offset) const;
    double unitDistance() const;
    QTransform itemTransform(double offset, const QSize &size) const;
    QWidget *loadView(int index, QWidget *reuse);
    // What an item beside the centre is painted from: a picture of its view.
    struct Picture
    {
        QPixmap pixmap;
        // The same pixels column by column, for drawing straight into a raster image.
        QImage columns;
        // No see-through pixel: a nearer one hides what lies behind it.
        bool opaque = false;
    };
    Picture pictureFor(Item &item);
    // A picture turned by `transform`, its corners rounded by `corner` points.
    // Only the part of it in `visible` is drawn.
    void drawTurned(QPainter &painter, const QTransform &transform, const QSize &size, const QPixmap &picture, double corner,
                    const QRegion &visible) const;
    void takeBack(Item &item);
    Item *itemFor(int index);
    const Item *itemFor(int index) const;
    void notifyCurrentIndex();

    Type m_type = Type::Linear;
    bool m_vertical = false;
    double m_bounceDistance = 1.0;
    bool m_bounces = true;
    bool m_scrollEnabled = true;
    bool m_wrap = false;
    double m_tilt = 0.9;
    double m_spacing = 1.0;
    int m_visibleLimit = 0;
    QColor m_background = Qt::transparent;
    DelegateRef<CarouselDataSource> m_dataSource;
    DelegateRef<CarouselDelegate> m_delegate;
    int m_count = 0;
    double m_itemWidth = 0;
    double m_scrollOffset = 0;
    int m_lastCurrentIndex = -1;
    std::vector<Item> m_items;
    std::vector<QPointer<QWidget>> m_reusable;
    QHash<const QWidget *, Picture> m_pictures;
    Ref<PanGestureRecognizer> m_pan;
    Ref<Animation> m_animation;
    bool m_dragging = false;
    double m_dragStartOffset = 0;
    QPoint m_pressPoint;
    bool m_pressed = false;
    bool m_inLayout = false;
};

} // namespace kit
