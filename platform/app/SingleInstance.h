#pragma once

#include "platform/app/LaunchOptions.h"

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

namespace platform::app {

// One running instance per data folder: the first start listens on a local socket that only its
// user may open; a later start hands its request to it and ends.
class SingleInstance
{
public:
    using Receiver = std::function<void(const LaunchRequest &request)>;

    // The socket's name for the current data folder.
    static QString serverName();

    enum class HandOff { Taken, NobodyListens, NoAnswer };
    // Hands `request` to a running instance. NoAnswer: one holds the socket but did not take the
    // request in time (it may be busy); its socket must not be taken from it.
    static HandOff handOff(const LaunchRequest &request, int timeoutMilliseconds = 2000);

    // Starts listening; each request that arrives goes to `receiver` on the main thread. A socket
    // file nobody listens on (left by an instance that did not end cleanly) is replaced. False
    // when the socket could not be opened (the app then runs on alone).
    bool listen(Receiver receiver);
    void close();

    SingleInstance();
    ~SingleInstance();

private:
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace platform::app
