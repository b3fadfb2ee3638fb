/*
 * Draws the card screen, built from sample rows and two sample card layouts, on tablet and phone
 * profiles in both orientations, and saves the pictures. The fixture fills one grid with columns,
 * layouts, mappings and rows, and both tests build their screens from that grid. The first test
 * saves the card screen and then a second screen pushed on top of it. The second test grabs the
 * cards, swaps their shadow effects for Qt's stock one and requires the two pictures to match
 * pixel for pixel.
 */
#include "../TemplatesTestSupport.h"

#include "templates/cards/CardShadowEffect.h"
#include "templates/cards/ZLXibCollectionViewController.h"
#include "templates/cards/ZLXibCollectionViewCell.h"
#include "templates/cards/ZLXibContainer.h"
#include "templates/cards/ZLXibView.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/test/Harness.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPainter>

namespace {

using platform::store::Ref;

struct GrabCase
{
    const char *name;
    // A function pointer, not a ready profile: it is called inside the running test, so nothing is
    // built while the parameter list is set up.
    kit::DeviceProfile (*profile)();
    kit::Orientation orientation;
};

// Test lines name a case by its name.
void PrintTo(const GrabCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

QByteArray sampleCard(const QString &name)
{
    QFile file(tests::sourcePath(QStringLiteral("samples/publisher/cards/") + name + QStringLiteral(".ui")));
    // An unreadable file gives an empty array and no failure here, so a wrong path shows up later
    // as cards without a layout.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the text an image column holds: a 48 by 32 PNG filled with one colour, written as two hex
// digits a byte. A PNG starts with the bytes 0x89 0x50, so the text starts with "8950".
QString photoHex(const QColor &color)
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toHex());
}

class CardGrab : public templatestest::SampleDataItemTest, public ::testing::WithParamInterface<GrabCase>
{
protected:
    void SetUp() override
    {
        // The base class has to run first, because the lines below use the grid and the store it
        // sets up.
        SampleDataItemTest::SetUp();
        gridColumn("GC_CRD_TASK", "C1", "Text", 1, "Task");
        gridColumn("GC_CRD_SITE", "C2", "Text", 2, "Site");
        gridColumn("GC_CRD_DUE", "C3", "Text", 3, "Due");
        gridColumn("GC_CRD_STATUS", "C4", "Text", 4, "Status");
        gridColumn("GC_CRD_EFFORT", "C6", "MiniChart", 5, "Weekly effort");
        gridColumn("GC_CRD_PHOTO", "C7", "Image", 6, "Photo");
        grid->setType(QStringLiteral("Card"));
        grid->setMainXibID(QStringLiteral("CRD_TaskCard"));
        // Sections come from the site column, so the five tasks below fall under three sites.
        grid->setSectionSourceColumnID(QStringLiteral("C2"));
        // The grid gets both layouts: the main one named above, and the detail one that the pushed
        // screen asks for by its ID.
        for (const char *name : {"CRD_TaskCard", "CRD_TaskDetailCard"}) {
            Ref<ZLXib> xib = main()->insert<ZLXib>();
            xib->setXibID(QString::fromLatin1(name));
            xib->setXibData(sampleCard(QString::fromLatin1(name)));
            grid->addXibsObject(xib.get());
        }
        Ref<ZLAction> note = main()->insert<ZLAction>();
        note->setActionID(QStringLiteral("A_CRD_NOTE"));
        note->setName(QStringLiteral("Add note"));
        grid->addActionsObject(note.get());
        // Ties view tags in a layout to a column or an action. Tags 110 and 112 name the same
        // columns as 111 and 113 but with showsData off, so the detail card binds the task and the
        // due date twice, once with the flag each way. Tag 114 has an action and no column.
        const struct
        {
            const char *xib;
            qint64 tag;
            const char *column, *action;
            bool showsData;
        } mappings[] = {
            {"CRD_TaskCard", 101, "GC_CRD_TASK", "", true},   {"CRD_TaskCard", 120, "GC_CRD_SITE", "", true},
            {"CRD_TaskCard", 103, "GC_CRD_STATUS", "", true}, {"CRD_TaskCard", 104, "GC_CRD_PHOTO", "", true},
            {"CRD_TaskCard", 105, "GC_CRD_EFFORT", "", true}, {"CRD_TaskDetailCard", 110, "GC_CRD_TASK", "", false},
            {"CRD_TaskDetailCard", 111, "GC_CRD_TASK", "", true}, {"CRD_TaskDetailCard", 112, "GC_CRD_DUE", "", false},
            {"CRD_TaskDetailCard", 113, "GC_CRD_DUE", "", true}, {"CRD_TaskDetailCard", 114, "", "A_CRD_NOTE", true},
        };
        for (const auto &m : mappings) {
            Ref<ZLXibMapping> mapping = main()->insert<ZLXibMapping>();
            mapping->setXibID(QString::fromLatin1(m.xib));
            mapping->setViewTag(m.tag);
            mapping->setGridColumnID(QString::fromLatin1(m.column));
            mapping->setActionID(QString::fromLatin1(m.action));
            mapping->setShowsData(m.showsData);
            grid->addXibsMappingsObject(mapping.get());
        }
        // The sites are out of alphabetical order and two of them repeat, so sorting and grouping
        // both have work to do. The forklift row has an empty status, which puts a card with a
        // missing value in the picture.
        const struct
        {
            const char *task, *site, *due, *status;
            QColor photo;
        } tasks[] = {
            {"Replace filter unit", "Harbour Depot", "Dec-18-2026 09:00:00", "Open", QColor(198, 40, 40)},
            {"Inspect fire doors", "North Plant", "Dec-19-2026 13:30:00", "Open", QColor(21, 101, 192)},
            {"Service forklift", "Harbour Depot", "Dec-21-2026 08:00:00", "", QColor(46, 125, 50)},
            {"Check network cabinet", "City Office", "Dec-22-2026 10:15:00", "In progress", QColor(249, 168, 37)},
            {"Recalibrate scales", "North Plant", "Jan-05-2027 11:00:00", "Open", QColor(106, 27, 154)},
        };
        // Row IDs run from 1 to 5 in the order of the table.
        int id = 1;
        for (const auto &t : tasks)
            row(id++, {{"C1", t.task}, {"C2", t.site}, {"C3", t.due}, {"C4", t.status},
                       {"C6", "bvg;1565C0;3,5,2,4,6;Mon|Tue|Wed|Thu|Fri;8"}, {"C7", photoHex(t.photo)}});
    }
};

TEST_P(CardGrab, TheCardScreenAndAPushedCardScreen)
{
    const GrabCase &c = GetParam();
    kit::test::Harness harness(c.profile(), c.orientation);
    auto screen = ZLXibCollectionViewController::initWithModelObject(grid);
    auto navigation = std::make_shared<kit::NavigationController>(screen);
    harness.setRootViewController(navigation);
    // The rows are put into sections here; the flush that follows lets the harness lay out and
    // draw before the sections are checked and the picture is taken.
    screen->filter();
    harness.flush();
    EXPECT_EQ(screen->sectionsKeysArray(), (QStringList{"City Office", "Harbour Depot", "North Plant"}));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("cards_%1").arg(QLatin1String(c.name))));

    // Same grid, other layout: the ID passed here takes the place of the grid's main layout for
    // this screen.
    auto pushed = ZLXibCollectionViewController::initWithModelObjectForXibID(grid, QStringLiteral("CRD_TaskDetailCard"));
    // The pushed screen starts with the slicer selection of the one below it, so both filter the
    // same way. It has to be set before filter() runs.
    pushed->setSlicersDict(screen->slicersDict());
    pushed->loadViewIfNeeded();
    pushed->filter();
    // Pushed without animation, so the grab cannot catch a transition halfway.
    navigation->pushViewController(pushed, false);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("cards_pushed_%1").arg(QLatin1String(c.name))));
}

