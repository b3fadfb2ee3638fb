/*
 * Plays timed values over a view and puts the view's own values back afterwards. Each view that
 * needs it gets one hidden child object holding its running animations by key, their elapsed time
 * and the pause flag. While something runs and nothing is paused, a single clock callback drives
 * tick(), which turns elapsed time into progress, passes it to show() and calls restore() for
 * finished entries. The free functions find that child and edit its map, starting or stopping the
 * callback to match.
 */
#include "platform/kit/KeyedAnimation.h"

#include "platform/kit/Animation_p.h"
#include "platform/kit/View.h"

#include <QPointer>
#include <QTransform>
#include <QWidget>

#include <cmath>
#include <map>

namespace kit {

namespace {

struct Running
{
    KeyedAnimation animation;
    double elapsed = 0;
    // The view's centre when the animation was added. A position animation moves the real
    // geometry, so restore() has no other place to read it from.
    QPoint modelCenter;
};

// The keyed animations of one view; a child object, so they go with it.
class KeyedAnimations : public QObject
{
public:
    explicit KeyedAnimations(QWidget *view) : QObject(view), view(view)
    {
        setObjectName(QStringLiteral("kit.keyedanimations"));
    }
    ~KeyedAnimations() override { stopTicking(); }

    QWidget *view;
    std::map<QString, Running> running;
    bool paused = false;
    // The clock's id for the frame callback; 0 means none is registered.
    int ticking = 0;

    void startTicking()
    {
        // One callback serves all keys of the view, and a paused or idle view has none.
        if (ticking || paused || running.empty())
            return;
        QPointer<KeyedAnimations> guard(this);
        ticking = AnimationClock::shared().addFrameCallback([guard](double seconds) {
            if (guard)
                guard->tick(seconds);
        });
    }
    void stopTicking()
    {
        if (ticking)
            AnimationClock::shared().removeFrameCallback(ticking);
        ticking = 0;
    }

    // `p` is progress after the timing curve: from 10 to 30, p = 0.25 gives 15.
    void show(const Running &r, double p)
    {
        const KeyedAnimation &a = r.animation;
        const double value = a.from + (a.to - a.from) * p;
        switch (a.keyPath) {
        case KeyedAnimation::KeyPath::Rotation:
        case KeyedAnimation::KeyPath::RotationX:
        case KeyedAnimation::KeyPath::RotationY:
            // Built from the model transform on each frame, so turns don't pile up. With row
            // vectors the left factor applies first: the view's own transform, then the turn.
            detail::setPresentationTransform(view, view::transform(view) * rotationTransform(a.keyPath, value, a.perspective));
            break;
        case KeyedAnimation::KeyPath::Opacity:
            detail::setPresentationAlpha(view, value);
            break;
        case KeyedAnimation::KeyPath::StrokeEnd:
            if (auto *target = dynamic_cast<StrokeEndTarget *>(view))
                target->setPresentedStrokeEnd(value);
            break;
        case KeyedAnimation::KeyPath::Position: {
            const QPointF point = a.fromPoint + (a.toPoint - a.fromPoint) * p;
            QRect geometry = view->geometry();
            geometry.moveCenter(point.toPoint());
            view->setGeometry(geometry);
            break;
        }
        }
    }

    void restore(const Running &r)
    {
        switch (r.animation.keyPath) {
        case KeyedAnimation::KeyPath::Rotation:
        case KeyedAnimation::KeyPath::RotationX:
        case KeyedAnimation::KeyPath::RotationY:
            detail::setPresentationTransform(view, view::transform(view));
            break;
        case KeyedAnimation::KeyPath::Opacity:
            detail::setPresentationAlpha(view, view::alpha(view));
            break;
        case KeyedAnimation::KeyPath::StrokeEnd:
            if (auto *target = dynamic_cast<StrokeEndTarget *>(view))
                target->setPresentedStrokeEnd(-1);
            // -1 lies outside the 0 to 1 range of a stroke and tells the target that no animated
            // end applies.
            break;
        case KeyedAnimation::KeyPath::Position: {
            QRect geometry = view->geometry();
            geometry.moveCenter(r.modelCenter);
            view->setGeometry(geometry);
            break;
        }
        }
    }

