// The map row: the empty state of an address without text, the request it queues for an
// address, the page cache, the guards against a reused cell and a page that has gone, and where
// popovers for it point. The map pictures come from a stand-in factory that holds its answers
// until the test gives them.

#include "RowCellsTestSupport.h"

#include "templates/base/ZLMapImageFactory.h"
#include "templates/lists/ZLTemplatesMapTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QColor>
#include <QImage>
#include <QMutex>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace templatestest {
namespace {

namespace dispatch = platform::dispatch;
using MapRow = ZLTemplatesMapTableViewCell;

// What the map factory was asked, with the completions held until answered.
struct HeldRequests
{
    // One call to the maker, with its arguments as received. Nothing runs the completion until a
    // test calls answer(), so the test decides when answers come and in which order.
    struct Request
    {
        QString address;
        bool drawPin;
        QSizeF size;
        ZLMapImageFactory::Completion completion;
    };
    // Guards `requests`, which the maker may append to from another queue while a test polls
    // count(). The answer counter is atomic and needs no lock.
    QMutex mutex;
    std::vector<Request> requests;
    // Answers whose completion has returned (and so has handed its work to the main queue).
    std::shared_ptr<std::atomic_int> answered = std::make_shared<std::atomic_int>(0);

    size_t count()
    {
        QMutexLocker lock(&mutex);
        return requests.size();
    }
    // Answers request `index` on a background queue, as the factory does.
    void answer(size_t index, const QImage &picture, bool isMap)
    {
        // The completion is copied under the lock and called without it: QMutex is not recursive,
        // so a completion that led to a new request on the same thread would otherwise deadlock.
        // The request stays in the list, which keeps later indexes and count() steady. at() throws
        // for an index not yet asked for, so tests wait for count() first.
        ZLMapImageFactory::Completion completion;
        {
            QMutexLocker lock(&mutex);
            completion = requests.at(index).completion;
        }
        // Captures the shared counter by value rather than `this`, so the block does not depend on
        // the struct still being there. The counter goes up after the completion has returned,
        // which is what answersDelivered relies on.
        dispatch::Queue::global()->async([answered = answered, completion, picture, isMap] {
            completion(picture, isMap);
            ++*answered;
        });
    }
};

// Waits until `held` has given `count` answers and the main queue has run what they sent it.
bool answersDelivered(HeldRequests &held, int count)
{
    // Tests that expect an answer to change nothing have no state to wait for, so they wait here
    // instead. The first step makes sure the completions have returned and have queued whatever
    // they send to the main queue.
    if (!dispatch::runMainUntil([&] { return held.answered->load() >= count; }, 20000))
        return false;
    // The main queue runs its blocks in order, so this marker runs after the work queued by those
    // completions. The flag is shared because the block could still run after the wait below has
    // given up and this function has returned.
    auto reached = std::make_shared<bool>(false);
    dispatch::Queue::main()->async([reached] { *reached = true; });
    return dispatch::runMainUntil([&] { return *reached; }, 20000);
}

QImage mapPicture(const QColor &color)
{
    // A QImage made from a size has undefined pixels until it is filled. Size and format are
    // fixed, so two pictures of the same colour compare equal and tests can build the expected one
    // afresh.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Each test has its own cell and its own list of held requests. A test draws a model into the
// cell, waits for the request to arrive, changes something (reuses the cell, cancels the page,
// destroys the cell) and then answers, to see where the picture ends up.
class MapCellTest : public RowCellsTest
{
protected:
    // Made with the fixture, before SetUp() gives it a size. Holding it in a unique_ptr lets a
    // test destroy the cell while a request is still open.
    std::unique_ptr<MapRow> cell = load<MapRow>(MapRow::NibName);
    std::shared_ptr<HeldRequests> held = std::make_shared<HeldRequests>();

    void SetUp() override
    {
        RowCellsTest::SetUp();
        cell->resize(375, 224);
        // The lambda holds its own reference to the requests, so a call that comes late still
        // finds them. It stores the completion and returns without answering.
        ZLMapImageFactory::setMaker([held = held](const QString &address, bool drawPin, const QSizeF &size,
                                                  ZLMapImageFactory::Completion completion) {
            QMutexLocker lock(&held->mutex);
            held->requests.push_back({address, drawPin, size, std::move(completion)});
        });
    }
    void TearDown() override
    {
        // The maker is static and would outlive the test, so it is cleared before the base fixture
        // is torn down.
        ZLMapImageFactory::setMaker({});
        RowCellsTest::TearDown();
    }

    // With `noCell` the row has no cell for the column at all, which is a different case from a
    // cell whose text is empty.
    CellViewModelRef addressModel(const QString &address, bool noCell = false)
    {
        ColumnSpec spec{QStringLiteral("Address"), address};
        spec.showMap = true;
        spec.noCell = noCell;
        spec.name = QStringLiteral("Address");
        return cellModel(spec);
    }
    std::optional<QImage> cached(const CellViewModelRef &model) const
    {
        // Looks up by the model's row and column and gives no value when nothing was stored. It
        // tells whether an answer was kept, whatever the cell shows.
        return page.sharedCache()->object(model->cacheKey(MapRow::CachePrefix));
    }
    bool indicatorSpinning() const
    {
        // isHidden() is about the indicator itself, whereas isVisible() would also be false while
        // the cell around it is not shown.
        return !cell->mapActivityIndicator()->isHidden() && cell->mapActivityIndicator()->isAnimating();
    }
};

TEST_F(MapCellTest, AnAddressQueuesOneRequestWithPinAndTheScreensLongerSide)
{
    CellViewModelRef model = addressModel(QStringLiteral("1200 4th Avenue, Seattle"));
    cell->setCellModel(model);
    EXPECT_EQ(model->columnType(), QStringLiteral("Address"));
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("Address"));
    EXPECT_EQ(cell->subTitleLabel()->text(), QStringLiteral("1200 4th Avenue, Seattle"));
    EXPECT_TRUE(indicatorSpinning());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return held->count() == 1; }, 20000));
    // The width asked for is the longer side of the screen, so it is the same in both
    // orientations: a 390 by 844 screen gives a request of 844 by 145. The profile's portrait size
    // counts when there is one, otherwise the current size.
    const QSize screen = kit::Screen::main().profile().portraitSize.isEmpty() ? kit::Screen::main().size()
                                                                              : kit::Screen::main().profile().portraitSize;
    EXPECT_EQ(held->requests[0].address, QStringLiteral("1200 4th Avenue, Seattle"));
    EXPECT_TRUE(held->requests[0].drawPin);
    EXPECT_EQ(held->requests[0].size, QSizeF(std::max(screen.width(), screen.height()), 145));

    // Dimmed by hand so that the later check for 1.0 can pass only if the map's arrival restores
    // it.
    kit::view::setAlpha(cell->addressIcon(), 0.4);
    held->answer(0, mapPicture(Qt::green), true);
    // The checks that follow do not wait again, so the cell has to be updated no later than the
    // turn of the main queue that stores the picture.
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cached(model).has_value(); }, 20000));
    EXPECT_EQ(cell->mapImageView()->image(), mapPicture(Qt::green));
    EXPECT_TRUE(cell->mapActivityIndicator()->isHidden());
    EXPECT_DOUBLE_EQ(kit::view::alpha(cell->addressIcon()), 1.0);
    // Row 7 with column ID A would give map7-A. Both parts are needed to keep two address columns
    // of one row apart.
    EXPECT_EQ(model->cacheKey(MapRow::CachePrefix).name,
              QStringLiteral("map%1-%2").arg(model->diRow()->rowID()).arg(model->metaDataColumn()->columnID()));

    // Drawn again: the cached picture at once, no request, the indicator left alone.
    cell->prepareForReuse();
    cell->setCellModel(model);
    EXPECT_EQ(cell->mapImageView()->image(), mapPicture(Qt::green));
    EXPECT_FALSE(indicatorSpinning());
    // Gives a stray request time to turn up before the count is checked; without it the check
    // could pass too early.
    dispatch::runMainFor(50);
    EXPECT_EQ(held->count(), 1u);
}

