// The catalogue request from the main screen: a pull on a menu, or a report request that learnt
// the application's metadata changed.

#include "opening/ReportOpeningFlow.h"

#include "import/ZLCoreDataImport.h"
#include "shell/MainScreenViewController.h"
#include "server/ServerManager.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/Guid.h"

#include "platform/foundation/Log.h"
#include "platform/kit/Label.h"
#include "platform/foundation/UserDefaults.h"

#include <QWidget>

void ReportOpeningFlow::applicationRequestCompletion(Completion completion)
{
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), Guid::randomGuid().description());
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::ApplicationsList, QJsonObject(),
        [completion](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
                     const platform::Error &error) {
            auto done = [completion](bool refreshed) {
                if (completion)
                    completion(refreshed);
            };
            if (ServerManager::isCancelled(error)) {
                // Stopped on purpose (another request took its place): nothing to tell.
                ZLOG(QStringLiteral("getAppsList cancelled"));
                return done(false);
            }
            if (error && error.code() == kNoConnection) {
                ZLOG(QStringLiteral("getAppsListError no connection"));
                showMessage(kOfflineMessage);
                return done(false);
            }
            if (error) {
                showMessage(error.localizedDescription());
                return done(false);
            }
            const QJsonObject object = reply.value_or(QJsonObject());
            if (!ServerManager::isStatusSuccess(statusOf(object))) {
                const QJsonValue msg = object.value(QLatin1String("Msg"));
                showMessage(msg.isString() ? msg.toString() : kCatalogueFailedMessage);
                return done(false);
            }
            // The menus must not be used while the store changes under them.
            const std::weak_ptr<MainScreenViewController> weak = MainScreenViewController::current();
            if (const auto screen = weak.lock(); screen && screen->view())
                screen->view()->setEnabled(false);
            // The import reports back on every path, a failed save included, so the screen is
            // always given back to the user.
            ZLCoreDataImport::saveApplicationsList(object, [weak, done](bool stored) {
                if (!stored)
                    showMessage(kCatalogueImportFailedMessage);
                const auto screen = weak.lock();
                if (screen) {
                    screen->setAppsButton();
                    if (screen->view())
                        screen->view()->setEnabled(true);
                }
                if (const ZLCoreData::ContextRef main = ZLCoreData::mainContext())
                    main->reset();
                if (screen)
                    screen->refreshMenues();
                done(stored);
                if (screen)
                    screen->updateApplicationShourtCutItems();
            });
        });
}
