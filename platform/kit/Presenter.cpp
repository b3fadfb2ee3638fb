/*
 * Runs modal presentations from request to end. A request is refused, queued, or turned into a
 * Presentation record with its own container widget, a presentation controller and a transition
 * context. The context's completion leads to finishPresent or finishDismiss, which settle or undo
 * the links between the two view controllers. Work that arrived too early waits in the record, in
 * one list for the end of the current transition and another for the end of the presentation. One
 * transition runs at a time per window, and both present and dismiss check for that first.
 */
#include "platform/kit/Presenter_p.h"

#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include "platform/foundation/Log.h"

#include <QMetaObject>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>

namespace kit::detail {

namespace {

// Names a controller for the log by its dynamic type, plus its identifier if it has one. The
// demangled text is allocated by the library and must be freed here; if demangling fails, the raw
// type name is used.
QString describe(const ViewController *controller)
{
    if (!controller)
        return QStringLiteral("<none>");
    int status = 0;
    char *demangled = abi::__cxa_demangle(typeid(*controller).name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : typeid(*controller).name());
    std::free(demangled);
    const QString identifier = controller->storyboardIdentifier();
    return identifier.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, identifier);
}

// Full screen and current context, over or not: the presented view fills the container.
class FillPresentationController : public PresentationController
{
public:
    FillPresentationController(ViewController *presented, ViewController *presenting, bool removes)
        : PresentationController(presented, presenting), m_removes(removes)
    {
    }
    bool shouldRemovePresentersView() const override { return m_removes; }

private:
    // Whether the presenter's views are hidden once this one covers them; makeController decides
    // it from the style.
    bool m_removes;
};

// A form or page sheet on a regular width: a centred panel over a dimmed screen.
class SheetPresentationController : public PresentationController
{
public:
    SheetPresentationController(ViewController *presented, ViewController *presenting, bool form)
        : PresentationController(presented, presenting), m_form(form)
    {
    }
    ~SheetPresentationController() override { delete m_dimming.data(); }

    QRect frameOfPresentedViewInContainerView() const override
    {
        if (!m_container)
            return {};
        const QRect bounds = m_container->rect();
        // In a 1024x768 container a form sheet is 540x620 at (242,74). A page sheet is 704x748 at
        // x 160 and is moved to the bottom edge, which leaves the 20 above it. A preferred size
        // counts for form sheets alone, and either kind is cut down to the container.
        QSize size = m_form ? QSize(540, 620) : QSize(std::min(bounds.width(), 704), bounds.height() - 20);
        if (ViewController *presented = presentedViewController(); m_form && presented && !presented->preferredContentSize().isEmpty())
            size = presented->preferredContentSize();
        size = size.boundedTo(bounds.size());
        QRect frame(QPoint((bounds.width() - size.width()) / 2, (bounds.height() - size.height()) / 2), size);
        if (!m_form)
            frame.moveBottom(bounds.bottom());
        return frame;
    }

    void presentationTransitionWillBegin() override
    {
        if (!m_container)
            return;
        m_dimming = new DimmingView(QColor(0, 0, 0, 102), m_container);
        m_dimming->setGeometry(m_container->rect());
        view::setAutoresizingMask(m_dimming, view::FlexibleWidth | view::FlexibleHeight);
        m_dimming->show();
        // Goes to the bottom of the container so that the presented view is drawn over it. It
        // starts transparent and fades in with the presenter's transition.
        m_dimming->lower();
        view::setAlpha(m_dimming, 0);
        // A screen that closes on a tap outside it (a picker) hears the tap on the dimming.
        addGestureRecognizer(m_dimming, std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &) {
            // Once the sheet is closing, more taps on the dimming do nothing.
            if (ViewController *presented = presentedViewController(); presented && !presented->isBeingDismissed())
                presented->closeOnEscape();
        }));
        // The animation gets a QPointer copy and not this object, so it does not depend on the
        // controller still being alive when it runs.
        QPointer<QWidget> dimming = m_dimming;
        if (ViewController *presenting = presentingViewController(); presenting && presenting->transitionCoordinator())
            presenting->transitionCoordinator()->animateAlongsideTransition(
                [dimming](TransitionContext &) { view::setAlpha(dimming, 1); });
    }
    void presentationTransitionDidEnd(bool completed) override
    {
        // A presentation that was undone gets no dismissal, so its dimming has to be removed here.
        if (!completed)
            delete m_dimming.data();
    }
    void dismissalTransitionWillBegin() override
    {
        QPointer<QWidget> dimming = m_dimming;
        if (ViewController *presenting = presentingViewController(); presenting && presenting->transitionCoordinator())
            presenting->transitionCoordinator()->animateAlongsideTransition(
                [dimming](TransitionContext &) { view::setAlpha(dimming, 0); });
    }
    void dismissalTransitionDidEnd(bool completed) override
    {
        // After an undone dismissal the sheet is still up and keeps its dimming.
        if (completed)
            delete m_dimming.data();
    }

