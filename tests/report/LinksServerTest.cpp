// A page's links against the sample publisher's /files/: each file's road (preview or browser),
// the HEAD failure, a 404, a cancel while the check is held, one name twice and the file gone
// after the preview; the naming and escaping rules on their own; grabs of the previews and of
// the wait screen's progress.

#include "tests/report/ReportTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "browser/ZLBaseActivity.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "platform/net/Response.h"
#include "platform/preview/DocumentPreviewController.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace linksservertest {

using namespace reporttest;
namespace dispatch = platform::dispatch;
using preview::DocumentPreviewController;

// Stands in for a real page but keeps the in-app browser shut: an address that would open there is
// noted instead, so a test can check which address went that way and how often.
class LinkPage : public TestPage
{
public:
    using TestPage::TestPage;
    // Grows by one for each browser opening and is not emptied by the page itself. A test that
    // opens several links clears it in between, because settleLink() takes any entry as the end of
    // the current link.
    std::vector<QUrl> browsed;

protected:
    void openInAppBrowserForUrl(const QUrl &url) override { browsed.push_back(url); }
};

// Gives each test a publisher holding the sample files and a page inside a navigation controller.
// A test opens a link on the page, waits in settleLink(), looks at the preview, the alert or the
// browsed list, and then calls closePreview() before the next link.
class LinksServerTest : public servertest::ServerTest
{
protected:
    // Runs once per suite, before the first fixture and its harness are constructed, so the fonts
    // and interface files are registered by the time a view needs them.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }

    // Declared before the page and the navigation controller, so it is destroyed after them:
    // members go in reverse order of declaration.
    kit::test::Harness harness{kit::DeviceProfile::tablet()};
    std::shared_ptr<LinkPage> page;
    kit::Ref<kit::NavigationController> navigation;

    void SetUp() override
    {
        servertest::ServerTest::SetUp();
        const QDir files(QDir(publisher.dataFolder()).filePath(QStringLiteral("files")));
        // mkpath also succeeds when the folder is already there, but QFile::copy below does not
        // overwrite. A file of the same name left in the folder would make the set-up fail.
        ASSERT_TRUE(QDir().mkpath(files.path()));
        const QDir samples(tests::sourcePath(QStringLiteral("samples/publisher/files")));
        for (const QString &name : samples.entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(samples.filePath(name), files.filePath(name))) << name.toStdString();
        }
        // This file is not among the samples, so it is written here. It starts with the ZIP
        // signature that real docx files have; the rest may be nonsense because the link is
        // expected to go to the browser and not to be parsed.
        QFile docx(files.filePath(QStringLiteral("report.docx")));
        ASSERT_TRUE(docx.open(QIODevice::WriteOnly));
        docx.write("PK\x03\x04 not really a document");
        docx.close();
        page = std::make_shared<LinkPage>();
        page->setTitle(QStringLiteral("Field documents"));
        navigation = std::make_shared<kit::NavigationController>(page);
        harness.setRootViewController(navigation);
        harness.flush();
    }

    // The order matters: a request still held is let go first, then an empty controller takes the
    // page's place and the harness is flushed while the page is still alive. Only then are the
    // references dropped and the base class torn down.
    void TearDown() override
    {
        publisher.releaseHeld();
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        navigation.reset();
        page.reset();
        servertest::ServerTest::TearDown();
    }

    QString link(const QString &name) const { return publisher.url(QStringLiteral("files/") + name).toString(); }
    // Null when the top controller is of another type, which makes this both the getter and the
    // test for "a preview is open".
    DocumentPreviewController *shownPreview() const
    {
        return dynamic_cast<DocumentPreviewController *>(harness.topViewController());
    }
    // Looks through the whole chain of presented controllers and not just the top one, so a wait
    // screen with something presented above it still counts as up.
    bool waitScreenUp() const
    {
        for (kit::ViewController *shown : harness.presentedChain())
            if (dynamic_cast<ZLActivityIndicatorViewController *>(shown))
                return true;
        return false;
    }
    // Until the link has gone one of its roads.
    bool settleLink(int timeoutMs = 15000)
    {
        // Four things end the wait: a preview, a browser opening, an alert, or no wait screen with
        // no type left to download. The last one covers links that end silently, such as a 404.
        // The conditions look at present state, so a preview, alert or browsed entry left from an
        // earlier link would end the wait at once. False means the time ran out.
        const bool ended = dispatch::runMainUntil(
            [&] {
                harness.flush(100);
                return shownPreview() || !page->browsed.empty() || harness.currentAlert()
                    || (!waitScreenUp() && page->mimeToDownload().isEmpty());
            },
            timeoutMs);
        // Gives work queued behind the outcome a moment to finish, such as the wait screen going
        // away. The result was taken before this, so the extra time cannot turn a timeout into a
        // success.
        dispatch::runMainFor(100);
        harness.flush();
        return ended;
    }
    // May be called with no preview open; it then only runs the main queue briefly. With one open,
    // the short run after done() lets the page delete its file and forget the path before a test
    // looks.
    void closePreview()
    {
        if (DocumentPreviewController *shown = shownPreview())
            shown->done();
        dispatch::runMainFor(50);
        harness.flush();
    }
    // Gives each recorded request as method and path, for example "GET /files/missing.pdf",
    // covering everything since the record was last cleared.
    QStringList getPaths() 
    {
        QStringList paths;
        for (const QJsonValue &entry : publisher.recordedRequests())
            paths << entry.toObject().value(QLatin1String("method")).toString() + QLatin1Char(' ')
                    + entry.toObject().value(QLatin1String("path")).toString();
        return paths;
    }
};

