// The share sheet's activities: which a linked file's type offers, their values, what prepare
// does with the sheet's items, downloads from the sample publisher into the private folder
// (names, server errors, lengths, transport failures, no delegate), previews and their clean-up,
// the album write, the in-app browser's link probe and share sheet, and the image share screen.

#include "tests/browser/BrowserTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include "browser/BrowserRegistration.h"
#include "browser/ZLFileActivity.h"
#include "browser/ZLSaveImageActivity.h"
#include "browser/ZLShareViewController.h"
#include "browser/ZLUrlActivity.h"
#include "browser/ZLWebBrowserViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/imagepicker/PhotoLibrary.h"
#include "platform/kit/ActivityViewController.h"
#include "platform/kit/Application.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Toolbar.h"
#include "platform/kit/test/Harness.h"
#include "platform/preview/DocumentPreviewController.h"
#include "platform/privacy/Privacy.h"

#include <QDir>
#include <QFile>
#include <QPalette>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <optional>

namespace sharetest {
namespace {

namespace dispatch = platform::dispatch;
using platform::privacy::Privacy;
using platform::privacy::Resource;

// A missing list and an empty one both give no titles. Callers that need to tell them apart have
// to ask the optional itself.
QStringList titlesOf(const std::optional<std::vector<std::shared_ptr<kit::Activity>>> &activities)
{
    QStringList titles;
    if (activities)
        for (const auto &activity : *activities)
            titles << activity->activityTitle();
    return titles;
}

// Every call a delegate gets, in order.
class Recorder : public ZLActivityDelegate
{
public:
    // Progress is kept out of this list, because the number of reports depends on how the data
    // arrives and would make exact comparisons of the order impossible.
    QStringList calls;
    QList<float> progress;
    QUrl previewed;
    platform::Error error;
    // What the delegate answers when asked for names. Left alone, both the type and the file name
    // are missing, and the download is stored as "tempfile.txt".
    ZLSaveNames answer;

