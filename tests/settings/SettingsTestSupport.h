/*
 * Gives the settings tests a harness at a chosen device size over an empty store, with the
 * interface files already registered. Each test opens its own store and makes it the shared one
 * before any screen is built, then closes it and deletes its files, so no records pass between
 * tests. For the panel tests, a host presents a panel, becomes its delegate and, when told of an
 * action, dismisses the panel and notes whether it was gone by then. The profiles supply the two
 * sizes those tests run at.
 */
#pragma once

#include "settings/SettingsContainerViewController.h"
#include "settings/SettingsDetailedTableViewCell.h"
#include "settings/SettingsRegistration.h"
#include "settings/SettingsTableViewController.h"

#include "tests/support/TestEnvironment.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/Plist/PlistHandler.h"
#include "ui/UiRegistration.h"
#include "ui/KOVPanItemType.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace settingstest {

// A stand-in for the main screen: presents a new panel per opening and records what it is
// told; like the main screen, it closes the panel and then acts.
class PanelHost : public kit::ViewController, public SettingsDelegate
{
public:
    // Every raw value received, noted at once, before the dismissal is asked for.
    std::vector<int> actions;
    // The values whose dismissal completed with nothing presented any more. A value found only in
    // the other list means that its panel had not closed by then.
    std::vector<int> actedAfterClose;

    void viewDidLoad() override { kit::view::setBackgroundColor(view(), QColor(200, 210, 220)); }
    std::shared_ptr<SettingsContainerViewController> makePanel()
    {
        auto panel = kit::Storyboard::storyboardWithName(SettingsContainerViewController::StoryboardName)
                         ->instantiate<SettingsContainerViewController>(SettingsContainerViewController::Identifier);
        // Shares ownership with the host while pointing at its delegate base, so no second owner
        // is created. The host must itself be held by a shared_ptr, or shared_from_this throws.
        panel->setDelegate(std::shared_ptr<SettingsDelegate>(shared_from_this(), static_cast<SettingsDelegate *>(this)));
        return panel;
    }
    void open() { present(makePanel(), true); }
    void settingsContainerViewControllerDidSelectAction(SettingsContainerViewController *, int rawValue) override
    {
        actions.push_back(rawValue);
        // The completion may run later, so it holds the host weakly and does nothing if the host
        // is gone by then.
        const std::weak_ptr<kit::ViewController> weak = weak_from_this();
        if (kit::ViewController *panel = presentedViewController())
            panel->dismiss(true, [weak, rawValue] {
                if (auto self = std::static_pointer_cast<PanelHost>(weak.lock()))
                    if (!self->presentedViewController())
                        self->actedAfterClose.push_back(rawValue);
            });
    }
};

struct Profile
{
    // Serves as the test suffix and also tells the panel tests which geometry to expect.
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
inline void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

inline std::vector<Profile> profiles()
{
    return {{"tablet", kit::DeviceProfile::tablet()}, {"phone", kit::DeviceProfile::phone()}};
}

// The settings list in the test's documents folder, written as given (or removed).
inline QString settingsPath()
{
    return PlistHandler::userPlistPath();
}

inline void removeSettings()
{
    // A missing file only makes remove return false, which is ignored here, so this can be called
    // at any time.
    QFile::remove(settingsPath());
}

// A fresh store and the settings' interface files, with a harness at `profile`.
class SettingsTest : public ::testing::Test
{
protected:
    explicit SettingsTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : harness(profile) {}
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
        registerSettingsInterfaceFiles();
    }
    void SetUp() override
    {
        // Also done before the test, in case an earlier run ended without its TearDown and left
        // files behind.
        removeStore();
        stack = std::make_unique<StoreStack>();
        StoreStack::setShared(stack.get());
        removeSettings();
    }
    void TearDown() override
    {
        // The clock is shared by all tests, so one that switched to stepping must not leave it
        // that way for the next.
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        stack.reset();
        StoreStack::setShared(nullptr);
        removeStore();
        removeSettings();
    }
    static void removeStore()
    {
        const QDir documents(platform::FileLocations::documentsFolder());
        // SQLite keeps recent writes in the -wal file and its index in -shm; left behind, they
        // could be picked up by the next database of the same name.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(documents.filePath(QStringLiteral("ZLDatabaseModel.sqlite") + QLatin1String(suffix)));
    }

    kit::test::Harness harness;
    std::unique_ptr<StoreStack> stack;
};

} // namespace settingstest
