/*
 * Turns HTTP exchanges with a publisher process into plain reply values that tests can compare.
 * The request helpers go through one client and toReply(), which folds a failed transfer, a body
 * that is not JSON and a JSON object into the same struct. The small JSON readers then take fields
 * out of the reply without failing on missing ones. A test using the fixture first edits the
 * publisher's files if it needs to, then calls startPublisher(), and only then sends requests.
 */
#pragma once

// What the sample publisher's tests share: a publisher on loopback driven over real HTTP, as the
// app and the integration tests meet it.

#include "tests/tools/sample-publisher/PublisherProcess.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>

#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>

namespace {

struct HttpReply
{
    int status = 0;            // 0 when the transfer failed
    httplib::Error error = httplib::Error::Success;
    std::string body;
    httplib::Headers headers;
    QJsonObject json;          // empty when the body is not a JSON object
    // Tells a body of {} from one that is no JSON object, since json is empty for both.
    bool isJson = false;
};

inline HttpReply toReply(const httplib::Result &result)
{
    HttpReply reply;
    reply.error = result.error();
    // Without a response there is nothing to dereference, so the reply keeps status 0 and carries
    // only the error.
    if (!result)
        return reply;
    reply.status = result->status;
    reply.body = result->body;
    reply.headers = result->headers;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(reply.body), &parseError);
    // A body of [1] parses without error but is an array, so isJson stays false and json stays
    // empty.
    reply.isJson = parseError.error == QJsonParseError::NoError && document.isObject();
    reply.json = document.object();
    return reply;
}

// A missing key and a value that is not a string both give an empty string.
inline QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

// Gives -1 when the reply has no numeric "Status", so an absent status is not mistaken for 0.
inline int statusOf(const HttpReply &reply)
{
    return reply.json.value(QLatin1String("Status")).toInt(-1);
}

inline QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The data items a reply carries ("Data" inside its "Data"), as sent.
inline QJsonArray dataItemsOf(const QJsonObject &reply)
{
    return reply.value(QLatin1String("Data")).toObject().value(QLatin1String("Data")).toArray();
}

// Changes the user at `index` of the copy's "users.json"; before start().
inline bool editUser(tests::PublisherProcess &publisher, int index, const std::function<void(QJsonObject &)> &edit)
{
    return publisher.editJson(QStringLiteral("users.json"), [&](QJsonObject &users) {
        // Qt's JSON containers are values: the list and the user are copies, so each has to be put
        // back into its parent for the edit to last. The index must lie within the list.
        QJsonArray list = users.value(QLatin1String("Users")).toArray();
        QJsonObject user = list.at(index).toObject();
        edit(user);
        list.replace(index, user);
        users.insert(QStringLiteral("Users"), list);
    });
}

class SamplePublisher : public ::testing::Test
{
protected:
    // Starts nothing, which leaves a test room to change the publisher's files before
    // startPublisher().
    void SetUp() override {}

    void startPublisher()
    {
        QString error;
        // A failed assertion leaves only this method, and client is then still null.
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        client = std::make_unique<httplib::Client>(publisher.host().toStdString(), publisher.port());
        client->set_read_timeout(20, 0);
    }

    // The fixture serves requests without a token as the demo user (its "AnonymousUser", for
    // tests of the direct sign-in); without that setting every publisher request needs a token.
    void requireTokens()
    {
        ASSERT_TRUE(publisher.editJson(QStringLiteral("server.json"), [](QJsonObject &settings) {
            // The gateway object is a copy too, so it is inserted again after the removal.
            QJsonObject gateway = settings.value(QLatin1String("Gateway")).toObject();
            gateway.remove(QStringLiteral("AnonymousUser"));
            settings.insert(QStringLiteral("Gateway"), gateway);
        }));
    }

    // The path comes without its leading slash, as in "Report". An empty bearer sends no
    // Authorization header at all.
    HttpReply post(const std::string &path, const QJsonObject &body, const std::string &bearer = std::string())
    {
        httplib::Headers headers{{"RequestID", "0b7f3c2e-8a41-4d6e-9c55-2f1e0a9b7d31"},
                                 {"Accept", "application/json"}};
        if (!bearer.empty())
            headers.emplace("Authorization", "Bearer " + bearer);
        const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Indented);
        return toReply(client->Post(("/" + path).c_str(), headers, json.toStdString(), "application/json"));
    }

    HttpReply tokenRequest(const std::string &form)
    {
        return toReply(client->Post("/token", httplib::Headers{{"Accept", "application/json"}}, form,
                                    "application/x-www-form-urlencoded"));
    }

    // Both values go into the form as given, so they must already be form-encoded. A refused
    // sign-in yields an empty string when the reply has no access_token.
    std::string signIn(const std::string &user, const std::string &password)
    {
        const HttpReply reply = tokenRequest("grant_type=password&username=" + user + "&password=" + password);
        return text(reply.json, "access_token").toStdString();
    }

    // Returns the JSON alone: a failed transfer shows up as an empty object, without its HTTP
    // status.
    QJsonObject reportRequest(const QString &reportID, const QString &updateID, const QJsonArray &held,
                              const std::string &path = "Report", const QJsonArray &parameters = {})
    {
        QJsonObject body{{QStringLiteral("ApplicationID"), QStringLiteral("SALES")},
                         {QStringLiteral("ReportID"), reportID},
                         {QStringLiteral("ReportUpdateID"), updateID},
                         {QStringLiteral("DataItemUpdateIDs"), held},
                         {QStringLiteral("OS"), QStringLiteral("IOS")},
                         {QStringLiteral("Device"), QStringLiteral("ipad")}};
        // An empty list leaves the key out instead of sending an empty array.
        if (!parameters.isEmpty())
            body.insert(QStringLiteral("Parameters"), parameters);
        return post(path, body).json;
    }

    // Builds the one-entry list that reportRequest() sends as "DataItemUpdateIDs".
    static QJsonArray held(const QString &dataItemID, const QString &updateID)
    {
        return QJsonArray{QJsonObject{{QStringLiteral("Key"), dataItemID}, {QStringLiteral("Value"), updateID}}};
    }

    // Keeps the reply's order and any duplicates, so a test can compare the whole list.
    static QStringList dataItemIDs(const QJsonObject &reply)
    {
        QStringList ids;
        for (const QJsonValue &item : dataItemsOf(reply))
            ids << text(item.toObject(), "DataItemID");
        return ids;
    }

    tests::PublisherProcess publisher;
    // Null until startPublisher() succeeds. Declared after publisher, so it is destroyed first.
    std::unique_ptr<httplib::Client> client;
};

} // namespace
