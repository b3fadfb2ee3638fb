// Browsing the Box fake's sample tree: pages of folder items, search, delete, and downloads that
// finish, fail, are cancelled, are empty, or are redirected to another origin.

#include "tests/platform/box/BoxTestSupport.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include "platform/foundation/Dispatch.h"
#include "platform/secure/SecureStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

namespace boxbrowsingtest {

using platform::box::BoxClient;
using platform::box::BoxItem;
using platform::box::BoxItemsPage;
namespace dispatch = platform::dispatch;

// Signs the shared client in to a fake Box service started for each test, and turns its callbacks
// into plain return values. The publisher, folders and store belong to the fixture and are new for
// every test, but the client is the process-wide default one, so whatever a test attaches to it
// must be detached in TearDown. The store is declared after its folder and is therefore destroyed
// before the folder is removed.
class BoxBrowsing : public ::testing::Test
{
protected:
    tests::PublisherProcess publisher;
    QTemporaryDir storeFolder;
    QTemporaryDir downloads;
    std::unique_ptr<platform::secure::SecureStore> store;
    BoxClient &client = BoxClient::defaultClient();

    // The files are put in place before the publisher starts. Later checks compare listed sizes
    // and downloaded bytes with these copies.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(publisher.dataFolder() + QStringLiteral("/files")));
        ASSERT_TRUE(publisher.useSampleFiles({QStringLiteral("files/safety-checklist.pdf"), QStringLiteral("files/site-photo.jpg")}));
        start();
    }
    // Kept apart from SetUp so that the TLS fixture can prepare the publisher its own way and then
    // share the rest. The store, addresses, prompt and client identity are all set before
    // authenticate(), which needs them. A failed assertion here returns from this method only, but
    // the test framework then skips the test body.
    void start()
    {
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        ASSERT_TRUE(storeFolder.isValid() && downloads.isValid());
        store = platform::secure::SecureStore::fileStore(storeFolder.path());
        client.setSecureStore(store.get());
        client.setAddresses(platform::box::BoxAddresses::under(publisher.url(QStringLiteral("box/"))));
        client.setSignInPrompt(boxtest::formPrompt(true));
        client.setClientID(QStringLiteral("box-client"), QStringLiteral("box-secret"));
        // A success adds 1 and a failure adds 100, so the single comparison with 1 below tells one
        // successful answer from a failure (100) or from two successes (2).
        int calls = 0;
        client.authenticate([&](const std::optional<platform::box::BoxUser> &user, const platform::Error &) { calls += user ? 1 : 100; });
        ASSERT_TRUE(dispatch::runMainUntil([&] { return calls > 0; }, 10000));
        ASSERT_EQ(calls, 1) << "signed in";
    }
    // The sign-out comes first, while the client still has its store. The store must be detached
    // before the fixture ends, because the client outlives it and would otherwise keep a pointer
    // to a destroyed object.
    void TearDown() override
    {
        client.signOut();
        client.setSignInPrompt(nullptr);
        client.setSecureStore(nullptr);
    }

