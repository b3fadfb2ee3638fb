#pragma once

// The interface files of the second parameters form's rows and of its list picker's value row,
// and the scenes of its plain pickers in the "Parameters" storyboard. Called once at start-up.
void registerParametersFormViews();
