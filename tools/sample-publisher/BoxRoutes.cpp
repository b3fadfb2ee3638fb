/*
 * Serves a small imitation of an OAuth sign-in and a file upload on an httplib server. The
 * authorize page offers two forms, approve or deny redirects back to the client, and the token
 * route trades the code for an access and a refresh token. The user and upload routes then accept
 * that access token as a bearer header. Handlers that deal in tokens share one BoxTokens object,
 * which lives in memory and is guarded by its mutex. Uploaded files go to disk below the uploads
 * folder.
 */
#include "BoxRoutes.h"

#include <httplib.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrlQuery>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>

namespace samplepublisher {

namespace {

// Shared by handlers that httplib runs on several threads, so both sets are touched only with the
// mutex held.
struct BoxTokens
{
    std::mutex mutex;
    std::set<std::string> access;
    // Each entry works once: the token route removes it when it is used and adds a new one.
    std::set<std::string> refresh;
    std::atomic<int> issued{0};
};

// Encodes everything outside the unreserved characters, so a value such as "a&b" becomes "a%26b"
// and can't split the query it is placed in.
std::string boxEncoded(const std::string &value)
{
    return QByteArray::fromStdString(value).toPercentEncoding().toStdString();
}

std::string boxHtmlEscaped(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

// Returns void, which lets handlers write "return boxJson(...)" to answer and leave in one
// statement.
void boxJson(httplib::Response &response, int status, const QJsonObject &body)
{
    response.status = status;
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

void boxError(httplib::Response &response, int status, const char *code, const char *message)
{
    boxJson(response, status, {{QStringLiteral("type"), QStringLiteral("error")}, {QStringLiteral("status"), status},
                            {QStringLiteral("code"), QLatin1String(code)}, {QStringLiteral("message"), QLatin1String(message)}});
}

// The query must arrive already encoded, as only the state is encoded here. A redirect of "cb?x=1"
// with "code=C-abc" and state "s1" becomes "cb?x=1&code=C-abc&state=s1"; without a question mark,
// one is added first.
void redirectWithQuery(const httplib::Request &request, httplib::Response &response, const std::string &query)
{
    const std::string redirect = request.get_param_value("redirect_uri");
    if (redirect.empty()) {
        response.status = 400;
        response.set_content("no redirect_uri", "text/plain");
        return;
    }
    std::string location = redirect + (redirect.find('?') == std::string::npos ? "?" : "&") + query;
    location += "&state=" + boxEncoded(request.get_param_value("state"));
    response.set_redirect(location, 302);
}

// Takes the token mutex itself, so a caller must not already hold it: std::mutex is not recursive
// and the thread would block on itself.
bool bearerValid(BoxTokens &tokens, const httplib::Request &request)
{
    const std::string header = request.get_header_value("Authorization");
    if (header.rfind("Bearer ", 0) != 0)
        return false;
    std::lock_guard lock(tokens.mutex);
    // Skips the seven characters of "Bearer ", including the space.
    return tokens.access.count(header.substr(7)) > 0;
}

// A folder identifier is digits only, a name one plain file: neither leaves the uploads folder.
bool isSafeFolderID(const QString &id)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    return digits.match(id).hasMatch();
}

bool isSafeName(const QString &name)
{
    // Refusing a leading dot rules out "." and ".." along with hidden names. The length counts
    // UTF-16 units, not bytes.
    if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char('.')))
        return false;
    // Both separators are refused on every platform, so "a/b" and "a\b" fail alike.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

void installBoxRoutes(httplib::Server &server, const QString &uploadsFolder)
{
    // The handlers run long after this function has returned. Each one that needs the tokens keeps
    // its own shared pointer, so the object lives as long as the routes do.
    auto tokens = std::make_shared<BoxTokens>();
    server.Get("/box/oauth2/authorize", [](const httplib::Request &request, httplib::Response &response) {
        const std::string clientID = request.get_param_value("client_id");
        const std::string redirect = request.get_param_value("redirect_uri");
        if (request.get_param_value("response_type") != "code" || clientID.empty() || redirect.empty()) {
            response.status = 400;
            response.set_content("<html><body><p id=\"problem\">Bad authorization request</p></body></html>",
                                 "text/html; charset=utf-8");
            return;
        }
        // A GET form builds its query from its own fields and drops the page's query. These hidden
        // inputs carry the redirect, client and state on to approve or deny.
        const std::string hidden = "<input type=\"hidden\" name=\"redirect_uri\" value=\"" + boxHtmlEscaped(redirect) + "\">"
            + "<input type=\"hidden\" name=\"client_id\" value=\"" + boxHtmlEscaped(clientID) + "\">"
            + "<input type=\"hidden\" name=\"state\" value=\"" + boxHtmlEscaped(request.get_param_value("state")) + "\">";
        response.set_content("<html><head><title>Sample Box</title></head><body>"
                             "<h1>Sign in to the sample Box</h1>"
                             "<form id=\"allow\" method=\"get\" action=\"/box/oauth2/approve\">"
                                 + hidden + "<button type=\"submit\">Allow</button></form>"
                                 "<form id=\"deny\" method=\"get\" action=\"/box/oauth2/deny\">"
                                 + hidden + "<button type=\"submit\">Deny</button></form></body></html>",
                             "text/html; charset=utf-8");
    });
    server.Get("/box/oauth2/approve", [](const httplib::Request &request, httplib::Response &response) {
        // The code is derived from the client, "C-abc" for client "abc", so nothing has to be
        // stored between this step and the token request.
        redirectWithQuery(request, response, "code=" + boxEncoded("C-" + request.get_param_value("client_id")));
    });
    server.Get("/box/oauth2/deny", [](const httplib::Request &request, httplib::Response &response) {
        redirectWithQuery(request, response, "error=access_denied&error_description=" + boxEncoded("The user denied access"));
    });
    server.Post("/box/oauth2/token", [tokens](const httplib::Request &request, httplib::Response &response) {
        // QUrlQuery leaves a plus sign alone, but form encoding uses it for a space, so it is
        // replaced before parsing. A real plus arrives as %2B and is decoded only later, in
        // field().
        const QUrlQuery form(QString::fromStdString(request.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
        auto field = [&](const char *name) { return form.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); };
        const QString clientID = field("client_id");
        const QString secret = field("client_secret");
        // Credentials are checked before the grant. Any other non-empty secret is accepted, and
        // "refused" lets a client try out the failure.
        if (clientID.isEmpty() || secret.isEmpty() || secret == QLatin1String("refused"))
            return boxJson(response, 401, {{QStringLiteral("error"), QStringLiteral("invalid_client")},
                                        {QStringLiteral("error_description"), QStringLiteral("The client credentials are invalid")}});
        const QString grant = field("grant_type");
        // Held to the end of the handler, so using up an old refresh token and storing the new
        // pair is one step for other threads.
        std::lock_guard lock(tokens->mutex);
        if (grant == QLatin1String("authorization_code")) {
            if (field("code") != QLatin1String("C-") + clientID)
                return boxJson(response, 400, {{QStringLiteral("error"), QStringLiteral("invalid_grant")},
                                            {QStringLiteral("error_description"), QStringLiteral("Auth code doesn't exist or is invalid for the client")}});
        } else if (grant == QLatin1String("refresh_token")) {
            // The erase is both check and use. After BR-1 has been traded for BR-2, sending BR-1
            // again finds nothing and gets invalid_grant.
            if (tokens->refresh.erase(field("refresh_token").toStdString()) == 0)
                return boxJson(response, 400, {{QStringLiteral("error"), QStringLiteral("invalid_grant")},
                                            {QStringLiteral("error_description"), QStringLiteral("Invalid refresh token")}});
        } else {
            return boxJson(response, 400, {{QStringLiteral("error"), QStringLiteral("unsupported_grant_type")},
                                        {QStringLiteral("error_description"), QStringLiteral("Grant type not supported")}});
        }
        // Refused requests have returned by now, so they use up no number. The first grant gets
        // BA-1 and BR-1.
        const int n = ++tokens->issued;
        const std::string access = "BA-" + std::to_string(n);
        const std::string refresh = "BR-" + std::to_string(n);
        tokens->access.insert(access);
        tokens->refresh.insert(refresh);
        boxJson(response, 200, {{QStringLiteral("access_token"), QString::fromStdString(access)},
                             {QStringLiteral("refresh_token"), QString::fromStdString(refresh)},
                             {QStringLiteral("expires_in"), 3600},
                             {QStringLiteral("token_type"), QStringLiteral("bearer")}});
    });
    server.Get("/box/api/2.0/users/me", [tokens](const httplib::Request &request, httplib::Response &response) {
        if (!bearerValid(*tokens, request))
            return boxError(response, 401, "unauthorized", "Unauthorized");
        boxJson(response, 200, {{QStringLiteral("type"), QStringLiteral("user")}, {QStringLiteral("id"), QStringLiteral("11446498")},
                             {QStringLiteral("name"), QStringLiteral("Field Agent")},
                             {QStringLiteral("login"), QStringLiteral("field.agent@zenlark.example")}});
    });
    // Asks for no token. Afterwards a client gets 401 on its next call but can still refresh,
    // which exercises its renewal path.
    server.Post("/box/_control/expire", [tokens](const httplib::Request &, httplib::Response &response) {
        std::lock_guard lock(tokens->mutex);
        tokens->access.clear();
        response.status = 200;
    });
    server.Post("/box/upload/api/2.0/files/content",
                [tokens, uploadsFolder](const httplib::Request &request, httplib::Response &response) {
        if (!bearerValid(*tokens, request))
            return boxError(response, 401, "unauthorized", "Unauthorized");
        if (!request.has_file("attributes") || !request.has_file("file"))
            return boxError(response, 400, "bad_request", "The upload needs attributes and a file");
        // Text that isn't a JSON object yields an empty one, so the folder check below answers
        // 404. An id sent as a JSON number also reads as empty; it must be a string.
        const QJsonObject attributes = QJsonDocument::fromJson(QByteArray::fromStdString(request.get_file_value("attributes").content)).object();
        const QString name = attributes.value(QLatin1String("name")).toString();
        const QString folderID = attributes.value(QLatin1String("parent")).toObject().value(QLatin1String("id")).toString();
        if (!isSafeFolderID(folderID))
            return boxError(response, 404, "not_found", "Not Found");
        if (!isSafeName(name))
            return boxError(response, 400, "item_name_invalid", "Item name invalid");
        const QDir folder(QDir(uploadsFolder).filePath(QStringLiteral("box/") + folderID));
        // Creates the folder with any missing parents. If that fails, opening the file below fails
        // too and the answer is 500.
        folder.mkpath(QStringLiteral("."));
        const std::string &content = request.get_file_value("file").content;
        // One lock for all uploads makes the existence check and the commit a single step. Without
        // it, two uploads of one name could both pass the check, and the later commit would
        // replace the earlier file.
        static std::mutex writing;
        std::lock_guard lock(writing);
        if (QFile::exists(folder.filePath(name)))
            return boxError(response, 409, "item_name_in_use", "Item with the same name already exists");
        // Writes to a temporary file that takes the final name only on commit, so a failed or
        // short write leaves no partial file under that name.
        QSaveFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content.data(), qint64(content.size())) != qint64(content.size())
            || !file.commit())
            return boxError(response, 500, "internal_server_error", "The file could not be stored");
        const QJsonObject entry{{QStringLiteral("type"), QStringLiteral("file")},
                                {QStringLiteral("id"), QString::number(qHash(folderID + QLatin1Char('/') + name))},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("size"), double(content.size())},
                                {QStringLiteral("parent"), QJsonObject{{QStringLiteral("id"), folderID}}}};
        boxJson(response, 201, {{QStringLiteral("total_count"), 1}, {QStringLiteral("entries"), QJsonArray{entry}}});
    });
}

} // namespace samplepublisher
