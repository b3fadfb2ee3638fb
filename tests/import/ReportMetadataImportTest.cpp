/*
 * Feeds report metadata replies, as JSON, through the import and checks three things: the answer
 * and how often it comes, the progress values, and the rows left in the store. The fixture hooks
 * small template bodies and a slicer parser into ZLCoreDataImport, so the replies can be tiny and
 * can force a rejection. Reports come into the store through a catalogue import, which has to run
 * first because a metadata import does not create a report. The results are then read back through
 * ZLCoreData lookups and row counts. Some tests rename tables with raw SQL to make a read or a
 * save fail.
 */
#include "tests/import/ImportTestSupport.h"

#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "import/ZLImportReader.h"
#include "platform/foundation/Log.h"

#include <atomic>
#include <memory>

namespace importtest {
namespace {

class ReportMetadataImportTest : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The sample's other kinds go through their own bodies.
        ZLCoreDataImport::registerViewTemplateBodies();
        // What a kind's body does with the key the report import reads afterwards.
        for (const char *word : {"Grid", "ListCollection", "Dashboard", "Chart", "URL", "Map", "ActionCollection", "CoverFlow"})
            ZLCoreDataImport::setTemplateBody(QString::fromLatin1(word), [](const Ref<ZLTemplate> &made, const QJsonObject &dict,
                                                                            const Ref<ZLReport> &) {
                // The ID is copied without checking that such a data item is stored, so a template
                // may name one that does not exist.
                made->setDataItemID(ZLImportReader::text(dict, QLatin1StringView("DataItemID")));
                return !dict.contains(QLatin1String("Reject"));
            });
        ZLCoreDataImport::setSlicerParser([](const QJsonObject &dict) {
            // The check comes before the insert, so a slicer without a string ID gives a null Ref
            // and leaves no row behind. With {"ID": "S1"} and {"Name": "no id"} in one reply, one
            // slicer is made.
            if (!dict.value(QLatin1String("ID")).isString())
                return Ref<ZLSlicer>();
            Ref<ZLSlicer> slicer = ZLCoreData::backgroundContext()->insert<ZLSlicer>();
            slicer->setSlicerID(dict.value(QLatin1String("ID")).toString());
            return slicer;
        });
    }

    void TearDown() override
    {
        // The hooks are set through static calls and do not belong to the fixture object, so they
        // are emptied here. Keep this list of kinds the same as the one in SetUp.
        for (const char *word : {"Grid", "ListCollection", "Dashboard", "Chart", "URL", "Map", "ActionCollection", "CoverFlow"})
            ZLCoreDataImport::setTemplateBody(QString::fromLatin1(word), {});
        ZLCoreDataImport::setSlicerParser({});
        ImportTest::TearDown();
    }

    // A stored report "R1" with `tabs` tabs, made through the catalogue and metadata imports.
    void storeReport(int tabs = 0)
    {
        // With tabs at 0 the report stays as the catalogue made it: stored, in a folder, without
        // tabs or metadata. Tests that need an earlier state to compare with pass a count.
        importCatalogue(json(R"({"Applications": [{"ApplicationID": "A1", "Folders": [{"FolderName": "F", "Reports": [{"ReportID": "R1"}]}]}]})"));
        if (tabs > 0)
            importMetadata(metadataWithTabs(tabs), QStringLiteral("R1"));
    }