TEST_F(MapCellTest, AnEmptyAddressOrNoCell_TheEmptyStateWithoutARequest)
{
    for (const bool noCell : {false, true}) {
        CellViewModelRef model = addressModel(QStringLiteral(""), noCell);
        // Clears the picture of the round before, so that the second round cannot pass on what the
        // first one left.
        cell->prepareForReuse();
        cell->setCellModel(model);
        EXPECT_EQ(cell->subTitleLabel()->text(), QStringLiteral(""));
        const QImage empty = ZLMapImageFactory::emptyStatePicture();
        ASSERT_FALSE(empty.isNull()) << "the package has the empty-state picture";
        EXPECT_EQ(cell->mapImageView()->image(), empty);
        // The empty state is cached like a map, under the key of its row and column.
        EXPECT_EQ(cached(model), std::optional<QImage>(empty));
        EXPECT_EQ(kit::view::backgroundColor(cell->emptyStateBackgroundView()), QColor(245, 245, 245));
        EXPECT_FALSE(indicatorSpinning());
    }
    dispatch::runMainFor(50);
    EXPECT_EQ(held->count(), 0u);
}

TEST_F(MapCellTest, AColumnOfAnotherType_TitleAndSubtitleOnly)
{
    // Differs from the map type only in its lower-case first letter. The type has to match
    // exactly, and `showMap` alone does not bring up a map.
    ColumnSpec spec{QStringLiteral("address"), QStringLiteral("1 Main St")};
    spec.showMap = true;
    CellViewModelRef model = cellModel(spec);
    // Kept to show that drawing the cell does not rewrite the model's type.
    const QString before = model->columnType();
    cell->setCellModel(model);
    EXPECT_EQ(cell->subTitleLabel()->text(), QStringLiteral("1 Main St"));
    EXPECT_EQ(model->columnType(), before);
    EXPECT_TRUE(cell->mapImageView()->image().isNull());
    dispatch::runMainFor(50);
    EXPECT_EQ(held->count(), 0u);
}

