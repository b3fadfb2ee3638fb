// The Box folder browser against the sample publisher's Box fake: its answers to the folder view,
// folders, search, delete that asks first, and downloads that preview, fail, are cancelled or
// are empty.

#include "tests/platform/box/BoxTestSupport.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include "browser/ZLBoxViewController.h"

#include "Model/SkinFonts.h"
#include "ui/UiRegistration.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/test/Harness.h"
#include "platform/preview/DocumentPreviewController.h"
#include "platform/secure/SecureStore.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace boxbrowsertest {
namespace {

using platform::box::BoxClient;
using platform::box::BoxItem;
namespace dispatch = platform::dispatch;

// Callbacks from the client, the publisher and the network are delivered while the main queue
// runs, so a test waits by running it rather than by sleeping. False means that `done` did not
// hold within the time.
bool waitFor(const std::function<bool()> &done, int milliseconds = 15000)
{
    return dispatch::runMainUntil(done, milliseconds);
}

// `profile` is a function and not a value: the suite's parameters are set up before any test runs,
// and the device profile is made when a fixture builds its harness. `name` ends up in test names
// and image names, so it must keep to letters, digits and underscores.
struct Profile
{
    const char *name;
    kit::DeviceProfile (*profile)();
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Each test has a publisher process, a store folder, a harness and a root screen of its own. The
// Box client is the exception: it is the shared default one, so SetUp must point it at this test's
// publisher and store, and TearDown must undo that.
class BoxBrowser : public ::testing::TestWithParam<Profile>
{
protected:
    // Done once for the suite, before the first fixture and so before any screen that may need the
    // fonts or the interface files is built.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }
    // The order matters: the sample files are in place before the publisher starts, its address is
    // asked for once it runs, and the client has its store, addresses, prompt and identifier
    // before it signs in. A failed ASSERT here skips the test's body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(publisher.dataFolder() + QStringLiteral("/files")));
        ASSERT_TRUE(publisher.useSampleFiles({QStringLiteral("files/safety-checklist.pdf"), QStringLiteral("files/site-photo.jpg"),
                                              QStringLiteral("files/shift-log.txt")}));
        QString error;
        ASSERT_TRUE(publisher.start(&error)) << error.toStdString();
        store = platform::secure::SecureStore::fileStore(storeFolder.path());
        client.setSecureStore(store.get());
        client.setAddresses(platform::box::BoxAddresses::under(publisher.url(QStringLiteral("box/"))));
        client.setSignInPrompt(boxtest::formPrompt(true));
        client.setClientID(QStringLiteral("box-client"), QStringLiteral("box-secret"));
        int calls = 0;
        // A sign-in counts 1 and a failure 100, so one number tells the outcomes apart: 1 is a
        // single success, 100 a failure, and 2 would be a success reported twice.
        client.authenticate([&](const std::optional<platform::box::BoxUser> &user, const platform::Error &) { calls += user ? 1 : 100; });
        ASSERT_TRUE(waitFor([&] { return calls > 0; }));
        ASSERT_EQ(calls, 1);
        harness.setRootViewController(root);
        harness.flush();
    }
    // Runs after failed tests too, so it takes nothing for granted about what is on screen. Held
    // answers are let go and the main queue runs for 50 ms, so that late callbacks arrive while
    // the client still has its store. Sign-out comes before the store is taken away, and the store
    // must be taken away because the client holds a bare pointer to it and outlives the fixture.
    void TearDown() override
    {
        publisher.releaseHeld();
        if (root->presentedViewController())
            root->dismiss(false);
        harness.flush();
        dispatch::runMainFor(50);
        client.signOut();
        client.setSignInPrompt(nullptr);
        client.setSecureStore(nullptr);
    }

