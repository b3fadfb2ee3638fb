#pragma once

// The spreadsheet pages for "SimpleGrid" and "Grid" tabs, with the template dispatch; the app
// calls it at start-up (more than once is harmless).
void registerGridsPages();
