#pragma once

// Registers the settings interface file "Settings" (the panel, its navigation and the menu, and
// the row cells' prototypes); the app calls it at start-up. Calling it again does nothing more.
void registerSettingsInterfaceFiles();
