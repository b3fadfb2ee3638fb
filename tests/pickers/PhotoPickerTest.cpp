// The survey photo picker: the controls for each state of the list, the strip and its
// selection, deletion, the camera and library behind their access checks, intake from the
// platform image picker, Done and Cancel.

#include "PickersTestSupport.h"

#include "pickers/SkinHalper.h"
#include "pickers/ZLPhotoPickerCollectionViewCell.h"
#include "pickers/ZLScaledImageView.h"
#include "tests/support/TestEnvironment.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/FileLocations.h"
#include "platform/imagepicker/PhotoLibrary.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"
#include "platform/privacy/Privacy.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace platform::imagepicker {
// Test lines name a picker by its source.
void PrintTo(SourceType source, std::ostream *os)
{
    *os << (source == SourceType::Camera ? "camera" : source == SourceType::PhotoLibrary ? "photo library" : "saved photos");
}
} // namespace platform::imagepicker

namespace pickerstest {
namespace {

using platform::imagepicker::EditedImageKey;
using platform::imagepicker::ImagePickerController;
using platform::imagepicker::OriginalImageKey;
using platform::imagepicker::SourceType;
using platform::privacy::AuthorizationStatus;
using platform::privacy::Privacy;
using platform::privacy::Resource;

// The expected colours are read from the same skin the picker uses, so these tests check which
// role a colour has and not its value.
SkinColors &colors()
{
    return SkinManager::defaultManager().colors();
}

// A switched-off source stays visible and lets the mouse through, so this attribute is what
// counts, not whether the button is enabled. A null button takes no touches.
bool takesTouches(const QPushButton *button)
{
    return button && !button->testAttribute(Qt::WA_TransparentForMouseEvents);
}

// The tests share one course: set the sources, call open(), act on the picker or through the
// harness, flush, and then read the controls, the strip and the delegate. Access answers, URL
// handlers and the camera window belong to the whole process, so they are set before each test and
// put back after it.
class PhotoPickerTest : public PickerStoreTest
{
protected:
    void SetUp() override
    {
        PickerStoreTest::SetUp();
        SkinFonts::registerFonts();
        // Access settings left by an earlier run must not decide what this test meets, so the file
        // goes before the prompt and policy are set.
        QFile::remove(QDir(platform::FileLocations::dataFolder()).filePath(QStringLiteral("Privacy.json")));
        Privacy::setPrompt({});
        Privacy::setPolicy(platform::privacy::Policy::Deny);
        // The reset has to come before the handler below is registered, or it would remove that
        // one too.
        kit::Application::shared().resetSchemeHandlers();
        kit::Application::shared().clearOpenedURLs();
        // The handler accepts the address of the settings page, so nothing outside the test is
        // opened; the access tests then read it from openedURLs().
        kit::Application::shared().setSchemeHandler(QStringLiteral("app-settings"), [](const QUrl &) { return true; });
        // No camera window here: a test answers the shown picker itself.
        ImagePickerController::setCameraWindowFactory([](QWidget *, std::function<void(const QImage &)>) { return nullptr; });
        // A new recorder for each test, so results and cancels count from zero.
        delegate = std::make_shared<RecordingPhotoDelegate>();
    }
    void TearDown() override
    {
        ImagePickerController::setCameraWindowFactory({});
        // A test that never calls open() has no harness. Where there is one, the root leaves it
        // before the references below are dropped.
        if (harness)
            harness->setRootViewController(nullptr);
        // The controllers go before the harness that showed them.
        picker.reset();
        root.reset();
        harness.reset();
        Privacy::setPrompt({});
        kit::Application::shared().removeSchemeHandler(QStringLiteral("app-settings"));
        kit::Application::shared().clearOpenedURLs();
        PickerStoreTest::TearDown();
    }

    // As the survey screen opens it: made by the factory, presented as an animated form sheet.
    void open(const std::optional<QList<QImage>> &images, const kit::DeviceProfile &profile = kit::DeviceProfile::phone(),
              std::optional<qint64> maximum = std::nullopt)
    {
        // A test may open more than once. The assignment builds the new harness before it releases
        // the old one, so the loops detach the old root themselves at the end of each round.
        harness = std::make_unique<kit::test::Harness>(profile);
        root = std::make_shared<kit::ViewController>();
        harness->setRootViewController(root);
        harness->flush();
        picker = ZLPhotoPickerViewController::photoPickerWithDelegate(delegate, images);
        ASSERT_TRUE(picker);
        // The factory must not load the view, because the limit below still has to be set before
        // that.
        ASSERT_FALSE(picker->isViewLoaded());
        if (maximum)
            picker->setMaximumNumberOfImages(*maximum);
        // Presentation is what loads the view; the flush after it lets the animation finish, so
        // the asserts see the settled screen. An assert that fails here ends only this helper, not
        // the test that called it.
        picker->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        root->present(picker, true);
        harness->flush();
        ASSERT_TRUE(picker->isViewLoaded());
        ASSERT_TRUE(picker->imagesCollectionView());
    }

    // Valid only after open(), since the strip exists once the view is loaded.
    kit::CollectionView *strip() const { return picker->imagesCollectionView(); }

    // Gives the item numbers alone, which is enough because the strip's photos are all in section
    // 0. The order is the one the strip reports.
    std::vector<int> selectedItems() const
    {
        std::vector<int> items;
        for (const kit::IndexPath &path : strip()->indexPathsForSelectedItems())
            items.push_back(path.item());
        return items;
    }

    // Null when the strip has no cell for the item or the cell is of another type. A reload hands
    // cells out anew, so look the cell up again and do not keep the pointer.
    ZLPhotoPickerCollectionViewCell *cell(int item) const
    {
        return dynamic_cast<ZLPhotoPickerCollectionViewCell *>(strip()->cellForItemAtIndexPath(kit::IndexPath::forItem(item, 0)));
    }

    // The items whose thumbnail shows the frame.
    std::vector<int> framedItems() const
    {
        std::vector<int> items;
        for (int item = 0; item < strip()->numberOfItemsInSection(0); ++item)
            if (ZLPhotoPickerCollectionViewCell *shown = cell(item); shown && shown->showsHighlight())
                items.push_back(item);
        return items;
    }

    // Having no preview view and having an empty one both read as a null image, which compares
    // equal to QImage() in the expectations.
    QImage preview() const { return picker->previewImageView() ? picker->previewImageView()->image() : QImage(); }

