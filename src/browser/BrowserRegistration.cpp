/*
 * Passes registration on to the browser screen and then the share screen.
 */
#include "browser/BrowserRegistration.h"

#include "browser/ZLShareViewController.h"
#include "browser/ZLWebBrowserViewController.h"

void registerBrowserInterfaceFiles()
{
    ZLWebBrowserViewController::registerInterfaceFile();
    ZLShareViewController::registerInterfaceFile();
}
