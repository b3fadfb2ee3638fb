#pragma once

#include <QString>

namespace httplib {
class Server;
}

namespace samplepublisher {

// A stand-in for the Box service, signing in as the Salesforce pages do, so the app's Box
// sign-in and uploads run against loopback:
//   GET  /box/oauth2/authorize   the sign-in page (response_type=code, client_id, redirect_uri,
//                                state) with "Allow" and "Deny"
//   GET  /box/oauth2/approve     redirects to redirect_uri?code=…&state=…
//   GET  /box/oauth2/deny        redirects with error=access_denied
//   POST /box/oauth2/token       the authorization_code and refresh_token grants; a client
//                                secret of "refused" is refused
//   GET  /box/api/2.0/users/me   the signed-in user (bearer token)
//   POST /box/upload/api/2.0/files/content   a multipart upload ("attributes" with name and
//                                parent.id, then "file") kept as uploads/box/FOLDER/NAME; a
//                                name already there answers 409 item_name_in_use
//   POST /box/_control/expire    ends every access token (refresh tokens stay)
void installBoxRoutes(httplib::Server &server, const QString &uploadsFolder);

} // namespace samplepublisher
