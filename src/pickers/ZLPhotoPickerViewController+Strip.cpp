// The photo picker's thumbnail strip, its intake from the platform image picker, and the JPEG
// bytes of an image with its properties.

#include "pickers/ZLPhotoPickerCollectionViewCell.h"
#include "pickers/ZLPhotoPickerViewController.h"
#include "pickers/ZLScaledImageView.h"

#include "Model/ZLImageMetadata.h"

#include "platform/kit/Traits.h"
#include "platform/kit/Transition.h"

using platform::imagepicker::ImagePickerController;

namespace {

// Turns the weak pointer a block carries into an owning one, which keeps the picker alive for as
// long as the caller holds it. The result is null when the picker has gone, so callers test it
// before any use.
std::shared_ptr<ZLPhotoPickerViewController> lockStripPicker(const std::weak_ptr<kit::ViewController> &weak)
{
    return std::dynamic_pointer_cast<ZLPhotoPickerViewController>(weak.lock());
}

} // namespace

// The section is ignored, as the strip has just section 0. An item's number is its index in
// m_collectionImages, and selection, preview and deletion rely on that match.
int ZLPhotoPickerViewController::numberOfItemsInSection(kit::CollectionView *, int)
{
    return int(m_collectionImages.size());
}

kit::CollectionViewCell *ZLPhotoPickerViewController::cellForItemAtIndexPath(kit::CollectionView *collection,
                                                                            const kit::IndexPath &indexPath)
{
    kit::CollectionViewCell *dequeued = collection->dequeueReusableCell(ZLPhotoPickerCollectionViewCell::ReuseIdentifier, indexPath);
    auto *cell = dynamic_cast<ZLPhotoPickerCollectionViewCell *>(dequeued);
    // A cell of another type is handed back unconfigured, since the strip still needs a cell for
    // the item.
    if (!cell)
        return dequeued;
    // An index outside the list leaves the cell without a new photo instead of reading past the
    // end.
    if (cell->cellImageView() && indexPath.item() >= 0 && indexPath.item() < m_collectionImages.size())
        cell->cellImageView()->setImage(m_collectionImages.at(indexPath.item()));
    const std::vector<kit::IndexPath> selected = collection->indexPathsForSelectedItems();
    // The frame is taken from the strip's own selection, so a reused cell loses the look of the
    // item it showed before. Multiple selection is off, which makes the front path the selected
    // one. There is no fade, because the cell is being set up and not changing state.
    cell->setCellSelected(!selected.empty() && selected.front().item() == indexPath.item(), false);
    return cell;
}

// Runs when the user picks a thumbnail: the large preview fades to that photo and the cell's frame
// fades in. Selections made by code set both themselves.
void ZLPhotoPickerViewController::didSelectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= m_collectionImages.size())
        return;
    setPreviewImage(m_collectionImages.at(indexPath.item()), true);
    // The strip may have no cell for the item; the cast then gives null and the frame is set when
    // cellForItemAtIndexPath() next configures one.
    if (auto *cell = dynamic_cast<ZLPhotoPickerCollectionViewCell *>(collection->cellForItemAtIndexPath(indexPath)))
        cell->setCellSelected(true, true);
}

void ZLPhotoPickerViewController::didDeselectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath)
{
    if (auto *cell = dynamic_cast<ZLPhotoPickerCollectionViewCell *>(collection->cellForItemAtIndexPath(indexPath)))
        cell->setCellSelected(false, true);
}

// Thumbnails are square, and their side depends on the vertical size class alone, so a change of
// that class is what makes new sizes necessary.
QSize ZLPhotoPickerViewController::sizeForItemAtIndexPath(kit::CollectionView *, kit::FlowLayout *, const kit::IndexPath &)
{
    const int side = traitCollection().verticalSizeClass == kit::SizeClass::Compact ? CompactThumbnailSide : RegularThumbnailSide;
    return QSize(side, side);
}

