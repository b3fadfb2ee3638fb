// The image row against the sample publisher: a picture held at the publisher arrives after its
// cell moved to another row (it lands in the cache under its own row only), a cancelled download
// leaves nothing behind, and the user's token goes to the publisher but not to another host.

#include "tests/server/ServerTestSupport.h"

#include "templates/base/PageWork.h"
#include "templates/base/RowViewModel.h"
#include "templates/lists/ListsRegistration.h"
#include "templates/lists/ZLTemplatesImageTableViewCell.h"

#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/SkinFonts.h"

#include "platform/kit/Nib.h"

namespace imagerowservertest {
namespace {

using namespace servertest;
namespace dispatch = platform::dispatch;
using ImageRow = ZLTemplatesImageTableViewCell;
template <class T>
using Ref = platform::store::Ref<T>;

// Sets up one grid with a single image column over one data item. Tests add data rows through
// modelFor and watch the cell, the page cache and the publisher's request journal.
class ImageCellServerTest : public ServerTest
{
protected:
    // Runs once for the suite, ahead of each SetUp, which needs the interface files registered to
    // load the cell by name.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerListsInterfaceFiles();
    }

    void SetUp() override
    {
        ServerTest::SetUp();
        // Makes the server manager the source of pictures, so a URL column causes real requests to
        // the publisher.
        ServerManager::registerImageLoader();
        item = main()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI1"));
        grid = main()->insert<ZLGrid>();
        grid->setTemplateID(QStringLiteral("T1"));
        grid->setDataItem(item);
        column = main()->insert<ZLGridColumn>();
        column->setColumnID(QStringLiteral("G1"));
        // Links the grid column to the data: modelFor stores its values under C1, while G1 is the
        // grid column's own ID.
        column->setDataItemColumnID(QStringLiteral("C1"));
        column->setColumnType(QStringLiteral("Image"));
        // The content holds the model type; URL makes the row download the address in its value.
        column->setContent(QStringLiteral("URL"));
        column->setColumnFriendlyName(QStringLiteral("Logo"));
        column->setGrid(grid);
        cell.reset(kit::Nib::loadFirst<ImageRow>(ImageRow::NibName));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the cell
        // without checking it.
        ASSERT_TRUE(cell);
        cell->resize(375, 142);
    }
    // Lets go of the cell and then the records in reverse order of creation, before the base
    // fixture tears down its part.
    void TearDown() override
    {
        cell.reset();
        column = nullptr;
        grid = nullptr;
        item = nullptr;
        ServerTest::TearDown();
    }

    // The model of a data row whose image column holds `address`.
    CellViewModelRef modelFor(const QString &address)
    {
        Ref<ZLDIRow> row = main()->insert<ZLDIRow>();
        // A fresh ID for each call keeps the rows apart, and with them their cache entries.
        row->setRowID(++m_rows);
        row->setDataItem(item);
        // The data column is shared by the rows of one test: the first call creates it and later
        // calls find it.
        Ref<ZLDIColumn> dataColumn = item->DIcolumnWithID(QStringLiteral("C1"));
        if (!dataColumn) {
            dataColumn = main()->insert<ZLDIColumn>();
            dataColumn->setColumnID(QStringLiteral("C1"));
            dataColumn->setDataItem(item);
        }
        Ref<ZLDICell> value = main()->insert<ZLDICell>();
        value->setColumnID(QStringLiteral("C1"));
        value->setValue(address);
        value->setColumn(dataColumn);
        value->setRow(row);
        // The row model is built with one column, so its first column model is the image's.
        return RowViewModel::createRowModelForRow(row, {column}, page)->columnsModels().first();
    }
    // An empty optional means nothing was stored, which differs from a stored placeholder.
    std::optional<QImage> cached(const CellViewModelRef &model) const { return page.sharedCache()->object(model->cacheKey(QString())); }
    int imageRequests()
    {
        int count = 0;
        // Counts by path prefix, so sign-in or data requests do not disturb the number.
        for (const QJsonValue &entry : journal())
            count += entry.toObject().value(QLatin1String("path")).toString().startsWith(QLatin1String("/images/"));
        return count;
    }

