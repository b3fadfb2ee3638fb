#pragma once

// Registers the shell's interface files (the report tile and the folder header); called once at
// start-up, before the first screen. Calling it again does nothing more.
void registerShellInterfaceFiles();
