// A page's Box folder cells against the sample publisher's Box fake: the swipe items Camera,
// Photos and Folder, the sign-in with the column's credential, the upload with its progress, a
// name clash, another client, a refused sign-in, a cancel and the other failures.

#include "tests/platform/box/BoxTestSupport.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"
#include "browser/BoxSignInViewController.h"
#include "browser/ZLBoxViewController.h"
#include "ui/KOVPanItemType.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "platform/box/BoxClient.h"
#include "platform/camera/Camera.h"
#include "platform/imagepicker/ImagePickerController.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Application.h"
#include "platform/web/WebView.h"
#include "platform/privacy/Privacy.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrlQuery>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimeZone>

namespace boxuploadtest {

using namespace reporttest;
namespace dispatch = platform::dispatch;
using platform::box::BoxClient;
using platform::privacy::AuthorizationStatus;
using platform::privacy::Privacy;
using platform::privacy::Resource;

// Box cells hold a link, not an ID. The tests expect the page to take the segment after /f/ from
// it: 12345 here, 0 from the link in C_ROOT. The folder name at the end plays no part in that ID.
const QString kFolderLink = QStringLiteral("https://app.box.com/files/0/f/12345/Site_photos");
// Ties a column to its stored client: setClient() derives the Coffer keys from it and boxModel()
// puts it on the grid column, so both must use the same value.
const QString kCredentialID = QStringLiteral("BOXCRED1");

// A page that records what it is asked to open. The device checks answer from plain flags, so the
// results don't depend on the machine. The folder browser is still presented, the image picker
// only with `realPicker`, and a web link is just noted.
class BoxPage : public TestPage
{
public:
    using TestPage::TestPage;
    // Read at the moment of the swipe, so a test may change it between two swipes of the same
    // page.
    bool cameraAvailable = true;
    bool libraryAvailable = true;
    // One entry for each request, true for the camera and false for the library, whether or not a
    // picker came on screen. It grows over a whole test, so code that expects exactly one entry
    // needs it empty beforehand.
    std::vector<bool> pickers; // camera flag of each picker shown
    std::vector<QUrl> browsed;
    std::vector<QString> boxFolders;
    // With `realPicker` the page's own picker shows, as in the app.
    bool realPicker = false;

protected:
    void presentBoxBrowser(const QString &clientID, const QString &clientSecret, const QString &folderID) override
    {
        // Noted before the base presents the browser, so a test can compare the ID the page asked
        // for with the one the browser ends up showing.
        boxFolders.push_back(folderID);
        TestPage::presentBoxBrowser(clientID, clientSecret, folderID);
    }
    bool isCameraAvailable() override { return cameraAvailable; }
    bool isPhotoLibraryAvailable() override { return libraryAvailable; }
    void presentImagePicker(bool isCamera) override
    {
        // Without `realPicker` nothing is presented here; the test then plays the picker's part by
        // calling imagePickerDidFinishPicking() or imagePickerDidCancel() on the page itself.
        pickers.push_back(isCamera);
        if (realPicker)
            TestPage::presentImagePicker(isCamera);
    }
    void openInAppBrowserForUrl(const QUrl &url) override { browsed.push_back(url); }
};

// Builds a page over one row with two Box cells and points the shared BoxClient at the publisher.
// A test taps a swipe item with swipe(), hands over a photo, waits with settleUpload(), and then
// looks at the alert, the page's pending upload and the files in folder(). The Box client, the
// Coffer and the privacy settings are shared state that outlives a test, which is why SetUp()
// resets them before the page is made.
class BoxUploadServerTest : public servertest::ServerTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }

    // Declared ahead of the page and the navigation controller, so it is destroyed after them.
    kit::test::Harness harness{kit::DeviceProfile::tablet()};
    std::shared_ptr<BoxPage> page;
    kit::Ref<kit::NavigationController> navigation;
    Ref<ZLDataItem> item;
    Ref<ZLGrid> grid;
    Ref<ZLDIRow> row;
    // Counted up by the sign-in prompt through a pointer to this field; the tests read it to tell
    // whether a swipe needed a sign-in.
    int signInPages = 0;

    void SetUp() override
    {
        servertest::ServerTest::SetUp();
        setClient(QStringLiteral("box-client"), QStringLiteral("box-secret"));
        // The flag and the two Coffer entries record the client adopted for the installation. Left
        // over from another test they would have this one's client refused, as
        // AnotherClient_IsRefusedAndOpensNothing shows.
        ZLCredentialHelper::setDidSetBoxClient(false);
        (void)Coffer::removeValueForKey(ZLCredentialHelper::kBoxClientIDSuffix);
        (void)Coffer::removeValueForKey(ZLCredentialHelper::kBoxClientSecretSuffix);
        // Both accesses are granted up front, so a refusal in a test comes from what that test has
        // changed.
        ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::Authorized));
        ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::PhotoLibrary, AuthorizationStatus::Authorized));
        BoxClient &client = BoxClient::defaultClient();
        // The client is shared by the tests, and a session left in it would let a swipe through
        // without a sign-in page and upset the counts in `signInPages`.
        client.signOut();
        // Every Box address now lies under the publisher's box/ path, which is why the injected
        // faults name box/upload/api/2.0/files/content and the sign-in page is found at
        // /box/oauth2/authorize.
        client.setAddresses(platform::box::BoxAddresses::under(publisher.url(QStringLiteral("box/"))));
        client.setSignInPrompt(boxtest::formPrompt(true, &signInPages));

        // The records hang together by their links: grid, row and columns belong to the data item,
        // and a cell joins one column to the row. boxModel() later finds the cell through the row.
        item = main()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI_SITES"));
        grid = main()->insert<ZLGrid>();
        grid->setDataItem(item);
        row = main()->insert<ZLDIRow>();
        row->setRowID(1);
        row->setDataItem(item);
        for (const auto &[id, value] : std::vector<std::pair<QString, QString>>{
                 {"C_BOX", kFolderLink}, {"C_ROOT", "https://app.box.com/files/0/f/0"}}) {
            Ref<ZLDIColumn> column = main()->insert<ZLDIColumn>();
            column->setColumnID(id);
            column->setDataItem(item);
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            cell->setColumnID(id);
            cell->setValue(value);
            cell->setColumn(column);
            cell->setRow(row);
        }
        save();
        page = std::make_shared<BoxPage>();
        page->setTitle(QStringLiteral("Sites"));
        navigation = std::make_shared<kit::NavigationController>(page);
        harness.setRootViewController(navigation);
        harness.flush();
    }

    void TearDown() override
    {
        // A test that stops at a failed ASSERT while a request is held doesn't reach its own
        // release, so it is done here, before anything is taken down.
        publisher.releaseHeld();
        BoxClient::defaultClient().signOut();
        // The prompt was given the address of `signInPages`, so it has to go before the fixture
        // does.
        BoxClient::defaultClient().setSignInPrompt(nullptr);
        ZLCredentialHelper::setDidSetBoxClient(false);
        // An empty controller takes the page's place as root before the references to the page and
        // its model objects are dropped.
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        navigation.reset();
        page.reset();
        row = nullptr;
        grid = nullptr;
        item = nullptr;
        servertest::ServerTest::TearDown();
    }

    // Stores the pair under the keys of the column's credential, not under those of the adopted
    // client. An ASSERT that fails in here leaves only this helper; the test that called it goes
    // on, already marked as failed.
    static void setClient(const QString &clientID, const QString &secret)
    {
        ASSERT_TRUE(Coffer::setString(clientID, ZLCredentialHelper::boxClientIDKey(kCredentialID)));
        ASSERT_TRUE(Coffer::setString(secret, ZLCredentialHelper::boxClientSecretKey(kCredentialID)));
    }

    // Builds the view model a swipe acts on. The folder link comes from the row's cell and the
    // credential from the grid column. Each call inserts a new grid column, for example GC_C_BOX
    // for C_BOX, so models from two calls share the row and cell but not the column.
    CellViewModelRef boxModel(const QString &dataItemColumnID = QStringLiteral("C_BOX"))
    {
        Ref<ZLGridColumn> c = main()->insert<ZLGridColumn>();
        c->setColumnID(QStringLiteral("GC_") + dataItemColumnID);
        c->setColumnType(QStringLiteral("BoxFolder"));
        c->setDataItemColumnID(dataItemColumnID);
        c->setColumnFriendlyName(QStringLiteral("Photos"));
        c->setCredentialID(kCredentialID);
        c->setGrid(grid);
        auto m = std::make_shared<CellViewModel>();
        m->setMetaDataColumn(c);
        m->setDiRow(row);
        // Looked up by column ID, so the argument has to be one of the columns SetUp() made: C_BOX
        // or C_ROOT.
        m->setDiCell(row->DIcellForDIcolumnID(dataItemColumnID));
        return m;
    }

    // A swipe item tapped; `answers`: something comes of it (an alert, a picker, the folder
    // browser), waited for before the rest settles.
    void swipe(KOVPanItemType type, const CellViewModelRef &model, bool answers = true)
    {
        // The list may hold entries from earlier swipes, as in the camera test that swipes twice,
        // so an answer is a longer list and not merely a filled one.
        const size_t pickers = page->pickers.size();
        page->performActionForPanItemType(type, model, page->view(), QRect());
        // The outcome of this wait is not reported: after 20 seconds without an answer the code
        // simply goes on, and the caller's own checks have to notice. Where silence is the
        // expected result `answers` must be false, or the wait runs its full length.
        if (answers)
            dispatch::runMainUntil(
                [&] {
                    harness.flush(20);
                    return harness.currentAlert() || page->pickers.size() > pickers
                           || dynamic_cast<ZLBoxViewController *>(page->presentedViewController());
                },
                20000);
        settle(400);
    }

    void settle(int ms = 200)
    {
        // The main queue runs first and the harness is flushed after it, so that changes made by
        // queued work have reached the views when the test looks.
        dispatch::runMainFor(ms);
        harness.flush();
    }
    // Until an alert is up.
    bool alertShown()
    {
        return dispatch::runMainUntil([&] { harness.flush(20); return harness.currentAlert() != nullptr; }, 20000);
    }

    // Searches the whole presented chain, as the wait screen need not be the first controller in
    // it. Null means it is not up. Callers ask again each time instead of keeping the pointer,
    // because the screen may go between two looks.
    ZLActivityIndicatorViewController *waitScreen() const
    {
        for (kit::ViewController *shown : harness.presentedChain())
            if (auto *wait = dynamic_cast<ZLActivityIndicatorViewController *>(shown))
                return wait;
        return nullptr;
    }

    // Until the upload has ended: its wait screen gone, and the alert up when one is expected.
    // `arrived`, when given, tells an upload that came and went between two looks.
    bool settleUpload(bool expectAlert = false, int timeoutMs = 15000, const std::function<bool()> &arrived = {})
    {
        // The time limit holds for each wait on its own: with the default of 15 seconds and an
        // expected alert, the three waits can take up to 45 seconds together.
        auto until = [&](const std::function<bool()> &condition) {
            return dispatch::runMainUntil(
                [&] {
                    harness.flush(20);
                    return condition();
                },
                timeoutMs);
        };
        // The start has to be seen first. Before the upload begins there is no wait screen either,
        // so waiting only for its absence would succeed at once. An alert or `arrived` also
        // counts, for an upload too quick to be caught.
        bool ended = until([&] { return waitScreen() || harness.currentAlert() || (arrived && arrived()); });
        // The wait stands to the left of `&& ended` so that it runs even when the start was
        // missed; the earlier failure still carries through to the result.
        ended = until([&] { return !waitScreen(); }) && ended;
        // Waited for last, since the alert may come up only once the wait screen has left.
        if (expectAlert)
            ended = until([&] { return harness.currentAlert() != nullptr; }) && ended;
        settle(300);
        return ended;
    }

    // The place where the publisher keeps what was uploaded to a Box folder, by folder ID:
    // uploads/box/12345 by default. Asking for it does not create it, so a test can take a missing
    // directory as proof that nothing arrived.
    QDir folder(const QString &id = QStringLiteral("12345")) const
    {
        return QDir(QDir(publisher.dataFolder()).filePath(QStringLiteral("uploads/box/") + id));
    }

    static QImage photo(int side = 64)
    {
        QImage image(side, side, QImage::Format_RGB32);
        // The fixed seed gives the same noise at each call, so a test can compare the stored photo
        // pixel by pixel. Noise also hardly compresses, so the side length really decides how much
        // is sent.
        QRandomGenerator generator(7);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.setPixel(x, y, generator.generate());
        return image;
    }

    // Picks `image` in the library of the cell's swipe item "Photos".
    void pickFromLibrary(const QImage &image)
    {
        swipe(KOVPanItemType::photos, boxModel());
        // Exactly one library picker must have been asked for, so a test that picks more than once
        // has to clear `pickers` in between. The image then goes in as the second argument with a
        // null first one.
        ASSERT_EQ(page->pickers, std::vector<bool>{false});
        page->imagePickerDidFinishPicking(QImage(), image);
    }
};

