#include "server/ServerSessionDelegate_p.h"

#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"

namespace {

// The hosts whose certificates are taken as they come, read anew for every challenge; none
// when the skin names none.
QStringList selfSignedDomains()
{
    return SkinManager::defaultManager().urls().selfSignedExceptionDomains().value_or(QStringList());
}

} // namespace

void ServerSessionDelegate::didReceiveChallenge(platform::net::Session &, const platform::net::TrustChallenge &challenge,
                                                const std::function<void(platform::net::ChallengeDisposition)> &completionHandler)
{
    // A listed host is matched exactly: no letter-case folding, no sub-domains, no ports.
    if (!challenge.certificateChain.isEmpty() && !challenge.host.isEmpty() && selfSignedDomains().contains(challenge.host)) {
        completionHandler(platform::net::ChallengeDisposition::UseCredential);
        return;
    }
    completionHandler(platform::net::ChallengeDisposition::PerformDefaultHandling);
}
