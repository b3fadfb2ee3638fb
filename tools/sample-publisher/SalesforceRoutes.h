#pragma once

namespace httplib {
class Server;
}

namespace samplepublisher {

// A stand-in for Salesforce's OAuth endpoints, so the app's Salesforce sign-in and token renewal
// run against loopback:
//   GET  /services/oauth2/authorize  the sign-in page (response_type=token, client_id,
//                                    redirect_uri, state) with "Allow" and "Deny"
//   GET  /services/oauth2/approve    redirects to redirect_uri with the tokens in the fragment
//                                    (no refresh token for a client_id ending in "-norefresh")
//   GET  /services/oauth2/deny       redirects with error=access_denied in the fragment
//   POST /services/oauth2/token      the refresh-token grant; the refresh token "expired" is refused
//                                    as expired, any other gets "A-for-" and itself as access token
void installSalesforceRoutes(httplib::Server &server);

} // namespace samplepublisher
