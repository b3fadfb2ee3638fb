/*
 * Uploads small generated photos through the server client and compares what the callbacks report
 * with what the publisher's journal and upload folder hold. The fixture's upload only starts the
 * work and returns a shared record; finish then runs the main loop until the completion has filled
 * it. Tests look at the journal after finish, since requests may still be under way before that.
 * Injected faults choose the publisher's answer, so they are set before the upload they are meant
 * for.
 */
#include "tests/server/ServerTestSupport.h"

#include "server/ZLImageAsset.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <exiv2/exiv2.hpp>

namespace {

using namespace servertest;
using platform::dispatch::runMainUntil;

ZLImageAsset photo(const QString &name, const QString &comment = QString())
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 220));
    // The last argument ends up as the image description: "day 1" gives "described day 1", which
    // the metadata test reads back from the stored file.
    return ZLImageAsset(image, name, comment, QStringLiteral("described ") + name);
}

// What one upload call reported.
struct UploadRecord
{
    // Guards progress alone, so the progress callback may run on any thread. The other fields are
    // written by the completion and read without a lock, which relies on the completion running on
    // the main thread.
    QMutex mutex;
    QList<QPair<qint64, qint64>> progress;
    int completions = 0;
    bool completedOnMain = false;
    // Empty when no photo failed; otherwise the photos that did not arrive.
    std::optional<QList<ZLImageAsset>> failed;

    // Returns a copy made under the lock, so a caller can compare it while further progress comes
    // in.
    QList<QPair<qint64, qint64>> progressSoFar()
    {
        QMutexLocker lock(&mutex);
        return progress;
    }
};

class UploadTest : public ServerTest
{
protected:
    std::shared_ptr<UploadRecord> upload(const QList<ZLImageAsset> &assets)
    {
        // Both callbacks hold a share of the record, so it stays valid even if a test gives up
        // before the upload ends.
        auto record = std::make_shared<UploadRecord>();
        ServerManager::defaultManager().uploadImagesAssets(
            assets,
            [record](qint64 done, qint64 total) {
                QMutexLocker lock(&record->mutex);
                record->progress.append({done, total});
            },
            [record](const std::optional<QList<ZLImageAsset>> &failed) {
                ++record->completions;
                record->completedOnMain = QThread::currentThread() == QCoreApplication::instance()->thread();
                record->failed = failed;
            });
        return record;
    }

    // Returns false after 20 seconds without a completion. It stops at the first one, so a test
    // that needs exactly one checks the count itself.
    static bool finish(const std::shared_ptr<UploadRecord> &record)
    {
        return runMainUntil([&] { return record->completions > 0; }, 20000);
    }

    // Keeps the journal's order, on which the redirect test relies when it takes the second entry
    // as the followed request.
    QJsonArray uploads()
    {
        QJsonArray found;
        for (const QJsonValue &entry : journal()) {
            if (entry.toObject().value(QLatin1String("path")).toString() == QLatin1String("/File/Upload"))
                found.append(entry);
        }
        return found;
    }

    QString storedPhoto(const QString &fileName) const
    {
        return QDir(publisher.dataFolder()).filePath(QStringLiteral("uploads/") + fileName);
    }
};

TEST_F(UploadTest, AnEmptyListReportsAtOnceAndSendsNothing)
{
    const auto record = upload({});
    // The single {0, 0} report has already come when the call returns, while the completion needs
    // a turn of the main loop.
    EXPECT_EQ(record->progressSoFar(), (QList<QPair<qint64, qint64>>{{0, 0}}));
    EXPECT_EQ(record->completions, 0) << "the completion comes on a later turn";
    ASSERT_TRUE(finish(record));
    EXPECT_TRUE(record->completedOnMain);
    EXPECT_FALSE(record->failed);
    EXPECT_TRUE(uploads().isEmpty());
}

