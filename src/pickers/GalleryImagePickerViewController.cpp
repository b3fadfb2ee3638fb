/*
 * Shows a photo parameter's pictures in a collection view and holds the edited set in
 * m_imagesArray until the delegate is told. Item n of section 0 stands for entry n of that list,
 * so once the grid exists a change to the list goes with a reload, an insert or a delete on the
 * grid. Pictures come in through setGalleryPhotos and the image picker's callback, leave through
 * deleteSelected, and go out together in done. The list may be filled before viewDidLoad builds
 * the grid, which then reads it through the data source methods.
 */
#include "pickers/GalleryImagePickerViewController.h"

#include "Model/CoreData/ZLParameter.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "ui/GelleryCollectionViewCell.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/imagepicker/PhotoLibrary.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Traits.h"
#include "platform/kit/View.h"

#include <QFileInfo>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

using platform::imagepicker::ImagePickerController;
using platform::imagepicker::SourceType;

kit::Ref<GalleryImagePickerViewController>
GalleryImagePickerViewController::initWithParameter(const platform::store::Ref<ZLParameter> &parameter)
{
    auto picker = std::make_shared<GalleryImagePickerViewController>();
    if (!parameter)
        return nullptr;
    // One source is enough; viewDidLoad adds a button for each one that is available.
    if (!ImagePickerController::isSourceTypeAvailable(SourceType::PhotoLibrary)
        && !ImagePickerController::isSourceTypeAvailable(SourceType::Camera))
        return nullptr;
    picker->m_parameter = parameter;
    // Fixed here for the picker's life. It decides whether taps are marked, how large an item is,
    // and whether a new picture replaces the old ones or joins them.
    picker->m_isSingleSelect = !parameter->isMultiSelect();
    picker->setTitle(parameter->name());
    return picker;
}

kit::Ref<kit::NavigationController>
GalleryImagePickerViewController::formSheetForParameter(const platform::store::Ref<ZLParameter> &parameter,
                                                        const kit::Ref<GalleryImagePickerViewControllerDelegate> &delegate)
{
    kit::Ref<GalleryImagePickerViewController> gallery = initWithParameter(parameter);
    if (!gallery)
        return nullptr;
    // Photos without a picture are skipped, so grid positions can differ from photosArray
    // positions: with three photos and no image in the second, item 1 shows the third.
    QList<QImage> images;
    for (const platform::store::Ref<ZLPhoto> &photo : parameter->photosArray())
        if (photo && !photo->image().isNull())
            images.append(photo->image());
    gallery->setGalleryPhotos(images);
    gallery->setDelegate(delegate);
    auto navigation = std::make_shared<kit::NavigationController>(gallery);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    return navigation;
}

GalleryImagePickerViewController::GalleryImagePickerViewController() = default;

GalleryImagePickerViewController::~GalleryImagePickerViewController()
{
    // The grid may already be gone with its parent view, in which case the QPointer is null. If it
    // is still alive it holds plain pointers to this object, which have to be taken back before
    // the object goes.
    if (m_collectionView) {
        m_collectionView->setDataSource(static_cast<kit::CollectionViewDataSource *>(nullptr));
        m_collectionView->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(nullptr));
    }
}

void GalleryImagePickerViewController::setGalleryPhotos(const std::optional<QList<QImage>> &photos)
{
    // An empty list is ignored, so this setter cannot clear the grid; deleteSelected does that.
    if (!photos || photos->isEmpty())
        return;
    m_imagesArray = *photos;
    if (m_collectionView)
        m_collectionView->reloadData();
}

void GalleryImagePickerViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    QWidget *root = view();

    m_layout = std::make_shared<kit::FlowLayout>();
    m_layout->setSectionInset(QMargins(1, 1, 1, 1));
    m_layout->setDelegate(static_cast<kit::FlowLayoutDelegate *>(this));
    m_collectionView = new kit::CollectionView(m_layout, root);
    m_collectionView->setGeometry(root->rect());
    kit::view::setAutoresizingMask(m_collectionView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setBackgroundColor(m_collectionView, SkinManager::defaultManager().colors().containerBackgroundColor());
    kit::view::addSubview(root, m_collectionView);
    // Selection is on in single mode as well, but there didSelectItemAtIndexPath ignores it and
    // deleteSelected does not consult it.
    m_collectionView->setAllowsMultipleSelection(true);
    m_collectionView->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(this));
    m_collectionView->setDataSource(static_cast<kit::CollectionViewDataSource *>(this));
    // The identifier has to be the one cellForItemAtIndexPath dequeues with.
    m_collectionView->registerNib(GelleryCollectionViewCell::NibName, CellIdentifier);

    // The buttons belong to this controller's own navigation item, so a strong reference in their
    // handlers would keep the controller alive through itself. The weak one needs the controller
    // to be owned by a shared pointer, as initWithParameter arranges; otherwise it is empty and
    // the buttons do nothing.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto action = [weak](void (GalleryImagePickerViewController::*member)()) {
        return [weak, member](kit::BarButtonItem &) {
            if (auto self = std::dynamic_pointer_cast<GalleryImagePickerViewController>(weak.lock()))
                ((*self).*member)();
        };
    };
    const std::optional<QFont> iconFont = SkinManager::defaultManager().fonts().icoMoonFont().fontWithSize(GlyphPointSize);
    auto glyphButton = [&](char16_t glyph, void (GalleryImagePickerViewController::*member)()) {
        kit::Ref<kit::BarButtonItem> item = kit::BarButtonItem::withTitle(QString(QChar(glyph)), kit::BarButtonItem::Style::Plain, action(member));
        // Without the icon font the button keeps its default font and still carries the glyph's
        // character.
        if (iconFont)
            item->setTitleFont(*iconFont);
        return item;
    };

    const kit::Ref<kit::BarButtonItem> cancelItem =
        kit::BarButtonItem::withTitle(QStringLiteral("Cancel"), kit::BarButtonItem::Style::Plain, action(&GalleryImagePickerViewController::cancel));
    const kit::Ref<kit::BarButtonItem> deleteItem = glyphButton(DeleteGlyph, &GalleryImagePickerViewController::deleteSelected);
    const kit::Ref<kit::BarButtonItem> doneItem =
        kit::BarButtonItem::withTitle(QStringLiteral("Done"), kit::BarButtonItem::Style::Plain, action(&GalleryImagePickerViewController::done));

    navigationItem().setLeftBarButtonItems({cancelItem, toolbarSpace(), deleteItem, toolbarSpace(), toolbarSpace(), toolbarSpace()});
    // With both sources the list becomes Done, space, camera, space, gallery, space, space; with
    // the library alone the camera and the space after it are missing.
    std::vector<kit::Ref<kit::BarButtonItem>> right{doneItem, toolbarSpace()};
    // Asked once, camera first.
    const bool cameraAvailable = ImagePickerController::isSourceTypeAvailable(SourceType::Camera);
    const bool libraryAvailable = ImagePickerController::isSourceTypeAvailable(SourceType::PhotoLibrary);
    if (cameraAvailable) {
        kit::Ref<kit::BarButtonItem> camera = glyphButton(CameraGlyph, &GalleryImagePickerViewController::openImagePicker);
        camera->setAccessibilityIdentifier(CameraIdentifier);
        right.push_back(camera);
        right.push_back(toolbarSpace());
    }
    if (libraryAvailable) {
        kit::Ref<kit::BarButtonItem> gallery = glyphButton(GalleryGlyph, &GalleryImagePickerViewController::openGallery);
        gallery->setAccessibilityIdentifier(GalleryIdentifier);
        right.push_back(gallery);
        right.push_back(toolbarSpace());
        right.push_back(toolbarSpace());
    }
    navigationItem().setRightBarButtonItems(right);
}

void GalleryImagePickerViewController::viewDidLayoutSubviews()
{
    kit::ViewController::viewDidLayoutSubviews();
    // The layout asks its sizes again for the new bounds; the empty batch moves nothing itself,
    // so it cannot start another pass.
    if (!m_collectionView || std::exchange(m_inLayoutPass, true))
        return;
    // Reached by the outermost call alone: a pass started from inside the batch finds the flag
    // true and returns, so the count rises once. A missing grid returns before the exchange, which
    // leaves the flag false.
    ++m_layoutPasses;
    m_collectionView->performBatchUpdates({}, {});
    m_inLayoutPass = false;
}

void GalleryImagePickerViewController::loadView()
{
    auto *root = new QWidget;
    // A starting size. The grid takes this rectangle in viewDidLoad and follows later changes
    // through its autoresizing mask.
    root->resize(768, 1024);
    setView(root);
}

int GalleryImagePickerViewController::numberOfItemsInSection(kit::CollectionView *, int)
{
    return int(m_imagesArray.size());
}

