// A page's Box folder cells: browsing a folder and uploading a photo into it.

// The header keeps guarded pointers to these views.
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/ZLService.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "templates/base/BoxFolderLinks.h"
#include "browser/BoxSignInViewController.h"
#include "browser/ZLBoxViewController.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "platform/box/BoxClient.h"
#include "platform/imagepicker/ImagePickerController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/privacy/Privacy.h"

#include <QBuffer>
#include <QTimeZone>

using platform::box::BoxClient;

namespace {

std::shared_ptr<TabContainerViewController> boxPageOf(const std::weak_ptr<kit::ViewController> &weak)
{
    return std::dynamic_pointer_cast<TabContainerViewController>(weak.lock());
}

// A missing model or cell gives an empty string, so callers can pass the result on without checks
// of their own.
QString boxCellValue(const CellViewModelRef &model)
{
    return model && model->diCell() ? model->diCell()->value() : QString();
}

QString boxCredentialID(const CellViewModelRef &model)
{
    return model && model->metaDataColumn() ? model->metaDataColumn()->credentialID() : QString();
}

const QString kMissingCredentials = QStringLiteral("Required credentials are missing,\nPlease try again or contact your administrator.");

// The client for the credential, registered; none after the alert that says why.
bool registerBoxClient(TabContainerViewController &page, const QString &credentialID)
{
    // Two different failures: no credentials at all is answered with the alert about changing the
    // Box client, while a set with an empty ID or secret counts as incomplete and gets the
    // missing-credentials alert.
    const std::optional<QMap<QString, QString>> creds = ZLCredentialHelper::boxCreds(credentialID);
    if (!creds) {
        page.showBoxCredError();
        return false;
    }
    const QString clientID = creds->value(ZLCredentialHelper::kBoxCredsClientID);
    const QString secret = creds->value(ZLCredentialHelper::kBoxCredsClientSecret);
    if (clientID.isEmpty() || secret.isEmpty()) {
        page.showAlert(QString(), kMissingCredentials);
        return false;
    }
    // The client is shared by all pages, so whichever credential was registered last is in force.
    // That is why both the sign-in and the later upload register theirs before using it.
    BoxClient &client = BoxClient::defaultClient();
    client.setClientID(clientID, secret);
    // The sign-in page shows in the app's own web view: the desktop may have no browser to hand
    // it to, and one that is there would leave the user outside the app.
    if (!client.hasSignInPrompt())
        client.setSignInPrompt(BoxSignInViewController::signInPrompt());
    return true;
}

// Large enough for any name clash a folder really has; a folder that keeps refusing ends it.
constexpr int kMaxBoxNameAttempts = 100;

// Hands the image picker's answer to the page that showed it, when it is still there.
class BoxImagePickerAnswer : public platform::imagepicker::ImagePickerControllerDelegate
{
public:
    explicit BoxImagePickerAnswer(std::weak_ptr<kit::ViewController> page) : m_page(std::move(page)) {}

    // An image the picker did not supply arrives as a null QImage, which the page uses to choose
    // between the edited and the original one.
    void imagePickerController(platform::imagepicker::ImagePickerController *, const QVariantMap &info) override
    {
        if (auto page = boxPageOf(m_page))
            page->imagePickerDidFinishPicking(info.value(platform::imagepicker::EditedImageKey).value<QImage>(),
                                              info.value(platform::imagepicker::OriginalImageKey).value<QImage>());
    }

    void imagePickerControllerDidCancel(platform::imagepicker::ImagePickerController *) override
    {
        if (auto page = boxPageOf(m_page))
            page->imagePickerDidCancel();
    }

private:
    // Weak because the page itself owns this object through m_imagePickerAnswer; a strong pointer
    // would make the two keep each other alive.
    std::weak_ptr<kit::ViewController> m_page;
};

} // namespace

// The first attempt is named "<stamp>.png", the second "<stamp> (2).png" and so on. The "+0000" is
// fixed text, correct only because the time is converted to UTC first.
QString TabContainerViewController::boxUploadFileName(const QDateTime &when, int attempt)
{
    const QString stamp = when.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    return attempt > 1 ? QStringLiteral("%1 (%2).png").arg(stamp).arg(attempt) : stamp + QStringLiteral(".png");
}

void TabContainerViewController::showBoxCredError()
{
    showAlert(QString(), QStringLiteral("Changing Box client is not allowed,\nPlease contact your administrator."));
}