TEST_F(MapCellTest, ALateAnswerGoesIntoTheCacheUnderItsRowNotIntoTheReusedCell)
{
    CellViewModelRef first = addressModel(QStringLiteral("1 First St"));
    CellViewModelRef second = addressModel(QStringLiteral("2 Second St"));
    cell->setCellModel(first);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return held->count() == 1; }, 20000));
    cell->prepareForReuse();
    EXPECT_TRUE(cell->mapImageView()->image().isNull());
    EXPECT_TRUE(cell->mapActivityIndicator()->isHidden());
    cell->setCellModel(second);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return held->count() == 2; }, 20000));
    // The first row's answer arrives while the cell stands for the second row. The wait for the
    // cache shows that the answer has been dealt with, so the empty image view below means it was
    // turned away and not merely late. The indicator keeps spinning because the second request is
    // still open.
    held->answer(0, mapPicture(Qt::red), true);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cached(first).has_value(); }, 20000));
    EXPECT_TRUE(cell->mapImageView()->image().isNull()) << "the first row's map stays out of the second row";
    EXPECT_TRUE(indicatorSpinning());
    held->answer(1, mapPicture(Qt::blue), true);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cached(second).has_value(); }, 20000));
    EXPECT_EQ(cell->mapImageView()->image(), mapPicture(Qt::blue));
    // The first row, drawn again, shows its own map from the cache.
    cell->prepareForReuse();
    cell->setCellModel(first);
    EXPECT_EQ(cell->mapImageView()->image(), mapPicture(Qt::red));
}

TEST_F(MapCellTest, TheEmptyStateAnswerIsShownAndCachedLeavingTheIconAndBacking)
{
    CellViewModelRef model = addressModel(QStringLiteral("Nowhere at all"));
    cell->setCellModel(model);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return held->count() == 1; }, 20000));
    // The opacity and the backing colour are noted before the answer because a picture that is not
    // a map must leave both alone, whereas a real map sets the icon to 1.0.
    kit::view::setAlpha(cell->addressIcon(), 0.4);
    const QColor backing = kit::view::backgroundColor(cell->emptyStateBackgroundView());
    held->answer(0, mapPicture(Qt::gray), false);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cached(model).has_value(); }, 20000));
    EXPECT_EQ(cell->mapImageView()->image(), mapPicture(Qt::gray));
    EXPECT_TRUE(cell->mapActivityIndicator()->isHidden());
    EXPECT_DOUBLE_EQ(kit::view::alpha(cell->addressIcon()), 0.4);
    EXPECT_EQ(kit::view::backgroundColor(cell->emptyStateBackgroundView()), backing);
}

