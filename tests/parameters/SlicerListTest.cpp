// The slicer list: sections per the maps handed in, row order, the selection lookup, titles,
// rows, the hand-back to the delegate (with report slicers told apart by slicer ID), Clear,
// Done, the popover's adaptation and the status bar.

#include "SlicersTestSupport.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/kit/Application.h"
#include "platform/kit/NavigationItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace slicerstest {
namespace {

using FilterValues = ZLFilterViewController::FilterValues;

class SlicerListTest : public SlicerScreenTest
{
};

// A missing map and an empty one are both given, since they are different inputs that must both
// lead to no section.
TEST_F(SlicerListTest, Sections_OnlyMapsPresentAndNotEmpty_ReportFirst)
{
    const FilterValues report{{reportKey("Status", "S1", "C1"), {"Open"}}};
    const FilterValues tab{{tabKey("City", "C2"), {"Boston"}}};
    struct Case
    {
        const char *name;
        // No value means that no map was handed in; an empty map means that one was handed in
        // without slicers.
        std::optional<FilterValues> report, tab;
        QStringList sections;
    };
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt, {}},
        {"both empty", FilterValues{}, FilterValues{}, {}},
        {"only column filters", std::nullopt, tab, {"Tab slicers"}},
        {"only report slicers", report, FilterValues{}, {"Report slicers"}},
        {"both", report, tab, {"Report slicers", "Tab slicers"}},
    };
    // One list serves all the cases, so each also shows that the sections of the case before are
    // gone.
    for (const Case &c : cases) {
        list->setReportFilterValues(c.report);
        list->setTabFilterValues(c.tab);
        list->view();
        // The table keeps the counts it last asked for, so it has to reload before its own section
        // count is compared below.
        list->filterTableView()->reloadData();
        QStringList shown;
        for (int s = 0; s < list->numberOfSectionsInTableView(list->filterTableView()); ++s) {
            shown << list->dataSourceKey(s);
            // The section's key doubles as its heading, and the same text is passed as the source
            // in the selection lookup.
            EXPECT_EQ(list->titleForHeaderInSection(list->filterTableView(), s), list->dataSourceKey(s)) << c.name;
            // The maps used here hold one slicer each, so every section shown has exactly one row.
            EXPECT_EQ(list->numberOfRowsInSection(list->filterTableView(), s), 1) << c.name;
        }
        EXPECT_EQ(shown, c.sections) << c.name;
        EXPECT_EQ(list->filterTableView()->numberOfSections(), c.sections.size()) << c.name;
    }
}

// Asks the list directly for the sizes, so nothing has to be presented or laid out.
TEST_F(SlicerListTest, Heights_RowHeaderAndFooter)
{
    list->setTabFilterValues(FilterValues{{tabKey("City", "C2"), {"Boston"}}});
    kit::TableView *table = list->filterTableView();
    list->view();
    EXPECT_EQ(list->heightForRowAtIndexPath(table, kit::IndexPath::forRow(0, 0)), 50);
    EXPECT_DOUBLE_EQ(list->heightForHeaderInSection(table, 0), 35.0);
    EXPECT_DOUBLE_EQ(list->heightForFooterInSection(table, 0), 0.1);
}

