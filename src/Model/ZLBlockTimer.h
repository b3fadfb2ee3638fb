#pragma once

#include <QTimer>

#include <functional>

// Timers that run a block instead of calling a target. The timer keeps the block as its user
// info until it is invalidated (a repeating timer) or has fired once (a single-shot one, which
// then deletes itself). Timers belong to the calling thread's event loop.
class ZLBlockTimer
{
public:
    ZLBlockTimer() = delete;

    using Block = std::function<void()>;

    // Started at once.
    static QTimer *scheduledTimerWithTimeInterval(double seconds, Block block, bool repeats);
    // The same timer, not started: the caller starts it.
    static QTimer *timerWithTimeInterval(double seconds, Block block, bool repeats);
    // The firing action of both: runs the timer's block when it has one.
    static void execBlock(QTimer *timer);
    // Stops the timer and lets it go with its block.
    static void invalidate(QTimer *timer);
};
