// The image row: the placeholder at once, the picture each model type gives, the page cache with
// its failed entries, and its reset for reuse. Downloads are in ImageCellServerTest.

#include "RowCellsTestSupport.h"

#include "templates/lists/ZLTemplatesImageTableViewCell.h"

#include "Model/ZLFormats.h"
#include "Model/ZLImageLoader.h"

#include "platform/foundation/Dispatch.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace templatestest {
namespace {

namespace dispatch = platform::dispatch;
using ImageRow = ZLTemplatesImageTableViewCell;

// Counts the downloads rows ask for and answers them with a fixed picture on the main queue.
class CountingLoader final : public ZLImageLoader
{
public:
    // Records the address at once but answers through the main queue, so setCellModel returns
    // before the picture arrives and the placeholder can be seen. The answer is copied when the
    // request is made; changing it later does not affect a request already queued.
    void loadImageFromUrl(const QString &url, Completion completion) override
    {
        urls << url;
        dispatch::Queue::main()->async([answer = answer, completion = std::move(completion)] { completion(answer); });
    }
    QStringList urls;
    // Null unless a test sets it, which the row takes for a failed download.
    QImage answer;
};

// A small picture in one opaque colour, unlike the package images, so that a match can only come
// from the test's own data.
QImage solid(const QColor &color)
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Gives a picture in the form a DataItem value carries it: the bytes of an image file as hex
// digits. PNG is lossless, so decoding gives back the same pixels.
QString hexOfPng(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toHex());
}

class ImageCellTest : public RowCellsTest
{
protected:
    std::unique_ptr<ImageRow> cell = load<ImageRow>(ImageRow::NibName);
    CountingLoader loader;

    void SetUp() override
    {
        RowCellsTest::SetUp();
        // Only a pointer is registered and the loader belongs to the fixture, so TearDown has to
        // clear it before the fixture is destroyed.
        ZLImageLoader::registerLoader(&loader);
    }
    void TearDown() override
    {
        ZLImageLoader::registerLoader(nullptr);
        RowCellsTest::TearDown();
    }

    // The model type travels in the content field of the column, the value in the data cell.
    CellViewModelRef imageModel(const QString &modelType, const QString &value, bool noCell = false)
    {
        ColumnSpec spec{QStringLiteral("Image"), value, {}, modelType};
        spec.noCell = noCell;
        spec.name = QStringLiteral("Logo");
        return cellModel(spec);
    }
    std::optional<QImage> cached(const CellViewModelRef &model) const { return page.sharedCache()->object(model->cacheKey(QString())); }
};

// The pictures that can appear without a download.
enum class Shows { placeholder, male, female, other, decoded };

struct TypeCase
{
    const char *label;
    QString modelType;
    QString value;
    Shows shows;
    bool noCell = false;
};

// Test lines name a case by its label.
void PrintTo(const TypeCase &value, std::ostream *os)
{
    *os << (value.label ? value.label : "");
}

class ImageCellType : public ImageCellTest, public ::testing::WithParamInterface<TypeCase>
{
};

