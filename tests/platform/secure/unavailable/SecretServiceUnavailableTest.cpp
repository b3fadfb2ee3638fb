// A process whose secret-service module cannot be loaded: a store that would use the secret
// service fails every call with the reason, once, and never reads as empty; a store forced to its
// file works as before. A test program of its own, since a process asks for the module once.

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/modules/Modules.h"
#include "platform/secure/SecureStore.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::Error;
using platform::secure::SecureStore;

const QString kBackendKey = QStringLiteral("ZLSecureStoreBackend");

class SecretServiceUnavailable : public ::testing::Test
{
protected:
    // The modules are read from an empty folder.
    static void SetUpTestSuite()
    {
        const QString empty = tests::dataRoot() + QStringLiteral("/no-modules");
        ASSERT_TRUE(QDir().mkpath(empty));
        platform::modules::setFolder(empty);
    }
    static void TearDownTestSuite() { platform::modules::setFolder(QString()); }

    void SetUp() override { moveToAFreshFolder(); }
    void TearDown() override
    {
        platform::UserDefaults::standard().remove(kBackendKey);
        qputenv("ZENLARK_SECURE_STORE", "file");
        platform::FileLocations::setRoot(tests::dataRoot());
    }

    // A data folder of its own, so the process-wide store is chosen again, without the forced
    // file backend of the test main.
    static void moveToAFreshFolder()
    {
        static int counter = 0;
        platform::FileLocations::setRoot(tests::dataRoot() + QStringLiteral("/unavailable-%1").arg(++counter));
        qunsetenv("ZENLARK_SECURE_STORE");
        platform::UserDefaults::standard().remove(kBackendKey);
    }

    static void expectTheReason(const Error &error, const char *call)
    {
        EXPECT_EQ(error.domain(), platform::modules::ErrorDomain) << call;
        EXPECT_EQ(error.code(), platform::modules::NotFound) << call;
        EXPECT_TRUE(error.localizedDescription().contains(QLatin1String("secret service"))) << call << ": "
                                                                                           << error.localizedDescription().toStdString();
    }
};

TEST_F(SecretServiceUnavailable, EveryCallOfTheStoreFailsWithTheReason)
{
    platform::log::Capture capture;
    SecureStore &store = SecureStore::standard();
    EXPECT_EQ(store.backendName(), QStringLiteral("secret-service"));
    EXPECT_FALSE(capture.lines(platform::log::Level::Error).isEmpty());

    // Each call, with its error as the caller sees it; the out-parameter ones are asked twice, to
    // show that an earlier failure is not what they report.
    struct Call
    {
        const char *name;
        std::function<Error()> run;
    };
    const std::vector<Call> calls = {
        {"set", [&] { return store.set(QStringLiteral("zlsftoken"), "token"); }},
        {"setString", [&] { return store.setString(QStringLiteral("zlsftoken"), QStringLiteral("token")); }},
        {"value", [&] {
             Error error;
             EXPECT_FALSE(store.value(QStringLiteral("zlsftoken"), &error).has_value());
             return error;
         }},
        {"string", [&] {
             Error error;
             EXPECT_TRUE(store.string(QStringLiteral("zlsftoken"), &error).isNull());
             return error;
         }},
        {"remove", [&] { return store.remove(QStringLiteral("zlsftoken")); }},
        {"remove of a key never set", [&] { return store.remove(QStringLiteral("never-set")); }},
        {"removeAll", [&] { return store.removeAll(); }},
        {"keys", [&] {
             Error error;
             EXPECT_TRUE(store.keys(&error).isEmpty());
             return error;
         }},
    };
    for (int round = 0; round < 2; ++round)
        for (const Call &call : calls)
            expectTheReason(call.run(), call.name);

    // Without an out-parameter, a read answers nothing and nothing breaks.
    EXPECT_FALSE(store.value(QStringLiteral("zlsftoken")).has_value());
    EXPECT_TRUE(store.keys().isEmpty());
    // The store stays on the secret service: nothing went to a file instead.
    EXPECT_EQ(SecureStore::standard().backendName(), QStringLiteral("secret-service"));
    EXPECT_FALSE(QFileInfo::exists(platform::FileLocations::dataFolder() + QStringLiteral("/Keychain/keychain.bin")));
}

// Forced to its file, by the environment or by the user defaults, the store needs no module.
TEST_F(SecretServiceUnavailable, AStoreForcedToItsFileWorksAsBefore)
{
    const struct
    {
        const char *name;
        bool environment;
        bool defaults;
    } cases[] = {
        {"environment", true, false},
        {"user defaults", false, true},
    };
    for (const auto &c : cases) {
        moveToAFreshFolder();
        if (c.environment)
            qputenv("ZENLARK_SECURE_STORE", "file");
        if (c.defaults)
            platform::UserDefaults::standard().setValue(kBackendKey, QStringLiteral("file"));
        SecureStore &store = SecureStore::standard();
        EXPECT_EQ(store.backendName(), QStringLiteral("file")) << c.name;
        EXPECT_FALSE(store.setString(QStringLiteral("zlsfinstanceurl"), QStringLiteral("https://sf.example.com"))) << c.name;
        Error error;
        EXPECT_EQ(SecureStore::standard().string(QStringLiteral("zlsfinstanceurl"), &error), QStringLiteral("https://sf.example.com"))
            << c.name;
        EXPECT_FALSE(error) << c.name;
        EXPECT_EQ(store.keys(&error), QStringList{QStringLiteral("zlsfinstanceurl")}) << c.name;
        EXPECT_FALSE(error) << c.name;
    }
}

} // namespace
