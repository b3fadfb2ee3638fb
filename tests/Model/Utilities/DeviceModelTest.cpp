/*
 * Checks how the hardware identifier is obtained and translated into a model name. The identifier
 * comes from an override when one is set and otherwise from uname. The override belongs to the
 * whole process, so the tests share a fixture that clears it after each of them.
 */
#include "Model/UIDevice.h"
#include "Model/ZLService.h"

#include "platform/kit/Traits.h"

#include <sys/utsname.h>

#include <gtest/gtest.h>

namespace {

// Leaves the process on uname's identifier, whatever a test set.
class DeviceModel : public ::testing::Test
{
protected:
    void TearDown() override { UIDevice::setMachineOverride(QString()); }
};

TEST_F(DeviceModel, Table_NamesAndUnknownIdentifiers)
{
    // The lookup is exact, and several identifiers may share one name. An unlisted identifier
    // comes back unchanged, so an empty result here arises only from empty input.
    const std::pair<QString, QString> cases[] = {
        {"x86_64", "Simulator"},
        {"i386", "Simulator"},
        {"iPad2,2", "iPad 2"},
        {"iPad2,4", "iPad 2"},
        {"iPhone9,1", "iPhone 7"},
        {"iPhone9,3", "iPhone 7"},
        {"iPad6,11", "iPad 5 (WiFi)"},
        {"iPod7,1", "iPod 6"},
        {"iPhone8,1", "iPhone 6S"},
        {"iPad5,3", "iPad Air 2"},
        {"iPad4,9", "iPad Mini 3 (GSM+CDMA)"},
        {"iPad6,8", "iPad Pro 12.9 (Cellular)"},
        {"AppleTV5,3", "Apple TV"},
        // Not in the table: the identifier as read, also when only the letter case differs.
        {"iPhone10,1", "iPhone10,1"},
        {"IPHONE8,1", "IPHONE8,1"},
        {"aarch64", "aarch64"},
        {"", ""},
    };
    for (const auto &[machine, name] : cases)
        EXPECT_EQ(UIDevice::modelNameForMachine(machine), name) << machine.toStdString();
}

TEST_F(DeviceModel, Override_FromTheDeviceProfile)
{
    kit::DeviceProfile tablet = kit::DeviceProfile::tablet();
    tablet.machine = QStringLiteral("iPad5,3");
    UIDevice::useDeviceProfile(tablet);
    EXPECT_EQ(UIDevice::machineIdentifier(), QStringLiteral("iPad5,3"));
    EXPECT_EQ(UIDevice::modelName(), QStringLiteral("iPad Air 2"));
    // A profile that names no hardware leaves the host's identifier.
    UIDevice::useDeviceProfile(kit::DeviceProfile::phone());
    struct utsname info {};
    ASSERT_EQ(uname(&info), 0);
    EXPECT_EQ(UIDevice::machineIdentifier(), QString::fromLatin1(info.machine));
    EXPECT_FALSE(UIDevice::machineIdentifier().isEmpty());
}

TEST_F(DeviceModel, Field_ZeroBytesAreSkippedNotAnEnd)
{
    const char padded[8] = {'x', '8', '6', '_', '6', '4', 0, 0};
    EXPECT_EQ(UIDevice::machineFromField(padded, sizeof(padded)), QStringLiteral("x86_64"));
    // The zero sits in the middle. Read as a C string the field would end at "iPad"; skipping the
    // zero joins both parts into "iPad5,3".
    const char inner[9] = {'i', 'P', 'a', 'd', 0, '5', ',', '3', 0};
    EXPECT_EQ(UIDevice::machineFromField(inner, sizeof(inner)), QStringLiteral("iPad5,3"));
    const char zeros[4] = {};
    // Qt treats null and empty strings as equal, so either result passes.
    EXPECT_EQ(UIDevice::machineFromField(zeros, sizeof(zeros)), QString());
}

TEST_F(DeviceModel, DeviceModel_KeptForTheProcess)
{
    // Compared with its own first answer and not with a fixed name, because the value depends on
    // the machine and may have been settled by an earlier call.
    const QString first = ZLService::deviceModel();
    UIDevice::setMachineOverride(QStringLiteral("iPhone8,4"));
    EXPECT_EQ(ZLService::deviceModel(), first);
    // UIDevice does not keep its answer and follows the new override at once.
    EXPECT_EQ(UIDevice::modelName(), QStringLiteral("iPhone SE"));
}

} // namespace