    // Builds a reply whose values can be told apart by the count. For tabs = 2 it holds T1 and T2,
    // titled "Tab 1" and "Tab 2", with ordinals 1 and 2, templates TP1 and TP2, and the update ID
    // "u-2". Two replies with different counts therefore show which of them was stored.
    static QJsonObject metadataWithTabs(int tabs, const QString &reportID = QStringLiteral("R1"))
    {
        QJsonArray list;
        for (int i = 1; i <= tabs; ++i)
            list.append(QJsonObject{{QStringLiteral("TabName"), QStringLiteral("T%1").arg(i)},
                                    {QStringLiteral("TabTitle"), QStringLiteral("Tab %1").arg(i)},
                                    {QStringLiteral("TabOrdinal"), i},
                                    {QStringLiteral("Template"), QJsonObject{{QStringLiteral("ID"), QStringLiteral("TP%1").arg(i)},
                                                                             {QStringLiteral("Type"), QStringLiteral("Grid")}}}});
        return QJsonObject{{QStringLiteral("ReportID"), reportID}, {QStringLiteral("ReportName"), QStringLiteral("Report one")},
                           {QStringLiteral("ReportUpdateID"), QStringLiteral("u-%1").arg(tabs)}, {QStringLiteral("Tabs"), list}};
    }

    // Gives the names in the order of tabsArray. The list is empty for a report without tabs and
    // also when the lookup finds no report, so a test that expects no names should check the
    // report itself as well.
    static QStringList tabNames(const QString &reportID = QStringLiteral("R1"))
    {
        QStringList names;
        const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
        if (report)
            for (const Ref<ZLTab> &tab : report->tabsArray())
                names << tab->name();
        return names;
    }
};

TEST_F(ReportMetadataImportTest, SamplePublisherReports_AreReadBackWithTabsTemplatesAndDataItems)
{
    importCatalogue(Publisher::shared().catalogue());
    const QStringList reportIDs = Publisher::shared().data().reportIDs();
    // Without this an empty sample would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_FALSE(reportIDs.isEmpty());
    for (const QString &reportID : reportIDs) {
        const QJsonObject reply = Publisher::shared().report(reportID);
        // The data goes in before the metadata, so the data items are already stored when the
        // templates that name them are imported.
        const CompletionRecord data = importReportData(reply.value(QLatin1String("Data")).toObject());
        EXPECT_TRUE(data.flag) << reportID.toStdString();
        const QJsonObject metadata = reply.value(QLatin1String("ReportMetaData")).toObject();
        const CompletionRecord done = importMetadata(metadata, reportID);
        EXPECT_EQ(done.calls, 1);
        EXPECT_TRUE(done.onMainThread);
        EXPECT_TRUE(done.flag) << reportID.toStdString();

        const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->reportUpdateID(), metadata.value(QLatin1String("ReportUpdateID")).toString());
        EXPECT_EQ(report->reportDescription(), metadata.value(QLatin1String("ReportDescription")).toString());
        const QJsonArray tabs = metadata.value(QLatin1String("Tabs")).toArray();
        // Must stop the test on a mismatch, because the loop below uses the index of the reply's
        // tabs to read the stored list.
        ASSERT_EQ(report->tabsCount(), tabs.size()) << reportID.toStdString();
        const QList<Ref<ZLTab>> stored = report->tabsArray();
        for (qsizetype i = 0; i < tabs.size(); ++i) {
            const QJsonObject tab = tabs.at(i).toObject();
            const QJsonObject shown = tab.value(QLatin1String("Template")).toObject();
            // Comparing by position also checks the order: the stored tabs have to come back in
            // the order of the reply.
            EXPECT_EQ(stored.at(i)->name(), tab.value(QLatin1String("TabName")).toString());
            ASSERT_TRUE(stored.at(i)->template_());
            EXPECT_EQ(stored.at(i)->template_()->templateID(), shown.value(QLatin1String("ID")).toString());
            EXPECT_EQ(stored.at(i)->template_()->type(), shown.value(QLatin1String("Type")).toString());
            const QString dataItemID = shown.value(QLatin1String("DataItemID")).toString();
            // A survey's data item only feeds its questions; the survey keeps no data item.
            const bool survey = shown.value(QLatin1String("Type")).toString().endsWith(QLatin1String("Survey"));
            if (!dataItemID.isEmpty() && !survey) {
                EXPECT_TRUE(report->dataItemWithID(dataItemID)) << reportID.toStdString() << " " << dataItemID.toStdString();
            }
        }
    }
}

