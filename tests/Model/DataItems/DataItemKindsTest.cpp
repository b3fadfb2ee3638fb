/*
 * Checks the special kinds of data item and row: simple lists, colour lists, dynamic collections
 * and calendars, whose typed getters read fixed columns such as C1 or C4. A test fills a list
 * through the fixture's dataItem and row helpers, all in the main context, then compares the
 * getters and the list searches with what the cells hold. Most tests never save, so their answers
 * must come from unsaved objects. The entity test saves before it fetches, and the default-row
 * test runs both ways to show that saving makes no difference.
 */
#include "DataItemsTestSupport.h"

#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLDIRowCalendar.h"
#include "Model/CoreData/ZLDIRowColor.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLDataItemCalendar.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"

#include <QTimeZone>

namespace dataitems {
namespace {

class DataItemKindsTest : public DataItemStoreTest
{
};

TEST_F(DataItemKindsTest, EntityNames_AreTheClassNamesAndKindsAreDataItems)
{
    const std::pair<QString, QString> names[] = {
        {ZLDataItemSL::entityName(), "ZLDataItemSL"},
        {ZLDataItemColor::entityName(), "ZLDataItemColor"},
        {ZLDataItemDC::entityName(), "ZLDataItemDC"},
        {ZLDataItemCalendar::entityName(), "ZLDataItemCalendar"},
        {ZLReportParameterizedDataItem::entityName(), "ZLReportParameterizedDataItem"},
        {ZLActionParameterizedDataItem::entityName(), "ZLActionParameterizedDataItem"},
        {ZLDIRowSL::entityName(), "ZLDIRowSL"},
        {ZLDIRowColor::entityName(), "ZLDIRowColor"},
        {ZLDIRowDC::entityName(), "ZLDIRowDC"},
        {ZLDIRowCalendar::entityName(), "ZLDIRowCalendar"},
    };
    for (const auto &[actual, expected] : names)
        EXPECT_EQ(actual, expected);

    dataItem<ZLReportParameterizedDataItem>("P");
    dataItem<ZLDataItemCalendar>("K");
    ASSERT_TRUE(main()->save());
    // A fetch of the base finds every kind, and a result list is a simple list.
    EXPECT_EQ(main()->fetch<ZLDataItem>().size(), 2);
    // Neither item was created as a ZLDataItemSL, so a count of 1 shows both that a fetch takes in
    // derived entities and that just one of these two kinds derives from the simple list.
    EXPECT_EQ(main()->fetch<ZLDataItemSL>().size(), 1);
}

TEST_F(DataItemKindsTest, SimpleListRow_ReadsFixedColumnsAndOnlyTextOneIsDefault)
{
    Ref<ZLDataItemSL> list = dataItem<ZLDataItemSL>();
    // C3 must be exactly "1" to flag a default row: "true" does not count, nor does a missing
    // cell.
    struct Case
    {
        std::map<QString, QString> cells;
        bool isDefault;
    } cases[] = {
        {{{"C1", "7"}, {"C2", "Paris"}, {"C3", "1"}}, true},
        {{{"C1", "7"}, {"C2", "Paris"}, {"C3", "true"}}, false},
        {{{"C1", "7"}, {"C2", "Paris"}}, false},
    };
    int id = 0;
    for (const Case &c : cases) {
        // The rows pile up in one list, so each gets its own rowID from the counter, which also
        // names the failing case in the message below.
        Ref<ZLDIRowSL> r = row<ZLDIRowSL>(list.get(), ++id, c.cells);
        EXPECT_EQ(r->itemID(), "7");
        EXPECT_EQ(r->itemName(), "Paris");
        EXPECT_EQ(r->isDefault(), c.isDefault) << id;
    }
}

TEST_F(DataItemKindsTest, RowField_WithTwoCellsForItsColumnIsNothing)
{
    Ref<ZLDataItemSL> list = dataItem<ZLDataItemSL>();
    Ref<ZLDIRowSL> r = row<ZLDIRowSL>(list.get(), 1, {{"C1", "7"}});
    // This cell gets a column and a row but no columnID text. The link to the column alone makes
    // it a second C1 value, and with "7" and "8" to choose from the getter returns a null string,
    // not either one.
    Ref<ZLDICell> second = main()->insert<ZLDICell>();
    second->setValue("8");
    second->setColumn(list->DIcolumnWithID("C1"));
    second->setRow(r);
    EXPECT_TRUE(r->itemID().isNull());
    // The name is null for another reason: the row has no C2 cell at all.
    EXPECT_TRUE(r->itemName().isNull());
}

TEST_F(DataItemKindsTest, SimpleList_FirstRowWithItemNameInRowOrderAndExactCase)
{
    Ref<ZLDataItemSL> list = dataItem<ZLDataItemSL>();
    // Rows go in as 4, 2, 3, so a search in insertion order would return row 4 for "Paris"; the
    // expected row 2 proves the order by rowID.
    row<ZLDIRowSL>(list.get(), 4, {{"C1", "a"}, {"C2", "Paris"}, {"C3", "1"}});
    row<ZLDIRowSL>(list.get(), 2, {{"C1", "b"}, {"C2", "Paris"}});
    row<ZLDIRowSL>(list.get(), 3, {{"C1", "c"}, {"C2", "Rome"}, {"C3", "1"}});

    ASSERT_TRUE(list->firstRowWithItemName("Paris"));
    EXPECT_EQ(list->firstRowWithItemName("Paris")->rowID(), 2);
    EXPECT_FALSE(list->firstRowWithItemName("paris"));
    QList<int> defaults;
    for (const Ref<ZLDIRow> &r : list->defaultRows())
        defaults << r->rowID();
    // Row 2 has no C3 cell and drops out; the other two come back in rowID order although 4 was
    // inserted first.
    EXPECT_EQ(defaults, QList<int>({3, 4}));
}

TEST_F(DataItemKindsTest, ListsFirstRowWithItemName_PassesOverRowsWithoutAName)
{
    Ref<ZLDataItemSL> list = dataItem<ZLDataItemSL>();
    row<ZLDIRowSL>(list.get(), 1, {{"C1", "a"}});
    Ref<ZLDataItemColor> colours = dataItem<ZLDataItemColor>(QStringLiteral("DI2"));
    row<ZLDIRowColor>(colours.get(), 1, {{"C1", "a"}, {"C4", "#FF8000"}});
    // A row without a C2 cell has a null name, and QString's == treats null and empty as equal. A
    // plain comparison would therefore wrongly return row 1 for an empty search text.
    EXPECT_FALSE(list->firstRowWithItemName(QStringLiteral("")));
    EXPECT_FALSE(colours->firstRowWithItemName(QStringLiteral("")));

    row<ZLDIRowSL>(list.get(), 2, {{"C1", "b"}, {"C2", ""}});
    row<ZLDIRowColor>(colours.get(), 2, {{"C1", "b"}, {"C2", ""}});
    // Now row 2 holds a C2 cell with an empty text. That is a real name, so the same search finds
    // it and still passes over row 1.
    ASSERT_TRUE(list->firstRowWithItemName(QStringLiteral("")));
    EXPECT_EQ(list->firstRowWithItemName(QStringLiteral(""))->rowID(), 2);
    ASSERT_TRUE(colours->firstRowWithItemName(QStringLiteral("")));
    EXPECT_EQ(colours->firstRowWithItemName(QStringLiteral(""))->rowID(), 2);
}

// The defaults come from the store's rows with a flagged cell; they are exactly the rows whose
// own check holds, in row order, saved or not.
class DefaultRowsTest : public DataItemKindsTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DefaultRowsTest, AreTheFlaggedRowsOfThisListInRowOrder)
{
    Ref<ZLDataItemSL> list = dataItem<ZLDataItemSL>();
    Ref<ZLDataItemSL> other = dataItem<ZLDataItemSL>(QStringLiteral("DI2"));
    row<ZLDIRowSL>(other.get(), 1, {{"C1", "x"}, {"C3", "1"}});                 // another list's
    Ref<ZLDIRowSL> twice = row<ZLDIRowSL>(list.get(), 2, {{"C1", "a"}, {"C3", "1"}}); // two C3 cells: no flag
    Ref<ZLDICell> second = main()->insert<ZLDICell>();
    second->setValue(QStringLiteral("0"));
    second->setColumn(list->DIcolumnWithID(QStringLiteral("C3")));
    second->setRow(twice);
    row<ZLDIRowSL>(list.get(), 5, {{"C1", "b"}, {"C3", "1"}});
    row<ZLDIRowSL>(list.get(), 3, {{"C1", "c"}, {"C3", "1"}}, false);           // the column alone says C3
    row<ZLDIRowSL>(list.get(), 3, {{"C1", "d"}, {"C3", "1"}});                  // the same rowID again
    row<ZLDIRowSL>(list.get(), 4, {{"C1", "e"}, {"C3", "11"}});
    // Row 1 is flagged here and row 6 below is not; both facts are reversed after the optional
    // save.
    Ref<ZLDIRowSL> gone = row<ZLDIRowSL>(list.get(), 1, {{"C1", "f"}, {"C3", "1"}});
    Ref<ZLDIRowSL> later = row<ZLDIRowSL>(list.get(), 6, {{"C1", "g"}, {"C3", "0"}});
    if (GetParam()) {
        ASSERT_TRUE(main()->save());
    }
    // These two changes stay unsaved. In the saved run the store file still has row 1 flagged and
    // row 6 unflagged, so a result taken from the file alone would be wrong on both.
    main()->deleteObject(gone.get());
    later->cellForColumnRelationshipID(QStringLiteral("C3"))->setValue(QStringLiteral("1"));

