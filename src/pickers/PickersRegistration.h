#pragma once

// Registers the survey pickers' storyboard "ZLPickers" (the text picker's scene), the parameter
// pickers' storyboard "Pickers" (the table picker under its navigation scene) and the interface
// files of the pickers' rows and headers, with the shared views they use. Called at start-up; a second call
// does nothing.
void registerPickersInterfaceFiles();

// The date, time and text pickers' scenes of the storyboard "Pickers"; part of the above.
void registerValuePickerScenes();