TEST_F(ReportMetadataImportTest, FourTabs_ReportProgressInTheGivenSteps)
{
    storeReport();
    ProgressRecord progress;
    const CompletionRecord done = importMetadata(metadataWithTabs(4), QStringLiteral("R1"), progress.callback());
    EXPECT_TRUE(done.flag);
    // The values 0.1 to 0.4, 0.85 and 1.0 also come when the report is not stored. The four in
    // between, 0.5 to 0.8, match the four tabs.
    expectProgress(progress.taken(), {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.85f, 1.0f});
    EXPECT_EQ(tabNames(), (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")}));
    EXPECT_EQ(ZLCoreData::reportWithID(QStringLiteral("R1"))->name(), QStringLiteral("Report one"));
}

TEST_F(ReportMetadataImportTest, EmptyMetadata_AnswersAtOnceFromTheStoredReport)
{
    importCatalogue(json(R"({"Applications": [{"ApplicationID": "A1", "Folders": [{"FolderName": "F", "Reports": [
        {"ReportID": "R1"}, {"ReportID": "R2"}, {"ReportID": "R"}]}]}]})"));
    importMetadata(metadataWithTabs(2), QStringLiteral("R1"));
    importMetadata(metadataWithTabs(1, QStringLiteral("R")), QStringLiteral("R"));
    struct Case
    {
        const char *reportID;
        bool flag;
    };
    // R1 has two stored tabs and gets a yes. R2 is stored but has no tabs, and UNKNOWN is not
    // stored. R was sent metadata with a tab just above and is still expected to get a no.
    const Case cases[] = {{"R1", true}, {"R2", false}, {"UNKNOWN", false}, {"R", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reportID);
        ProgressRecord progress;
        CompletionRecord record;
        // Calls the import directly, because the count has to be looked at before anything waits
        // for the completion.
        ZLCoreDataImport::saveReport({}, QString::fromLatin1(c.reportID), progress.callback(), record.callback());
        EXPECT_EQ(record.calls, 1); // before the call returned
        EXPECT_EQ(record.flag, c.flag);
        EXPECT_TRUE(progress.taken().empty());
        // Waiting and counting again catches a second answer that would arrive later.
        record.wait();
        EXPECT_EQ(record.calls, 1);
    }
    // Empty metadata must not be taken as a report without tabs: both tabs of R1 are still there.
    EXPECT_EQ(tabNames().size(), 2);
}

TEST_F(ReportMetadataImportTest, MetadataWithoutReportID_KeepsTheStoredMetadata)
{
    storeReport(2);
    ProgressRecord progress;
    const CompletionRecord done = importMetadata(json(R"({"ReportName": "other", "Tabs": []})"), QStringLiteral("R1"), progress.callback());
    // The import goes from the first step straight to the end, so neither the other name nor the
    // empty tab list reaches the store. The answer is still yes, with the two earlier tabs in
    // place.
    expectProgress(progress.taken(), {0.1f, 1.0f});
    EXPECT_TRUE(done.flag);
    EXPECT_EQ(tabNames().size(), 2);
    EXPECT_EQ(ZLCoreData::reportWithID(QStringLiteral("R1"))->name(), QStringLiteral("Report one"));
}

TEST_F(ReportMetadataImportTest, ReportNotStored_StoresNothingAndSaysNo)
{
    ProgressRecord progress;
    const CompletionRecord done = importMetadata(metadataWithTabs(2, QStringLiteral("R9")), QStringLiteral("R9"), progress.callback());
    EXPECT_FALSE(done.flag);
    // The reply has two tabs, but no step between 0.4 and 0.85 is reported for them, since there
    // is no report to attach them to.
    expectProgress(progress.taken(), {0.1f, 0.2f, 0.3f, 0.4f, 0.85f, 1.0f});
    EXPECT_EQ(countOf<ZLTab>(), 0);
    EXPECT_EQ(countOf<ZLTemplate>(), 0);
}

