#pragma once

#include "platform/imagepicker/ImageCropView.h"
#include "platform/imagepicker/PhotoLibraryGridView.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QLabel;
class QPushButton;

namespace platform::imagepicker {

class ImagePickerController;

enum class SourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

// Keys of the result.
inline const QString OriginalImageKey = QStringLiteral("UIImagePickerControllerOriginalImage");
inline const QString EditedImageKey = QStringLiteral("UIImagePickerControllerEditedImage");
inline const QString CropRectKey = QStringLiteral("UIImagePickerControllerCropRect");
inline const QString ImageURLKey = QStringLiteral("UIImagePickerControllerImageURL");

// Who hears the picker: the result (images as QImage under the keys above) or the cancel. The
// picker does not dismiss itself.
class ImagePickerControllerDelegate
{
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerController(ImagePickerController *picker, const QVariantMap &didFinishPickingMediaWithInfo) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController *picker) = 0;
};

// The platform's image picker: the photo library as a grid of its folder (always there), or the
// camera through the camera module (there when a video input is). With "allows editing" a picked
// picture goes through a confirm-and-crop step, and the result carries the crop, scaled down to at
// most the screen's pixel size, as the edited image. Answers its delegate exactly once.
class ImagePickerController : public kit::ViewController
{
public:
    using AvailabilityCheck = std::function<bool(SourceType)>;
    static bool isSourceTypeAvailable(SourceType source);
    // Tests choose which sources exist; an empty check restores the device's.
    static void setAvailabilityCheck(AvailabilityCheck check);

    // What opens the camera: a capture window over `parent` that answers `done` once with the
    // photo, or a null image. The camera module's by default; tests give their own.
    using CameraWindowFactory = std::function<QWidget *(QWidget *parent, std::function<void(const QImage &photo)> done)>;
    static void setCameraWindowFactory(CameraWindowFactory factory);

    ImagePickerController();
    ~ImagePickerController() override;

    SourceType sourceType() const { return m_sourceType; }
    void setSourceType(SourceType source) { m_sourceType = source; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    ImagePickerControllerDelegate *delegate() const { return m_delegate.lock().get(); }
    void setDelegate(const kit::Ref<ImagePickerControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(ImagePickerControllerDelegate *delegate) { m_delegate.set(delegate); }

    void loadView() override;
    void viewDidAppear(bool animated) override;

    // The user's choice of a picture: the editing step when editing is allowed, else the result.
    void pickImage(const QImage &image, const QUrl &address = {});
    // The editing step's "Choose": the result with the crop as the edited image.
    void useEditedImage();
    // Leaves the editing step: back to the library grid, or, for the camera, a cancel.
    void cancelEditing();
    void finishPickingMediaWithInfo(const QVariantMap &info);
    void cancel();

    bool isEditing() const { return m_editing; }
    bool hasAnswered() const { return m_answered; }
    PhotoLibraryGridView *libraryGrid() const { return m_grid; }
    ImageCropView *cropView() const { return m_cropView; }

    // The crop of `image` scaled down, keeping its shape, to fit `screenPixels`.
    static QImage editedImage(const QImage &image, const QRect &crop, const QSize &screenPixels);
    static QSize screenPixelSize();

private:
    void showEditing(const QImage &image, const QUrl &address);
    void openCamera();

    SourceType m_sourceType = SourceType::PhotoLibrary;
    bool m_allowsEditing = false;
    kit::DelegateRef<ImagePickerControllerDelegate> m_delegate;
    bool m_answered = false;
    bool m_editing = false;
    bool m_cameraOpened = false;
    QUrl m_pickedAddress;
    QPointer<QLabel> m_titleLabel;
    QPointer<QWidget> m_content;
    QPointer<PhotoLibraryGridView> m_grid;
    QPointer<ImageCropView> m_cropView;
    QPointer<QWidget> m_editingBar;
    QPointer<QWidget> m_cameraWindow;
};

} // namespace platform::imagepicker
