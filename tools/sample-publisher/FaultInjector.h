#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace samplepublisher {

// Faults that tests ask for, so the app's error handling can be tried against real HTTP: the
// next requests to a path wait, fail, break off or answer garbage.
enum class FaultKind {
    Delay,     // wait the given time, then answer normally
    Hold,      // wait until released through the control route, then answer normally
    HttpError, // answer the given HTTP status with the given body
    Close,     // announce a body and close the connection part way through it
    Malformed, // answer 200 with text that is not JSON
};

struct Fault
{
    QString path;     // method path without the leading "/", "token" or "*" for every path
    FaultKind kind = FaultKind::HttpError;
    int delayMs = 0;
    int httpStatus = 500;
    QByteArray body;
    // The HttpError answer's content type; JSON when empty.
    QByteArray contentType;
    // The HttpError answer's Location header (a redirect's target); none when empty.
    QByteArray location;
    int remaining = 1; // requests it still applies to; 0 means every request until cleared
};

class FaultInjector
{
public:
    void add(const Fault &fault);
    void clear();
    // The fault for a request to the path, counted as used; none when no rule matches.
    std::optional<Fault> take(const QString &path);

    // Blocks a held request until release() or shutdown().
    void hold();
    void release();
    void shutdown();
    // Waits until at least count requests are held, for at most timeoutMs; the number held.
    int waitForHeld(int count, int timeoutMs);
    int pendingRules() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<Fault> m_faults;
    quint64 m_releaseGeneration = 0;
    int m_held = 0;
    bool m_shutdown = false;
};

} // namespace samplepublisher
