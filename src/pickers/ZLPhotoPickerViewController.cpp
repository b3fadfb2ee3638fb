/*
 * Keeps the list of chosen photos and makes the strip, the large preview, the buttons and the
 * notice follow it. The list's setters all end in collectionImagesDidChange(), which applies the
 * maximum and updates the controls, while viewDidLoad() brings the outlets to the same state
 * without animation. New photos come in through openPickerForsourceType() after access is granted,
 * and donePressed() hands the list to the delegate. Blocks that may run later hold the picker
 * weakly, except in setPreviewImage(), which keeps it alive on purpose.
 */
#include "pickers/ZLPhotoPickerViewController.h"

#include "pickers/SkinHalper.h"
#include "pickers/ZLScaledImageView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLService.h"

#include "platform/kit/AlertController.h"
#include "platform/kit/Label.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/privacy/Privacy.h"

#include <QPushButton>

using platform::imagepicker::ImagePickerController;
using platform::imagepicker::SourceType;

namespace {

using Picker = ZLPhotoPickerViewController;

// The pointer is empty unless a shared pointer owns the picker, and blocks that lock an empty one
// do nothing. The picker therefore has to be created through shared ownership, as instantiate()
// does.
std::weak_ptr<kit::ViewController> weakPicker(Picker *picker)
{
    return picker->weak_from_this();
}

// Null when the picker has gone; otherwise the returned pointer keeps it alive while the caller's
// block works on it.
std::shared_ptr<Picker> lockPicker(const std::weak_ptr<kit::ViewController> &weak)
{
    return std::dynamic_pointer_cast<Picker>(weak.lock());
}

// Gives the button the colour of its enabled state. A source button that must look switched off
// needs enableSourceButton() after this, or it would appear usable.
void styleGlyphButton(QPushButton *button, const QString &glyph, int pointSize)
{
    // Without the symbol font the button keeps the platform's; the glyph is its title all the same.
    if (const std::optional<QFont> font = SkinFonts::fontWithName(SkinHalper::Fonts::ZLSymbolsFont::ZLSymbolsFontName, pointSize))
        button->setFont(*font);
    button->setText(glyph);
    ZLSurveyPickerViewController::setTitleColor(button, SkinManager::defaultManager().colors().formIconColor());
}

} // namespace

// The sources are asked for once, here. The answers decide in viewDidLoad() which buttons are
// hidden and in setPickersEnabled() which are switched, so a source that appears later is not
// noticed by this picker.
ZLPhotoPickerViewController::ZLPhotoPickerViewController()
    : m_canOpenCamera(ImagePickerController::isSourceTypeAvailable(SourceType::Camera)),
      m_canOpenLibrary(ImagePickerController::isSourceTypeAvailable(SourceType::PhotoLibrary))
{
}

ZLPhotoPickerViewController::~ZLPhotoPickerViewController()
{
    // The strip was given pointers to this object as its data source and delegate. They are taken
    // back so that a strip that outlives the picker does not call into a destroyed object.
    if (m_imagesCollectionView) {
        m_imagesCollectionView->setDataSource(static_cast<kit::CollectionViewDataSource *>(nullptr));
        m_imagesCollectionView->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(nullptr));
    }
}

// Null when the storyboard cannot be found, so both photoPickerWithDelegate() variants test the
// result before using it.
kit::Ref<ZLPhotoPickerViewController> ZLPhotoPickerViewController::instantiate()
{
    const kit::Ref<kit::Storyboard> storyboard = kit::Storyboard::storyboardWithName(StoryboardName);
    return storyboard ? storyboard->instantiate<ZLPhotoPickerViewController>(Identifier) : nullptr;
}

kit::Ref<ZLPhotoPickerViewController>
ZLPhotoPickerViewController::photoPickerWithDelegate(const kit::Ref<ZLPhotoPickerViewControllerDelegate> &delegate,
                                                     const std::optional<QList<QImage>> &images)
{
    kit::Ref<ZLPhotoPickerViewController> picker = instantiate();
    if (!picker)
        return nullptr;
    picker->setDelegate(delegate);
    // The photos are put in before the picker is handed out, so a view loaded afterwards starts
    // with them in viewDidLoad(). An absent or empty list leaves the picker's own list as it is.
    if (images && !images->isEmpty())
        picker->setCollectionImages(*images);
    return picker;
}