    // Ends the fake's access tokens; refresh tokens stay.
    bool expireBoxTokens() { return post(QStringLiteral("box/_control/expire"), {}); }
    // Adds items to a folder of the fake, as they stand.
    bool addItems(const QJsonObject &body) { return post(QStringLiteral("box/_control/items"), body); }
    // True only for status 200. A request that fails without an answer, or is still running after
    // ten seconds, has no status attribute, which reads as 0 and gives false. The network manager
    // is created once and shared by all tests of the process.
    bool post(const QString &path, const QJsonObject &body)
    {
        static QNetworkAccessManager *network = new QNetworkAccessManager;
        QNetworkRequest request(publisher.url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = network->post(request, QJsonDocument(body).toJson());
        dispatch::runMainUntil([&] { return reply->isFinished(); }, 10000);
        const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        reply->deleteLater();
        return ok;
    }

    // What one listing or search answered. After an error the page is empty, and names() then
    // gives the same empty list as a page without items, so tests that care about the difference
    // check the page itself.
    struct Items
    {
        int calls = 0;
        std::optional<BoxItemsPage> page;
        platform::Error error;
        QStringList names() const
        {
            QStringList out;
            if (page)
                for (const BoxItem &item : page->items)
                    out << item.name;
            return out;
        }
    };
    // Waits up to ten seconds for the first answer, then serves events for another 20 ms so that a
    // wrongly repeated callback is counted too. If no answer comes, calls stays 0 and page stays
    // empty.
    Items folder(const QString &id, qint64 offset = 0, int limit = 100)
    {
        Items result;
        client.folderItems(id, offset, limit, [&](const std::optional<BoxItemsPage> &page, const platform::Error &error) {
            ++result.calls;
            result.page = page;
            result.error = error;
        });
        dispatch::runMainUntil([&] { return result.calls > 0; }, 10000);
        dispatch::runMainFor(20);
        return result;
    }
    Items search(const QString &query, const QString &ancestor)
    {
        Items result;
        client.search(query, ancestor, 0, 100, [&](const std::optional<BoxItemsPage> &page, const platform::Error &error) {
            ++result.calls;
            result.page = page;
            result.error = error;
        });
        dispatch::runMainUntil([&] { return result.calls > 0; }, 10000);
        return result;
    }

    // The pairs in progress are bytes received and bytes expected, in the order they were
    // reported. An error left at its default value means the download succeeded.
    struct Download
    {
        int calls = 0;
        platform::Error error;
        std::vector<std::pair<qint64, qint64>> progress;
    };
    // Starts the download, lets the test act on it through whileRunning, and only then waits for
    // the end. The hook gets the live result, so it can watch progress arrive and cancel in the
    // middle of a transfer.
    Download download(const QString &fileID, const QString &path,
                      const std::function<void(const platform::box::BoxFileDownloadRequestRef &, Download &)> &whileRunning = {})
    {
        Download result;
        auto request = client.fileDownloadRequest(fileID, path);
        EXPECT_TRUE(request);
        client.perform(
            request, [&](qint64 received, qint64 expected) { result.progress.emplace_back(received, expected); },
            [&](const platform::Error &error) {
                ++result.calls;
                result.error = error;
            });
        if (whileRunning)
            whileRunning(request, result);
        dispatch::runMainUntil([&] { return result.calls > 0; }, 20000);
        // Leaves time for a second completion or a late clean-up, so that the counts and the
        // folder checks afterwards see the final state.
        dispatch::runMainFor(100);
        return result;
    }
    QString local(const QString &name) const { return QDir(downloads.path()).filePath(name); }
    // A file that cannot be opened reads as empty bytes, just like an empty file. The zero-length
    // case therefore checks existence and size separately.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(BoxBrowsing, Folders_ListTheirItems_InPages)
{
    // "0" is the identifier of the root folder. The names are compared as an ordered list, so the
    // order of the items matters as well.
    const Items root = folder(QStringLiteral("0"));
    ASSERT_TRUE(root.page) << root.error.localizedDescription().toStdString();
    EXPECT_EQ(root.names(), (QStringList{QStringLiteral("Site photos"), QStringLiteral("Inspection forms"), QStringLiteral("Shift logs")}));
    for (const BoxItem &item : root.page->items)
        EXPECT_TRUE(item.isFolder());

    const Items forms = folder(QStringLiteral("1002"));
    ASSERT_TRUE(forms.page);
    EXPECT_EQ(forms.names(), (QStringList{QStringLiteral("Safety checklist.pdf"), QStringLiteral("Site photo.jpg"), QStringLiteral("Memo.txt")}));
    EXPECT_EQ(forms.page->items.front().size, QFileInfo(publisher.dataFolder() + QStringLiteral("/files/safety-checklist.pdf")).size());

    // The folder already holds 14 items, and 2500 generated ones make 2514. With a limit of 1000
    // the loop asks at offsets 0, 1000 and 2000 and gets 1000, 1000 and 514 items. Each page must
    // repeat its own offset and the full total, not the size of the page.
    ASSERT_TRUE(addItems({{QStringLiteral("folder"), QStringLiteral("1003")}, {QStringLiteral("generate"), 2500}}));
    qint64 seen = 0;
    for (qint64 offset = 0; offset < 2514; offset += 1000) {
        const Items page = folder(QStringLiteral("1003"), offset, 1000);
        ASSERT_TRUE(page.page);
        EXPECT_EQ(page.page->offset, offset);
        EXPECT_EQ(page.page->totalCount, 2514);
        seen += page.page->items.size();
    }
    EXPECT_EQ(seen, 2514);
}

TEST_F(BoxBrowsing, OddItems_KeepTheirNames_AndThoseWithoutIdentifierAreLeftOut)
{
    ASSERT_TRUE(addItems({{QStringLiteral("folder"), QStringLiteral("1001")},
                          {QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("No identifier.jpg")}},
                                                               QJsonObject{{QStringLiteral("id"), QStringLiteral("3001")}},
                                                               QJsonObject{{QStringLiteral("id"), QStringLiteral("3002")}, {QStringLiteral("name"), QStringLiteral("../../escape.txt")}},
                                                               QJsonObject{{QStringLiteral("id"), QStringLiteral("3003")}, {QStringLiteral("name"), QStringLiteral("a/b.txt")}},
                                                               QJsonObject{{QStringLiteral("id"), QStringLiteral("3004")}, {QStringLiteral("name"), QStringLiteral("<b>bold</b>")}}}}}));
    const Items photos = folder(QStringLiteral("1001"));
    ASSERT_TRUE(photos.page);
    // Two items were there before and five are added, of which the one without an identifier is
    // dropped: 2 + 4 = 6. The added ones follow the old ones, so index 2 is item 3001 and index 5
    // is item 3004.
    ASSERT_EQ(photos.page->items.size(), 6);
    EXPECT_FALSE(photos.names().contains(QStringLiteral("No identifier.jpg")));
    // The name must be null and not merely empty, so that a missing name can be told from one the
    // service sent as empty text.
    EXPECT_TRUE(photos.page->items[2].name.isNull()) << "no name stays none";
    // Names are kept exactly as sent, path parts and markup included. They are text for display
    // here; the path of a download is given separately by the caller.
    EXPECT_EQ(photos.page->items[3].name, QStringLiteral("../../escape.txt"));
    EXPECT_EQ(photos.page->items[5].name, QStringLiteral("<b>bold</b>"));
}