TEST_F(LinksServerTest, EachFile_TakesItsRoad_AndThePreviewDeletesIt)
{
    // The kind is compared only for previewed files. In the browser rows it merely fills the
    // field, since the loop moves on before reading it.
    const struct Case
    {
        const char *name;
        bool previewed;
        DocumentPreviewController::Kind kind;
    } cases[] = {
        {"safety-checklist.pdf", true, DocumentPreviewController::Kind::Pdf},
        {"site-photo.jpg", true, DocumentPreviewController::Kind::Image},
        {"shift-log.txt", true, DocumentPreviewController::Kind::Text},
        // Not a previewed type: the web page and a newer Office type open in the browser.
        {"handbook.html", false, DocumentPreviewController::Kind::Other},
        {"report.docx", false, DocumentPreviewController::Kind::Other},
    };
    for (const Case &c : cases) {
        // Without this, the entry left by handbook.html would end the wait for report.docx at once
        // and make the count below two.
        page->browsed.clear();
        page->openBrowserForurl(link(QLatin1String(c.name)));
        ASSERT_TRUE(settleLink()) << c.name;
        EXPECT_EQ(harness.currentAlert(), nullptr) << c.name;
        EXPECT_FALSE(waitScreenUp()) << c.name;
        if (!c.previewed) {
            ASSERT_EQ(page->browsed.size(), 1u) << c.name;
            EXPECT_EQ(page->browsed.front(), QUrl(link(QLatin1String(c.name)))) << c.name;
            EXPECT_EQ(shownPreview(), nullptr) << c.name;
            continue;
        }
        DocumentPreviewController *shown = shownPreview();
        ASSERT_NE(shown, nullptr) << c.name;
        EXPECT_EQ(shown->kind(), c.kind) << c.name;
        EXPECT_TRUE(shown->failureText().isEmpty()) << c.name << ": " << shown->failureText().toStdString();
        // Read while the preview is open, because closing it empties the page's path and the
        // checks after closePreview() still need to know which file to look for.
        const QString stored = page->storedFilePath();
        EXPECT_EQ(QFileInfo(stored).fileName(), QLatin1String(c.name));
        EXPECT_EQ(QFileInfo(stored).absolutePath(), QFileInfo(ZLBaseActivity::downloadsFolder()).absoluteFilePath());
        // Private: the folder only the user may enter, the file only the user may read.
        EXPECT_EQ(QFile::permissions(ZLBaseActivity::downloadsFolder()) & 0x0077, QFileDevice::Permissions()) << c.name;
        // Qt's permission flags are hexadecimal digits, not octal: 0x0070 is the group and 0x0007
        // is everyone else. A file with mode 0640 would leave 0x0040 here and fail, while 0600
        // leaves nothing.
        EXPECT_EQ(QFile::permissions(stored) & 0x0077, QFileDevice::Permissions()) << c.name;
        // Compared with the publisher's own copy, byte for byte, so a shortened or re-encoded
        // download fails even if the preview managed to show it.
        QFile source(QDir(publisher.dataFolder()).filePath(QStringLiteral("files/") + QLatin1String(c.name)));
        QFile copy(stored);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(copy.readAll(), source.readAll()) << c.name;
        if (c.kind == DocumentPreviewController::Kind::Text) {
            auto *text = qobject_cast<QPlainTextEdit *>(shown->contentView());
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(text->isReadOnly());
            EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("Shift log")));
        }
        closePreview();
        EXPECT_EQ(shownPreview(), nullptr) << c.name;
        EXPECT_FALSE(QFile::exists(stored)) << c.name;
        EXPECT_TRUE(page->storedFilePath().isEmpty()) << c.name;
    }
    // No request carried credentials.
    for (const QJsonValue &entry : publisher.recordedRequests()) {
        // The record is not cleared in this test, so the loop covers the checks and downloads of
        // all five files. The token tests find this same header name present, so its absence here
        // is meaningful.
        EXPECT_FALSE(entry.toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")));
    }
}

