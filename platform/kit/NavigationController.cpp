/*
 * Keeps a stack of view controllers, shows the last one's view under a bar, and slides between two
 * views when the top changes. Pushes and pops build the wanted stack and give it to
 * setViewControllers, which settles parenthood and either swaps views at once or calls transition;
 * the edge pan shortens the stack itself and calls transition directly. m_stack changes before the
 * slide starts, and finishTransition then detaches the leaving screen or, after a cancelled pop,
 * puts it back. While m_transitioning is set, stack operations wait in m_pending, and runPending
 * replays them one by one.
 */
#include "platform/kit/NavigationController.h"

#include "platform/kit/MainTurn.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/View.h"

#include "platform/foundation/Log.h"

#include <QResizeEvent>

#include <algorithm>

namespace kit {

namespace {

// The push and pop slide.
class NavigationAnimator : public AnimatedTransitioning
{
public:
    explicit NavigationAnimator(bool push) : m_push(push) {}
    double transitionDuration(TransitionContext *) override { return 0.35; }
    // The covered view moves three tenths of the width while the covering one moves all of it.
    // With a width of 400, a push brings the new view from x 400 to 0 and takes the old one from 0
    // to -120; a pop brings the lower view from -120 to 0 and sends the upper one to 400.
    void animateTransition(TransitionContext &context) override
    {
        QWidget *from = context.view(TransitionKey::From);
        QWidget *to = context.view(TransitionKey::To);
        const QRect bounds = context.finalFrame(context.viewController(TransitionKey::To));
        const int width = bounds.width();
        auto weak = context.weak_from_this();
        // A pan drives the progress directly, so the curve must be linear for the view to keep
        // pace with the finger; easing is for slides that run by themselves.
        const AnimationOptions curve = context.isInteractive() ? AnimationOptionCurveLinear : AnimationOptionCurveEaseInOut;
        if (m_push) {
            view::setFrame(to, bounds.translated(width, 0));
            animate(transitionDuration(&context), 0, curve, [=] {
                view::setFrame(to, bounds);
                view::setFrame(from, bounds.translated(-width * 3 / 10, 0));
            }, [weak](bool) {
                // The closure holds the context weakly, so a slide that outlives its context
                // reports nothing. A cancelled slide also ends here, and the flag passed on makes
                // finishTransition choose between its two branches.
                if (auto c = weak.lock())
                    c->completeTransition(!c->transitionWasCancelled());
            });
        } else {
            view::setFrame(to, bounds.translated(-width * 3 / 10, 0));
            animate(transitionDuration(&context), 0, curve, [=] {
                view::setFrame(to, bounds);
                view::setFrame(from, bounds.translated(width, 0));
            }, [weak](bool) {
                if (auto c = weak.lock())
                    c->completeTransition(!c->transitionWasCancelled());
            });
        }
    }

private:
    bool m_push;
};

} // namespace

// The navigation controller's root view: the bar over the content.
class NavigationView : public QWidget
{
public:
    explicit NavigationView(NavigationController *owner) : m_owner(owner)
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // layout returns early until both the bar and the content exist, so a resize that arrives
        // while loadView is still building them has no effect.
        m_owner->layout();
    }

private:
    // Not owned. It is used on every resize, so the controller has to be alive whenever this view
    // can be resized.
    NavigationController *m_owner;
};

NavigationController::NavigationController()
{
    // Made here rather than in loadView, so that screens can disable the recognizer or set its
    // delegate before there is a view to attach it to.
    m_popGesture = std::make_shared<ScreenEdgePanGestureRecognizer>([this](GestureRecognizer &r) { popGesture(r); });
    m_popGesture->setEdges(RectEdgeLeft);
}

NavigationController::NavigationController(const Ref<ViewController> &root) : NavigationController()
{
    if (root) {
        m_stack.push_back(root);
        // weak_from_this is still empty during construction, so the root is only noted here. A
        // null root leaves the stack empty and the flag unset.
        m_rootAwaitsAdoption = true;
    }
}

NavigationController::~NavigationController() = default;