// Comparing by character code would put Alpine and Beta before alpha. Ignoring case gives alpha,
// Alpine, then the two betas, gamma, and the key without a name at the end.
TEST_F(SlicerListTest, RowOrder_LocalizedIgnoringCase_StableAndNamelessLast)
{
    FilterValues tab;
    const char *names[] = {"gamma", "Beta", "alpha", "beta", "Alpine"};
    for (int i = 0; i < 5; ++i)
        tab.insert(tabKey(QString::fromUtf8(names[i]), QStringLiteral("C%1").arg(i)), {"x"});
    // A null name, not an empty one, and the only such key, so its place at the end is
    // unambiguous.
    tab.insert(tabKey(QString(), QStringLiteral("C9")), {"x"});
    list->setTabFilterValues(tab);
    QStringList order;
    QList<const FilterKey *> first;
    for (int r = 0; r < 6; ++r) {
        FilterKeyRef key = list->filterKeyForIndexPath(kit::IndexPath::forRow(r, 0));
        ASSERT_NE(key, nullptr);
        order << (key->filterName().isNull() ? QStringLiteral("<none>") : key->filterName());
        // Remembers the key itself, because the names alone could not show whether Beta and beta
        // had changed places.
        first << key.get();
    }
    ASSERT_EQ(order.size(), 6);
    EXPECT_EQ(order.mid(0, 2), (QStringList{"alpha", "Alpine"}));
    // The two are equal when case is ignored, so either may come first.
    EXPECT_TRUE(order.mid(2, 2).contains("Beta") && order.mid(2, 2).contains("beta")) << order.join(',').toStdString();
    EXPECT_EQ(order.mid(4), (QStringList{"gamma", "<none>"}));
    // Whichever order the equal names took has to hold on later calls; otherwise a tapped row
    // could open a different slicer from the one it shows.
    for (int round = 0; round < 3; ++round)
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(list->filterKeyForIndexPath(kit::IndexPath::forRow(r, 0)).get(), first[r]) << "row " << r;
    // The rows run from 0 to 5, so 6 is the first one past the end. Both out-of-range rows give
    // null rather than a neighbouring key.
    EXPECT_EQ(list->filterKeyForIndexPath(kit::IndexPath::forRow(6, 0)), nullptr);
    EXPECT_EQ(list->filterKeyForIndexPath(kit::IndexPath::forRow(-1, 0)), nullptr);
}

// The selection may be held under a different key object from the row's, so the lookup falls back
// on what identifies the slicer: the column for a tab slicer, the slicer ID for a report slicer.
// Without a match the result is an empty list.
TEST_F(SlicerListTest, SelectedValues_SameKeyThenTabByColumnAndReportBySlicerID)
{
    const FilterKeyRef row = tabKey("City", "C2");
    // Has a name but no column, for the cases where a missing column is compared with another
    // missing one or with a present one.
    const FilterKeyRef nameless = tabKey("Notes", QString());
    const FilterKeyRef slicer = reportKey("Status", "S1", "C1");
    // A report slicer without a column in this tab; only its slicer ID can identify it.
    const FilterKeyRef unmapped = reportKey("Region", "S2");
    struct Case
    {
        const char *name;
        FilterValues report, tab;
        FilterKeyRef asked;
        // The section's name, which decides which of the two maps is searched.
        QString source;
        QStringList expected;
    };
    // For report slicers the column plays no part: S1 on C9 answers for S1 on C1, while S3 on C1
    // does not. For tab slicers two missing columns count as the same, but a missing one never
    // matches C2. The last case has the same name and column in the other section and still finds
    // nothing.
    const Case cases[] = {
        {"same key", {}, {{row, {"Boston"}}}, row, "Tab slicers", {"Boston"}},
        {"another key, same column", {}, {{tabKey("City", "C2"), {"Denver"}}}, row, "Tab slicers", {"Denver"}},
        {"another column", {}, {{tabKey("City", "C3"), {"Denver"}}}, row, "Tab slicers", {}},
        {"two missing columns match", {}, {{tabKey("Other", QString()), {"a"}}}, nameless, "Tab slicers", {"a"}},
        {"missing against present", {}, {{tabKey("Other", QString()), {"a"}}}, row, "Tab slicers", {}},
        {"report: another key, same slicer", {{reportKey("Status", "S1", "C9"), {"Open"}}}, {}, slicer, "Report slicers", {"Open"}},
        {"report: same column, other slicer", {{reportKey("Kind", "S3", "C1"), {"A"}}}, {}, slicer, "Report slicers", {}},
        {"report: two unmapped slicers", {{reportKey("Owner", "S4"), {"Ann"}}}, {}, unmapped, "Report slicers", {}},
        {"report: unmapped, same slicer", {{reportKey("Region", "S2"), {"West"}}}, {}, unmapped, "Report slicers", {"West"}},
        {"section kept apart", {}, {{tabKey("Status", "C1"), {"Open"}}}, slicer, "Report slicers", {}},
    };
    for (const Case &c : cases) {
        // Both maps are set for every case, so no selection is left over from the one before.
        list->setReportSelectedFilterValues(c.report);
        list->setTabSelectedFilterValues(c.tab);
        EXPECT_EQ(list->selectedValuesFor(c.asked, c.source), c.expected) << c.name;
    }
}

