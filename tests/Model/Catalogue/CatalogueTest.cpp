/*
 * Checks the catalogue of applications, folders, reports, tabs and data items against a store:
 * child order, filters, lookups, the update list, the selected report and the removal of data
 * items. A typical test builds a small tree with the helpers application(), folder(), report(),
 * tab() and dataItem(), saves it, then queries it. Where persistence is the point, main()->reset()
 * comes between the change and the next fetch, so the answer is read from the store and not from
 * objects still in memory.
 */
#include "CatalogueTestSupport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLIcon.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportAppearance.h"

#include "platform/foundation/Log.h"

#include <QJsonDocument>
#include <QRegularExpression>

using namespace catalogue;
using platform::dispatch::runMainUntil;
using platform::store::Key;

namespace {

// Adds nothing to StoreTest; it only gives these tests a suite name of their own.
class CatalogueTest : public StoreTest
{
};

} // namespace

TEST_F(CatalogueTest, EntityNames_AreClassNames_ExceptTheIconsManagedIcon)
{
    EXPECT_EQ(ZLIcon::entityName(), QStringLiteral("ManagedIcon"));
    const std::pair<QString, QString> cases[] = {
        {ZLApplication::entityName(), QStringLiteral("ZLApplication")},
        {ZLFolder::entityName(), QStringLiteral("ZLFolder")},
        {ZLReport::entityName(), QStringLiteral("ZLReport")},
        {ZLTab::entityName(), QStringLiteral("ZLTab")},
        {ZLAppIcon::entityName(), QStringLiteral("ZLAppIcon")},
        {ZLReportAppearance::entityName(), QStringLiteral("ZLReportAppearance")},
        {ZLReportAllowedMember::entityName(), QStringLiteral("ZLReportAllowedMember")},
    };
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, expected);
    // An icon is stored and read back under its entity name.
    Ref<ZLIcon> icon = main()->insert<ZLIcon>();
    ASSERT_TRUE(icon);
    icon->setName(QStringLiteral("logo"));
    // Four raw bytes, 0x89 and then P, N, G. The first is not valid UTF-8 by itself, so storing
    // the data as text would show up as a difference.
    icon->setBinaryData(QByteArray("\x89PNG", 4));
    icon->setApp(application(QStringLiteral("A")));
    save();
    main()->reset();
    const Ref<ZLApplication> app = main()->fetchOne<ZLApplication>();
    ASSERT_TRUE(app);
    // Has to stop the test on failure, since first() below needs a non-empty list.
    ASSERT_EQ(app->appIconsCount(), 1);
    EXPECT_EQ(app->appIcons().first()->binaryData(), QByteArray("\x89PNG", 4));
}

TEST_F(CatalogueTest, OrderedChildren_FollowOrdinal_AndReportsNamesIncludeHiddenOnes)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    // Children are added out of order throughout, here 2 before 1, so insertion order cannot pass
    // for ordinal order.
    const Ref<ZLFolder> second = folder(app, QStringLiteral("Second"), 2);
    const Ref<ZLFolder> first = folder(app, QStringLiteral("First"), 1);
    // Ordinal 0 would put this folder first if the list were not limited to the application's own
    // folders.
    folder(application(QStringLiteral("Other")), QStringLiteral("Elsewhere"), 0);
    report(first, QStringLiteral("R3"), 3);
    // The last argument hides the report. R1 therefore drops out of the visible list only, while
    // the full list and the names keep it.
    report(first, QStringLiteral("R1"), 1, true);
    report(first, QStringLiteral("R2"), 2);
    report(second, QStringLiteral("S1"), 1);
    const Ref<ZLReport> tabbed = report(second, QStringLiteral("S2"), 2);
    tab(tabbed, QStringLiteral("T2"), 2);
    tab(tabbed, QStringLiteral("T0"), 0);
    tab(tabbed, QStringLiteral("T1"), 1);
    save();

    EXPECT_EQ(ids(app->FoldersArray(), &ZLFolder::name), QStringList({"First", "Second"}));
    EXPECT_EQ(ids(first->ReportsArray(), &ZLReport::reportID), QStringList({"R1", "R2", "R3"}));
    EXPECT_EQ(ids(first->ReportsArrayOfVisibleReports(), &ZLReport::reportID), QStringList({"R2", "R3"}));
    EXPECT_EQ(ids(tabbed->tabsArray(), &ZLTab::name), QStringList({"T0", "T1", "T2"}));
    // Names go folder by folder, then by ordinal within the folder. Sorting all reports by ordinal
    // alone would place S1 beside R1.
    EXPECT_EQ(app->reportsNames(), QStringList({"R1", "R2", "R3", "S1", "S2"}));
}

