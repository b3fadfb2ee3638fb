#pragma once

#include "ui/CustomPresentationController.h"

// The sheet's presentation: a half-black dimming over the whole container, with no recognizer
// (the sheet closes only from its own content), and the whole container for the sheet.
class CustomModalPresentationController : public CustomPresentationController
{
public:
    CustomModalPresentationController(kit::ViewController *presented, kit::ViewController *presenting)
        : CustomPresentationController(presented, presenting, 0.5)
    {
    }
};
