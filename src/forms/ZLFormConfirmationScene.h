#pragma once

namespace kit {
class ViewController;
}

// Builds the confirmation sheet's views and connects its outlets and actions.
void buildFormConfirmationScene(kit::ViewController &controller);
