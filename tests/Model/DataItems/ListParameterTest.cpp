/*
 * Exercises the parameters of a report whose values come from choices: allowed members, data item
 * rows, rows filtered by another parameter, values built from several sources, and tables of
 * items. A test builds a small object graph in the shared store through the fixture's helpers,
 * sets a selection, and then compares the ordered arrays, joined texts and positions that the
 * model derives from it. Order is the common thread: members sort by ID as text, rows by number
 * and parameters by ordinal, so many tests insert objects out of order on purpose. Joined texts
 * and index lists follow that choice order and not the order of selection.
 */
#include "DataItemsTestSupport.h"

#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportColorParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLReportParameterizedSource.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"
#include "Model/CoreData/ZLReportTableParameter.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "Model/CoreData/ZLTableParameterItem.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLLocationHandler.h"
#include "platform/foundation/Log.h"

namespace dataitems {
namespace {

using ZLSelectionFamily::NotFound;

// Adds builders for parameters, members and list rows to the data item fixture. They insert into
// the main context without saving, so a test that needs stored state calls save() itself.
class ListParameterTest : public DataItemStoreTest
{
protected:
    void TearDown() override
    {
        // The location handler is reached through statics and outlives a test, so the permission
        // and position set by one test would otherwise still be there for the next. The position
        // is cleared with nullopt, meaning no known location, which is different from coordinates
        // of zero.
        ZLLocationHandler::setPermissionForTesting(false);
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
        DataItemStoreTest::TearDown();
    }

    // The type text and the class P are independent arguments: the caller must pair them, as in
    // ZLReportListParameter with "List". The type priority is also just stored as given, so a test
    // that depends on it has to pass it or set it later.
    template <class P = ZLReportParameter>
    static Ref<P> parameter(ZLReport *report, const QString &id, const QString &type, int ordinal = 0,
                            const QString &selectedValue = {}, int priority = 0)
    {
        Ref<P> p = main()->insert<P>();
        p->setParameterID(id);
        p->setName(QStringLiteral("Name ") + id);
        p->setType(type);
        p->setOrdinal(ordinal);
        p->setTypePriority(priority);
        p->setSelectedValue(selectedValue);
        // A null report leaves the parameter standing alone. That is enough for tests of its own
        // selection, but lookups of other parameters by ID need a shared report.
        if (report)
            p->setReport(report);
        return p;
    }

    // Linking the member to the list makes it a choice, not a selected one. Selection is a
    // separate step through addSelectedMembersObject, and the default flag does not select it
    // either.
    static Ref<ZLReportAllowedMember> member(ZLReportListParameter *list, const QString &id, const QString &value, bool isDefault = false)
    {
        Ref<ZLReportAllowedMember> m = main()->insert<ZLReportAllowedMember>();
        m->setMemberID(id);
        m->setValue(value);
        m->setIsDefault(isDefault);
        m->setReportListParameter(list);
        return m;
    }

    // A simple-list row: C1 item ID, C2 name, C3 default flag; a null name leaves C2 out.
    template <class Row = ZLDIRowSL>
    static Ref<Row> choice(ZLDataItem *item, int rowID, const QString &itemID, const QString &name, bool isDefault = false)
    {
        std::map<QString, QString> cells{{QStringLiteral("C1"), itemID}, {QStringLiteral("C3"), isDefault ? "1" : "0"}};
        // The test is for null, not for empty: QString() creates no C2 cell, while "" would create
        // one with an empty value. A row without the cell is how the tests model a missing name.
        if (!name.isNull())
            cells[QStringLiteral("C2")] = name;
        return row<Row>(item, rowID, cells);
    }

    // The parent cells are the same for each row built here, so rows differ just in their own ID,
    // name and default flag. Being offered is not decided here; the test adds the row to the
    // filtered rows for that.
    static Ref<ZLDIRowDC> collectionChoice(ZLDataItem *item, int rowID, const QString &itemID, const QString &name, bool isDefault = false)
    {
        // C1 parent ID, C2 parent name, C3 item ID, C4 item name, C5 default flag.
        return row<ZLDIRowDC>(item, rowID,
                              {{"C1", "P"}, {"C2", "Parent"}, {"C3", itemID}, {"C4", name}, {"C5", isDefault ? "1" : "0"}});
    }

