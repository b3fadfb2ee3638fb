// The cover flow's row pictures against the sample publisher: a picture by address arrives and
// is kept for its row and address; a failed download is asked again at the next fill; an
// address that is none keeps the placeholder without a request; "DataItem" pictures decode
// from hex; "None" asks for nothing; a picture that lands after a filter reloads its row's new
// place, or nothing once the row is gone.

#include "tests/server/ServerTestSupport.h"
#include "tests/templates/lists/coverflow/CoverFlowTestSupport.h"

#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace coverflowtest {
namespace {

namespace dispatch = platform::dispatch;

// The cover-flow fixture is put on top of the server fixture, so a test has the page, the
// publisher and its request journal together. The helpers reduce these to two questions: how many
// pictures were asked for, and what a card shows now.
class CoverFlowImagesTest : public CoverFlowFixture<servertest::ServerTest>
{
protected:
    void SetUp() override
    {
        CoverFlowFixture<servertest::ServerTest>::SetUp();
        ServerManager::registerImageLoader();
    }
    QString logo() const { return publisher.url(QStringLiteral("images/logo.png")).toString(); }
    // Counts the journal entries whose path starts with /images/; the comparison adds 1 or 0. The
    // count is cumulative, so tests that look for a further request remember the earlier value
    // first.
    int imageRequests()
    {
        int count = 0;
        for (const QJsonValue &entry : journal())
            count += entry.toObject().value(QLatin1String("path")).toString().startsWith(QLatin1String("/images/"));
        return count;
    }
    // A null image can mean no card, no picture view or a view without a picture. Tests that
    // expect a null image therefore check the card and its view first.
    QImage shown(int index) const { return card(index) && card(index)->imageView() ? card(index)->imageView()->image() : QImage(); }
    static QImage placeholder() { return ZLFormats::imageNamed(ZLCoverFlowViewController::PlaceholderImage); }
};

TEST_F(CoverFlowImagesTest, UrlPicture_ArrivesOnceAndIsKeptForItsRow)
{
    // The fault is set before show(), so the first request is already held and the page can be
    // examined with its answer still out.
    ASSERT_TRUE(publisher.injectFault({{"path", "images/logo.png"}, {"fault", "hold"}}));
    const Ref<ZLDIRow> north = site(1, QStringLiteral("North Yard"), logo());
    show();
    EXPECT_EQ(shown(0), placeholder());
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // Fills while the answer is out ask nobody again.
    carousel().reloadData();
    harness->flush();
    // Runs the main loop for a while, so that a second request would have time to reach the
    // journal before the count is checked.
    dispatch::runMainFor(100);
    ASSERT_TRUE(publisher.releaseHeld());
    // The key is built from the row and the address together, so the picture is looked up without
    // regard to the card's place in the carousel.
    const PageCacheKey key = ZLCoverFlowViewController::imageKeyForRow(*north, logo());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return screen->imageDict()->object(key).has_value(); }, 20000));
    harness->flush();
    EXPECT_NE(shown(0), placeholder());
    // The card must show the stored picture itself; being different from the placeholder would not
    // prove that.
    EXPECT_EQ(shown(0), *screen->imageDict()->object(key));
    EXPECT_EQ(imageRequests(), 1);
    // Refilling the card takes the kept picture, without a new request.
    const int requests = imageRequests();
    carousel().reloadData();
    harness->flush();
    dispatch::runMainFor(100);
    EXPECT_EQ(shown(0), *screen->imageDict()->object(key));
    EXPECT_EQ(imageRequests(), requests);
}

// A failure leaves nothing in imageDict(), and that absence is what makes the next fill ask again.
// An unusable address differs: there an entry is stored and the asking ends.
TEST_F(CoverFlowImagesTest, AFailedDownload_IsAskedAgainAtTheNextFill)
{
    site(1, QStringLiteral("North Yard"), publisher.url(QStringLiteral("images/no-such.png")).toString());
    show();
    // Both conditions are needed. Before the request starts nothing is loading yet, and once it is
    // in the journal its answer may still be on the way.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return imageRequests() >= 1 && !screen->isLoadingImages(); }, 20000));
    harness->flush();
    EXPECT_EQ(screen->imageDict()->count(), 0);
    EXPECT_EQ(shown(0), placeholder());
    const int asked = imageRequests();
    carousel().reloadData();
    // Waits for exactly one more than before: the refill has to ask again, once.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return imageRequests() == asked + 1; }, 20000));
}

// The four rows cover an empty address, text without a scheme, and two schemes that are not for
// the web.
TEST_F(CoverFlowImagesTest, AnAddressThatIsNone_KeepsThePlaceholderWithoutARequest)
{
    qint64 rowID = 0;
    for (const QString &bad : {QString(), QStringLiteral("not a web address"), QStringLiteral("file:///etc/passwd"),
                               QStringLiteral("javascript:alert(1)")})
        site(++rowID, QStringLiteral("Site"), bad);
    show();
    // Waiting gives a mistaken request time to show up; without it a count of 0 would prove
    // little.
    dispatch::runMainFor(200);
    harness->flush();
    EXPECT_EQ(imageRequests(), 0);
    EXPECT_EQ(shown(0), placeholder());
    // Stored for the row: the next fill asks nobody.
    EXPECT_GE(screen->imageDict()->count(), 1);
}

