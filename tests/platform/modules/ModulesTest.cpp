/*
 * Checks the module loader against a really built module, "probe", and against files that cannot
 * serve as one. The tests ask load for a typed interface and compare the pointer it fills in with
 * the host's own singletons and with what other callers got. The last test goes through
 * loadInterface and puts a temporary directory in place of the module folder. That folder setting
 * outlives a test, so the fixture clears it after each one.
 */
#include "tests/platform/modules/ProbeInterface.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/modules/Modules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using platform::modules::ErrorCode;

class ModulesTest : public ::testing::Test
{
protected:
    void TearDown() override { platform::modules::setFolder(QString()); }
};

TEST_F(ModulesTest, AModuleSharesTheHostsSingletonsAndLoadsOnce)
{
    // Written on the host's side and read back below through the module, so the text can only
    // arrive if both use one store.
    platform::UserDefaults::standard().setValue(QStringLiteral("probeKey"), QStringLiteral("from the host"));
    ProbeInterface *probe = nullptr;
    const platform::Error error = platform::modules::load(QStringLiteral("probe"), QStringLiteral("probe facility"), probe);
    ASSERT_FALSE(error) << error.localizedDescription().toStdString() << " "
                        << error.userInfo().value(QStringLiteral("reason")).toString().toStdString();
    ASSERT_NE(probe, nullptr);
    // Addresses are compared, not contents: a second copy of the singleton inside the module would
    // look alike and still be a different object.
    EXPECT_EQ(probe->notificationCenter(), &platform::NotificationCenter::defaultCenter());
    EXPECT_EQ(probe->userDefaults(), &platform::UserDefaults::standard());
    EXPECT_EQ(probe->storedText(QStringLiteral("probeKey")), QStringLiteral("from the host"));

    ProbeInterface *again = nullptr;
    ASSERT_FALSE(platform::modules::load(QStringLiteral("probe"), QStringLiteral("probe facility"), again));
    EXPECT_EQ(again, probe);
    platform::UserDefaults::standard().setValue(QStringLiteral("probeKey"), QVariant());
}

// Workers may ask for a module at the same time (an upload encodes its photos on several): one
// load, and every one of them gets the same object.
TEST_F(ModulesTest, WorkersAskingAtOnceShareOneLoad)
{
    constexpr int kWorkers = 8;
    std::vector<ProbeInterface *> given(kWorkers, nullptr);
    std::vector<bool> failed(kWorkers, false);
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i)
        workers.emplace_back([i, &given, &failed] {
            failed[i] = bool(platform::modules::load(QStringLiteral("probe"), QStringLiteral("probe facility"), given[i]));
        });
    for (std::thread &worker : workers)
        worker.join();
    // Asked after the joins, so this pointer is the common reference for all eight workers.
    ProbeInterface *onMain = nullptr;
    ASSERT_FALSE(platform::modules::load(QStringLiteral("probe"), QStringLiteral("probe facility"), onMain));
    ASSERT_NE(onMain, nullptr);
    for (int i = 0; i < kWorkers; ++i) {
        EXPECT_FALSE(failed[i]) << i;
        EXPECT_EQ(given[i], onMain) << i;
    }
}

TEST_F(ModulesTest, AModuleThatIsNotTheOneAskedForIsRefused)
{
    OtherInterface *other = nullptr;
    // The probe itself can be loaded, but its object is a ProbeInterface. The request fails on the
    // type alone, and the caller's pointer stays null.
    const platform::Error error = platform::modules::load(QStringLiteral("probe"), QStringLiteral("probe facility"), other);
    EXPECT_EQ(error.code(), ErrorCode::WrongInterface);
    EXPECT_EQ(other, nullptr);
}

TEST_F(ModulesTest, AMissingOrBrokenModuleGivesAnErrorNamingTheFacility)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        QFile garbage(QDir(folder.path()).filePath(QStringLiteral("zenlark-broken.so")));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        // QFile buffers what is written. The end of this scope closes the file, so the text is on
        // disk before the loader opens it.
        garbage.write("not a shared object");
    }
    // A real module under another name has no entry of that name.
    ASSERT_TRUE(QFile::copy(platform::modules::path(QStringLiteral("probe")), QDir(folder.path()).filePath(QStringLiteral("zenlark-renamed.so"))));
    // Set only after the copy above, which needs path() to find the built probe first.
    platform::modules::setFolder(folder.path());
    EXPECT_EQ(platform::modules::folder(), folder.path());

    struct Case
    {
        const char *name;
        ErrorCode code;
    };
    const Case cases[] = {
        {"absent", ErrorCode::NotFound},
        {"broken", ErrorCode::NotLoadable},
        {"renamed", ErrorCode::NoEntry},
        {"../probe", ErrorCode::NotFound},
    };
    for (const Case &c : cases) {
        platform::modules::Interface *interface = nullptr;
        const platform::Error error = platform::modules::loadInterface(QString::fromLatin1(c.name), QStringLiteral("chart engine"), interface);
        EXPECT_EQ(error.domain(), platform::modules::ErrorDomain) << c.name;
        EXPECT_EQ(error.code(), c.code) << c.name;
        // The sentence carries the facility the caller named, not the module's name, so it is the
        // same for all four cases; only the code tells them apart.
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("The chart engine could not be loaded.")) << c.name;
        EXPECT_EQ(interface, nullptr) << c.name;
    }
}

} // namespace