TEST_F(BoxUploadServerTest, FileName_IsTheUtcTimeThenTheAttempt)
{
    const QDateTime taken(QDate(2017, 3, 5), QTime(14, 7, 9), Qt::UTC);
    const struct Case
    {
        QDateTime when;
        // Counts from 1. The first attempt has the bare name; a number in brackets appears from
        // the second on.
        int attempt;
        const char *name;
    } cases[] = {
        {taken, 1, "2017-03-05 14:07:09 +0000.png"},
        {taken, 2, "2017-03-05 14:07:09 +0000 (2).png"},
        {taken, 3, "2017-03-05 14:07:09 +0000 (3).png"},
        {taken.toTimeZone(QTimeZone(2 * 3600)), 1, "2017-03-05 14:07:09 +0000.png"},
    };
    // The last case is the same instant in a zone two hours ahead, 16:07:09 on the local clock. It
    // must still give 14:07:09 +0000, so the name doesn't depend on the zone of the time passed
    // in.
    for (const Case &c : cases)
        EXPECT_EQ(TabContainerViewController::boxUploadFileName(c.when, c.attempt), QLatin1String(c.name)) << c.name;
}

TEST_F(BoxUploadServerTest, Photos_UploadIntoTheCellsFolder_WithProgress)
{
    // The wait screen's bar, as it moves.
    kit::Ref<ZLActivityIndicatorViewController> wait = page->indicationViewController();
    // The progress bar has to exist before the signal can be connected, and the connection has to
    // be made before the upload, or the first values would be missed.
    wait->loadViewIfNeeded();
    ASSERT_NE(wait->progressView(), nullptr);
    std::vector<int> values;
    // QProgressBar sends this signal only when its value changes, so the list holds the steps of
    // the bar and not each report of progress.
    QObject::connect(wait->progressView(), &QProgressBar::valueChanged, [&values](int value) { values.push_back(value); });

    swipe(KOVPanItemType::photos, boxModel());
    ASSERT_EQ(page->pickers, std::vector<bool>{false});
    // The sign-in comes before the picker: by the time the library is asked for, the page has been
    // shown once.
    EXPECT_EQ(signInPages, 1);
    // 1 while a Box upload is pending, 0 when none is. Type, folder and credential are set
    // together by the swipe and cleared together.
    EXPECT_EQ(page->imageServiceType(), 1u);
    EXPECT_EQ(page->boxFolderID(), QStringLiteral("12345"));
    EXPECT_EQ(page->currentBoxCredID(), kCredentialID);

    // 900 by 900 pixels of noise are about 2.4 MB of colour data, enough for the upload to last
    // over several looks. That is why settleUpload() is called below without `arrived`.
    const QImage image = photo(900);
    page->imagePickerDidFinishPicking(QImage(), image);
    // Cleared at once; the upload has the folder and credential it needs.
    EXPECT_EQ(page->imageServiceType(), 0u);
    EXPECT_TRUE(page->boxFolderID().isEmpty());
    EXPECT_TRUE(page->currentBoxCredID().isEmpty());
    ASSERT_TRUE(settleUpload());
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();

    const QStringList stored = folder().entryList(QDir::Files);
    ASSERT_EQ(stored.size(), 1);
    // Only the form of the name can be checked, as the second of the upload isn't known. The
    // pattern has no room for a number in brackets: in an empty folder the first attempt must
    // succeed.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\+0000\\.png$")).match(stored.front()).hasMatch())
        << stored.front().toStdString();
    QImage uploaded;
    ASSERT_TRUE(uploaded.load(folder().filePath(stored.front()), "PNG"));
    // A PNG may load in another pixel format, and QImage counts images of different formats as
    // unequal, so it is brought to the format of photo() first.
    EXPECT_EQ(uploaded.convertToFormat(QImage::Format_RGB32), image);

    ASSERT_FALSE(values.empty());
    // The bar must start at 0 and never step back; equal neighbours would pass. A full bar at the
    // end is not demanded, only that it moved.
    EXPECT_EQ(values.front(), 0);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GT(values.back(), 0);
}

