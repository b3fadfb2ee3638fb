#pragma once

// Registers the list rows' interface files; the app calls it at start-up (once is enough, more
// is harmless).
void registerListsInterfaceFiles();

// Registers the list template's page for "ListCollection" tabs and the row detail screen with the
// report screen, and the interface files; the app calls it at start-up.
void registerListsPages();

// The interface files of the font-icon, icon, image, map and spark-chart rows; part of
// registerListsInterfaceFiles().
void registerPictureRowsInterfaceFiles();

// The long-text popup's interface file and its class under "Long text" in the popup registry,
// and the text popover's scene; part of registerListsInterfaceFiles().
void registerLongTextViewers();
