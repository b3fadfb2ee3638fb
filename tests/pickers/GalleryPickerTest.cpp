// The gallery picker of photo parameters: creation by the sources there are, the grid's photos,
// marks, deletion, intake from the platform image picker, item sizes, and Done and Cancel.

#include "PickersTestSupport.h"

#include "tests/support/TestEnvironment.h"
#include "ui/GelleryCollectionViewCell.h"

#include "Model/CoreData/ZLPhoto.h"
#include "Model/SkinFonts.h"

#include "platform/imagepicker/PhotoLibrary.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Font.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"

#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace pickerstest {
namespace {

using platform::imagepicker::EditedImageKey;
using platform::imagepicker::ImagePickerController;
using platform::imagepicker::OriginalImageKey;
using platform::imagepicker::SourceType;

QStringList list(std::initializer_list<const char *> items)
{
    QStringList names;
    for (const char *item : items)
        names << QString::fromLatin1(item);
    return names;
}

QStringList itemNames(const std::vector<kit::Ref<kit::BarButtonItem>> &items)
{
    QStringList names;
    for (const kit::Ref<kit::BarButtonItem> &item : items) {
        if (item->systemItem() == kit::BarButtonItem::SystemItem::FlexibleSpace)
            names << QStringLiteral("space");
        else if (!item->accessibilityIdentifier().isEmpty())
            names << item->accessibilityIdentifier();
        else if (item->title().size() == 1 && item->title().at(0).unicode() >= 0xE000)
            names << QStringLiteral("U+") + QString::number(item->title().at(0).unicode(), 16).toUpper();
        else
            names << item->title();
    }
    return names;
}

class GalleryPickerTest : public PickerStoreTest
{
protected:
    void SetUp() override
    {
        PickerStoreTest::SetUp();
        SkinFonts::registerFonts();
        delegate = std::make_shared<RecordingGalleryDelegate>();
        // No camera window here: the test answers the shown picker itself.
        ImagePickerController::setCameraWindowFactory([](QWidget *, std::function<void(const QImage &)>) { return nullptr; });
    }
    void TearDown() override
    {
        ImagePickerController::setCameraWindowFactory({});
        if (harness)
            harness->setRootViewController(nullptr);
        picker.reset();
        root.reset();
        harness.reset();
        parameter = nullptr;
        PickerStoreTest::TearDown();
    }

    // As the opening screens do: made for the parameter, its photos written, put in a
    // navigation controller and presented as a form sheet.
    void open(bool multiSelect, const QList<QImage> &photos, const kit::DeviceProfile &profile = kit::DeviceProfile::smallPhone(),
              kit::Orientation orientation = kit::Orientation::Portrait)
    {
        parameter = photoParameter(multiSelect);
        harness = std::make_unique<kit::test::Harness>(profile, orientation);
        root = std::make_shared<kit::ViewController>();
        harness->setRootViewController(root);
        harness->flush();
        picker = GalleryImagePickerViewController::initWithParameter(parameter);
        ASSERT_TRUE(picker);
        if (!photos.isEmpty())
            picker->setGalleryPhotos(photos);
        picker->setDelegate(delegate);
        auto navigation = std::make_shared<kit::NavigationController>(picker);
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        root->present(navigation, true);
        harness->flush();
        ASSERT_TRUE(picker->collectionView());
    }

    int gridCount() const { return picker->collectionView()->numberOfItemsInSection(0); }

    void select(int item)
    {
        picker->collectionView()->selectItem(kit::IndexPath::forItem(item, 0), false, kit::CollectionView::ScrollPosition::None);
        picker->didSelectItemAtIndexPath(picker->collectionView(), kit::IndexPath::forItem(item, 0));
    }

    GelleryCollectionViewCell *cell(int item) const
    {
        return dynamic_cast<GelleryCollectionViewCell *>(picker->collectionView()->cellForItemAtIndexPath(kit::IndexPath::forItem(item, 0)));
    }

    static bool marked(GelleryCollectionViewCell *cell)
    {
        return cell && cell->selectionImageView() && !cell->selectionImageView()->isHidden();
    }