    // The strip's complaint about item counts is recognised by its wording. It matters after a
    // deletion, when the list and the strip have to change in step.
    bool noCountWarnings() const
    {
        for (const QString &warning : harness->warnings())
            if (warning.contains(QStringLiteral("do not match")))
                return false;
        return true;
    }

    // Both helpers look only at the topmost controller and give null if it is of another kind, so
    // they also tell that a picker or an alert is not up.
    ImagePickerController *shownImagePicker() const { return dynamic_cast<ImagePickerController *>(harness->topViewController()); }
    kit::AlertController *shownAlert() const { return dynamic_cast<kit::AlertController *>(harness->topViewController()); }

    // The platform picker's answer with an edited image, as its editing step gives it.
    void pick(const QImage &image)
    {
        ImagePickerController *shown = shownImagePicker();
        ASSERT_TRUE(shown);
        // The original is a different photo, seed 90, so an expectation on the new photo fails if
        // the picker takes that one in place of the edited one.
        shown->finishPickingMediaWithInfo({{OriginalImageKey, samplePhoto(90)}, {EditedImageKey, image}});
        harness->flush();
    }

    // Access is granted first, so the library opens without a question. The handler is called
    // directly, with no tap on the button; the tests on the controls cover the touches.
    void openLibrary()
    {
        ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::PhotoLibrary, AuthorizationStatus::Authorized));
        picker->galleryPressed();
        harness->flush();
        ASSERT_TRUE(shownImagePicker());
    }

    // The test holds the delegate by a shared pointer and may drop it early, as the test for Done
    // and Cancel does.
    std::shared_ptr<RecordingPhotoDelegate> delegate;
    std::unique_ptr<kit::test::Harness> harness;
    // The plain controller that presents the picker; it takes the place of the screen the picker
    // is opened from.
    kit::Ref<kit::ViewController> root;
    kit::Ref<ZLPhotoPickerViewController> picker;
};

// ---- Controls ----

struct ControlCase
{
    // One state of the list: how many photos are handed in, whether there is a camera, and how
    // many of the photos the picker keeps.
    const char *name;
    int handed;
    bool camera;
    int kept;
};

// Test lines name a case by its name.
void PrintTo(const ControlCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PhotoPickerControls : public PhotoPickerTest, public ::testing::WithParamInterface<ControlCase>
{
};

// Checks all controls against the number of kept photos. Two limits matter: none, which swaps the
// strip and the delete button for the empty label, and three, which switches the sources off.
TEST_P(PhotoPickerControls, ControlsFollowTheListAtLoad)
{
    const ControlCase c = GetParam();
    // The sources stand before open(), so the picker already meets them while it loads its view.
    Sources sources(c.camera, true);
    open(samplePhotos(c.handed));
    EXPECT_EQ(picker->canOpenCamera(), c.camera);
    EXPECT_TRUE(picker->canOpenLibrary());
    ASSERT_EQ(picker->collectionImages().size(), c.kept);
    // Photos are made from their seeds, so the same seeds give equal images. Equality here means
    // that the first photos were kept, in their order.
    EXPECT_EQ(picker->collectionImages(), samplePhotos(c.kept));
    EXPECT_EQ(strip()->numberOfItemsInSection(0), c.kept);

    const bool empty = c.kept == 0;
    // Three is the limit when none is set; the fiveCutToThree row comes in with five photos and
    // counts as full.
    const bool full = c.kept >= 3;
    // No camera means a hidden button, while a full list only takes away its colour and touches.
    // These are two separate states.
    EXPECT_EQ(picker->cameraButton()->isHidden(), !c.camera);
    EXPECT_FALSE(picker->galleryButton()->isHidden());
    EXPECT_EQ(picker->deleteButton()->isHidden(), empty);
    EXPECT_EQ(picker->bottomContainerView()->isHidden(), empty);
    EXPECT_EQ(picker->emptyStateLabel()->isHidden(), !empty);
    EXPECT_EQ(kit::view::backgroundColor(picker->view()), empty ? SkinHalper::Colors::ZLBackgroundColor() : QColor(Qt::white));
    const QColor sourceColour = full ? colors().cellDisabledColor() : colors().formIconColor();
    EXPECT_EQ(ZLSurveyPickerViewController::titleColor(picker->galleryButton()), sourceColour);
    EXPECT_EQ(takesTouches(picker->galleryButton()), !full);
    // A hidden button's colour and touches are not looked at.
    if (c.camera) {
        EXPECT_EQ(ZLSurveyPickerViewController::titleColor(picker->cameraButton()), sourceColour);
        EXPECT_EQ(takesTouches(picker->cameraButton()), !full);
    }
    // Full at load: only the buttons; the notice keeps its normal colour.
    EXPECT_EQ(picker->notificationLabel()->text(), QStringLiteral("Maximum 3 images"));
    EXPECT_EQ(picker->notificationLabel()->textColor(), colors().formPickerTextColor());
    // The first photo is selected at load without a tap, so the frame and the preview already
    // belong to item 0.
    EXPECT_EQ(selectedItems(), empty ? std::vector<int>{} : std::vector<int>{0});
    EXPECT_EQ(framedItems(), empty ? std::vector<int>{} : std::vector<int>{0});
    EXPECT_EQ(preview(), empty ? QImage() : samplePhoto(0));
}

// Each count is paired with a camera or the lack of one, so the hidden button is seen with an
// empty, a partly filled and a full list. The last row hands in five photos and expects three.
INSTANTIATE_TEST_SUITE_P(States, PhotoPickerControls,
                         ::testing::Values(ControlCase{"none", 0, true, 0}, ControlCase{"noneNoCamera", 0, false, 0},
                                           ControlCase{"one", 1, true, 1}, ControlCase{"twoNoCamera", 2, false, 2},
                                           ControlCase{"full", 3, true, 3}, ControlCase{"fullNoCamera", 3, false, 3},
                                           ControlCase{"fiveCutToThree", 5, true, 3}),
                         [](const ::testing::TestParamInfo<ControlCase> &info) { return std::string(info.param.name); });

TEST_F(PhotoPickerTest, OutletsCarryTheirGlyphsFontsAndColours)
{
    Sources sources(true, true);
    open(std::nullopt);
    // Text and font are copied out because labels and buttons have no common base that offers
    // both.
    struct GlyphCase
    {
        QWidget *widget;
        QString text;
        QFont font;
        int size;
    };
    const GlyphCase glyphs[] = {
        {picker->emptyStateLabel(), picker->emptyStateLabel()->text(), picker->emptyStateLabel()->font(), 171},
        {picker->cameraButton(), picker->cameraButton()->text(), picker->cameraButton()->font(), 42},
        {picker->galleryButton(), picker->galleryButton()->text(), picker->galleryButton()->font(), 42},
        {picker->deleteButton(), picker->deleteButton()->text(), picker->deleteButton()->font(), 37},
    };
    // The codes are in the order of the table above and are matched by index, so an entry added to
    // one needs its partner in the other.
    const char16_t codes[] = {0xE96D, 0xE975, 0xE976, 0xE944};
    for (size_t i = 0; i < std::size(glyphs); ++i) {
        SCOPED_TRACE(i);
        // All four codes lie in Unicode's private use area below 0x10000, so one QChar holds a
        // whole glyph. Only the symbol font gives them a shape, which is why the family is checked
        // with them.
        EXPECT_EQ(glyphs[i].text, QString(QChar(codes[i])));
        EXPECT_EQ(glyphs[i].font.family(), QStringLiteral("ZLSymbols_New"));
        EXPECT_EQ(kit::fontSize(glyphs[i].font), glyphs[i].size);
    }
    EXPECT_EQ(picker->emptyStateLabel()->textColor(), QColor(0xEB, 0xEB, 0xEB));
    EXPECT_EQ(ZLSurveyPickerViewController::titleColor(picker->deleteButton()), colors().formIconColor());
    ASSERT_EQ(picker->separatorViews().size(), 2);
    for (QWidget *separator : picker->separatorViews())
        EXPECT_EQ(kit::view::backgroundColor(separator), QColor(0xD3, 0xD3, 0xD3));
    EXPECT_EQ(kit::view::backgroundColor(picker->bottomContainerView()), QColor(0xF8, 0xF8, 0xF8));
    EXPECT_EQ(SkinHalper::Colors::ZLBackgroundColor(), QColor(0xF8, 0xF8, 0xF8));
    // The skin may have no font for this role, and then there is nothing to compare.
    if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().formGeneralText()) {
        EXPECT_EQ(picker->notificationLabel()->font(), *font);
    }
    // The default bar: "Done", no title, the cancel glyph.
    EXPECT_EQ(picker->doneButton()->text(), QStringLiteral("Done"));
    EXPECT_EQ(picker->topBarTitleLabel()->text(), QString());
    EXPECT_EQ(picker->cancelButton()->text(), SkinHalper::Fonts::ZLSymbolsFont::U_X());
}