kit::CollectionViewCell *GalleryImagePickerViewController::cellForItemAtIndexPath(kit::CollectionView *collection,
                                                                                 const kit::IndexPath &indexPath)
{
    kit::CollectionViewCell *dequeued = collection->dequeueReusableCell(CellIdentifier, indexPath);
    auto *cell = dynamic_cast<GelleryCollectionViewCell *>(dequeued);
    // A cell of another class is handed back as it came, with no image or mark.
    if (!cell)
        return dequeued;
    if (cell->imageView() && indexPath.item() >= 0 && indexPath.item() < m_imagesArray.size())
        cell->imageView()->setImage(m_imagesArray.at(indexPath.item()));
    // The cell may have served another item before, so its state starts at false and is raised
    // again if the collection lists this path as selected. That mark is drawn without animation,
    // since the user did not just tap it.
    cell->setSelected(false);
    const std::vector<kit::IndexPath> selected = collection->indexPathsForSelectedItems();
    if (std::find(selected.begin(), selected.end(), indexPath) != selected.end()) {
        cell->showSelected(false);
        cell->setSelected(true);
    }
    return cell;
}

void GalleryImagePickerViewController::markCell(const kit::IndexPath &indexPath, bool selected, bool animated)
{
    if (!m_collectionView)
        return;
    auto *cell = dynamic_cast<GelleryCollectionViewCell *>(m_collectionView->cellForItemAtIndexPath(indexPath));
    // When the collection has no cell for the path nothing is drawn now; cellForItemAtIndexPath
    // draws the mark from the collection's selection when it next prepares that cell.
    if (!cell)
        return;
    if (selected)
        cell->showSelected(animated);
    else
        cell->showUnSelected(animated);
    cell->setSelected(selected);
}

void GalleryImagePickerViewController::didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath)
{
    if (!m_isSingleSelect)
        markCell(indexPath, true, true);
}

void GalleryImagePickerViewController::didDeselectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath)
{
    if (!m_isSingleSelect)
        markCell(indexPath, false, true);
}

// In single mode the item is as large as the grid's parent view. Before the grid exists that
// branch gives the invalid size -1 × -1, while the grid branch gives 0 × 0.
QSizeF GalleryImagePickerViewController::itemSize() const
{
    if (m_isSingleSelect) {
        const QWidget *root = m_collectionView ? m_collectionView->parentWidget() : nullptr;
        return QSizeF(root ? root->size() : QSize());
    }
    const kit::TraitCollection traits = traitCollection();
    // A tablet, or a screen with compact height, gets four columns; the rest get two.
    const bool wide = traits.verticalSizeClass == kit::SizeClass::Compact || traits.userInterfaceIdiom == kit::UserInterfaceIdiom::Pad;
    const int columns = wide ? 4 : 2;
    const double width = m_collectionView ? m_collectionView->width() : 0;
    const double side = width / columns;
    // The 1.5 taken from each item pays for the insets and the spacing. At width 375 with two
    // columns, 187.5 - 1.5 = 186, and 186 + 186 + 1 between + 2 at the edges = 375. With four
    // columns one point is left over before rounding.
    return QSizeF(std::max(0.0, side - 1.5), std::max(0.0, side - 2.0));
}

QSize GalleryImagePickerViewController::sizeForItemAtIndexPath(kit::CollectionView *, kit::FlowLayout *, const kit::IndexPath &)
{
    // The flow layout places whole points: the half point goes, so a line never overflows.
    const QSizeF size = itemSize();
    // At width 320 an item is 158.5 wide and becomes 158, so a line takes 158 + 158 + 3 = 319;
    // rounding up to 159 would need 321 and push the second item to the next line.
    return QSize(int(std::floor(size.width())), int(std::floor(size.height())));
}

std::optional<int> GalleryImagePickerViewController::minimumLineSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    return 1;
}

std::optional<int> GalleryImagePickerViewController::minimumInteritemSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    return 1;
}

void GalleryImagePickerViewController::openImagePicker()
{
    openSource(SourceType::Camera);
}

void GalleryImagePickerViewController::openGallery()
{
    openSource(SourceType::PhotoLibrary);
}

void GalleryImagePickerViewController::openSource(SourceType source)
{
    auto picker = std::make_shared<ImagePickerController>();
    picker->setSourceType(source);
    picker->setDelegate(static_cast<platform::imagepicker::ImagePickerControllerDelegate *>(this));
    // Editing has to be allowed because the callback reads the picture under EditedImageKey and no
    // other key.
    picker->setAllowsEditing(true);
    picker->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    present(picker, true);
}

void GalleryImagePickerViewController::imagePickerController(ImagePickerController *picker, const QVariantMap &info)
{
    // Taken out of info before the picker is dismissed. A missing key gives an invalid variant,
    // which the type check below turns away; the picker closes in that case too.
    const QVariant edited = info.value(platform::imagepicker::EditedImageKey);
    if (picker)
        picker->dismiss(true);
    if (edited.typeId() != QMetaType::QImage || edited.value<QImage>().isNull())
        return;
    // Empties the list first, so the new picture becomes item 0. This relies on the batch block
    // having run by the time performBatchUpdates returns: a block run later would clear the new
    // picture as well.
    if (m_isSingleSelect)
        deleteSelected();
    m_imagesArray.append(edited.value<QImage>());
    // The list grows first, so the new path is the last index: with three pictures before, the
    // fourth goes in as item 3.
    if (m_collectionView)
        m_collectionView->insertItems({kit::IndexPath::forItem(int(m_imagesArray.size()) - 1, 0)});
}