TEST_F(BoxUploadServerTest, NameClash_GainsTheNextNumberBeforeTheExtension)
{
    // Whatever second the upload is named by, its name is taken already.
    ASSERT_TRUE(folder().mkpath(QStringLiteral(".")));
    // The names are built in UTC from here on: 23 files, for the seconds from two before now to
    // twenty after. An upload named within that span finds its first name taken, while the name
    // with (2) is free.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int s = -2; s <= 20; ++s) {
        QFile taken(folder().filePath(TabContainerViewController::boxUploadFileName(now.addSecs(s))));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("earlier photo");
    }
    // Counted after the 23 files are in place, so that one file more means the photo has arrived.
    const qsizetype before = folder().entryList(QDir::Files).size();
    pickFromLibrary(photo());
    // A small photo can be up and its wait screen gone before the first look.
    ASSERT_TRUE(settleUpload(false, 15000, [&] { return folder().entryList(QDir::Files).size() > before; }));
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    // One match shows that the second attempt was enough; the total checked below shows that no
    // further copy was stored under another name.
    const QStringList second = folder().entryList({QStringLiteral("* (2).png")}, QDir::Files);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(folder().entryList(QDir::Files).size(), before + 1);
    QFile file(folder().filePath(second.front()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The PNG signature tells the uploaded photo from the text written into the files that were
    // there before.
    EXPECT_TRUE(file.readAll().startsWith("\x89PNG"));
}

TEST_F(BoxUploadServerTest, AnotherClient_IsRefusedAndOpensNothing)
{
    // An earlier run adopted another client for this installation.
    ASSERT_TRUE(Coffer::setString(QStringLiteral("first-client"), ZLCredentialHelper::kBoxClientIDSuffix));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("first-secret"), ZLCredentialHelper::kBoxClientSecretSuffix));
    // All three swipe items go through the same check of the client, so each must give the same
    // message.
    for (KOVPanItemType type : {KOVPanItemType::camera, KOVPanItemType::photos, KOVPanItemType::folder}) {
        swipe(type, boxModel());
        ASSERT_TRUE(alertShown()) << int(type);
        EXPECT_EQ(harness.alertTitle(), QString());
        EXPECT_EQ(harness.alertMessage(), QStringLiteral("Changing Box client is not allowed,\nPlease contact your administrator."));
        EXPECT_EQ(harness.alertActionTitles(), QStringList{"OK"});
        // The alert has to go before the next swipe, whose wait would otherwise end at once on the
        // old one.
        harness.triggerAlertAction(QStringLiteral("OK"));
        settle();
    }
    // Checked once after the loop, for the three items together. No sign-in page was shown either,
    // so the client is compared before any sign-in starts.
    EXPECT_TRUE(page->pickers.empty());
    EXPECT_TRUE(page->browsed.empty());
    EXPECT_EQ(signInPages, 0);

    // A credential without its secret.
    (void)Coffer::removeValueForKey(ZLCredentialHelper::kBoxClientIDSuffix);
    (void)Coffer::removeValueForKey(ZLCredentialHelper::kBoxClientSecretSuffix);
    // The flag is cleared along with the stored pair, as in SetUp(). With the adopted client still
    // there, the refusal of another client could hide the message this part is after.
    ZLCredentialHelper::setDidSetBoxClient(false);
    setClient(QStringLiteral("box-client"), QString());
    swipe(KOVPanItemType::photos, boxModel());
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Required credentials are missing,\nPlease try again or contact your administrator."));
    EXPECT_TRUE(page->pickers.empty());
}

