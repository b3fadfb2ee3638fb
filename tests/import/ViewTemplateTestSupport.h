#pragma once

#include "tests/import/ImportTestSupport.h"

#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "import/ZLImportReader.h"

namespace importtest {

// The chart, web page, news, directory, map and survey bodies, with the grid bodies that a
// detailed map's grid goes through, over a store holding report "R1".
class ViewTemplateTest : public ImportTest
{
protected:
    static constexpr const char *kinds[] = {"Chart", "PieChart", "URL", "News", "EmployeeDirectory",
                                            "Map", "DetailedMap", "Survey", "DynamicSurvey"};

    void SetUp() override
    {
        ImportTest::SetUp();
        ZLCoreDataImport::registerGridTemplateImports();
        ZLCoreDataImport::registerViewTemplateBodies();
    }

    void TearDown() override
    {
        for (const char *word : kinds)
            ZLCoreDataImport::setTemplateBody(QString::fromLatin1(word), {});
        for (const char *word : {"Grid", "ListCollection", "SimpleGrid", "Dashboard", "Card", "ActionCollection", "CoverFlow"})
            ZLCoreDataImport::setTemplateBody(QString::fromLatin1(word), {});
        ZLCoreDataImport::setSlicerParser({});
        ImportTest::TearDown();
    }

    static void storeReport()
    {
        importCatalogue(json(R"({"Applications": [{"ApplicationID": "A1", "Folders": [{"FolderName": "F", "Reports": [{"ReportID": "R1"}]}]}]})"));
    }

    // Stores data items given as JSON text of one array of data item objects.
    static void storeDataItems(const char *items)
    {
        QJsonParseError error;
        const QJsonArray list = QJsonDocument::fromJson(QByteArray(items), &error).array();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << items;
        EXPECT_TRUE(importReportData(QJsonObject{{QStringLiteral("Data"), list}}).flag);
    }

    // Imports one tab holding the template into "R1" and reads the template back through the
    // report's tab lookup; none when the tab was left out.
    template <class T>
    static Ref<T> importTemplate(const QJsonObject &object)
    {
        static int update = 0;
        const QJsonObject tab{{QStringLiteral("TabName"), QStringLiteral("T1")},
                              {QStringLiteral("TabTitle"), QStringLiteral("Tab one")},
                              {QStringLiteral("Template"), object}};
        const QJsonObject metadata{{QStringLiteral("ReportID"), QStringLiteral("R1")},
                                   {QStringLiteral("ReportUpdateID"), QStringLiteral("u%1").arg(++update)},
                                   {QStringLiteral("Tabs"), QJsonArray{tab}}};
        importMetadata(metadata, QStringLiteral("R1"));
        const Ref<ZLReport> report = ZLCoreData::reportWithID(QStringLiteral("R1"));
        if (!report)
            return {};
        const Ref<ZLTab> stored = report->tabWithTemplateID(object.value(QLatin1String("ID")).toString());
        return stored ? platform::store::ref_cast<T>(stored->template_()) : Ref<T>();
    }

    template <class T>
    static Ref<T> importTemplate(const char *text)
    {
        return importTemplate<T>(json(text));
    }
};

} // namespace importtest
