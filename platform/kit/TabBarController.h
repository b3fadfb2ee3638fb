#pragma once

#include "platform/kit/ViewController.h"

#include <QColor>

namespace kit {

class TabBarController;

class TabBarControllerDelegate
{
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController * /*tabs*/, ViewController * /*controller*/) { return true; }
    virtual void didSelectViewController(TabBarController * /*tabs*/, ViewController * /*controller*/) {}
};

// The bar of tabs at the bottom of a tab bar controller.
class TabBar : public QWidget
{
public:
    static constexpr int Height = 49;
    explicit TabBar(QWidget *parent = nullptr);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor &colour);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &colour) { m_tint = colour; }
    // The button of tab `index`, or nullptr.
    QWidget *buttonAt(int index) const;

    void rebuild(const std::vector<Ref<ViewController>> &controllers, int selected, std::function<void(int)> tapped);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_translucent = true;
    QColor m_barTint = QColor(247, 247, 247);
    // A blue whose titles read at 4.5:1 on the light bar, as the navigation bar's.
    QColor m_tint = QColor(0, 102, 214);
    std::vector<QPointer<QWidget>> m_buttons;
};

// Screens side by side behind a tab bar; one is shown at a time.
class TabBarController : public ViewController
{
public:
    TabBarController();

    const std::vector<Ref<ViewController>> &viewControllers() const { return m_controllers; }
    void setViewControllers(std::vector<Ref<ViewController>> controllers, bool animated = false);
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const;
    void setSelectedViewController(ViewController *controller);
    TabBar *tabBar();

    void setDelegate(const Ref<TabBarControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(TabBarControllerDelegate *delegate) { m_delegate.set(delegate); }

    void loadView() override;
    ViewController *childViewControllerForStatusBarStyle() const override { return selectedViewController(); }

protected:
    bool forwardsAppearanceTo(const ViewController *child) const override;

private:
    friend class TabBarView;
    void layout();
    void select(int index, bool byUser);
    void rebuildBar();
    void followTabsPresentations();

    std::vector<Ref<ViewController>> m_controllers;
    int m_selected = -1;
    QPointer<TabBar> m_bar;
    QPointer<QWidget> m_content;
    DelegateRef<TabBarControllerDelegate> m_delegate;
};

} // namespace kit