// Signed in through the gateway, against a publisher that serves its documents to a valid token
// only, as the packaged set-up does.
class LinksWithTokens : public LinksServerTest
{
protected:
    // The gateway is switched on before signing in, and the set-up waits for the completion to be
    // called, so a test body starts with the sign-in finished and not still under way.
    void SetUp() override
    {
        ASSERT_TRUE(setAnonymousUser(QString()));
        LinksServerTest::SetUp();
        setUseGateway(true);
        servertest::SignInOutcome outcome;
        ServerManager::defaultManager().authenticateGatewayUsername(servertest::kDemoUser, servertest::kDemoPassword,
                                                                    outcome.completion());
        ASSERT_TRUE(dispatch::runMainUntil([&] { return outcome.calls > 0; }));
        ASSERT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
    }
};

TEST_F(LinksWithTokens, APublisherDocumentIsCheckedAndFetchedWithTheToken_RenewedWhenExpired_AnotherOriginNever)
{
    // The valid round comes first because the second one spoils the stored expiry time of the same
    // sign-in.
    for (const bool expired : {false, true}) {
        SCOPED_TRACE(expired ? "expired token" : "valid token");
        if (expired) {
            // Only the stored expiry time is changed, to one long past; the token itself stays.
            // The next link must therefore renew it, which the count of /token requests shows.
            ASSERT_TRUE(Coffer::setString(QStringLiteral("1000"), ZLCredentialHelper::kTokenExpirationKey));
        }
        // Keeps requests made during the sign-in or the previous round out of the counts, so that
        // zero renewals can be expected of the valid token.
        publisher.clearRecordedRequests();
        page->openBrowserForurl(link(QStringLiteral("safety-checklist.pdf")));
        ASSERT_TRUE(settleLink());
        ASSERT_NE(shownPreview(), nullptr);
        EXPECT_EQ(shownPreview()->kind(), DocumentPreviewController::Kind::Pdf);
        closePreview();
        int documentRequests = 0;
        int renewals = 0;
        for (const QJsonValue &entry : publisher.recordedRequests()) {
            const QJsonObject request = entry.toObject();
            const QString path = request.value(QLatin1String("path")).toString();
            if (path == QLatin1String("/token"))
                ++renewals;
            if (path != QLatin1String("/files/safety-checklist.pdf"))
                continue;
            ++documentRequests;
            EXPECT_EQ(request.value(QLatin1String("status")).toInt(), 200);
            EXPECT_TRUE(request.value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")));
        }
        // Exactly two requests, each answered with 200, also shows that the renewal comes before
        // the check: a first try with the expired token would appear as a third request or as
        // another status.
        EXPECT_EQ(documentRequests, 2) << "the check and the download";
        EXPECT_EQ(renewals, expired ? 1 : 0);
    }

    // A second publisher with the same document on a port of its own. A different port is already
    // a different origin, so the token must stay behind even though the file and its path are the
    // same.
    tests::PublisherProcess elsewhere;
    ASSERT_TRUE(QDir().mkpath(elsewhere.dataFolder() + QStringLiteral("/files")));
    ASSERT_TRUE(QFile::copy(QDir(publisher.dataFolder()).filePath(QStringLiteral("files/safety-checklist.pdf")),
                            elsewhere.dataFolder() + QStringLiteral("/files/safety-checklist.pdf")));
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    elsewhere.clearRecordedRequests();
    page->openBrowserForurl(elsewhere.url(QStringLiteral("files/safety-checklist.pdf")).toString());
    ASSERT_TRUE(settleLink());
    EXPECT_NE(shownPreview(), nullptr);
    closePreview();
    const QJsonArray foreign = elsewhere.recordedRequests();
    // The count keeps the loop below from passing on an empty record: both the check and the
    // download did arrive, and neither had the token.
    EXPECT_EQ(foreign.size(), 2);
    for (const QJsonValue &entry : foreign)
        EXPECT_FALSE(entry.toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")));
}

TEST_F(LinksWithTokens, ARedirectOffThePublishersOrigin_NeverTakesTheToken_DocumentsAndPictures)
{
    tests::PublisherProcess elsewhere;
    ASSERT_TRUE(QDir().mkpath(elsewhere.dataFolder() + QStringLiteral("/files")));
    ASSERT_TRUE(QFile::copy(QDir(publisher.dataFolder()).filePath(QStringLiteral("files/safety-checklist.pdf")),
                            elsewhere.dataFolder() + QStringLiteral("/files/safety-checklist.pdf")));
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    // The link starts on the publisher's own origin, where the token belongs, and leaves it only
    // through the redirect. The decision to send the token must therefore be made again for the
    // new address.
    auto handedOn = [&](const QUrl &target) { return publisher.redirectUrl(target); };
    // Reaches the same publisher process on the same port, but under another host name. The origin
    // differs while the requests land in the same record, so the loop below has to tell them apart
    // by their Host header.
    auto onOtherHost = [&](const QString &path) {
        QUrl url = publisher.url(path);
        url.setHost(QStringLiteral("localhost"));
        return url;
    };
    enum class Way { Document, Picture };
    const struct Case
    {
        const char *name;
        Way way;
        QUrl address;
        // The token reaches the publisher's origin and the transfer ends well.
        bool publishers;
    } cases[] = {
        {"document, publisher origin", Way::Document, publisher.url(QStringLiteral("files/safety-checklist.pdf")), true},
        {"document, redirect to another port", Way::Document, handedOn(elsewhere.url(QStringLiteral("files/safety-checklist.pdf"))), false},
        {"document, redirect to another host", Way::Document, handedOn(onOtherHost(QStringLiteral("files/safety-checklist.pdf"))), false},
        {"picture, publisher origin", Way::Picture, publisher.url(QStringLiteral("images/logo.png")), true},
        {"picture, redirect to another port", Way::Picture, handedOn(elsewhere.url(QStringLiteral("images/logo.png"))), false},
        {"picture, redirect to another host", Way::Picture, handedOn(onOtherHost(QStringLiteral("images/logo.png"))), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        publisher.clearRecordedRequests();
        elsewhere.clearRecordedRequests();
        if (c.way == Way::Document) {
            // Fully encoded, so escapes in the address survive the trip through a string; QUrl's
            // default form decodes some of them.
            page->openBrowserForurl(c.address.toString(QUrl::FullyEncoded));
            ASSERT_TRUE(settleLink());
            // Works in both directions: the direct address must open a preview, and a redirected
            // one must not, so a document fetched without the token would fail here too.
            EXPECT_EQ(shownPreview() != nullptr, c.publishers);
            closePreview();
            // An alert left open would end the next document's settleLink() before its link had
            // done anything.
            if (harness.currentAlert())
                harness.triggerAlertAction(QStringLiteral("OK"));
            harness.flush();
        } else {
            // The callback writes to these locals, so the block waits for it before reading them.
            // A failed load is recognised by a null image.
            bool answered = false;
            QImage image;
            ServerManager::defaultManager().loadImageFromUrl(c.address.toString(QUrl::FullyEncoded), [&](const QImage &loaded) {
                image = loaded;
                answered = true;
            });
            ASSERT_TRUE(dispatch::runMainUntil([&] { return answered; }));
            EXPECT_EQ(!image.isNull(), c.publishers);
        }
        for (const QJsonValue &entry : publisher.recordedRequests()) {
            const QJsonObject request = entry.toObject();
            // The port follows the name in this header, hence the prefix test. Anything not
            // addressed to localhost counts as the publisher's own origin.
            const bool onPublisher = !request.value(QLatin1String("headers")).toObject().value(QLatin1String("Host")).toString().startsWith(QLatin1String("localhost"));
            const bool carried = request.value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization"));
            if (!onPublisher) {
                EXPECT_FALSE(carried) << "the token went to another host";
            }
            // The token is demanded only in the direct rows. In the redirected ones the first
            // request to the publisher may carry it or not; what counts is that the request after
            // the redirect does not.
            if (c.publishers && onPublisher) {
                EXPECT_TRUE(carried);
            }
        }
        for (const QJsonValue &entry : elsewhere.recordedRequests())
            EXPECT_FALSE(entry.toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")))
                << "the token went to another port";
    }
}

TEST_F(LinksServerTest, Failures_TellTheCheckSayNothingOfTheDownload)
{
    // The check fails (nothing listens there): its reason in an alert once the wait screen is gone.
    page->openBrowserForurl(QStringLiteral("http://127.0.0.1:1/files/safety-checklist.pdf"));
    ASSERT_TRUE(settleLink());
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertTitle(), QString());
    EXPECT_FALSE(harness.alertMessage().isEmpty());
    EXPECT_EQ(harness.alertActionTitles(), QStringList{"OK"});
    EXPECT_FALSE(waitScreenUp());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Could not connect to the server."));
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();

    // A missing file: the publisher's error page is plain text, so the document is fetched; its
    // 404 is no document, so nothing is stored or shown, and no message.
    page->openBrowserForurl(link(QStringLiteral("missing.pdf")));
    ASSERT_TRUE(settleLink());
    // The silent ending has no event to wait for, so a late alert or preview gets extra time to
    // appear before its absence is checked.
    dispatch::runMainFor(300);
    harness.flush();
    EXPECT_EQ(shownPreview(), nullptr);
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_FALSE(waitScreenUp());
    EXPECT_TRUE(page->browsed.empty());
    EXPECT_TRUE(QDir(ZLBaseActivity::downloadsFolder()).entryList(QDir::Files).isEmpty());
    // Shows that the download was really tried; without this, the empty folder could just as well
    // mean that the link had stopped at the check.
    EXPECT_TRUE(getPaths().contains(QStringLiteral("GET /files/missing.pdf")));

    // Only web links are checked: the others are refused at once, without a request.
    publisher.clearRecordedRequests();
    for (const QString &bad : {QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/passwd"), QStringLiteral("")}) {
        page->openBrowserForurl(bad);
        ASSERT_TRUE(settleLink()) << bad.toStdString();
        EXPECT_TRUE(page->browsed.empty()) << bad.toStdString();
        EXPECT_EQ(shownPreview(), nullptr) << bad.toStdString();
        EXPECT_NE(harness.currentAlert(), nullptr) << bad.toStdString();
        // Each refusal leaves an alert that has to be dismissed, otherwise it would stand in for
        // the alert of the next address.
        if (harness.currentAlert())
            harness.triggerAlertAction(QStringLiteral("OK"));
        harness.flush();
    }
    // A link of 10,000 characters goes where its answer says, and shows no document.
    page->openBrowserForurl(link(QString(10000, QLatin1Char('a'))));
    ASSERT_TRUE(settleLink());
    EXPECT_EQ(shownPreview(), nullptr);
    if (harness.currentAlert())
        harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();
    // The record now holds what was sent since it was cleared above, so a local path passed on by
    // one of the refused links would show up here.
    for (const QString &path : getPaths()) {
        EXPECT_FALSE(path.contains(QLatin1String("passwd"))) << path.toStdString();
    }
}

TEST_F(LinksServerTest, CancelWhileHeld_ShowsNothingAndLetsTheAnswerGo)
{
    // Holds a single request for this file. The first one a link sends is its check, so the link
    // stops there with the wait screen up and the download not yet begun.
    ASSERT_TRUE(publisher.injectFault({{"path", "files/safety-checklist.pdf"}, {"fault", "hold"}, {"count", 1}}));
    page->openBrowserForurl(link(QStringLiteral("safety-checklist.pdf")));
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    harness.flush();
    // Keeps the wait screen alive for the rest of the test, whatever the page does with its own
    // reference once the link is cancelled.
    kit::Ref<ZLActivityIndicatorViewController> wait = page->indicationViewController();
    ASSERT_TRUE(waitScreenUp());
    for (const auto &[profileName, profile] : std::vector<std::pair<QString, kit::DeviceProfile>>{
             {"tablet", kit::DeviceProfile::tablet()}, {"phone", kit::DeviceProfile::phone()}}) {
        harness.setProfile(profile);
        // Set by hand, since a held check brings no progress of its own; the grabs then show the
        // same partly filled state at both sizes.
        wait->setProgress(0.35f, false);
        harness.flush();
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("link-download-progress-%1").arg(profileName)));
    }
    harness.setProfile(kit::DeviceProfile::tablet());
    wait->cancelButtonAction();
    harness.flush();
    // Checked before the answer is released: cancelling must itself clear the pending type, not
    // leave that to the answer.
    EXPECT_TRUE(page->mimeToDownload().isEmpty());
    // The answer now reaches a link that has already been cancelled. The half second that follows
    // gives it the chance to open something, and the checks below say that it did not.
    publisher.releaseHeld();
    dispatch::runMainFor(500);
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(shownPreview(), nullptr);
    EXPECT_FALSE(waitScreenUp());
    EXPECT_TRUE(page->browsed.empty());
}

TEST_F(LinksServerTest, OneNameTwice_TheSecondReplacesTheFirst)
{
    page->openBrowserForurl(link(QStringLiteral("shift-log.txt")));
    ASSERT_TRUE(settleLink());
    ASSERT_NE(shownPreview(), nullptr);
    const QString first = page->storedFilePath();
    // The second copy of the same name, while the first one is previewed.
    QFile changed(QDir(publisher.dataFolder()).filePath(QStringLiteral("files/shift-log.txt")));
    // Opening for writing empties the file first, so only the second edition remains on the
    // publisher. The stored copy shown in the preview is a separate file.
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("Shift log, second edition\n");
    changed.close();
    closePreview();
    page->openBrowserForurl(link(QStringLiteral("shift-log.txt")));
    ASSERT_TRUE(settleLink());
    ASSERT_NE(shownPreview(), nullptr);
    // The name is reused as it is, with no number added: closing the first preview deleted its
    // file, so the path was free again.
    EXPECT_EQ(page->storedFilePath(), first);
    QFile stored(first);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray("Shift log, second edition\n"));
    closePreview();
    EXPECT_FALSE(QFile::exists(first));
}

TEST_F(LinksServerTest, Grabs_Previews)
{
    for (const char *name : {"safety-checklist.pdf", "site-photo.jpg", "shift-log.txt"}) {
        for (const auto &[profileName, profile] : std::vector<std::pair<QString, kit::DeviceProfile>>{
                 {"tablet", kit::DeviceProfile::tablet()}, {"phone", kit::DeviceProfile::phone()}}) {
            // Set before the link is opened, so the preview is built at the size it is grabbed in.
            harness.setProfile(profile);
            page->openBrowserForurl(link(QLatin1String(name)));
            ASSERT_TRUE(settleLink()) << name;
            ASSERT_NE(shownPreview(), nullptr) << name;
            dispatch::runMainFor(300);
            harness.flush();
            // Names follow file and profile, such as preview-shift-log-phone, so the six grabs do
            // not overwrite one another.
            EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("preview-%1-%2").arg(QFileInfo(QLatin1String(name)).baseName(), profileName)));
            closePreview();
        }
    }
}

