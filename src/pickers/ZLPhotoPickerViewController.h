#pragma once

#include "pickers/ZLScaledImageView.h"
#include "pickers/ZLSurveyPickerViewController.h"

#include "platform/imagepicker/ImagePickerController.h"
#include "platform/kit/CollectionView.h"
#include "platform/kit/Ref.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QVariantMap>

#include <optional>

class ZLPhotoPickerViewController;
class ZLScaledImageView;

namespace kit {
class Label;
}

// Who hears the photo picker: cancel, done with the whole list (possibly empty), and, optionally,
// the top bar's look. The receiver dismisses the picker.
class ZLPhotoPickerViewControllerDelegate
{
public:
    virtual ~ZLPhotoPickerViewControllerDelegate() = default;
    virtual void photoPickerViewControllerDidCancel(ZLPhotoPickerViewController *picker) = 0;
    virtual void photoPickerViewController(ZLPhotoPickerViewController *picker, const QList<QImage> &didSelectImages) = 0;
    virtual std::optional<ZLBarAppearanceConfiguration> photoPickerViewControllerAppearanceConfiguration(ZLPhotoPickerViewController *)
    {
        return std::nullopt;
    }
};

// The photos of one survey question: a large preview of the selected photo over a strip of
// thumbnails, a delete button, and the camera and photo-library buttons, which stay off once the
// list holds the maximum. Done hands the whole list back; the picker never writes the question
// and never dismisses itself.
class ZLPhotoPickerViewController : public ZLSurveyPickerViewController,
                                    public kit::CollectionViewDataSource,
                                    public kit::CollectionViewDelegate,
                                    public kit::FlowLayoutDelegate,
                                    public platform::imagepicker::ImagePickerControllerDelegate
{
public:
    static inline const QString Identifier = QStringLiteral("ZLPhotoPickerViewController");
    static constexpr qint64 DefaultMaximumNumberOfImages = 3;
    static constexpr double TransitionDuration = 0.3;
    static constexpr int EmptyStateGlyphPointSize = 171;
    static constexpr int SourceGlyphPointSize = 42;
    static constexpr int DeleteGlyphPointSize = 37;
    static constexpr int CompactThumbnailSide = 48;
    static constexpr int RegularThumbnailSide = 75;

    // From the scene of "ZLPickers"; unpresented, view not loaded. A present, non-empty list
    // becomes the picker's images (cut to the maximum at once).
    static kit::Ref<ZLPhotoPickerViewController> photoPickerWithDelegate(const kit::Ref<ZLPhotoPickerViewControllerDelegate> &delegate,
                                                                         const std::optional<QList<QImage>> &images = std::nullopt);
    static kit::Ref<ZLPhotoPickerViewController> photoPickerWithDelegate(ZLPhotoPickerViewControllerDelegate *delegate,
                                                                         const std::optional<QList<QImage>> &images = std::nullopt);

    // JPEG bytes of `image` (highest quality) carrying `metaData` with the comment in its Exif
    // group, the description in its TIFF group (each only when that group is there) and the file
    // name with ".png" in its CIFF group (made when missing). Empty texts count as absent; the
    // caller's dictionary is not changed. Nothing on any failure.
    static std::optional<QByteArray> imageDataFromImage(const QImage &image, const QVariantMap &metaData,
                                                        const std::optional<QString> &fileName,
                                                        const std::optional<QString> &userComment,
                                                        const std::optional<QString> &imageDescription);
    // The dictionary imageDataFromImage writes.
    static QVariantMap workingProperties(const QVariantMap &metaData, const std::optional<QString> &fileName,
                                         const std::optional<QString> &userComment,
                                         const std::optional<QString> &imageDescription);

    ZLPhotoPickerViewController();
    ~ZLPhotoPickerViewController() override;

    ZLPhotoPickerViewControllerDelegate *delegate() const { return m_delegate.lock().get(); }
    void setDelegate(const kit::Ref<ZLPhotoPickerViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(ZLPhotoPickerViewControllerDelegate *delegate) { m_delegate.set(delegate); }

    // Never negative: a negative value is taken as 0, which keeps no image and offers no source.
    qint64 maximumNumberOfImages() const { return m_maximumNumberOfImages; }
    void setMaximumNumberOfImages(qint64 maximum) { m_maximumNumberOfImages = std::max<qint64>(0, maximum); }

    // The images on show, the picker's result. Every change runs the list's observer; null
    // images are not taken.
    const QList<QImage> &collectionImages() const { return m_collectionImages; }
    void setCollectionImages(const QList<QImage> &images);
    void appendCollectionImage(const QImage &image);
    void removeCollectionImageAt(qsizetype index);

    bool canOpenCamera() const { return m_canOpenCamera; }
    bool canOpenLibrary() const { return m_canOpenLibrary; }

    // Outlets; each styles its view as it is connected.
    kit::Label *emptyStateLabel() const { return m_emptyStateLabel; }
    void setEmptyStateLabel(kit::Label *label);
    const QList<QWidget *> &separatorViews() const { return m_separatorViews; }
    void setSeparatorViews(const QList<QWidget *> &views);
    kit::Label *notificationLabel() const { return m_notificationLabel; }
    void setNotificationLabel(kit::Label *label);
    QWidget *bottomContainerView() const { return m_bottomContainerView; }
    void setBottomContainerView(QWidget *view);
    ZLScaledImageView *previewImageView() const { return m_previewImageView; }
    void setPreviewImageView(ZLScaledImageView *view) { m_previewImageView = view; }
    QPushButton *cameraButton() const { return m_cameraButton; }
    void setCameraButton(QPushButton *button);
    QPushButton *galleryButton() const { return m_galleryButton; }
    void setGalleryButton(QPushButton *button);
    kit::CollectionView *imagesCollectionView() const { return m_imagesCollectionView; }
    void setImagesCollectionView(kit::CollectionView *view);
    QPushButton *deleteButton() const { return m_deleteButton; }
    void setDeleteButton(QPushButton *button);

    void viewDidLoad() override;
    void willTransitionToTraitCollection(const kit::TraitCollection &traits, kit::TransitionCoordinator &coordinator) override;

    // Actions.
    void cancelPressed() override;
    void donePressed() override;
    void cameraPressed();
    void galleryPressed();
    void deletePressed();
    void setPreviewImage(const QImage &image, bool animated);

    // The strip.
    int numberOfItemsInSection(kit::CollectionView *, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    void didDeselectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath) override;
    QSize sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *layout, const kit::IndexPath &indexPath) override;

    // The platform image picker.
    void imagePickerController(platform::imagepicker::ImagePickerController *picker, const QVariantMap &info) override;
    void imagePickerControllerDidCancel(platform::imagepicker::ImagePickerController *picker) override;

    // The strip's item reloads the list's observer ran (tests).
    int stripReloadCount() const { return m_stripReloads; }

protected:
    std::optional<ZLBarAppearanceConfiguration> delegateAppearanceConfiguration() override;

private:
    static kit::Ref<ZLPhotoPickerViewController> instantiate();

    void collectionImagesDidChange();
    void enableEmptyState(bool enable, bool animated);
    void enableContainerView(bool enable, bool animated);
    void setLimitationNotification();
    void enableDeleteButton(bool enable, bool animated);
    void setPickersEnabled(bool enabled);
    void enableCameraButton(bool enable);
    void enablePhotoLibraryButton(bool enable);
    void openCamera();
    void openGallery();
    kit::Ref<platform::imagepicker::ImagePickerController> openPickerForsourceType(platform::imagepicker::SourceType sourceType);
    // The frames of the thumbnails on screen as the strip's selection says, without animation:
    // what configuring them again would give.
    void refreshThumbnailHighlights();
    std::optional<int> selectedItem() const;

    kit::DelegateRef<ZLPhotoPickerViewControllerDelegate> m_delegate;
    qint64 m_maximumNumberOfImages = DefaultMaximumNumberOfImages;
    QPointer<kit::Label> m_emptyStateLabel;
    QList<QWidget *> m_separatorViews;
    QPointer<kit::Label> m_notificationLabel;
    QPointer<QWidget> m_bottomContainerView;
    QPointer<ZLScaledImageView> m_previewImageView;
    QPointer<QPushButton> m_cameraButton;
    QPointer<QPushButton> m_galleryButton;
    QList<QImage> m_collectionImages;
    QPointer<kit::CollectionView> m_imagesCollectionView;
    QPointer<QPushButton> m_deleteButton;
    bool m_canOpenCamera = false;
    bool m_canOpenLibrary = false;
    // While a deletion's batch update runs, the batch itself removes the item from the strip.
    bool m_inDeletionBatch = false;
    int m_stripReloads = 0;
};
