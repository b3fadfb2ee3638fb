/*
 * Slides a row's content to the right to uncover a strip for each item. The content's x position
 * is the state the methods share: 0 is closed, and item width times the number of strips is fully
 * open. Drags and taps on the content reach didPan() and didTapContent(), which move it directly
 * or through the two spring animations, and the strips are placed from the same x. Panels also
 * observe a common close notification, so that starting to use one closes those that are open.
 */
#include "ui/KOVPanContainer.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <algorithm>
#include <cmath>

namespace {

// The same size and y, with the right edge at `maxX`.
QRect withMaxX(const QRect &rect, double maxX)
{
    // With maxX at 0 a strip 320 wide lies at x -320, just outside the left edge; this is its
    // closed place.
    return QRect(QPoint(int(std::lround(maxX)) - rect.width(), rect.y()), rect.size());
}

// The content moved right by `x`: its left edge there, its right edge kept at the panel's, so
// that what it shows lays out in the room the strip leaves rather than sliding past the row's
// edge.
QRect contentFrame(const QRect &bounds, int height, double x)
{
    // In a panel 320 wide, an x of 150 leaves a width of 170. A negative x takes nothing off, so
    // the width never exceeds the panel's, and an x beyond the panel gives 0.
    const int left = int(std::lround(x));
    return QRect(left, 0, std::max(0, bounds.width() - std::max(0, left)), height);
}

constexpr double PanSpringDamping = 0.6;
constexpr double PanSpringVelocity = 0.6;
// In seconds; also the upper bound for the durations that didPan() derives from the drag speed.
constexpr double PanDefaultDuration = 1.0;

} // namespace

KOVPanContainer::KOVPanContainer(const QRect &frame, QWidget *topView, std::vector<KOVPanContainerItem> items,
                                 KOVPanContainerViewDataSource *dataSource, double itemWidth, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    platform::NotificationCenter::defaultCenter().addObserver(this, kPanItemClose, [this](const platform::Notification &) {
        itemPanCloseNotification();
    });
    m_itemWidth = itemWidth;
    m_content = topView ? topView : new QWidget;
    m_menuItems = std::move(items);
    m_dataSource.set(dataSource);
    // Comes last, since it reads the item width, the content, the items and the data source set
    // above.
    setup();
}

KOVPanContainer::~KOVPanContainer()
{
    // The observer's block captures a bare this, so it must be gone before the panel is.
    platform::NotificationCenter::defaultCenter().removeObserver(this, kPanItemClose);
}

std::vector<QWidget *> KOVPanContainer::itemViews() const
{
    std::vector<QWidget *> views;
    for (const QPointer<QWidget> &view : m_itemViews)
        if (view)
            views.push_back(view);
    return views;
}

void KOVPanContainer::setup()
{
    kit::view::setFrame(m_content, rect());
    // Without items there is nothing to uncover, so the content gets no recognizers and the panel
    // stays closed.
    if (m_menuItems.empty()) {
        kit::view::addSubview(this, m_content);
        return;
    }

    m_tap = std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer &) { didTapContent(); });
    m_tap->setDelegate(this);
    kit::addGestureRecognizer(m_content, m_tap);
    m_pan = std::make_shared<kit::PanGestureRecognizer>(
        [this](kit::GestureRecognizer &recognizer) { didPan(static_cast<kit::PanGestureRecognizer &>(recognizer)); });
    m_pan->setDelegate(this);
    kit::addGestureRecognizer(m_content, m_pan);
    m_content->setEnabled(true);

    for (std::size_t i = 0; i < m_menuItems.size(); ++i) {
        const KOVPanContainerItem &item = m_menuItems[i];
        const QRect itemFrame(QPoint(int(std::lround(width() - m_itemWidth)), 0), QSize(int(std::lround(m_itemWidth)), height()));
        KOVPanContainerViewDataSource *source = m_dataSource.get();
        KOVPanContainerItemView *itemView = source ? source->viewForItem(item) : nullptr;
        // The item interface is not itself a widget, so this casts across to the other base class;
        // it gives null when the source returned null or something that is no widget.
        auto *widget = dynamic_cast<QWidget *>(itemView);
        if (!widget) {
            // Not a view: the panel cannot show it, and owns nothing else of it.
            delete itemView;
            continue;
        }
        auto *container = new QWidget(this);
        // The tag is the index in the item list. It can be higher than the strip's place in
        // m_itemViews, because items without a usable view are skipped there.
        kit::view::setTag(container, int(i));
        kit::view::setBackgroundColor(container, item.color);
        kit::view::setFrame(container, withMaxX(rect(), 0));

        kit::view::setFrame(widget, itemFrame);
        // The item keeps to the strip's right edge, the part that is uncovered: 50 wide in a strip
        // of 320, it sits at x 270.
        kit::view::setAutoresizingMask(widget, kit::view::FlexibleHeight | kit::view::FlexibleLeftMargin);
        kit::view::addSubview(container, widget);
        auto tap = std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer &recognizer) { didTapItemView(recognizer); });
        kit::addGestureRecognizer(widget, tap);
        itemView->setPanContainerItem(item);

        kit::view::addSubview(this, container);
        m_itemViews.push_back(container);
    }
    // Added after the strips, so that the content lies over them.
    kit::view::addSubview(this, m_content);
}

