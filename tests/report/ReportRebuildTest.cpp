// The report screen rebuilt in place on a stored report: the navigation's slicer values turned
// into the report's own, the tab to show, the transition, and the way back without a target.

#include "tests/report/ReportTestSupport.h"

#include "Model/CoreData/ZLBackNavStackItem.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLSlicerValue.h"

namespace {

using namespace reporttest;

class ReportRebuildTest : public ReportScreenTest
{
protected:
    // Adds the values to stored slicers with this ID, so the report must be stored with its
    // slicers first. If no slicer matches, nothing is inserted.
    static void addSlicerValues(const QString &slicerID, const QStringList &values)
    {
        const auto slicers = SharedStoreTest::main()->fetch<ZLSlicer>();
        for (const Ref<ZLSlicer> &slicer : slicers) {
            if (slicer->slicerID() != slicerID)
                continue;
            for (const QString &text : values) {
                Ref<ZLSlicerValue> value = SharedStoreTest::main()->insert<ZLSlicerValue>();
                value->setValue(text);
                // A value carries its slicer twice, as an ID and as a relation, and both are set
                // to agree.
                value->setSlicerID(slicerID);
                value->setSlicer(slicer);
            }
        }
        SharedStoreTest::save();
    }

    // The texts chosen for one slicer, in the order the screen holds them. A slicer with no entry
    // gives an empty list.
    QStringList selected(const QString &slicerID) const
    {
        QStringList values;
        for (const Ref<ZLSlicerValue> &value : screen->slicersDict().value(slicerID))
            values << value->value();
        return values;
    }
};

TEST_F(ReportRebuildTest, SlicerValues_ResolveIgnoringCase_AnyUnmatchedDropsThemAllAndIsListed)
{
    // One unmatched text drops the matched ones too: North is lost along with Atlantis, though the
    // alert names just Atlantis. For a slicer the report lacks, all its texts are listed, joined
    // by " , ", with markup characters left as they are. The flag cleared asks for the whole
    // dictionary to be empty, not just S1.
    struct Case
    {
        const char *name;
        QVariantMap slicers;
        QStringList selected;
        bool cleared;
        QString alert;
    };
    const Case cases[] = {
        {"letter case", {{QStringLiteral("S1"), QVariantList{QStringLiteral("north"), QStringLiteral("SOUTH")}}},
         {QStringLiteral("North"), QStringLiteral("South")}, false, QString()},
        {"one unmatched", {{QStringLiteral("S1"), QVariantList{QStringLiteral("North"), QStringLiteral("Atlantis")}}}, {}, true,
         QStringLiteral("Atlantis not found.")},
        {"a slicer the report lacks", {{QStringLiteral("S9"), QVariantList{QStringLiteral("North"), QStringLiteral("<b>x</b>")}}}, {}, true,
         QStringLiteral("North , <b>x</b> not found.")},
        {"none", {}, {}, false, QString()},
    };
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}}, true);
    // Gives S1 the two values that the requests are matched against. Matches come back in the
    // stored spelling, so "SOUTH" is expected as "South".
    addSlicerValues(QStringLiteral("S1"), {QStringLiteral("North"), QStringLiteral("South")});
    open(QStringLiteral("SALES"));
    // The cases run on one screen, so each also shows that a rebuild replaces the selection before
    // it: the second must lose what the first selected.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        screen->navigationRequestDidFinishWithReportID(QStringLiteral("SALES"), c.slicers, QString(), false);
        harness.flush();
        EXPECT_EQ(selected(QStringLiteral("S1")), c.selected);
        if (c.cleared) {
            EXPECT_TRUE(screen->slicersDict().isEmpty());
        }
        // Checks both ways: an alert where a text is unmatched, and none where everything
        // resolves.
        EXPECT_EQ(harness.currentAlert() != nullptr, !c.alert.isEmpty());
        if (!c.alert.isEmpty()) {
            EXPECT_EQ(harness.alertMessage(), c.alert);
            // Closes the alert, or the next case would still find it as the current one.
            harness.triggerAlertAction(QStringLiteral("OK"));
            harness.flush();
        }
        // The false passed as the last argument goes with the fade; the test below passes true and
        // gets the reveal from the left.
        EXPECT_EQ(screen->lastRebuildTransition(), QStringLiteral("fade"));
    }
}

