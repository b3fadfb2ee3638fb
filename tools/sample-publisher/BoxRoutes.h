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
// and a sample tree of folders and files (bearer token):
//   GET    /box/api/2.0/folders/ID/items?offset=&limit=   a page of a folder's items
//   GET    /box/api/2.0/search?query=&ancestor_folder_ids=&offset=&limit=   names holding the
//          query, in that folder and below
//   DELETE /box/api/2.0/files/ID   deletes a file
//   GET    /box/api/2.0/files/ID/content   redirects to a single-use address on "localhost"
//          (another origin than the API's "127.0.0.1"), which serves the bytes and refuses a
//          request that carries credentials
//   POST   /box/_control/items   {"folder": ID, "items": [{"type", "id", "name", "size", "slowMs"}]}
//          or {"folder": ID, "generate": N}: adds items (as they stand: bad ones too) to a folder
// Root "0" holds "Site photos", "Inspection forms" (a PDF checklist, a photo, a memo) and
// "Shift logs"; the bytes come from the data folder's files/ when it has them.
void installBoxRoutes(httplib::Server &server, const QString &uploadsFolder, const QString &dataFolder = QString());

} // namespace samplepublisher
