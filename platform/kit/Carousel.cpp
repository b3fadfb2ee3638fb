/*
 * Places a data source's views around a scroll offset counted in items, where 2.5 lies midway
 * between items 2 and 3. Drags, taps, the wheel and animations change that offset and end in
 * layoutItems(), which loads the views now needed, takes back the others and asks for a repaint. A
 * live item is a real child widget; the rest are hidden, and paintEvent() draws cached pictures of
 * them through itemTransform(). m_inLayout keeps callbacks to the data source and delegate from
 * changing the item list while it is being walked.
 */
#include "platform/kit/Carousel.h"

#include "platform/kit/Animation_p.h"
#include "platform/kit/CarouselRaster_p.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Layout.h"
#include "platform/kit/MainTurn.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEngine>
#include <QTransform>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Shadow and corner settings are dynamic properties of the item view, so the setters need no
// carousel. They stay on a view that is recycled for another item until they are set again.
const char *const kShadowPathProperty = "kit.carousel.shadowPath";
const char *const kShadowColourProperty = "kit.carousel.shadowColour";
const char *const kShadowOpacityProperty = "kit.carousel.shadowOpacity";
const char *const kShadowRadiusProperty = "kit.carousel.shadowRadius";
const char *const kCornerRadiusProperty = "kit.carousel.cornerRadius";

// The most device rows a turned picture is drawn in at once (see drawTurned).
constexpr int kBandDeviceRows = 64;
// The distance of the eye from the items, in points, for the cover flow's perspective.
constexpr double kEyeDistance = 1024.0;
// Below this distance from the centre an item counts as centred.
constexpr double kCentred = 0.001;
// A press that moves less than this is a tap.
constexpr int kTapSlop = 8;
constexpr double kScrollDuration = 0.3;

// A view that was never shown keeps the move and resize events of its latest geometry pending;
// Qt sends them when it renders the view, holding each view's updates off meanwhile. A layout
// they start then makes its subviews with updates off for good (a bar rebuilding its buttons),
// and those are left out of this picture and every later one. Sent here first, updates on.
void sendPendingGeometryEvents(QWidget *view)
{
    // The attribute is cleared before the event goes out, so Qt does not send the same pending
    // event again when it renders the view.
    if (view->testAttribute(Qt::WA_PendingMoveEvent)) {
        view->setAttribute(Qt::WA_PendingMoveEvent, false);
        QMoveEvent moved(view->pos(), view->pos());
        QCoreApplication::sendEvent(view, &moved);
    }
    if (view->testAttribute(Qt::WA_PendingResizeEvent)) {
        view->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent resized(view->size(), QSize());
        QCoreApplication::sendEvent(view, &resized);
    }
    // A layout may replace children as it goes.
    QList<QPointer<QWidget>> children;
    for (QObject *child : view->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            children.append(widget);
    // Laying out one child may delete or reparent another. A deleted one reads as null here, and
    // one that has moved away fails the parent test.
    for (const QPointer<QWidget> &child : children)
        if (child && child->parentWidget() == view)
            sendPendingGeometryEvents(child);
}

} // namespace

Carousel::Carousel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_pan = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer &) { panned(); });
    // As its own recognizer's delegate, the carousel can turn down a drag in
    // gestureRecognizerShouldBegin() before panned() acts on it.
    m_pan->setDelegate(static_cast<GestureRecognizerDelegate *>(this));
    addGestureRecognizer(this, m_pan);
}

Carousel::~Carousel()
{
    stopAnimation();
}

void Carousel::setType(Type type)
{
    if (m_type == type)
        return;
    m_type = type;
    // Options come before the layout because the default spacing depends on the type: 0.25 for
    // cover flow, 1.0 otherwise.
    updateOptions();
    layoutItems();
}

void Carousel::setVertical(bool vertical)
{
    if (m_vertical == vertical)
        return;
    m_vertical = vertical;
    layoutItems();
}

void Carousel::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    m_pan->setEnabled(enabled);
}

void Carousel::setBackgroundColor(const QColor &colour)
{
    m_background = colour;
    update();
}

// --- Options and geometry ---

