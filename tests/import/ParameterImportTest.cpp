/*
 * Turns parameter JSON into stored report and action parameters and reads the result back, first
 * one object at a time and then as whole lists. The single-object tests call the parsers inside
 * the background context and roll it back, so nothing is saved. The list tests go through the
 * import with a completion and then look the parameters up again from the report. Order matters
 * there: the catalogue comes first because it supplies the report, and the data items come before
 * the parameters, because a parameter is linked to its list while it is being imported.
 */
#include "tests/import/ParameterImportSupport.h"

#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportColorParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLReportParameterizedSource.h"
#include "Model/CoreData/ZLReportSimleListParameter.h"
#include "Model/CoreData/ZLReportTableParameter.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace importtest {
namespace {

class ParameterImportTest : public SampleParametersTest
{
protected:
    // The list is taken by value, so sorting leaves the caller's copy alone. Tests use this
    // instead of relying on the order in which the relationship hands its objects out.
    static QList<Ref<ZLReportParameter>> byOrdinal(QList<Ref<ZLReportParameter>> parameters)
    {
        // Stable, so parameters with equal ordinals keep their incoming order.
        std::stable_sort(parameters.begin(), parameters.end(), [](const auto &a, const auto &b) { return a->ordinal() < b->ordinal(); });
        return parameters;
    }

    // Searches the report's own parameters, so the define parameters inside a table are not found
    // here. The catalogue must be imported first, since the report is dereferenced at once; if an
    // identifier occurs twice, the first match wins.
    static Ref<ZLReportParameter> parameterWithID(const QString &id)
    {
        for (const Ref<ZLReportParameter> &p : sampleReport()->reportParameters())
            if (p->parameterID() == id)
                return p;
        return {};
    }

    // The store holds just a report "R1" in an application "A1".
    static void storeBareReport()
    {
        // A1 is marked as default because no test using this store selects an application, and the
        // data item lookups of an import go to the current one.
        importCatalogue(json(R"({"Applications": [{"ApplicationID": "A1", "IsDefault": true,
                                 "Folders": [{"FolderName": "F", "Reports": [{"ReportID": "R1"}]}]}]})"));
    }
};

// What a parameter object gives, read back on both sides: the five codes come from one set of rules.
struct CodeCase
{
    // JSON text of one parameter; it also serves as the failure message, so a failing row names
    // itself.
    const char *object;
    // Depends on the type and the data type together: a plain Signature gives 6, a Signature with
    // DataType datetime gives 0, yet a List with datetime stays at 2.
    int disclosure;
    // An explicit Regular gives 0 and Detail gives 1, while 2 is what remains when nothing
    // applies. Signature and Image get 3 and 4, and an inline FreeText gets 0 without naming a
    // style.
    int labelStyle;
    // 1 unless something changes it: Inline on a FreeText gives 0, and Signature and Image give 2.
    // The searchable list also gives 2 although its object asks for Inline.
    int inputType;
    // Large is 3 and Medium is 2; Small gives 1, the same as no size at all.
    int imageSize;
    // Follows the type and not the data type: 1 for the two data item lists, 2 for
    // DynamicCollection, 3 for ParameterizedList and 0 otherwise. A DynamicCollection with data
    // type time is still 2.
    int typePriority;
};