TEST_F(CatalogueTest, VisibleFolders_LeaveOutFoldersWhoseReportsAreAllHidden)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    const Ref<ZLFolder> hiddenOnly = folder(app, QStringLiteral("Hidden"), 0);
    const Ref<ZLFolder> mixed = folder(app, QStringLiteral("Mixed"), 1);
    // A folder without reports has no visible one either, so it leaves the visible list just like
    // "Hidden" but stays in the full one.
    folder(app, QStringLiteral("Empty"), 2);
    report(hiddenOnly, QStringLiteral("H1"), 0, true);
    report(mixed, QStringLiteral("H2"), 0, true);
    report(mixed, QStringLiteral("V1"), 1);
    save();

    EXPECT_EQ(ids(app->FoldersArrayOfVisibleReports(), &ZLFolder::name), QStringList({"Mixed"}));
    EXPECT_EQ(ids(app->FoldersArray(), &ZLFolder::name), QStringList({"Hidden", "Mixed", "Empty"}));
    EXPECT_EQ(app->reportsNames(), QStringList({"H1", "H2", "V1"}));
}

TEST_F(CatalogueTest, Filter_IgnoresCase_AndDropsFoldersWhoseOnlyMatchIsHidden)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    const Ref<ZLFolder> sales = folder(app, QStringLiteral("Sales"), 0);
    const Ref<ZLFolder> secret = folder(app, QStringLiteral("Secret"), 1);
    report(sales, QStringLiteral("orders"), 0)->setName(QStringLiteral("open orders"));
    report(sales, QStringLiteral("stock"), 1)->setName(QStringLiteral("stock"));
    // The name contains the search text, so only the hidden flag can keep this report, and with it
    // the folder "Secret", out of the results.
    report(secret, QStringLiteral("hidden"), 0, true)->setName(QStringLiteral("old orders"));
    save();

    EXPECT_EQ(ids(app->FoldersArrayFilterdBy(QStringLiteral("ORDERS")), &ZLFolder::name), QStringList({"Sales"}));
    // "ORD" is a fragment in the other case: the match is on part of the text, not on the whole
    // name.
    EXPECT_EQ(ids(sales->ReportsArrayFilterdBy(QStringLiteral("ORD")), &ZLReport::reportID), QStringList({"orders"}));
    EXPECT_TRUE(secret->ReportsArrayFilterdBy(QStringLiteral("orders")).isEmpty());
    EXPECT_TRUE(app->FoldersArrayFilterdBy(QStringLiteral("nothing")).isEmpty());
}

// A lookup whose key is shared by several objects answers nothing, just as for an unknown key; it
// does not pick the first match.
TEST_F(CatalogueTest, LookupsInsideTheCatalogue_AnswerExactlyOneOrNothing)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    const Ref<ZLFolder> f = folder(app, QStringLiteral("Twice"), 0);
    folder(app, QStringLiteral("Twice"), 1);
    folder(app, QStringLiteral("Once"), 2);
    const Ref<ZLReport> r = report(f, QStringLiteral("R"), 0);
    report(f, QStringLiteral("Dup"), 1);
    report(f, QStringLiteral("Dup"), 2);
    // "D2" is made twice on purpose. Each item is attached to both the application and the report,
    // because both have a dataItemWithID() and each has to refuse the shared identifier.
    for (const char *id : {"D1", "D2", "D2"}) {
        const Ref<ZLDataItem> d = dataItem(QString::fromLatin1(id));
        d->setApplication(app);
        r->addDataItemsObject(d.get());
    }
    save();

    struct Case
    {
        const char *what;
        bool found;
        bool expected;
    };
    // The lookups run while this table is being built; the loop below only compares the results
    // and names the row that failed.
    const Case cases[] = {
        {"folderWithName unique", bool(app->folderWithName(QStringLiteral("Once"))), true},
        {"folderWithName shared", bool(app->folderWithName(QStringLiteral("Twice"))), false},
        {"folderWithName unknown", bool(app->folderWithName(QStringLiteral("None"))), false},
        {"application dataItemWithID unique", bool(app->dataItemWithID(QStringLiteral("D1"))), true},
        {"application dataItemWithID shared", bool(app->dataItemWithID(QStringLiteral("D2"))), false},
        {"report dataItemWithID unique", bool(r->dataItemWithID(QStringLiteral("D1"))), true},
        {"report dataItemWithID shared", bool(r->dataItemWithID(QStringLiteral("D2"))), false},
        {"folder reportWithID unique", bool(f->reportWithID(QStringLiteral("R"))), true},
        {"folder reportWithID unknown", bool(f->reportWithID(QStringLiteral("X"))), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.found, c.expected) << c.what;

    // The shared report identifier is checked outside the table because it must also leave an
    // error in the log. The capture has to exist before the lookup to record that line.
    platform::log::Capture log;
    EXPECT_FALSE(f->reportWithID(QStringLiteral("Dup")));
    EXPECT_TRUE(log.contains(QStringLiteral("================ERROR===MORE=====THEN=====1===REPORT=WITH====SAME===ID======!======")));
}