TEST_F(PhotoPickerTest, TheBarTakesTheDelegatesConfiguration)
{
    Sources sources(true, true);
    ZLBarAppearanceConfiguration configuration;
    configuration.topBarTitleText = QStringLiteral("Which hazards did you find?");
    configuration.topBarDoneButtonText = QStringLiteral("Attach");
    // Given to the delegate before open(), so that the configuration is there when the picker
    // builds its bar.
    delegate->configuration = configuration;
    open(std::nullopt);
    EXPECT_EQ(picker->topBarTitleLabel()->text(), QStringLiteral("Which hazards did you find?"));
    EXPECT_EQ(picker->doneButton()->text(), QStringLiteral("Attach"));
}

// The notice text is made once, from the limit at load, while the sources follow the current
// limit.
TEST_F(PhotoPickerTest, TheLimitNoticeIsPluralAndSetOnceAtLoad)
{
    Sources sources(true, true);
    // One photo with a limit of one is a full list from the start, so the camera takes no touches.
    open(samplePhotos(1), kit::DeviceProfile::phone(), 1);
    EXPECT_EQ(picker->notificationLabel()->text(), QStringLiteral("Maximum 1 images"));
    EXPECT_FALSE(takesTouches(picker->cameraButton()));
    // After this the limit is 5 and the list has 2 photos. The camera is on again since 2 is below
    // 5, but the label still names the limit of 1.
    picker->setMaximumNumberOfImages(5);
    picker->setCollectionImages(samplePhotos(2));
    EXPECT_EQ(picker->notificationLabel()->text(), QStringLiteral("Maximum 1 images"));
    EXPECT_EQ(picker->collectionImages().size(), 2);
    EXPECT_TRUE(takesTouches(picker->cameraButton()));
}

// A limit of zero or less is held as 0. An empty list already reaches that limit, so the picker
// shows its empty and its full state at once.
TEST_F(PhotoPickerTest, ALimitBelowOneKeepsNoImageAndOffersNoSource)
{
    Sources sources(true, true);
    for (qint64 limit : {qint64(0), qint64(-4)}) {
        SCOPED_TRACE(limit);
        open(samplePhotos(2), kit::DeviceProfile::phone(), limit);
        EXPECT_EQ(picker->maximumNumberOfImages(), 0);
        // Setting the list again must not get past the limit. It is also the change after which
        // the notice takes the mandatory colour, since a list that is full at load leaves it
        // alone.
        picker->setCollectionImages(samplePhotos(2));
        EXPECT_TRUE(picker->collectionImages().isEmpty());
        EXPECT_FALSE(takesTouches(picker->cameraButton()));
        EXPECT_FALSE(takesTouches(picker->galleryButton()));
        EXPECT_TRUE(picker->deleteButton()->isHidden());
        EXPECT_EQ(picker->notificationLabel()->textColor(), colors().formMandatoryColor());
        // The root is taken away here because the next open() replaces the harness.
        harness->setRootViewController(nullptr);
    }
}

TEST_F(PhotoPickerTest, AbsentEmptyAndNullImagesGiveAnEmptyList)
{
    Sources sources(true, true);
    // No list, an empty list, and a list whose one image is null. The last must not leave an empty
    // thumbnail behind.
    const std::optional<QList<QImage>> inputs[] = {std::nullopt, QList<QImage>{}, QList<QImage>{QImage()}};
    for (const std::optional<QList<QImage>> &input : inputs) {
        open(input);
        EXPECT_TRUE(picker->collectionImages().isEmpty());
        EXPECT_EQ(strip()->numberOfItemsInSection(0), 0);
        EXPECT_TRUE(selectedItems().empty());
        EXPECT_TRUE(preview().isNull());
        EXPECT_FALSE(picker->emptyStateLabel()->isHidden());
        harness->setRootViewController(nullptr);
    }
    // A null image among photos is left out; the others keep their order.
    open(QList<QImage>{samplePhoto(0), QImage(), samplePhoto(1)});
    EXPECT_EQ(picker->collectionImages(), (QList<QImage>{samplePhoto(0), samplePhoto(1)}));
}

