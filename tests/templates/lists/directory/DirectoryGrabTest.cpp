// The directory, a swiped row and the person card for people to look at: grabs at the tablet
// and phone profiles go to the test grab folder.

#include "DirectoryTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "templates/base/ZLTemplateDispatch.h"
#include "templates/lists/directory/ZLPersonDetailedViewController.h"

#include "Model/SkinManager.h"

#include <gtest/gtest.h>

namespace directorytest {
namespace {

// The name goes into both the test name and the grab's file name, so it must be unique and use
// only characters that GoogleTest accepts in names.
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

// Each test runs once per profile on the same people, so the grabs of the two devices can be
// compared side by side.
class DirectoryGrabs : public DirectoryTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    void SetUp() override
    {
        DirectoryTest::SetUp();
        SkinManager::updateUIAppearance();
        gridColumn(QStringLiteral("GC_NAME"), QStringLiteral("C3"), QStringLiteral("Text"), 1);
        gridColumn(QStringLiteral("GC_PHONE"), QStringLiteral("C6"), QStringLiteral("Phone"), 2);
        gridColumn(QStringLiteral("GC_MAIL"), QStringLiteral("C7"), QStringLiteral("Email"), 3);
        gridColumn(QStringLiteral("GC_JOB"), QStringLiteral("C4"), QStringLiteral("Text"), 4);
        // Sam Quinn's department, "Stores", is not among those added below, so that row shows this
        // default colour.
        persons->setDepartmentDefaultColor(QColor(0x60, 0x7D, 0x8B));
        department(QStringLiteral("Field service"), QColor(0x15, 0x65, 0xC0));
        department(QStringLiteral("Dispatch"), QColor(0x6A, 0x1B, 0x9A));
        department(QStringLiteral("Safety"), QColor(0xC6, 0x28, 0x28));
        network(QStringLiteral("LinkedIn"), QStringLiteral("C9"));
        network(QStringLiteral("Twitter"), QStringLiteral("C10"));
        // The last entry is blank throughout, to show how a row without a name or department
        // looks.
        const char *people[][5] = {
            {"Avery", "Brooks", "Field technician", "Field service", "f"},
            {"Jordan", "Lee", "Field technician", "Field service", "m"},
            {"Hannah", "Fischer", "Dispatcher", "Dispatch", "f"},
            {"Kathleen", "Ortiz", "Safety officer", "Safety", "f"},
            {"Sam", "Quinn", "Fleet manager", "Stores", "m"},
            {"Ann", "Adams", "Team lead", "Dispatch", "f"},
            {"Noah", "Baker", "Network technician", "Field service", "m"},
            {"", "", "", "", ""},
        };
        // Identifiers follow the table from 1, so Avery Brooks is row 1, the one looked up after
        // the loop.
        qint64 id = 1;
        for (const auto &p : people) {
            const Ref<ZLDIRow> r = person(id++, QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                                          QString::fromUtf8(p[3]));
            Q_UNUSED(r);
        }
        // Links of the first person.
        first = screenRow(1);
    }

    // Searches by identifier, so it doesn't depend on the order in which the item holds its rows.
    // Gives null when no row matches.
    Ref<ZLDIRow> screenRow(qint64 rowID)
    {
        for (const Ref<ZLDIRow> &r : item->rows())
            if (r->rowID() == rowID)
                return r;
        return {};
    }

    Ref<ZLDIRow> first;
};

// The picture is not compared with anything: the test fails only if the view did not load or the
// grab could not be saved.
TEST_P(DirectoryGrabs, Directory)
{
    show(GetParam().device);
    ASSERT_TRUE(screen->isViewLoaded());
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("directory-%1").arg(QLatin1String(GetParam().name))));
}

TEST_P(DirectoryGrabs, SwipedRow)
{
    show(GetParam().device);
    kit::TableView *table = screen->personsTableView();
    kit::TableViewCell *cell = table->cellForRowAtIndexPath({1, 0});
    ASSERT_NE(cell, nullptr);
    // The cell's centre is in its own coordinates and is mapped to global ones for the pan. The
    // drag then runs 200 points to the left, from 100 right of the centre to 100 left of it.
    const QPoint centre = cell->mapToGlobal(cell->rect().center());
    ASSERT_TRUE(harness->pan(centre + QPoint(100, 0), centre - QPoint(100, 0), 0.15, 5));
    harness->flush();
    // Stops here if the drag opened no row, so that a plain directory is never saved under the
    // swiped name.
    ASSERT_TRUE(table->swipedRow().has_value());
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("directory-swiped-%1").arg(QLatin1String(GetParam().name))));
}

TEST_P(DirectoryGrabs, SearchWithNoMatch)
{
    show(GetParam().device);
    // The text change is reported to the screen directly, without typing into the search bar.
    screen->searchBarTextDidChange(screen->personsSearchBar(), QStringLiteral("nobody"));
    // Puts the table at its top, so the grab doesn't depend on where the search left it.
    screen->personsTableView()->setContentOffset(QPoint(0, 0));
    harness->flush();
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("directory-nomatch-%1").arg(QLatin1String(GetParam().name))));
}

TEST_P(DirectoryGrabs, PersonCard)
{
    SkinManager::defaultManager().colors().setIsDefaultAppearance(true);
    // C9 is the column SetUp() gave to LinkedIn, so this cell gives the first person a link. It is
    // added before anything is shown, so the card is built with it.
    Ref<ZLDICell> link = main()->insert<ZLDICell>();
    link->setColumnID(QStringLiteral("C9"));
    link->setValue(QStringLiteral("https://www.linkedin.com/in/avery-brooks-example"));
    link->setRow(first);
    show(GetParam().device);
    const kit::Ref<TabContainerViewController> card = ZLTemplateDispatch::personCardForPersonsAndRow(persons, first);
    ASSERT_TRUE(card);
    card->setTemplateDelegate(&reportScreen);
    // Pushed without animation, so the grab can't catch the card halfway through a transition.
    navigation->pushViewController(card, false);
    harness->flush();
    // Work queued on the main queue gets time to run, and the second flush applies what it changed
    // before the grab is taken.
    platform::dispatch::runMainFor(30);
    harness->flush();
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("person-card-%1").arg(QLatin1String(GetParam().name))));
}

// The last argument names the cases, giving Profiles/DirectoryGrabs.Directory/tablet where
// GoogleTest would otherwise end the name in an index such as /0.
INSTANTIATE_TEST_SUITE_P(Profiles, DirectoryGrabs,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace directorytest
