/*
 * Enters the settings screens into the interface registry by running the static registration
 * function of five controllers in turn; it keeps no state, so a repeated call simply runs those
 * functions again.
 */
#include "settings/SettingsRegistration.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLReport.h"

#include "settings/PerformanceViewController.h"
#include "settings/ServerEditViewController.h"
#include "settings/ServerViewController.h"
#include "settings/SettingsContainerViewController.h"
#include "settings/SettingsDetailedTableViewController.h"

void registerSettingsInterfaceFiles()
{
    SettingsContainerViewController::registerInterfaceFile();
    SettingsDetailedTableViewController::registerInterfaceFile();
    PerformanceViewController::registerInterfaceFile();
    ServerEditViewController::registerInterfaceFile();
    ServerViewController::registerInterfaceFile();
}
