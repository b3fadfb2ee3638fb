// The grid group, cover-flow and action-collection templates with their columns, cards and
// slicers, imported from the sample publisher's replies and read back from the main context.
#include "templates/cards/ZLXibContainer.h"
#include "tests/import/ImportTestSupport.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLConditionOperand.h"
#include "Model/CoreData/ZLConditionOperator.h"
#include "Model/CoreData/ZLConditionEvaluator.h"
#include "Model/CoreData/ZLConditionUIFormat.h"
#include "Model/CoreData/ZLConditionalRule.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLDashboardLayout.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLGauge.h"
#include "Model/CoreData/ZLGaugeRange.h"
#include "Model/CoreData/ZLGaugeValue.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/CoreData/ZLReportParameterMapping.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/CoreData/ZLSparkChart.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"
#include "Model/SkinColors.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Log.h"
#include "platform/kit/InterfaceDocumentLoader.h"

#include <QFile>

#include <atomic>

namespace importtest {
namespace {

// The report the board tests open, and the default owner of the cards given to importCards. It is
// a plain char pointer, so the call sites wrap it with QString::fromLatin1.
constexpr const char *kBoard = "CRD_BOARD";

// Turns raw bytes into the number list that a card's FileData carries in a publisher reply, one
// JSON number per byte in order. An empty input gives an empty list.
QJsonArray bytesOf(const QByteArray &bytes)
{
    QJsonArray numbers;
    // char may be signed, so the cast through unsigned char keeps the numbers in 0 to 255: byte
    // 0xE2 becomes 226, where a direct conversion to int could give -30.
    for (const char byte : bytes)
        numbers.append(int(static_cast<unsigned char>(byte)));
    return numbers;
}

// Reads a card document from the sample publisher's folder, so that stored bytes can be compared
// with the file itself. The check is an EXPECT because gtest's ASSERT macros work only in
// functions returning void; if the file does not open, the test is marked failed and an empty
// array goes back.
QByteArray sampleCard(const char *file)
{
    QFile in(tests::sourcePath(QStringLiteral("samples/publisher/cards/")) + QLatin1String(file));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
    return in.readAll();
}

// Shared ground for the tests here: it registers the grid group's importers for one test and
// clears them afterwards, and it offers short ways to import cards, open a whole sample report, or
// run a parser directly on the background context.
class GridTemplatesImportTest : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The registration is static state that outlives the fixture object, which is why TearDown
        // has to undo it. It follows the base SetUp and must come before a test's first metadata
        // import, since the template bodies are what read the columns, cards and slicers.
        ZLCoreDataImport::registerGridTemplateImports();
        // The sample cards are drawn with the card classes, which the application registers
        // at start-up.
        registerCardLayoutClasses();
    }

    void TearDown() override
    {
        // Setting an empty body withdraws the importer of that template word. The list is written
        // out by hand: a word that gets a body but is absent here would keep it for whatever test
        // runs next in the same process.
        for (const char *word : {"Grid", "ListCollection", "SimpleGrid", "Dashboard", "Card", "ActionCollection", "CoverFlow"})
            ZLCoreDataImport::setTemplateBody(QString::fromLatin1(word), {});
        ZLCoreDataImport::setSlicerParser({});
        ImportTest::TearDown();
    }

    // The cards reply of a report; the sample catalogue's card board unless another is named.
    static CompletionRecord importCards(const QJsonValue &files, const QString &reportID = QString::fromLatin1(kBoard))
    {
        // The outcome arrives through the callback, so the wait comes before the return and
        // callers see a finished record. Only the arrival is checked here; the flag is left to the
        // caller, because several tests expect a refusal.
        CompletionRecord record;
        ZLCoreDataImport::saveCards(files, reportID, record.callback());
        EXPECT_TRUE(record.wait());
        return record;
    }

    // The catalogue, the report's cards, its data and its metadata, as the opening flow sends them.
    static void openSampleReport(const QString &reportID)
    {
        // The order matters. The catalogue comes first because cards are refused when their report
        // is not stored, and the cards come before the metadata because a Card template whose
        // first card is not found is dropped together with its tab.
        importCatalogue(Publisher::shared().catalogue());
        const QJsonObject cards = Publisher::shared().reply(17, QJsonObject{{QStringLiteral("ReportID"), reportID}});
        EXPECT_TRUE(importCards(cards.value(QLatin1String("CardUIFiles")), reportID).flag);
        const QJsonObject reply = Publisher::shared().report(reportID);
        EXPECT_TRUE(importReportData(reply.value(QLatin1String("Data")).toObject()).flag);
        EXPECT_TRUE(importMetadata(reply.value(QLatin1String("ReportMetaData")).toObject(), reportID).flag);
    }

    // Where the board's cards belong: the application holding the report, not the current one.
    static Ref<ZLApplication> boardApplication()
    {
        // Walks from the report to its folder to its application and yields an empty reference as
        // soon as a link is absent, so callers assert the result before using it.
        const Ref<ZLReport> board = ZLCoreData::reportWithID(QString::fromLatin1(kBoard));
        const Ref<ZLFolder> folder = board ? board->folder() : Ref<ZLFolder>();
        return folder ? folder->application() : Ref<ZLApplication>();
    }

    // Finds a template by the name of the tab that shows it. The result is empty for an unknown
    // report, for a name that no tab has and for a tab without a template. If two tabs share a
    // name, the first in tabsArray order is taken.
    static Ref<ZLTemplate> templateOfTab(const QString &reportID, const QString &tabName)
    {
        const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
        if (!report)
            return {};
        for (const Ref<ZLTab> &tab : report->tabsArray())
            if (tab->name() == tabName)
                return tab->template_();
        return {};
    }

    // Runs parser work on the background queue and saves, as an import does.
    static void onBackground(const std::function<void()> &work)
    {
        // Starts false, so a completion that never runs fails the test just as a failed save does.
        // The completion may write to this local by reference because the call waits for it. An
        // ASSERT inside the work leaves only that lambda: the test itself carries on after
        // onBackground returns.
        bool saved = false;
        ZLCoreData::perfomOnBackContextWaitAndSave(work, [&](bool ok) { saved = ok; }, false);
        EXPECT_TRUE(saved);
    }

    // Wraps a single template object in the smallest metadata reply: report R1 with one tab named
    // T. It pairs with storeReportR1, and the result is read back with templateOfTab("R1", "T").
    static QJsonObject metadataWith(const QJsonObject &templateObject)
    {
        return QJsonObject{{QStringLiteral("ReportID"), QStringLiteral("R1")},
                           {QStringLiteral("Tabs"), QJsonArray{QJsonObject{{QStringLiteral("TabName"), QStringLiteral("T")},
                                                                           {QStringLiteral("Template"), templateObject}}}}};
    }

    // Stores one default application with one folder and the report R1. Being the sole default
    // makes A1 the current application, which the test that adds a second card through
    // currentApplicationBack depends on.
    static void storeReportR1()
    {
        importCatalogue(json(R"({"Applications": [{"ApplicationID": "A1", "IsDefault": true,
            "Folders": [{"FolderName": "F", "Reports": [{"ReportID": "R1"}]}]}]})"));
    }
};

