#pragma once

#include "platform/kit/PageViewController.h"
#include "platform/kit/ScrollView.h"

#include <vector>

// The report's pager: pages side by side, turned by a swipe that the page on show may refuse.
// It keeps every page it has been given or handed out, so size and trait changes also reach the
// pages that are not on show.
class TemplatesPageViewController : public kit::PageViewController, public kit::ScrollViewDelegate
{
public:
    TemplatesPageViewController();

    // Appended unless it is there already.
    void addLoadedViewController(const kit::Ref<kit::ViewController> &page);
    void clearLoadedViewControllers();
    const std::vector<kit::Ref<kit::ViewController>> &loadedViewControllers() const { return m_loaded; }

    void viewDidLoad() override;
    void scrollViewWillBeginDragging(kit::ScrollView *scrollView) override;
    void willTransitionToTraitCollection(const kit::TraitCollection &traits, kit::TransitionCoordinator &coordinator) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

private:
    bool isShown(const kit::ViewController *page) const;

    std::vector<kit::Ref<kit::ViewController>> m_loaded;
};
