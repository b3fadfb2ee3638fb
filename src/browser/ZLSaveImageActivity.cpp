#include "browser/ZLSaveImageActivity.h"

#include "platform/imagepicker/PhotoLibrary.h"

ZLSaveImageActivity::ZLSaveImageActivity() = default;

QImage ZLSaveImageActivity::activityImage() const
{
    return packageImage(QStringLiteral("save_image_icon"));
}

void ZLSaveImageActivity::savedFile(const QUrl &url)
{
    // Already on the main thread, where the album is written.
    const QImage image = platform::imagepicker::PhotoLibrary::readImage(url.toLocalFile());
    if (image.isNull()) {
        // Nothing to write; the screen still learns that the save has ended.
        imageDidFinishSavingWithError(
            image, platform::Error(ErrorDomain, NotAnImage, QStringLiteral("The downloaded file is not a picture.")));
        return;
    }
    // The album write holds the activity until it has answered, so that its end is always reported.
    auto self = std::static_pointer_cast<ZLSaveImageActivity>(shared_from_this());
    platform::imagepicker::PhotoLibrary::writeToSavedPhotosAlbum(
        image, [self, image](const platform::Error &error) { self->imageDidFinishSavingWithError(image, error); });
}

void ZLSaveImageActivity::imageDidFinishSavingWithError(const QImage &, const platform::Error &error)
{
    ZLActivityDelegate *delegate = activityDelegate();
    if (!delegate)
        return;
    if (error.isNull())
        delegate->activityDidFinishSaving(this);
    else
        delegate->activityDidFailWithError(this, error);
}