TEST_F(ReportMetadataImportTest, TabsThatCannotBeRead_AreLeftOut_AndRejectedTemplatesLeaveNoRow)
{
    storeReport();
    // Eight tabs, of which two survive. The others fail in turn for a missing TabName, a Template
    // that is not an object, an unknown kind, a kind in the wrong case ("grid" is not "Grid"), a
    // template without ID, and a body that returns false. One bad tab does not stop the ones after
    // it, and the answer is still yes.
    const CompletionRecord done = importMetadata(json(R"({"ReportID": "R1", "Tabs": [
        {"TabTitle": "no name", "Template": {"ID": "X1", "Type": "Grid"}},
        {"TabName": "NoTemplate", "Template": "Grid"},
        {"TabName": "Calendar", "Template": {"ID": "X2", "Type": "Calendar"}},
        {"TabName": "LowerCase", "Template": {"ID": "X3", "Type": "grid"}},
        {"TabName": "NoID", "Template": {"Type": "Grid"}},
        {"TabName": "Rejected", "Template": {"ID": "X4", "Type": "Grid", "Reject": true}},
        {"TabName": "Kept", "TabTitle": "Kept tab", "TabOrdinal": 7, "Template": {"ID": "X5", "Type": "Chart", "DataItemID": "NOT_STORED"}},
        {"TabName": "Titled", "TabTitle": "Tab", "Template": {"ID": "X6", "Type": "ActionCollection", "TemplateTitle": "Own"}}]})"),
                                                 QStringLiteral("R1"));
    EXPECT_TRUE(done.flag);
    // Titled comes first although it is last in the reply: Kept has ordinal 7 and Titled gives
    // none, so the order follows the ordinal and not the position in the JSON.
    EXPECT_EQ(tabNames(), (QStringList{QStringLiteral("Titled"), QStringLiteral("Kept")}));
    EXPECT_EQ(countOf<ZLTemplate>(), 2);
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    const Ref<ZLTab> kept = report->tabsArray().last();
    EXPECT_EQ(kept->ordinal(), 7);
    // This template has no title of its own and takes the tab's. The one below has TemplateTitle
    // "Own", which wins over the TabTitle "Tab".
    EXPECT_EQ(kept->template_()->title(), QStringLiteral("Kept tab"));
    EXPECT_EQ(report->tabsArray().first()->template_()->title(), QStringLiteral("Own"));
    // Naming NOT_STORED neither drops the tab nor creates a data item for it.
    EXPECT_EQ(report->dataItemsCount(), 0);
}

TEST_F(ReportMetadataImportTest, ReplacingMetadata_DropsTheOldTabsAndSlicers_WhateverTheTabCount)
{
    storeReport();
    // The first state has a slicer but no tab, so the next import replaces a report without tabs,
    // and the one after that a report with one. Old slicers have to go in both cases.
    importMetadata(json(R"({"ReportID": "R1", "ReportSharedSlicers": [{"ID": "S1"}, {"Name": "no id"}]})"), QStringLiteral("R1"));
    EXPECT_EQ(ZLCoreData::reportWithID(QStringLiteral("R1"))->slicersCount(), 1);
    importMetadata(json(R"({"ReportID": "R1", "ReportSharedSlicers": [{"ID": "S2"}],
        "Tabs": [{"TabName": "T", "Template": {"ID": "X", "Type": "Grid"}}]})"), QStringLiteral("R1"));
    EXPECT_EQ(ZLCoreData::reportWithID(QStringLiteral("R1"))->slicersCount(), 1);
    importMetadata(json(R"({"ReportID": "R1", "ReportSharedSlicers": [{"ID": "S3"}],
        "Tabs": [{"TabName": "U", "Template": {"ID": "Y", "Type": "Grid"}}]})"), QStringLiteral("R1"));
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    ASSERT_EQ(report->slicersCount(), 1);
    EXPECT_EQ(report->slicers().first()->slicerID(), QStringLiteral("S3"));
    EXPECT_EQ(tabNames(), QStringList{QStringLiteral("U")});
    // These counts cover the whole store and not just what the report links to, so rows cut off
    // from the report but not deleted would show up here.
    EXPECT_EQ(countOf<ZLTab>(), 1);
    EXPECT_EQ(countOf<ZLTemplate>(), 1);
    EXPECT_EQ(countOf<ZLSlicer>(), 1);
}