    // Runs the main queue and the screens' transitions until `done`.
    bool settleUntil(const std::function<bool()> &done, int milliseconds = 15000)
    {
        // The harness is flushed at every check, because a screen shown by a callback may still
        // have its transition ahead of it. Plain waitFor runs the main queue alone and suits
        // conditions that don't depend on transitions.
        return waitFor([&] {
            harness.flush();
            return done();
        }, milliseconds);
    }
    // Presents the browser from the root and waits for the first listing to end, whether it
    // succeeded or not. It returns a value, so it can't use ASSERT: after a failure the test goes
    // on, and callers check top() themselves.
    kit::Ref<ZLBoxViewController> open(const std::optional<QString> &folder = std::nullopt)
    {
        auto browser = std::make_shared<ZLBoxViewController>(QStringLiteral("box-client"), QStringLiteral("box-secret"), folder);
        root->present(browser, true);
        harness.flush();
        EXPECT_TRUE(waitFor([&] { return top() && !top()->isLoading(); }));
        harness.flush();
        return browser;
    }
    // Looks at what the root itself presents and takes the last screen on that navigation stack.
    // The result is null when nothing is presented, when it is not a navigation controller, or
    // when the last screen is not a folder. The pointer doesn't own the folder, so it must not be
    // used once the browser is gone.
    BoxFolderViewController *top() const
    {
        auto *navigation = dynamic_cast<kit::NavigationController *>(root->presentedViewController());
        return navigation && !navigation->viewControllers().empty()
            ? dynamic_cast<BoxFolderViewController *>(navigation->viewControllers().back().get())
            : nullptr;
    }
    // Names come in the order of the items, which is also the order of the table's rows; rowOf
    // relies on that. Without an open folder the list is empty.
    QStringList names() const
    {
        QStringList out;
        if (top())
            for (const BoxItem &item : top()->items())
                out << item.name;
        return out;
    }
    // The position among the names serves as the row in section 0. It is -1 for a name that is not
    // listed, and the first match if a name occurs twice.
    int rowOf(const QString &name) const { return int(names().indexOf(name)); }
    void openFolder(const QString &name)
    {
        BoxFolderViewController *folder = top();
        ASSERT_TRUE(folder);
        folder->didSelectRowAtIndexPath(folder->tableView(), {0, rowOf(name)});
        harness.flush();
        // The folder left behind has already loaded, so waiting for the end of loading alone would
        // succeed at once. The wait therefore asks first for a different top folder, then for that
        // one's listing.
        ASSERT_TRUE(waitFor([&] { return top() != folder && !top()->isLoading(); }));
        harness.flush();
    }
    // Returns without waiting, so a test can look at the wait screen, a preview or an alert as it
    // comes. An ASSERT that fails here leaves this helper, not the test that called it.
    void tapFile(const QString &name)
    {
        BoxFolderViewController *folder = top();
        ASSERT_TRUE(folder);
        ASSERT_GE(rowOf(name), 0) << name.toStdString();
        folder->didSelectRowAtIndexPath(folder->tableView(), {0, rowOf(name)});
    }
    // Searches all the presented screens, as the wait screen lies above the browser and not
    // directly on the root. Null means that it is not shown, which tests use to check that it went
    // away.
    ZLActivityIndicatorViewController *waitScreen() const
    {
        for (kit::ViewController *shown : harness.presentedChain())
            if (auto *wait = dynamic_cast<ZLActivityIndicatorViewController *>(shown))
                return wait;
        return nullptr;
    }
    preview::DocumentPreviewController *previewScreen() const
    {
        for (kit::ViewController *shown : harness.presentedChain())
            if (auto *previewing = dynamic_cast<preview::DocumentPreviewController *>(shown))
                return previewing;
        return nullptr;
    }
    bool post(const QString &path, const QJsonObject &body)
    {
        // One manager serves all calls and is never deleted, so no reply can outlive it.
        static QNetworkAccessManager *network = new QNetworkAccessManager;
        QNetworkRequest request(publisher.url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = network->post(request, QJsonDocument(body).toJson());
        waitFor([&] { return reply->isFinished(); });
        // Without an HTTP answer the attribute is empty and reads as 0, so a refused connection or
        // a wait that ran out gives false, just like a status other than 200.
        const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        reply->deleteLater();
        return ok;
    }
    // `folder` is the identifier and not the name, such as 1002 for "Inspection forms". The tests
    // add items before they open the browser, so that the first listing already has them.
    bool addItems(const QString &folder, const QJsonArray &items)
    {
        return post(QStringLiteral("box/_control/items"), {{QStringLiteral("folder"), folder}, {QStringLiteral("items"), items}});
    }
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are destroyed in reverse order: the root screen goes before the harness, the store
    // before the folder that holds its file, and the publisher last.
    tests::PublisherProcess publisher;
    QTemporaryDir storeFolder;
    std::unique_ptr<platform::secure::SecureStore> store;
    BoxClient &client = BoxClient::defaultClient();
    // The parameter is already known while the fixture is being constructed, so the harness can
    // take its device profile here, ahead of SetUp.
    kit::test::Harness harness{GetParam().profile()};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
};

} // namespace

// Needs neither the fixture nor a publisher, as the name is worked out by a static function. Both
// kinds of slash separate components, so "<b>bold</b>" is cut at the slash of its closing tag and
// leaves "b>". Where nothing usable is left, as with "..", the name is "download". Leading spaces
// and dots go, and a tab becomes an underscore.
TEST(BoxLocalNames, OnlyTheLastComponentIsUsed_AndNeverAnEmptyOrHiddenOne)
{
    const struct
    {
        const char *box;
        const char *local;
    } cases[] = {{"Safety checklist.pdf", "Safety checklist.pdf"},
                 {"../../escape.txt", "escape.txt"},
                 {"a/b.txt", "b.txt"},
                 {"..\\..\\win.txt", "win.txt"},
                 {"..", "download"},
                 {"", "download"},
                 {"/", "download"},
                 {"  .hidden", "hidden"},
                 {"tab\there.txt", "tab_here.txt"},
                 {"<b>bold</b>", "b>"}};
    for (const auto &c : cases)
        EXPECT_EQ(ZLBoxViewController::localFileName(QString::fromUtf8(c.box)), QString::fromUtf8(c.local)) << c.box;
}

TEST_P(BoxBrowser, NoFolderOpensTheRoot_WithItsAnswersToTheFolderView)
{
    // No folder at all and an optional that holds a null string must both lead to the root, whose
    // identifier is "0".
    for (const std::optional<QString> &folder : {std::optional<QString>(), std::optional<QString>(QString())}) {
        ZLBoxViewController browser(QStringLiteral("box-client"), QStringLiteral("box-secret"), folder);
        ASSERT_TRUE(browser.rootFolderView());
        EXPECT_EQ(browser.rootFolderView()->folderID(), QStringLiteral("0"));
        EXPECT_FALSE(browser.indicationViewController() == nullptr);
    }
    auto browser = open();
    BoxFolderViewController *folder = top();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->title(), QStringLiteral("All Files"));
    EXPECT_EQ(harness.rightBarItemTitles(browser.get()), QStringList{QStringLiteral("Close")});
    EXPECT_TRUE(harness.leftBarItemTitles(browser.get()).isEmpty()) << "no choose-folder or create-folder button";
    EXPECT_TRUE(folder->searchBar()->isVisibleTo(folder->view()));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Site photos"), QStringLiteral("Inspection forms"), QStringLiteral("Shift logs")}));
    // Row 0 is "Site photos", a folder.
    EXPECT_FALSE(folder->canEditRowAtIndexPath(folder->tableView(), {0, 0})) << "no delete for a folder";
    // These items are made by hand and are not in Box, so the answers below can rest only on what
    // the item itself says, here its type.
    const BoxItem file{BoxItem::Type::File, QStringLiteral("1"), QStringLiteral("f"), 0};
    const BoxItem link{BoxItem::Type::WebLink, QStringLiteral("2"), QStringLiteral("l"), 0};
    const BoxItem box{BoxItem::Type::Folder, QStringLiteral("3"), QStringLiteral("d"), 0};
    EXPECT_TRUE(browser->folderViewShouldShowDeleteButtonForItem(folder, file));
    EXPECT_TRUE(browser->folderViewShouldShowDeleteButtonForItem(folder, link));
    EXPECT_FALSE(browser->folderViewShouldShowDeleteButtonForItem(folder, box));
    EXPECT_FALSE(browser->folderViewShouldShowChooseFolderButton(folder));
    EXPECT_FALSE(browser->folderViewShouldShowCreateFolderButton(folder));
    EXPECT_TRUE(browser->folderViewShouldShowItem(folder, box) && browser->folderViewShouldEnableItem(folder, file));

