#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/Ref.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>

namespace platform::store {
class Context;
}

class ZLAction;
class ZLAppIcon;
class ZLApplication;
class ZLChartMeasure;
class ZLDICell;
class ZLDIColumn;
class ZLDIRow;
class ZLDataItem;
class ZLDepartment;
class ZLExternalCredential;
class ZLFolder;
class ZLFormModelPage;
class ZLFormModelQuestion;
class ZLFormModelSection;
class ZLGridColumn;
class ZLNavigation;
class ZLReport;
class ZLSlicer;
class ZLSocialNetwork;
class ZLTab;
class ZLTemplate;
class ZLUser;

// The store gateway's imports: they turn the publisher's decoded replies into store entities.
// They sit a layer above the gateway (ZLCoreData), so they form a class of their own.
//
// Every import that saves hands one block to the gateway's save routine and returns; the block
// runs on the background context's queue, and the completion runs once on the main queue after
// the main context has taken the saved changes over, also when a save fails. Operations named
// "Back" (and the parsers they call) run on the background queue, inside such a block.
class ZLCoreDataImport
{
public:
    using Completion = std::function<void(bool)>;
    using Progress = std::function<void(float)>;
    using ContextRef = std::shared_ptr<platform::store::Context>;
    template <class T>
    using Ref = platform::store::Ref<T>;
    // A data item's columns by identifier while its rows are built.
    using ColumnDict = QHash<QString, Ref<ZLDIColumn>>;

    // --- Application catalogue (ZLCoreDataImport+Catalogue.cpp) ---
    // The whole catalogue reply. Main thread. The completion's flag: the current application
    // exists, has a folder and an appID longer than one character, whatever the save's result.
    static void saveApplicationsList(const QJsonObject &reply, Completion completion);
    static Ref<ZLExternalCredential> parseExCreds(const QJsonObject &dict);
    static Ref<ZLApplication> parseApp(const QJsonObject &dict, const Ref<ZLUser> &forUser);
    // A dictionary, or anything else (nil) for an icon with every default.
    static Ref<ZLAppIcon> parseAppIconFromDict(const QJsonValue &dict);
    static Ref<ZLFolder> parseFolderBack(const QJsonObject &dict, const Ref<ZLApplication> &forApp, const Ref<ZLUser> &forUser);
    // The default Salesforce production sign-in address, from the bundle's "ZLSalesforceAuthURL".
    static QString defaultSalesforceAuthURL();

    // --- Report summaries (ZLCoreDataImport+ReportSummary.cpp) ---
    static Ref<ZLReport> ParseReportInAppResponseBack(const QJsonObject &dict, const Ref<ZLFolder> &forFolder,
                                                      const Ref<ZLUser> &forUser);

    // --- Report metadata (ZLCoreDataImport+Report.cpp) ---
    // The reply's "ReportMetaData" for the requested report. Main thread.
    static void saveReport(const QJsonObject &metadata, const QString &reportID, Progress progressBlock, Completion completion);
    static Ref<ZLTab> parseTab(const QJsonObject &dict, const Ref<ZLReport> &report);
    // The frame of every template kind; the report may be none.
    static Ref<ZLTemplate> parseTemplate(const QJsonObject &dict, const Ref<ZLReport> &report);

    // What the template, slicer and action imports hand the report metadata import. Each template
    // kind's own keys are read by its body, which answers false to reject the template; a kind
    // without a body keeps only the frame's keys. Without a slicer or action parser those
    // entries are passed over. Set once at start-up, before any import runs.
    using TemplateBody = std::function<bool(const Ref<ZLTemplate> &, const QJsonObject &, const Ref<ZLReport> &)>;
    using SlicerParser = std::function<Ref<ZLSlicer>(const QJsonObject &)>;
    using ActionParser = std::function<Ref<ZLAction>(const QJsonObject &, const Ref<ZLReport> &)>;
    static void setTemplateBody(const QString &typeWord, TemplateBody body);
    static void setSlicerParser(SlicerParser parser);
    static void setActionParser(ActionParser parser);

    // --- Chart, web page, news, directory, map and survey templates ---
    // Their bodies (ZLCoreDataImport+Charts.cpp, +WebNews.cpp, +Directory.cpp, +Maps.cpp,
    // +Surveys.cpp) are handed to setTemplateBody by this call, made once at start-up.
    static void registerViewTemplateBodies();
    // The directory's columns and the navigation of charts and maps come from the grid column
    // import; without a parser those entries are passed over.
    using ColumnParser = std::function<Ref<ZLGridColumn>(const QJsonObject &)>;
    using NavigationParser = std::function<Ref<ZLNavigation>(const QJsonObject &)>;
    static void setColumnParser(ColumnParser parser);
    static void setNavigationParser(NavigationParser parser);
    // None, with nothing inserted, when "MeasureID" is not a string.
    static Ref<ZLChartMeasure> parseChartMeasure(const QJsonObject &dict);
    static Ref<ZLSocialNetwork> parseNetwork(const QJsonObject &dict);
    static Ref<ZLDepartment> parseDepartment(const QJsonObject &dict);
    static Ref<ZLFormModelPage> parseFormPage(const QJsonObject &dict);
    static Ref<ZLFormModelSection> parseFormSection(const QJsonObject &dict);
    // None, with nothing inserted, when "ID" is not a string.
    static Ref<ZLFormModelQuestion> parseFormQuestion(const QJsonObject &dict);

    // --- Data items (ZLCoreDataImport+DataItems.cpp) ---
    // The report data reply's "Data" object ("Data", "SlicerMembers"). The completion says
    // whether the save succeeded; the report's name labels the performance records.
    static void saveData(const QJsonObject &data, Progress progressBlock, Completion completion, const Ref<ZLReport> &forReport);
    // The parameters reply's "Data" object: only its "Data" list.
    static void saveData(const QJsonObject &data, Completion completion, const Ref<ZLReport> &forParameterizedReport);
    // The whole history reply; its "Data" is stored under `WithID`.
    static void saveData(const QJsonObject &reply, const QString &WithID, Completion completion);

    // --- Data item parsing (ZLCoreDataImport+DataItemParsing.cpp) ---
    // The stored data item after the parse, or none. A failed lookup sets `error` (when given)
    // and gives none: the caller's import then fails instead of storing a second copy.
    static Ref<ZLDataItem> parseDataItemBack(const QJsonObject &dict, const Progress &progress,
                                             platform::Error *error = nullptr);
    static Ref<ZLDataItem> parseDataItemBack(const QJsonObject &dict, const QString &forID,
                                             platform::Error *error = nullptr);
    static Ref<ZLDIColumn> parseBackDIColumn(const QJsonObject &dict);
    static Ref<ZLDIColumn> parseDIColumn(const QJsonObject &dict, const ContextRef &context);
    static Ref<ZLDIRow> parseBackDIRow(const QJsonObject &dict, const ColumnDict &columnDict, const QString &type);
    static Ref<ZLDIRow> parseDIRow(const QJsonObject &dict, const ColumnDict &columnDict, const QString &type,
                                   const ContextRef &contect);
    // The one data item with that identifier on the background context; none when none or
    // several match or the fetch fails (logged).
    static Ref<ZLDataItem> dataItemByIDBack(const QString &dataItemID);
    // The same on any context (the main one when none is given), on that context's queue.
    static Ref<ZLDataItem> dataItemByID(const QString &dataItemID, const ContextRef &context = {});
};