TEST_F(CatalogueTest, TabsByTemplate_FindTheTab_AndAnUnknownTemplateGivesIndexZero)
{
    const Ref<ZLReport> r = report(folder(application(QStringLiteral("A")), QStringLiteral("F"), 0), QStringLiteral("R"), 0);
    // Ordinals 5, 1 and 9 have gaps, so an index cannot be mistaken for an ordinal: sorted they
    // are 1, 5, 9, which puts First at 0, Second at 1 and Third at 2.
    tab(r, QStringLiteral("Second"), 5);
    tab(r, QStringLiteral("First"), 1);
    tab(r, QStringLiteral("Third"), 9);
    save();

    EXPECT_EQ(r->indexNumberForTemplateID(QStringLiteral("First")), 0);
    EXPECT_EQ(r->indexNumberForTemplateID(QStringLiteral("Second")), 1);
    EXPECT_EQ(r->indexNumberForTemplateID(QStringLiteral("Third")), 2);
    // Zero is also the index of First, so the index alone does not tell an unknown template from
    // the first tab. tabWithTemplateID() does, by answering nothing.
    EXPECT_EQ(r->indexNumberForTemplateID(QStringLiteral("Unknown")), 0);
    const Ref<ZLTab> found = r->tabWithTemplateID(QStringLiteral("Third"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ordinal(), 9);
    EXPECT_FALSE(r->tabWithTemplateID(QStringLiteral("Unknown")));
}

TEST_F(CatalogueTest, UpdateList_HoldsKeyAndValueOfTheReportsDataItemsWithAnUpdateIdentifier)
{
    const Ref<ZLFolder> f = folder(application(QStringLiteral("A")), QStringLiteral("F"), 0);
    const Ref<ZLReport> r = report(f, QStringLiteral("R"), 0);
    const Ref<ZLReport> other = report(f, QStringLiteral("Other"), 1);
    r->addDataItemsObject(dataItem(QStringLiteral("D1"), QStringLiteral("U1")).get());
    r->addDataItemsObject(dataItem(QStringLiteral("D2"), QStringLiteral("U2")).get());
    // An empty update identifier and one that was never set are both covered; neither item may
    // reach the list.
    r->addDataItemsObject(dataItem(QStringLiteral("NoVersion"), QStringLiteral("")).get());
    r->addDataItemsObject(dataItem(QStringLiteral("NullVersion")).get());
    // This item has an identifier but belongs to a sibling report in the same folder, so it shows
    // that the list is limited to the report asked.
    other->addDataItemsObject(dataItem(QStringLiteral("Elsewhere"), QStringLiteral("U9")).get());
    save();

    QVariantList updates = r->DataItemsUpdatesArray();
    // The order of the list is not part of what is checked, so it is sorted by key before the
    // comparison as text.
    std::sort(updates.begin(), updates.end(), [](const QVariant &a, const QVariant &b) {
        return a.toMap().value(QStringLiteral("Key")).toString() < b.toMap().value(QStringLiteral("Key")).toString();
    });
    // QJsonObject writes its keys in sorted order, so "Key" precedes "Value" and the text can be
    // compared byte for byte. An extra field in an entry would change it too.
    const QByteArray json = QJsonDocument::fromVariant(updates).toJson(QJsonDocument::Compact);
    EXPECT_EQ(json, QByteArray(R"([{"Key":"D1","Value":"U1"},{"Key":"D2","Value":"U2"}])"));
    for (const QVariant &entry : updates)
        EXPECT_EQ(entry.toMap().size(), 2);
}

TEST_F(CatalogueTest, UpdateList_AlsoHoldsTheDataItemsOfTheReportsInGridActions)
{
    const Ref<ZLFolder> f = folder(application(QStringLiteral("A")), QStringLiteral("F"), 0);
    const Ref<ZLReport> r = report(f, QStringLiteral("R"), 0);
    const Ref<ZLReport> other = report(f, QStringLiteral("Other"), 1);
    const Ref<ZLTemplate> shown = tab(r, QStringLiteral("T"), 0);
    const Ref<ZLTemplate> elsewhere = tab(other, QStringLiteral("T2"), 0);
    // Makes an action on one template that uses one data item. The location also serves as the
    // action's identifier, which plays no part in the expected result.
    auto action = [](const Ref<ZLTemplate> &of, const QString &location, const Ref<ZLDataItem> &uses) {
        Ref<ZLAction> a = main()->insert<ZLAction>();
        a->setActionID(location);
        a->setActionLocation(location);
        a->setTemplate_(of.get());
        a->addDataItemsObject(uses.get());
        return a;
    };
    // Three actions vary one condition at a time: in the grid of this report, which counts; in its
    // menu, which does not; and in the grid of another report, which does not either.
    action(shown, QStringLiteral("InGrid"), dataItem(QStringLiteral("InGridItem"), QStringLiteral("U1")));
    action(shown, QStringLiteral("InMenu"), dataItem(QStringLiteral("MenuItem"), QStringLiteral("U2")));
    action(elsewhere, QStringLiteral("InGrid"), dataItem(QStringLiteral("OtherReportsItem"), QStringLiteral("U3")));
    // Attached directly to the report, so the result has to join both sources: of the four
    // identifiers U1 to U4, only the items with U1 and U4 are expected.
    r->addDataItemsObject(dataItem(QStringLiteral("Shown"), QStringLiteral("U4")).get());
    save();

    QStringList keys;
    for (const QVariant &entry : r->DataItemsUpdatesArray())
        keys << entry.toMap().value(QStringLiteral("Key")).toString();
    keys.sort();
    EXPECT_EQ(keys, QStringList({QStringLiteral("InGridItem"), QStringLiteral("Shown")}));
}

TEST_F(CatalogueTest, UpdateList_OfAReportWithoutVersionedDataItems_IsAnEmptyJsonArray)
{
    const Ref<ZLReport> r = report(folder(application(QStringLiteral("A")), QStringLiteral("F"), 0), QStringLiteral("R"), 0);
    r->addDataItemsObject(dataItem(QStringLiteral("D1")).get());
    save();
    // Wrapped in a body as a request would carry it: with nothing to report the field must still
    // be there and hold [], not null.
    const QVariantMap body{{QStringLiteral("DataItemUpdateIDs"), r->DataItemsUpdatesArray()}};
    EXPECT_EQ(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact), QByteArray(R"({"DataItemUpdateIDs":[]})"));
}