private:
    bool m_form;
    QPointer<QWidget> m_dimming;
};

// The kit's own present and dismiss animations for the built-in styles.
class DefaultAnimator : public AnimatedTransitioning
{
public:
    enum class Kind { CoverVertical, Fade };
    DefaultAnimator(bool presenting, Kind kind) : m_presenting(presenting), m_kind(kind) {}

    // Presenter asks for the duration before the context has been set up, so the answer must come
    // from the animator's own fields and not from the context.
    double transitionDuration(TransitionContext *) override
    {
        return m_kind == Kind::Fade ? 0.25 : 0.35;
    }

    void animateTransition(TransitionContext &context) override
    {
        const double duration = transitionDuration(&context);
        QWidget *container = context.containerView();
        // Held weakly, as the finish functions let go of the context. The animation's own flag is
        // ignored: what decides between finishing and undoing is whether the transition was
        // cancelled.
        auto weak = context.weak_from_this();
        auto done = [weak](bool) {
            if (auto c = weak.lock())
                c->completeTransition(!c->transitionWasCancelled());
        };
        if (m_presenting) {
            ViewController *to = context.viewController(TransitionKey::To);
            QWidget *view = context.view(TransitionKey::To);
            const QRect final = context.finalFrame(to);
            // The animator puts the view into the container. Without animation no animator runs,
            // and present does this itself.
            view::addSubview(container, view);
            if (m_kind == Kind::Fade) {
                view::setFrame(view, final);
                view::setAlpha(view, 0);
                animate(duration, [view] { view::setAlpha(view, 1); }, done);
            } else {
                // Starts just below the container's lower edge. Example: with a final top of 20 in
                // a container 768 high, the shift is 748 and the view starts at y 768.
                view::setFrame(view, final.translated(0, container ? container->height() - final.top() : final.height()));
                // A fade out leaves the view's alpha at 0, so a view that was faded away earlier
                // and now slides in must be made opaque again.
                view::setAlpha(view, 1);
                animate(duration, 0, AnimationOptionCurveEaseOut, [view, final] { view::setFrame(view, final); }, done);
            }
        } else {
            QWidget *view = context.view(TransitionKey::From);
            if (m_kind == Kind::Fade) {
                animate(duration, [view] { view::setAlpha(view, 0); }, done);
            } else {
                // Starts from where the view is now, which may differ from the frame it was first
                // given, and moves it down until its top is at the container's lower edge.
                const QRect start = view::frame(view);
                const QRect end = start.translated(0, container ? container->height() - start.top() : start.height());
                animate(duration, 0, AnimationOptionCurveEaseIn, [view, end] { view::setFrame(view, end); }, done);
            }
        }
    }

private:
    bool m_presenting;
    Kind m_kind;
};

ViewController *topAncestor(ViewController *controller)
{
    while (controller && controller->parentViewController())
        controller = controller->parentViewController();
    return controller;
}

ModalPresentationStyle effectiveStyle(ModalPresentationStyle style)
{
    // Resolves Automatic up front, so the choices in present and dismissPresentation compare
    // against a concrete requested style.
    return style == ModalPresentationStyle::Automatic ? ModalPresentationStyle::FullScreen : style;
}

DefaultAnimator::Kind animatorKind(ModalPresentationStyle style, ModalTransitionStyle transition)
{
    // Popovers fade whatever transition was asked for, and so does each transition other than
    // CoverVertical. Just the remaining case slides.
    if (style == ModalPresentationStyle::Popover || transition != ModalTransitionStyle::CoverVertical)
        return DefaultAnimator::Kind::Fade;
    return DefaultAnimator::Kind::CoverVertical;
}

} // namespace

Presentation::~Presentation()
{
    // Ended without a dismissal: what waited for it is tried all the same.
    Presenter::runAfterEnd(*this);
    if (contextView && removesPresenterView)
        contextView->show();
    // Deleting a widget deletes its children, so the presented view is taken out first; it belongs
    // to its view controller. After a normal end the container is already gone and this block is
    // skipped.
    if (container) {
        if (Ref<ViewController> shown = presented.lock())
            if (QWidget *view = shown->viewIfLoaded(); view && container->isAncestorOf(view))
                view::removeFromSuperview(view);
        delete container.data();
    }
}

bool Presentation::isContextOffScreen() const
{
    const bool context = style == ModalPresentationStyle::CurrentContext || style == ModalPresentationStyle::OverCurrentContext;
    // True for a context style whose context view exists but no longer stands inside the window.
    // containerRect falls back to the whole window in that case.
    return context && window && contextView && contextView != window && !window->isAncestorOf(contextView);
}

