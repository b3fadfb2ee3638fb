#include "browser/BrowserRegistration.h"

#include "browser/ZLWebBrowserViewController.h"

void registerBrowserInterfaceFiles()
{
    ZLWebBrowserViewController::registerInterfaceFile();
}