// A listing the service answers with something that is no listing fails once, with the same
// plain words whatever came, and the next listing of the folder reads again.
TEST_F(BoxBrowsing, ListingsThatAreNoListing_FailOnceWithAnError_TheNextOneReads)
{
    // The brackets are balanced, so the text is well-formed JSON and only its depth makes it
    // unusual.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    // 4 << 20 is 4,194,304 letters, and the closing quote never comes, so the answer ends inside a
    // string.
    const QByteArray longName = "{\"entries\":[{\"id\":\"1\",\"name\":\"" + QByteArray(4 << 20, 'a');
    const struct
    {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"no JSON", "<html>maintenance</html>"},
        {"a JSON array", "[{\"id\":\"3001\"}]"},
        {"entries that are no list", "{\"entries\":\"3001\",\"total_count\":1}"},
        {"a hundred thousand levels of lists", deep},
        {"cut off in a four-megabyte name", longName},
    };
    for (const auto &c : cases) {
        // Status 200 and a JSON content type make the answer look like a success, so the error can
        // only come from reading the body. The fault is injected again for each case because one
        // request uses it up, which the normal listing after the loop also relies on.
        ASSERT_TRUE(publisher.injectFault({{QStringLiteral("path"), QStringLiteral("box/api/2.0/folders/1001/items")},
                                           {QStringLiteral("fault"), QStringLiteral("error")},
                                           {QStringLiteral("httpStatus"), 200},
                                           {QStringLiteral("contentType"), QStringLiteral("application/json")},
                                           {QStringLiteral("body"), QString::fromLatin1(c.body)}}))
            << c.name;
        const Items listed = folder(QStringLiteral("1001"));
        EXPECT_EQ(listed.calls, 1) << c.name;
        EXPECT_FALSE(listed.page) << c.name;
        EXPECT_EQ(listed.error.code(), BoxClient::ServiceError) << c.name;
        EXPECT_EQ(listed.error.localizedDescription(), QStringLiteral("The Box service's answer could not be read.")) << c.name;
    }
    const Items again = folder(QStringLiteral("1001"));
    ASSERT_TRUE(again.page) << again.error.localizedDescription().toStdString();
    EXPECT_FALSE(again.page->items.isEmpty());
}