// Only the part after the last slash or backslash is kept, and a leading colon is dropped. If that
// leaves nothing, or a name that starts with a dot, the type supplies the name: ".profile" as a
// PDF becomes "temp.pdf". With an empty or unknown type it is "tempfile.txt", as for "a/b/", whose
// last part is empty.
TEST(LinkNames, StoredNamesArePlainNamesInsideThePreviewsFolder)
{
    const struct
    {
        const char *suggested;
        const char *mime;
        const char *stored;
    } cases[] = {
        {"checklist.pdf", "application/pdf", "checklist.pdf"},
        {"../../Settings.plist", "application/pdf", "Settings.plist"},
        {"..\\..\\Settings.plist", "application/pdf", "Settings.plist"},
        {"/etc/passwd", "text/plain", "passwd"},
        {"", "application/pdf", "temp.pdf"},
        {".", "image/jpeg", "temp.jpg"},
        {"..", "", "tempfile.txt"},
        {"a/b/", "", "tempfile.txt"},
        {"", "application/x-unknown-kind", "tempfile.txt"},
        {":a", "application/pdf", "a"},
        {".profile", "application/pdf", "temp.pdf"},
        // 86 CJK characters, 258 bytes: cut to 66 whole ones, 198 bytes.
        {"\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00"
         "\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00"
         "\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00"
         "\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00",
         "application/pdf",
         "\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00"
         "\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00"
         "\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00\u4E00"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TabContainerViewController::storedFileName(QString::fromUtf8(c.suggested), QLatin1String(c.mime)),
                  QString::fromUtf8(c.stored))
            << c.suggested;
    }
}