// Type names are matched with their case: "signature" gives 2, 2, 1, 1, 0, exactly what an object
// with just an ID gives. An empty SearchboxMapToParameterName counts as none, so that list has
// disclosure 2, while "City" turns it into 8.
const CodeCase kCodeCases[] = {
    {R"({"ID": "p", "ParameterType": "Signature"})", 6, 3, 2, 1, 0},
    {R"({"ID": "p", "ParameterType": "Image", "ImageSize": "Large"})", 7, 4, 2, 3, 0},
    {R"({"ID": "p", "ParameterType": "FreeText", "InputType": "Inline"})", 3, 0, 0, 1, 0},
    {R"({"ID": "p", "ParameterType": "FreeText", "InputType": "Popup"})", 3, 2, 1, 1, 0},
    {R"({"ID": "p", "ParameterType": "FreeText", "DataType": "System.DateTime", "LabelStyle": "Detail"})", 0, 1, 1, 1, 0},
    {R"({"ID": "p", "ParameterType": "Signature", "DataType": "datetime"})", 0, 2, 1, 1, 0},
    {R"({"ID": "p", "ParameterType": "DateTimePicker"})", 0, 2, 1, 1, 0},
    {R"({"ID": "p", "ParameterType": "List", "DataType": "datetime"})", 2, 2, 1, 1, 0},
    {R"({"ID": "p", "ParameterType": "DynamicCollection", "DataType": "time"})", 2, 2, 1, 1, 2},
    {R"({"ID": "p", "ParameterType": "MobileDateTime", "DataType": "System.TimeSpan"})", 1, 2, 1, 1, 0},
    {R"({"ID": "p", "ParameterType": "QRScanner", "LabelStyle": "Regular"})", 4, 0, 1, 1, 0},
    {R"({"ID": "p", "ParameterType": "Table"})", 5, 2, 1, 1, 0},
    {R"({"ID": "p", "ParameterType": "DataItemSimpleList", "LabelStyle": "detail", "ImageSize": "Small"})", 2, 2, 1, 1, 1},
    {R"({"ID": "p", "ParameterType": "DataItemColorSimpleList", "ImageSize": "Medium", "InputType": "inline"})", 2, 2, 1, 2, 1},
    {R"({"ID": "p", "ParameterType": "ParameterizedList", "SearchboxMapToParameterName": ""})", 2, 2, 1, 1, 3},
    {R"({"ID": "p", "ParameterType": "ParameterizedList", "InputType": "Inline", "SearchboxMapToParameterName": "City"})", 8, 2, 2, 1, 3},
    {R"({"ID": "p", "ParameterType": "signature"})", 2, 2, 1, 1, 0},
    {R"({"ID": "p"})", 2, 2, 1, 1, 0},
};

// Feeds the same object to both parsers and compares the results through their common base class,
// so a rule changed for one side alone fails here.
TEST_F(ParameterImportTest, Codes_DerivedAlikeForReportAndActionParameters)
{
    for (const CodeCase &c : kCodeCases) {
        const QJsonObject object = json(c.object);
        // The parsers create their objects in the background context, so they run on it. The call
        // waits, which keeps the captured references valid.
        ZLCoreData::backgroundContext()->performAndWait([&] {
            const Ref<ZLReportParameter> report = ZLCoreDataImport::parseReportParameter(object);
            const Ref<ZLActionParameter> action = ZLCoreDataImport::parseActionParameter(object, {}, {});
            // A failed ASSERT leaves just this lambda, so the loop still goes on to the next case.
            ASSERT_TRUE(report) << c.object;
            ASSERT_TRUE(action) << c.object;
            for (const ZLParameter *p : {static_cast<const ZLParameter *>(report.get()), static_cast<const ZLParameter *>(action.get())}) {
                EXPECT_EQ(p->disclosureType(), c.disclosure) << c.object;
                EXPECT_EQ(p->labelStyle(), c.labelStyle) << c.object;
                EXPECT_EQ(p->inputType(), c.inputType) << c.object;
                EXPECT_EQ(p->imageSize(), c.imageSize) << c.object;
                EXPECT_EQ(p->typePriority(), c.typePriority) << c.object;
                EXPECT_TRUE(p->isEnabled());
            }
            // Drops both parsed objects, so the next case starts without them and nothing reaches
            // the store.
            ZLCoreData::backgroundContext()->rollback();
        });
    }
}