TEST_F(MapCellTest, ThePageGoneBeforeTheAnswer_NothingShownOrStored)
{
    CellViewModelRef model = addressModel(QStringLiteral("1 Main St"));
    cell->setCellModel(model);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return held->count() == 1; }, 20000));
    // Cancelled between the request and the answer. The cell is still there and still on the same
    // model, so the page alone is the reason the picture is dropped.
    page.cancel();
    held->answer(0, mapPicture(Qt::red), true);
    ASSERT_TRUE(answersDelivered(*held, 1));
    EXPECT_FALSE(cached(model).has_value());
    EXPECT_TRUE(cell->mapImageView()->image().isNull());
}

TEST_F(MapCellTest, DrawnTwiceBeforeTheAnswers_TwoRequestsAndTheLastAnswerShows)
{
    CellViewModelRef model = addressModel(QStringLiteral("1 Main St"));
    cell->setCellModel(model);
    // Nothing is cached yet and an open request does not hold back another, so the second draw
    // asks again.
    cell->setCellModel(model);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return held->count() == 2; }, 20000));
    held->answer(0, mapPicture(Qt::red), true);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cached(model).has_value(); }, 20000));
    // Sent after the first answer has been stored, as two blocks on a background queue may finish
    // in either order. The wait below compares the picture because the cache already has a value
    // by now.
    held->answer(1, mapPicture(Qt::blue), true);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cell->mapImageView()->image() == mapPicture(Qt::blue); }, 20000));
    EXPECT_EQ(cached(model), std::optional<QImage>(mapPicture(Qt::blue)));
}

TEST_F(MapCellTest, ACellGoneBeforeTheAnswer_TheAnswerIsDropped)
{
    CellViewModelRef model = addressModel(QStringLiteral("1 Main St"));
    cell->setCellModel(model);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return held->count() == 1; }, 20000));
    // Destroys the cell while its completion is still held. Unlike a reused cell, whose late
    // answer is still cached for its row, a destroyed one leaves nothing behind.
    cell.reset();
    held->answer(0, mapPicture(Qt::red), true);
    ASSERT_TRUE(answersDelivered(*held, 1));
    EXPECT_FALSE(cached(model).has_value()) << "nobody took the answer: it is not kept";
}

TEST_F(MapCellTest, PopoversPointAtTheAddressIconInCellCoordinates)
{
    // Set in from the cell's sides, as a list places its cards.
    cell->setGap(8);
    cell->configureForList();
    cell->setCellModel(addressModel(QStringLiteral("1 Main St")));
    // Runs the pending layout now; the icon's position is read straight afterwards and would
    // otherwise be out of date.
    kit::layoutIfNeeded(cell.get());
    QWidget *icon = cell->addressIcon();
    // mapTo() adds up the offsets of the views between icon and cell, while pos() is relative to
    // the icon's direct parent. The gap of 8 moves the card away from the cell's corner, so the
    // two give different points.
    const QRect expected(icon->mapTo(cell.get(), QPoint(0, 0)), icon->size());
    EXPECT_EQ(cell->popUpSourceRect(), expected);
    EXPECT_NE(cell->popUpSourceRect().topLeft(), icon->pos()) << "the icon sits inside the card, not at the cell's top";
}

TEST_F(MapCellTest, TheAddressIconIsTheSkinsSelectedColourAndTheSubtitlePlainText)
{
    EXPECT_EQ(cell->addressIcon()->image(),
              ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("address_icon")),
                                    SkinManager::defaultManager().colors().cellSelectedColor()));
    // An unclosed tag followed by 5000 letters has to come back from the label whole, neither
    // shortened nor escaped.
    const QString markup(5000, QLatin1Char('x'));
    cell->setCellModel(addressModel(QStringLiteral("<b>") + markup));
    EXPECT_EQ(cell->subTitleLabel()->text(), QStringLiteral("<b>") + markup);
}

