#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace platform::dispatch {

using Work = std::function<void()>;

class Queue;
using QueueRef = std::shared_ptr<Queue>;

// A queue of work: the main queue (Qt's main thread), a labelled serial queue (one thread with an
// event loop, first in, first out), or a concurrent queue (a pool of threads).
class Queue : public std::enable_shared_from_this<Queue>
{
public:
    enum class Kind { Main, Serial, Concurrent };
    // Utility: work no frame waits for (thumbnails, say). Its threads run below the main
    // thread's priority, so on a busy machine the screen's frames are not held up behind it; on
    // an idle one it runs as fast as any.
    enum class Priority { Default, Utility };

    static QueueRef main();
    static QueueRef createSerial(const QString &label);
    static QueueRef createConcurrent(const QString &label, int maximumThreads = 0, Priority priority = Priority::Default);
    // A process-wide concurrent queue for work that needs no queue of its own.
    static QueueRef global();
    // The queue running the calling code, or nullptr on a thread that no queue owns.
    static QueueRef current();

    virtual ~Queue();

    Kind kind() const { return m_kind; }
    const QString &label() const { return m_label; }

    virtual void async(Work work) = 0;
    // Runs `work` and returns when it has run; inline when called on this (serial or main) queue.
    void sync(const Work &work);
    // Runs `work` on this queue after `milliseconds`.
    void after(int milliseconds, Work work);

    bool isCurrent() const;
    // False only while no work was ever given to this queue, so that none can have run or be
    // waiting (a serial queue answers so until its first async(); the others always answer true).
    // Lets a caller that would wait for the queue's work skip the hand-off when there is none.
    virtual bool hasBeenGivenWork() const { return true; }

protected:
    Queue(Kind kind, QString label);

private:
    Kind m_kind;
    QString m_label;
};

// Counts outstanding work; `notify` runs once the count falls to zero.
class Group
{
public:
    Group();
    void enter();
    void leave();
    // Runs `work` on `queue` when nothing is outstanding (at once, if nothing is now).
    void notify(const QueueRef &queue, Work work);
    // Blocks until nothing is outstanding; false when `timeoutMilliseconds` (>= 0) passed first.
    bool wait(int timeoutMilliseconds = -1);
    void async(const QueueRef &queue, Work work);

private:
    struct State;
    std::shared_ptr<State> d;
};

class Semaphore
{
public:
    explicit Semaphore(int value = 0);
    ~Semaphore();
    void signal();
    // False when `timeoutMilliseconds` (>= 0) passed before a signal.
    bool wait(int timeoutMilliseconds = -1);

private:
    struct State;
    std::unique_ptr<State> d;
};

// For tests and blocking start-up code on the main thread: runs the main event loop until
// `condition` holds or `timeoutMilliseconds` passed; answers whether the condition held. It
// returns at the first yes, so a condition may take what it waits for. The default deadline is
// generous: on a busy machine a wait that usually takes milliseconds can take seconds.
bool runMainUntil(const std::function<bool()> &condition, int timeoutMilliseconds = 20000);
// Runs the main event loop for about `milliseconds`.
void runMainFor(int milliseconds);

} // namespace platform::dispatch
