// "Site photos" of the sample "Site visits" report and "Photos" of its "Log visit" action, from
// the import to the parameter's new photos: the picker opened as the parameter screen and the
// action form open it, photos added from the sample photo library through the platform image
// picker, two marked and deleted, and Done. At the tablet and phone profiles, with grabs.

#include "PickersTestSupport.h"
#include "tests/import/ParameterImportSupport.h"
#include "tests/support/TestEnvironment.h"

#include "ui/GelleryCollectionViewCell.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/SkinFonts.h"

#include "platform/imagepicker/PhotoLibrary.h"
#include "platform/imagepicker/PhotoLibraryGridView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pickerstest {
namespace {

using platform::imagepicker::ImagePickerController;
using platform::imagepicker::PhotoLibrary;

// The import fixture is already a test class, so the device profile is added through
// WithParamInterface alone.
class SitePhotos : public importtest::SampleParametersTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    // The photo folder and the availability check are static settings of the image picker, so they
    // are in place before a test can open it. The catalogue is imported before the parameters, and
    // the tests then look up their rows in the imported data.
    void SetUp() override
    {
        importtest::SampleParametersTest::SetUp();
        registerPickersInterfaceFiles();
        SkinFonts::registerFonts();
        PhotoLibrary::setFolder(tests::sourcePath(QStringLiteral("samples/photo-library")));
        // The library is there; the camera is not attached.
        ImagePickerController::setAvailabilityCheck([](platform::imagepicker::SourceType source) {
            // True for every source but the camera, so the outcome does not depend on the machine
            // the tests run on.
            return source != platform::imagepicker::SourceType::Camera;
        });
        harness = std::make_unique<kit::test::Harness>(GetParam().device);
        root = std::make_shared<kit::ViewController>();
        harness->setRootViewController(root);
        harness->flush();
        importSampleCatalogue();
        importSampleParameters();
    }
    // The screens go before the harness that shows them. The static settings are put back to empty
    // because they would outlive this fixture, and the store is taken down last.
    void TearDown() override
    {
        harness->setRootViewController(nullptr);
        picker.reset();
        root.reset();
        harness.reset();
        ImagePickerController::setAvailabilityCheck({});
        PhotoLibrary::setFolder({});
        importtest::SampleParametersTest::TearDown();
    }

    // As the opening screens do: the parameter's photos (oldest first) into galleryPhotos, the
    // screen as delegate, in a navigation controller as a form sheet, presented on a later turn.
    void openFor(const Ref<ZLParameter> &parameter, bool parameterScreen)
    {
        picker = GalleryImagePickerViewController::initWithParameter(parameter);
        ASSERT_TRUE(picker);
        const QList<Ref<ZLPhoto>> photos = parameter->photosArray();
        // With no saved photos setGalleryPhotos() is not called at all, and a photo whose image is
        // null is left out of the list.
        if (!photos.isEmpty()) {
            QList<QImage> images;
            for (const Ref<ZLPhoto> &photo : photos)
                if (!photo->image().isNull())
                    images.append(photo->image());
            picker->setGalleryPhotos(images);
        }
        // Only the parameter screen sets a title. The action form leaves it to the picker, which
        // takes the parameter's name by itself.
        if (parameterScreen)
            picker->setTitle(parameter->name());
        picker->setDelegate(receiver);
        auto navigation = std::make_shared<kit::NavigationController>(picker);
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        // The queued block holds the presenter weakly, so it does not keep the root alive, and
        // does nothing if the root has gone. The navigation controller is captured by value: the
        // block keeps it, and the picker in it, alive until it is presented.
        std::weak_ptr<kit::ViewController> presenter = root;
        platform::dispatch::Queue::main()->async([presenter, navigation] {
            if (auto shown = presenter.lock())
                shown->present(navigation, true);
        });
        // The presentation happens on a later turn of the main queue, so the queue has to run
        // before there is anything to check. The limit makes a missing presentation fail instead
        // of hanging.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return root->presentedViewController() != nullptr; }, 20000));
        harness->flush();
    }