// The same steps as the variant above, for a delegate passed as a plain pointer.
kit::Ref<ZLPhotoPickerViewController> ZLPhotoPickerViewController::photoPickerWithDelegate(ZLPhotoPickerViewControllerDelegate *delegate,
                                                                                           const std::optional<QList<QImage>> &images)
{
    kit::Ref<ZLPhotoPickerViewController> picker = instantiate();
    if (!picker)
        return nullptr;
    picker->setDelegate(delegate);
    if (images && !images->isEmpty())
        picker->setCollectionImages(*images);
    return picker;
}

// ---- The list ----

void ZLPhotoPickerViewController::setCollectionImages(const QList<QImage> &images)
{
    // A null image has nothing to show or to upload.
    m_collectionImages.clear();
    // Five images of which one is null leave four, in their order. The follow-up runs once after
    // the loop, so the strip is not reloaded for each photo.
    for (const QImage &image : images)
        if (!image.isNull())
            m_collectionImages.append(image);
    collectionImagesDidChange();
}

void ZLPhotoPickerViewController::appendCollectionImage(const QImage &image)
{
    // A null image returns before the follow-up, so neither the controls nor the strip are
    // touched.
    if (image.isNull())
        return;
    m_collectionImages.append(image);
    collectionImagesDidChange();
}

void ZLPhotoPickerViewController::removeCollectionImageAt(qsizetype index)
{
    // An index outside the list changes nothing and triggers no follow-up.
    if (index < 0 || index >= m_collectionImages.size())
        return;
    m_collectionImages.removeAt(index);
    collectionImagesDidChange();
}

// The common end of each change to the list. It first settles the length and then derives the
// controls from it, so they never reflect photos that are about to be cut off.
void ZLPhotoPickerViewController::collectionImagesDidChange()
{
    // With a maximum of 3, two photos leave the sources on. Three switch them off with nothing
    // cut, and five are cut to the first three.
    if (m_collectionImages.size() < m_maximumNumberOfImages) {
        setPickersEnabled(true);
    } else {
        m_collectionImages.resize(qsizetype(m_maximumNumberOfImages));
        setPickersEnabled(false);
    }
    const bool hasImages = !m_collectionImages.isEmpty();
    // The delete button and the strip's container show together when there are photos, and the
    // empty state shows when there are none. Each switch returns early if its view is missing or
    // already right.
    enableDeleteButton(hasImages, true);
    enableContainerView(hasImages, true);
    enableEmptyState(!hasImages, true);
    // Inside a deletion's batch the batch deletes the item itself; a full reload there would
    // count the strip's items before the batch announces its deletion, and the batch would then
    // find one item too few. The deletion reloads once the batch has finished.
    if (m_imagesCollectionView && !m_inDeletionBatch) {
        // Counts the reloads made here; those in viewDidLoad() and after a deletion are not
        // included.
        ++m_stripReloads;
        m_imagesCollectionView->reloadData();
    }
}

// ---- Outlets ----

void ZLPhotoPickerViewController::setEmptyStateLabel(kit::Label *label)
{
    m_emptyStateLabel = label;
    if (!label)
        return;
    if (const std::optional<QFont> font =
            SkinFonts::fontWithName(SkinHalper::Fonts::ZLSymbolsFont::ZLSymbolsFontName, EmptyStateGlyphPointSize))
        label->setFont(*font);
    label->setTextColor(SkinHalper::Colors::ZLLightGray());
    label->setText(SkinHalper::Fonts::ZLSymbolsFont::U_Image());
}

void ZLPhotoPickerViewController::setSeparatorViews(const QList<QWidget *> &views)
{
    // The list is kept as given, null entries included, so code that walks it has to test each
    // view as the loop below does.
    m_separatorViews = views;
    for (QWidget *view : views)
        if (view)
            kit::view::setBackgroundColor(view, SkinHalper::Colors::ZLSeparatorColor());
}

void ZLPhotoPickerViewController::setNotificationLabel(kit::Label *label)
{
    m_notificationLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().formGeneralText())
        label->setFont(*font);
    label->setTextColor(skin.colors().formPickerTextColor());
    // Blank until setLimitationNotification() fills in the maximum at the end of viewDidLoad().
    label->setText(QString());
}

void ZLPhotoPickerViewController::setBottomContainerView(QWidget *view)
{
    m_bottomContainerView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinHalper::Colors::ZLBarSecondaryBackgroundColor());
}

void ZLPhotoPickerViewController::setCameraButton(QPushButton *button)
{
    m_cameraButton = button;
    if (button)
        styleGlyphButton(button, SkinHalper::Fonts::ZLSymbolsFont::U_Add_Camera(), SourceGlyphPointSize);
}