TEST_F(GridTemplatesImportTest, SampleBoard_EveryTemplateKindIsReadBack)
{
    openSampleReport(QString::fromLatin1(kBoard));
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QString::fromLatin1(kBoard));
    ASSERT_TRUE(report);
    ASSERT_EQ(report->tabsCount(), 6);

    // Dashboard: columns with a gauge and a spark chart.
    const Ref<ZLGrid> dashboard = platform::store::ref_cast<ZLGrid>(templateOfTab(QString::fromLatin1(kBoard), QStringLiteral("Overview")));
    // ref_cast gives an empty reference for an object of another class, so this one assertion
    // covers a tab that was not found as well as a template stored as the wrong kind.
    ASSERT_TRUE(dashboard);
    EXPECT_EQ(dashboard->type(), QStringLiteral("Dashboard"));
    EXPECT_EQ(dashboard->columnsArray().size(), 3);
    EXPECT_TRUE(dashboard->dataItem());
    const Ref<ZLGridColumn> gaugeColumn = dashboard->columnWithID(QStringLiteral("GC_CRD_GAUGE"));
    ASSERT_TRUE(gaugeColumn && gaugeColumn->gauge());
    const Ref<ZLGauge> gauge = gaugeColumn->gauge();
    EXPECT_EQ(gauge->gaugeType(), QStringLiteral("Half"));
    EXPECT_TRUE(gauge->displaysAsPercent());
    ASSERT_TRUE(gauge->maximunValue());
    EXPECT_EQ(gauge->maximunValue()->value(), QStringLiteral("100"));
    EXPECT_EQ(gauge->targetValue()->value(), QStringLiteral("80"));
    EXPECT_FALSE(gauge->actualValue()->isFromDataItem());
    ASSERT_EQ(gauge->rangesCount(), 2);
    QStringList colours;
    // The ranges are compared without relying on their stored order: each becomes one text and the
    // texts are sorted. QColor::name() writes lower-case #rrggbb, so "#43a047:40-100" sorts before
    // "#e53935:0-40" although its range starts higher.
    for (const Ref<ZLGaugeRange> &range : gauge->ranges())
        colours << range->color().name() + QLatin1Char(':') + range->startValue()->value() + QLatin1Char('-') + range->endValue()->value();
    colours.sort();
    EXPECT_EQ(colours, (QStringList{QStringLiteral("#43a047:40-100"), QStringLiteral("#e53935:0-40")}));
    // The trend tile is a mini chart over the week's values (a dashboard draws no spark charts).
    const Ref<ZLGridColumn> trend = dashboard->columnWithID(QStringLiteral("GC_CRD_WEEK"));
    ASSERT_TRUE(trend);
    EXPECT_EQ(trend->columnType(), QStringLiteral("MiniChart"));
    EXPECT_EQ(trend->dataItemColumnID(), QStringLiteral("C6"));

    // Card: both cards linked, the element mappings of each imported.
    const Ref<ZLGrid> cards = platform::store::ref_cast<ZLGrid>(templateOfTab(QString::fromLatin1(kBoard), QStringLiteral("Cards")));
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->mainXibID(), QStringLiteral("CRD_TaskCard"));
    EXPECT_EQ(cards->detailedXibID(), QStringLiteral("CRD_TaskDetailCard"));
    EXPECT_EQ(cards->xibsCount(), 2);
    // Mappings are looked up per card, so the two layers can each have five of their own without
    // being mixed.
    EXPECT_EQ(cards->xibMappingsArrayForXibID(QStringLiteral("CRD_TaskCard")).size(), 5);
    EXPECT_EQ(cards->xibMappingsArrayForXibID(QStringLiteral("CRD_TaskDetailCard")).size(), 5);
    const Ref<ZLXibMapping> caption = cards->xibMappingWithViewTag(110, QStringLiteral("CRD_TaskDetailCard"));
    ASSERT_TRUE(caption);
    // This element shows the column's friendly name, not its data, which is why showsData is false
    // while the grid column ID is still set. The button below is the opposite case: it shows data
    // and also carries an action ID.
    EXPECT_FALSE(caption->showsData());
    EXPECT_EQ(caption->gridColumnID(), QStringLiteral("GC_CRD_TASK"));
    const Ref<ZLXibMapping> button = cards->xibMappingWithViewTag(114, QStringLiteral("CRD_TaskDetailCard"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->showsData());
    EXPECT_EQ(button->actionID(), QStringLiteral("A_CRD_NOTE"));
    const Ref<ZLXib> card = cards->xibWithID(QStringLiteral("CRD_TaskCard"));
    ASSERT_TRUE(card);
    // The comparison is with the card file itself, so the trip from bytes to a JSON number list
    // and back into the store has to lose nothing.
    EXPECT_EQ(card->nibData(), sampleCard("CRD_TaskCard.ui"));
    EXPECT_EQ(card->updateID(), QStringLiteral("crd-task-1"));

    // Cover flow.
    const Ref<ZLContacts> flow = platform::store::ref_cast<ZLContacts>(templateOfTab(QString::fromLatin1(kBoard), QStringLiteral("Flow")));
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->columnNameDataItemID(), QStringLiteral("C1"));
    EXPECT_EQ(flow->columnImageDataItemID(), QStringLiteral(""));
    EXPECT_EQ(flow->imageSource(), QStringLiteral("None"));
    // The task columns and one column of each kind the item views draw.
    EXPECT_EQ(flow->columnsArray().size(), 14);
    EXPECT_TRUE(flow->dataItem());

    // Simple grid: no column stays primary.
    const Ref<ZLGrid> simple = platform::store::ref_cast<ZLGrid>(templateOfTab(QString::fromLatin1(kBoard), QStringLiteral("Simple")));
    ASSERT_TRUE(simple);
    // Asserting the count first keeps the loop below from passing on an empty list. The loop has
    // something to prove because a column that does not state IsPrimary is parsed as primary, so
    // the simple grid has to clear the mark itself.
    ASSERT_EQ(simple->columnsArray().size(), 14);
    for (const Ref<ZLGridColumn> &column : simple->columnsArray())
        EXPECT_FALSE(column->isPrimary()) << column->columnID().toStdString();

    // Grid: the slicer link, a frozen primary column with its navigation, a format and an icon.
    const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(templateOfTab(QString::fromLatin1(kBoard), QStringLiteral("Grid")));
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->groupAllContacts());
    const Ref<ZLGridColumn> status = grid->columnWithID(QStringLiteral("GC_CRD_STATUS"));
    ASSERT_TRUE(status && status->slicer());
    EXPECT_EQ(status->slicer()->slicerID(), QStringLiteral("S_CRD_STATUS"));
    QStringList values;
    // The values are collected without sorting them here, so the expected alphabetical order is a
    // promise of valuesArray itself.
    for (const Ref<ZLSlicerValue> &value : status->slicer()->valuesArray())
        values << value->value();
    EXPECT_EQ(values, (QStringList{QStringLiteral("Done"), QStringLiteral("In progress"), QStringLiteral("Open")}));
    EXPECT_FALSE(status->slicer()->isSingleSelect());
    // A slicer filters a different data column depending on the tab, so the lookup goes by tab ID:
    // the tab T_CRD_GRID is filtered through column C4.
    EXPECT_EQ(status->slicer()->dataItemColumIdMappingForTabId(QStringLiteral("T_CRD_GRID")), QStringLiteral("C4"));
    const Ref<ZLGridColumn> task = grid->columnWithID(QStringLiteral("GC_CRD_TASK"));
    ASSERT_TRUE(task);
    // A column stays frozen only while it is primary; Columns_ReadEachKeyWithItsTypeAndDefault has
    // the counterpart, where IsFrozen is dropped for a column that is not primary.
    EXPECT_TRUE(task->isFrozen());
    ASSERT_TRUE(task->navigation());
    EXPECT_EQ(task->navigation()->openReportID(), QStringLiteral("OPS_TASKS"));
    ASSERT_EQ(task->navigation()->navigationMappingsArray().size(), 1);
    EXPECT_EQ(task->navigation()->navigationMappingsArray().first()->valueFromSourceColumnID(), QStringLiteral("C4"));
    ASSERT_TRUE(grid->columnWithID(QStringLiteral("GC_CRD_DUE"))->format());
    EXPECT_EQ(grid->columnWithID(QStringLiteral("GC_CRD_DUE"))->format()->type(), QStringLiteral("Date"));
    const Ref<ZLGridColumn> site = grid->columnWithID(QStringLiteral("GC_CRD_SITE"));
    EXPECT_TRUE(site->showMapIfAddress());
    // The same mark is read back from two fields, content and credentialID, in addition to
    // switching showMapIfAddress on. The phone type below equals the default a column gets when it
    // names none.
    EXPECT_EQ(site->content(), QStringLiteral("ShowMap"));
    EXPECT_EQ(site->credentialID(), QStringLiteral("ShowMap"));
    EXPECT_EQ(site->phoneType(), QStringLiteral("Mobile"));
    const Ref<ZLGridColumn> priority = grid->columnWithID(QStringLiteral("GC_CRD_PRIORITY"));
    ASSERT_TRUE(priority->fontIcon());
    EXPECT_EQ(priority->fontIcon()->value(), QStringLiteral("e9ba"));

    // Action collection: only the frame's fields.
    const Ref<ZLTemplate> actions = templateOfTab(QString::fromLatin1(kBoard), QStringLiteral("Actions"));
    ASSERT_TRUE(actions);
    // The empty cast shows that no grid object was made for this word; the tab holds a template
    // that is not a ZLGrid.
    EXPECT_FALSE(platform::store::ref_cast<ZLGrid>(actions));
    EXPECT_EQ(actions->type(), QStringLiteral("ActionCollection"));
    EXPECT_EQ(actions->dataItemID(), QString());
}

