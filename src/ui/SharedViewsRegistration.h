#pragma once

// Registers the interface files of the shared small views: the social links button, the form
// page header, the gallery cell, the section headers, the search, number and round glyph cells and
// the plain table popup; and the card classes (image and glyph label) that card documents may
// name. Called by registerUiInterfaceFiles().
void registerSharedViewInterfaceFiles();