void ZLPhotoPickerViewController::setGalleryButton(QPushButton *button)
{
    m_galleryButton = button;
    if (button)
        styleGlyphButton(button, SkinHalper::Fonts::ZLSymbolsFont::U_Add_Gallery(), SourceGlyphPointSize);
}

void ZLPhotoPickerViewController::setDeleteButton(QPushButton *button)
{
    m_deleteButton = button;
    if (button)
        styleGlyphButton(button, SkinHalper::Fonts::ZLSymbolsFont::U_Trash(), DeleteGlyphPointSize);
}

void ZLPhotoPickerViewController::setImagesCollectionView(kit::CollectionView *view)
{
    m_imagesCollectionView = view;
    if (!view)
        return;
    // The picker serves the strip in three roles: it supplies the cells, hears of selections and
    // gives the item sizes. The destructor clears the first two.
    view->setDataSource(static_cast<kit::CollectionViewDataSource *>(this));
    view->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(this));
    // sizeForItemAtIndexPath() belongs to the flow layout's delegate, so a strip with another kind
    // of layout would not ask this picker for sizes.
    if (auto *layout = dynamic_cast<kit::FlowLayout *>(view->collectionViewLayout()))
        layout->setDelegate(static_cast<kit::FlowLayoutDelegate *>(this));
    // The strip draws no scroll indicator at all.
    view->setAllowsMultipleSelection(false);
}

// ---- Set-up ----

void ZLPhotoPickerViewController::viewDidLoad()
{
    ZLSurveyPickerViewController::viewDidLoad();
    applyTopBarConfigurations();
    // A source the device lacks is hidden altogether, while a full list merely switches a button
    // off.
    if (m_cameraButton)
        m_cameraButton->setHidden(!m_canOpenCamera);
    if (m_galleryButton)
        m_galleryButton->setHidden(!m_canOpenLibrary);
    const bool hasImages = !m_collectionImages.isEmpty();
    // The list may have been filled before the outlets were connected, when the switches had no
    // view to act on, so their states are applied again here. Nothing is animated, as this is the
    // first state and not a change.
    enableDeleteButton(hasImages, false);
    enableContainerView(hasImages, false);
    enableEmptyState(!hasImages, false);
    // Only the buttons: the notice keeps its normal colour until a later change of the list.
    if (m_collectionImages.size() >= m_maximumNumberOfImages) {
        enableCameraButton(false);
        enablePhotoLibraryButton(false);
    }
    if (hasImages && m_imagesCollectionView) {
        // The strip counts its items first, or the selection would not outlive its first load.
        m_imagesCollectionView->reloadData();
        // Selecting by code does not run didSelectItemAtIndexPath(), so the frame is refreshed
        // next and the preview is set separately below.
        m_imagesCollectionView->selectItem(kit::IndexPath::forItem(0, 0), false, kit::CollectionView::ScrollPosition::None);
        refreshThumbnailHighlights();
    }
    if (hasImages)
        setPreviewImage(m_collectionImages.first(), false);
    setLimitationNotification();
}

// Without a living delegate there is no configuration, which the empty result expresses.
std::optional<ZLBarAppearanceConfiguration> ZLPhotoPickerViewController::delegateAppearanceConfiguration()
{
    if (auto delegate = m_delegate.lock())
        return delegate->photoPickerViewControllerAppearanceConfiguration(this);
    return std::nullopt;
}

void ZLPhotoPickerViewController::setLimitationNotification()
{
    // Always the plural, also for a maximum of one.
    if (m_notificationLabel)
        m_notificationLabel->setText(QStringLiteral("Maximum ") + QString::number(m_maximumNumberOfImages) + QStringLiteral(" images"));
}

// ---- Switches ----

void ZLPhotoPickerViewController::enableEmptyState(bool enable, bool animated)
{
    // A view that is hidden while it should show, or shown while it should be hidden, gives equal
    // values here. Unequal ones mean it is already right: enable true with a visible label
    // compares false with true and returns, so no needless fade runs.
    if (!m_emptyStateLabel || m_emptyStateLabel->isHidden() != enable)
        return;
    const std::weak_ptr<kit::ViewController> weak = weakPicker(this);
    kit::transition(m_emptyStateLabel, animated ? TransitionDuration : 0, kit::AnimationOptionTransitionCrossDissolve, [weak, enable] {
        auto self = lockPicker(weak);
        if (!self || !self->m_emptyStateLabel)
            return;
        self->m_emptyStateLabel->setHidden(!enable);
        // The page's background changes together with the label: the skin's background colour
        // behind the empty state, white behind photos. It is left alone while the view is not
        // loaded.
        if (self->isViewLoaded())
            kit::view::setBackgroundColor(self->view(), enable ? SkinHalper::Colors::ZLBackgroundColor() : QColor(Qt::white));
    });
}