void ZLPhotoPickerViewController::willTransitionToTraitCollection(const kit::TraitCollection &traits, kit::TransitionCoordinator &coordinator)
{
    ZLSurveyPickerViewController::willTransitionToTraitCollection(traits, coordinator);
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The sizes are asked again only once the transition has ended, so the thumbnails keep
    // theirs while it runs.
    coordinator.animateAlongsideTransition({}, [weak](kit::TransitionContext &) {
        auto self = lockStripPicker(weak);
        if (!self || !self->m_imagesCollectionView)
            return;
        // The batch is empty and serves for its completion, where the layout is invalidated and
        // sizeForItemAtIndexPath() can answer with the new side. The picker is locked afresh
        // there, as it may have gone between the two steps.
        self->m_imagesCollectionView->performBatchUpdates({}, [weak](bool) {
            auto picker = lockStripPicker(weak);
            if (picker && picker->m_imagesCollectionView && picker->m_imagesCollectionView->collectionViewLayout())
                picker->m_imagesCollectionView->collectionViewLayout()->invalidateLayout();
        });
    });
}

// Brings the frames into line with the selection after code has changed it. Visible cells are
// enough, since the others get their frame in cellForItemAtIndexPath().
void ZLPhotoPickerViewController::refreshThumbnailHighlights()
{
    if (!m_imagesCollectionView)
        return;
    const std::optional<int> selected = selectedItem();
    for (const kit::IndexPath &path : m_imagesCollectionView->indexPathsForVisibleItems())
        if (auto *cell = dynamic_cast<ZLPhotoPickerCollectionViewCell *>(m_imagesCollectionView->cellForItemAtIndexPath(path)))
            cell->setCellSelected(selected && *selected == path.item(), false);
}

// ---- Intake ----

void ZLPhotoPickerViewController::imagePickerController(ImagePickerController *picker, const QVariantMap &info)
{
    // Only the edited image: the original, the media type and the addresses are not read.
    const QVariant edited = info.value(platform::imagepicker::EditedImageKey);
    // The type must be exactly QImage, so a missing key or another kind of value ends here, as
    // does a null image. The list and the preview stay as they were, and the platform picker is
    // still dismissed.
    if (edited.typeId() != QMetaType::QImage || edited.value<QImage>().isNull()) {
        if (picker)
            picker->dismiss(true);
        return;
    }
    const QImage image = edited.value<QImage>();
    // The append also reloads the strip, so the new item is already counted when it is selected
    // below. With three photos in the list and room for a fourth, the new one becomes item 3.
    appendCollectionImage(image);
    setPreviewImage(image, false);
    if (m_imagesCollectionView && !m_collectionImages.isEmpty()) {
        // By code: the strip's selection callbacks do not run, the frame follows the selection.
        m_imagesCollectionView->selectItem(kit::IndexPath::forItem(int(m_collectionImages.size()) - 1, 0), false,
                                           kit::CollectionView::ScrollPosition::Right);
        refreshThumbnailHighlights();
    }
    if (picker)
        picker->dismiss(true);
}

// Nothing was chosen, so the list, the selection and the preview are left alone.
void ZLPhotoPickerViewController::imagePickerControllerDidCancel(ImagePickerController *picker)
{
    if (picker)
        picker->dismiss(true);
}

// ---- Image data ----

