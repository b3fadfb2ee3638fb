/*
 * Keeps a root controller's view at the back of a screen-sized widget, with the containers of
 * presented controllers above it. Showing or hiding the window, or swapping the root of a visible
 * one, sends the root controllers a begin and end appearance pair. Presentations are held weakly,
 * so each pass over them first locks those still alive. A resize leads to layoutContents(), which
 * fits the root view and then the containers from back to front.
 */
#include "platform/kit/Window.h"

#include "platform/kit/Animation_p.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Presenter_p.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

#include <QResizeEvent>

#include <algorithm>

namespace kit {

Ref<Window> Window::create(double level)
{
    Screen &screen = Screen::main();
    auto *window = new Window(level, screen.widget());
    QPointer<Window> guard(window);
    // The screen widget may go first (application exit); then there is nothing left to delete.
    return Ref<Window>(window, [guard](Window *) { delete guard.data(); });
}

Window::Window(double level, QWidget *parent) : QWidget(parent), m_level(level)
{
    keyboard::install();
    detail::installTouchRouter();
    setObjectName(QStringLiteral("kit.window"));
    setGeometry(QRect(QPoint(0, 0), parent ? parent->size() : QSize()));
    // An explicit hide keeps Qt from showing this child along with its parent; it then waits for
    // setHidden(false).
    hide();
    Screen::main().addWindow(this);
}

Window::~Window()
{
    if (m_root && m_root->appearance() != ViewController::Appearance::Disappeared && isVisible()) {
        m_root->beginAppearanceTransition(false, false);
        m_root->endAppearanceTransition();
    }
    // The controller may outlive the window, so its view is taken out before QWidget's destructor
    // deletes the remaining children.
    if (m_root && m_root->viewIfLoaded())
        view::removeFromSuperview(m_root->viewIfLoaded());
    // Presented screens keep their views; only the containers go with the window.
    for (const auto &presentation : presentations())
        if (Ref<ViewController> presented = presentation->presented.lock())
            if (QWidget *view = presented->viewIfLoaded(); view && isAncestorOf(view))
                view::removeFromSuperview(view);
    Screen::main().removeWindow(this);
}

void Window::setWindowLevel(double level)
{
    m_level = level;
    // The level alone moves no widget; the screen has to order its windows again.
    Screen::main().restack();
}

void Window::setRootViewController(const Ref<ViewController> &controller)
{
    if (m_root == controller)
        return;
    // Read before the swap: only a visible window owes the old root a disappearance and the new
    // one an appearance. In a hidden window the new root hears of it from setHidden(false).
    const bool visible = isVisible();
    if (m_root) {
        if (visible) {
            m_root->beginAppearanceTransition(false, false);
            m_root->endAppearanceTransition();
        }
        if (m_root->viewIfLoaded())
            view::removeFromSuperview(m_root->viewIfLoaded());
    }
    m_root = controller;
    if (!m_root)
        return;
    QWidget *rootView = m_root->view();
    rootView->setParent(this);
    rootView->setGeometry(rect());
    rootView->show();
    // Presentations may already have containers here, so the new root view goes behind them.
    rootView->lower();
    if (visible) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible()
{
    // The key role is asked for first, before setHidden() runs the root's appearance calls.
    makeKeyWindow();
    setHidden(false);
}

void Window::makeKeyWindow()
{
    Screen::main().setKeyWindow(this);
}

bool Window::isKeyWindow() const
{
    return Screen::main().keyWindow() == this;
}

void Window::setHidden(bool hidden)
{
    // A repeated hide stops here, so the root is not told twice that it disappeared.
    if (hidden == !isVisible())
        return;
    if (hidden) {
        if (m_root) {
            m_root->beginAppearanceTransition(false, false);
            m_root->endAppearanceTransition();
        }
        hide();
        if (isKeyWindow()) {
            // The key role passes to the highest window still shown.
            Window *next = nullptr;
            // The last match wins, which relies on windows() running from back to front. With none
            // visible the key window becomes null.
            for (Window *window : Screen::main().windows())
                if (window != this && window->isVisible())
                    next = window;
            Screen::main().setKeyWindow(next);
        }
        return;
    }
    // The parent may have changed size while the window was hidden, so its size is taken afresh
    // before showing.
    setGeometry(QRect(QPoint(0, 0), parentWidget() ? parentWidget()->size() : size()));
    show();
    Screen::main().restack();
    if (m_root) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
}

void Window::addPresentation(const std::shared_ptr<detail::Presentation> &presentation)
{
    m_presentations.push_back(presentation);
}

void Window::removePresentation(const detail::Presentation *presentation)
{
    // Entries whose presentation has already gone are swept out in the same pass.
    std::erase_if(m_presentations, [presentation](const std::weak_ptr<detail::Presentation> &weak) {
        auto locked = weak.lock();
        return !locked || locked.get() == presentation;
    });
}

std::vector<std::shared_ptr<detail::Presentation>> Window::presentations() const
{
    std::vector<std::shared_ptr<detail::Presentation>> result;
    for (const auto &weak : m_presentations)
        if (auto presentation = weak.lock())
            result.push_back(presentation);
    return result;
}

void Window::layoutContents()
{
    if (m_root && m_root->viewIfLoaded())
        m_root->viewIfLoaded()->setGeometry(rect());
    // These strong references keep each presentation alive, and the list unchanged, while the
    // controllers' layout hooks run below.
    const auto all = presentations();
    // A container that a full-screen presentation above it hides stays hidden: only one hidden
    // because its context had left the window comes back.
    std::vector<const QWidget *> covered;
    for (const auto &presentation : all)
        if (presentation->removesPresenterView && presentation->phase == detail::Presentation::Phase::Presented
            && presentation->contextView)
            covered.push_back(presentation->contextView.data());
    for (const auto &presentation : all) {
        if (!presentation->container)
            continue;
        if (presentation->isContextOffScreen()) {
            presentation->container->hide();
            continue;
        }
        // If A's container is the context of B, and B is presented and removes its presenter's
        // view, A's container counts as covered and stays hidden.
        const bool isCovered = std::find(covered.begin(), covered.end(), presentation->container.data()) != covered.end();
        if (presentation->container->isHidden() && !isCovered) {
            presentation->container->show();
            presentation->container->raise();
        }
        PresentationController *controller = presentation->controller.get();
        if (controller)
            controller->containerViewWillLayoutSubviews();
        presentation->container->setGeometry(presentation->containerRect());
        // The presented view is placed only once its presentation has settled, so a running
        // transition keeps its own frames. With the Custom style, placing the view is left to the
        // controller.
        if (controller && presentation->style != ModalPresentationStyle::Custom && presentation->phase ==
            detail::Presentation::Phase::Presented) {
            if (QWidget *presented = controller->presentedView())
                view::setFrame(presented, controller->frameOfPresentedViewInContainerView());
        }
        if (controller)
            controller->containerViewDidLayoutSubviews();
    }
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContents();
}

} // namespace kit
