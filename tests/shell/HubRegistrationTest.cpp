/*
 * Registers a device for push notifications with a hub run by a local publisher process, then
 * checks the hub's list, the stored registration date and the log. The hub's key is written before
 * the publisher starts, and the app's connection string is built afterwards from the publisher's
 * port. A registration needs a user in the store and a saved device token. Requests finish on
 * later turns, so the tests run the main loop until a visible sign appears: a date other than
 * Never, a log line or an emptied list.
 */
#include "ShellTestSupport.h"

#include "tests/tools/sample-publisher/PublisherProcess.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "platform/foundation/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace shelltest {
namespace {

// Makes a fresh key for each call: 32 random bytes, which Base64 turns into 44 characters ending
// in one "=". So long a random text will not turn up in a log line by chance, which makes the
// search for it meaningful.
QString randomKey()
{
    QByteArray bytes(32, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(bytes.toBase64());
}

class HubRegistration : public ShellTest
{
protected:
    // The publisher's hub takes `hubKey`; the app signs with `appKey`.
    bool startHub(const QString &hubKey)
    {
        QFile file(QDir(publisher.dataFolder()).filePath(QStringLiteral("hub.json")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QJsonDocument(QJsonObject{{"HubName", "zenlark"}, {"KeyName", "Listen"}, {"Key", hubKey}}).toJson());
        // QFile buffers what is written. Closing it puts the whole file on disk before the
        // publisher process starts and looks for the key.
        file.close();
        return publisher.start();
    }
    std::unique_ptr<TemporaryBundle> bundleSigningWith(const QString &appKey)
    {
        const QString connection = QStringLiteral("Endpoint=http://127.0.0.1:%1/hub/;SharedAccessKeyName=Listen;SharedAccessKey=%2")
                                       .arg(publisher.baseUrl().port())
                                       .arg(appKey);
        // The settings have two levels: the main dictionary names "PushInfoTest", and the second
        // map supplies the content under that name. The caller keeps the returned bundle for the
        // length of the test.
        return std::make_unique<TemporaryBundle>(
            QVariantMap{{"ZLPushDict", "PushInfoTest"}},
            QMap<QString, QVariantMap>{{"PushInfoTest", {{"HubURL", connection}, {"HubName", "zenlark"}}}});
    }
    // For these tests being signed in means just that a ZLUser exists in the store; no password or
    // session is involved.
    void signIn(const QString &userName)
    {
        ZLCoreData::mainContext()->insert<ZLUser>()->setUserName(userName);
        platform::Error error;
        ASSERT_TRUE(ZLCoreData::mainContext()->save(&error));
    }

    tests::PublisherProcess publisher{tests::PublisherProcess::sampleDataFolder()};
};

TEST_F(HubRegistration, RegistersTheDeviceUnderTheUsersTag_AndNeverLogsTheKey)
{
    const QString key = randomKey();
    ASSERT_TRUE(startHub(key));
    const auto bundle = bundleSigningWith(key);
    signIn(QStringLiteral("Demo Field Agent"));
    PushNotifHandler &push = PushNotifHandler::defaultHandler();
    push.saveDeviceToken(QByteArray::fromHex("a1b2c3d4"));

    // Starts before the first request, so the search for the key covers registering as well as
    // unregistering.
    platform::log::Capture capture;
    push.registerUserForPushNotifications();
    ASSERT_TRUE(runUntil([&] { return push.registrationDateToZLDS() != PushNotifHandler::Never; }, 10000));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2}-\\d{2}-\\d{4} \\d{2}:\\d{2}:\\d{2}$"))
                    .match(push.registrationDateToZLDS())
                    .hasMatch())
        << push.registrationDateToZLDS().toStdString();

    const QJsonArray registrations = publisher.hubRegistrations();
    ASSERT_EQ(registrations.size(), 1);
    // The token's four bytes a1 b2 c3 d4 arrive as upper-case hexadecimal text.
    EXPECT_EQ(registrations[0].toObject().value("DeviceToken").toString(), QStringLiteral("A1B2C3D4"));
    // Spaces in the user name are written as ":_:" in the tag, so "Demo Field Agent" becomes one
    // tag, not three.
    EXPECT_EQ(registrations[0].toObject().value("Tags").toArray(), QJsonArray({"Demo:_:Field:_:Agent"}));

    push.unRegisterUserForPushNotifications();
    ASSERT_TRUE(runUntil([&] { return publisher.hubRegistrations().isEmpty(); }, 10000));
    for (const QString &line : capture.lines())
        EXPECT_FALSE(line.contains(key)) << line.toStdString();
}

TEST_F(HubRegistration, WrongKey_IsRefusedLoggedAndLeavesTheDateAtNever)
{
    ASSERT_TRUE(startHub(randomKey()));
    // A second random key, different from the hub's, so the app signs with something the hub
    // cannot accept.
    const QString wrong = randomKey();
    const auto bundle = bundleSigningWith(wrong);
    signIn(QStringLiteral("ann"));
    PushNotifHandler &push = PushNotifHandler::defaultHandler();
    push.saveDeviceToken(QByteArray::fromHex("a1b2c3d4"));

    platform::log::Capture capture;
    push.registerUserForPushNotifications();
    // The date stays at Never on a refusal and gives nothing to wait for, so the error line serves
    // as the sign that the answer has come.
    ASSERT_TRUE(runUntil([&] { return capture.contains(QStringLiteral("Error registering for notifications")); }, 10000));
    EXPECT_EQ(push.registrationDateToZLDS(), PushNotifHandler::Never);
    EXPECT_TRUE(publisher.hubRegistrations().isEmpty());
    for (const QString &line : capture.lines())
        EXPECT_FALSE(line.contains(wrong)) << line.toStdString();
}

TEST_F(HubRegistration, NoSignedInUser_RegistersNothing)
{
    PushNotifHandler &push = PushNotifHandler::defaultHandler();
    push.saveDeviceToken("token");
    push.registerUserForPushNotifications();
    // No event marks a registration that does not happen; the loop simply gets time in which one
    // could have started.
    platform::dispatch::runMainFor(100);
    EXPECT_EQ(push.registrationDateToZLDS(), PushNotifHandler::Never);
}

// The shipped package names no hub: each sign-in registers nothing, and that is told once, as
// information rather than as an error.
TEST_F(HubRegistration, UnconfiguredHub_ToldOnceAtInformationLevel)
{
    const TemporaryBundle bundle(QVariantMap{{"ZLPushDict", "PushInfoEmpty"}},
                                 QMap<QString, QVariantMap>{{"PushInfoEmpty", {{"HubURL", ""}, {"HubName", ""}}}});
    signIn(QStringLiteral("ann"));
    PushNotifHandler &push = PushNotifHandler::defaultHandler();
    push.saveDeviceToken(QByteArray::fromHex("a1b2c3d4"));

    platform::log::Capture capture;
    // Three registrations and the unregistering below meet the same empty settings, yet one line
    // in total is expected.
    for (int signIns = 0; signIns < 3; ++signIns) {
        push.registerUserForPushNotifications();
        platform::dispatch::runMainFor(50);
    }
    push.unRegisterUserForPushNotifications();
    const auto told = [&] { return capture.lines(platform::log::Level::Info).filter(QStringLiteral("notification hub")).size(); };
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return told() > 0; }, 20000));
    // Once: nothing more is told.
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(push.registrationDateToZLDS(), PushNotifHandler::Never);
    EXPECT_EQ(told(), 1)
        << capture.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(capture.lines(platform::log::Level::Error).isEmpty()) << capture.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(capture.lines(platform::log::Level::Warning).filter(QStringLiteral("hub")).isEmpty());
}

} // namespace
} // namespace shelltest