QVariantMap ZLPhotoPickerViewController::workingProperties(const QVariantMap &metaData, const std::optional<QString> &fileName,
                                                           const std::optional<QString> &userComment,
                                                           const std::optional<QString> &imageDescription)
{
    // The caller's map is not changed; the texts go into this copy.
    QVariantMap copy = metaData;
    // A missing key yields an invalid variant, so it fails this test just as a value of another
    // type does.
    auto isGroup = [&copy](const QString &key) { return copy.value(key).typeId() == QMetaType::QVariantMap; };
    // The comment goes only into an Exif group the metadata already has; without one it is left
    // out, and the description depends on the TIFF group in the same way.
    if (userComment && !userComment->isEmpty() && isGroup(ZLImageMetadata::kExifDictionary)) {
        // toMap() returns a separate map, so the changed group has to be inserted back or the new
        // text would be lost.
        QVariantMap group = copy.value(ZLImageMetadata::kExifDictionary).toMap();
        group.insert(ZLImageMetadata::kExifUserComment, *userComment);
        copy.insert(ZLImageMetadata::kExifDictionary, group);
    }
    if (imageDescription && !imageDescription->isEmpty() && isGroup(ZLImageMetadata::kTIFFDictionary)) {
        QVariantMap group = copy.value(ZLImageMetadata::kTIFFDictionary).toMap();
        group.insert(ZLImageMetadata::kTIFFImageDescription, *imageDescription);
        copy.insert(ZLImageMetadata::kTIFFDictionary, group);
    }
    if (fileName && !fileName->isEmpty()) {
        // Unlike the other two groups, this one is created when absent. An existing group keeps
        // its other entries, and the file name "scan" is stored as "scan.png".
        QVariantMap group = isGroup(ZLImageMetadata::kCIFFDictionary) ? copy.value(ZLImageMetadata::kCIFFDictionary).toMap() : QVariantMap();
        group.insert(ZLImageMetadata::kCIFFImageFileName, *fileName + QStringLiteral(".png"));
        copy.insert(ZLImageMetadata::kCIFFDictionary, group);
    }
    return copy;
}

// Merges the texts into the properties, has the JPEG written, then reads the texts back out of the
// bytes. An empty result means that writing failed or that a merged text did not survive it.
std::optional<QByteArray> ZLPhotoPickerViewController::imageDataFromImage(const QImage &image, const QVariantMap &metaData,
                                                                          const std::optional<QString> &fileName,
                                                                          const std::optional<QString> &userComment,
                                                                          const std::optional<QString> &imageDescription)
{
    // The texts are merged here and not by the writer, whose own merge names the file ".jpg".
    // The writer carries the Exif and TIFF groups into the file; a JPEG has no place for the
    // CIFF group, so the file name stays in the dictionary only.
    const QVariantMap working = workingProperties(metaData, fileName, userComment, imageDescription);
    std::optional<QByteArray> bytes = ZLImageMetadata::JPEGDataWithMetaData(image, working, std::nullopt, std::nullopt, std::nullopt);
    if (!bytes)
        return std::nullopt;
    // A JPEG's Exif block holds at most 64 KB, and the writer leaves out what does not fit
    // without a word: a file without the comment or description it was given is a failure, not
    // a success with less in it.
    const QString writtenComment = working.value(ZLImageMetadata::kExifDictionary).toMap().value(ZLImageMetadata::kExifUserComment).toString();
    const QString writtenDescription =
        working.value(ZLImageMetadata::kTIFFDictionary).toMap().value(ZLImageMetadata::kTIFFImageDescription).toString();
    // A text counts as given when it was passed in, is not empty and was really merged. With the
    // comment "Gate 4" but no Exif group, writtenComment is empty, so the comment is not looked
    // for in the file.
    const bool commentGiven = userComment && !userComment->isEmpty() && writtenComment == *userComment;
    const bool descriptionGiven = imageDescription && !imageDescription->isEmpty() && writtenDescription == *imageDescription;
    // The bytes are parsed again only when there is a text to look for.
    if (commentGiven || descriptionGiven) {
        const std::optional<QVariantMap> readBack = ZLImageMetadata::propertiesOfData(*bytes);
        if (!readBack)
            return std::nullopt;
        // The texts must match exactly: a comment "Gate 4" that reads back as an empty string
        // makes the whole call return no data.
        if (commentGiven
            && readBack->value(ZLImageMetadata::kExifDictionary).toMap().value(ZLImageMetadata::kExifUserComment).toString() != *userComment)
            return std::nullopt;
        if (descriptionGiven
            && readBack->value(ZLImageMetadata::kTIFFDictionary).toMap().value(ZLImageMetadata::kTIFFImageDescription).toString()
                   != *imageDescription)
            return std::nullopt;
    }
    return bytes;
}
