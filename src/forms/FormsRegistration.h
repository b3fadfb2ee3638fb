#pragma once

// Registers the survey screen's interface files and storyboard scenes (once is enough, more is
// harmless).
void registerFormsInterfaceFiles();

// Registers the survey screen as the page of "Survey" and "DynamicSurvey" tabs, and the
// interface files; the app calls it at start-up.
void registerFormsPages();
