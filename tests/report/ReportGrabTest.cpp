// The report screen for people to look at: a report of several tabs at the tablet and phone
// profiles, and an empty report. Grabs go to the test grab folder.

#include "ReportTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include <QDir>

using namespace reporttest;

namespace {

} // namespace

// Renders the report screen in its main states and saves the pictures, failing only when a picture
// cannot be saved, since their content is not compared. The three reports are stored once and
// opened again under both device profiles, which gives five pictures for each profile and ten in
// all.
TEST_F(ReportScreenTest, Grabs_SeveralTabsAndAnEmptyReport)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"),
                {{QStringLiteral("Orders"), QStringLiteral("Grid")},
                 {QStringLiteral("Gauge"), QStringLiteral("Gauge")},
                 {QStringLiteral("Monthly"), QStringLiteral("Chart")}},
                true);
    storeReport(QStringLiteral("ONE"), QStringLiteral("Orders"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    // The empty report is not stored without templates: it has a single Gauge and nothing else.
    storeReport(QStringLiteral("EMPTY"), QStringLiteral("Empty"), {{QStringLiteral("Gauge"), QStringLiteral("Gauge")}});
    const std::pair<const char *, kit::DeviceProfile> profiles[] = {{"tablet", kit::DeviceProfile::tablet()},
                                                                    {"phone", kit::DeviceProfile::phone()}};
    for (const auto &[name, profile] : profiles) {
        // The profile is set before the report opens, so the screen is built at that size. The
        // profile's name ends the file name, as in "tabs-phone", and keeps the two rounds from
        // overwriting each other.
        harness.setProfile(profile);
        open(QStringLiteral("SALES"));
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("tabs-%1").arg(QLatin1String(name))));
        screen->moveToPage(1);
        harness.flush();
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("tabs-second-%1").arg(QLatin1String(name))));
        // A tap on the title opens the list of tabs. It stays open for the grab and goes when the
        // next report is opened.
        screen->navigationBarViewDidTap(screen->titleView());
        harness.flush();
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("tab-list-%1").arg(QLatin1String(name))));
        open(QStringLiteral("ONE"));
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("one-tab-%1").arg(QLatin1String(name))));
        open(QStringLiteral("EMPTY"));
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("empty-%1").arg(QLatin1String(name))));
    }
}