TEST_F(BoxUploadServerTest, RefusedSignIn_SaysNothingAndClearsThePendingUpload)
{
    // Replaces the prompt from SetUp() with one whose sign-in is refused; it still counts its
    // pages in the same field.
    BoxClient::defaultClient().setSignInPrompt(boxtest::formPrompt(false, &signInPages));
    for (KOVPanItemType type : {KOVPanItemType::camera, KOVPanItemType::photos}) {
        // Nothing is going to appear, so swipe() is told not to wait for an answer and only lets
        // things settle.
        swipe(type, boxModel(), false);
        EXPECT_EQ(harness.currentAlert(), nullptr) << int(type);
        EXPECT_TRUE(page->pickers.empty()) << int(type);
        EXPECT_EQ(page->imageServiceType(), 0u);
        EXPECT_TRUE(page->boxFolderID().isEmpty()) << int(type);
        EXPECT_TRUE(page->currentBoxCredID().isEmpty()) << int(type);
    }
    // One page for each swipe: a refused sign-in is not remembered, and the next swipe asks again.
    EXPECT_EQ(signInPages, 2);
}

TEST_F(BoxUploadServerTest, Cancel_EndsAtTheTapAndShowsNothing)
{
    // Set before the photo is picked, so the upload request is kept at the publisher without an
    // answer and the upload can't end by itself before the cancel.
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("path"), QStringLiteral("box/upload/api/2.0/files/content")},
                                       {QStringLiteral("fault"), QStringLiteral("hold")}}));
    pickFromLibrary(photo());
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(50); return waitScreen() != nullptr; }, 20000));
    // The request must have reached the publisher before the tap, so that the cancel meets a
    // transfer under way and not one still being prepared.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    ASSERT_TRUE(waitScreen()->isCancelable());
    for (const auto &[profileName, profile] : std::vector<std::pair<QString, kit::DeviceProfile>>{
             {"tablet", kit::DeviceProfile::tablet()}, {"phone", kit::DeviceProfile::phone()}}) {
        harness.setProfile(profile);
        // The bar is put at a fixed 60 percent without animation, so that the pictures for both
        // profiles show the same state wherever the real transfer stands.
        waitScreen()->setProgress(0.6f, false);
        harness.flush();
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("box-upload-progress-%1").arg(profileName)));
    }
    harness.setProfile(kit::DeviceProfile::tablet());
    harness.flush();
    waitScreen()->cancelButtonAction();
    // The request is still held at this point, so the wait screen can only leave because of the
    // tap and not because the service has answered.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return !waitScreen(); }, 20000));
    settle(300);
    EXPECT_EQ(waitScreen(), nullptr);
    EXPECT_EQ(harness.currentAlert(), nullptr) << harness.alertMessage().toStdString();
    // The late answer is let go only now. Half a second later there must still be no alert and no
    // wait screen: a cancelled upload stays quiet whatever comes back.
    publisher.releaseHeld();
    settle(500);
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(waitScreen(), nullptr);
}

