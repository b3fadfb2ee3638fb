/*
 * Checks how ZLService::imageForModelType turns a type name and its content into an image, a
 * default or nothing. Most kinds call the completion before the call returns, and answerFor
 * collects those results. Web addresses go to whichever ZLImageLoader is registered and complete
 * later, so these tests run the main queue until an answer arrives. The fixture registers a fake
 * loader before each test and unregisters it afterwards, because the registration is global and
 * holds the address of a fixture member.
 */
#include "Model/ZLImageLoader.h"
#include "Model/ZLService.h"

#include "platform/foundation/Dispatch.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Stands in for the server client's image fetch: records the addresses and answers later on the
// main queue, as the real one does.
class FakeLoader final : public ZLImageLoader
{
public:
    void loadImageFromUrl(const QString &url, Completion completion) override
    {
        // The address is noted at once, before any answer, so a test can also prove that nothing
        // was requested.
        urls << url;
        // The block owns copies of the answer and the completion and does not use the loader
        // itself. The image is fixed at the time of the request: a test has to set it before the
        // call.
        platform::dispatch::Queue::main()->async([answer = answer, completion = std::move(completion)] { completion(answer); });
    }
    QStringList urls;
    // A null image, the initial value, plays the failed fetch.
    QImage answer;
};

// The default is 3 pixels a side and the decoded picture 5, so the two differ in size as well as
// colour.
QImage solid(const QColor &color, int size = 3)
{
    // QImage leaves new pixels uninitialised; without the fill the comparisons would depend on
    // leftover memory.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The hex has a space between bytes, as in "89 50 4e 47", so the rows using it also show that
// blanks are accepted.
QString hexOfPng(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toHex(' '));
}

// The result and the number of completions of one call, for the branches that answer at once.
struct Answer
{
    // Tells a completion that was never called from one that was called with a null image; the
    // image alone looks the same in both cases.
    int calls = 0;
    QImage image;
};

// The callback writes to a local by reference, so this is only for kinds that complete before the
// call returns. A later completion would write to a variable that is gone.
Answer answerFor(const QString &modelType, const QString &content, const QImage &defaultImage)
{
    Answer answer;
    ZLService::imageForModelType(modelType, content, defaultImage, [&answer](const QImage &image) {
        ++answer.calls;
        answer.image = image;
    });
    return answer;
}

class ModelTypeImages : public ::testing::Test
{
protected:
    void SetUp() override { ZLImageLoader::registerLoader(&m_loader); }
    // The loader is a member of the fixture, so the registration must end before the fixture does.
    void TearDown() override { ZLImageLoader::registerLoader(nullptr); }

    FakeLoader m_loader;
    // Not null, so that "the default came back" and "nothing came back" give different results.
    const QImage m_default = solid(Qt::gray);
};

TEST_F(ModelTypeImages, ImmediateBranches)
{
    const QImage red = solid(Qt::red, 5);
    // The type name is matched without regard to case but otherwise exactly: "dataitem" decodes,
    // "Data Item" falls through to the default. "None" is the one row that has a default and still
    // expects a null image.
    const struct
    {
        const char *name;
        QString modelType;
        QString content;
        QImage defaultImage;
        QImage expected;
    } cases[] = {
        {"URL, empty content", "URL", "", m_default, m_default},
        {"url, not an address", "url", "http://exa mple.com/a b", m_default, m_default},
        {"DataItem, PNG in hex", "DataItem", hexOfPng(red), m_default, red},
        {"dataitem, any case", "dataitem", hexOfPng(red), m_default, red},
        {"DataItem, empty", "DataItem", "", m_default, m_default},
        {"DataItem, no image", "DataItem", "00ff00ff", m_default, m_default},
        {"Data Item with a space", "Data Item", hexOfPng(red), m_default, m_default},
        {"None, even with a default", "None", "x", m_default, QImage()},
        {"other type", "Picture", "x", m_default, m_default},
        {"other type, no default", "Picture", "x", QImage(), QImage()},
        {"empty type", "", "x", m_default, m_default},
        {"URL, a local file", "URL", "file:///etc/passwd", m_default, m_default},
        {"URL, a resource", "URL", "qrc:/images/logo.png", m_default, m_default},
        {"URL, script", "URL", "javascript:alert(1)", m_default, m_default},
        {"URL, no scheme", "URL", "images/logo.png", m_default, m_default},
        {"DataItem, odd length: the lone last digit is dropped", "DataItem", hexOfPng(red) + QLatin1Char('f'), m_default, red},
        {"DataItem, not hex", "DataItem", "zzzz-not-hex", m_default, m_default},
    };
    for (const auto &c : cases) {
        const Answer answer = answerFor(c.modelType, c.content, c.defaultImage);
        EXPECT_EQ(answer.calls, 1) << c.name;
        // QImage equality takes the pixel format into account, and a decoded PNG need not come
        // back in the format it was saved from. Converting both sides leaves only size and pixels
        // to compare; null images stay null.
        EXPECT_EQ(answer.image.convertToFormat(QImage::Format_ARGB32), c.expected.convertToFormat(QImage::Format_ARGB32)) << c.name;
    }
    // The URL rows with a file, resource or script scheme, or with none, were turned down before
    // any fetch.
    EXPECT_TRUE(m_loader.urls.isEmpty());
}