    // The platform image picker the gallery picker showed, when it is on top.
    ImagePickerController *shownImagePicker() const { return dynamic_cast<ImagePickerController *>(harness->topViewController()); }

    kit::Ref<kit::BarButtonItem> rightItem(const QString &identifier) const
    {
        for (const kit::Ref<kit::BarButtonItem> &item : picker->navigationItem().rightBarButtonItems())
            if (item->accessibilityIdentifier() == identifier)
                return item;
        return nullptr;
    }

    bool noCountWarnings() const
    {
        for (const QString &warning : harness->warnings())
            if (warning.contains(QStringLiteral("do not match")))
                return false;
        return true;
    }

    std::shared_ptr<RecordingGalleryDelegate> delegate;
    std::unique_ptr<kit::test::Harness> harness;
    kit::Ref<kit::ViewController> root;
    kit::Ref<GalleryImagePickerViewController> picker;
    Ref<ZLReportParameter> parameter;
};

TEST_F(GalleryPickerTest, CreationAndBarItemsFollowTheSources)
{
    const struct
    {
        bool camera, library, created;
        QStringList right;
    } cases[] = {
        {true, true, true, list({"Done", "space", "Icon_Camera", "space", "Icon_Gallery", "space", "space"})},
        {false, true, true, list({"Done", "space", "Icon_Gallery", "space", "space"})},
        {true, false, true, list({"Done", "space", "Icon_Camera", "space"})},
        {false, false, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.right.join(QLatin1Char(',')).toStdString());
        Sources sources(c.camera, c.library);
        kit::Ref<GalleryImagePickerViewController> made = GalleryImagePickerViewController::initWithParameter(photoParameter(true));
        ASSERT_EQ(bool(made), c.created);
        if (!made)
            continue;
        made->view();
        EXPECT_EQ(itemNames(made->navigationItem().rightBarButtonItems()), c.right);
        EXPECT_EQ(itemNames(made->navigationItem().leftBarButtonItems()),
                  list({"Cancel", "space", "U+E9AC", "space", "space", "space"}));
        for (const kit::Ref<kit::BarButtonItem> &item : made->navigationItem().rightBarButtonItems()) {
            EXPECT_EQ(item->style(), kit::BarButtonItem::Style::Plain);
            if (item->title().size() == 1 && item->title().at(0).unicode() >= 0xE000) {
                EXPECT_EQ(item->title().at(0).unicode(), item->accessibilityIdentifier() == QStringLiteral("Icon_Camera") ? 0xE90F : 0xE90D);
                ASSERT_TRUE(item->titleFont());
                EXPECT_EQ(item->titleFont()->family(), QStringLiteral("IcoMoon-Free"));
                EXPECT_EQ(kit::fontSize(*item->titleFont()), 17);
            }
        }
    }
}

TEST_F(GalleryPickerTest, NoParameterMakesNoPicker)
{
    Sources sources(false, true);
    EXPECT_FALSE(GalleryImagePickerViewController::initWithParameter(nullptr));
}

TEST_F(GalleryPickerTest, TitleAndModeComeFromTheParameter)
{
    Sources sources(false, true);
    Ref<ZLReportParameter> named = photoParameter(true, QStringLiteral("Site photos"));
    kit::Ref<GalleryImagePickerViewController> made = GalleryImagePickerViewController::initWithParameter(named);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->title(), QStringLiteral("Site photos"));
    EXPECT_FALSE(made->isSingleSelect());
    EXPECT_EQ(made->parameter().get(), static_cast<ZLParameter *>(named.get()));

    // A parameter without a name nor a multi-select flag: no title, one image.
    Ref<ZLReportParameter> bare = main()->insert<ZLReportParameter>();
    made = GalleryImagePickerViewController::initWithParameter(bare);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->title().isEmpty());
    EXPECT_TRUE(made->isSingleSelect());
    made->view();
    EXPECT_TRUE(made->collectionView()->collectionViewLayout());
}

