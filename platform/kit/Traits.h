#pragma once

#include <QSize>
#include <QString>

namespace kit {

enum class UserInterfaceIdiom { Unspecified, Phone, Pad };
enum class SizeClass { Unspecified, Compact, Regular };
enum class Orientation { Portrait, Landscape };
enum class ForceTouchCapability { Unknown, Unavailable, Available };

// The orientations a screen takes, as bits: portrait covers Orientation::Portrait and so does
// upside down (a screen of the same shape); either landscape covers Orientation::Landscape.
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1u << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    InterfaceOrientationMaskLandscapeRight = 1u << 3,
    InterfaceOrientationMaskLandscapeLeft = 1u << 4,
    InterfaceOrientationMaskLandscape = InterfaceOrientationMaskLandscapeLeft | InterfaceOrientationMaskLandscapeRight,
    InterfaceOrientationMaskAll = InterfaceOrientationMaskPortrait | InterfaceOrientationMaskPortraitUpsideDown
        | InterfaceOrientationMaskLandscape,
    InterfaceOrientationMaskAllButUpsideDown = InterfaceOrientationMaskPortrait | InterfaceOrientationMaskLandscape,
};

// Whether `mask` holds an orientation of the shape `orientation`.
bool orientationMaskHolds(unsigned mask, Orientation orientation);

// What a screen may adapt to: the device kind, the size classes of its window and the scale.
struct TraitCollection
{
    UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::Unspecified;
    SizeClass horizontalSizeClass = SizeClass::Unspecified;
    SizeClass verticalSizeClass = SizeClass::Unspecified;
    double displayScale = 1.0;
    ForceTouchCapability forceTouchCapability = ForceTouchCapability::Unavailable;

    bool operator==(const TraitCollection &) const = default;
};

// The device the one application window stands for.
struct DeviceProfile
{
    QString name;
    UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
    QSize portraitSize; // points
    double scale = 2.0;
    // The hardware identifier the profile stands for ("iPad5,3"); empty for the host's own.
    QString machine;
    // Whether the screen reads the pressure of a touch (home-screen shortcuts need it).
    ForceTouchCapability forceTouchCapability = ForceTouchCapability::Unavailable;
    // The operating system version the device reports ("9.3"); screens that choose a road by it
    // read it here.
    QString systemVersion = DefaultSystemVersion;

    static inline const QString DefaultSystemVersion = QStringLiteral("9.3");

    static DeviceProfile phone();      // 375 x 667, scale 2
    static DeviceProfile smallPhone(); // 320 x 568, scale 2
    static DeviceProfile tablet();     // 768 x 1024, scale 2

    QSize sizeFor(Orientation orientation) const;
    // Whether `systemVersion` is `major`.0 or later: only its first component decides ("9",
    // "9.0" and "9.3.1" are at least 9, "8.4" is not). An unreadable version is none.
    bool systemVersionIsAtLeast(int major) const;
    bool operator==(const DeviceProfile &) const = default;
};

// The traits of a window of `windowSize` on `profile`. A tablet window narrower than about half
// the device's width (split view) is compact horizontally.
TraitCollection traitsFor(const DeviceProfile &profile, const QSize &windowSize);

} // namespace kit