// Takes the expected values from the publisher's own replies instead of fixed numbers, so sample
// reports can gain tabs or columns without a change here. The reports are imported one after
// another into the same store, so later ones also run against the content of earlier ones.
TEST_F(GridTemplatesImportTest, EverySampleReport_KeepsTheKindAndColumnsOfItsGridAndCoverFlowTemplates)
{
    const QStringList gridWords{QStringLiteral("Grid"), QStringLiteral("ListCollection"), QStringLiteral("SimpleGrid"),
                                QStringLiteral("Dashboard"), QStringLiteral("Card")};
    int checked = 0;
    for (const QString &reportID : Publisher::shared().data().reportIDs()) {
        SCOPED_TRACE(reportID.toStdString());
        openSampleReport(reportID);
        const QJsonArray tabs = Publisher::shared().report(reportID).value(QLatin1String("ReportMetaData")).toObject()
                                    .value(QLatin1String("Tabs")).toArray();
        for (const QJsonValue &entry : tabs) {
            const QJsonObject shown = entry.toObject().value(QLatin1String("Template")).toObject();
            const QString type = shown.value(QLatin1String("Type")).toString();
            // A template without GridColumns gives an empty array and so an expected size of 0,
            // which means that a stored template with invented columns would be noticed too.
            const qsizetype columns = shown.value(QLatin1String("GridColumns")).toArray().size();
            const Ref<ZLTemplate> stored = templateOfTab(reportID, entry.toObject().value(QLatin1String("TabName")).toString());
            if (gridWords.contains(type)) {
                const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(stored);
                ASSERT_TRUE(grid) << type.toStdString();
                EXPECT_EQ(grid->columnsArray().size(), columns);
                EXPECT_EQ(grid->dataItemID(), shown.value(QLatin1String("DataItemID")).toString());
                ++checked;
            } else if (type == QLatin1String("CoverFlow")) {
                const Ref<ZLContacts> flow = platform::store::ref_cast<ZLContacts>(stored);
                ASSERT_TRUE(flow);
                EXPECT_EQ(flow->columnsArray().size(), columns);
                ++checked;
            } else if (type == QLatin1String("ActionCollection")) {
                ASSERT_TRUE(stored);
                EXPECT_EQ(stored->type(), type);
                ++checked;
            }
        }
    }
    // Guards against a loop that matches nothing, for example because the Type key moved. The
    // board has six tabs, so a count of seven cannot be reached by that report alone.
    EXPECT_GE(checked, 7);
}

TEST_F(GridTemplatesImportTest, SampleCards_AreStoredOnceAndKeptForTheSameUpdateID)
{
    importCatalogue(Publisher::shared().catalogue());
    const QJsonArray files = Publisher::shared().reply(17, QJsonObject{{QStringLiteral("ReportID"), QString::fromLatin1(kBoard)}})
                                 .value(QLatin1String("CardUIFiles")).toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(importCards(files).flag);
    EXPECT_EQ(countOf<ZLXib>(), 2);

    // The same update ID with other bytes keeps the stored bytes; a new one replaces them in place.
    QJsonObject sameTag = files.at(0).toObject();
    // The replacement bytes are themselves a valid card, so their not being stored can only come
    // from the unchanged update ID and not from a refusal of the document.
    sameTag.insert(QStringLiteral("FileData"), bytesOf(sampleCard("CRD_TaskDetailCard.ui")));
    EXPECT_TRUE(importCards(QJsonArray{sameTag}).flag);
    const Ref<ZLApplication> application = boardApplication();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->xibWithID(QStringLiteral("CRD_TaskCard"))->nibData(), sampleCard("CRD_TaskCard.ui"));
    // Only the first card is in this reply. The count of two afterwards shows both that the
    // changed card was not added as a new object and that a card left out of a reply is not
    // deleted. An empty FileData list is accepted here and clears the bytes, unlike data that is
    // no list at all.
    QJsonObject emptied = files.at(0).toObject();
    emptied.insert(QStringLiteral("UpdateID"), QStringLiteral("crd-task-2"));
    emptied.insert(QStringLiteral("FileData"), QJsonArray());
    EXPECT_TRUE(importCards(QJsonArray{emptied}).flag);
    EXPECT_EQ(countOf<ZLXib>(), 2);
    // The application reference was taken before this import, and it still finds the new content:
    // the import changed the existing card, and the change reached the main context.
    EXPECT_TRUE(application->xibWithID(QStringLiteral("CRD_TaskCard"))->nibData().isEmpty());
    EXPECT_EQ(application->xibWithID(QStringLiteral("CRD_TaskCard"))->updateID(), QStringLiteral("crd-task-2"));

    // No card list at all changes nothing and is no failure.
    EXPECT_TRUE(importCards(QJsonValue()).flag);
    EXPECT_EQ(countOf<ZLXib>(), 2);
}

TEST_F(GridTemplatesImportTest, CardBytes_AreTakenModulo256)
{
    importCatalogue(Publisher::shared().catalogue());
    const QByteArray document = sampleCard("CRD_TaskCard.ui");
    // The same bytes, each written in another form that gives it modulo 256.
    QJsonArray numbers;
    // Each position uses one of three spellings of its byte. Take byte 60: as 316 and as -196 it
    // gives 60 again modulo 256, and as 60.9 it gives 60 because the fraction is cut off; rounding
    // would give 61. The bytes come from a complete card because a document the loader cannot read
    // would be refused.
    for (qsizetype i = 0; i < document.size(); ++i) {
        const int byte = int(static_cast<unsigned char>(document.at(i)));
        switch (i % 3) {
        case 0: numbers.append(byte + 256); break;
        case 1: numbers.append(byte - 256); break;
        default: numbers.append(double(byte) + 0.9); break;
        }
    }
    EXPECT_TRUE(importCards(QJsonArray{QJsonObject{{QStringLiteral("FileName"), QStringLiteral("CRD_Bytes")},
                                                   {QStringLiteral("UpdateID"), QStringLiteral("1")},
                                                   {QStringLiteral("FileData"), numbers}}})
                    .flag);
    ASSERT_TRUE(boardApplication());
    ASSERT_TRUE(boardApplication()->xibWithID(QStringLiteral("CRD_Bytes")));
    EXPECT_EQ(boardApplication()->xibWithID(QStringLiteral("CRD_Bytes"))->nibData(), document);
}

