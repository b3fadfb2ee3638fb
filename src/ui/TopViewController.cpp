#include "ui/TopViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

namespace {

// Long enough for an alert or panel that is just going up to have settled underneath.
constexpr int TopPresentationDelayMilliseconds = 150;

// The empty root the controller presents from: clear, so the screens below show through until
// the controller covers them.
class TopWindowRoot : public kit::ViewController
{
public:
    void loadView() override { setView(new QWidget); }
};

} // namespace

TopViewController::TopViewController()
{
    setup();
}

TopViewController::~TopViewController()
{
    if (m_presentationWindowAlive)
        m_presentationWindowAlive->setHidden(true);
}

void TopViewController::setup()
{
    setModalTransitionStyle(kit::ModalTransitionStyle::CrossDissolve);
}

kit::Window *TopViewController::presentationWindow()
{
    if (!m_presentationWindow) {
        m_presentationWindow = kit::Window::create();
        m_presentationWindowAlive = m_presentationWindow.get();
        kit::view::setFrame(m_presentationWindow.get(), view()->rect());
    }
    return m_presentationWindowAlive.data();
}

void TopViewController::showOnTop()
{
    if (m_onShow)
        return;
    kit::Window *window = presentationWindow();
    if (!window)
        return;
    m_onShow = true;
    window->setRootViewController(std::make_shared<TopWindowRoot>());
    window->setWindowLevel(kit::Window::LevelAlert + 1);
    m_previousKeyWindow = kit::Screen::main().keyWindow();
    window->makeKeyAndVisible();

    // The pending step keeps the controller alive until it has run.
    kit::Ref<TopViewController> self = ref<TopViewController>();
    platform::dispatch::Queue::main()->after(TopPresentationDelayMilliseconds, [self] {
        kit::Window *shownWindow = self->m_presentationWindowAlive.data();
        kit::Ref<kit::ViewController> root = shownWindow ? shownWindow->rootViewController() : nullptr;
        if (!root)
            return;
        std::weak_ptr<kit::ViewController> weak = self->weak_from_this();
        root->present(self, false, [weak] {
            if (auto presented = std::static_pointer_cast<TopViewController>(weak.lock()))
                presented->animateOpen();
        });
    });
}

void TopViewController::dismiss(bool animated, std::function<void()> completion)
{
    kit::Window *window = m_presentationWindowAlive.data();
    kit::Ref<kit::ViewController> root = window ? window->rootViewController() : nullptr;
    const bool leavesItsWindow = !presentedViewController() && root && presentingViewController() == root.get();
    if (!leavesItsWindow) {
        kit::ViewController::dismiss(animated, std::move(completion));
        return;
    }
    // Hidden here rather than on release: the empty layer above the alerts would swallow every
    // tap for as long as anyone still holds the controller.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::ViewController::dismiss(animated, [weak, completion = std::move(completion)] {
        if (auto self = std::static_pointer_cast<TopViewController>(weak.lock()))
            self->hidePresentationWindow();
        if (completion)
            completion();
    });
}

void TopViewController::hidePresentationWindow()
{
    m_onShow = false;
    if (!m_presentationWindowAlive)
        return;
    m_presentationWindowAlive->setHidden(true);
    if (m_previousKeyWindow && m_previousKeyWindow->isVisible())
        m_previousKeyWindow->makeKeyWindow();
    m_previousKeyWindow = nullptr;
}
