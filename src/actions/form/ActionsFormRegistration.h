#pragma once

// The action form's scene, the actions page of "ActionCollection" tabs with its row, and the
// form source every launching screen asks. Called once at start-up (and by tests); repeated
// calls do nothing more.
void registerActionForms();
