/*
 * Runs the life of the wait screen: it comes up over a presenter, starts the work it covers, shows
 * progress and leaves, with or without a cancel. presentFrom takes the work as its completion and
 * either presents, queues the request or runs the work without a new presentation. Requests made
 * while the screen is coming up wait in m_whenUp; those made while it is leaving wait in
 * m_afterLeaving, which dismissalDidEnd replays once m_leaving is back to zero. The view setters
 * prepare each part as the scene builder hands it over.
 */
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Application.h"
#include "platform/kit/BlurView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/Storyboard.h"

#include <QProgressBar>
#include <QPushButton>

#include <cmath>
#include <optional>

namespace {

// QProgressBar counts in integers, so a fraction of 0.25 is shown as 250 of 1000.
constexpr int ProgressSteps = 1000;

// Goes by the stored type rather than by conversion, since QVariant would also turn a text or a
// bool into a number.
bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The frame names of the wait animation, or nothing when the key is not a list of texts.
std::optional<QStringList> waitAnimationNames(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QVariantList && value.metaType().id() != QMetaType::QStringList)
        return std::nullopt;
    QStringList names;
    for (const QVariant &item : value.toList()) {
        // One entry that is not text rejects the whole list. An empty list is still a list and
        // comes back empty, not as nothing.
        if (item.metaType().id() != QMetaType::QString)
            return std::nullopt;
        names << item.toString();
    }
    return names;
}

} // namespace

// The scene is the one registerUiInterfaceFiles adds, so that must have run first. Callers have to
// allow for null.
kit::Ref<ZLActivityIndicatorViewController> ZLActivityIndicatorViewController::createFromStoryBoard()
{
    kit::Ref<kit::Storyboard> storyboard = kit::Storyboard::storyboardWithName(StoryboardName);
    if (!storyboard)
        return nullptr;
    return storyboard->instantiate<ZLActivityIndicatorViewController>(Identifier);
}

void ZLActivityIndicatorViewController::setIsCancelable(bool cancelable)
{
    // Kept as well as applied, because the button may not exist yet; viewDidLoad applies it then.
    // Each call also hides the bar until the next setProgress.
    m_showsCancelButton = cancelable;
    if (m_cancelButton)
        m_cancelButton->setVisible(cancelable);
    if (m_progressView)
        m_progressView->hide();
}

void ZLActivityIndicatorViewController::setProgress(float progress, bool animated)
{
    if (!m_progressView)
        return;
    m_progressView->show();
    // Clamped first: 0.5 gives 500, and 1.7 counts as 1.0 and gives 1000.
    const int target = qRound(std::clamp(double(progress), 0.0, 1.0) * ProgressSteps);
    // Raised for a jump as well as for an animation, so an animation still running stops writing
    // and cannot pull the bar back. From 200 to 600, the step at t = 0.5 sets 400.
    const int generation = ++m_progressAnimation;
    if (!animated) {
        m_progressView->setValue(target);
        return;
    }
    QPointer<QProgressBar> bar = m_progressView;
    const int from = bar->value();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto animation = std::make_shared<kit::Animation>(
        0.25, 0.0, kit::TimingCurve::easeOut(),
        [bar, from, target, weak, generation](double t) {
            auto self = std::static_pointer_cast<ZLActivityIndicatorViewController>(weak.lock());
            // A later report takes over from where the bar stands.
            if (bar && self && self->m_progressAnimation == generation)
                bar->setValue(from + int(std::lround((target - from) * t)));
        },
        std::function<void(bool)>());
    kit::AnimationClock::shared().add(animation);
}

void ZLActivityIndicatorViewController::presentFrom(kit::ViewController *presenter, bool animated,
                                                   std::function<void()> completion)
{
    // The presenter is held weakly so that the queue does not prolong its life. If it is gone at
    // the replay, presentFrom gets null and still runs the work.
    if (m_leaving > 0 || isBeingDismissed()) {
        m_afterLeaving.push_back({presenter ? presenter->weak_from_this() : std::weak_ptr<kit::ViewController>(),
                                  animated, std::move(completion)});
        return;
    }
    // Joins the presentation under way; its own presenter and animated flag are not used.
    if (isBeingPresented()) {
        m_whenUp.push_back(std::move(completion));
        return;
    }
    // Already up, so there is nothing to wait for. The work still runs later, not inside this
    // call.
    if (presentingViewController()) {
        if (completion)
            kit::runLater(std::move(completion));
        return;
    }
    if (!presenter) {
        ZLOG_WARNING(QStringLiteral("No screen to show the wait screen over; the work goes on without it"));
        if (completion)
            kit::runLater(std::move(completion));
        return;
    }
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // A presenter not yet in a window keeps the presentation and makes it later: the work must
    // not wait for that, and must not run a second time when it happens.
    auto pending = std::make_shared<std::function<void()>>(std::move(completion));
    // exchange empties the shared box before the work starts, so whichever copy of this function
    // is called first runs it and the rest do nothing.
    completion = [pending] {
        if (std::function<void()> work = std::exchange(*pending, nullptr))
            work();
    };
    // Copied before the capture below moves completion away; both copies share the one box.
    std::function<void()> ifRefused = completion;
    presenter->present(shared_from_this(), animated, [weak, completion = std::move(completion)] {
        if (completion)
            completion();
        if (auto self = std::static_pointer_cast<ZLActivityIndicatorViewController>(weak.lock())) {
            // Swapped out first, as a piece of work may call presentFrom and add to m_whenUp
            // during the loop.
            std::vector<std::function<void()>> waiting;
            waiting.swap(self->m_whenUp);
            for (const auto &work : waiting)
                if (work)
                    work();
        }
    });
    // present returns no result here, so the link to a presenter tells whether it was accepted.
    if (!presentingViewController()) {
        // The kit refused it (it said why); the request must still go out. One the kit keeps
        // for later (its presenter is not on screen yet) is withdrawn: it would come up once the
        // work it covers may have ended, with nobody left to take it down.
        ZLOG_WARNING(QStringLiteral("The wait screen could not be shown; the work goes on without it"));
        // The base version on purpose: this class's dismiss would raise m_leaving for a screen
        // that never came up.
        if (isWaitingToBePresented())
            kit::ViewController::dismiss(false);
        if (ifRefused)
            kit::runLater(std::move(ifRefused));
    }
}