// The same metadata with one slicer and only a tab of a kind the app does not know, again and
// again: the report never gets a tab, and its slicers must not pile up.
TEST_F(ReportMetadataImportTest, MetadataWithoutAKnownTab_KeepsOneCopyOfEachSlicer)
{
    storeReport();
    const QJsonObject metadata = json(R"({"ReportID": "R1", "ReportSharedSlicers": [{"ID": "S1"}],
        "Tabs": [{"TabName": "Calendar", "Template": {"ID": "X", "Type": "Calendar"}}]})");
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // The answer is no although the slicer is stored, so a no does not mean that the store is
        // unchanged.
        EXPECT_FALSE(importMetadata(metadata, QStringLiteral("R1")).flag);
        const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
        ASSERT_TRUE(report);
        EXPECT_EQ(report->tabsCount(), 0);
        EXPECT_EQ(report->slicersCount(), 1);
        // If old slicers were kept, the second round would count 2 and the third 3.
        EXPECT_EQ(countOf<ZLSlicer>(), 1);
    }
}

// A reply for R1 whose metadata names R2 would rename R1 into a second R2: every lookup of R2
// would then fail, and each catalogue import would add another copy.
TEST_F(ReportMetadataImportTest, AnotherReportIDInTheReply_IsRefused_AndNothingIsStored)
{
    const QJsonObject catalogue = json(R"({"Applications":[{"ApplicationID":"APP","Folders":[{"FolderName":"F","Reports":[{"ReportID":"R1"},{"ReportID":"R2"}]}]}]})");
    importCatalogue(catalogue);
    importMetadata(metadataWithTabs(1), QStringLiteral("R1"));
    ASSERT_EQ(tabNames().size(), 1);

    platform::log::Capture capture;
    ProgressRecord progress;
    const CompletionRecord bare = importMetadata(json(R"({"ReportID":"R2"})"), QStringLiteral("R1"), progress.callback());
    EXPECT_EQ(bare.calls, 1);
    EXPECT_FALSE(bare.flag);
    // The refusal comes right after the first step, before any of the later steps is reported.
    expectProgress(progress.taken(), {0.1f, 1.0f});
    EXPECT_TRUE(capture.contains(QStringLiteral("The metadata of report R1 was refused: the reply is for report R2")))
        << capture.lines().join(QLatin1Char('\n')).toStdString();
    // The same refusal for a full reply with tabs, not just a bare ID.
    EXPECT_FALSE(importMetadata(metadataWithTabs(2, QStringLiteral("R2")), QStringLiteral("R1")).flag);
    ASSERT_TRUE(ZLCoreData::reportWithID(QStringLiteral("R1")));
    // The refused reply carried "u-2", so "u-1" shows that R1 still has the metadata of the first
    // import.
    EXPECT_EQ(ZLCoreData::reportWithID(QStringLiteral("R1"))->reportUpdateID(), QStringLiteral("u-1"));

    // Each lookup finds its one report, also after the next catalogue imports.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(ZLCoreData::reportWithID(QStringLiteral("R1")));
        EXPECT_EQ(tabNames(), QStringList{QStringLiteral("T1")});
        EXPECT_TRUE(ZLCoreData::reportWithID(QStringLiteral("R2")));
        EXPECT_EQ(tabNames(QStringLiteral("R2")).size(), 0);
        EXPECT_EQ(countOf<ZLReport>(), 2);
        EXPECT_EQ(countOf<ZLTab>(), 1);
        importCatalogue(catalogue);
    }
}

