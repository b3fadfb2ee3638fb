/*
 * Registers four handlers that play out a browser sign-in and a token renewal on the caller's HTTP
 * server. The sign-in page repeats redirect_uri, client_id and state in hidden fields, so
 * whichever button is pressed passes them on to the approve or deny handler, and no handler has to
 * remember anything between requests. Both of those end in one helper that puts the result behind
 * "#" in the redirect. The token handler works apart from them: it reads a posted form, answers in
 * JSON and does not check that a refresh token was ever handed out.
 */
#include "SalesforceRoutes.h"

#include <httplib.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

namespace samplepublisher {

namespace {

const char *const kInstanceUrl = "https://instance.sample.example";
// Ends in "==", as real refresh tokens often do, so a client that decodes before it splits loses it.
const char *const kRefreshToken = "R+sample/1==";

// Percent-encodes all but letters, digits and "-._~", so that a value cannot be taken for the "&"
// and "=" that divide the fragment: "R+sample/1==" becomes "R%2Bsample%2F1%3D%3D".
std::string encoded(const std::string &value)
{
    return QByteArray::fromStdString(value).toPercentEncoding().toStdString();
}

// The double quote is escaped as well as the angle brackets and "&", which the sign-in page needs
// because it puts request values inside quoted attributes.
std::string htmlEscaped(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

void json(httplib::Response &response, int status, const QJsonObject &body)
{
    response.status = status;
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

// Appends `fragment` as it stands, so the caller must have encoded it. With no redirect_uri there
// is nowhere to send the browser, and the answer is a plain 400.
void redirectWithFragment(const httplib::Request &request, httplib::Response &response, const std::string &fragment)
{
    const std::string redirect = request.get_param_value("redirect_uri");
    if (redirect.empty()) {
        response.status = 400;
        response.set_content("no redirect_uri", "text/plain");
        return;
    }
    std::string location = redirect + "#" + fragment;
    const std::string state = request.get_param_value("state");
    // The page's form sends a state field even when the client gave none, so an empty state counts
    // as absent and is left out. Any other was decoded on arrival and has to be encoded again.
    if (!state.empty())
        location += "&state=" + encoded(state);
    response.set_redirect(location, 302);
}

} // namespace

void installSalesforceRoutes(httplib::Server &server)
{
    server.Get("/services/oauth2/authorize", [](const httplib::Request &request, httplib::Response &response) {
        const std::string clientID = request.get_param_value("client_id");
        const std::string redirect = request.get_param_value("redirect_uri");
        if (request.get_param_value("response_type") != "token" || clientID.empty() || redirect.empty()) {
            response.status = 400;
            response.set_content("<html><body><p id=\"problem\">Bad authorization request</p></body></html>",
                                 "text/html; charset=utf-8");
            return;
        }
        // Both forms need their own copy, since a browser submits only the fields of the form
        // whose button was pressed.
        std::string hidden = "<input type=\"hidden\" name=\"redirect_uri\" value=\"" + htmlEscaped(redirect) + "\">"
            + "<input type=\"hidden\" name=\"client_id\" value=\"" + htmlEscaped(clientID) + "\">"
            + "<input type=\"hidden\" name=\"state\" value=\"" + htmlEscaped(request.get_param_value("state")) + "\">";
        response.set_content("<html><head><title>Sample Salesforce</title></head><body>"
                             "<h1>Sign in to the sample Salesforce</h1>"
                             "<form id=\"allow\" method=\"get\" action=\"/services/oauth2/approve\">"
                                 + hidden + "<button type=\"submit\">Allow</button></form>"
                                 "<form id=\"deny\" method=\"get\" action=\"/services/oauth2/deny\">"
                                 + hidden + "<button type=\"submit\">Deny</button></form></body></html>",
                             "text/html; charset=utf-8");
    });
    server.Get("/services/oauth2/approve", [](const httplib::Request &request, httplib::Response &response) {
        const std::string clientID = request.get_param_value("client_id");
        // The suffix has ten characters. The length is tested first because `size() - 10` would
        // wrap round for a shorter identifier: "app" stops there and gets a refresh token, while
        // "app-norefresh" is compared from position 3 and gets none.
        const bool withRefresh = clientID.size() < 10 || clientID.compare(clientID.size() - 10, 10, "-norefresh") != 0;
        std::string fragment = "access_token=" + encoded("A!sample.1");
        if (withRefresh)
            fragment += "&refresh_token=" + encoded(kRefreshToken);
        fragment += "&instance_url=" + encoded(kInstanceUrl) + "&token_type=Bearer";
        redirectWithFragment(request, response, fragment);
    });
    server.Get("/services/oauth2/deny", [](const httplib::Request &request, httplib::Response &response) {
        redirectWithFragment(request, response, "error=access_denied&error_description=end-user+denied+authorization");
    });
    server.Post("/services/oauth2/token", [](const httplib::Request &request, httplib::Response &response) {
        const QUrlQuery form(QString::fromStdString(request.body));
        // QUrlQuery leaves "+" as a plus sign instead of reading it as a space, so a refresh token
        // containing one arrives the same whether it was sent as "+" or "%2B".
        auto field = [&](const char *name) {
            return form.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
        };
        if (field("grant_type") != QLatin1String("refresh_token") || field("refresh_token").isEmpty()
            || field("client_id").isEmpty())
            return json(response, 400, {{QStringLiteral("error"), QStringLiteral("unsupported_grant_type")},
                                        {QStringLiteral("error_description"), QStringLiteral("grant type not supported")}});
        if (field("refresh_token") == QLatin1String("expired"))
            return json(response, 400, {{QStringLiteral("error"), QStringLiteral("invalid_grant")},
                                        {QStringLiteral("error_description"), QStringLiteral("expired access/refresh token")}});
        // No new refresh token is returned, so the client goes on using the one it has.
        json(response, 200, {{QStringLiteral("access_token"), QStringLiteral("A-for-") + field("refresh_token")},
                             {QStringLiteral("instance_url"), QLatin1String(kInstanceUrl)},
                             {QStringLiteral("token_type"), QStringLiteral("Bearer")}});
    });
}

} // namespace samplepublisher