// The number is the sum of both maps' keys: 2 report and 1 tab give 3, and 7 and 5 give 12. The
// word stays plural for 1, and at 0 the number is left out.
TEST_F(SlicerListTest, Title_CountsSelectedKeysWithoutSingular)
{
    struct Case
    {
        int report, tab;
        QString title;
    };
    const Case cases[] = {{0, 0, "Slicers"}, {1, 0, "1 Slicers"}, {0, 1, "1 Slicers"}, {2, 1, "3 Slicers"}, {7, 5, "12 Slicers"}};
    for (const Case &c : cases) {
        FilterValues report, tab;
        // The report entries have no values and are still counted, so the title counts keys, not
        // selected values. This is why an entry has to be removed when its last value is
        // deselected.
        for (int i = 0; i < c.report; ++i)
            report.insert(reportKey("R", QStringLiteral("S%1").arg(i)), {});
        for (int i = 0; i < c.tab; ++i)
            tab.insert(tabKey("T", QStringLiteral("C%1").arg(i)), {"v"});
        list->setReportSelectedFilterValues(report);
        list->setTabSelectedFilterValues(tab);
        list->updateNumberOfFilters();
        EXPECT_EQ(list->title(), c.title);
    }
}

// A report row's total is the number of its own values, while a tab row's total comes from the
// counts of its column. The data is chosen so that the two sources differ.
TEST_F(SlicerListTest, Rows_SelectedOverTotal_ColoursAndReuse)
{
    const FilterKeyRef status = reportKey("Status", "S1", "C1");
    const FilterKeyRef city = tabKey("City", "C2");
    const FilterKeyRef uncounted = tabKey("Zone", "C3");
    list->setReportFilterValues(FilterValues{{status, {"Open", "Closed", "Waiting"}}});
    list->setTabFilterValues(FilterValues{{city, {"Boston", "Denver"}}, {uncounted, {"A"}}});
    // C2 has three counted values although City was given only two, and C3 has none. Hence 3/3 for
    // City and 0/0 for Zone, which does have one value of its own.
    list->setDataItemCountsDict(ZLFilterViewController::CountsDict{{"C2", countsOf({"Boston", "Denver", "Austin"})}});
    // Held under a separate key object for C2, so the row has to find its selection by column.
    list->setTabSelectedFilterValues(FilterValues{{tabKey("City", "C2"), {"Boston", "Denver", "Austin"}}});
    present();
    SkinColors &colors = SkinManager::defaultManager().colors();
    EXPECT_EQ(detailOf(0, 0), "0/3");
    EXPECT_EQ(colorOf(listRow(0, 0)->textLabel()), colors.generalTextColor());
    EXPECT_EQ(colorOf(listRow(0, 0)->detailTextLabel()), colors.cellGeneralTitleColor());
    EXPECT_EQ(detailOf(1, 0), "3/3") << "a tab row's total is its column's counted values";
    EXPECT_EQ(colorOf(listRow(1, 0)->textLabel()), colors.cellSelectedValueColor());
    EXPECT_EQ(colorOf(listRow(1, 0)->detailTextLabel()), colors.cellSelectedValueColor());
    EXPECT_EQ(detailOf(1, 1), "0/0") << "no counts for the column";
    // The selected row's cell comes back for a slicer without selection.
    list->setTabSelectedFilterValues({});
    // Reloading lets the table hand back cells that were coloured for a selection, so the row has
    // to set its normal colours too and not only the selected ones.
    list->filterTableView()->reloadData();
    harness.flush();
    EXPECT_EQ(detailOf(1, 0), "0/3");
    EXPECT_EQ(colorOf(listRow(1, 0)->textLabel()), colors.generalTextColor());
    EXPECT_EQ(colorOf(listRow(1, 0)->detailTextLabel()), colors.cellGeneralTitleColor());
}