    Ref<ZLDataItem> item;
    Ref<ZLGrid> grid;
    Ref<ZLGridColumn> column;
    // Holds the picture cache that the row models share, which is why a picture outlasts the
    // cell's move to another row.
    PageWork page{QStringLiteral("images")};
    std::unique_ptr<ImageRow> cell;

private:
    int m_rows = 0;
};

TEST_F(ImageCellServerTest, APictureHeldPastReuse_LandsInTheCacheUnderItsOwnRowOnly)
{
    const QString logo = publisher.url(QStringLiteral("images/logo.png")).toString();
    // Must be set before the first draw, because setCellModel starts the request.
    ASSERT_TRUE(publisher.injectFault({{"path", "images/logo.png"}, {"fault", "hold"}}));
    CellViewModelRef first = modelFor(logo);
    CellViewModelRef second = modelFor(QStringLiteral("not a web address"));
    cell->setCellModel(first);
    EXPECT_EQ(cell->listImageView()->image(), ImageRow::placeholder());
    // Waits until the request has reached the publisher, so the reuse below happens with the
    // download truly under way.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    cell->prepareForReuse();
    cell->setCellModel(second);
    ASSERT_TRUE(publisher.releaseHeld());
    // Waits on the cache, not on the cell, since the cell has moved on and does not show this
    // picture.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cached(first).has_value(); }, 20000));
    EXPECT_NE(*cached(first), ImageRow::placeholder());
    EXPECT_EQ(cell->listImageView()->image(), ImageRow::placeholder()) << "the second row keeps its own picture";
    // The first row drawn again takes its picture from the cache, without a request.
    const int requests = imageRequests();
    cell->prepareForReuse();
    cell->setCellModel(first);
    EXPECT_EQ(cell->listImageView()->image(), *cached(first));
    // Leaves time for an unwanted request to show up in the journal.
    dispatch::runMainFor(100);
    EXPECT_EQ(imageRequests(), requests);
}

TEST_F(ImageCellServerTest, AMissingPictureCachesThePlaceholder_ACancelledOneNothing)
{
    CellViewModelRef missing = modelFor(publisher.url(QStringLiteral("images/no-such.png")).toString());
    cell->setCellModel(missing);
    // A failed download is stored as well, so the wait ends although no picture came.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cached(missing).has_value(); }, 20000));
    EXPECT_EQ(*cached(missing), ImageRow::placeholder());

    ASSERT_TRUE(publisher.injectFault({{"path", "images/logo.png"}, {"fault", "hold"}}));
    CellViewModelRef cancelled = modelFor(publisher.url(QStringLiteral("images/logo.png")).toString());
    cell->prepareForReuse();
    cell->setCellModel(cancelled);
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // Cancelling comes before the release, while the reply is still held; the other way round the
    // download could complete first.
    ServerManager::defaultManager().cancelImagesTasks();
    ASSERT_TRUE(publisher.releaseHeld());
    // There is no event to wait for when nothing should happen, so a fixed run gives a late
    // completion its chance.
    dispatch::runMainFor(300);
    EXPECT_FALSE(cached(cancelled).has_value());
    EXPECT_EQ(cell->listImageView()->image(), ImageRow::placeholder());
}

TEST_F(ImageCellServerTest, TheTokenGoesToThePublisherAndNotToAnotherHost)
{
    // A second publisher with the same pictures plays the foreign host, so the two requests differ
    // in host and not in path.
    tests::PublisherProcess elsewhere;
    QString error;
    ASSERT_TRUE(elsewhere.start(&error)) << error.toStdString();
    // Starts the record empty, so that it holds only what this test sends.
    elsewhere.clearRecordedRequests();
    setUseGateway(true);
    // The publisher's pictures are for a token it issued.
    SignInOutcome signedIn;
    ServerManager::defaultManager().authenticateGatewayUsername(kDemoUser, kDemoPassword, signedIn.completion());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return signedIn.calls > 0; }));
    ASSERT_FALSE(signedIn.error);

    CellViewModelRef own = modelFor(publisher.url(QStringLiteral("images/logo.png")).toString());
    CellViewModelRef foreign = modelFor(elsewhere.url(QStringLiteral("images/logo.png")).toString());
    // The cell moves on without waiting, so one cell starts both downloads; both still reach the
    // cache under their own rows.
    cell->setCellModel(own);
    cell->prepareForReuse();
    cell->setCellModel(foreign);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cached(own).has_value() && cached(foreign).has_value(); }, 20000));
    // Real pictures on both sides show that both requests were answered, the foreign one even
    // without a token.
    EXPECT_NE(*cached(foreign), ImageRow::placeholder());
    EXPECT_NE(*cached(own), ImageRow::placeholder());

    const QJsonArray theirs = elsewhere.recordedRequests();
    // The loop below would pass on an empty list, so at least one request must have arrived.
    ASSERT_FALSE(theirs.isEmpty());
    for (const QJsonValue &entry : theirs)
        EXPECT_FALSE(entry.toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization")));
    bool ownCarried = false;
    // Each match overwrites the flag, so the last logo request in the journal decides.
    for (const QJsonValue &entry : journal())
        if (entry.toObject().value(QLatin1String("path")).toString() == QLatin1String("/images/logo.png"))
            ownCarried = entry.toObject().value(QLatin1String("headers")).toObject().contains(QLatin1String("Authorization"));
    EXPECT_TRUE(ownCarried);
}

} // namespace
} // namespace imagerowservertest
