/*
 * Opens the sample publisher's reports in the store and reads the resulting templates back. Each
 * opening imports the reply's data items first and its metadata second, with room for a test to
 * edit the metadata in between; templates are then fetched by report ID and template ID. Besides
 * single values the tests watch the store as a whole: one helper counts records that have lost
 * their owner, another counts records per entity, and together they show whether opening a report
 * again leaves anything behind or doubles it.
 */
#include "tests/import/ViewTemplateTestSupport.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLChartMeasure.h"
#include "Model/CoreData/ZLChartXAxis.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDepartment.h"
#include "Model/CoreData/ZLDetailedMap.h"
#include "Model/CoreData/ZLFormModel.h"
#include "Model/CoreData/ZLFormModelPage.h"
#include "Model/CoreData/ZLFormModelQuestion.h"
#include "Model/CoreData/ZLFormModelSection.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLMap.h"
#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLNews.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLSocialNetwork.h"
#include "Model/CoreData/ZLUrlTemplate.h"
#include "platform/store/Predicate.h"

#include <map>

namespace importtest {
namespace {

using platform::store::Key;
using platform::store::Predicate;

// Two tests loop over this list, so a report added here is opened and also reimported with a
// changed title. Its first tab must hold a template, since the reimport edits that one.
const QStringList kSampleReports{QStringLiteral("FO_TASK_MIX"), QStringLiteral("FO_HANDBOOK"), QStringLiteral("FO_NEWS"),
                                 QStringLiteral("FO_TEAM"),     QStringLiteral("FO_SITES"),    QStringLiteral("FO_SITE_TASKS"),
                                 QStringLiteral("FO_INSPECTION"), QStringLiteral("FO_SITE_CARDS")};

class ViewTemplateSampleTest : public ViewTemplateTest
{
protected:
    void SetUp() override
    {
        ViewTemplateTest::SetUp();
        // The catalogue provides the reports that sampleTemplate() later looks up by ID.
        importCatalogue(Publisher::shared().catalogue());
    }

    // Imports the sample publisher's reply for the report, data items first, as an opening does;
    // the metadata import says whether the report has a tab afterwards.
    static void openSample(const QString &reportID, const std::function<void(QJsonObject &)> &change = {}, bool hasTabs = true)
    {
        const QJsonObject reply = Publisher::shared().report(reportID);
        // Data comes first because a template may need its rows while it is being imported: a
        // DynamicSurvey builds its pages from them.
        EXPECT_TRUE(importReportData(reply.value(QLatin1String("Data")).toObject()).flag) << reportID.toStdString();
        // A change works on this copy, as Qt's JSON objects have value semantics; the reply itself
        // is not altered.
        QJsonObject metadata = reply.value(QLatin1String("ReportMetaData")).toObject();
        if (change)
            change(metadata);
        // Callers pass false for hasTabs when their change leaves the report without a tab, so a
        // false flag is then the expected outcome and not an import failure.
        EXPECT_EQ(importMetadata(metadata, reportID).flag, hasTabs) << reportID.toStdString();
    }

    // Gives null if the report or tab is missing, and also if the template is of another class, as
    // the cast then fails. Asking for T is therefore itself a check of which class the import
    // chose.
    template <class T>
    static Ref<T> sampleTemplate(const QString &reportID, const QString &templateID)
    {
        const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
        if (!report)
            return {};
        const Ref<ZLTab> tab = report->tabWithTemplateID(templateID);
        return tab ? platform::store::ref_cast<T>(tab->template_()) : Ref<T>();
    }

    // Asks the store for a count instead of walking down from the reports, since a record without
    // an owner cannot be reached that way. A failed fetch is recorded as a test failure and the
    // count is still returned.
    template <class T>
    static qint64 countWhere(const Predicate &predicate)
    {
        platform::store::FetchRequest request(T::entityName());
        request.where(predicate);
        platform::Error error;
        const qint64 count = main()->countForFetchRequest(request, &error);
        EXPECT_FALSE(error) << error.localizedDescription().toStdString();
        return count;
    }