    void activityWantsToPreviewUrl(ZLBaseActivity *, const QUrl &url) override
    {
        calls << QStringLiteral("preview");
        previewed = url;
    }
    void activityDidFailWithError(ZLBaseActivity *, const platform::Error &e) override
    {
        calls << QStringLiteral("fail");
        error = e;
    }
    void activityDidProgress(ZLBaseActivity *, float p) override { progress << p; }
    void activityDidFinishSaving(ZLBaseActivity *) override { calls << QStringLiteral("saved"); }
    void activityWillStart(ZLBaseActivity *) override { calls << QStringLiteral("start"); }
    // The activity asks this before it stores the file, so `answer` must be filled in before
    // prepare() is called.
    ZLSaveNames activityWillStartSave(ZLBaseActivity *) override
    {
        calls << QStringLiteral("names");
        return answer;
    }
    // An activity ends in one of three ways: a preview, a failure or a finished save. The waits
    // use this so that a failed download ends the test quickly instead of running into the time
    // limit.
    bool ended() const { return calls.contains(QStringLiteral("preview")) || calls.contains(QStringLiteral("fail")) || calls.contains(QStringLiteral("saved")); }
};

// A preview activity that records its hooks instead of acting.
class RecordingFileActivity : public ZLPdfActivity
{
public:
    QList<QUrl> downloads;
    QList<QUrl> saved;
    // When true, a download is noted but not begun, so prepare() can be checked without a server.
    bool recordOnly = false;
    void downloadFile(const QUrl &url) override
    {
        downloads << url;
        if (!recordOnly)
            ZLPdfActivity::downloadFile(url);
    }
    // The base version is what passes the stored file on to the delegate, so it must still run.
    // Without a delegate, `saved` is the only sign that the download has finished.
    void savedFile(const QUrl &url) override
    {
        saved << url;
        ZLPdfActivity::savedFile(url);
    }
};

struct MimeCase
{
    const char *name;
    std::optional<QString> mime;
    std::optional<QString> fileName;
    // Compared in order, since the sheet shows the entries in the order in which the browser lists
    // them.
    QStringList titles; // empty: none at all
};

TEST(ShareActivities, TheLinkedFilesTypeDecidesTheEntries_FirstFamilyWins_NeverAnEmptyList)
{
    const QString image = QStringLiteral("Preview Image"), save = QStringLiteral("Save image");
    // The type must match exactly: capitals or a parameter such as "; q=1" give nothing. For zip
    // and plain text the part of the name after the last dot decides, also with exact case:
    // "a.b.pages" gives Pages, "budget.NUMBERS" gives nothing, and "numbers" without a dot counts
    // as its own ending. The type comes first, so a JPEG named "x.key" is still an image.
    const MimeCase cases[] = {
        {"no type", std::nullopt, QStringLiteral("a.pdf"), {}},
        {"png", QStringLiteral("image/png"), std::nullopt, {image, save}},
        {"bmp", QStringLiteral("image/bmp"), std::nullopt, {image, save}},
        {"jpeg", QStringLiteral("image/jpeg"), QStringLiteral("x.key"), {image, save}},
        {"gif", QStringLiteral("image/gif"), std::nullopt, {}},
        {"png in capitals", QStringLiteral("IMAGE/PNG"), std::nullopt, {}},
        {"png with a parameter", QStringLiteral("image/png; q=1"), std::nullopt, {}},
        {"pdf", QStringLiteral("application/pdf"), std::nullopt, {QStringLiteral("Preview PDF")}},
        {"word", QStringLiteral("application/msword"), std::nullopt, {QStringLiteral("Preview Word")}},
        {"open word", QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"), std::nullopt, {}},
        {"powerpoint", QStringLiteral("application/mspowerpoint"), std::nullopt, {QStringLiteral("Preview Presentation")}},
        {"ms powerpoint", QStringLiteral("application/vnd.ms-powerpoint"), std::nullopt, {QStringLiteral("Preview Presentation")}},
        {"powerpoint plain", QStringLiteral("application/powerpoint"), std::nullopt, {QStringLiteral("Preview Presentation")}},
        {"excel", QStringLiteral("application/excel"), std::nullopt, {QStringLiteral("Preview Excel")}},
        {"x-msexcel", QStringLiteral("application/x-msexcel"), std::nullopt, {QStringLiteral("Preview Excel")}},
        {"mp4", QStringLiteral("video/mp4"), std::nullopt, {QStringLiteral("Preview Video")}},
        {"quicktime", QStringLiteral("video/quicktime"), std::nullopt, {QStringLiteral("Preview Video")}},
        {"webm", QStringLiteral("video/webm"), std::nullopt, {}},
        {"zip numbers", QStringLiteral("application/zip"), QStringLiteral("budget.numbers"), {QStringLiteral("Preview Numbers")}},
        {"zip NUMBERS", QStringLiteral("application/zip"), QStringLiteral("budget.NUMBERS"), {}},
        {"zip named numbers", QStringLiteral("application/zip"), QStringLiteral("numbers"), {QStringLiteral("Preview Numbers")}},
        {"zip ending in a dot", QStringLiteral("application/zip"), QStringLiteral("budget."), {}},
        {"zip with no name", QStringLiteral("application/zip"), std::nullopt, {}},
        {"zip pages", QStringLiteral("application/zip"), QStringLiteral("a.b.pages"), {QStringLiteral("Preview Pages")}},
        {"text key", QStringLiteral("text/plain"), QStringLiteral("talk.key"), {QStringLiteral("Preview Keynote")}},
        {"text txt", QStringLiteral("text/plain"), QStringLiteral("notes.txt"), {}},
        {"empty type", QStringLiteral(""), QStringLiteral("a.key"), {}},
    };
    Recorder delegate;
    for (const MimeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto activities = ZLWebBrowserViewController::activitiesForMimeType(c.mime, c.fileName, &delegate);
        EXPECT_EQ(titlesOf(activities), c.titles);
        // Checked apart from the titles, because titlesOf() shows a missing list and an empty one
        // alike.
        EXPECT_EQ(activities.has_value(), !c.titles.isEmpty()) << "none, never an empty list";
        if (activities) {
            // Activities chosen by type report their progress and result through the delegate, so
            // each has to receive the one passed in.
            for (const auto &activity : *activities)
                EXPECT_EQ(std::dynamic_pointer_cast<ZLBaseActivity>(activity)->activityDelegate(), &delegate);
        }
    }
}

TEST(ShareActivities, EachActivityHasItsTypeTitleImageAndCategory)
{
    // The type identifies an activity and the title is what the user reads. They are equal for all
    // but the link activity, which is also the one in the Share category.
    struct Case
    {
        std::shared_ptr<kit::Activity> activity;
        QString type;
        QString title;
        kit::ActivityCategory category;
    };
    const auto action = kit::ActivityCategory::Action;
    const Case cases[] = {
        {std::make_shared<ZLFileActivity>(), QStringLiteral("Preview Document"), QStringLiteral("Preview Document"), action},
        {std::make_shared<ZLImageActivity>(), QStringLiteral("Preview Image"), QStringLiteral("Preview Image"), action},
        {std::make_shared<ZLPdfActivity>(), QStringLiteral("Preview PDF"), QStringLiteral("Preview PDF"), action},
        {std::make_shared<ZLWordActivity>(), QStringLiteral("Preview Word"), QStringLiteral("Preview Word"), action},
        {std::make_shared<ZLPowerPointActivity>(), QStringLiteral("Preview Presentation"), QStringLiteral("Preview Presentation"), action},
        {std::make_shared<ZLExcelActivity>(), QStringLiteral("Preview Excel"), QStringLiteral("Preview Excel"), action},
        {std::make_shared<ZLVideoActivity>(), QStringLiteral("Preview Video"), QStringLiteral("Preview Video"), action},
        {std::make_shared<ZLKeyNoteActivity>(), QStringLiteral("Preview Keynote"), QStringLiteral("Preview Keynote"), action},
        {std::make_shared<ZLNumbersActivity>(), QStringLiteral("Preview Numbers"), QStringLiteral("Preview Numbers"), action},
        {std::make_shared<ZLPagesActivity>(), QStringLiteral("Preview Pages"), QStringLiteral("Preview Pages"), action},
        {std::make_shared<ZLSaveImageActivity>(), QStringLiteral("Save image"), QStringLiteral("Save image"), action},
        {std::make_shared<ZLUrlActivity>(), QStringLiteral("Open Link"), QStringLiteral("Open in Safari"), kit::ActivityCategory::Share},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(c.activity->activityType(), c.type);
        EXPECT_EQ(c.activity->activityTitle(), c.title);
        EXPECT_EQ(c.activity->activityCategory(), c.category);
        EXPECT_FALSE(c.activity->activityImage().isNull()) << "the package's image";
        // canPerform() accepts whatever it is given, even an empty list. Sorting out unsuitable
        // items is left to prepare().
        for (const QVariantList &items : {QVariantList{}, QVariantList{QStringLiteral("text")}, QVariantList{QUrl(QStringLiteral("https://a.example/"))}})
            EXPECT_TRUE(c.activity->canPerform(items));
        auto base = std::dynamic_pointer_cast<ZLBaseActivity>(c.activity);
        ASSERT_TRUE(base);
        // A new activity has no delegate and no session. The session comes with a download and is
        // gone again afterwards.
        EXPECT_EQ(base->activityDelegate(), nullptr);
        EXPECT_EQ(base->downloadSession(), nullptr);
    }
}

TEST(ShareActivities, PrepareLooksOnlyAtTheFirstItem)
{
    const QUrl link(QStringLiteral("https://files.example/a.pdf"));
    struct Case
    {
        const char *name;
        QVariantList items;
        int downloads;
    };
    // A link in second place is not searched for: with a text or an image in front of it, no
    // download starts. The item's type counts as well, so the first item must be a real URL value.
    const Case cases[] = {
        {"empty", {}, 0},
        {"a text first", {QStringLiteral("look"), link}, 0},
        {"a URL first", {link, QStringLiteral("look")}, 1},
        {"an image first", {QImage(2, 2, QImage::Format_RGB32), link}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto activity = std::make_shared<RecordingFileActivity>();
        activity->recordOnly = true;
        activity->prepare(c.items);
        EXPECT_EQ(activity->downloads.size(), c.downloads);
        if (c.downloads) {
            EXPECT_EQ(activity->downloads.first(), link);
        }
    }
}

TEST(ShareActivities, OpenLinkHandsOnlyWebLinksToTheDesktop_AtPrepare)
{
    // Handlers stand in for the desktop and note each address handed over. One is set for "file"
    // too, so a local file that got past the activity would be recorded and not opened.
    kit::Application &application = kit::Application::shared();
    QList<QUrl> handed;
    application.setSchemeHandler(QStringLiteral("http"), [&](const QUrl &url) { handed << url; return true; });
    application.setSchemeHandler(QStringLiteral("https"), [&](const QUrl &url) { handed << url; return true; });
    application.setSchemeHandler(QStringLiteral("file"), [&](const QUrl &url) { handed << url; return true; });
    struct Case
    {
        const char *name;
        QVariantList items;
        bool opens;
    };
    const Case cases[] = {
        {"https", {QUrl(QStringLiteral("https://a.example/page"))}, true},
        {"http", {QUrl(QStringLiteral("http://a.example/"))}, true},
        {"a local file", {QUrl(QStringLiteral("file:///etc/passwd"))}, false},
        {"a script", {QUrl(QStringLiteral("javascript:alert(1)"))}, false},
        {"mail", {QUrl(QStringLiteral("mailto:a@b.example"))}, false},
        {"no host", {QUrl(QStringLiteral("https:///x"))}, false},
        {"a text, then a URL", {QStringLiteral("t"), QUrl(QStringLiteral("https://a.example/"))}, false},
        {"empty", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        handed.clear();
        auto activity = std::make_shared<ZLUrlActivity>();
        // The address is handed over during prepare(), so the result can be read at once, with no
        // main-queue run in between.
        activity->prepare(c.items);
        EXPECT_EQ(handed.size(), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(handed.first(), c.items.first().toUrl());
        }
    }
    // The handlers refer to the local list and the application object outlives this test, so they
    // have to be removed before the list goes out of scope.
    application.resetSchemeHandlers();
}

TEST(ShareActivities, StoredNamesAreCleanedLastComponents)
{
    struct Case
    {
        const char *name;
        std::optional<QString> mime;
        std::optional<QString> fileName;
        QString stored;
    };
    // Only the last path component is used, with either kind of slash, and control characters are
    // removed: "../../etc/Settings.plist" becomes "Settings.plist". If what is left is empty, is
    // "." or "..", or starts with a dot, the name is built from the type, as in "temp.pdf".
    // Without a known type it is "tempfile.txt".
    const Case cases[] = {
        {"both: the file name", QStringLiteral("application/pdf"), QStringLiteral("report.pdf"), QStringLiteral("report.pdf")},
        {"pdf type only", QStringLiteral("application/pdf"), std::nullopt, QStringLiteral("temp.pdf")},
        {"type with capitals and a parameter", QStringLiteral("Application/PDF; name=x"), std::nullopt, QStringLiteral("temp.pdf")},
        {"type unknown", QStringLiteral("application/x-nothing-known"), std::nullopt, QStringLiteral("tempfile.txt")},
        {"neither", std::nullopt, std::nullopt, QStringLiteral("tempfile.txt")},
        {"directory parts", std::nullopt, QStringLiteral("../../etc/Settings.plist"), QStringLiteral("Settings.plist")},
        {"backslashes", std::nullopt, QStringLiteral("..\\..\\a.txt"), QStringLiteral("a.txt")},
        {"dot dot", QStringLiteral("application/pdf"), QStringLiteral(".."), QStringLiteral("temp.pdf")},
        {"dot", std::nullopt, QStringLiteral("."), QStringLiteral("tempfile.txt")},
        {"ends in a slash", std::nullopt, QStringLiteral("folder/"), QStringLiteral("tempfile.txt")},
        {"empty", std::nullopt, QStringLiteral(""), QStringLiteral("tempfile.txt")},
        {"control characters", std::nullopt, QStringLiteral("a\nb\tc.pdf"), QStringLiteral("abc.pdf")},
        // Qt reads a path that begins with ":" as one of its resources, never a file.
        {"a resource path", std::nullopt, QStringLiteral(":a"), QStringLiteral("a")},
        {"hidden", QStringLiteral("application/pdf"), QStringLiteral(".profile"), QStringLiteral("temp.pdf")},
    };
    for (const Case &c : cases) {
        // The type and the file name are passed in the same order as in a delegate's answer. A
        // usable file name wins over the type.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZLBaseActivity::storedFileName({c.mime, c.fileName}), c.stored);
    }
    // The name has 304 characters. The limit is counted in UTF-8 bytes, not characters, and the
    // cut is made before the extension, because the ending must survive.
    const QString longName = QString(300, QLatin1Char('n')) + QStringLiteral(".pdf");
    const QString shortened = ZLBaseActivity::storedFileName({std::nullopt, longName});
    EXPECT_LE(shortened.toUtf8().size(), 200);
    EXPECT_TRUE(shortened.endsWith(QStringLiteral(".pdf")));
    EXPECT_EQ(ZLBaseActivity::fileExtentionForMime(QStringLiteral("application/pdf")), QStringLiteral("pdf"));
    // An empty type has no extension at all, which is different from an empty extension. The
    // caller then falls back to the default name.
    EXPECT_EQ(ZLBaseActivity::fileExtentionForMime(QStringLiteral("")), std::nullopt);
}

// The publisher serves a file of every family under /files/, to the signed-in user's token only,
// as the packaged set-up does.
class ShareDownloads : public servertest::ServerTest
{
protected:
    void SetUp() override
    {
        // Set before the base set-up runs, so the server tests' common steps already work with an
        // empty anonymous user. Downloads below rely on the token from the sign-in further down.
        ASSERT_TRUE(setAnonymousUser(QString()));
        servertest::ServerTest::SetUp();
        const QDir samples(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/files"));
        const QDir files(publisher.dataFolder() + QStringLiteral("/files"));
        ASSERT_TRUE(QDir().mkpath(files.path()));
        for (const QString &name : samples.entryList(QDir::Files)) {
            // QFile::copy() does not overwrite, so a file of the same name has to go first or the
            // copy would fail.
            QFile::remove(files.filePath(name));
            ASSERT_TRUE(QFile::copy(samples.filePath(name), files.filePath(name))) << name.toStdString();
        }
        setUseGateway(true);
        servertest::SignInOutcome outcome;
        ServerManager::defaultManager().authenticateGatewayUsername(servertest::kDemoUser, servertest::kDemoPassword,
                                                                    outcome.completion());
        // The sign-in answers through the main queue, so the test runs it until the callback has
        // been counted. The result is looked at only after that.
        ASSERT_TRUE(dispatch::runMainUntil([&] { return outcome.calls > 0; }));
        ASSERT_FALSE(outcome.error) << outcome.error.localizedDescription().toStdString();
        // Forgets the requests made while signing in, so that tests that count requests see only
        // their own.
        publisher.clearRecordedRequests();
        folder = ZLBaseActivity::downloadsFolder();
        // Starts each test with an empty folder. Files left by an earlier test would change the
        // stored names, as in "name 2", and would break the checks that nothing was stored.
        QDir(folder).removeRecursively();
        folder = ZLBaseActivity::downloadsFolder();
    }

    // Downloads `path` through a preview activity and waits for its end.
    std::shared_ptr<RecordingFileActivity> download(const QString &path, Recorder *delegate)
    {
        auto activity = std::make_shared<RecordingFileActivity>();
        if (delegate)
            activity->setActivityDelegate(delegate);
        activity->prepare({publisher.url(path)});
        // With a delegate, a failure ends the wait as well. Without one only a stored file can, so
        // a failed download then runs into the 15 second limit.
        const bool ended = dispatch::runMainUntil(
            [&] { return delegate ? delegate->ended() : !activity->saved.isEmpty(); }, 15000);
        EXPECT_TRUE(ended) << path.toStdString();
        // Lets work that was queued behind the last callback run, such as a second report or the
        // release of the session, before the caller checks the result.
        dispatch::runMainFor(20);
        return activity;
    }

    QString folder;
};

TEST_F(ShareDownloads, AFileIsStoredInThePrivateFolderUnderTheDelegatesName_ThenPreviewed)
{
    Recorder delegate;
    // The type would only give "temp.pdf"; the file name takes precedence over it and decides
    // where the file is stored.
    delegate.answer = {QStringLiteral("application/pdf"), QStringLiteral("safety-checklist.pdf")};
    auto activity = download(QStringLiteral("files/safety-checklist.pdf"), &delegate);
    // The names are asked for after the start and before the end, and the preview comes last, once
    // the file is in its place.
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("start"), QStringLiteral("names"), QStringLiteral("preview")}));
    const QString stored = QDir(folder).filePath(QStringLiteral("safety-checklist.pdf"));
    EXPECT_EQ(delegate.previewed, QUrl::fromLocalFile(stored)) << "the local copy, not the link";
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Looks into the file itself, so an error page stored under the right name would not pass.
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    ASSERT_FALSE(delegate.progress.isEmpty());
    // This reply states its length, so progress is a fraction and has to end at 1. The test for a
    // file of unknown length covers the other case.
    EXPECT_FLOAT_EQ(delegate.progress.last(), 1.0f);
    EXPECT_EQ(activity->downloadSession(), nullptr) << "the session goes with its download";
}

TEST_F(ShareDownloads, NamesFromTheServerNeverReachTheApplicationsOwnFiles)
{
    // Files with the very names that the server will suggest are placed in the documents folder
    // first. Their contents act as the marker that is read back at the end.
    const QString documents = platform::FileLocations::documentsFolder();
    ASSERT_TRUE(QDir().mkpath(documents));
    for (const QString &name : {QStringLiteral("Settings.plist"), QStringLiteral("ZLDatabaseModel.sqlite")}) {
        QFile own(QDir(documents).filePath(name));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the application's own");
    }
    struct Case
    {
        const char *path;
        const char *serverName;
        const char *stored;
    };
    // The first name loses its directory part. The last two cases ask for the same name in turn:
    // the second download finds the first one's file and is stored as "ZLDatabaseModel 2.sqlite",
    // with the number placed before the extension.
    const Case cases[] = {
        {"files/settings-copy.txt", "../Settings.plist", "Settings.plist"},
        {"files/store-copy.txt", "ZLDatabaseModel.sqlite", "ZLDatabaseModel.sqlite"},
        {"files/store-copy.txt", "ZLDatabaseModel.sqlite", "ZLDatabaseModel 2.sqlite"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Recorder delegate;
        delegate.answer = {QStringLiteral("text/plain"), QString::fromLatin1(c.serverName)};
        download(QString::fromLatin1(c.path), &delegate);
        EXPECT_EQ(delegate.previewed, QUrl::fromLocalFile(QDir(folder).filePath(QString::fromLatin1(c.stored))));
    }
    // The stored names were right, but that does not show that the originals were left alone, so
    // they are opened again and compared.
    for (const QString &name : {QStringLiteral("Settings.plist"), QStringLiteral("ZLDatabaseModel.sqlite")}) {
        QFile own(QDir(documents).filePath(name));
        ASSERT_TRUE(own.open(QIODevice::ReadOnly));
        EXPECT_EQ(own.readAll(), QByteArray("the application's own"));
    }
}

// The publisher's documents are its data: they go with the token, renewed when the publisher
// refuses it; a file on another origin never sees the token.
TEST_F(ShareDownloads, APublisherDocumentCarriesTheToken_RenewedOnARefusal_AnotherOriginNever)
{
    // Gives one pair for each recorded request to the path, in order: the status and whether an
    // Authorization header came with it. The header's value is not compared.
    auto authorizations = [](tests::PublisherProcess &server, const QString &path) {
        QList<QPair<int, bool>> seen;
        for (const QJsonValue &entry : server.recordedRequests()) {
            const QJsonObject request = entry.toObject();
            if (request.value(QLatin1String("path")).toString() == path)
                seen.append({request.value(QLatin1String("status")).toInt(),
                              request.value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization"))});
        }
        return seen;
    };
    const QString pdf = QStringLiteral("/files/safety-checklist.pdf");
    Recorder delegate;
    download(QStringLiteral("files/safety-checklist.pdf"), &delegate);
    EXPECT_TRUE(delegate.calls.contains(QStringLiteral("preview"))) << delegate.error.localizedDescription().toStdString();
    EXPECT_EQ(authorizations(publisher, pdf), (QList<QPair<int, bool>>{{200, true}}));

    // The publisher no longer takes the token the app holds: one renewal, one more request.
    ASSERT_TRUE(publisher.expireTokens());
    // Cleared after the tokens expire, so the list holds only what the next download causes.
    publisher.clearRecordedRequests();
    Recorder renewed;
    download(QStringLiteral("files/safety-checklist.pdf"), &renewed);
    EXPECT_TRUE(renewed.calls.contains(QStringLiteral("preview"))) << renewed.error.localizedDescription().toStdString();
    // The download first tries the token it has, gets 401, and repeats the request after one
    // renewal. The user sees a preview and no failure. More than one request for a token would
    // show up in the next check.
    EXPECT_EQ(authorizations(publisher, pdf), (QList<QPair<int, bool>>{{401, true}, {200, true}}));
    EXPECT_EQ(authorizations(publisher, QStringLiteral("/token")).size(), 1);

    // A second publisher on the same machine listens on another port, which is enough to make it a
    // different origin.
    tests::PublisherProcess elsewhere;
    ASSERT_TRUE(QDir().mkpath(elsewhere.dataFolder() + QStringLiteral("/files")));
    ASSERT_TRUE(QFile::copy(publisher.dataFolder() + pdf, elsewhere.dataFolder() + pdf));
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    elsewhere.clearRecordedRequests();
    Recorder foreign;
    auto activity = std::make_shared<RecordingFileActivity>();
    activity->setActivityDelegate(&foreign);
    activity->prepare({elsewhere.url(QStringLiteral("files/safety-checklist.pdf"))});
    ASSERT_TRUE(dispatch::runMainUntil([&] { return foreign.ended(); }, 15000));
    EXPECT_TRUE(foreign.calls.contains(QStringLiteral("preview"))) << foreign.error.localizedDescription().toStdString();
    // The download works without the header and is made only once. Sending the token there would
    // show as true in the pair.
    EXPECT_EQ(authorizations(elsewhere, pdf), (QList<QPair<int, bool>>{{200, false}}));
}

TEST_F(ShareDownloads, APublisherRedirectToAnotherPortOrHost_NeverTakesTheToken)
{
    tests::PublisherProcess elsewhere;
    const QString pdf = QStringLiteral("/files/safety-checklist.pdf");
    ASSERT_TRUE(QDir().mkpath(elsewhere.dataFolder() + QStringLiteral("/files")));
    ASSERT_TRUE(QFile::copy(publisher.dataFolder() + pdf, elsewhere.dataFolder() + pdf));
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    // "localhost" reaches the same server but is a different host name from the one in the
    // publisher's own addresses. The two targets therefore test a change of port and a change of
    // host.
    QUrl otherHost = publisher.url(pdf.mid(1));
    otherHost.setHost(QStringLiteral("localhost"));
    for (const QUrl &target : {elsewhere.url(pdf.mid(1)), otherHost}) {
        SCOPED_TRACE(target.toString().toStdString());
        publisher.clearRecordedRequests();
        elsewhere.clearRecordedRequests();
        // The download starts at the publisher, where the token belongs, and is sent on from
        // there. The header has to be dropped in the middle of the request chain, not only left
        // out at its start.
        const QUrl handOn = publisher.redirectUrl(target);
        Recorder delegate;
        auto activity = std::make_shared<RecordingFileActivity>();
        activity->setActivityDelegate(&delegate);
        activity->prepare({handOn});
        // Either ending will do, since a target may refuse a request without a token. The test is
        // about the headers recorded on both servers.
        ASSERT_TRUE(dispatch::runMainUntil([&] { return delegate.ended(); }, 15000));
        // The publisher's redirect was asked for with the token; nothing went on with it.
        bool handedOn = false;
        for (const QJsonValue &entry : publisher.recordedRequests()) {
            const QJsonObject request = entry.toObject();
            const QJsonObject headers = request.value(QLatin1String("headers")).toObject();
            if (request.value(QLatin1String("path")).toString() == QLatin1String("/redirect"))
                handedOn = request.value(QLatin1String("status")).toInt() == 302 && headers.contains(QLatin1String("Authorization"));
            // Requests for the second target arrive at the same publisher as the redirect, so the
            // Host header is what tells them apart.
            if (headers.value(QLatin1String("Host")).toString().startsWith(QLatin1String("localhost"))) {
                EXPECT_FALSE(headers.contains(QLatin1String("Authorization"))) << "the token went to another host";
            }
        }
        // Confirms that the redirect was really requested, with the token, and answered with 302.
        // Without this check the loops could pass because no request was made.
        EXPECT_TRUE(handedOn);
        for (const QJsonValue &entry : elsewhere.recordedRequests())
            EXPECT_FALSE(entry.toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")))
                << "the token went to another port";
    }
}

TEST_F(ShareDownloads, AnErrorStatusFails_WithTheStatus_AndStoresNothing)
{
    // A missing file, and an error page in place of a document.
    for (const QString &path : {QStringLiteral("files/missing.pdf"), QStringLiteral("files/gone-report.pdf")}) {
        SCOPED_TRACE(path.toStdString());
        Recorder delegate;
        delegate.answer = {QStringLiteral("application/pdf"), QStringLiteral("report.pdf")};
        download(path, &delegate);
        // The names are asked for even though the download then fails, so being asked for names
        // does not mean that a file will be stored.
        EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("start"), QStringLiteral("names"), QStringLiteral("fail")}));
        EXPECT_EQ(delegate.error.domain(), ZLBaseActivity::HTTPErrorDomain);
        // The HTTP status becomes the error's code, and the domain tells it apart from failures of
        // the connection.
        EXPECT_EQ(delegate.error.code(), 404);
        // The reply's body is dropped, so an error page is never left under the name of the
        // document.
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(ShareDownloads, WithoutALengthEveryProgressIsNegative)
{
    {
        // Long enough to arrive in several pieces.
        QFile log(publisher.dataFolder() + QStringLiteral("/files/unsized-log.txt"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each line has 62 bytes, so 40000 of them make 2,480,000 bytes. The enclosing block
        // closes the file before the download asks for it.
        for (int i = 0; i < 40000; ++i)
            log.write("06:00 gate opened; 06:05 first truck in; 06:10 scale checked.\n");
    }
    Recorder delegate;
    download(QStringLiteral("files/unsized-log.txt"), &delegate);
    ASSERT_TRUE(delegate.calls.contains(QStringLiteral("preview"))) << delegate.error.localizedDescription().toStdString();
    ASSERT_FALSE(delegate.progress.isEmpty());
    // A negative value is how an activity says that the total is unknown. Receivers must not treat
    // it as a fraction; the browser shows it as 0.
    for (float p : delegate.progress)
        EXPECT_LT(p, 0.0f);
    EXPECT_EQ(delegate.previewed, QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("tempfile.txt"))));
}

TEST_F(ShareDownloads, ATransportFailureIsReportedOnce)
{
    Recorder delegate;
    auto activity = std::make_shared<RecordingFileActivity>();
    activity->setActivityDelegate(&delegate);
    // Port 1 on the local machine is not expected to have a listener, so the connection fails
    // before there is a reply or a status.
    const QUrl closed(QStringLiteral("http://127.0.0.1:1/files/a.pdf"));
    activity->prepare({closed});
    ASSERT_TRUE(dispatch::runMainUntil([&] { return delegate.ended(); }, 15000));
    // The wait above ends with the first report. This short run gives a second one the chance to
    // arrive, so that the count of one means something.
    dispatch::runMainFor(50);
    EXPECT_EQ(delegate.calls.count(QStringLiteral("fail")), 1);
    EXPECT_FALSE(delegate.calls.contains(QStringLiteral("preview")));
    EXPECT_TRUE(activity->saved.isEmpty());
}

TEST_F(ShareDownloads, ADownloadCutOffMidwayFailsOnce_AndStoresNothing)
{
    // The server closes the connection partway through this file. The reply has begun normally by
    // then, so the activity has to notice that the data is incomplete.
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("path"), QStringLiteral("files/safety-checklist.pdf")},
                                       {QStringLiteral("fault"), QStringLiteral("close")}}));
    Recorder delegate;
    delegate.answer = {QStringLiteral("application/pdf"), QStringLiteral("safety-checklist.pdf")};
    download(QStringLiteral("files/safety-checklist.pdf"), &delegate);
    EXPECT_EQ(delegate.calls.count(QStringLiteral("fail")), 1);
    EXPECT_FALSE(delegate.calls.contains(QStringLiteral("preview")));
    // Neither the finished name nor a partial file may be left behind in the folder.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(ShareDownloads, WithoutADelegateTheFileIsStillStored)
{
    auto activity = download(QStringLiteral("files/crew-roster.doc"), nullptr);
    ASSERT_EQ(activity->saved.size(), 1);
    // With no delegate there is nobody to ask for names, so the default name is used and the
    // address's own file name is ignored.
    EXPECT_EQ(activity->saved.first(), QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("tempfile.txt"))));
}

TEST_F(ShareDownloads, TwoDownloadsOfOneActivityBothReport)
{
    Recorder delegate;
    auto activity = std::make_shared<RecordingFileActivity>();
    activity->setActivityDelegate(&delegate);
    activity->prepare({publisher.url(QStringLiteral("files/shift-log.txt"))});
    activity->prepare({publisher.url(QStringLiteral("files/budget.numbers"))});
    // Waits for both stored files. The recorder's ended() would already be true after the first
    // one.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return activity->saved.size() == 2; }, 15000));
    EXPECT_EQ(delegate.calls.count(QStringLiteral("preview")), 2);
}

// The album folder and the photos answer, for one test.
class Album : public ShareDownloads
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because these tests download from the publisher too. The
        // album is then pointed at a temporary folder, away from real photos.
        ShareDownloads::SetUp();
        ASSERT_TRUE(album.isValid());
        platform::imagepicker::PhotoLibrary::setFolder(album.path());
        (void)Privacy::setAuthorizationStatus(Resource::PhotoLibrary, platform::privacy::AuthorizationStatus::NotDetermined);
    }
    void TearDown() override
    {
        // The album folder, the policy and the stored permission are global, so all of them are
        // reset before the base class cleans up.
        platform::imagepicker::PhotoLibrary::setFolder({});
        Privacy::setPolicy(platform::privacy::Policy::Allow);
        (void)Privacy::setAuthorizationStatus(Resource::PhotoLibrary, platform::privacy::AuthorizationStatus::NotDetermined);
        ShareDownloads::TearDown();
    }
    QStringList saveImage(const QString &path, platform::privacy::Policy policy, Recorder &delegate)
    {
        // The policy decides how the permission question is answered. The question is asked only
        // while the status is undetermined, so it has to be set before the save starts.
        Privacy::setPolicy(policy);
        {
            // The sheet lets go of its activities once it has gone: the save goes on all the same.
            auto activity = std::make_shared<ZLSaveImageActivity>();
            // The local reference is the only one the test holds. After the block, the running
            // download has to keep the activity alive until it has reported.
            activity->setActivityDelegate(&delegate);
            activity->prepare({publisher.url(path)});
        }
        EXPECT_TRUE(dispatch::runMainUntil([&] { return delegate.ended(); }, 15000));
        dispatch::runMainFor(50);
        // Returns the names of the files now in the album, empty when nothing was written. The 50
        // ms before it let a second report or a late file show up.
        return QDir(album.path()).entryList(QDir::Files);
    }
    QTemporaryDir album;
};

