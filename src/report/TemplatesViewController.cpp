/*
 * Builds a report's pages from the store and keeps the title, its dots and the bar items in step
 * with the page on show. viewDidLoad resets the store context, loads the report and calls
 * buildReportUI, which fills m_pages and m_pageTabs side by side; clearUI has to empty both before
 * another build. Page changes by swipe, title or tab list end in updateNavigationBarItems and
 * updateTitleIndicationForPage. An action first puts up the wait screen, then is written back
 * directly or opens a form, and finishAction closes the wait screen and tells an error. Delayed
 * callbacks hold the screen weakly and check it again before use.
 */
#include "report/TemplatesViewController.h"

#include "report/TemplatesPageViewController.h"
#include "report/ZLMainDelegate.h"
#include "templates/base/ZLTemplateDispatch.h"

#include "ui/EmptyDataView.h"
#include "ui/PageDots.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "platform/kit/BlurView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLBackNavStackItem.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLSlicer.h"
#include "platform/foundation/Log.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <QProgressBar>

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLCrashContext.h"
#include "Model/ZLError.h"
#include "Model/Guid.h"
#include "actions/ZLActionFormSource.h"
#include "import/ZLCoreDataImport.h"
#include "server/ReplyOnce.h"
#include "server/ServerManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetError.h"
#include <QJsonArray>
#include <QJsonObject>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/View.h"

namespace {

using Direction = kit::PageViewControllerNavigationDirection;

} // namespace

TemplatesViewController::TemplatesViewController() = default;

TemplatesViewController::~TemplatesViewController()
{
    m_pages.clear();
    m_pageTabs.clear();
    // The pager is made in loadView, so a screen destroyed before its view was needed has none.
    if (m_pageViewController)
        m_pageViewController->clearLoadedViewControllers();
}

void TemplatesViewController::setDelegate(ZLMainDelegate *delegate)
{
    m_delegate.set(delegate);
}

void TemplatesViewController::setDelegate(const kit::Ref<ZLMainDelegate> &delegate)
{
    m_delegate.set(delegate);
}

void TemplatesViewController::loadView()
{
    auto *root = new QWidget;
    root->resize(320, 480);
    setView(root);
    m_pageViewController = std::make_shared<TemplatesPageViewController>();
    // The pager becomes a child before its view is inserted and is told of its parent only
    // afterwards, so the containment is complete when didMoveToParentViewController runs.
    addChildViewController(m_pageViewController);
    QWidget *pagerView = m_pageViewController->view();
    kit::view::addSubview(root, pagerView);
    kit::view::setFrame(pagerView, root->rect());
    kit::view::setAutoresizingMask(pagerView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    pagerView->show();
    m_pageViewController->didMoveToParentViewController(this);
    // Data source and delegate are in place before buildReportUI sets the first page, so the pager
    // can ask for neighbours from the start. The casts name the base class that is meant, as the
    // screen inherits many delegate interfaces.
    m_pageViewController->setDataSource(static_cast<kit::PageViewControllerDataSource *>(this));
    m_pageViewController->setDelegate(static_cast<kit::PageViewControllerDelegate *>(this));
}

void TemplatesViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    menuButton();
    // Entities registered before the report was imported would show stale data.
    ZLCoreData::mainContext()->reset();
    // The menus are refreshed after the reset, not before it, so that they read the store anew;
    // clearUI keeps the same order.
    if (auto delegate = m_delegate.lock())
        delegate->refreshMenues();
    // Has to be set before buildReportUI, which takes its start time from it, writes one
    // performance record and clears it again.
    m_isFirstLoad = true;
    // Fetched after the reset, because the reset lets go of entities loaded earlier. An unknown
    // identifier may leave this empty, which buildReportUI treats as a report without tabs.
    m_report = ZLCoreData::reportWithID(m_reportID);
    kit::view::setBackgroundColor(m_pageViewController->view(),
                                  SkinManager::defaultManager().colors().containerBackgroundColor());
    // Must run before buildReportUI, which hands this scroll view to each page. The predicate
    // accepts only a kit::ScrollView, which is what makes the static cast valid; without a match
    // the result is null.
    m_pageViewControllerScrollView = static_cast<kit::ScrollView *>(findFirstSubviewOfType(
        m_pageViewController->view(), [](QWidget *w) { return dynamic_cast<kit::ScrollView *>(w) != nullptr; }));
    buildReportUI();
    listenToPageKeys();
}

void TemplatesViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    ZLCrashContext::setScreen(ScreenName);
}

// Searches depth first and tests the view itself before its children, so an outer match wins over
// one nested inside it. Children that are not widgets, such as layouts, are skipped by the cast.
QWidget *TemplatesViewController::findFirstSubviewOfType(QWidget *view, const std::function<bool(QWidget *)> &isOfType)
{
    if (!view)
        return nullptr;
    if (isOfType(view))
        return view;
    for (QObject *child : view->children())
        if (auto *widget = qobject_cast<QWidget *>(child))
            if (QWidget *found = findFirstSubviewOfType(widget, isOfType))
                return found;
    return nullptr;
}

// --- Pages ---

TemplatesViewController::Page TemplatesViewController::tabControllerForModel(const platform::store::Ref<ZLTemplate> &modelObject)
{
    Page page = ZLTemplateDispatch::pageForTemplate(modelObject);
    if (!page)
        return {};
    const platform::store::Ref<ZLTab> tab = modelObject->tab();
    // A template without a tab still gets its page, with an empty name and title.
    const QString tabName = tab ? tab->name() : QString();
    page->setTabName(tabName);
    page->setTemplateID(modelObject->templateID());
    page->setTemplateType(modelObject->type());
    page->setTitle(tabName);
    return page;
}

// Appends to m_pages and m_pageTabs without emptying them, so a rebuild has to go through clearUI
// first or the old pages would stay in front. clearUI also drops the slicers, so new ones have to
// be set between the two calls.
void TemplatesViewController::buildReportUI()
{
    // Stays invalid on later builds, which is how the performance record further down is limited
    // to the first load.
    const QDateTime start = m_isFirstLoad ? QDateTime::currentDateTime() : QDateTime();
    const QList<platform::store::Ref<ZLTab>> tabs = m_report ? m_report->tabsArray() : QList<platform::store::Ref<ZLTab>>();
    kit::ScrollView *pagerScroll = m_pageViewControllerScrollView;
    const std::vector<kit::Ref<kit::GestureRecognizer>> pagerGestures = m_pageViewController->gestureRecognizers();
    for (int tabIndex = 0; tabIndex < tabs.size(); ++tabIndex) {
        const platform::store::Ref<ZLTab> &tab = tabs.at(tabIndex);
        Page page = tabControllerForModel(tab ? tab->template_() : platform::store::Ref<ZLTemplate>());
        if (!page)
            continue;
        // The slicers are set before filter() is called, so that the page's filtering can take
        // them into account.
        page->setSlicersDict(m_slicersDict);
        page->filter();
        page->setTemplateDelegate(this);
        page->setParentPanGestureRecognizer(pagerGestures.empty() ? nullptr : pagerGestures.front());
        page->setPageViewControllerScrollView(pagerScroll);
        page->setParentGestures(pagerGestures);
        m_pages.push_back(page);
        // Pushed together with the page, so both vectors keep the same length and order. If the
        // middle one of three tabs has no page, m_pageTabs is {0, 2}: page 1 shows tab 2.
        m_pageTabs.push_back(tabIndex);
    }
    if (!m_pages.empty()) {
        hideNoDataState();
        m_pageViewController->setViewControllers({m_pages.front()}, Direction::Forward, false);
        // The first page is not handed out by the data source methods, so it is registered as
        // loaded here.
        m_pageViewController->addLoadedViewController(m_pages.front());
    } else {
        // The old page would stay bound to entities that the context reset has let go of.
        m_pageViewController->setViewControllers({}, Direction::Forward, false);
        showNoDataState();
    }
    NavigationBarTitleView *title = titleView();
    // Counts tabs, not pages: three tabs of which one has no page still give three dots, which
    // fits updateTitleIndicationForPage lighting a dot by tab position.
    title->pageControl()->setNumberOfPages(int(tabs.size()));
    // With a single tab there is nothing to switch to, so the dots view is taken out and the plain
    // navigation title is left to show the name. A report without tabs leaves the title view as it
    // was.
    if (tabs.size() == 1)
        navigationItem().setTitleView(nullptr);
    else if (tabs.size() > 1)
        navigationItem().setTitleView(title);
    if (m_isFirstLoad && start.isValid()) {
        m_isFirstLoad = false;
        ZLCoreData::createPerformance(start, QStringLiteral("Report Build"), 1, m_report ? m_report->name() : QString(),
                                      m_reportID, true, 0, false, QString(), QStringLiteral("Report"));
    }
    updateNavigationBarItems();
    // Also called when there is no page; the text is then empty and the first dot is set as
    // current.
    updateTitleIndicationForPage(0);

    // A report that consists of one action opens that action by itself; with two or more the
    // choice is left to the user. This holds for each build, not only for the first load.
    if (tabs.size() == 1 && !m_pages.empty() && tabs.front()->template_()
        && tabs.front()->template_()->type() == QLatin1String("ActionCollection")) {
        const platform::store::Ref<ZLTemplate> templ = tabs.front()->template_();
        const QList<platform::store::Ref<ZLAction>> actions = templ->actionsArray();
        if (actions.size() == 1) {
            std::weak_ptr<TemplatesViewController> weak = weakSelf();
            const platform::store::Ref<ZLAction> action = actions.front();
            // The delayed call keeps the action but not the screen: if the user leaves within the
            // 500 milliseconds, nothing opens.
            platform::dispatch::Queue::main()->after(SingleActionDelayMilliseconds, [weak, action] {
                if (auto screen = weak.lock())
                    screen->openSingleAction(action);
            });
        }
    }
    ZLCrashContext::setReport(m_report ? m_report->name() : QString());
}

