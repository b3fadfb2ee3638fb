#pragma once

// The tile appearance is shared with the round glyph cell of the shared views.
#include "ui/CellAppearanceModel.h"
