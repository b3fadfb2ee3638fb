// Grabs for people to look at: the slicer list and a values screen, as a popover at the tablet
// and full screen at the phone.

#include "SlicersTestSupport.h"

namespace slicerstest {
namespace {

// The name ends up in the test's name and in the grab's file name, so it has to be unique and made
// of letters, digits or underscores.
struct GrabCase
{
    const char *name;
    kit::DeviceProfile profile;
};

// Test lines name a case by its name.
void PrintTo(const GrabCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// GetParam() can already be used while the fixture is being constructed, so the screen is built
// for the case's device from the start.
class SlicerGrabTest : public SlicerScreenTest, public ::testing::WithParamInterface<GrabCase>
{
protected:
    SlicerGrabTest() : SlicerScreenTest(GetParam().profile) {}
};

// The checks cover only that the rows open and the images are saved; nothing compares the
// pictures.
TEST_P(SlicerGrabTest, ListAndValues)
{
    const FilterKeyRef status = reportKey("Status", "SLICER_STATUS", "C3");
    // Made as a single-choice slicer, so its values screen can be grabbed as well as the
    // multiple-choice one.
    const FilterKeyRef priority = reportKey("Priority", "SLICER_PRIORITY", "C4", true);
    const FilterKeyRef city = tabKey("City", "C5");
    list->setReportFilterValues(ZLFilterViewController::FilterValues{{status, {"Open", "In progress"}},
                                                                     {priority, {"High", "Medium", "Low"}}});
    // The empty string is a value like the others and has its own count below, so the grab shows
    // how a blank row looks.
    list->setTabFilterValues(ZLFilterViewController::FilterValues{{city, {"Boston", "Denver", ""}}});
    list->setDataItemCountsDict(ZLFilterViewController::CountsDict{
        {"C4", {{"High", 2}, {"Medium", 3}, {"Low", 1}}}, {"C5", {{"Boston", 4}, {"Denver", 1}, {"", 1}}}});
    list->setTabSelectedFilterValues(ZLFilterViewController::FilterValues{{tabKey("City", "C5"), {"Boston"}}});
    present();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("slicer_list_%1").arg(QString::fromLatin1(GetParam().name))));
    // Section 1 is the tab's slicers, so this opens City with Boston already selected.
    ZLFilterDetailedViewController *values = openRow(1, 0);
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("slicer_values_%1").arg(QString::fromLatin1(GetParam().name))));
    // The list has to be on top again before another of its rows can be opened.
    harness.tapBackButton();
    harness.flush();
    // Rows are sorted by name, so row 0 of the report section is Priority, the single-choice
    // slicer, though Status was listed first.
    values = openRow(0, 0);
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("slicer_values_single_%1").arg(QString::fromLatin1(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Profiles, SlicerGrabTest,
                         ::testing::Values(GrabCase{"tablet", kit::DeviceProfile::tablet()},
                                           GrabCase{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace slicerstest
