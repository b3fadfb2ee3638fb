#pragma once

// Puts the report opening, the catalogue refresh and the report screen behind the shell's
// hooks. Called once at start-up (and by tests), after the shell's own registration.
void registerReportOpening();
