#pragma once

// Registers the shell's interface files (the report tile, the folder header and the solid menu row); called once at
// start-up, before the first screen. Calling it again does nothing more.
void registerShellInterfaceFiles();