void ZLPhotoPickerViewController::enableContainerView(bool enable, bool animated)
{
    // The same test as in enableEmptyState(): unequal values mean the container is already in the
    // wanted state.
    if (!m_bottomContainerView || m_bottomContainerView->isHidden() != enable)
        return;
    const std::weak_ptr<kit::ViewController> weak = weakPicker(this);
    kit::transition(m_bottomContainerView, animated ? TransitionDuration : 0, kit::AnimationOptionTransitionCrossDissolve,
                          [weak, enable] {
                              if (auto self = lockPicker(weak); self && self->m_bottomContainerView)
                                  self->m_bottomContainerView->setHidden(!enable);
                          });
}

// Shows an image in the large preview without touching the strip or its selection, so callers keep
// those in step. A null image empties the preview, which deletePressed() uses once the last photo
// is gone.
void ZLPhotoPickerViewController::setPreviewImage(const QImage &image, bool animated)
{
    if (!m_previewImageView)
        return;
    // The picker stays until the fade has ended.
    const std::shared_ptr<Picker> self = lockPicker(weakPicker(this));
    // The view is guarded separately, because keeping the picker alive does not by itself stop the
    // preview widget from being deleted.
    QPointer<ZLScaledImageView> preview = m_previewImageView;
    // The second block does nothing when called; it is there to own the picker. Dropping it as
    // empty would end that hold.
    kit::transition(
        m_previewImageView, animated ? TransitionDuration : 0, kit::AnimationOptionTransitionCrossDissolve,
        [preview, image] {
            if (preview)
                preview->setImage(image);
        },
        [self](bool) {});
}

void ZLPhotoPickerViewController::enableDeleteButton(bool enable, bool animated)
{
    // Returns when the button is already in the wanted state, as the other two switches do.
    if (!m_deleteButton || m_deleteButton->isHidden() != enable)
        return;
    const std::weak_ptr<kit::ViewController> weak = weakPicker(this);
    kit::transition(m_deleteButton, animated ? TransitionDuration : 0, kit::AnimationOptionTransitionCrossDissolve, [weak, enable] {
        if (auto self = lockPicker(weak); self && self->m_deleteButton)
            self->m_deleteButton->setHidden(!enable);
    });
}

// Switches adding on or off as the list drops below or reaches its maximum. A source the device
// lacks is passed over, and the notice turns to the mandatory colour while nothing more can be
// added.
void ZLPhotoPickerViewController::setPickersEnabled(bool enabled)
{
    if (m_canOpenCamera)
        enableCameraButton(enabled);
    if (m_canOpenLibrary)
        enablePhotoLibraryButton(enabled);
    if (m_notificationLabel) {
        SkinColors &colors = SkinManager::defaultManager().colors();
        m_notificationLabel->setTextColor(enabled ? colors.formPickerTextColor() : colors.formMandatoryColor());
    }
}

namespace {

// Sets the mouse behaviour and the colour together, so a button that ignores touches also looks
// that way. Both directions are handled, which lets a deletion from a full list bring the sources
// back.
void enableSourceButton(QPushButton *button, bool enable)
{
    if (!button)
        return;
    // Touches pass by a switched-off button; its look is only the title colour.
    button->setAttribute(Qt::WA_TransparentForMouseEvents, !enable);
    SkinColors &colors = SkinManager::defaultManager().colors();
    ZLSurveyPickerViewController::setTitleColor(button, enable ? colors.formIconColor() : colors.cellDisabledColor());
}

} // namespace

void ZLPhotoPickerViewController::enableCameraButton(bool enable)
{
    enableSourceButton(m_cameraButton, enable);
}

void ZLPhotoPickerViewController::enablePhotoLibraryButton(bool enable)
{
    enableSourceButton(m_galleryButton, enable);
}

// ---- Actions ----

void ZLPhotoPickerViewController::cancelPressed()
{
    // Nothing here closes the picker or clears its list; the delegate is told and decides what
    // follows. The same holds for donePressed().
    if (auto delegate = m_delegate.lock())
        delegate->photoPickerViewControllerDidCancel(this);
}

void ZLPhotoPickerViewController::donePressed()
{
    // The list goes out as it stands, which may be empty, but holds no null images and no more
    // than the maximum.
    if (auto delegate = m_delegate.lock())
        delegate->photoPickerViewController(this, m_collectionImages);
}

void ZLPhotoPickerViewController::cameraPressed()
{
    openCamera();
}

