/*
 * Shows one child screen at a time in a paging scroll view and moves between screens by finger or
 * by code. m_shown holds the current page, m_strip the pages laid side by side. A swipe runs
 * dragBegan(), offsetChanged() and then settleSwipe(), from dragEnded() or once deceleration ends;
 * an animated setViewControllers() runs a Slide that endSlide() closes. Both cut the strip back to
 * the shown page when they end, and no swipe is accepted while a slide runs.
 */
#include "platform/kit/PageViewController.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Animation_p.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/View.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr double SlideDuration = 0.3;

// Works on a copy of the completion, so the slide that held it may be gone by then, and the
// completion may call setViewControllers() without re-entering it.
void completeLater(const PageViewController::Completion &completion, bool finished)
{
    if (completion)
        runLater([completion, finished] { completion(finished); });
}

} // namespace

// The pager's view: lays the pages out again when it is resized.
class PagerView : public QWidget
{
public:
    explicit PagerView(PageViewController *owner) : m_owner(owner) { setObjectName(QStringLiteral("kit.pager")); }
    // Called by the controller's destructor, so that later widget events do not reach a dead
    // owner.
    void forget() { m_owner = nullptr; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (m_owner)
            m_owner->layoutPages();
    }

private:
    PageViewController *m_owner;
};

// Tells the pager of its drags before the delegate (which the pager leaves to its users) hears
// of them.
class PagerScrollView : public ScrollView
{
public:
    PagerScrollView(PageViewController *owner, QWidget *parent) : ScrollView(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("kit.pager.scroll"));
    }
    void forget() { m_owner = nullptr; }

protected:
    bool shouldBeginPan(const QPointF &translation) const override
    {
        // Only a mainly horizontal movement turns pages: (30, -10) starts a pan, (10, 10) does
        // not.
        return m_owner && std::abs(translation.x()) > std::abs(translation.y()) && m_owner->acceptsSwipe();
    }
    void dragWillBegin() override
    {
        if (m_owner)
            m_owner->dragBegan();
    }
    void dragDidEnd(bool willDecelerate) override
    {
        if (m_owner)
            m_owner->dragEnded(willDecelerate);
    }
    void decelerationDidEnd() override
    {
        if (m_owner)
            m_owner->settleSwipe();
    }
    void contentOffsetChanged() override
    {
        if (m_owner)
            m_owner->offsetChanged();
    }

private:
    PageViewController *m_owner;
};

// One animated page change. endSlide() compares slides by identity, so the late end of an old
// animation cannot close a newer slide.
struct PageViewController::Slide
{
    Ref<ViewController> from, to;
    Completion completion;
    Ref<Animation> animation;
    bool appearing = false; // appearance callbacks were begun and are to be ended
};

PageViewController::PageViewController() = default;

PageViewController::~PageViewController()
{
    // The widgets are cut off first, so nothing below can call back into the controller through
    // them.
    if (m_root)
        m_root->forget();
    if (m_scroll)
        m_scroll->forget();
    // The slide's completion still runs once, unfinished.
    if (std::shared_ptr<Slide> slide = std::move(m_slide)) {
        // The animation's end callback can no longer lock its weak reference to the controller, so
        // endSlide() does not run and the completion is queued here.
        if (Ref<Animation> animation = std::move(slide->animation))
            animation->stop(false);
        completeLater(slide->completion, false);
    }
}

void PageViewController::loadView()
{
    auto *root = new PagerView(this);
    m_root = root;
    m_scroll = new PagerScrollView(this, root);
    m_scroll->setPagingEnabled(true);
    m_scroll->setBounces(false);
    m_scroll->setScrollsToTop(false);
    setView(root);
    // A page set before the view existed was only made a child; now that there is a scroll view,
    // placePage() can put its view in.
    m_strip = m_shown;
    for (const auto &page : m_strip)
        placePage(page);
    layoutPages();
}

ScrollView *PageViewController::scrollView()
{
    // Loads the view when needed, which is what creates m_scroll.
    view();
    return m_scroll;
}

std::vector<Ref<GestureRecognizer>> PageViewController::gestureRecognizers()
{
    return kit::gestureRecognizers(scrollView());
}

