// The report screen's filling of a navigated report's parameters: one prefilled value per kind,
// and the dynamic collections refiltered when their source was filled.

#include "tests/Model/DataItems/DataItemsTestSupport.h"

#include "report/TemplatesViewController.h"

#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"
#include "Model/ZLLocationHandler.h"

namespace prefilltest {

using namespace dataitems;

// Fixture for calling the screen's fill methods directly. A test inserts parameters into the main
// store context, hangs them on one report, fills them, then reads the outcome back from the same
// store objects. No view is presented and no request is made by the tests themselves.
class ParameterPrefillTest : public DataItemStoreTest
{
protected:
    // Built with the fixture object, so the screen exists before SetUp has prepared the store. The
    // looping tests rebuild the store several times but keep this one screen.
    std::shared_ptr<TemplatesViewController> screen = std::make_shared<TemplatesViewController>();
    Ref<ZLReport> report;

    void SetUp() override
    {
        // The base comes first because the insert below needs its store context.
        DataItemStoreTest::SetUp();
        report = main()->insert<ZLReport>();
        report->setReportID(QStringLiteral("R1"));
    }
    void TearDown() override
    {
        // The location handler is shared by the whole process, so permission and last position are
        // put back here. Otherwise a later test would start with the position left by this one.
        ZLLocationHandler::setPermissionForTesting(false);
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
        // The report reference and the screen are let go while the store still stands; the base
        // takes it down last.
        report = nullptr;
        screen.reset();
        DataItemStoreTest::TearDown();
    }

    // Inserts a parameter of the wanted class and ties it to the current report, so the report
    // must be set before the call. The ID doubles as the name. Type and priority are passed
    // separately because the tests also pair them in ways that should take no value, such as
    // FreeText with priority 7.
    template <class P = ZLReportParameter>
    Ref<P> parameter(const QString &id, const QString &type, int priority, const QString &dataType = QStringLiteral("System.String"))
    {
        Ref<P> p = main()->insert<P>();
        p->setParameterID(id);
        p->setName(id);
        p->setType(type);
        p->setDataType(dataType);
        p->setTypePriority(priority);
        p->setReport(report);
        return p;
    }

    // Builds a list whose member IDs differ from their values, which lets a test tell a match by
    // value from one by ID. The argument is compared with the value: "South" selects member S,
    // while "S" would select nothing. Without an argument no member is selected.
    Ref<ZLReportListParameter> regionList(const QString &selected = {})
    {
        Ref<ZLReportListParameter> list = parameter<ZLReportListParameter>(QStringLiteral("P_REGION"), QStringLiteral("List"), 0);
        for (const auto &[id, value] : std::vector<std::pair<QString, QString>>{{"N", "North"}, {"S", "South"}, {"E", "East"}}) {
            Ref<ZLReportAllowedMember> m = main()->insert<ZLReportAllowedMember>();
            m->setMemberID(id);
            m->setValue(value);
            m->setReportListParameter(list);
            if (value == selected) {
                list->addSelectedMembersObject(m.get());
                list->setSelectedValue(value);
            }
        }
        return list;
    }

    // Cities under the regions: C1 parent (region ID), C3 item ID, C4 name, C5 default flag.
    Ref<ZLReportDynamicCollectionParameter> cities(const QString &sourceType, const QString &sourceID, bool multi = false)
    {
        // Priority 2 goes with the dynamic collection kind, as 0 does with the plain list and 1
        // with the simple list.
        Ref<ZLReportDynamicCollectionParameter> dc =
            parameter<ZLReportDynamicCollectionParameter>(QStringLiteral("P_CITY"), QStringLiteral("DynamicCollection"), 2);
        dc->setIsMultiSelect(multi);
        Ref<ZLDataItemDC> item = dataItem<ZLDataItemDC>(QStringLiteral("DI_CITIES"));
        int id = 1;
        // The running number gives the item IDs: Oslo is C1, Bergen C2, Tromso C3, Rome C4 and
        // Naples C5. The north has two default rows so that single and multi-select give different
        // results; the south has one.
        for (const auto &[parent, city, isDefault] : std::vector<std::tuple<QString, QString, bool>>{
                 {"N", "Oslo", false}, {"N", "Bergen", true}, {"N", "Tromso", true}, {"S", "Rome", true}, {"S", "Naples", false}}) {
            row<ZLDIRowDC>(item.get(), id, {{"C1", parent}, {"C2", parent}, {"C3", QStringLiteral("C%1").arg(id)}, {"C4", city},
                                            {"C5", isDefault ? "1" : "0"}});
            ++id;
        }
        dc->setDataItem(item);
        // The source decides what the rows are filtered by: another parameter, named by its ID, or
        // the device's position. The filtered rows stay empty here, since building the collection
        // does not run the filter.
        Ref<ZLReportDynamicCollectionSource> source = main()->insert<ZLReportDynamicCollectionSource>();
        source->setSourceType(sourceType);
        source->setSourceID(sourceID);
        dc->setSource(source);
        return dc;
    }