void ZLActivityIndicatorViewController::dismiss(bool animated, std::function<void()> completion)
{
    // On true the call ends before m_leaving is raised, so the count covers only dismissals
    // started below.
    if (dismissOnMainQueue(animated, completion))
        return;
    ++m_leaving;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ZLAlertBaseViewController::dismiss(animated, [weak, completion = std::move(completion)] {
        // Runs while m_leaving still counts this dismissal. A presentFrom made in here is
        // therefore queued, then replayed by dismissalDidEnd just below.
        if (completion)
            completion();
        if (auto self = std::static_pointer_cast<ZLActivityIndicatorViewController>(weak.lock()))
            self->dismissalDidEnd();
    });
}

void ZLActivityIndicatorViewController::dismissalDidEnd()
{
    if (m_leaving > 0)
        --m_leaving;
    // With two dismissals under way, the first to end takes the count from 2 to 1 and replays
    // nothing; the second reaches 0 and does.
    if (m_leaving > 0 || m_afterLeaving.empty())
        return;
    std::vector<Request> requests;
    // Emptied before the replay, because presentFrom may queue again. When several requests
    // waited, the first brings the screen up and the later ones find it coming up or already
    // there.
    requests.swap(m_afterLeaving);
    for (Request &request : requests) {
        kit::Ref<kit::ViewController> presenter = request.presenter.lock();
        presentFrom(presenter.get(), request.animated, std::move(request.completion));
    }
}

void ZLActivityIndicatorViewController::cancelButtonAction()
{
    close(true);
}

void ZLActivityIndicatorViewController::close(bool animated)
{
    // The cancel runs at the tap, not after the shrink: a reply that lands while the panel
    // goes must find its flow stopped, and stopping all requests later would stop the next
    // flow's instead.
    const std::function<void()> closure = m_cancelActionClosure;
    // Called through the copy, so the closure may replace m_cancelActionClosure while it runs.
    if (closure)
        closure();
    // With the flag off, a cancel leaves the screen up and taking it down falls to other code.
    if (m_dismissesOnCancel)
        dismiss(animated);
}

void ZLActivityIndicatorViewController::setEffectView(kit::BlurView *view)
{
    m_effectView = view;
    // Decided once, when the view is handed over.
    if (view)
        view->setVisible(SkinManager::defaultManager().colors().showsWaitingBlurEffect());
}

void ZLActivityIndicatorViewController::setAnimationImageView(kit::ImageView *view)
{
    m_animationImageView = view;
    if (!view)
        return;
    const platform::Bundle &bundle = platform::Bundle::main();
    const std::optional<QStringList> names = waitAnimationNames(bundle.objectForInfoDictionaryKey(QStringLiteral("ZLWaitAnimation")));
    // A missing or malformed key leaves the view without frames and not animating.
    if (!names)
        return;
    std::vector<QImage> frames;
    for (const QString &name : *names) {
        const QImage image = ZLFormats::maskedIcon(ZLFormats::imageNamed(name), QColor(Qt::white));
        // A name the package has no image for leaves no gap in the cycle.
        if (image.isNull())
            ZLOG_WARNING(QStringLiteral("wait animation frame \"%1\" is not in the package").arg(name));
        else
            frames.push_back(image);
    }
    view->setAnimationImages(std::move(frames));
    const QVariant duration = bundle.objectForInfoDictionaryKey(QStringLiteral("ZLWaitAnimationDuration"));
    // Any other type leaves the view's own duration in place.
    if (isNumber(duration))
        view->setAnimationDuration(double(duration.toFloat()));
    view->startAnimating();
}

void ZLActivityIndicatorViewController::setCancelButton(QPushButton *button)
{
    m_cancelButton = button;
}

void ZLActivityIndicatorViewController::setProgressView(QProgressBar *view)
{
    m_progressView = view;
    if (view) {
        // setProgress counts in these steps, and QProgressBar ignores a value outside its range.
        view->setRange(0, ProgressSteps);
        view->hide();
    }
}

void ZLActivityIndicatorViewController::viewDidLoad()
{
    ZLAlertBaseViewController::viewDidLoad();
    // Applies a setIsCancelable made before the button existed.
    if (m_cancelButton)
        m_cancelButton->setVisible(m_showsCancelButton);
}

void ZLActivityIndicatorViewController::viewWillAppear(bool animated)
{
    ZLAlertBaseViewController::viewWillAppear(animated);
    // Tied to appearing and disappearing rather than to presentFrom and dismiss, so it follows the
    // screen whichever way it is taken down.
    kit::Application::shared().setNetworkActivityIndicatorVisible(true);
}

void ZLActivityIndicatorViewController::viewWillDisappear(bool animated)
{
    ZLAlertBaseViewController::viewWillDisappear(animated);
    kit::Application::shared().setNetworkActivityIndicatorVisible(false);
}
