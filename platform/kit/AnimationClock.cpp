/*
 * Turns passing time into eased progress and hands it to animations and frame callbacks. Three
 * drivers feed the same tick(): a timer in Real mode, a queued turn in Instant mode, and callers
 * of advance(). A tick runs the frame callbacks, moves the animations, drops the finished ones and
 * then decides whether the timer is still wanted. Pausing or releasing an animation does not reach
 * the clock, so wake() must follow a release.
 */
#include "platform/kit/AnimationClock.h"

#include "platform/kit/MainTurn.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The curve runs from (0, 0) to (1, 1) with the two control points given. For ease-in-out at t =
// 0.5 the first guess s = 0.5 already gives x = 0.1575 + 0.2175 + 0.125 = 0.5, so the answer is
// y(0.5) = 0.375 + 0.125 = 0.5.
double cubicBezier(double t, double x1, double y1, double x2, double y2)
{
    // Solve x(s) = t for s by Newton steps, then answer y(s).
    auto coordinate = [](double s, double a, double b) {
        const double inverse = 1 - s;
        return 3 * inverse * inverse * s * a + 3 * inverse * s * s * b + s * s * s;
    };
    auto slope = [](double s, double a, double b) {
        const double inverse = 1 - s;
        return 3 * inverse * inverse * a + 6 * inverse * s * (b - a) + 3 * s * s * (1 - b);
    };
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double d = slope(s, x1, x2);
        // On a nearly flat stretch the division would throw s far away, so the current guess is
        // kept.
        if (std::abs(d) < 1e-6)
            break;
        s -= (coordinate(s, x1, x2) - t) / d;
        s = std::clamp(s, 0.0, 1.0);
    }
    return coordinate(s, y1, y2);
}

double springValue(double t, double durationSeconds, double damping, double velocity)
{
    // A damped oscillator scaled so that its motion has settled (to 0.1 %) by the end.
    const double duration = std::max(durationSeconds, 0.01);
    // Zero damping would divide by zero in omega, just as a zero duration would.
    const double zeta = std::max(damping, 0.01);
    const double time = t * duration;
    if (zeta < 1.0) {
        // Chosen so that the envelope at the end is exp(-ln 1000) = 0.001, whatever the damping.
        // With duration 0.5 and zeta 0.5, omega is about 27.6 and the exponent 0.5 * 27.6 * 0.5 is
        // about 6.9.
        const double omega = std::log(1000.0) / (zeta * duration);
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double envelope = std::exp(-zeta * omega * time);
        // This weight of the sine makes the slope at time 0 equal to `velocity`.
        const double b = (zeta * omega - velocity) / omegaD;
        return 1 - envelope * (std::cos(omegaD * time) + b * std::sin(omegaD * time));
    }
    // Damping of 1 and above shares the critically damped form. Its linear factor slows the
    // settling, hence the 1.5: with no velocity the rest at the end is about 0.04 %, where without
    // it 0.8 % would remain.
    const double omega = std::log(1000.0) / duration * 1.5;
    return 1 - std::exp(-omega * time) * (1 + (omega - velocity) * time);
}

} // namespace

double TimingCurve::value(double t, double durationSeconds) const
{
    // The ends bypass the formulas because a spring only comes close to 1, and the last frame must
    // land on it.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    switch (kind) {
    case Kind::Linear:
        return t;
    case Kind::EaseInOut:
        return cubicBezier(t, 0.42, 0, 0.58, 1);
    case Kind::EaseIn:
        return cubicBezier(t, 0.42, 0, 1, 1);
    case Kind::EaseOut:
        return cubicBezier(t, 0, 0, 0.58, 1);
    case Kind::Spring:
        return springValue(t, durationSeconds, dampingRatio, initialVelocity);
    }
    return t;
}

Animation::Animation(double durationSeconds, double delaySeconds, TimingCurve curve, std::function<void(double)> apply,
                     std::function<void(bool)> completion)
    : m_duration(std::max(durationSeconds, 0.0)), m_delay(std::max(delaySeconds, 0.0)), m_curve(curve),
      m_apply(std::move(apply)), m_completion(std::move(completion))
{
}

double Animation::fraction() const
{
    // Without a duration the fraction is 1 at once, so the first tick after the delay shows the
    // end value.
    return m_duration > 0 ? std::clamp(m_elapsed / m_duration, 0.0, 1.0) : 1.0;
}

void Animation::setFraction(double fraction)
{
    if (m_state == State::Finished)
        return;
    m_state = State::Running;
    // Counts the delay as served, so a later advance() carries on from this fraction instead of
    // waiting first. Even fraction 1 does not finish the animation: that is left to advance() or
    // stop().
    m_waited = m_delay;
    m_elapsed = std::clamp(fraction, 0.0, 1.0) * m_duration;
    if (m_apply)
        m_apply(m_curve.value(this->fraction(), m_duration));
}

void Animation::advance(double seconds)
{
    if (m_state == State::Finished || m_paused)
        return;
    // Scaled before the delay is served, so speed shortens the wait too: at speed 2 a delay of 1 s
    // passes in 0.5 s.
    seconds *= m_speed;
    if (m_waited < m_delay) {
        m_waited += seconds;
        if (m_waited < m_delay)
            return;
        // Only the time beyond the delay moves the animation: with delay 0.1, 0.09 waited and a
        // tick of 0.016, 0.006 s is left to run.
        seconds = m_waited - m_delay;
    }
    m_state = State::Running;
    m_elapsed += m_reversed ? -seconds : seconds;
    const bool atEnd = m_reversed ? m_elapsed <= 0 : m_elapsed >= m_duration;
    m_elapsed = std::clamp(m_elapsed, 0.0, m_duration);
    // Must come before finish(), which clears m_apply: the last value is shown before the
    // completion runs.
    if (m_apply)
        m_apply(m_curve.value(fraction(), m_duration));
    if (atEnd)
        finish(true);
}

