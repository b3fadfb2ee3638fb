/*
 * Exercises the back-navigation stack and the push marker that ZLCoreData keeps in the store. The
 * stack tests push report IDs through one helper and mostly read them back as a list of IDs,
 * newest first, while the marker tests write and read a single stored record. Where a test calls
 * main()->reset() before reading, the expected values have to come back from the store and not
 * from objects changed earlier in the test.
 */
#include "RulesTestSupport.h"

#include "Model/CoreData/ZLBackNavStackItem.h"
#include "Model/CoreData/ZLPushReportItem.h"
#include "Model/CoreData/ZLReport.h"

#include <QDateTime>

namespace {

using platform::store::Ref;

class BackStackTest : public rules::StoreTest
{
protected:
    static QStringList stackReports()
    {
        QStringList ids;
        for (const Ref<ZLBackNavStackItem> &item : ZLCoreData::backStackArray())
            ids.append(item->reportID());
        return ids;
    }

    // ASSERT_FALSE needs a function that returns void and leaves only that function, so after a
    // failed push the calling test still goes on. The last ID in the list ends up on top of the
    // stack.
    static void push(const QStringList &reports)
    {
        for (const QString &report : reports)
            ASSERT_FALSE(ZLCoreData::saveBackStackItemParameters({QVariantMap{{"ParameterID", report}}}, report));
    }
};

TEST_F(BackStackTest, Push_ThreeReports_StackIsNewestFirstAndPopLeavesTheOlder)
{
    push({"A", "B", "C"});
    EXPECT_EQ(stackReports(), (QStringList{"C", "B", "A"}));
    ASSERT_FALSE(ZLCoreData::deleteBackStackMostRecentNavItem());
    EXPECT_EQ(stackReports(), (QStringList{"B", "A"}));
}

TEST_F(BackStackTest, Push_WithinOneClockTick_KeepsThePushOrder)
{
    push({"A", "B", "C", "D"});
    // All four entries get the same creation date, so the date alone can't order them. After the
    // save and reset the push order must still come back, and the entry under the newest, "C",
    // must still be the way back.
    const QDateTime tick = QDateTime::currentDateTime();
    for (const Ref<ZLBackNavStackItem> &item : ZLCoreData::backStackArray())
        item->setCreateDate(tick);
    save();
    main()->reset();
    EXPECT_EQ(stackReports(), (QStringList{"D", "C", "B", "A"}));
    EXPECT_EQ(ZLCoreData::navigateBackToItem()->reportID(), QStringLiteral("C"));
}

TEST_F(BackStackTest, NavigateBackToItem_GivesTheSecondNewestOrNothing)
{
    // The way back is the entry below the top, so an empty stack and a stack of one both give
    // nothing.
    EXPECT_FALSE(ZLCoreData::navigateBackToItem());
    push({"A"});
    EXPECT_FALSE(ZLCoreData::navigateBackToItem());
    push({"B"});
    EXPECT_EQ(ZLCoreData::navigateBackToItem()->reportID(), QStringLiteral("A"));
    push({"C"});
    EXPECT_EQ(ZLCoreData::navigateBackToItem()->reportID(), QStringLiteral("B"));
    // Looking up the way back removes nothing: three pushes still leave three entries.
    EXPECT_EQ(stackReports().size(), 3);
}

TEST_F(BackStackTest, NewEntry_KeepsItsParametersAndHasNoSelectionUntilUpdated)
{
    push({"A", "B"});
    main()->reset();
    const Ref<ZLBackNavStackItem> newest = ZLCoreData::backStackArray().first();
    EXPECT_EQ(newest->parametersArray(), (QVariantList{QVariantMap{{"ParameterID", "B"}}}));
    EXPECT_TRUE(newest->templateID().isNull());
    EXPECT_TRUE(newest->slicersDict().isEmpty());

    // The update may touch only the top entry. "B" at index 0 gets the template and slicers, while
    // "A" at index 1 keeps its null template ID and empty dictionary.
    ASSERT_FALSE(ZLCoreData::updateRecentItemSlicerDict({{"S1", QVariantList{"East"}}}, QStringLiteral("T2")));
    main()->reset();
    const QList<Ref<ZLBackNavStackItem>> stack = ZLCoreData::backStackArray();
    EXPECT_EQ(stack.at(0)->templateID(), QStringLiteral("T2"));
    EXPECT_EQ(stack.at(0)->slicersDict(), (QVariantMap{{"S1", QVariantList{"East"}}}));
    EXPECT_TRUE(stack.at(1)->templateID().isNull());
    EXPECT_TRUE(stack.at(1)->slicersDict().isEmpty());
}

TEST_F(BackStackTest, EmptyStack_UpdateAndClearChangeNothingAndDoNotSave)
{
    // This unsaved insert is a probe: if one of the three calls below saved the context,
    // hasChanges() would be false at the end.
    Ref<ZLReport> pending = main()->insert<ZLReport>();
    ASSERT_FALSE(ZLCoreData::updateRecentItemSlicerDict({{"S1", 1}}, QStringLiteral("T")));
    ASSERT_FALSE(ZLCoreData::deleteAllBackStackItems());
    ASSERT_FALSE(ZLCoreData::deleteBackStackMostRecentNavItem());
    EXPECT_TRUE(main()->hasChanges()); // the unrelated insert was not saved along
    EXPECT_TRUE(ZLCoreData::backStackArray().isEmpty());
}

TEST_F(BackStackTest, DeleteAllBackStackItems_EmptiesTheStack)
{
    push({"A", "B", "C"});
    ASSERT_FALSE(ZLCoreData::deleteAllBackStackItems());
    main()->reset();
    EXPECT_TRUE(ZLCoreData::backStackArray().isEmpty());
}

TEST_F(BackStackTest, SavePushReportID_Twice_LeavesOneMarkerNotOpened)
{
    EXPECT_FALSE(ZLCoreData::pushReportItem());
    ASSERT_FALSE(ZLCoreData::savePushReportID(QStringLiteral("R1"), QStringLiteral("T1")));
    Ref<ZLPushReportItem> marker = ZLCoreData::pushReportItem();
    ASSERT_TRUE(marker);
    // No save() follows these two calls, yet the open flag must outlive the reset, so the marker
    // has to store it by itself.
    marker->wasUsed();
    marker->wasScrolledToTab();
    main()->reset();
    EXPECT_TRUE(ZLCoreData::pushReportItem()->wasOpen());

    ASSERT_FALSE(ZLCoreData::savePushReportID(QStringLiteral("R2"), QStringLiteral("T2")));
    main()->reset();
    // Fetches every marker instead of asking for one, so a leftover "R1" record would show up in
    // the count.
    const QList<Ref<ZLPushReportItem>> markers = main()->fetch<ZLPushReportItem>();
    ASSERT_EQ(markers.size(), 1);
    EXPECT_EQ(markers.first()->openReportID(), QStringLiteral("R2"));
    EXPECT_EQ(markers.first()->openTabID(), QStringLiteral("T2"));
    EXPECT_FALSE(markers.first()->wasOpen());
    EXPECT_TRUE(markers.first()->wasScrolled());
}

TEST_F(BackStackTest, PushMarkerReport_FindsTheStoredReportOrNothing)
{
    ASSERT_FALSE(ZLCoreData::savePushReportID(QStringLiteral("R1"), QStringLiteral("T1")));
    // The marker may name a report that isn't stored yet. The lookup gives nothing until a report
    // with ID "R1" has been saved, then finds it without the marker being written again.
    EXPECT_FALSE(ZLCoreData::pushReportItem()->report());
    Ref<ZLReport> report = main()->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    save();
    EXPECT_EQ(ZLCoreData::pushReportItem()->report(), report);
}

} // namespace