bool PageViewController::forwardsAppearanceTo(const ViewController *child) const
{
    // Neighbours placed for a swipe are children too, but they have not appeared: settleSwipe()
    // sends the callbacks to the one that is landed on.
    return child && std::any_of(m_shown.begin(), m_shown.end(), [child](const Ref<ViewController> &page) { return page.get() == child; });
}

int PageViewController::stripIndex(const ViewController *page) const
{
    for (int i = 0; i < int(m_strip.size()); ++i)
        if (m_strip[i].get() == page)
            return i;
    return -1;
}

// Makes the page a child if it is not one yet and puts its view in the strip. Without a scroll
// view it stops after the first half, and loadView() does the rest.
void PageViewController::placePage(const Ref<ViewController> &page)
{
    if (!page)
        return;
    if (page->parentViewController() != this) {
        addChildViewController(page);
        page->didMoveToParentViewController(this);
    }
    if (!m_scroll)
        return;
    QWidget *pageView = page->view();
    // The pager places its pages itself; following the strip's width would stretch them.
    view::setAutoresizingMask(pageView, view::None);
    view::addSubview(m_scroll->contentView(), pageView);
}

void PageViewController::dropPage(const Ref<ViewController> &page)
{
    if (!page || page->parentViewController() != this)
        return;
    // A page still in the strip is kept, so callers must update m_strip before dropping. In return
    // they can pass a whole old strip and lose only the pages that left it.
    if (std::find(m_strip.begin(), m_strip.end(), page) != m_strip.end())
        return;
    page->willMoveToParentViewController(nullptr);
    // Asks for the view only if loaded, so that dropping a page does not build one.
    if (QWidget *pageView = page->viewIfLoaded(); pageView && m_scroll && m_scroll->contentView()->isAncestorOf(pageView)) {
        view::removeFromSuperview(pageView);
        // placePage() cleared the mask; the page leaves with one that follows the size of its next
        // container.
        view::setAutoresizingMask(pageView, view::FlexibleWidth | view::FlexibleHeight);
    }
    page->removeFromParentViewController();
}

void PageViewController::layoutPages()
{
    if (!m_root || !m_scroll)
        return;
    m_scroll->setGeometry(m_root->rect());
    const int width = m_root->width(), height = m_root->height();
    // At a width of 320, three pages make a content 960 wide with frames at 0, 320 and 640; with
    // the middle page shown, the resting offset is 320.
    m_scroll->setContentSize(QSize(width * int(m_strip.size()), height));
    for (int i = 0; i < int(m_strip.size()); ++i)
        if (QWidget *pageView = m_strip[i]->viewIfLoaded())
            view::setFrame(pageView, QRect(i * width, 0, width, height));
    if (m_slide) {
        // The running slide moves the offset on its next frame.
        return;
    }
    // During a swipe the offset belongs to the finger, so only the frames are updated.
    if (!m_swiping && !m_shown.empty())
        m_scroll->setContentOffset(QPoint(std::max(0, stripIndex(m_shown.front().get())) * width, 0));
}

bool PageViewController::acceptsSwipe() const
{
    return !m_slide && !m_shown.empty() && !m_dataSource.hasGone() && m_dataSource;
}

void PageViewController::dragBegan()
{
    if (m_shown.empty() || m_slide)
        return;
    // A swipe still settling comes to rest first (the scroll view stopped its settling).
    if (m_swiping)
        settleSwipe();
    // Set after settleSwipe(), which clears it.
    m_swiping = true;
    m_swipeShowedNeighbour = false;
    // The copy keeps the page alive while the data source runs.
    const Ref<ViewController> current = m_shown.front();
    Ref<ViewController> before, after;
    if (auto dataSource = m_dataSource.lock()) {
        before = dataSource->viewControllerBeforeViewController(this, current.get());
        after = dataSource->viewControllerAfterViewController(this, current.get());
    }
    // The data source may have set other pages meanwhile; and a page is in one place only.
    if (m_shown.empty() || m_shown.front() != current)
        return;
    if (before == current)
        before.reset();
    // Of two pages that follow each other in a circle, the data source may name B on both sides of
    // A; the strip is then B, A, as one view cannot stand in two places.
    if (after == current || after == before)
        after.reset();
    m_strip.clear();
    if (before)
        m_strip.push_back(before);
    m_strip.push_back(current);
    if (after)
        m_strip.push_back(after);
    for (const auto &page : m_strip)
        placePage(page);
    layoutPages();
    // A page put in before the current one moves it from 0 to one width; the offset moves along,
    // so the picture stays still. layoutPages() leaves this to us while m_swiping is set.
    m_scroll->setContentOffset(QPoint(stripIndex(current.get()) * m_root->width(), 0));
    // Laying the strip out moved the offset; the finger has not yet.
    m_swipeShowedNeighbour = false;
}

