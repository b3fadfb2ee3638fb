#pragma once

// Registers the list rows' interface files; the app calls it at start-up (once is enough, more
// is harmless).
void registerListsInterfaceFiles();