    QStringList found;
    for (const Ref<ZLDIRow> &r : list->defaultRows())
        found << QString::number(r->rowID()) + ref_cast<ZLDIRowSL>(r)->itemID();
    // Each entry is the rowID followed by the C1 text, which tells the two rows numbered 3 apart.
    // Row 2 is out because its two C3 cells are ambiguous, and row 4 because "11" is not "1".
    EXPECT_EQ(found, QStringList({"3c", "3d", "5b", "6g"}));
    QStringList scanned;
    for (const Ref<ZLDIRow> &r : list->rowsArray())
        if (ref_cast<ZLDIRowSL>(r)->isDefault())
            scanned << QString::number(r->rowID()) + ref_cast<ZLDIRowSL>(r)->itemID();
    // The full scan asks every row's own isDefault, so the quicker route may not drift from the
    // row's rule.
    EXPECT_EQ(found, scanned);
}

// Bool() runs the test with false (nothing saved) and with true (saved before the last changes).
INSTANTIATE_TEST_SUITE_P(SavedOrNot, DefaultRowsTest, ::testing::Bool());

TEST_F(DataItemKindsTest, DynamicCollection_ReadsChoiceFromC3C4AndFiltersByParent)
{
    Ref<ZLDataItemDC> collection = dataItem<ZLDataItemDC>();
    Ref<ZLDIRowDC> r = row<ZLDIRowDC>(collection.get(), 1, {{"C1", "12"}, {"C2", "Italy"}, {"C3", "5"}, {"C4", "Rome"}, {"C5", "1"}});
    // Parent "120" begins with "12", so a prefix match in rowsForParentID would wrongly add row 2
    // to the children of "12".
    row<ZLDIRowDC>(collection.get(), 2, {{"C1", "120"}, {"C2", "X"}, {"C3", "6"}, {"C4", "Y"}});
    row<ZLDIRowDC>(collection.get(), 3, {{"C1", "12"}, {"C2", "Italy"}, {"C3", "7"}, {"C4", "Milan"}});

    EXPECT_EQ(r->parentID(), "12");
    EXPECT_EQ(r->parentName(), "Italy");
    EXPECT_EQ(r->itemID(), "5");
    EXPECT_EQ(r->itemName(), "Rome");
    EXPECT_TRUE(r->isDefault());
    QList<int> children;
    for (const Ref<ZLDIRow> &child : collection->rowsForParentID("12"))
        children << child->rowID();
    EXPECT_EQ(children, QList<int>({1, 3}));
    // The default flag of a collection sits in C5, not in C3 as in a simple list; only row 1 has
    // it.
    EXPECT_EQ(collection->defaultRows().size(), 1);
}

TEST_F(DataItemKindsTest, ColourRow_SkipsFirstCharacterOfTheHexText)
{
    Ref<ZLDataItemColor> list = dataItem<ZLDataItemColor>();
    Ref<ZLDIRowColor> orange = row<ZLDIRowColor>(list.get(), 1, {{"C1", "1"}, {"C2", "Orange"}, {"C4", "#FF8000"}});
    Ref<ZLDIRowColor> shifted = row<ZLDIRowColor>(list.get(), 2, {{"C4", "FF8000"}});
    Ref<ZLDIRowColor> none = row<ZLDIRowColor>(list.get(), 3, {{"C1", "3"}});

    EXPECT_EQ(orange->color(), QColor::fromRgb(255, 128, 0));
    // The first character is dropped whatever it is. "#FF8000" leaves FF8000, which is 255, 128,
    // 0, while "FF8000" leaves F8000, read as 0F8000, which is 15, 128, 0.
    EXPECT_EQ(shifted->color(), QColor::fromRgb(15, 128, 0));
    EXPECT_FALSE(none->color().isValid());
    EXPECT_EQ(list->firstRowWithItemName("Orange")->rowID(), 1);
}

TEST_F(DataItemKindsTest, Calendar_EventsOfADayIgnoreCaseAndNeedTwoDigitDays)
{
    Ref<ZLDataItemCalendar> calendar = dataItem<ZLDataItemCalendar>();
    Ref<ZLDIRowCalendar> morning = row<ZLDIRowCalendar>(calendar.get(), 1,
        {{"C1", "Visit"}, {"C2", "12"}, {"C3", "icon"}, {"C4", "Mar-05-2017 09:00:00"}, {"C5", "A1"}});
    row<ZLDIRowCalendar>(calendar.get(), 2, {{"C4", "MAR-05-2017 18:30:00"}});
    // The day is written with one digit, so this row is not found among the events of 5 March.
    row<ZLDIRowCalendar>(calendar.get(), 3, {{"C4", "Mar-5-2017 09:00:00"}});
    Ref<ZLDIRowCalendar> isoDate = row<ZLDIRowCalendar>(calendar.get(), 4, {{"C4", "2017-03-05"}});

    EXPECT_EQ(morning->title(), "Visit");
    EXPECT_EQ(morning->measureValue(), "12");
    EXPECT_EQ(morning->iconName(), "icon");
    EXPECT_EQ(morning->actionID(), "A1");
    EXPECT_EQ(morning->eventDate(), QDateTime(QDate(2017, 3, 5), QTime(9, 0), QTimeZone::systemTimeZone()));
    // Text in another date layout gives an invalid date instead of a guess.
    EXPECT_FALSE(isoDate->eventDate().isValid());

    // The time of 14:00 plays no part in the search: the events at 09:00 and 18:30 both belong to
    // the day.
    const QDateTime day(QDate(2017, 3, 5), QTime(14, 0), QTimeZone::systemTimeZone());
    QList<int> events;
    for (const Ref<ZLDIRow> &r : calendar->eventsArrayForDate(day))
        events << r->rowID();
    EXPECT_EQ(events, QList<int>({1, 2}));
    EXPECT_TRUE(calendar->hasEventsForDate(day));
    EXPECT_FALSE(calendar->hasEventsForDate(day.addDays(1)));
}

} // namespace
} // namespace dataitems