    // Records that nothing owns any more, by entity.
    static std::map<std::string, qint64> orphans()
    {
        // An entity with several possible owners is an orphan only if all of those links are null.
        // The grid of a detailed map, for instance, has no tab but does have a master map. If an
        // entity gains another kind of owner, its condition here needs that link too, or owned
        // records would be counted as orphans.
        return {
            {"tab", countWhere<ZLTab>(Key("report").isNull())},
            {"chart", countWhere<ZLChart>(Key("tab").isNull())},
            {"page", countWhere<ZLUrlTemplate>(Key("tab").isNull())},
            {"news", countWhere<ZLNews>(Key("tab").isNull())},
            {"directory", countWhere<ZLPersons>(Key("tab").isNull())},
            {"map", countWhere<ZLMap>(Key("tab").isNull())},
            {"survey", countWhere<ZLFormModel>(Key("tab").isNull())},
            {"grid", countWhere<ZLGrid>(Key("tab").isNull() && Key("masterMap").isNull())},
            {"measure", countWhere<ZLChartMeasure>(Key("chart").isNull())},
            {"axis", countWhere<ZLChartXAxis>(Key("chart").isNull())},
            {"navigation", countWhere<ZLNavigation>(Key("chart").isNull() && Key("map").isNull() && Key("column").isNull())},
            {"column", countWhere<ZLGridColumn>(Key("grid").isNull() && Key("contactTemplate").isNull() && Key("personsTemplate").isNull())},
            {"network", countWhere<ZLSocialNetwork>(Key("persons").isNull())},
            {"department", countWhere<ZLDepartment>(Key("persons").isNull())},
            {"form page", countWhere<ZLFormModelPage>(Key("form").isNull())},
            {"form section", countWhere<ZLFormModelSection>(Key("page").isNull())},
            {"question", countWhere<ZLFormModelQuestion>(Key("form").isNull())},
            {"icon", countWhere<ZLAppIcon>(Key("application").isNull() && Key("column").isNull() && Key("form").isNull())},
        };
    }

    // Complements orphans(): a duplicate that is still attached to an owner passes there but
    // raises a number here. Returning a map lets two snapshots be compared in one step.
    static std::map<std::string, qint64> totals()
    {
        return {{"template", countOf<ZLTemplate>()},      {"tab", countOf<ZLTab>()},
                {"measure", countOf<ZLChartMeasure>()},    {"axis", countOf<ZLChartXAxis>()},
                {"navigation", countOf<ZLNavigation>()},   {"column", countOf<ZLGridColumn>()},
                {"network", countOf<ZLSocialNetwork>()},   {"department", countOf<ZLDepartment>()},
                {"form page", countOf<ZLFormModelPage>()}, {"form section", countOf<ZLFormModelSection>()},
                {"question", countOf<ZLFormModelQuestion>()}, {"icon", countOf<ZLAppIcon>()}};
    }

    static void expectNoOrphans()
    {
        // The counts are expected and not asserted, so one run names each entity that has
        // leftovers.
        for (const auto &[entity, count] : orphans())
            EXPECT_EQ(count, 0) << entity;
    }
};

TEST_F(ViewTemplateSampleTest, EachSampleKind_IsReadBackThroughTheLookups)
{
    // All eight are opened before anything is read, so the checks also show that later openings
    // leave the templates of earlier reports intact.
    for (const QString &reportID : kSampleReports)
        openSample(reportID);

    const Ref<ZLChart> pie = sampleTemplate<ZLChart>(QStringLiteral("FO_TASK_MIX"), QStringLiteral("T_FO_TASK_MIX"));
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->type(), QStringLiteral("PieChart"));
    ASSERT_TRUE(pie->dataItem());
    EXPECT_EQ(pie->dataItem()->rowsCount(), 5);
    ASSERT_EQ(pie->measuresArray().size(), 2);
    EXPECT_EQ(pie->measuresArray().at(0)->name(), QStringLiteral("Tasks"));
    EXPECT_EQ(pie->measuresArray().at(1)->name(), QStringLiteral("Hours"));
    ASSERT_TRUE(pie->xAxis());
    EXPECT_EQ(pie->xAxis()->orderByDataItemColumnID(), QStringLiteral("C1"));
    ASSERT_TRUE(pie->navigation());
    EXPECT_EQ(pie->navigation()->openReportID(), QStringLiteral("OPS_TASKS"));