// The extended filename* wins if it decodes as UTF-8, then the plain filename, then the last part
// of the address without its query. "Pr%C3%BCfung.pdf" gives "Prüfung.pdf", while a lone %E4 or
// the encoded surrogate %ED%A0%80 is not valid UTF-8 and gives way to the plain name. An address
// ending in a slash gives an empty name.
TEST(LinkNames, SuggestedNameComesFromTheDispositionElseTheAddress)
{
    const struct
    {
        const char *disposition;
        const char *url;
        const char *name;
    } cases[] = {
        {"attachment; filename=\"Site plan.pdf\"", "https://h.example/x", "Site plan.pdf"},
        {"attachment; filename*=UTF-8''Pr%C3%BCfung.pdf", "https://h.example/x", "Prüfung.pdf"},
        {"inline; filename=log.txt", "https://h.example/x", "log.txt"},
        // Escapes that cannot be read give way to the plain name.
        {"attachment; filename*=UTF-8''bad%zz.pdf; filename=\"plain.pdf\"", "https://h.example/x", "plain.pdf"},
        // A character the end cuts short makes the whole extended name unreadable (RFC 6266, 4.3).
        {"attachment; filename*=UTF-8''report%E2%82; filename=\"report-fallback.pdf\"", "https://h.example/x", "report-fallback.pdf"},
        {"attachment; filename*=UTF-8''x%E4; filename=plain.txt", "https://h.example/x", "plain.txt"},
        {"attachment; filename*=UTF-8''%ED%A0%80.pdf; filename=plain.txt", "https://h.example/x", "plain.txt"},
        {"", "https://h.example/files/a%20b.pdf?x=1", "a b.pdf"},
        {"", "https://h.example/", ""},
    };
    for (const auto &c : cases) {
        platform::net::Response response;
        response.url = QUrl(QLatin1String(c.url));
        // Rows without a disposition get no header at all, so they test a response that lacks it
        // and not one with an empty value.
        if (*c.disposition)
            response.headers.append({"Content-Disposition", QByteArray(c.disposition)});
        EXPECT_EQ(response.suggestedFilename(), QString::fromUtf8(c.name)) << c.disposition << c.url;
    }
}

