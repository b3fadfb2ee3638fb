// The code reader of the camera module (ZXing): every type the detector is asked for, the frame
// path's options, content of every kind, and frames of odd sizes, formats and contents.

#include "tests/platform/camera/CameraTestSupport.h"

#include "platform/camera/MetadataObject.h"

#include <QRandomGenerator>

namespace cameratest {

namespace {

namespace types = platform::camera::MetadataObjectType;
using platform::camera::CodeReadOptions;
using platform::camera::ReadCode;
using ZXing::BarcodeFormat;

// The camera capture object is asked for anew on each call. Tests assert that it is not null
// before reading, because readCodes is called straight through the pointer.
platform::camera::CameraCapture *reader()
{
    return platform::camera::cameraCapture();
}

// As the detector reads every frame: the 13 types, the quick search, unread codes reported.
CodeReadOptions detectorOptions()
{
    CodeReadOptions options;
    // A filled type list is also how the tests tell the detector's options from the frame path's,
    // whose list stays empty.
    options.types = types::machineReadableCodeTypes();
    options.tryHarder = false;
    // With this set, a code that was located but not decoded comes back as a ReadCode without
    // text. Callers must therefore test text before using it.
    options.returnErrors = true;
    return options;
}

// As a requested frame is read: every format, the thorough search, no check digit for Code 39.
CodeReadOptions frameOptions()
{
    // The type list is left as constructed. An empty list means no restriction by type, and the
    // type test below takes that emptiness as the mark of the frame path.
    CodeReadOptions options;
    options.tryHarder = true;
    // ZXing's pure mode expects an image holding little but one upright code. These frames show a
    // code somewhere on a wall, so it has to be off.
    options.isPure = false;
    options.validateCode39CheckSum = false;
    return options;
}

// One format to write and what must come back. The code is drawn from format and text, while type
// is the identifier expected for it, which need not match the format's name: UPC-A comes back as
// EAN-13.
struct TypeCase
{
    const char *name;
    BarcodeFormat format;
    const char *text;
    QSize size;
    // Compared in the detector pass alone, the one that asks for particular types.
    QString type;
    // The text the detector reads back (the written one when null); the frame path, which reads
    // every format, always reads the written one.
    const char *read = nullptr;
};

// Test lines name a case by its name.
void PrintTo(const TypeCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class CodeTypeTest : public ::testing::TestWithParam<TypeCase>
{
};

// Each case is drawn once and read twice, first with the detector's options and then with the
// frame path's, so that both ways of reading are held to the same picture.
TEST_P(CodeTypeTest, DetectorAndFramePathReadTheTypeAndText)
{
    const TypeCase &c = GetParam();
    ASSERT_NE(reader(), nullptr);
    const QImage frame = frameWithCode(c.format, c.text, c.size);
    ASSERT_FALSE(frame.isNull());
    for (const CodeReadOptions &options : {detectorOptions(), frameOptions()}) {
        // The alternative text counts only where types were asked for. For UPCAasEAN13 the
        // detector must give "0036000291452" and the frame path the written "036000291452"; where
        // read is null, both must give the written text.
        const QString expected = QString::fromUtf8(c.read && !options.types.isEmpty() ? c.read : c.text);
        const QList<ReadCode> codes = reader()->readCodes(frame, options);
        // This has to be a fatal assertion: front() on an empty list is undefined, and the lines
        // after it depend on there being an element.
        ASSERT_EQ(codes.size(), 1) << (options.tryHarder ? "frame path" : "detector");
        EXPECT_EQ(codes.front().text.value_or(QStringLiteral("<none>")), expected);
        if (!options.types.isEmpty()) {
            EXPECT_EQ(codes.front().type, c.type);
        }
        EXPECT_EQ(codes.front().corners.size(), 4);
        // QRectF::contains counts the border as inside, so in a frame 1280 wide a corner at
        // exactly x = 1280 still passes, and one at 1280.5 does not.
        for (const QPointF &corner : codes.front().corners)
            EXPECT_TRUE(QRectF(0, 0, frame.width(), frame.height()).contains(corner)) << corner.x() << "," << corner.y();
    }
}

// The name in each case becomes the last part of the test's name, as GoogleTest builds it, so it
// must be unique within the suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Types, CodeTypeTest,
    ::testing::Values(TypeCase{"QR", BarcodeFormat::QRCode, "ASSET-00417", {300, 300}, types::QRCode},
                      TypeCase{"Code128", BarcodeFormat::Code128, "ASSET-00419", {520, 160}, types::Code128Code},
                      // Read as Code 39 (the first of its two types), no check digit tested.
                      TypeCase{"Code39", BarcodeFormat::Code39, "ASSET 417", {600, 160}, types::Code39Code},
                      TypeCase{"Code93", BarcodeFormat::Code93, "ASSET-93", {520, 160}, types::Code93Code},
                      TypeCase{"EAN13", BarcodeFormat::EAN13, "4006381333931", {520, 200}, types::EAN13Code},
                      TypeCase{"EAN8", BarcodeFormat::EAN8, "96385074", {400, 200}, types::EAN8Code},
                      TypeCase{"UPCE", BarcodeFormat::UPCE, "01234565", {400, 200}, types::UPCECode},
                      // UPC-A is not among the types: it reads as EAN-13 with a leading 0.
                      TypeCase{"UPCAasEAN13", BarcodeFormat::UPCA, "036000291452", {520, 200}, types::EAN13Code, "0036000291452"},
                      // Interleaved 2 of 5 and ITF-14 are one format to the reader.
                      TypeCase{"ITF", BarcodeFormat::ITF, "00012345678905", {600, 160}, types::Interleaved2of5Code},
                      TypeCase{"PDF417", BarcodeFormat::PDF417, "ASSET-00417", {600, 200}, types::PDF417Code},
                      TypeCase{"Aztec", BarcodeFormat::Aztec, "ASSET-00417", {300, 300}, types::AztecCode},
                      TypeCase{"DataMatrix", BarcodeFormat::DataMatrix, "ASSET-00417", {300, 300}, types::DataMatrixCode}),
    [](const ::testing::TestParamInfo<TypeCase> &info) { return std::string(info.param.name); });

// A QR code is in plain view both times, so an empty result can come only from the filter by type.
TEST(CodeReader, TypesNotAskedForAreNotReported)
{
    ASSERT_NE(reader(), nullptr);
    CodeReadOptions options = detectorOptions();
    options.types = {types::EAN13Code};
    EXPECT_TRUE(reader()->readCodes(frameWithCode(BarcodeFormat::QRCode, "ASSET-00417"), options).isEmpty());
    // A name the reader does not know must still work as a filter. Were it dropped, the list would
    // be as good as empty, which means every format, and the QR code would be reported.
    options.types = {QStringLiteral("org.example.Unknown")};
    EXPECT_TRUE(reader()->readCodes(frameWithCode(BarcodeFormat::QRCode, "ASSET-00417"), options).isEmpty());
}

TEST(CodeReader, TwoCodesInOneFrameAreBothRead)
{
    ASSERT_NE(reader(), nullptr);
    // With a nominal width of 220, the codes span about 250 to 470 and 810 to 1030 across, which
    // leaves some 340 pixels of wall between them.
    const QImage frame = assettags::frame(
        {{assettags::codeImage(BarcodeFormat::QRCode, "ASSET-00420", QSize(220, 220)), QString(), QPointF(360, 360), 0},
         {assettags::codeImage(BarcodeFormat::QRCode, "ASSET-00421", QSize(220, 220)), QString(), QPointF(920, 360), 0}});
    QStringList texts;
    for (const ReadCode &code : reader()->readCodes(frame, detectorOptions()))
        texts << code.text.value_or(QString());
    // The order in which the codes are reported is not part of what is tested, so the texts are
    // sorted before the comparison.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("ASSET-00420"), QStringLiteral("ASSET-00421")}));
}

TEST(CodeReader, FoundButUnreadCodeComesWithoutTextOnlyWhenErrorsAreAsked)
{
    ASSERT_NE(reader(), nullptr);
    // A Code 39 without a check digit fails the check digit test: found, not read.
    const QImage frame = frameWithCode(BarcodeFormat::Code39, "ASSET-00417", QSize(600, 160));
    CodeReadOptions options = detectorOptions();
    // The last character is now taken as the check digit. The values of "ASSET-0041" add up to
    // 10+28+28+14+29+36+0+0+4+1 = 150, and 150 mod 43 is 21, which stands for L. The code ends in
    // 7, so the test fails.
    options.validateCode39CheckSum = true;
    const QList<ReadCode> found = reader()->readCodes(frame, options);
    ASSERT_EQ(found.size(), 1);
    EXPECT_FALSE(found.front().text.has_value());
    EXPECT_EQ(found.front().type, types::Code39Code);
    EXPECT_EQ(found.front().corners.size(), 4);
    // The check digit is still tested here, so only the reporting changes: the same failed code
    // now leaves no entry at all.
    options.returnErrors = false;
    EXPECT_TRUE(reader()->readCodes(frame, options).isEmpty());
    // The frame path does not ask for the check digit and reads it.
    const QList<ReadCode> read = reader()->readCodes(frame, frameOptions());
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.front().text.value_or(QString()), QStringLiteral("ASSET-00417"));
}

// How many results come back is left open, since a reader may locate the damaged code or miss it.
// What counts is that no result carries text, under either set of options.
TEST(CodeReader, APaintedOverCodeIsNotRead)
{
    ASSERT_NE(reader(), nullptr);
    for (const CodeReadOptions &options : {detectorOptions(), frameOptions()})
        for (const ReadCode &code : reader()->readCodes(frameWithDamagedCode(), options))
            EXPECT_FALSE(code.text.has_value());
}

// A text to be carried by a QR code, and the size to draw it at. Longer texts need more modules,
// so they are given a larger image.
struct ContentCase
{
    const char *name;
    QString text;
    QSize size;
};

// Test lines name a case by its name.
void PrintTo(const ContentCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class CodeContentTest : public ::testing::TestWithParam<ContentCase>
{
};

// Only the frame path's options are used here, and the text must match character for character,
// with nothing trimmed, escaped or normalised.
TEST_P(CodeContentTest, TextComesBackAsWritten)
{
    const ContentCase &c = GetParam();
    ASSERT_NE(reader(), nullptr);
    // The character set is named outright so that text outside Latin-1 is encoded as the same
    // UTF-8 that toStdString() produces.
    const QImage code = assettags::codeImage(BarcodeFormat::QRCode, c.text.toStdString(), c.size, 4, ZXing::CharacterSet::UTF8);
    ASSERT_FALSE(code.isNull());
    // The frame grows with the code, but the centre stays at (640, 360). A code 700 pixels square
    // gives a frame of 1280 by 780, and the code spans 10 to 710 from top to bottom, so it is not
    // cut.
    const QImage frame = assettags::frame({{code, QString(), QPointF(640, 360), 0}}, QSize(std::max(1280, code.width() + 80), std::max(720, code.height() + 80)));
    const QList<ReadCode> codes = reader()->readCodes(frame, frameOptions());
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes.front().text.value_or(QString()), c.text);
}

// Each piece is 12 characters and carries its own offset, so a lost or repeated stretch would
// show. The loop stops after 171 pieces, at 2052 characters, and the cut to 2048 leaves "ASSET-02"
// as the tail.
QString longText()
{
    QString text;
    while (text.size() < 2048)
        text += QStringLiteral("ASSET-%1;").arg(text.size(), 5, 10, QLatin1Char('0'));
    return text.left(2048);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, CodeContentTest,
    ::testing::Values(ContentCase{"Markup", QStringLiteral("<b>ASSET</b> &amp; <script>alert(1)</script>"), {300, 300}},
                      ContentCase{"ControlCharacters", QStringLiteral("ASSET\t00417\r\n\x1b[31mred\x07"), {300, 300}},
                      ContentCase{"LineBreaks", QStringLiteral("line one\nline two\n"), {300, 300}},
                      ContentCase{"NonLatin", QStringLiteral("Prüfstand Nº 7 – 東京"), {300, 300}},
                      ContentCase{"TwoKilobytes", longText(), {700, 700}}),
    [](const ::testing::TestParamInfo<ContentCase> &info) { return std::string(info.param.name); });

TEST(CodeReader, BinaryContentIsReadWithoutHarm)
{
    ASSERT_NE(reader(), nullptr);
    std::string bytes;
    // All byte values from 0 to 255 go in. The zero byte does not end the content, because
    // std::string keeps its own length.
    for (int i = 0; i < 256; ++i)
        bytes.push_back(char(i));
    const QImage code = assettags::codeImage(BarcodeFormat::QRCode, bytes, QSize(400, 400), 4, ZXing::CharacterSet::BINARY);
    if (code.isNull())
        GTEST_SKIP() << "the writer takes no binary content";
    const QList<ReadCode> codes = reader()->readCodes(assettags::frame({{code, QString(), QPointF(640, 360), 0}}), frameOptions());
    ASSERT_EQ(codes.size(), 1);
    // Only the presence of some text is required. Which characters the bytes turn into is left
    // open.
    ASSERT_TRUE(codes.front().text.has_value());
    EXPECT_FALSE(codes.front().text->isEmpty());
}

// The picture is given as a function, so it is built inside the running test and not while the
// cases are being registered.
struct FrameCase
{
    const char *name;
    std::function<QImage()> make;
    // Codes expected, or -1: any number, as long as nothing breaks.
    int codes;
};

// Test lines name a case by its name.
void PrintTo(const FrameCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class OddFrameTest : public ::testing::TestWithParam<FrameCase>
{
};

// Both sets of options must give the same number of codes where a number is set, and any corner
// reported must lie near the picture, even for noise or a cut code.
TEST_P(OddFrameTest, ReadsWhatIsThereAndNothingElse)
{
    ASSERT_NE(reader(), nullptr);
    const QImage frame = GetParam().make();
    for (const CodeReadOptions &options : {detectorOptions(), frameOptions()}) {
        const QList<ReadCode> codes = reader()->readCodes(frame, options);
        if (GetParam().codes >= 0) {
            EXPECT_EQ(codes.size(), GetParam().codes);
        }
        // One pixel of slack is allowed on every side: for a frame of 1280 by 720, x may run from
        // -1 to 1281 and y from -1 to 721.
        for (const ReadCode &code : codes)
            for (const QPointF &corner : code.corners)
                EXPECT_TRUE(QRectF(-1, -1, frame.width() + 2, frame.height() + 2).contains(corner));
    }
}

QImage filled(QSize size, QImage::Format format, Qt::GlobalColor colour)
{
    QImage image(size, format);
    // A QImage made from a size and a format starts with undefined pixels, so the fill is what
    // makes the frame uniform.
    image.fill(colour);
    return image;
}

QImage noise()
{
    QImage image(1280, 720, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(417);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Format_RGB32 expects 0xff in the top byte of every pixel, and the random value would
        // leave anything there.
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return image;
}

// The code at (150, 150) reaches from 0 to 300 both ways and just touches two edges. The one at x
// = 1280 has its right half outside, so its count is left open. At 641 pixels wide, an RGB888 line
// holds 1923 bytes but takes up 1924, since QImage aligns lines to four bytes; a reader that
// ignored the stride would see a skewed picture.
INSTANTIATE_TEST_SUITE_P(
    Frames, OddFrameTest,
    ::testing::Values(
        FrameCase{"Null", [] { return QImage(); }, 0},
        FrameCase{"OnePixel", [] { return filled({1, 1}, QImage::Format_RGB32, Qt::white); }, 0},
        FrameCase{"OddSizeGrey", [] { return filled({3, 7}, QImage::Format_Grayscale8, Qt::gray); }, 0},
        FrameCase{"Black", [] { return filled({1280, 720}, QImage::Format_RGB32, Qt::black); }, 0},
        FrameCase{"White", [] { return filled({1280, 720}, QImage::Format_RGB32, Qt::white); }, 0},
        FrameCase{"Noise", noise, -1},
        FrameCase{"OddWidthRGB888WithCode",
                  [] { return frameWithCode(BarcodeFormat::QRCode, "ASSET-00417", {300, 300}, {641, 359}).convertToFormat(QImage::Format_RGB888); },
                  1},
        FrameCase{"MonoWithCode", [] { return frameWithCode(BarcodeFormat::QRCode, "ASSET-00417").convertToFormat(QImage::Format_Mono); }, 1},
        FrameCase{"PremultipliedWithCode",
                  [] { return frameWithCode(BarcodeFormat::QRCode, "ASSET-00417").convertToFormat(QImage::Format_ARGB32_Premultiplied); }, 1},
        FrameCase{"CodeAtTheEdge",
                  [] { return frameWithCode(BarcodeFormat::QRCode, "ASSET-00417", {300, 300}, {1280, 720}, QPointF(150, 150)); }, 1},
        FrameCase{"CodeCutByTheEdge",
                  [] { return frameWithCode(BarcodeFormat::QRCode, "ASSET-00417", {300, 300}, {1280, 720}, QPointF(1280, 360)); }, -1}),
    [](const ::testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

} // namespace

} // namespace cameratest