TEST_F(GalleryPickerTest, GalleryPhotosWrites)
{
    Sources sources(false, true);
    kit::Ref<GalleryImagePickerViewController> made = GalleryImagePickerViewController::initWithParameter(photoParameter(true));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->galleryPhotos().isEmpty());
    const QList<QImage> three = samplePhotos(3);
    made->setGalleryPhotos(three);
    EXPECT_FALSE(made->isViewLoaded());
    made->setGalleryPhotos(std::nullopt);
    made->setGalleryPhotos(QList<QImage>{});
    EXPECT_EQ(made->galleryPhotos(), three);
    // The grid's first build shows them in the written order.
    harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
    harness->setRootViewController(made);
    harness->flush();
    EXPECT_EQ(made->collectionView()->numberOfItemsInSection(0), 3);
    auto *first = dynamic_cast<GelleryCollectionViewCell *>(made->collectionView()->cellForItemAtIndexPath(kit::IndexPath::forItem(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->imageView()->image(), three[0]);
    const QList<QImage> two = samplePhotos(5).mid(3);
    made->setGalleryPhotos(two);
    EXPECT_EQ(made->galleryPhotos(), two);
    EXPECT_EQ(made->collectionView()->numberOfItemsInSection(0), 2);
}

TEST_F(GalleryPickerTest, OpensWithThePhotosUnselectedAndDoneReturnsThem)
{
    Sources sources(false, true);
    const QList<QImage> photos = samplePhotos(3);
    open(true, photos);
    EXPECT_EQ(gridCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cell(i));
        EXPECT_EQ(cell(i)->imageView()->image(), photos[i]);
        EXPECT_FALSE(marked(cell(i)));
        EXPECT_FALSE(cell(i)->isSelected());
    }
    picker->done();
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0], photos);
    EXPECT_EQ(delegate->parameters[0].get(), static_cast<ZLParameter *>(parameter.get()));
}

TEST_F(GalleryPickerTest, DeletingItemsOneAndThreeOfFiveLeavesTheRestInOrder)
{
    Sources sources(false, true);
    const QList<QImage> photos = samplePhotos(5);
    open(true, photos);
    select(1);
    select(3);
    EXPECT_TRUE(marked(cell(1)));
    EXPECT_TRUE(marked(cell(3)));
    EXPECT_FALSE(marked(cell(2)));
    picker->deleteSelected();
    harness->flush();
    EXPECT_EQ(gridCount(), 3);
    EXPECT_EQ(picker->galleryPhotos(), (QList<QImage>{photos[0], photos[2], photos[4]}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cell(i)->imageView()->image(), picker->galleryPhotos()[i]);
    EXPECT_TRUE(noCountWarnings());
    picker->done();
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0].size(), 3);
}

TEST_F(GalleryPickerTest, DeleteWithNothingSelectedChangesNothing)
{
    Sources sources(false, true);
    open(true, samplePhotos(4));
    picker->deleteSelected();
    harness->flush();
    EXPECT_EQ(gridCount(), 4);
    EXPECT_EQ(picker->galleryPhotos().size(), 4);
}

TEST_F(GalleryPickerTest, SingleSelectDrawsNoMarkAndDeleteRemovesEveryPhoto)
{
    Sources sources(false, true);
    // A single-value parameter that holds three photos: every one goes, grid and list alike.
    open(false, samplePhotos(3));
    ASSERT_TRUE(picker->isSingleSelect());
    EXPECT_EQ(gridCount(), 3);
    select(0);
    EXPECT_FALSE(marked(cell(0)));
    picker->deleteSelected();
    harness->flush();
    EXPECT_TRUE(picker->galleryPhotos().isEmpty());
    EXPECT_EQ(gridCount(), 0);
    EXPECT_TRUE(picker->collectionView()->visibleCells().empty());
    EXPECT_TRUE(noCountWarnings());
    // Nothing left: delete does nothing.
    picker->deleteSelected();
    picker->done();
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_TRUE(delegate->results[0].isEmpty());
}