TEST_F(CatalogueTest, SelectedReport_FallsBackToTheDefaultOnlyWhenNothingIsPicked)
{
    struct Case
    {
        const char *what;
        // Identifiers of the reports flagged as selected before the question is asked. Two of them
        // make the choice ambiguous, and the expected answer is then nothing, not the default.
        std::vector<const char *> picked;
        const char *expected; // nullptr: nothing
    };
    const Case cases[] = {
        {"nothing picked gives the server default", {}, "Default"},
        {"one picked gives it", {"B"}, "B"},
        {"two picked give nothing", {"B", "C"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is set up once per test, not once per case, so the applications of the
        // previous case are removed here and the removal is saved before new ones are made.
        main()->reset();
        for (const Ref<platform::store::ManagedObject> &o : main()->executeFetchRequest(platform::store::FetchRequest(ZLApplication::entityName())))
            main()->deleteObject(o.get());
        save();
        const Ref<ZLApplication> app = application(QStringLiteral("A"));
        const Ref<ZLFolder> f = folder(app, QStringLiteral("F"), 0);
        report(f, QStringLiteral("Default"), 0)->setIsDefault(true);
        report(f, QStringLiteral("B"), 1);
        report(f, QStringLiteral("C"), 2);
        // The flag is set directly because setSelectedReportID() moves the choice from one report
        // to another and would not leave two picked.
        for (const char *id : c.picked)
            f->reportWithID(QString::fromLatin1(id))->setIsSelected(true);
        save();
        const Ref<ZLReport> answer = app->selectedReport();
        if (c.expected) {
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->reportID(), QString::fromLatin1(c.expected));
        } else {
            EXPECT_FALSE(answer);
        }
        // The default is a separate flag: it has to stay readable whatever was picked, including
        // when selectedReport() answers nothing.
        ASSERT_TRUE(app->defaultReport());
        EXPECT_EQ(app->defaultReport()->reportID(), QStringLiteral("Default"));
    }
}

TEST_F(CatalogueTest, SetSelectedReport_MovesTheChoiceAndSavesIt_UnknownIdentifierChangesNothing)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    const Ref<ZLFolder> f = folder(app, QStringLiteral("F"), 0);
    report(f, QStringLiteral("Default"), 0)->setIsDefault(true);
    report(f, QStringLiteral("B"), 1)->setIsSelected(true);
    report(f, QStringLiteral("C"), 2);
    save();

    // A failed call must not clear the present choice on its way out, so B is still expected
    // afterwards.
    EXPECT_FALSE(app->setSelectedReportID(QStringLiteral("Unknown")));
    EXPECT_EQ(app->selectedReport()->reportID(), QStringLiteral("B"));

    EXPECT_TRUE(app->setSelectedReportID(QStringLiteral("C")));
    // The test does not call save() after the change, so a context without changes shows that the
    // method saved by itself.
    EXPECT_FALSE(main()->hasChanges());
    main()->reset();
    const Ref<ZLApplication> reread = ZLCoreData::applicationWithID(QStringLiteral("A"));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->selectedReport()->reportID(), QStringLiteral("C"));
    // The old pick has to be cleared in the store as well. With B and C both flagged,
    // selectedReport() would answer nothing.
    EXPECT_FALSE(ZLCoreData::reportWithID(QStringLiteral("B"))->isSelected());

    reread->removeSelectedReport();
    EXPECT_FALSE(main()->hasChanges());
    EXPECT_EQ(reread->selectedReport()->reportID(), QStringLiteral("Default"));
    // Falling back to the default is worked out when asked and leaves no mark: the report is
    // returned as selected while its own flag stays false.
    EXPECT_FALSE(ZLCoreData::reportWithID(QStringLiteral("Default"))->isSelected());
}

