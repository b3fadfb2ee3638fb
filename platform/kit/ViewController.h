#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/Traits.h"
#include "platform/kit/Transition.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace kit {

class NavigationController;
class NavigationItem;
class PopoverPresentationController;
class PresentationController;
class Storyboard;
class StoryboardSegue;
class TabBarController;
class TabBarItem;
class Window;

enum class StatusBarStyle { Default = 0, LightContent = 1, DarkContent = 3 };

namespace detail {
struct Presentation;
class Presenter;
// Tells the controller whose root view `view` is that its view has been laid out.
void viewDidLayout(QWidget *view);
} // namespace detail

// A screen: owns its view (loaded on first access), gets the lifecycle callbacks, holds child
// screens, and presents and dismisses other screens inside the window.
class ViewController : public std::enable_shared_from_this<ViewController>, public SharedLifetime
{
public:
    ViewController();
    virtual ~ViewController();
    // Ends when the last shared reference goes, so delegate references to a screen read "gone"
    // before its destructors run.
    std::weak_ptr<const void> sharedLifetime() const final { return weak_from_this(); }
    ViewController(const ViewController &) = delete;
    ViewController &operator=(const ViewController &) = delete;

    // The view, loaded on first access: loadView(), then the storyboard's embed segues, then
    // viewDidLoad() once.
    QWidget *view();
    QWidget *viewIfLoaded() const { return m_view; }
    bool isViewLoaded() const { return m_view != nullptr; }
    // Takes ownership; for loadView() overrides.
    void setView(QWidget *view);
    void loadViewIfNeeded() { view(); }

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // After every layout pass of the view: its resize (a rotation, a new window size), or a pass
    // of a LayoutView root asked for by setNeedsLayout(); never for a mere repaint. A pass that
    // changes the view's own size gets one more pass after it, not an endless run of them.
    virtual void viewDidLayoutSubviews() {}
    // Controllers loaded from a storyboard or interface file get this once created.
    virtual void awakeFromNib() {}

    // Size and trait changes. The defaults forward to children and presented screens; overrides
    // call the base first.
    virtual void viewWillTransitionToSize(const QSize &size, TransitionCoordinator &coordinator);
    virtual void willTransitionToTraitCollection(const TraitCollection &traits, TransitionCoordinator &coordinator);
    virtual void traitCollectionDidChange(const TraitCollection &previous);
    TraitCollection traitCollection() const;

    QString title() const { return m_title; }
    virtual void setTitle(const QString &title);
    NavigationItem &navigationItem();
    TabBarItem &tabBarItem();

    // Containment.
    void addChildViewController(const Ref<ViewController> &child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController * /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController *parent);
    const std::vector<Ref<ViewController>> &childViewControllers() const { return m_children; }
    ViewController *parentViewController() const { return m_parent.lock().get(); }
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;

    // Presentation. A present() asked for during a transition is made once it ends; one asked
    // for while the presenter presents another screen is refused with a warning and its
    // completion does not run, except an alert, which is made once that screen has gone (a
    // dismiss() before then takes it back). Completions run after the transition has ended,
    // always on a later turn of the main queue.
    void present(const Ref<ViewController> &controller, bool animated,
                               std::function<void()> completion = {});
    // present() on a later turn of the main queue, when this screen is still there then: for a
    // screen asked for while this one is still being built or is in the middle of a transition.
    void presentLater(const Ref<ViewController> &controller, bool animated);
    // Dismisses what this screen presents; or, when it presents nothing, the presented screen
    // it is (or is inside of).
    virtual void dismiss(bool animated, std::function<void()> completion = {});
    ViewController *presentedViewController() const;
    ViewController *presentingViewController() const;
    bool isBeingPresented() const { return m_beingPresented; }
    // Asked for, and waiting for the screen in its way to go.
    bool isWaitingToBePresented() const { return m_waitingToBePresented != nullptr; }
    bool isBeingDismissed() const { return m_beingDismissed; }
    bool isMovingToParentViewController() const { return m_movingToParent; }
    bool isMovingFromParentViewController() const { return m_movingFromParent; }

    // Escape while this screen is presented on top, or a tap on the dimming around it when it is
    // a sheet. A screen whose outside is its own (a panel with its catcher, a popup over its
    // dimming) or that closes as a tap outside would close it (a picker on a sheet) closes itself
    // here and answers true; the default answers false and leaves Escape to the kit (an alert's
    // cancel button, a Cancel bar button, a tap outside) and the sheet's dimming does nothing.
    virtual bool closeOnEscape() { return false; }