QRect Presentation::containerRect() const
{
    if (!window)
        return {};
    // A context presentation covers its context view wherever that stands in the window, also once
    // it is hidden: a current-context presentation hides it itself. A context view that has left
    // the window has no place in it to cover (nor to map from): the presentation covers the window.
    const bool context = style == ModalPresentationStyle::CurrentContext || style == ModalPresentationStyle::OverCurrentContext;
    // Besides choosing the area, the ancestor check is what allows mapTo, which needs the window
    // to be an ancestor of the view.
    if (context && contextView && contextView != window && window->isAncestorOf(contextView)) {
        const QPoint origin = contextView->mapTo(window.data(), QPoint(0, 0));
        return QRect(origin, contextView->size());
    }
    return window->rect();
}

Ref<PresentationController> Presenter::makeController(ViewController *presented, ViewController *presenting,
                                                      ViewController *source, ModalPresentationStyle style)
{
    Ref<PresentationController> controller;
    TransitioningDelegate *delegate = presented->transitioningDelegate();
    // The delegate is asked for a controller for the Custom style alone. If it gives none, the
    // plain base controller is used, which fills the container and adds nothing around the view.
    if (style == ModalPresentationStyle::Custom && delegate)
        controller = delegate->presentationControllerForPresentedViewController(presented, presenting, source);
    if (!controller) {
        switch (style) {
        case ModalPresentationStyle::FormSheet:
        case ModalPresentationStyle::PageSheet:
            controller = std::make_shared<SheetPresentationController>(presented, presenting, style == ModalPresentationStyle::FormSheet);
            break;
        // These two cover the presenter completely, so its views can be hidden. Styles that reach
        // the default case fill the container as well but leave the presenter's views showing.
        case ModalPresentationStyle::FullScreen:
        case ModalPresentationStyle::CurrentContext:
            controller = std::make_shared<FillPresentationController>(presented, presenting, true);
            break;
        case ModalPresentationStyle::Custom:
            controller = std::make_shared<PresentationController>(presented, presenting);
            break;
        default:
            controller = std::make_shared<FillPresentationController>(presented, presenting, false);
            break;
        }
    }
    // There is no container yet. present calls attach again when it has made one.
    controller->attach(nullptr, style, presenting);
    return controller;
}

bool Presenter::isTransitioning(const Window *window)
{
    if (!window)
        return false;
    const auto presentations = window->presentations();
    // A presentation counts as in transition in any phase other than Presented, whether it is
    // arriving or leaving.
    return std::any_of(presentations.begin(), presentations.end(), [](const std::shared_ptr<Presentation> &p) {
        return p->phase != Presentation::Phase::Presented;
    });
}