TEST_F(GalleryPickerTest, SingleSelectNewPhotoReplacesEveryShownOne)
{
    Sources sources(false, true);
    open(false, samplePhotos(3));
    const QImage fresh = samplePhoto(42);
    picker->imagePickerController(nullptr, {{EditedImageKey, fresh}, {OriginalImageKey, samplePhoto(43)}});
    harness->flush();
    EXPECT_EQ(picker->galleryPhotos(), QList<QImage>{fresh});
    EXPECT_EQ(gridCount(), 1);
    ASSERT_TRUE(cell(0));
    EXPECT_EQ(cell(0)->imageView()->image(), fresh);
    EXPECT_TRUE(noCountWarnings());
    picker->done();
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0], QList<QImage>{fresh});
}

TEST_F(GalleryPickerTest, ThePlatformPickerAddsTheEditedImageOnly)
{
    Sources sources(true, true);
    const QList<QImage> photos = samplePhotos(2);
    open(true, photos);
    select(0);
    const struct
    {
        const char *what;
        const char *button;
        SourceType source;
        int answer; // 0 edited image, 1 only the original, 2 cancel
        int count;
    } steps[] = {{"library, edited", "Icon_Gallery", SourceType::PhotoLibrary, 0, 3},
                 {"camera, no edited image", "Icon_Camera", SourceType::Camera, 1, 3},
                 {"library, cancelled", "Icon_Gallery", SourceType::PhotoLibrary, 2, 3},
                 {"camera, edited", "Icon_Camera", SourceType::Camera, 0, 4}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        kit::Ref<kit::BarButtonItem> item = rightItem(QString::fromLatin1(step.button));
        ASSERT_TRUE(item);
        item->trigger();
        harness->flush();
        ImagePickerController *shown = shownImagePicker();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->sourceType(), step.source);
        EXPECT_TRUE(shown->allowsEditing());
        EXPECT_EQ(shown->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
        if (step.answer == 0)
            shown->finishPickingMediaWithInfo({{EditedImageKey, samplePhoto(step.count * 10)}, {OriginalImageKey, samplePhoto(1)}});
        else if (step.answer == 1)
            shown->finishPickingMediaWithInfo({{OriginalImageKey, samplePhoto(1)}});
        else
            shown->cancel();
        harness->flush();
        EXPECT_FALSE(shownImagePicker());
        EXPECT_EQ(gridCount(), step.count);
        EXPECT_EQ(picker->galleryPhotos().size(), step.count);
        // The new photo comes last, unselected; earlier selections stay.
        EXPECT_EQ(picker->collectionView()->indexPathsForSelectedItems(), std::vector<kit::IndexPath>{kit::IndexPath::forItem(0, 0)});
    }
    EXPECT_EQ(picker->galleryPhotos().last(), samplePhoto(40));
    EXPECT_EQ(picker->galleryPhotos().mid(0, 2), photos);
}

TEST_F(GalleryPickerTest, ThePlatformPickerThroughItsEditingStep)
{
    Sources sources(false, true);
    open(true, {});
    rightItem(QStringLiteral("Icon_Gallery"))->trigger();
    harness->flush();
    ImagePickerController *shown = shownImagePicker();
    ASSERT_TRUE(shown);
    const QImage wide = samplePhoto(3, QSize(400, 200));
    shown->pickImage(wide);
    EXPECT_TRUE(shown->isEditing());
    shown->useEditedImage();
    harness->flush();
    ASSERT_EQ(picker->galleryPhotos().size(), 1);
    // The square crop of the middle, small enough for the screen.
    EXPECT_EQ(picker->galleryPhotos()[0], wide.copy(100, 0, 200, 200));
}

struct SizeCase
{
    const char *name;
    kit::DeviceProfile profile;
    kit::Orientation orientation;
    bool multiSelect;
    int columns; // 0: the whole view
};

void PrintTo(const SizeCase &c, std::ostream *out)
{
    *out << c.name;
}