TEST_F(ReportMetadataImportTest, ReportThatCannotBeRead_SaysNo_AndKeepsWhatWasStored)
{
    storeReport(1);
    openConnections();
    // With its table renamed, reading the report fails with an error, which is a different case
    // from a report that is simply not there.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLReport RENAME TO Away")), SQLITE_OK);
    // The table is back right after the lookup, so only the lookup fails and what follows it
    // (a save, the check of the stored report) would succeed.
    auto restored = std::make_shared<std::atomic_bool>(false);
    // Called from the progress callback and from the test body. The exchange lets the first call
    // rename the table back and turns later ones into no-ops; a second rename would fail because
    // Away is gone by then. The flag is shared because the callback holds its own copy of the
    // lambda.
    auto restore = [restored] {
        if (!restored->exchange(true)) {
            EXPECT_EQ(rawSql(QStringLiteral("ALTER TABLE Away RENAME TO ZLReport")), SQLITE_OK);
        }
    };
    platform::log::Capture capture;
    const CompletionRecord done = importMetadata(metadataWithTabs(3), QStringLiteral("R1"), [restore](float value) {
        // In the usual steps 0.1, 0.2, 0.3 this first holds at 0.3, so the table stays away
        // through the lookup.
        if (value > 0.2f)
            restore();
    });
    // Covers an import that ends without reporting a value above 0.2; the check below needs the
    // table back.
    restore();
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.flag) << "a failed read is not an imported report";
    EXPECT_TRUE(capture.contains(QStringLiteral("Report id:R1 fetch error")));
    EXPECT_EQ(tabNames(), QStringList{QStringLiteral("T1")});
}

TEST_F(ReportMetadataImportTest, SeveralStoredCopies_TheOldestTakesTheMetadata_TheOthersGo)
{
    storeReport(1);
    // Taken before the copies are added, because the lookup by report ID finds nothing once there
    // are several.
    const platform::store::ObjectID oldest = ZLCoreData::reportWithID(QStringLiteral("R1"))->objectID();
    for (int i = 0; i < 2; ++i)
        main()->insert<ZLReport>()->setReportID(QStringLiteral("R1"));
    // Three rows now share the ID R1: the catalogue's, with a folder and a tab, and two bare ones.
    save();
    EXPECT_FALSE(ZLCoreData::reportWithID(QStringLiteral("R1")));
    const CompletionRecord done = importMetadata(metadataWithTabs(2), QStringLiteral("R1"));
    EXPECT_TRUE(done.flag);
    EXPECT_EQ(countOf<ZLReport>(), 1);
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->objectID(), oldest);
    EXPECT_EQ(tabNames().size(), 2);
    EXPECT_TRUE(report->folder()) << "the copy the catalogue made, still in its folder";
}

TEST_F(ReportMetadataImportTest, FailedSave_ReportsTheEndAndSaysNoOnce)
{
    storeReport(1);
    openConnections();
    // ZLReport stays readable, so the import gets past the lookup and fails when it has to write
    // tabs. The table is not renamed back, which is why no tabs are read afterwards.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLTab RENAME TO Away")), SQLITE_OK);
    platform::log::Capture capture;
    ProgressRecord progress;
    const CompletionRecord done = importMetadata(metadataWithTabs(3), QStringLiteral("R1"), progress.callback());
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.onMainThread);
    EXPECT_FALSE(done.flag);
    // Guards the next line, as back() on an empty list is undefined.
    ASSERT_FALSE(progress.taken().empty());
    // Progress reaches 1.0 on failure too, so the end of the progress says nothing about success;
    // the flag does.
    EXPECT_EQ(progress.taken().back(), 1.0f);
    EXPECT_TRUE(capture.contains(QStringLiteral("Error saving Report")));
}

} // namespace
} // namespace importtest
