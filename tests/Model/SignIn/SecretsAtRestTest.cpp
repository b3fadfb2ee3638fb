// After a whole session of sign-in, token refresh and clearing, no secret may be found in any
// file the app wrote (the object store and its journal, the user defaults, the settings list, the
// log) nor in a line it logged: secrets live in the secure store alone, which is sealed at rest.

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/Plist/PlistHandler.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLMDMManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/secure/SecureStore.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::dispatch::runMainUntil;
using platform::store::Ref;
using Helper = ZLCredentialHelper;

namespace {

// The values are long and distinctive, so a byte search does not hit them by chance. The two token
// generations differ, so a find also tells whether the token came from before or after the
// refresh.
const QString kPassword = QStringLiteral("alice-password-Q7v");
const QString kAccessToken1 = QStringLiteral("gateway-access-token-1-Zx9");
const QString kRefreshToken1 = QStringLiteral("gateway-refresh-token-1-Zx9");
const QString kAccessToken2 = QStringLiteral("gateway-access-token-2-Wq4");
const QString kRefreshToken2 = QStringLiteral("gateway-refresh-token-2-Wq4");
const QString kServerClientSecret = QStringLiteral("server-client-secret-Lm3");
const QString kManagedClientSecret = QStringLiteral("managed-client-secret-Pp8");
const QString kSalesforceToken = QStringLiteral("salesforce-token-Hh2");
const QString kSalesforceRefresh = QStringLiteral("salesforce-refresh-Hh2");
const QString kBoxSecret = QStringLiteral("box-client-secret-Jj5");

const QString kGateway = QStringLiteral("https://gw.example/auth");

// Turns the callback of setUserWithUsername into a plain result. Both users sign in with the same
// kPassword, so one search value covers both sign-ins. The result stays false until the callback
// reports success.
bool signInAs(const QString &name)
{
    int calls = 0;
    bool outcome = false;
    ZLCoreData::setUserWithUsername(name, kPassword, [&](bool success) {
        ++calls;
        outcome = success;
    });
    EXPECT_TRUE(runMainUntil([&] { return calls > 0; }));
    // The main queue runs a little longer, so that work queued behind the callback is also done
    // before the test goes on.
    platform::dispatch::runMainFor(20);
    return outcome;
}

// Every file below `root` but `except`, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString &root, const QString &except)
{
    // A file that cannot be opened is left out without a word, so the caller has to check that the
    // expected files exist and how many were read.
    QMap<QString, QByteArray> files;
    // Hidden files and subfolders are included, since a secret in a dot file or a nested folder
    // counts as well.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Both paths are made absolute first, so that two spellings of one path still compare
        // equal.
        if (QFileInfo(path).absoluteFilePath() == QFileInfo(except).absoluteFilePath())
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(path, file.readAll());
    }
    return files;
}

} // namespace

