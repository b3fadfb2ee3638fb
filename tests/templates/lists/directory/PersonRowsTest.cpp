// The person rows and their pictures: picture kinds, the directory's picture cache, one lookup
// per person while it runs, the reuse check for a late picture, and the texts of a row.

#include "DirectoryTestSupport.h"

#include "templates/lists/directory/PersonImageView.h"
#include "templates/lists/directory/PersonNoImageTableViewCell.h"
#include "templates/lists/directory/PersonPictures.h"
#include "templates/lists/directory/PersonTableViewCell.h"

#include "Model/ZLFormats.h"
#include "Model/ZLImageLoader.h"

#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cstdlib>

namespace directorytest {
namespace {

// Holds every load until the test answers it.
class HeldLoader : public ZLImageLoader
{
public:
    // One request as the loader received it. Calling completion by hand plays the answer: a real
    // image for a load that worked, a null QImage for one that failed.
    struct Load
    {
        QString url;
        Completion completion;
    };
    // Kept in the order of the requests, and an answered entry stays in the list. The size is
    // therefore the number of loads asked for so far, not the number still running.
    std::vector<Load> loads;
    // Never answers from inside the call, so a test can look at the cell between the request and
    // its picture.
    void loadImageFromUrl(const QString &url, Completion completion) override { loads.push_back({url, std::move(completion)}); }
};

QImage solid(const QColor &color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// PNG keeps every pixel, so a picture decoded from this text can be compared exactly with the
// image it was made from. The text is bare hex digits without a prefix.
QString hexOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toHex());
}

// Both sides are brought to one format first, because QImage's own comparison also looks at the
// format and would tell equal pictures apart. Two null images count as the same.
bool sameImage(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

class PersonRows : public DirectoryTest
{
protected:
    // The loader is a member of the fixture and is registered by address, so TearDown has to
    // unregister it before the fixture is destroyed.
    void SetUp() override
    {
        DirectoryTest::SetUp();
        ZLImageLoader::registerLoader(&loader);
    }
    void TearDown() override
    {
        ZLImageLoader::registerLoader(nullptr);
        DirectoryTest::TearDown();
    }

    // The fixture owns the cell and the caller only borrows it. The vector holds pointers, so a
    // second call may grow it without moving the first cell, which the test with two cells relies
    // on.
    PersonTableViewCell *pictureCell()
    {
        cells.push_back(std::unique_ptr<PersonTableViewCell>(kit::Nib::loadFirst<PersonTableViewCell>(PersonTableViewCell::NibName)));
        return cells.back().get();
    }

    // Builds a stored row with its picture content in C8 and a model that uses the fixture's
    // cache. The picture kind is set on the shared persons item, not on the row, so each call
    // changes it for the item as a whole. The late-picture test makes a URL model, then an Avatar
    // one, and still expects the first to load: the kind has to be taken while the model is built.
    ContactViewModelRef model(qint64 rowID, const QString &kind, const QString &content)
    {
        persons->setImageType(kind);
        const Ref<ZLDIRow> r = row(rowID, {{QStringLiteral("C1"), QStringLiteral("Ann")}, {QStringLiteral("C8"), content}});
        // The model is built from a raw pointer, so the fixture keeps a reference to the row for
        // as long as the test runs.
        rows.push_back(r);
        save();
        ContactViewModelRef m = ContactViewModel::modelForPersons(persons.get(), r.get());
        m->setSharedCache(pictures);
        return m;
    }

    HeldLoader loader;
    // Passed to the models that model() builds. One test resets it in the middle of a load to see
    // what happens to the result.
    PersonPicturesRef pictures = std::make_shared<PersonPictures>();
    std::vector<std::unique_ptr<PersonTableViewCell>> cells;
    std::vector<Ref<ZLDIRow>> rows;
};

// The kind is matched in any letter case, as the three spellings of Avatar show. For that kind "F"
// gives the female picture, "male" the male one and "x" the neutral one. Hex that cannot be
// decoded and kinds without a picture end in the placeholder, which is cached like a real picture.
TEST_F(PersonRows, PictureKinds_GiveTheirPictureAtOnceAndKeepIt)
{
    const QImage red = solid(Qt::red);
    const struct
    {
        const char *kind;
        QString content;
        QImage expected;
    } cases[] = {
        {"Avatar", QStringLiteral("F"), ZLFormats::imageNamed(QStringLiteral("employee_female"))},
        {"avatar", QStringLiteral("male"), ZLFormats::imageNamed(QStringLiteral("employee_male"))},
        {"AVATAR", QStringLiteral("x"), ZLFormats::imageNamed(QStringLiteral("employee_other"))},
        {"DataItem", hexOf(red), red},
        {"DataItem", QStringLiteral("not hex at all"), PersonPictures::placeholder()},
        {"None", QStringLiteral("f"), PersonPictures::placeholder()},
        {"Other", QStringLiteral("f"), PersonPictures::placeholder()},
    };
    // The cases share one cache, so each gets its own cell, row and identifier and cannot be
    // answered with an earlier case's picture.
    qint64 id = 1;
    for (const auto &c : cases) {
        PersonTableViewCell *cell = pictureCell();
        const ContactViewModelRef m = model(id++, QString::fromLatin1(c.kind), c.content);
        cell->setCellModel(m);
        EXPECT_TRUE(sameImage(cell->personImageView()->image(), c.expected)) << c.kind;
        const std::optional<QImage> kept = pictures->picture(*m);
        // Has to stop the test here, since the next line reads the optional's value.
        ASSERT_TRUE(kept.has_value()) << c.kind;
        EXPECT_TRUE(sameImage(*kept, c.expected)) << c.kind;
    }
    EXPECT_TRUE(loader.loads.empty());
}

TEST_F(PersonRows, UrlPicture_ShowsThePlaceholderUntilItArrivesThenComesFromTheCache)
{
    PersonTableViewCell *cell = pictureCell();
    const ContactViewModelRef m = model(1, QStringLiteral("URL"), QStringLiteral("http://127.0.0.1:9/people/a.png"));
    cell->setCellModel(m);
    EXPECT_TRUE(sameImage(cell->personImageView()->image(), PersonPictures::placeholder()));
    ASSERT_EQ(loader.loads.size(), 1u);
    // Drawn again while the load runs: no second load.
    cell->setCellModel(m);
    EXPECT_EQ(loader.loads.size(), 1u);
    EXPECT_EQ(pictures->loadsInFlight(), 1);
    // No event loop runs between this call and the checks, so both the view and the count of
    // running loads must change inside the completion.
    loader.loads[0].completion(solid(Qt::blue));
    EXPECT_TRUE(sameImage(cell->personImageView()->image(), solid(Qt::blue)));
    EXPECT_EQ(pictures->loadsInFlight(), 0);
    // A second draw takes it from the cache.
    cell->prepareForReuse();
    cell->setCellModel(m);
    EXPECT_TRUE(sameImage(cell->personImageView()->image(), solid(Qt::blue)));
    EXPECT_EQ(loader.loads.size(), 1u);
}

// A failure is remembered like a result: after the null image the second draw shows the
// placeholder and the number of loads stays at 1.
TEST_F(PersonRows, FailedUrlPicture_KeepsThePlaceholderWithoutANewLookup)
{
    PersonTableViewCell *cell = pictureCell();
    const ContactViewModelRef m = model(1, QStringLiteral("URL"), QStringLiteral("http://127.0.0.1:9/people/a.png"));
    cell->setCellModel(m);
    ASSERT_EQ(loader.loads.size(), 1u);
    loader.loads[0].completion(QImage());
    EXPECT_TRUE(sameImage(cell->personImageView()->image(), PersonPictures::placeholder()));
    cell->prepareForReuse();
    cell->setCellModel(m);
    EXPECT_EQ(loader.loads.size(), 1u);
    EXPECT_TRUE(sameImage(cell->personImageView()->image(), PersonPictures::placeholder()));
}

// The load for the first person is still held when the cell moves on to the second. Its green
// answer must not replace the avatar now on screen, yet it is kept, so the first person's next
// draw needs no load.
TEST_F(PersonRows, LatePicture_ForAReusedCellIsOnlyCachedUnderItsOwnPerson)
{
    PersonTableViewCell *cell = pictureCell();
    const ContactViewModelRef a = model(1, QStringLiteral("URL"), QStringLiteral("http://127.0.0.1:9/people/a.png"));
    const ContactViewModelRef b = model(2, QStringLiteral("Avatar"), QStringLiteral("m"));
    cell->setCellModel(a);
    ASSERT_EQ(loader.loads.size(), 1u);
    cell->prepareForReuse();
    cell->setCellModel(b);
    loader.loads[0].completion(solid(Qt::green));
    EXPECT_TRUE(sameImage(cell->personImageView()->image(), ZLFormats::imageNamed(QStringLiteral("employee_male"))));
    ASSERT_TRUE(pictures->picture(*a).has_value());
    EXPECT_TRUE(sameImage(*pictures->picture(*a), solid(Qt::green)));
}

// Both rows have identifier 5, so neither the cache nor the record of running loads may go by the
// identifier alone. If they did, the second draw would join the first one's load and only one
// request would be seen.
TEST_F(PersonRows, TwoRowsWithOneIdentifier_KeepTwoPictures)
{
    PersonTableViewCell *first = pictureCell();
    PersonTableViewCell *second = pictureCell();
    const ContactViewModelRef a = model(5, QStringLiteral("URL"), QStringLiteral("http://127.0.0.1:9/people/a.png"));
    const ContactViewModelRef b = model(5, QStringLiteral("URL"), QStringLiteral("http://127.0.0.1:9/people/b.png"));
    first->setCellModel(a);
    second->setCellModel(b);
    ASSERT_EQ(loader.loads.size(), 2u);
    loader.loads[0].completion(solid(Qt::red));
    loader.loads[1].completion(solid(Qt::blue));
    EXPECT_TRUE(sameImage(first->personImageView()->image(), solid(Qt::red)));
    EXPECT_TRUE(sameImage(second->personImageView()->image(), solid(Qt::blue)));
}

// With no cache nothing remembers that a load is running, so two draws of one model make two
// requests, where the cached case makes one. The newer request is answered here and its picture
// must still reach the cell.
TEST_F(PersonRows, WithoutCache_EveryDrawAsksAgainAndStillShows)
{
    PersonTableViewCell *cell = pictureCell();
    const ContactViewModelRef m = model(1, QStringLiteral("URL"), QStringLiteral("http://127.0.0.1:9/people/a.png"));
    // Takes away the cache that model() has just set.
    m->setSharedCache(nullptr);
    cell->setCellModel(m);
    cell->setCellModel(m);
    ASSERT_EQ(loader.loads.size(), 2u);
    loader.loads[1].completion(solid(Qt::yellow));
    EXPECT_TRUE(sameImage(cell->personImageView()->image(), solid(Qt::yellow)));
}

TEST_F(PersonRows, PicturesGone_LateResultIsDropped)
{
    PersonTableViewCell *cell = pictureCell();
    const ContactViewModelRef m = model(1, QStringLiteral("URL"), QStringLiteral("http://127.0.0.1:9/people/a.png"));
    cell->setCellModel(m);
    ASSERT_EQ(loader.loads.size(), 1u);
    // The fixture lets go of the cache while the load is held. The answer then finds nothing to go
    // through, and the cell keeps its placeholder.
    pictures.reset();
    loader.loads[0].completion(solid(Qt::blue));
    EXPECT_TRUE(sameImage(cell->personImageView()->image(), PersonPictures::placeholder()));
}

// The colour goes red with the first person's department. Neither reuse nor a person without a
// department sets it back, so the empty label is still red at the end, while the texts and the
// picture are cleared on reuse.
TEST_F(PersonRows, EmptyDepartment_KeepsTheLabelsColourAndReuseClearsTheTexts)
{
    department(QStringLiteral("Sales"), QColor(Qt::red));
    PersonTableViewCell *cell = pictureCell();
    const Ref<ZLDIRow> sales = person(1, QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("Lead"), QStringLiteral("Sales"));
    const Ref<ZLDIRow> none = person(2, QStringLiteral("Bo"), QStringLiteral("Lee"), QStringLiteral("Clerk"), QString(""));
    cell->setCellModel(ContactViewModel::modelForPersons(persons.get(), sales.get()));
    EXPECT_EQ(cell->personDepartmentLabel()->textColor(), QColor(Qt::red));
    cell->prepareForReuse();
    EXPECT_TRUE(cell->personNameLabel()->text().isEmpty());
    EXPECT_TRUE(cell->personJobLabel()->text().isEmpty());
    EXPECT_TRUE(sameImage(cell->personImageView()->image(), PersonPictures::placeholder()));
    cell->setCellModel(ContactViewModel::modelForPersons(persons.get(), none.get()));
    EXPECT_EQ(cell->personNameLabel()->text(), QStringLiteral("Bo Lee"));
    EXPECT_TRUE(cell->personDepartmentLabel()->text().isEmpty());
    EXPECT_EQ(cell->personDepartmentLabel()->textColor(), QColor(Qt::red));
    // An empty model after reuse draws nothing.
    cell->prepareForReuse();
    cell->setCellModel(nullptr);
    EXPECT_TRUE(cell->personNameLabel()->text().isEmpty());
}

TEST_F(PersonRows, PictureLessRow_ShowsTheTexts)
{
    std::unique_ptr<PersonNoImageTableViewCell> cell(
        kit::Nib::loadFirst<PersonNoImageTableViewCell>(PersonNoImageTableViewCell::NibName));
    // A nib that gives no cell ends the test here instead of at the first use of the pointer.
    ASSERT_TRUE(cell);
    const Ref<ZLDIRow> r = person(1, QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("Lead"), QStringLiteral("Sales"));
    cell->setCellModel(ContactViewModel::modelForPersons(persons.get(), r.get()));
    EXPECT_EQ(cell->personNameLabel()->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(cell->personJobLabel()->text(), QStringLiteral("Lead"));
    EXPECT_EQ(cell->personDepartmentLabel()->text(), QStringLiteral("Sales"));
    EXPECT_FALSE(cell->navigationIcon()->image().isNull());
    cell->prepareForReuse();
    EXPECT_TRUE(cell->personNameLabel()->text().isEmpty());
}

// A rounded picture shows its image inside the curve and the ground outside it, as a clip drawn
// on the spot does (to a step of the edge's blending), and follows a new image or size at once.
TEST_F(PersonRows, RoundedPicture_ShowsItsImageInsideTheCurve_AndFollowsEveryChange)
{
    // The white parent is what should show through the cut corners. It paints its palette colour
    // only because autoFillBackground is on.
    QWidget ground;
    ground.setAutoFillBackground(true);
    QPalette palette = ground.palette();
    palette.setColor(QPalette::Window, Qt::white);
    ground.setPalette(palette);
    ground.resize(80, 80);
    // Declared after its parent, so it is destroyed first and leaves the parent's child list. In
    // the other order the parent would delete an object that lives on the stack.
    PersonImageView view(&ground);
    view.setGeometry(10, 10, 40, 40);
    view.setClipsToBounds(true);
    // Half of the 40 point side, which makes the rounded square a circle.
    view.setCornerRadius(20);

    // What the view draws, against the same picture clipped while it is drawn.
    const auto expected = [](const QImage &image, const QSize &size, double radius) {
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
        painter.setClipPath(clip);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image);
        return drawn;
    };
    // Grabs the parent, not the view, so the ground under the corners is in the picture. The copy
    // cuts out the view's own area, which makes (0, 0) the view's top left corner.
    const auto shown = [&] {
        return ground.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(view.geometry());
    };
    // Allows a difference of 2 in each colour channel: 255 against 253 passes, 255 against 252
    // does not. Sizes are compared first because the loops read both images at the same positions.
    const auto near = [](const QImage &a, const QImage &b) {
        if (a.size() != b.size())
            return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 || std::abs(qBlue(p) - qBlue(q)) > 2)
                    return false;
            }
        return true;
    };

