#pragma once

#include "platform/net/Session.h"

// The delegate of every session the server client makes.
class ServerSessionDelegate : public platform::net::SessionDelegate
{
public:
    // Certificates are checked the standard way, except that the hosts the skin lists as
    // self-signed exceptions are accepted whatever certificate they present.
    void didReceiveChallenge(platform::net::Session &session, const platform::net::TrustChallenge &challenge,
                             const std::function<void(platform::net::ChallengeDisposition)> &completionHandler) override;
};
