/*
 * Checks how the JSON of an action becomes a stored action with its parameters, lists, labels and
 * table columns, and how single parameters are copied from a kept definition. Some tests import
 * the sample catalogue, then the sample report, and look the results up by identifier; others hand
 * small JSON objects to the ZLCoreDataImport parsers. Parsing into the background context runs
 * inside performAndWait and ends with a rollback, so those objects are not saved. Copies start
 * from the dnaDict of a table's define parameter and are made in the main context.
 */
#include "tests/import/ParameterImportSupport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionAdditionalLabel.h"
#include "Model/CoreData/ZLActionAllowedMember.h"
#include "Model/CoreData/ZLActionColorParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionSource.h"
#include "Model/CoreData/ZLActionListParameter.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionParameterizedSource.h"
#include "Model/CoreData/ZLActionSimpleListParameter.h"
#include "Model/CoreData/ZLActionTableParameter.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLSearchSource.h"

#include <QRegularExpression>

#include <algorithm>

namespace importtest {
namespace {

// Adds lookups and flattening helpers to the sample fixture, so that whole collections can be
// compared with a list of strings.
class ActionImportTest : public SampleParametersTest
{
protected:
    // Keeps the order it is given, so a comparison with its result checks the order of the
    // parameters too.
    static QStringList idsOf(const QList<Ref<ZLActionParameter>> &parameters)
    {
        QStringList ids;
        for (const auto &p : parameters)
            ids << p->parameterID();
        return ids;
    }

    // Sorted, because the order of an action's data items is not under test. Repeated identifiers
    // are kept, so an item linked twice would show.
    static QStringList dataItemIDs(const QList<Ref<ZLDataItem>> &items)
    {
        QStringList ids;
        for (const auto &item : items)
            ids << item->dataItemID();
        ids.sort();
        return ids;
    }

    // Yields an empty Ref for a missing action, an unknown identifier or a parameter of another
    // class. Asserting the result therefore checks the class chosen by the import as well.
    template <class T>
    static Ref<T> parameterOf(const Ref<ZLAction> &action, const QString &id)
    {
        return ref_cast<T>(action ? action->parameterWithID(id) : Ref<ZLActionParameter>());
    }

    // The sample imported, and the definition of one of its table's define parameters.
    static QVariantMap definitionOf(const QString &tableID, const QString &defineID)
    {
        const auto table = parameterOf<ZLActionTableParameter>(sampleAction(QStringLiteral("A_PRM_LOG_VISIT")), tableID);
        if (!table)
            return {};
        // Define parameters belong to their table and not to the action, so they are searched here
        // and not through parameterWithID.
        for (const Ref<ZLActionParameter> &define : table->itemDefineParameters())
            if (define->parameterID() == defineID)
                return define->dnaDict();
        // A missing table or define parameter both give an empty map, which the caller has to tell
        // from a real definition.
        return {};
    }

    // Accepts lower-case hexadecimal in groups of 8, 4, 4, 4 and 12 without braces. An identifier
    // from the sample such as AP_PRM_PART_KIND does not match, so a copy that kept its old one is
    // noticed.
    static bool isRandomIdentifier(const QString &id)
    {
        static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        return form.match(id).hasMatch();
    }
};

// Walks through both sample actions after a full import: plain fields first, then the parameters
// by class with the objects they link to, the table's define parameters, and last the data items
// and labels.
TEST_F(ActionImportTest, SampleActions_WithTheirParametersInOrderListsAndLabels)
{
    importSampleCatalogue();
    importSampleReport();
    ASSERT_EQ(sampleActions().size(), 2);

    const Ref<ZLAction> log = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->name(), QStringLiteral("Log visit"));
    EXPECT_EQ(log->actionLocation(), QStringLiteral("OutGrid"));
    EXPECT_EQ(log->buttonText(), QStringLiteral("Log"));
    EXPECT_EQ(log->waitMode(), QStringLiteral("Sync"));
    EXPECT_TRUE(log->needUpdate());
    EXPECT_TRUE(log->isAutoRefresh());
    EXPECT_EQ(log->ordinal(), 1);
    // The full list has fifteen entries; parametersArray below leaves out AP_PRM_LOGIN, AP_PRM_GPS
    // and AP_PRM_DEVICE_TIME, which makes twelve.
    EXPECT_EQ(idsOf(log->fullParametersArray()),
              QStringList({"AP_PRM_RESULT", "AP_PRM_PURPOSE", "AP_PRM_PRIORITY", "AP_PRM_SITE", "AP_PRM_CONTACT", "AP_PRM_NEXT_VISIT",
                           "AP_PRM_DURATION", "AP_PRM_NOTE", "AP_PRM_ASSET", "AP_PRM_SIGNATURE", "AP_PRM_PHOTOS", "AP_PRM_PARTS",
                           "AP_PRM_LOGIN", "AP_PRM_GPS", "AP_PRM_DEVICE_TIME"}));
    EXPECT_EQ(log->parametersArray().size(), 12) << "login, location and device time are filled by the device";
    // The link must hold from both ends: each parameter points back to the action that lists it.
    for (const auto &p : log->fullParametersArray())
        EXPECT_EQ(p->action().get(), log.get());