// Replays the constructor's root through setViewControllers as if it had just been set, which
// makes it a child and hooks up its item. Does nothing while no shared pointer owns this
// controller yet.
void NavigationController::adoptRoot()
{
    if (!m_rootAwaitsAdoption || weak_from_this().expired())
        return;
    // Cleared before the call below, because setViewControllers starts by calling adoptRoot again
    // and would otherwise recurse without end.
    m_rootAwaitsAdoption = false;
    std::vector<Ref<ViewController>> stack = std::move(m_stack);
    // The stack must be empty here, so that the root counts as a newcomer and there is no old top
    // to slide away from.
    m_stack.clear();
    setViewControllers(std::move(stack), false);
}

void NavigationController::loadView()
{
    auto *root = new NavigationView(this);
    root->setObjectName(QStringLiteral("kit.navigation"));
    // Created before the bar: Qt stacks later siblings on top, so the bar lies over the content,
    // also when a sliding view is drawn near it.
    m_content = new QWidget(root);
    m_content->setObjectName(QStringLiteral("kit.navigation.content"));
    m_bar = new NavigationBar(root);
    setView(root);
    addGestureRecognizer(root, m_popGesture);
    adoptRoot();
    // Needed even after adoptRoot, which does nothing when the stack was filled by
    // setViewControllers before the view loaded; those screens first get shown here.
    showTopAtOnce(nullptr);
    layout();
}

NavigationBar *NavigationController::navigationBar()
{
    // Called for its side effect: it loads the view, and loadView is what creates m_bar.
    view();
    return m_bar;
}

ViewController *NavigationController::visibleViewController() const
{
    ViewController *top = topViewController();
    if (!top)
        return nullptr;
    if (ViewController *presented = top->presentedViewController())
        return presented;
    return top;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_barHidden = hidden;
    layout();
}

bool NavigationController::forwardsAppearanceTo(const ViewController *child) const
{
    // Only the top screen follows this controller's own appearance. During a transition nobody
    // does, because transition and finishTransition send the begin and end calls to both screens
    // themselves.
    return child && child == topViewController() && !m_transitioning;
}

bool NavigationController::isOnScreen() const
{
    // A controller that is still appearing does not count as on screen; setViewControllers handles
    // that state separately.
    return appearance() == Appearance::Appeared && isViewLoaded();
}

void NavigationController::layout()
{
    QWidget *root = viewIfLoaded();
    if (!root || !m_bar || !m_content)
        return;
    const int barHeight = m_barHidden ? 0 : NavigationBar::Height;
    m_bar->setVisible(!m_barHidden);
    m_bar->setGeometry(0, 0, root->width(), NavigationBar::Height);
    // With a root of 400 by 800 the content starts at y 44 and is 756 high, or fills the whole 800
    // when the bar is hidden. The lower limit of 0 covers a root shorter than the bar.
    m_content->setGeometry(0, barHeight, root->width(), std::max(0, root->height() - barHeight));
    // During a slide the animation owns the frames of both views; setting the top's frame here
    // would make it jump. finishTransition fits the remaining view to the content afterwards.
    if (!m_transitioning)
        if (ViewController *top = topViewController(); top && top->viewIfLoaded())
            top->viewIfLoaded()->setGeometry(m_content->rect());
}

void NavigationController::attachItem(ViewController *controller)
{
    std::weak_ptr<ViewController> weak = weak_from_this();
    std::weak_ptr<ViewController> child = controller->weak_from_this();
    // The child's item keeps this callback, so both captures are weak: a strong one would let the
    // child keep itself alive through its own item. The callback stays set after the child leaves
    // the stack, and the check against the current stack then makes it do nothing.
    controller->navigationItem().setChangedCallback([weak, child] {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        auto item = child.lock();
        if (!self || !item)
            return;
        const auto &stack = self->m_stack;
        // Only the top item and the one whose back button it shows are on the bar.
        const bool onBar = !stack.empty() && (stack.back() == item || (stack.size() > 1 && stack[stack.size() - 2] == item));
        if (onBar)
            self->updateNavigationBar();
    });
}