TEST_F(BoxUploadServerTest, OtherFailures_TellTheirReason)
{
    const struct Case
    {
        const char *what;
        QJsonObject fault;
        // The text the alert must show. Left empty, as for the broken connection, it means that
        // any message will do as long as there is one.
        QString message;
    } cases[] = {
        {"the service fails",
         {{QStringLiteral("path"), QStringLiteral("box/upload/api/2.0/files/content")}, {QStringLiteral("fault"), QStringLiteral("error")},
          {QStringLiteral("httpStatus"), 503},
          {QStringLiteral("body"), QStringLiteral("{\"type\":\"error\",\"status\":503,\"message\":\"Unavailable\"}")}},
         QStringLiteral("Unavailable")},
        {"the connection breaks",
         {{QStringLiteral("path"), QStringLiteral("box/upload/api/2.0/files/content")}, {QStringLiteral("fault"), QStringLiteral("close")}},
         QString()},
    };
    for (const Case &c : cases) {
        // pickFromLibrary() expects exactly one entry, so the one from the case before has to go.
        page->pickers.clear();
        ASSERT_TRUE(publisher.injectFault(c.fault)) << c.what;
        pickFromLibrary(photo());
        ASSERT_TRUE(settleUpload(true)) << c.what;
        ASSERT_NE(harness.currentAlert(), nullptr) << c.what;
        EXPECT_EQ(harness.alertTitle(), QString());
        // That message is kept for a folder the service doesn't know; a 503 or a broken connection
        // must not be told as one.
        EXPECT_NE(harness.alertMessage(), QStringLiteral("Invalid folder")) << c.what;
        EXPECT_FALSE(harness.alertMessage().isEmpty()) << c.what;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(harness.alertMessage(), c.message) << c.what;
        }
        harness.triggerAlertAction(QStringLiteral("OK"));
        settle();
    }
}