    const Ref<ZLUrlTemplate> handbook = sampleTemplate<ZLUrlTemplate>(QStringLiteral("FO_HANDBOOK"), QStringLiteral("T_FO_HANDBOOK"));
    ASSERT_TRUE(handbook);
    EXPECT_EQ(handbook->urlSourceType(), QStringLiteral("Constant"));
    // The publisher's own two-page handbook, which greets the user the token was issued to.
    EXPECT_TRUE(handbook->urlSourceValue().endsWith(QStringLiteral("pages/handbook.html"))) << handbook->urlSourceValue().toStdString();
    EXPECT_TRUE(handbook->sendAccessToken());

    const Ref<ZLNews> news = sampleTemplate<ZLNews>(QStringLiteral("FO_NEWS"), QStringLiteral("T_FO_NEWS"));
    ASSERT_TRUE(news);
    ASSERT_TRUE(news->dataitem());
    EXPECT_EQ(news->dataitem()->rowsCount(), 6);
    EXPECT_EQ(news->categoryDictionary().size(), 5);
    EXPECT_EQ(news->categoryDictionary().value(QStringLiteral("safety")).toString(), QStringLiteral("e941"));
    EXPECT_EQ(news->dataItemDateColumnID(), QStringLiteral("C5"));

    const Ref<ZLContacts> cards = sampleTemplate<ZLContacts>(QStringLiteral("FO_SITE_CARDS"), QStringLiteral("T_FO_SITE_CARDS"));
    ASSERT_TRUE(cards);
    ASSERT_TRUE(cards->dataItem());
    EXPECT_EQ(cards->dataItem()->rowsCount(), 6);
    EXPECT_EQ(cards->imageSource(), QStringLiteral("URL"));
    EXPECT_EQ(cards->columnImageDataItemID(), QStringLiteral("C7"));
    EXPECT_EQ(cards->columnNameDataItemID(), QStringLiteral("C1"));
    EXPECT_EQ(cards->columnsArray().size(), 3);
    EXPECT_EQ(cards->outGridActionsArray().size(), 2);

    const Ref<ZLPersons> team = sampleTemplate<ZLPersons>(QStringLiteral("FO_TEAM"), QStringLiteral("T_FO_TEAM"));
    ASSERT_TRUE(team);
    ASSERT_TRUE(team->dataItem());
    EXPECT_EQ(team->dataItem()->rowsCount(), 40);
    EXPECT_EQ(team->columnsCount(), 3);
    EXPECT_EQ(team->socialNetworksCount(), 1);
    EXPECT_EQ(team->departmentsCount(), 5);
    EXPECT_EQ(team->imageType(), QStringLiteral("Avatar"));
    EXPECT_EQ(team->phoneGridColumnID(), QStringLiteral("GC_FO_TEAM_PHONE"));
    // Another tab of the same report, with a data item of its own: 40 rows for the team against 10
    // here, so a mix-up of the two would show.
    const Ref<ZLPersons> office = sampleTemplate<ZLPersons>(QStringLiteral("FO_TEAM"), QStringLiteral("T_FO_HEAD_OFFICE"));
    ASSERT_TRUE(office);
    ASSERT_TRUE(office->dataItem());
    EXPECT_EQ(office->dataItem()->rowsCount(), 10);
    EXPECT_EQ(office->socialNetworksCount(), 2);
    EXPECT_EQ(office->imageType(), QStringLiteral("URL"));