void NavigationController::updateNavigationBar()
{
    if (!m_bar)
        return;
    ViewController *top = topViewController();
    ViewController *previous = m_stack.size() > 1 ? m_stack[m_stack.size() - 2].get() : nullptr;
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The back title comes from the previous screen's item, and from the controller's own title
    // only if the item's is null. An item title that is empty but not null still wins. With one
    // screen on the stack there is no previous one and no back button.
    m_bar->show(top ? &top->navigationItem() : nullptr, previous ? &previous->navigationItem() : nullptr,
                previous ? (previous->navigationItem().title().isNull() ? previous->title() : previous->navigationItem().title())
                         : QString(),
                previous != nullptr, [weak] {
                    if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
                        self->popViewControllerAnimated(true);
                });
    m_popGesture->setEnabled(m_popGesture->isEnabled());
}

void NavigationController::showTopAtOnce(ViewController *previousTop)
{
    if (!m_content)
        return;
    ViewController *top = topViewController();
    // Views whose parent is no longer m_content have been taken elsewhere and are left alone.
    for (const auto &controller : m_stack)
        if (controller.get() != top && controller->viewIfLoaded() && controller->viewIfLoaded()->parentWidget() == m_content)
            view::removeFromSuperview(controller->viewIfLoaded());
    // The previous top may already be gone from m_stack, so the loop above would miss its view;
    // that is why the caller passes it in.
    if (previousTop && previousTop != top && previousTop->viewIfLoaded()
        && previousTop->viewIfLoaded()->parentWidget() == m_content)
        view::removeFromSuperview(previousTop->viewIfLoaded());
    if (top) {
        QWidget *topView = top->view();
        view::addSubview(m_content, topView);
        view::setFrame(topView, m_content->rect());
    }
    updateNavigationBar();
}

// The one place where a new stack is compared with the old. Screens found only in the old stack
// are detached, new ones become children, and a change of top slides only if this controller is on
// screen and both tops exist.
void NavigationController::setViewControllers(std::vector<Ref<ViewController>> controllers, bool animated)
{
    adoptRoot();
    // Nulls go first, since everything below dereferences the entries without checking.
    std::erase(controllers, nullptr);
    if (m_transitioning) {
        m_pending.push_back([this, controllers, animated] { setViewControllers(controllers, animated); });
        return;
    }
    if (!isViewLoaded()) {
        // Kept until the view loads, as the first screens of a navigation controller usually are.
        for (const auto &old : std::vector<Ref<ViewController>>(m_stack))
            if (std::find(controllers.begin(), controllers.end(), old) == controllers.end())
                old->removeFromParentViewController();
        for (const auto &controller : controllers)
            if (controller->parentViewController() != this) {
                addChildViewController(controller);
                attachItem(controller.get());
                controller->didMoveToParentViewController(this);
            }
        m_stack = std::move(controllers);
        return;
    }
    Ref<ViewController> oldTop = m_stack.empty() ? nullptr : m_stack.back();
    Ref<ViewController> newTop = controllers.empty() ? nullptr : controllers.back();
    // Must be worked out before m_stack is replaced, as it sets the direction. From A, B, C to A,
    // B the new top B was already there, so it is a pop; from A, B to A, C the top C is new, so it
    // is a push.
    const bool wasInStack = newTop && std::find(m_stack.begin(), m_stack.end(), newTop) != m_stack.end();
    // Runs over a copy, so that calls reaching back into the stack cannot disturb the iteration.
    // The old top is skipped because its view may still have to slide out.
    for (const auto &old : std::vector<Ref<ViewController>>(m_stack)) {
        if (old == oldTop || std::find(controllers.begin(), controllers.end(), old) != controllers.end())
            continue;
        old->willMoveToParentViewController(nullptr);
        if (old->viewIfLoaded())
            view::removeFromSuperview(old->viewIfLoaded());
        old->removeFromParentViewController();
    }
    std::vector<Ref<ViewController>> added;
    for (const auto &controller : controllers)
        if (controller->parentViewController() != this) {
            addChildViewController(controller);
            attachItem(controller.get());
            added.push_back(controller);
        }
    m_stack = controllers;
    const bool oldTopLeaves = oldTop && std::find(controllers.begin(), controllers.end(), oldTop) == controllers.end();
    if (oldTop != newTop && isOnScreen() && oldTop && newTop) {
        // The new top is left out here; it gets its didMove call from finishTransition, once the
        // slide has completed.
        for (const auto &controller : added)
            if (controller != newTop)
                controller->didMoveToParentViewController(this);
        if (oldTopLeaves)
            oldTop->willMoveToParentViewController(nullptr);
        // The old top leaves the stack only when the transition ends; hold it there until then.
        transition(oldTop, newTop, !wasInStack, animated, nullptr);
        return;
    }
    // Read once, so that the begin and end calls below stay paired even if one of them changes the
    // state.
    const bool onScreen = isOnScreen();
    // Arriving on screen now: the top that was told it will appear hands that over.
    if (oldTop != newTop && appearance() == Appearance::Appearing) {
        if (oldTop && oldTop->appearance() == Appearance::Appearing) {
            oldTop->beginAppearanceTransition(false, false);
            oldTop->endAppearanceTransition();
        }
        if (newTop)
            newTop->beginAppearanceTransition(true, m_appearanceAnimated);
    }
    // When the controller is on screen and the top changes, one of the two tops is null here,
    // since the case with both went to transition. Either the first screen arrives or the last one
    // leaves, with nothing to slide against.
    if (oldTop != newTop && onScreen && newTop) {
        newTop->beginAppearanceTransition(true, false);
    }
    if (oldTop != newTop && oldTop && onScreen) {
        oldTop->beginAppearanceTransition(false, false);
    }
    showTopAtOnce(oldTop.get());
    if (oldTop != newTop && oldTop && onScreen)
        oldTop->endAppearanceTransition();
    if (oldTopLeaves)
        oldTop->removeFromParentViewController();
    if (oldTop != newTop && onScreen && newTop)
        newTop->endAppearanceTransition();
    for (const auto &controller : added)
        controller->didMoveToParentViewController(this);
}