    const auto result = parameterOf<ZLActionListParameter>(log, QStringLiteral("AP_PRM_RESULT"));
    ASSERT_TRUE(result);
    QStringList members;
    // Packs a member into one string, with a star for the default: "OK=All in order*".
    for (const auto &m : result->allowedMembers())
        members << m->memberID() + QLatin1Char('=') + m->value() + (m->isDefault() ? QStringLiteral("*") : QString());
    // Sorting makes the comparison independent of the order in which the members are returned.
    members.sort();
    EXPECT_EQ(members, QStringList({"ISSUE=Issue found", "OK=All in order*"})) << "a member without an identifier is skipped";

    const auto purpose = parameterOf<ZLActionSimpleListParameter>(log, QStringLiteral("AP_PRM_PURPOSE"));
    // Both the class and the link matter: the parameter has to be a simple list and must have
    // found its data item in the application.
    ASSERT_TRUE(purpose && purpose->dataItem());
    EXPECT_EQ(purpose->dataItem()->dataItemID(), QStringLiteral("DI_PRM_PURPOSES"));
    const auto priority = parameterOf<ZLActionColorParameter>(log, QStringLiteral("AP_PRM_PRIORITY"));
    ASSERT_TRUE(priority && priority->dataItem());
    EXPECT_EQ(priority->dataItem()->dataItemID(), QStringLiteral("DI_PRM_PRIORITIES"));
    const auto site = parameterOf<ZLActionDynamicCollectionParameter>(log, QStringLiteral("AP_PRM_SITE"));
    ASSERT_TRUE(site && site->dataItem() && site->source());
    EXPECT_EQ(site->dataItem()->dataItemID(), QStringLiteral("DI_PRM_SITES"));
    EXPECT_EQ(site->source()->sourceID(), QStringLiteral("C1"));
    EXPECT_EQ(site->source()->sourceType(), QStringLiteral("Column"));

    const auto contact = parameterOf<ZLActionParameterizedParameter>(log, QStringLiteral("AP_PRM_CONTACT"));
    ASSERT_TRUE(contact);
    QStringList mappings;
    // Written as type, source and target, so that one comparison covers the three fields of both
    // mappings.
    for (const auto &s : contact->sources())
        mappings << s->sourceType() + QLatin1Char(':') + s->sourceID() + QLatin1String("->") + s->mapToParameterName();
    mappings.sort();
    EXPECT_EQ(mappings, QStringList({"Column:C2->Site", "Parameter:AP_PRM_SITE->NextSite"}));
    ASSERT_TRUE(contact->searchSource());
    EXPECT_EQ(contact->searchSource()->parameterName(), QStringLiteral("Name"));
    // The search source has to point back to the parameter that owns it.
    EXPECT_EQ(contact->searchSource()->actionParameter().get(), contact.get());
    EXPECT_EQ(contact->disclosureType(), 8);

    const Ref<ZLActionParameter> next = log->parameterWithID(QStringLiteral("AP_PRM_NEXT_VISIT"));
    EXPECT_EQ(next->disclosureType(), 0);
    EXPECT_EQ(next->visualization(), QStringLiteral("DateAndTime"));
    EXPECT_EQ(log->parameterWithID(QStringLiteral("AP_PRM_DURATION"))->disclosureType(), 1);
    EXPECT_EQ(log->parameterWithID(QStringLiteral("AP_PRM_NOTE"))->labelStyle(), 0);
    EXPECT_EQ(log->parameterWithID(QStringLiteral("AP_PRM_ASSET"))->disclosureType(), 4);
    EXPECT_EQ(log->parameterWithID(QStringLiteral("AP_PRM_SIGNATURE"))->disclosureType(), 6);
    EXPECT_EQ(log->parameterWithID(QStringLiteral("AP_PRM_PHOTOS"))->imageSize(), 2);