TEST_F(BoxUploadServerTest, AFolderTheServiceDoesNotKnow_IsAnInvalidFolder)
{
    // The 404 has to come out as the page's own message and not as the text in the body. Compare
    // the 503 in OtherFailures_TellTheirReason, whose body text is shown as it is.
    ASSERT_TRUE(publisher.injectFault(
        {{QStringLiteral("path"), QStringLiteral("box/upload/api/2.0/files/content")}, {QStringLiteral("fault"), QStringLiteral("error")},
         {QStringLiteral("httpStatus"), 404},
         {QStringLiteral("body"), QStringLiteral("{\"type\":\"error\",\"status\":404,\"code\":\"not_found\",\"message\":\"Not Found\"}")}}));
    pickFromLibrary(photo());
    ASSERT_TRUE(settleUpload(true));
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(waitScreen(), nullptr) << "told once the wait screen has gone";
    EXPECT_EQ(harness.alertTitle(), QString());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Invalid folder"));
    EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
    harness.triggerAlertAction(QStringLiteral("OK"));
    settle();
    // Passes with the directory missing as well as with an empty one; only a stored file fails it.
    EXPECT_FALSE(folder().exists() && !folder().entryList(QDir::Files).isEmpty()) << "nothing was stored";
}

TEST_F(BoxUploadServerTest, CancelledPicker_LeavesNothingToUpload)
{
    swipe(KOVPanItemType::photos, boxModel());
    ASSERT_EQ(page->pickers.size(), 1u);
    page->imagePickerDidCancel();
    EXPECT_EQ(page->imageServiceType(), 0u);
    EXPECT_TRUE(page->boxFolderID().isEmpty());
    publisher.clearRecordedRequests();
    // An image delivered after the cancel finds no pending upload, so it must be dropped: no wait
    // screen, no alert, and not even a directory for the folder.
    page->imagePickerDidFinishPicking(photo(), QImage());
    settle(500);
    EXPECT_EQ(waitScreen(), nullptr);
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_FALSE(folder().exists());
}

TEST_F(BoxUploadServerTest, NoDeviceOrNoAccess_IsToldBeforeAnySignIn)
{
    // Each row has one thing wrong. The first two lack the device while access is granted, the
    // last two have the device while access is denied, so each message can be traced to its own
    // check.
    const struct Case
    {
        KOVPanItemType type;
        bool camera;
        bool library;
        AuthorizationStatus access;
        const char *message;
    } cases[] = {
        {KOVPanItemType::camera, false, true, AuthorizationStatus::Authorized, "Camera is not available."},
        {KOVPanItemType::photos, true, false, AuthorizationStatus::Authorized, "Photo album is not available."},
        {KOVPanItemType::camera, true, true, AuthorizationStatus::Denied,
         "Zenlark does not have access to your camera.\nYou can enable access in Privacy Settings."},
        {KOVPanItemType::photos, true, true, AuthorizationStatus::Denied,
         "Zenlark does not have access to your photos.\nYou can enable access in Privacy Settings."},
    };
    for (const Case &c : cases) {
        page->cameraAvailable = c.camera;
        page->libraryAvailable = c.library;
        // Both accesses get the same value; the type of the swipe decides which of them matters.
        ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, c.access));
        ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::PhotoLibrary, c.access));
        swipe(c.type, boxModel());
        ASSERT_TRUE(alertShown()) << c.message;
        EXPECT_EQ(harness.alertTitle(), QString());
        EXPECT_EQ(harness.alertMessage(), QLatin1String(c.message));
        EXPECT_EQ(harness.alertActionTitles(), QStringList{"OK"});
        harness.triggerAlertAction(QStringLiteral("OK"));
        settle();
    }
    // After all four cases no picker was asked for and no sign-in page shown, so the device and
    // the access are checked before the client signs in.
    EXPECT_TRUE(page->pickers.empty());
    EXPECT_EQ(signInPages, 0);
}

TEST_F(BoxUploadServerTest, WithoutAVideoDevice_TheCameraIsNotAvailable)
{
    // The camera module loads; on a machine without a video device (CI) it finds no camera.
    ASSERT_NE(platform::camera::cameraCapture(), nullptr);
    if (platform::camera::isCameraAvailable())
        GTEST_SKIP() << "this machine has a camera";
    // A plain TestPage leaves out the flags of BoxPage, so its answer comes from the real camera
    // check. swipe() acts on `page` and can't be used for it, hence the direct call below.
    auto plain = std::make_shared<TestPage>();
    navigation->pushViewController(plain, false);
    harness.flush();
    plain->performActionForPanItemType(KOVPanItemType::camera, boxModel(), plain->view(), QRect());
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Camera is not available."));
    EXPECT_EQ(signInPages, 0);
}

