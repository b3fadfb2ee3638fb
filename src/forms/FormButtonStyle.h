#pragma once

class FormCardView;
class QPushButton;

// The survey's button look, shared by the footers and the welcome view: the button draws only
// its title (the skin's "FormButtonsText" in "FormButtonTextColor"); the rounded face behind it
// is a background view of its own.
namespace FormButtonStyle {

void styleTitle(QPushButton *button);
// "FormGeneralButtonColor", corner radius 2, clipping its content.
void styleBackground(FormCardView *background);

} // namespace FormButtonStyle
