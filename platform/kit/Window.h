#pragma once

#include "platform/kit/Ref.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace kit {

class ViewController;

namespace detail {
struct Presentation;
}

// A layer of the screen: holds one root controller and what it presents. Windows stack by
// level inside the one application window, so a grab of the screen shows all of them.
class Window : public QWidget
{
public:
    static constexpr double LevelNormal = 0;
    static constexpr double LevelStatusBar = 1000;
    static constexpr double LevelAlert = 2000;

    // A new window on the main screen, hidden until made visible.
    static Ref<Window> create(double level = LevelNormal);
    ~Window() override;

    double windowLevel() const { return m_level; }
    void setWindowLevel(double level);

    Ref<ViewController> rootViewController() const { return m_root; }
    void setRootViewController(const Ref<ViewController> &controller);

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    void setHidden(bool hidden);
    bool isHidden() const { return !isVisible(); }

    // The kit's: presentations whose containers live in this window, back to front.
    void addPresentation(const std::shared_ptr<detail::Presentation> &presentation);
    void removePresentation(const detail::Presentation *presentation);
    std::vector<std::shared_ptr<detail::Presentation>> presentations() const;
    void layoutContents();

protected:
    explicit Window(double level, QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;

private:
    double m_level;
    Ref<ViewController> m_root;
    std::vector<std::weak_ptr<detail::Presentation>> m_presentations;
};

} // namespace kit