    const auto parts = parameterOf<ZLActionTableParameter>(log, QStringLiteral("AP_PRM_PARTS"));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->disclosureType(), 5);
    EXPECT_TRUE(parts->dnaDict().isEmpty()) << "only define parameters keep their definition";
    ASSERT_EQ(parts->itemDefineParametersCount(), 3);
    // Reads the define parameters from the raw sample. Index 11 is the twelfth entry of
    // ActionParameters, AP_PRM_PARTS, so this line depends on the order of the sample's array.
    const QJsonArray definitions = sampleActionObject(QStringLiteral("A_PRM_LOG_VISIT")).value(QLatin1String("ActionParameters"))
                                       .toArray().at(11).toObject().value(QLatin1String("TableParameters")).toArray();
    for (const Ref<ZLActionParameter> &define : parts->itemDefineParameters()) {
        // A define parameter hangs on its table alone; with an action set it would also appear
        // among the action's own parameters.
        EXPECT_FALSE(define->action());
        EXPECT_EQ(define->actionTableParameter().get(), parts.get());
        // Stays empty if no raw entry has the identifier, and the comparison then fails for any
        // define parameter that kept a definition.
        QVariantMap expected;
        for (const QJsonValue &d : definitions)
            if (d.toObject().value(QLatin1String("ID")).toString() == define->parameterID())
                expected = d.toObject().toVariantMap();
        EXPECT_EQ(define->dnaDict(), expected) << define->parameterID().toStdString();
    }
    const QVariantMap partKind = definitionOf(QStringLiteral("AP_PRM_PARTS"), QStringLiteral("AP_PRM_PART_KIND"));
    EXPECT_EQ(partKind.value(QStringLiteral("DataItemID")).toString(), QStringLiteral("DI_PRM_SPARE_PARTS"));
    // Counts the define parameters that reach one of the two branches below. Without it the checks
    // inside would pass unseen if the import chose other classes; the third define parameter
    // belongs to neither.
    int kinds = 0;
    for (const Ref<ZLActionParameter> &define : parts->itemDefineParameters()) {
        if (const auto kind = ref_cast<ZLActionSimpleListParameter>(define)) {
            ++kinds;
            // The identifier is kept even though the item itself is not found, so the list can
            // still be named later.
            EXPECT_EQ(kind->dataItemID(), QStringLiteral("DI_PRM_SPARE_PARTS"));
            // The spare parts come with the action's data: the application does not hold them
            // when the report's metadata arrives, and the define is left without its list.
            EXPECT_FALSE(kind->dataItem());
        }
        if (const auto supplier = ref_cast<ZLActionParameterizedParameter>(define)) {
            ++kinds;
            ASSERT_EQ(supplier->sourcesCount(), 1);
            const auto from = supplier->sources().first();
            EXPECT_EQ(from->sourceID(), QStringLiteral("C2"));
            EXPECT_EQ(from->sourceType(), QStringLiteral("Column"));
            EXPECT_EQ(from->mapToParameterName(), QStringLiteral("Site"));
            EXPECT_EQ(supplier->typePriority(), 3);
        }
    }
    EXPECT_EQ(kinds, 2) << "the part and its supplier";
    // DI_PRM_SPARE_PARTS is missing here for the same reason that the define parameter above has
    // no data item.
    EXPECT_EQ(dataItemIDs(log->dataItems()), QStringList({"DI_PRM_PRIORITIES", "DI_PRM_PURPOSES", "DI_PRM_SITES"}))
        << "each item once, also when a parameter and a define parameter share it";

    QStringList labels;
    for (const auto &label : log->labelsArray())
        labels << label->sourceDataItemColumnID();
    EXPECT_EQ(labels, QStringList({"C2", "C3"}));