class GalleryItemSizes : public GalleryPickerTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(GalleryItemSizes, ByProfileOrientationAndMode)
{
    const SizeCase &c = GetParam();
    Sources sources(false, true);
    open(c.multiSelect, samplePhotos(6), c.profile, c.orientation);
    const QSizeF size = picker->itemSize();
    if (c.columns == 0) {
        EXPECT_EQ(size, QSizeF(picker->view()->size()));
    } else {
        const double side = picker->collectionView()->width() / double(c.columns);
        EXPECT_DOUBLE_EQ(size.width(), side - 1.5);
        EXPECT_DOUBLE_EQ(size.height(), side - 2.0);
    }
    // The layout has placed every item without overflowing a line, and no pass started another.
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 6);
    const int passes = picker->layoutPassCount();
    harness->flush();
    EXPECT_EQ(picker->layoutPassCount(), passes);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, GalleryItemSizes,
    ::testing::Values(SizeCase{"SmallPhoneUpright", kit::DeviceProfile::smallPhone(), kit::Orientation::Portrait, true, 2},
                      SizeCase{"PhoneUpright", kit::DeviceProfile::phone(), kit::Orientation::Portrait, true, 2},
                      SizeCase{"PhoneTurned", kit::DeviceProfile::phone(), kit::Orientation::Landscape, true, 4},
                      SizeCase{"TabletUpright", kit::DeviceProfile::tablet(), kit::Orientation::Portrait, true, 4},
                      SizeCase{"TabletTurned", kit::DeviceProfile::tablet(), kit::Orientation::Landscape, true, 4},
                      SizeCase{"SingleSelectPhone", kit::DeviceProfile::phone(), kit::Orientation::Portrait, false, 0},
                      SizeCase{"SingleSelectTablet", kit::DeviceProfile::tablet(), kit::Orientation::Portrait, false, 0}),
    [](const ::testing::TestParamInfo<SizeCase> &info) { return std::string(info.param.name); });

TEST_F(GalleryPickerTest, ItemsAre158AndAHalfBy158At320Points)
{
    Sources sources(false, true);
    open(true, samplePhotos(2), kit::DeviceProfile::smallPhone());
    ASSERT_EQ(picker->collectionView()->width(), 320);
    EXPECT_EQ(picker->itemSize(), QSizeF(158.5, 158.0));
}

TEST_F(GalleryPickerTest, TurningTheDeviceSwitchesColumnsThroughOneLayoutPass)
{
    Sources sources(false, true);
    open(true, samplePhotos(8), kit::DeviceProfile::phone());
    const double upright = picker->itemSize().width();
    const int passes = picker->layoutPassCount();
    harness->rotate(kit::Orientation::Landscape, false);
    harness->flush();
    EXPECT_GT(picker->layoutPassCount(), passes);
    const double turned = picker->itemSize().width();
    EXPECT_DOUBLE_EQ(turned, picker->collectionView()->width() / 4.0 - 1.5);
    EXPECT_LT(turned, upright);
    const int settled = picker->layoutPassCount();
    harness->flush();
    EXPECT_EQ(picker->layoutPassCount(), settled);
}

TEST_F(GalleryPickerTest, AMarkSurvivesScrollingOutAndBack)
{
    Sources sources(false, true);
    open(true, samplePhotos(30), kit::DeviceProfile::smallPhone());
    select(0);
    ASSERT_TRUE(marked(cell(0)));
    kit::CollectionView *grid = picker->collectionView();
    grid->setContentOffset(grid->maximumOffset());
    harness->flush();
    EXPECT_FALSE(cell(0));
    grid->setContentOffset(QPoint());
    harness->flush();
    ASSERT_TRUE(cell(0));
    EXPECT_TRUE(marked(cell(0)));
    EXPECT_TRUE(cell(0)->isSelected());
    EXPECT_FALSE(marked(cell(1)));
    // A deselection takes the mark off again.
    grid->deselectItem(kit::IndexPath::forItem(0, 0), false);
    picker->didDeselectItemAtIndexPath(grid, kit::IndexPath::forItem(0, 0));
    harness->flush();
    EXPECT_FALSE(marked(cell(0)));
}