bool KOVPanContainer::isClosed() const
{
    return m_content && kit::view::frame(m_content).x() == 0;
}

bool KOVPanContainer::gestureRecognizerShouldBegin(kit::GestureRecognizer *recognizer)
{
    if (recognizer == m_pan.get()) {
        const QPointF velocity = m_pan->velocityInView(this);
        if (velocity.x() < 0 && isClosed())
            return false;
        // Closes the other panels. This one receives the notification too but ignores it, as its x
        // is 0. The post comes before the direction test below, so it is sent even if the drag
        // then turns out to be mainly vertical and is refused.
        if (velocity.x() > 0 && isClosed())
            platform::NotificationCenter::defaultCenter().post(kPanItemClose);
        return std::abs(velocity.y()) < std::abs(velocity.x());
    }
    if (recognizer == m_tap.get()) {
        if (isClosed())
            platform::NotificationCenter::defaultCenter().post(kPanItemClose);
        return true;
    }
    return false;
}

void KOVPanContainer::placeContainers(double contentX)
{
    const int n = int(m_itemViews.size());
    const int contentHeight = kit::view::frame(m_content).height();
    for (int i = 0; i < n; ++i) {
        QWidget *container = m_itemViews[std::size_t(i)];
        if (!container)
            continue;
        QRect frame = kit::view::frame(container);
        frame.setSize(QSize(width(), contentHeight));
        // Spreads the right edges evenly, with the first item next to the content. For three
        // strips and a content x of 150 they lie at 150, 100 and 50, so each shows a third of the
        // opening.
        kit::view::setFrame(container, withMaxX(frame, contentX * (n - i) / n));
    }
}

void KOVPanContainer::didPan(kit::PanGestureRecognizer &pan)
{
    if (!m_content)
        return;
    QRect frame = kit::view::frame(m_content);
    frame = contentFrame(rect(), frame.height(), frame.x() + pan.translationInView(this).x());
    kit::view::setFrame(m_content, frame);
    const double x = frame.x();
    // The cancel this causes must come after this change is placed, as it would on a later
    // turn: disabling the recognizer delivers it at once.
    const bool pastLimit = m_swipeLimit && x > *m_swipeLimit && (pan.state() == kit::GestureRecognizer::State::Began || pan.state() == kit::GestureRecognizer::State::Changed);
    // The movement is already added to the frame; clearing it makes the next call bring only what
    // is new, where otherwise earlier movement would count again.
    pan.setTranslation(QPointF());
    placeContainers(x);

    const kit::GestureRecognizer::State state = pan.state();
    if (state == kit::GestureRecognizer::State::Ended || state == kit::GestureRecognizer::State::Cancelled) {
        const double total = m_itemWidth * double(m_itemViews.size());
        double duration = PanDefaultDuration;
        // Only a release between closed and fully open gets a duration from its speed; outside
        // that range the default holds. With a total of 150, x at 100, a speed of 400 and a scale
        // of 2, opening takes 50 * 2 / 400 = 0.25 seconds.
        if (x > 0 && x < total) {
            const double vx = pan.velocityInView(this).x();
            // The scale of the device being shown: the distance is multiplied by it.
            const double scale = kit::Screen::main().scale();
            if (vx > 0)
                duration = std::min(std::abs(total - x) * scale / std::abs(vx), PanDefaultDuration);
            else if (vx < 0)
                duration = std::min(std::abs(x) * scale / std::abs(vx), PanDefaultDuration);
        }
        // The direction of release decides, not the distance: a finger at rest or moving left
        // closes the panel.
        if (pan.velocityInView(this).x() > 0)
            animateOpen(duration);
        else
            animateClose(duration);
    }
    if (state == kit::GestureRecognizer::State::Cancelled)
        pan.setEnabled(true);
    // Disabling re-enters this method in the Cancelled state. That inner call starts the open or
    // close animation and enables the recognizer again, so nothing may follow here that relies on
    // the earlier position.
    if (pastLimit)
        pan.setEnabled(false);
}