    // Gallery, then the library's thumbnail, then "Choose" in the editing step.
    void addFromLibrary(int item)
    {
        // The gallery item is found by its identifier, so the order of the other items on the
        // right does not matter here.
        kit::Ref<kit::BarButtonItem> gallery;
        for (const kit::Ref<kit::BarButtonItem> &b : picker->navigationItem().rightBarButtonItems())
            if (b->accessibilityIdentifier() == GalleryImagePickerViewController::GalleryIdentifier)
                gallery = b;
        ASSERT_TRUE(gallery);
        ASSERT_TRUE(harness->tap(*gallery));
        harness->flush();
        auto *library = dynamic_cast<ImagePickerController *>(harness->topViewController());
        ASSERT_TRUE(library);
        // The grid may not exist yet and loads its items asynchronously; both are waited for
        // before a thumbnail is looked up.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return library->libraryGrid() && library->libraryGrid()->isLoaded(); }, 20000));
        harness->flush();
        ASSERT_GE(library->libraryGrid()->items().size(), 12u);
        // One grab is enough, so only the first photo takes it. It waits until no thumbnail is
        // pending, or the picture would show empty tiles.
        if (item == 0)
            save(QStringLiteral("site-photos-library"), [&] { return library->libraryGrid()->pendingThumbnailCount() == 0; });
        QWidget *thumbnail = library->libraryGrid()->collectionView()->cellForItemAtIndexPath(kit::IndexPath::forItem(item, 0));
        ASSERT_TRUE(thumbnail);
        ASSERT_TRUE(harness->tap(thumbnail));
        // The tap on a thumbnail opens the editing step only after some work on the main queue;
        // "Choose" cannot be tapped before that.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return library->isEditing(); }, 20000));
        harness->flush();
        ASSERT_TRUE(harness->tap(QStringLiteral("ImagePicker.Choose")));
        harness->flush();
        // Choosing closes the image picker, which puts the gallery screen back on top for the next
        // photo.
        EXPECT_NE(harness->topViewController(), library);
    }

    // A tap on a tile of the gallery marks it for deletion. The flush lets the mark take effect
    // before the next step.
    void tapItem(int item)
    {
        QWidget *cell = picker->collectionView()->cellForItemAtIndexPath(kit::IndexPath::forItem(item, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(harness->tap(cell));
        harness->flush();
    }

    // The condition is optional: an empty function means there is nothing to wait for, and the
    // grab follows the flush at once.
    void save(const QString &what, const std::function<bool()> &ready = {})
    {
        if (ready)
            platform::dispatch::runMainUntil(ready);
        harness->flush();
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("%1-%2").arg(what, QLatin1String(GetParam().name))));
    }

