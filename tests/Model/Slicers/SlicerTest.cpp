/*
 * Exercises slicers kept in a store: the order and lookup of their values, the mappings that turn
 * a template into a row column, and the way a selection survives on the back stack. Each test
 * inserts its own objects with the fixture's builders and then queries them through a slicer, a
 * report or a back-stack entry. The longest path runs from chosen value objects to archived texts,
 * and from there through the report's current slicers back to value objects. The back-stack tests
 * save the store before they write the entry.
 */
#include "SlicersTestSupport.h"

#include "Model/CoreData/ZLBackNavStackItem.h"

namespace slicers {
namespace {

class SlicerTest : public SlicerStoreTest
{
};

TEST_F(SlicerTest, ValuesArray_OrdersCaseSensitivelyCapitalsFirst)
{
    // The input is shuffled and mixes letter cases, so neither insertion order nor a case-blind
    // sort gives the expected list. By code point "Zulu" stands before "a", since Z is 0x5A and a
    // is 0x61.
    const Ref<ZLSlicer> s = slicer("S1", {"b", "Zulu", "a", "B", "alpha", "A"});
    EXPECT_EQ(texts(s->valuesArray()), (QStringList{"A", "B", "Zulu", "a", "alpha", "b"}));
}

TEST_F(SlicerTest, SlicerValueForString_IgnoresCaseButStringArrayMatchesExactly)
{
    const Ref<ZLSlicer> s = slicer("S1", {"North", "South"});
    ASSERT_TRUE(s->slicerValueForString("NORTH"));
    // The match ignores case but the stored object comes back, so its own spelling "North" is
    // returned and not the text asked for.
    EXPECT_EQ(s->slicerValueForString("NORTH")->value(), "North");
    EXPECT_EQ(s->slicerValueForString("south")->value(), "South");
    EXPECT_FALSE(s->slicerValueForString("West"));
    EXPECT_FALSE(s->slicerValueForString(QString()));

    // The list lookup drops a text that differs only in case, so the two lookups can't stand in
    // for each other.
    EXPECT_TRUE(s->slicerValuesForStringArray({"NORTH"}).isEmpty());
    EXPECT_EQ(texts(s->slicerValuesForStringArray({"North"})), QStringList{"North"});
}

TEST_F(SlicerTest, SlicerValuesForStringArray_EmptyGivesAllSortedDuplicatesOnceUnknownNothing)
{
    const Ref<ZLSlicer> s = slicer("S1", {"West", "East", "North"});
    struct Case
    {
        QStringList given;
        QStringList expected;
    };
    // An empty list means no restriction and yields all values, while a list of unknown texts
    // yields none. The result follows the slicer's sort order and not the order given: "West",
    // "Nowhere", "East" comes back as "East", "West".
    const Case cases[] = {
        {{}, {"East", "North", "West"}},
        {{"North", "North"}, {"North"}},
        {{"Nowhere", "east"}, {}},
        {{"West", "Nowhere", "East"}, {"East", "West"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(texts(s->slicerValuesForStringArray(c.given)), c.expected) << c.given.join('|').toStdString();
}

TEST_F(SlicerTest, HasAnyValueInArray_MatchesTheUsersTextsLiterallyAndWhole)
{
    // Several values contain characters that are special in regular expressions. The second slicer
    // lacks them, so a text taken as a pattern would find "axb" there by mistake or fail to
    // compile.
    const Ref<ZLSlicer> s = slicer("S1", {"North", "(", "a.b", "axb", "[x]"});
    const Ref<ZLSlicer> plain = slicer("S2", {"axb", "North"});
    struct Case
    {
        const ZLSlicer *slicer;
        QStringList texts;
        bool expected;
    };
    // Here an empty list matches nothing, the opposite of slicerValuesForStringArray. "North|axb"
    // names two values the plain slicer does have, so it would match if the bar were read as an
    // alternative.
    const Case cases[] = {
        {s.get(), {}, false},
        {s.get(), {"North"}, true},
        {s.get(), {"Nowhere", "North"}, true},
        {s.get(), {"north"}, false}, // case-sensitive
        {s.get(), {"Nor"}, false},   // the whole value
        {s.get(), {"("}, true},
        {plain.get(), {"("}, false}, // not an invalid pattern, just no such value
        {plain.get(), {"a.b"}, false}, // "." is no wildcard for "axb"
        {s.get(), {"a.b"}, true},
        {plain.get(), {".*"}, false},
        {s.get(), {"[x]"}, true},
        {plain.get(), {"North|axb"}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.slicer->hasAnyValueInArray(c.texts), c.expected) << c.texts.join('|').toStdString();
}

TEST_F(SlicerTest, Mappings_ColumnForTheTemplateOrNothing)
{
    const Ref<ZLSlicer> s = slicer("S1", {});
    mapping(s.get(), "T1", "C2");
    mapping(s.get(), "T2", "C5");
    ASSERT_TRUE(s->mappingForTemplateID("T2"));
    EXPECT_EQ(s->mappingForTemplateID("T2")->sourceColumnID(), "C5");
    EXPECT_EQ(s->dataItemColumIdMappingForTabId("T1"), "C2");
    EXPECT_FALSE(s->mappingForTemplateID("t1"));
    // A null string is the sign for "no mapping". The page selection test below relies on it to
    // skip a slicer.
    EXPECT_TRUE(s->dataItemColumIdMappingForTabId("T9").isNull());
}

TEST_F(SlicerTest, Report_SlicersByNameAndByIdentifier)
{
    const Ref<ZLReport> report = main()->insert<ZLReport>();
    slicer("S1", {}, report.get(), "Zone");
    slicer("S2", {}, report.get(), "Area");
    slicer("S3", {}, report.get(), "month");
    // This slicer belongs to no report, so finding "S4" through the report would mean the lookup
    // had searched the whole store.
    slicer("S4", {}, nullptr, "Other report");

    QStringList names;
    for (const Ref<ZLSlicer> &s : report->slicersArray())
        names.append(s->name());
    // Names sort by code point as values do, which puts lower-case "month" after "Zone".
    EXPECT_EQ(names, (QStringList{"Area", "Zone", "month"}));
    ASSERT_TRUE(report->slicerByID("S2"));
    EXPECT_EQ(report->slicerByID("S2")->name(), "Area");
    EXPECT_FALSE(report->slicerByID("S4"));
    EXPECT_FALSE(report->slicerByID("s2"));
}

// The report screen's selection, turned by each page into its column map, filters the page's
// rows; a slicer without a mapping for the page's template leaves that page unfiltered.
TEST_F(SlicerTest, SelectionToPageRows_MappedSlicersFilterUnmappedDoNot)
{
    const Ref<ZLReport> report = main()->insert<ZLReport>();
    const Ref<ZLSlicer> region = slicer("S1", {"North", "South", "East"}, report.get());
    mapping(region.get(), "T1", "C2");
    const Ref<ZLDataItem> item = dataItem();
    row(item.get(), 1, {{"C2", "North"}});
    row(item.get(), 2, {{"C2", "East"}});
    row(item.get(), 3, {{"C2", "South"}});

    const ZLSlicerValuesDict selection{{"S1", report->slicerByID("S1")->slicerValuesForStringArray({"North", "South"})}};
    // Re-keys the selection from slicer id to column id for one template. For T1 the key S1
    // becomes C2 with North and South, which keeps rows 1 and 3. For T2 there is no mapping, so
    // the map stays empty and all three rows remain.
    auto pageRows = [&](const QString &templateID) {
        ZLSlicerValuesDict columns;
        for (auto it = selection.cbegin(); it != selection.cend(); ++it) {
            const QString columnID = report->slicerByID(it.key())->dataItemColumIdMappingForTabId(templateID);
            if (!columnID.isNull())
                columns.insert(columnID, it.value());
        }
        return ids(item->DIrowsWithSelectedSlicersDict(columns));
    };
    EXPECT_EQ(pageRows("T1"), (QList<int>{1, 3}));
    EXPECT_EQ(pageRows("T2"), (QList<int>{1, 2, 3}));
}

class SlicerBackStackTest : public SlicerStoreTest
{
};

TEST_F(SlicerBackStackTest, Selection_IsArchivedAsTextsAndComesBackAsTheReimportedValues)
{
    const Ref<ZLReport> report = main()->insert<ZLReport>();
    report->setReportID("R1");
    const Ref<ZLSlicer> region = slicer("S1", {"North", "South", "East"}, report.get());
    const Ref<ZLSlicer> year = slicer("S2", {"2016", "2017"}, report.get());
    save();
    // The entry has to be on the stack before the selection is written to it. Both calls give a
    // false result on success, hence the inverted asserts.
    ASSERT_FALSE(ZLCoreData::saveBackStackItemParameters({}, "R1"));
    // S3 has no slicer in this report. Its empty list is archived all the same and drops out only
    // when the selection is read back against the report.
    ASSERT_FALSE(ZLCoreData::updateRecentItemSlicerDict(
        ZLSlicerValuesDict{{"S1", region->slicerValuesForStringArray({"North", "South"})},
                           {"S2", year->slicerValuesForStringArray({"2016"})},
                           {"S3", {}}},
        "T1"));
    // The objects built above are not used past this point; the entry and the report are fetched
    // again.
    main()->reset();

    // On an empty list value(0) gives a null reference, so the assert below reports a missing
    // entry instead of an index out of range.
    const Ref<ZLBackNavStackItem> entry = ZLCoreData::backStackArray().value(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->templateID(), "T1");
    // The archive holds plain texts and no references to value objects, which is what lets it
    // outlast the re-import below.
    EXPECT_EQ(entry->slicersDict(), (QVariantMap{{"S1", QVariantList{"North", "South"}},
                                                 {"S2", QVariantList{"2016"}},
                                                 {"S3", QVariantList{}}}));

    // A re-import replaces every value object; "2016" is no longer offered.
    const Ref<ZLReport> stored = main()->fetchOne<ZLReport>(platform::store::Key(QStringLiteral("reportID")) == QStringLiteral("R1"));
    ASSERT_TRUE(stored);
    // Keeps hold of the deleted values so that the check at the end can tell a new object from an
    // old one with the same text.
    QList<Ref<ZLSlicerValue>> old;
    for (const Ref<ZLSlicer> &s : stored->slicers())
        for (const Ref<ZLSlicerValue> &v : s->values()) {
            old.append(v);
            main()->deleteObject(v.get());
        }
    for (const char *text : {"East", "North", "South"})
        addValue(stored->slicerByID("S1").get(), text);
    addValue(stored->slicerByID("S2").get(), "2017");
    save();

    const ZLSlicerValuesDict back = entry->selectedSlicersInReport(stored.get());
    EXPECT_EQ(back.size(), 2); // S3 is not a slicer of the report
    QStringList regions = texts(back.value("S1"));
    // Sorted because the order of the restored values is not part of what is checked.
    regions.sort();
    EXPECT_EQ(regions, (QStringList{"North", "South"}));
    for (const Ref<ZLSlicerValue> &v : back.value("S1")) {
        EXPECT_TRUE(v->isValid());
        EXPECT_FALSE(old.contains(v));
    }
    // A slicer that exists but offers none of the archived texts keeps its key with an empty list,
    // unlike S3, which disappears. Here "2016" finds no partner in the new "2017".
    ASSERT_TRUE(back.contains("S2"));
    EXPECT_TRUE(back.value("S2").isEmpty());
    EXPECT_TRUE(entry->selectedSlicersInReport(nullptr).isEmpty());
}

TEST_F(SlicerBackStackTest, EmptyChoice_StaysEmptyRatherThanEveryValue)
{
    const Ref<ZLReport> report = main()->insert<ZLReport>();
    slicer("S1", {"North", "South"}, report.get());
    save();
    ASSERT_FALSE(ZLCoreData::saveBackStackItemParameters({}, "R1"));
    ASSERT_FALSE(ZLCoreData::updateRecentItemSlicerDict(ZLSlicerValuesDict{{"S1", {}}}, "T1"));
    const ZLSlicerValuesDict back = ZLCoreData::backStackArray().first()->selectedSlicersInReport(report.get());
    ASSERT_TRUE(back.contains("S1"));
    // If the empty list went through slicerValuesForStringArray on the way back, "North" and
    // "South" would both be returned and the user's empty choice would turn into a full one.
    EXPECT_TRUE(back.value("S1").isEmpty());
}

} // namespace
} // namespace slicers