void Carousel::updateOptions()
{
    CarouselDelegate *delegate = m_delegate.get();
    const double defaultSpacing = m_type == Type::CoverFlow ? 0.25 : 1.0;
    const auto option = [&](CarouselOption which, double value) {
        return delegate ? delegate->valueForOption(this, which, value) : value;
    };
    // Needs m_count to be current. Wrapping stays off for an empty carousel, which keeps the
    // modulo arithmetic elsewhere from dividing by zero.
    m_wrap = option(CarouselOption::Wrap, 0.0) != 0.0 && m_count > 0;
    m_tilt = std::clamp(option(CarouselOption::Tilt, 0.9), 0.0, 1.0);
    m_spacing = std::max(0.01, option(CarouselOption::Spacing, defaultSpacing));
    // Zero, also the result of a negative answer, means no limit on the items shown.
    m_visibleLimit = std::max(0, int(option(CarouselOption::VisibleItems, 0.0)));
}

double Carousel::unitDistance() const
{
    // At least one point, since the layout and the drag code divide by it, and m_itemWidth can be
    // 0.
    return std::max(1.0, m_itemWidth * m_spacing);
}

double Carousel::wrappedOffset(double offset) const
{
    if (!m_wrap || m_count <= 0)
        return offset;
    // Takes the short way round. With 10 items and the carousel at 0, item 9 has offset 9, which
    // is more than 5 and becomes -1, so it stands just before item 0.
    offset = std::fmod(offset, double(m_count));
    if (offset > m_count / 2.0)
        offset -= m_count;
    else if (offset < -m_count / 2.0)
        offset += m_count;
    return offset;
}

double Carousel::clampedOffset(double offset) const
{
    if (m_wrap || m_count <= 0)
        return offset;
    // With 5 items the range is 0 to 4, widened at both ends by m_bounceDistance if bouncing is
    // on. Only a drag may rest in that margin; scrollToOffset() clamps its target to 0 to 4.
    const double reach = m_bounces ? m_bounceDistance : 0.0;
    return std::clamp(offset, -reach, double(m_count - 1) + reach);
}

double Carousel::offsetForItemAtIndex(int index) const
{
    return wrappedOffset(double(index) - m_scrollOffset);
}

QTransform Carousel::itemTransform(double offset, const QSize &size) const
{
    QTransform transform;
    const QPointF centre(width() / 2.0, height() / 2.0);
    if (m_type == Type::CoverFlow) {
        // The turn and the side shift grow up to one item from the centre and then stay, so
        // farther items stand parallel, apart by the spacing alone. With width 200, tilt 0.9 and
        // spacing 0.25, offset 1 lies at (0.45 + 0.25) * 200 = 140 points and offset 2 at (0.45 +
        // 0.5) * 200 = 190, both turned by 81 degrees.
        const double clamped = std::clamp(offset, -1.0, 1.0);
        const double x = (clamped * 0.5 * m_tilt + offset * m_spacing) * m_itemWidth;
        const double depth = std::abs(clamped) * m_itemWidth * 0.5;
        const double scale = kEyeDistance / (kEyeDistance + depth);
        transform.translate(centre.x() + x, centre.y());
        transform.scale(scale, scale);
        // Qt projects a turn about y from 1024 points away, the eye distance above.
        transform.rotate(-clamped * 90.0 * m_tilt, Qt::YAxis);
        // QTransform applies the last call first: the item is centred on the origin, then turned,
        // scaled and moved to its place, so it turns about its own middle.
        transform.translate(-size.width() / 2.0, -size.height() / 2.0);
        return transform;
    }
    const double along = offset * unitDistance();
    if (m_vertical)
        transform.translate(centre.x() - size.width() / 2.0, centre.y() + along - size.height() / 2.0);
    else
        transform.translate(centre.x() + along - size.width() / 2.0, centre.y() - size.height() / 2.0);
    return transform;
}

QPolygonF Carousel::itemQuad(int index) const
{
    const Item *item = itemFor(index);
    if (!item || !item->view)
        return {};
    return itemTransform(offsetForItemAtIndex(index), item->view->size()).map(QRectF(QPointF(), item->view->size()));
}

int Carousel::indexOfItemAtPoint(const QPointF &point) const
{
    // Hits are tested against the drawn outlines, since items that are not live are hidden widgets
    // and get no mouse events of their own.
    std::vector<const Item *> order;
    for (const Item &item : m_items)
        if (item.view)
            order.push_back(&item);
    // The nearest to the centre is drawn on top.
    std::stable_sort(order.begin(), order.end(), [this](const Item *a, const Item *b) {
        return std::abs(offsetForItemAtIndex(a->index)) < std::abs(offsetForItemAtIndex(b->index));
    });
    for (const Item *item : order)
        if (itemQuad(item->index).containsPoint(point, Qt::OddEvenFill))
            return item->index;
    return -1;
}