TEST_F(BoxBrowsing, Search_FindsNamesInTheFolderAndBelow)
{
    const Items everywhere = search(QStringLiteral("checklist"), QStringLiteral("0"));
    EXPECT_EQ(everywhere.names(), QStringList{QStringLiteral("Safety checklist.pdf")});
    // The checklist lies in folder 1002, so a search below 1001 finds nothing. That is still a
    // successful answer: a page without items, not an error.
    const Items photos = search(QStringLiteral("checklist"), QStringLiteral("1001"));
    ASSERT_TRUE(photos.page);
    EXPECT_TRUE(photos.page->items.isEmpty());
    // Upper-case letters in the query match the lower-case ending of names such as "Site
    // photo.jpg", so the search ignores case.
    EXPECT_EQ(search(QStringLiteral("JPG"), QStringLiteral("0")).names().size(), 3);
}

TEST_F(BoxBrowsing, Delete_RemovesAFile_AndAnswersWhatIsGoneOrNoFile)
{
    // Returns the error of one deletion, where a default error means success. The extra 20 ms lets
    // a second callback show up before the count is checked.
    auto remove = [&](const BoxItem &item) {
        int calls = 0;
        platform::Error error;
        client.deleteItem(item, [&](const platform::Error &failure) {
            ++calls;
            error = failure;
        });
        dispatch::runMainUntil([&] { return calls > 0; }, 10000);
        dispatch::runMainFor(20);
        EXPECT_EQ(calls, 1);
        return error;
    };
    const BoxItem memo{BoxItem::Type::File, QStringLiteral("2203"), QStringLiteral("Memo.txt"), 0};
    EXPECT_FALSE(remove(memo));
    EXPECT_FALSE(folder(QStringLiteral("1002")).names().contains(QStringLiteral("Memo.txt")));
    // The same item is deleted again. The service no longer knows it, and the client passes that
    // on instead of reporting success.
    EXPECT_EQ(remove(memo).code(), BoxClient::NotFound);
    // A folder passed to deleteItem() gets the same answer as a missing file. The root listing
    // that follows still has its three folders, so the call removed nothing.
    EXPECT_EQ(remove(BoxItem{BoxItem::Type::Folder, QStringLiteral("1002"), QStringLiteral("Inspection forms"), 0}).code(), BoxClient::NotFound);
    EXPECT_EQ(folder(QStringLiteral("0")).page->items.size(), 3);
}