// A Qt label in its default format decides by itself whether a text is rich text, so a name
// containing tags would be rendered and its tags would vanish. The format is therefore checked
// along with the text.
TEST_F(SlicerListTest, Markup_InNamesShowsAsPlainText)
{
    list->setTabFilterValues(FilterValues{{tabKey("<b>City</b>", "C2"), {"<i>x</i>"}}});
    present();
    ASSERT_NE(listRow(0, 0), nullptr);
    EXPECT_EQ(listRow(0, 0)->textLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(listRow(0, 0)->textLabel()->text(), "<b>City</b>");
}

// Opens one slicer from each section to check what is passed on to the values screen: title,
// sorted values, counts, the single-choice flag and the selection.
TEST_F(SlicerListTest, Opening_SortedValuesCountsFlagAndTheMatchingSelection)
{
    // The type name is what makes this column sort by number. The report slicer below has the same
    // type and is sorted as text all the same.
    const FilterKeyRef year = tabKey("Year", "C3", "System.Int32");
    const FilterKeyRef code = reportKey("Code", "S1", "C4", true, "System.Int32");
    list->setReportFilterValues(FilterValues{{code, {"10", "9", "x"}}});
    list->setTabFilterValues(FilterValues{{year, {"2017", "x", "2016", "999"}}});
    // Only Year's column has counts, so Code shows what is passed on when there are none.
    list->setDataItemCountsDict(ZLFilterViewController::CountsDict{{"C3", countsOf({"2016", "2017", "999", "x"})}});
    // Both selections use new keys, made without the type name, so they are found by slicer ID and
    // by column.
    list->setReportSelectedFilterValues(FilterValues{{reportKey("Code", "S1", "C4", true), {"9"}}});
    list->setTabSelectedFilterValues(FilterValues{{tabKey("Year", "C3"), {"2016"}}});
    present();
    ZLFilterDetailedViewController *values = openRow(1, 0);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->title(), "Year");
    // As text the order would be 2016, 2017, 999, x. By value 999 comes before 2016, and x, which
    // is not a number, goes to the front.
    EXPECT_EQ(values->valuesArray(), (QStringList{"x", "999", "2016", "2017"})) << "numbers by value, no number first";
    EXPECT_EQ(values->valuesCountDict()->value("999"), 3);
    EXPECT_FALSE(values->isSingleSelect());
    EXPECT_EQ(values->selectedValuesArray(), QStringList{"2016"});
    harness.tapBackButton();
    harness.flush();
    values = openRow(0, 0);
    ASSERT_NE(values, nullptr);
    // Sorted by number, 9 would come before 10; as text, 10 comes first.
    EXPECT_EQ(values->valuesArray(), (QStringList{"10", "9", "x"})) << "a report slicer sorts as text";
    ASSERT_TRUE(values->valuesCountDict().has_value());
    EXPECT_TRUE(values->valuesCountDict()->isEmpty()) << "no counts for the column: an empty dictionary";
    EXPECT_TRUE(values->isSingleSelect());
    EXPECT_EQ(values->selectedValuesArray(), QStringList{"9"});
}

