#pragma once

// Registers the survey's question cell and section header interface files; the survey screen's
// registration calls it (once is enough, more is harmless).
void registerFormCellsInterfaceFiles();