    // Going back to red after blue shows that the view follows the image it was given last, even
    // when an equal one was drawn before. It also leaves red in place for the resize below.
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::red)}) {
        SCOPED_TRACE(colour.name().toStdString());
        const QImage image = solid(colour);
        view.setImage(image);
        const QImage drawn = shown();
        // The centre of this pixel is about 26 points from the circle's centre at (20, 20), well
        // beyond the radius of 20, so only the ground can show.
        EXPECT_EQ(drawn.pixelColor(1, 1), QColor(Qt::white));
        EXPECT_EQ(drawn.pixelColor(20, 20), colour);
        EXPECT_TRUE(near(drawn, expected(image, QSize(40, 40), 20)));
    }
    // No new image is set after this, so the view has to draw the one it holds again for the new
    // size and radius.
    view.setGeometry(10, 10, 60, 30);
    view.setCornerRadius(8);
    const QImage drawn = shown();
    EXPECT_EQ(drawn.size(), QSize(60, 30));
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::white));
    // Halfway down the right edge. With a radius of 8 the curves cover only the top and bottom 8
    // of the 30 rows, so the picture reaches the edge here.
    EXPECT_EQ(drawn.pixelColor(59, 15), QColor(Qt::red));
    EXPECT_TRUE(near(drawn, expected(solid(Qt::red), QSize(60, 30), 8)));
}

} // namespace
} // namespace directorytest