void NavigationController::pushViewController(const Ref<ViewController> &controller, bool animated)
{
    if (!controller)
        return;
    // A queued push comes through this check again when it runs, because the stack may have
    // changed while it waited.
    if (std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end()) {
        ZLOG_WARNING(QStringLiteral("Refused to push a screen that is already on the navigation stack"));
        return;
    }
    if (m_transitioning) {
        m_pending.push_back([this, controller, animated] { pushViewController(controller, animated); });
        return;
    }
    std::vector<Ref<ViewController>> stack = m_stack;
    stack.push_back(controller);
    // The first screen has nothing to slide over, so it is placed without animation.
    if (!isViewLoaded() || m_stack.empty()) {
        setViewControllers(stack, false);
        return;
    }
    setViewControllers(stack, animated);
}

Ref<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    if (m_transitioning) {
        // Nothing has been popped yet, so a queued pop returns null to its caller, and its later
        // result is dropped.
        m_pending.push_back([this, animated] { popViewControllerAnimated(animated); });
        return nullptr;
    }
    // The root screen stays: a stack of one is never popped.
    if (m_stack.size() < 2)
        return nullptr;
    auto popped = popToViewController(m_stack[m_stack.size() - 2].get(), animated);
    return popped.empty() ? nullptr : popped.back();
}

std::vector<Ref<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    if (m_transitioning) {
        m_pending.push_back([this, animated] { popToRootViewControllerAnimated(animated); });
        return {};
    }
    if (m_stack.size() < 2)
        return {};
    return popToViewController(m_stack.front().get(), animated);
}

