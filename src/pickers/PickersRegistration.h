#pragma once

// Registers the pickers' storyboard "ZLPickers" (the text picker's scene) and the interface files
// of the list picker's rows, with the shared views they use. Called at start-up; a second call
// does nothing.
void registerPickersInterfaceFiles();
