#pragma once

// Registers the map page's and the place popup's scenes and the popup's row; once is enough, more
// is harmless.
void registerMapsInterfaceFiles();

// Registers the map template's page for "Map" tabs and the interface files; the app calls it at
// start-up.
void registerMapsPages();
