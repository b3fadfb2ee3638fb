/*
 * Builds the device presets and derives, from a profile and a window size, the traits that screens
 * adapt to. The version and orientation helpers answer yes or no from a version string and a bit
 * mask. None of the functions changes shared state.
 */
#include "platform/kit/Traits.h"

#include <algorithm>

namespace kit {

DeviceProfile DeviceProfile::phone()
{
    return {QStringLiteral("phone"), UserInterfaceIdiom::Phone, QSize(375, 667), 2.0, QString(), ForceTouchCapability::Unavailable, DeviceProfile::DefaultSystemVersion};
}

DeviceProfile DeviceProfile::smallPhone()
{
    return {QStringLiteral("small phone"), UserInterfaceIdiom::Phone, QSize(320, 568), 2.0, QString(), ForceTouchCapability::Unavailable, DeviceProfile::DefaultSystemVersion};
}

DeviceProfile DeviceProfile::tablet()
{
    return {QStringLiteral("tablet"), UserInterfaceIdiom::Pad, QSize(768, 1024), 2.0, QString(), ForceTouchCapability::Unavailable, DeviceProfile::DefaultSystemVersion};
}

QSize DeviceProfile::sizeFor(Orientation orientation) const
{
    return orientation == Orientation::Portrait ? portraitSize : portraitSize.transposed();
}

bool DeviceProfile::systemVersionIsAtLeast(int major) const
{
    bool ok = false;
    // Compared as a number: "10.2" gives 10 and is at least 9, which a text comparison would deny.
    // A first component that is no number leaves ok false.
    const int first = systemVersion.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&ok);
    return ok && first >= major;
}

TraitCollection traitsFor(const DeviceProfile &profile, const QSize &windowSize)
{
    TraitCollection traits;
    traits.userInterfaceIdiom = profile.idiom;
    traits.displayScale = profile.scale;
    traits.forceTouchCapability = profile.forceTouchCapability;
    if (profile.idiom == UserInterfaceIdiom::Pad) {
        // Split view: the narrow slices of a tablet behave as a phone does.
        const int deviceShortSide = std::min(profile.portraitSize.width(), profile.portraitSize.height());
        // On the 768 x 1024 tablet the limit is 506.88 in either orientation: a window 506 wide is
        // compact, one 507 wide is regular.
        traits.horizontalSizeClass = windowSize.width() < deviceShortSide * 0.66 ? SizeClass::Compact : SizeClass::Regular;
        traits.verticalSizeClass = windowSize.height() < 500 ? SizeClass::Compact : SizeClass::Regular;
    } else {
        const bool landscape = windowSize.width() > windowSize.height();
        traits.horizontalSizeClass = SizeClass::Compact;
        traits.verticalSizeClass = landscape ? SizeClass::Compact : SizeClass::Regular;
    }
    return traits;
}

bool orientationMaskHolds(unsigned mask, Orientation orientation)
{
    // Landscape becomes both landscape bits, 8 | 16 = 24, so a mask holding just one of them still
    // matches.
    const unsigned shape = orientation == Orientation::Portrait
        ? unsigned(InterfaceOrientationMaskPortrait | InterfaceOrientationMaskPortraitUpsideDown)
        : unsigned(InterfaceOrientationMaskLandscape);
    return (mask & shape) != 0;
}

} // namespace kit