TEST_F(UploadTest, EveryPhotoArrivesWithItsNameAndMetadata)
{
    const auto record = upload({photo(QStringLiteral("day 1"), QStringLiteral("survey 7")), photo(QStringLiteral("b")),
                                photo(QStringLiteral("c"))});
    ASSERT_TRUE(finish(record));
    EXPECT_EQ(record->completions, 1);
    EXPECT_TRUE(record->completedOnMain);
    EXPECT_FALSE(record->failed);
    // One report before the first photo, then one for each arrival, with the total fixed at 3.
    EXPECT_EQ(record->progressSoFar(), (QList<QPair<qint64, qint64>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));

    const QJsonArray sent = uploads();
    ASSERT_EQ(sent.size(), 3);
    QStringList names;
    for (const QJsonValue &entry : sent) {
        const QJsonObject headers = entry.toObject().value(QLatin1String("headers")).toObject();
        names.append(headers.value(QLatin1String("FileName")).toString());
        EXPECT_EQ(headers.value(QLatin1String("Content-Type")).toString(), QStringLiteral("image/jpeg"));
        EXPECT_EQ(headers.value(QLatin1String("Accept")).toString(), QStringLiteral("application/json"));
        EXPECT_EQ(headers.value(QLatin1String("RequestID")).toString().size(), 36);
        EXPECT_FALSE(headers.contains(QLatin1String("Authorization"))) << "no gateway, no gateway headers";
    }
    // Sorted because the test does not ask in which order the photos reach the publisher.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("day 1.jpg")}));

    QFile stored(storedPhoto(QStringLiteral("day 1.jpg")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray bytes = stored.readAll();
    // Exiv2 reads from this buffer, so bytes has to outlive image.
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(bytes.constData()), long(bytes.size()));
    image->readMetadata();
    const auto comment = image->exifData().findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
    // findKey returns end() for a missing key, which must not be dereferenced, so the test stops
    // here in that case.
    ASSERT_NE(comment, image->exifData().end());
    // CommentValue gives the text without the character set marker that the stored value carries.
    // The cast to a reference throws if the tag has another type.
    EXPECT_EQ(dynamic_cast<const Exiv2::CommentValue &>(comment->value()).comment(), "survey 7");
    const auto description = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.ImageDescription"));
    ASSERT_NE(description, image->exifData().end());
    EXPECT_EQ(description->toString(), "described day 1");
}

TEST_F(UploadTest, FailedPhotosAreListedInTheirOwnOrder)
{
    // The publisher refuses a name that would leave its uploads folder; a name with a line break
    // is not sent at all, and neither is a photo without a picture.
    const QList<ZLImageAsset> assets = {photo(QStringLiteral("one")), photo(QStringLiteral("two")),
                                        photo(QStringLiteral("x/three")), photo(QStringLiteral("four\r\nX-Evil: 1")),
                                        ZLImageAsset()};
    const auto record = upload(assets);
    ASSERT_TRUE(finish(record));
    ASSERT_TRUE(record->failed);
    EXPECT_EQ(*record->failed, (QList<ZLImageAsset>{assets[2], assets[3], assets[4]}));
    // Only arrivals count: "one" and "two" make 2 of 5, and the three failures never raise the
    // number.
    EXPECT_EQ(record->progressSoFar().constLast(), (QPair<qint64, qint64>{2, 5}));
    // "one", "two" and the refused "x/three" reached the publisher; the other two were stopped
    // before sending.
    EXPECT_EQ(uploads().size(), 3);
}

TEST_F(UploadTest, OnlyStatus200And201CountAsArrived)
{
    struct Case
    {
        int status;
        bool arrived;
    };
    // 204 is a success in HTTP and still counts as failed here, so the rule is narrower than the
    // 2xx range.
    for (const Case &c : {Case{200, true}, Case{201, true}, Case{204, false}, Case{404, false}, Case{500, false}}) {
        SCOPED_TRACE(c.status);
        ASSERT_TRUE(publisher.injectFault({{"path", "File/Upload"}, {"fault", "error"}, {"httpStatus", c.status}, {"body", ""}}));
        const auto record = upload({photo(QStringLiteral("p"))});
        ASSERT_TRUE(finish(record));
        EXPECT_EQ(!record->failed, c.arrived);
    }
}

TEST_F(UploadTest, InGatewayModeThePhotoCarriesTheGatewayHeaders)
{
    setUseGateway(true);
    // The token is stored before the upload, so it is there when the request's headers are made.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("gate-token"), ZLCredentialHelper::kGateTokenKey));
    const auto record = upload({photo(QStringLiteral("g"))});
    ASSERT_TRUE(finish(record));
    const QJsonArray sent = uploads();
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject headers = sent.at(0).toObject().value(QLatin1String("headers")).toObject();
    EXPECT_TRUE(headers.contains(QLatin1String("Authorization")));
}

TEST_F(UploadTest, InGatewayMode_APublisherRedirectToAnotherOriginNeverTakesThePhotoOrTheToken)
{
    setUseGateway(true);
    ASSERT_TRUE(Coffer::setString(QStringLiteral("gate-token"), ZLCredentialHelper::kGateTokenKey));
    tests::PublisherProcess elsewhere;
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    QUrl otherHost = publisher.url(QStringLiteral("File/Upload"));
    // Keeps the publisher's port and path and changes just the host, so this target differs from
    // the publisher by name alone.
    otherHost.setHost(QStringLiteral("localhost"));
    for (const QUrl &target : {elsewhere.url(QStringLiteral("File/Upload")), otherHost}) {
        SCOPED_TRACE(target.toString().toStdString());
        // Both journals are emptied so that each target is judged by its own requests.
        publisher.clearRecordedRequests();
        elsewhere.clearRecordedRequests();
        // 307 asks the client to repeat the same method and body, so following it would hand over
        // the whole photo.
        ASSERT_TRUE(publisher.injectFault({{"path", "File/Upload"}, {"fault", "error"}, {"httpStatus", 307}, {"body", ""},
                                           {"location", target.toString()}}));
        const auto record = upload({photo(QStringLiteral("r"))});
        ASSERT_TRUE(finish(record));
        ASSERT_TRUE(record->failed) << "a photo sent elsewhere did not arrive";
        EXPECT_EQ(record->failed->size(), 1);
        EXPECT_TRUE(elsewhere.recordedRequests().isEmpty());
        // The renamed address may lead back to this same publisher, where the other journal would
        // show nothing. The Host header tells such a request apart.
        for (const QJsonValue &entry : journal()) {
            const QJsonObject headers = entry.toObject().value(QLatin1String("headers")).toObject();
            EXPECT_FALSE(headers.value(QLatin1String("Host")).toString().startsWith(QLatin1String("localhost")))
                << "nothing went to another host";
        }
    }
    // On the publisher's own origin the redirect is followed, with the token and the photo.
    publisher.clearRecordedRequests();
    QUrl sameOrigin = publisher.url(QStringLiteral("File/Upload"));
    // The query tells the new address from the old one, while the path still matches the filter in
    // uploads().
    sameOrigin.setQuery(QStringLiteral("again=1"));
    ASSERT_TRUE(publisher.injectFault({{"path", "File/Upload"}, {"fault", "error"}, {"httpStatus", 307}, {"body", ""},
                                       {"location", sameOrigin.toString()}}));
    const auto record = upload({photo(QStringLiteral("r"))});
    ASSERT_TRUE(finish(record));
    const QJsonArray sent = uploads();
    // The request answered with 307 and the one that followed it.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_GT(sent.at(1).toObject().value(QLatin1String("bodySize")).toInt(), 0) << "the photo went on to the new address";
    for (const QJsonValue &entry : sent)
        EXPECT_TRUE(entry.toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")));
}

TEST_F(UploadTest, ALaterUploadAndTheCancelsLeaveRunningPhotosAlone)
{
    ASSERT_TRUE(publisher.injectFault({{"path", "File/Upload"}, {"fault", "hold"}}));
    const auto first = upload({photo(QStringLiteral("first"))});
    // Waits until the first photo is held at the publisher, so the cancel below meets a request
    // that is really running.
    ASSERT_EQ(publisher.waitForHeld(1), 1);

    ServerManager::defaultManager().cancelAllTasks();
    const auto second = upload({photo(QStringLiteral("second"))});
    ASSERT_TRUE(finish(second));
    EXPECT_FALSE(second->failed);
    // The first photo is still held here, so the second did not have to wait for it.
    EXPECT_EQ(first->completions, 0);

    ASSERT_TRUE(publisher.releaseHeld());
    ASSERT_TRUE(finish(first));
    EXPECT_FALSE(first->failed) << "the first photo was neither cancelled nor lost";
    EXPECT_TRUE(QFile::exists(storedPhoto(QStringLiteral("first.jpg"))));
}

} // namespace