    // Keeps the order of the rows, so comparing with a list of names checks the order as well as
    // the content.
    static QStringList names(const QList<Ref<ZLDIRowDC>> &rows)
    {
        QStringList out;
        for (const Ref<ZLDIRowDC> &r : rows)
            out << r->itemName();
        return out;
    }
};

// One row of the scalar table: the parameter as it is set up, the value it already holds, the
// value carried over, and the value expected afterwards.
struct FillCase
{
    const char *name;
    QString type;
    QString dataType;
    int priority;
    QString before;
    QString value;
    QString after;
};

// Covers values that are taken, reformatted or refused. "Mar-05-2018 14:30:00" is cut to its day,
// whereas "2018-03-05" is in another format and leaves "Jan-01-2020" standing. The last two rows
// use priorities 3 and 7, for which even a plain "X" must not arrive.
TEST_F(ParameterPrefillTest, FillValue_ScalarKinds_TakeOnlyWhatTheyRead)
{
    const FillCase cases[] = {
        {"a day and time keeps the day", "Date", "System.DateTime", 0, "", "Mar-05-2018 14:30:00", "Mar-05-2018"},
        {"a date that does not read changes nothing", "Date", "System.DateTime", 0, "Jan-01-2020", "2018-03-05", "Jan-01-2020"},
        {"a date with trailing text is refused", "Date", "System.DateTime", 0, "", "Mar-05-2018 14:30:00 extra", ""},
        {"a time is taken as it stands", "Time", "time", 0, "", "14:30:00", "14:30:00"},
        {"a time that does not read changes nothing", "Time", "time", 0, "09:00:00", "2:30 PM", "09:00:00"},
        {"a time span reads the same way", "Time", "System.TimeSpan", 0, "", "08:15:00", "08:15:00"},
        {"free text is taken", "FreeText", "System.String", 0, "old", "a, b & c", "a, b & c"},
        {"an empty value changes nothing", "FreeText", "System.String", 0, "old", "", "old"},
        {"a parameterized list takes no value", "ParameterizedList", "System.String", 3, "", "X", ""},
        {"an unknown priority takes no value", "FreeText", "System.String", 7, "", "X", ""},
    };
    for (const FillCase &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ZLReportParameter> p = parameter(QStringLiteral("P"), c.type, c.priority, c.dataType);
        // The earlier value goes in before the fill, so a refused value can be told from a cleared
        // one: "old" must still be there after an empty value.
        p->setSelectedValue(c.before);
        screen->fillValue(c.value, p);
        EXPECT_EQ(p->selectedValue(), c.after);
    }
}

// A date and time parameter shows its time: the carried-over value keeps it, as on the
// parameter screen.
TEST_F(ParameterPrefillTest, FillValue_DateAndTimeParameter_KeepsTheTime)
{
    Ref<ZLReportParameter> p = parameter(QStringLiteral("P"), QStringLiteral("Date"), 0, QStringLiteral("System.DateTime"));
    // The visualization is the one difference from the first row of the scalar table. With it the
    // same input keeps hours and minutes and loses just the seconds.
    p->setVisualization(QStringLiteral("DateAndTime"));
    screen->fillValue(QStringLiteral("Mar-05-2018 14:30:00"), p);
    EXPECT_EQ(p->selectedValue(), QStringLiteral("Mar-05-2018 14:30"));
}

TEST_F(ParameterPrefillTest, FillValue_List_MatchesAMemberByValueOrKeepsItsSelection)
{
    // South is selected beforehand so that the failed match on "east" shows as a kept selection
    // and not merely as an empty one.
    Ref<ZLReportListParameter> list = regionList(QStringLiteral("South"));
    screen->fillValue(QStringLiteral("east"), list);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->selectedValue(), QStringLiteral("South")) << "letter case counts";
    screen->fillValue(QStringLiteral("East"), list);
    EXPECT_EQ(list->selectedValue(), QStringLiteral("East"));
    EXPECT_EQ(list->selectedIDsString(), QStringLiteral("E")) << "one member replaces the selection";

