#pragma once

#include "platform/app/LaunchOptions.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform::app {

// One running instance per data folder: the first start listens on a local (AF_UNIX) socket that
// only its user may open; a later start hands its request to it and ends.
class SingleInstance
{
public:
    using Receiver = std::function<void(const LaunchRequest &request)>;

    // The socket's name for the current data folder; its file lies in the temporary folder.
    static QString serverName();

    enum class HandOff { Taken, NobodyListens, NoAnswer };
    // Hands `request` to a running instance, waiting at most `timeoutMilliseconds` in all (it runs
    // before any window exists). NoAnswer: one holds the socket but did not take the request in
    // time (it may be busy); its socket must not be taken from it.
    static HandOff handOff(const LaunchRequest &request, int timeoutMilliseconds = 2000);

    // Starts listening; each request that arrives goes to `receiver` on the main thread. A socket
    // file nobody listens on (left by an instance that did not end cleanly) is replaced; one that
    // another instance listens on never is. False when the socket could not be opened (the app
    // then runs on alone).
    bool listen(Receiver receiver);
    void close();

    SingleInstance();
    ~SingleInstance();

private:
    class Listener;
    std::unique_ptr<Listener> m_listener;
};

} // namespace platform::app