    // The steps shared by both tests. The parameter must start without photos, because the counts
    // are absolute: four are added, two are deleted and two remain.
    void addMarkDeleteAndFinish(const Ref<ZLParameter> &parameter, bool grabs)
    {
        for (int item = 0; item < 4; ++item)
            addFromLibrary(item);
        ASSERT_EQ(picker->collectionView()->numberOfItemsInSection(0), 4);
        // A copy of the four images before the deletion, to compare with what is stored at the
        // end.
        const QList<QImage> added = picker->galleryPhotos();
        // Tiles 1 and 2 are marked, the middle of four, so that tiles 0 and 3 must survive;
        // deleting from the wrong end would be noticed.
        tapItem(1);
        tapItem(2);
        if (grabs)
            save(QStringLiteral("site-photos-marked"));
        // The third item on the left deletes the marked tiles. They leave the gallery at once,
        // while the parameter is read only after Done.
        harness->tap(*picker->navigationItem().leftBarButtonItems()[2]);
        harness->flush();
        ASSERT_EQ(picker->collectionView()->numberOfItemsInSection(0), 2);
        if (grabs)
            save(QStringLiteral("site-photos-after-delete"));
        // The first item on the right is Done: it closes the sheet and turns what is left into the
        // parameter's photos.
        harness->tap(*picker->navigationItem().rightBarButtonItems().front());
        harness->flush();
        EXPECT_FALSE(root->presentedViewController());
        const QList<Ref<ZLPhoto>> photos = parameter->photosArray();
        ASSERT_EQ(photos.size(), 2);
        // The order is kept: the stored photos 0 and 1 are the added images 0 and 3.
        EXPECT_EQ(photos[0]->image(), added[0]);
        EXPECT_EQ(photos[1]->image(), added[3]);
        for (const Ref<ZLPhoto> &photo : photos) {
            EXPECT_EQ(photo->comment(), QStringLiteral("No Comment"));
            // The crop of a 1200 x 900 library photo: its middle square, at most the screen's
            // pixel size (750 pixels across on the phone).
            const QSize screen = ImagePickerController::screenPixelSize();
            // The smallest of the three sizes wins, so a crop is never enlarged. A screen 750
            // pixels across and taller gives 750; one with both sides above 900 leaves the photo's
            // own 900.
            const int side = std::min({900, screen.width(), screen.height()});
            EXPECT_EQ(photo->image().size(), QSize(side, side));
        }
    }

    std::unique_ptr<kit::test::Harness> harness;
    kit::Ref<kit::ViewController> root;
    // Replaced each time openFor() runs, so a reopened gallery is a new screen built from the
    // stored photos.
    kit::Ref<GalleryImagePickerViewController> picker;
    // Made with the fixture and used for each opening, so it outlives the single pickers it
    // serves.
    std::shared_ptr<ParameterScreenReceiver> receiver = std::make_shared<ParameterScreenReceiver>();
};

TEST_P(SitePhotos, ParameterScreenAddsMarksDeletesAndKeepsTheRest)
{
    const Ref<ZLReportParameter> parameter = sampleReport()->parameterWithID(QStringLiteral("P_PRM_PHOTOS"));
    ASSERT_TRUE(parameter);
    EXPECT_EQ(parameter->name(), QStringLiteral("Site photos"));
    EXPECT_EQ(parameter->disclosureType(), 7);
    openFor(parameter, true);
    EXPECT_EQ(picker->title(), QStringLiteral("Site photos"));
    // Taken before any photo is added, to show the empty gallery.
    save(QStringLiteral("site-photos-empty"));
    addMarkDeleteAndFinish(parameter, true);

    // Opened again, it starts with the two photos the row now has.
    openFor(parameter, true);
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 2);
    save(QStringLiteral("site-photos-reopened"));
    // Leaves through the first item on the left instead of Done, and the parameter must still have
    // its two photos afterwards.
    harness->tap(*picker->navigationItem().leftBarButtonItems().front());
    harness->flush();
    EXPECT_EQ(parameter->photosArray().size(), 2);
}

TEST_P(SitePhotos, LogVisitActionFormOpensTheSamePicker)
{
    // The report is imported first, since the action is looked up in the data right after it.
    importSampleReport(false);
    const Ref<ZLAction> logVisit = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    ASSERT_TRUE(logVisit);
    EXPECT_EQ(logVisit->name(), QStringLiteral("Log visit"));
    const Ref<ZLActionParameter> parameter = logVisit->parameterWithID(QStringLiteral("AP_PRM_PHOTOS"));
    ASSERT_TRUE(parameter);
    EXPECT_EQ(parameter->name(), QStringLiteral("Photos"));
    openFor(parameter, false);
    EXPECT_EQ(picker->title(), QStringLiteral("Photos"));
    // No grabs here: their names hold only the step and the profile, so they would overwrite those
    // of the parameter screen's test.
    addMarkDeleteAndFinish(parameter, false);
}

// Both tests run on each profile, which matters for the crop, as its size follows the screen's.
INSTANTIATE_TEST_SUITE_P(Profiles, SitePhotos,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace pickerstest