// The folder, credential and service type describe one upload that is waiting for its photo. They
// are cleared together so that a later pick cannot inherit the target of an earlier one.
void TabContainerViewController::clearPendingBoxUpload()
{
    m_imageServiceType = 0;
    m_boxFolderID.clear();
    m_currentBoxCredID.clear();
}

// The completion runs only after a user has signed in and while the page still exists. Callers put
// whatever needs a signed-in client into it, not after the call.
void TabContainerViewController::authenticateBoxModel(const CellViewModelRef &model, std::function<void()> completion)
{
    if (!registerBoxClient(*this, boxCredentialID(model)))
        return;
    BoxClient &client = BoxClient::defaultClient();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    client.authenticate([weak, completion](const std::optional<platform::box::BoxUser> &user, const platform::Error &error) {
        auto page = boxPageOf(weak);
        if (!page)
            return;
        // Covers a cancelled and a failed sign-in alike: it is logged without an alert, and the
        // upload that was waiting for it is forgotten.
        if (!user) {
            ZLOG(QStringLiteral("Box sign-in ended: %1").arg(error.localizedDescription()));
            page->clearPendingBoxUpload();
            return;
        }
        if (completion)
            completion();
    });
}

void TabContainerViewController::openBoxBrowserForModel(const CellViewModelRef &model)
{
    // Read from the cell before the sign-in starts, so the folder opened is the one that was
    // tapped even if the cell changes meanwhile.
    const QString folderID = BoxFolderLinks::boxFolderID(boxCellValue(model));
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    authenticateBoxModel(model, [weak, folderID] {
        platform::dispatch::Queue::main()->async([weak, folderID] {
            if (!boxPageOf(weak))
                return;
            const QString clientID = Coffer::loadStringForKey(ZLCredentialHelper::kBoxClientIDSuffix);
            const QString secret = Coffer::loadStringForKey(ZLCredentialHelper::kBoxClientSecretSuffix);
            platform::dispatch::Queue::main()->async([weak, clientID, secret, folderID] {
                // A cell value that yields no folder ID opens "0", which is the root folder in
                // Box.
                if (auto page = boxPageOf(weak))
                    page->presentBoxBrowser(clientID, secret, folderID.isEmpty() ? QStringLiteral("0") : folderID);
            });
        });
    });
}

// An empty ID would pass the digit test below, since there is nothing to examine;
// openBoxBrowserForModel has already replaced it with "0".
void TabContainerViewController::presentBoxBrowser(const QString &clientID, const QString &clientSecret, const QString &folderID)
{
    // Box folder identifiers are numbers; anything else in a link names no folder.
    for (const QChar c : folderID)
        if (!c.isDigit())
            return;
    present(std::make_shared<ZLBoxViewController>(clientID, clientSecret, folderID), true);
}

void TabContainerViewController::openCameraForBoxForModel(const CellViewModelRef &model)
{
    // Asked first, so that a device without a camera gets its own message and is not prompted for
    // a permission it cannot use.
    if (!isCameraAvailable()) {
        showAlert(QString(), QStringLiteral("Camera is not available."));
        return;
    }
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ZLService::authorizeMediaType(platform::privacy::MediaTypeVideo, [weak, model](bool granted) {
        openBoxPickerOnceAuthorized(weak, model, granted, QStringLiteral("Zenlark does not have access to your camera.\nYou can enable access in Privacy Settings."), true);
    });
}

// Common end of the camera and gallery paths. It takes the page weakly and looks it up itself,
// because the user may answer the permission prompt after the page has closed.
void TabContainerViewController::openBoxPickerOnceAuthorized(const std::weak_ptr<kit::ViewController> &weak,
                                                             const CellViewModelRef &model, bool granted, const QString &denied,
                                                             bool isCamera)
{
    auto page = boxPageOf(weak);
    if (!page)
        return;
    if (!granted) {
        page->showAlert(QString(), denied);
        return;
    }
    // The picker later hands back only images, so the target is kept on the page until then. It is
    // set before the sign-in because a failed sign-in clears it again.
    page->m_boxFolderID = BoxFolderLinks::boxFolderID(boxCellValue(model));
    page->m_currentBoxCredID = boxCredentialID(model);
    page->authenticateBoxModel(model, [weak, isCamera] {
        platform::dispatch::Queue::main()->async([weak, isCamera] {
            // Service type 1 marks the pick as a Box upload; imagePickerDidFinishPicking discards
            // the photo for any other value.
            if (auto shown = boxPageOf(weak))
                shown->openImagePickerisCamera(isCamera, 1);
        });
    });
}

