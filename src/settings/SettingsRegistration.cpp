#include "settings/SettingsRegistration.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLReport.h"

#include "settings/SettingsContainerViewController.h"

void registerSettingsInterfaceFiles()
{
    SettingsContainerViewController::registerInterfaceFile();
}