// A link that already holds a percent sign is left as it is, since escaping it again would turn
// %20 into %2520; "50%" stays unchanged for the same reason. Otherwise spaces, angle brackets and
// non-ASCII letters are escaped as UTF-8, while the query's own ?, & and = are kept.
TEST(LinkNames, LinksAreEscapedOnceAndOnlyWhenTheyHoldNoEscapes)
{
    const struct
    {
        const char *link;
        const char *checked;
    } cases[] = {
        {"https://h.example/a b.pdf", "https://h.example/a%20b.pdf"},
        {"https://h.example/a%20b.pdf", "https://h.example/a%20b.pdf"},
        {"https://h.example/50%", "https://h.example/50%"},
        {"https://h.example/q?x=1&y=<2>", "https://h.example/q?x=1&y=%3C2%3E"},
        {"https://h.example/Zürich", "https://h.example/Z%C3%BCrich"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TabContainerViewController::linkForCheck(QString::fromUtf8(c.link)), QString::fromUtf8(c.checked)) << c.link;
    }
}

TEST(LinkTypes, MimeTypesCompareWithoutCaseAndParameters)
{
    using Kind = DocumentPreviewController::Kind;
    EXPECT_EQ(DocumentPreviewController::kindForMimeType(QStringLiteral("Application/PDF; charset=binary")), Kind::Pdf);
    EXPECT_EQ(DocumentPreviewController::kindForMimeType(QStringLiteral("text/plain;charset=utf-8")), Kind::Text);
    EXPECT_EQ(DocumentPreviewController::kindForMimeType(QStringLiteral("IMAGE/JPEG")), Kind::Image);
    // A missing type counts as Other, the same kind as a type the preview does not know.
    EXPECT_EQ(DocumentPreviewController::kindForMimeType(QString()), Kind::Other);
    EXPECT_EQ(DocumentPreviewController::kindForMimeType(QStringLiteral("Video/MP4; codecs=\"avc1\"")), Kind::Video);
    EXPECT_EQ(DocumentPreviewController::kindForMimeType(QStringLiteral("video/quicktime")), Kind::Video);
    EXPECT_EQ(TabContainerViewController::fileExtentionForMime(QStringLiteral("application/pdf")), QStringLiteral("pdf"));
    // The extension comes without a dot, and an unknown type gives an empty one. That matches the
    // stored names above, where an unknown type ends in "tempfile.txt".
    EXPECT_EQ(TabContainerViewController::fileExtentionForMime(QStringLiteral("no/such")), QStringLiteral(""));
}