void TabContainerViewController::openGalleryForBoxForModel(const CellViewModelRef &model)
{
    if (!isPhotoLibraryAvailable()) {
        showAlert(QString(), QStringLiteral("Photo album is not available."));
        return;
    }
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // From here on the same path as for the camera, with the flag false so that presentImagePicker
    // chooses the photo library.
    ZLService::authorizePhotoLibrary([weak, model](bool granted) {
        openBoxPickerOnceAuthorized(weak, model, granted, QStringLiteral("Zenlark does not have access to your photos.\nYou can enable access in Privacy Settings."), false);
    });
}

void TabContainerViewController::openImagePickerisCamera(bool isCamera, unsigned serviceType)
{
    m_imageServiceType = serviceType;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    platform::dispatch::Queue::main()->async([weak, isCamera] {
        if (auto page = boxPageOf(weak))
            page->presentImagePicker(isCamera);
    });
}

// Order matters here: take the picker, copy the upload's target, clear the pending state, then
// dismiss. The upload starts from the dismissal's callback and works only with its own copies.
void TabContainerViewController::imagePickerDidFinishPicking(const QImage &editedImage, const QImage &originalImage)
{
    const QImage image = editedImage.isNull() ? originalImage : editedImage;
    // Emptying the member while reading it means a second answer finds no picker to dismiss. The
    // pointer is weak, so the result may be null if the picker has already gone.
    const kit::Ref<kit::ViewController> picker = std::exchange(m_imagePicker, {}).lock();
    if (m_imageServiceType != 1) {
        clearPendingBoxUpload();
        if (picker)
            picker->dismiss(true);
        return;
    }
    // The folder and credential go with the upload: the pending state is cleared before it runs.
    const QString folderID = m_boxFolderID;
    const QString credentialID = m_currentBoxCredID;
    clearPendingBoxUpload();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Only once the picker has gone: the upload's wait screen is presented from this page, which
    // cannot present it while the picker is still leaving.
    auto upload = [weak, image, folderID, credentialID] {
        platform::dispatch::Queue::main()->async([weak, image, folderID, credentialID] {
            if (auto page = boxPageOf(weak))
                page->uploadBoxImage(image, folderID, credentialID);
        });
    };
    // A picker that is gone or no longer presented has no dismissal to wait for, so the upload is
    // queued at once.
    if (picker && picker->presentingViewController())
        picker->dismiss(true, upload);
    else
        upload();
}

void TabContainerViewController::imagePickerDidCancel()
{
    clearPendingBoxUpload();
    if (auto picker = std::exchange(m_imagePicker, {}).lock())
        picker->dismiss(true);
}

bool TabContainerViewController::isCameraAvailable()
{
    return platform::imagepicker::ImagePickerController::isSourceTypeAvailable(platform::imagepicker::SourceType::Camera);
}

bool TabContainerViewController::isPhotoLibraryAvailable()
{
    return platform::imagepicker::ImagePickerController::isSourceTypeAvailable(platform::imagepicker::SourceType::PhotoLibrary);
}

void TabContainerViewController::presentImagePicker(bool isCamera)
{
    auto picker = std::make_shared<platform::imagepicker::ImagePickerController>();
    picker->setSourceType(isCamera ? platform::imagepicker::SourceType::Camera : platform::imagepicker::SourceType::PhotoLibrary);
    // Held in a member as well as given to the picker, so the answer object stays alive even if
    // the picker does not own its delegate. Showing another picker replaces it.
    m_imagePickerAnswer = std::make_shared<BoxImagePickerAnswer>(weak_from_this());
    picker->setDelegate(m_imagePickerAnswer);
    picker->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    // Stored before presenting, so that both the pick and the cancel can find the picker to
    // dismiss.
    m_imagePicker = picker;
    present(picker, true);
}