// Draws each case once and expects its picture straight away, with no turn of the main queue, and
// the same picture in the cache.
TEST_P(ImageCellType, EachModelTypeGivesItsPictureAtOnceAndCachesIt)
{
    const TypeCase &c = GetParam();
    CellViewModelRef model = imageModel(c.modelType, c.value, c.noCell);
    cell->setCellModel(model);
    QImage expected;
    switch (c.shows) {
    case Shows::placeholder: expected = ImageRow::placeholder(); break;
    case Shows::male: expected = ZLFormats::imageNamed(QStringLiteral("employee_male")); break;
    case Shows::female: expected = ZLFormats::imageNamed(QStringLiteral("employee_female")); break;
    case Shows::other: expected = ZLFormats::imageNamed(QStringLiteral("employee_other")); break;
    case Shows::decoded: expected = solid(Qt::red); break;
    }
    // Guards against a missing package image: a null expectation would match an empty view.
    ASSERT_FALSE(expected.isNull());
    // QImage equality also compares the pixel format, and a decoded file may come in another one,
    // so both sides are converted first.
    EXPECT_EQ(cell->listImageView()->image().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    // Placeholders are cached too, so a bad value is not worked out again on the next draw.
    ASSERT_TRUE(cached(model).has_value());
    EXPECT_EQ(cached(model)->convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(model->columnType(), QStringLiteral("Image"));
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("Logo"));
    // Among these cases are URL columns, so this also shows that addresses with a file, javascript
    // or qrc scheme do not reach the loader.
    EXPECT_TRUE(loader.urls.isEmpty()) << "no download for these values";
}

// Model types and avatar values ignore letter case: "mALe" is male. An avatar with an unknown or
// missing value gets the neutral picture, while other types fall back to the placeholder. A URL
// column without a data cell has nothing to load.
INSTANTIATE_TEST_SUITE_P(
    Values, ImageCellType,
    ::testing::Values(TypeCase{"avatarM", QStringLiteral("Avatar"), QStringLiteral("M"), Shows::male},
                      TypeCase{"avatarMale", QStringLiteral("avatar"), QStringLiteral("mALe"), Shows::male},
                      TypeCase{"avatarF", QStringLiteral("AVATAR"), QStringLiteral("f"), Shows::female},
                      TypeCase{"avatarFemale", QStringLiteral("Avatar"), QStringLiteral("Female"), Shows::female},
                      TypeCase{"avatarOther", QStringLiteral("Avatar"), QStringLiteral("x"), Shows::other},
                      TypeCase{"avatarNoCell", QStringLiteral("Avatar"), QString(), Shows::other, true},
                      TypeCase{"dataItem", QStringLiteral("dataitem"), hexOfPng(solid(Qt::red)), Shows::decoded},
                      // A last digit standing alone is dropped; the picture's bytes stay whole.
                      TypeCase{"dataItemOddLength", QStringLiteral("DataItem"), hexOfPng(solid(Qt::red)) + QLatin1Char('f'), Shows::decoded},
                      TypeCase{"dataItemNotHex", QStringLiteral("DataItem"), QStringLiteral("not hex at all"), Shows::placeholder},
                      TypeCase{"dataItemEmpty", QStringLiteral("DataItem"), QStringLiteral(""), Shows::placeholder},
                      TypeCase{"none", QStringLiteral("None"), QStringLiteral("x"), Shows::placeholder},
                      TypeCase{"unknownType", QStringLiteral("Picture"), QStringLiteral("x"), Shows::placeholder},
                      TypeCase{"missingType", QString(), QStringLiteral("x"), Shows::placeholder},
                      TypeCase{"urlNoCell", QStringLiteral("URL"), QString(), Shows::placeholder, true},
                      TypeCase{"urlLocalFile", QStringLiteral("URL"), QStringLiteral("file:///etc/passwd"), Shows::placeholder},
                      TypeCase{"urlScript", QStringLiteral("url"), QStringLiteral("javascript:alert(1)"), Shows::placeholder},
                      TypeCase{"urlResource", QStringLiteral("URL"), QStringLiteral("qrc:/images/logo.png"), Shows::placeholder}),
    [](const ::testing::TestParamInfo<TypeCase> &info) { return std::string(info.param.label); });

TEST_F(ImageCellTest, AFailedDownloadCachesThePlaceholderAndIsNotRetried)
{
    // A null picture is how the loader reports failure.
    loader.answer = QImage();
    CellViewModelRef model = imageModel(QStringLiteral("URL"), QStringLiteral("https://images.example.com/a.png"));
    cell->setCellModel(model);
    EXPECT_EQ(cell->listImageView()->image(), ImageRow::placeholder());
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cached(model).has_value(); }, 20000));
    EXPECT_EQ(*cached(model), ImageRow::placeholder());
    cell->prepareForReuse();
    // The second draw finds the placeholder in the cache and takes it as the result, so the
    // address is asked for once even though it failed.
    cell->setCellModel(model);
    dispatch::runMainFor(50);
    EXPECT_EQ(loader.urls.size(), 1);
}

TEST_F(ImageCellTest, ModelTypesMatchInAnyCaseAndLoadsAreNotMerged)
{
    loader.answer = solid(Qt::blue);
    CellViewModelRef model = imageModel(QStringLiteral("url"), QStringLiteral("https://images.example.com/a.png"));
    cell->setCellModel(model);
    // Nothing is cached yet, because the first answer still waits in the main queue, so this draw
    // asks again: two entries for one address.
    cell->setCellModel(model);
    EXPECT_EQ(loader.urls.size(), 2) << "drawing again while the first load runs starts another";
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cell->listImageView()->image() == solid(Qt::blue); }, 20000));
    EXPECT_EQ(cached(model), std::optional<QImage>(solid(Qt::blue)));
}

TEST_F(ImageCellTest, WithoutACache_EveryDrawLoadsAndNothingIsStored)
{
    loader.answer = solid(Qt::blue);
    CellViewModelRef model = imageModel(QStringLiteral("URL"), QStringLiteral("https://images.example.com/a.png"));
    // Detached before the first draw, so the model has neither a place to look nor a place to
    // store.
    model->setSharedCache(nullptr);
    cell->setCellModel(model);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return cell->listImageView()->image() == solid(Qt::blue); }, 20000));
    // The picture is already on screen, but without a cache the row cannot know that and loads it
    // again.
    cell->setCellModel(model);
    EXPECT_EQ(loader.urls.size(), 2);
    // The page's own cache stays empty, so the results were not stored there by another route.
    EXPECT_EQ(page.sharedCache()->count(), 0);
}

TEST_F(ImageCellTest, AfterReuse_EmptyTitleAndThePlaceholder_AndNoNameGivesNoTitle)
{
    // An avatar is drawn first, so the reset has both a title and a picture to replace.
    cell->setCellModel(imageModel(QStringLiteral("Avatar"), QStringLiteral("m")));
    cell->prepareForReuse();
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral(""));
    // The equality above also holds for a null string; this line pins the reset to an empty one.
    EXPECT_FALSE(cell->titleLabel()->text().isNull());
    EXPECT_EQ(cell->listImageView()->image(), ImageRow::placeholder());
    CellViewModelRef unnamed = imageModel(QStringLiteral("Avatar"), QStringLiteral("f"));
    // The helper names each column "Logo", so the name is removed from the finished model's column
    // before drawing.
    const_cast<ZLGridColumn *>(unnamed->metaDataColumn().get())->setColumnFriendlyName(QString());
    cell->setCellModel(unnamed);
    // A missing name is passed on as a null title, unlike the empty text a reset leaves.
    EXPECT_TRUE(cell->titleLabel()->text().isNull());
}

} // namespace
} // namespace templatestest
