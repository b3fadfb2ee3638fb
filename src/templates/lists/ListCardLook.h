#pragma once

#include "platform/kit/Screen.h"
#include "platform/kit/Traits.h"

// The list's card rows curve their corners only on a screen regular in both directions, read from
// the device screen's own traits (not the window's or the list's) when a row is styled; a row
// keeps the look it was styled with.
inline bool listCardScreenIsRegularSize()
{
    const kit::TraitCollection traits = kit::Screen::main().traitCollection();
    return traits.horizontalSizeClass == kit::SizeClass::Regular && traits.verticalSizeClass == kit::SizeClass::Regular;
}

// One device pixel, in points.
inline double listCardHairline()
{
    return kit::Screen::main().onePixel();
}
