#pragma once

#include "platform/kit/PresentationController.h"
#include "platform/kit/Ref.h"
#include "platform/kit/Transition.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace kit {

class ViewController;
class Window;

namespace detail {

// One presentation: who presents whom, in which container, and where its transition stands.
struct Presentation
{
    enum class Phase { Presenting, Presented, Dismissing };

    WeakRef<ViewController> presenter;
    WeakRef<ViewController> presented;
    Ref<PresentationController> controller;
    ModalPresentationStyle style = ModalPresentationStyle::FullScreen;
    Phase phase = Phase::Presenting;
    QPointer<Window> window;
    QPointer<QWidget> container;
    // The view of the presenting context, hidden while a full-screen presentation covers it.
    QPointer<QWidget> contextView;
    bool removesPresenterView = false;
    bool presenterNotified = false;
    Ref<TransitionContext> context;
    Ref<TransitionCoordinator> coordinator;
    std::vector<std::function<void()>> afterTransition;
    // Presentations asked for while this one stood in their way (an alert under a wait screen),
    // made once this one has ended.
    std::vector<std::function<void()>> afterEnd;

    // The rectangle of the container in the window.
    QRect containerRect() const;
    // A context presentation whose context view has left the window (its tab was switched away)
    // is not on screen either: it goes and comes back with its context.
    bool isContextOffScreen() const;
    // A presentation that ends without a dismissal (its presenter went) takes its container
    // along, so nothing invisible is left over the window catching taps.
    ~Presentation();
};

class Presenter
{
public:
    static void present(ViewController *source, const Ref<ViewController> &presented, bool animated,
                        std::function<void()> completion);
    static void dismiss(ViewController *caller, bool animated, std::function<void()> completion);
    // True while a presentation or dismissal runs in `window`.
    static bool isTransitioning(const Window *window);
    // The presentation controller `presented` would get for `style` (the kit's own, or the
    // transitioning delegate's for a custom style).
    static Ref<PresentationController> makeController(ViewController *presented, ViewController *presenting,
                                                      ViewController *source, ModalPresentationStyle style);
    // Makes, on later turns, the presentations that waited for `presentation` to end.
    static void runAfterEnd(Presentation &presentation);

private:
    static void dismissPresentation(const std::shared_ptr<Presentation> &presentation, bool animated,
                                    std::function<void()> completion);
    static void finishPresent(const std::shared_ptr<Presentation> &presentation, bool animated, bool completed,
                              std::function<void()> completion);
    static void finishDismiss(const std::shared_ptr<Presentation> &presentation, bool animated, bool completed,
                              std::function<void()> completion);
    static void runAfterTransition(const std::shared_ptr<Presentation> &presentation);
};

} // namespace detail
} // namespace kit
