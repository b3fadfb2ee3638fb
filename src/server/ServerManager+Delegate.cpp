#include "server/ServerSessionDelegate_p.h"

void ServerSessionDelegate::didReceiveChallenge(platform::net::Session &, const platform::net::TrustChallenge &,
                                                const std::function<void(platform::net::ChallengeDisposition)> &completionHandler)
{
    completionHandler(platform::net::ChallengeDisposition::PerformDefaultHandling);
}