TEST_F(ReportRebuildTest, TemplateToShow_ItsTabOrTheFirst)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"),
                {{QStringLiteral("Orders"), QStringLiteral("Grid")}, {QStringLiteral("Monthly"), QStringLiteral("Chart")}});
    open(QStringLiteral("SALES"));
    // T_2 comes first so that the empty ID has to bring the screen back from page 1 to page 0. The
    // unknown T_404 falls back to the first tab as well.
    const std::pair<QString, int> cases[] = {{QStringLiteral("T_2"), 1}, {QString(), 0}, {QStringLiteral("T_404"), 0}, {QStringLiteral("T_1"), 0}};
    for (const auto &[templateID, expected] : cases) {
        SCOPED_TRACE(templateID.toStdString());
        screen->navigationRequestDidFinishWithReportID(QStringLiteral("SALES"), {}, templateID, true);
        // The page may need several turns to change, so the loop is flushed until it shows or the
        // limit runs out. The check after it then reports a page that never came.
        platform::dispatch::runMainUntil([&] { harness.flush(); return shownPage() == expected; }, 20000);
        EXPECT_EQ(shownPage(), expected);
        EXPECT_EQ(screen->navigationItem().title(), expected ? QStringLiteral("Monthly") : QStringLiteral("Orders"));
        EXPECT_EQ(screen->lastRebuildTransition(), QStringLiteral("reveal-from-left"));
    }
}

TEST_F(ReportRebuildTest, GoingBackWithoutATarget_LeavesForTheReportsMenu)
{
    storeReport(QStringLiteral("SALES"), QStringLiteral("Sales"), {{QStringLiteral("Orders"), QStringLiteral("Grid")}});
    // The single entry is the open report itself, so there is no earlier report to return to.
    ASSERT_FALSE(ZLCoreData::saveBackStackItemParameters({}, QStringLiteral("SALES")));
    // The screen is pushed over the reports menu, which gives the way back somewhere to land.
    pushOverMenu(QStringLiteral("SALES"));
    screen->templateRightMenuDidSelectAction(QStringLiteral("Last report"));
    harness.flush();
    EXPECT_EQ(navigation->topViewController(), reportsMenu.get());
    // The entry for the open report stays, unlike in the employee directory test below, where the
    // stack is emptied.
    EXPECT_EQ(ZLCoreData::backStackArray().size(), 1) << "nothing to remove";
}

TEST_F(ReportRebuildTest, GoingBackFromAnEmployeeDirectory_EmptiesTheStackAndLeaves)
{
    // Lets the screen build a page for this template type; the count of controllers asserted below
    // depends on it.
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("EmployeeDirectory"),
                                            [](const Ref<ZLTemplate> &t) { return std::make_shared<TestPage>(t); });
    // The report is put together by hand because its template is a ZLPersons. The tab is what
    // joins the template to the report.
    Ref<ZLReport> report = SharedStoreTest::main()->insert<ZLReport>();
    report->setReportID(QStringLiteral("STAFF"));
    Ref<ZLPersons> persons = SharedStoreTest::main()->insert<ZLPersons>();
    persons->setTemplateID(QStringLiteral("T_STAFF"));
    persons->setType(QStringLiteral("EmployeeDirectory"));
    Ref<ZLTab> tab = SharedStoreTest::main()->insert<ZLTab>();
    tab->setName(QStringLiteral("People"));
    tab->setTemplate_(persons);
    tab->setReport(report);
    SharedStoreTest::save();
    // A and B lie below the open report, so there are entries to go back to. The screen must still
    // leave for the menu and drop all three.
    for (const char *id : {"A", "B", "STAFF"})
        ASSERT_FALSE(ZLCoreData::saveBackStackItemParameters({}, QLatin1String(id)));
    pushOverMenu(QStringLiteral("STAFF"));
    ASSERT_EQ(screen->templatesControllersArray().size(), 1u);
    screen->openRecentReport();
    harness.flush();
    EXPECT_EQ(navigation->topViewController(), reportsMenu.get());
    EXPECT_TRUE(ZLCoreData::backStackArray().isEmpty());
    // Takes back the registration made at the start, so later tests in the same process do not get
    // TestPage for this type.
    ZLTemplateDispatch::unregisterPageFactory(QStringLiteral("EmployeeDirectory"));
}

} // namespace