TEST_F(Album, APngLandsInTheAlbum_ThenSavingIsReportedOnce)
{
    Recorder delegate;
    delegate.answer = {QStringLiteral("image/png"), QStringLiteral("site-map.png")};
    const QStringList written = saveImage(QStringLiteral("files/site-map.png"), platform::privacy::Policy::Allow, delegate);
    // The sequence is that of a preview, except that it ends in "saved", and only after the image
    // has been written to the album.
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("start"), QStringLiteral("names"), QStringLiteral("saved")}));
    ASSERT_EQ(written.size(), 1);
    // The album picks its own file name, so the file is found by listing the folder. Reading it
    // back shows that it is a usable image.
    EXPECT_FALSE(QImage(QDir(album.path()).filePath(written.first())).isNull());
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("site-map.png")))) << "the download stays";
}

TEST_F(Album, ARefusedAlbumOrAFileThatIsNoImageEndsInAFailure)
{
    {
        Recorder delegate;
        // The download itself succeeds here; the refusal comes when the album is written to. The
        // failure therefore carries the album's error domain and not the HTTP one.
        EXPECT_TRUE(saveImage(QStringLiteral("files/site-map.png"), platform::privacy::Policy::Deny, delegate).isEmpty());
        EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("start"), QStringLiteral("names"), QStringLiteral("fail")}));
        EXPECT_EQ(delegate.error.domain(), platform::imagepicker::PhotoLibrary::AlbumErrorDomain);
    }
    (void)Privacy::setAuthorizationStatus(Resource::PhotoLibrary, platform::privacy::AuthorizationStatus::NotDetermined);
    {
        // The answer to the first case would otherwise be remembered, so the permission was reset
        // above. Now access is allowed, but the text file cannot be read as an image, and the
        // error comes from the activity itself.
        Recorder delegate;
        EXPECT_TRUE(saveImage(QStringLiteral("files/shift-log.txt"), platform::privacy::Policy::Allow, delegate).isEmpty());
        EXPECT_EQ(delegate.calls.count(QStringLiteral("fail")), 1);
        EXPECT_EQ(delegate.error.domain(), ZLSaveImageActivity::ErrorDomain);
    }
}

