#pragma once

#include <QString>

#include <cstddef>

namespace kit {
struct DeviceProfile;
}

// The marketing model name of the device ("iPhone 6S", "Simulator") from its hardware
// identifier. The identifier is the machine field of uname unless the device profile the
// window stands for names one (setMachineOverride).
class UIDevice
{
public:
    UIDevice() = delete;

    // Runs uname (or takes the override) and looks the identifier up, on every call.
    static QString modelName();
    // The table's name for `machine`, or `machine` itself when the table has none.
    static QString modelNameForMachine(const QString &machine);
    // The identifier this process reports: the override when one is set, else uname's.
    static QString machineIdentifier();
    // Every non-zero byte of the field in order (zero bytes are skipped, not an end).
    static QString machineFromField(const char *field, std::size_t size);

    // A hardware identifier such as "iPad5,3"; the empty text goes back to uname. Thread-safe.
    static void setMachineOverride(const QString &machine);
    // The profile's hardware identifier as the override (none when the profile names none).
    static void useDeviceProfile(const kit::DeviceProfile &profile);
};
