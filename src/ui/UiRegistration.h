#pragma once

// Registers the shared scenes (the storyboard "SharedViewControllers") and interface files of
// the presentation views; called once at start-up, before the first screen. Calling it again
// does nothing more.
void registerUiInterfaceFiles();
