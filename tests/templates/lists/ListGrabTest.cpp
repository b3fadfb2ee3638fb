// The list and the row detail for people to look at: grabs at the tablet and phone profiles go to
// the test grab folder. They check what the screen shows, not pixels.

#include "ListScreenTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "templates/base/ZLTemplateDispatch.h"
#include "templates/lists/DetailsViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include <QDir>

#include <gtest/gtest.h>

namespace templatestest {
namespace {

// Shows five customers in two regions at three screen set-ups and saves a picture of the list and
// of one row's detail for each. The fixture fills the grid, and each test then shows the list,
// checks its state and ends in save, which lets the screen settle, checks the bar colour and
// writes the grab. The detail opens within the list controller on a tablet and is pushed on the
// navigation controller on a phone.
struct GrabProfile
{
    // Serves both as the test name suffix and in the grab's file name. GoogleTest accepts only
    // letters, digits and underscores there, and each name must be unique.
    const char *name;
    kit::DeviceProfile device;
    kit::Orientation orientation;
};

// Test lines name a case by its name.
void PrintTo(const GrabProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Takes the parameter interface alone, because ListScreenTest is already a fixture and
// TestWithParam would bring in a second Test base.
class ListGrabs : public ListScreenTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    void SetUp() override
    {
        ListScreenTest::SetUp();
        // The bars look as the app's start-up leaves them.
        SkinManager::updateUIAppearance();
        // C6 is given to the rows but not added as a column, so the region groups the cards
        // without being a field of its own.
        grid->setSectionSourceColumnID(QStringLiteral("C6"));
        column(QStringLiteral("C1"), 1, true)->setColumnFriendlyName(QStringLiteral("Customer"));
        column(QStringLiteral("C2"), 2, true)->setColumnFriendlyName(QStringLiteral("City"));
        // The ordinal sets the place, not the ID: C5 comes third, ahead of C3 and C4, which are
        // not primary.
        column(QStringLiteral("C5"), 3, true)->setColumnFriendlyName(QStringLiteral("Revenue"));
        column(QStringLiteral("C3"), 4, false, QStringLiteral("Phone"))->setColumnFriendlyName(QStringLiteral("Phone"));
        column(QStringLiteral("C4"), 5, false, QStringLiteral("Email"))->setColumnFriendlyName(QStringLiteral("E-mail"));
        struct Customer
        {
            const char *name, *city, *phone, *mail, *revenue, *region;
        };
        // Three rows fall under West and two under East. The detail test relies on this order, so
        // adding or moving customers can change the row it picks.
        const Customer customers[] = {
            {"Northwind Traders", "Seattle", "+1 206 555 0100", "orders@northwind.example", "125,400.50", "West"},
            {"Contoso Pharmacy", "Boston", "+1 617 555 0142", "buyer@contoso.example", "98,320.00", "East"},
            {"Fabrikam Tools", "Denver", "+1 303 555 0177", "sales@fabrikam.example", "76,110.25", "West"},
            {"Tailspin Toys", "Atlanta", "+1 404 555 0123", "hello@tailspin.example", "54,900.00", "East"},
            {"Wingtip Outfitters", "Salt Lake City", "+1 801 555 0199", "shop@wingtip.example", "43,210.75", "West"},
        };
        int id = 1;
        for (const Customer &c : customers)
            row(id++, {{QStringLiteral("C1"), QString::fromUtf8(c.name)},
                       {QStringLiteral("C2"), QString::fromUtf8(c.city)},
                       {QStringLiteral("C3"), QString::fromUtf8(c.phone)},
                       {QStringLiteral("C4"), QString::fromUtf8(c.mail)},
                       {QStringLiteral("C5"), QString::fromUtf8(c.revenue)},
                       {QStringLiteral("C6"), QString::fromUtf8(c.region)}});
    }

    void TearDown() override
    {
        ListScreenTest::TearDown();
        kit::NavigationBar::setAppearance({});
    }

    void save(const QString &what)
    {
        // Flushed on both sides of the wait: queued work may change the screen again, and the
        // second flush takes that in before the grab.
        harness->flush();
        platform::dispatch::runMainFor(150);
        harness->flush();
        // A failure here returns from save only, not from the test, so save is the last call of
        // each test.
        ASSERT_TRUE(navigation);
        // Shows that the appearance set in SetUp reached the bar of this screen.
        EXPECT_EQ(navigation->navigationBar()->barTintColor(), SkinManager::defaultManager().colors().navigationBarBackgroundColor());
        // For example, the list at the landscape tablet gives "list-tablet_landscape".
        const QString name = QStringLiteral("%1-%2").arg(what, QLatin1String(GetParam().name));
        EXPECT_TRUE(tests::saveGrab(harness->grab(), name));
    }
};

TEST_P(ListGrabs, List)
{
    show(GetParam().device, GetParam().orientation);
    ASSERT_EQ(list->listTableView()->numberOfSections(), 2);
    const bool tablet = GetParam().device.idiom == kit::UserInterfaceIdiom::Pad;
    // A tablet opens the detail pane by itself in either orientation; a phone shows the list
    // alone.
    EXPECT_EQ(list->isDetailedOpen(), tablet);
    save(QStringLiteral("list"));
}

TEST_P(ListGrabs, Detail)
{
    show(GetParam().device, GetParam().orientation);
    // East holds rows 2 and 4, so index 1 is row 4, Tailspin Toys. An index past the end would
    // give a null row, which the next line catches.
    const Ref<ZLDIRow> second = list->sectionsDict().value(QStringLiteral("East")).value(1);
    ASSERT_TRUE(second);
    if (GetParam().device.idiom == kit::UserInterfaceIdiom::Pad) {
        list->seeAllForRow(second, 9, 0, 4);
        harness->flush();
        EXPECT_EQ(list->selectedRow().get(), second.get());
    } else {
        kit::Ref<TabContainerViewController> details = ZLTemplateDispatch::detailForGridAndRow(grid, second);
        ASSERT_TRUE(details);
        // Set by hand, so it has to match the row picked above.
        details->setTitle(QStringLiteral("Tailspin Toys"));
        // Pushed without animation, so the grab does not catch a screen halfway in.
        navigation->pushViewController(details, false);
        harness->flush();
    }
    save(QStringLiteral("detail"));
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ListGrabs,
    ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet(), kit::Orientation::Portrait},
                      GrabProfile{"tablet_landscape", kit::DeviceProfile::tablet(), kit::Orientation::Landscape},
                      GrabProfile{"phone", kit::DeviceProfile::phone(), kit::Orientation::Portrait}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace templatestest
