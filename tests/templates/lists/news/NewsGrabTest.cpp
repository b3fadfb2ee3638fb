// The news page for people to look at, at the tablet (two cards a line in landscape) and phone
// profiles, into the test grab folder.

#include "tests/templates/lists/news/NewsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Model/SkinManager.h"

#include "platform/kit/Label.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace newstest {
namespace {

// Fills the news page with five articles and saves one picture of it for each device and
// orientation. The fixture adds the rows before the test shows the page, and a few checks on the
// first card make sure the feed is really filled before the grab is saved. The case name serves
// both as part of the picture's file name and, with its hyphens replaced, as the test's name.
struct GrabProfile
{
    const char *name;
    kit::DeviceProfile device;
    kit::Orientation orientation;
};

// Test lines name a case by its name.
void PrintTo(const GrabProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// The parameter comes in through the interface class because the news fixture is already the test
// base; TestWithParam would bring in a second one.
class NewsGrabs : public NewsTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    void SetUp() override
    {
        NewsTest::SetUp();
        // The skin's appearance is applied before the test shows the page, so the cards are built
        // with it.
        SkinManager::updateUIAppearance();
        // The fields are title, link title, address, date, description and keyword. The gaps are
        // deliberate variety for the picture: the second article has no link title and falls back
        // to its host, the third has no address, and the fifth has a date that cannot be read and
        // so an empty date line.
        const char *articles[][6] = {
            {"Crane inspections finished early", "Inspection report", "https://news.zenlark.example/cranes",
             "Mar-02-2018 09:15:00", "All twelve tower cranes passed; the north yard reopens on Monday.", "SAFETY"},
            {"New dispatch rota from April", "", "https://ops.zenlark.example/rota", "Mar-01-2018 16:00:00",
             "Night shifts move to four-day blocks. Swap requests go through the dispatch desk.", "operations"},
            {"Welcome to our new apprentices", "Meet the team", "", "Feb-27-2018 11:30:00",
             "Eight apprentices join field service this spring.", "People"},
            {"Harbour depot power works", "Outage plan", "https://news.zenlark.example/power", "Feb-26-2018 07:45:00",
             "Power is off on Saturday from 6 to 10; generators cover the cold store.", "Facilities"},
            {"Quarterly figures published", "Figures", "https://news.zenlark.example/q4", "not a date",
             "Orders rose by a tenth against last quarter.", "operations"},
        };
        // Raised before use, so the rows get the IDs 1 to 5 in table order.
        qint64 id = 0;
        for (const auto &a : articles)
            row(++id, {{QStringLiteral("T"), QString::fromUtf8(a[0])},
                       {QStringLiteral("LT"), QString::fromUtf8(a[1])},
                       {QStringLiteral("U"), QString::fromUtf8(a[2])},
                       {QStringLiteral("D"), QString::fromUtf8(a[3])},
                       {QStringLiteral("S"), QString::fromUtf8(a[4])},
                       {QStringLiteral("K"), QString::fromUtf8(a[5])}});
    }
};

TEST_P(NewsGrabs, Feed)
{
    show(GetParam().device, GetParam().orientation);
    EXPECT_EQ(screen->rowsArray().size(), 5);
    // Stops the test if no first card was laid out, since the next checks read its labels.
    ASSERT_TRUE(card(0));
    // The first article is both the first one added and the latest by date. Its date text
    // Mar-02-2018 09:15:00 is shown as Mar 02.
    EXPECT_EQ(card(0)->titleLabel()->text(), QStringLiteral("Crane inspections finished early"));
    EXPECT_EQ(card(0)->dateLabel()->text(), QStringLiteral("Mar 02"));
    EXPECT_EQ(card(0)->linkLabel()->text(), QStringLiteral("Inspection report"));
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("news-%1").arg(QLatin1String(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Profiles, NewsGrabs,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet(), kit::Orientation::Landscape},
                                           GrabProfile{"tablet-portrait", kit::DeviceProfile::tablet(), kit::Orientation::Portrait},
                                           GrabProfile{"phone", kit::DeviceProfile::phone(), kit::Orientation::Portrait}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) {
                             // GoogleTest allows letters, digits and underscores in a parameter
                             // name, so tablet-portrait becomes tablet_portrait here. The saved
                             // picture keeps the hyphen.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace newstest