void GalleryImagePickerViewController::imagePickerControllerDidCancel(ImagePickerController *picker)
{
    if (picker)
        picker->dismiss(true);
}

void GalleryImagePickerViewController::deleteSelected()
{
    if (!m_collectionView)
        return;
    if (!m_isSingleSelect) {
        const std::vector<kit::IndexPath> selected = m_collectionView->indexPathsForSelectedItems();
        if (selected.empty())
            return;
        std::vector<int> items;
        for (const kit::IndexPath &path : selected)
            items.push_back(path.item());
        // Removal runs from the highest index down so the lower ones stay valid. With A B C D and
        // items 1 and 3 selected, D goes, then B, leaving A C; the other way round, removing B
        // first would leave nothing at index 3.
        std::sort(items.begin(), items.end(), std::greater<int>());
        // A repeated index would remove a second picture, the one that moved into the freed place.
        items.erase(std::unique(items.begin(), items.end()), items.end());
        for (int item : items)
            if (item >= 0 && item < m_imagesArray.size())
                m_imagesArray.removeAt(item);
        // The grid gets the paths as they were before the removal, after the list has already
        // shrunk.
        m_collectionView->deleteItems(selected);
        return;
    }
    if (m_imagesArray.isEmpty())
        return;
    // A single-value parameter opened with several photos has them all in the grid: every one
    // of them leaves with the list, so grid and list stay alike.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The list is cleared inside the block, together with the grid's deletion, so the item count
    // changes within the update and not before it.
    m_collectionView->performBatchUpdates([weak] {
        auto self = std::dynamic_pointer_cast<GalleryImagePickerViewController>(weak.lock());
        if (!self)
            return;
        // The paths are gathered before the clear, because the loop counts the list.
        std::vector<kit::IndexPath> removed;
        for (int item = 0; item < self->m_imagesArray.size(); ++item)
            removed.push_back(kit::IndexPath::forItem(item, 0));
        self->m_imagesArray.clear();
        self->m_collectionView->deleteItems(removed);
    }, {});
}

void GalleryImagePickerViewController::done()
{
    // A picker that was not made through initWithParameter has no parameter, and then nothing is
    // sent. An empty list is sent like any other, which is how the receiver learns that all
    // pictures were deleted.
    if (!m_parameter)
        return;
    if (auto delegate = m_delegate.lock())
        delegate->galleryPicker(this, m_imagesArray, m_parameter);
}

void GalleryImagePickerViewController::cancel()
{
    // The edited list is neither restored nor sent, so the receiver hears of the cancel without
    // the changes.
    if (auto delegate = m_delegate.lock())
        delegate->galleryPickerDidCancel(this);
}

kit::Ref<kit::BarButtonItem> GalleryImagePickerViewController::toolbarSpace()
{
    return kit::BarButtonItem::flexibleSpace();
}

void GalleryImagePickerViewController::showAssetsLibrary(std::function<void(const std::optional<QList<QImage>> &)> completion)
{
    const QString folder = platform::imagepicker::PhotoLibrary::folder();
    // The folder is listed and the thumbnails are read on a background queue. The block captures
    // the folder and the completion but not this, so the picker may go away meanwhile.
    platform::dispatch::Queue::global()->async([folder, completion = std::move(completion)] {
        std::optional<QList<QImage>> images;
        if (QFileInfo(folder).isDir()) {
            // From here the result is a list, possibly empty. A missing folder leaves it unset, so
            // completion can tell an empty library from one that could not be listed.
            images.emplace();
            // The library is read from its end: the latest picture comes first.
            const std::vector<platform::imagepicker::PhotoLibraryItem> items = platform::imagepicker::PhotoLibrary::list(folder);
            for (auto item = items.crbegin(); item != items.crend(); ++item) {
                const QImage thumbnail = platform::imagepicker::PhotoLibrary::readThumbnail(item->path, QSize(150, 150));
                if (!thumbnail.isNull())
                    images->append(thumbnail);
            }
        } else {
            ZLOG_WARNING(QStringLiteral("The photo library cannot be listed: no folder at %1").arg(folder));
        }
        // Completion is called on the main queue, where it may touch views.
        platform::dispatch::Queue::main()->async([images, completion] {
            if (completion)
                completion(images);
        });
    });
}
