#pragma once

#include <httplib.h>

#include <string>

namespace samplepublisher {

// Whether the request came from this machine: the test and benchmark controls answer no one else.
inline bool isLoopbackPeer(const httplib::Request &request)
{
    const std::string &peer = request.remote_addr;
    return peer.rfind("127.", 0) == 0 || peer == "::1" || peer.rfind("::ffff:127.", 0) == 0;
}

} // namespace samplepublisher
