#pragma once

// Registers the interface files of the shared small views: the social links button, the form
// page header, the gallery cell and the section headers. Called by registerUiInterfaceFiles().
void registerSharedViewInterfaceFiles();
