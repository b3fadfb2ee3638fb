#pragma once

class TemplatesPageViewController;

// Asked by the report's pager as the user begins a swipe: may the pager turn the page?
class TemplatesPageViewControllerScrollResponder
{
public:
    virtual ~TemplatesPageViewControllerScrollResponder() = default;
    virtual bool templatesPageViewControllerShouldBeginScroll(TemplatesPageViewController *pager) = 0;
};