// A PNG whose header claims 20,000 by 20,000 pixels: a few bytes of text that would make a
// decoder allocate more than a gigabyte.
QByteArray hugePngHeader()
{
    // Builds one PNG chunk: length, type, data and checksum, with the numbers in big-endian order.
    // A length of 13 is written as 00 00 00 0d.
    auto chunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray out;
        // The length covers the data alone, not the type or the checksum.
        const quint32 length = quint32(data.size());
        for (int shift : {24, 16, 8, 0})
            out.append(char((length >> shift) & 0xFF));
        QByteArray body = type + data;
        out.append(body);
        // CRC-32 of type and data, as PNG asks.
        quint32 crc = 0xFFFFFFFFu;
        for (char byte : body) {
            // The cast matters where char is signed: a byte of 0x80 or more would otherwise be
            // sign-extended and disturb the upper 24 bits.
            crc ^= quint8(byte);
            // Takes one bit per round. 0 - (crc & 1) is all ones when the low bit is set and zero
            // otherwise, so the polynomial is mixed in only for a set bit.
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        for (int shift : {24, 16, 8, 0})
            out.append(char((crc >> shift) & 0xFF));
        return out;
    };
    QByteArray header;
    // Width, then height: 20,000 is 0x4E20, written as 00 00 4e 20.
    for (quint32 side : {20000u, 20000u})
        for (int shift : {24, 16, 8, 0})
            header.append(char((side >> shift) & 0xFF));
    // Eight bits a channel and colour type 6, which is RGBA, then zero for compression, filter and
    // interlace. With the two sides that makes the 13 bytes of IHDR. At four bytes a pixel the
    // claimed picture is 1.6 billion bytes.
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(16, '\0'))
           + chunk("IEND", {});
}

TEST_F(ModelTypeImages, DataItem_APictureClaimingAHugeSize_TheDefaultWithoutDecoding)
{
    // This hex has no blanks between the bytes, the other accepted spelling.
    const Answer answer = answerFor("DataItem", QString::fromLatin1(hugePngHeader().toHex()), m_default);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.image, m_default);
}

TEST_F(ModelTypeImages, Avatar_BuiltInImageByGender)
{
    // These three are the references for the table below, so they must exist and differ from each
    // other. Otherwise a row could match the wrong picture and still pass.
    const QImage male = answerFor("Avatar", "m", QImage()).image;
    const QImage female = answerFor("Avatar", "f", QImage()).image;
    const QImage other = answerFor("Avatar", "", QImage()).image;
    ASSERT_FALSE(male.isNull());
    ASSERT_FALSE(female.isNull());
    ASSERT_FALSE(other.isNull());
    EXPECT_NE(male, female);
    EXPECT_NE(male, other);
    EXPECT_NE(female, other);
    // A letter or a whole word counts, in any case, but nothing is trimmed or matched by its
    // start: " m" and "man" give the neutral picture.
    const std::pair<QString, const QImage *> cases[] = {
        {"M", &male},        {"male", &male},       {"MALE", &male},   {"f", &female},  {"Female", &female},
        {"FEMALE", &female}, {" m", &other},        {"man", &other},   {"x", &other},   {"", &other},
    };
    for (const auto &[content, expected] : cases) {
        // The default is passed on purpose: even for "x" or empty content the built-in picture
        // wins over it.
        const Answer answer = answerFor("AVATAR", content, m_default);
        EXPECT_EQ(answer.calls, 1) << content.toStdString();
        EXPECT_EQ(answer.image, *expected) << content.toStdString();
    }
}

TEST_F(ModelTypeImages, Url_HandsTheAddressToTheLoaderAndCompletesLaterOnTheMainQueue)
{
    m_loader.answer = solid(Qt::blue);
    for (const QString &type : {QStringLiteral("URL"), QStringLiteral("url"), QStringLiteral("Url")}) {
        // Empty until the completion runs, so a null image is not mistaken for no answer yet.
        std::optional<QImage> result;
        int calls = 0;
        bool onMain = false;
        ZLService::imageForModelType(type, "https://images.example.com/a.png", m_default, [&](const QImage &image) {
            ++calls;
            result = image;
            onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
        // The completion must not run inside the call, even though the fake has its answer ready.
        EXPECT_FALSE(result.has_value()) << "answered before the fetch";
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return result.has_value(); }));
        // Keeps the main queue running a little longer, so that a second completion would still be
        // counted.
        platform::dispatch::runMainFor(20);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMain);
        EXPECT_EQ(*result, m_loader.answer);
    }
    // One request for each of the three spellings of the type, with the address passed on
    // unaltered.
    EXPECT_EQ(m_loader.urls, QStringList(3, QStringLiteral("https://images.example.com/a.png")));
}

TEST_F(ModelTypeImages, Url_FailedFetchGivesNothingNotTheDefault)
{
    m_loader.answer = QImage();
    std::optional<QImage> result;
    ZLService::imageForModelType("URL", "https://images.example.com/broken", m_default, [&](const QImage &image) { result = image; });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return result.has_value(); }));
    // The default is for content that cannot be requested at all; once a fetch has started and
    // failed, the result is null.
    EXPECT_TRUE(result->isNull());
}

TEST_F(ModelTypeImages, Url_WithoutARegisteredLoaderCompletesOnceWithNothing)
{
    // Undoes the registration made by SetUp.
    ZLImageLoader::registerLoader(nullptr);
    int calls = 0;
    // Starts as a real image, so a null one at the end can only have come from the completion.
    QImage result = m_default;
    ZLService::imageForModelType("URL", "https://images.example.com/a.png", m_default, [&](const QImage &image) {
        ++calls;
        result = image;
    });
    // Callers can rely on a later completion with no loader too.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return calls > 0; }));
    platform::dispatch::runMainFor(20);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result.isNull());
}

} // namespace
