#pragma once

#include "tests/import/ImportTestSupport.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace importtest {

// A table parameter of the report's own, "Equipment used", between the photos and the
// visitors. No parameter screen edits one, so the sample report has none to offer; the tests
// that read one add it.
inline QJsonObject equipmentTableParameter()
{
    return QJsonDocument::fromJson(R"({
        "ID": "P_PRM_EQUIPMENT", "ParameterName": "Equipment used", "ParameterType": "Table",
        "DataType": "System.String", "Ordinal": 13,
        "TableParameters": [
            {"ID": "P_PRM_EQ_KIND", "ParameterName": "Kind", "ParameterType": "DataItemSimpleList",
             "DataType": "System.String", "Ordinal": 1, "DataItemID": "DI_PRM_PURPOSES"},
            {"ID": "P_PRM_EQ_COUNT", "ParameterName": "Count", "ParameterType": "FreeText",
             "DataType": "System.Int32", "Ordinal": 2, "ParameterDefaultValue": "1"}
        ]})")
        .object();
}

// The sample publisher's parameterized report with every parameter kind, its actions and their
// lists, imported the way the app imports them.
class SampleParametersTest : public ImportTest
{
protected:
    static inline const QString kReportID = QStringLiteral("PRM_SITE_VISITS");

    // The list imports leave their performance records to later background work: it must end
    // with the store it writes to.
    void TearDown() override
    {
        ZLCoreData::stack().waitForBackgroundWork();
        platform::dispatch::runMainFor(30);
        ImportTest::TearDown();
    }

    // The catalogue, with the report's application selected, as when the user opens it.
    static void importSampleCatalogue()
    {
        importCatalogue(Publisher::shared().catalogue());
        ASSERT_TRUE(ZLCoreData::setSelectedAppID(QStringLiteral("OPS")));
    }

    static Ref<ZLReport> sampleReport() { return ZLCoreData::reportWithID(kReportID); }

    // The parameters reply: its data items, then its parameters, and the table parameter above
    // after them unless asked not to.
    static CompletionRecord importSampleParameters(bool withEquipmentTable = true)
    {
        const QJsonObject reply = Publisher::shared().reply(9, QJsonObject{{QStringLiteral("ReportID"), kReportID}});
        CompletionRecord data;
        ZLCoreDataImport::saveData(reply.value(QLatin1String("Data")).toObject(), data.callback(), sampleReport());
        EXPECT_TRUE(data.wait());
        EXPECT_TRUE(data.flag);
        QJsonArray parameters = reply.value(QLatin1String("Parameters")).toArray();
        if (withEquipmentTable)
            parameters.append(equipmentTableParameter());
        return importParameters(parameters);
    }

    static CompletionRecord importParameters(const QJsonArray &parameters, const Ref<ZLReport> &report = sampleReport())
    {
        CompletionRecord record;
        ZLCoreDataImport::saveParameters(parameters, report ? report->objectID() : platform::store::ObjectID(),
                                         record.callback());
        EXPECT_TRUE(record.wait());
        return record;
    }

    // The report reply: its data items, then its metadata with the templates' actions. The
    // lists the actions choose from are stored already, from the parameters reply that comes
    // first when a parameterized report opens.
    static void importSampleReport(bool withParameterLists = true)
    {
        if (withParameterLists)
            importSampleParameters();
        const QJsonObject reply = Publisher::shared().report(kReportID);
        EXPECT_TRUE(importReportData(reply.value(QLatin1String("Data")).toObject()).flag);
        EXPECT_TRUE(importMetadata(reply.value(QLatin1String("ReportMetaData")).toObject(), kReportID).flag);
    }

    static QList<Ref<ZLAction>> sampleActions()
    {
        const Ref<ZLReport> report = sampleReport();
        if (!report || report->tabsCount() != 1)
            return {};
        const Ref<ZLTemplate> shown = report->tabs().first()->template_();
        return shown ? shown->actions() : QList<Ref<ZLAction>>();
    }

    static Ref<ZLAction> sampleAction(const QString &actionID)
    {
        for (const Ref<ZLAction> &action : sampleActions())
            if (action->actionID() == actionID)
                return action;
        return {};
    }

    // The action object as the sample publisher sends it.
    static QJsonObject sampleActionObject(const QString &actionID)
    {
        const QJsonObject report = Publisher::shared().data().report(kReportID);
        const QJsonArray actions = report.value(QLatin1String("Tabs")).toArray().first().toObject().value(QLatin1String("Template"))
                                       .toObject().value(QLatin1String("Actions")).toArray();
        for (const QJsonValue &action : actions)
            if (action.toObject().value(QLatin1String("ID")).toString() == actionID)
                return action.toObject();
        return {};
    }
};

} // namespace importtest