    // The second action has needUpdate and isAutoRefresh the other way round from the first, so a
    // fixed value in the import would fail one of them.
    const Ref<ZLAction> request = sampleAction(QStringLiteral("A_PRM_REQUEST_VISIT"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->actionLocation(), QStringLiteral("Tab"));
    EXPECT_FALSE(request->needUpdate());
    EXPECT_FALSE(request->isAutoRefresh());
    EXPECT_EQ(idsOf(request->fullParametersArray()), QStringList({"AP_PRM_REQ_SITE", "AP_PRM_REQ_WHEN"}));
    EXPECT_EQ(dataItemIDs(request->dataItems()), QStringList({"DI_PRM_PURPOSES"}));
}

// Feeds single action objects to the parser: one with nothing but an identifier, some that must be
// refused, some with values of unexpected types, and one with mixed arrays.
TEST_F(ActionImportTest, ActionObjects_DefaultsAndKeysOfAnotherType)
{
    // performAndWait returns after the block has run, which is why the lambda can capture by
    // reference.
    ZLCoreData::backgroundContext()->performAndWait([&] {
        // The empty second argument stands for no report.
        const Ref<ZLAction> bare = ZLCoreDataImport::parseAction(json(R"({"ID": "A1"})"), {});
        ASSERT_TRUE(bare);
        EXPECT_EQ(bare->actionID(), QStringLiteral("A1"));
        // QString compares null and empty as equal, so these checks accept either for a missing
        // text.
        EXPECT_EQ(bare->name(), QStringLiteral(""));
        EXPECT_EQ(bare->actionLocation(), QStringLiteral(""));
        EXPECT_EQ(bare->buttonText(), QStringLiteral(""));
        EXPECT_EQ(bare->waitMode(), QStringLiteral(""));
        // The one flag that is true when its key is absent; the automatic refresh defaults to
        // false.
        EXPECT_TRUE(bare->needUpdate());
        EXPECT_FALSE(bare->isAutoRefresh());
        EXPECT_EQ(bare->ordinal(), 0);
        EXPECT_EQ(bare->actionParametersCount(), 0);
        EXPECT_EQ(bare->additionalLabelsCount(), 0);
        EXPECT_EQ(bare->dataItemsCount(), 0);

        // The identifier has to be a JSON string. A number or null is refused and no action
        // results, just as when the key is missing.
        EXPECT_FALSE(ZLCoreDataImport::parseAction(json(R"({"ID": 7})"), {}));
        EXPECT_FALSE(ZLCoreDataImport::parseAction(json(R"({"ID": null})"), {}));
        // The value under the key is a boolean, and toObject turns that into an empty object, so
        // this is the case of an object without any keys.
        EXPECT_FALSE(ZLCoreDataImport::parseAction(json(R"({"needsUpdate": false})")["needsUpdate"].toObject(), {}));

        // One JSON object with the three values expected from it. Numbers count as truth values: 0
        // gives false and 1 gives true. The text "yes" gives false, null leaves needsUpdate at its
        // default of true, and NeedsUpdate with a capital is a different key and is ignored. An
        // Ordinal given as the text "2" reads as 0, and 3.7 is cut to 3.
        struct Case
        {
            const char *object;
            bool needUpdate;
            bool autoRefresh;
            int ordinal;
        } cases[] = {
            {R"({"ID": "a", "needsUpdate": false})", false, false, 0},
            {R"({"ID": "a", "needsUpdate": 0, "AutoRefreshReport": 1})", false, true, 0},
            {R"({"ID": "a", "NeedsUpdate": false, "AutoRefreshReport": "yes"})", true, false, 0},
            {R"({"ID": "a", "needsUpdate": null, "Ordinal": "2"})", true, false, 0},
            {R"({"ID": "a", "Ordinal": 3.7})", true, false, 3},
        };
        for (const Case &c : cases) {
            const Ref<ZLAction> action = ZLCoreDataImport::parseAction(json(c.object), {});
            ASSERT_TRUE(action) << c.object;
            EXPECT_EQ(action->needUpdate(), c.needUpdate) << c.object;
            EXPECT_EQ(action->isAutoRefresh(), c.autoRefresh) << c.object;
            EXPECT_EQ(action->ordinal(), c.ordinal) << c.object;
        }

        // Mixes valid entries with null, numbers and an object without an identifier; the bad ones
        // must be passed over without losing the rest.
        const Ref<ZLAction> labelled = ZLCoreDataImport::parseAction(
            json(R"({"ID": "L", "ActionLabels": ["C1", 5, "C3", "C1"],
                     "ActionParameters": [null, 4, {"ID": "P1", "Ordinal": 2}, {"ParameterName": "no id"}, {"ID": "P0", "Ordinal": 1}]})"),
            {});
        ASSERT_TRUE(labelled);
        QStringList labels;
        for (const auto &label : labelled->labelsArray())
            labels << label->sourceDataItemColumnID();
        // The 5 is dropped, the second C1 is kept, and the labels come back ordered by column: C1,
        // C3, C1 becomes C1, C1, C3.
        EXPECT_EQ(labels, QStringList({"C1", "C1", "C3"}));
        // P1 comes first in the JSON, but its ordinal is 2 and that of P0 is 1, so the order is
        // turned round.
        EXPECT_EQ(idsOf(labelled->fullParametersArray()), QStringList({"P0", "P1"}));
        // Discards the parsed actions, so that none of them reaches the store.
        ZLCoreData::backgroundContext()->rollback();
    });
}