void TabContainerViewController::uploadBoxImage(const QImage &image, const QString &folderID, const QString &credentialID)
{
    QByteArray png;
    QBuffer buffer(&png);
    // Encoded once, before any screen is shown; the same bytes serve every later attempt under
    // another name. A null image fails here too, which covers a pick that brought no picture.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        showAlert(QString(), QStringLiteral("The photo could not be encoded."));
        return;
    }
    // Registered again because another cell may have given the shared client a different
    // credential since the sign-in.
    if (!registerBoxClient(*this, credentialID))
        return;
    // Ties every callback to this upload. If it starts as 5 and the user cancels, the counter
    // becomes 6, and a progress report or answer still carrying 5 no longer matches and is
    // dropped.
    const quint64 generation = ++m_boxUploadGeneration;
    // Taken once for all attempts, so names tried after a clash differ only in their number.
    const QDateTime when = QDateTime::currentDateTimeUtc();
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    wait->setIsCancelable(true);
    wait->setCancelActionClosure([weak] {
        auto page = boxPageOf(weak);
        if (!page)
            return;
        // At the tap: whatever the request answers later is let go.
        ++page->m_boxUploadGeneration;
        // Taking the request out of the member makes a second tap harmless. It is empty when the
        // tap comes before the request was made, and the changed generation then prevents it from
        // being sent.
        if (auto upload = std::exchange(page->m_boxUpload, nullptr))
            BoxClient::defaultClient().cancel(upload);
    });
    wait->presentFrom(this, true, [weak, generation, png, folderID, when] {
        auto page = boxPageOf(weak);
        // The user may cancel while the wait screen is still appearing, in which case nothing is
        // sent.
        if (!page || generation != page->m_boxUploadGeneration)
            return;
        // Set without animation, so the bar starts at zero instead of running back from an earlier
        // value.
        if (page->m_indicationViewController)
            page->m_indicationViewController->setProgress(0, false);
        page->sendBoxUpload(generation, png, folderID, when, 1);
    });
}

void TabContainerViewController::sendBoxUpload(quint64 generation, const QByteArray &png, const QString &folderID,
                                               const QDateTime &when, int attempt)
{
    BoxClient &client = BoxClient::defaultClient();
    // Each attempt replaces the stored request, so a cancel reaches the one in progress and not
    // the first.
    m_boxUpload = client.fileUploadRequestToFolder(folderID, png, boxUploadFileName(when, attempt));
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto progress = [weak, generation](qint64 sent, qint64 expected) {
        // Without a total the wait screen keeps its endless animation alone.
        if (expected <= 0)
            return;
        // Computed in floating point, as whole-number division would give 0 until the end: 256 of
        // 1024 bytes is 0.25. Clamped in case more is reported sent than expected.
        const float value = float(std::clamp(double(sent) / double(expected), 0.0, 1.0));
        platform::dispatch::Queue::main()->async([weak, generation, value] {
            auto page = boxPageOf(weak);
            // Checked after the hop to the main queue, because the upload may have ended or been
            // cancelled while this block was waiting.
            if (!page || generation != page->m_boxUploadGeneration || !page->m_indicationViewController)
                return;
            page->m_indicationViewController->setProgress(value, true);
        });
    };
    client.perform(m_boxUpload, progress,
                   [weak, generation, png, folderID, when, attempt](const std::optional<platform::box::BoxFile> &,
                                                                     const platform::Error &error) {
                       auto page = boxPageOf(weak);
                       // After a cancel the counter has moved on, so the late answer neither
                       // retries nor shows an alert.
                       if (!page || generation != page->m_boxUploadGeneration)
                           return;
                       page->m_boxUpload.reset();
                       // A name clash is retried with the next number under the same generation,
                       // so cancelling and progress keep working across attempts. The clash on
                       // attempt 100 is not retried and is reported like any other failure.
                       if (error.domain() == BoxClient::ErrorDomain && error.code() == BoxClient::NameInUse
                           && attempt < kMaxBoxNameAttempts) {
                           page->sendBoxUpload(generation, png, folderID, when, attempt + 1);
                           return;
                       }
                       page->endBoxUpload(generation, error);
                   });
}

void TabContainerViewController::endBoxUpload(quint64 generation, const platform::Error &error)
{
    // Progress blocks still queued on the main queue carry the old number and are ignored from
    // here on.
    ++m_boxUploadGeneration;
    (void)generation;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto then = [weak, error] {
        auto page = boxPageOf(weak);
        if (!page)
            return;
        // The member keeps the wait screen until its dismissal has finished, and is released
        // before any alert is shown.
        page->m_indicationViewController.reset();
        // A cancel ends at the tap and says nothing; a folder the service does not know is
        // named so; any other failure tells its own reason.
        const bool fromBox = error.domain() == BoxClient::ErrorDomain;
        // No error means the upload succeeded, which is not announced either. The domain is
        // compared along with the code, since another domain may use the same number for something
        // else.
        if (!error || (fromBox && error.code() == BoxClient::Cancelled))
            return;
        page->showAlert(QString(), fromBox && error.code() == BoxClient::NotFound ? QStringLiteral("Invalid folder")
                                                                                 : error.localizedDescription());
    };
    // `then` must run whether or not the screen is up, because it both releases the screen and
    // reports the failure.
    kit::Ref<ZLActivityIndicatorViewController> wait = m_indicationViewController;
    if (wait && wait->presentingViewController())
        wait->dismiss(true, then);
    else
        then();
}
