// Linked-file detection against the sample publisher: a PNG and a PDF are downloaded into the
// documents folder under their temporary names and handed over as files; a web page is reported
// as a page; a 404 that calls itself an image fails; links that are no web address, replies
// without a type and types in another letter case are told apart; a released detector reports
// nothing. Every report arrives on the main thread.

#include "tests/server/ServerTestSupport.h"

#include "templates/base/ZLDetector.h"

#include "platform/foundation/FileLocations.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QFile>
#include <QCoreApplication>
#include <QThread>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>

namespace detectiontest {
namespace {

namespace dispatch = platform::dispatch;

// Counts the detector's reports and keeps the values of the latest one. A test that detects more
// than once assigns a new Recorder in between; the object stays at the same address, so the
// pointer given to the detector still holds.
class Recorder : public MimeDetectorDelegate
{
public:
    int started = 0;
    int downloads = 0;
    int finished = 0;
    int failed = 0;
    // Once true it stays true, so a single report from another thread is still visible at the end.
    bool offMain = false;
    QString mime;
    QUrl url;
    bool isFile = false;
    QList<float> progress;
    platform::Error error;

    void note() { offMain = offMain || QThread::currentThread() != QCoreApplication::instance()->thread(); }
    void mimeDetectorDidStartDetecting(ZLDetector *) override { note(), ++started; }
    void mimeDetectorDidStartDownloadFile(ZLDetector *) override { note(), ++downloads; }
    void mimeDetectorDidProgress(ZLDetector *, float value) override { note(), progress << value; }
    void mimeDetectorDidFinishWithMimeType(ZLDetector *, const QString &type, const QUrl &file, bool fileFlag) override
    {
        note();
        ++finished;
        mime = type;
        url = file;
        isFile = fileFlag;
    }
    void mimeDetectorDidFail(ZLDetector *, const platform::Error &e) override
    {
        note();
        ++failed;
        error = e;
    }
    // Either outcome ends a detection. Tests compare the two counts separately, so a second report
    // is noticed too.
    bool done() const { return finished + failed > 0; }
};

class LinkedFileDetectionTest : public servertest::ServerTest
{
protected:
    void SetUp() override
    {
        servertest::ServerTest::SetUp();
        // The documents the publisher serves under /files/, read when asked for.
        const QDir files(publisher.dataFolder() + QStringLiteral("/files"));
        // A fatal failure in SetUp keeps the test body from running without its files.
        ASSERT_TRUE(QDir().mkpath(files.path()));
        writeFile(files.filePath(QStringLiteral("safety-checklist.pdf")), "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
        writeFile(files.filePath(QStringLiteral("handbook.html")), "<html><body>Handbook</body></html>");
        writeFile(files.filePath(QStringLiteral("shift-log.txt")), "06:00 gate opened");
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // The check leaves only this helper, not the test that called it; fatal checks also need a
        // function that returns void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Runs one detection to its end on the main queue. A timeout fails the test but returns only
    // from here, so callers check the counts themselves before they read the results.
    void detect(const QUrl &url)
    {
        // The delegate has to be set before the start, because the first report comes from within
        // startDetectingForFile.
        detector.setMimeDelegate(&recorder);
        detector.startDetectingForFile(url);
        ASSERT_TRUE(dispatch::runMainUntil([&] { return recorder.done(); }, 20000)) << url.toString().toStdString();
        // A little longer after the first report, so that a second one would arrive and spoil the
        // counts that tests expect to be exactly 1.
        dispatch::runMainFor(50);
    }
    static QString documents(const QString &name) { return platform::FileLocations::documentsFolder() + QLatin1Char('/') + name; }

    ZLDetector detector;
    Recorder recorder;
};

TEST_F(LinkedFileDetectionTest, APng_IsDownloadedAsTempPngReplacingTheLastOne)
{
    // The old file is written before any download, so the folder may not exist yet.
    QDir().mkpath(platform::FileLocations::documentsFolder());
    QFile old(documents(QStringLiteral("temp.png")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older download");
    // Closing writes the buffered bytes out before the detector puts its own file in this place.
    old.close();
    detect(publisher.url(QStringLiteral("images/logo.png")));
    EXPECT_EQ(recorder.started, 1);
    EXPECT_EQ(recorder.failed, 0) << recorder.error.localizedDescription().toStdString();
    ASSERT_EQ(recorder.finished, 1);
    EXPECT_EQ(recorder.mime, QStringLiteral("image/png"));
    EXPECT_TRUE(recorder.isFile);
    EXPECT_EQ(recorder.url, QUrl::fromLocalFile(documents(QStringLiteral("temp.png"))));
    QFile file(recorder.url.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old text does not begin like this, so the check also proves the replacement. The escape
    // ends after 89, because "P" is no hexadecimal digit.
    EXPECT_TRUE(file.readAll().startsWith("\x89PNG"));
    EXPECT_FALSE(recorder.offMain);
    // Progress reports are optional, but if there are some, the last must say that the file is
    // complete.
    if (!recorder.progress.isEmpty()) {
        EXPECT_FLOAT_EQ(recorder.progress.last(), 1.0f);
    }
}

TEST_F(LinkedFileDetectionTest, APdf_IsDownloadedAsTempPdf)
{
    detect(publisher.url(QStringLiteral("files/safety-checklist.pdf")));
    ASSERT_EQ(recorder.finished, 1) << recorder.error.localizedDescription().toStdString();
    EXPECT_EQ(recorder.mime, QStringLiteral("application/pdf"));
    EXPECT_EQ(recorder.url, QUrl::fromLocalFile(documents(QStringLiteral("temp.pdf"))));
    EXPECT_TRUE(QFile::exists(documents(QStringLiteral("temp.pdf"))));
    EXPECT_FALSE(recorder.offMain);
}

TEST_F(LinkedFileDetectionTest, SignedInThroughTheGateway_ARedirectToAnotherPortOrHostTakesNoToken)
{
    // The sign-in has to finish first: without a token to send, the checks below would have
    // nothing to tell apart.
    setUseGateway(true);
    servertest::SignInOutcome outcome;
    ServerManager::defaultManager().authenticateGatewayUsername(servertest::kDemoUser, servertest::kDemoPassword, outcome.completion());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return outcome.calls > 0; }));
    ASSERT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
    // A second publisher process gives the same kind of address on another port.
    tests::PublisherProcess elsewhere;
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    // The same port under another host name. These requests are recorded by the first publisher,
    // so the loop below tells them apart by their Host header.
    QUrl otherHost = publisher.url(QStringLiteral("images/logo.png"));
    otherHost.setHost(QStringLiteral("localhost"));
    for (const QUrl &target : {elsewhere.url(QStringLiteral("images/logo.png")), otherHost}) {
        SCOPED_TRACE(target.toString().toStdString());
        // Both journals are emptied, so each round judges only its own requests.
        publisher.clearRecordedRequests();
        elsewhere.clearRecordedRequests();
        const QUrl handOn = publisher.redirectUrl(target);
        // Without a new recorder, done() would still be true from the round before and detect()
        // would stop waiting at once.
        recorder = Recorder();
        detect(handOn);
        // Proves that a token was sent at all. Otherwise a detector that never sends one would
        // pass the checks for its absence.
        bool handedOn = false;
        for (const QJsonValue &entry : publisher.recordedRequests()) {
            const QJsonObject request = entry.toObject();
            const QJsonObject headers = request.value(QLatin1String("headers")).toObject();
            if (request.value(QLatin1String("path")).toString() == QLatin1String("/redirect"))
                handedOn = handedOn || headers.contains(QLatin1String("Authorization"));
            if (headers.value(QLatin1String("Host")).toString().startsWith(QLatin1String("localhost"))) {
                EXPECT_FALSE(headers.contains(QLatin1String("Authorization"))) << "the token went to another host";
            }
        }
        EXPECT_TRUE(handedOn) << "the publisher's own address went with the token";
        // In the round with the other host name nothing is sent to this publisher, and the loop
        // has no entries to check.
        for (const QJsonValue &entry : elsewhere.recordedRequests())
            EXPECT_FALSE(entry.toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")))
                << "the token went to another port";
    }
}

TEST_F(LinkedFileDetectionTest, AWebPage_IsReportedAsAPageAndNothingIsDownloaded)
{
    detect(publisher.url(QStringLiteral("files/handbook.html")));
    ASSERT_EQ(recorder.finished, 1);
    const QJsonArray requests = journal();
    // Makes sure that the publisher really served the page with status 200, so the empty result
    // below is not that of a missing file.
    ASSERT_TRUE(std::any_of(requests.begin(), requests.end(), [](const QJsonValue &entry) {
        return entry.toObject().value(QLatin1String("path")).toString() == QLatin1String("/files/handbook.html")
               && entry.toObject().value(QLatin1String("status")).toInt() == 200;
    })) << "the page was there";
    // A page is reported through the same finishing call as a file, but with a null type, an empty
    // address and the file flag off.
    EXPECT_TRUE(recorder.mime.isNull());
    EXPECT_TRUE(recorder.url.isEmpty());
    EXPECT_FALSE(recorder.isFile);
    EXPECT_EQ(recorder.downloads, 0);
}

TEST_F(LinkedFileDetectionTest, TypesInAnotherLetterCase_AreNoFile)
{
    // The reply has status 200 and differs from an accepted image by the letter case of its type,
    // so the result rests on that comparison.
    ASSERT_TRUE(publisher.injectFault({{"path", "files/shift-log.txt"}, {"fault", "error"}, {"httpStatus", 200},
                                       {"contentType", "IMAGE/PNG"}, {"body", "not really"}}));
    detect(publisher.url(QStringLiteral("files/shift-log.txt")));
    ASSERT_EQ(recorder.finished, 1);
    EXPECT_FALSE(recorder.isFile);
    EXPECT_EQ(recorder.downloads, 0);
}

TEST_F(LinkedFileDetectionTest, A404ThatCallsItselfAnImage_Fails)
{
    ASSERT_TRUE(publisher.injectFault({{"path", "images/missing.png"}, {"fault", "error"}, {"httpStatus", 404},
                                       {"contentType", "image/png"}, {"body", "Not found"}, {"count", 2}}));
    // A file left from an earlier download would make the check for its absence fail.
    QFile::remove(documents(QStringLiteral("temp.png")));
    detect(publisher.url(QStringLiteral("images/missing.png")));
    EXPECT_EQ(recorder.finished, 0);
    ASSERT_EQ(recorder.failed, 1);
    // The error has to carry something, not just be counted.
    EXPECT_FALSE(recorder.error.isNull());
    EXPECT_FALSE(QFile::exists(documents(QStringLiteral("temp.png")))) << "an error page is not kept as the file";
    EXPECT_FALSE(recorder.offMain);
}

TEST_F(LinkedFileDetectionTest, NoWebAddressOrNoType_Fails)
{
    // A local file, a script address and an empty address: each must end in one failure report and
    // not in silence, or detect() would run into its timeout.
    for (const QUrl &url : {QUrl(QStringLiteral("file:///etc/passwd")), QUrl(QStringLiteral("javascript:alert(1)")), QUrl()}) {
        recorder = Recorder();
        detect(url);
        EXPECT_EQ(recorder.failed, 1) << url.toString().toStdString();
        EXPECT_EQ(recorder.finished, 0);
    }
    ASSERT_TRUE(publisher.injectFault({{"path", "files/shift-log.txt"}, {"fault", "error"}, {"httpStatus", 200},
                                       {"contentType", ""}, {"body", ""}}));
    recorder = Recorder();
    detect(publisher.url(QStringLiteral("files/shift-log.txt")));
    // For a reply without a type either outcome passes; what is fixed is that exactly one report
    // comes.
    EXPECT_EQ(recorder.finished + recorder.failed, 1);
}

TEST_F(LinkedFileDetectionTest, AReleasedDetector_ReportsNothing)
{
    // The held reply keeps the request open for as long as the test needs to destroy the detector
    // in the middle of it.
    ASSERT_TRUE(publisher.injectFault({{"path", "images/logo.png"}, {"fault", "hold"}}));
    {
        ZLDetector released;
        released.setMimeDelegate(&recorder);
        released.startDetectingForFile(publisher.url(QStringLiteral("images/logo.png")));
        // No turn of the main queue has run yet: the start is reported during the call itself.
        EXPECT_EQ(recorder.started, 1);
        // Waits until the publisher holds the request. Without this the detector could be gone
        // before anything was sent, and no late reply would be tested.
        ASSERT_EQ(publisher.waitForHeld(1), 1);
    }
    // The reply goes out only now, after the block has ended and the detector is destroyed.
    ASSERT_TRUE(publisher.releaseHeld());
    // A report that must not come cannot be waited for, so the main queue simply runs for a fixed
    // time.
    dispatch::runMainFor(500);
    // The start is left out of the sum, since it was rightly reported before the release.
    EXPECT_EQ(recorder.finished + recorder.failed + recorder.downloads, 0);
}

TEST(LinkedFileNames, TemporaryNameByType)
{
    EXPECT_EQ(ZLDetector::temporaryFileNameForMime(QStringLiteral("image/png")), QStringLiteral("temp.png"));
    EXPECT_EQ(ZLDetector::temporaryFileNameForMime(QStringLiteral("application/pdf")), QStringLiteral("temp.pdf"));
    // The bare word "pdf" is accepted like the full type.
    EXPECT_EQ(ZLDetector::temporaryFileNameForMime(QStringLiteral("pdf")), QStringLiteral("temp.pdf"));
    // Without a type there is still a name to save under, with a text ending.
    EXPECT_EQ(ZLDetector::temporaryFileNameForMime(QString()), QStringLiteral("tempfile.txt"));
    // The type ends at the semicolon and the character set is cut off; a null header stays null
    // and does not become an empty type.
    EXPECT_EQ(ZLDetector::mimeTypeOfContentType(QStringLiteral("text/html; charset=utf-8")), QStringLiteral("text/html"));
    EXPECT_TRUE(ZLDetector::mimeTypeOfContentType(QString()).isNull());
}

} // namespace
} // namespace detectiontest