TEST_F(ActionImportTest, ListParameters_TakeTheirItemFromTheReportsApplicationOnly)
{
    // Two applications with one report each. A1 is the default, so the first data import below
    // goes to it.
    importCatalogue(json(R"({"Applications": [
        {"ApplicationID": "A1", "IsDefault": true, "Folders": [{"FolderName": "F", "Reports": [{"ReportID": "R1"}]}]},
        {"ApplicationID": "A2", "Folders": [{"FolderName": "G", "Reports": [{"ReportID": "R2"}]}]}]})"));
    importReportData(json(R"({"Data": [{"DataItemID": "SL1", "StructureType": "Simple List"}]})"));
    // The selection decides which application receives the data: SL1 came in under A1, and SL2
    // follows under A2.
    ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("A2")));
    importReportData(json(R"({"Data": [{"DataItemID": "SL2", "StructureType": "Simple List"}]})"));

    // x and y share one item, z names an item of the other application, and w names a simple list
    // although it is a parameterized parameter.
    const QJsonObject action = json(R"({"ID": "A", "ActionParameters": [
        {"ID": "x", "ParameterType": "DataItemSimpleList", "DataItemID": "SL1"},
        {"ID": "y", "ParameterType": "DataItemSimpleList", "DataItemID": "SL1"},
        {"ID": "z", "ParameterType": "DataItemSimpleList", "DataItemID": "SL2"},
        {"ID": "w", "ParameterType": "ParameterizedList", "DataItemID": "SL1"}]})");
    ZLCoreData::backgroundContext()->performAndWait([&] {
        Ref<ZLReport> report;
        // The call fills in report and returns an error value, so false means that it was found.
        ASSERT_FALSE(ZLCoreData::reportWithIDBack(QStringLiteral("R1"), report));
        // A2 is still selected while R1 belongs to A1. The parameters must be resolved through the
        // report's application and not through the selection.
        const Ref<ZLAction> made = ZLCoreDataImport::parseAction(action, report);
        ASSERT_TRUE(made);
        // Two parameters refer to SL1, yet the action holds it once.
        EXPECT_EQ(dataItemIDs(made->dataItems()), QStringList({"SL1"}));
        EXPECT_TRUE(parameterOf<ZLActionSimpleListParameter>(made, QStringLiteral("x"))->dataItem());
        EXPECT_TRUE(parameterOf<ZLActionSimpleListParameter>(made, QStringLiteral("y"))->dataItem());
        EXPECT_FALSE(parameterOf<ZLActionSimpleListParameter>(made, QStringLiteral("z"))->dataItem())
            << "SL2 belongs to another application";
        // SL1 is in the right application, but it is a simple list, and a parameterized parameter
        // does not link to one.
        EXPECT_FALSE(parameterOf<ZLActionParameterizedParameter>(made, QStringLiteral("w"))->parameterizedDataItem());
        // The same JSON without a report: the action and its parameters are still made, but there
        // is nowhere to look for the lists.
        const Ref<ZLAction> orphan = ZLCoreDataImport::parseAction(action, {});
        ASSERT_TRUE(orphan);
        EXPECT_EQ(orphan->dataItemsCount(), 0) << "no report, no application";
        ZLCoreData::backgroundContext()->rollback();
    });
}

