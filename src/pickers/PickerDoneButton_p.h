#pragma once

#include "platform/kit/Ref.h"

class PickerBaseViewController;

// Done on the navigation bar's right of `picker`, made with the screen, so that a single-select
// parameter can take it away before the view loads.
void addPickerDoneButton(const kit::Ref<PickerBaseViewController> &picker);
