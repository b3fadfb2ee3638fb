#pragma once

class QString;
namespace kit {
class CollectionViewCell;
class ViewController;
} // namespace kit

// Registers the dashboard page's scene with its tile prototypes and the section header; once is
// enough, more is harmless.
void registerDashboardInterfaceFiles();

// The page scene's views: the collection with the tile prototypes, for the page `controller`.
void buildDashboardScreenView(kit::ViewController &controller);

// A new tile as the page's prototype for the reuse identifier makes it; none for another one.
kit::CollectionViewCell *makeDashboardTile(const QString &reuseIdentifier);

// Registers the dashboard page for "Dashboard" tabs and the interface files; the app calls it at
// start-up.
void registerDashboardPages();