// Importing a report's metadata again replaces its actions instead of updating them, so object
// identifiers kept from before no longer lead to the current action.
TEST_F(ActionImportTest, SecondReportImport_MakesNewActions)
{
    importSampleCatalogue();
    importSampleReport();
    // Keeps the identifier and not a Ref, since the object itself is replaced by the import below.
    const platform::store::ObjectID first = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"))->objectID();
    // Takes just the metadata part of the published report, which is the part that describes the
    // actions.
    const QJsonObject metadata = Publisher::shared().report(kReportID).value(QLatin1String("ReportMetaData")).toObject();
    EXPECT_TRUE(importMetadata(metadata, kReportID).flag);
    const Ref<ZLAction> second = sampleAction(QStringLiteral("A_PRM_LOG_VISIT"));
    ASSERT_TRUE(second);
    EXPECT_NE(second->objectID(), first);
    EXPECT_EQ(countOf<ZLAction>(), 2) << "the first import's actions went with their template";
    // Fifteen parameters of the log action, three define parameters of its parts table and two of
    // the request action. A higher count would mean that the replaced ones were left behind.
    EXPECT_EQ(countOf<ZLActionParameter>(), 15 + 3 + 2);
    // Both labels, C2 and C3, belong to the log action.
    EXPECT_EQ(countOf<ZLActionAdditionalLabel>(), 2);
}

// Copies are built from a definition map and not from the stored parameter. They get identifiers
// of their own, stay outside any action or table, and live in the context passed in.
TEST_F(ActionImportTest, DefineParameterCopies_NewIdentifiersAndTheSameList)
{
    importSampleCatalogue();
    importSampleReport();
    const QVariantMap kind = definitionOf(QStringLiteral("AP_PRM_PARTS"), QStringLiteral("AP_PRM_PART_KIND"));
    ASSERT_FALSE(kind.isEmpty());
    // Counted before the copies, so that the check further down sees exactly two new parameters:
    // nothing extra is created on the way.
    const qint64 before = countOf<ZLActionParameter>();
    // Two copies of one definition, to show that the new identifier is drawn per copy and is not
    // derived from the definition.
    const auto one = ref_cast<ZLActionSimpleListParameter>(ZLCoreDataImport::duplicateActionParameter(kind, main()));
    const auto two = ref_cast<ZLActionSimpleListParameter>(ZLCoreDataImport::duplicateActionParameter(kind, main()));
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(isRandomIdentifier(one->parameterID())) << one->parameterID().toStdString();
    EXPECT_TRUE(isRandomIdentifier(two->parameterID()));
    EXPECT_NE(one->parameterID(), two->parameterID());
    EXPECT_EQ(one->name(), QStringLiteral("Part"));
    // Copies look for their list in the whole store; the spare parts are there once the action's
    // data has come (see ActionDataImportTest), not yet here.
    EXPECT_FALSE(one->dataItem() || two->dataItem());
    EXPECT_EQ(one->dataItemID(), QStringLiteral("DI_PRM_SPARE_PARTS"));
    // A simple list copy keeps no definition; the table copied further down does.
    for (const auto &copy : {one, two}) {
        EXPECT_FALSE(copy->action());
        EXPECT_FALSE(copy->actionTableParameter());
        EXPECT_TRUE(copy->dnaDict().isEmpty());
        EXPECT_EQ(copy->managedObjectContext(), main().get());
    }
    EXPECT_EQ(countOf<ZLActionParameter>(), before + 2);
    EXPECT_EQ(sampleAction(QStringLiteral("A_PRM_LOG_VISIT"))->dataItemsCount(), 3) << "copies join no action";

    const Ref<ZLActionParameter> date = ZLCoreDataImport::duplicateActionParameter(
        json(R"({"ID": "d", "ParameterType": "DateTimePicker", "Visualization": "DateAndTime"})").toVariantMap(), main());
    ASSERT_TRUE(date);
    EXPECT_EQ(date->disclosureType(), 0);
    EXPECT_EQ(date->visualization(), QStringLiteral("")) << "copies do not read the visualization";

    // The search source and the mapping are objects of their own, so the copy has to create them
    // too, in the same context as the parameter.
    const auto city = ref_cast<ZLActionParameterizedParameter>(ZLCoreDataImport::duplicateActionParameter(
        json(R"({"ID": "c", "ParameterType": "ParameterizedList", "SearchboxMapToParameterName": "City",
                 "ParameterMappings": [{"SourceID": "X", "SourceType": "Parameter"}]})").toVariantMap(), main()));
    ASSERT_TRUE(city && city->searchSource());
    EXPECT_EQ(city->searchSource()->parameterName(), QStringLiteral("City"));
    // The definition names the search parameter but gives no value, so the value starts empty.
    EXPECT_EQ(city->searchSource()->parameterValue(), QStringLiteral(""));
    EXPECT_EQ(city->searchSource()->managedObjectContext(), main().get()) << "a copy never spans two contexts";
    EXPECT_EQ(city->disclosureType(), 8);
    ASSERT_EQ(city->sourcesCount(), 1);
    EXPECT_EQ(city->sources().first()->sourceID(), QStringLiteral("X")) << "sources keep the server's identifiers";

    const qint64 count = countOf<ZLActionParameter>();
    // A definition needs an identifier even though the copy would replace it. Without one, or with
    // an empty map, nothing is returned and nothing is left in the store, as the count shows.
    EXPECT_FALSE(ZLCoreDataImport::duplicateActionParameter(json(R"({"ParameterType": "FreeText"})").toVariantMap(), main()));
    EXPECT_FALSE(ZLCoreDataImport::duplicateActionParameter({}, main()));
    EXPECT_EQ(countOf<ZLActionParameter>(), count);

    // A table with two nested define parameters, one of them a list whose single member has
    // nothing but an identifier.
    const QVariantMap tableDefinition = json(R"({"ID": "T", "ParameterType": "Table", "Ordinal": 4, "TableParameters": [
        {"ID": "t1", "ParameterType": "FreeText"}, {"ID": "t2", "ParameterType": "List", "AllowedMembers": [{"ID": "m"}]}]})")
                                            .toVariantMap();
    const auto table = ref_cast<ZLActionTableParameter>(ZLCoreDataImport::duplicateActionParameter(tableDefinition, main()));
    ASSERT_TRUE(table);
    // The table keeps its definition exactly as given, still with the identifiers "t1" and "t2",
    // while the nested parameters made from it get random ones.
    EXPECT_EQ(table->dnaDict(), tableDefinition);
    ASSERT_EQ(table->itemDefineParametersCount(), 2);
    for (const Ref<ZLActionParameter> &nested : table->itemDefineParameters()) {
        EXPECT_EQ(nested->actionTableParameter().get(), table.get());
        // Nested copies do not keep their part of the definition, unlike the define parameters
        // made by a report import.
        EXPECT_TRUE(nested->dnaDict().isEmpty());
        EXPECT_TRUE(isRandomIdentifier(nested->parameterID()));
        if (const auto list = ref_cast<ZLActionListParameter>(nested)) {
            ASSERT_EQ(list->allowedMembersCount(), 1);
            // The member sits two levels below the table and must still be in the caller's
            // context, since objects of different contexts cannot be linked.
            EXPECT_EQ(list->allowedMembers().first()->managedObjectContext(), main().get());
        }
    }
}