// Prepares for another buildReportUI. m_report is not touched, so it has to be fetched again after
// this reset, as viewDidLoad does after its own. The pages are dropped here, but the pager gets
// its new page, or none, only in the next build.
void TemplatesViewController::clearUI()
{
    ZLCoreData::mainContext()->reset();
    if (auto delegate = m_delegate.lock())
        delegate->refreshMenues();
    m_pages.clear();
    m_pageTabs.clear();
    m_pageViewController->clearLoadedViewControllers();
    m_slicersDict = {};
}

void TemplatesViewController::showNoDataState()
{
    // The view is reused while it is up, so calling this twice in a row does not stack a second
    // one.
    if (!m_noDataView) {
        const QRect bounds = view()->rect();
        // Leaves margins of 40 at the sides and 50 above and below: a 320 by 480 view gives a 240
        // by 380 rectangle at (40, 50). The mask then lets it follow the screen's size.
        m_noDataView = new EmptyDataView(bounds.adjusted(40, 50, -40, -50));
        kit::view::setAutoresizingMask(m_noDataView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
        kit::view::addSubview(view(), m_noDataView);
    }
    m_noDataView->show();
    // The pager's view fills the whole root view, so the message has to be raised above it to be
    // seen.
    m_noDataView->raise();
}

void TemplatesViewController::hideNoDataState()
{
    if (m_noDataView)
        kit::view::removeFromSuperview(m_noDataView);
    // Cleared so that the next showNoDataState makes a new view, measured against the bounds of
    // that moment.
    m_noDataView = nullptr;
}

// buildReportUI never stores an empty page, so a null argument gives NotFound.
int TemplatesViewController::indexOfPage(const kit::ViewController *page) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].get() == page)
            return int(i);
    return NotFound;
}

int TemplatesViewController::getCurrentPage() const
{
    if (!m_pageViewController || m_pageViewController->viewControllers().empty())
        return 0;
    return indexOfPage(m_pageViewController->viewControllers().front().get());
}