// Every tap on a value calls the delegate once with the whole selection of both kinds. Report
// selections are keyed by slicer ID and tab selections by the filter key, and a kind with nothing
// selected is passed as no value instead of an empty map.
TEST_F(SlicerListTest, HandBack_ReportBySlicerIDTabByKeyNilWhenEmpty)
{
    const FilterKeyRef status = reportKey("Status", "SLICER_STATUS", "C1");
    const FilterKeyRef city = tabKey("City", "C2");
    list->setReportFilterValues(FilterValues{{status, {"Open", "Closed"}}});
    list->setTabFilterValues(FilterValues{{city, {"Boston", "Denver"}}});
    list->setDataItemCountsDict(ZLFilterViewController::CountsDict{{"C2", countsOf({"Boston", "Denver"})}});
    present();
    ZLFilterDetailedViewController *values = openRow(0, 0);
    ASSERT_NE(values, nullptr);
    ASSERT_TRUE(tapValue(values, 1)); // Open (sorted: Closed, Open)
    ASSERT_EQ(recorder->calls.size(), 1u);
    ASSERT_TRUE(recorder->calls.back().report.has_value());
    EXPECT_EQ(*recorder->calls.back().report, (QHash<QString, QStringList>{{"SLICER_STATUS", {"Open"}}}));
    // Nothing is selected among the tab's slicers, so that side is absent.
    EXPECT_FALSE(recorder->calls.back().tab.has_value());
    // The row and the title are already up to date while the values screen is still in front.
    EXPECT_EQ(detailOf(0, 0), "1/2");
    EXPECT_EQ(list->title(), "1 Slicers");
    // Deselecting the last value removes the entry; nothing is selected anywhere.
    ASSERT_TRUE(tapValue(values, 1));
    ASSERT_EQ(recorder->calls.size(), 2u);
    EXPECT_FALSE(recorder->calls.back().report.has_value());
    EXPECT_FALSE(recorder->calls.back().tab.has_value());
    // The whole entry is gone, not kept with an empty list; a leftover key would still be counted
    // in the title.
    EXPECT_TRUE(list->reportSelectedFilterValues().isEmpty());
    EXPECT_EQ(list->title(), "Slicers");
    harness.tapBackButton();
    harness.flush();
    values = openRow(1, 0);
    ASSERT_NE(values, nullptr);
    // The values are sorted, so row 0 is Boston.
    ASSERT_TRUE(tapValue(values, 0));
    ASSERT_EQ(recorder->calls.size(), 3u);
    EXPECT_FALSE(recorder->calls.back().report.has_value());
    ASSERT_TRUE(recorder->calls.back().tab.has_value());
    ASSERT_EQ(recorder->calls.back().tab->size(), 1);
    // The delegate gets back the very key the list was given, not a copy made from its column.
    EXPECT_EQ(recorder->calls.back().tab->cbegin().key(), city);
    EXPECT_EQ(recorder->calls.back().tab->cbegin().value(), QStringList{"Boston"});
}

// Two report slicers without a column in this tab, and two on one column: each keeps its own
// selection, and each opens with its own values.
struct SharedColumnCase
{
    const char *name;
    // Null strings stand for a slicer that has no column in this tab.
    QString firstColumn, secondColumn;
};