bool Carousel::isItemLive(int index) const
{
    const Item *item = itemFor(index);
    if (!item || !item->view)
        return false;
    // layoutItems() and paintEvent() repeat this condition. The three must agree: an item the
    // layout hides but the painter takes for live would not appear at all.
    if (m_type == Type::Linear)
        return true;
    return std::abs(offsetForItemAtIndex(index)) < kCentred && !isScrolling();
}

QPixmap Carousel::pictureOfItemAtIndex(int index)
{
    Item *item = itemFor(index);
    if (!item || !item->view)
        return {};
    return pictureFor(*item).pixmap;
}

// --- Items ---

Carousel::Item *Carousel::itemFor(int index)
{
    for (Item &item : m_items)
        if (item.index == index)
            return &item;
    return nullptr;
}

const Carousel::Item *Carousel::itemFor(int index) const
{
    for (const Item &item : m_items)
        if (item.index == index)
            return &item;
    return nullptr;
}

QWidget *Carousel::itemViewAtIndex(int index) const
{
    const Item *item = itemFor(index);
    return item ? item->view.data() : nullptr;
}

QList<int> Carousel::indexesForVisibleItems() const
{
    QList<int> indexes;
    for (const Item &item : m_items)
        indexes.append(item.index);
    // m_items is in the order the views were loaded, which after scrolling backwards is not index
    // order.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

int Carousel::currentItemIndex() const
{
    if (m_count <= 0)
        return -1;
    // The offset can lie outside the items during a bounce or a wrapped scroll. As % keeps the
    // sign in C++, the count is added before a second modulo: for 5 items, -1 gives -1, then 4.
    // Without wrapping, the clamp below brings it back in range.
    int index = int(std::lround(m_scrollOffset));
    if (m_wrap)
        index = ((index % m_count) + m_count) % m_count;
    return std::clamp(index, 0, m_count - 1);
}

QWidget *Carousel::loadView(int index, QWidget *reuse)
{
    CarouselDataSource *source = m_dataSource.get();
    QWidget *view = source ? source->viewForItemAtIndex(this, index, reuse) : nullptr;
    // Callers take `reuse` out of the pool before the call. If the source answers with another
    // view, or none, it goes back there instead of being lost.
    if (reuse && view != reuse)
        m_reusable.push_back(reuse);
    if (!view) {
        // An empty plain view holds the place.
        view = new QWidget(this);
        // The mark tells takeBack() to delete this view. In the pool it would be offered to the
        // data source as one of its own.
        view->setProperty("kit.carousel.placeholder", true);
        view->resize(int(std::max(1.0, m_itemWidth)), std::max(1, height()));
    }
    if (view->parentWidget() != this)
        view->setParent(this);
    // Pictures are kept by view pointer, so a recycled view would otherwise be drawn with the
    // picture of the item it held before.
    m_pictures.remove(view);
    return view;
}

void Carousel::takeBack(Item &item)
{
    if (!item.view)
        return;
    // Must come before the delete below: a later widget could get the same address and find this
    // picture under it.
    m_pictures.remove(item.view);
    if (item.view->property("kit.carousel.placeholder").toBool()) {
        delete item.view.data();
        return;
    }
    item.view->hide();
    m_reusable.push_back(item.view);
}

void Carousel::layoutItems()
{
    // A data source or delegate called from below may set a property that lays out again. That
    // nested call returns here, because it would add to and erase from m_items in the middle of a
    // loop over it.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // Which items are on screen: those whose place reaches into the view.
    std::vector<int> wanted;
    if (m_count > 0 && m_itemWidth > 0) {
        const double extent = m_vertical && m_type == Type::Linear ? height() : width();
        // How many items reach into the view on one side of the centre. A linear row 400 wide with
        // items of 100 and spacing 1 gives (200 + 100) / 100 = 3, and one spare makes 4. Cover
        // flow first takes off the fixed side shift from itemTransform().
        double reach = (extent / 2.0 + m_itemWidth) / unitDistance();
        if (m_type == Type::CoverFlow)
            reach = (extent / 2.0 + m_itemWidth - 0.5 * m_tilt * m_itemWidth) / unitDistance();
        int side = int(std::ceil(std::max(0.0, reach))) + 1;
        // The limit counts the centre item and keeps both sides equal: 5 gives 2 on each side,
        // while 4 gives 1 on each side, three items in all.
        if (m_visibleLimit > 0)
            side = std::min(side, std::max(0, (m_visibleLimit - 1) / 2));
        const int centre = int(std::lround(m_scrollOffset));
        for (int k = -side; k <= side; ++k) {
            int index = centre + k;
            if (m_wrap)
                index = ((index % m_count) + m_count) % m_count;
            else if (index < 0 || index >= m_count)
                continue;
            // When wrapping a short list, several steps land on the same index. An index has one
            // view, so it is taken once.
            if (std::find(wanted.begin(), wanted.end(), index) == wanted.end())
                wanted.push_back(index);
        }
    }
    for (auto it = m_items.begin(); it != m_items.end();) {
        // Leaving items go first, so their views are in the pool for the ones loaded below. An
        // item whose view was destroyed goes too, and its index, if still wanted, is loaded
        // afresh.
        if (!it->view || std::find(wanted.begin(), wanted.end(), it->index) == wanted.end()) {
            takeBack(*it);
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    // Views in the pool can be destroyed from outside. Dropping the null entries here means the
    // one popped below is a real widget.
    m_reusable.erase(std::remove_if(m_reusable.begin(), m_reusable.end(), [](const QPointer<QWidget> &v) { return !v; }),
                     m_reusable.end());
    for (int index : wanted) {
        if (itemFor(index))
            continue;
        QWidget *reuse = nullptr;
        if (!m_reusable.empty()) {
            reuse = m_reusable.back();
            m_reusable.pop_back();
        }
        Item item;
        item.index = index;
        item.view = loadView(index, reuse);
        item.view->hide();
        m_items.push_back(item);
    }
    for (Item &item : m_items) {
        const double offset = offsetForItemAtIndex(item.index);
        if (CarouselDelegate *delegate = m_delegate.get())
            delegate->carouselItemDidMove(this, offset, item.index);
        // Checked after the delegate call, which may have destroyed the view.
        if (!item.view)
            continue;
        const bool live = m_type == Type::Linear || (std::abs(offset) < kCentred && !isScrolling());
        if (live) {
            const QPointF origin = itemTransform(offset, item.view->size()).map(QPointF());
            item.view->move(origin.toPoint());
            item.view->show();
            item.view->raise();
        } else {
            item.view->hide();
        }
    }
    // Cleared before the delegate hears of a new current item, so a reload or scroll it starts
    // from there runs at once.
    m_inLayout = false;
    update();
    notifyCurrentIndex();
}

void Carousel::notifyCurrentIndex()
{
    const int current = currentItemIndex();
    if (current == m_lastCurrentIndex)
        return;
    // Stored before the call, so a layout started by the delegate does not report the same index
    // again.
    m_lastCurrentIndex = current;
    if (CarouselDelegate *delegate = m_delegate.get())
        delegate->currentItemIndexDidChange(this);
}

void Carousel::reloadData()
{
    // The data source or delegate asked for this during a layout. Clearing m_items now would pull
    // the list from under that loop, so the reload waits for a later turn, and the QPointer covers
    // a carousel deleted by then.
    if (m_inLayout) {
        QPointer<Carousel> guard(this);
        runLater([guard] {
            if (guard)
                guard->reloadData();
        });
        return;
    }
    stopAnimation();
    CarouselDataSource *source = m_dataSource.get();
    m_count = source ? std::max(0, source->numberOfItemsInCarousel(this)) : 0;
    // Comes after the new count, because wrapping depends on there being items.
    updateOptions();
    CarouselDelegate *delegate = m_delegate.get();
    const std::optional<double> answered = delegate ? delegate->carouselItemWidth(this) : std::nullopt;
    for (Item &item : m_items)
        takeBack(item);
    m_items.clear();
    m_pictures.clear();
    if (answered) {
        m_itemWidth = std::max(0.0, *answered);
    } else if (m_count > 0) {
        // The first view sets the unit; it is kept for reuse.
        QWidget *reuse = nullptr;
        if (!m_reusable.empty()) {
            reuse = m_reusable.back();
            m_reusable.pop_back();
        }
        // Makes a reload that the data source asks for from inside this call wait, as during a
        // layout.
        m_inLayout = true;
        QWidget *first = loadView(0, reuse);
        m_inLayout = false;
        // m_itemWidth is the size along the scroll axis, so for a vertical linear carousel it
        // holds a height.
        m_itemWidth = m_vertical && m_type == Type::Linear ? first->height() : first->width();
        Item item;
        item.index = 0;
        item.view = first;
        // Puts the view in the pool, where layoutItems() finds it and offers it to the data source
        // again. A placeholder is deleted instead, its size having been read above.
        takeBack(item);
    }
    // Keeps the position as far as the new count allows. With 5 items, a wrapped offset of -0.5
    // becomes 4.5; without wrapping, 7.4 rounds to 7 and is clamped to 4.
    if (m_count == 0)
        m_scrollOffset = 0;
    else if (m_wrap)
        m_scrollOffset = std::fmod(std::fmod(m_scrollOffset, double(m_count)) + m_count, double(m_count));
    else
        m_scrollOffset = std::clamp(std::round(m_scrollOffset), 0.0, double(m_count - 1));
    // Equals neither an index nor the -1 of an empty carousel, so the layout below reports the
    // current item even if its number is unchanged.
    m_lastCurrentIndex = -2;
    layoutItems();
}

void Carousel::reloadItemAtIndex(int index, bool)
{
    if (index < 0 || index >= m_count)
        return;
    if (m_inLayout) {
        // Asked from inside a view callback: refill once the carousel has placed its items.
        QPointer<Carousel> guard(this);
        runLater([guard, index] {
            if (guard)
                guard->reloadItemAtIndex(index, false);
        });
        return;
    }
    Item *item = itemFor(index);
    if (!item)
        return;
    QWidget *old = item->view;
    const bool placeholder = old && old->property("kit.carousel.placeholder").toBool();
    // Also keeps `item` valid: with the flag set, a callback cannot start a layout that moves the
    // entries of m_items.
    m_inLayout = true;
    QWidget *view = loadView(index, placeholder ? nullptr : old);
    m_inLayout = false;
    // A placeholder was not offered for reuse, so loadView() did not put it in the pool and it has
    // to be deleted here.
    if (placeholder && old != view)
        delete old;
    item->view = view;
    view->hide();
    layoutItems();
}

// --- Scrolling ---

void Carousel::stopAnimation()
{
    // The pointer is moved out before stop(), so anything called back from there finds m_animation
    // already empty.
    if (Ref<Animation> running = std::move(m_animation))
        running->stop(false);
}

void Carousel::setScrollOffsetInternal(double offset)
{
    m_scrollOffset = offset;
    layoutItems();
}

void Carousel::scrollToItemAtIndex(int index, bool animated)
{
    if (m_count <= 0)
        return;
    index = std::clamp(index, 0, m_count - 1);
    double target = index;
    // The target may lie outside the item range to go the short way. With 10 items, going from 9
    // to item 0 wraps -9 to 1 and aims at 10; finish() folds that back to 0.
    if (m_wrap)
        target = m_scrollOffset + wrappedOffset(double(index) - m_scrollOffset);
    scrollToOffset(target, animated);
}

void Carousel::scrollToOffset(double target, bool animated)
{
    stopAnimation();
    if (!m_wrap && m_count > 0)
        target = std::clamp(target, 0.0, double(m_count - 1));
    const auto finish = [this](bool retakePictures) {
        if (m_wrap && m_count > 0)
            m_scrollOffset = std::fmod(std::fmod(m_scrollOffset, double(m_count)) + m_count, double(m_count));
        // Once a movement ends, pictures of side items are taken again: their views may have
        // drawn something new (a late picture, a chart) while it ran.
        if (retakePictures)
            m_pictures.clear();
        layoutItems();
        if (CarouselDelegate *delegate = m_delegate.get())
            delegate->carouselDidEndScrollingAnimation(this);
    };
    // Covers a plain jump and a movement too small to animate. Both still lay out and tell the
    // delegate, but pictures are dropped only if animation was asked for.
    if (!animated || std::abs(target - m_scrollOffset) < kCentred) {
        m_scrollOffset = target;
        finish(animated);
        return;
    }
    const double from = m_scrollOffset;
    QPointer<Carousel> guard(this);
    auto animation = std::make_shared<Animation>(
        kScrollDuration, 0, TimingCurve::easeOut(),
        [guard, from, target](double progress) {
            if (guard)
                guard->setScrollOffsetInternal(from + (target - from) * progress);
        },
        [guard, finish](bool finished) {
            // A scroll that was cut short does not fold the offset or tell the delegate; whatever
            // stopped it goes on from the offset reached.
            if (!guard || !finished)
                return;
            // Cleared first, so the layout and the delegate call in finish() find no animation in
            // progress.
            guard->m_animation.reset();
            finish(true);
        });
    m_animation = animation;
    detail::startAnimation(animation);
}

bool Carousel::gestureRecognizerShouldBegin(GestureRecognizer *recognizer)
{
    if (recognizer != m_pan.get() || !m_scrollEnabled || m_count <= 0)
        return false;
    const QPointF moved = m_pan->translationInView(this);
    const bool vertical = m_vertical && m_type == Type::Linear;
    // A drag mostly across the scroll axis is turned down; an exact diagonal is accepted.
    return vertical ? std::abs(moved.y()) >= std::abs(moved.x()) : std::abs(moved.x()) >= std::abs(moved.y());
}

void Carousel::panned()
{
    const bool vertical = m_vertical && m_type == Type::Linear;
    const QPointF moved = m_pan->translationInView(this);
    const double along = vertical ? moved.y() : moved.x();
    switch (m_pan->state()) {
    case GestureRecognizer::State::Began:
        stopAnimation();
        m_dragging = true;
        m_dragStartOffset = m_scrollOffset;
        // The release that ends a drag must not count as a tap on an item.
        m_pressed = false;
        [[fallthrough]];
    case GestureRecognizer::State::Changed:
        // Worked out from the offset at the start of the drag, so rounding does not add up over
        // many moves. Dragging back by 100 points with a unit of 200 adds 0.5 to the offset.
        setScrollOffsetInternal(clampedOffset(m_dragStartOffset - along / unitDistance()));
        break;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        // Cleared before settle(), which can finish at once and lay the items out as at rest.
        m_dragging = false;
        const QPointF velocity = m_pan->velocityInView(this);
        settle(-(vertical ? velocity.y() : velocity.x()) / unitDistance());
        break;
    }
    default:
        break;
    }
}

// `velocity` is in items and limited to 30 either way, so a flick carries at most 4.5 items. From
// 2.0, a velocity of 8 projects to 3.2 and comes to rest on item 3. Past the ends,
// scrollToOffset() clamps the target unless the carousel wraps.
void Carousel::settle(double velocity)
{
    // A flick carries on for a moment; the carousel comes to rest on the item nearest to where
    // it would have stopped.
    const double projected = m_scrollOffset + std::clamp(velocity, -30.0, 30.0) * 0.15;
    scrollToOffset(std::round(projected), true);
}

// --- Events ---

void Carousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems();
    if (CarouselDelegate *delegate = m_delegate.get())
        delegate->carouselDidResize(this);
}

void Carousel::mousePressEvent(QMouseEvent *event)
{
    m_pressPoint = event->position().toPoint();
    m_pressed = true;
    // Accepting the press makes Qt deliver the matching release to this widget, where the tap is
    // judged.
    event->accept();
}

void Carousel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    event->accept();
    // The distance is the sum of both axes: 5 across and 4 down make 9, which is no longer a tap.
    if (!wasPressed || m_dragging || (event->position().toPoint() - m_pressPoint).manhattanLength() > kTapSlop)
        return;
    const int index = indexOfItemAtPoint(event->position());
    if (index < 0)
        return;
    CarouselDelegate *delegate = m_delegate.get();
    // A refusal stops the scroll to the item as well as the selection.
    if (delegate && !delegate->shouldSelectItemAtIndex(this, index))
        return;
    if (index != currentItemIndex() || std::abs(offsetForItemAtIndex(index)) >= kCentred)
        scrollToItemAtIndex(index, true);
    // Fetched again, because the scroll above can call the delegate, and the one held before may
    // be gone by now.
    if ((delegate = m_delegate.get()))
        delegate->didSelectItemAtIndex(this, index);
}