// Two ranges are checked: the page against m_pageTabs, and the tab position kept there against the
// tab list read just now, which may have become shorter since the pages were built.
platform::store::Ref<ZLTab> TemplatesViewController::tabForPage(int page) const
{
    if (!m_report || page < 0 || page >= int(m_pageTabs.size()))
        return {};
    const QList<platform::store::Ref<ZLTab>> tabs = m_report->tabsArray();
    const int tabIndex = m_pageTabs[size_t(page)];
    if (tabIndex < 0 || tabIndex >= tabs.size())
        return {};
    return tabs.at(tabIndex);
}

platform::store::Ref<ZLTemplate> TemplatesViewController::templateForPage(int page) const
{
    const platform::store::Ref<ZLTab> tab = tabForPage(page);
    return tab ? tab->template_() : platform::store::Ref<ZLTemplate>();
}

// The reverse of m_pageTabs. With {0, 2}, tab 2 gives page 1 and tab 1 gives NotFound.
int TemplatesViewController::pageForTabIndex(int tabIndex) const
{
    for (size_t i = 0; i < m_pageTabs.size(); ++i)
        if (m_pageTabs[i] == tabIndex)
            return int(i);
    return NotFound;
}

// `page` must be a valid position, since it is not checked here; both callers make sure of it just
// before. The title and bar items follow in the completion, whether or not the change is reported
// as finished.
void TemplatesViewController::showPage(int page, Direction direction, bool animated)
{
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    m_pageViewController->setViewControllers({m_pages[size_t(page)]}, direction, animated, [weak, page](bool) {
        if (auto screen = weak.lock()) {
            screen->updateNavigationBarItems();
            screen->updateTitleIndicationForPage(page);
        }
    });
}

std::optional<kit::PageViewControllerNavigationDirection> TemplatesViewController::directionToPage(int page) const
{
    // getCurrentPage answers 0 for an empty pager, which looks like the first page, so emptiness
    // is tested separately.
    if (page == getCurrentPage() || m_pages.empty() || m_pageViewController->viewControllers().empty())
        return std::nullopt;
    const int current = indexOfPage(m_pageViewController->viewControllers().front().get());
    if (current == NotFound || page == current || page < 0 || page >= int(m_pages.size()))
        return std::nullopt;
    // Pages lie in order from left to right: from page 2 to page 0 the way is Reverse, from 0 to 2
    // it is Forward.
    return page > current ? Direction::Forward : Direction::Reverse;
}

// Switches without animation on a later turn of the main queue. directionToPage has ruled out a
// negative position; the upper bound is tested again in the block because a rebuild in between may
// have left fewer pages.
void TemplatesViewController::moveToPage(int page)
{
    const std::optional<Direction> way = directionToPage(page);
    if (!way)
        return;
    const Direction direction = *way;
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    platform::dispatch::Queue::main()->async([weak, page, direction] {
        if (auto screen = weak.lock(); screen && page < int(screen->m_pages.size()))
            screen->showPage(page, direction, false);
    });
}

// Works in two steps: the page slides in, and once that has finished the same page is set again
// without animation on a later turn. The second step, through showPage, is what updates the title
// and the bar items.
void TemplatesViewController::moveAnimatedToPage(int page)
{
    const std::optional<Direction> way = directionToPage(page);
    if (!way)
        return;
    const Direction direction = *way;
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    // Held weakly to recognise the page later: after a rebuild another page may sit at the same
    // position, and the second step must then not run.
    std::weak_ptr<kit::ViewController> target = m_pages[size_t(page)];
    m_pageViewController->setViewControllers({m_pages[size_t(page)]}, direction, true, [weak, target, page, direction](bool finished) {
        if (!finished)
            return;
        platform::dispatch::Queue::main()->async([weak, target, page, direction] {
            auto screen = weak.lock();
            if (!screen || !target.lock() || screen->indexOfPage(target.lock().get()) != page)
                return;
            screen->showPage(page, direction, false);
        });
    });
}

void TemplatesViewController::updateTitleIndicationForPage(int page)
{
    NavigationBarTitleView *title = titleView();
    // The dots stand for every tab, also those without a page: the page's own tab is lit.
    const bool isPage = page >= 0 && page < int(m_pageTabs.size());
    // With m_pageTabs {0, 2}, page 1 lights dot 2. A position that is no page is passed on
    // unchanged.
    title->pageControl()->setCurrentPage(isPage ? m_pageTabs[size_t(page)] : page);
    const QString text = page >= 0 && page < int(m_pages.size()) ? m_pages[size_t(page)]->title() : QString();
    title->label()->setText(text);
    title->setNeedsLayout();
    // The navigation item gets the text as well, because a report with one tab shows no title
    // view.
    navigationItem().setTitle(text);
}

