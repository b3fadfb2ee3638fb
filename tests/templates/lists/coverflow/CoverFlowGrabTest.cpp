// The cover flow for people to look at: cards with and without pictures, centred and after a
// drag, at the tablet and phone profiles, into the test grab folder.

#include "tests/templates/lists/coverflow/CoverFlowTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace coverflowtest {
namespace {

// The name ends up both in the test's name and in the file name of the grab, so it has to be
// unique and made of letters, digits or underscores, as the test library demands.
struct GrabProfile
{
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const GrabProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// SetUp prepares five sites, three columns and three actions but does not show the page. Each test
// can still change the picture source and then calls show() with its own device.
class CoverFlowGrabs : public CoverFlowTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    void SetUp() override
    {
        CoverFlowTest::SetUp();
        SkinManager::updateUIAppearance();
        // With this source the picture comes from the row's own "P" cell as hex text, so these
        // grabs need no server.
        contacts->setImageSource(QStringLiteral("DataItem"));
        gridColumn(QStringLiteral("GC_CITY"), QStringLiteral("C"), QStringLiteral("Text"), 1)->setColumnFriendlyName(QStringLiteral("City"));
        gridColumn(QStringLiteral("GC_MANAGER"), QStringLiteral("M"), QStringLiteral("Text"), 2)
            ->setColumnFriendlyName(QStringLiteral("Site manager"));
        gridColumn(QStringLiteral("GC_PHONE"), QStringLiteral("T"), QStringLiteral("Phone"), 3)->setColumnFriendlyName(QStringLiteral("Phone"));
        action(QStringLiteral("Inspect"), QStringLiteral("OutGrid"), 1);
        action(QStringLiteral("Close site"), QStringLiteral("OutGrid"), 2);
        action(QStringLiteral("Order parts"), QStringLiteral("OutGrid"), 3);
        // The order within a site is name, city, manager, photo colour; the loop below reads the
        // fields by these positions.
        const char *sites[][4] = {{"North Yard", "Seattle", "Avery Brooks", "#2E7D32"},
                                  {"Harbour Depot", "Tacoma", "Jordan Lee", "#1565C0"},
                                  {"Airfield Hangar 3", "Everett", "Hannah Fischer", "#6A1B9A"},
                                  {"Rail Junction", "Spokane", "Kathleen Ortiz", "#C62828"},
                                  {"Wind Farm", "Ellensburg", "Sam Quinn", "#EF6C00"}};
        qint64 id = 0;
        for (const auto &s : sites)
            row(++id, {{QStringLiteral("N"), QString::fromUtf8(s[0])},
                       {QStringLiteral("C"), QString::fromUtf8(s[1])},
                       {QStringLiteral("M"), QString::fromUtf8(s[2])},
                       {QStringLiteral("T"), QStringLiteral("+1 206 555 01%1").arg(id, 2, 10, QLatin1Char('0'))},
                       {QStringLiteral("P"), photo(QColor(QString::fromLatin1(s[3])))}});
    }

    // A small site photo as the publisher's data item carries it: PNG bytes in hex.
    static QString photo(const QColor &colour)
    {
        // The picture is 96 square. The lighter strip starts at y 60 and is 36 high, so it ends
        // exactly at the lower edge, and the triangle stands on its top line.
        QImage image(96, 96, QImage::Format_ARGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(colour.lighter(150));
        painter.setPen(Qt::NoPen);
        painter.drawRect(0, 60, 96, 36);
        painter.setBrush(colour.darker(160));
        painter.drawPolygon(QPolygon({QPoint(16, 60), QPoint(48, 24), QPoint(80, 60)}));
        // The painter has to let go of the image before it is saved, so that all drawing has
        // reached the pixels.
        painter.end();
        QByteArray png;
        // The buffer writes straight into png, which is why the byte array is declared first and
        // can be read once the save is done.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QString::fromLatin1(png.toHex());
    }
};

// Item 1 is centred rather than item 0, so the grab has a neighbour on both sides.
TEST_P(CoverFlowGrabs, Centred)
{
    show(GetParam().device);
    carousel().scrollToItemAtIndex(1, false);
    harness->flush();
    EXPECT_EQ(carousel().numberOfItems(), 5);
    EXPECT_EQ(carousel().currentItemIndex(), 1);
    ASSERT_TRUE(card(1) && card(1)->imageView());
    // The placeholder would also be a valid picture, so the test compares against it: being
    // different shows that the hex text was decoded.
    EXPECT_NE(card(1)->imageView()->image(), ZLFormats::imageNamed(ZLCoverFlowViewController::PlaceholderImage)) << "the row's own photo";
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("coverflow-%1").arg(QLatin1String(GetParam().name))));
}

// The grab has to be taken while the pan is still held, because after the release the carousel may
// settle on an item.
TEST_P(CoverFlowGrabs, MidDrag)
{
    show(GetParam().device);
    carousel().scrollToItemAtIndex(1, false);
    harness->flush();
    const QPoint centre = carousel().mapToGlobal(carousel().rect().center());
    // The pan goes 90 to the left in 10 steps. The final false leaves it unreleased, and
    // releasePan() below ends it after the grab.
    ASSERT_TRUE(harness->pan(centre, centre - QPoint(90, 0), 1.0, 10, false));
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("coverflow-drag-%1").arg(QLatin1String(GetParam().name))));
    ASSERT_TRUE(harness->releasePan());
    harness->flush();
}

TEST_P(CoverFlowGrabs, WithoutPictures)
{
    // This replaces the source from SetUp and has to come before show(), since a card's variant is
    // fixed when the card is made.
    contacts->setImageSource(QStringLiteral("None"));
    show(GetParam().device);
    EXPECT_EQ(carousel().numberOfItems(), 5);
    ASSERT_TRUE(card(0));
    EXPECT_EQ(card(0)->imageView(), nullptr) << "\"None\": the card has no picture";
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("coverflow-none-%1").arg(QLatin1String(GetParam().name))));
}

// The last argument names the cases by profile, giving endings such as Centred/tablet instead of a
// bare number. It builds a std::string from the name, which therefore must not be null.
INSTANTIATE_TEST_SUITE_P(Profiles, CoverFlowGrabs,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace coverflowtest