// The in-app browser over a fake web view.
class BrowserShare : public ShareDownloads
{
protected:
    static void SetUpTestSuite() { registerBrowserInterfaceFiles(); }
    void SetUp() override
    {
        ShareDownloads::SetUp();
        harness.setRootViewController(root);
        harness.flush();
        // Created directly and not through the factory, so the system version plays no part and no
        // address is loaded at the start.
        browser = std::make_shared<ZLWebBrowserViewController>();
        navigation = std::make_shared<kit::NavigationController>(browser);
        root->present(navigation, false);
        harness.flush();
        ASSERT_TRUE(webViews.record);
    }
    void TearDown() override
    {
        // A sheet or a preview may still lie above the browser, so screens are dismissed until
        // none is left. The flush lets each dismissal finish before the next question.
        while (root->presentedViewController()) {
            root->dismiss(false);
            harness.flush();
        }
        ShareDownloads::TearDown();
    }
    // The web view asks about `path`, the probe answers.
    void probe(const QString &path)
    {
        const QUrl url = publisher.url(path);
        // share() takes the address from the web view, not from the request, so the fake has to
        // report the same page.
        webViews.record->url = url;
        EXPECT_TRUE(browser->webViewShouldStartLoad(url, true));
        // Each request clears the previous type at once. That is why a value appearing afterwards
        // can be taken as this probe's answer.
        EXPECT_EQ(browser->mimeTypeToDownload(), std::nullopt) << "forgotten at each request";
        ASSERT_TRUE(dispatch::runMainUntil([&] { return browser->mimeTypeToDownload().has_value(); }, 15000));
    }