// --- Pager ---

kit::Ref<kit::ViewController> TemplatesViewController::viewControllerBeforeViewController(kit::PageViewController *,
                                                                                         kit::ViewController *page)
{
    const int i = indexOfPage(page);
    // An empty answer tells the pager that there is nothing before the first page. A page left
    // from an earlier build is not found and gets no neighbour either.
    if (i == NotFound || i == 0)
        return {};
    // The neighbour is registered as loaded before it is handed out, so that clearUI and the
    // destructor release it along with the others.
    m_pageViewController->addLoadedViewController(m_pages[size_t(i - 1)]);
    return m_pages[size_t(i - 1)];
}

kit::Ref<kit::ViewController> TemplatesViewController::viewControllerAfterViewController(kit::PageViewController *,
                                                                                        kit::ViewController *page)
{
    const int i = indexOfPage(page);
    // The last page has no successor: with three pages, position 2 gives 3, which is past the end.
    if (i == NotFound || i + 1 >= int(m_pages.size()))
        return {};
    m_pageViewController->addLoadedViewController(m_pages[size_t(i + 1)]);
    return m_pages[size_t(i + 1)];
}

void TemplatesViewController::didFinishAnimating(kit::PageViewController *pager, bool,
                                                 const std::vector<kit::Ref<kit::ViewController>> &, bool)
{
    // A swipe the user took back re-applies the page still on show.
    if (pager->viewControllers().empty())
        return;
    // The position comes from what the pager shows now, not from the flags or the previous pages
    // it passes in, so completed and cancelled swipes need no separate handling.
    const int page = indexOfPage(pager->viewControllers().front().get());
    if (page == NotFound)
        return;
    updateNavigationBarItems();
    updateTitleIndicationForPage(page);
}

// --- Title ---

void TemplatesViewController::navigationBarViewDidTap(NavigationBarTitleView *title)
{
    // The names are taken from the pages, not the tabs, so a row in the list is a page position
    // and can go to moveAnimatedToPage as it is.
    QStringList names;
    for (const Page &page : m_pages)
        names << page->tabName();
    if (names.size() <= 1)
        return;
    kit::Ref<ZLSimpleTableViewController> list = ZLSimpleTableViewController::createFromStroyboard();
    if (!list)
        return;
    list->setSelectedIndex(getCurrentPage());
    list->setDataArray(names);
    list->setDelegate(static_cast<ZLSimpleTableViewControllerDelegate *>(this));
    // The list is its own popover delegate: it stays a popover on phones too.
    if (kit::PopoverPresentationController *popover = list->popoverPresentationController()) {
        popover->setBackgroundColor(SkinManager::defaultManager().colors().cellBackgroundColor());
        popover->setSourceView(title ? title->sourceView() : nullptr);
        popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp);
    }
    const int current = getCurrentPage();
    // Text editing ends before the list covers the page. The view is asked for only if already
    // loaded, and the lower bound matters because getCurrentPage can answer NotFound, which is -1.
    if (current >= 0 && current < int(m_pages.size()) && m_pages[size_t(current)]->isViewLoaded())
        kit::keyboard::endEditing(m_pages[size_t(current)]->view());
    present(list, true);
}

void TemplatesViewController::simpleTableViewControllerDidSelectIndex(ZLSimpleTableViewController *list, int index)
{
    if (index == getCurrentPage())
        return;
    // The bounds are tested because the report may have been rebuilt with fewer pages while the
    // list was open.
    if (index >= 0 && index < int(m_pages.size()))
        moveAnimatedToPage(index);
    if (list)
        list->dismiss(true);
}

std::optional<kit::ModalPresentationStyle> TemplatesViewController::adaptivePresentationStyle(kit::PresentationController *,
                                                                                              const kit::TraitCollection &)
{
    return kit::ModalPresentationStyle::None;
}