// A value of the wrong JSON type is not converted: the text "2" is no ordinal, and neither the
// text "true" nor the number 1 is a boolean. The attribute then gets the same default as for a
// missing key.
TEST_F(ParameterImportTest, KeysOfAnotherType_CountAsAbsent)
{
    ZLCoreData::backgroundContext()->performAndWait([&] {
        const Ref<ZLReportParameter> p = ZLCoreDataImport::parseReportParameter(
            json(R"({"ID": "p", "ParameterName": 5, "Ordinal": "2", "IsMandatory": "true", "IsMultiSelect": 1,
                     "ParameterDefaultValue": null, "Visualization": "DateAndTime", "DataItemID": " D "})"));
        ASSERT_TRUE(p);
        // QString treats a null and an empty text as equal, so this comparison accepts either.
        EXPECT_EQ(p->name(), QStringLiteral(""));
        EXPECT_EQ(p->ordinal(), 0);
        EXPECT_FALSE(p->isMandatory());
        EXPECT_FALSE(p->isMultiSelect());
        EXPECT_EQ(p->defaultValue(), QStringLiteral(""));
        EXPECT_EQ(p->visualization(), QStringLiteral("DateAndTime"));
        EXPECT_EQ(p->dataItemID(), QStringLiteral(" D ")) << "texts are stored untrimmed";
        // A parameter needs an ID that is a text. A number in its place counts as missing, and the
        // whole object is refused instead of getting a default.
        for (const char *rejected : {R"({"ID": 7})", R"({"ParameterName": "x"})", R"({})"})
            EXPECT_FALSE(ZLCoreDataImport::parseReportParameter(json(rejected))) << rejected;
        EXPECT_FALSE(ZLCoreDataImport::parseParameterAllowedMember(json(R"({"Value": "x"})")));
        // An allowed member follows the same rule: the ID is required, whereas a missing Value
        // just gives an empty text.
        const Ref<ZLReportAllowedMember> member = ZLCoreDataImport::parseParameterAllowedMember(json(R"({"ID": "m", "IsDefault": 1})"));
        ASSERT_TRUE(member);
        EXPECT_EQ(member->value(), QStringLiteral(""));
        EXPECT_FALSE(member->isDefault()) << "a report member's default is a JSON boolean";
        // An empty name yields no search source, in line with the empty
        // SearchboxMapToParameterName in the code table.
        EXPECT_FALSE(ZLCoreDataImport::parseSearchSourceForName(QStringLiteral("")));
        ZLCoreData::backgroundContext()->rollback();
    });
}

