// The drawing view (dots, overlaps, strokes not joined, Clear, a written image stretched, a
// resize between segments, no size), the signature picker's Done and Cancel, and the survey QR
// picker's states (scanning, typing, holding a code) against each event, its detection batches,
// orientation, outline corners, torch and a refused camera. Grabs of both pickers.

#include "tests/pickers/QRPickerTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "pickers/SkinHalper.h"
#include "pickers/ZLDrawView.h"
#include "pickers/ZLQRPickerViewController.h"
#include "pickers/ZLSignaturePickerViewController.h"

#include "platform/kit/KeyedAnimation.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Screen.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace pickerstest::survey {

namespace {

namespace camera = platform::camera;
using platform::dispatch::runMainUntil;
using qr::codeObject;
using qr::tagFrame;

// --- The drawing view ---

// The plain way: the segment alone on a transparent image of the whole view, then the
// drawing and the segment at 0.8 laid into a second one.
QImage referenceSegment(const QImage &base, QSize size, double scale, QPointF from, QPointF to)
{
    // Rounded to whole device pixels: a 200 by 100 view at scale 2 gives 400 by 200. Both images
    // here use this size, so the segment can be laid over the result without any resampling.
    const QSize pixels(qRound(size.width() * scale), qRound(size.height() * scale));
    QImage segment(pixels, QImage::Format_ARGB32_Premultiplied);
    segment.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the segment is read as a source image further
        // down.
        QPainter painter(&segment);
        painter.setRenderHint(QPainter::Antialiasing);
        // From here coordinates and the pen width are in view points, so the 3.0 pen is 6 pixels
        // wide at scale 2.
        painter.scale(scale, scale);
        painter.setPen(QPen(Qt::black, 3.0, Qt::SolidLine, Qt::RoundCap));
        // A path whose only line ends where it starts holds just the starting move and would leave
        // no ink. drawPoint with the round cap gives a disc as wide as the pen.
        if (from == to) {
            painter.drawPoint(from);
        } else {
            QPainterPath path(from);
            path.lineTo(to);
            painter.drawPath(path);
        }
    }
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // The base is null for the first segment. Later it is fitted into the full pixel rectangle,
    // which also stretches a drawing made at another size.
    if (!base.isNull())
        painter.drawImage(QRect(QPoint(), pixels), base);
    // Set after the base is drawn, so only the new segment is thinned. Setting it earlier would
    // fade the older ink again with each segment.
    painter.setOpacity(0.8);
    painter.drawImage(QPoint(), segment);
    painter.end();
    // Set last, once the painting in plain pixels is done. It makes the image report the view's
    // size in points, as the drawing view's own image does.
    result.setDevicePixelRatio(scale);
    return result;
}