void KOVPanContainer::didTapContent()
{
    if (!m_content)
        return;
    // A closed panel opens or reports the tap to its delegate, depending on the setting; on an
    // open one the tap only closes it.
    if (kit::view::frame(m_content).x() <= 0) {
        if (m_openItemsOnTap)
            animateOpen(PanDefaultDuration);
        else if (KOVPanContainerViewDelegate *delegate = m_delegate.get())
            delegate->didTapContainer(this);
    } else {
        animateClose(PanDefaultDuration);
    }
}

void KOVPanContainer::didTapItemView(kit::GestureRecognizer &tap)
{
    // The recognizer sits on the item's widget, not on the strip around it, so its view can be
    // cast back to the interface. The item is then read from that view, without using the strip's
    // tag.
    auto *itemView = dynamic_cast<KOVPanContainerItemView *>(tap.view());
    if (!itemView)
        return;
    if (KOVPanContainerViewDelegate *delegate = m_delegate.get())
        delegate->didTapItem(this, itemView->panContainerItem());
}

void KOVPanContainer::itemPanCloseNotification()
{
    // Closed panels skip the animation, which also covers the panel that posted the notification
    // while closed.
    if (m_content && kit::view::frame(m_content).x() > 0)
        animateClose(PanDefaultDuration);
}

void KOVPanContainer::animateOpen(double duration)
{
    if (!m_content)
        return;
    const int contentHeight = kit::view::frame(m_content).height();
    // A row may have made its panel before it had its size: each strip takes the panel's width
    // (its item keeps to its right edge) before it slides, or it would uncover nothing.
    kit::performWithoutAnimation([&] {
        for (const QPointer<QWidget> &container : m_itemViews)
            if (container) {
                QRect frame = kit::view::frame(container);
                // The right edge is kept while the width changes: a strip made 0 wide at x 0 moves
                // to x -320 in a panel now 320 wide, and slides in from there.
                const int maxX = frame.x() + frame.width();
                frame.setSize(QSize(width(), contentHeight));
                kit::view::setFrame(container, withMaxX(frame, maxX));
            }
    });
    // Guards the block below, which may run when the panel no longer exists.
    QPointer<KOVPanContainer> self(this);
    kit::animateWithSpring(duration, 0, PanSpringDamping, PanSpringVelocity, kit::AnimationOptionBeginFromCurrentState, [self] {
        if (!self || !self->m_content)
            return;
        const double x = self->m_itemWidth * double(self->m_itemViews.size());
        kit::view::setFrame(self->m_content, contentFrame(self->rect(), kit::view::frame(self->m_content).height(), x));
        self->placeContainers(x);
    });
}

void KOVPanContainer::animateClose(double duration)
{
    if (!m_content)
        return;
    QPointer<KOVPanContainer> self(this);
    kit::animateWithSpring(duration, 0, PanSpringDamping, PanSpringVelocity, kit::AnimationOptionBeginFromCurrentState, [self] {
        if (!self || !self->m_content)
            return;
        // The content takes the full panel again and the strips return beyond the left edge,
        // whatever position the drag had left them in.
        kit::view::setFrame(self->m_content, self->rect());
        for (const QPointer<QWidget> &container : self->m_itemViews)
            if (container)
                kit::view::setFrame(container, withMaxX(self->rect(), 0));
    });
}
