/*
 * Shows one of several child controllers above a row of tab buttons. A tap reaches select()
 * through the callback that rebuildBar() hands to the bar; select() swaps the content view, stores
 * the index and has the bar rebuilt. Selection by code takes the same path but doesn't involve the
 * delegate. Tabs can be set and selected before the view is loaded, so methods test the bar and
 * content pointers, and loadView() later shows whatever is selected.
 */
#include "platform/kit/TabBarController.h"

#include "platform/kit/NavigationItem.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

namespace kit {

// The root view, which lays out the bar and content again at each resize. It holds a plain
// pointer, so it must not be resized once its controller is gone.
class TabBarView : public QWidget
{
public:
    explicit TabBarView(TabBarController *owner) : m_owner(owner) { setObjectName(QStringLiteral("kit.tabs")); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_owner->layout();
    }

private:
    TabBarController *m_owner;
};

namespace {

TabBarAppearance &sharedTabBarAppearance()
{
    static TabBarAppearance appearance;
    return appearance;
}

// A blue whose titles read at 4.5:1 on the light bar, as the navigation bar's.
const QColor DefaultTabBarTint(0, 102, 214);

} // namespace

TabBar::TabBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kit.tabbar"));
}

const TabBarAppearance &TabBar::appearance()
{
    return sharedTabBarAppearance();
}

void TabBar::setAppearance(const TabBarAppearance &appearance)
{
    // Bars already shown pick up a new shared tint at their next rebuild, which is when the titles
    // are coloured.
    sharedTabBarAppearance() = appearance;
}

QColor TabBar::tintColor() const
{
    // The bar's own tint comes first, then the shared one, then the default; an invalid colour
    // means not set.
    if (m_tint.isValid())
        return m_tint;
    const QColor shared = sharedTabBarAppearance().tintColor;
    return shared.isValid() ? shared : DefaultTabBarTint;
}

void TabBar::setBarTintColor(const QColor &colour)
{
    m_barTint = colour;
    update();
}

QWidget *TabBar::buttonAt(int index) const
{
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[index].data() : nullptr;
}

void TabBar::rebuild(const std::vector<Ref<ViewController>> &controllers, int selected, std::function<void(int)> tapped)
{
    // Deleted later: a tap on one of these buttons is what rebuilds the bar.
    for (auto &button : m_buttons)
        if (button) {
            // The old button lives until the event loop deletes it. Hiding, unnaming and detaching
            // it now keeps it from being seen, or found under the name its replacement is about to
            // take.
            button->hide();
            button->setObjectName(QString());
            button->setParent(nullptr);
            button->deleteLater();
        }
    m_buttons.clear();
    for (int i = 0; i < int(controllers.size()); ++i) {
        TabBarItem &item = controllers[i]->tabBarItem();
        auto *button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setToolButtonStyle(item.image().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
        // The selected image is used just for the selected tab, and only when the item has a
        // normal image as well.
        if (!item.image().isNull())
            button->setIcon(QIcon(QPixmap::fromImage(i == selected && !item.selectedImage().isNull() ? item.selectedImage() : item.image())));
        // The controller's title stands in for an empty item title. A badge is added as text:
        // "Inbox" with badge "3" reads "Inbox (3)".
        QString title = item.title().isEmpty() ? controllers[i]->title() : item.title();
        if (!item.badgeValue().isEmpty())
            title += QStringLiteral(" (%1)").arg(item.badgeValue());
        button->setText(title);
        button->setObjectName(QStringLiteral("kit.tab.%1").arg(i));
        QPalette palette = button->palette();
        // The other tabs' titles in a grey that still reads at 4.5:1 on the bar.
        palette.setColor(QPalette::ButtonText, i == selected ? tintColor() : QColor(108, 108, 108));
        button->setPalette(palette);
        // Captures by value, since the callback and index must outlive this call. The button is
        // also the context object, so the connection ends with it.
        QObject::connect(button, &QToolButton::clicked, button, [tapped, i] { tapped(i); });
        button->show();
        m_buttons.push_back(button);
    }
    // New buttons need a place though the bar's size hasn't changed; the null event asks for the
    // placing alone.
    resizeEvent(nullptr);
    update();
}

void TabBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_barTint);
    painter.setPen(QColor(0, 0, 0, 60));
    painter.drawLine(0, 0, width(), 0);
}

void TabBar::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    const int count = int(m_buttons.size());
    // At width 320 with three tabs, the buttons start at 0, 106 and 213 and are 106 wide. Row 0
    // stays free for the separator line that paintEvent() draws.
    for (int i = 0; i < count; ++i)
        if (m_buttons[i])
            m_buttons[i]->setGeometry(i * width() / count, 1, width() / count, height() - 1);
}

TabBarController::TabBarController() = default;

void TabBarController::loadView()
{
    auto *root = new TabBarView(this);
    m_content = new QWidget(root);
    m_bar = new TabBar(root);
    // layout() does nothing until the root is set as the view, so this must come before the call
    // below.
    setView(root);
    if (m_selected >= 0)
        if (ViewController *selected = selectedViewController())
            view::addSubview(m_content, selected->view());
    rebuildBar();
    layout();
}

TabBar *TabBarController::tabBar()
{
    // Asking for the view loads it if needed, which creates the bar.
    view();
    return m_bar;
}

