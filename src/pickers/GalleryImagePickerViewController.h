#pragma once

#include "platform/imagepicker/ImagePickerController.h"
#include "platform/kit/CollectionView.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <optional>

class GalleryImagePickerViewController;
class ZLParameter;

namespace kit {
class BarButtonItem;
class NavigationController;
}

// Who hears the gallery picker; both messages are optional. The receiver dismisses the picker.
class GalleryImagePickerViewControllerDelegate
{
public:
    virtual ~GalleryImagePickerViewControllerDelegate() = default;
    virtual void galleryPickerDidCancel(GalleryImagePickerViewController *) {}
    virtual void galleryPicker(GalleryImagePickerViewController *, const QList<QImage> &didselect,
                               const platform::store::Ref<ZLParameter> &forParameter)
    {
        Q_UNUSED(didselect);
        Q_UNUSED(forParameter);
    }
};

// The photos of one photo parameter as a grid: the user adds pictures from the camera or the
// photo library, marks and deletes them, and "Done" hands the whole remaining set back with the
// parameter. A single-value parameter keeps one picture, which fills the view. The picker never
// writes the parameter and never dismisses itself.
class GalleryImagePickerViewController : public kit::ViewController,
                                         public platform::imagepicker::ImagePickerControllerDelegate,
                                         public kit::CollectionViewDataSource,
                                         public kit::CollectionViewDelegate,
                                         public kit::FlowLayoutDelegate
{
public:
    static inline const QString CellIdentifier = QStringLiteral("cell");
    static inline const QString CameraIdentifier = QStringLiteral("Icon_Camera");
    static inline const QString GalleryIdentifier = QStringLiteral("Icon_Gallery");
    static constexpr char16_t DeleteGlyph = 0xE9AC;
    static constexpr char16_t CameraGlyph = 0xE90F;
    static constexpr char16_t GalleryGlyph = 0xE90D;
    static constexpr int GlyphPointSize = 17;

    // Nothing without a parameter, or on a device with neither a photo library nor a camera.
    static kit::Ref<GalleryImagePickerViewController> initWithParameter(const platform::store::Ref<ZLParameter> &parameter);
    // The picker over the parameter's stored photos, heard by `delegate`, in a form sheet of
    // its own, as the forms present it; nothing where `initWithParameter` gives nothing.
    static kit::Ref<kit::NavigationController>
    formSheetForParameter(const platform::store::Ref<ZLParameter> &parameter,
                          const kit::Ref<GalleryImagePickerViewControllerDelegate> &delegate);

    GalleryImagePickerViewController();
    ~GalleryImagePickerViewController() override;

    GalleryImagePickerViewControllerDelegate *delegate() const { return m_delegate.lock().get(); }
    void setDelegate(const kit::Ref<GalleryImagePickerViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(GalleryImagePickerViewControllerDelegate *delegate) { m_delegate.set(delegate); }

    // The images on show; writing nothing, or a list without an image, changes nothing.
    QList<QImage> galleryPhotos() const { return m_imagesArray; }
    void setGalleryPhotos(const std::optional<QList<QImage>> &photos);

    bool isSingleSelect() const { return m_isSingleSelect; }
    platform::store::Ref<ZLParameter> parameter() const { return m_parameter; }
    kit::CollectionView *collectionView() const { return m_collectionView; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The grid.
    int numberOfItemsInSection(kit::CollectionView *, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath) override;
    void didDeselectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath) override;
    QSize sizeForItemAtIndexPath(kit::CollectionView *, kit::FlowLayout *, const kit::IndexPath &indexPath) override;
    std::optional<int> minimumLineSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override;
    std::optional<int> minimumInteritemSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override;
    // The item size in points, with its half points.
    QSizeF itemSize() const;

    // The bar buttons' actions.
    void openImagePicker();
    void openGallery();
    void done();
    void cancel();
    void deleteSelected();
    static kit::Ref<kit::BarButtonItem> toolbarSpace();

    // The platform image picker.
    void imagePickerController(platform::imagepicker::ImagePickerController *picker, const QVariantMap &info) override;
    void imagePickerControllerDidCancel(platform::imagepicker::ImagePickerController *picker) override;

    // The photo library's pictures to `completion` (nothing, on a failure); nothing in the app
    // calls it: the grid shows only what the user picked.
    void showAssetsLibrary(std::function<void(const std::optional<QList<QImage>> &)> completion);

    // Layout passes that ran the empty batch update (tests).
    int layoutPassCount() const { return m_layoutPasses; }

private:
    void openSource(platform::imagepicker::SourceType source);
    void markCell(const kit::IndexPath &indexPath, bool selected, bool animated);

    kit::DelegateRef<GalleryImagePickerViewControllerDelegate> m_delegate;
    platform::store::Ref<ZLParameter> m_parameter;
    bool m_isSingleSelect = false;
    QList<QImage> m_imagesArray;
    QPointer<kit::CollectionView> m_collectionView;
    std::shared_ptr<kit::FlowLayout> m_layout;
    int m_layoutPasses = 0;
    bool m_inLayoutPass = false;
};