    browsertest::FakeWebViews webViews;
    kit::test::Harness harness{kit::DeviceProfile::phone()};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    std::shared_ptr<ZLWebBrowserViewController> browser;
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_F(BrowserShare, TheProbeKeepsTheReplysTypeAndName_TheLatestRequestWins)
{
    probe(QStringLiteral("files/quarterly-review.ppt"));
    EXPECT_EQ(browser->mimeTypeToDownload(), QStringLiteral("application/vnd.ms-powerpoint"));
    EXPECT_EQ(browser->fileName(), QStringLiteral("quarterly-review.ppt"));

    // Two requests before any answer: only the second one's values stay.
    browser->webViewShouldStartLoad(publisher.url(QStringLiteral("files/fuel-costs.xls")), false);
    browser->webViewShouldStartLoad(publisher.url(QStringLiteral("files/budget.numbers")), true);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return browser->mimeTypeToDownload().has_value(); }, 15000));
    // Gives the answer to the older request time to arrive. If it were still accepted, it would
    // replace the values checked next.
    dispatch::runMainFor(200);
    EXPECT_EQ(browser->mimeTypeToDownload(), QStringLiteral("application/zip"));
    EXPECT_EQ(browser->fileName(), QStringLiteral("budget.numbers"));

    // An error page still names its type.
    probe(QStringLiteral("files/gone-report.pdf"));
    // The type describes the error page, not the document that the name promises. Since no
    // activity handles "text/html", the sheet will not offer a PDF preview for it.
    EXPECT_EQ(browser->mimeTypeToDownload(), QStringLiteral("text/html"));
    EXPECT_EQ(browser->fileName(), QStringLiteral("gone-report.pdf"));
}