void Carousel::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled || m_count <= 0) {
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    // The axis with the larger movement counts, and one event moves one item however large its
    // delta is. A negative step goes forward.
    const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    if (step == 0)
        return;
    event->accept();
    const int current = currentItemIndex();
    int next = current + (step < 0 ? 1 : -1);
    if (m_wrap)
        next = ((next % m_count) + m_count) % m_count;
    // Without wrapping, `next` may be -1 or m_count here; scrollToItemAtIndex() clamps it. A
    // single wrapped item gives next == current, and nothing moves.
    if (next != current)
        scrollToItemAtIndex(next, true);
}

// --- Painting ---

void Carousel::setShadowPath(QWidget *itemView, const QRectF &path)
{
    // Only stored: paintEvent() reads it at the next repaint, which this call does not ask for.
    if (itemView)
        itemView->setProperty(kShadowPathProperty, path);
}

QRectF Carousel::shadowPath(const QWidget *itemView)
{
    return itemView ? itemView->property(kShadowPathProperty).toRectF() : QRectF();
}

void Carousel::setShadow(QWidget *itemView, const QColor &colour, double opacity, double radius)
{
    if (!itemView)
        return;
    itemView->setProperty(kShadowColourProperty, colour);
    itemView->setProperty(kShadowOpacityProperty, opacity);
    itemView->setProperty(kShadowRadiusProperty, radius);
}