void TemplatesViewController::navigationBarViewDidSwipe(NavigationBarTitleView *, kit::SwipeGestureRecognizer *gesture)
{
    if (!gesture)
        return;
    int page = getCurrentPage();
    Direction direction = Direction::Forward;
    // A swipe to the right brings back the previous page and one to the left the next, as when
    // dragging the pages themselves. The direction is tested as a flag, not for equality.
    if (gesture->direction() & kit::SwipeRight) {
        page -= 1;
        direction = Direction::Reverse;
    } else if (gesture->direction() & kit::SwipeLeft) {
        page += 1;
    } else {
        return;
    }
    // A swipe beyond either end is ignored: on page 0 a swipe to the right gives -1.
    if (page < 0 || page >= int(m_pages.size()))
        return;
    // This path does not go through the data source methods, so the page has to be registered as
    // loaded here too.
    m_pageViewController->addLoadedViewController(m_pages[size_t(page)]);
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    m_pageViewController->setViewControllers({m_pages[size_t(page)]}, direction, true, [weak, page](bool finished) {
        auto screen = weak.lock();
        // After an unfinished transition the title and bar items are left alone, since the target
        // page may not be the one on show.
        if (!screen || !finished)
            return;
        screen->updateNavigationBarItems();
        screen->updateTitleIndicationForPage(page);
    });
}

void TemplatesViewController::didTouchOnStatusBar()
{
    if (m_pageViewController->viewControllers().empty())
        return;
    // The pager holds plain view controllers; one that is not a tab container is skipped.
    if (auto *page = dynamic_cast<TabContainerViewController *>(m_pageViewController->viewControllers().front().get()))
        page->scrollToTop();
}

