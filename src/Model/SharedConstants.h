#pragma once

// Process-wide values fixed on first use.

// The main screen's scale (pixels per point). Main thread only on first use, as it asks the
// screen; the value never changes afterwards.
double SW_SCREEN_SCALE_FACTOR();