TEST_F(BoxBrowsing, RefusalsAreToldApart_AndAnEndedTokenIsRenewedOnce)
{
    const Items missing = folder(QStringLiteral("9999"));
    EXPECT_FALSE(missing.page);
    EXPECT_EQ(missing.error.code(), BoxClient::NotFound);

    // Only the access token has ended here. The client has to get a new one with its refresh token
    // and repeat the listing, and the caller sees nothing but the page.
    ASSERT_TRUE(expireBoxTokens());
    const Items renewed = folder(QStringLiteral("0"));
    EXPECT_TRUE(renewed.page) << renewed.error.localizedDescription().toStdString();

    ASSERT_TRUE(expireBoxTokens());
    // With the access token ended and the stored refresh token replaced by one the service never
    // issued, renewal must fail. This works because the client takes the refresh token from the
    // store when it renews. The listing then has to end once with Unauthorized instead of trying
    // again and again.
    ASSERT_FALSE(store->setString(BoxClient::kRefreshTokenKey, QStringLiteral("BR-none")));
    const Items refused = folder(QStringLiteral("0"));
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.page);
    EXPECT_EQ(refused.error.code(), BoxClient::Unauthorized);
}

TEST_F(BoxBrowsing, AFolder_AnswersItsName_OrNotFound)
{
    // Returns the answer and the error together, so that each check can look at the side it needs.
    // Exactly one callback is required on every call, for success and failure alike.
    auto info = [&](const QString &id) {
        int calls = 0;
        std::optional<BoxItem> answer;
        platform::Error error;
        client.folderInfo(id, [&](const std::optional<BoxItem> &folder, const platform::Error &failure) {
            ++calls;
            answer = folder;
            error = failure;
        });
        dispatch::runMainUntil([&] { return calls > 0; }, 10000);
        dispatch::runMainFor(20);
        EXPECT_EQ(calls, 1);
        return std::make_pair(answer, error);
    };
    const auto forms = info(QStringLiteral("1002"));
    ASSERT_TRUE(forms.first) << forms.second.localizedDescription().toStdString();
    EXPECT_EQ(forms.first->name, QStringLiteral("Inspection forms"));
    EXPECT_TRUE(forms.first->isFolder());
    const auto root = info(QStringLiteral("0"));
    ASSERT_TRUE(root.first);
    EXPECT_EQ(root.first->identifier, QStringLiteral("0"));
    EXPECT_EQ(info(QStringLiteral("9999")).second.code(), BoxClient::NotFound);
    EXPECT_EQ(info(QStringLiteral("2203")).second.code(), BoxClient::NotFound) << "a file is not a folder";
    ASSERT_TRUE(expireBoxTokens());
    EXPECT_TRUE(info(QStringLiteral("1002")).first) << "an ended token is renewed";
}