// Passes a series of checks, each of which can refuse or postpone the request, before it changes
// any state. A postponed request comes back through this same function later, so all the checks
// are made again against the situation at that time. A refused request does not run its
// completion.
void Presenter::present(ViewController *source, const Ref<ViewController> &presented, bool animated,
                        std::function<void()> completion)
{
    if (!source || !presented)
        return;
    // A screen on its way out takes no presentation: the screen it uncovers does (an alert asked
    // for over a wait screen that is closing shows over what the wait screen covered).
    for (ViewController *top = topAncestor(source); top && top->m_beingDismissed && top != presented.get();
         top = topAncestor(source)) {
        // Moves the request down to the screen underneath. The loop then looks at that one's top
        // ancestor too, so a whole stack of closing screens is passed over. It stops at a screen
        // that has no presenter.
        ViewController *below = top->presentingViewController();
        if (!below)
            break;
        source = below;
    }
    // Keeps the source alive through the delegate calls and callbacks below. It must already be
    // owned by a shared pointer for this to work.
    Ref<ViewController> keepSource = source->shared_from_this();
    const ModalPresentationStyle requested = effectiveStyle(presented->modalPresentationStyle());

    // The outermost parent presents by default. For the two context styles it is the nearest
    // controller that defines a context, starting with the source itself; if none does, the
    // outermost parent stays.
    ViewController *presenter = topAncestor(source);
    if (requested == ModalPresentationStyle::CurrentContext || requested == ModalPresentationStyle::OverCurrentContext) {
        for (ViewController *p = source; p; p = p->parentViewController())
            if (p->definesPresentationContext()) {
                presenter = p;
                break;
            }
    }
    Window *window = presenter->window();
    // Checked before queueing, so a controller that is already on screen, or a child of another,
    // does not enter a waiting list.
    if (presented->m_presentation || presented->parentViewController()) {
        ZLOG_WARNING(QStringLiteral("Refused to present %1: it is already presented or a child").arg(describe(presented.get())));
        return;
    }
    // A presentation asked for too early is kept, not dropped: before the presenter's view is in a
    // window (a screen delivering a pending push from its viewDidLoad), it is made once the
    // presenter appears; during another presentation or dismissal, once that ends.
    std::weak_ptr<ViewController> weakSource = keepSource;
    // The presented screen is held strongly so that it survives the wait, but the source weakly:
    // if the source is gone when the turn comes, the request lapses.
    auto presentLater = [weakSource, presented, animated, completion]() mutable {
        if (Ref<ViewController> s = weakSource.lock())
            present(s.get(), presented, animated, std::move(completion));
    };
    if (!window) {
        ZLOG(QStringLiteral("Presenting %1 once %2 is in a window").arg(describe(presented.get()), describe(presenter)));
        // Dismissed before the presenter is in a window (a wait screen whose work ended first),
        // it is not presented at all: it would stay up with nobody left to take it down. Asked
        // for again meanwhile, only the newest request stands.
        auto waiting = std::make_shared<bool>(true);
        // Replacing the token drops the strong reference to the previous one, so an older queued
        // request finds its weak pointer empty and gives up. dismiss cancels a waiting request by
        // clearing the same field.
        presented->m_waitingToBePresented = waiting;
        presenter->m_presentWhenInWindow.push_back(
            [weakWaiting = std::weak_ptr<bool>(waiting), presented, presentLater = std::move(presentLater)]() mutable {
                const std::shared_ptr<bool> still = weakWaiting.lock();
                if (!still || presented->m_waitingToBePresented != still)
                    return;
                // Cleared before trying again, because present refuses an alert that still carries
                // a waiting token if its presenter is occupied.
                presented->m_waitingToBePresented.reset();
                presentLater();
            });
        return;
    }
    if (isTransitioning(window)) {
        // isTransitioning has just found at least one unfinished presentation in this list, so
        // running is set when the loop ends.
        std::shared_ptr<Presentation> running;
        for (const auto &other : window->presentations())
            if (other->phase != Presentation::Phase::Presented)
                running = other;
        running->afterTransition.push_back(std::move(presentLater));
        return;
    }
    if (presenter->m_presented) {
        // An alert is never dropped: one asked for while the presenter shows another screen (a
        // wait screen, a panel, another alert) comes once that one has gone.
        ViewController *occupying = presenter->m_presented.get();
        // The occupying screen's record is needed to hold the wait. Anything other than an alert
        // is refused further down.
        if (dynamic_cast<AlertController *>(presented.get()) && occupying->m_presentation) {
            if (presented->m_waitingToBePresented) {
                ZLOG_WARNING(QStringLiteral("Refused to present %1: it waits to be presented already").arg(describe(presented.get())));
                return;
            }
            ZLOG(QStringLiteral("Presenting %1 once %2 has gone").arg(describe(presented.get()), describe(occupying)));
            auto waiting = std::make_shared<bool>(true);
            presented->m_waitingToBePresented = waiting;
            // Uses the list for the end of the presentation, not the end of its transition: the
            // presenter is free again when the occupying screen has gone, not when its animation
            // is over.
            occupying->m_presentation->afterEnd.push_back(
                [weakWaiting = std::weak_ptr<bool>(waiting), presented, presentLater = std::move(presentLater)]() mutable {
                    // Dismissed before it came: nothing to show.
                    if (!weakWaiting.lock())
                        return;
                    // As above, a token left in place would make present refuse the alert if
                    // another screen has taken the presenter meanwhile.
                    presented->m_waitingToBePresented.reset();
                    presentLater();
                });
            return;
        }
        ZLOG_WARNING(QStringLiteral("Refused to present %1 on %2, which is already presenting %3")
                         .arg(describe(presented.get()), describe(presenter), describe(presenter->m_presented.get())));
        return;
    }

    Ref<ViewController> keepPresenter = presenter->shared_from_this();
    auto presentation = std::make_shared<Presentation>();
    presentation->presenter = keepPresenter;
    presentation->presented = presented;
    presentation->window = window;

    // Choose the presentation controller, adapting popovers and sheets to compact widths. One
    // that the screen asked for before presenting (to set its delegate) is used when it fits.
    ModalPresentationStyle style = requested;
    Ref<PresentationController> controller;
    // Taken out of the controller for this one attempt, so a later presentation does not pick up
    // the same one by accident.
    Ref<PresentationController> pending = std::move(presented->m_pendingController);
    presented->m_pendingController.reset();
    const TraitCollection traits = presenter->traitCollection();
    if (style == ModalPresentationStyle::Popover) {
        PopoverPresentationController *popover = presented->popoverPresentationController();
        // Gives the popover its style and presenter before the delegate is called, so both can be
        // read from there. The container comes later.
        popover->attach(nullptr, ModalPresentationStyle::Popover, presenter);
        // The delegate gets this chance to prepare before the style is settled, and the adaptive
        // question follows it.
        if (PopoverPresentationControllerDelegate *d = popover->popoverDelegate())
            d->prepareForPopoverPresentation(popover);
        style = popover->adaptivePresentationStyle(traits);
        if (style == ModalPresentationStyle::Popover)
            controller = presented->m_popover;
        // If the popover was adapted to another style, its own style no longer matches and it is
        // not used as the controller. It stays as pending so that its delegate is handed to the
        // replacement.
        pending = presented->m_popover;
    } else if ((style == ModalPresentationStyle::FormSheet || style == ModalPresentationStyle::PageSheet)
               && traits.horizontalSizeClass == SizeClass::Compact) {
        std::optional<ModalPresentationStyle> answer;
        if (pending && pending->delegate())
            answer = pending->delegate()->adaptivePresentationStyle(pending.get(), traits);
        // On a compact width a sheet becomes full screen unless the delegate says otherwise; None
        // keeps the sheet. On a regular width the delegate is not asked.
        style = !answer ? ModalPresentationStyle::FullScreen : *answer == ModalPresentationStyle::None ? style : *answer;
    }
    TransitioningDelegate *delegate = presented->transitioningDelegate();
    // A controller obtained earlier is used just when its style is still the one chosen. If not, a
    // new one is made and takes over its delegate.
    if (!controller && pending && pending->presentationStyle() == style && style != ModalPresentationStyle::Popover)
        controller = pending;
    if (!controller) {
        controller = makeController(presented.get(), presenter, source, style);
        if (pending)
            controller->adoptDelegate(*pending);
    }
    presentation->controller = controller;
    presentation->style = style;
    presentation->removesPresenterView = controller->shouldRemovePresentersView();
    // This is the view that gets hidden for styles that remove the presenter. If the presenter is
    // itself presented, its whole container is taken, so that anything around its view is hidden
    // with it.
    presentation->contextView = (style == ModalPresentationStyle::CurrentContext || style == ModalPresentationStyle::OverCurrentContext)
                                    ? presenter->view()
                                    : (presenter->m_presentation && presenter->m_presentation->container
                                           ? presenter->m_presentation->container.data()
                                           : presenter->view());

    auto *container = new QWidget(window);
    container->setObjectName(QStringLiteral("kit.container"));
    presentation->container = container;
    // containerRect reads the window, style and context view of the record, so those must be
    // filled in first.
    container->setGeometry(presentation->containerRect());
    container->show();
    container->raise();
    controller->attach(container, style, presenter);
    // Listed in the window before the delegate and appearance callbacks below, so a present or
    // dismiss made from one of them finds this transition and waits for it.
    window->addPresentation(presentation);

    // The animator and a possible interaction.
    Ref<AnimatedTransitioning> animator;
    Ref<InteractiveTransitioning> interaction;
    // Tests the requested style, not the adapted one: a popover or sheet that turned into
    // something else still gets the built-in animation.
    if (requested == ModalPresentationStyle::Custom && delegate)
        animator = delegate->animationControllerForPresentedController(presented.get(), presenter, source);
    if (!animator)
        animator = std::make_shared<DefaultAnimator>(true, animatorKind(style, presented->modalTransitionStyle()));
    if (requested == ModalPresentationStyle::Custom && delegate)
        interaction = delegate->interactionControllerForPresentation(animator.get());

    presenter->m_presented = presented;
    presented->m_presenting = keepPresenter;
    presented->m_presentation = presentation;
    presented->m_beingPresented = true;

    auto context = std::make_shared<TransitionContext>();
    // The context is still blank here, so an animator has to give its duration without reading it.
    const double duration = animated ? animator->transitionDuration(context.get()) : 0.0;
    auto coordinator = std::make_shared<TransitionCoordinator>(context, duration, animated);
    presentation->context = context;
    presentation->coordinator = coordinator;
    // Both sides get the coordinator before the hooks run, because the sheet and the popover look
    // for it on the presenting controller to animate alongside. The finish functions clear it from
    // both.
    presenter->m_coordinator = coordinator;
    presented->m_coordinator = coordinator;

    if (requested == ModalPresentationStyle::Popover)
        if (PresentationController *popover = presented->m_popover.get())
            if (AdaptivePresentationControllerDelegate *d = popover->delegate())
                d->presentationControllerWillPresentWithAdaptiveStyle(
                    popover, style == ModalPresentationStyle::Popover ? ModalPresentationStyle::None : style, coordinator.get());

    QWidget *presentedView = presented->view();
    presented->beginAppearanceTransition(true, animated);
    if (presentation->removesPresenterView) {
        // Remembers that the presenter was told it is disappearing. The finish functions and the
        // dismissal read this to send it the matching calls, and skip it if it heard nothing.
        presentation->presenterNotified = true;
        presenter->beginAppearanceTransition(false, animated);
    }

    // Needs the container and the coordinator in place. It comes before the final frame is read,
    // so a controller can set up its surroundings first.
    controller->presentationTransitionWillBegin();

    TransitionContext::Setup setup;
    setup.container = container;
    setup.from = keepPresenter;
    setup.to = presented;
    setup.fromView = presenter->view();
    // A controller may show a view other than the screen's own. That view is the one to animate
    // and place.
    setup.toView = controller->presentedView() ? controller->presentedView() : presentedView;
    setup.fromInitial = setup.fromFinal = presenter->view()->rect();
    setup.toFinal = controller->frameOfPresentedViewInContainerView();
    setup.animated = animated;
    setup.animator = animated ? animator : nullptr;
    setup.interaction = animated ? interaction : nullptr;
    setup.alongside = [weak = std::weak_ptr<TransitionCoordinator>(coordinator)] {
        if (auto c = weak.lock())
            c->runAlongside();
    };
    // The record holds the context and the context holds this callback, so a strong pointer here
    // would keep all of them alive in a circle.
    std::weak_ptr<Presentation> weakPresentation = presentation;
    setup.onComplete = [weakPresentation, animated, completion = std::move(completion)](bool completed) mutable {
        if (auto p = weakPresentation.lock())
            finishPresent(p, animated, completed, std::move(completion));
    };
    // Copied out because setup is moved into the context on the way to the code that still needs
    // them.
    const QRect finalFrame = setup.toFinal;
    QWidget *toView = setup.toView;
    context->setUp(std::move(setup));

    if (!animated) {
        view::setFrame(toView, finalFrame);
        view::addSubview(container, toView);
        // Does by hand what the animator would have done, then completes the context directly
        // instead of starting it.
        context->completeTransition(true);
        return;
    }
    context->start();
}