TEST_F(ParameterImportTest, SampleReport_EveryKindWithItsSourcesDefaultsAndLists)
{
    importSampleCatalogue();
    const CompletionRecord done = importSampleParameters();
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.flag);
    EXPECT_TRUE(done.onMainThread);

    // The equipment table is appended last to the reply but has ordinal 13, so finding it in
    // thirteenth place shows that the ordinal was stored and decides the order, not the position
    // in the array.
    const QList<Ref<ZLReportParameter>> parameters = byOrdinal(sampleReport()->reportParameters());
    QStringList ids;
    for (const auto &p : parameters)
        ids << p->parameterID();
    EXPECT_EQ(ids, QStringList({"P_PRM_REGION", "P_PRM_SITE", "P_PRM_PURPOSE", "P_PRM_PRIORITY", "P_PRM_CONTACT", "P_PRM_FROM",
                                "P_PRM_UNTIL", "P_PRM_ARRIVAL", "P_PRM_KEYWORD", "P_PRM_ASSET", "P_PRM_SIGNATURE", "P_PRM_PHOTOS",
                                "P_PRM_EQUIPMENT", "P_PRM_VISITORS", "P_PRM_LOGIN", "P_PRM_GPS", "P_PRM_DEVICE_TIME"}));

    // The cast yields nothing for an object of another class, so these casts also check which
    // class the import chose for each ParameterType.
    const auto region = ref_cast<ZLReportListParameter>(parameterWithID("P_PRM_REGION"));
    ASSERT_TRUE(region);
    EXPECT_TRUE(region->isMandatory());
    EXPECT_EQ(region->labelStyle(), 1);
    QStringList members;
    // Folds identifier, value and default flag into one text, for example "North=North*", so that
    // a single sorted comparison covers all three.
    for (const auto &m : region->allowedMembers())
        members << m->memberID() + QLatin1Char('=') + m->value() + (m->isDefault() ? QStringLiteral("*") : QString());
    members.sort();
    EXPECT_EQ(members, QStringList({"North=North*", "South=South"}));

    const auto site = ref_cast<ZLReportDynamicCollectionParameter>(parameterWithID("P_PRM_SITE"));
    ASSERT_TRUE(site);
    ASSERT_TRUE(site->source());
    // The source names the parameter whose value the collection depends on; the data item checked
    // below is the list itself. The two are separate links.
    EXPECT_EQ(site->source()->sourceID(), QStringLiteral("P_PRM_REGION"));
    EXPECT_EQ(site->source()->sourceType(), QStringLiteral("Parameter"));
    ASSERT_TRUE(site->dataItem());
    EXPECT_EQ(site->dataItem()->dataItemID(), QStringLiteral("DI_PRM_SITES"));
    EXPECT_EQ(site->typePriority(), 2);

    const auto purpose = ref_cast<ZLReportSimleListParameter>(parameterWithID("P_PRM_PURPOSE"));
    ASSERT_TRUE(purpose);
    ASSERT_TRUE(purpose->dataItem());
    EXPECT_EQ(purpose->dataItem()->dataItemID(), QStringLiteral("DI_PRM_PURPOSES"));
    EXPECT_TRUE(purpose->isMultiSelect());
    EXPECT_EQ(purpose->placeHolder(), QStringLiteral("Every purpose"));

    const auto priority = ref_cast<ZLReportColorParameter>(parameterWithID("P_PRM_PRIORITY"));
    ASSERT_TRUE(priority);
    ASSERT_TRUE(priority->dataItem());
    EXPECT_EQ(priority->dataItem()->dataItemID(), QStringLiteral("DI_PRM_PRIORITIES"));
    EXPECT_EQ(priority->labelStyle(), 0);

    const auto contact = ref_cast<ZLReportParameterizedParameter>(parameterWithID("P_PRM_CONTACT"));
    ASSERT_TRUE(contact);
    ASSERT_EQ(contact->sourcesCount(), 1);
    const Ref<ZLReportParameterizedSource> mapping = contact->sources().first();
    EXPECT_EQ(mapping->sourceID(), QStringLiteral("P_PRM_SITE"));
    EXPECT_EQ(mapping->sourceType(), QStringLiteral("Parameter"));
    EXPECT_EQ(mapping->mapToParameterName(), QStringLiteral("Site"));
    // The search source makes this list searchable, which is why the disclosure and input types
    // below are 8 and 2, as in the "City" row of the code table.
    ASSERT_TRUE(contact->searchSource());
    EXPECT_EQ(contact->searchSource()->parameterName(), QStringLiteral("Name"));
    EXPECT_EQ(contact->searchSource()->parameterValue(), QStringLiteral(""));
    EXPECT_EQ(contact->disclosureType(), 8);
    EXPECT_EQ(contact->inputType(), 2);
    EXPECT_FALSE(contact->parameterizedDataItem()) << "filled by the list request";

    const Ref<ZLReportParameter> from = parameterWithID("P_PRM_FROM");
    EXPECT_EQ(from->disclosureType(), 0);
    EXPECT_EQ(from->visualization(), QStringLiteral("DateAndTime"));
    EXPECT_EQ(from->defaultValue(), QStringLiteral("Dec-01-2026 00:00:00"));
    const Ref<ZLReportParameter> until = parameterWithID("P_PRM_UNTIL");
    EXPECT_EQ(until->disclosureType(), 0);
    // The disclosure type equals that of the From date, so the input type is what tells the two
    // ways of editing apart.
    EXPECT_EQ(until->inputType(), 0) << "a date edited in its row";
    EXPECT_EQ(parameterWithID("P_PRM_ARRIVAL")->disclosureType(), 1);
    const Ref<ZLReportParameter> keyword = parameterWithID("P_PRM_KEYWORD");
    EXPECT_EQ(keyword->disclosureType(), 3);
    EXPECT_EQ(keyword->inputType(), 0);
    EXPECT_EQ(keyword->labelStyle(), 0);
    EXPECT_EQ(parameterWithID("P_PRM_ASSET")->disclosureType(), 4);
    const Ref<ZLReportParameter> visitors = parameterWithID("P_PRM_VISITORS");
    EXPECT_EQ(visitors->disclosureType(), 3) << "a whole number typed as text";
    EXPECT_EQ(visitors->dataType(), QStringLiteral("System.Int32"));
    EXPECT_FALSE(visitors->isMandatory());
    EXPECT_EQ(parameterWithID("P_PRM_SIGNATURE")->labelStyle(), 3);
    EXPECT_EQ(parameterWithID("P_PRM_PHOTOS")->imageSize(), 3);
    EXPECT_TRUE(parameterWithID("P_PRM_LOGIN")->isLoginParameter());
    EXPECT_TRUE(parameterWithID("P_PRM_GPS")->isGPSLocationParameter());
    EXPECT_TRUE(parameterWithID("P_PRM_DEVICE_TIME")->isMobileDateTime());

    const auto equipment = ref_cast<ZLReportTableParameter>(parameterWithID("P_PRM_EQUIPMENT"));
    ASSERT_TRUE(equipment);
    EXPECT_EQ(equipment->disclosureType(), 5);
    // Define parameters hang on the table and not on the report, so they are read from the table
    // and sorted separately.
    QList<Ref<ZLReportParameter>> defines = byOrdinal(equipment->itemDefineParameters());
    ASSERT_EQ(defines.size(), 2);
    const auto kind = ref_cast<ZLReportSimleListParameter>(defines.at(0));
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->parameterID(), QStringLiteral("P_PRM_EQ_KIND"));
    ASSERT_TRUE(kind->dataItem()) << "a define parameter's list comes from the current application";
    EXPECT_EQ(kind->dataItem()->dataItemID(), QStringLiteral("DI_PRM_PURPOSES"));
    EXPECT_EQ(defines.at(1)->defaultValue(), QStringLiteral("1"));
    for (const auto &define : defines) {
        EXPECT_EQ(define->reportTableParameter().get(), equipment.get());
        EXPECT_FALSE(define->report()) << "define parameters are not among the report's";
    }
    // 17 parameters of the report plus the 2 define parameters of the equipment table.
    EXPECT_EQ(countOf<ZLReportParameter>(), 19);
}