    openFolder(QStringLiteral("Inspection forms"));
    EXPECT_TRUE(harness.log().contains(QStringLiteral("Box folder: Inspection forms")));
    EXPECT_EQ(top()->title(), QStringLiteral("Inspection forms"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Safety checklist.pdf"), QStringLiteral("Site photo.jpg"), QStringLiteral("Memo.txt")}));

    // The subfolder has a button of its own, and a tap on it dismisses the whole browser instead
    // of going back one level: the root then presents nothing.
    ASSERT_EQ(top()->navigationItem().rightBarButtonItems().size(), 1u);
    ASSERT_TRUE(harness.tap(*top()->navigationItem().rightBarButtonItems().front()));
    harness.flush();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_P(BoxBrowser, AFolderOpenedByItsIdentifier_TakesItsNameFromBox)
{
    open(QStringLiteral("1002"));
    ASSERT_TRUE(top());
    // The title is waited for separately, because open() waits just for the end of loading and the
    // name may come later.
    EXPECT_TRUE(waitFor([&] { return top()->title() == QStringLiteral("Inspection forms"); })) << top()->title().toStdString();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Safety checklist.pdf"), QStringLiteral("Site photo.jpg"), QStringLiteral("Memo.txt")}));
    // The root has to be free again before open() can present a second browser from it.
    root->dismiss(false);
    harness.flush();

    // A folder Box does not know: no title, a message and no items.
    open(QStringLiteral("987654"));
    ASSERT_TRUE(top());
    harness.flush();
    EXPECT_TRUE(top()->title().isEmpty());
    EXPECT_TRUE(top()->items().isEmpty());
    EXPECT_TRUE(top()->messageLabel()->isVisibleTo(top()->view()));
    EXPECT_FALSE(top()->messageLabel()->text().isEmpty());
}

TEST_P(BoxBrowser, AFinishedDownload_OpensThePreview_FromAFolderOfItsOwn)
{
    auto browser = open(QStringLiteral("1002"));
    tapFile(QStringLiteral("Memo.txt"));
    harness.flush();
    ASSERT_TRUE(settleUntil([&] { return previewScreen() != nullptr; }));
    harness.flush();
    const QString path = browser->lastDownloadPath();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Memo.txt"));
    EXPECT_TRUE(QFileInfo(path).absolutePath().startsWith(QDir::temp().filePath(QStringLiteral("zenlark-box-"))));
    // The fake serves the sample shift log as "Memo.txt", so the download is compared byte for
    // byte with that source file.
    EXPECT_EQ(contents(path), contents(publisher.dataFolder() + QStringLiteral("/files/shift-log.txt")));
    EXPECT_EQ(previewScreen()->path(), path);
    EXPECT_EQ(waitScreen(), nullptr);
    EXPECT_EQ(harness.currentAlert(), nullptr);
    // Kept to compare identities after the second download: the browser must use the same wait
    // screen again, not make another.
    ZLActivityIndicatorViewController *wait = browser->indicationViewController().get();
    previewScreen()->done();
    harness.flush();

    // The same name again: another folder, and the same wait screen.
    tapFile(QStringLiteral("Memo.txt"));
    ASSERT_TRUE(settleUntil([&] { return previewScreen() != nullptr; }));
    EXPECT_NE(browser->lastDownloadPath(), path);
    EXPECT_TRUE(QFileInfo::exists(path)) << "each download keeps its own file";
    EXPECT_EQ(browser->indicationViewController().get(), wait);
    previewScreen()->done();
    harness.flush();
    // A finished download stays on disk after its preview closes, so the test removes both folders
    // itself.
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
    QDir(QFileInfo(browser->lastDownloadPath()).absolutePath()).removeRecursively();
}

TEST_P(BoxBrowser, FailedDownloads_SaySo_AndLeaveNothing)
{
    // The first name also tries to climb out of the download folder, so the failure is checked
    // together with the local name, which must come out as "Gone.txt". The second item has 300000
    // bytes, for a transfer that gets cut off.
    ASSERT_TRUE(addItems(QStringLiteral("1002"), {QJsonObject{{QStringLiteral("id"), QStringLiteral("3201")}, {QStringLiteral("name"), QStringLiteral("../../Gone.txt")}},
                                                  QJsonObject{{QStringLiteral("id"), QStringLiteral("3202")}, {QStringLiteral("name"), QStringLiteral("Cut.bin")}, {QStringLiteral("size"), 300000}}}));
    auto browser = open(QStringLiteral("1002"));
    // Gone from Box since the list came.
    static QNetworkAccessManager *network = new QNetworkAccessManager;
    // The file is deleted behind the browser's back, after its listing, so the row is still there
    // to tap. The request carries the access token that the sign-in in SetUp left in the store.
    QNetworkRequest remove(publisher.url(QStringLiteral("box/api/2.0/files/3201")));
    remove.setRawHeader("Authorization", "Bearer " + store->string(BoxClient::kAccessTokenKey).toUtf8());
    QNetworkReply *removed = network->deleteResource(remove);
    ASSERT_TRUE(waitFor([&] { return removed->isFinished(); }));
    removed->deleteLater();

    tapFile(QStringLiteral("../../Gone.txt"));
    ASSERT_TRUE(settleUntil([&] { return harness.currentAlert() != nullptr; }));
    EXPECT_EQ(harness.alertTitle(), ZLBoxViewController::DownloadFailedTitle);
    EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(QFileInfo(browser->lastDownloadPath()).fileName(), QStringLiteral("Gone.txt"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(browser->lastDownloadPath()).absolutePath())) << "its folder is gone";
    EXPECT_EQ(previewScreen(), nullptr);
    EXPECT_EQ(waitScreen(), nullptr);
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();

    // The fault is tied to the download path of this one file. The first case failed because the
    // file was gone; this one fails because the connection closes.
    publisher.injectFault({{QStringLiteral("path"), QStringLiteral("box/dl/3202")}, {QStringLiteral("fault"), QStringLiteral("close")}});
    tapFile(QStringLiteral("Cut.bin"));
    ASSERT_TRUE(settleUntil([&] { return harness.currentAlert() != nullptr; }));
    EXPECT_EQ(harness.alertTitle(), ZLBoxViewController::DownloadFailedTitle);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(browser->lastDownloadPath()).absolutePath()));
    EXPECT_EQ(previewScreen(), nullptr);
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();

    // No request to make: an error at once, never a wait screen only Cancel ends.
    browser->folderViewDidTapFile(top(), BoxItem{BoxItem::Type::File, QString(), QStringLiteral("No id.txt"), 0}, {});
    // One flush and no wait: the alert has to be there at once, since no answer from the network
    // could bring it later.
    harness.flush();
    EXPECT_EQ(harness.alertTitle(), ZLBoxViewController::DownloadFailedTitle);
    EXPECT_EQ(waitScreen(), nullptr);
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();
    // A file without a name: nothing.
    browser->folderViewDidTapFile(top(), BoxItem{BoxItem::Type::File, QStringLiteral("2203"), QString(), 0}, {});
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(waitScreen(), nullptr);
}

TEST_P(BoxBrowser, ASlowDownload_ShowsItsProgress_AndCancelJustEndsIt)
{
    // The large file has 4 * 1024 * 1024 = 4194304 bytes and is sent slowly, which leaves time to
    // see the progress and to cancel in the middle. The empty one covers the opposite end.
    ASSERT_TRUE(addItems(QStringLiteral("1002"), {QJsonObject{{QStringLiteral("id"), QStringLiteral("3301")}, {QStringLiteral("name"), QStringLiteral("Site survey.mov")},
                                                              {QStringLiteral("size"), 4 * 1024 * 1024}, {QStringLiteral("slowMs"), 25}},
                                                  QJsonObject{{QStringLiteral("id"), QStringLiteral("3302")}, {QStringLiteral("name"), QStringLiteral("Empty.txt")}, {QStringLiteral("size"), 0}}}));
    auto browser = open();
    openFolder(QStringLiteral("Inspection forms"));
    tapFile(QStringLiteral("Site survey.mov"));
    harness.flush();
    // A third of it has come.
    ASSERT_TRUE(settleUntil([&] {
        // The screen and its bar are looked up anew at each check, as neither need exist yet at
        // the first.
        return waitScreen() && waitScreen()->progressView()
            && waitScreen()->progressView()->value() > waitScreen()->progressView()->maximum() / 3;
    }));
    EXPECT_TRUE(waitScreen()->isCancelable());
    EXPECT_TRUE(waitScreen()->progressView()->isVisible());
    harness.advance(0.5);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("box_download_%1").arg(QLatin1String(GetParam().name))));
    // Noted before the cancel, while this download is surely the last one.
    const QString folder = QFileInfo(browser->lastDownloadPath()).absolutePath();
    ASSERT_TRUE(harness.tap(waitScreen()->cancelButton()));
    harness.flush();
    ASSERT_TRUE(settleUntil([&] { return waitScreen() == nullptr; }));
    // The files may go a little after the wait screen does, hence a second wait.
    EXPECT_TRUE(settleUntil([&] { return !QFileInfo::exists(folder); })) << "the partial download goes";
    // An alert or a preview that came late would show up in this time; without it the two checks
    // below could pass too early.
    dispatch::runMainFor(200);
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr) << "a cancel says nothing";
    EXPECT_EQ(previewScreen(), nullptr);

    // An empty file: no progress to divide, and its preview.
    tapFile(QStringLiteral("Empty.txt"));
    ASSERT_TRUE(settleUntil([&] { return previewScreen() != nullptr; }));
    EXPECT_EQ(QFileInfo(browser->lastDownloadPath()).size(), 0);
    // Zero bytes received out of zero expected would give NaN if the one were divided by the
    // other.
    EXPECT_FALSE(std::isnan(double(browser->indicationViewController()->progressView()->value())));
    previewScreen()->done();
    harness.flush();
    QDir(QFileInfo(browser->lastDownloadPath()).absolutePath()).removeRecursively();
}