    const Ref<ZLMap> sites = sampleTemplate<ZLMap>(QStringLiteral("FO_SITES"), QStringLiteral("T_FO_SITES"));
    ASSERT_TRUE(sites);
    // An ordinary map must not turn up as a detailed one; the cast gives null for the wrong class.
    EXPECT_FALSE(platform::store::ref_cast<ZLDetailedMap>(sites));
    ASSERT_TRUE(sites->dataItem());
    EXPECT_EQ(sites->dataItem()->rowsCount(), 6) << "Harbour Depot holds two rows at one place";
    EXPECT_EQ(sites->locationCoordinatesDataItemColumnID(), QStringLiteral("C3"));
    EXPECT_EQ(sites->markerColumnID(), QStringLiteral("C6"));
    EXPECT_EQ(sites->markerDefaultColorHex(), QStringLiteral("#0e7bbc"));

    const Ref<ZLDetailedMap> siteTasks = sampleTemplate<ZLDetailedMap>(QStringLiteral("FO_SITE_TASKS"), QStringLiteral("T_FO_SITE_TASKS"));
    ASSERT_TRUE(siteTasks);
    // This grid hangs on the map and not on a tab, which is why orphans() accepts a master map as
    // its owner.
    ASSERT_TRUE(siteTasks->detailedGrid());
    EXPECT_EQ(siteTasks->detailedGrid()->templateID(), QStringLiteral("T_FO_SITE_TASKS_GRID"));
    EXPECT_EQ(siteTasks->markerDefaultColorHex(), QStringLiteral("#C62828"));
    EXPECT_TRUE(ZLCoreData::reportWithID(QStringLiteral("FO_SITE_TASKS"))->dataItemWithID(QStringLiteral("DI_TASKS")));

    const Ref<ZLFormModel> inspection = sampleTemplate<ZLFormModel>(QStringLiteral("FO_INSPECTION"), QStringLiteral("T_FO_INSPECTION"));
    ASSERT_TRUE(inspection);
    EXPECT_EQ(inspection->name(), QStringLiteral("Site inspection"));
    EXPECT_TRUE(inspection->needConfirmation());
    ASSERT_TRUE(inspection->formIcon());
    EXPECT_EQ(inspection->callback().toMap().value(QStringLiteral("Campaign")).toString(), QStringLiteral("Winter 2026"));
    EXPECT_EQ(inspection->pagesCount(), 3);
    QSet<QString> kinds;
    QSet<QString> shown;
    // Gathers the question IDs listed by the sections, so the loop below can show that no question
    // is left off the form. ReportParam questions are exempt from that check.
    for (const Ref<ZLFormModelPage> &page : inspection->pages())
        for (const Ref<ZLFormModelSection> &section : page->sections())
            for (const QString &id : section->displayQuestionIDs())
                shown.insert(id);
    for (const Ref<ZLFormModelQuestion> &question : inspection->questions()) {
        kinds.insert(question->questionType());
        if (question->questionType() != QLatin1String("ReportParam")) {
            EXPECT_TRUE(shown.contains(question->questionID())) << question->questionID().toStdString();
        }
    }
    // Sets are compared, so order and repeats do not matter, but a missing kind fails just as an
    // unexpected one does.
    const QSet<QString> everyKind{QStringLiteral("ShortText"), QStringLiteral("Paragraph"), QStringLiteral("Date"),
                                  QStringLiteral("Rating"), QStringLiteral("SingleChoice"), QStringLiteral("MultipleChoice"),
                                  QStringLiteral("Boolean"), QStringLiteral("ReportParam")};
    EXPECT_EQ(kinds, everyKind);

