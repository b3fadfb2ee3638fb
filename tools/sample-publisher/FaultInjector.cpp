/*
 * Hands out fault rules as requests use them up, and parks held requests on a condition variable
 * shared with waitForHeld(); one mutex guards all of it.
 */
#include "FaultInjector.h"

#include <chrono>

namespace samplepublisher {

void FaultInjector::add(const Fault &fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.append(fault);
}

void FaultInjector::clear()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

// The earliest added match wins, even a "*" ahead of an exact path.
std::optional<Fault> FaultInjector::take(const QString &path)
{
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < m_faults.size(); ++i) {
        Fault &fault = m_faults[i];
        if (fault.path != path && fault.path != QLatin1String("*"))
            continue;
        // Copied because removeAt() invalidates the reference; a count of 2 drops to 1, then 0
        // removes the rule, while an initial 0 stays.
        const Fault taken = fault;
        if (fault.remaining > 0 && --fault.remaining == 0)
            m_faults.removeAt(i);
        return taken;
    }
    return std::nullopt;
}

void FaultInjector::hold()
{
    std::unique_lock lock(m_mutex);
    // One release frees every request already waiting, but not one held afterwards.
    const quint64 generation = m_releaseGeneration;
    ++m_held;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_shutdown || m_releaseGeneration != generation; });
    --m_held;
}

void FaultInjector::release()
{
    std::lock_guard lock(m_mutex);
    ++m_releaseGeneration;
    m_changed.notify_all();
}

void FaultInjector::shutdown()
{
    std::lock_guard lock(m_mutex);
    // Never reset, so later holds return at once.
    m_shutdown = true;
    m_changed.notify_all();
}

int FaultInjector::waitForHeld(int count, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                       [&] { return m_shutdown || m_held >= count; });
    // Can be below count after a timeout or shutdown.
    return m_held;
}

int FaultInjector::pendingRules() const
{
    std::lock_guard lock(m_mutex);
    return int(m_faults.size());
}

} // namespace samplepublisher