TEST_P(BoxBrowser, TheChecklist_OpensInThePdfPreview)
{
    auto browser = open();
    openFolder(QStringLiteral("Inspection forms"));
    tapFile(QStringLiteral("Safety checklist.pdf"));
    ASSERT_TRUE(settleUntil([&] { return previewScreen() != nullptr; }));
    EXPECT_EQ(previewScreen()->kind(), preview::DocumentPreviewController::Kind::Pdf);
    EXPECT_TRUE(previewScreen()->failureText().isEmpty()) << previewScreen()->failureText().toStdString();
    // Gives the preview time to draw before the image is taken.
    dispatch::runMainFor(300);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("box_checklist_%1").arg(QLatin1String(GetParam().name))));
    previewScreen()->done();
    harness.flush();
    QDir(QFileInfo(browser->lastDownloadPath()).absolutePath()).removeRecursively();
}

TEST_P(BoxBrowser, Delete_AsksFirst_AndSearchFindsBelowTheFolder)
{
    // The name holds tags and an ampersand, to show that the list prints names as they are and
    // doesn't read them as rich text.
    ASSERT_TRUE(addItems(QStringLiteral("1002"), {QJsonObject{{QStringLiteral("id"), QStringLiteral("3401")}, {QStringLiteral("name"), QStringLiteral("<b>Crane</b> & co.txt")}}}));
    auto browser = open();
    BoxFolderViewController *rootFolder = top();
    // The search starts at the root, while the file it finds lies one level down, in "Inspection
    // forms".
    rootFolder->searchBar()->setText(QStringLiteral("checklist"));
    rootFolder->searchBarSearchButtonClicked(rootFolder->searchBar());
    ASSERT_TRUE(waitFor([&] { return names() == QStringList{QStringLiteral("Safety checklist.pdf")}; }));
    rootFolder->searchBarCancelButtonClicked(rootFolder->searchBar());
    // No wait here: cancelling the search must bring back the root's three folders at once.
    EXPECT_EQ(names().size(), 3);

    openFolder(QStringLiteral("Inspection forms"));
    BoxFolderViewController *forms = top();
    const int markup = rowOf(QStringLiteral("<b>Crane</b> & co.txt"));
    ASSERT_GE(markup, 0);
    // The row is scrolled into view first, so that the table has a cell for it.
    forms->tableView()->scrollToRow({0, markup}, kit::TableView::ScrollPosition::Middle, false);
    harness.flush();
    kit::TableViewCell *cell = forms->tableView()->cellForRowAtIndexPath({0, markup});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("<b>Crane</b> & co.txt"));

    const int memo = rowOf(QStringLiteral("Memo.txt"));
    const std::vector<kit::TableViewRowAction> actions = forms->editActionsForRowAtIndexPath(forms->tableView(), {0, memo});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions.front().title, QStringLiteral("Delete"));
    // The handler is called directly, in place of a tap on the row's action. It may only ask; the
    // file is still listed after Cancel.
    actions.front().handler(actions.front(), {0, memo});
    harness.flush();
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Delete \"Memo.txt\"?"));
    EXPECT_EQ(harness.alertActionTitles(), (QStringList{QStringLiteral("Cancel"), QStringLiteral("Delete")}));
    harness.triggerAlertAction(QStringLiteral("Cancel"));
    harness.flush();
    EXPECT_GE(rowOf(QStringLiteral("Memo.txt")), 0);
    // Asks the same question by the direct route, with the row looked up again. This time it is
    // confirmed, and the row goes once the deletion has been carried out, so the test waits for
    // that.
    forms->confirmDeleteItemAtRow(rowOf(QStringLiteral("Memo.txt")));
    harness.flush();
    harness.triggerAlertAction(QStringLiteral("Delete"));
    ASSERT_TRUE(waitFor([&] { return rowOf(QStringLiteral("Memo.txt")) < 0; }));
    EXPECT_TRUE(forms->editActionsForRowAtIndexPath(forms->tableView(), {0, 99}).empty()) << "no row there";
}