TEST_F(BrowserShare, AProbeRefusedWith405OffersOnlyOpenLink)
{
    // The server refuses the probe and sends an HTML page with a character set. The browser keeps
    // only "text/html", without the parameter.
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("path"), QStringLiteral("files/safety-checklist.pdf")},
                                       {QStringLiteral("fault"), QStringLiteral("error")},
                                       {QStringLiteral("httpStatus"), 405},
                                       {QStringLiteral("body"), QStringLiteral("<html>Method not allowed</html>")},
                                       {QStringLiteral("contentType"), QStringLiteral("text/html; charset=utf-8")}}));
    probe(QStringLiteral("files/safety-checklist.pdf"));
    EXPECT_EQ(browser->mimeTypeToDownload(), QStringLiteral("text/html"));
    browser->share();
    harness.flush();
    // value(0) gives an empty text when the list is empty, so a missing entry fails the comparison
    // instead of reading past the end.
    EXPECT_EQ(harness.activityEntryTitles().value(0), QStringLiteral("Open in Safari"));
    EXPECT_FALSE(harness.activityEntryTitles().contains(QStringLiteral("Preview PDF")));
}

TEST_F(BrowserShare, TheSheetOffersOpenLinkThenTheTypesEntries_LessTheNineExcluded)
{
    EXPECT_EQ(ZLWebBrowserViewController::excludedActivityTypes().size(), 9);
    webViews.record->url = publisher.url(QStringLiteral("files/site-map.png"));
    browser->share();
    harness.flush();
    // Without a type there are no entries for it, but sharing works all the same: the link
    // activity and the sheet's own two entries remain.
    EXPECT_EQ(harness.activityEntryTitles(), (QStringList{QStringLiteral("Open in Safari"), QStringLiteral("Copy"), QStringLiteral("Save to File")}))
        << "before the probe has answered";
    // The first sheet has to be gone before the next one, so that currentActivitySheet() returns
    // the new one.
    harness.currentActivitySheet()->dismiss(false);
    harness.flush();

    probe(QStringLiteral("files/site-map.png"));
    browser->share();
    harness.flush();
    kit::ActivityViewController *sheet = harness.currentActivitySheet();
    ASSERT_TRUE(sheet);
    // The sheet shares the address as a URL value. A text would be ignored by the activities,
    // which look for a URL in first place.
    EXPECT_EQ(sheet->activityItems(), (QVariantList{QVariant(publisher.url(QStringLiteral("files/site-map.png")))}));
    EXPECT_EQ(sheet->excludedActivityTypes(), ZLWebBrowserViewController::excludedActivityTypes());
    ASSERT_EQ(sheet->applicationActivities().size(), 3u);
    // The link activity gets no delegate because it downloads nothing. The ones chosen by type
    // report to the browser, which shows their progress and opens their result.
    EXPECT_EQ(std::dynamic_pointer_cast<ZLBaseActivity>(sheet->applicationActivities()[0])->activityDelegate(), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<ZLBaseActivity>(sheet->applicationActivities()[1])->activityDelegate(), browser.get());
    EXPECT_EQ(harness.activityEntryTitles().mid(0, 3),
              (QStringList{QStringLiteral("Open in Safari"), QStringLiteral("Preview Image"), QStringLiteral("Save image")}));
    // Compares what the sheet really offers with the list, since setting the excluded types does
    // not yet prove that the sheet obeys them.
    for (const QString &excluded : ZLWebBrowserViewController::excludedActivityTypes())
        for (const auto &entry : sheet->entries())
            EXPECT_NE(entry.type, excluded);
    // Pictures are written only when the environment names a folder for them, so an ordinary run
    // leaves no files behind.
    const QString grabs = qEnvironmentVariable("ZENLARK_GRAB_DIR");
    if (!grabs.isEmpty())
        harness.grab().save(QDir(grabs).filePath(QStringLiteral("browser-share-image-phone.png")));
}

