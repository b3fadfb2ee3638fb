#pragma once

#include "SettingsTestSupport.h"

#include "settings/AdvancedSettingsViewController.h"
#include "settings/PerformanceViewController.h"
#include "settings/SettingsDetailedTableViewController.h"

#include "login/LoginRegistration.h"

#include "Model/AppearancePlistHandler.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "server/ServerManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/biometrics/Biometrics.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "config/ZLCredentialHelper.h"

#include <QDir>
#include <QTemporaryDir>

namespace settingstest {

// A package that lends the real resources but replaces some files: an appearance list with other
// flags, an information list without a version, release notes of its own or none. It is the
// main bundle while it lives.
class PackageOverride
{
public:
    // `replaced`: file name to new bytes; a null array leaves the file out.
    explicit PackageOverride(const QHash<QString, QByteArray> &replaced)
    {
        const QDir resources(tests::sourcePath(QStringLiteral("resources")));
        for (const QString &entry : resources.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (!replaced.contains(entry))
                m_ok = QFile::link(resources.filePath(entry), m_dir.filePath(entry)) && m_ok;
        for (auto it = replaced.begin(); it != replaced.end(); ++it) {
            if (it.value().isNull())
                continue;
            QFile file(m_dir.filePath(it.key()));
            m_ok = file.open(QIODevice::WriteOnly) && file.write(it.value()) == it.value().size() && m_ok;
        }
        platform::Bundle::setMainPath(m_dir.path());
        AppearancePlistHandler::defaultHandler().refreshValuesDict();
    }
    ~PackageOverride()
    {
        platform::Bundle::setMainPath(tests::sourcePath(QStringLiteral("resources")));
        AppearancePlistHandler::defaultHandler().refreshValuesDict();
    }
    bool ok() const { return m_ok && m_dir.isValid(); }

    // The packaged list of `name` with `changes` on top, as property-list bytes.
    static QByteArray editedList(const QString &name, const QVariantMap &changes)
    {
        QVariantMap list = platform::PropertyList::fromFile(tests::sourcePath(QStringLiteral("resources/") + name)).toMap();
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.value().isValid())
                list.insert(it.key(), it.value());
            else
                list.remove(it.key());
        }
        return platform::PropertyList::toData(list);
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = true;
};

// The settings screens with the password form's scene, over a fresh store.
class GeneralTest : public SettingsTest
{
protected:
    explicit GeneralTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : SettingsTest(profile) {}
    static void SetUpTestSuite()
    {
        SettingsTest::SetUpTestSuite();
        registerPasswordScreens();
    }
    void SetUp() override
    {
        SettingsTest::SetUp();
        ZLCredentialHelper::clearSFToken();
        platform::biometrics::Context::setAvailable(false);
        platform::UserDefaults::standard().remove(QStringLiteral("userWants"));
    }
    void TearDown() override
    {
        ZLCredentialHelper::clearSFToken();
        platform::biometrics::Context::setAvailable(false);
        platform::UserDefaults::standard().remove(QStringLiteral("userWants"));
        SettingsTest::TearDown();
    }

    // The one stored user, signed in at `loginTime`.
    static void storeUser(const QString &name, const QDateTime &loginTime = QDateTime())
    {
        platform::store::Ref<ZLUser> user = ZLCoreData::mainContext()->insert<ZLUser>();
        if (!name.isNull())
            user->setUserName(name);
        if (loginTime.isValid())
            user->setLoginTime(loginTime);
        platform::Error error;
        ASSERT_TRUE(ZLCoreData::mainContext()->save(&error)) << error.localizedDescription().toStdString();
    }
    static QString sample() { return ServerManager::sampleAccountUserName(); }

    // The General screen pushed over a root screen, as the settings menu pushes it.
    std::shared_ptr<SettingsDetailedTableViewController> openGeneral()
    {
        auto general = kit::Storyboard::storyboardWithName(MainScreenViewController::SettingsStoryboardName)
                           ->instantiate<SettingsDetailedTableViewController>(SettingsDetailedTableViewController::Identifier);
        EXPECT_TRUE(general);
        navigation = std::make_shared<kit::NavigationController>(general);
        harness.setRootViewController(navigation);
        harness.flush();
        return general;
    }
    kit::ViewController *top() const { return navigation ? navigation->topViewController() : nullptr; }

    std::shared_ptr<kit::NavigationController> navigation;
};

} // namespace settingstest