    void tick(double seconds)
    {
        std::vector<QString> done;
        for (auto &[key, r] : running) {
            r.elapsed += seconds;
            const KeyedAnimation &a = r.animation;
            // A pass that reverses lasts twice the duration. The tiny minimum keeps a zero
            // duration from dividing by zero below.
            const double pass = std::max(a.duration, 1e-6) * (a.autoreverses ? 2 : 1);
            const double total = std::isinf(a.repeatCount) ? std::numeric_limits<double>::infinity() : pass * a.repeatCount;
            if (r.elapsed >= total) {
                // The end state is shown exactly, whatever the last frame's time: back at the
                // start for a reversing animation, at the end otherwise.
                show(r, a.autoreverses ? 0.0 : 1.0);
                // Erasing here would invalidate the loop's iterator, so finished keys are
                // collected and removed afterwards.
                done.push_back(key);
                continue;
            }
            // With duration 0.25, reversing, and 0.4 elapsed: the pass is 0.5, t = 0.4 / 0.25 =
            // 1.6, and folding gives 2 - 1.6 = 0.4 on the way back.
            double t = std::fmod(r.elapsed, pass) / std::max(a.duration, 1e-6);
            if (t > 1)
                t = 2 - t;
            show(r, a.curve.value(std::clamp(t, 0.0, 1.0), a.duration));
        }
        for (const QString &key : done) {
            // Copied because the entry is erased before restore() needs it. The key goes in either
            // case; removedOnCompletion decides only whether the last shown value is undone.
            const Running r = running.at(key);
            running.erase(key);
            if (r.animation.removedOnCompletion)
                restore(r);
        }
        if (running.empty())
            stopTicking();
    }
};

// Looks among the view's direct children. The class has no Q_OBJECT macro, so dynamic_cast finds
// it rather than qobject_cast. Without `create`, null means the view has never been animated or
// paused.
KeyedAnimations *animationsOf(const QWidget *view, bool create)
{
    if (!view)
        return nullptr;
    for (QObject *child : view->children())
        if (auto *animations = dynamic_cast<KeyedAnimations *>(child))
            return animations;
    return create ? new KeyedAnimations(const_cast<QWidget *>(view)) : nullptr;
}

} // namespace

KeyedAnimation KeyedAnimation::rotation(double fromRadians, double toRadians, double duration, double repeatCount)
{
    KeyedAnimation a;
    a.keyPath = KeyPath::Rotation;
    a.from = fromRadians;
    a.to = toRadians;
    a.duration = duration;
    a.repeatCount = repeatCount;
    return a;
}

KeyedAnimation KeyedAnimation::rotation3D(KeyPath axis, double fromRadians, double toRadians, double duration,
                                          double perspective, double repeatCount)
{
    KeyedAnimation a = rotation(fromRadians, toRadians, duration, repeatCount);
    a.keyPath = axis;
    a.perspective = perspective;
    return a;
}

// For 60 degrees about y with perspective -1/500, the point x = 100 goes to 50 with w = 1.173 and
// lands at about 42.6, while x = -100 has w = 0.827 and lands at about -60.5: the side that comes
// nearer looks larger.
QTransform rotationTransform(KeyedAnimation::KeyPath axis, double radians, double perspective)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Qt's matrices take row vectors: x' = m11 x + m21 y + m31, w = m13 x + m23 y + m33. A flat
    // view turned about y moves its points to depth z = -x sin a; the perspective entry then
    // divides by w = 1 + z m34. About x, z = y sin a.
    switch (axis) {
    case KeyedAnimation::KeyPath::RotationY:
        return QTransform(c, 0, -s * perspective, 0, 1, 0, 0, 0, 1);
    case KeyedAnimation::KeyPath::RotationX:
        return QTransform(1, 0, 0, 0, c, s * perspective, 0, 0, 1);
    default: {
        QTransform rotation;
        rotation.rotateRadians(radians);
        return rotation;
    }
    }
}

KeyedAnimation KeyedAnimation::strokeEnd(double from, double to, double duration)
{
    KeyedAnimation a;
    a.keyPath = KeyPath::StrokeEnd;
    a.from = from;
    a.to = to;
    a.duration = duration;
    return a;
}

KeyedAnimation KeyedAnimation::position(const QPointF &from, const QPointF &to, double duration)
{
    KeyedAnimation a;
    a.keyPath = KeyPath::Position;
    a.fromPoint = from;
    a.toPoint = to;
    a.duration = duration;
    return a;
}

KeyedAnimation KeyedAnimation::opacity(double from, double to, double duration)
{
    KeyedAnimation a;
    a.keyPath = KeyPath::Opacity;
    a.from = from;
    a.to = to;
    a.duration = duration;
    return a;
}

void addAnimation(QWidget *view, const QString &key, const KeyedAnimation &animation)
{
    KeyedAnimations *animations = animationsOf(view, true);
    if (!animations)
        return;
    // The old animation is undone before the new entry reads the view's centre; otherwise a
    // replaced position animation would leave its halfway point as the centre to return to.
    if (auto old = animations->running.find(key); old != animations->running.end()) {
        animations->restore(old->second);
        animations->running.erase(old);
    }
    Running r{animation, 0, view::center(view)};
    // Shows the starting value at once, so the view doesn't stand at its model value until the
    // first frame, and a paused view shows it too.
    animations->show(r, animation.curve.value(0, animation.duration));
    animations->running.emplace(key, r);
    animations->startTicking();
}

void removeAnimation(QWidget *view, const QString &key)
{
    KeyedAnimations *animations = animationsOf(view, false);
    if (!animations)
        return;
    if (auto found = animations->running.find(key); found != animations->running.end()) {
        const Running r = found->second;
        animations->running.erase(found);
        animations->restore(r);
    }
    if (animations->running.empty())
        animations->stopTicking();
}

void removeAllAnimations(QWidget *view)
{
    // animationKeys() returns a separate list, so removing entries from the map doesn't disturb
    // this loop.
    for (const QString &key : animationKeys(view))
        removeAnimation(view, key);
}

QStringList animationKeys(const QWidget *view)
{
    QStringList keys;
    if (KeyedAnimations *animations = animationsOf(view, false))
        for (const auto &[key, r] : animations->running)
            keys << key;
    return keys;
}

std::optional<KeyedAnimation> animationForKey(const QWidget *view, const QString &key)
{
    if (KeyedAnimations *animations = animationsOf(view, false))
        if (auto found = animations->running.find(key); found != animations->running.end())
            return found->second.animation;
    return std::nullopt;
}

void pauseAnimations(QWidget *view)
{
    // Creates the child object if needed, so that a pause set before any animation is added still
    // holds for later ones.
    KeyedAnimations *animations = animationsOf(view, true);
    if (!animations)
        return;
    animations->paused = true;
    // Elapsed times stay in the entries: one stopped at 0.1 seconds carries on from 0.1 when
    // resumed.
    animations->stopTicking();
}

void resumeAnimations(QWidget *view)
{
    KeyedAnimations *animations = animationsOf(view, false);
    if (!animations)
        return;
    animations->paused = false;
    animations->startTicking();
}

bool areAnimationsPaused(const QWidget *view)
{
    const KeyedAnimations *animations = animationsOf(view, false);
    return animations && animations->paused;
}

} // namespace kit
