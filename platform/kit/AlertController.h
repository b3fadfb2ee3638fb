#pragma once

#include "platform/kit/Transition.h"
#include "platform/kit/ViewController.h"

#include <QColor>
#include <QLineEdit>

#include <functional>
#include <vector>

namespace kit {

class AlertAction
{
public:
    enum class Style { Default = 0, Cancel = 1, Destructive = 2 };
    using Handler = std::function<void(AlertAction &)>;

    static Ref<AlertAction> create(const QString &title, Style style = Style::Default, Handler handler = {});

    QString title() const { return m_title; }
    Style style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    const Handler &handler() const { return m_handler; }

    // The alert's.
    void setChangedCallback(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    QString m_title;
    Style m_style = Style::Default;
    bool m_enabled = true;
    Handler m_handler;
    std::function<void()> m_changed;
};

// An alert or action sheet drawn by the kit inside the window. A tapped action dismisses it and
// its handler runs after the dismissal. On a tablet an action sheet is a popover from the
// source set on popoverPresentationController(); a tap outside it counts as its cancel action.
class AlertController : public ViewController, public TransitioningDelegate
{
public:
    enum class Style { ActionSheet = 0, Alert = 1 };

    static Ref<AlertController> create(const QString &title, const QString &message, Style style = Style::Alert);
    AlertController(const QString &title, const QString &message, Style style);
    ~AlertController() override;

    QString message() const { return m_message; }
    void setMessage(const QString &message);
    void setTitle(const QString &title) override;
    Style preferredStyle() const { return m_style; }

    void addAction(const Ref<AlertAction> &action);
    const std::vector<Ref<AlertAction>> &actions() const { return m_actions; }
    AlertAction *preferredAction() const { return m_preferred.get(); }
    void setPreferredAction(const Ref<AlertAction> &action);
    // Alerts only.
    void addTextField(std::function<void(QLineEdit *)> configuration = {});
    std::vector<QLineEdit *> textFields() const;
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &colour);

    // What a tap on the action's button does. False when the action is not this alert's or is
    // disabled.
    bool triggerAction(AlertAction *action);
    bool triggerAction(const QString &title);
    // The button of an action, once the view is loaded.
    QWidget *buttonForAction(const AlertAction *action) const;

    void loadView() override;
    void viewDidDisappear(bool animated) override;

    Ref<AnimatedTransitioning> animationControllerForPresentedController(ViewController *presented, ViewController *presenting,
                                                               ViewController *source) override;
    Ref<AnimatedTransitioning> animationControllerForDismissedController(ViewController *dismissed) override;

private:
    void rebuild();
    void choose(AlertAction *action);
    void outsideTapped();

    QString m_message;
    Style m_style;
    std::vector<Ref<AlertAction>> m_actions;
    Ref<AlertAction> m_preferred;
    std::vector<std::function<void(QLineEdit *)>> m_textFieldConfigurations;
    std::vector<QPointer<QLineEdit>> m_textFields;
    QColor m_tint = QColor(0, 122, 255);
    bool m_chosen = false;
    class AlertView *m_alertView = nullptr;
    friend class AlertView;
};

} // namespace kit