// Every card's shadow as the stock drop shadow draws it.
void useStockShadows(ZLXibCollectionViewController &screen)
{
    for (kit::CollectionViewCell *cell : screen.collectionView()->visibleCells()) {
        // The card's own effect passes this cast because it derives from the stock class. A cell
        // without a drop shadow gives null and is left as it is.
        auto *kept = qobject_cast<QGraphicsDropShadowEffect *>(cell->contentView()->graphicsEffect());
        if (!kept)
            continue;
        // The settings are copied before the new effect is installed, since setGraphicsEffect
        // deletes the effect it replaces and `kept` dangles from then on.
        auto *stock = new QGraphicsDropShadowEffect;
        stock->setBlurRadius(kept->blurRadius());
        stock->setOffset(kept->offset());
        stock->setColor(kept->color());
        cell->contentView()->setGraphicsEffect(stock);
    }
}

TEST_P(CardGrab, CardsAndTheirShadowsDrawAsTheStockShadowDrawsThem)
{
    const GrabCase &c = GetParam();
    // Cards with a background of their own, and cards without one (their outline is the text).
    for (const bool background : {true, false}) {
        SCOPED_TRACE(background);
        kit::test::Harness harness(c.profile(), c.orientation);
        auto screen = ZLXibCollectionViewController::initWithModelObject(grid);
        auto navigation = std::make_shared<kit::NavigationController>(screen);
        harness.setRootViewController(navigation);
        screen->filter();
        harness.flush();
        // Cards cut by the top of the list and by the window's bottom edge.
        screen->collectionView()->setContentOffset(QPoint(0, 37));
        harness.flush();
        // Changed on the containers after layout, so position and size stay the same and just the
        // outline that casts the shadow differs.
        for (ZLXibContainer *card : screen->view()->findChildren<ZLXibContainer *>())
            card->setAutoFillBackground(background);
        // Both pictures are converted to one format, so comparing them compares colours and not
        // storage layouts.
        const QImage kept = harness.grab().convertToFormat(QImage::Format_ARGB32);
        // Read after the first grab and before the second: the second grab must give the same
        // picture without raising the count.
        const int blurs = CardShadowEffect::blurCount();
        EXPECT_EQ(harness.grab().convertToFormat(QImage::Format_ARGB32), kept);
        // The blur count is checked just for cards with a background. Cards without one still have
        // to match the stock drawing below.
        if (background) {
            EXPECT_GT(blurs, 0) << "cards with a background keep their shadows";
            EXPECT_EQ(CardShadowEffect::blurCount(), blurs) << "a second frame blurs no shadow again";
        }
        // Swapped on the same screen at the same scroll offset, so the shadow effect is the one
        // thing that changes between the pictures.
        useStockShadows(*screen);
        const QImage stock = harness.grab().convertToFormat(QImage::Format_ARGB32);
        // Fatal on a mismatch, because the loop reads both images with the bounds of the first.
        ASSERT_EQ(kept.size(), stock.size());
        int differing = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x)
                differing += kept.pixel(x, y) != stock.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// The case name becomes part of the test's name, and GoogleTest accepts letters, digits and
// underscores there, so new names must keep to those. The same name goes into the file name of the
// saved picture, so it must also be unique.
INSTANTIATE_TEST_SUITE_P(Profiles, CardGrab,
                         ::testing::Values(GrabCase{"tablet_portrait", &kit::DeviceProfile::tablet, kit::Orientation::Portrait},
                                           GrabCase{"tablet_landscape", &kit::DeviceProfile::tablet, kit::Orientation::Landscape},
                                           GrabCase{"phone_portrait", &kit::DeviceProfile::phone, kit::Orientation::Portrait},
                                           GrabCase{"phone_landscape", &kit::DeviceProfile::phone, kit::Orientation::Landscape}),
                         [](const ::testing::TestParamInfo<GrabCase> &info) { return std::string(info.param.name); });

} // namespace
