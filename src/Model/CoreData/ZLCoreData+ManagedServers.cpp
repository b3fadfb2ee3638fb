#include "Model/CoreData/ZLCoreData.h"

#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "config/ZLMDMManager.h"

void ZLCoreData::registerManagedServerSettings()
{
    ZLMDMManager::ServerSettings settings;
    settings.organizationUrl = [] { return organizationUrl(); };
    // The managed configuration is imposed at start without a screen to tell: a failed save is
    // logged, and the next start imposes the address again.
    settings.changeOrgUrl = [](const QString &url) { (void)changeOrgUrl(url); };
    settings.productionUrl = [] { return SkinManager::defaultManager().urls().productionUrl(); };
    settings.resetUrls = [] { SkinManager::defaultManager().urls().resetUrls(); };
    settings.setGatewaySelectedUrl = [](const QString &url) { SkinManager::defaultManager().urls().setGatewaySelectedUrl(url); };
    settings.setUseGateway = [](bool useGateway) { SkinManager::defaultManager().urls().setUseGateway(useGateway); };
    ZLMDMManager::setServerSettings(std::move(settings));
}