TEST_F(GalleryPickerTest, CancelSendsOnlyTheCancelAndDropsTheChanges)
{
    Sources sources(false, true);
    open(true, samplePhotos(3));
    picker->imagePickerController(nullptr, {{EditedImageKey, samplePhoto(9)}});
    select(0);
    picker->deleteSelected();
    harness->tap(*picker->navigationItem().leftBarButtonItems().front());
    harness->flush();
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_TRUE(delegate->results.empty());
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(GalleryPickerTest, WithoutAReceiverDoneAndCancelLeaveThePickerOpen)
{
    Sources sources(false, true);
    open(true, samplePhotos(1));
    picker->setDelegate(static_cast<GalleryImagePickerViewControllerDelegate *>(nullptr));
    picker->done();
    picker->cancel();
    harness->flush();
    EXPECT_TRUE(root->presentedViewController());
    // A delegate that answers neither message: the same.
    auto silent = std::make_shared<GalleryImagePickerViewControllerDelegate>();
    picker->setDelegate(silent);
    picker->done();
    picker->cancel();
    harness->flush();
    EXPECT_TRUE(root->presentedViewController());
}

TEST_F(GalleryPickerTest, TheParameterScreensReceiverReplacesThePhotos)
{
    Sources sources(false, true);
    auto receiver = std::make_shared<ParameterScreenReceiver>();
    open(true, {});
    for (int i = 0; i < 2; ++i) {
        Ref<ZLPhoto> old = parameter->newPhoto();
        old->setImage(samplePhoto(70 + i));
        old->setComment(QStringLiteral("Old"));
        parameter->addPhotosObject(old.get());
    }
    picker->setDelegate(receiver);
    const QList<QImage> taken = {samplePhoto(1), samplePhoto(2), samplePhoto(3)};
    for (const QImage &image : taken)
        picker->imagePickerController(nullptr, {{EditedImageKey, image}});
    harness->tap(*picker->navigationItem().rightBarButtonItems().front());
    harness->flush();
    EXPECT_EQ(receiver->reloads, 1);
    EXPECT_FALSE(root->presentedViewController());
    const QList<Ref<ZLPhoto>> now = parameter->photosArray();
    ASSERT_EQ(now.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(now[i]->image(), taken[i]);
        EXPECT_EQ(now[i]->comment(), QStringLiteral("No Comment"));
    }
}

TEST_F(GalleryPickerTest, ShowAssetsLibraryListsTheFolder)
{
    Sources sources(false, true);
    QTemporaryDir folder(tests::dataRoot() + QStringLiteral("/library-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(samplePhoto(i).save(folder.filePath(QStringLiteral("p%1.png").arg(i))));
    platform::imagepicker::PhotoLibrary::setFolder(folder.path());
    open(true, {});
    std::optional<std::optional<QList<QImage>>> answer;
    picker->showAssetsLibrary([&](const std::optional<QList<QImage>> &images) { answer = images; });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return answer.has_value(); }, 20000));
    ASSERT_TRUE(answer->has_value());
    ASSERT_EQ((*answer)->size(), 3);
    // Newest last in the folder, so first in the list: the library is read from its end.
    for (int i = 0; i < 3; ++i) {
        const QImage &thumbnail = (*answer)->at(i);
        const QColor corner = thumbnail.pixelColor(thumbnail.width() - 1, thumbnail.height() - 1);
        const QColor fill = samplePhoto(2 - i).pixelColor(159, 119);
        EXPECT_LE(std::abs(corner.red() - fill.red()) + std::abs(corner.green() - fill.green()) + std::abs(corner.blue() - fill.blue()), 12)
            << "item " << i;
    }
    // The grid never shows the library.
    EXPECT_EQ(gridCount(), 0);

    platform::imagepicker::PhotoLibrary::setFolder(folder.filePath(QStringLiteral("missing")));
    answer.reset();
    picker->showAssetsLibrary([&](const std::optional<QList<QImage>> &images) { answer = images; });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return answer.has_value(); }, 20000));
    EXPECT_FALSE(answer->has_value());
    platform::imagepicker::PhotoLibrary::setFolder({});
}

} // namespace
} // namespace pickerstest