    Ref<ZLReportListParameter> empty = parameter<ZLReportListParameter>(QStringLiteral("P2"), QStringLiteral("List"), 0);
    // Switched on first, so that the false below must come from the fill and not from the initial
    // state. A list without members has nothing to choose from.
    empty->setIsEnabled(true);
    screen->fillValue(QStringLiteral("East"), empty);
    EXPECT_FALSE(empty->isEnabled());
}

TEST_F(ParameterPrefillTest, FillValue_SimpleListAndCollection_MatchARowByName)
{
    Ref<ZLReportSimleListParameter> lines =
        parameter<ZLReportSimleListParameter>(QStringLiteral("P_LINE"), QStringLiteral("DataItemSimpleList"), 1);
    Ref<ZLDataItemSL> item = dataItem<ZLDataItemSL>(QStringLiteral("DI_LINES"));
    // C1 holds the item ID and C2 the name. The fill is given the name "Software" and the
    // selection must then report the ID SW.
    row<ZLDIRowSL>(item.get(), 1, {{"C1", "HW"}, {"C2", "Hardware"}, {"C3", "0"}});
    row<ZLDIRowSL>(item.get(), 2, {{"C1", "SW"}, {"C2", "Software"}, {"C3", "0"}});
    lines->setDataItem(item);
    screen->fillValue(QStringLiteral("Software"), lines);
    EXPECT_EQ(lines->selectedValue(), QStringLiteral("Software"));
    EXPECT_EQ(lines->selectedItemIDsString(), QStringLiteral("SW"));
    screen->fillValue(QStringLiteral("Toys"), lines);
    EXPECT_EQ(lines->selectedValue(), QStringLiteral("Software"));

    Ref<ZLReportSimleListParameter> noRows =
        parameter<ZLReportSimleListParameter>(QStringLiteral("P_NONE"), QStringLiteral("DataItemSimpleList"), 1);
    // Enabled beforehand for the same reason as the empty list: the fill itself has to turn it
    // off.
    noRows->setIsEnabled(true);
    screen->fillValue(QStringLiteral("Software"), noRows);
    EXPECT_FALSE(noRows->isEnabled());

    // The data item does contain Oslo, but no filter has run yet. The value must be matched
    // against the filtered rows, not against the whole data item.
    Ref<ZLReportDynamicCollectionParameter> dc = cities(QStringLiteral("Parameter"), QStringLiteral("P_REGION"));
    screen->fillValue(QStringLiteral("Oslo"), dc);
    EXPECT_FALSE(dc->isEnabled()) << "nothing is offered before the source is filled";
    EXPECT_TRUE(dc->selectedValue().isEmpty());
}

// The list is filled first and the refilter follows, because the rows offered depend on the member
// selected by then. North has the ID N, which is the parent of the first three cities.
TEST_F(ParameterPrefillTest, Refilter_ByAListSource_OffersItsRowsAndSelectsTheDefaults)
{
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-select" : "single-select");
        // Rebuilds just the store between the two rounds, so the second does not find the first
        // one's parameters. The report has to be inserted anew because the old one belonged to the
        // earlier store.
        SharedStoreTest::TearDown();
        SharedStoreTest::SetUp();
        report = main()->insert<ZLReport>();
        Ref<ZLReportListParameter> list = regionList();
        Ref<ZLReportDynamicCollectionParameter> dc = cities(QStringLiteral("Parameter"), QStringLiteral("P_REGION"), multi);
        screen->fillValue(QStringLiteral("North"), list);
        screen->fillParametersforSourceParameter(list, report);
        EXPECT_EQ(names(dc->filteredRowsArray()), (QStringList{"Oslo", "Bergen", "Tromso"}));
        EXPECT_TRUE(dc->isEnabled());
        // Bergen and Tromso are both flagged as defaults. Multi-select takes both, joined by a
        // comma; single-select takes the first in row order.
        EXPECT_EQ(dc->selectedValue(), multi ? QStringLiteral("Bergen,Tromso") : QStringLiteral("Bergen"));
        // Its own prefilled value is then matched among the new rows.
        screen->fillValue(QStringLiteral("Oslo"), dc);
        // A matched value replaces the defaults in both modes and is not added to them.
        EXPECT_EQ(dc->selectedValue(), QStringLiteral("Oslo"));
    }
}

