/*
 * Builds throwaway bundles with chosen appearance lists and puts the shared manager into a known
 * enrolled or unenrolled state. The bundle methods return the object itself so that calls can be
 * chained. Changes to the managed configuration reach the manager later, on the main queue, so
 * each helper that makes one runs that queue until the manager shows the result.
 */
#include "tests/Model/Skin/SkinTestSupport.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/secure/SecureStore.h"
#include "config/Coffer.h"
#include "config/ZLMDMManager.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace skintest {

// Gives each instance its own numbered directory, so two bundles of one run do not share files.
// The list name is written only if chosenList is not null; an empty but non-null string would
// still be written.
TestBundle::TestBundle(const QString &chosenList)
{
    static int counter = 0;
    m_path = tests::dataRoot() + QStringLiteral("/bundles/bundle-%1").arg(++counter);
    QDir().mkpath(m_path);
    QVariantMap info{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("org.zenlark.tests")}};
    if (!chosenList.isNull())
        info.insert(QStringLiteral("ZLAppearancePlist"), chosenList);
    EXPECT_TRUE(platform::PropertyList::toFile(info, m_path + QStringLiteral("/Info.plist")));
}

TestBundle &TestBundle::withFixture(const QString &fixture, const QString &name)
{
    const QString source = tests::sourcePath(QStringLiteral("tests/data/skin/") + fixture);
    // QFile::copy does not overwrite, so using one name twice in the same bundle is reported as a
    // failure.
    EXPECT_TRUE(QFile::copy(source, m_path + QLatin1Char('/') + name + QStringLiteral(".plist"))) << source.toStdString();
    return *this;
}

TestBundle &TestBundle::withDefaultFixture(const QString &fixture)
{
    return withFixture(fixture, QStringLiteral("AppearancePlistDefault"));
}

TestBundle &TestBundle::withList(const QVariantMap &values, const QString &name)
{
    EXPECT_TRUE(platform::PropertyList::toFile(values, m_path + QLatin1Char('/') + name + QStringLiteral(".plist")));
    return *this;
}

ManagedConfiguration::ManagedConfiguration(const QVariantMap &configuration)
{
    replace(configuration);
}

ManagedConfiguration::~ManagedConfiguration()
{
    // Removing the key is not enough: the destructor waits until the manager has dropped the
    // configuration, so the next test does not start enrolled.
    platform::UserDefaults::standard().remove(ZLMDMManager::kMDM_ConfigurationKey);
    EXPECT_TRUE(platform::dispatch::runMainUntil([] { return !ZLMDMManager::defaultManager().isEnrolled(); }));
}

void ManagedConfiguration::replace(const QVariantMap &configuration)
{
    platform::UserDefaults::standard().setValue(ZLMDMManager::kMDM_ConfigurationKey, configuration);
    // The manager takes a change on the main queue.
    const QVariantMap stored = Coffer::roundTripDict(configuration);
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] {
        ZLMDMManager &manager = ZLMDMManager::defaultManager();
        return manager.isEnrolled() && manager.configDict() == stored;
    }));
}

// The flags are set only after the wait, when the removal has already been handled on the main
// queue.
void clearManagedState()
{
    ZLMDMManager &manager = ZLMDMManager::defaultManager();
    platform::UserDefaults::standard().remove(ZLMDMManager::kMDM_ConfigurationKey);
    platform::UserDefaults::standard().remove(QStringLiteral("UseGateway"));
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return !manager.isEnrolled(); }));
    EXPECT_FALSE(platform::secure::SecureStore::standard().remove(ZLMDMManager::kConfigColorsDict));
    EXPECT_FALSE(platform::secure::SecureStore::standard().remove(QStringLiteral("ZLGatewaySelected")));
    manager.setUseManualDefaults(true);
    manager.setAllowManualConfig(true);
    manager.setUseAuth(false);
}

} // namespace skintest