void TemplatesViewController::backButtonAction()
{
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// --- What the pages ask ---

bool TemplatesViewController::answers(Operation operation) const
{
    // An operation the screen takes on has to be listed here; for any other the answer is false.
    switch (operation) {
    case Operation::DidSelectNavigationItem:
    case Operation::TemplateRightMenuDidSelectAction:
    case Operation::LaunchActionViewControllerWithActionAndRow:
    case Operation::DidTouchOnStatusBar:
    case Operation::MoveToDetailedViewWithGridAndRow:
        return true;
    case Operation::LaunchEmail:
    case Operation::ScreenCaptureButtonAction:
        return true;
    }
    return false;
}

void TemplatesViewController::dissmisSelfWithCompletion(std::function<void()> completion)
{
    // The view is touched only if it is loaded, so closing does not build it just to end text
    // editing.
    if (isViewLoaded())
        kit::keyboard::endEditing(view());
    dismiss(true, [completion = std::move(completion)] {
        // Calling an empty std::function throws, so a caller that passes no completion is covered
        // here.
        if (completion)
            completion();
    });
}

// --- Actions ---

void TemplatesViewController::launchActionViewControllerWithAction(const platform::store::Ref<ZLAction> &action,
                                                                   const platform::store::Ref<ZLDIRow> &row)
{
    if (!action)
        return;
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    // Either list being empty is enough: an action with three entries in fullParametersArray but
    // none in parametersArray is sent directly, without a form.
    const bool direct = action->fullParametersArray().isEmpty() || action->parametersArray().isEmpty();
    // A synchronous action holds the user without a cancel button from the start, while its
    // form's data is fetched as well as while it is written back.
    if (wait) {
        // Compared in lower case, so "Sync" and "sync" both remove the cancel button; other
        // values, the empty one included, leave it.
        wait->setIsCancelable(action->waitMode().toLower() != QLatin1String("sync"));
        // Cancels all of the server manager's tasks, not just this action's. finishAction shows no
        // alert for an error that means cancelled.
        wait->setCancelActionClosure([] { ServerManager::defaultManager().cancelAllTasks(); });
    }
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    // Handed to the wait screen as its presentation completion, so the request starts only once
    // that screen is up and a quick reply cannot try to dismiss it before then.
    auto run = [weak, action, row, direct] {
        auto screen = weak.lock();
        if (!screen)
            return;
        if (direct) {
            screen->sendActionWriteBack(action, row, [weak](const platform::Error &error) {
                if (auto screen = weak.lock())
                    screen->finishAction(error);
            });
            return;
        }
        screen->requestActionForm(action, row, [weak, action, row](const kit::Ref<kit::ViewController> &form, const platform::Error &error) {
            auto screen = weak.lock();
            if (!screen)
                return;
            // Without a form there is nothing to present: finishAction takes the wait screen down
            // and tells the error, if there is one.
            if (!form) {
                screen->finishAction(error);
                return;
            }
            auto present = [weak, form, action, row] {
                auto screen = weak.lock();
                if (!screen)
                    return;
                // The form gets its action, row and delegate before it is wrapped and presented,
                // so they are there when its view loads for display.
                screen->configureActionForm(form, action, row);
                auto navigation = std::make_shared<kit::NavigationController>(form);
                navigation->navigationBar()->setTranslucent(false);
                navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
                screen->present(navigation, true);
            };
            // This screen presents both the wait screen and the form, so the form is presented
            // only from the completion of the wait screen's dismissal.
            if (auto wait = screen->indicationViewController())
                wait->dismiss(true, present);
            else
                present();
        });
    };
    if (wait)
        wait->presentFrom(this, true, run);
    else
        run();
}

void TemplatesViewController::openSingleAction(const platform::store::Ref<ZLAction> &action)
{
    // An action without parameters has no form: it is written back at once, as a direct launch
    // does, instead of reporting that it has no parameters.
    launchActionViewControllerWithAction(action, {});
}

// Ends a launch that did not lead to a form, with or without an error. The alert is shown after
// the wait screen has been dismissed, so the two do not overlap.
void TemplatesViewController::finishAction(const platform::Error &error)
{
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    auto report = [weak, error] {
        // The user's own cancel needs no alert.
        if (!error || platform::net::URLError::isCancelled(error))
            return;
        // A refusal from the write-back carries its own title and is shown with it. An error
        // without one goes to ZLError, which does not need this screen to be alive.
        const QString title = error.userInfo().value(kAlertTitleKey).toString();
        if (title.isEmpty()) {
            ZLError(error).showErrorMessage();
        } else if (auto screen = weak.lock()) {
            screen->showPlainAlert(title, error.localizedDescription());
        }
    };
    if (auto wait = indicationViewController())
        wait->dismiss(true, report);
    else
        report();
}

// --- Server work ---

const QString TemplatesViewController::kAlertTitleKey = QStringLiteral("ZLAlertTitle");

void TemplatesViewController::requestActionForm(const platform::store::Ref<ZLAction> &action,
                                                const platform::store::Ref<ZLDIRow> &row, FormCompletion completion)
{
    ZLActionFormSource::actionsViewControllerForAction(action, row, std::move(completion));
}

void TemplatesViewController::sendActivityHistoryRequest(const QVariantMap &body, ReplyCompletion completion)
{
    ReplyOnce::request(ServerPurpose::WriteBackHistory, QJsonObject::fromVariantMap(body),
                [completion = std::move(completion)](const std::optional<QJsonObject> &reply, const platform::Error &error) {
                    if (error) {
                        // A failed request completes with an empty reply and no success status, so
                        // callers have to look at the error first.
                        completion({}, error, false);
                        return;
                    }
                    // Reached only without an error, and then relies on the reply being present. A
                    // reply can arrive and still be a refusal, which is why the status is passed
                    // separately.
                    completion(reply->toVariantMap(), {}, replyStatusIsSuccess(*reply));
                });
}

void TemplatesViewController::saveActivityHistory(const QVariantMap &reply, std::function<void(bool)> completion)
{
    // The import answers on its own queue (or at once for an empty reply); the screen reads
    // its answer on the main queue, on a later turn.
    ZLCoreDataImport::saveData(QJsonObject::fromVariantMap(reply), QStringLiteral("History"),
                               [completion = std::move(completion)](bool saved) {
                                   platform::dispatch::Queue::main()->async([completion, saved] { completion(saved); });
                               });
}