// The cut is made by the factory and not while the view loads. Done works even on a picker that
// was never shown, and hands over the three photos that were kept.
TEST_F(PhotoPickerTest, TheFactoryCutsALongListBeforeTheViewLoads)
{
    Sources sources(true, true);
    kit::Ref<ZLPhotoPickerViewController> made = ZLPhotoPickerViewController::photoPickerWithDelegate(delegate, samplePhotos(5));
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->isViewLoaded());
    EXPECT_EQ(made->collectionImages(), samplePhotos(3));
    // Called directly, since without a view there is no button to tap.
    made->donePressed();
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_EQ(delegate->results[0], samplePhotos(3));
}

TEST_F(PhotoPickerTest, SwitchesActOnlyOnAChange)
{
    Sources sources(true, true);
    open(samplePhotos(1));
    // Opening may already have reloaded the strip, so the test counts from here and does not
    // expect a fixed total.
    const int reloads = picker->stripReloadCount();
    // The same list again: no transition changes a thing, the strip reloads once.
    picker->setCollectionImages(samplePhotos(1));
    EXPECT_FALSE(picker->deleteButton()->isHidden());
    EXPECT_FALSE(picker->bottomContainerView()->isHidden());
    EXPECT_TRUE(picker->emptyStateLabel()->isHidden());
    EXPECT_EQ(picker->stripReloadCount(), reloads + 1);
}

// ---- Done and Cancel ----

TEST_F(PhotoPickerTest, DoneHandsTheWholeListEachTimeAndCancelOnlyTells)
{
    Sources sources(true, true);
    open(std::nullopt);
    // Done with no photos is still an answer: the delegate gets one result, an empty list.
    ASSERT_TRUE(harness->tap(picker->doneButton()));
    ASSERT_EQ(delegate->results.size(), 1u);
    EXPECT_TRUE(delegate->results[0].isEmpty());

    picker->setCollectionImages(samplePhotos(2));
    // Two taps add two results with the same two photos, making three in all. Done neither empties
    // the list nor switches itself off.
    ASSERT_TRUE(harness->tap(picker->doneButton()));
    ASSERT_TRUE(harness->tap(picker->doneButton()));
    ASSERT_EQ(delegate->results.size(), 3u);
    EXPECT_EQ(delegate->results[1], samplePhotos(2));
    EXPECT_EQ(delegate->results[2], samplePhotos(2));
    ASSERT_TRUE(harness->tap(picker->cancelButton()));
    EXPECT_EQ(delegate->cancels, 1);
    // The picker is still there; only the delegate dismisses it.
    EXPECT_EQ(harness->topViewController(), picker.get());
    EXPECT_EQ(picker->collectionImages(), samplePhotos(2));

    // Drops the test's reference to the delegate. Done and Cancel must then run without anyone to
    // tell, and leave the picker where it is.
    delegate.reset();
    picker->donePressed();
    picker->cancelPressed();
    EXPECT_EQ(harness->topViewController(), picker.get());
}

// ---- The strip ----

TEST_F(PhotoPickerTest, TappingAThumbnailPreviewsItAndMovesTheFrame)
{
    Sources sources(true, true);
    open(samplePhotos(3));
    // Asserted first because the tap needs a real cell.
    ASSERT_TRUE(cell(1));
    ASSERT_TRUE(harness->tap(cell(1)));
    harness->flush();
    // Selection, preview and frame are checked together: the new item gets all three, and the old
    // one loses its frame.
    EXPECT_EQ(selectedItems(), std::vector<int>{1});
    EXPECT_EQ(preview(), samplePhoto(1));
    EXPECT_EQ(framedItems(), std::vector<int>{1});
    ASSERT_TRUE(harness->tap(cell(2)));
    harness->flush();
    EXPECT_EQ(preview(), samplePhoto(2));
    EXPECT_EQ(framedItems(), std::vector<int>{2});
    // The frame is the skin's selection colour, 2 points wide with rounded corners.
    ZLPhotoPickerCollectionViewCell::HighlightView *frame = cell(2)->imageHighlightView();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->borderColor(), colors().cellSelectedColor());
    EXPECT_EQ(frame->borderWidth(), 2);
    EXPECT_EQ(frame->cornerRadius(), 3);
    EXPECT_TRUE(frame->clipsToBounds());
}

TEST_F(PhotoPickerTest, ReusedCellsShowTheirOwnItem)
{
    Sources sources(true, true);
    open(samplePhotos(3));
    // Selects the last item, so the frame has a place other than the default to keep through the
    // reloads.
    ASSERT_TRUE(harness->tap(cell(2)));
    harness->flush();
    // Each reload sends every cell back to the queue and configures one for each item again.
    for (int pass = 0; pass < 3; ++pass) {
        // Passes 0 and 2 show the photos in the order 2, 0, 1, pass 1 in the order 0, 1, 2. Every
        // item gets another photo each time, so a cell that kept its old picture is caught.
        picker->setCollectionImages(pass % 2 ? samplePhotos(3) : QList<QImage>{samplePhoto(2), samplePhoto(0), samplePhoto(1)});
        const QList<QImage> images = picker->collectionImages();
        for (int item = 0; item < 3; ++item) {
            ASSERT_TRUE(cell(item));
            ASSERT_TRUE(cell(item)->cellImageView());
            EXPECT_EQ(cell(item)->cellImageView()->image(), images[item]) << "pass " << pass << " item " << item;
        }
        // The selection belongs to the position and not to the photo: item 2 stays framed although
        // its photo changes.
        EXPECT_EQ(framedItems(), std::vector<int>{2});
    }
    ZLPhotoPickerCollectionViewCell *reused = cell(0);
    // Reuse alone must clear the picture, so a cell waiting for its next item does not show the
    // last one.
    reused->prepareForReuse();
    EXPECT_TRUE(reused->cellImageView()->image().isNull());
}

// The expected side of a square thumbnail in each orientation, for one device.
struct RotationCase
{
    const char *name;
    kit::DeviceProfile profile;
    int portraitSide;
    int landscapeSide;
};

