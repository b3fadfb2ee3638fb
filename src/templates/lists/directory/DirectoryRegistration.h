#pragma once

// The directory's interface files and scenes: the person rows, the section header, the
// directory screen and the person card. Registered once.
void registerDirectoryInterfaceFiles();
namespace kit {
class ViewController;
}

// The person card's scene view with its outlets, built into the card (a ZLPersonDetailedViewController).
void buildPersonCardView(kit::ViewController &card);
// The directory page for "EmployeeDirectory" tabs and the person card, with the template
// dispatch.
void registerDirectoryPages();