    // The same report's second tab builds its form from the rows of a data item.
    const Ref<ZLFormModel> feedback = sampleTemplate<ZLFormModel>(QStringLiteral("FO_INSPECTION"), QStringLiteral("T_FO_VISIT_FEEDBACK"));
    ASSERT_TRUE(feedback);
    EXPECT_EQ(feedback->type(), QStringLiteral("DynamicSurvey"));
    EXPECT_FALSE(feedback->showWelcomeScreen());
    EXPECT_EQ(feedback->pagesCount(), 2);
    EXPECT_EQ(feedback->questionsCount(), 8);
    QSet<QString> rowKinds;
    // A list and not a set, so that a question listed twice would push the count beyond 7.
    QStringList listed;
    for (const Ref<ZLFormModelQuestion> &question : feedback->questions())
        rowKinds.insert(question->questionType());
    for (const Ref<ZLFormModelPage> &page : feedback->pages())
        for (const Ref<ZLFormModelSection> &section : page->sections())
            listed += section->displayQuestionIDs();
    EXPECT_EQ(rowKinds, everyKind);
    EXPECT_EQ(listed.size(), 7) << "all but the hidden report parameter";
    EXPECT_FALSE(listed.contains(QStringLiteral("VQ_SOURCE")));
    expectNoOrphans();
}

TEST_F(ViewTemplateSampleTest, ReimportingEachSample_ReplacesItsTemplate_AndLeavesNoOrphans)
{
    for (const QString &reportID : kSampleReports) {
        SCOPED_TRACE(reportID.toStdString());
        openSample(reportID);
        // The snapshot includes the samples opened in earlier rounds, as the store is kept through
        // the loop. The second opening has to end at the same figures, which rules out both
        // duplicates and lost children.
        const std::map<std::string, qint64> once = totals();
        const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
        ASSERT_TRUE(report);
        // The ID is copied out now, since the second import may replace the template record it
        // comes from.
        const QString templateID = report->tabsArray().value(0)->template_()->templateID();
        // The new title marks the second reply, so finding it afterwards shows that the old
        // template was not simply kept.
        openSample(reportID, [](QJsonObject &metadata) {
            metadata.insert(QStringLiteral("ReportUpdateID"), QStringLiteral("changed"));
            // Values taken from Qt's JSON containers are copies, so the edited template has to be
            // written back level by level: into the tab, the tab into the list, the list into the
            // metadata. Leaving out one step would lose the change.
            QJsonArray tabs = metadata.value(QLatin1String("Tabs")).toArray();
            QJsonObject tab = tabs.at(0).toObject();
            QJsonObject shown = tab.value(QLatin1String("Template")).toObject();
            shown.insert(QStringLiteral("TemplateTitle"), QStringLiteral("Changed"));
            tab.insert(QStringLiteral("Template"), shown);
            tabs.replace(0, tab);
            metadata.insert(QStringLiteral("Tabs"), tabs);
        });
        EXPECT_EQ(sampleTemplate<ZLTemplate>(reportID, templateID)->title(), QStringLiteral("Changed"));
        EXPECT_EQ(totals(), once);
        expectNoOrphans();
    }
}

TEST_F(ViewTemplateSampleTest, ChangedTemplates_KeepOnlyWhatTheNewReplyHolds)
{
    // The unchanged replies go in first, so that the second round has an old axis, navigation,
    // map, grid, pages and questions to remove.
    openSample(QStringLiteral("FO_TASK_MIX"));
    openSample(QStringLiteral("FO_SITE_TASKS"));
    openSample(QStringLiteral("FO_INSPECTION"));
    // Turns an edit of the first tab's template into a change for openSample(). The returned
    // function holds its own copy of change because it runs after this call has ended, when a
    // captured reference would dangle. ReportUpdateID stays as the publisher sends it, so the
    // edits must take effect without a new one.
    const auto changeTemplate = [](const std::function<void(QJsonObject &)> &change) {
        return [change](QJsonObject &metadata) {
            QJsonArray tabs = metadata.value(QLatin1String("Tabs")).toArray();
            QJsonObject tab = tabs.at(0).toObject();
            QJsonObject shown = tab.value(QLatin1String("Template")).toObject();
            change(shown);
            tab.insert(QStringLiteral("Template"), shown);
            tabs.replace(0, tab);
            metadata.insert(QStringLiteral("Tabs"), tabs);
        };
    };
    // The pie gains a third series and loses its axis and navigation.
    openSample(QStringLiteral("FO_TASK_MIX"), changeTemplate([](QJsonObject &shown) {
        QJsonArray measures = shown.value(QLatin1String("Measures")).toArray();
        measures.append(QJsonObject{{QStringLiteral("MeasureID"), QStringLiteral("M_FO_TASKS_AGAIN")}, {QStringLiteral("DataItemColumnID"), QStringLiteral("C2")}});
        shown.insert(QStringLiteral("Measures"), measures);
        // With the two keys gone, the stored axis and navigation must be deleted and not carried
        // over from the first import.
        shown.remove(QStringLiteral("XAxisDataItemColumnID"));
        shown.remove(QStringLiteral("Navigation"));
    }));
    // The detailed map's grid becomes a chart: the tab goes, and the map and grid with it.
    openSample(QStringLiteral("FO_SITE_TASKS"), changeTemplate([](QJsonObject &shown) {
        QJsonObject grid = shown.value(QLatin1String("Grid")).toObject();
        // This type leaves the report without a tab, hence the false passed to openSample() as its
        // last argument.
        grid.insert(QStringLiteral("Type"), QStringLiteral("Chart"));
        shown.insert(QStringLiteral("Grid"), grid);
    }), false);
    // The survey loses its second and third pages and every question but one.
    openSample(QStringLiteral("FO_INSPECTION"), changeTemplate([](QJsonObject &shown) {
        QJsonObject structure = shown.value(QLatin1String("SurveyStructure")).toObject();
        QJsonObject visualization = structure.value(QLatin1String("Visualization")).toObject();
        // Sections belong to pages, so cutting the list to its first page must also remove the
        // sections of the others.
        visualization.insert(QStringLiteral("Pages"), QJsonArray{visualization.value(QLatin1String("Pages")).toArray().at(0)});
        structure.insert(QStringLiteral("Visualization"), visualization);
        structure.insert(QStringLiteral("Questions"), QJsonArray{structure.value(QLatin1String("Questions")).toArray().at(0)});
        shown.insert(QStringLiteral("SurveyStructure"), structure);
    }));

    const Ref<ZLChart> pie = sampleTemplate<ZLChart>(QStringLiteral("FO_TASK_MIX"), QStringLiteral("T_FO_TASK_MIX"));
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->measuresCount(), 3);
    EXPECT_FALSE(pie->xAxis());
    EXPECT_FALSE(pie->navigation());
    // Beside them, the untouched "Spend by supplier" tab keeps its one measure and its axis.
    EXPECT_EQ(countOf<ZLChartMeasure>(), 4);
    // The pie's own axis is gone, so the one left is the supplier chart's. That chart has no
    // navigation, which brings the next count to 0.
    EXPECT_EQ(countOf<ZLChartXAxis>(), 1);
    EXPECT_EQ(countOf<ZLNavigation>(), 0);

    EXPECT_EQ(ZLCoreData::reportWithID(QStringLiteral("FO_SITE_TASKS"))->tabsCount(), 0);
    // No other map sample is opened in this test, so the count over the whole store can be
    // expected to be 0.
    EXPECT_EQ(countOf<ZLMap>(), 0);
    EXPECT_EQ(countOf<ZLGrid>(), 0);

    const Ref<ZLFormModel> inspection = sampleTemplate<ZLFormModel>(QStringLiteral("FO_INSPECTION"), QStringLiteral("T_FO_INSPECTION"));
    ASSERT_TRUE(inspection);
    EXPECT_EQ(inspection->pagesCount(), 1);
    EXPECT_EQ(inspection->questionsCount(), 1);
    // What is left besides the visit feedback tab's two pages, three sections and eight questions.
    EXPECT_EQ(countOf<ZLFormModelPage>(), 1 + 2);
    // The first number is the edited survey's, the second the feedback tab's, which stays complete
    // because the edit reaches just the first tab.
    EXPECT_EQ(countOf<ZLFormModelSection>(), 1 + 3);
    EXPECT_EQ(countOf<ZLFormModelQuestion>(), 1 + 8);
    expectNoOrphans();
}

} // namespace
} // namespace importtest