std::vector<Ref<ViewController>> NavigationController::popToViewController(ViewController *controller, bool animated)
{
    if (m_transitioning) {
        // Held weakly, so the queue does not prolong the target's life; if it is gone by the time
        // its turn comes, the pop is dropped.
        WeakRef<ViewController> weak = controller ? controller->weak_from_this() : WeakRef<ViewController>();
        m_pending.push_back([this, weak, animated] {
            if (auto target = weak.lock())
                popToViewController(target.get(), animated);
        });
        return {};
    }
    auto it = std::find_if(m_stack.begin(), m_stack.end(), [controller](const Ref<ViewController> &c) { return c.get() == controller; });
    // Nothing to do if the target is absent or already on top. Otherwise, with A, B, C, D and
    // target B, popped becomes C, D and the new stack A, B.
    if (it == m_stack.end() || it + 1 == m_stack.end())
        return {};
    std::vector<Ref<ViewController>> popped(it + 1, m_stack.end());
    std::vector<Ref<ViewController>> stack(m_stack.begin(), it + 1);
    setViewControllers(stack, animated);
    return popped;
}

// Expects m_stack to hold its final order already and both screens to be non-null. The result is
// reported through the context's completion, with or without animation.
void NavigationController::transition(const Ref<ViewController> &from, const Ref<ViewController> &to, bool push,
                                      bool animated, Ref<InteractiveTransitioning> interaction)
{
    // Set before any view is loaded or any screen or delegate is called, so that stack changes
    // they ask for are queued instead of starting a second transition.
    m_transitioning = true;
    QWidget *toView = to->view();
    QWidget *fromView = from->view();
    view::addSubview(m_content, toView);
    // On a pop the returning view lies underneath, and the leaving one slides off it.
    if (!push)
        toView->stackUnder(fromView);
    const QRect bounds = m_content->rect();
    view::setFrame(toView, bounds);

    from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    if (auto d = m_delegate.lock())
        d->willShowViewController(this, to.get(), animated);
    updateNavigationBar();

    auto animator = std::make_shared<NavigationAnimator>(push);
    auto context = std::make_shared<TransitionContext>();
    const double duration = animated ? animator->transitionDuration(context.get()) : 0.0;
    auto coordinator = std::make_shared<TransitionCoordinator>(context, duration, animated);
    m_coordinator = coordinator;

    TransitionContext::Setup setup;
    setup.container = m_content;
    setup.from = from;
    setup.to = to;
    setup.fromView = fromView;
    setup.toView = toView;
    setup.fromInitial = bounds;
    setup.toFinal = bounds;
    setup.animated = animated;
    setup.animator = animated ? animator : nullptr;
    setup.interaction = animated ? std::move(interaction) : nullptr;
    setup.alongside = [weak = std::weak_ptr<TransitionCoordinator>(coordinator)] {
        if (auto c = weak.lock())
            c->runAlongside();
    };
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The strong references matter: a popped screen is no longer in m_stack and must live until
    // the end of the slide, and the coordinator must outlast finishTransition, which resets
    // m_coordinator, to run its completions.
    setup.onComplete = [weak, from, to, push, animated, coordinator](bool completed) {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
            self->finishTransition(from, to, push, animated, completed);
        coordinator->runCompletions();
    };
    context->setUp(std::move(setup));
    if (!animated) {
        context->completeTransition(true);
        return;
    }
    context->start();
}