void PageViewController::offsetChanged()
{
    if (!m_swiping || !m_scroll || !m_scroll->isDragging() || m_shown.empty() || !m_root)
        return;
    // The flag stays set when the finger returns to the start, so the delegate still hears of that
    // swipe, with completed false.
    if (m_scroll->contentOffset().x() != stripIndex(m_shown.front().get()) * m_root->width())
        m_swipeShowedNeighbour = true;
}

void PageViewController::dragEnded(bool willDecelerate)
{
    // Otherwise the page is decided when the deceleration ends.
    if (!willDecelerate)
        settleSwipe();
}

void PageViewController::settleSwipe()
{
    if (!m_swiping || m_shown.empty() || !m_root)
        return;
    // Cleared first: a nested or second call returns at once, and layoutPages() below may set the
    // offset again.
    m_swiping = false;
    const int width = m_root->width();
    // Rounds to the nearest page: at a width of 320, an offset of 500 gives 1.56 and so index 2.
    int index = width > 0 ? int(std::lround(double(m_scroll->contentOffset().x()) / width)) : 0;
    index = std::clamp(index, 0, int(m_strip.size()) - 1);
    const Ref<ViewController> previous = m_shown.front();
    const Ref<ViewController> landed = index >= 0 && index < int(m_strip.size()) ? m_strip[index] : previous;
    const bool completed = landed != previous;
    const bool onScreen = isOnScreen();
    if (completed && onScreen) {
        previous->beginAppearanceTransition(false, true);
        landed->beginAppearanceTransition(true, true);
    }
    if (completed)
        m_shown = {landed};
    const std::vector<Ref<ViewController>> strip = std::move(m_strip);
    // The strip is reduced before the loop because dropPage() keeps pages that are in it.
    m_strip = {landed};
    for (const auto &page : strip)
        dropPage(page);
    if (completed && onScreen) {
        previous->endAppearanceTransition();
        landed->endAppearanceTransition();
    }
    // The page landed on is now at index 0, so its frame and the offset move back together.
    layoutPages();
    // The delegate is told last, when the lists, children and layout are settled. A drag that
    // never moved off the page is not reported.
    if (m_swipeShowedNeighbour)
        if (auto delegate = m_delegate.lock())
            delegate->didFinishAnimating(this, true, {previous}, completed);
}

// A swipe under way gives way to pages set by code: it comes to rest where it stands.
void PageViewController::endSwipeNow()
{
    if (!m_swiping || !m_scroll)
        return;
    if (m_scroll->isDragging()) {
        PanGestureRecognizer *pan = m_scroll->panGestureRecognizer();
        // Puts back the former state, so a pan that was disabled before stays disabled.
        const bool enabled = pan->isEnabled();
        pan->setEnabled(false);
        pan->setEnabled(enabled);
    }
    // Stopping the settling settles the swipe, and then sets the offset it stopped at: lay out
    // again.
    if (m_swiping)
        m_scroll->setContentOffset(m_scroll->contentOffset());
    // Returns at once if one of the steps above has already settled the swipe.
    settleSwipe();
    layoutPages();
}