TEST_F(GridTemplatesImportTest, MalformedCard_IsRefusedWithTheLoadersErrorAndNothingIsWritten)
{
    importCatalogue(Publisher::shared().catalogue());
    struct Case
    {
        const char *name;
        QJsonValue fileData;
        QString expectedLog;
    };
    // Gets the expected message by running the loader on the same document, so the test follows
    // changes in the loader's wording. The EXPECT_FALSE inside makes sure that the sample really
    // is one the loader refuses.
    const auto loaderError = [](const QByteArray &document) {
        platform::Error error;
        EXPECT_FALSE(kit::InterfaceDocumentLoader::load(document, &error));
        return error.localizedDescription();
    };
    // Neither the ui nor the widget element is closed, so this fails as XML. The next document is
    // well formed and fails on its widget class alone.
    const QByteArray notXml("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"x\">");
    const QByteArray outsideClass(R"(<?xml version="1.0"?><ui version="4.0"><widget class="QWebEngineView" name="x"/></ui>)");
    // The loader runs while this array is built, before the first log capture exists, so the
    // messages found later come from the import and not from these calls. The last two cases never
    // form a byte array: one text among the numbers is enough to refuse the whole list.
    const Case cases[] = {
        {"unterminated document", bytesOf(notXml), loaderError(notXml)},
        {"class outside the allow-list", bytesOf(outsideClass), loaderError(outsideClass)},
        {"data that is no list of numbers", QJsonArray{60, QStringLiteral("u"), 62}, QStringLiteral("not a list of bytes")},
        {"data that is no list", QStringLiteral("<ui/>"), QStringLiteral("not a list of bytes")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that a message logged for an earlier case cannot satisfy
        // the check of a later one.
        platform::log::Capture capture;
        const CompletionRecord record = importCards(QJsonArray{QJsonObject{{QStringLiteral("FileName"), QStringLiteral("CRD_Bad")},
                                                                           {QStringLiteral("UpdateID"), QStringLiteral("1")},
                                                                           {QStringLiteral("FileData"), c.fileData}}});
        EXPECT_EQ(record.calls, 1);
        // A refusal is reported like a success: one call, on the main thread, with only the flag
        // telling them apart.
        EXPECT_TRUE(record.onMainThread);
        EXPECT_FALSE(record.flag);
        // An empty text is contained in every log line, so without this check an empty loader
        // message would make the next one pass without proving anything.
        EXPECT_FALSE(c.expectedLog.isEmpty());
        EXPECT_TRUE(capture.contains(c.expectedLog)) << capture.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(countOf<ZLXib>(), 0);
    }
    // A good card next to a refused one is still stored; the reply as a whole reports failure.
    const CompletionRecord mixed = importCards(QJsonArray{
        QJsonObject{{QStringLiteral("FileName"), QStringLiteral("CRD_Bad")}, {QStringLiteral("FileData"), bytesOf(notXml)}},
        QJsonObject{{QStringLiteral("FileName"), QStringLiteral("CRD_Good")}, {QStringLiteral("UpdateID"), QStringLiteral("1")},
                    {QStringLiteral("FileData"), bytesOf(sampleCard("CRD_TaskCard.ui"))}}});
    // The refused card stands first in the reply, so finding CRD_Good shows that the import goes
    // on after a refusal and still saves what it accepted.
    EXPECT_FALSE(mixed.flag);
    EXPECT_EQ(countOf<ZLXib>(), 1);
    ASSERT_TRUE(boardApplication());
    EXPECT_TRUE(boardApplication()->xibWithID(QStringLiteral("CRD_Good")));
}

TEST_F(GridTemplatesImportTest, CardTemplate_WithoutItsFirstCardIsDroppedAndAMissingSecondCardIsCleared)
{
    storeReportR1();
    EXPECT_TRUE(importCards(QJsonArray{QJsonObject{{QStringLiteral("FileName"), QStringLiteral("Main")},
                                                   {QStringLiteral("UpdateID"), QStringLiteral("1")},
                                                   {QStringLiteral("FileData"), bytesOf(sampleCard("CRD_TaskCard.ui"))}}},
                            QStringLiteral("R1"))
                    .flag);
    // The record is not examined here; what counts is the store. The tab goes along with its
    // template, and G1 must not stay behind as a column without a grid.
    importMetadata(metadataWith(json(R"({"ID": "TP", "Type": "Card", "FirstLayerCardName": "Missing",
        "GridColumns": [{"ID": "G1"}]})")), QStringLiteral("R1"));
    EXPECT_EQ(ZLCoreData::reportWithID(QStringLiteral("R1"))->tabsCount(), 0);
    EXPECT_EQ(countOf<ZLGrid>(), 0);
    EXPECT_EQ(countOf<ZLGridColumn>(), 0);

    // The second layer is optional where the first is not: its unknown name clears only
    // detailedXibID and the template stays. The three CardMappings entries all name Main, to show
    // which of them supplies the elements.
    importMetadata(metadataWith(json(R"({"ID": "TP", "Type": "Card", "FirstLayerCardName": "Main",
        "SecondLayerCardName": "Missing", "CardMappings": [
            {"CardName": "Main"},
            {"CardName": "Main", "ElementMappings": [{"CardElementID": "12abc"}, {"CardElementID": 12}, {"CardElementID": " -3"}]},
            {"CardName": "Main", "ElementMappings": [{"CardElementID": "99"}]}]})")), QStringLiteral("R1"));
    const Ref<ZLTemplate> shown = templateOfTab(QStringLiteral("R1"), QStringLiteral("T"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->mainXibID(), QStringLiteral("Main"));
    EXPECT_EQ(shown->detailedXibID(), QStringLiteral(""));
    EXPECT_EQ(shown->xibsCount(), 1);
    QList<qint64> tags;
    for (const Ref<ZLXibMapping> &mapping : shown->xibMappingsArrayForXibID(QStringLiteral("Main")))
        tags << mapping->viewTag();
    // Sorted because the mappings have no promised order. The elements leave two tags: " -3" is
    // read past its leading blank, and "12abc" and the number 12 together yield a single 12. Tag
    // 99 is absent, so the third entry is not merged in, while the first entry, which has no
    // ElementMappings, does not keep the second from being used.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (QList<qint64>{-3, 12}));
}

// Cards asked for while no one application is current (the only one is not the default, or
// two are): they belong to the application of their report, where a template of that report
// finds them, and a second import replaces them in place.
struct CardOwnerCase
{
    // Becomes the suffix of the gtest name, so it has to be unique and made of letters, digits or
    // underscores.
    const char *name;
    // A catalogue that leaves no current application and in which the application APP holds the
    // report R1; the test body names both IDs.
    const char *catalogue;
};

// Test lines name a case by its name.
void PrintTo(const CardOwnerCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class CardOwnerTest : public GridTemplatesImportTest, public ::testing::WithParamInterface<CardOwnerCase>
{
};

TEST_P(CardOwnerTest, CardsWithoutOneCurrentApplication_BelongToTheApplicationOfTheirReport)
{
    importCatalogue(json(GetParam().catalogue));
    // The precondition of the whole test. With a current application the cards could end up in the
    // right place by way of it, and the path through the report would not be tested.
    ASSERT_FALSE(ZLCoreData::currentApplication());
    const QJsonObject reply = json(R"({"CardUIFiles":[{"FileName":"C1","UpdateID":"1","FileData":[]}]})");
    // The second round sends the identical reply. The count has to stay at 1, which fails if the
    // lookup of existing cards searches another application than the one the first round stored
    // into.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const CompletionRecord done = importCards(reply.value(QLatin1String("CardUIFiles")), QStringLiteral("R1"));
        EXPECT_EQ(done.calls, 1);
        EXPECT_TRUE(done.flag);
        EXPECT_EQ(countOf<ZLXib>(), 1);
        // Goes through the stored cards themselves instead of asking APP for its own, so a card
        // without an owner or one given to OTHER would be seen. The count checked above ensures
        // there is one to look at.
        for (const Ref<ZLXib> &card : main()->fetch<ZLXib>(platform::store::FetchRequest(ZLXib::entityName()))) {
            ASSERT_TRUE(card->application());
            EXPECT_EQ(card->application()->appID(), QStringLiteral("APP"));
        }
        const Ref<ZLApplication> owner = ZLCoreData::applicationWithID(QStringLiteral("APP"));
        ASSERT_TRUE(owner);
        EXPECT_TRUE(owner->xibWithID(QStringLiteral("C1")));
    }
    // The other half of the agreement: the template import has to look for C1 in the same
    // application the card import chose. If it used the current application, it would find none
    // and drop the template.
    EXPECT_TRUE(importMetadata(metadataWith(json(R"({"ID": "TP", "Type": "Card", "FirstLayerCardName": "C1"})")),
                               QStringLiteral("R1")).flag);
    const Ref<ZLTemplate> shown = templateOfTab(QStringLiteral("R1"), QStringLiteral("T"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->xibsCount(), 1);
}

// In the second catalogue OTHER holds a different report, R2, so a card import that simply picked
// some default application could be caught out by the owner check.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, CardOwnerTest,
    ::testing::Values(
        CardOwnerCase{"OnlyApplicationNotTheDefault",
                      R"({"Applications":[{"ApplicationID":"APP","IsDefault":false,"Folders":[{"FolderName":"F","Reports":[{"ReportID":"R1"}]}]}]})"},
        CardOwnerCase{"TwoDefaultApplications",
                      R"({"Applications":[{"ApplicationID":"APP","IsDefault":true,"Folders":[{"FolderName":"F","Reports":[{"ReportID":"R1"}]}]},
                                          {"ApplicationID":"OTHER","IsDefault":true,"Folders":[{"FolderName":"G","Reports":[{"ReportID":"R2"}]}]}]})"}),
    [](const ::testing::TestParamInfo<CardOwnerCase> &info) { return std::string(info.param.name); });

TEST_F(GridTemplatesImportTest, CardsOfAReportNotStored_AreRefusedWithAMessageAndNothingIsWritten)
{
    importCatalogue(Publisher::shared().catalogue());
    platform::log::Capture capture;
    // The card is the same one that CardOwnerTest stores successfully, so the unknown report ID is
    // the only reason for the refusal.
    const CompletionRecord done = importCards(
        json(R"({"CardUIFiles":[{"FileName":"C1","UpdateID":"1","FileData":[]}]})").value(QLatin1String("CardUIFiles")),
        QStringLiteral("NOT_STORED"));
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.flag);
    EXPECT_EQ(countOf<ZLXib>(), 0);
    EXPECT_TRUE(capture.contains(QStringLiteral("The cards of report NOT_STORED were not stored")))
        << capture.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(GridTemplatesImportTest, OneCardAsBothLayers_IsLinkedOnce_ACardStoredTwiceDropsTheTemplate)
{
    storeReportR1();
    const QJsonArray card{QJsonObject{{QStringLiteral("FileName"), QStringLiteral("Main")},
                                      {QStringLiteral("UpdateID"), QStringLiteral("1")},
                                      {QStringLiteral("FileData"), bytesOf(sampleCard("CRD_TaskCard.ui"))}}};
    ASSERT_TRUE(importCards(card, QStringLiteral("R1")).flag);
    // Both layers name the same card. The link is made once, but the mappings are made per layer,
    // so the single element with tag 7 gives two mappings under Main.
    const QJsonObject both = json(R"({"ID": "TP", "Type": "Card", "FirstLayerCardName": "Main", "SecondLayerCardName": "Main",
        "CardMappings": [{"CardName": "Main", "ElementMappings": [{"CardElementID": "7", "UseGridColumnFriendlyName": true}]}]})");
    ASSERT_TRUE(importMetadata(metadataWith(both), QStringLiteral("R1")).flag);
    const Ref<ZLTemplate> shown = templateOfTab(QStringLiteral("R1"), QStringLiteral("T"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->xibsCount(), 1);
    EXPECT_EQ(shown->detailedXibID(), QStringLiteral("Main"));
    const QList<Ref<ZLXibMapping>> mappings = shown->xibMappingsArrayForXibID(QStringLiteral("Main"));
    ASSERT_EQ(mappings.size(), 2);
    for (const Ref<ZLXibMapping> &mapping : mappings) {
        EXPECT_EQ(mapping->viewTag(), 7);
        EXPECT_FALSE(mapping->showsData());
    }

    // A second card under the same name: the first layer names no single card.
    onBackground([] {
        // The application is fetched through its background accessor because the twin is inserted
        // into the background context, and objects that are to be related must belong to the same
        // context.
        const Ref<ZLApplication> application = ZLCoreData::currentApplicationBack();
        ASSERT_TRUE(application);
        const Ref<ZLXib> twin = ZLCoreData::backgroundContext()->insert<ZLXib>();
        ASSERT_TRUE(twin);
        twin->setXibID(QStringLiteral("Main"));
        twin->setUpdateID(QStringLiteral("1"));
        application->addXibsObject(twin.get());
    });
    // The same metadata that was accepted before now fails, because Main matches two cards and
    // neither may be picked by chance. The tab stored by the first import is gone as well, so a
    // failed template does not leave the old one showing.
    EXPECT_FALSE(importMetadata(metadataWith(both), QStringLiteral("R1")).flag);
    EXPECT_EQ(ZLCoreData::reportWithID(QStringLiteral("R1"))->tabsCount(), 0);
}

// One template object under each word of the grid group, the cover flow and the action
// collection: what each body keeps of keys that are missing, mistyped or not its own.
struct TemplateBodyCase
{
    const char *name;
    const char *templateObject;
    const char *kind; // "grid", "flow" or "bare"
    bool groupAllContacts;
    // Compared for the grid and flow kinds. The grid kind also uses groupAllContacts and
    // primaryColumns, the flow kind nameColumn and imageSource. What a kind does not use holds a
    // neutral value in the table, and a "bare" case reads none of these fields.
    int columns;
    int primaryColumns;
    const char *nameColumn;
    const char *imageSource;
};

// Test lines name a case by its name.
void PrintTo(const TemplateBodyCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class TemplateBodyTest : public GridTemplatesImportTest, public ::testing::WithParamInterface<TemplateBodyCase>
{
};

TEST_P(TemplateBodyTest, KeepsWhatItsBodyReads)
{
    const TemplateBodyCase &c = GetParam();
    storeReportR1();
    ASSERT_TRUE(importMetadata(metadataWith(json(c.templateObject)), QStringLiteral("R1")).flag);
    const Ref<ZLTemplate> shown = templateOfTab(QStringLiteral("R1"), QStringLiteral("T"));
    ASSERT_TRUE(shown);
    const QString kind = QString::fromLatin1(c.kind);
    if (kind == QLatin1String("grid")) {
        const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(shown);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->groupAllContacts(), c.groupAllContacts);
        EXPECT_EQ(grid->columnsArray().size(), c.columns);
        int primary = 0;
        // Counts the primary columns instead of naming them, so one number tells the SimpleGrid
        // body, which clears the marks, from the other grid words, which keep them.
        for (const Ref<ZLGridColumn> &column : grid->columnsArray())
            primary += column->isPrimary() ? 1 : 0;
        EXPECT_EQ(primary, c.primaryColumns);
    } else if (kind == QLatin1String("flow")) {
        const Ref<ZLContacts> flow = platform::store::ref_cast<ZLContacts>(shown);
        ASSERT_TRUE(flow);
        EXPECT_EQ(flow->columnsArray().size(), c.columns);
        EXPECT_EQ(flow->columnNameDataItemID(), QString::fromLatin1(c.nameColumn));
        EXPECT_EQ(flow->imageSource(), QString::fromLatin1(c.imageSource));
    } else {
        // Both casts must be empty, so the template is of neither richer class. The DataItemID and
        // the column given in the table's case are keys this body does not read, and the last
        // check covers the entire store, so a column that was made but left unattached would fail
        // too.
        EXPECT_FALSE(platform::store::ref_cast<ZLGrid>(shown));
        EXPECT_FALSE(platform::store::ref_cast<ZLContacts>(shown));
        EXPECT_EQ(shown->dataItemID(), QString());
        EXPECT_EQ(countOf<ZLGridColumn>(), 0);
    }
}

// The cases differ in one detail each. In ListCollection the number 1 counts as true and the entry
// without an ID is skipped, so two entries give one column; in the Dashboard case the text "true"
// is not taken as a boolean. An object in place of the GridColumns array gives no columns without
// failing the import, and a cover flow without HeaderImageSource falls back to "DataItem".
INSTANTIATE_TEST_SUITE_P(
    Words, TemplateBodyTest,
    ::testing::Values(
        TemplateBodyCase{"SimpleGridDropsEveryPrimary",
                         R"({"ID": "TP", "Type": "SimpleGrid", "GridColumns": [{"ID": "A", "IsPrimary": true}, {"ID": "B"}]})",
                         "grid", false, 2, 0, "", ""},
        TemplateBodyCase{"GridKeepsTheColumnsOwnPrimary",
                         R"({"ID": "TP", "Type": "Grid", "GridColumns": [{"ID": "A", "IsPrimary": true}, {"ID": "B", "IsPrimary": false}]})",
                         "grid", false, 2, 1, "", ""},
        TemplateBodyCase{"ListCollectionKeepsTheColumnsOwnPrimary",
                         R"({"ID": "TP", "Type": "ListCollection", "GroupAllContacts": 1,
                             "GridColumns": [{"ID": "A", "IsPrimary": true}, {"NoID": "B"}]})",
                         "grid", true, 1, 1, "", ""},
        TemplateBodyCase{"GroupAllContactsAsTextIsAbsent",
                         R"({"ID": "TP", "Type": "Dashboard", "GroupAllContacts": "true"})", "grid", false, 0, 0, "", ""},
        TemplateBodyCase{"GridColumnsAsAnObjectGiveNoColumns",
                         R"({"ID": "TP", "Type": "Grid", "GroupAllContacts": true, "GridColumns": {"ID": "A"}})", "grid", true, 0, 0,
                         "", ""},
        TemplateBodyCase{"CoverFlowDefaults", R"({"ID": "TP", "Type": "CoverFlow", "GridColumns": [{"ID": "A"}]})", "flow", false,
                         1, 0, "", "DataItem"},
        TemplateBodyCase{"CoverFlowTitleColumnAndSource",
                         R"({"ID": "TP", "Type": "CoverFlow", "SectionSourceColumnID": "C1", "HeaderImageSource": "URL"})", "flow",
                         false, 0, 0, "C1", "URL"},
        TemplateBodyCase{"ActionCollectionReadsOnlyTheFrame",
                         R"({"ID": "TP", "Type": "ActionCollection", "DataItemID": "DI1", "GridColumns": [{"ID": "A"}]})", "bare",
                         false, 0, 0, "", ""}),
    [](const ::testing::TestParamInfo<TemplateBodyCase> &info) { return std::string(info.param.name); });

TEST_F(GridTemplatesImportTest, DashboardLayoutLookupThatFails_LeavesTheLayoutsAlone)
{
    storeReportR1();
    openConnections();
    // Renaming the table makes the lookup of layouts fail with a real SQL error, while the rest of
    // the import keeps working on its own tables.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLDashboardLayout RENAME TO ZLDashboardLayoutGone")), SQLITE_OK);
    platform::log::Capture capture;
    const CompletionRecord record = importMetadata(metadataWith(json(R"({"ID": "TP", "Type": "Dashboard", "LayoutsUpdateID": "u1"})")),
                                                   QStringLiteral("R1"));
    // Renamed back before the checks, since countOf reads this table at the end. No test assertion
    // stands between the two renames, so a failed expectation about the import cannot leave the
    // table under its other name.
    ASSERT_EQ(rawSql(QStringLiteral("ALTER TABLE ZLDashboardLayoutGone RENAME TO ZLDashboardLayout")), SQLITE_OK);
    // Taken for "none", the failed read would have made a second layout for the template ID;
    // the import goes on without touching the layouts.
    EXPECT_TRUE(record.flag);
    EXPECT_TRUE(capture.contains(QStringLiteral("DashBoardLayout id:TP fetch error: ")));
    EXPECT_FALSE(capture.contains(QStringLiteral("Dashboard layout of TP not fetched")));
    const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(templateOfTab(QStringLiteral("R1"), QStringLiteral("T")));
    ASSERT_TRUE(grid);
    // The template is stored without a layout, and none was added: the layout step was skipped,
    // not repeated with a guess.
    EXPECT_FALSE(grid->dashboardLayout());
    EXPECT_EQ(countOf<ZLDashboardLayout>(), 0);
}

TEST_F(GridTemplatesImportTest, Columns_ReadEachKeyWithItsTypeAndDefault)
{
    platform::log::Capture capture;
    onBackground([] {
        const auto column = [](const char *text) { return ZLCoreDataImport::parseColumn(json(text)); };
        // Without a textual ID there is no column. The number 5 is not converted to text, so it
        // counts as no ID.
        EXPECT_FALSE(column(R"({"ColumnType": "Text"})"));
        EXPECT_FALSE(column(R"({"ID": 5})"));

        // The position is read from the key "Ordnial", as the next column shows. "Ordinal" is a
        // key the parser does not know, so the 4 is ignored and the ordinal stays 0.
        const Ref<ZLGridColumn> plain = column(R"({"ID": "A", "Ordinal": 4})");
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->columnType(), QStringLiteral(""));
        EXPECT_EQ(plain->ordinal(), 0);
        // Primary and visible are on by default, frozen is off. The template bodies rely on this:
        // a simple grid has to take the primary mark away.
        EXPECT_TRUE(plain->isPrimary());
        EXPECT_TRUE(plain->isVisible());
        EXPECT_FALSE(plain->isFrozen());
        EXPECT_EQ(plain->phoneType(), QStringLiteral("Mobile"));
        EXPECT_FALSE(plain->showMapIfAddress());

        const Ref<ZLGridColumn> typed = column(R"({"ID": "B", "ColumnType": "BarChart", "Ordnial": 3.7, "IsFrozen": true,
            "IsPrimary": false, "AdditionalData1": "showmap"})");
        // An unsupported type falls back to "Text" and logs a message. The ordinal 3.7 is cut to
        // 3, and IsFrozen is discarded because the column is not primary.
        EXPECT_EQ(typed->columnType(), QStringLiteral("Text"));
        EXPECT_EQ(typed->ordinal(), 3);
        EXPECT_FALSE(typed->isFrozen());
        EXPECT_FALSE(typed->showMapIfAddress());
        // The type match is case-sensitive: "text" is not recognised and reaches "Text" only
        // through the fallback. The returned type cannot show this, but the count of log messages
        // at the end does.
        EXPECT_EQ(column(R"({"ID": "C", "ColumnType": "text"})")->columnType(), QStringLiteral("Text"));
        EXPECT_TRUE(column(R"({"ID": "D", "IsFrozen": 1})")->isFrozen());
        for (const QString &type : ZLCoreDataImport::supportedGridColumnTypes())
            EXPECT_EQ(ZLCoreDataImport::parseColumn(QJsonObject{{QStringLiteral("ID"), QStringLiteral("E")},
                                                                {QStringLiteral("ColumnType"), type}})->columnType(), type);
    });
    EXPECT_EQ(ZLCoreDataImport::supportedGridColumnTypes().size(), 15);
    int notFound = 0;
    for (const QString &line : capture.lines())
        notFound += line.contains(QLatin1String("Column Type Not Found : ")) ? 1 : 0;
    // The two messages belong to "BarChart" and "text". The column that gives no type logs
    // nothing, and neither do the supported types run through above.
    EXPECT_EQ(notFound, 2);
}

