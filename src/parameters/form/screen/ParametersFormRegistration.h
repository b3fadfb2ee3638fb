#pragma once

// The second parameters form's scenes ("ParametersFormNavigation" and its root) with the rows
// and pickers they use. Called once at start-up.
void registerParametersForm();