// The identifier is looked up beyond the application the call is made on, and the choice moves
// within the application that owns the report: B1 to B2 here.
TEST_F(CatalogueTest, SetSelectedReport_OfAnotherApplication_LeavesThatApplicationWithOnePick)
{
    const Ref<ZLApplication> current = application(QStringLiteral("A"), {}, false, true);
    const Ref<ZLApplication> other = application(QStringLiteral("B"));
    report(folder(current, QStringLiteral("FA"), 0), QStringLiteral("A1"), 0)->setIsSelected(true);
    const Ref<ZLFolder> fb = folder(other, QStringLiteral("FB"), 0);
    report(fb, QStringLiteral("B1"), 0)->setIsSelected(true);
    report(fb, QStringLiteral("B2"), 1);
    save();

    EXPECT_TRUE(current->setSelectedReportID(QStringLiteral("B2")));
    ASSERT_TRUE(other->selectedReport());
    EXPECT_EQ(other->selectedReport()->reportID(), QStringLiteral("B2"));
    // If B1 kept its flag, application B would have two picks and the check above would already
    // get nothing.
    EXPECT_FALSE(ZLCoreData::reportWithID(QStringLiteral("B1"))->isSelected());
    // The choice of the application that did not own the report stays its own.
    EXPECT_EQ(current->selectedReport()->reportID(), QStringLiteral("A1"));
}

