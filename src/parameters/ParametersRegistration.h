#pragma once

// Registers the slicer screens in the storyboard "Main": the navigation container "FilterNavID"
// whose first screen is the slicer list, the values screen it opens by "FilterDetailSegue", and
// the value row's interface file. Called once at start-up; calling it again does nothing more.
void registerFilterScreens();

// Registers the layout files of the parameter rows ("ZLDataEntryCell" + each label style's
// reuse identifier) and of their section header ("ZLDataEntryHeaderView"). Calling it again does
// nothing more.
void registerParameterEntryViews();

// Registers the parameter screen ("ParametrizedScreenViewController" in the boards
// "SharedViewControllers" and "Parameters", where the report screen looks for it) and the value
// row of inline lists ("ZLDataListTableViewCell"). Calling it again does nothing more.
void registerParameterScreen();