// Test lines name a case by its name.
void PrintTo(const RotationCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PhotoPickerRotation : public PhotoPickerTest, public ::testing::WithParamInterface<RotationCase>
{
};

TEST_P(PhotoPickerRotation, ThumbnailsFollowTheVerticalSizeClassOnceTheTurnEnds)
{
    const RotationCase c = GetParam();
    Sources sources(true, true);
    open(samplePhotos(2), c.profile);
    // The cell is looked up on every call, because the turn may replace it. While there is none,
    // the side reads as -1, which matches no expected size.
    auto side = [&] { return cell(0) ? cell(0)->width() : -1; };
    EXPECT_EQ(side(), c.portraitSide);
    harness->rotate(kit::Orientation::Landscape, true);
    // The new size comes only when the turn has ended, so the main loop runs until it is there.
    // The result of the wait is not used; the check after it fails with the actual side if time
    // runs out.
    platform::dispatch::runMainUntil([&] { harness->flush(); return side() == c.landscapeSide; }, 20000);
    EXPECT_EQ(side(), c.landscapeSide);
    EXPECT_EQ(cell(0)->height(), c.landscapeSide);
    // The new layout must not lose the selection.
    EXPECT_EQ(selectedItems(), std::vector<int>{0});
    harness->rotate(kit::Orientation::Portrait, true);
    platform::dispatch::runMainUntil([&] { harness->flush(); return side() == c.portraitSide; }, 20000);
    EXPECT_EQ(side(), c.portraitSide);
}

// The phone goes from 75 to 48 in landscape, where its height is compact. The tablet keeps 75 both
// ways, so the size follows the size class and not the orientation itself.
INSTANTIATE_TEST_SUITE_P(Profiles, PhotoPickerRotation,
                         ::testing::Values(RotationCase{"phone", kit::DeviceProfile::phone(), 75, 48},
                                           RotationCase{"tablet", kit::DeviceProfile::tablet(), 75, 75}),
                         [](const ::testing::TestParamInfo<RotationCase> &info) { return std::string(info.param.name); });

// ---- Deletion ----

struct DeletionCase
{
    // One deletion: how many photos there are, which item goes, and which seeds remain in order.
    const char *name;
    int count;
    int deleted;
    QList<int> left; // seeds of the photos left
};

// Test lines name a case by its name.
void PrintTo(const DeletionCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PhotoPickerDeletion : public PhotoPickerTest, public ::testing::WithParamInterface<DeletionCase>
{
};

// Whichever photo is deleted, the selection goes to the first one left and not to a neighbour. In
// the middle row photos 0, 1, 2 become 0, 2, and photo 0 is previewed.
TEST_P(PhotoPickerDeletion, DeletingLeavesTheFirstPhotoSelectedAndPreviewed)
{
    const DeletionCase c = GetParam();
    Sources sources(true, true);
    open(samplePhotos(c.count));
    // Item 0 is already selected at load, so a tap is needed only for the others.
    if (c.deleted != 0) {
        ASSERT_TRUE(harness->tap(cell(c.deleted)));
        harness->flush();
    }
    ASSERT_EQ(selectedItems(), std::vector<int>{c.deleted});
    ASSERT_TRUE(harness->tap(picker->deleteButton()));

    QList<QImage> left;
    for (int seed : c.left)
        left.append(samplePhoto(seed));
    // The list does not have to change within the tap, so the loop runs until it has. If it never
    // does, the next check shows the list as it is.
    platform::dispatch::runMainUntil([&] { harness->flush(); return picker->collectionImages() == left; }, 20000);
    EXPECT_EQ(picker->collectionImages(), left);
    EXPECT_EQ(strip()->numberOfItemsInSection(0), left.size());
    // The number of items the strip reports has to fit the change it is told of. The warnings are
    // printed with a failure.
    EXPECT_TRUE(noCountWarnings()) << harness->warnings().join(QLatin1Char('\n')).toStdString();
    // The list may be right while a thumbnail still shows the deleted photo, so each cell's own
    // picture is compared as well.
    for (int item = 0; item < left.size(); ++item) {
        ASSERT_TRUE(cell(item));
        EXPECT_EQ(cell(item)->cellImageView()->image(), left[item]);
    }
    if (left.isEmpty()) {
        EXPECT_TRUE(selectedItems().empty());
        EXPECT_TRUE(preview().isNull());
        EXPECT_TRUE(picker->deleteButton()->isHidden());
        EXPECT_TRUE(picker->bottomContainerView()->isHidden());
        EXPECT_FALSE(picker->emptyStateLabel()->isHidden());
    } else {
        EXPECT_EQ(selectedItems(), std::vector<int>{0});
        EXPECT_EQ(framedItems(), std::vector<int>{0});
        EXPECT_EQ(preview(), left.first());
        // The strip is back at its start, so the selected first thumbnail is in view.
        EXPECT_EQ(strip()->contentOffset().x(), strip()->minimumOffset().x());
        EXPECT_FALSE(picker->deleteButton()->isHidden());
    }
    // Below the limit again: the sources are on and the notice is back to its normal colour.
    EXPECT_TRUE(takesTouches(picker->cameraButton()));
    EXPECT_TRUE(takesTouches(picker->galleryButton()));
    EXPECT_EQ(ZLSurveyPickerViewController::titleColor(picker->cameraButton()), colors().formIconColor());
    EXPECT_EQ(picker->notificationLabel()->textColor(), colors().formPickerTextColor());
}

// The rows take the first, a middle and the last of three photos, and a single photo. That last
// row leads to the empty state.
INSTANTIATE_TEST_SUITE_P(Positions, PhotoPickerDeletion,
                         ::testing::Values(DeletionCase{"first", 3, 0, {1, 2}}, DeletionCase{"middle", 3, 1, {0, 2}},
                                           DeletionCase{"last", 3, 2, {0, 1}}, DeletionCase{"only", 1, 0, {}}),
                         [](const ::testing::TestParamInfo<DeletionCase> &info) { return std::string(info.param.name); });

TEST_F(PhotoPickerTest, DeleteWithoutASelectedThumbnailDoesNothing)
{
    Sources sources(true, true);
    open(samplePhotos(2));
    // Takes away the selection made at load, a state that a tap on a thumbnail does not give.
    strip()->deselectItem(kit::IndexPath::forItem(0, 0), false);
    // Without a selection there is no photo to remove; the picker must not fall back on the first
    // one.
    picker->deletePressed();
    harness->flush();
    EXPECT_EQ(picker->collectionImages(), samplePhotos(2));
}

// Two photos and one from the library make three, the limit. Here the notice turns its colour too,
// unlike a list that was already full at load.
TEST_F(PhotoPickerTest, AFullListTurnsTheNoticeAndTheSourcesAfterAChange)
{
    Sources sources(true, true);
    open(samplePhotos(2));
    openLibrary();
    pick(samplePhoto(7));
    ASSERT_EQ(picker->collectionImages().size(), 3);
    EXPECT_EQ(picker->notificationLabel()->textColor(), colors().formMandatoryColor());
    EXPECT_EQ(ZLSurveyPickerViewController::titleColor(picker->cameraButton()), colors().cellDisabledColor());
    EXPECT_EQ(ZLSurveyPickerViewController::titleColor(picker->galleryButton()), colors().cellDisabledColor());
    // A tap on a switched-off source opens nothing.
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::Authorized));
    // The results of the taps are left unused, since a button that lets the mouse through need not
    // receive them.
    harness->tap(picker->cameraButton());
    harness->tap(picker->galleryButton());
    harness->flush();
    EXPECT_EQ(harness->topViewController(), picker.get());
}