void Presenter::finishPresent(const std::shared_ptr<Presentation> &presentation, bool animated, bool completed,
                              std::function<void()> completion)
{
    // Local strong references keep the controllers and the coordinator alive to the end, although
    // the links that lead to them are cleared on the way.
    Ref<ViewController> presenter = presentation->presenter.lock();
    Ref<ViewController> presented = presentation->presented.lock();
    Ref<PresentationController> controller = presentation->controller;
    Ref<TransitionCoordinator> coordinator = presentation->coordinator;
    if (controller)
        controller->presentationTransitionDidEnd(completed);
    if (presenter)
        presenter->m_coordinator.reset();
    if (presented) {
        presented->m_coordinator.reset();
        presented->m_beingPresented = false;
    }

    if (completed) {
        presentation->phase = Presentation::Phase::Presented;
        // Hidden only now, when the new screen fully covers it. Hiding it earlier would show an
        // empty background behind the moving view.
        if (presentation->removesPresenterView && presentation->contextView)
            presentation->contextView->hide();
        if (presented)
            presented->endAppearanceTransition();
        if (presenter && presentation->presenterNotified)
            presenter->endAppearanceTransition();
    } else {
        // The user let go: the presented screen never arrived.
        if (presented) {
            // Taken out of the container before the container is deleted below, or the view would
            // be deleted with it.
            if (QWidget *view = presented->viewIfLoaded())
                view::removeFromSuperview(view);
            presented->m_presenting.reset();
            presented->m_presentation.reset();
            // The screen was told it is appearing, so it now gets a full disappearance to match.
            // The presenter, if it was told it is disappearing, gets the reverse.
            presented->beginAppearanceTransition(false, animated);
            presented->endAppearanceTransition();
        }
        if (presenter) {
            presenter->m_presented.reset();
            if (presentation->presenterNotified) {
                presenter->beginAppearanceTransition(true, animated);
                presenter->endAppearanceTransition();
            }
        }
        // The caller's shared pointer keeps the record usable after the window has dropped it.
        if (presentation->window)
            presentation->window->removePresentation(presentation.get());
        delete presentation->container.data();
        // Nothing was presented: the completion is not run, as for a dismissal the user undid.
        completion = nullptr;
    }
    // Runs when the links and appearance calls are settled, so these callbacks see the final
    // state, whichever way it went.
    if (coordinator)
        coordinator->runCompletions();
    presentation->context.reset();
    presentation->coordinator.reset();
    Application::shared().updateStatusBarAppearance();
    // Put off to a later turn, so it does not run inside this function. It is handed over ahead of
    // the requests that waited for the transition.
    if (completion)
        runLater(std::move(completion));
    runAfterTransition(presentation);
    // A presentation that was undone has ended, so alerts that waited for it to go get their turn
    // as well.
    if (!completed)
        runAfterEnd(*presentation);
    // The screen that now decides may not take the orientation the interface stands in.
    Screen::main().attemptRotationToDeviceOrientation();
}

