#pragma once

#include "platform/kit/Ref.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <vector>

namespace kit {

// How an animation's time maps to its progress.
struct TimingCurve
{
    enum class Kind { Linear, EaseInOut, EaseIn, EaseOut, Spring };
    Kind kind = Kind::EaseInOut;
    double dampingRatio = 1.0;    // Spring only
    double initialVelocity = 0.0; // Spring only: in distances per second

    static TimingCurve linear() { return {Kind::Linear}; }
    static TimingCurve easeInOut() { return {Kind::EaseInOut}; }
    static TimingCurve easeIn() { return {Kind::EaseIn}; }
    static TimingCurve easeOut() { return {Kind::EaseOut}; }
    static TimingCurve spring(double damping, double velocity) { return {Kind::Spring, damping, velocity}; }

    // Progress at `t` in [0, 1] of the duration; 0 at 0 and exactly 1 at 1 (a spring may overshoot
    // in between).
    double value(double t, double durationSeconds) const;
};

// One running animation on the kit clock: it reports its eased progress to `apply` on every tick
// and runs `completion` once, with false when it was stopped before its end.
class Animation
{
public:
    enum class State { Waiting, Running, Finished };

    Animation(double durationSeconds, double delaySeconds, TimingCurve curve, std::function<void(double)> apply,
              std::function<void(bool)> completion);

    double duration() const { return m_duration; }
    double delay() const { return m_delay; }
    const TimingCurve &curve() const { return m_curve; }
    State state() const { return m_state; }
    // Time run so far in seconds, delay excluded.
    double elapsed() const { return m_elapsed; }

    // Interactive transitions hold animations and move them by hand.
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    // Moves a paused animation to `fraction` of its duration.
    void setFraction(double fraction);
    double fraction() const;
    // Runs backwards from where it stands, towards its start.
    void setReversed(bool reversed) { m_reversed = reversed; }
    bool isReversed() const { return m_reversed; }
    // Scales the speed at which the clock moves it (completion speed of an interaction).
    void setSpeed(double speed) { m_speed = speed > 0 ? speed : 1.0; }

    // Stops it where it stands (finished false) or at its end (finished true); the completion runs.
    void stop(bool jumpToEnd);

private:
    friend class AnimationClock;
    void advance(double seconds);
    void finish(bool finished);

    double m_duration;
    double m_delay;
    TimingCurve m_curve;
    std::function<void(double)> m_apply;
    std::function<void(bool)> m_completion;
    State m_state = State::Waiting;
    double m_waited = 0;
    double m_elapsed = 0;
    double m_speed = 1.0;
    bool m_paused = false;
    bool m_reversed = false;
};

// The one clock every kit animation runs on. The app uses real time; tests make animations
// instant (each ends on the next turn of the main queue) or step a virtual clock by hand. It
// outlives every view that holds a callback on it: it is made on first use and never destroyed.
class AnimationClock
{
public:
    enum class Mode { Real, Instant, Stepped };

    static AnimationClock &shared();

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    void add(const Ref<Animation> &animation);
    // Stepped mode: moves the virtual time on by `seconds` in ticks of at most 1/60 s.
    void advance(double seconds);
    // Ends every running animation at its end state.
    void finishAll();
    // Tells the clock that paused animations were let go, so it drives them again.
    void wake();

    // A callback on every tick with the seconds since the last one, as a display link gives:
    // endless work (spinners, keyed repeating animations) that never keeps the clock from idling.
    int addFrameCallback(std::function<void(double)> callback);
    void removeFrameCallback(int identifier);
    // The frame callbacks registered: while any is, a real clock ticks every frame.
    int frameCallbackCount() const { return int(m_frameCallbacks.size()); }

    // No animation waits to run or runs (paused ones do not count: they wait for a finger).
    bool isIdle() const;
    int activeCount() const;

private:
    AnimationClock();
    void tick(double seconds);
    void scheduleInstant();
    void updateTimer();

    Mode m_mode = Mode::Real;
    std::vector<Ref<Animation>> m_animations;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    bool m_instantScheduled = false;
    struct FrameCallback
    {
        int identifier;
        std::function<void(double)> callback;
    };
    std::vector<FrameCallback> m_frameCallbacks;
    int m_nextFrameCallback = 1;
};

} // namespace kit
