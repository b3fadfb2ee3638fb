// The QR picker: both ways a code is read (the detector's text at once; a code located without
// text read from one frame), accepted in green and rejected in red; reports with several codes;
// the disabled view per cause of a stop; typing and the camera; Clear; Done per way of opening;
// the torch per device; the orientation tables; the outline; the picker opened for scanning
// only (its field masked); grabs scanning, with a green and a red result, and disabled.

#include "tests/pickers/QRPickerTestSupport.h"
#include "tests/support/PastTimers.h"
#include "tests/support/TestEnvironment.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/KeyedAnimation.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationItem.h"
#include "platform/notify/Notify.h"

#include <QPainterPath>
#include <QPushButton>

namespace pickerstest::qr {

namespace {

using platform::dispatch::runMainUntil;
using Played = platform::notify::SystemSounds::Played;

// Drives the QR picker with a simulated camera and checks what it shows, sends and leaves behind.
// A test opens the picker through its fixture and feeds it either a camera frame, with
// pushAndRead, or a hand-made detector report, passed straight to
// captureOutputDidOutputMetadataObjects. It then looks at the field, the outline, the session and,
// after Done, the receiver. Tests that report by hand call quietDetector first. The played sounds
// and the animation clock are shared by the process, so the tests that depend on them clear or set
// them themselves.
const QString kTag = QStringLiteral("ASSET-00417");

// The shutter and the vibration that an accepted scan plays.
bool playedAcceptSounds()
{
    // One accepted value plays two sounds. The list keeps growing until it is cleared, so a test
    // has to call clearPlayed() before the scan it asks about.
    return platform::notify::SystemSounds::played().size() >= 2;
}

QColor iconColour(QRPickerViewController *picker)
{
    // pixel() counts image pixels, not points, so (2, 2) stays close to the corner at any device
    // pixel ratio.
    const QImage image = picker->qrIconImageView()->image().convertToFormat(QImage::Format_ARGB32);
    // The top-left finder's outer ring is opaque.
    return QColor::fromRgba(image.pixel(2, 2));
}

// The outline layers on the scan area (findChildren cannot tell widget classes without meta
// objects apart).
int outlineLayers(QRPickerViewController *picker)
{
    // Counts direct children by object name, hidden ones included, so a leftover layer would show
    // up in the count.
    int count = 0;
    for (QObject *child : picker->scanAreaView()->children())
        count += child->objectName() == QStringLiteral("qrPicker.outline") ? 1 : 0;
    return count;
}

QList<QPointF> outlinePoints(QRPickerViewController *picker)
{
    // A closed outline has one element more than it has corners: four corners give a move, three
    // lines and the line back, five elements. Callers therefore compare just the leading ones.
    QList<QPointF> points;
    const QPainterPath path = picker->qrCodeRectLayer()->path();
    for (int i = 0; i < path.elementCount(); ++i)
        points << QPointF(path.elementAt(i));
    return points;
}

// --- The detector path ---

struct ScanCase
{
    const char *name;
    // The parameter's data type, which decides the filter a scanned text has to pass.
    const char *dataType;
    QString code;
    // Empty when the value is rejected: the field then stays empty, and the rejected text appears
    // in the alert instead.
    QString field;
    QColor colour;
    // Empty means accepted. The test also takes from it whether the sounds and the icon's colour
    // are expected.
    QString alert;
};

// Test lines name a case by its name.
void PrintTo(const ScanCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Joins the fixture with WithParamInterface, not TestWithParam, because the latter derives from
// testing::Test as well and would bring in that base a second time.
class QRScanTest : public QRPickerTest, public ::testing::WithParamInterface<ScanCase>
{
};

TEST_P(QRScanTest, DetectorTextIsFilteredShownOutlinedAndStopsTheCamera)
{
    const ScanCase &c = GetParam();
    QRPickerViewController *picker = open(QString::fromLatin1(c.dataType));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->session().isRunning());
    EXPECT_FALSE(disabledShown(picker));
    // Opening the picker may have left entries, and the sound check below should count those of
    // this scan alone.
    platform::notify::SystemSounds::clearPlayed();

    ASSERT_TRUE(pushAndRead(picker, tagFrame(c.code)));
    // Holds for the rejected rows too: a refused value still counts as a result, and it stops the
    // camera and draws its outline in red.
    ASSERT_TRUE(picker->hasResult());
    EXPECT_EQ(fieldText(picker), c.field);
    EXPECT_FALSE(picker->session().isRunning());
    EXPECT_FALSE(disabledShown(picker)) << "a stop the picker made shows no disabled view";
    ASSERT_TRUE(outlined(picker));
    EXPECT_EQ(picker->qrCodeRectLayer()->isVisible(), true);
    // A missing colour turns into an invalid QColor, which equals neither green nor red, so the
    // check fails instead of throwing.
    EXPECT_EQ(picker->lastScanResults().color.value_or(QColor()), c.colour);
    EXPECT_EQ(harness.alertMessage(), c.alert);
    EXPECT_EQ(playedAcceptSounds(), c.alert.isEmpty());
    if (c.alert.isEmpty()) {
        EXPECT_EQ(iconColour(picker).rgb(), SkinManager::defaultManager().colors().navBarBackgrounColor().rgb());
    }
    // The outline lies around the tag in the middle of the scan area.
    const QRectF bounds = picker->qrCodeRectLayer()->path().boundingRect();
    // Checks the centre and a least width, not exact corners, since where the detector puts the
    // corners can vary a little.
    EXPECT_TRUE(QRectF(picker->scanAreaView()->rect()).contains(bounds.center())) << bounds.x() << "," << bounds.y();
    EXPECT_GT(bounds.width(), 40);
    // Further frames change nothing: the camera is off.
    camera::CaptureDevice::pushFrame(tagFrame(QStringLiteral("ASSET-99999")));
    harness.flush();
    EXPECT_EQ(fieldText(picker), c.field);
}

// The same tag passes as text and fails as a whole number or a decimal, so the data type alone
// makes the difference. The alert puts the value on a line of its own, with its markup untouched.
INSTANTIATE_TEST_SUITE_P(
    Values, QRScanTest,
    ::testing::Values(ScanCase{"Text", "System.String", kTag, kTag, Qt::green, {}},
                      ScanCase{"Integer", "System.Int32", QStringLiteral("417"), QStringLiteral("417"), Qt::green, {}},
                      ScanCase{"TextForInteger", "System.Int32", kTag, {}, Qt::red, QStringLiteral("Scanned value is not integer:\nASSET-00417")},
                      ScanCase{"TextForDecimal", "System.Decimal", kTag, {}, Qt::red, QStringLiteral("Scanned value is not numeric:\nASSET-00417")},
                      ScanCase{"MarkupForDecimal", "System.Decimal", QStringLiteral("<b>4</b>"), {}, Qt::red,
                               QStringLiteral("Scanned value is not numeric:\n<b>4</b>")}),
    [](const ::testing::TestParamInfo<ScanCase> &info) { return std::string(info.param.name); });

TEST_F(QRPickerTest, RejectedValueAlertShowsMarkupAsPlainText)
{
    QRPickerViewController *picker = open(QStringLiteral("System.Int32"));
    ASSERT_TRUE(pushAndRead(picker, tagFrame(QStringLiteral("<i>x</i>"))));
    // Fatal, because the loop below goes through the alert's view and there would be none to
    // search.
    ASSERT_TRUE(harness.currentAlert());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Scanned value is not integer:\n<i>x</i>"));
    // By default a QLabel guesses the format and would render the scanned tags as italics. Plain
    // text on each label lets the user see exactly what the code held.
    for (QLabel *label : harness.currentAlert()->view()->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

// --- The frame path ---

struct FrameCase
{
    // Also the test's name suffix, so it is limited to letters and digits.
    const char *name;
    // The frame the camera delivers after the detector located a code without text.
    std::function<QImage()> frame;
    // Whether reading the frame yields the tag. The outcome for the field, the outline and the
    // session follows from it.
    bool read;
};

// Test lines name a case by its name.
void PrintTo(const FrameCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class QRFramePathTest : public QRPickerTest, public ::testing::WithParamInterface<FrameCase>
{
};

// Reports a code with corners but no text, which makes the picker ask for one frame, then pushes
// that frame and waits for the request to be settled. A failed read leaves the camera scanning; a
// successful one ends like a detector result.
TEST_P(QRFramePathTest, LocatedCodeWithoutTextIsReadFromOneFrame)
{
    QRPickerViewController *picker = open();
    ASSERT_NE(picker, nullptr);
    // With the detector at work the pushed tag could be read by it, and a filled field would no
    // longer prove that the frame path did the reading.
    quietDetector(picker);
    const camera::MetadataObjectRef located = codeObject(std::nullopt);
    picker->captureOutputDidOutputMetadataObjects(nullptr, {located}, nullptr);
    ASSERT_TRUE(picker->needImageCapture());
    // Copied before the frame is handled, so the outline can later be compared with the corners
    // stored at the time of the report.
    const QVariantList corners = picker->imageCorners();
    ASSERT_EQ(corners.size(), 4);
    EXPECT_FALSE(picker->hasResult());

    camera::CaptureDevice::pushFrame(GetParam().frame());
    // The request is cleared whether or not the frame could be read, so this wait ends for both
    // kinds of row. The limit only matters if the frame is not handled at all.
    ASSERT_TRUE(runMainUntil([&] { return !picker->needImageCapture(); }, 20000));
    harness.flush();
    // One request takes one frame.
    EXPECT_EQ(picker->imagesOutput().framesDelivered(), 1);
    EXPECT_EQ(picker->hasResult(), GetParam().read);
    if (!GetParam().read) {
        EXPECT_TRUE(fieldText(picker).isEmpty());
        EXPECT_FALSE(outlined(picker));
        EXPECT_TRUE(picker->session().isRunning());
        // Frames without a request are not decoded.
        camera::CaptureDevice::pushFrame(tagFrame(kTag));
        harness.flush();
        EXPECT_FALSE(picker->hasResult());
        return;
    }
    EXPECT_EQ(fieldText(picker), kTag);
    EXPECT_FALSE(picker->session().isRunning());
    ASSERT_TRUE(outlined(picker));
    EXPECT_EQ(picker->lastScanResults().color.value_or(QColor()), QColor(Qt::green));
    // The result refers to the object the detector reported, not to one made from the decoded
    // frame.
    EXPECT_EQ(picker->lastScanResults().finalDataObject, located);
    // Outlined where the detector located it.
    const QList<QPointF> expected = picker->pointsFromCorners(corners);
    const QList<QPointF> drawn = outlinePoints(picker);
    // Fatal, since the loop below indexes the first four elements.
    ASSERT_GE(drawn.size(), 4);
    for (int i = 0; i < 4; ++i) {
        // Corner values are read as 32-bit floats, so a small tolerance is allowed instead of
        // exact equality.
        EXPECT_NEAR(drawn[i].x(), expected[i].x(), 0.01);
        EXPECT_NEAR(drawn[i].y(), expected[i].y(), 0.01);
    }
}

// OddSize tests the row length: 333 pixels of three bytes make 999 bytes, and QImage pads each row
// to 1000. A reader that assumed packed rows would slip one byte further with every row and lose
// the code. Barcode shows that this path is not limited to QR codes, while NoCode and Black have
// nothing to read.
INSTANTIATE_TEST_SUITE_P(
    Frames, QRFramePathTest,
    ::testing::Values(FrameCase{"Decoded", [] { return tagFrame(kTag); }, true},
                      FrameCase{"Barcode", [] { return assettags::frame({{assettags::codeImage(ZXing::BarcodeFormat::Code128, "ASSET-00417", QSize(520, 160)), kTag, QPointF(640, 340), 0}}); }, true},
                      FrameCase{"NoCode", [] { return assettags::frame({}); }, false},
                      FrameCase{"Black", [] { QImage black(1280, 720, QImage::Format_RGB32); black.fill(Qt::black); return black; }, false},
                      FrameCase{"OddSize", [] { return tagFrame(kTag).scaled(333, 187).convertToFormat(QImage::Format_RGB888); }, true}),
    [](const ::testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

TEST_F(QRPickerTest, AFrameResultAfterThePickerWentIsDropped)
{
    QRPickerViewController *picker = open();
    quietDetector(picker);
    picker->captureOutputDidOutputMetadataObjects(nullptr, {codeObject(std::nullopt)}, nullptr);
    // A weak reference, so watching the picker does not keep it alive.
    const std::weak_ptr<kit::ViewController> alive = picker->weak_from_this();
    camera::CaptureDevice::pushFrame(tagFrame(kTag));
    // The frame was pushed first, so its reading can still be under way when the picker is
    // dismissed. The fixture's own reference to the navigation controller has to go too, or the
    // picker could not be released.
    root->dismiss(false);
    navigation.reset();
    harness.flush();
    // The frame queue holds the picker while it reads the frame and lets it go on the main queue;
    // the result it posted then finds no picker.
    ASSERT_TRUE(runMainUntil([&] { return alive.expired(); }, 20000));
    // Runs the result that was still waiting on the main queue. It has to find the picker gone and
    // do nothing, which the receiver's empty list confirms.
    EXPECT_TRUE(tests::runMainPosted());
    EXPECT_TRUE(receiver.texts.empty());
}

// --- Reports with several elements ---

struct ReportCase
{
    const char *name;
    // The value needImageCapture is given before the report arrives, as if an earlier report were
    // still waiting for its frame.
    bool pending;
    // A function, so the objects are made inside the running test and not while the suite is being
    // registered.
    std::function<QList<camera::MetadataObjectRef>()> report;
    // Empty when no value is taken. The test then also expects that there is no result.
    QString field;
    // Which element's corners are stored for the frame path (-1: none).
    int storedCorners;
    // Whether a frame is still being asked for once the report has been walked.
    bool needImageCapture;
};

// Test lines name a case by its name.
void PrintTo(const ReportCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class QRReportTest : public QRPickerTest, public ::testing::WithParamInterface<ReportCase>
{
};

TEST_P(QRReportTest, ElementsAreWalkedInOrder)
{
    const ReportCase &c = GetParam();
    QRPickerViewController *picker = open();
    quietDetector(picker);
    picker->setNeedImageCapture(c.pending);
    // Held in a variable because storedCorners is an index into this very list.
    const QList<camera::MetadataObjectRef> report = c.report();
    picker->captureOutputDidOutputMetadataObjects(nullptr, report, nullptr);
    EXPECT_EQ(fieldText(picker), c.field);
    EXPECT_EQ(picker->hasResult(), !c.field.isEmpty());
    EXPECT_EQ(picker->needImageCapture(), c.needImageCapture);
    if (c.storedCorners >= 0) {
        // The picker keeps the corners in the preview's coordinates. The test therefore maps the
        // expected element through the same layer before comparing; the raw corners of the report
        // would not match.
        const auto mapped = std::dynamic_pointer_cast<const camera::MetadataMachineReadableCodeObject>(
            picker->previewLayer()->transformedMetadataObjectForMetadataObject(report[c.storedCorners]));
        EXPECT_EQ(picker->imageCorners(), mapped->corners);
    } else {
        EXPECT_TRUE(picker->imageCorners().isEmpty());
    }
}

// Has a frame size like a usable element but is no machine-readable code, so its type is the
// reason for passing it over.
camera::MetadataObjectRef face()
{
    auto object = std::make_shared<camera::MetadataObject>();
    object->type = camera::MetadataObjectType::Face;
    object->frameSize = QSizeF(1280, 720);
    return object;
}

camera::MetadataObjectRef unmappable()
{
    // Copies the code object, because what codeObject returns is const. The cast relies on
    // codeObject making a machine-readable code.
    auto object = std::make_shared<camera::MetadataMachineReadableCodeObject>(
        *std::static_pointer_cast<const camera::MetadataMachineReadableCodeObject>(codeObject(QStringLiteral("UNMAPPED"))));
    // Without a frame size the element cannot be placed in the preview. The walk has to skip it
    // although it carries a text, so UNMAPPED must not reach the field.
    object->frameSize = {};
    return object;
}

// The two areas lie apart, from 0.1 to 0.3 and from 0.6 to 0.8 across, so stored corners tell
// which element they came from.
const QRectF kLeft(0.1, 0.3, 0.2, 0.35);
const QRectF kRight(0.6, 0.3, 0.2, 0.35);

// In TextAfterLocated both outcomes stand side by side: READ fills the field, while the request
// raised by the first element stays open with that element's corners. In PendingEndsAtOnce nothing
// is looked at, so LATER is not read and no corners are stored. NothingUsable ends with a null
// element, which the walk has to step over.
INSTANTIATE_TEST_SUITE_P(
    Reports, QRReportTest,
    ::testing::Values(
        // Taking a value does not end the walk: the later code replaces it.
        ReportCase{"TwoWithText", false, [] { return QList{codeObject(QStringLiteral("FIRST"), kLeft), codeObject(QStringLiteral("SECOND"), kRight)}; },
                   QStringLiteral("SECOND"), -1, false},
        ReportCase{"EmptyTextAsnoText", false, [] { return QList{codeObject(QString(""), kLeft)}; }, {}, 0, true},
        // A second code without text while a frame is asked for ends the report.
        ReportCase{"SecondWithoutTextEnds", false,
                   [] { return QList{codeObject(std::nullopt, kLeft), codeObject(std::nullopt, kRight), codeObject(QStringLiteral("LATER"))}; },
                   {}, 0, true},
        ReportCase{"PendingEndsAtOnce", true, [] { return QList{codeObject(std::nullopt, kLeft), codeObject(QStringLiteral("LATER"))}; }, {}, -1, true},
        ReportCase{"TextAfterLocated", false, [] { return QList{codeObject(std::nullopt, kLeft), codeObject(QStringLiteral("READ"), kRight)}; },
                   QStringLiteral("READ"), 0, true},
        ReportCase{"OthersSkipped", false, [] { return QList{face(), unmappable(), codeObject(QStringLiteral("CODE"))}; }, QStringLiteral("CODE"), -1, false},
        ReportCase{"NothingUsable", false, [] { return QList{face(), unmappable(), camera::MetadataObjectRef()}; }, {}, -1, false}),
    [](const ::testing::TestParamInfo<ReportCase> &info) { return std::string(info.param.name); });

TEST_F(QRPickerTest, TwoTagsInOneFrameBothReadTheFieldShowsOne)
{
    QRPickerViewController *picker = open();
    platform::notify::SystemSounds::clearPlayed();
    const QImage frame = assettags::frame(
        {{assettags::codeImage(ZXing::BarcodeFormat::QRCode, "ASSET-00420", QSize(220, 220)), QStringLiteral("ASSET-00420"), QPointF(360, 340), 0},
         {assettags::codeImage(ZXing::BarcodeFormat::QRCode, "ASSET-00421", QSize(220, 220)), QStringLiteral("ASSET-00421"), QPointF(920, 340), 0}});
    ASSERT_TRUE(pushAndRead(picker, frame));
    ASSERT_TRUE(picker->hasResult());
    // The order in which the detector reports two tags is not fixed, so either one may be the last
    // taken and stay in the field.
    EXPECT_TRUE(fieldText(picker) == "ASSET-00420" || fieldText(picker) == "ASSET-00421") << fieldText(picker).toStdString();
    // Each taken value gives its feedback: two shutters, two vibrations.
    EXPECT_EQ(platform::notify::SystemSounds::played().size(), 4);
    // One outline, at the value shown.
    EXPECT_EQ(outlineLayers(picker), 1);
}

// --- The disabled view ---

struct DisabledCase
{
    const char *name;
    camera::DeviceConfiguration configuration;
    // Runs once the picker is open and brings about the stop, or does nothing when the camera
    // setup alone is the case.
    std::function<void(QRPickerViewController *)> act;
    bool shown;
    // Kept apart from shown, because the two do not exclude each other: in OtherSessionStops the
    // view is shown while this session is still running.
    bool running;
};

// Test lines name a case by its name.
void PrintTo(const DisabledCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class QRDisabledTest : public QRPickerTest, public ::testing::WithParamInterface<DisabledCase>
{
};

TEST_P(QRDisabledTest, ShownForStopsThePickerDidNotMake)
{
    const DisabledCase &c = GetParam();
    // Has to come before open(), since the picker takes its input and starts the session while it
    // opens.
    useCamera(c.configuration);
    QRPickerViewController *picker = open();
    ASSERT_NE(picker, nullptr);
    c.act(picker);
    harness.flush();
    EXPECT_EQ(disabledShown(picker), c.shown);
    EXPECT_EQ(picker->session().isRunning(), c.running);
    // Checked in every row, hidden view or not, so the text does not depend on the cause of the
    // stop.
    EXPECT_EQ(picker->disabledContentLabel()->text(), QRPickerViewController::DisabledTextWithTyping);
    // Typing stays possible whatever the camera does.
    ASSERT_TRUE(harness.type(picker->resultTextField(), QStringLiteral("TYPED-1")));
    EXPECT_EQ(fieldText(picker), QStringLiteral("TYPED-1"));
}

// With inputFails the picker ends up without an input; with startFails it has one, but the session
// does not run.
camera::DeviceConfiguration faulty(bool inputFails, bool startFails)
{
    camera::DeviceConfiguration configuration;
    configuration.inputFails = inputFails;
    configuration.startFails = startFails;
    return configuration;
}

// The picker goes by the stop notice and by whether it made the stop itself. In OtherSessionStops
// the notice is posted by hand, the session runs on and the view still appears. In
// NoticeWhileStoppedByThePicker the same notice leaves it hidden, because stopScanning came first
// and marked the stop as the picker's own. InterruptionEnded shows that the view goes away again
// when the camera resumes.
INSTANTIATE_TEST_SUITE_P(
    Causes, QRDisabledTest,
    ::testing::Values(
        DisabledCase{"Scanning", {}, [](QRPickerViewController *) {}, false, true},
        DisabledCase{"Interrupted", {}, [](QRPickerViewController *p) { p->session().simulateInterruption(); }, true, false},
        DisabledCase{"InterruptionEnded", {},
                     [](QRPickerViewController *p) { p->session().simulateInterruption(); p->session().endInterruption(); }, false, true},
        DisabledCase{"Unplugged", {}, [](QRPickerViewController *) { camera::CaptureDevice::unplugPushedCamera(); }, true, false},
        DisabledCase{"OtherSessionStops", {},
                     [](QRPickerViewController *) { platform::NotificationCenter::defaultCenter().post(camera::CaptureSessionDidStopRunningNotification); },
                     true, true},
        DisabledCase{"StoppedByThePicker", {}, [](QRPickerViewController *p) { p->stopScanning(); }, false, false},
        DisabledCase{"NoticeWhileStoppedByThePicker", {},
                     [](QRPickerViewController *p) {
                         p->stopScanning();
                         platform::NotificationCenter::defaultCenter().post(camera::CaptureSessionDidStopRunningNotification);
                     },
                     false, false},
        // The camera was listed but is busy or gone when the picker opens: no crash, the
        // disabled view instead of the picture.
        DisabledCase{"BusyWhenOpened", faulty(true, false), [](QRPickerViewController *) {}, true, false},
        DisabledCase{"NeverStarts", faulty(false, true), [](QRPickerViewController *) {}, true, false}),
    [](const ::testing::TestParamInfo<DisabledCase> &info) { return std::string(info.param.name); });

TEST_F(QRPickerTest, WithoutAnInputStartingAndStoppingDoNothing)
{
    useCamera(faulty(true, false));
    QRPickerViewController *picker = open();
    EXPECT_EQ(picker->input(), nullptr);
    EXPECT_FALSE(picker->session().hasInput());
    // Neither call may act on a session without an input. In particular, startScanning must not
    // take away the disabled view, as no picture would follow.
    picker->stopScanning();
    picker->startScanning();
    EXPECT_FALSE(picker->session().isRunning());
    EXPECT_TRUE(disabledShown(picker));
}

// --- Typing and the camera ---

TEST_F(QRPickerTest, TypingWithoutAResultStopsTheCameraAndEndingRestartsIt)
{
    QRPickerViewController *picker = open();
    ASSERT_TRUE(picker->session().isRunning());
    // Taking the focus is enough to stop the camera; no character has been typed yet.
    ASSERT_TRUE(kit::keyboard::becomeFirstResponder(picker->resultTextField()));
    harness.flush();
    EXPECT_FALSE(picker->session().isRunning());
    // Marks the stop as the picker's own, which is why the disabled view stays hidden.
    EXPECT_TRUE(picker->isScanStoppedManually());
    EXPECT_FALSE(disabledShown(picker));
    ASSERT_TRUE(harness.type(picker->resultTextField(), QStringLiteral("A")));
    // One typed character gives the icon the same colour as an accepted scan.
    EXPECT_EQ(iconColour(picker).rgb(), SkinManager::defaultManager().colors().navBarBackgrounColor().rgb());
    // Ending the edit starts the camera again because there is no result, although the field now
    // holds a text.
    picker->dismissKeyBoard();
    harness.flush();
    EXPECT_TRUE(picker->session().isRunning());
    EXPECT_FALSE(picker->hasResult()) << "typing never makes a result";
}

TEST_F(QRPickerTest, TypingWithAResultLeavesTheCameraOffAndTheOutline)
{
    QRPickerViewController *picker = open();
    ASSERT_TRUE(pushAndRead(picker, tagFrame(kTag)));
    ASSERT_TRUE(picker->hasResult());
    ASSERT_TRUE(kit::keyboard::becomeFirstResponder(picker->resultTextField()));
    harness.flush();
    // The counterpart of the test above: with a result, ending the edit must not restart the
    // camera, or the next frame could replace the value the user has just been correcting.
    picker->dismissKeyBoard();
    harness.flush();
    EXPECT_FALSE(picker->session().isRunning());
    EXPECT_TRUE(outlined(picker));
}

TEST_F(QRPickerTest, DeletingTheLastCharacterGivesTheIconTheFieldColour)
{
    QRPickerViewController *picker = open();
    ASSERT_TRUE(harness.type(picker->resultTextField(), QStringLiteral("A")));
    // The key press has to land in this field, so the focus is asked for before it.
    ASSERT_TRUE(kit::keyboard::becomeFirstResponder(picker->resultTextField()));
    harness.pressKey(Qt::Key_Backspace);
    EXPECT_TRUE(fieldText(picker).isEmpty());
    EXPECT_EQ(iconColour(picker).rgb(), SkinManager::defaultManager().colors().cellTitleColor().rgb());
}

// --- Clear ---

TEST_F(QRPickerTest, ClearEmptiesRemovesTheOutlineAndRestartsTheCamera)
{
    QRPickerViewController *picker = open();
    ASSERT_TRUE(pushAndRead(picker, tagFrame(kTag)));
    ASSERT_TRUE(picker->hasResult());
    // A QPointer turns null when its object is destroyed, so the check below proves that the layer
    // was deleted and not merely hidden.
    QPointer<kit::ShapeView> drawn = picker->qrCodeRectLayer();
    ASSERT_TRUE(harness.tap(picker->clearButton()));
    harness.flush();
    EXPECT_TRUE(fieldText(picker).isEmpty());
    EXPECT_FALSE(picker->hasResult());
    EXPECT_TRUE(picker->session().isRunning());
    EXPECT_TRUE(drawn.isNull()) << "the outline went with its layer";
    EXPECT_FALSE(outlined(picker));
    EXPECT_EQ(iconColour(picker).rgb(), SkinManager::defaultManager().colors().cellTitleColor().rgb());
    // Clearing also drops the remembered starting text, so a value equal to the old one no longer
    // counts as unchanged.
    EXPECT_FALSE(picker->originalText().has_value());
    // Scanning again draws on a new layer.
    ASSERT_TRUE(pushAndRead(picker, tagFrame(QStringLiteral("ASSET-00418"))));
    EXPECT_EQ(fieldText(picker), QStringLiteral("ASSET-00418"));
    EXPECT_TRUE(outlined(picker));
}

// --- Done per way of opening ---

struct DoneCase
{
    const char *name;
    // May be null: fromLatin1 turns that into a null string, which stands for no data type.
    const char *dataType;
    // The value the parameter already holds when the picker opens.
    QString stored;
    // No value and an empty text are different cases. Without one the stored value is the starting
    // text; an empty one is itself the starting text.
    std::optional<QString> initialValue;
    // What the camera reads first; empty: nothing.
    QString scanned;
    // Sent, or none: closed without sending.
    std::optional<QString> sent;
};

// Test lines name a case by its name.
void PrintTo(const DoneCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class QRDoneTest : public QRPickerTest, public ::testing::WithParamInterface<DoneCase>
{
};

TEST_P(QRDoneTest, SendsTheTextUnlessItIsTheStartingOne)
{
    const DoneCase &c = GetParam();
    QRPickerViewController *picker = open(QString::fromLatin1(c.dataType), c.stored, c.initialValue);
    ASSERT_NE(picker, nullptr);
    if (!c.scanned.isEmpty()) {
        ASSERT_TRUE(pushAndRead(picker, tagFrame(c.scanned)));
    }
    // Called directly and not by tapping, so each row goes straight to the decision whether to
    // send.
    picker->done();
    harness.flush();
    EXPECT_FALSE(harness.currentAlert()) << harness.alertMessage().toStdString();
    // The picker closes in every row, also when nothing is sent.
    EXPECT_FALSE(presented());
    if (c.sent) {
        ASSERT_EQ(receiver.texts.size(), 1u);
        EXPECT_EQ(receiver.texts.front(), *c.sent);
        // The receiver gets back the parameter object itself. The cast throws if the callback
        // object holds another type, which fails the test as well.
        EXPECT_EQ(std::any_cast<Ref<ZLParameter>>(receiver.callbackObjects.front()), scanParameter);
    } else {
        EXPECT_TRUE(receiver.texts.empty());
    }
}

// Done compares the field with the starting text. With ABC stored and no initial value, ABC is the
// starting text and nothing goes out, even after scanning ABC again. With an empty initial value
// the same ABC differs from the start and is sent. An expected QString() means that an empty text
// is sent once, while nullopt means that nothing is sent.
INSTANTIATE_TEST_SUITE_P(
    Openings, QRDoneTest,
    ::testing::Values(DoneCase{"CurrentValueUnchanged", nullptr, QStringLiteral("ABC"), std::nullopt, {}, std::nullopt},
                      DoneCase{"NoValue", nullptr, {}, std::nullopt, {}, QString()},
                      DoneCase{"InitialValueUnchanged", nullptr, {}, QStringLiteral("XYZ"), {}, std::nullopt},
                      // A numeric initial value that is no number is dropped; the optional
                      // value may go out empty.
                      DoneCase{"NumericInitialValueDropped", "System.Decimal", {}, QStringLiteral("abc"), {}, QString()},
                      DoneCase{"EmptyInitialValueSendsTheCurrent", nullptr, QStringLiteral("ABC"), QString(), {}, QStringLiteral("ABC")},
                      DoneCase{"ScannedTheCurrentValue", nullptr, QStringLiteral("ABC"), std::nullopt, QStringLiteral("ABC"), std::nullopt},
                      DoneCase{"ScannedAnotherValue", nullptr, QStringLiteral("ABC"), std::nullopt, QStringLiteral("XYZ"), QStringLiteral("XYZ")},
                      // A scanned text goes out whole, line breaks included.
                      DoneCase{"ScannedLines", nullptr, {}, std::nullopt, QStringLiteral("line one\nline two"), QStringLiteral("line one\nline two")},
                      // A value past a line edit's usual 32,767 characters stands whole in the
                      // field: unchanged, it is not sent cut short.
                      DoneCase{"LongCurrentValueUnchanged", nullptr, QString(40000, QLatin1Char('A')), std::nullopt, {}, std::nullopt},
                      DoneCase{"LongInitialValueUnchanged", nullptr, {}, QString(40000, QLatin1Char('B')), {}, std::nullopt}),
    [](const ::testing::TestParamInfo<DoneCase> &info) { return std::string(info.param.name); });

// --- Opened for scanning only (the server edit form) ---

TEST_F(QRPickerTest, ScanningOnlyMasksTheFieldTakesNoTypingAndSendsTheWholeText)
{
    QRPickerViewController *picker = openForServerForm();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->disabledContentLabel()->text(), QRPickerViewController::DisabledText);
    EXPECT_EQ(picker->resultTextField()->inputAccessoryView(), nullptr) << "no parameter: no keyboard bar";
    const QString configuration = QStringLiteral(
        R"({"environment":{"authServer":{"url":"https://auth.example","client_id":"zl","client_secret":"s3cr3t-Value"},"distServer":{"url":"https://dist.example"}}})");
    // Drawn at 420 by 420, larger than the 220 of the short tags elsewhere, because a longer text
    // needs a code with more modules and each has to stay readable.
    ASSERT_TRUE(pushAndRead(picker, assettags::frame({{assettags::codeImage(ZXing::BarcodeFormat::QRCode, configuration.toStdString(), QSize(420, 420)), QString(), QPointF(640, 360), 0}})));
    ASSERT_EQ(fieldText(picker), configuration);
    // The secret never shows: the field echoes as a password.
    EXPECT_EQ(picker->resultTextField()->echoMode(), QLineEdit::Password);
    // displayText() is what the user sees, the mask characters, while text() still holds the whole
    // value.
    EXPECT_FALSE(picker->resultTextField()->displayText().contains(QStringLiteral("s3cr3t")));
    // No typing.
    harness.type(picker->resultTextField(), QStringLiteral("more"));
    EXPECT_EQ(fieldText(picker), configuration);
    // Either guard is enough: the field takes no touches, or it is read-only.
    EXPECT_FALSE(kit::view::isTakingTouches(picker->resultTextField()) && !picker->resultTextField()->isReadOnly());
    picker->done();
    harness.flush();
    // Done sends the real text and not the mask.
    ASSERT_EQ(receiver.texts.size(), 1u);
    EXPECT_EQ(receiver.texts.front(), configuration);
    // There is no parameter in this way of opening, so the callback object is empty.
    EXPECT_FALSE(receiver.callbackObjects.front().has_value());
}

TEST_F(QRPickerTest, ScanningOnlyDoneBeforeAnyCodeSendsTheEmptyText)
{
    QRPickerViewController *picker = openForServerForm();
    picker->done();
    harness.flush();
    // Nothing was scanned, yet one text goes out. This differs from a parameter's unchanged value,
    // where Done closes without sending.
    ASSERT_EQ(receiver.texts.size(), 1u);
    EXPECT_TRUE(receiver.texts.front().isEmpty());
}

TEST_F(QRPickerTest, ThroughTheFactoryTheFieldTakesTypingInTheClear)
{
    QRPickerViewController *picker = open();
    EXPECT_EQ(picker->resultTextField()->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(picker->resultTextField()->isReadOnly());
    ASSERT_TRUE(harness.type(picker->resultTextField(), QStringLiteral("TYPED")));
    EXPECT_EQ(fieldText(picker), QStringLiteral("TYPED"));
}

// --- The torch ---

struct TorchCase
{
    const char *name;
    bool hasTorch;
    bool hasFlash;
    // The device denies the configuration lock, without which the modes cannot be changed.
    bool lockRefused;
    // Follows hasFlash alone: a torch without a flash gets no button.
    bool button;
    // isFlashOn after the first and the second press.
    bool afterOne;
    bool afterTwo;
};

// Test lines name a case by its name.
void PrintTo(const TorchCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class QRTorchTest : public QRPickerTest, public ::testing::WithParamInterface<TorchCase>
{
};

TEST_P(QRTorchTest, ButtonOnlyWithAFlashTogglesBothAndTeardownTurnsThemOff)
{
    const TorchCase &c = GetParam();
    camera::DeviceConfiguration configuration;
    configuration.hasTorch = c.hasTorch;
    configuration.hasFlash = c.hasFlash;
    configuration.lockRefused = c.lockRefused;
    useCamera(configuration);
    QRPickerViewController *picker = open();
    const auto &items = picker->navigationItem().rightBarButtonItems();
    if (!c.button) {
        // Without a flash, Done stands alone and there is nothing to press, so the row ends here.
        EXPECT_EQ(picker->flashButton(), nullptr);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->systemItem(), kit::BarButtonItem::SystemItem::Done);
        return;
    }
    // From the right edge: Done, a 25-point gap, the torch, then a flexible space.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->systemItem(), kit::BarButtonItem::SystemItem::Done);
    EXPECT_EQ(items[1]->systemItem(), kit::BarButtonItem::SystemItem::FixedSpace);
    EXPECT_EQ(items[1]->width(), 25);
    EXPECT_EQ(items[2], picker->flashButton());
    EXPECT_EQ(items[3]->systemItem(), kit::BarButtonItem::SystemItem::FlexibleSpace);
    EXPECT_EQ(picker->flashButton()->titleFont().value_or(QFont()).pixelSize(), QRPickerViewController::FlashIconSize);

    // Fetched before the picker goes. The reference lets the test read the modes after the
    // teardown as well.
    const std::shared_ptr<camera::CaptureDevice> device = camera::CaptureDevice::defaultDevice();
    ASSERT_TRUE(harness.tap(*picker->flashButton()));
    // The picker's flag, the torch and the flash have to agree after each press, including presses
    // that achieve nothing.
    EXPECT_EQ(picker->isFlashOn(), c.afterOne);
    EXPECT_EQ(device->torchMode() == camera::TorchMode::On, c.afterOne);
    EXPECT_EQ(device->flashMode() == camera::FlashMode::On, c.afterOne);
    ASSERT_TRUE(harness.tap(*picker->flashButton()));
    EXPECT_EQ(picker->isFlashOn(), c.afterTwo);
    EXPECT_EQ(device->torchMode() == camera::TorchMode::On, c.afterTwo);
    // A third press, so that TorchAndFlash is left switched on, after on and off, and the teardown
    // has something to turn off.
    ASSERT_TRUE(harness.tap(*picker->flashButton()));
    // Leaving turns torch and flash off, without taking the lock again.
    root->dismiss(false);
    navigation.reset();
    harness.flush();
    EXPECT_EQ(device->torchMode(), camera::TorchMode::Off);
    EXPECT_EQ(device->flashMode(), camera::FlashMode::Off);
    // A press takes the lock when the device has a torch and grants it, and it is still held here:
    // true for TorchAndFlash, false for FlashOnly and LockRefused.
    EXPECT_EQ(device->isLockedForConfiguration(), c.hasTorch && !c.lockRefused);
}

// FlashOnly has a button, but pressing it changes nothing because there is no torch to switch.
// LockRefused behaves the same for another reason: the device does not grant the lock.
INSTANTIATE_TEST_SUITE_P(Devices, QRTorchTest,
                         ::testing::Values(TorchCase{"TorchAndFlash", true, true, false, true, true, false},
                                           TorchCase{"FlashOnly", false, true, false, true, false, false},
                                           TorchCase{"TorchOnly", true, false, false, false, false, false},
                                           TorchCase{"Neither", false, false, false, false, false, false},
                                           TorchCase{"LockRefused", true, true, true, true, false, false}),
                         [](const ::testing::TestParamInfo<TorchCase> &info) { return std::string(info.param.name); });

// --- Orientation ---

TEST(QROrientation, DeviceToVideoAndVideoToImageTables)
{
    // Made without being opened: the conversions need neither a view nor a camera.
    QRPickerViewController picker;
    using D = camera::DeviceOrientation;
    using V = camera::VideoOrientation;
    // Left and right change places, because a device turned one way sees the scene turned the
    // other way. Positions without a direction, such as face up, and values outside the
    // enumeration such as 42 fall back to portrait.
    const std::pair<D, V> video[] = {{D::Unknown, V::Portrait},           {D::Portrait, V::Portrait},
                                     {D::PortraitUpsideDown, V::PortraitUpsideDown}, {D::LandscapeLeft, V::LandscapeRight},
                                     {D::LandscapeRight, V::LandscapeLeft}, {D::FaceUp, V::Portrait},
                                     {D::FaceDown, V::Portrait},          {D(42), V::Portrait}};
    for (const auto &[device, expected] : video)
        EXPECT_EQ(picker.videoForDeviceOrientation(device), expected) << int(device);
    // The values 1 to 4 have an orientation each. Anything else, below or above, gives the same
    // result as 1.
    const std::pair<int, ZLImageOrientation> image[] = {{1, ZLImageOrientation::Right}, {2, ZLImageOrientation::Left},
                                                         {3, ZLImageOrientation::Up},    {4, ZLImageOrientation::Down},
                                                         {0, ZLImageOrientation::Right}, {5, ZLImageOrientation::Right},
                                                         {-1, ZLImageOrientation::Right}};
    for (const auto &[raw, expected] : image)
        EXPECT_EQ(picker.imageOrientationFromUIRaw(raw), expected) << raw;
}

TEST_F(QRPickerTest, ResizeTurnsThePreviewAndRedrawsTheOutlineAtOnceInItsColour)
{
    QRPickerViewController *picker = open(QStringLiteral("System.Int32"));
    // A text for a whole-number parameter is rejected, so the outline starts out red, and the
    // redraw has to keep that colour and not fall back to green.
    ASSERT_TRUE(pushAndRead(picker, tagFrame(kTag)));
    ASSERT_TRUE(picker->hasResult());
    harness.triggerAlertAction(QStringLiteral("OK"));
    const QRectF before = picker->qrCodeRectLayer()->path().boundingRect();
    // Set before the call, since adjustVideoOrientationForSize looks up the device's orientation
    // while it runs.
    camera::setDeviceOrientationOverride(camera::DeviceOrientation::LandscapeLeft);
    picker->adjustVideoOrientationForSize(QSize(300, 200));
    EXPECT_EQ(picker->previewLayer()->connection().videoOrientation(), camera::VideoOrientation::LandscapeRight);
    EXPECT_EQ(picker->previewLayer()->size(), QSize(300, 200));
    const QRectF after = picker->qrCodeRectLayer()->path().boundingRect();
    EXPECT_NE(before, after);
    EXPECT_EQ(picker->lastScanResults().color.value_or(QColor()), QColor(Qt::red));
    const std::optional<kit::KeyedAnimation> animation = kit::animationForKey(picker->qrCodeRectLayer(), QRPickerViewController::StrokeEndAnimationKey);
    // While the size is changing the outline must not be traced anew, so there is either no
    // animation or one without any duration.
    EXPECT_TRUE(!animation || animation->duration == 0);
    // Face up keeps a portrait preview.
    camera::setDeviceOrientationOverride(camera::DeviceOrientation::FaceUp);
    picker->adjustVideoOrientationForSize(QSize(300, 200));
    EXPECT_EQ(picker->previewLayer()->connection().videoOrientation(), camera::VideoOrientation::Portrait);
}

// --- The outline ---

struct CornerCase
{
    const char *name;
    // A list of variants as the detector path stores it, normally maps with the keys X and Y, but
    // the rows also hold other things.
    QVariantList corners;
    QList<QPointF> points;
};

// Test lines name a case by its name.
void PrintTo(const CornerCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class QRCornerTest : public ::testing::TestWithParam<CornerCase>
{
};

TEST_P(QRCornerTest, PointsFromCorners)
{
    QRPickerViewController picker;
    EXPECT_EQ(picker.pointsFromCorners(GetParam().corners), GetParam().points);
}

// A missing coordinate counts as 0, so a map with only X = 10 gives (10, 0). A coordinate that is
// a text drops its whole corner, even the text "10" that QVariant could convert, and so does an
// entry that is no map. Integer types are accepted beside floating-point ones.
INSTANTIATE_TEST_SUITE_P(
    Corners, QRCornerTest,
    ::testing::Values(
        CornerCase{"Four", {QVariantMap{{"X", 1.0}, {"Y", 2.0}}, QVariantMap{{"X", 3}, {"Y", 4}}, QVariantMap{{"X", 5.5f}, {"Y", 6.5}}, QVariantMap{{"X", 7LL}, {"Y", 8u}}},
                   {{1, 2}, {3, 4}, {5.5, 6.5}, {7, 8}}},
        CornerCase{"MissingY", {QVariantMap{{"X", 10.0}}}, {{10, 0}}},
        CornerCase{"MissingBoth", {QVariantMap{}}, {{0, 0}}},
        CornerCase{"NotANumber", {QVariantMap{{"X", "10"}, {"Y", 2.0}}, QVariantMap{{"X", 1.0}, {"Y", 1.0}}}, {{1, 1}}},
        CornerCase{"NotADictionary", {QVariant(5), QVariant(QStringLiteral("corner")), QVariantList{1, 2}}, {}},
        // Read as 32-bit floats.
        CornerCase{"Narrowed", {QVariantMap{{"X", 0.1}, {"Y", 1e10}}}, {{double(0.1f), double(1e10f)}}},
        CornerCase{"None", {}, {}}),
    [](const ::testing::TestParamInfo<CornerCase> &info) { return std::string(info.param.name); });

TEST(QROutline, PathIsClosedForAnyNumberOfPoints)
{
    QRPickerViewController picker;
    for (int count : {0, 1, 2, 4, 7}) {
        QList<QPointF> points;
        // Zigzags through (0, 0), (10, 10), (20, 0) and so on, so no two points coincide and the
        // closing point can be told from the others.
        for (int i = 0; i < count; ++i)
            points << QPointF(i * 10, (i % 2) * 10);
        const QPainterPath path = picker.pathFromPoints(points);
        // An empty path has no first element, so the checks below would read out of range.
        if (count == 0) {
            EXPECT_TRUE(path.isEmpty());
            continue;
        }
        EXPECT_EQ(path.elementAt(0).type, QPainterPath::MoveToElement);
        EXPECT_EQ(QPointF(path.elementAt(0)), points[0]);
        // Closed: the last element returns to the first point.
        EXPECT_EQ(QPointF(path.elementAt(path.elementCount() - 1)), points[0]) << count;
    }
}

TEST_F(QRPickerTest, OutlineIsOneTopmostLayerGreenOrRedWidthThreeWithItsAnimation)
{
    QRPickerViewController *picker = open();
    // In stepped mode time moves only through harness.advance(), so the animation can be examined
    // before it has run.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    const QVariantList square{QVariantMap{{"X", 10.0}, {"Y", 10.0}}, QVariantMap{{"X", 110.0}, {"Y", 10.0}},
                              QVariantMap{{"X", 110.0}, {"Y", 110.0}}, QVariantMap{{"X", 10.0}, {"Y", 110.0}}};
    picker->drawLayerWithCorners(square, Qt::green, true);
    kit::ShapeView *layer = picker->qrCodeRectLayer();
    ASSERT_TRUE(outlined(picker));
    std::optional<kit::KeyedAnimation> animation = kit::animationForKey(layer, QRPickerViewController::StrokeEndAnimationKey);
    ASSERT_TRUE(animation.has_value());
    EXPECT_EQ(animation->keyPath, kit::KeyedAnimation::KeyPath::StrokeEnd);
    EXPECT_DOUBLE_EQ(animation->duration, 0.3);
    EXPECT_DOUBLE_EQ(animation->from, 0);
    EXPECT_DOUBLE_EQ(animation->to, 1);
    // The layer's own value is already final while the animation plays; what is drawn in between
    // is presentedStrokeEnd(), checked further down. The outline therefore stays whole when the
    // animation is removed.
    EXPECT_DOUBLE_EQ(layer->strokeEnd(), 1);
    EXPECT_EQ(layer->geometry(), picker->scanAreaView()->rect());
    // Qt paints sibling widgets in the order of children(), so the last one lies on top.
    EXPECT_EQ(picker->scanAreaView()->children().last(), layer) << "topmost";
    EXPECT_EQ(layer->path().boundingRect(), QRectF(10, 10, 100, 100));

    picker->drawLayerWithCorners(square.mid(0, 3), Qt::red, false);
    EXPECT_EQ(picker->qrCodeRectLayer(), layer) << "the same layer is reused";
    EXPECT_EQ(outlineLayers(picker), 1);
    animation = kit::animationForKey(layer, QRPickerViewController::StrokeEndAnimationKey);
    ASSERT_TRUE(animation.has_value());
    EXPECT_DOUBLE_EQ(animation->duration, 0);
    // Three corners give a move, two lines and the line back to the start.
    EXPECT_EQ(layer->path().elementCount(), 4);
    // Drawn with no point: still placed, nothing visible.
    picker->drawLayerWithCorners({}, Qt::green, true);
    EXPECT_TRUE(layer->path().isEmpty());
    EXPECT_TRUE(outlined(picker));
    // On screen the outline is pure green, 3 points wide, not filled (the scan area shows
    // through).
    picker->drawLayerWithCorners(square, Qt::green, true);
    // Half of the 0.3 seconds. The wide bounds leave room for an eased curve, which need not stand
    // at exactly 0.5 here.
    harness.advance(0.15);
    EXPECT_GT(layer->presentedStrokeEnd(), 0.2);
    EXPECT_LT(layer->presentedStrokeEnd(), 0.8);
    // Brings the total to 0.45, past the end at 0.3.
    harness.advance(0.3);
    EXPECT_FALSE(kit::animationForKey(layer, QRPickerViewController::StrokeEndAnimationKey).has_value()) << "removed when it ends";
    // The clock is shared, so the stepped mode must not reach later tests.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    const QImage screen = harness.grab();
    const double scale = screen.devicePixelRatio();
    auto at = [&](int x, int y) {
        // The grab shows the whole window in device pixels, so a point of the layer is first
        // mapped to the window and then scaled.
        const QPoint point = layer->mapTo(layer->window(), QPoint(x, y));
        return QColor(screen.pixel(int(point.x() * scale), int(point.y() * scale)));
    };
    const QColor behind = at(60, 60);
    // The edge runs along y = 10 and the pen reaches 1.5 to either side, from 8.5 to 11.5. Rows 9
    // and 10 lie fully inside it, and row 13 is clear of it.
    EXPECT_EQ(at(60, 10).rgb(), QColor(Qt::green).rgb());
    EXPECT_EQ(at(60, 9).rgb(), QColor(Qt::green).rgb());
    EXPECT_NE(behind.rgb(), QColor(Qt::green).rgb()) << "no fill";
    EXPECT_EQ(at(60, 13).rgb(), behind.rgb()) << "3 points wide";
}

TEST(QROutline, ImageFromPointsClipsToThePolygonOnATransparentImageOfTheSameSize)
{
    QRPickerViewController picker;
    QImage source(40, 40, QImage::Format_ARGB32_Premultiplied);
    source.fill(QColor(200, 30, 30));
    const QImage masked = picker.imageFromPoints({{10, 10}, {30, 10}, {30, 30}, {10, 30}}, source);
    ASSERT_FALSE(masked.isNull());
    EXPECT_EQ(masked.deviceIndependentSize().toSize(), QSize(40, 40));
    // The result may be drawn at a higher pixel ratio than the source, so points are scaled before
    // a pixel is read.
    const double scale = masked.devicePixelRatio();
    auto at = [&](int x, int y) { return masked.pixelColor(int(x * scale), int(y * scale)); };
    EXPECT_EQ(at(20, 20).rgb(), QColor(200, 30, 30).rgb());
    EXPECT_EQ(at(20, 20).alpha(), 255);
    EXPECT_EQ(at(5, 5).alpha(), 0);
    EXPECT_EQ(at(35, 20).alpha(), 0);
    // A null image gives a null image and no crash, whatever the points are.
    EXPECT_TRUE(picker.imageFromPoints({{0, 0}}, QImage()).isNull());
}

// --- Grabs ---

struct GrabProfile
{
    const char *name;
    kit::DeviceProfile profile;
};

// Test lines name a case by its name.
void PrintTo(const GrabProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class QRPickerGrabs : public QRPickerTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    // GoogleTest sets the parameter before it makes the fixture, so GetParam() can already be used
    // here to hand the profile to the base.
    QRPickerGrabs() : QRPickerTest(GetParam().profile) {}
    void grab(const QString &what)
    {
        harness.flush();
        // The outline's stroke animation runs on the clock's frames.
        harness.advance(0.5);
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("qr-picker-%1-%2").arg(what, QLatin1String(GetParam().name))));
    }
};

TEST_P(QRPickerGrabs, ScanningGreenRedAndDisabled)
{
    camera::DeviceConfiguration flash;
    // With a flash the torch button is part of the bar, so the grabs show it as well.
    flash.hasTorch = flash.hasFlash = true;
    useCamera(flash);
    {
        QRPickerViewController *picker = open();
        // The tag should be visible in the picture without being read, or the grab would show a
        // result and not the scanning state.
        quietDetector(picker);
        camera::CaptureDevice::pushFrame(tagFrame(kTag));
        grab(QStringLiteral("scanning"));
        // Gives the detector its code types back, so the same tag is now read.
        picker->metadataOutput().setMetadataObjectTypes(camera::MetadataObjectType::machineReadableCodeTypes());
        ASSERT_TRUE(pushAndRead(picker, tagFrame(kTag)));
        ASSERT_TRUE(picker->hasResult());
        grab(QStringLiteral("green"));
        // Each picker is dismissed before the next is opened, so root has nothing presented when
        // open() is called again.
        root->dismiss(false);
        harness.flush();
    }
    {
        QRPickerViewController *picker = open(QStringLiteral("System.Int32"));
        ASSERT_TRUE(pushAndRead(picker, tagFrame(kTag)));
        // Grabbed twice: first with the alert over the picker, then with the alert closed and the
        // red outline in view.
        grab(QStringLiteral("red-alert"));
        harness.triggerAlertAction(QStringLiteral("OK"));
        grab(QStringLiteral("red"));
        root->dismiss(false);
        harness.flush();
    }
    {
        QRPickerViewController *picker = open();
        picker->session().simulateInterruption();
        grab(QStringLiteral("disabled"));
        root->dismiss(false);
        harness.flush();
    }
    {
        QRPickerViewController *picker = openForServerForm();
        const std::string configuration = R"({"environment":{"authServer":{"client_secret":"s3cr3t"}}})";
        ASSERT_TRUE(pushAndRead(picker, assettags::frame({{assettags::codeImage(ZXing::BarcodeFormat::QRCode, configuration, QSize(300, 300)),
                                                          QString(), QPointF(640, 360), 0}})));
        grab(QStringLiteral("scan-only"));
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, QRPickerGrabs,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()}, GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace

} // namespace pickerstest::qr
