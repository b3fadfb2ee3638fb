#pragma once

// The cover flow's interface file (the card with and without a picture). Registered once.
void registerCoverFlowInterfaceFiles();
// The cover-flow page for "CoverFlow" tabs, with the template dispatch.
void registerCoverFlowPages();