TEST_F(PhotoPickerTest, WithoutACameraItsButtonStaysHiddenThroughEveryChange)
{
    Sources sources(false, true);
    open(samplePhotos(3));
    // The counts pass through empty, partly filled, full and back. The library button follows
    // them, on below three and off at three, but no change may bring the camera button back.
    for (int count : {0, 2, 3, 1}) {
        picker->setCollectionImages(samplePhotos(count));
        EXPECT_TRUE(picker->cameraButton()->isHidden());
        EXPECT_EQ(takesTouches(picker->galleryButton()), count < 3);
    }
}

// ---- Access and the platform picker ----

struct AccessCase
{
    // One access status, the user's answer if asked, and whether the source is to open.
    const char *name;
    AuthorizationStatus status;
    bool answer; // what the user says when asked
    bool opens;
};

// Test lines name a case by its name.
void PrintTo(const AccessCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Every access case runs for the camera and for the library, since both follow the same rules with
// their own resource and message.
class PhotoPickerAccess : public PhotoPickerTest, public ::testing::WithParamInterface<std::tuple<AccessCase, SourceType>>
{
};

TEST_P(PhotoPickerAccess, TheSourceOpensOrTheAccessAlertShows)
{
    const auto [c, source] = GetParam();
    const bool camera = source == SourceType::Camera;
    const Resource resource = camera ? Resource::Camera : Resource::PhotoLibrary;
    Sources sources(true, true);
    open(samplePhotos(1));
    // Set after open(), so the status in force at the tap is what counts.
    ASSERT_TRUE(Privacy::setAuthorizationStatus(resource, c.status));
    int questions = 0;
    // The prompt refers to locals of this test by reference. TearDown() clears it, so it is not
    // called after they are gone.
    Privacy::setPrompt([&](Resource asked, Privacy::Answer answer) {
        EXPECT_EQ(asked, resource);
        ++questions;
        answer(c.answer);
    });
    harness->tap(camera ? picker->cameraButton() : picker->galleryButton());
    harness->flush();
    // The user is asked exactly once while the status is undecided, and not at all once it is
    // settled.
    EXPECT_EQ(questions, c.status == AuthorizationStatus::NotDetermined ? 1 : 0);
    if (c.opens) {
        ImagePickerController *shown = shownImagePicker();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->sourceType(), source);
        EXPECT_TRUE(shown->allowsEditing());
        // The cast gives the address of the delegate part of the picker. That part can lie at
        // another address than the whole object, so the pointers are compared as the same type.
        EXPECT_EQ(shown->delegate(), static_cast<platform::imagepicker::ImagePickerControllerDelegate *>(picker.get()));
        EXPECT_EQ(shown->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
        EXPECT_EQ(shown->presentingViewController(), picker.get());
        // The rest of the test is about the alert, which must appear only when the source stays
        // closed.
        return;
    }
    kit::AlertController *alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->title().isEmpty());
    const QString body = camera ? QStringLiteral(" does not have access to your camera.\nYou can enable access in Privacy Settings.")
                                : QStringLiteral(" does not have access to your photos.\nYou can enable access in Privacy Settings.");
    // The sentence has no subject of its own; the application's name is put in front, directly
    // before the leading space.
    EXPECT_EQ(alert->message(), applicationName() + body);
    QStringList titles;
    for (const kit::Ref<kit::AlertAction> &action : alert->actions())
        titles << action->title();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Open Settings"), QStringLiteral("Close")}));
    ASSERT_TRUE(harness->triggerAlertAction(QStringLiteral("Open Settings")));
    // The settings page opens after the alert action has run, not within it, so the loop runs
    // until the address is recorded.
    ASSERT_TRUE(platform::dispatch::runMainUntil([] { return !kit::Application::shared().openedURLs().isEmpty(); }, 20000));
    EXPECT_EQ(kit::Application::shared().openedURLs().value(0), QUrl(QStringLiteral("app-settings:")));
    harness->flush();
    EXPECT_EQ(picker->collectionImages(), samplePhotos(1));
    // The alert has gone, and the picker with its one photo is back on top.
    EXPECT_EQ(harness->topViewController(), picker.get());
}

// Five statuses for two sources make ten tests. Where the status is settled, the answer is the
// opposite of the expected outcome: authorized would answer no, denied and restricted yes. A
// question asked by mistake would change the result.
INSTANTIATE_TEST_SUITE_P(
    Statuses, PhotoPickerAccess,
    ::testing::Combine(::testing::Values(AccessCase{"authorized", AuthorizationStatus::Authorized, false, true},
                                         AccessCase{"denied", AuthorizationStatus::Denied, true, false},
                                         AccessCase{"restricted", AuthorizationStatus::Restricted, true, false},
                                         AccessCase{"askedYes", AuthorizationStatus::NotDetermined, true, true},
                                         AccessCase{"askedNo", AuthorizationStatus::NotDetermined, false, false}),
                       ::testing::Values(SourceType::Camera, SourceType::PhotoLibrary)),
    [](const ::testing::TestParamInfo<std::tuple<AccessCase, SourceType>> &info) {
        // Joins the two parts into one name, such as deniedCamera, because test names must be
        // unique within the suite.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == SourceType::Camera ? "Camera" : "Library");
    });