void PageViewController::setViewControllers(std::vector<Ref<ViewController>> controllers, NavigationDirection direction,
                                            bool animated, Completion completion)
{
    std::erase(controllers, nullptr);
    if (m_slide) {
        // The local reference keeps the animation alive during stop(), as its end callback can
        // reach endSlide(), which drops the slide's own reference.
        if (Ref<Animation> animation = m_slide->animation)
            animation->stop(false);
        // Closes the slide only if stopping the animation has not done so already.
        if (m_slide)
            endSlide(m_slide, false);
    }
    endSwipeNow();
    if (controllers.empty()) {
        // Nothing to show (a report without pages): the pager empties rather than keep a page
        // whose data may have gone.
        const std::vector<Ref<ViewController>> old = std::move(m_shown);
        m_shown.clear();
        m_strip.clear();
        for (const auto &page : old) {
            if (isOnScreen()) {
                page->beginAppearanceTransition(false, false);
                page->endAppearanceTransition();
            }
            dropPage(page);
        }
        layoutPages();
        completeLater(completion, true);
        return;
    }
    const Ref<ViewController> target = controllers.front();
    const Ref<ViewController> previous = m_shown.empty() ? nullptr : m_shown.front();
    // The page is already shown: no appearance callbacks, but the completion still reports true.
    if (target == previous) {
        layoutPages();
        completeLater(completion, true);
        return;
    }
    const bool onScreen = isOnScreen();
    // Without a previous page or a loaded view there is nothing to slide from, so the page is
    // swapped at once.
    if (!animated || !previous || !m_scroll || !isViewLoaded()) {
        if (onScreen) {
            if (previous)
                previous->beginAppearanceTransition(false, false);
            target->beginAppearanceTransition(true, false);
        }
        m_shown = {target};
        m_strip = {target};
        placePage(target);
        dropPage(previous);
        if (onScreen) {
            if (previous)
                previous->endAppearanceTransition();
            target->endAppearanceTransition();
        }
        layoutPages();
        completeLater(completion, true);
        return;
    }

    auto slide = std::make_shared<Slide>();
    slide->from = previous;
    slide->to = target;
    slide->completion = std::move(completion);
    slide->appearing = onScreen;
    m_shown = {target};
    // Forward puts the new page on the right and the offset runs from 0 to one width; Reverse puts
    // it on the left and the offset runs from one width to 0.
    m_strip = direction == NavigationDirection::Forward ? std::vector<Ref<ViewController>>{previous, target}
                                                        : std::vector<Ref<ViewController>>{target, previous};
    if (onScreen) {
        previous->beginAppearanceTransition(false, true);
        target->beginAppearanceTransition(true, true);
    }
    placePage(target);
    // Set before layoutPages(), which would otherwise jump to the new page, since m_shown already
    // names it.
    m_slide = slide;
    layoutPages();
    const int from = stripIndex(previous.get()), to = stripIndex(target.get());
    m_scroll->setContentOffset(QPoint(from * m_root->width(), 0));
    QPointer<PagerScrollView> scroll = m_scroll;
    QPointer<PagerView> root = m_root;
    WeakRef<ViewController> weak = weak_from_this();
    // The slide owns the animation, which owns this callback; a strong reference back would keep
    // all three alive in a circle.
    std::weak_ptr<Slide> weakSlide = slide;
    slide->animation = std::make_shared<Animation>(
        SlideDuration, 0, TimingCurve::easeInOut(),
        [scroll, root, from, to](double p) {
            // Reads the width on each frame, so a resize is followed: halfway forward the offset
            // is 160 at a width of 320, and 240 at 480.
            if (scroll && root)
                scroll->setContentOffset(QPoint(int(std::lround((from + (to - from) * p) * root->width())), 0));
        },
        [weak, weakSlide](bool finished) {
            const std::shared_ptr<Slide> slide = weakSlide.lock();
            if (!slide)
                return;
            if (auto self = std::static_pointer_cast<PageViewController>(weak.lock()))
                self->endSlide(slide, finished);
        });
    detail::startAnimation(slide->animation);
}

void PageViewController::endSlide(const std::shared_ptr<Slide> &slide, bool finished)
{
    if (!slide || m_slide != slide)
        return;
    // Cleared before the rest, so a repeated call stops at the check above and layoutPages() sets
    // the resting offset again.
    m_slide.reset();
    slide->animation.reset();
    // m_shown has named the new page since the slide began, so an interrupted slide ends on it as
    // well.
    m_strip = m_shown;
    dropPage(slide->from);
    // Uses what was recorded at the start rather than isOnScreen(), so each begun transition is
    // ended even if the pager left the screen meanwhile.
    if (slide->appearing) {
        slide->from->endAppearanceTransition();
        slide->to->endAppearanceTransition();
    }
    layoutPages();
    completeLater(slide->completion, finished);
}

} // namespace kit
