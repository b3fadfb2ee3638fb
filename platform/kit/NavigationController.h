#pragma once

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/ViewController.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>

#include <deque>
#include <optional>

namespace kit {

class NavigationController;
class NavigationItem;
class BarButtonItem;
class PercentDrivenInteractiveTransition;

class NavigationControllerDelegate
{
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController * /*navigation*/, ViewController * /*controller*/,
                                        bool /*animated*/)
    {
    }
    virtual void didShowViewController(NavigationController * /*navigation*/, ViewController * /*controller*/,
                                       bool /*animated*/)
    {
    }
};

// The look every navigation bar takes unless it is given its own: the app sets it once (and
// again when its skin changes); bars already shown take the new look at once. Unset members
// (invalid colours, empty optionals) leave the kit's own defaults.
struct NavigationBarAppearance
{
    QColor barTintColor;
    QColor tintColor;
    QColor titleColor;
    std::optional<QFont> titleFont;
    // Titles of bar button items and of the back button.
    QColor buttonTitleColor;
    std::optional<QFont> buttonFont;
    std::optional<bool> translucent;
    // Drawn over the whole bar instead of the bar tint.
    QImage backgroundImage;
    // With a background image, an empty shadow image hides the separator line.
    std::optional<QImage> shadowImage;
    // In place of the back button's chevron, drawn as a template in the button colour.
    QImage backIndicatorImage;
};

// The bar at the top of a navigation controller: back button, left items, title (or title
// view) and right items of the top screen.
class NavigationBar : public QWidget
{
public:
    static constexpr int Height = 44;
    // The inset of the outermost items from the bar's edges, as the device's bar keeps them
    // (screens that want an item nearer the edge put a negative fixed space before it), and
    // the gap between items.
    static constexpr int Margin = 16;
    // A titled item's frame sits nearer the edge: the padding around its text brings the text
    // itself about the margin in.
    static constexpr int TitledItemInset = 8;
    static constexpr int Spacing = 6;

    explicit NavigationBar(QWidget *parent = nullptr);
    ~NavigationBar() override;

    // Main thread only.
    static const NavigationBarAppearance &appearance();
    static void setAppearance(const NavigationBarAppearance &appearance);

    // What this bar shows: its own value when set, else the appearance's, else the default.
    QColor barTintColor() const;
    void setBarTintColor(const QColor &colour);
    QColor tintColor() const;
    void setTintColor(const QColor &colour);
    bool isTranslucent() const;
    void setTranslucent(bool translucent);
    QFont titleFont() const;
    void setTitleFont(const QFont &font);
    QColor titleColor() const;
    void setTitleColor(const QColor &colour);
    // Drawn over the whole bar, bar tint included; set here it wins over the appearance's.
    QImage backgroundImage() const;
    void setBackgroundImage(const QImage &image);
    // The line under the bar, stretched; an empty image set here hides the line.
    std::optional<QImage> shadowImage() const { return m_shadowImage; }
    void setShadowImage(const QImage &image) { m_shadowImage = image; update(); }
    // Whether the separator line under the bar is drawn.
    bool showsSeparator() const;

    // What is shown now.
    QWidget *backButton() const { return m_back; }
    QLabel *titleLabel() const { return m_titleLabel; }
    // The title as the bar draws it in the room it has: its font, a little smaller when the room
    // asks for it, and its text, elided when even that does not fit.
    QFont displayedTitleFont() const;
    QString displayedTitle() const;
    QString backButtonTitle() const;

    // The navigation controller's.
    void show(NavigationItem *top, NavigationItem *previous, const QString &previousTitle, bool showsBack,
              std::function<void()> back);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clear();
    void layout();
    void appearanceChanged();
    QWidget *widgetFor(const Ref<BarButtonItem> &item);
    QColor buttonColor(const QColor &itemTint) const;
    QFont buttonFont(bool bold) const;

    // Set on this bar; empty: the appearance's or the default.
    QColor m_barTint;
    QColor m_tint;
    std::optional<bool> m_translucent;
    std::optional<QFont> m_titleFont;
    QColor m_titleColor;
    QImage m_backgroundImage;
    std::optional<QImage> m_shadowImage;
    NavigationItem *m_item = nullptr;
    QPointer<QWidget> m_back;
    QPointer<QLabel> m_titleLabel;
    QPointer<QWidget> m_titleView;
    std::vector<std::pair<Ref<BarButtonItem>, QPointer<QWidget>>> m_left, m_right;
    std::vector<QPointer<QWidget>> m_owned;
    std::function<void()> m_backAction;
    std::function<void()> m_rebuild;
};

// A stack of screens with a navigation bar; pushes slide in from the right, pops slide back,
// and a pan from the left edge pops interactively unless a screen disables it.
class NavigationController : public ViewController
{
public:
    NavigationController();
    explicit NavigationController(const Ref<ViewController> &root);
    ~NavigationController() override;

    const std::vector<Ref<ViewController>> &viewControllers() const { return m_stack; }
    void setViewControllers(std::vector<Ref<ViewController>> controllers, bool animated = false);
    ViewController *topViewController() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    // The top screen, or what it presents.
    ViewController *visibleViewController() const;

    // Operations asked for while a push or pop runs wait for it.
    void pushViewController(const Ref<ViewController> &controller, bool animated);
    Ref<ViewController> popViewControllerAnimated(bool animated);
    std::vector<Ref<ViewController>> popToRootViewControllerAnimated(bool animated);
    std::vector<Ref<ViewController>> popToViewController(ViewController *controller, bool animated);
    bool isTransitioning() const { return m_transitioning; }

    NavigationBar *navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The left-edge pan that pops; screens disable it or become its delegate.
    GestureRecognizer *interactivePopGestureRecognizer() { return m_popGesture.get(); }

    void setDelegate(const Ref<NavigationControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(NavigationControllerDelegate *delegate) { m_delegate.set(delegate); }
    NavigationControllerDelegate *delegate() const { return m_delegate.get(); }

    void loadView() override;
    ViewController *childViewControllerForStatusBarStyle() const override { return topViewController(); }
    // The bar shows the top screen's navigation item again.
    void updateNavigationBar();
    QWidget *contentView() const { return m_content; }

protected:
    bool forwardsAppearanceTo(const ViewController *child) const override;

private:
    void layout();
    // The root given to the constructor stands on the stack from the start; it becomes a child
    // (which needs this controller to be shared) on the first change or when the view loads.
    void adoptRoot();
    void attachItem(ViewController *controller);
    void showTopAtOnce(ViewController *previousTop);
    void transition(const Ref<ViewController> &from, const Ref<ViewController> &to, bool push, bool animated,
                    Ref<InteractiveTransitioning> interaction);
    void finishTransition(const Ref<ViewController> &from, const Ref<ViewController> &to, bool push, bool animated,
                          bool completed);
    void popGesture(GestureRecognizer &recognizer);
    void runPending();
    bool isOnScreen() const;

    friend class NavigationView;
    std::vector<Ref<ViewController>> m_stack;
    QPointer<NavigationBar> m_bar;
    QPointer<QWidget> m_content;
    bool m_barHidden = false;
    bool m_transitioning = false;
    std::deque<std::function<void()>> m_pending;
    Ref<ScreenEdgePanGestureRecognizer> m_popGesture;
    Ref<PercentDrivenInteractiveTransition> m_interactivePop;
    DelegateRef<NavigationControllerDelegate> m_delegate;
    bool m_rootAwaitsAdoption = false;
};

} // namespace kit