TEST_F(BrowserShare, APreviewFollowsTheDownload_AndItsEndDeletesOnlyThatFile)
{
    probe(QStringLiteral("files/safety-checklist.pdf"));
    browser->share();
    harness.flush();
    // Choosing the entry starts the whole chain: the activity downloads the file and asks the
    // browser for its name, which comes from the probe, and the browser then opens the preview.
    ASSERT_TRUE(harness.chooseActivityEntry(QStringLiteral("Preview PDF")));
    ASSERT_TRUE(dispatch::runMainUntil(
        [&] { return dynamic_cast<preview::DocumentPreviewController *>(harness.topViewController()) != nullptr; }, 15000))
        << harness.alertMessage().toStdString() << " top " << typeid(*harness.topViewController()).name();
    harness.flush();
    auto *shown = dynamic_cast<preview::DocumentPreviewController *>(harness.topViewController());
    ASSERT_TRUE(shown);
    const QString stored = QDir(folder).filePath(QStringLiteral("safety-checklist.pdf"));
    // The preview shows the stored copy, under the name that the server gave to the probe.
    EXPECT_EQ(shown->path(), stored);
    EXPECT_TRUE(browser->refreshButton()->isEnabled()) << "the toolbar is back";
    EXPECT_EQ(browser->downloadProgressView()->value(), 0);
    ASSERT_TRUE(QFile::exists(stored));
    // A second file in the same folder shows later that closing the preview removes one file and
    // does not empty the folder.
    const QString unrelated = QDir(folder).filePath(QStringLiteral("kept.txt"));
    {
        QFile other(unrelated);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    }
    shown->done();
    // The file is deleted only after the preview has closed, which takes some turns of the main
    // queue. Each check therefore lets the harness move on first.
    EXPECT_TRUE(dispatch::runMainUntil([&] {
        harness.flush(50);
        return !QFile::exists(stored);
    }, 20000));
    EXPECT_TRUE(QFile::exists(unrelated));

    // A path outside the private folder is never removed.
    QTemporaryDir elsewhere;
    // The file name is the same as before but the folder is not, so it has to be the full path
    // that decides whether a file may be removed.
    const QString outside = elsewhere.filePath(QStringLiteral("safety-checklist.pdf"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    browser->documentInteractionControllerDidEndPreview(outside);
    EXPECT_TRUE(QFile::exists(outside));
    browser->documentInteractionControllerDidEndPreview(stored); // already gone: nothing happens
}

TEST_F(BrowserShare, AFailedDownloadBringsTheToolbarBackAndShowsTheError)
{
    probe(QStringLiteral("files/missing.pdf"));
    // The callbacks are made directly with no activity, so the browser must not rely on that
    // argument. The start disables the toolbar, which the failure below has to undo.
    browser->activityWillStart(nullptr);
    EXPECT_FALSE(browser->refreshButton()->isEnabled());
    browser->activityDidProgress(nullptr, -512.0f);
    EXPECT_EQ(browser->downloadProgressView()->value(), 0) << "negative shows as 0";
    browser->activityDidProgress(nullptr, 0.5f);
    // The bar counts in thousandths, so a progress of 0.5 becomes 500.
    EXPECT_EQ(browser->downloadProgressView()->value(), 500);
    browser->activityDidFailWithError(nullptr, platform::Error(ZLBaseActivity::HTTPErrorDomain, 404, QStringLiteral("Not there.")));
    harness.flush();
    EXPECT_TRUE(browser->refreshButton()->isEnabled());
    EXPECT_EQ(browser->downloadProgressView()->value(), 0);
    EXPECT_EQ(harness.alertTitle(), QString());
    // The alert has no title and shows the error's description. The user gets the text, not the
    // domain or the status.
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Not there."));
    EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
}

struct Profile
{
    const char *name;
    // A function and not a finished profile, so it is built only when the fixture's harness is.
    kit::DeviceProfile (*profile)();
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class ShareScreens : public ::testing::TestWithParam<Profile>
{
protected:
    static void SetUpTestSuite() { registerBrowserInterfaceFiles(); }
    void SetUp() override
    {
        harness.setRootViewController(root);
        harness.flush();
    }
    void TearDown() override
    {
        // Removes what the test left on screen, layer by layer, so the harness is destroyed with
        // nothing presented.
        while (root->presentedViewController()) {
            root->dismiss(false);
            harness.flush();
        }
    }
    void saveGrab(const QString &name)
    {
        // Does nothing unless the folder is set. The profile's name is added, so the two runs of a
        // test do not overwrite each other's picture, as in "share-preview-tablet.png".
        const QString folder = qEnvironmentVariable("ZENLARK_GRAB_DIR");
        if (!folder.isEmpty())
            harness.grab().save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name, QLatin1String(GetParam().name))));
    }
    kit::test::Harness harness{GetParam().profile()};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    // Declared last, so it is the first to be destroyed. Fake views that still exist at that point
    // each hold a share of their record and do not depend on this object.
    browsertest::FakeWebViews webViews;
};

