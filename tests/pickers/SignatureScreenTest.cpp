// The signature capture screen: strokes from a drag, Clear, Done and Cancel; a signature without
// a stroke is never handed on; grabs at the tablet and the phone.

#include "tests/pickers/PickersTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "pickers/SignatureViewController.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/SignatureView.h"

namespace pickerstest::signaturescreen {

// Stands in for the screen's owner. An image and its index are appended in the same call, so equal
// positions in the two vectors belong together, and the cancel count lets a test check that one
// outcome came without the other.
class RecordingSignatureReceiver : public SignatureViewControllerDelegate
{
public:
    int cancels = 0;
    std::vector<QImage> images;
    std::vector<unsigned> indexes;

    void signatureControllerDidCancel(SignatureViewController *) override { ++cancels; }
    void signatureControllerDidMadeSignatureImage(SignatureViewController *, const QImage &image, unsigned index) override
    {
        images.push_back(image);
        indexes.push_back(index);
    }
};

// Each test runs once per device profile. The harness takes its device in the constructor, so it
// is there before SetUp() builds the screen.
class SignatureScreenTest : public ::testing::TestWithParam<GrabProfile>
{
protected:
    SignatureScreenTest() : harness(GetParam().device) {}

    // The screen is registered before it is created from the storyboard, and gets its delegate and
    // index before it is presented. The navigation controller around it carries the bar whose
    // items the tests tap.
    void SetUp() override
    {
        registerSignatureScreen();
        root = std::make_shared<kit::ViewController>();
        harness.setRootViewController(root);
        capture = SignatureViewController::createFromStoryboard();
        ASSERT_TRUE(capture);
        receiver = std::make_shared<RecordingSignatureReceiver>();
        capture->setDelegate(receiver);
        // A value other than zero, so that an index lost on the way would show when the image is
        // handed on.
        capture->setIndexOfParam(4);
        auto navigation = std::make_shared<kit::NavigationController>(capture);
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        root->present(navigation, true);
        // The presentation has to finish here, since sign() maps points through the window of the
        // signature view.
        ASSERT_TRUE(harness.flush());
    }

    // Lets go of the root controller and runs the pending work while the harness still exists.
    void TearDown() override
    {
        harness.setRootViewController(nullptr);
        harness.flush();
    }

    // Draws two crossing strokes. The points are offsets inside the signature view, mapped to its
    // window because the harness drags in window coordinates; the same offsets therefore work
    // wherever the form sheet lies.
    void sign()
    {
        kit::SignatureView *area = capture->signatureView();
        const QPoint origin = area->mapTo(area->window(), QPoint(0, 0));
        harness.pan(origin + QPoint(30, 60), origin + QPoint(200, 120));
        harness.pan(origin + QPoint(40, 140), origin + QPoint(220, 40));
        harness.flush();
    }

    // Declared first and so destroyed last, after the controllers that are shown in it.
    kit::test::Harness harness;
    kit::Ref<kit::ViewController> root;
    kit::Ref<SignatureViewController> capture;
    std::shared_ptr<RecordingSignatureReceiver> receiver;
};

TEST_P(SignatureScreenTest, LeftItems_TheScenesCancelThenClear)
{
    const auto &left = capture->navigationItem().leftBarButtonItems();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->systemItem(), kit::BarButtonItem::SystemItem::Cancel);
    EXPECT_EQ(left[1]->title(), "Clear");
    ASSERT_TRUE(capture->navigationItem().rightBarButtonItem());
}

TEST_P(SignatureScreenTest, Drag_DrawsStrokes_DoneHandsTheImageAndIndexOn)
{
    sign();
    ASSERT_TRUE(capture->signatureView()->hasSignature());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("signature_screen_%1").arg(QLatin1String(GetParam().name))));
    ASSERT_TRUE(harness.tap(*capture->navigationItem().rightBarButtonItem()));
    ASSERT_EQ(receiver->images.size(), 1u);
    EXPECT_EQ(receiver->indexes.front(), 4u);
    const QImage &image = receiver->images.front();
    ASSERT_FALSE(image.isNull());
    // Ink where the strokes went, nothing in a corner they did not touch; cut to the strokes.
    int inked = 0;
    // Looks at every second pixel in both directions, about a quarter of the image, which is
    // enough to tell strokes from an empty picture.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(inked, 50);
    // The strokes span x 30 to 220 and y 40 to 140 in the view. One ends at (200, 120) and the
    // other runs from bottom left to top right, so neither reaches the bottom right corner of the
    // cut image.
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 2, image.height() - 2)), 0);
    // The device-independent size leaves out the pixel ratio and can be compared with the widget's
    // width. An uncut image would be as wide as the view.
    EXPECT_LT(image.deviceIndependentSize().width(), capture->signatureView()->width());
    EXPECT_EQ(receiver->cancels, 0);
}

TEST_P(SignatureScreenTest, Clear_ErasesTheStrokes_DoneThenCountsAsCancel)
{
    sign();
    ASSERT_TRUE(harness.tap(*capture->navigationItem().leftBarButtonItems()[1]));
    EXPECT_FALSE(capture->signatureView()->hasSignature());
    // After Clear the view gives a null image, not a blank one of some size.
    EXPECT_TRUE(capture->signatureView()->signatureImage().isNull());
    // Calls done() directly, so the result does not hang on the state of the bar item. Without
    // strokes it reports one cancel and no image.
    capture->done();
    EXPECT_TRUE(receiver->images.empty()) << "no blank signature";
    EXPECT_EQ(receiver->cancels, 1);
}

TEST_P(SignatureScreenTest, Cancel_TellsTheReceiver)
{
    ASSERT_TRUE(harness.tap(*capture->navigationItem().leftBarButtonItems()[0]));
    EXPECT_EQ(receiver->cancels, 1);
    EXPECT_TRUE(receiver->images.empty());
}

// The receiver is held until the screen goes, whoever else lets it go.
TEST_P(SignatureScreenTest, Receiver_HeldStronglyUntilTheScreenGoes)
{
    // Watches the receiver without keeping it alive, so that expired() tells when the last owner
    // has gone.
    std::weak_ptr<RecordingSignatureReceiver> weak = receiver;
    receiver.reset();
    EXPECT_FALSE(weak.expired());
    root->dismiss(false);
    harness.flush();
    // The fixture's own reference has to go as well: it would keep the screen, and through it the
    // receiver, alive after the dismissal.
    capture.reset();
    harness.flush();
    EXPECT_TRUE(weak.expired());
}

// The profile's name becomes the end of each test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Profiles, SignatureScreenTest,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace pickerstest::signaturescreen