// Calls the member parser on its own, once with an explicit context and once with the default one.
TEST_F(ActionImportTest, AllowedMembers_TruthValueDefaultsAndSkippedEntries)
{
    // The number 1 counts as true for IsDefault, and a missing Value becomes an empty text.
    const Ref<ZLActionAllowedMember> member = ZLCoreDataImport::parseAllowedMember(json(R"({"ID": "m1", "IsDefault": 1})"), main());
    ASSERT_TRUE(member);
    EXPECT_EQ(member->memberID(), QStringLiteral("m1"));
    EXPECT_EQ(member->value(), QStringLiteral(""));
    EXPECT_TRUE(member->isDefault());
    // The parser does not attach the member to a list; that is left to its caller.
    EXPECT_FALSE(member->actionListParameter());
    EXPECT_FALSE(ZLCoreDataImport::parseAllowedMember(json(R"({"Value": "x"})"), main()));
    // As with actions, an identifier that is a number is refused, even though the entry has a
    // value.
    EXPECT_FALSE(ZLCoreDataImport::parseAllowedMember(json(R"({"ID": 3, "Value": "x"})"), main()));
    ZLCoreData::backgroundContext()->performAndWait([&] {
        // Without a second argument the member is made in the background context, which is why
        // this call is inside performAndWait.
        const Ref<ZLActionAllowedMember> background = ZLCoreDataImport::parseAllowedMember(json(R"({"ID": "m2", "IsDefault": false})"));
        ASSERT_TRUE(background);
        EXPECT_EQ(background->managedObjectContext(), ZLCoreData::backgroundContext().get());
        EXPECT_FALSE(background->isDefault());
        ZLCoreData::backgroundContext()->rollback();
    });
}

} // namespace
} // namespace importtest