TEST_F(BoxBrowsing, Downloads_EndWithTheWholeFile_OrWithNothingAtThePath)
{
    // Three items for the endings below: one of no bytes, one of 2 * 1024 * 1024 = 2,097,152 bytes
    // with slowMs set so that it is still running when it is cancelled, and one of 300,000 bytes
    // whose transfer is cut.
    ASSERT_TRUE(addItems({{QStringLiteral("folder"), QStringLiteral("1002")},
                          {QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("3101")}, {QStringLiteral("name"), QStringLiteral("Empty.txt")}, {QStringLiteral("size"), 0}},
                                                               QJsonObject{{QStringLiteral("id"), QStringLiteral("3102")}, {QStringLiteral("name"), QStringLiteral("Survey.bin")}, {QStringLiteral("size"), 2 * 1024 * 1024}, {QStringLiteral("slowMs"), 20}},
                                                               QJsonObject{{QStringLiteral("id"), QStringLiteral("3103")}, {QStringLiteral("name"), QStringLiteral("Cut.bin")}, {QStringLiteral("size"), 300000}}}}}));

    // Finished: the whole checklist, after progress that ends at its size.
    const Download finished = download(QStringLiteral("2201"), local(QStringLiteral("checklist.pdf")));
    EXPECT_EQ(finished.calls, 1);
    EXPECT_FALSE(finished.error) << finished.error.localizedDescription().toStdString();
    EXPECT_EQ(contents(local(QStringLiteral("checklist.pdf"))), contents(publisher.dataFolder() + QStringLiteral("/files/safety-checklist.pdf")));
    ASSERT_FALSE(finished.progress.empty());
    // In the last report the received bytes equal the expected ones, so a progress bar fed from it
    // ends full.
    EXPECT_EQ(finished.progress.back().first, finished.progress.back().second);

    // Zero length: an empty file, and no progress that divides by nothing.
    const Download empty = download(QStringLiteral("3101"), local(QStringLiteral("empty.txt")));
    EXPECT_FALSE(empty.error) << empty.error.localizedDescription().toStdString();
    EXPECT_TRUE(QFileInfo::exists(local(QStringLiteral("empty.txt"))));
    EXPECT_EQ(QFileInfo(local(QStringLiteral("empty.txt"))).size(), 0);

    // Failed: a file the service does not know, and one whose bytes stop half way.
    const Download unknown = download(QStringLiteral("9999"), local(QStringLiteral("unknown.bin")));
    EXPECT_EQ(unknown.error.code(), BoxClient::NotFound);
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("unknown.bin"))));
    // The fault sits on the content address, not on the service address that redirects to it, so
    // the request is accepted first and the connection breaks during the transfer.
    publisher.injectFault({{QStringLiteral("path"), QStringLiteral("box/dl/3103")}, {QStringLiteral("fault"), QStringLiteral("close")}});
    const Download cut = download(QStringLiteral("3103"), local(QStringLiteral("cut.bin")));
    EXPECT_TRUE(cut.error);
    // A broken transfer must not look like a cancellation, which is something the caller asked
    // for.
    EXPECT_NE(cut.error.code(), BoxClient::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("cut.bin"))));
    // The wildcard and the Hidden filter also catch a temporary file named after the target with
    // something appended, which the check of the exact path would miss.
    EXPECT_TRUE(QDir(downloads.path()).entryList({QStringLiteral("cut.bin*")}, QDir::Files | QDir::Hidden).isEmpty()) << "no partial file";

    // Cancelled once bytes flow: Cancelled at once, nothing kept.
    const Download cancelled = download(QStringLiteral("3102"), local(QStringLiteral("survey.bin")),
                                        [&](const platform::box::BoxFileDownloadRequestRef &request, Download &running) {
                                            // Cancelling before any bytes arrive would test a
                                            // request that has hardly begun. Waiting for the first
                                            // progress report makes sure the transfer is under
                                            // way.
                                            dispatch::runMainUntil([&] { return !running.progress.empty(); }, 10000);
                                            client.cancel(request);
                                        });
    // The count is read after the extra wait in download(), so an ending reported a second time
    // after the cancellation would make it 2.
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_EQ(cancelled.error.code(), BoxClient::Cancelled);
    ASSERT_FALSE(cancelled.progress.empty());
    // The full size is known from the first report on, long before all the bytes are there.
    EXPECT_EQ(cancelled.progress.front().second, 2 * 1024 * 1024);
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("survey.bin"))));
    EXPECT_TRUE(QDir(downloads.path()).entryList({QStringLiteral("survey.bin*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(BoxBrowsing, ARedirectToAnotherOrigin_CarriesNoToken)
{
    // Drops the requests recorded during sign-in, so that the loop below sees only those of this
    // download.
    ASSERT_TRUE(publisher.clearRecordedRequests());
    const Download redirected = download(QStringLiteral("2202"), local(QStringLiteral("photo.jpg")));
    // The content host refuses a request with credentials, so a finished download is one without.
    EXPECT_FALSE(redirected.error) << redirected.error.localizedDescription().toStdString();
    // The checks inside the loop run only for matching requests and would pass if none had been
    // recorded. These two flags prove that both the service and the content host were asked.
    bool askedService = false;
    bool fetchedContent = false;
    for (const QJsonValue &value : publisher.recordedRequests()) {
        const QJsonObject request = value.toObject();
        const QString path = request.value(QLatin1String("path")).toString();
        const QJsonObject headers = request.value(QLatin1String("headers")).toObject();
        bool authorization = false;
        // Header names are case-insensitive in HTTP, so every key is compared that way and one
        // match is enough.
        for (auto it = headers.begin(); it != headers.end(); ++it)
            authorization = authorization || it.key().compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0;
        if (path == QLatin1String("/box/api/2.0/files/2202/content")) {
            askedService = true;
            EXPECT_TRUE(authorization);
        } else if (path.startsWith(QLatin1String("/box/dl/2202"))) {
            fetchedContent = true;
            EXPECT_FALSE(authorization);
            EXPECT_EQ(request.value(QLatin1String("status")).toInt(), 200);
        }
    }
    EXPECT_TRUE(askedService);
    EXPECT_TRUE(fetchedContent);
}

// The same fake over TLS: its redirect leads to plain http, which is refused.
class BoxBrowsingTls : public BoxBrowsing
{
protected:
    // Does not call the base SetUp, which would start the publisher without TLS. The test
    // certificate is added to the process-wide default configuration before start(), because the
    // sign-in in there already connects over TLS and would fail on an unknown certificate.
    void SetUp() override
    {
        QFile pem(tests::sourcePath(QStringLiteral("tests/data/tls/loopback-test-cert.pem")));
        ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
        m_saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = m_saved;
        trusting.addCaCertificates(QSslCertificate::fromData(pem.readAll()));
        QSslConfiguration::setDefaultConfiguration(trusting);
        publisher.useTls();
        start();
    }
    // The base goes first, so that the sign-out still runs with the test certificate trusted. The
    // saved configuration is then put back, since the default applies to the whole process and
    // would otherwise reach later tests.
    void TearDown() override
    {
        BoxBrowsing::TearDown();
        QSslConfiguration::setDefaultConfiguration(m_saved);
    }
    QSslConfiguration m_saved;
};

TEST_F(BoxBrowsingTls, ARedirectFromHttpsToHttp_IsRefused)
{
    // The first request goes out over TLS and is answered with a redirect to plain http. The
    // client must stop there, report UnsafeAddress once and leave no file at the path.
    const Download downgraded = download(QStringLiteral("2202"), local(QStringLiteral("photo.jpg")));
    EXPECT_EQ(downgraded.calls, 1);
    EXPECT_EQ(downgraded.error.code(), BoxClient::UnsafeAddress);
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("photo.jpg"))));
}

} // namespace boxbrowsingtest

