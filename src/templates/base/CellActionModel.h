#pragma once

// The popups' cell model lives with the popups, in the shared views.
#include "ui/CellActionModel.h"
