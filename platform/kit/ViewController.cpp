#include "platform/kit/ViewController.h"

#include "platform/kit/Application.h"
#include "platform/kit/Layout.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Presenter_p.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TabBarController.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QPalette>
#include <QThread>

#include <algorithm>
#include <utility>

namespace kit {

namespace {

const char *const ControllerProperty = "kit.controller";

// The default root view of a screen: a plain white area.
QWidget *createDefaultView()
{
    auto *view = new QWidget;
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    return view;
}

// Runs the layout pass of a root view that lays out through Qt's resize (a plain widget): after
// the autoresizing filter has placed its subviews. A LayoutView root reports its own passes.
class LayoutPassWatcher : public QObject
{
public:
    explicit LayoutPassWatcher(QWidget *view) : QObject(view) { view->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == parent() && !dynamic_cast<LayoutView *>(watched))
            detail::viewDidLayout(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void detail::viewDidLayout(QWidget *view)
{
    if (ViewController *controller = ViewController::controllerForView(view))
        controller->runLayoutPass();
}

void ViewController::runLayoutPass()
{
    if (m_inLayoutPass) {
        m_layoutAgain = true;
        return;
    }
    // Held for the pass: a pass may close the screen.
    const std::shared_ptr<ViewController> self = weak_from_this().lock();
    if (!self)
        return;
    m_inLayoutPass = true;
    // A view resized while hidden gets its resize event only when next shown: the size is
    // compared as well.
    const QSize size = m_view ? m_view->size() : QSize();
    viewDidLayoutSubviews();
    if (std::exchange(m_layoutAgain, false) || (m_view && m_view->size() != size))
        viewDidLayoutSubviews();
    m_layoutAgain = false;
    m_inLayoutPass = false;
}

ViewController::ViewController() = default;

// C++ has run the derived screen's destructors before this one: its members are gone while its
// view still stands. Nothing in the view can call into it: delegate references to it follow its
// shared lifetime, which ended before any destructor ran, and a table whose data source has gone
// has no rows. So the view goes last, after it has stopped naming this controller and after the
// child screens have taken their own views out of it: a child that is held elsewhere keeps its
// view (it would otherwise load a second one), and one that is not deletes its view in its own
// destructor, while it is still whole.
ViewController::~ViewController()
{
    QWidget *root = m_view;
    if (root)
        root->setProperty(ControllerProperty, QVariant());
    for (const auto &child : m_children) {
        child->m_parent.reset();
        if (QWidget *childView = child->m_view; root && childView && root->isAncestorOf(childView))
            view::removeFromSuperview(childView);
    }
    delete root;
}

QWidget *ViewController::view()
{
    if (m_view || m_loadingView)
        return m_view;
    m_loadingView = true;
    loadView();
    if (!m_view)
        setView(createDefaultView());
    if (view::autoresizingMask(m_view) == view::None)
        view::setAutoresizingMask(m_view, view::FlexibleWidth | view::FlexibleHeight);
    if (m_storyboard)
        m_storyboard->performEmbedSegues(*this);
    m_loadingView = false;
    viewDidLoad();
    return m_view;
}

void ViewController::setView(QWidget *newView)
{
    if (m_view == newView)
        return;
    if (m_view) {
        m_view->setProperty(ControllerProperty, QVariant());
        if (!newView || newView->parentWidget() != m_view)
            delete m_view.data();
    }
    m_view = newView;
    if (m_view) {
        m_view->setProperty(ControllerProperty, QVariant::fromValue(quintptr(this)));
        new LayoutPassWatcher(m_view);
        // The autoresizing filter, installed again, acts before the watcher: the pass sees the
        // subviews already placed for the new size.
        if (const int mask = view::autoresizingMask(m_view); mask != view::None)
            view::setAutoresizingMask(m_view, mask);
    }
}

void ViewController::loadView()
{
    if (m_storyboard && m_storyboard->loadSceneView(*this))
        return;
    if (!m_nibName.isEmpty()) {
        const auto objects = Nib::loadNamed(m_nibName, this);
        for (QObject *object : objects)
            if (auto *widget = qobject_cast<QWidget *>(object); widget && !m_view) {
                setView(widget);
                break;
            }
        if (!m_view)
            ZLOG_WARNING(QStringLiteral("interface file \"%1\" gave no view").arg(m_nibName));
    }
}

void ViewController::viewWillTransitionToSize(const QSize &size, TransitionCoordinator &coordinator)
{
    for (const auto &child : std::vector<Ref<ViewController>>(m_children))
        child->viewWillTransitionToSize(size, coordinator);
    if (Ref<ViewController> presented = m_presented) {
        if (PresentationController *controller = presented->presentationController())
            controller->viewWillTransitionToSize(size, coordinator);
        presented->viewWillTransitionToSize(size, coordinator);
    }
}

void ViewController::willTransitionToTraitCollection(const TraitCollection &traits, TransitionCoordinator &coordinator)
{
    for (const auto &child : std::vector<Ref<ViewController>>(m_children))
        child->willTransitionToTraitCollection(traits, coordinator);
    if (Ref<ViewController> presented = m_presented)
        presented->willTransitionToTraitCollection(traits, coordinator);
}

void ViewController::traitCollectionDidChange(const TraitCollection &previous)
{
    for (const auto &child : std::vector<Ref<ViewController>>(m_children))
        child->traitCollectionDidChange(previous);
    if (Ref<ViewController> presented = m_presented)
        presented->traitCollectionDidChange(previous);
}

TraitCollection ViewController::traitCollection() const
{
    return Screen::main().traitCollection();
}

void ViewController::setTitle(const QString &title)
{
    m_title = title;
    navigationItem().setTitle(title);
    tabBarItem().setTitle(title);
}

NavigationItem &ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = std::make_unique<NavigationItem>();
    return *m_navigationItem;
}

TabBarItem &ViewController::tabBarItem()
{
    if (!m_tabBarItem)
        m_tabBarItem = std::make_unique<TabBarItem>();
    return *m_tabBarItem;
}

void ViewController::addChildViewController(const Ref<ViewController> &child)
{
    if (!child || child.get() == this || child->parentViewController() == this)
        return;
    if (child->parentViewController())
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    m_children.push_back(child);
    child->m_parent = weak_from_this();
}

void ViewController::removeFromParentViewController()
{
    Ref<ViewController> parent = m_parent.lock();
    if (!parent)
        return;
    Ref<ViewController> self = shared_from_this();
    if (m_appearance != Appearance::Disappeared && parent->forwardsAppearanceTo(this)) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
    std::erase(parent->m_children, self);
    m_parent.reset();
    didMoveToParentViewController(nullptr);
}

void ViewController::didMoveToParentViewController(ViewController *parent)
{
    // A child whose view was put into a screen that is on screen appears with it.
    if (parent && parent->m_appearance == Appearance::Appeared && m_appearance == Appearance::Disappeared
        && parent->forwardsAppearanceTo(this)) {
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    }
}

NavigationController *ViewController::navigationController() const
{
    for (ViewController *p = parentViewController(); p; p = p->parentViewController())
        if (auto *navigation = dynamic_cast<NavigationController *>(p))
            return navigation;
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *p = parentViewController(); p; p = p->parentViewController())
        if (auto *tabs = dynamic_cast<TabBarController *>(p))
            return tabs;
    return nullptr;
}

namespace {

// Screens live on the main thread; a call from elsewhere is carried there rather than let
// widgets be touched from another thread.
bool onMainThread(const char *operation)
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        return true;
    ZLOG_WARNING(QStringLiteral("%1 called off the main thread; carried over to it").arg(QLatin1String(operation)));
    return false;
}

} // namespace

void ViewController::presentLater(const Ref<ViewController> &controller, bool animated)
{
    platform::dispatch::Queue::main()->async([self = weak_from_this(), controller, animated] {
        if (auto locked = self.lock())
            locked->present(controller, animated);
    });
}

void ViewController::present(const Ref<ViewController> &controller, bool animated, std::function<void()> completion)
{
    if (!onMainThread("present")) {
        platform::dispatch::Queue::main()->async([self = weak_from_this(), controller, animated, completion = std::move(completion)]() mutable {
            if (auto locked = self.lock())
                locked->present(controller, animated, std::move(completion));
        });
        return;
    }
    detail::Presenter::present(this, controller, animated, std::move(completion));
}

void ViewController::dismiss(bool animated, std::function<void()> completion)
{
    if (!onMainThread("dismiss")) {
        platform::dispatch::Queue::main()->async([self = weak_from_this(), animated, completion = std::move(completion)]() mutable {
            if (auto locked = self.lock())
                locked->dismiss(animated, std::move(completion));
        });
        return;
    }
    detail::Presenter::dismiss(this, animated, std::move(completion));
}

ViewController *ViewController::presentedViewController() const
{
    for (const ViewController *p = this; p; p = p->parentViewController())
        if (p->m_presented)
            return p->m_presented.get();
    return nullptr;
}

ViewController *ViewController::presentingViewController() const
{
    for (const ViewController *p = this; p; p = p->parentViewController())
        if (Ref<ViewController> presenting = p->m_presenting.lock())
            return presenting.get();
    return nullptr;
}

void ViewController::setTransitioningDelegate(const Ref<TransitioningDelegate> &delegate)
{
    m_transitioningDelegate.set(delegate);
}

void ViewController::setTransitioningDelegate(TransitioningDelegate *delegate)
{
    m_transitioningDelegate.set(delegate);
}

TransitioningDelegate *ViewController::transitioningDelegate() const
{
    return m_transitioningDelegate.get();
}

PresentationController *ViewController::presentationController() const
{
    for (const ViewController *p = this; p; p = p->parentViewController())
        if (p->m_presentation)
            return p->m_presentation->controller.get();
    if (m_modalPresentationStyle == ModalPresentationStyle::Popover)
        return const_cast<ViewController *>(this)->popoverPresentationController();
    const ModalPresentationStyle style = m_modalPresentationStyle == ModalPresentationStyle::Automatic
                                             ? ModalPresentationStyle::FullScreen
                                             : m_modalPresentationStyle;
    if (!m_pendingController || m_pendingController->presentationStyle() != style)
        m_pendingController = detail::Presenter::makeController(const_cast<ViewController *>(this), nullptr, nullptr, style);
    return m_pendingController.get();
}

PopoverPresentationController *ViewController::popoverPresentationController()
{
    if (m_modalPresentationStyle != ModalPresentationStyle::Popover)
        return m_popover.get();
    if (!m_popover)
        m_popover = std::make_shared<PopoverPresentationController>(this, nullptr);
    return m_popover.get();
}

TransitionCoordinator *ViewController::transitionCoordinator() const
{
    for (const ViewController *p = this; p; p = p->parentViewController())
        if (p->m_coordinator)
            return p->m_coordinator.get();
    return nullptr;
}

unsigned ViewController::supportedInterfaceOrientations() const
{
    return Screen::main().profile().idiom == UserInterfaceIdiom::Pad ? InterfaceOrientationMaskAll
                                                                      : InterfaceOrientationMaskAllButUpsideDown;
}

void ViewController::setNeedsStatusBarAppearanceUpdate()
{
    Application::shared().updateStatusBarAppearance();
}

void ViewController::performSegue(const QString &identifier, const QVariant &sender)
{
    if (!m_storyboard) {
        ZLOG_WARNING(QStringLiteral("no segue with identifier \"%1\": the screen is not from a storyboard").arg(identifier));
        return;
    }
    m_storyboard->performSegue(*this, identifier, sender);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        if (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing)
            return;
        m_appearance = Appearance::Appearing;
        m_appearanceAnimated = animated;
        view();
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing)
            return;
        m_appearance = Appearance::Disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    forwardAppearance(true, appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_appearanceAnimated);
        forwardAppearance(false, true, m_appearanceAnimated);
        std::vector<std::function<void()>> pending = std::move(m_presentWhenInWindow);
        m_presentWhenInWindow.clear();
        for (std::function<void()> &present : pending)
            present();
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
        forwardAppearance(false, false, m_appearanceAnimated);
    }
}

