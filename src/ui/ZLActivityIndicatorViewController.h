#pragma once

#include "ui/ZLAlertBaseViewController.h"

#include "platform/kit/BlurView.h"
#include "platform/kit/ImageView.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <functional>
#include <vector>

// The app-wide wait screen: a dimmed panel with an endless frame animation, an optional blurred
// backdrop, a progress bar shown once progress is reported and a cancel button. Screens that
// talk to the server keep one and present it for every request.
class ZLActivityIndicatorViewController : public ZLAlertBaseViewController
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ZLActivityIndicatorViewController");

    // From the storyboard "SharedViewControllers"; nullptr when its entry is not a wait screen.
    static kit::Ref<ZLActivityIndicatorViewController> createFromStoryBoard();

    std::function<void()> cancelActionClosure() const { return m_cancelActionClosure; }
    void setCancelActionClosure(std::function<void()> closure) { m_cancelActionClosure = std::move(closure); }
    bool dismissesOnCancel() const { return m_dismissesOnCancel; }
    void setDismissesOnCancel(bool dismisses) { m_dismissesOnCancel = dismisses; }
    bool isCancelable() const { return m_showsCancelButton; }
    // Shows or hides the cancel button and always hides the progress bar.
    void setIsCancelable(bool cancelable);

    // Shows the progress bar, then moves it to `progress` (0 to 1).
    void setProgress(float progress, bool animated);

    // Presents the panel over `presenter`, then runs `completion` (which usually sends the
    // request). When the panel is up already, or on its way in, it stays as it is and only the
    // settings made on it count; `completion` runs once it is up. When it is on its way out, it
    // is presented again once it has gone. When the presenter cannot take it, the flow goes on
    // without it: `completion` still runs.
    void presentFrom(kit::ViewController *presenter, bool animated, std::function<void()> completion = {});

    // The cancel button's action.
    void cancelButtonAction();

    void dismiss(bool animated, std::function<void()> completion = {}) override;

    // Outlets; each connection applies what the panel shows in that view.
    kit::BlurView *effectView() const { return m_effectView; }
    void setEffectView(kit::BlurView *view);
    kit::ImageView *animationImageView() const { return m_animationImageView; }
    void setAnimationImageView(kit::ImageView *view);
    QPushButton *cancelButton() const { return m_cancelButton; }
    void setCancelButton(QPushButton *button);
    QProgressBar *progressView() const { return m_progressView; }
    void setProgressView(QProgressBar *view);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void close(bool animated);
    void dismissalDidEnd();

    std::function<void()> m_cancelActionClosure;
    bool m_showsCancelButton = true;
    bool m_dismissesOnCancel = true;
    QPointer<kit::BlurView> m_effectView;
    QPointer<kit::ImageView> m_animationImageView;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QProgressBar> m_progressView;
    int m_progressAnimation = 0;

    // Dismissals asked for that have not ended yet.
    int m_leaving = 0;
    // Completions of presentations asked for while the panel was on its way in.
    std::vector<std::function<void()>> m_whenUp;
    struct Request
    {
        std::weak_ptr<kit::ViewController> presenter;
        bool animated = true;
        std::function<void()> completion;
    };
    // Presentations asked for while the panel was on its way out.
    std::vector<Request> m_afterLeaving;
};
