#pragma once

// What a value picker hands back to the screen that opened it: the pickers' own result protocol.
#include "pickers/PickerBaseViewController.h"