// Importing again replaces the old set together with what hangs on it. The totals are counted over
// the whole store, so leftovers that no longer belong to a report would show up as well.
TEST_F(ParameterImportTest, SecondImport_LeavesExactlyOneSet)
{
    importSampleCatalogue();
    importSampleParameters();
    const CompletionRecord again = importSampleParameters();
    EXPECT_TRUE(again.flag);
    EXPECT_EQ(sampleReport()->reportParametersCount(), 17);
    EXPECT_EQ(countOf<ZLReportParameter>(), 19);
    // North and South of the region list; 4 would mean that the first import's members had
    // outlived their parameter.
    EXPECT_EQ(countOf<ZLReportAllowedMember>(), 2);
    EXPECT_EQ(countOf<ZLSearchSource>(), 1);
    EXPECT_EQ(countOf<ZLReportParameterizedSource>(), 1);
    EXPECT_EQ(countOf<ZLReportDynamicCollectionSource>(), 1);
}

TEST_F(ParameterImportTest, EmptyList_AnswersFalseAtOnceAndKeepsTheOldParameters)
{
    importSampleCatalogue();
    importSampleParameters();
    platform::log::Capture capture;
    CompletionRecord record;
    // Called directly and not through the helper, because the helper waits and would hide whether
    // the answer came before the call returned.
    ZLCoreDataImport::saveParameters({}, sampleReport()->objectID(), record.callback());
    EXPECT_EQ(record.calls, 1) << "answered before returning";
    EXPECT_FALSE(record.flag);
    EXPECT_TRUE(capture.contains(QStringLiteral("No Parameters")));
    EXPECT_EQ(sampleReport()->reportParametersCount(), 17);
}

TEST_F(ParameterImportTest, UnresolvedReport_StoresNothingAndReportsTheSave)
{
    storeBareReport();
    platform::log::Capture capture;
    // The empty reference makes the helper pass a default object ID, which resolves to no report.
    const CompletionRecord record = importParameters(json(R"({"P": [{"ID": "a"}, {"ID": "b"}]})").value("P").toArray(), {});
    EXPECT_EQ(record.calls, 1);
    // The flag reports the save, not that parameters were stored: it is true here although both
    // entries were dropped.
    EXPECT_TRUE(record.flag);
    EXPECT_TRUE(capture.contains(QStringLiteral("Error ,Report Is NULL")));
    EXPECT_EQ(countOf<ZLReportParameter>(), 0);
}

