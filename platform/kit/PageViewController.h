#pragma once

#include "platform/kit/ViewController.h"

#include <functional>
#include <vector>

namespace kit {

class GestureRecognizer;
class PageViewController;
class PagerScrollView;
class PagerView;
class ScrollView;

enum class PageViewControllerNavigationDirection { Forward, Reverse };

// Hands the pager the neighbours of a page as the user swipes; nullptr where there is none.
class PageViewControllerDataSource
{
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual Ref<ViewController> viewControllerBeforeViewController(PageViewController *pager, ViewController *page) = 0;
    virtual Ref<ViewController> viewControllerAfterViewController(PageViewController *pager, ViewController *page) = 0;
};

class PageViewControllerDelegate
{
public:
    virtual ~PageViewControllerDelegate() = default;
    // After a swipe that showed a neighbour has come to rest: `completed` is false when it went
    // back to the page it started on (which the pager still shows).
    virtual void didFinishAnimating(PageViewController * /*pager*/, bool /*finished*/,
                                    const std::vector<Ref<ViewController>> & /*previousViewControllers*/,
                                    bool /*completed*/)
    {
    }
};

// Pages side by side in a horizontal scroll view, one shown at a time; the user swipes between
// them, asking the data source for the neighbours as a drag begins. The shown page (and the
// neighbours while a swipe runs) are child screens: size and trait changes reach them through
// the base. The scroll view is the first subview of the view.
class PageViewController : public ViewController
{
public:
    using NavigationDirection = PageViewControllerNavigationDirection;
    using Completion = std::function<void(bool finished)>;

    PageViewController();
    ~PageViewController() override;

    // The shown page, or none.
    const std::vector<Ref<ViewController>> &viewControllers() const { return m_shown; }
    // Shows the first of `controllers` (a scrolling pager shows one); an empty list empties the
    // pager. Animated, the page slides in from the side of `direction`; the shown pages are the
    // new ones at once. The completion runs on a later turn: finished false when another
    // setViewControllers cut the slide short (the new page is shown all the same).
    void setViewControllers(std::vector<Ref<ViewController>> controllers, NavigationDirection direction, bool animated,
                            Completion completion = {});

    // Held weakly (see DelegateRef).
    void setDataSource(const Ref<PageViewControllerDataSource> &dataSource) { m_dataSource.set(dataSource); }
    void setDataSource(PageViewControllerDataSource *dataSource) { m_dataSource.set(dataSource); }
    PageViewControllerDataSource *dataSource() const { return m_dataSource.get(); }
    void setDelegate(const Ref<PageViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(PageViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    PageViewControllerDelegate *delegate() const { return m_delegate.get(); }

    // The pager's own scroll view (its pan turns the pages); its delegate is free for users.
    ScrollView *scrollView();
    // The recognizers that turn pages: the scroll view's pan.
    std::vector<Ref<GestureRecognizer>> gestureRecognizers();

    void loadView() override;

protected:
    bool forwardsAppearanceTo(const ViewController *child) const override;

private:
    friend class PagerScrollView;
    friend class PagerView;
    struct Slide;

    void layoutPages();
    void placePage(const Ref<ViewController> &page);
    void dropPage(const Ref<ViewController> &page);
    int stripIndex(const ViewController *page) const;
    bool acceptsSwipe() const;
    void dragBegan();
    void dragEnded(bool willDecelerate);
    void offsetChanged();
    void settleSwipe();
    void endSwipeNow();
    void endSlide(const std::shared_ptr<Slide> &slide, bool finished);
    bool isOnScreen() const { return appearance() == Appearance::Appeared; }

    std::vector<Ref<ViewController>> m_shown;
    // The pages in the scroll view, left to right: the shown one, with its neighbours while a
    // swipe runs, or the two of a slide.
    std::vector<Ref<ViewController>> m_strip;
    QPointer<PagerScrollView> m_scroll;
    QPointer<PagerView> m_root;
    DelegateRef<PageViewControllerDataSource> m_dataSource;
    DelegateRef<PageViewControllerDelegate> m_delegate;
    bool m_swiping = false; // a user drag, or its settling, is on
    bool m_swipeShowedNeighbour = false;
    std::shared_ptr<Slide> m_slide;
};

} // namespace kit