// Test lines name a case by its name.
void PrintTo(const SharedColumnCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class SlicerSharedColumnTest : public SlicerScreenTest, public ::testing::WithParamInterface<SharedColumnCase>
{
};

// In both cases the two slicers cannot be told apart by column, so a lookup by column would mix up
// their selections. The test selects in one, then in the other, and looks at both after each step.
TEST_P(SlicerSharedColumnTest, ReportSlicers_KeepTheirOwnSelections)
{
    const SharedColumnCase &c = GetParam();
    const FilterKeyRef owner = reportKey("Owner", "S_OWNER", c.firstColumn);
    const FilterKeyRef region = reportKey("Region", "S_REGION", c.secondColumn);
    list->setReportFilterValues(FilterValues{{owner, {"Ann", "Bob"}}, {region, {"East", "West"}}});
    // Only Region starts with a selection. Its key is a new one, and it has the same column
    // setting as Owner's.
    list->setReportSelectedFilterValues(FilterValues{{reportKey("Region", "S_REGION", c.secondColumn), {"West"}}});
    present();
    // Rows are sorted by name, so Owner is row 0 and Region is row 1.
    EXPECT_EQ(detailOf(0, 0), "0/2");
    EXPECT_EQ(detailOf(0, 1), "1/2");
    ZLFilterDetailedViewController *values = openRow(0, 0); // Owner
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(values->selectedValuesArray().isEmpty()) << "Owner does not open with Region's values";
    ASSERT_TRUE(tapValue(values, 0)); // Ann
    ASSERT_FALSE(recorder->calls.empty());
    ASSERT_TRUE(recorder->calls.back().report.has_value());
    // Region's West is sent along unchanged, as a call carries the full selection and not just the
    // slicer that was tapped.
    EXPECT_EQ(*recorder->calls.back().report, (QHash<QString, QStringList>{{"S_OWNER", {"Ann"}}, {"S_REGION", {"West"}}}));
    harness.tapBackButton();
    harness.flush();
    EXPECT_EQ(detailOf(0, 0), "1/2");
    EXPECT_EQ(detailOf(0, 1), "1/2");
    values = openRow(0, 1); // Region
    ASSERT_NE(values, nullptr);
    // Region opens with its own West although Ann was selected for Owner in between.
    EXPECT_EQ(values->selectedValuesArray(), QStringList{"West"});
    ASSERT_TRUE(tapValue(values, 0)); // East joins West
    // A new value is added at the end, so the order is that of selection, not the sorted order of
    // the screen.
    EXPECT_EQ(*recorder->calls.back().report,
              (QHash<QString, QStringList>{{"S_OWNER", {"Ann"}}, {"S_REGION", {"West", "East"}}}));
}

// The case names become part of the test names, which may hold only letters, digits and
// underscores, hence no spaces.
INSTANTIATE_TEST_SUITE_P(Slicers, SlicerSharedColumnTest,
                         ::testing::Values(SharedColumnCase{"NoColumnInTheTab", QString(), QString()},
                                           SharedColumnCase{"OneColumn", "C1", "C1"}),
                         [](const ::testing::TestParamInfo<SharedColumnCase> &info) { return std::string(info.param.name); });

// Clear is first called directly with nothing selected, where the delegate must not be told
// anything, and then through its button.
TEST_F(SlicerListTest, Clear_NothingSelectedDoesNothing_ElseOneNilCallAndRowsAtZero)
{
    list->setReportFilterValues(FilterValues{{reportKey("Status", "S1", "C1"), {"Open", "Closed"}}});
    present();
    list->Clear(nullptr);
    EXPECT_TRUE(recorder->calls.empty());
    list->setReportSelectedFilterValues(FilterValues{{reportKey("Status", "S1", "C1"), {"Open"}}});
    // Setting the selection does not by itself redraw the rows, so the table is reloaded before
    // the starting state is checked.
    list->filterTableView()->reloadData();
    harness.flush();
    EXPECT_EQ(detailOf(0, 0), "1/2");
    ASSERT_NE(list->navigationItem().leftBarButtonItem(), nullptr);
    // Tapping the left bar button also shows that it is wired to Clear.
    ASSERT_TRUE(harness.tap(*list->navigationItem().leftBarButtonItem()));
    harness.flush();
    // One call covers both kinds, with neither holding a value, rather than one call for each
    // slicer that was cleared.
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_FALSE(recorder->calls[0].report.has_value());
    EXPECT_FALSE(recorder->calls[0].tab.has_value());
    // No reload is made here: Clear itself has to bring the row back to zero.
    EXPECT_EQ(detailOf(0, 0), "0/2");
    EXPECT_EQ(list->title(), "Slicers");
    EXPECT_EQ(root->presentedViewController(), container.get()) << "the list stays";
}

// On the tablet a tap outside is the way to close the list, so no Done button is offered.
TEST_F(SlicerListTest, Tablet_PopoverWithoutDone_TapOutsideClosesAndReportsNothing)
{
    list->setReportFilterValues(FilterValues{{reportKey("Status", "S1", "C1"), {"Open"}}});
    present();
    EXPECT_NE(harness.currentPopover(), nullptr);
    EXPECT_EQ(list->navigationItem().rightBarButtonItem(), nullptr);
    // The lower left corner of the root view, away from the popover.
    harness.tapAt(QPoint(20, root->view()->height() - 20));
    harness.flush();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(recorder->calls.empty());
}

// The same list on the phone profile, where it fills the screen and needs its own way out.
class SlicerListPhoneTest : public SlicerScreenTest
{
protected:
    SlicerListPhoneTest() : SlicerScreenTest(kit::DeviceProfile::phone()) {}
};

TEST_F(SlicerListPhoneTest, Phone_FullScreenWithDoneThatClosesAndReportsNothing)
{
    list->setReportFilterValues(FilterValues{{reportKey("Status", "S1", "C1"), {"Open"}}});
    present();
    EXPECT_EQ(harness.currentPopover(), nullptr);
    EXPECT_EQ(container->view()->size(), root->view()->size());
    kit::Ref<kit::BarButtonItem> done = list->navigationItem().rightBarButtonItem();
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(harness.tap(*done));
    harness.flush();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Done only closes: selections were already reported as they were made, so there is nothing
    // left to hand over.
    EXPECT_TRUE(recorder->calls.empty());
}

// A copy of the app's bundle whose information list lets the app set the status bar and holds
// the flag as given (none when empty); the main bundle again when it goes.
class BundleFlag
{
public:
    // Remembers the current path before anything is changed, so the destructor can put it back
    // however far the constructor got.
    explicit BundleFlag(const QString &value) : m_previous(platform::Bundle::main().resourcePath())
    {
        copyFolder(QDir(m_previous), QDir(m_dir.path()));
        // Needed in every copy, whatever the flag, as it is the entry that allows the app to set
        // the style itself.
        QString entries = QStringLiteral("<key>UIViewControllerBasedStatusBarAppearance</key><false/>");
        // The words true and false become real boolean entries. Other text, such as maybe, becomes
        // a string entry, which gives a flag that is present but not a boolean; an empty value
        // adds no entry at all.
        if (value == "true" || value == "false")
            entries += QStringLiteral("<key>ZLIsStatusBarBlack</key><%1/>").arg(value);
        else if (!value.isEmpty())
            entries += QStringLiteral("<key>ZLIsStatusBarBlack</key><string>%1</string>").arg(value);
        QFile info(m_dir.filePath(QStringLiteral("Info.plist")));
        // Leaves the main bundle as it was when the copied list cannot be read.
        if (!info.open(QIODevice::ReadOnly))
            return;
        QString text = QString::fromUtf8(info.readAll());
        info.close();
        // Puts the new entries directly after the first opening dict tag, so they land at the top
        // level of the list. The 6 is the length of that tag.
        text.replace(text.indexOf(QStringLiteral("<dict>")), 6, QStringLiteral("<dict>") + entries);
        if (info.open(QIODevice::WriteOnly | QIODevice::Truncate))
            info.write(text.toUtf8());
        info.close();
        // Comes last, when the copy is complete and its list is written and closed.
        platform::Bundle::setMainPath(m_dir.path());
    }
    // The body runs before the members are destroyed, so the main bundle is switched back before
    // the temporary folder is deleted.
    ~BundleFlag() { platform::Bundle::setMainPath(m_previous); }

private:
    // Calls itself for every subfolder. The target folder is made first because QFile::copy does
    // not create missing folders.
    static void copyFolder(const QDir &from, const QDir &to)
    {
        for (const QFileInfo &entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.isDir()) {
                to.mkpath(entry.fileName());
                copyFolder(QDir(entry.filePath()), QDir(to.filePath(entry.fileName())));
            } else {
                QFile::copy(entry.filePath(), to.filePath(entry.fileName()));
            }
        }
    }

    // Deletes the copy from disk when the object goes, so the main path must not point there by
    // then.
    QTemporaryDir m_dir;
    QString m_previous;
};