TEST_P(ShareScreens, TheBrowsersSheetIsAPopoverFromShareOnATablet_ASheetOnAPhone)
{
    auto browser = std::make_shared<ZLWebBrowserViewController>();
    root->present(std::make_shared<kit::NavigationController>(browser), false);
    harness.flush();
    // No probe has answered, so the sheet has only an address to work with. It is enough, since
    // the test looks at how the sheet is presented and not at what it offers.
    webViews.record->url = QUrl(QStringLiteral("https://files.example/report.pdf"));
    // What a probe would have said.
    browser->webViewShouldStartLoad(QUrl(QStringLiteral("about:blank")), false);
    browser->share();
    harness.flush();
    kit::ActivityViewController *sheet = harness.currentActivitySheet();
    ASSERT_TRUE(sheet);
    const bool tablet = kit::Screen::main().profile().idiom == kit::UserInterfaceIdiom::Pad;
    // One comparison covers both devices: a popover is required on the tablet and ruled out on the
    // phone.
    EXPECT_EQ(sheet->modalPresentationStyle() == kit::ModalPresentationStyle::Popover, tablet);
    if (tablet) {
        ASSERT_TRUE(sheet->popoverPresentationController());
        // A popover needs a view to point at. It is the share button, even though share() was
        // called directly and no button was pressed.
        EXPECT_EQ(sheet->popoverPresentationController()->sourceView(), browser->shareButton());
    }
    saveGrab(QStringLiteral("browser-share-sheet"));
    // Cancel closes it; nothing is opened.
    kit::Application::shared().clearOpenedURLs();
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Cancel")));
    harness.flush();
    EXPECT_FALSE(harness.currentActivitySheet());
    EXPECT_TRUE(kit::Application::shared().openedURLs().isEmpty());
}

TEST_P(ShareScreens, TheImageShareScreenSharesItsImage_LessTheEightExcluded)
{
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(0x3D, 0x7E, 0xC9));
    kit::Ref<ZLShareViewController> screen = ZLShareViewController::initWithImage(picture);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->image(), picture);
    auto navigation = std::make_shared<kit::NavigationController>(screen);
    root->present(navigation, false);
    harness.flush();
    ASSERT_TRUE(screen->imageView());
    EXPECT_EQ(screen->imageView()->image(), picture);
    // Asks whether the toolbar would be visible inside its own screen, whatever the state of the
    // windows around it.
    EXPECT_TRUE(screen->toolbar()->isVisibleTo(screen->view())) << "the toolbar shows while the screen does";
    saveGrab(QStringLiteral("image-share-screen"));

    screen->editImage();
    // Only the screen's image is compared, and it has to be the same as before the call.
    EXPECT_EQ(screen->imageView()->image(), picture) << "editing changes nothing";

    EXPECT_EQ(ZLShareViewController::excludedActivityTypes().size(), 8);
    // Clicks the real button, so its connection to the sheet is covered; the last part of the test
    // calls the method directly.
    screen->shareButton()->click();
    harness.flush();
    kit::ActivityViewController *sheet = harness.currentActivitySheet();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->activityItems().size(), 1);
    EXPECT_EQ(sheet->activityItems().first().value<QImage>(), picture);
    // The screen adds no activities of its own. What remains are the sheet's built-in entries,
    // less the excluded types, which leaves two.
    EXPECT_TRUE(sheet->applicationActivities().empty());
    EXPECT_EQ(sheet->excludedActivityTypes(), ZLShareViewController::excludedActivityTypes());
    EXPECT_EQ(harness.activityEntryTitles(), (QStringList{QStringLiteral("Copy"), QStringLiteral("Save to File")}));
    saveGrab(QStringLiteral("image-share-sheet"));
    sheet->dismiss(false);
    harness.flush();

    // The callback is made by hand while the screen is still presented, so it must be the callback
    // that hides the toolbar and not the removal of the screen.
    screen->viewWillDisappear(false);
    EXPECT_FALSE(screen->toolbar()->isVisibleTo(screen->view()));

    // No image: no sheet.
    screen->imageView()->setImage(QImage());
    screen->showActivitySheet();
    harness.flush();
    EXPECT_FALSE(harness.currentActivitySheet());
}

TEST_P(ShareScreens, TheImageShareScreensToolbar_TakesTheSkinsToolbarLook)
{
    // As at start-up: the skin's appearance is applied before the first screen is made.
    SkinManager::updateUIAppearance();
    SkinColors &colors = SkinManager::defaultManager().colors();
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    kit::Ref<ZLShareViewController> screen = ZLShareViewController::initWithImage(picture);
    ASSERT_TRUE(screen);
    // The screen is built after the appearance was applied. The colours checked below come from
    // the skin in force at that moment.
    root->present(std::make_shared<kit::NavigationController>(screen), false);
    harness.flush();
    ASSERT_TRUE(screen->toolbar());
    EXPECT_EQ(screen->toolbar()->palette().color(QPalette::Window), colors.containerBackgroundColor());
    // Both buttons use the skin's colour for selected cells as their text colour. The button's
    // text is added to the message, so a failure shows which one differs.
    for (QPushButton *button : {screen->shareButton(), screen->editButton()})
        EXPECT_EQ(button->palette().color(QPalette::Active, QPalette::ButtonText), colors.cellSelectedColor())
            << button->text().toStdString();
    saveGrab(QStringLiteral("image-share-screen-skinned"));
    // The toolbar appearance is global. Resetting it keeps the skin's look out of tests that run
    // later.
    kit::toolbar::setAppearance({});
}

TEST_P(ShareScreens, APreviewOfAStoredFileFillsTheScreen)
{
    auto browser = std::make_shared<ZLWebBrowserViewController>();
    root->present(std::make_shared<kit::NavigationController>(browser), false);
    harness.flush();
    // uniquePath() gives a name that is still free, because the copy that follows would fail on an
    // existing file. The file has to lie in the downloads folder, or the browser would not remove
    // it after the preview.
    const QString stored = ZLBaseActivity::uniquePath(ZLBaseActivity::downloadsFolder(), QStringLiteral("shift-log.txt"));
    QFile::copy(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/files/shift-log.txt"), stored);
    // The test takes the activity's place and reports a stored file directly, so the preview is
    // reached without a download or a publisher.
    browser->activityWantsToPreviewUrl(nullptr, QUrl::fromLocalFile(stored));
    harness.flush();
    auto *shown = dynamic_cast<preview::DocumentPreviewController *>(harness.topViewController());
    ASSERT_TRUE(shown);
    saveGrab(QStringLiteral("share-preview"));
    shown->done();
    EXPECT_TRUE(dispatch::runMainUntil([&] {
        harness.flush(50);
        return !QFile::exists(stored);
    }, 20000));
}

// Each of the four tests runs on both devices, eight runs in all. The profile's name becomes the
// suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Profiles, ShareScreens,
                         ::testing::Values(Profile{"tablet", &kit::DeviceProfile::tablet}, Profile{"phone", &kit::DeviceProfile::phone}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace sharetest