    // Reduces rows to their item names so that a whole ordered list can be compared in one
    // expectation.
    template <class T>
    static QStringList labels(const QList<Ref<T>> &choices)
    {
        QStringList result;
        for (const Ref<T> &c : choices)
            result << c->itemName();
        return result;
    }
};

// Choices of this kind sort by member ID compared as text, so "10" comes before "3" and "3" before
// "9". The values, default members, joined texts and indexes below all follow from that order.
TEST_F(ListParameterTest, ListKind_MembersOrderedAsTextAndSelectionFamily)
{
    Ref<ZLReportListParameter> list = parameter<ZLReportListParameter>(nullptr, "L", "List");
    Ref<ZLReportAllowedMember> nine = member(list.get(), "9", "Nine", true);
    Ref<ZLReportAllowedMember> ten = member(list.get(), "10", "Ten");
    // This member has no value and is also a default, so it checks both that it stays in the lists
    // as an empty text and that defaults come out in ID order, "3" before "9", although "9" was
    // inserted first.
    Ref<ZLReportAllowedMember> three = member(list.get(), "3", {}, true);

    EXPECT_EQ(list->allMembersStringsArray(), QStringList({"Ten", "", "Nine"}));
    ASSERT_EQ(list->defaultMembersArray().size(), 2);
    EXPECT_EQ(list->defaultMembersArray().at(0), three);
    EXPECT_EQ(list->defaultMembersArray().at(1), nine);
    EXPECT_EQ(list->firstMemberWithValue("Nine"), nine);
    // The lookup by value is case sensitive.
    EXPECT_FALSE(list->firstMemberWithValue("nine"));
    // A member without a value reads as the empty text, also to the lookup by value; of two
    // such members the first in choice order answers.
    EXPECT_EQ(list->firstMemberWithValue(""), three);
    // One member has a null value and the other an empty one. Both match the empty text, so the
    // first in ID order, "3", is the answer.
    Ref<ZLReportListParameter> other = parameter<ZLReportListParameter>(nullptr, "L2", "List");
    member(other.get(), "3", {});
    member(other.get(), "4", "");
    ASSERT_EQ(other->allowedMembersArray().size(), 2);
    EXPECT_EQ(other->firstMemberWithValue(""), other->allowedMembersArray().first());

    struct Case
    {
        std::vector<Ref<ZLReportAllowedMember>> chosen;
        const char *ids;
        const char *values;
        // Positions count from zero in the full ordered list: "10" is 0, "3" is 1 and "9" is 2.
        // Choosing nine and ten therefore gives {0, 2}, with the gap left by "3".
        QList<qint64> indexes;
    } cases[] = {
        {{}, "", "", {}},
        {{nine}, "9", "Nine", {2}},
        {{nine, ten}, "10,9", "Ten,Nine", {0, 2}},
        {{three, nine, ten}, "10,3,9", "Ten,,Nine", {0, 1, 2}},
    };
    // The cases share one list, so the selection left by the previous case is removed before the
    // next is added. Without that, the joined texts would pile up from case to case.
    for (const Case &c : cases) {
        for (const Ref<ZLReportAllowedMember> &m : list->selectedMembers())
            list->removeSelectedMembersObject(m.get());
        for (const Ref<ZLReportAllowedMember> &m : c.chosen)
            list->addSelectedMembersObject(m.get());
        EXPECT_EQ(list->selectedIDsString(), c.ids);
        // A selected member without a value keeps its place in the text. With all three chosen the
        // result is "Ten,,Nine", so the parts still line up with "10,3,9".
        EXPECT_EQ(list->selectedValuesString(), c.values);
        EXPECT_EQ(list->selectedMemebersIndexesArray(), c.indexes) << c.ids;
        EXPECT_EQ(list->selectedMembersArray().size(), qsizetype(c.chosen.size()));
    }
}

// Rows sort by their numeric row ID, so 9 comes before 10, the reverse of what text order gives
// for members with such IDs. The rows are inserted as 10, 9, 11, 12 to make the sorting visible.
TEST_F(ListParameterTest, RowKinds_RowsOrderedByNumberMissingNamesEmptyAndEmptyIDsJoined)
{
    Ref<ZLDataItemSL> item = dataItem<ZLDataItemSL>();
    Ref<ZLDIRowSL> ten = choice(item.get(), 10, "A10", "Ten");
    Ref<ZLDIRowSL> nine = choice(item.get(), 9, "A9", "Nine", true);
    // Row 11 has an empty item ID and no name cell, while row 12 has an empty ID and a name. The
    // pair separates the treatment of IDs from that of names.
    Ref<ZLDIRowSL> unnamed = choice(item.get(), 11, "", QString());
    Ref<ZLDIRowSL> blank = choice(item.get(), 12, "", "Blank");
    Ref<ZLReportSimleListParameter> list = parameter<ZLReportSimleListParameter>(nullptr, "S", "DataItemSimpleList");
    list->setDataItem(item);

    EXPECT_EQ(list->allItemNamesStringsArray(), QStringList({"Nine", "Ten", "", "Blank"}));
    EXPECT_EQ(list->selectedItemIDsString(), "");
    EXPECT_TRUE(list->selectedRowsIndexesArray().isEmpty());
    EXPECT_TRUE(list->selectedRowsArray().isEmpty());

    list->addSelectedRowsObject(ten.get());
    list->addSelectedRowsObject(nine.get());
    // Row 10 was selected first, yet "A9" leads because the text follows row order.
    EXPECT_EQ(list->selectedItemIDsString(), "A9,A10");
    EXPECT_EQ(list->selectedItemNamesString(), "Nine,Ten");
    EXPECT_EQ(list->selectedRowsIndexesArray(), QList<qint64>({0, 1}));

    // The selection is emptied so that the next texts come from rows with empty IDs alone.
    for (const Ref<ZLDIRowSL> &r : list->selectedRows())
        list->removeSelectedRowsObject(r.get());
    list->addSelectedRowsObject(unnamed.get());
    EXPECT_EQ(list->selectedItemIDsString(), ","); // one empty ID keeps its comma
    list->addSelectedRowsObject(blank.get());
    // Two empty IDs joined by a comma also give ",", the same text as the single empty ID above.
    // The number of selected rows can't be read back from this text.
    EXPECT_EQ(list->selectedItemIDsString(), ",");
    EXPECT_EQ(list->selectedItemNamesString(), ",Blank"); // the unnamed row adds its comma
}

TEST_F(ListParameterTest, ColourList_ChoicesAreTheRowsOfItsDataItem)
{
    Ref<ZLDataItemColor> item = dataItem<ZLDataItemColor>();
    choice<ZLDIRowColor>(item.get(), 2, "r", "Red");
    Ref<ZLDIRowColor> green = choice<ZLDIRowColor>(item.get(), 1, "g", "Green");
    // The parameter has no choices of its own; it reads them from the data item, so the list is
    // empty until setDataItem and filled right after it.
    Ref<ZLReportColorParameter> colours = parameter<ZLReportColorParameter>(nullptr, "C", "DataItemColorSimpleList");
    EXPECT_TRUE(colours->allItemNamesStringsArray().isEmpty()); // no data item yet
    colours->setDataItem(item);
    colours->addSelectedRowsObject(green.get());
    // Green was inserted second but has row number 1, so it comes first and its position is 0.
    EXPECT_EQ(colours->allItemNamesStringsArray(), QStringList({"Green", "Red"}));
    EXPECT_EQ(colours->selectedItemIDsString(), "g");
    EXPECT_EQ(colours->selectedRowsIndexesArray(), QList<qint64>({0}));
}

// A dynamic collection keeps two separate sets of rows: the filtered ones, which are offered now,
// and the selected ones. They may differ, and this test keeps a selected row that is no longer
// offered.
TEST_F(ListParameterTest, DynamicCollection_ChoicesAreTheFilteredRowsAndSourceIsAParameter)
{
    Ref<ZLReport> report = main()->insert<ZLReport>();
    Ref<ZLReportParameter> parent = parameter(report.get(), "parent", "List", 0);
    Ref<ZLDataItemDC> item = dataItem<ZLDataItemDC>();
    Ref<ZLDIRowDC> b = collectionChoice(item.get(), 5, "b", "Bee", true);
    Ref<ZLDIRowDC> a = collectionChoice(item.get(), 3, "a", "Ay");
    Ref<ZLDIRowDC> gone = collectionChoice(item.get(), 1, "z", "Zed", true);
    Ref<ZLReportDynamicCollectionParameter> dc = parameter<ZLReportDynamicCollectionParameter>(report.get(), "dc", "DynamicCollection", 1);
    dc->setDataItem(item);
    dc->addFilteredRowsObject(b.get());
    dc->addFilteredRowsObject(a.get());
    // Row 1 is selected and flagged as default, but it is not among the filtered rows. It must
    // therefore be missing from the labels, the defaults and the lookup by name, yet still count
    // as selected.
    dc->addSelectedRowsObject(gone.get());
    dc->addSelectedRowsObject(b.get());

    EXPECT_EQ(labels(dc->filteredRowsArray()), QStringList({"Ay", "Bee"}));
    EXPECT_EQ(dc->allItemNamesStringsArray(), QStringList({"Ay", "Bee"}));
    EXPECT_EQ(labels(dc->defaultfilteredRows()), QStringList({"Bee"}));
    EXPECT_EQ(dc->firstRowInFilteredArrayWithItemName("Ay"), a);
    EXPECT_FALSE(dc->firstRowInFilteredArrayWithItemName("Zed")); // not offered now
    // A chosen row that is no longer offered has no position.
    EXPECT_EQ(dc->selectedRowsIndexesArray(), QList<qint64>({NotFound, 1}));
    // The IDs of the selection are not limited to offered rows. Row 1 sorts before row 5, so "z"
    // comes first, matching the NotFound in the first place of the index list.
    EXPECT_EQ(dc->selectedItemIDsString(), "z,b");

    EXPECT_FALSE(dc->isSourceParameter("parent"));
    EXPECT_FALSE(dc->sourceParameter());
    Ref<ZLReportDynamicCollectionSource> source = main()->insert<ZLReportDynamicCollectionSource>();
    source->setSourceID("parent");
    // The source ID already names a real parameter, but with the type "Login" it is not treated as
    // a parameter reference. Changing the type to "Parameter" is all that makes both calls
    // succeed.
    source->setSourceType("Login");
    dc->setSource(source);
    EXPECT_FALSE(dc->isSourceParameter("parent"));
    EXPECT_FALSE(dc->sourceParameter());
    source->setSourceType("Parameter");
    EXPECT_TRUE(dc->isSourceParameter("parent"));
    EXPECT_FALSE(dc->isSourceParameter("dc"));
    // The source holds just an ID, which is resolved among the parameters of the same report; this
    // is why both parameters were created with that report.
    EXPECT_EQ(dc->sourceParameter(), parent);

    // An offered row without its name column has no label: the lookup by label passes over it.
    Ref<ZLDIRowDC> unnamed = row<ZLDIRowDC>(item.get(), 7, {{"C1", "P"}, {"C2", "Parent"}, {"C3", "n"}, {"C5", "0"}});
    dc->addFilteredRowsObject(unnamed.get());
    ASSERT_EQ(dc->filteredRowsArray().size(), 3);
    EXPECT_FALSE(dc->firstRowInFilteredArrayWithItemName(""));
}

// Being named by a source and being resolvable are different questions. isSourceParameter compares
// IDs alone, while sourceParameterWithID needs a source that names the ID and a visible parameter
// that has it.
TEST_F(ListParameterTest, Parameterized_SourcesResolveToVisibleParametersOnly)
{
    Ref<ZLReport> report = main()->insert<ZLReport>();
    Ref<ZLReportParameter> city = parameter(report.get(), "city", "FreeText", 1, "Haifa");
    parameter(report.get(), "other", "FreeText", 2, "x");
    Ref<ZLReportParameter> login = parameter(report.get(), "login", "Login", 3);
    Ref<ZLReportParameterizedParameter> list = parameter<ZLReportParameterizedParameter>(report.get(), "pl", "ParameterizedList", 4, {}, 3);
    auto addSource = [&](const QString &type, const QString &id, const QString &mapTo) {
        Ref<ZLReportParameterizedSource> s = main()->insert<ZLReportParameterizedSource>();
        s->setSourceType(type);
        s->setSourceID(id);
        s->setMapToParameterName(mapTo);
        s->setParameter(list.get());
        return s;
    };
    addSource("Parameter", "city", "City");
    addSource("Login", "login", "User");

    EXPECT_TRUE(list->isSourceParameter("city"));
    EXPECT_TRUE(list->isSourceParameter("login")); // whatever the source type
    EXPECT_FALSE(list->isSourceParameter("other"));
    EXPECT_EQ(list->sourceParameterWithID("city"), city);
    EXPECT_FALSE(list->sourceParameterWithID("other")); // a parameter, but no source names it
    EXPECT_FALSE(list->sourceParameterWithID("login")); // automatic parameters are not visible
    // Two sources exist, but the login parameter is automatic and so is left out of the visible
    // ones.
    ASSERT_EQ(list->sourceVisibleParametersArray().size(), 1);
    EXPECT_EQ(list->sourceVisibleParametersArray().first(), city);
    EXPECT_TRUE(login);
}

// A source yields an entry even when it has no value or an unknown type, so the request keeps one
// entry per source. The search text, if set, is added after them.
TEST_F(ListParameterTest, Parameterized_SourceValuesOnePerSourceThenTheSearch)
{
    Ref<ZLUser> user = main()->insert<ZLUser>();
    user->setUserName("maria");
    save();
    Ref<ZLReport> report = main()->insert<ZLReport>();
    Ref<ZLReportParameter> empty = parameter(report.get(), "empty", "FreeText", 1);
    Ref<ZLReportParameterizedParameter> list = parameter<ZLReportParameterizedParameter>(report.get(), "pl", "ParameterizedList", 2, {}, 3);
    // The four cases are a parameter without a value, the user name, the position, and a type the
    // model does not know.
    const std::pair<const char *, const char *> sources[] = {{"Parameter", "empty"}, {"Login", ""}, {"GPSLocation", ""}, {"Weather", ""}};
    for (const auto &[type, id] : sources) {
        Ref<ZLReportParameterizedSource> s = main()->insert<ZLReportParameterizedSource>();
        s->setSourceType(type);
        s->setSourceID(id);
        s->setMapToParameterName(QStringLiteral("To") + type);
        s->setParameter(list.get());
    }
    Ref<ZLSearchSource> search = main()->insert<ZLSearchSource>();
    search->setParameterName("Text");
    search->setParameterValue("ab");
    list->setSearchSource(search);
    ZLLocationHandler::setPermissionForTesting(true);
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(ZLLocation{1.5, -2.25});

    const QVariantList values = list->sourceParametersValuesArray();
    // Four sources and one search source give five entries.
    ASSERT_EQ(values.size(), 5);
    // The first four entries are gathered by their mapped name, so the checks that follow don't
    // depend on the order of the sources. The search entry is checked apart, as the last one.
    QMap<QString, QPair<QString, QString>> byName;
    for (int i = 0; i < 4; ++i) {
        const QVariantMap entry = values.at(i).toMap();
        EXPECT_EQ(entry.size(), 3);
        byName[entry.value("ParameterName").toString()] = {entry.value("ValueID").toString(), entry.value("ValueLabel").toString()};
    }
    EXPECT_EQ(byName.value("ToParameter"), qMakePair(QString(""), QString("")));
    EXPECT_EQ(byName.value("ToLogin"), qMakePair(QString("maria"), QString("maria")));
    // Coordinates are written with six decimals and a comma without a space, so 1.5 and -2.25
    // become "1.500000,-2.250000".
    EXPECT_EQ(byName.value("ToGPSLocation"), qMakePair(QString("1.500000,-2.250000"), QString("1.500000,-2.250000")));
    // An unknown source type still gives an entry with empty texts instead of being dropped.
    EXPECT_EQ(byName.value("ToWeather"), qMakePair(QString(""), QString("")));
    EXPECT_EQ(values.last().toMap(), QVariantMap({{"ParameterName", "Text"}, {"ValueID", "ab"}, {"ValueLabel", "ab"}}));

    // A parameter's value is read by its kind once it has one.
    empty->setSelectedValue("Jan-05-2017");
    empty->setDataType("System.DateTime");
    EXPECT_EQ(list->sourceParametersValuesArray().at(0).toMap().value("ValueID"), "Jan-05-2017"); // no date conversion here
    EXPECT_TRUE(empty);
}

// The answer is true when there is at least one source, each resolves to something automatic, and
// no search source is set. The steps below break one of these conditions at a time.
TEST_F(ListParameterTest, Parameterized_NoTriggerOnlyWhenEverySourceIsAutomatic)
{
    Ref<ZLReport> report = main()->insert<ZLReport>();
    parameter(report.get(), "login", "Login", 1);
    parameter(report.get(), "city", "FreeText", 2);
    Ref<ZLReportParameterizedParameter> list = parameter<ZLReportParameterizedParameter>(report.get(), "pl", "ParameterizedList", 3);
    EXPECT_FALSE(list->hasNoneTrigerSourceInSources()); // no sources
    auto addSource = [&](const QString &type, const QString &id) {
        Ref<ZLReportParameterizedSource> s = main()->insert<ZLReportParameterizedSource>();
        s->setSourceType(type);
        s->setSourceID(id);
        s->setParameter(list.get());
        return s;
    };
    addSource("MobileDateTime", "");
    EXPECT_TRUE(list->hasNoneTrigerSourceInSources());
    Ref<ZLReportParameterizedSource> named = addSource("Parameter", "login");
    EXPECT_TRUE(list->hasNoneTrigerSourceInSources()); // the login parameter is automatic
    // An ID that matches no parameter of the report counts as not automatic, so the answer turns
    // false.
    named->setSourceID("missing");
    EXPECT_FALSE(list->hasNoneTrigerSourceInSources());
    named->setSourceID("city");
    EXPECT_FALSE(list->hasNoneTrigerSourceInSources());
    // Pointing back at the login parameter restores the state that gave true, which leaves the
    // search source as the sole reason for the false that follows.
    named->setSourceID("login");
    Ref<ZLSearchSource> search = main()->insert<ZLSearchSource>();
    list->setSearchSource(search);
    EXPECT_FALSE(list->hasNoneTrigerSourceInSources());
}

// The type priority, not the class, selects where the ID and label are read. A priority that does
// not fit the object gives two empty texts, as for a free text parameter with priority 1.
TEST_F(ListParameterTest, SourceValueTexts_ByTypePriorityOfTheSourceParameter)
{
    Ref<ZLReportListParameter> list = parameter<ZLReportListParameter>(nullptr, "L", "List", 0, "One");
    list->addSelectedMembersObject(member(list.get(), "1", "One").get());
    Ref<ZLDataItemSL> item = dataItem<ZLDataItemSL>();
    Ref<ZLReportSimleListParameter> simple = parameter<ZLReportSimleListParameter>(nullptr, "S", "DataItemSimpleList", 0, "Nine", 1);
    simple->setDataItem(item);
    simple->addSelectedRowsObject(choice(item.get(), 1, "A9", "Nine").get());

    struct Case
    {
        Ref<ZLReportParameter> parameter;
        int priority;
        const char *id;
        const char *label;
    } cases[] = {
        {list, 0, "1", "One"},
        {parameter(nullptr, "T", "FreeText", 0, "typed"), 0, "typed", "typed"},
        {simple, 1, "A9", "Nine"},
        {parameter(nullptr, "F", "FreeText", 0, "typed"), 1, "", ""},
        {simple, 2, "A9", "Nine"},
        {simple, 7, "", ""},
    };
    for (const Case &c : cases) {
        // The priority given at creation is overwritten here, so the same simple list can be read
        // as 1, 2 and 7. Priorities 1 and 2 both read its selected row; 7 matches no kind and
        // yields nothing.
        c.parameter->setTypePriority(c.priority);
        EXPECT_EQ(c.parameter->sourceValueTexts(), qMakePair(QString(c.id), QString(c.label))) << c.priority;
    }
    simple->setSelectedValue("");
    EXPECT_EQ(simple->sourceValueTexts(), qMakePair(QString(""), QString("")));
}

// The selected value acts as a gate for the selection. With a text in it, the two members are
// counted and sent by ID.
TEST_F(ListParameterTest, ValueCountAndRequest_ReadTheSelectionOnlyWithASelectedValue)
{
    Ref<ZLReportListParameter> list = parameter<ZLReportListParameter>(nullptr, "L", "List", 0, "Ten,Nine");
    list->addSelectedMembersObject(member(list.get(), "9", "Nine").get());
    list->addSelectedMembersObject(member(list.get(), "10", "Ten").get());
    EXPECT_EQ(list->parameterValuesCount(), 2u);
    const QVariantMap sent = list->parameterValuesAndIds();
    EXPECT_EQ(sent.value("ValueID"), "10,9");
    EXPECT_EQ(sent.value("ValueLabel"), "Ten,Nine");
    // The members stay selected; clearing the text alone brings the count to 0 and the sent ID to
    // empty.
    list->setSelectedValue("");
    EXPECT_EQ(list->parameterValuesCount(), 0u);
    EXPECT_EQ(list->parameterValuesAndIds().value("ValueID"), "");
}

TEST_F(ListParameterTest, Selection_SurvivesASaveAndIsReadBackByAnotherContext)
{
    Ref<ZLDataItemSL> item = dataItem<ZLDataItemSL>("DI_S");
    Ref<ZLDIRowSL> one = choice(item.get(), 1, "a", "A");
    choice(item.get(), 2, "b", "B");
    Ref<ZLReportSimleListParameter> simple = parameter<ZLReportSimleListParameter>(nullptr, "S", "DataItemSimpleList");
    simple->setDataItem(item);
    simple->addSelectedRowsObject(one.get());
    // A report list parameter and an action twin of the same data item each keep their own side.
    Ref<ZLReportListParameter> list = parameter<ZLReportListParameter>(nullptr, "L", "List");
    list->addSelectedMembersObject(member(list.get(), "7", "Seven").get());
    // The second context reads through the persistent store coordinator, so the objects must be
    // saved before it can fetch them.
    save();

    auto other = platform::store::Context::create(platform::store::Context::ConcurrencyType::PrivateQueue,
                                                  stack->persistentStoreCoordinator());
    QString ids;
    QString members;
    int listeners = 0;
    // Objects fetched here belong to the other context and are read inside its block, with just
    // plain strings and a number carried out. The call waits for the block, so the captured locals
    // are filled before the expectations run.
    other->performAndWait([&] {
        const Ref<ZLReportSimleListParameter> read = other->fetchOne<ZLReportSimleListParameter>(
            platform::store::Key(ZLReportSimleListParameter::Keys::parameterID) == QStringLiteral("S"));
        // The word "missing" tells a failed fetch apart from a parameter that was found with an
        // empty selection.
        ids = read ? read->selectedItemIDsString() : QStringLiteral("missing");
        const Ref<ZLReportListParameter> readList = other->fetchOne<ZLReportListParameter>(
            platform::store::Key(ZLReportListParameter::Keys::parameterID) == QStringLiteral("L"));
        members = readList ? readList->selectedIDsString() + QLatin1Char('/') + readList->allMembersStringsArray().join('|')
                           : QStringLiteral("missing");
        const Ref<ZLDataItemSL> readItem = other->fetchOne<ZLDataItemSL>(
            platform::store::Key(ZLDataItemSL::Keys::dataItemID) == QStringLiteral("DI_S"));
        // Both counts are packed into one number, report parameters as tens and action parameters
        // as units. The expected 10 means one report parameter and no action parameter; -1 means
        // the data item was not found.
        listeners = readItem ? readItem->reportSimpleListParametersCount() * 10 + readItem->actionSimpleListParametersCount() : -1;
    });
    EXPECT_EQ(ids, "a");
    EXPECT_EQ(members, "7/Seven");
    EXPECT_EQ(listeners, 10);
}

// An item writes its values in ordinal order as quoted texts between braces. An item without
// parameters gives an empty text, not an empty pair of braces.
TEST_F(ListParameterTest, TableItem_ValuesTextsQuotedUnescapedAndDatesCompleted)
{
    Ref<ZLReportTableParameter> table = parameter<ZLReportTableParameter>(nullptr, "T", "Table");
    Ref<ZLTableParameterItem> item = main()->insert<ZLTableParameterItem>();
    item->setReportTableParameter(table.get());
    EXPECT_EQ(item->parametersSelectedValuesString(), "");
    EXPECT_EQ(item->parametersSelectedItemValuesString(), "");

    auto value = [&](const QString &id, int ordinal, const QString &selected, const QString &dataType = {}) {
        Ref<ZLReportParameter> p = parameter(nullptr, id, "FreeText", ordinal, selected);
        p->setDataType(dataType);
        p->setTableParameter(item.get());
        return p;
    };
    value("b", 2, "b");
    value("a", 1, "a");
    EXPECT_EQ(item->parametersSelectedValuesString(), "{\"a\",\"b\"}");
    // The length pins down the exact characters: two braces, one comma and two quoted letters of
    // three characters make 9, so no backslashes are stored in the text.
    EXPECT_EQ(item->parametersSelectedValuesString().size(), 9);

    value("q", 3, "say \"hi\"");
    value("d1", 4, "Jan-05-2017", "System.DateTime");
    // A date with no time is completed with 00:00:00, while one that already has a time passes
    // unchanged, even without seconds.
    value("d2", 5, "Jan-05-2017 14:30", "System.DateTime");
    EXPECT_EQ(item->parametersSelectedValuesString(),
              "{\"a\",\"b\",\"say \"hi\"\",\"Jan-05-2017 00:00:00\",\"Jan-05-2017 14:30\"}");
    EXPECT_EQ(table->selectedItemsValuesString(), "");
}

// The list's selected value is empty, yet its member ID "4" is written, unlike
// parameterValuesAndIds, which sends nothing then. The login parameter ignores its typed text and,
// with no user, keeps its place as an empty quoted value.
TEST_F(ListParameterTest, TableItem_ListValuesByIDAndAutomaticValues)
{
    Ref<ZLTableParameterItem> item = main()->insert<ZLTableParameterItem>();
    Ref<ZLReportListParameter> list = parameter<ZLReportListParameter>(nullptr, "L", "List", 1, "");
    list->addSelectedMembersObject(member(list.get(), "4", "Four").get());
    list->setTableParameter(item.get());
    Ref<ZLReportParameter> login = parameter(nullptr, "U", "Login", 2, "typed");
    login->setTableParameter(item.get());
    EXPECT_EQ(item->parametersSelectedValuesString(), "{\"4\",\"\"}"); // no user signed in
}

TEST_F(ListParameterTest, TableItem_ReadableLinesWithNoValueWords)
{
    Ref<ZLTableParameterItem> item = main()->insert<ZLTableParameterItem>();
    Ref<ZLReportParameter> qty = parameter(nullptr, "Q", "FreeText", 1);
    // The readable text uses the parameter's name, so the default "Name Q" from the helper is
    // replaced. A block is the name, a line break and the value indented by two spaces.
    qty->setName("Qty");
    qty->setTableParameter(item.get());
    EXPECT_EQ(item->parametersSelectedItemValuesString(), "Qty\n  No Value");
    Ref<ZLReportParameter> colour = parameter(nullptr, "C", "FreeText", 2, "red");
    colour->setName("Colour");
    colour->setTableParameter(item.get());
    EXPECT_EQ(item->parametersSelectedItemValuesString(), "Qty\n  No Value\nColour\n  red");
}

TEST_F(ListParameterTest, Table_DefineParametersItemsAndWipe)
{
    Ref<ZLReportTableParameter> table = parameter<ZLReportTableParameter>(nullptr, "T", "Table", 0, "x");
    // Counting down makes the insertion order the reverse of the ordinals, so D1 and item 1 can
    // come first just by sorting.
    for (int i : {2, 1}) {
        Ref<ZLReportParameter> define = parameter(nullptr, QStringLiteral("D%1").arg(i), "FreeText", i);
        // Defining parameters hang on the table through setReportTableParameter. Values entered
        // for an item use setTableParameter instead, which links them to the item.
        define->setReportTableParameter(table.get());
        Ref<ZLTableParameterItem> item = main()->insert<ZLTableParameterItem>();
        item->setOrdinal(i);
        item->setReportTableParameter(table.get());
    }
    ASSERT_EQ(table->itemDefineParametersArray().size(), 2);
    EXPECT_EQ(table->itemDefineParametersArray().first()->parameterID(), "D1");
    EXPECT_EQ(table->defineParameterWithID("D2")->ordinal(), 2);
    EXPECT_FALSE(table->defineParameterWithID("D3"));
    EXPECT_EQ(table->selectedItemsArray().first()->ordinal(), 1);
    EXPECT_EQ(table->parameterValuesCount(), 2u);
    // Saving first leaves no pending changes, so a clean context after the wipe shows that
    // wipeItems saved its own deletions.
    save();

    table->wipeItems();
    EXPECT_TRUE(table->selectedItems().isEmpty());
    EXPECT_FALSE(main()->hasChanges()); // saved
    // The items are deleted from the store and not merely unlinked from the table.
    EXPECT_EQ(main()->countForFetchRequest(platform::store::FetchRequest(ZLTableParameterItem::entityName())), 0);
    EXPECT_EQ(table->parameterValuesCount(), 0u);

    // Without items it still saves its context.
    parameter(nullptr, "pending", "FreeText");
    // The unrelated pending parameter is committed too: wipeItems saves the whole context, so a
    // caller's other unsaved edits go with it.
    table->wipeItems();
    EXPECT_FALSE(main()->hasChanges());
}

TEST_F(ListParameterTest, ReportParameterLists_OrderedFilteredAndLookedUpExactlyOnce)
{
    Ref<ZLReport> report = main()->insert<ZLReport>();
    parameter(report.get(), "dc", "DynamicCollection", 1, {}, 2);
    parameter(report.get(), "plain", "FreeText", 5, {}, 0);
    parameter(report.get(), "login", "Login", 0);
    parameter(report.get(), "pl", "ParameterizedList", 3, {}, 3);
    parameter(report.get(), "text", "FreeText", 4, {}, 0);
    auto ids = [](const QList<Ref<ZLReportParameter>> &list) {
        QStringList result;
        for (const Ref<ZLReportParameter> &p : list)
            result << p->parameterID();
        return result;
    };
    // Expected orders come from ordinals: login 0, dc 1, pl 3, text 4, plain 5. The shorter list
    // differs by leaving out the automatic login parameter.
    EXPECT_EQ(ids(report->fullParametersArray()), QStringList({"login", "dc", "pl", "text", "plain"}));
    EXPECT_EQ(ids(report->parametersArray()), QStringList({"dc", "pl", "text", "plain"}));
    // Type priority sorts first and ordinal second. Text and plain share priority 0 and are
    // ordered by 4 and 5, then come dc with 2 and pl with 3, although dc has the lowest ordinal of
    // the four.
    EXPECT_EQ(ids(report->parametersArrayByType()), QStringList({"text", "plain", "dc", "pl"}));
    EXPECT_EQ(ids(report->fullParametersArrayByType()), QStringList({"login", "text", "plain", "dc", "pl"}));
    QStringList sourced = ids(report->parametersArrayWithSourceType());
    // Sorting the result keeps the test from depending on an order for this list.
    sourced.sort();
    EXPECT_EQ(sourced, QStringList({"dc", "pl"}));
    EXPECT_TRUE(report->parameterWithID("login"));
    EXPECT_FALSE(report->needsGPS());
    parameter(report.get(), "text", "FreeText", 6);
    // With two parameters of the same ID the lookup returns null and does not pick one, so an ID
    // has to be unique within the report to be found.
    EXPECT_FALSE(report->parameterWithID("text"));
    parameter(report.get(), "where", "GPSLocation", 7);
    EXPECT_TRUE(report->needsGPS());
}

// The result has three states: no value when no named data item is stored, an empty list when one
// is stored without an update marker, and otherwise entries that pair a data item ID with its
// marker.
TEST_F(ListParameterTest, ParametersDataItemsUpdates_NullWithoutStoredDataItems)
{
    Ref<ZLReport> report = main()->insert<ZLReport>();
    Ref<ZLReportParameter> plain = parameter(report.get(), "p", "FreeText", 1);
    EXPECT_FALSE(report->ParametersDataItemsUpdatesArray().has_value());
    plain->setDataItemID("DI_A");
    EXPECT_FALSE(report->ParametersDataItemsUpdatesArray().has_value()); // named but not stored

    Ref<ZLDataItem> a = dataItem("DI_A");
    std::optional<QVariantList> updates = report->ParametersDataItemsUpdatesArray();
    ASSERT_TRUE(updates.has_value());
    EXPECT_TRUE(updates->isEmpty()); // stored without an update marker

    a->setUpdateID("U1");
    Ref<ZLReportParameter> second = parameter(report.get(), "q", "DataItemSimpleList", 2);
    second->setDataItemID("DI_B");
    dataItem("DI_B")->setUpdateID("U2");
    Ref<ZLReportParameter> login = parameter(report.get(), "login", "Login", 3);
    login->setDataItemID("DI_C");
    // DI_C is stored and has a marker, so its absence from the result can come just from its
    // parameter being automatic.
    dataItem("DI_C")->setUpdateID("U3");
    updates = report->ParametersDataItemsUpdatesArray();
    ASSERT_TRUE(updates.has_value());
    QStringList keys;
    for (const QVariant &entry : *updates)
        keys << entry.toMap().value("Key").toString() + '=' + entry.toMap().value("Value").toString();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"DI_A=U1", "DI_B=U2"})); // only visible parameters count
}

} // namespace
} // namespace dataitems