TEST_F(BoxUploadServerTest, Camera_OpensTheCameraPickerAfterTheSignIn)
{
    swipe(KOVPanItemType::camera, boxModel());
    EXPECT_EQ(page->pickers, std::vector<bool>{true});
    EXPECT_EQ(page->imageServiceType(), 1u);
    EXPECT_EQ(signInPages, 1);
    // Signed in once: the next swipe needs no page.
    page->imagePickerDidCancel();
    swipe(KOVPanItemType::camera, boxModel());
    // Two pickers but still one sign-in page: cancelling the picker drops the pending upload and
    // leaves the session alone.
    EXPECT_EQ(page->pickers, (std::vector<bool>{true, true}));
    EXPECT_EQ(signInPages, 1);
}

TEST_F(BoxUploadServerTest, Folder_OpensTheCellsFolderTheRootAsZero)
{
    // The empty entry stands for boxModel()'s default column, C_BOX, so the loop opens folder
    // 12345 first and the root, 0, second.
    for (const QString &column : {QString(), QStringLiteral("C_ROOT")}) {
        swipe(KOVPanItemType::folder, column.isEmpty() ? boxModel() : boxModel(column));
        auto *browser = dynamic_cast<ZLBoxViewController *>(page->presentedViewController());
        ASSERT_TRUE(browser) << "the folder browser is presented";
        ASSERT_TRUE(browser->rootFolderView());
        EXPECT_EQ(browser->rootFolderView()->folderID(), page->boxFolders.back());
        // The browser has to be gone before the next round, as swipe() takes any presented folder
        // browser for its answer and would stop waiting at the old one.
        page->dismiss(false);
        settle();
    }
    EXPECT_EQ(page->boxFolders, (std::vector<QString>{QStringLiteral("12345"), QStringLiteral("0")}));
    EXPECT_TRUE(page->browsed.empty()) << "no web page stands in for the folder";
    EXPECT_EQ(harness.currentAlert(), nullptr);
}


// A web view that answers the Box sign-in page as a person would: "Allow" sends the page's form
// and the service's redirect is put to the view's delegate, as the engine puts each navigation.
// With `allow` false it only keeps the page, as a person who has not answered yet.
class SigningInWebView : public platform::web::WebView
{
public:
    // The widget belongs to its Qt parent. The view holds it through a QPointer, which turns null
    // when the widget is deleted.
    SigningInWebView(QWidget *parent, bool allow) : m_widget(new QWidget(parent)), m_allow(allow) {}

    QWidget *widget() const override { return m_widget; }
    void setDelegate(platform::web::WebViewDelegate *delegate) override { m_delegate = delegate; }
    void setSelfSignedExceptionDomains(const QStringList &) override {}
    void load(const QUrl &url) override
    {
        // Set before anything is decided, so the address of the sign-in page can be read even when
        // `allow` is false and the page just stays.
        m_url = url;
        if (!m_allow || (m_delegate && !m_delegate->webViewShouldStartLoad(url, true)))
            return;
        // Only the path changes, from /box/oauth2/authorize to /box/oauth2/approve; the query with
        // the client's details goes along unchanged.
        QUrl approve = url;
        approve.setPath(approve.path().replace(QLatin1String("/authorize"), QLatin1String("/approve")));
        // Created on the first load and shared by all these views, so a request isn't cut off when
        // the view that sent it goes.
        static QNetworkAccessManager *network = new QNetworkAccessManager;
        QNetworkRequest request(approve);
        // The redirect must not be followed: its target is the answer to be put to the delegate,
        // and following it would request that address instead.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = network->get(request);
        QPointer<QWidget> alive = m_widget;
        // The reply itself is the context, so this runs and frees the reply even when the sheet
        // has closed meanwhile. `alive` is tested first for that reason: with the widget gone, no
        // member of the view is touched.
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, alive, reply] {
            reply->deleteLater();
            const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            // The target is only offered to the delegate and not loaded here, whatever the answer;
            // a yes merely moves the reported address.
            if (alive && m_delegate && !location.isEmpty() && m_delegate->webViewShouldStartLoad(location, true))
                m_url = location;
        });
    }
    void reload() override {}
    void stopLoading() override {}
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void goBack() override {}
    void goForward() override {}
    double estimatedProgress() const override { return 0; }
    QUrl url() const override { return m_url; }

private:
    QPointer<QWidget> m_widget;
    bool m_allow = true;
    platform::web::WebViewDelegate *m_delegate = nullptr;
    QUrl m_url;
};

// Runs the same page with its own sign-in sheet. The web view in the sheet is replaced by
// SigningInWebView, which asks the publisher for approval, so the way from the sheet to the
// delegate and back to the picker is the page's own.
class BoxWebSignInTest : public BoxUploadServerTest
{
protected:
    int webViews = 0;
    // Read when the sheet creates its web view, so a test has to set it before the swipe.
    bool allow = true;

    void SetUp() override
    {
        // The base goes first: it installs the form prompt that is taken out again below.
        BoxUploadServerTest::SetUp();
        // The page's own sign-in, not the tests' form.
        BoxClient::defaultClient().setSignInPrompt(nullptr);
        platform::web::setWebViewFactoryForTesting([this](QWidget *parent) {
            ++webViews;
            return std::make_unique<SigningInWebView>(parent, allow);
        });
        // The list belongs to the shared application and may hold addresses opened by earlier
        // tests.
        kit::Application::shared().clearOpenedURLs();
    }