void Animation::stop(bool jumpToEnd)
{
    if (m_state == State::Finished)
        return;
    if (jumpToEnd) {
        // The end of a reversed animation is its start, so it jumps to progress 0 and still
        // reports true.
        m_elapsed = m_reversed ? 0 : m_duration;
        if (m_apply)
            m_apply(m_reversed ? 0.0 : 1.0);
    }
    finish(jumpToEnd);
}

void Animation::finish(bool finished)
{
    m_state = State::Finished;
    // State and callbacks are settled before the call, so a completion that calls stop() again
    // finds a finished animation and cannot run twice.
    auto completion = std::move(m_completion);
    m_completion = nullptr;
    m_apply = nullptr;
    if (completion)
        completion(finished);
}

AnimationClock &AnimationClock::shared()
{
    // Never destroyed: views that hold a callback on it may go in the exit handlers, after
    // function-local statics destroyed before them.
    static AnimationClock *const clock = new AnimationClock;
    return *clock;
}

AnimationClock::AnimationClock()
{
    m_timer.setInterval(16);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Measured time, not the nominal interval: a late timer gives a longer step rather than a
        // slower animation.
        const double seconds = m_elapsed.restart() / 1000.0;
        tick(seconds);
    });
}

void AnimationClock::setMode(Mode mode)
{
    m_mode = mode;
    if (mode == Mode::Instant)
        scheduleInstant();
    updateTimer();
}

void AnimationClock::add(const Ref<Animation> &animation)
{
    if (!animation)
        return;
    m_animations.push_back(animation);
    if (m_mode == Mode::Instant)
        scheduleInstant();
    updateTimer();
}

void AnimationClock::advance(double seconds)
{
    const double step = 1.0 / 60.0;
    // The tolerance keeps rounding left over from the subtractions from causing an extra tiny
    // tick. 0.04 s becomes two ticks of 1/60 s and one of about 0.0067 s.
    while (seconds > 1e-9) {
        const double now = std::min(step, seconds);
        tick(now);
        seconds -= now;
    }
}

void AnimationClock::finishAll()
{
    // Completions may add to m_animations, which would break a loop over it. What they add is not
    // in the copy and stays on the clock.
    auto animations = m_animations;
    for (const auto &animation : animations) {
        animation->setPaused(false);
        animation->stop(true);
    }
    // Zero seconds skip the frame callbacks and add no time, but finished animations are swept out
    // and the timer stops if nothing needs it.
    tick(0);
}

void AnimationClock::wake()
{
    if (m_mode == Mode::Instant)
        scheduleInstant();
    updateTimer();
}

bool AnimationClock::isIdle() const
{
    return activeCount() == 0;
}

int AnimationClock::activeCount() const
{
    return int(std::count_if(m_animations.begin(), m_animations.end(), [](const Ref<Animation> &animation) {
        return animation->state() != Animation::State::Finished && !animation->isPaused();
    }));
}

int AnimationClock::addFrameCallback(std::function<void(double)> callback)
{
    const int identifier = m_nextFrameCallback++;
    m_frameCallbacks.push_back({identifier, std::move(callback)});
    updateTimer();
    return identifier;
}

void AnimationClock::removeFrameCallback(int identifier)
{
    std::erase_if(m_frameCallbacks, [identifier](const FrameCallback &c) { return c.identifier == identifier; });
    updateTimer();
}

void AnimationClock::tick(double seconds)
{
    if (seconds > 0) {
        // A callback may remove itself or others: call only those still registered.
        const auto callbacks = m_frameCallbacks;
        for (const auto &c : callbacks)
            if (std::any_of(m_frameCallbacks.begin(), m_frameCallbacks.end(),
                            [&c](const FrameCallback &live) { return live.identifier == c.identifier; }))
                c.callback(seconds);
    }
    // Completions may add animations; work on a copy and keep what is still alive.
    auto animations = m_animations;
    for (const auto &animation : animations)
        animation->advance(seconds);
    // An animation ended by hand through stop() also stays in the list until this sweep, though
    // activeCount() no longer counts it.
    std::erase_if(m_animations, [](const Ref<Animation> &animation) {
        return animation->state() == Animation::State::Finished;
    });
    updateTimer();
}

void AnimationClock::scheduleInstant()
{
    if (m_instantScheduled)
        return;
    m_instantScheduled = true;
    runLater([this] {
        // Cleared before the completions run, so that an animation they add can queue the next
        // turn.
        m_instantScheduled = false;
        if (m_mode != Mode::Instant)
            return;
        // Animations added by completions are ended on the following turn, as real ones would be.
        auto animations = m_animations;
        for (const auto &animation : animations) {
            if (animation->isPaused())
                continue;
            animation->stop(true);
        }
        tick(0);
        // Paused animations are not counted, or a held one would queue turns for ever.
        if (activeCount() > 0)
            scheduleInstant();
    });
}

void AnimationClock::updateTimer()
{
    const bool wanted = m_mode == Mode::Real && (activeCount() > 0 || !m_frameCallbacks.empty());
    if (wanted && !m_timer.isActive()) {
        // Restarted with the timer, so that idle time does not count as the first tick's step.
        m_elapsed.start();
        m_timer.start();
    } else if (!wanted && m_timer.isActive()) {
        m_timer.stop();
    }
}

} // namespace kit