TEST_F(PhotoPickerTest, CloseOnlyClosesTheAlert)
{
    Sources sources(true, true);
    open(std::nullopt);
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::Denied));
    picker->cameraPressed();
    harness->flush();
    ASSERT_TRUE(shownAlert());
    ASSERT_TRUE(harness->triggerAlertAction(QStringLiteral("Close")));
    harness->flush();
    // Opening the settings page would come a little later, so the loop runs on for a moment before
    // its absence is checked.
    platform::dispatch::runMainFor(20);
    EXPECT_EQ(harness->topViewController(), picker.get());
    EXPECT_TRUE(kit::Application::shared().openedURLs().isEmpty());
}

// The answer to an access question can come after the picker has been closed. The pending answer
// must neither keep the picker alive nor act on it.
TEST_F(PhotoPickerTest, AnAnswerAfterThePickerWentDoesNothing)
{
    Sources sources(true, true);
    open(std::nullopt);
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::PhotoLibrary, AuthorizationStatus::NotDetermined));
    Privacy::Answer pending;
    // Keeps the answer without giving it, as if the user had not yet decided.
    Privacy::setPrompt([&](Resource, Privacy::Answer answer) { pending = std::move(answer); });
    picker->galleryPressed();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return bool(pending); }, 20000));
    // Watches the picker without owning it, so the test can see whether something else still does.
    std::weak_ptr<kit::ViewController> weak = picker;
    // The harness, the root and the test each hold on to the picker, directly or through the
    // presentation. All three must let go before it can be destroyed.
    harness->setRootViewController(nullptr);
    root.reset();
    picker.reset();
    harness->flush();
    EXPECT_TRUE(weak.expired());
    // The answer is yes, the one that would open the library if the picker were still there.
    pending(true);
    platform::dispatch::runMainFor(20);
    EXPECT_FALSE(dynamic_cast<ImagePickerController *>(harness->topViewController()));
}

// ---- Intake ----

struct IntakeCase
{
    // One answer of the platform picker: photos before, whether an edited image comes with it,
    // whether it is a cancel, and photos after.
    const char *name;
    int before;
    bool edited; // the answer carries an edited image
    bool cancelled;
    int after;
};

// Test lines name a case by its name.
void PrintTo(const IntakeCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class PhotoPickerIntake : public PhotoPickerTest, public ::testing::WithParamInterface<IntakeCase>
{
};

// Only an edited image is taken in. It goes to the end of the list and is selected and previewed,
// while a cancel or an answer without one leaves the list and selection alone.
TEST_P(PhotoPickerIntake, TheEditedImageJoinsTheListSelectedAndPreviewed)
{
    const IntakeCase c = GetParam();
    Sources sources(true, true);
    open(samplePhotos(c.before));
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::Authorized));
    picker->cameraPressed();
    harness->flush();
    ImagePickerController *shown = shownImagePicker();
    ASSERT_TRUE(shown);
    const QImage taken = samplePhoto(50);
    // A cancel is tested first, so in the cancel row the edited flag has no effect.
    if (c.cancelled)
        shown->cancel();
    else if (c.edited)
        shown->finishPickingMediaWithInfo({{OriginalImageKey, samplePhoto(51)}, {EditedImageKey, taken}});
    else
        shown->finishPickingMediaWithInfo({{OriginalImageKey, taken}});
    harness->flush();
    EXPECT_EQ(harness->topViewController(), picker.get()) << "the platform picker stays up";
    ASSERT_EQ(picker->collectionImages().size(), c.after);
    // The photos that were there before keep their places, whether or not one is added.
    EXPECT_EQ(picker->collectionImages().mid(0, c.before), samplePhotos(c.before));
    // The delegate hears of nothing at intake; the list goes to it only with Done.
    EXPECT_TRUE(delegate->results.empty());
    if (c.after > c.before) {
        EXPECT_EQ(picker->collectionImages().last(), taken);
        EXPECT_EQ(preview(), taken);
        // The new photo is the last item. With two before and three after, that is item 2.
        EXPECT_EQ(selectedItems(), std::vector<int>{c.after - 1});
        EXPECT_EQ(framedItems(), std::vector<int>{c.after - 1});
        EXPECT_TRUE(picker->emptyStateLabel()->isHidden());
        EXPECT_FALSE(picker->bottomContainerView()->isHidden());
        EXPECT_FALSE(picker->deleteButton()->isHidden());
        // The sources go off only when the new photo fills the list: after 3 they are off, after 1
        // still on.
        EXPECT_EQ(takesTouches(picker->cameraButton()), c.after < 3);
        EXPECT_EQ(takesTouches(picker->galleryButton()), c.after < 3);
    } else {
        EXPECT_EQ(preview(), c.before ? samplePhoto(0) : QImage());
        EXPECT_EQ(selectedItems(), c.before ? std::vector<int>{0} : std::vector<int>{});
    }
}

// The noEditedImage row hands over an original alone, and the list stays at one photo: the
// original does not stand in for the edited image.
INSTANTIATE_TEST_SUITE_P(Answers, PhotoPickerIntake,
                         ::testing::Values(IntakeCase{"twoToThree", 2, true, false, 3}, IntakeCase{"noneToOne", 0, true, false, 1},
                                           IntakeCase{"cancel", 2, true, true, 2}, IntakeCase{"noEditedImage", 1, false, false, 1}),
                         [](const ::testing::TestParamInfo<IntakeCase> &info) { return std::string(info.param.name); });

TEST_F(PhotoPickerTest, ACameraThatFailsAnswersAsACancel)
{
    Sources sources(true, true);
    // Reports a null image even before the window is returned, the earliest moment at which a
    // camera can fail.
    ImagePickerController::setCameraWindowFactory([](QWidget *parent, std::function<void(const QImage &)> done) {
        done(QImage());
        return new QWidget(parent);
    });
    open(samplePhotos(1));
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::Authorized));
    picker->cameraPressed();
    // No cancel is sent by the test; the platform picker has to close by itself.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return harness->topViewController() == picker.get(); }, 20000));
    harness->flush();
    EXPECT_EQ(harness->topViewController(), picker.get());
    EXPECT_EQ(picker->collectionImages(), samplePhotos(1));
}

// ---- Scaled copies ----