// Stands outside the shared fixture because every case needs its own bundle and device, and so
// does the registration the fixture would otherwise have to cover. Each case checks the style
// three times: with the list shown, after Done, and after the list is destroyed without Done.
TEST(SlicerListStatusBarTest, OnPhonesOnlyWhenTheFlagIsPresentAndFalse)
{
    SkinFonts::registerFonts();
    registerFilterScreens();
    struct Case
    {
        kit::DeviceProfile profile;
        QString flag;
        bool turns;
    };
    // Only a phone with the flag set to false changes the style. A flag that is true, missing or
    // not a boolean leaves it alone, and so does a tablet even with false.
    const Case cases[] = {
        {kit::DeviceProfile::phone(), "false", true},  {kit::DeviceProfile::phone(), "true", false},
        {kit::DeviceProfile::phone(), "", false},      {kit::DeviceProfile::phone(), "maybe", false},
        {kit::DeviceProfile::tablet(), "false", false},
    };
    kit::Application &app = kit::Application::shared();
    for (const Case &c : cases) {
        SCOPED_TRACE((c.profile.name + " " + c.flag).toStdString());
        // Built before the harness, so the flag is in place when the screens are made, and
        // destroyed after it, as locals go in reverse order.
        BundleFlag flag(c.flag);
        kit::test::Harness harness(c.profile);
        auto root = std::make_shared<kit::ViewController>();
        harness.setRootViewController(root);
        // The change is to Default, so the case has to start from the other style for it to be
        // visible.
        app.setStatusBarStyle(kit::StatusBarStyle::LightContent);
        {
            // The inner block ends the container's life before the last check, which is about what
            // the list does when it is destroyed.
            auto container = kit::Storyboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier("FilterNavID");
            ASSERT_NE(container, nullptr);
            root->present(container, false);
            harness.flush();
            EXPECT_EQ(app.statusBarStyle(), c.turns ? kit::StatusBarStyle::Default : kit::StatusBarStyle::LightContent);
            auto *list = dynamic_cast<ZLFilterViewController *>(
                static_cast<kit::NavigationController *>(container.get())->topViewController());
            ASSERT_NE(list, nullptr);
            list->done(nullptr);
            harness.flush();
            // True for all the cases: either Done turned the style back or it was never changed.
            EXPECT_EQ(app.statusBarStyle(), kit::StatusBarStyle::LightContent);
            EXPECT_EQ(root->presentedViewController(), nullptr);
            // Without Done (a tap outside), the teardown turns it back.
            app.setStatusBarStyle(kit::StatusBarStyle::Default);
        }
        harness.flush();
        // The style was set to Default just before the list was released, so LightContent here can
        // only come from its teardown. Where the list never changed the style, it must leave
        // Default untouched.
        EXPECT_EQ(app.statusBarStyle(), c.turns ? kit::StatusBarStyle::LightContent : kit::StatusBarStyle::Default);
        // The application object is shared, so the style is put back for the next case and for the
        // tests that follow.
        app.setStatusBarStyle(kit::StatusBarStyle::Default);
    }
}

