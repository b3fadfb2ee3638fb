#pragma once

// Registers the browser's scenes ("ZLWebNav" of "SharedViewControllers").
void registerBrowserInterfaceFiles();
