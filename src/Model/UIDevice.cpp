#include "Model/UIDevice.h"

#include "platform/kit/Traits.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <sys/utsname.h>

namespace {

QMutex &overrideMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &machineOverride()
{
    static QString machine;
    return machine;
}

QHash<QString, QString> modelsMap()
{
    return {
        // iPad
        {QStringLiteral("iPad1,1"), QStringLiteral("iPad 1")},
        {QStringLiteral("iPad1,2"), QStringLiteral("iPad 1 3G")},
        {QStringLiteral("iPad2,1"), QStringLiteral("iPad 2 (WiFi)")},
        {QStringLiteral("iPad2,2"), QStringLiteral("iPad 2")},
        {QStringLiteral("iPad2,3"), QStringLiteral("iPad 2 (CDMA)")},
        {QStringLiteral("iPad2,4"), QStringLiteral("iPad 2")},
        {QStringLiteral("iPad3,1"), QStringLiteral("iPad 3 (WiFi)")},
        {QStringLiteral("iPad3,2"), QStringLiteral("iPad 3 (GSM+CDMA)")},
        {QStringLiteral("iPad3,3"), QStringLiteral("iPad 3")},
        {QStringLiteral("iPad3,4"), QStringLiteral("iPad 4 (WiFi)")},
        {QStringLiteral("iPad3,5"), QStringLiteral("iPad 4")},
        {QStringLiteral("iPad3,6"), QStringLiteral("iPad 4 (CDMA)")},
        {QStringLiteral("iPad6,11"), QStringLiteral("iPad 5 (WiFi)")},
        {QStringLiteral("iPad6,12"), QStringLiteral("iPad 5 (Cellular)")},
        // iPad Air
        {QStringLiteral("iPad4,1"), QStringLiteral("iPad Air 1 (WiFi)")},
        {QStringLiteral("iPad4,2"), QStringLiteral("iPad Air 1 (Cellular)")},
        {QStringLiteral("iPad4,3"), QStringLiteral("iPad Air 1")},
        {QStringLiteral("iPad5,3"), QStringLiteral("iPad Air 2")},
        {QStringLiteral("iPad5,4"), QStringLiteral("iPad Air 2")},
        // iPad Pro
        {QStringLiteral("iPad6,3"), QStringLiteral("iPad Pro 9.7 (WiFi)")},
        {QStringLiteral("iPad6,4"), QStringLiteral("iPad Pro 9.7 (Cellular)")},
        {QStringLiteral("iPad6,7"), QStringLiteral("iPad Pro 12.9 (WiFi)")},
        {QStringLiteral("iPad6,8"), QStringLiteral("iPad Pro 12.9 (Cellular)")},
        // iPad Mini
        {QStringLiteral("iPad2,5"), QStringLiteral("iPad Mini 1G (WiFi)")},
        {QStringLiteral("iPad2,6"), QStringLiteral("iPad Mini 1G (Cellular)")},
        {QStringLiteral("iPad2,7"), QStringLiteral("iPad Mini 1G (GSM+CDMA)")},
        {QStringLiteral("iPad4,4"), QStringLiteral("iPad Mini 2 (WiFi)")},
        {QStringLiteral("iPad4,5"), QStringLiteral("iPad Mini 2 (Cellular)")},
        {QStringLiteral("iPad4,6"), QStringLiteral("iPad Mini 2 (GSM+CDMA)")},
        {QStringLiteral("iPad4,7"), QStringLiteral("iPad Mini 3 (WiFi)")},
        {QStringLiteral("iPad4,8"), QStringLiteral("iPad Mini 3 (Cellular)")},
        {QStringLiteral("iPad4,9"), QStringLiteral("iPad Mini 3 (GSM+CDMA)")},
        {QStringLiteral("iPad5,1"), QStringLiteral("iPad Mini 4 (WiFi)")},
        {QStringLiteral("iPad5,2"), QStringLiteral("iPad Mini 4 (Cellular)")},
        // iPhone
        {QStringLiteral("iPhone1,1"), QStringLiteral("iPhone 2G")},
        {QStringLiteral("iPhone1,2"), QStringLiteral("iPhone 3G")},
        {QStringLiteral("iPhone2,1"), QStringLiteral("iPhone 3GS")},
        {QStringLiteral("iPhone3,1"), QStringLiteral("iPhone 4")},
        {QStringLiteral("iPhone3,2"), QStringLiteral("iPhone 4")},
        {QStringLiteral("iPhone3,3"), QStringLiteral("iPhone 4 (CDMA)")},
        {QStringLiteral("iPhone4,1"), QStringLiteral("iPhone 4S")},
        {QStringLiteral("iPhone5,1"), QStringLiteral("iPhone 5")},
        {QStringLiteral("iPhone5,2"), QStringLiteral("iPhone 5 (GSM+CDMA)")},
        {QStringLiteral("iPhone5,3"), QStringLiteral("iPhone 5C")},
        {QStringLiteral("iPhone5,4"), QStringLiteral("iPhone 5C (GSM+CDMA)")},
        {QStringLiteral("iPhone6,1"), QStringLiteral("iPhone 5S")},
        {QStringLiteral("iPhone6,2"), QStringLiteral("iPhone 5S (GSM+CDMA)")},
        {QStringLiteral("iPhone7,1"), QStringLiteral("iPhone 6 Plus")},
        {QStringLiteral("iPhone7,2"), QStringLiteral("iPhone 6")},
        {QStringLiteral("iPhone8,1"), QStringLiteral("iPhone 6S")},
        {QStringLiteral("iPhone8,2"), QStringLiteral("iPhone 6S Plus")},
        {QStringLiteral("iPhone8,4"), QStringLiteral("iPhone SE")},
        {QStringLiteral("iPhone9,1"), QStringLiteral("iPhone 7")},
        {QStringLiteral("iPhone9,3"), QStringLiteral("iPhone 7")},
        {QStringLiteral("iPhone9,2"), QStringLiteral("iPhone 7 Plus")},
        {QStringLiteral("iPhone9,4"), QStringLiteral("iPhone 7 Plus")},
        // iPod
        {QStringLiteral("iPod1,1"), QStringLiteral("iPod 1")},
        {QStringLiteral("iPod2,1"), QStringLiteral("iPod 2")},
        {QStringLiteral("iPod3,1"), QStringLiteral("iPod 3")},
        {QStringLiteral("iPod4,1"), QStringLiteral("iPod 4")},
        {QStringLiteral("iPod5,1"), QStringLiteral("iPod 5")},
        {QStringLiteral("iPod7,1"), QStringLiteral("iPod 6")},
        // Other
        {QStringLiteral("x86_64"), QStringLiteral("Simulator")},
        {QStringLiteral("i386"), QStringLiteral("Simulator")},
        {QStringLiteral("AppleTV5,3"), QStringLiteral("Apple TV")},
    };
}

} // namespace

QString UIDevice::modelName()
{
    return modelNameForMachine(machineIdentifier());
}

QString UIDevice::modelNameForMachine(const QString &machine)
{
    return modelsMap().value(machine, machine);
}

QString UIDevice::machineIdentifier()
{
    {
        QMutexLocker lock(&overrideMutex());
        if (!machineOverride().isEmpty())
            return machineOverride();
    }
    struct utsname info {};
    // A failed call leaves the record zero-filled, which reads as the empty identifier.
    (void)uname(&info);
    // The field's own size: glibc's is 65 bytes, not the 256 of other systems.
    return machineFromField(info.machine, sizeof(info.machine));
}

QString UIDevice::machineFromField(const char *field, std::size_t size)
{
    QString machine;
    for (std::size_t i = 0; i < size; ++i)
        if (field[i] != 0)
            machine += QChar(uchar(field[i]));
    return machine;
}

void UIDevice::setMachineOverride(const QString &machine)
{
    QMutexLocker lock(&overrideMutex());
    machineOverride() = machine;
}

void UIDevice::useDeviceProfile(const kit::DeviceProfile &profile)
{
    setMachineOverride(profile.machine);
}
