#include "report/TemplatesPageViewController.h"

#include "templates/base/TemplatesPageViewControllerScrollResponder.h"

#include <algorithm>

TemplatesPageViewController::TemplatesPageViewController() = default;

void TemplatesPageViewController::addLoadedViewController(const kit::Ref<kit::ViewController> &page)
{
    if (!page || std::find(m_loaded.begin(), m_loaded.end(), page) != m_loaded.end())
        return;
    m_loaded.push_back(page);
}

void TemplatesPageViewController::clearLoadedViewControllers()
{
    m_loaded.clear();
}

void TemplatesPageViewController::viewDidLoad()
{
    kit::PageViewController::viewDidLoad();
    for (QObject *child : view()->children())
        if (auto *scroll = dynamic_cast<kit::ScrollView *>(child))
            scroll->setDelegate(static_cast<kit::ScrollViewDelegate *>(this));
}

void TemplatesPageViewController::scrollViewWillBeginDragging(kit::ScrollView *scrollView)
{
    if (viewControllers().empty() || !scrollView)
        return;
    if (auto *responder = dynamic_cast<TemplatesPageViewControllerScrollResponder *>(viewControllers().front().get()))
        scrollView->setScrollEnabled(responder->templatesPageViewControllerShouldBeginScroll(this));
}

bool TemplatesPageViewController::isShown(const kit::ViewController *page) const
{
    return std::any_of(viewControllers().begin(), viewControllers().end(),
                       [page](const kit::Ref<kit::ViewController> &shown) { return shown.get() == page; });
}

void TemplatesPageViewController::willTransitionToTraitCollection(const kit::TraitCollection &traits,
                                                                  kit::TransitionCoordinator &coordinator)
{
    kit::PageViewController::willTransitionToTraitCollection(traits, coordinator);
    const auto loaded = m_loaded;
    for (const auto &page : loaded)
        if (!isShown(page.get()))
            page->willTransitionToTraitCollection(traits, coordinator);
}

void TemplatesPageViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::PageViewController::viewWillTransitionToSize(size, coordinator);
    const auto loaded = m_loaded;
    for (const auto &page : loaded)
        if (!isShown(page.get()))
            page->viewWillTransitionToSize(size, coordinator);
}
