#pragma once

namespace kit::detail {

// Escape closes what is presented on top as a tap outside it would (a popover, a dimmed
// presentation) and gives the focus back to the screen below; an alert keeps Escape for its
// cancel button. Installed once, with the keyboard.
void installEscapeKey();

} // namespace kit::detail