    ModalPresentationStyle modalPresentationStyle() const { return m_modalPresentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalPresentationStyle = style; }
    ModalTransitionStyle modalTransitionStyle() const { return m_modalTransitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_modalTransitionStyle = style; }
    // Held weakly (see DelegateRef): a screen given as a plain pointer, this one included, is
    // followed through its lifetime; any other plain pointer must outlive this screen.
    void setTransitioningDelegate(const Ref<TransitioningDelegate> &delegate);
    void setTransitioningDelegate(TransitioningDelegate *delegate);
    TransitioningDelegate *transitioningDelegate() const;
    bool definesPresentationContext() const { return m_definesPresentationContext; }
    void setDefinesPresentationContext(bool defines) { m_definesPresentationContext = defines; }
    // The running presentation's controller (also the adapted one of a popover). Before this
    // screen is presented it is the controller its presentation will use, so a delegate can be
    // set on it first.
    PresentationController *presentationController() const;
    // Exists once the style is popover; configure it before presenting.
    PopoverPresentationController *popoverPresentationController();
    // Set while a transition involving this screen (or a parent) runs.
    TransitionCoordinator *transitionCoordinator() const;

    QSize preferredContentSize() const { return m_preferredContentSize; }
    virtual void setPreferredContentSize(const QSize &size) { m_preferredContentSize = size; }

    // The orientations the screen takes (InterfaceOrientationMask values) and whether it turns
    // with the device. Asked of the window's root, or of the screen presented over it full
    // screen, when the device turns and after each presentation and dismissal. The default is
    // every orientation on a tablet and all but upside down on a phone.
    virtual unsigned supportedInterfaceOrientations() const;
    virtual bool shouldAutorotate() const { return true; }

    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual ViewController *childViewControllerForStatusBarStyle() const { return nullptr; }
    void setNeedsStatusBarAppearanceUpdate();

    // Storyboards.
    Ref<Storyboard> storyboard() const { return m_storyboard; }
    QString storyboardIdentifier() const { return m_storyboardIdentifier; }
    void performSegue(const QString &identifier, const QVariant &sender = {});
    virtual bool shouldPerformSegue(const QString & /*identifier*/, const QVariant & /*sender*/)
    {
        return true;
    }
    virtual void prepareForSegue(StoryboardSegue & /*segue*/, const QVariant & /*sender*/) {}
    // The interface file loadView() builds the view from, when no scene does.
    QString nibName() const { return m_nibName; }
    void setNibName(const QString &name) { m_nibName = name; }

    // Appearance forwarding, for container screens.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return m_appearance; }
    // The window this screen's view is in, or nullptr.
    Window *window() const;

    // The controller that owns `view` (the view itself, not a subview), or nullptr; also nullptr
    // once that controller's last shared reference has gone.
    static ViewController *controllerForView(const QWidget *view);
    // Typed access to a shared reference of this controller.
    template <class T>
    Ref<T> ref()
    {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

protected:
    // Which children get the appearance callbacks with this screen; default those whose view is
    // inside this screen's view.
    virtual bool forwardsAppearanceTo(const ViewController *child) const;

private:
    friend class Storyboard;
    friend class detail::Presenter;
    friend struct detail::Presentation;
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;

    void forwardAppearance(bool begin, bool appearing, bool animated);
    friend void detail::viewDidLayout(QWidget *view);
    void runLayoutPass();

    QPointer<QWidget> m_view;
    bool m_loadingView = false;
    QString m_title;
    std::unique_ptr<NavigationItem> m_navigationItem;
    std::unique_ptr<TabBarItem> m_tabBarItem;
    WeakRef<ViewController> m_parent;
    std::vector<Ref<ViewController>> m_children;
    bool m_movingToParent = false;
    bool m_movingFromParent = false;

    Ref<ViewController> m_presented;
    WeakRef<ViewController> m_presenting;
    // Presentations asked for before this screen's view was in a window, made once it appears.
    std::vector<std::function<void()>> m_presentWhenInWindow;
    std::shared_ptr<detail::Presentation> m_presentation; // the presentation this screen is the presented one of
    std::shared_ptr<bool> m_waitingToBePresented;
    Ref<PopoverPresentationController> m_popover;
    mutable Ref<PresentationController> m_pendingController;
    bool m_beingPresented = false;
    bool m_beingDismissed = false;
    ModalPresentationStyle m_modalPresentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle m_modalTransitionStyle = ModalTransitionStyle::CoverVertical;
    DelegateRef<TransitioningDelegate> m_transitioningDelegate;
    bool m_definesPresentationContext = false;
    Ref<TransitionCoordinator> m_coordinator;

    QSize m_preferredContentSize;
    Ref<Storyboard> m_storyboard;
    QString m_storyboardIdentifier;
    QString m_nibName;

    Appearance m_appearance = Appearance::Disappeared;
    bool m_appearanceAnimated = false;
    bool m_inLayoutPass = false;
    bool m_layoutAgain = false;
};

namespace detail {

// The screens a call from a view may close: those whose views hold it, with their child screens
// (the screens of a navigation bar's controller), held for the call. One whose last reference
// went meanwhile goes on a later turn, after the call has unwound, as delegates do.
class ScreensHeldForCall
{
public:
    explicit ScreensHeldForCall(const QWidget *view);
    ~ScreensHeldForCall();
    ScreensHeldForCall(const ScreensHeldForCall &) = delete;
    ScreensHeldForCall &operator=(const ScreensHeldForCall &) = delete;

private:
    std::vector<std::shared_ptr<ViewController>> m_held;
};

} // namespace detail

} // namespace kit