void ZLPhotoPickerViewController::galleryPressed()
{
    openGallery();
}

// The strip's selection is the single source for this; the picker keeps no copy. The result is
// empty when there is no strip or nothing is selected.
std::optional<int> ZLPhotoPickerViewController::selectedItem() const
{
    if (!m_imagesCollectionView)
        return std::nullopt;
    const std::vector<kit::IndexPath> selected = m_imagesCollectionView->indexPathsForSelectedItems();
    if (selected.empty())
        return std::nullopt;
    return selected.front().item();
}

// Deletes the selected photo from the list and the strip in one batch, then selects the first that
// is left. Deleting item 2 of A, B, C, D leaves A, B, D, with A in the preview and item 0
// selected.
void ZLPhotoPickerViewController::deletePressed()
{
    const std::optional<int> item = selectedItem();
    if (!item || *item < 0 || *item >= m_collectionImages.size())
        return;
    const std::weak_ptr<kit::ViewController> weak = weakPicker(this);
    // The number is copied now, so the batch works on the item that was selected when the button
    // was pressed.
    const int removed = *item;
    m_imagesCollectionView->performBatchUpdates(
        [weak, removed] {
            auto self = lockPicker(weak);
            if (!self)
                return;
            // The flag covers just the removal, which runs collectionImagesDidChange() before it
            // returns. It has to be cleared afterwards, or later changes of the list would no
            // longer reload the strip.
            self->m_inDeletionBatch = true;
            self->removeCollectionImageAt(removed);
            self->m_inDeletionBatch = false;
            // The list has already shrunk by one, and this announces the matching deletion to the
            // strip, so that its count and the list agree when the batch ends.
            if (self->m_imagesCollectionView)
                self->m_imagesCollectionView->deleteItems({kit::IndexPath::forItem(removed, 0)});
            self->setPreviewImage(self->m_collectionImages.isEmpty() ? QImage() : self->m_collectionImages.first(), true);
        },
        [weak](bool) {
            auto self = lockPicker(weak);
            // An empty list has no item 0 to select, and the empty state has taken the strip's
            // place by then.
            if (!self || self->m_collectionImages.isEmpty() || !self->m_imagesCollectionView)
                return;
            // This is the reload held back during the batch. It comes before the selection so that
            // the strip has counted the remaining items, and the frames are refreshed last because
            // they follow the selection.
            self->m_imagesCollectionView->reloadData();
            self->m_imagesCollectionView->selectItem(kit::IndexPath::forItem(0, 0), true, kit::CollectionView::ScrollPosition::Left);
            self->refreshThumbnailHighlights();
        });
}

// ---- Sources ----

void ZLPhotoPickerViewController::openCamera()
{
    const std::weak_ptr<kit::ViewController> weak = weakPicker(this);
    // The answer comes through a block, so the picker is held weakly and a late answer after it
    // has gone does nothing. A refusal shows an alert in place of the camera.
    ZLService::authorizeMediaType(platform::privacy::MediaTypeVideo, [weak](bool granted) {
        auto self = lockPicker(weak);
        if (!self)
            return;
        if (granted)
            self->openPickerForsourceType(SourceType::Camera);
        else
            self->present(ZLService::alertWithTitle(QString(), ALERT_NO_ACCESS_TO_CAMERA(), true), true);
    });
}

void ZLPhotoPickerViewController::openGallery()
{
    const std::weak_ptr<kit::ViewController> weak = weakPicker(this);
    // Follows the same path as openCamera(), with the photo library's own permission and alert
    // text.
    ZLService::authorizePhotoLibrary([weak](bool granted) {
        auto self = lockPicker(weak);
        if (!self)
            return;
        if (granted)
            self->openPickerForsourceType(SourceType::PhotoLibrary);
        else
            self->present(ZLService::alertWithTitle(QString(), ALERT_NO_ACCESS_TO_PHOTOS(), true), true);
    });
}

kit::Ref<ImagePickerController> ZLPhotoPickerViewController::openPickerForsourceType(SourceType sourceType)
{
    auto picker = std::make_shared<ImagePickerController>();
    picker->setSourceType(sourceType);
    // A finished or cancelled choice comes back to imagePickerController() or
    // imagePickerControllerDidCancel(), and both dismiss the platform picker.
    picker->setDelegate(static_cast<platform::imagepicker::ImagePickerControllerDelegate *>(this));
    // The intake reads nothing but the edited image, so editing has to be allowed; a choice
    // without one would be dismissed and add no photo.
    picker->setAllowsEditing(true);
    picker->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    present(picker, true);
    return picker;
}