    void TearDown() override
    {
        // The factory captured this fixture, so it is removed before the fixture is taken down.
        platform::web::setWebViewFactoryForTesting(nullptr);
        BoxUploadServerTest::TearDown();
    }

    BoxSignInViewController *signInSheet() const
    {
        for (kit::ViewController *shown : harness.presentedChain())
            if (auto *sheet = dynamic_cast<BoxSignInViewController *>(shown))
                return sheet;
        return nullptr;
    }
};

// Photos: the sign-in page shows in the app's own web view, in a sheet over the page; once the
// user allows, the sheet goes and the library picker opens. Nothing goes to the desktop's browser.
TEST_F(BoxWebSignInTest, Photos_SignInRunsInTheAppsWebView_ThenTheLibraryOpens)
{
    swipe(KOVPanItemType::photos, boxModel());
    // An alert ends the wait too, so a failed sign-in shows up at the checks below and not as a
    // long timeout.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return !page->pickers.empty() || harness.currentAlert(); }, 15000))
        << "the library picker opens after the sign-in";
    EXPECT_EQ(page->pickers, std::vector<bool>{false});
    EXPECT_EQ(webViews, 1);
    EXPECT_EQ(signInSheet(), nullptr) << "the sign-in sheet has gone";
    EXPECT_TRUE(kit::Application::shared().openedURLs().isEmpty()) << "nothing was handed to the desktop";
    EXPECT_EQ(harness.currentAlert(), nullptr) << qPrintable(harness.alertMessage());
    EXPECT_EQ(page->imageServiceType(), 1u);
}

// The sheet stays until the user answers; its Cancel ends the sign-in: the sheet goes, nothing
// opens, nothing is pending, and no message is shown.
TEST_F(BoxWebSignInTest, Cancel_ClosesTheSheetAndOpensNothing)
{
    // The web view now keeps the sign-in page unanswered, which leaves the sheet up long enough to
    // be looked at and cancelled.
    allow = false;
    swipe(KOVPanItemType::photos, boxModel());
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return signInSheet() != nullptr; }, 5000));
    BoxSignInViewController *sheet = signInSheet();
    ASSERT_TRUE(sheet->webView());
    EXPECT_EQ(sheet->pageUrl().path(), QStringLiteral("/box/oauth2/authorize"));
    // The ID stored in the Coffer for the column's credential has made its way into the address of
    // the sign-in page.
    EXPECT_EQ(QUrlQuery(sheet->pageUrl()).queryItemValue(QStringLiteral("client_id")), QStringLiteral("box-client"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("box-web-sign-in-sheet-tablet")));
    ASSERT_TRUE(sheet->cancelButton());
    ASSERT_TRUE(harness.tap(sheet->cancelButton()));
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return signInSheet() == nullptr; }, 5000));
    settle(300);
    EXPECT_TRUE(page->pickers.empty());
    EXPECT_EQ(page->imageServiceType(), 0u);
    EXPECT_TRUE(page->boxFolderID().isEmpty());
    EXPECT_EQ(harness.currentAlert(), nullptr) << qPrintable(harness.alertMessage());
    EXPECT_TRUE(kit::Application::shared().openedURLs().isEmpty());
}

// The whole road as in the app: signed in in the web view, a photo picked in the library that
// shows, and the upload under its wait screen once the library has gone; the photo lands in the
// cell's folder and nothing stays on screen.
TEST_F(BoxWebSignInTest, Photos_AfterTheSignIn_ThePickedPhotoUploadsOnceTheLibraryHasGone)
{
    // Set before the swipe, so the real library is presented and has to be dismissed before the
    // wait screen can take its place.
    page->realPicker = true;
    swipe(KOVPanItemType::photos, boxModel());
    // The sign-in sheet is itself a presented controller, so the wait is for something presented
    // that is not the sheet.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return page->presentedViewController() != nullptr && !signInSheet(); }, 15000));
    ASSERT_EQ(page->pickers, std::vector<bool>{false});
    auto *library = dynamic_cast<platform::imagepicker::ImagePickerController *>(page->presentedViewController());
    ASSERT_TRUE(library) << "the library is on screen";
    // The library leaves as in the app, over a real span of time.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Real);
    // The clock is shared, so the instant mode must come back however the test ends; the guard
    // also runs when a failed ASSERT returns early.
    const auto instant = qScopeGuard([] { kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant); });
    const QImage image = photo();
    page->imagePickerDidFinishPicking(QImage(), image);
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return !folder().entryList(QDir::Files).isEmpty(); }, 15000))
        << qPrintable(harness.alertMessage());
    // The file can arrive while the screens are still leaving in real time, so their departure is
    // waited for separately.
    ASSERT_TRUE(dispatch::runMainUntil([&] { harness.flush(20); return !page->presentedViewController() && !waitScreen(); }, 10000));
    settle(300);
    EXPECT_EQ(waitScreen(), nullptr);
    EXPECT_EQ(page->presentedViewController(), nullptr);
    EXPECT_EQ(harness.currentAlert(), nullptr) << qPrintable(harness.alertMessage());
}

} // namespace boxuploadtest