// A video plays in the preview through its module; a file it cannot decode says so inside the
// view, and a file that is gone gives the "Open with…" panel with the reason.
TEST(VideoPreview, PlaysThroughTheModule_AMissingFileOffersOpenWith)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("walkthrough.mp4"));
    {
        // The inner block closes the file, and so writes it out, before the preview is given its
        // path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // These bytes are no playable video. The file only has to exist and be readable, because
        // the video view is expected whether or not its content can be decoded.
        file.write(QByteArray(4096, '\x01'));
    }
    auto preview = std::make_shared<DocumentPreviewController>(path, QStringLiteral("video/mp4"));
    preview->loadView();
    ASSERT_TRUE(preview->contentView());
    // The object name tells the video view from the panel shown on failure; the failure text is
    // printed to explain a mismatch.
    EXPECT_EQ(preview->contentView()->objectName(), QStringLiteral("preview-video")) << preview->failureText().toStdString();
    EXPECT_TRUE(preview->failureText().isEmpty());

    // This file is never created, while its type is still a video, so the other view can only come
    // from the missing file and not from the kind.
    auto gone = std::make_shared<DocumentPreviewController>(folder.filePath(QStringLiteral("gone.mp4")), QStringLiteral("video/mp4"));
    gone->loadView();
    ASSERT_TRUE(gone->contentView());
    EXPECT_NE(gone->contentView()->objectName(), QStringLiteral("preview-video"));
    EXPECT_EQ(gone->failureText(), QStringLiteral("The file could not be read."));
}

} // namespace linksservertest
