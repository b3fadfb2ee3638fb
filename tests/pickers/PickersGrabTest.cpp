// The pickers for people to look at, at the tablet and phone profiles: the text picker as the
// list picker opens it, and the gallery picker empty, with photos, and with two marked.

#include "PickersTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Model/SkinFonts.h"

#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"

#include <QLinearGradient>

#include <gtest/gtest.h>

namespace pickerstest {
namespace {

// A site photo: sky, a building and the ground.
QImage sitePhoto(int seed)
{
    // The seed shifts hues and the building's place, so neighbouring photos look different. Seed 1
    // puts the building at x = 80 + 37 = 117; seed 6 wraps round, 222 % 200 = 22, and puts it at
    // 102.
    QImage image(480, 360, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 200);
    // The remainder keeps the hue within the 0 to 359 that fromHsv accepts, whatever the seed.
    sky.setColorAt(0, QColor::fromHsv((200 + seed * 17) % 360, 110, 235));
    sky.setColorAt(1, QColor::fromHsv((210 + seed * 17) % 360, 60, 250));
    painter.fillRect(0, 0, 480, 220, sky);
    painter.fillRect(0, 220, 480, 140, QColor::fromHsv((90 + seed * 23) % 360, 90, 150));
    painter.setBrush(QColor::fromHsv((20 + seed * 41) % 360, 120, 170));
    painter.setPen(Qt::NoPen);
    painter.drawRect(80 + (seed * 37) % 200, 110, 160, 130);
    painter.setBrush(QColor(90, 60, 50));
    // The roof uses the same shift as the walls, so it stays on them: it runs from 70 to 250 plus
    // the shift, 10 beyond the walls on either side.
    painter.drawPolygon(QPolygon({QPoint(70 + (seed * 37) % 200, 112), QPoint(160 + (seed * 37) % 200, 60),
                                  QPoint(250 + (seed * 37) % 200, 112)}));
    return image;
}

class PickerGrabs : public PickerStoreTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    void SetUp() override
    {
        // The base comes first, so the store and the pickers' interface files are ready before a
        // test makes a picker.
        PickerStoreTest::SetUp();
        SkinFonts::registerFonts();
        harness = std::make_unique<kit::test::Harness>(GetParam().device);
        root = std::make_shared<kit::ViewController>();
        harness->setRootViewController(root);
        harness->flush();
    }
    void TearDown() override
    {
        // Takes things down in the reverse order: the harness lets go of the root controller
        // before both are released, and the store goes last, after the screens that may use it.
        harness->setRootViewController(nullptr);
        root.reset();
        harness.reset();
        PickerStoreTest::TearDown();
    }
    void save(const QString &what)
    {
        // The main queue runs between two flushes, so whatever posted work changes is flushed as
        // well before the image is taken.
        harness->flush();
        platform::dispatch::runMainFor(50);
        harness->flush();
        // The profile's name ends the file name, as in text-picker-tablet, so the two profiles do
        // not overwrite each other's grabs.
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("%1-%2").arg(what, QLatin1String(GetParam().name))));
    }

    std::unique_ptr<kit::test::Harness> harness;
    kit::Ref<kit::ViewController> root;
};

TEST_P(PickerGrabs, TextPickerAsTheOtherRowOpensIt)
{
    auto delegate = std::make_shared<RecordingTextDelegate>();
    // Needed besides the configuration: while this is false the recording delegate answers with no
    // configuration, and the title set below would not appear.
    delegate->answersAppearance = true;
    ZLBarAppearanceConfiguration configuration;
    configuration.topBarTitleText = QStringLiteral("Other (Please specify)");
    delegate->configuration = configuration;
    kit::Ref<ZLTextPickerViewController> picker =
        ZLTextPickerViewController::textPickerWithDelegate(delegate, QStringLiteral("Loading dock at the north gate"));
    ASSERT_TRUE(picker);
    picker->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    root->present(picker, true);
    save(QStringLiteral("text-picker"));
    // The title fits between the buttons whole, in a smaller font where the bar is narrow.
    EXPECT_EQ(picker->topBarTitleLabel()->displayedLines(), QStringList{QStringLiteral("Other (Please specify)")});
}

TEST_P(PickerGrabs, GalleryPickerEmptyWithPhotosAndMarked)
{
    // Turns camera and library on for as long as this object lives; its destructor removes the
    // check again.
    Sources sources(true, true);
    auto delegate = std::make_shared<RecordingGalleryDelegate>();
    kit::Ref<GalleryImagePickerViewController> picker = GalleryImagePickerViewController::initWithParameter(photoParameter(true));
    ASSERT_TRUE(picker);
    picker->setDelegate(delegate);
    auto navigation = std::make_shared<kit::NavigationController>(picker);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    root->present(navigation, true);
    save(QStringLiteral("gallery-empty"));

    QList<QImage> photos;
    for (int i = 0; i < 7; ++i)
        photos.append(sitePhoto(i));
    picker->setGalleryPhotos(photos);
    save(QStringLiteral("gallery-photos"));

    for (int item : {1, 4}) {
        // Selecting in code and telling the picker are two separate steps here, so that the view's
        // selection and the picker's own handling both take place. Indexes count from 0, so 1 and
        // 4 are the second and the fifth item.
        picker->collectionView()->selectItem(kit::IndexPath::forItem(item, 0), false, kit::CollectionView::ScrollPosition::None);
        picker->didSelectItemAtIndexPath(picker->collectionView(), kit::IndexPath::forItem(item, 0));
    }
    save(QStringLiteral("gallery-marked"));
}

INSTANTIATE_TEST_SUITE_P(Profiles, PickerGrabs,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace pickerstest