// Drives a bare ZLDrawView of 200 by 100 points with mouse events sent straight to it, with no
// picker around it. Expected alphas follow from black ink at 0.8: one layer gives 0.8 * 255 = 204,
// two layers give 0.8 + 0.2 * 0.8 = 0.96, about 245.
class DrawViewTest : public ::testing::Test
{
protected:
    void SetUp() override { view.resize(200, 100); view.show(); }
    // Takes a point in view coordinates and multiplies it by the image's own pixel ratio, so the
    // tests read the same spot at any screen scale. The drawing must exist and cover the point,
    // since a null image has no pixel to read.
    int alphaAt(QPointF point) const
    {
        const QImage image = view.drawImage().convertToFormat(QImage::Format_ARGB32);
        const double scale = image.devicePixelRatio();
        return qAlpha(image.pixel(int(point.x() * scale), int(point.y() * scale)));
    }
    // A press and a release at one point with no move between. The release carries no held
    // buttons, as the left one is already up by then.
    void tap(QPointF point)
    {
        QMouseEvent press(QEvent::MouseButtonPress, point, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, point, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
    }
    // Presses at the first point, moves through the inner ones and releases at the last. Three
    // points give one move, two points give none, so the last segment comes from the release. The
    // list must not be empty.
    void stroke(const QList<QPointF> &points)
    {
        QMouseEvent press(QEvent::MouseButtonPress, points.front(), points.front(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        for (qsizetype i = 1; i + 1 < points.size(); ++i) {
            // Qt reports no causing button for a move. The held button stands in the buttons
            // argument, which is what marks this as a drag.
            QMouseEvent move(QEvent::MouseMove, points[i], points[i], Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&view, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, points.back(), points.back(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
    }

    ZLDrawView view;
};

// One tap must read 204 and not 245, so press and release together may lay the dot down only once.
// The second tap on the same spot then adds the second layer.
TEST_F(DrawViewTest, TapLeavesADotAt80PercentAndOverlapsAt96)
{
    EXPECT_TRUE(view.drawImage().isNull()) << "nothing before the first touch";
    tap({50, 50});
    ASSERT_FALSE(view.drawImage().isNull());
    EXPECT_EQ(view.drawImage().deviceIndependentSize().toSize(), QSize(200, 100));
    EXPECT_NEAR(alphaAt({50, 50}), 204, 2);
    // Four points from the centre is well outside the dot's radius of 1.5, even with its softened
    // edge.
    EXPECT_EQ(alphaAt({50, 54}), 0) << "a dot 3 points across";
    // The release ends the stroke and forgets the last point. If it stayed, the next stroke would
    // be joined to this one.
    EXPECT_FALSE(view.previousPoint().has_value());
    tap({50, 50});
    EXPECT_NEAR(alphaAt({50, 50}), 245, 2);
}

// Each segment is laid down by itself at 0.8, so the round caps of two neighbours overlap at their
// common point and darken it. A view that painted the whole stroke as one path would give 204 at
// the joint too.
TEST_F(DrawViewTest, StrokeJointsAreDarkerAndStrokesAreNotJoined)
{
    stroke({{20, 50}, {60, 50}, {100, 50}});
    EXPECT_NEAR(alphaAt({40, 50}), 204, 2) << "along a segment";
    EXPECT_NEAR(alphaAt({60, 50}), 245, 2) << "at a joint";
    stroke({{150, 50}, {180, 50}});
    // 125 lies halfway between the end of the first stroke at 100 and the start of the second at
    // 150, where a joining line would show.
    EXPECT_EQ(alphaAt({125, 50}), 0) << "the second stroke starts at its own point";
    EXPECT_NEAR(alphaAt({165, 50}), 204, 2);
}

// Compares the view with referenceSegment pixel for pixel and without tolerance, so a faster way
// of drawing in the view must round and blend just like the plain one.
TEST_F(DrawViewTest, SegmentsGiveThePixelsOfTheWholeImageWay)
{
    const double scale = kit::Screen::main().scale();
    QImage expected;
    // A dot, two joined slanted lines, a line from corner to corner, and one that leaves the view
    // on both sides. The last two catch a view that redraws only part of its image and cuts that
    // part wrongly at the edges.
    const QList<std::pair<QPointF, QPointF>> segments{{{10, 10}, {10, 10}}, {{10, 10}, {190, 90}}, {{190, 90}, {20, 80}},
                                                      {{0, 0}, {200, 100}}, {{-20, 50}, {250, 50}}};
    for (const auto &[from, to] : segments) {
        view.drawLineFormPoint(from, to);
        // The result is fed back as the next base, so a difference in one segment would carry on
        // into the later comparisons.
        expected = referenceSegment(expected, view.size(), scale, from, to);
        // Converted first because images of different formats do not compare equal, even when they
        // look the same.
        EXPECT_EQ(view.drawImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    }
}

// The steps build on each other: the red image is what the resize later stretches, and that
// stretched drawing is what must survive the view without width.
TEST_F(DrawViewTest, ClearWrittenImagesResizeAndNoSize)
{
    tap({50, 50});
    view.clearDraw();
    EXPECT_TRUE(view.drawImage().isNull());
    tap({100, 50});
    EXPECT_EQ(alphaAt({50, 50}), 0) << "the next stroke starts on a transparent image";

    // A written image of another size: shown stretched, and stretched into the next segment.
    QImage red(10, 10, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    view.setDrawImage(red);
    // An equal cache key means the view hands back the written image itself, neither rescaled nor
    // repainted. Stretching it into the drawing waits for the next segment.
    EXPECT_EQ(view.drawImage().cacheKey(), red.cacheKey());
    view.drawLineFormPoint({100, 50}, {100, 50});
    const QImage drawn = view.drawImage();
    EXPECT_EQ(drawn.deviceIndependentSize().toSize(), QSize(200, 100));
    // The point (190, 90) is far from the dot at (100, 50) and far outside a 10 by 10 image placed
    // at the corner, so red here proves the written image was stretched over the view.
    EXPECT_EQ(QColor(drawn.pixel(int(190 * drawn.devicePixelRatio()), int(90 * drawn.devicePixelRatio()))).rgb(), QColor(Qt::red).rgb());

    // A resize between segments stretches the drawing to the new size.
    view.resize(100, 50);
    view.drawLineFormPoint({10, 10}, {10, 10});
    EXPECT_EQ(view.drawImage().deviceIndependentSize().toSize(), QSize(100, 50));

    // Without width or height nothing is drawn and the drawing stays.
    const qint64 before = view.drawImage().cacheKey();
    view.resize(0, 50);
    view.drawLineFormPoint({0, 10}, {0, 20});
    // The unchanged key shows that the drawing was not replaced, not even by an equal copy.
    EXPECT_EQ(view.drawImage().cacheKey(), before);
}

// A very tall and thin image, a large one and a null one. Whatever was written, the next segment
// must produce a drawing of the view's own size.
TEST_F(DrawViewTest, AWrittenImageOfAnySizeIsTaken)
{
    for (const QSize size : {QSize(1, 10000), QSize(4000, 3000), QSize()}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A QSize() has no valid dimensions, so the image made from it is null and has nothing to
        // fill.
        if (!image.isNull())
            image.fill(Qt::blue);
        view.setDrawImage(image);
        view.drawLineFormPoint({5, 5}, {6, 6});
        EXPECT_EQ(view.drawImage().deviceIndependentSize().toSize(), QSize(200, 100));
    }
}

// --- The signature picker ---

class RecordingSignatureDelegate : public ZLSignaturePickerViewControllerDelegate
{
public:
    int cancels = 0;
    std::vector<QImage> signatures;
    // Left unset until a test fills it. While it is unset, the picker is told there is no
    // configuration and shows its own bar texts.
    std::optional<ZLBarAppearanceConfiguration> configuration;
    void signaturePickerViewControllerDidCancel(ZLSignaturePickerViewController *) override { ++cancels; }
    // Copies of a QImage share their data and cache key, so a test can still tell from the stored
    // copy whether the picker sent the given image itself.
    void signaturePickerViewController(ZLSignaturePickerViewController *, const QImage &signature) override { signatures.push_back(signature); }
    std::optional<ZLBarAppearanceConfiguration> signaturePickerViewControllerAppearanceConfiguration(ZLSignaturePickerViewController *) override
    {
        return configuration;
    }
};

// Adds presenting and drawing to the QR fixture's harness and root controller, for the signature
// tests and the QR tests alike. Tests run on the tablet profile unless a subclass passes another.
class SurveyPickerTest : public qr::QRPickerTest
{
protected:
    explicit SurveyPickerTest(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : QRPickerTest(profile) {}

    void show(const kit::Ref<kit::ViewController> &picker)
    {
        picker->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        root->present(picker, false);
        harness.flush();
    }

    // Takes both points relative to the drawing area, while the harness pans in window
    // coordinates. With the area at (30, 80) in its window, a start of (60, 100) is pressed at
    // (90, 180).
    void drawStroke(ZLDrawView *area, QPoint from, QPoint to)
    {
        const QPoint origin = area->mapTo(area->window(), QPoint(0, 0));
        harness.pan(origin + from, origin + to);
        harness.flush();
    }

    RecordingSignatureDelegate signatureDelegate;
};

// One run of the signature picker: what it is opened with, what is done to it, and what each press
// of Done must deliver. The strokes come first, then Clear, then the presses of Done.
struct SignatureCase
{
    const char *name;
    bool initialImage;
    // Strokes drawn, Clear pressed, Done pressed how often.
    int strokes;
    bool clear;
    int dones;
    // What each Done sends: none, the given image itself, or a drawing.
    enum Sent { None, Given, Drawing } sent;
};

// Test lines name a case by its name.
void PrintTo(const SignatureCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// The fixture already derives from a test class, so the parameter comes in through
// WithParamInterface instead of TestWithParam, which would bring a second test base.
class SignaturePickerTest : public SurveyPickerTest, public ::testing::WithParamInterface<SignatureCase>
{
};

TEST_P(SignaturePickerTest, DoneSendsTheDrawingAsItStands)
{
    const SignatureCase &c = GetParam();
    // Stays null for the cases without an initial image, and the null image is passed to the
    // picker as it is.
    QImage given;
    if (c.initialImage) {
        // The alpha of 120 is what the check away from the stroke looks for later. Its size
        // differs from the drawing area's, so it can reach that spot only by being stretched.
        given = QImage(300, 80, QImage::Format_ARGB32_Premultiplied);
        given.fill(QColor(0, 0, 200, 120));
    }
    kit::Ref<ZLSignaturePickerViewController> picker = ZLSignaturePickerViewController::signaturePickerWithDelegate(&signatureDelegate, given);
    ASSERT_TRUE(picker);
    show(picker);
    // The first stroke runs from (60, 100) to (400, 160), so its middle is ((60 + 400) / 2, (100 +
    // 160) / 2) = (230, 130), the point probed for ink below. Change both together.
    for (int i = 0; i < c.strokes; ++i)
        drawStroke(picker->signatureDrawView(), QPoint(60, 100 + i * 40), QPoint(400, 160 + i * 20));
    if (c.clear)
        picker->clearPressed();
    for (int i = 0; i < c.dones; ++i)
        ASSERT_TRUE(harness.tap(picker->doneButton()));
    // A press of Done reaches the delegate even when there is nothing to send, so the number of
    // calls must equal the number of presses.
    ASSERT_EQ(signatureDelegate.signatures.size(), size_t(c.dones));
    EXPECT_EQ(signatureDelegate.cancels, 0);
    EXPECT_TRUE(presented()) << "the picker never dismisses itself";
    for (const QImage &sent : signatureDelegate.signatures) {
        switch (c.sent) {
        case SignatureCase::None:
            EXPECT_TRUE(sent.isNull());
            break;
        case SignatureCase::Given:
            // With nothing drawn on it, the given image comes back as the same data, not repainted
            // at the size of the drawing area.
            EXPECT_EQ(sent.cacheKey(), given.cacheKey());
            break;
        case SignatureCase::Drawing: {
            ASSERT_FALSE(sent.isNull());
            EXPECT_EQ(sent.deviceIndependentSize().toSize(), picker->signatureDrawView()->size());
            const QImage argb = sent.convertToFormat(QImage::Format_ARGB32);
            const double scale = sent.devicePixelRatio();
            // Ink along the stroke; the initial image stretched beneath everywhere else.
            EXPECT_GT(qAlpha(argb.pixel(int(230 * scale), int(130 * scale))), 150);
            // The point (5, 5) is away from the stroke, which starts at (60, 100), so it shows
            // only what lies beneath: the stretched initial image or nothing.
            EXPECT_EQ(qAlpha(argb.pixel(int(5 * scale), int(5 * scale))), c.initialImage ? 120 : 0);
            break;
        }
        }
    }
}

// ClearedAfterTheGiven expects nothing: Clear removes the initial image along with the strokes and
// does not go back to it. DoneTwice shows that sending leaves the drawing in place for another
// press.
INSTANTIATE_TEST_SUITE_P(Cases, SignaturePickerTest,
                         ::testing::Values(SignatureCase{"NothingDrawn", false, 0, false, 1, SignatureCase::None},
                                           SignatureCase{"GivenUntouched", true, 0, false, 1, SignatureCase::Given},
                                           SignatureCase{"Drawn", false, 1, false, 1, SignatureCase::Drawing},
                                           SignatureCase{"DrawnOverTheGiven", true, 1, false, 1, SignatureCase::Drawing},
                                           SignatureCase{"ClearedAfterTheGiven", true, 1, true, 1, SignatureCase::None},
                                           SignatureCase{"DoneTwice", false, 1, false, 2, SignatureCase::Drawing}),
                         [](const ::testing::TestParamInfo<SignatureCase> &info) { return std::string(info.param.name); });

// First the bar without a configuration and a picker whose delegate goes away, then a second
// picker whose texts come from the delegate.
TEST_F(SurveyPickerTest, SignatureCancelBarAndNoDelegate)
{
    kit::Ref<ZLSignaturePickerViewController> picker = ZLSignaturePickerViewController::signaturePickerWithDelegate(&signatureDelegate);
    show(picker);
    EXPECT_EQ(picker->cancelButton()->text(), SkinHalper::Fonts::ZLSymbolsFont::U_X());
    EXPECT_EQ(picker->doneButton()->text(), QStringLiteral("Done"));
    EXPECT_TRUE(picker->topBarTitleLabel()->text().isEmpty());
    ASSERT_TRUE(harness.tap(picker->cancelButton()));
    EXPECT_EQ(signatureDelegate.cancels, 1);
    // The cast gives the null a delegate type for the call. The two presses after it must do
    // nothing and must not fail, which the unchanged counts confirm.
    picker->setDelegate(static_cast<ZLSignaturePickerViewControllerDelegate *>(nullptr));
    picker->donePressed();
    picker->cancelPressed();
    EXPECT_EQ(signatureDelegate.cancels, 1);
    EXPECT_TRUE(signatureDelegate.signatures.empty());
    // Cancel only tells the delegate, so the test itself takes the first picker away before
    // showing the next.
    root->dismiss(false);
    harness.flush();

    // Filled in before the second picker is made, so the configuration is there whenever the
    // picker asks its delegate for it.
    signatureDelegate.configuration = ZLBarAppearanceConfiguration();
    signatureDelegate.configuration->topBarCancelButtonText = QStringLiteral("Close");
    signatureDelegate.configuration->topBarTitleText = QStringLiteral("Sign here");
    picker = ZLSignaturePickerViewController::signaturePickerWithDelegate(&signatureDelegate);
    show(picker);
    EXPECT_EQ(picker->cancelButton()->text(), QStringLiteral("Close"));
    EXPECT_EQ(picker->topBarTitleLabel()->text(), QStringLiteral("Sign here"));
}

// --- The survey QR picker ---

class RecordingQRDelegate : public ZLQRPickerViewControllerDelegate
{
public:
    int cancels = 0;
    // Kept as optionals, so a call that brought no text is still recorded as a call.
    std::vector<std::optional<QString>> strings;
    void qrPickerViewControllerDidCancel(ZLQRPickerViewController *) override { ++cancels; }
    void qrPickerViewController(ZLQRPickerViewController *, const std::optional<QString> &text) override { strings.push_back(text); }
};

// Opens the QR picker, feeds it camera frames and reads its state back. The helpers are public
// because the event lambdas in the parameter tables, which stand outside the class, call them.
class SurveyQRTest : public SurveyPickerTest
{
public:
    // Returns null when the factory gives no picker. Otherwise the pointer stays good as long as
    // qrPicker holds the picker, that is until the next openQR or a reset.
    ZLQRPickerViewController *openQR(const std::optional<QString> &text = std::nullopt)
    {
        qrPicker = ZLQRPickerViewController::qrPickerWithDelegate(&qrDelegate, text);
        if (!qrPicker)
            return nullptr;
        show(qrPicker);
        return qrPicker.get();
    }
    // Pushes one frame and waits until the reader has finished with it. False means that one of
    // the two waits ran out, so callers assert the result before they look at the field.
    bool read(ZLQRPickerViewController *picker, const QImage &frame)
    {
        // A frame read earlier still marks the reader busy until the main thread hears of it,
        // and a frame pushed meanwhile would be dropped.
        if (!platform::dispatch::runMainUntil([&] { return !picker->metadataOutput().isReading(); }, 20000))
            return false;
        // Counted after the reader has gone idle and before the push, so an earlier frame cannot
        // be taken for this one. With 3 frames read before, the wait ends at the fourth.
        const int before = picker->metadataOutput().framesRead();
        camera::CaptureDevice::pushFrame(frame);
        // Both conditions are needed: the count shows that the frame was read, the idle reader
        // that the main thread has heard of the result.
        return runMainUntil([&] { return picker->metadataOutput().framesRead() > before && !picker->metadataOutput().isReading(); }, 20000);
    }
    // Counts by object name among the direct children instead of asking for squareLayer, which
    // gives a single outline and would hide one left behind.
    static int outlines(ZLQRPickerViewController *picker)
    {
        int count = 0;
        for (QObject *child : picker->captureVideoView()->children())
            count += child->objectName() == QStringLiteral("zlqrPicker.outline") ? 1 : 0;
        return count;
    }
    // Posts the notification by itself, without giving the field focus, so typing states can be
    // set up apart from any real keyboard.
    void keyboard(bool show)
    {
        platform::NotificationCenter::defaultCenter().post(show ? kit::keyboard::WillShowNotification : kit::keyboard::WillHideNotification);
    }

    RecordingQRDelegate qrDelegate;
    // Declared after the delegate and so destroyed before it: this reference to the picker is gone
    // by the time the delegate it reports to is destroyed.
    kit::Ref<ZLQRPickerViewController> qrPicker;
};

// Without a capture device the factory gives no picker at all, and the initial text is not passed
// on to the delegate either. A device that refuses its input is another matter: there the picker
// opens with its disabled view.
TEST_F(SurveyQRTest, NoCameraGivesNoPicker)
{
    camera::DeviceConfiguration none;
    none.source = camera::DeviceConfiguration::Source::None;
    camera::setDeviceConfiguration(none);
    EXPECT_EQ(ZLQRPickerViewController::qrPickerWithDelegate(&qrDelegate, QStringLiteral("x")), nullptr);
    EXPECT_TRUE(qrDelegate.strings.empty());
}

// A text given at the opening fills the field but is not a held code: Done sends it while the
// session keeps running. Markup and a control character in it must come through unchanged.
TEST_F(SurveyQRTest, InitialTextIsSentAtOnceWhileScanningGoesOn)
{
    ZLQRPickerViewController *picker = openQR(QStringLiteral("<b>ASSET</b>\x01"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->qrResultTextField()->text(), QStringLiteral("<b>ASSET</b>\x01"));
    picker->setInitialQRText(QStringLiteral("later"));
    EXPECT_EQ(picker->qrResultTextField()->text(), QStringLiteral("<b>ASSET</b>\x01")) << "a later text shows nothing";
    ASSERT_TRUE(harness.tap(picker->doneButton()));
    ASSERT_EQ(qrDelegate.strings.size(), 1u);
    EXPECT_EQ(qrDelegate.strings.front().value_or(QString()), QStringLiteral("<b>ASSET</b>\x01"));
    EXPECT_TRUE(picker->captureSession().isRunning());
    ASSERT_TRUE(harness.tap(picker->cancelButton()));
    EXPECT_EQ(qrDelegate.cancels, 1);
    // Cancel reports only itself and sends no text a second time.
    EXPECT_EQ(qrDelegate.strings.size(), 1u);
}

// Texts of any make, scanned (from a frame or a reported code), typed or given at the opening,
// stand in the plain field and are sent as they are.
enum class Arrival { Frame, Reported, Typed, Initial };

// A text and the way it reaches the field.
struct TextCase
{
    const char *name;
    Arrival arrival;
    // A function instead of a string, so a long text is built when its test runs and not while the
    // table is set up.
    std::function<QString()> text;
};

// Test lines name a case by its name.
void PrintTo(const TextCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class SurveyQRTextTest : public SurveyQRTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(SurveyQRTextTest, TheTextIsShownPlainAndSentAsRead)
{
    const TextCase &c = GetParam();
    const QString text = c.text();
    // Only the Initial case passes a text at the opening. In the other cases the field starts
    // without one, so what it shows later came by the tested way.
    ZLQRPickerViewController *picker = openQR(c.arrival == Arrival::Initial ? std::optional<QString>(text) : std::nullopt);
    ASSERT_NE(picker, nullptr);
    switch (c.arrival) {
    case Arrival::Frame:
        ASSERT_TRUE(read(picker, tagFrame(text)));
        break;
    case Arrival::Reported:
        // Hands the code to the picker's callback without an image, so no frame has to be read.
        // That allows texts longer than a QR code can hold, which is at most 2953 bytes.
        picker->captureOutputDidOutputMetadataObjects(nullptr, {codeObject(text)}, nullptr);
        break;
    case Arrival::Typed:
        // The keyboard notices stand around the text as in real typing: showing stops the scan,
        // hiding starts it again, and the typed text has to outlast both.
        keyboard(true);
        picker->qrResultTextField()->setText(text);
        keyboard(false);
        break;
    case Arrival::Initial:
        break;
    }
    EXPECT_EQ(picker->qrResultTextField()->text(), text);
    EXPECT_EQ(picker->qrResultTextField()->echoMode(), QLineEdit::Normal);
    picker->donePressed();
    ASSERT_EQ(qrDelegate.strings.size(), 1u);
    EXPECT_EQ(qrDelegate.strings.back().value_or(QString()), text);
}

QString markup()
{
    return QStringLiteral("<b>ASSET</b> &amp; <script>x</script>");
}
// Control characters, a tab and a terminal escape sequence. A field that dropped or replaced them
// would send something other than what was read.
QString controls()
{
    return QStringLiteral("ASSET\x01\x07\t\x1b[0m-00417");
}
// Appends numbered pieces until the text has at least count * 1024 characters, so it may run over
// by part of a piece. For 1 the pieces 0 to 9 give 80 characters, 10 to 99 another 810, and
// fourteen more of 10 each end at 1030.
QString kilobytes(int count)
{
    QString text;
    for (int i = 0; text.size() < count * 1024; ++i)
        text += QStringLiteral("ASSET-%1;").arg(i);
    return text;
}

// The frame cases stay at 300 characters or fewer so that they fit in a code, and the long texts
// arrive by the other ways. A QLineEdit cuts at 32767 characters unless its limit is raised, so
// HundredKilobytesInitial, with over 102400, fails if the field keeps that default.
INSTANTIATE_TEST_SUITE_P(Texts, SurveyQRTextTest,
                         ::testing::Values(TextCase{"MarkupFromAFrame", Arrival::Frame, markup},
                                           TextCase{"ControlsFromAFrame", Arrival::Frame, controls},
                                           TextCase{"LongFromAFrame", Arrival::Frame, [] { return kilobytes(1).left(300); }},
                                           TextCase{"EightKilobytesReported", Arrival::Reported, [] { return kilobytes(8); }},
                                           TextCase{"ControlsReported", Arrival::Reported, controls},
                                           TextCase{"MarkupTyped", Arrival::Typed, markup},
                                           TextCase{"EightKilobytesTyped", Arrival::Typed, [] { return kilobytes(8); }},
                                           TextCase{"EmptyInitial", Arrival::Initial, [] { return QString(""); }},
                                           TextCase{"MarkupInitial", Arrival::Initial, markup},
                                           TextCase{"HundredKilobytesInitial", Arrival::Initial, [] { return kilobytes(100); }}),
                         [](const auto &info) { return std::string(info.param.name); });

// The three states against each event.
enum class State { Scanning, Typing, Holding };

// One row of the state table: the state to set up, the event, and the state and field text
// expected afterwards. An empty field is written as {}.
struct EventCase
{
    const char *name;
    State from;
    // Gets the fixture as well as the picker, as some events come from the keyboard or the camera
    // and not from a call on the picker.
    std::function<void(SurveyQRTest &, ZLQRPickerViewController *)> event;
    State to;
    QString field;
};

// Test lines name a case by its name.
void PrintTo(const EventCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class SurveyQRStateTest : public SurveyQRTest, public ::testing::WithParamInterface<EventCase>
{
};

// The state is judged from outside by the session, the held object and the outline. Scanning has
// only the session running, Holding has an object and one outline, and Typing has none of these.
TEST_P(SurveyQRStateTest, EventsMoveBetweenScanningTypingAndHolding)
{
    const EventCase &c = GetParam();
    ZLQRPickerViewController *picker = openQR();
    ASSERT_NE(picker, nullptr);
    // Scanning needs no setup, being the state the picker opens in. Typing is reached through the
    // keyboard notice, and Holding through a frame that is really read.
    if (c.from == State::Typing) {
        picker->qrResultTextField()->setText(QStringLiteral("typed"));
        keyboard(true);
    } else if (c.from == State::Holding) {
        ASSERT_TRUE(read(picker, tagFrame(QStringLiteral("ASSET-00417"))));
    }
    // An ASSERT inside an event leaves only its lambda. The checks below still run and then report
    // the state that was reached.
    c.event(*this, picker);
    harness.flush();
    EXPECT_EQ(picker->captureSession().isRunning(), c.to == State::Scanning);
    EXPECT_EQ(bool(picker->currentMetaDataObject()), c.to == State::Holding);
    // Exactly one outline in Holding, so a second one drawn over the first would fail as well.
    EXPECT_EQ(outlines(picker), c.to == State::Holding ? 1 : 0);
    EXPECT_EQ(picker->qrResultTextField()->text(), c.field);
}


// Two rules are easy to break here. Hiding the keyboard starts the scan again only when no code is
// held, and keeps the typed text. A held code outlasts the keyboard, edits to its text, Done and
// Cancel; of the events tried on it, only Clear lets it go.
INSTANTIATE_TEST_SUITE_P(
    Events, SurveyQRStateTest,
    ::testing::Values(
        EventCase{"ScanningReads", State::Scanning,
                  [](SurveyQRTest &t, ZLQRPickerViewController *p) { ASSERT_TRUE(t.read(p, tagFrame(QStringLiteral("ASSET-00417")))); },
                  State::Holding, QStringLiteral("ASSET-00417")},
        EventCase{"ScanningKeyboardShows", State::Scanning, [](SurveyQRTest &t, ZLQRPickerViewController *) { t.keyboard(true); },
                  State::Typing, {}},
        EventCase{"ScanningRestart", State::Scanning, [](SurveyQRTest &, ZLQRPickerViewController *p) { p->reStartScan(); },
                  State::Scanning, {}},
        EventCase{"TypingKeyboardHides", State::Typing, [](SurveyQRTest &t, ZLQRPickerViewController *) { t.keyboard(false); },
                  State::Scanning, QStringLiteral("typed")},
        EventCase{"TypingClear", State::Typing, [](SurveyQRTest &, ZLQRPickerViewController *p) { p->clearPressed(); }, State::Scanning, {}},
        // A code is read while the camera is stopped for typing: nothing comes.
        EventCase{"TypingFrame", State::Typing,
                  [](SurveyQRTest &, ZLQRPickerViewController *) { camera::CaptureDevice::pushFrame(tagFrame(QStringLiteral("ASSET-1"))); },
                  State::Typing, QStringLiteral("typed")},
        EventCase{"HoldingKeyboardShows", State::Holding, [](SurveyQRTest &t, ZLQRPickerViewController *) { t.keyboard(true); },
                  State::Holding, QStringLiteral("ASSET-00417")},
        EventCase{"HoldingKeyboardShowsAndHides", State::Holding,
                  [](SurveyQRTest &t, ZLQRPickerViewController *p) {
                      // The text is changed between the two notices, so the case also shows that
                      // hiding the keyboard does not put the code's own text back.
                      t.keyboard(true);
                      p->qrResultTextField()->setText(QStringLiteral("ASSET-00417-B"));
                      t.keyboard(false);
                  },
                  State::Holding, QStringLiteral("ASSET-00417-B")},
        EventCase{"HoldingClear", State::Holding, [](SurveyQRTest &, ZLQRPickerViewController *p) { p->clearPressed(); }, State::Scanning, {}},
        EventCase{"HoldingDone", State::Holding, [](SurveyQRTest &, ZLQRPickerViewController *p) { p->donePressed(); }, State::Holding,
                  QStringLiteral("ASSET-00417")},
        EventCase{"HoldingCancel", State::Holding, [](SurveyQRTest &, ZLQRPickerViewController *p) { p->cancelPressed(); }, State::Holding,
                  QStringLiteral("ASSET-00417")}),
    [](const ::testing::TestParamInfo<EventCase> &info) { return std::string(info.param.name); });

// Reading runs beside the main thread, so a result can arrive after scanning has stopped. Such a
// late result must neither fill the field nor become the held code.
TEST_F(SurveyQRTest, AReadingThatEndsAfterTheStopIsDropped)
{
    ZLQRPickerViewController *picker = openQR();
    // Pushed directly, because read() would wait for the reading to end and leave no moment in
    // which to stop the scan.
    camera::CaptureDevice::pushFrame(tagFrame(QStringLiteral("ASSET-00417")));
    // Without a reading under way at this point the test would pass without showing anything.
    ASSERT_TRUE(picker->metadataOutput().isReading());
    picker->stopScan();
    ASSERT_TRUE(runMainUntil([&] { return !picker->metadataOutput().isReading(); }, 20000));
    // Lets whatever the finished reading has queued arrive before the checks for nothing.
    harness.flush();
    EXPECT_TRUE(picker->qrResultTextField()->text().isEmpty());
    EXPECT_FALSE(picker->currentMetaDataObject());
}

// One detection report with several objects and what the picker must make of it.
struct BatchCase
{
    const char *name;
    std::function<QList<camera::MetadataObjectRef>()> batch;
    QString field;
    bool held;
};

// Test lines name a case by its name.
void PrintTo(const BatchCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class SurveyQRBatchTest : public SurveyQRTest, public ::testing::WithParamInterface<BatchCase>
{
};

// The picker goes through the reported objects in order. One that is no code is passed over, a
// code with text replaces the one before it, and a code without text ends the batch, so the codes
// behind it are not looked at.
TEST_P(SurveyQRBatchTest, ACodeWithoutTextEndsTheBatchAndTheLastCodeWins)
{
    ZLQRPickerViewController *picker = openQR();
    // Kept in a variable because another call of batch() would make new objects, and the identity
    // check below would then fail.
    const QList<camera::MetadataObjectRef> batch = GetParam().batch();
    picker->captureOutputDidOutputMetadataObjects(nullptr, batch, nullptr);
    EXPECT_EQ(picker->qrResultTextField()->text(), GetParam().field);
    EXPECT_EQ(bool(picker->currentMetaDataObject()), GetParam().held);
    EXPECT_EQ(picker->captureSession().isRunning(), !GetParam().held);
    EXPECT_EQ(outlines(picker), GetParam().held ? 1 : 0);
    if (GetParam().held) {
        // Compares the pointers. The held object must be the reported one, in the camera's own
        // coordinates, so that its outline can be worked out anew when the preview changes.
        EXPECT_EQ(picker->currentMetaDataObject(), batch.back()) << "held as reported, not transformed";
    }
}

// A detected object that is not a code and carries no text, used to show that it neither ends the
// batch nor is held.
camera::MetadataObjectRef faceObject()
{
    auto face = std::make_shared<camera::MetadataObject>();
    face->type = camera::MetadataObjectType::Face;
    face->frameSize = QSizeF(1280, 720);
    return face;
}

// In NoTextThenText the second code is good, yet nothing is held and the session runs on, because
// the first one ended the batch. TwoCodes holds QR-2, the later of the two.
INSTANTIATE_TEST_SUITE_P(
    Batches, SurveyQRBatchTest,
    ::testing::Values(BatchCase{"FaceThenCode", [] { return QList{faceObject(), codeObject(QStringLiteral("QR-1"))}; }, QStringLiteral("QR-1"), true},
                      BatchCase{"TwoCodes",
                                [] { return QList{codeObject(QStringLiteral("QR-1"), QRectF(0.1, 0.1, 0.2, 0.2)), codeObject(QStringLiteral("QR-2"))}; },
                                QStringLiteral("QR-2"), true},
                      BatchCase{"EmptyThenText", [] { return QList{codeObject(QString(""), QRectF(0.1, 0.1, 0.2, 0.2)), codeObject(QStringLiteral("QR-2"))}; },
                                {}, false},
                      BatchCase{"NoTextThenText", [] { return QList{codeObject(std::nullopt), codeObject(QStringLiteral("QR-2"))}; }, {}, false}),
    [](const ::testing::TestParamInfo<BatchCase> &info) { return std::string(info.param.name); });

TEST(SurveyQROrientation, DeviceToVideo)
{
    using D = camera::DeviceOrientation;
    using V = camera::VideoOrientation;
    // The landscape sides are swapped: a device turned to the left needs its video turned to the
    // right. The positions that tell nothing about the sides fall back to Portrait.
    const std::pair<D, V> table[] = {{D::Portrait, V::Portrait},          {D::PortraitUpsideDown, V::PortraitUpsideDown},
                                     {D::LandscapeLeft, V::LandscapeRight}, {D::LandscapeRight, V::LandscapeLeft},
                                     {D::Unknown, V::Portrait},           {D::FaceUp, V::Portrait},
                                     {D::FaceDown, V::Portrait}};
    for (const auto &[device, video] : table)
        EXPECT_EQ(ZLQRPickerViewController::videoOrientation(device), video) << int(device);
}

// The mapping alone would turn FaceUp into Portrait, but the picker leaves the preview as it was
// when the device is laid flat. Unknown does go through the mapping and gives Portrait.
TEST_F(SurveyQRTest, RotationsTurnThePreviewButFaceUpChangesNothing)
{
    ZLQRPickerViewController *picker = openQR();
    camera::setDeviceOrientationOverride(camera::DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(picker->captureVideoPreviewLayer()->connection().videoOrientation(), camera::VideoOrientation::LandscapeRight);
    camera::setDeviceOrientationOverride(camera::DeviceOrientation::FaceUp);
    EXPECT_EQ(picker->captureVideoPreviewLayer()->connection().videoOrientation(), camera::VideoOrientation::LandscapeRight);
    camera::setDeviceOrientationOverride(camera::DeviceOrientation::Unknown);
    EXPECT_EQ(picker->captureVideoPreviewLayer()->connection().videoOrientation(), camera::VideoOrientation::Portrait);
    // A notice from another sender is no device's.
    camera::setDeviceOrientationOverride(camera::DeviceOrientation::LandscapeRight);
    // Puts the preview out of step with the device on purpose. If the notice posted next were
    // heeded, LandscapeRight would turn it to LandscapeLeft, so a preview still in Portrait shows
    // that it was ignored.
    picker->adjustVideoForOrientation(camera::DeviceOrientation::Portrait);
    platform::NotificationCenter::defaultCenter().post(camera::DeviceOrientationDidChangeNotification, this);
    EXPECT_EQ(picker->captureVideoPreviewLayer()->connection().videoOrientation(), camera::VideoOrientation::Portrait);
}

TEST_F(SurveyQRTest, TurningTheScreenTurnsThePreviewWhileThePickerIsThere)
{
    ZLQRPickerViewController *picker = openQR();
    ASSERT_NE(picker, nullptr);
    // Belongs to the picker's preview layer, so it must not be used after the reset at the end of
    // the test.
    camera::CaptureConnection &connection = picker->captureVideoPreviewLayer()->connection();
    EXPECT_EQ(connection.videoOrientation(), camera::VideoOrientation::Portrait);
    EXPECT_TRUE(camera::isGeneratingDeviceOrientationNotifications());
    // The device held sideways (the screen turned to the left) gives a preview turned right.
    harness.rotate(kit::Orientation::Landscape, false);
    EXPECT_EQ(connection.videoOrientation(), camera::VideoOrientation::LandscapeRight);
    harness.rotate(kit::Orientation::Portrait, false);
    EXPECT_EQ(connection.videoOrientation(), camera::VideoOrientation::Portrait);
    // Released, the picker asks for the device's orientation notices no longer.
    root->dismiss(false);
    harness.flush();
    // After the dismissal this member still holds the picker, so the notices can stop only once it
    // is reset. The picker pointer is no longer valid from here on.
    qrPicker.reset();
    EXPECT_FALSE(camera::isGeneratingDeviceOrientationNotifications());
}

// A rotation changes the camera area, so the outline must be worked out again from the held
// object. The second turn catches an outline that is right only once or that piles up on the
// first.
TEST_F(SurveyQRTest, AHeldCodeIsOutlinedAgainAfterEachOfTwoRotations)
{
    ZLQRPickerViewController *picker = openQR();
    ASSERT_TRUE(read(picker, tagFrame(QStringLiteral("ASSET-00417"))));
    ASSERT_TRUE(picker->currentMetaDataObject());
    for (kit::Orientation orientation : {kit::Orientation::Landscape, kit::Orientation::Portrait}) {
        harness.rotate(orientation, false);
        harness.flush();
        ASSERT_EQ(outlines(picker), 1);
        // Fetched anew in each round, since a rotation may replace the outline view.
        kit::ShapeView *outline = picker->squareLayer();
        ASSERT_TRUE(outline);
        // Only a newly found code has its outline drawn in with an animation. After a rotation it
        // has to stand there complete.
        EXPECT_FALSE(kit::animationForKey(outline, ZLQRPickerViewController::StrokeEndAnimationKey).has_value()) << "drawn at once";
        EXPECT_EQ(outline->geometry(), picker->captureVideoView()->rect());
        EXPECT_EQ(picker->captureVideoPreviewLayer()->geometry(), picker->captureVideoView()->rect());
        // Around the tag, in the middle of the camera area.
        const QRectF bounds = outline->path().boundingRect();
        // A tenth of the width is allowed either way: in an area 600 wide the middle of the
        // outline must lie between 240 and 360.
        EXPECT_NEAR(bounds.center().x(), picker->captureVideoView()->width() / 2.0, picker->captureVideoView()->width() * 0.1);
    }
    EXPECT_EQ(picker->qrResultTextField()->text(), QStringLiteral("ASSET-00417"));
}

struct CornerListCase
{
    const char *name;
    std::optional<QVariantList> corners;
    int elements; // of the path; 0: empty
};

// Test lines name a case by its name.
void PrintTo(const CornerListCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Needs no picker or camera, as pathFromQRCornersDictionary is a static function that works on the
// list alone.
class SurveyQRCornerTest : public ::testing::TestWithParam<CornerListCase>
{
};

TEST_P(SurveyQRCornerTest, PathFromCorners)
{
    const QPainterPath path = ZLQRPickerViewController::pathFromQRCornersDictionary(GetParam().corners);
    EXPECT_EQ(path.elementCount(), GetParam().elements);
}

// Walks a circle of radius 100 in steps of 0.01 radians, about eight turns in all. Neighbouring
// points differ and the last is not the first, so every corner adds an element and the closing
// line adds one more.
QVariantList manyCorners()
{
    QVariantList corners;
    for (int i = 0; i < 5000; ++i)
        corners << QVariantMap{{"X", std::cos(i * 0.01) * 100}, {"Y", std::sin(i * 0.01) * 100}};
    return corners;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A closed path has one element for each corner and one for the line back, so Four gives 5.
// OneCorner gives 1, as there is no line to close. MissingY gives 3, so a corner without Y still
// counts. A text, a plain number, NaN or infinity in place of a coordinate or corner empties the
// whole path.
INSTANTIATE_TEST_SUITE_P(
    Corners, SurveyQRCornerTest,
    ::testing::Values(CornerListCase{"NoList", std::nullopt, 0},
                      CornerListCase{"Four", QVariantList{QVariantMap{{"X", 1.0}, {"Y", 1.0}}, QVariantMap{{"X", 9.0}, {"Y", 1.0}},
                                                          QVariantMap{{"X", 9.0}, {"Y", 9.0}}, QVariantMap{{"X", 1.0}, {"Y", 9.0}}},
                                     5},
                      CornerListCase{"OneCorner", QVariantList{QVariantMap{{"X", 1.0}, {"Y", 1.0}}}, 1},
                      CornerListCase{"MissingY", QVariantList{QVariantMap{{"X", 1.0}}, QVariantMap{{"X", 5.0}, {"Y", 5.0}}}, 3},
                      CornerListCase{"NotANumber", QVariantList{QVariantMap{{"X", "1"}, {"Y", 1.0}}}, 0},
                      CornerListCase{"NotARecord", QVariantList{QVariant(3)}, 0},
                      CornerListCase{"NaN", QVariantList{QVariantMap{{"X", kNaN}, {"Y", 1.0}}}, 0},
                      CornerListCase{"Infinite", QVariantList{QVariantMap{{"X", 1.0}, {"Y", kInf}}}, 0},
                      CornerListCase{"Thousands", manyCorners(), 5001}),
    [](const ::testing::TestParamInfo<CornerListCase> &info) { return std::string(info.param.name); });

TEST_F(SurveyQRTest, OutlineLook)
{
    ZLQRPickerViewController *picker = openQR();
    // In stepped mode time moves only when the harness advances it, so the animation is still
    // there to be examined after the call.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    picker->captureOutputDidOutputMetadataObjects(nullptr, {codeObject(QStringLiteral("QR-1"))}, nullptr);
    kit::ShapeView *outline = picker->squareLayer();
    ASSERT_TRUE(outline);
    const std::optional<kit::KeyedAnimation> animation = kit::animationForKey(outline, ZLQRPickerViewController::StrokeEndAnimationKey);
    ASSERT_TRUE(animation.has_value());
    EXPECT_DOUBLE_EQ(animation->duration, 0.3);
    // Qt paints later children over earlier ones, so the last child is the one on top of the
    // preview.
    EXPECT_EQ(picker->captureVideoView()->children().last(), outline);
    // Longer than the 0.3 of the animation, so the outline is complete before the grab.
    harness.advance(0.5);
    // The clock is shared, so the mode is put back for whatever runs afterwards.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    EXPECT_EQ(SkinHalper::Colors::ZLQRBorder().rgb(), QColor(0, 255, 0).rgb());
    const QImage screen = harness.grab();
    const QList<QPointF> corners{outline->path().elementAt(0), outline->path().elementAt(2)};
    // The path is in the outline's own coordinates, so its first corner is mapped to the window
    // and then scaled to the pixels of the grab.
    const QPoint corner = outline->mapTo(outline->window(), corners[0].toPoint());
    const double scale = screen.devicePixelRatio();
    EXPECT_EQ(QColor(screen.pixel(int(corner.x() * scale), int(corner.y() * scale))).rgb(), QColor(0, 255, 0).rgb());
    picker->clearPressed();
    EXPECT_EQ(picker->squareLayer(), nullptr);
    EXPECT_EQ(outlines(picker), 0);
}

// What the device has, and whether the picker should offer its flash button for it.
struct FlashCase
{
    const char *name;
    bool torch;
    bool flash;
    bool shown;
};

// Test lines name a case by its name.
void PrintTo(const FlashCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class SurveyQRFlashTest : public SurveyQRTest, public ::testing::WithParamInterface<FlashCase>
{
};

TEST_P(SurveyQRFlashTest, TwoPressesOnAndOffLeavingTurnsItOffKeepingTheFlag)
{
    camera::DeviceConfiguration configuration;
    configuration.hasTorch = GetParam().torch;
    configuration.hasFlash = GetParam().flash;
    // Set before the picker opens, so that the button's visibility is decided for this device.
    useCamera(configuration);
    ZLQRPickerViewController *picker = openQR();
    EXPECT_EQ(ZLQRPickerViewController::isFlashAvailable(), GetParam().shown);
    EXPECT_EQ(!picker->flashButton()->isHidden(), GetParam().shown);
    // The return value tells whether the device could be switched, so even switching off gives
    // false where the flash is not available.
    EXPECT_EQ(ZLQRPickerViewController::turnFlashOn(false), GetParam().shown);
    if (!GetParam().shown)
        return;
    const std::shared_ptr<camera::CaptureDevice> device = camera::CaptureDevice::defaultDevice();
    ASSERT_TRUE(harness.tap(picker->flashButton()));
    EXPECT_TRUE(picker->isFlashOn());
    EXPECT_EQ(device->torchMode(), camera::TorchMode::On);
    EXPECT_EQ(device->flashMode(), camera::FlashMode::On);
    EXPECT_FALSE(device->isLockedForConfiguration()) << "the lock is let go";
    ASSERT_TRUE(harness.tap(picker->flashButton()));
    EXPECT_FALSE(picker->isFlashOn());
    EXPECT_EQ(device->torchMode(), camera::TorchMode::Off);
    // A third press turns the light on again, so that leaving the picker has something to switch
    // off.
    ASSERT_TRUE(harness.tap(picker->flashButton()));
    root->dismiss(false);
    harness.flush();
    EXPECT_EQ(device->torchMode(), camera::TorchMode::Off);
    EXPECT_EQ(device->flashMode(), camera::FlashMode::Off);
    // The flag tells what the user chose, not what the lamp does, so the two differ after leaving.
    // The picker can still be asked because qrPicker holds it.
    EXPECT_TRUE(picker->isFlashOn()) << "leaving keeps the flag";
}

// The button needs both the torch and the flash. A device with just one of them is treated like
// one with neither.
INSTANTIATE_TEST_SUITE_P(Devices, SurveyQRFlashTest,
                         ::testing::Values(FlashCase{"Both", true, true, true}, FlashCase{"TorchOnly", true, false, false},
                                           FlashCase{"FlashOnly", false, true, false}, FlashCase{"Neither", false, false, false}),
                         [](const ::testing::TestParamInfo<FlashCase> &info) { return std::string(info.param.name); });

// The device exists but its input fails, so the picker opens with the disabled view. Only scanning
// is lost: typing, Done, Clear and Cancel must work as usual.
TEST_F(SurveyQRTest, ARefusedCameraShowsTheDisabledViewAndTheRestWorks)
{
    camera::DeviceConfiguration refused;
    refused.inputFails = true;
    useCamera(refused);
    ZLQRPickerViewController *picker = openQR(QStringLiteral("START"));
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->scanDisabledView()->isHidden());
    EXPECT_FALSE(picker->captureSession().isRunning());
    // Stopping and starting again must not get a session running that has no input.
    picker->stopScan();
    picker->startScan();
    EXPECT_FALSE(picker->captureSession().isRunning());
    ASSERT_TRUE(harness.type(picker->qrResultTextField(), QStringLiteral("-TYPED")));
    ASSERT_TRUE(harness.tap(picker->doneButton()));
    ASSERT_EQ(qrDelegate.strings.size(), 1u);
    // The typed text lands behind the initial one, so the field was editable and had kept START.
    EXPECT_EQ(qrDelegate.strings.front().value_or(QString()), QStringLiteral("START-TYPED"));
    picker->clearPressed();
    EXPECT_TRUE(picker->qrResultTextField()->text().isEmpty());
    ASSERT_TRUE(harness.tap(picker->cancelButton()));
    EXPECT_EQ(qrDelegate.cancels, 1);
    ASSERT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("survey-qr-refused-tablet")));
}

// The disabled view serves interruptions too. The end of one must both hide it and leave the
// session running, without any call from the test to start the scan.
TEST_F(SurveyQRTest, AnInterruptionEndHidesTheDisabledView)
{
    ZLQRPickerViewController *picker = openQR();
    picker->showScanInterrupted(true);
    picker->captureSession().simulateInterruption();
    EXPECT_FALSE(picker->scanDisabledView()->isHidden());
    picker->captureSession().endInterruption();
    EXPECT_TRUE(picker->scanDisabledView()->isHidden());
    EXPECT_TRUE(picker->captureSession().isRunning());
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

// Goes through both pickers on each device profile and saves pictures of them, for the looks that
// the checks on single values do not cover.
class SurveyPickerGrabs : public SurveyQRTest, public ::testing::WithParamInterface<GrabProfile>
{
};

TEST_P(SurveyPickerGrabs, SignatureWithStrokesAndQRWithAnOutlineAndRefused)
{
    // The fixture is built with the tablet profile, so the wanted one is set here before anything
    // is presented.
    harness.setProfile(GetParam().profile);
    harness.flush();
    // Becomes the end of each file name, as in survey-signature-tablet, so the profiles do not
    // overwrite each other's pictures.
    const QString profile = QLatin1String(GetParam().name);
    QImage earlier(400, 120, QImage::Format_ARGB32_Premultiplied);
    earlier.fill(Qt::transparent);
    {
        // The scope ends the painter before the image is handed to the picker.
        QPainter painter(&earlier);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 0, 200), 3));
        painter.drawEllipse(QRectF(40, 20, 120, 70));
    }
    kit::Ref<ZLSignaturePickerViewController> signature = ZLSignaturePickerViewController::signaturePickerWithDelegate(&signatureDelegate, earlier);
    show(signature);
    ZLDrawView *area = signature->signatureDrawView();
    drawStroke(area, QPoint(40, 200), QPoint(300, 260));
    drawStroke(area, QPoint(60, 280), QPoint(250, 160));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("survey-signature-%1").arg(profile)));
    root->dismiss(false);
    harness.flush();

    ZLQRPickerViewController *picker = openQR();
    ASSERT_TRUE(read(picker, tagFrame(QStringLiteral("ASSET-00417"))));
    harness.flush();
    // Takes time past the 0.3 of the outline's animation, so that the picture shows it closed.
    harness.advance(0.5);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("survey-qr-outline-%1").arg(profile)));
    // The held code has to go first. With it still held, the keyboard notice would leave the
    // picker in Holding, and the typed text would be added to the code's.
    picker->clearPressed();
    keyboard(true);
    ASSERT_TRUE(harness.type(picker->qrResultTextField(), QStringLiteral("ASSET-TYPED")));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("survey-qr-typed-%1").arg(profile)));
    root->dismiss(false);
    harness.flush();

    camera::DeviceConfiguration refused;
    refused.inputFails = true;
    // The camera is changed only after the working picker has been dismissed, and before the next
    // one is made.
    useCamera(refused);
    openQR();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("survey-qr-refused-%1").arg(profile)));
}

INSTANTIATE_TEST_SUITE_P(Profiles, SurveyPickerGrabs,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()}, GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace

} // namespace pickerstest::survey