void Presenter::dismiss(ViewController *caller, bool animated, std::function<void()> completion)
{
    if (!caller)
        return;
    // What to dismiss: what the caller (or a parent) presents, else the presented screen the
    // caller is or is inside of.
    Ref<ViewController> target;
    // Goes outwards through the parents, and at each level what the controller presents comes
    // before its own presentation. Example: C is a child of N, and N was presented by A. dismiss
    // from C closes N; if C itself presents X, it closes X and leaves N up.
    for (ViewController *p = caller; p && !target; p = p->parentViewController()) {
        if (p->m_presented)
            target = p->m_presented;
        else if (p->m_presentation)
            target = p->shared_from_this();
    }
    if (!target || !target->m_presentation) {
        // A screen still waiting for its turn is not presented at all.
        if (caller->m_waitingToBePresented) {
            // Dropping the token makes the queued request find nothing when its turn comes.
            caller->m_waitingToBePresented.reset();
            ZLOG(QStringLiteral("%1 is not presented: it was dismissed while it waited").arg(describe(caller)));
        }
        // With nothing to dismiss the completion still runs, on a later turn as in the normal
        // case.
        if (completion)
            runLater(std::move(completion));
        return;
    }
    // A copy is needed, because finishDismiss clears the field it comes from.
    std::shared_ptr<Presentation> presentation = target->m_presentation;
    dismissPresentation(presentation, animated, std::move(completion));
}