TEST(PhotoPickerScaledImageView, ACopyIsMadeOncePerImageAndSize)
{
    ZLScaledImageView view;
    // The view has the photo's ratio of 4 to 3, so the fitted copy fills it and its size can be
    // compared with the view's.
    view.resize(100, 75);
    view.setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    const QImage first = samplePhoto(1, QSize(4000, 3000));
    const QImage second = samplePhoto(2, QSize(4000, 3000));
    view.setImage(first);
    EXPECT_EQ(view.scalingCount(), 1);
    // Each grab paints the view, which must use the copy that is already there.
    for (int i = 0; i < 3; ++i)
        view.grab();
    EXPECT_EQ(view.scalingCount(), 1);
    EXPECT_EQ(view.image(), first) << "the view keeps the image it was given";
    // No painting happens between these two calls. The second photo adds one copy, and the first
    // is found again, so the count is 2.
    view.setImage(second);
    view.setImage(first);
    view.grab();
    EXPECT_EQ(view.scalingCount(), 2) << "going back to a photo made no new copy";
    // A copy serves one size only; the new size makes the third.
    view.resize(200, 150);
    view.grab();
    EXPECT_EQ(view.scalingCount(), 3);
    const QImage copy = view.scaledCopy();
    // The copy is measured in device pixels, so on a screen with a ratio of 2 it would be 400 by
    // 300.
    EXPECT_EQ(copy.size(), QSize(200, 150) * view.devicePixelRatio());
}

TEST(PhotoPickerScaledImageView, TheCopyHasTheTargetSizeAndThePicturesColours)
{
    const QImage image = samplePhoto(3, QSize(4000, 3000));
    // A square that changes the ratio, a smaller size of the same ratio, the full size, and a
    // single pixel. The copy must have exactly the size asked for, whatever the ratio.
    const QSize targets[] = {QSize(150, 150), QSize(1536, 1152), QSize(4000, 3000), QSize(1, 1)};
    for (const QSize &target : targets) {
        SCOPED_TRACE(target.width());
        const QImage copy = ZLScaledImageView::scaledImage(image, target);
        ASSERT_EQ(copy.size(), target);
        // Away from the mark, the ground's colour comes through.
        const QColor ground = image.pixelColor(3999, 2999);
        const QColor scaled = copy.pixelColor(target.width() - 1, target.height() - 1);
        // Scaling mixes and rounds neighbouring pixels, so each channel may be off by up to 3.
        EXPECT_NEAR(scaled.red(), ground.red(), 3);
        EXPECT_NEAR(scaled.green(), ground.green(), 3);
        EXPECT_NEAR(scaled.blue(), ground.blue(), 3);
    }
    // A null image and an invalid size both give a null image.
    EXPECT_TRUE(ZLScaledImageView::scaledImage(QImage(), QSize(10, 10)).isNull());
    EXPECT_TRUE(ZLScaledImageView::scaledImage(image, QSize()).isNull());
}

// ---- From the sample photo library, at both profiles ----

class PhotoPickerLibrary : public PhotoPickerTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    void SetUp() override
    {
        PhotoPickerTest::SetUp();
        // The folder is set for the whole process, after the base is ready and before any test
        // opens the library.
        platform::imagepicker::PhotoLibrary::setFolder(tests::sourcePath(QStringLiteral("samples/photo-library")));
    }
    void TearDown() override
    {
        // Put back before the base tears down, so later tests do not see these samples.
        platform::imagepicker::PhotoLibrary::setFolder({});
        PhotoPickerTest::TearDown();
    }

    // Takes one photo all the way through the platform's screens by taps: library button,
    // thumbnail, editing step, Choose. Library access must be granted and the list not yet full,
    // or the first tap opens nothing.
    void addFromLibrary(int item)
    {
        ASSERT_TRUE(harness->tap(picker->galleryButton()));
        harness->flush();
        ImagePickerController *library = shownImagePicker();
        ASSERT_TRUE(library);
        // The grid loads its photos in its own time, and its cells can be asked for only after
        // that.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return library->libraryGrid() && library->libraryGrid()->isLoaded(); }, 20000));
        harness->flush();
        QWidget *thumbnail = library->libraryGrid()->collectionView()->cellForItemAtIndexPath(kit::IndexPath::forItem(item, 0));
        ASSERT_TRUE(thumbnail);
        ASSERT_TRUE(harness->tap(thumbnail));
        // The tap on a thumbnail leads to the editing step, and Choose exists only there.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return library->isEditing(); }, 20000));
        harness->flush();
        ASSERT_TRUE(harness->tap(QStringLiteral("ImagePicker.Choose")));
        harness->flush();
        EXPECT_EQ(harness->topViewController(), picker.get());
    }
};

// The whole course on real files, at both device sizes: add three photos, delete the middle one,
// and hand over the rest.
TEST_P(PhotoPickerLibrary, ThreeSitePhotosPreviewedOneDeletedAndDone)
{
    Sources sources(false, true);
    open(std::nullopt, GetParam().device);
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::PhotoLibrary, AuthorizationStatus::Authorized));
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        addFromLibrary(item);
        ASSERT_EQ(picker->collectionImages().size(), item + 1);
        // Each new photo takes over the preview and the selection, so both move along with the
        // loop.
        EXPECT_EQ(preview(), picker->collectionImages().last());
        EXPECT_EQ(selectedItems(), std::vector<int>{item});
    }
    EXPECT_FALSE(takesTouches(picker->galleryButton()));
    // Kept from before the deletion, so the photos left can be compared with the very images that
    // were taken in.
    const QList<QImage> three = picker->collectionImages();
    // The photo added last, item 2, is the selected one, so the middle photo has to be tapped
    // before it can be deleted.
    ASSERT_TRUE(harness->tap(cell(1)));
    harness->flush();
    ASSERT_TRUE(harness->tap(picker->deleteButton()));
    // Runs the loop until the deletion has reached the list; the checks after it then name the two
    // photos that must be left.
    platform::dispatch::runMainUntil([&] { harness->flush(); return picker->collectionImages().size() == 2; }, 20000);
    EXPECT_EQ(picker->collectionImages(), (QList<QImage>{three[0], three[2]}));
    EXPECT_TRUE(takesTouches(picker->galleryButton()));
    ASSERT_TRUE(harness->tap(picker->doneButton()));
    ASSERT_EQ(delegate->results.size(), 1u);
    // The delegate gets the first and third photo in their old order, and this single result is
    // the only one of the whole course.
    EXPECT_EQ(delegate->results[0], (QList<QImage>{three[0], three[2]}));
    EXPECT_TRUE(noCountWarnings());
}

INSTANTIATE_TEST_SUITE_P(Profiles, PhotoPickerLibrary,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace pickerstest