// The source is written in lower case here and still works, so this word is matched without regard
// to case, unlike "None".
TEST_F(CoverFlowImagesTest, DataItemPictures_DecodeFromHex_UndecodableKeepThePlaceholder)
{
    contacts->setImageSource(QStringLiteral("dataitem"));
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    site(1, QStringLiteral("Red"), QString::fromLatin1(png.toHex()));
    // The two bad rows differ: "zz00" is not hex text, while the next row is proper hex for bytes
    // that form no picture. Both end with the placeholder.
    site(2, QStringLiteral("Broken"), QStringLiteral("zz00"));
    site(3, QStringLiteral("Text"), QString::fromLatin1(QByteArray("not a picture").toHex()));
    show();
    EXPECT_EQ(shown(0).pixelColor(4, 4), QColor(Qt::red));
    ASSERT_TRUE(card(1));
    EXPECT_EQ(shown(1), placeholder());
    // The third item is brought to the centre so that it has a card to look at.
    carousel().scrollToItemAtIndex(2, false);
    ASSERT_TRUE(card(2));
    EXPECT_EQ(shown(2), placeholder());
    EXPECT_EQ(imageRequests(), 0);
}

// For these words the card keeps its picture view, but the view stays empty: not even the
// placeholder is set, and the address in the row is not used.
TEST_F(CoverFlowImagesTest, OtherSources_SetNoPictureAndAskForNone)
{
    for (const char *source : {"none", "NONE", "Avatar", ""}) {
        contacts->setImageSource(QString::fromLatin1(source));
        site(1, QStringLiteral("North Yard"), logo());
        // The old page is dropped so that show() builds a new one that reads the source just set.
        screen.reset();
        show();
        dispatch::runMainFor(100);
        ASSERT_TRUE(card(0)) << source;
        ASSERT_TRUE(card(0)->imageView()) << source << ": only \"None\" drops the picture";
        EXPECT_TRUE(shown(0).isNull()) << source;
        EXPECT_EQ(imageRequests(), 0) << source;
    }
}

// The picture is asked for while its row is at index 1 and lands when the filter has moved that
// row to index 0. The page has to find the place again from the row, since the index at the time
// of the request is out of date.
TEST_F(CoverFlowImagesTest, APictureLandingAfterAFilter_ReloadsItsRowsNewPlaceOrNothing)
{
    ASSERT_TRUE(publisher.injectFault({{"path", "images/logo.png"}, {"fault", "hold"}}));
    // The first row has an empty address and so makes no request; the one held request is certain
    // to be the logo's.
    site(1, QStringLiteral("Harbour"), QString());
    const Ref<ZLDIRow> north = row(2, {{QStringLiteral("N"), QStringLiteral("North Yard")},
            {QStringLiteral("P"), logo()},
            {QStringLiteral("C"), QStringLiteral("Tacoma")}});
    show();
    carousel().scrollToItemAtIndex(1, false);
    harness->flush();
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    // The row with the picture moves to the front.
    ZLCoverFlowViewController::FilterDict filter;
    filter.insert(FilterKey::initWithName(QStringLiteral("City"), QStringLiteral("C"), QStringLiteral("System.String"), false, QString()),
                  {QStringLiteral("Tacoma")});
    // The download is still held at this point, so the filter changes the rows between the request
    // and its answer.
    screen->reloadWithReportFilter({}, filter, true);
    harness->flush();
    ASSERT_EQ(screen->rowsArray().size(), 1);
    ASSERT_TRUE(publisher.releaseHeld());
    const PageCacheKey key = ZLCoverFlowViewController::imageKeyForRow(*north, logo());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return screen->imageDict()->object(key).has_value(); }, 20000));
    harness->flush();
    EXPECT_EQ(shown(0), *screen->imageDict()->object(key));
    // The name is checked along with the picture, to show that both belong to the same row.
    EXPECT_EQ(card(0)->textLabel()->text(), QStringLiteral("North Yard"));
}

// A download that is still out must not keep the page alive, and its late answer must cope with
// the page being gone.
TEST_F(CoverFlowImagesTest, APictureAfterTheScreenWent_DoesNothing)
{
    ASSERT_TRUE(publisher.injectFault({{"path", "images/logo.png"}, {"fault", "hold"}}));
    site(1, QStringLiteral("North Yard"), logo());
    show();
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    std::weak_ptr<ZLCoverFlowViewController> weak = screen;
    // The harness goes first, then the fixture's own reference. The weak pointer expires only if
    // the pending request holds no strong reference either.
    harness.reset();
    screen.reset();
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(publisher.releaseHeld());
    // There is nothing left to compare: the test passes if the late answer is handled in this time
    // without touching the destroyed page.
    dispatch::runMainFor(300);
}

} // namespace
} // namespace coverflowtest