void Presenter::dismissPresentation(const std::shared_ptr<Presentation> &presentation, bool animated,
                                    std::function<void()> completion)
{
    Ref<ViewController> target = presentation->presented.lock();
    Ref<ViewController> presenter = presentation->presenter.lock();
    if (!target || !presenter)
        return;

    // A dismissal asked for while a transition runs waits for it.
    std::shared_ptr<Presentation> running;
    // Its own transition is looked at first, then any other in the same window.
    if (presentation->phase != Presentation::Phase::Presented) {
        running = presentation;
    } else if (presentation->window) {
        for (const auto &other : presentation->window->presentations())
            if (other->phase != Presentation::Phase::Presented)
                running = other;
    }
    if (running) {
        if (running == presentation && presentation->phase == Presentation::Phase::Dismissing) {
            // Already on its way out: the completion runs after that dismissal.
            running->afterTransition.push_back([completion = std::move(completion)]() mutable {
                if (completion)
                    completion();
            });
            return;
        }
        // If the presentation has gone by the time its turn comes, there is nothing left to close
        // and just the completion runs.
        std::weak_ptr<Presentation> weak = presentation;
        running->afterTransition.push_back([weak, animated, completion = std::move(completion)]() mutable {
            if (auto p = weak.lock())
                dismissPresentation(p, animated, std::move(completion));
            else if (completion)
                completion();
        });
        return;
    }

    // Screens presented above the target go first, at once.
    while (target->m_presented) {
        // Finds the last screen but one in the stack and closes the one above it. With B on the
        // target and C on B, the first round closes C and the second closes B. Each round relies
        // on the unanimated dismissal having cleared m_presented before it returns.
        ViewController *top = target.get();
        while (top->m_presented && top->m_presented->m_presented)
            top = top->m_presented.get();
        std::shared_ptr<Presentation> upper = top->m_presented->m_presentation;
        // Without a record nothing could be closed, and the loop would not end.
        if (!upper)
            break;
        dismissPresentation(upper, false, {});
    }

    Ref<PresentationController> controller = presentation->controller;
    TransitioningDelegate *delegate = target->transitioningDelegate();
    // Same rule as in present: the delegate supplies animations when the screen asked for the
    // Custom style. The built-in animator goes by the adapted style, so a popover shown full
    // screen can slide out.
    const bool custom = effectiveStyle(target->modalPresentationStyle()) == ModalPresentationStyle::Custom;
    Ref<AnimatedTransitioning> animator;
    Ref<InteractiveTransitioning> interaction;
    if (custom && delegate)
        animator = delegate->animationControllerForDismissedController(target.get());
    if (!animator)
        animator = std::make_shared<DefaultAnimator>(false, animatorKind(presentation->style, target->modalTransitionStyle()));
    if (custom && delegate)
        interaction = delegate->interactionControllerForDismissal(animator.get());

    // Set before any callback runs. A second dismiss then just queues its completion, and
    // m_beingDismissed makes present pass the request to the screen underneath.
    presentation->phase = Presentation::Phase::Dismissing;
    target->m_beingDismissed = true;
    auto context = std::make_shared<TransitionContext>();
    const double duration = animated ? animator->transitionDuration(context.get()) : 0.0;
    auto coordinator = std::make_shared<TransitionCoordinator>(context, duration, animated);
    presentation->context = context;
    presentation->coordinator = coordinator;
    presenter->m_coordinator = coordinator;
    target->m_coordinator = coordinator;

    // Shown again before the animation, so the presenter's views are already there as the screen
    // moves off them.
    if (presentation->removesPresenterView && presentation->contextView)
        presentation->contextView->show();
    target->beginAppearanceTransition(false, animated);
    if (presentation->presenterNotified)
        presenter->beginAppearanceTransition(true, animated);

    // Comes after the coordinator is set on the presenter, since the hooks fade the dimming or the
    // panel along with it.
    if (controller)
        controller->dismissalTransitionWillBegin();

    QWidget *fromView = controller && controller->presentedView() ? controller->presentedView() : target->view();
    TransitionContext::Setup setup;
    setup.container = presentation->container;
    setup.from = target;
    setup.to = presenter;
    setup.fromView = fromView;
    setup.toView = presenter->view();
    // The present position of the view, for an animator to start from. There is no final frame to
    // offer; the built-in slide works its own out from the container.
    setup.fromInitial = view::frame(fromView);
    setup.fromFinal = QRect();
    setup.toInitial = setup.toFinal = presenter->view()->rect();
    setup.animated = animated;
    setup.animator = animated ? animator : nullptr;
    setup.interaction = animated ? interaction : nullptr;
    setup.alongside = [weak = std::weak_ptr<TransitionCoordinator>(coordinator)] {
        if (auto c = weak.lock())
            c->runAlongside();
    };
    std::weak_ptr<Presentation> weakPresentation = presentation;
    setup.onComplete = [weakPresentation, animated, completion = std::move(completion)](bool completed) mutable {
        if (auto p = weakPresentation.lock())
            finishDismiss(p, animated, completed, std::move(completion));
    };
    context->setUp(std::move(setup));
    if (!animated) {
        context->completeTransition(true);
        return;
    }
    context->start();
}