void ViewController::forwardAppearance(bool begin, bool appearing, bool animated)
{
    for (const auto &child : std::vector<Ref<ViewController>>(m_children)) {
        if (!forwardsAppearanceTo(child.get()))
            continue;
        if (begin)
            child->beginAppearanceTransition(appearing, animated);
        else
            child->endAppearanceTransition();
    }
}

bool ViewController::forwardsAppearanceTo(const ViewController *child) const
{
    return m_view && child && child->m_view && m_view->isAncestorOf(child->m_view);
}

Window *ViewController::window() const
{
    for (QWidget *w = m_view; w; w = w->parentWidget())
        if (auto *window = dynamic_cast<Window *>(w))
            return window;
    return nullptr;
}

ViewController *ViewController::controllerForView(const QWidget *view)
{
    if (!view)
        return nullptr;
    const QVariant value = view->property(ControllerProperty);
    auto *controller = value.isValid() ? reinterpret_cast<ViewController *>(value.value<quintptr>()) : nullptr;
    // A screen whose last shared reference has gone is being destroyed: it controls nothing.
    if (controller) {
        const std::weak_ptr<const void> lifetime = controller->sharedLifetime();
        if (detail::hasSharedOwner(lifetime) && lifetime.expired())
            return nullptr;
    }
    return controller;
}

detail::ScreensHeldForCall::ScreensHeldForCall(const QWidget *view)
{
    auto hold = [this](ViewController *controller) {
        if (!controller)
            return;
        std::shared_ptr<ViewController> shared = controller->weak_from_this().lock();
        // Each once: a screen held twice here would look held elsewhere and go under the caller.
        if (shared && std::find(m_held.begin(), m_held.end(), shared) == m_held.end())
            m_held.push_back(std::move(shared));
    };
    for (const QWidget *w = view; w; w = w->parentWidget()) {
        ViewController *controller = ViewController::controllerForView(w);
        if (!controller)
            continue;
        hold(controller);
        for (const Ref<ViewController> &child : controller->childViewControllers())
            hold(child.get());
    }
}

detail::ScreensHeldForCall::~ScreensHeldForCall()
{
    // Children before their parents, so a parent let go here still holds its children.
    for (auto it = m_held.rbegin(); it != m_held.rend(); ++it)
        if (it->use_count() == 1)
            detail::releaseOnLaterTurn(std::move(*it));
}

} // namespace kit