TEST_F(ParameterPrefillTest, Refilter_AKeptSelection_StaysOnlyWhileItsRowsAreStillOffered)
{
    Ref<ZLReportListParameter> list = regionList();
    Ref<ZLReportDynamicCollectionParameter> dc = cities(QStringLiteral("Parameter"), QStringLiteral("P_REGION"));
    screen->fillValue(QStringLiteral("North"), list);
    screen->fillParametersforSourceParameter(list, report);
    // Tromso is chosen because the defaults would give Bergen. If the next refilter applied the
    // defaults again, the kept choice would visibly change.
    screen->fillValue(QStringLiteral("Tromso"), dc);
    ASSERT_EQ(dc->selectedValue(), QStringLiteral("Tromso"));

    // The same source again: the choice is still one of its rows.
    screen->fillParametersforSourceParameter(list, report);
    EXPECT_EQ(dc->selectedValue(), QStringLiteral("Tromso"));

    // Another source: a northern city must not be sent with the south.
    screen->fillValue(QStringLiteral("South"), list);
    screen->fillParametersforSourceParameter(list, report);
    EXPECT_EQ(names(dc->filteredRowsArray()), (QStringList{"Rome", "Naples"}));
    EXPECT_EQ(dc->selectedValue(), QStringLiteral("Rome")) << "the defaults of the new rows apply";
    // The IDs must follow the value: Rome is the fourth row, hence C4, and Tromso's C3 is gone.
    EXPECT_EQ(dc->selectedItemIDsString(), QStringLiteral("C4"));
}

// Without a usable position the refilter must leave the rows as they were: none stay none and the
// parameter is disabled, while rows from before remain on offer.
TEST_F(ParameterPrefillTest, Refilter_ByLocation_WithoutPermissionOrFix_FiltersByNothing)
{
    struct Case
    {
        const char *name;
        bool permitted;
        // Empty means that no position is known. The denied cases carry a real position, so
        // permission alone is what holds the filter back there.
        std::optional<ZLLocation> fix;
        bool hadRows;
        QStringList offered;
        bool enabled;
    };
    const Case cases[] = {
        {"denied, no rows before: disabled", false, ZLLocation{59.9, 10.7}, false, {}, false},
        {"denied, rows before stay", false, ZLLocation{59.9, 10.7}, true, {"Rome"}, true},
        {"no fix yet is no position, not 0,0", true, std::nullopt, false, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SharedStoreTest::TearDown();
        SharedStoreTest::SetUp();
        report = main()->insert<ZLReport>();
        ZLLocationHandler::setPermissionForTesting(c.permitted);
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(c.fix);
        Ref<ZLReportParameter> gps = parameter(QStringLiteral("P_GPS"), QStringLiteral("GPSLocation"), 0);
        Ref<ZLReportDynamicCollectionParameter> dc = cities(QStringLiteral("GPSLocation"), QString());
        // A row whose parent is the ocean at 0,0 must never be offered.
        row<ZLDIRowDC>(dc->dataItem().get(), 9, {{"C1", "0.000000,0.000000"}, {"C3", "X"}, {"C4", "Ocean"}, {"C5", "1"}});
        // Puts Rome among the filtered rows by hand. Its parent is S, which no position could
        // match, so finding it afterwards proves that the old rows were left alone. The lookup
        // returns base rows, hence the cast.
        if (c.hadRows)
            for (const Ref<ZLDIRow> &r : dc->dataItem()->rowsForParentID(QStringLiteral("S")))
                if (auto *choice = dynamic_cast<ZLDIRowDC *>(r.get()); choice && choice->itemName() == QLatin1String("Rome"))
                    dc->addFilteredRowsObject(choice);
        // A location source has no source parameter to start from, so the collection itself is
        // handed in.
        screen->fillDefaultValueForParameter(dc, report);
        EXPECT_EQ(names(dc->filteredRowsArray()), c.offered);
        EXPECT_EQ(dc->isEnabled(), c.enabled);
    }
}

TEST_F(ParameterPrefillTest, Refilter_ByAFixedPosition_OffersTheRowsOfThatPosition)
{
    ZLLocationHandler::setPermissionForTesting(true);
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(ZLLocation{59.9, 10.75});
    Ref<ZLReportDynamicCollectionParameter> dc = cities(QStringLiteral("GPSLocation"), QString());
    // The parent key is the position as text, both numbers with six decimals and a comma between
    // them: 59.9 and 10.75 become "59.900000,10.750000". A key written in another form would not
    // match.
    row<ZLDIRowDC>(dc->dataItem().get(), 9, {{"C1", "59.900000,10.750000"}, {"C3", "HERE"}, {"C4", "Here"}, {"C5", "0"}});
    screen->fillDefaultValueForParameter(dc, report);
    EXPECT_EQ(names(dc->filteredRowsArray()), QStringList{"Here"});
    EXPECT_TRUE(dc->isEnabled());
    // C5 is 0 for this row, so it is offered and the parameter enabled, yet nothing is selected on
    // the user's behalf.
    EXPECT_TRUE(dc->selectedValue().isEmpty()) << "no default among them";
}

} // namespace prefilltest
