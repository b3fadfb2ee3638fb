#include "Model/ZLService.h"

#include "platform/contacts/Contact.h"
#include "platform/foundation/Dispatch.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/privacy/Privacy.h"

#include <QUrl>

using platform::privacy::AuthorizationStatus;
using platform::privacy::Privacy;
using platform::privacy::Resource;

namespace {

// A known status answers at once, on the calling thread; only "not determined" asks.
void authorizeResource(Resource resource, AuthorizationStatus status, std::function<void(bool)> completion)
{
    switch (status) {
    case AuthorizationStatus::NotDetermined:
        Privacy::requestAccess(resource, std::move(completion));
        return;
    case AuthorizationStatus::Authorized:
    case AuthorizationStatus::AuthorizedWhenInUse:
        if (completion)
            completion(true);
        return;
    case AuthorizationStatus::Restricted:
    case AuthorizationStatus::Denied:
        break;
    }
    if (completion)
        completion(false);
}

} // namespace

void ZLService::authorizeMediaType(const QString &mediaType, std::function<void(bool)> completion)
{
    // Only the camera's video stands behind a capture device here; another media type has no
    // device the user could allow.
    if (mediaType != platform::privacy::MediaTypeVideo) {
        if (completion)
            completion(false);
        return;
    }
    authorizeResource(Resource::Camera, Privacy::authorizationStatus(Resource::Camera), std::move(completion));
}

void ZLService::authorizePhotoLibrary(std::function<void(bool)> completion)
{
    authorizeResource(Resource::PhotoLibrary, Privacy::authorizationStatus(Resource::PhotoLibrary), std::move(completion));
}

void ZLService::authorizeAddressBook(std::function<void(bool)> completion)
{
    // The handle comes first; why it could not be made is not looked at. Only the question to
    // the user goes through it.
    const std::shared_ptr<platform::contacts::AddressBook> book = platform::contacts::AddressBook::create();
    const AuthorizationStatus status = Privacy::authorizationStatus(Resource::Contacts);
    if (status != AuthorizationStatus::NotDetermined) {
        authorizeResource(Resource::Contacts, status, std::move(completion));
        return;
    }
    // Without an address book there is nothing to ask for: no, at once.
    if (!book) {
        if (completion)
            completion(false);
        return;
    }
    book->requestAccess(std::move(completion));
}

kit::Ref<kit::AlertController> ZLService::alertWithTitle(const QString &title, const QString &body, bool openSettings)
{
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(title, body, kit::AlertController::Style::Alert);
    if (openSettings)
        alert->addAction(kit::AlertAction::create(QStringLiteral("Open Settings"), kit::AlertAction::Style::Default,
                                                  [](kit::AlertAction &) { ZLService::openAppSettings(); }));
    alert->addAction(kit::AlertAction::create(QStringLiteral("Close"), kit::AlertAction::Style::Default));
    return alert;
}

void ZLService::openAppSettings()
{
    platform::dispatch::Queue::main()->async([] {
        const QUrl url(platform::privacy::OpenSettingsURLString);
        if (!url.isValid() || url.scheme().isEmpty())
            return;
        kit::Application::shared().openURL(url);
    });
}