void TabBarController::layout()
{
    QWidget *root = viewIfLoaded();
    if (!root || !m_bar || !m_content)
        return;
    m_bar->setGeometry(0, root->height() - TabBar::Height, root->width(), TabBar::Height);
    m_content->setGeometry(0, 0, root->width(), root->height() - TabBar::Height);
    // Sizes the selected view only if it is loaded, so that a layout doesn't load it.
    if (ViewController *selected = selectedViewController(); selected && selected->viewIfLoaded())
        selected->viewIfLoaded()->setGeometry(m_content->rect());
}

bool TabBarController::forwardsAppearanceTo(const ViewController *child) const
{
    // Tabs that aren't selected have no view on screen, so they get no appearance calls.
    return child && child == selectedViewController();
}

ViewController *TabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < int(m_controllers.size()) ? m_controllers[m_selected].get() : nullptr;
}

void TabBarController::setViewControllers(std::vector<Ref<ViewController>> controllers, bool)
{
    // Nulls go first, because the code below and the bar's rebuild dereference each entry.
    std::erase(controllers, nullptr);
    const bool onScreen = appearance() == Appearance::Appeared;
    // The old selection leaves the screen even if it is also in the new list, as the selection
    // starts again at the first tab.
    if (ViewController *old = selectedViewController()) {
        if (onScreen) {
            old->beginAppearanceTransition(false, false);
            old->endAppearanceTransition();
        }
        if (old->viewIfLoaded())
            view::removeFromSuperview(old->viewIfLoaded());
    }
    // Controllers missing from the new list are released from this parent; the copy keeps the loop
    // and the controllers intact meanwhile.
    for (const auto &old : std::vector<Ref<ViewController>>(m_controllers))
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) {
            old->willMoveToParentViewController(nullptr);
            old->removeFromParentViewController();
        }
    m_controllers = std::move(controllers);
    // Controllers kept from the old list already have this parent and the callback, so they are
    // not added twice.
    for (const auto &controller : m_controllers)
        if (controller->parentViewController() != this) {
            addChildViewController(controller);
            // A strong reference would form a cycle: this holds the child, and the child's tab
            // item holds the callback.
            std::weak_ptr<ViewController> weak = weak_from_this();
            controller->tabBarItem().setChangedCallback([weak] {
                if (auto self = std::static_pointer_cast<TabBarController>(weak.lock()))
                    self->rebuildBar();
            });
        }
    // With A, B, C and B selected, setting C, B selects C. An empty list gives -1, for which
    // selectedViewController() answers nullptr.
    m_selected = m_controllers.empty() ? -1 : 0;
    if (ViewController *selected = selectedViewController(); selected && m_content) {
        view::addSubview(m_content, selected->view());
        selected->view()->setGeometry(m_content->rect());
        if (onScreen) {
            selected->beginAppearanceTransition(true, false);
            selected->endAppearanceTransition();
        }
    }
    for (const auto &controller : m_controllers)
        controller->didMoveToParentViewController(this);
    rebuildBar();
    followTabsPresentations();
}

void TabBarController::followTabsPresentations()
{
    // A presentation over a tab's context goes with the tab and comes back with it.
    if (Window *shown = window())
        shown->layoutContents();
}

void TabBarController::setSelectedIndex(int index)
{
    select(index, false);
}

void TabBarController::setSelectedViewController(ViewController *controller)
{
    // A controller that isn't one of the tabs, or null, leaves the selection as it is.
    for (int i = 0; i < int(m_controllers.size()); ++i)
        if (m_controllers[i].get() == controller)
            select(i, false);
}

void TabBarController::select(int index, bool byUser)
{
    // Tapping the tab already shown ends here, so the delegate is neither asked nor told.
    if (index < 0 || index >= int(m_controllers.size()) || index == m_selected)
        return;
    ViewController *next = m_controllers[index].get();
    // Asked before anything changes, so a refusal leaves the screen, index and bar as they were.
    if (byUser)
        if (auto delegate = m_delegate.lock(); delegate && !delegate->shouldSelectViewController(this, next))
            return;
    const bool onScreen = appearance() == Appearance::Appeared;
    ViewController *old = selectedViewController();
    // While on screen, both transitions begin before the views are swapped and end after it, so
    // each controller's begin and end calls enclose its view's removal or arrival.
    if (old && onScreen)
        old->beginAppearanceTransition(false, false);
    if (onScreen)
        next->beginAppearanceTransition(true, false);
    if (old && old->viewIfLoaded())
        view::removeFromSuperview(old->viewIfLoaded());
    m_selected = index;
    // Before the view is loaded, storing the index is enough.
    if (m_content) {
        view::addSubview(m_content, next->view());
        next->view()->setGeometry(m_content->rect());
    }
    if (old && onScreen)
        old->endAppearanceTransition();
    if (onScreen)
        next->endAppearanceTransition();
    rebuildBar();
    followTabsPresentations();
    // The delegate is held weakly and may have gone since it was asked, so it is locked again. It
    // is told last, when content and bar show the new tab.
    if (byUser)
        if (auto delegate = m_delegate.lock())
            delegate->didSelectViewController(this, next);
}

void TabBarController::rebuildBar()
{
    if (!m_bar)
        return;
    // The bar's buttons keep this callback, so it must not own the controller. Locking it for a
    // tap also keeps the controller alive until select() returns.
    std::weak_ptr<ViewController> weak = weak_from_this();
    m_bar->rebuild(m_controllers, m_selected, [weak](int index) {
        if (auto self = std::static_pointer_cast<TabBarController>(weak.lock()))
            self->select(index, true);
    });
}

} // namespace kit