namespace boxbrowsingtest {

// Why the client follows redirects itself: Qt's own redirect handling sends a request's raw
// headers on to the address it is redirected to, another origin included.
TEST_F(BoxBrowsing, QtAlone_SendsTheTokenOnToTheContentHost)
{
    static QNetworkAccessManager *network = new QNetworkAccessManager;
    QNetworkRequest request(publisher.url(QStringLiteral("box/api/2.0/files/2202/content")));
    // This policy refuses only a step from https to http. The publisher here speaks plain http, so
    // Qt follows the redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The sign-in in start() put this access token into the store. It is set as a raw header, the
    // kind whose handling across a redirect is being shown.
    request.setRawHeader("Authorization", "Bearer " + store->string(BoxClient::kAccessTokenKey).toUtf8());
    QNetworkReply *reply = network->get(request);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return reply->isFinished(); }, 10000));
    // After a redirect, url() gives the final address and not the one first asked for, so the host
    // shows where the request ended up.
    EXPECT_EQ(reply->url().host(), QStringLiteral("localhost")) << "the redirect was followed";
    // The content host answers 400 to a request with credentials, so this status shows that the
    // header arrived. The client's own download of the same file ends with 200 there.
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400) << "and carried the token there";
    reply->deleteLater();
}

} // namespace boxbrowsingtest