TEST(SecretsAtRest, SignInRefreshAndClearing_LeaveNoSecretOutsideTheSecureStore)
{
    // The capture starts before anything else, so the lines logged while the store and the manager
    // are set up are searched too.
    platform::log::Capture capture;
    // The call answers an error, so false means that the store was emptied.
    EXPECT_FALSE(platform::secure::SecureStore::standard().removeAll());
    StoreStack stack;
    StoreStack::setShared(&stack);
    stack.registerCoreDataMergeNotif();
    ZLCoreData::registerCredentialSources();
    ZLMDMManager &manager = ZLMDMManager::defaultManager();

    // The administrator installs a configuration that holds a client secret.
    const QString managedFile = ZLMDMManager::managedConfigurationPath();
    // The folder may not exist yet under a fresh data root.
    QDir().mkpath(QFileInfo(managedFile).absolutePath());
    // The authorization entry is a template: {Token} is filled with the current access token when
    // the headers are asked for, which the two header checks below rely on.
    ASSERT_TRUE(platform::PropertyList::toFile(
            QVariantMap{{ZLMDMManager::ConfigKeys::kAuthServerUrl, kGateway},
                        {ZLMDMManager::ConfigKeys::kClientID, QStringLiteral("managed-client")},
                        {ZLMDMManager::ConfigKeys::kClientSecret, kManagedClientSecret},
                        {ZLMDMManager::ConfigKeys::kAuthorization, QStringLiteral("Bearer {Token}")}},
            managedFile));
    // The manager picks the file up by itself, so the test runs the main queue until it reports
    // the enrolment.
    ASSERT_TRUE(runMainUntil([&] { return manager.isEnrolled(); }));
    manager.setAllowManualConfig(false);
    manager.setUseAuth(true);

    // Sign-in through the gateway.
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Acme"), QStringLiteral("\"42\""),
                                                     QStringLiteral("https://pub.example/base")));
    SkinManager::defaultManager().urls().setGatewaySelectedUrl(kGateway);
    Helper::addTagCID(QStringLiteral("server-client"), kGateway);
    // The client secret is filed under the gateway address, so it is found again only when asked
    // for with the same address.
    Helper::addTagCS(kServerClientSecret, kGateway);
    ASSERT_EQ(Helper::tagCSValueForUrl(kGateway), kServerClientSecret);
    Helper::saveGatewayCredsWithExpiration(kAccessToken1, kRefreshToken1, 3600);
    Helper::addGatewayLastUsername(QStringLiteral("alice"));
    ASSERT_TRUE(signInAs(QStringLiteral("alice")));
    // This and the user default below put content into the settings list and the defaults, two of
    // the files that are searched at the end.
    PlistHandler::WriteToPlistWithDictionary(
            {{PlistHandler::RememberMeKey, true}, {PlistHandler::ServerKey, QStringLiteral("https://pub.example/base")}});
    platform::UserDefaults::standard().setValue(QStringLiteral("UseGateway"), true);
    EXPECT_EQ(manager.mdmHeaders().value(ZLMDMManager::ConfigKeys::hAuthorization),
              QStringLiteral("Bearer ") + kAccessToken1);

    // Outside services.
    {
        // The row carries only the identifier, the type and the user. Its client id and secret go
        // through Coffer, under keys built from the same identifier B1.
        Ref<ZLExternalCredential> box = ZLCoreData::mainContext()->insert<ZLExternalCredential>();
        box->setCredentialID(QStringLiteral("B1"));
        box->setType(ZLExternalCredential::kBoxType);
        box->setUser(ZLCoreData::currentUser());
        ASSERT_TRUE(ZLCoreData::mainContext()->save());
    }
    Coffer::setString(QStringLiteral("box-client"), Helper::boxClientIDKey(QStringLiteral("B1")));
    Coffer::setString(kBoxSecret, Helper::boxClientSecretKey(QStringLiteral("B1")));
    ASSERT_TRUE(Helper::boxCreds(QStringLiteral("B1")).has_value());
    Coffer::setString(kSalesforceToken, Helper::kSFTokenKey);
    Coffer::setString(kSalesforceRefresh, Helper::kSFRefreshTokenKey);
    Coffer::setString(QStringLiteral("https://sf.example"), Helper::kSFInstanceUrlKey);

    // A token refresh.
    ASSERT_EQ(Helper::tagRefreshToken(), kRefreshToken1);
    // Saving a second pair plays the part of the refresh. The header built next must carry token
    // 2, which shows that the first pair is no longer in use.
    Helper::saveGatewayCredsWithExpiration(kAccessToken2, kRefreshToken2, 3600);
    EXPECT_EQ(manager.mdmHeaders().value(ZLMDMManager::ConfigKeys::hAuthorization),
              QStringLiteral("Bearer ") + kAccessToken2);

    // Another user signs in after the login screen cleared the credentials.
    Helper::clearSFToken();
    Helper::clearAllCreds();
    Helper::clearGatewayCreds();
    Helper::deleteLastGatewayUsername();
    ASSERT_TRUE(signInAs(QStringLiteral("bob")));
    // The first pair is saved once more after the clearing, so that the secure store has an access
    // token to answer with at the end.
    Helper::saveGatewayCredsWithExpiration(kAccessToken1, kRefreshToken1, 60);

    // The files the grep must cover are there.
    const QString storePath =
            QDir(platform::FileLocations::documentsFolder()).filePath(QStringLiteral("ZLDatabaseModel.sqlite"));
    // Without this check a file that was never written would pass the search unnoticed.
    for (const QString &path : {storePath, platform::UserDefaults::standard().path(), PlistHandler::userPlistPath(),
                                platform::log::logFilePath()})
        EXPECT_TRUE(QFileInfo::exists(path)) << qPrintable(path);

    // The managed client secret is listed although its own file is skipped: the app has read it
    // and must not copy it anywhere else.
    const QStringList secrets = {kPassword,         kAccessToken1,         kRefreshToken1,   kAccessToken2,
                                 kRefreshToken2,    kServerClientSecret,   kManagedClientSecret,
                                 kSalesforceToken,  kSalesforceRefresh,    kBoxSecret};
    // The administrator's own file holds its secret; every file the app wrote is checked.
    const QMap<QString, QByteArray> files = filesBelow(platform::FileLocations::root(), managedFile);
    // Four is the number of paths checked above. Files that could not be read do not count towards
    // it.
    EXPECT_GE(files.size(), 4);
    for (const QString &secret : secrets) {
        const QByteArray utf8 = secret.toUtf8();
        // These are the bytes of the string as QString holds it, two for each UTF-16 unit, which
        // finds text written without conversion. The Box secret has 21 characters, so it is
        // searched once as 21 bytes and once as 42.
        const QByteArray utf16(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            EXPECT_FALSE(it.value().contains(utf8)) << qPrintable(secret) << " in " << qPrintable(it.key());
            EXPECT_FALSE(it.value().contains(utf16)) << qPrintable(secret) << " in " << qPrintable(it.key());
        }
        for (const QString &line : capture.lines())
            EXPECT_FALSE(line.contains(secret)) << qPrintable(secret) << " logged: " << qPrintable(line);
    }

    // The secure store still answers what it kept.
    EXPECT_EQ(Helper::tagAccessToken(), kAccessToken1);
    // The managed secret is still available to the app, so its absence from the files does not
    // come from its having been lost.
    EXPECT_EQ(manager.stringConfigForKey(ZLMDMManager::ConfigKeys::kClientSecret), kManagedClientSecret);

    // The manager and the helper's settings are shared by the whole process. The file goes first
    // and the test waits until the manager has noticed, so that later tests do not start enrolled.
    QFile::remove(managedFile);
    EXPECT_TRUE(runMainUntil([&] { return !manager.isEnrolled(); }));
    manager.setAllowManualConfig(true);
    manager.setUseAuth(false);
    Helper::setStoredBoxCredentials({});
    Helper::setGatewayServerSettings({});
    // The stack is a local of this test, so the shared pointer is cleared before the stack goes
    // out of scope.
    StoreStack::setShared(nullptr);
}