// What the map image view paints, at one device pixel a point.
QImage paintedMap(QWidget *view)
{
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // With DrawChildren alone the widget's own background is left out, and the image starts
    // transparent, so a pixel that the picture does not fully cover keeps an alpha below 255.
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST_F(MapCellTest, TheMapPictureIsClippedToSlightlyRoundedCorners)
{
    CellViewModelRef model = addressModel(QStringLiteral("1200 4th Avenue, Seattle"));
    cell->setCellModel(model);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return held->count() == 1; }, 20000));
    held->answer(0, mapPicture(Qt::green), true);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cached(model).has_value(); }, 20000));
    kit::ImageView *map = cell->mapImageView();
    // The pixels (1, 1) and (right - 1, bottom - 1) are taken as inside points. A width of 4 puts
    // them at x = 1 and x = 2, clear of the corners.
    ASSERT_GE(map->width(), 4);
    ASSERT_GE(map->height(), 4);
    // A radius of 1 rounds nothing beyond the corner pixel. The quarter circle covers about 0.785
    // of it, an alpha near 200 of 255, and the next pixel diagonally inward is full.
    EXPECT_DOUBLE_EQ(map->cornerRadius(), 1.0);
    const QImage painted = paintedMap(map);
    const int right = painted.width() - 1;
    const int bottom = painted.height() - 1;
    // Each corner pixel is only partly covered by the rounded outline; the picture fills the rest.
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
        // Puts both coordinates into one number to name the failing corner: x = 300, y = 100 reads
        // 3000100.
        SCOPED_TRACE(corner.x() * 10000 + corner.y());
        EXPECT_LT(qAlpha(painted.pixel(corner)), 255);
    }
    EXPECT_EQ(painted.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(painted.pixelColor(painted.width() / 2, painted.height() / 2), QColor(Qt::green));
    EXPECT_EQ(painted.pixelColor(right - 1, bottom - 1), QColor(Qt::green));
}

// The factory's own answers, on a background queue in every case.
struct FactoryAnswer
{
    // The picture and the flag beside it are plain members. They are written before this counter
    // goes up and read after it is seen above 0, and the atomic's ordering makes them visible to
    // the test's thread.
    std::atomic_int calls{0};
    std::atomic_bool onMain{false};
    QImage picture;
    bool isMap = false;
};

std::shared_ptr<FactoryAnswer> recordAnswer(const std::function<void(ZLMapImageFactory::Completion)> &ask)
{
    auto answer = std::make_shared<FactoryAnswer>();
    ask([answer](const QImage &picture, bool isMap) {
        answer->picture = picture;
        answer->isMap = isMap;
        answer->onMain = dispatch::Queue::main()->isCurrent();
        ++answer->calls;
    });
    // An ASSERT cannot be used in a function that returns a value, so a time-out is recorded here
    // and the caller's check of `calls` fails as well.
    EXPECT_TRUE(dispatch::runMainUntil([&] { return answer->calls.load() > 0; }, 20000));
    // Leaves time for a wrong second call, which the callers would see as a count other than 1.
    dispatch::runMainFor(20);
    return answer;
}

TEST_F(MapCellTest, TheFactoryAnswersEveryGeocodingOnABackgroundQueue)
{
    const QSizeF size(400, 145);
    const QImage empty = ZLMapImageFactory::emptyStatePicture();
    // Neither a place nor an error: the empty state all the same, so no row spins for ever.
    auto neither = recordAnswer([&](ZLMapImageFactory::Completion done) {
        ZLMapImageFactory::answerGeocoding({}, platform::Error(), true, size, std::move(done));
    });
    EXPECT_EQ(neither->calls.load(), 1);
    EXPECT_FALSE(neither->onMain.load());
    EXPECT_FALSE(neither->isMap);
    EXPECT_EQ(neither->picture, empty);

    platform::location::Placemark place;
    place.coordinate = {47.6062, -122.3321};
    auto found = recordAnswer([&](ZLMapImageFactory::Completion done) {
        ZLMapImageFactory::answerGeocoding({place}, platform::Error(), true, size, std::move(done));
    });
    EXPECT_EQ(found->calls.load(), 1);
    EXPECT_FALSE(found->onMain.load());
    EXPECT_TRUE(found->isMap);
    // The device-independent size divides out the pixel ratio: a picture of 800 by 290 pixels at
    // ratio 2 counts as 400 by 145.
    EXPECT_EQ(found->picture.deviceIndependentSize(), size);

    // Without a geocoder every address is an error, answered with the empty state.
    ZLMapImageFactory::setMaker({});
    platform::location::Geocoder::shared().setServiceURL(QUrl());
    auto unserved = recordAnswer([&](ZLMapImageFactory::Completion done) {
        ZLMapImageFactory::mapImageWithAddress(QString(5000, QLatin1Char('a')), true, size, std::move(done));
    });
    EXPECT_EQ(unserved->calls.load(), 1);
    EXPECT_FALSE(unserved->onMain.load());
    EXPECT_FALSE(unserved->isMap);
    EXPECT_EQ(unserved->picture, empty);
}

} // namespace
} // namespace templatestest