TEST_P(BoxBrowser, AFolderOfThousands_ComesInPages)
{
    // The fake makes up 2500 items by itself, on top of those the folder already has.
    ASSERT_TRUE(post(QStringLiteral("box/_control/items"), {{QStringLiteral("folder"), QStringLiteral("1003")}, {QStringLiteral("generate"), 2500}}));
    auto browser = open(QStringLiteral("1003"));
    BoxFolderViewController *logs = top();
    // Only the first page is there after opening, however many items the folder holds.
    EXPECT_EQ(logs->items().size(), BoxFolderViewController::PageSize);
    // Reaching the last row is what makes the browser ask for the next page.
    logs->tableView()->scrollToRow({0, int(logs->items().size()) - 1}, kit::TableView::ScrollPosition::Bottom, false);
    harness.flush();
    ASSERT_TRUE(waitFor([&] {
        harness.flush();
        // Each page moves the last row further down, so the table is scrolled again whenever a
        // page has come and more are left. The time limit covers all the pages together, not each
        // one.
        if (!logs->isLoading() && !logs->hasAllItems())
            logs->tableView()->scrollToRow({0, int(logs->items().size()) - 1}, kit::TableView::ScrollPosition::Bottom, false);
        return logs->hasAllItems() && !logs->isLoading();
    }));
    // The 2500 generated items and the 14 that were there before: a page lost or loaded twice
    // would change the sum.
    EXPECT_EQ(logs->items().size(), 2514);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("box_folder_%1").arg(QLatin1String(GetParam().name))));
}

// Every test runs once per device profile, and its name ends in "tablet" or "phone" instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Profiles, BoxBrowser,
                         ::testing::Values(Profile{"tablet", &kit::DeviceProfile::tablet}, Profile{"phone", &kit::DeviceProfile::phone}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace boxbrowsertest