TEST_F(ParameterImportTest, Entries_SkippedDuplicatedAndTheirListsLookedUpInTheApplication)
{
    storeBareReport();
    // Both lists must be in the application before the parameters arrive, because the lookup
    // happens during their import.
    importReportData(json(R"({"Data": [{"DataItemID": "SL", "StructureType": "Simple List", "Rows": []},
                                       {"DataItemID": "DC", "StructureType": "Dynamic Collection", "Rows": []}]})"));
    // Of the ten entries, the number, the null and the object without an ID are skipped, which
    // leaves seven. An unknown or unsuitable data item costs a parameter its list but not its
    // place in the report.
    const CompletionRecord record = importParameters(json(R"({"P": [
        5, null, {"ParameterName": "no id"},
        {"ID": "same", "Ordinal": 1}, {"ID": "same", "Ordinal": 2},
        {"ID": "list", "ParameterType": "DataItemSimpleList", "DataItemID": "SL"},
        {"ID": "wrongKind", "ParameterType": "DataItemSimpleList", "DataItemID": "DC"},
        {"ID": "missing", "ParameterType": "DynamicCollection", "DataItemID": "NONE"},
        {"ID": "members", "ParameterType": "List", "AllowedMembers": [{"ID": "m1"}, {"Value": "x"}, 3]},
        {"ID": "mapped", "ParameterType": "ParameterizedList", "ParameterMappings": [{"SourceID": 4}, "x", {"SourceType": "Column"}]}
    ]})").value("P").toArray(), ZLCoreData::reportWithID(QStringLiteral("R1")));
    ASSERT_TRUE(record.flag);
    const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
    int same = 0;
    for (const Ref<ZLReportParameter> &p : report->reportParameters()) {
        if (p->parameterID() == QLatin1String("same"))
            ++same;
        if (p->parameterID() == QLatin1String("list")) {
            const auto list = ref_cast<ZLReportSimleListParameter>(p);
            ASSERT_TRUE(list && list->dataItem());
            EXPECT_EQ(list->dataItem()->dataItemID(), QStringLiteral("SL"));
        }
        if (p->parameterID() == QLatin1String("wrongKind")) {
            EXPECT_FALSE(ref_cast<ZLReportSimleListParameter>(p)->dataItem()) << "a collection cannot feed a simple list";
        }
        if (p->parameterID() == QLatin1String("missing")) {
            EXPECT_FALSE(ref_cast<ZLReportDynamicCollectionParameter>(p)->dataItem());
        }
        if (p->parameterID() == QLatin1String("members")) {
            // One of three: the member without an ID and the bare number are skipped.
            EXPECT_EQ(ref_cast<ZLReportListParameter>(p)->allowedMembersCount(), 1);
        }
        if (p->parameterID() == QLatin1String("mapped")) {
            const auto mapped = ref_cast<ZLReportParameterizedParameter>(p);
            // The text "x" is no object and is skipped. The mapping with a numeric SourceID is
            // kept, unlike a parameter or member without a usable ID.
            ASSERT_EQ(mapped->sourcesCount(), 2);
            QStringList types;
            // The null check tells an attribute that was not set from one set to an empty text,
            // which a plain comparison could not do.
            for (const auto &s : mapped->sources())
                types << (s->sourceType().isNull() ? QStringLiteral("unset") : s->sourceType());
            types.sort();
            EXPECT_EQ(types, QStringList({"Column", "unset"})) << "a key of another type leaves its attribute unset";
            EXPECT_FALSE(mapped->searchSource());
        }
    }
    EXPECT_EQ(same, 2) << "equal identifiers are not merged";
    // The branches above run only for identifiers that are present, so this total guards against
    // one of them being passed over unnoticed.
    EXPECT_EQ(report->reportParametersCount(), 7);
}

} // namespace
} // namespace importtest