TEST_F(CatalogueTest, RemoveSelectedReport_ClearsAnAmbiguousChoiceToo)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    const Ref<ZLFolder> f = folder(app, QStringLiteral("F"), 0);
    report(f, QStringLiteral("Default"), 0)->setIsDefault(true);
    report(f, QStringLiteral("B"), 1)->setIsSelected(true);
    report(f, QStringLiteral("C"), 2)->setIsSelected(true);
    save();
    // Confirms the starting point: two picks give no answer. A removal that relied on
    // selectedReport() would find nothing to clear here.
    ASSERT_FALSE(app->selectedReport());
    app->removeSelectedReport();
    ASSERT_TRUE(app->selectedReport());
    // Both flags must be gone for this to hold. Clearing only B would leave C as the single pick,
    // and C would be the answer.
    EXPECT_EQ(app->selectedReport()->reportID(), QStringLiteral("Default"));
}

TEST_F(CatalogueTest, DeleteDataItemWithID_DeletesAndSaves)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    dataItem(QStringLiteral("D1"))->setApplication(app);
    dataItem(QStringLiteral("D2"))->setApplication(app);
    save();
    app->deleteDataItemWithID(QStringLiteral("D1"));
    // An unknown identifier must be harmless: nothing else is deleted and no unsaved change
    // remains.
    app->deleteDataItemWithID(QStringLiteral("Unknown"));
    EXPECT_FALSE(main()->hasChanges());
    // Drops what the context remembers, so the list below proves that D1 was deleted in the store.
    main()->reset();
    EXPECT_EQ(ids(main()->fetch<ZLDataItem>(), &ZLDataItem::dataItemID), QStringList({"D2"}));
}

TEST_F(CatalogueTest, DeleteUnusedDataItems_KeepsEveryDataItemThatSomethingStillUses)
{
    const Ref<ZLApplication> app = application(QStringLiteral("A"));
    const Ref<ZLReport> r = report(folder(app, QStringLiteral("F"), 0), QStringLiteral("R"), 0);
    r->addDataItemsObject(dataItem(QStringLiteral("ByReport")).get());
    const Ref<ZLTemplate> named = tab(r, QStringLiteral("T1"), 0);
    // The template refers to this data item by its identifier text alone, with no relationship
    // between the two objects. A check of relationships only would take the item for unused.
    named->setDataItemID(QStringLiteral("ByTemplateID"));
    dataItem(QStringLiteral("ByTemplateID"));
    // One unused item belongs to the application and the other to none; both are expected to go.
    dataItem(QStringLiteral("Unused1"))->setApplication(app);
    dataItem(QStringLiteral("Unused2"));
    save();

    // The log line is the signal that the deletion has finished, so the capture must be in place
    // before the call. runMainUntil() keeps the main queue running until the line appears; reading
    // the store straight after the call could be too early.
    platform::log::Capture log;
    app->deleteUnusedDataItems();
    ASSERT_TRUE(runMainUntil([&] { return log.contains(QStringLiteral("DataItems Deleted")); }));
    main()->reset();
    QStringList left = ids(main()->fetch<ZLDataItem>(), &ZLDataItem::dataItemID);
    // The fetch asks for no order, so the identifiers are sorted before they are compared.
    left.sort();
    EXPECT_EQ(left, QStringList({"ByReport", "ByTemplateID"}));
}

TEST_F(CatalogueTest, AllowedMember_SamplePictureAndColourStayInTheirRanges)
{
    // The publisher address ends in two slashes, while the pattern below accepts just one before
    // "beta", so the surplus slash has to be gone from the picture's address.
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Org"), QStringLiteral("1"), QStringLiteral("http://publisher.test//")));
    const Ref<ZLReportAllowedMember> member = main()->insert<ZLReportAllowedMember>();
    // Anchored at both ends: r1 to r6 pass, while r0, r7 or anything after the extension fails.
    const QRegularExpression picture(QStringLiteral("^http://publisher\\.test/beta/SampleImages/r[1-6]\\.png$"));
    // The values may differ from call to call, so one pass proves little. If six pictures were
    // equally likely, 50 draws would miss a given one about once in 9,000 runs.
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(picture.match(member->pictureURL()).hasMatch()) << member->pictureURL().toStdString();
        const QColor colour = member->backgroundColor();
        EXPECT_EQ(colour.alphaF(), 1.0f);
        for (float channel : {colour.redF(), colour.greenF(), colour.blueF()})
            EXPECT_LE(channel, 254.0f / 255.0f + 1e-6f);
    }
}