void NavigationController::finishTransition(const Ref<ViewController> &from, const Ref<ViewController> &to, bool push,
                                            bool animated, bool completed)
{
    m_coordinator.reset();
    const QRect bounds = m_content ? m_content->rect() : QRect();
    if (completed) {
        if (QWidget *fromView = from->viewIfLoaded()) {
            view::removeFromSuperview(fromView);
            // The slide left this view shifted to one side; its frame is restored for the next
            // time it is shown.
            view::setFrame(fromView, bounds);
        }
        view::setFrame(to->view(), bounds);
        // Cleared before the end calls, so a stack change made from within them is carried out at
        // once rather than queued.
        m_transitioning = false;
        from->endAppearanceTransition();
        to->endAppearanceTransition();
        if (push)
            to->didMoveToParentViewController(this);
        // After a push the old top is still on the stack and remains a child; after a pop it is
        // not, and is detached now.
        if (std::find(m_stack.begin(), m_stack.end(), from) == m_stack.end())
            from->removeFromParentViewController();
    } else {
        // The finger let go early: the old top stays.
        if (!push) {
            // Undoes the early pop made by popGesture. With A, B, C the pan left A, B; anything
            // after B is cut and C is put back.
            auto it = std::find(m_stack.begin(), m_stack.end(), to);
            m_stack.erase(it == m_stack.end() ? m_stack.end() : it + 1, m_stack.end());
            m_stack.push_back(from);
        }
        if (QWidget *toView = to->viewIfLoaded()) {
            view::removeFromSuperview(toView);
            view::setFrame(toView, bounds);
        }
        view::setFrame(from->view(), bounds);
        m_transitioning = false;
        // Both screens had been told the opposite when the slide began, so each gets a full
        // reversal: the one that was arriving disappears, and the old top appears again.
        to->beginAppearanceTransition(false, animated);
        to->endAppearanceTransition();
        from->beginAppearanceTransition(true, animated);
        from->endAppearanceTransition();
        // The bar has shown the returning screen's item since the slide began and must go back to
        // the old top's.
        updateNavigationBar();
    }
    // After a cancelled pop the top is the old screen again, so the delegate hears of the one that
    // stayed.
    if (auto d = m_delegate.lock())
        d->didShowViewController(this, topViewController(), animated);
    runPending();
}

void NavigationController::popGesture(GestureRecognizer &recognizer)
{
    auto *pan = static_cast<PanGestureRecognizer *>(&recognizer);
    // At least 1, as the translation is divided by it.
    const double width = m_content ? std::max(1, m_content->width()) : 1.0;
    switch (recognizer.state()) {
    case GestureRecognizer::State::Began: {
        // If the pan is refused here, m_interactivePop stays null and the later states of the same
        // pan do nothing.
        if (m_transitioning || m_stack.size() < 2 || !isOnScreen())
            return;
        m_interactivePop = std::make_shared<PercentDrivenInteractiveTransition>();
        Ref<ViewController> from = m_stack.back();
        Ref<ViewController> to = m_stack[m_stack.size() - 2];
        // Popped before the slide, so that the bar and topViewController already follow the screen
        // below. The local reference keeps the popped screen alive until transition takes it over.
        m_stack.pop_back();
        from->willMoveToParentViewController(nullptr);
        transition(from, to, false, true, m_interactivePop);
        break;
    }
    case GestureRecognizer::State::Changed:
        if (m_interactivePop)
            m_interactivePop->updateInteractiveTransition(pan->translationInView().x() / width);
        break;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
        if (m_interactivePop) {
            const double progress = pan->translationInView().x() / width;
            // A fast flick right completes the pop at any distance; otherwise it takes half the
            // width without a fast flick back. On a width of 400, 220 at rest gives 0.55 and
            // completes, 220 at -400 is cancelled, and 40 at 350 completes. A pan that was itself
            // cancelled never completes the pop.
            const bool finish = recognizer.state() == GestureRecognizer::State::Ended
                                && (pan->velocityInView().x() > 300 || (progress >= 0.5 && pan->velocityInView().x() >= -300));
            if (finish)
                m_interactivePop->finishInteractiveTransition();
            else
                m_interactivePop->cancelInteractiveTransition();
            m_interactivePop.reset();
        }
        break;
    default:
        break;
    }
}

void NavigationController::runPending()
{
    if (m_pending.empty())
        return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    runLater([weak] {
        auto self = std::static_pointer_cast<NavigationController>(weak.lock());
        // Checked when the turn comes, not when it is posted: another operation may have started a
        // slide or emptied the queue since. In the first case finishTransition calls runPending
        // again.
        if (!self || self->m_transitioning || self->m_pending.empty())
            return;
        // Taken off the queue before it runs, since it may add entries itself. The queued closures
        // capture a bare this, which self keeps alive for the duration of the call.
        auto next = std::move(self->m_pending.front());
        self->m_pending.pop_front();
        next();
        self->runPending();
    });
}

} // namespace kit