TEST_F(GridTemplatesImportTest, GaugesAndNavigation_TakeOnlyValuesOfTheirType)
{
    onBackground([] {
        const Ref<ZLGauge> empty = ZLCoreDataImport::parseGauge(QJsonObject());
        EXPECT_EQ(empty->gaugeType(), QStringLiteral("Full"));
        EXPECT_FALSE(empty->displaysAsPercent());
        // Values that are not given stay absent instead of becoming empty value objects, so code
        // that draws a gauge can tell "not set" from a value.
        EXPECT_FALSE(empty->actualValue() || empty->maximunValue() || empty->minimumValue() || empty->targetValue());
        EXPECT_EQ(empty->rangesCount(), 0);

        // The gauge's own limits and its ranges want opposite types. MaxValue must be text, so the
        // number 100 is ignored; a range's Max must be a number, so the text "40" is ignored. The
        // boolean true counts as the number 1 for Min, and the entry 7 is no object and gives no
        // range.
        const Ref<ZLGauge> gauge = ZLCoreDataImport::parseGauge(json(R"({"MaxValue": 100, "ActualValue": "C3",
            "IsActualValueFromDI": true, "ColorRanges": [{"Max": "40", "Min": true, "Color": " #FF 0000 "}, 7]})"));
        EXPECT_FALSE(gauge->maximunValue());
        ASSERT_TRUE(gauge->actualValue());
        EXPECT_TRUE(gauge->actualValue()->isFromDataItem());
        ASSERT_EQ(gauge->rangesCount(), 1);
        const Ref<ZLGaugeRange> range = gauge->ranges().first();
        EXPECT_FALSE(range->endValue());
        ASSERT_TRUE(range->startValue());
        EXPECT_EQ(range->startValue()->value(), QStringLiteral("1"));
        // Blanks inside and around the colour text are removed before it is read, so " #FF 0000 "
        // becomes #FF0000.
        EXPECT_EQ(range->color(), QColor(255, 0, 0));
        // Max ends up as the range's end value, stored as text: the number 2.5 becomes "2.5", with
        // the fraction kept.
        EXPECT_EQ(ZLCoreDataImport::parseGauge(json(R"({"ColorRanges": [{"Max": 2.5}]})"))->ranges().first()->endValue()->value(),
                  QStringLiteral("2.5"));

        // The report to open is what makes a navigation; a template name alone gives none.
        EXPECT_FALSE(ZLCoreDataImport::parseNavigation(json(R"({"OpenTemplate": "T"})")));
        // The raw string needs its own delimiter, j, because the text holds a closing bracket
        // followed by a quote in "(ALL)", which would end a plain raw string early.
        const Ref<ZLNavigation> navigation = ZLCoreDataImport::parseNavigation(json(R"j({"OpenReport": "R2",
            "NavigationMappings": [{"SlicerID": "00000000-0000-0000-0000-000000000000", "Value": "C1"},
                                   {"SlicerID": "S1", "Value": "(ALL)"}, {"Value": "C2"}, 3],
            "NavigationParametersMappings": [{"ReportParameterID": "P1", "DataItemColumnID": "C1", "CompareByID": true},
                                             {"DataItemColumnID": "C2"}]})j"));
        ASSERT_TRUE(navigation);
        EXPECT_EQ(navigation->openTemplateID(), QStringLiteral(""));
        // Only the S1 entry is kept; among those dropped are the entry without a SlicerID and the
        // bare number 3. The value "(ALL)" is not taken for a column ID. Of the two parameter
        // mappings, the one without a ReportParameterID is dropped.
        ASSERT_EQ(navigation->navigationMappingsArray().size(), 1);
        EXPECT_EQ(navigation->navigationMappingsArray().first()->slicerID(), QStringLiteral("S1"));
        EXPECT_EQ(navigation->navigationMappingsArray().first()->valueFromSourceColumnID(), QStringLiteral(""));
        ASSERT_EQ(navigation->ParametersMappingsArray().size(), 1);

        // A column format and a spark chart both need their Type; the other keys alone make no
        // object.
        EXPECT_FALSE(ZLCoreDataImport::parseColumnFormat(json(R"({"FormatString": "0.00"})")));
        EXPECT_FALSE(ZLCoreDataImport::parseColumnSparkChart(json(R"({"Color": "#000000"})")));
        const Ref<ZLSparkChart> spark = ZLCoreDataImport::parseColumnSparkChart(json(R"({"Type": "Line"})"));
        EXPECT_EQ(spark->color(), SkinColors::defaultHandler().containerBackgroundColor());
        EXPECT_TRUE(spark->dataSourceIds().isEmpty());
    });
}

TEST_F(GridTemplatesImportTest, Rules_AreBuiltWholeOrNotAtAll)
{
    // Counts in the background context itself, so objects that were inserted but never saved would
    // be included. It must be called on that context's queue, hence the performAndWait around its
    // uses.
    const auto countOnBackground = [](const QString &entity) {
        platform::Error error;
        return ZLCoreData::backgroundContext()->countForFetchRequest(platform::store::FetchRequest(entity), &error);
    };
    struct Case
    {
        const char *rule;
        bool made;
    };
    // In order: no ExecutionOrdinal; an operand without its Value; an operand that does not say
    // whether its value is a column ID; an operator without OperatorRawValue; a complete rule; and
    // a rule whose LeftOperand is text. The last is made because something that is no object
    // counts as not given, while an incomplete object spoils the whole rule.
    const Case cases[] = {
        {R"({"LeftOperand": {"IsValueDIColumnID": true, "Value": "C1"}})", false},
        {R"({"ExecutionOrdinal": 2, "LeftOperand": {"IsValueDIColumnID": true}})", false},
        {R"({"ExecutionOrdinal": 2, "LeftOperand": {"Value": "C1"}})", false},
        {R"({"ExecutionOrdinal": 2, "LeftOperand": {"IsValueDIColumnID": true, "Value": "C1"},
             "RightOperand": {"IsValueDIColumnID": false, "Value": "5"}, "ConditionOperator": {"Category": 0}})", false},
        {R"({"ExecutionOrdinal": 2, "LeftOperand": {"IsValueDIColumnID": true, "Value": "C1"},
             "RightOperand": {"IsValueDIColumnID": false, "Value": "5"},
             "ConditionOperator": {"Category": 0, "OperatorRawValue": 3}, "UiFormat": {}})", true},
        {R"({"ExecutionOrdinal": 1, "LeftOperand": "C1"})", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        onBackground([&] {
            const Ref<ZLConditionalRule> rule = ZLCoreDataImport::parseConditionalRule(json(c.rule));
            EXPECT_EQ(bool(rule), c.made);
        });
    }
    ZLCoreData::backgroundContext()->performAndWait([&] {
        // Two rules were made. Both operands and the operator come from the complete one, since
        // the rule with the text operand has none. The fourth case has two good operands and fails
        // only at the operator, so a parser that left them behind would raise the operand count to
        // 4.
        EXPECT_EQ(countOnBackground(QStringLiteral("ZLConditionalRule")), 2);
        EXPECT_EQ(countOnBackground(QStringLiteral("ZLConditionOperand")), 2);
        EXPECT_EQ(countOnBackground(QStringLiteral("ZLConditionOperator")), 1);
    });
    EXPECT_EQ(countOf<ZLConditionalRule>(), 2);
}

TEST_F(GridTemplatesImportTest, DemoRules_ReadBackAndColourEachRowOfTheirColumn)
{
    const QVariantMap demo = ZLCoreDataImport::conditionsDemoRules();
    ASSERT_EQ(demo.keys(), QStringList{QStringLiteral("ConditionalFormatRules")});
    const QVariantList records = demo.value(QStringLiteral("ConditionalFormatRules")).toList();
    const QStringList colors = {QStringLiteral("00FF00"), QStringLiteral("ACFF00"), QStringLiteral("FDD017"),
                                QStringLiteral("FF7B00"), QStringLiteral("FF0000")};
    ASSERT_EQ(records.size(), colors.size());
    for (int i = 0; i < int(records.size()); ++i) {
        SCOPED_TRACE(i);
        const QVariantMap record = records.at(i).toMap();
        // Rule i + 1 compares column C5 with the text of i + 1 and paints GC5: at i = 2 that is
        // execution ordinal 3, value "3" and colour FDD017. The tests on rows below depend on this
        // pairing of value and colour.
        EXPECT_EQ(record, ZLConditionEvaluator::createConditionRuleTestDictWithExecutionOrdinal(
                              i + 1, QStringLiteral("C5"), QString::number(i + 1), 0, 4, colors.at(i), {QStringLiteral("GC5")}));
    }

    // Works on bare objects, without a catalogue or metadata import. Everything stays inside this
    // one block because the objects belong to the background context.
    onBackground([&] {
        const ZLCoreData::ContextRef background = ZLCoreData::backgroundContext();
        const Ref<ZLGrid> grid = background->insert<ZLGrid>();
        const Ref<ZLGridColumn> column = background->insert<ZLGridColumn>();
        column->setColumnID(QStringLiteral("GC5"));
        column->setGrid(grid);
        // The records as the import reads them, tied to the columns they name.
        for (const QVariant &record : records) {
            const QJsonObject dict = QJsonObject::fromVariantMap(record.toMap());
            const Ref<ZLConditionalRule> rule = ZLCoreDataImport::parseConditionalRule(dict);
            ASSERT_TRUE(rule);
            rule->setGrid(grid);
            // Rules name grid columns, here GC5, while their operand names a data column, C5. The
            // link is made only on a matching ID, so a demo rule aimed at another column would
            // lower the count of five checked below.
            for (const QJsonValue id : dict.value(QStringLiteral("ApplyToGridColumnIDs")).toArray())
                if (id.toString() == column->columnID())
                    rule->addApplyToGridColumnsObject(column.get());
        }
        ASSERT_EQ(column->conditionRules().size(), 5);
        // Builds a row with a single cell in data column C5. The returned reference is a temporary
        // at the call sites; it lives until the end of the full expression, which covers the
        // evaluation of the row.
        const auto rowWith = [&](const QString &value) {
            const Ref<ZLDIRow> row = background->insert<ZLDIRow>();
            const Ref<ZLDICell> cell = background->insert<ZLDICell>();
            cell->setColumnID(QStringLiteral("C5"));
            cell->setValue(value);
            cell->setRow(row);
            return row;
        };
        for (int value = 1; value <= 5; ++value) {
            SCOPED_TRACE(value);
            const Ref<ZLConditionUIFormat> format = column->evaluatedUIFormatForRow(rowWith(QString::number(value)).get());
            ASSERT_TRUE(format);
            // The value selects the colour by position, counted from 1: value 3 takes
            // colors.at(2), which is FDD017.
            EXPECT_EQ(format->foregroundColor(), QColor(QLatin1Char('#') + colors.at(value - 1)));
            EXPECT_EQ(format->backgroundColor(), format->foregroundColor());
        }
        // No rule applies outside the five values. "2.5" must not be rounded or cut to 2, and "C5"
        // shows that the column ID in the operand is looked up and not compared as text.
        for (const char *value : {"0", "6", "2.5", "C5"})
            EXPECT_FALSE(column->evaluatedUIFormatForRow(rowWith(QString::fromLatin1(value)).get())) << value;
    });
}

TEST_F(GridTemplatesImportTest, Slicers_TakeTheirMappingsAndStoredValues)
{
    onBackground([] {
        // Stored as "b" before "a", so the sorted order expected below cannot come from the order
        // of insertion. The S2 value is there to show that values are chosen by slicer ID.
        for (const char *value : {"b", "a"}) {
            const Ref<ZLSlicerValue> stored = ZLCoreData::backgroundContext()->insert<ZLSlicerValue>();
            stored->setSlicerID(QStringLiteral("S1"));
            stored->setValue(QString::fromLatin1(value));
        }
        const Ref<ZLSlicerValue> other = ZLCoreData::backgroundContext()->insert<ZLSlicerValue>();
        other->setSlicerID(QStringLiteral("S2"));
        other->setValue(QStringLiteral("c"));
    });
    onBackground([] {
        EXPECT_FALSE(ZLCoreDataImport::parseSlicer(json(R"({"ID": 7})")));
        const Ref<ZLSlicer> bare = ZLCoreDataImport::parseSlicer(json(R"({"ID": "S9", "SingleSelect": "false"})"));
        ASSERT_TRUE(bare);
        // SingleSelect is on by default, and the text "false" is not a boolean, so it does not
        // switch it off. The real false of the next slicer does.
        EXPECT_TRUE(bare->isSingleSelect());
        EXPECT_EQ(bare->name(), QStringLiteral(""));
        EXPECT_EQ(bare->slicerMappingsCount(), 0);
        EXPECT_EQ(bare->valuesCount(), 0);
        const Ref<ZLSlicer> full = ZLCoreDataImport::parseSlicer(json(R"({"ID": "S1", "FriendlyName": "Status",
            "SingleSelect": false, "SlicerMappings": [{"TabID": "T1", "SourceDataItemColumn": "C4"},
            {"TabID": "T2", "SourceDataItemColumn": 4}, "x"]})"));
        EXPECT_FALSE(full->isSingleSelect());
        // Of three entries one remains: the mapping for T2 has a number where a column ID in text
        // is needed, and "x" is no object.
        EXPECT_EQ(full->slicerMappingsCount(), 1);
        ASSERT_EQ(full->valuesArray().size(), 2);
        EXPECT_EQ(full->valuesArray().first()->value(), QStringLiteral("a"));
    });
}

TEST_F(GridTemplatesImportTest, SkinColours_ReadOnTheImportQueueWhileTheMainThreadResetsThem)
{
    // The spark chart's default colour comes from the skin's lazily read colours; the import
    // queue reads them while the screens may reset them on the main thread.
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    // Read before the background work starts, so that there is one fixed colour to compare with,
    // whatever the resets do later.
    const QColor expected = SkinColors::defaultHandler().containerBackgroundColor();
    // perform returns at once, and the block uses this function's locals by reference. The loop
    // further down therefore has to run until done is set, or the locals would be gone while the
    // block still uses them.
    ZLCoreData::backgroundContext()->perform([&] {
        for (int i = 0; i < 300; ++i) {
            const Ref<ZLSparkChart> spark = ZLCoreDataImport::parseColumnSparkChart(json(R"({"Type": "Bar"})"));
            if (!spark || spark->color() != expected)
                ++wrong;
        }
        // Throws away the 300 charts, which were inserted but not saved, so they cannot reach the
        // store with a later save. It comes before done is set because the test may end as soon as
        // the flag is seen.
        ZLCoreData::backgroundContext()->reset();
        done = true;
    });
    while (!done) {
        // Each pass clears the colours, so the next read on the import queue may have to load them
        // again just as another reset happens; that overlap is what the test is after. Running the
        // main queue in between lets work waiting for the main thread go on.
        SkinColors::defaultHandler().resetColors();
        platform::dispatch::runMainFor(1);
    }
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace importtest