// Keeps the values screen alive on its own while the list it reports to is destroyed, then makes a
// selection on it.
TEST_F(SlicerListTest, SelectionAfterTheListHasGone_IsDropped)
{
    list->setReportFilterValues(FilterValues{{reportKey("Status", "S1", "C1"), {"Open"}}});
    present();
    ZLFilterDetailedViewController *shown = openRow(0, 0);
    ASSERT_NE(shown, nullptr);
    // A strong reference of the test's own; otherwise the screen would go together with the
    // navigation controller.
    kit::Ref<kit::ViewController> values = shown->shared_from_this();
    std::weak_ptr<ZLFilterViewController> weakList = list;
    root->dismiss(false);
    harness.flush();
    // The fixture's references are the last ones expected to hold the list, so dropping them must
    // destroy it.
    list.reset();
    container.reset();
    harness.flush();
    // Guards the rest of the test: if the list were still alive, the selection below would have
    // somewhere to go.
    ASSERT_TRUE(weakList.expired()) << "the values screen keeps no hold on the list";
    auto *screen = static_cast<ZLFilterDetailedViewController *>(values.get());
    // Must neither reach the delegate nor touch the destroyed list.
    screen->SelectAll(nullptr);
    EXPECT_TRUE(recorder->calls.empty());
}

} // namespace
} // namespace slicerstest