void Carousel::setCornerRadius(QWidget *itemView, double radius)
{
    if (itemView)
        itemView->setProperty(kCornerRadiusProperty, radius);
}

namespace {

// Whether every pixel of `image` (ARGB32_Premultiplied or RGB32) is opaque.
bool isOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

void Carousel::itemViewDidChange(QWidget *view)
{
    // Climbs from the changed view to the ancestor that is a direct child of a carousel, since
    // pictures are kept for those. The walk ends at the nearest carousel, so one further out is
    // not told.
    for (QWidget *itemView = view; itemView; itemView = itemView->parentWidget()) {
        auto *carousel = dynamic_cast<Carousel *>(itemView->parentWidget());
        if (!carousel)
            continue;
        // Without a cached picture there is nothing stale to replace, and the repaint is spared.
        if (carousel->m_pictures.contains(itemView)) {
            carousel->m_pictures.remove(itemView);
            carousel->update();
        }
        return;
    }
}

Carousel::Picture Carousel::pictureFor(Item &item)
{
    QWidget *view = item.view;
    auto found = m_pictures.constFind(view);
    if (found != m_pictures.constEnd())
        return *found;
    // Pending geometry first, then the layout that depends on it, then the grab. In another order
    // the picture could show subviews in their old places, and it stays cached.
    sendPendingGeometryEvents(view);
    if (auto *layoutView = dynamic_cast<LayoutView *>(view))
        layoutView->layoutIfNeeded();
    Picture picture;
    picture.pixmap = view->grab();
    // Made once together with the pixmap, so the frames of a movement can hand it to
    // RasterTarget::drawPicture() without converting anything.
    picture.columns = detail::RasterTarget::columnsOf(picture.pixmap.toImage());
    picture.opaque = isOpaque(picture.columns);
    m_pictures.insert(view, picture);
    return picture;
}

void Carousel::drawTurned(QPainter &painter, const QTransform &transform, const QSize &size, const QPixmap &picture,
                          double corner, const QRegion &visible) const
{
    QPainterPath outline;
    if (corner > 0)
        outline.addRoundedRect(QRectF(QPointF(), size), corner, corner);
    const auto draw = [&] {
        if (corner > 0)
            painter.setClipPath(outline, Qt::IntersectClip);
        painter.drawPixmap(QRectF(QPointF(), size), picture, QRectF(picture.rect()));
    };
    // The picture is drawn in bands of fewer device rows than the raster engine hands to its
    // thread pool: a blend of many rows is split across the pool and the main thread waits for
    // it, which on a busy machine can take longer than the frame. The bands meet on whole device
    // rows, so each pixel is computed as in one draw.
    const QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal ratio = device ? device->devicePixelRatioF() : devicePixelRatioF();
    // Bands are counted in logical rows: at a ratio of 2, 64 device rows are 32 logical ones. A
    // fractional ratio such as 1.5 gives 0, and the picture is drawn in one piece, since band
    // edges might not fall on whole device rows.
    const int bandRows = ratio == int(ratio) && ratio >= 1 ? kBandDeviceRows / int(ratio) : 0;
    const QRect covered = (visible & transform.mapRect(QRectF(QPointF(), size)).toAlignedRect()).boundingRect();
    if (covered.isEmpty())
        return;
    const int rows = bandRows < 1 ? covered.height() : bandRows;
    for (int top = covered.top(); top <= covered.bottom(); top += rows) {
        const QRegion band = visible & QRect(covered.left(), top, covered.width(), std::min(rows, covered.bottom() + 1 - top));
        if (band.isEmpty())
            continue;
        painter.save();
        // The band is in the carousel's coordinates, so the clip is set with no transform. The
        // item's transform returns before draw(), whose rounded outline is in the item's
        // coordinates and only narrows that clip.
        painter.resetTransform();
        painter.setClipRegion(band);
        painter.setTransform(transform);
        draw();
        painter.restore();
    }
}

void Carousel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_background.alpha() > 0)
        painter.fillRect(rect(), m_background);
    // Smooth filtering of the turned pictures costs more than a frame allows while they move;
    // at rest they are drawn smoothly.
    const bool moving = isScrolling();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !moving);
    painter.setRenderHint(QPainter::Antialiasing, !moving);
    // While the cover flow moves, its pictures and shadows go straight into the pixels.
    std::optional<detail::RasterTarget> raster;
    // May stay empty, and its draw calls may decline; in both cases the loop below falls back to
    // the painter.
    if (moving && m_type == Type::CoverFlow)
        raster = detail::RasterTarget::of(painter);
    std::vector<Item *> order;
    for (Item &item : m_items)
        if (item.view)
            order.push_back(&item);
    // The farthest first, so nearer items cover them.
    std::stable_sort(order.begin(), order.end(), [this](const Item *a, const Item *b) {
        return std::abs(offsetForItemAtIndex(a->index)) > std::abs(offsetForItemAtIndex(b->index));
    });
    // What the nearer turned pictures hide of each: their insides, where no rounded corner or
    // edge lets the one behind show through. Covered parts are not drawn (turned pictures cost
    // much per pixel, and the cover flow's lie mostly behind one another). An item's own inside
    // hides its shadow.
    std::vector<QRegion> hidden(order.size());
    std::vector<QRegion> insides(order.size());
    QRegion nearer;
    // Runs from the nearest item to the farthest, so hidden[i] holds the insides of the items
    // drawn after item i and not its own.
    for (size_t i = order.size(); i-- > 0;) {
        hidden[i] = nearer;
        const Item *item = order[i];
        const double offset = offsetForItemAtIndex(item->index);
        const bool live = m_type == Type::Linear || (std::abs(offset) < kCentred && !isScrolling());
        // Only looked up, not taken: an item without a cached picture hides nothing in this frame,
        // as it is not yet known to be opaque.
        const auto picture = m_pictures.constFind(item->view);
        if (live || picture == m_pictures.constEnd() || !picture->opaque)
            continue;
        // A square inside the rounded corners: with radius 8 a side of 200 shrinks by 9 at each
        // end to 182. The extra point leaves out the edge, which may be blended with what lies
        // behind.
        const double inset = item->view->property(kCornerRadiusProperty).toDouble() + 1.0;
        const QRectF inside = QRectF(QPointF(), item->view->size()).adjusted(inset, inset, -inset, -inset);
        if (!inside.isEmpty()) {
            insides[i] = QRegion(itemTransform(offset, item->view->size()).map(inside).toPolygon());
            nearer += insides[i];
        }
    }
    const QRegion everywhere(rect());
    for (size_t i = 0; i < order.size(); ++i) {
        Item *item = order[i];
        QWidget *view = item->view;
        const double offset = offsetForItemAtIndex(item->index);
        const QTransform transform = itemTransform(offset, view->size());
        painter.setTransform(transform);
        const QRectF shadow = shadowPath(view).normalized();
        const double opacity = view->property(kShadowOpacityProperty).isValid() ? view->property(kShadowOpacityProperty).toDouble() : 0.0;
        if (!shadow.isEmpty() && opacity > 0) {
            // A soft edge: rings that add up towards the inside.
            QColor colour = view->property(kShadowColourProperty).value<QColor>();
            if (!colour.isValid())
                colour = Qt::black;
            const int radius = std::max(1, int(std::lround(view->property(kShadowRadiusProperty).toDouble())));
            // Spreads the opacity over radius + 1 rings. With opacity 0.5 and radius 4, five rings
            // of 0.1 overlap in the middle to about 0.41, and the outermost rim gets 0.1 alone.
            colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0) / (radius + 1)));
            if (!raster || !raster->drawShadow(transform, shadow, colour, radius, everywhere - hidden[i] - insides[i])) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                for (int ring = radius; ring >= 0; --ring)
                    painter.drawRoundedRect(shadow.adjusted(-ring, -ring, ring, ring), ring, ring);
            }
        }
        // A live item is a child widget, which Qt paints over its parent, so only its shadow is
        // drawn here.
        const bool live = m_type == Type::Linear || (std::abs(offset) < kCentred && !isScrolling());
        if (!live) {
            const Picture picture = pictureFor(*item);
            const double corner = view->property(kCornerRadiusProperty).toDouble();
            // Unlike the shadow, the picture is not cut by the item's own inside, or only its rim
            // would be drawn.
            const QRegion visible = everywhere - hidden[i];
            if (!raster || !raster->drawPicture(transform, view->size(), picture.columns, picture.opaque, corner, visible))
                drawTurned(painter, transform, view->size(), picture.pixmap, corner, visible);
        }
    }
}

} // namespace kit