void Presenter::finishDismiss(const std::shared_ptr<Presentation> &presentation, bool animated, bool completed,
                              std::function<void()> completion)
{
    Ref<ViewController> presenter = presentation->presenter.lock();
    Ref<ViewController> target = presentation->presented.lock();
    Ref<PresentationController> controller = presentation->controller;
    Ref<TransitionCoordinator> coordinator = presentation->coordinator;
    // Called while the screen is still linked to its presentation and its view still in the
    // container, so the controller can undo what it did to that view, such as the popover's mask.
    if (controller)
        controller->dismissalTransitionDidEnd(completed);
    if (presenter)
        presenter->m_coordinator.reset();
    if (target) {
        target->m_coordinator.reset();
        target->m_beingDismissed = false;
    }

    if (completed) {
        if (target) {
            // Has to come before the container is deleted, which would take the view with it.
            if (QWidget *view = target->viewIfLoaded())
                view::removeFromSuperview(view);
            target->m_presenting.reset();
            target->m_presentation.reset();
        }
        // Frees the presenter for the next request. Requests released by runAfterEnd below depend
        // on this, as present checks the same field.
        if (presenter)
            presenter->m_presented.reset();
        if (presentation->window)
            presentation->window->removePresentation(presentation.get());
        delete presentation->container.data();
        // The local reference keeps the screen alive for this call even if the presenter was its
        // last owner.
        if (target)
            target->endAppearanceTransition();
        if (presenter && presentation->presenterNotified)
            presenter->endAppearanceTransition();
    } else {
        // The user let go: the screen stays presented.
        presentation->phase = Presentation::Phase::Presented;
        // Reverses the show made when the dismissal began, as the presented screen covers the
        // presenter again.
        if (presentation->removesPresenterView && presentation->contextView)
            presentation->contextView->hide();
        if (target) {
            // The screen was told it is disappearing, so it gets a full appearance to match, and
            // the presenter the opposite.
            target->beginAppearanceTransition(true, animated);
            target->endAppearanceTransition();
        }
        if (presenter && presentation->presenterNotified) {
            presenter->beginAppearanceTransition(false, animated);
            presenter->endAppearanceTransition();
        }
        // The dismissal did not happen, so its completion is dropped.
        completion = nullptr;
    }
    if (coordinator)
        coordinator->runCompletions();
    presentation->context.reset();
    presentation->coordinator.reset();
    Application::shared().updateStatusBarAppearance();
    if (completion)
        runLater(std::move(completion));
    // Work that waited for the transition goes ahead either way. Work that waited for the screen
    // to go is released below, just when it really went.
    runAfterTransition(presentation);
    if (completed)
        runAfterEnd(*presentation);
    // The screen that now decides may turn with a device that turned meanwhile.
    Screen::main().attemptRotationToDeviceOrientation();
}

void Presenter::runAfterTransition(const std::shared_ptr<Presentation> &presentation)
{
    // The list is taken out and emptied before anything is scheduled, so no entry runs twice. Each
    // entry gets its own call to runLater; if the first starts a new transition, a following
    // present or dismiss finds it and queues again.
    auto queued = std::move(presentation->afterTransition);
    presentation->afterTransition.clear();
    for (auto &work : queued)
        runLater(std::move(work));
}

// Takes a plain reference because the destructor calls it too, when a shared pointer to the record
// can no longer be had. After a normal end the list is already empty and that second call does
// nothing.
void Presenter::runAfterEnd(Presentation &presentation)
{
    auto queued = std::move(presentation.afterEnd);
    presentation.afterEnd.clear();
    for (auto &work : queued)
        runLater(std::move(work));
}

} // namespace kit::detail
