#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/ObjectID.h"
#include "platform/store/Ref.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform::store {
class Context;
}

class ZLAction;
class ZLActionAllowedMember;
class ZLActionParameter;
class ZLAppIcon;
class ZLApplication;
class ZLChartMeasure;
class ZLConditionOperand;
class ZLConditionOperator;
class ZLConditionUIFormat;
class ZLConditionalRule;
class ZLDashboardLayout;
class ZLGauge;
class ZLGrid;
class ZLGridColumn;
class ZLGridColumnFormat;
class ZLNavigation;
class ZLNavigationMapping;
class ZLReportParameterMapping;
class ZLSlicerMappings;
class ZLSlicerValue;
class ZLSparkChart;
class ZLXibMapping;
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
class ZLReport;
class ZLReportAllowedMember;
class ZLReportParameter;
class ZLSearchSource;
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
    // The same, telling a failed save apart: `completion` gets the save's error (none when the
    // catalogue was stored) and the flag above.
    using CatalogueCompletion = std::function<void(const platform::Error &saveError, bool hasReports)>;
    static void saveApplicationsList(const QJsonObject &reply, CatalogueCompletion completion);
    static Ref<ZLExternalCredential> parseExCreds(const QJsonObject &dict);
    // `error` (when given) gets a failed read of a stored report; the caller then drops the work.
    static Ref<ZLApplication> parseApp(const QJsonObject &dict, const Ref<ZLUser> &forUser, platform::Error *error = nullptr);
    // A dictionary, or anything else (nil) for an icon with every default.
    static Ref<ZLAppIcon> parseAppIconFromDict(const QJsonValue &dict);
    static Ref<ZLFolder> parseFolderBack(const QJsonObject &dict, const Ref<ZLApplication> &forApp, const Ref<ZLUser> &forUser,
                                         platform::Error *error = nullptr);
    // The default Salesforce production sign-in address, from the bundle's "ZLSalesforceAuthURL".
    static QString defaultSalesforceAuthURL();

    // --- Report summaries (ZLCoreDataImport+ReportSummary.cpp) ---
    // Nothing, with `error` set, when the stored report cannot be read.
    static Ref<ZLReport> ParseReportInAppResponseBack(const QJsonObject &dict, const Ref<ZLFolder> &forFolder,
                                                      const Ref<ZLUser> &forUser, platform::Error *error = nullptr);

    // --- Report metadata (ZLCoreDataImport+Report.cpp) ---
    // The reply's "ReportMetaData" for the requested report. Main thread.
    static void saveReport(const QJsonObject &metadata, const QString &reportID, Progress progressBlock, Completion completion);
    static Ref<ZLTab> parseTab(const QJsonObject &dict, const Ref<ZLReport> &report);
    // The frame of every template kind; the report may be none.
    static Ref<ZLTemplate> parseTemplate(const QJsonObject &dict, const Ref<ZLReport> &report);

    // What the template, slicer and action imports hand the report metadata import. Each template
    // kind's own keys are read by its body, which answers false to reject the template; a kind
    // without a body keeps only the frame's keys. Without a slicer parser slicers are passed
    // over; actions go to parseAction unless another parser is set. Set once at start-up,
    // before any import runs.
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

    // --- Report parameters (ZLCoreDataImport+Parameters.cpp) ---
    // The reply's "Parameters" for the report with that store identifier: they replace the
    // report's parameters. Main thread. An empty list changes nothing and answers false at once.
    static void saveParameters(const QJsonArray &parameters, const platform::store::ObjectID &forReportObjectID,
                               Completion completion);
    static Ref<ZLReportParameter> parseReportParameter(const QJsonObject &dict);
    static Ref<ZLReportAllowedMember> parseParameterAllowedMember(const QJsonObject &dict);
    // Nothing for an empty name. In `context`, the background context when none is given.
    static Ref<ZLSearchSource> parseSearchSourceForName(const QString &name, const ContextRef &context = {});

    // --- Actions (ZLCoreDataImport+Actions.cpp, ZLCoreDataImport+ActionParameters.cpp) ---
    // One action object of a template; the report import's action parser unless another is set.
    static Ref<ZLAction> parseAction(const QJsonObject &dict, const Ref<ZLReport> &report);
    // Neither sets the action of a top-level parameter nor attaches its data item: parseAction does.
    static Ref<ZLActionParameter> parseActionParameter(const QJsonObject &dict, const Ref<ZLAction> &forAction,
                                                       const Ref<ZLReport> &andReport);
    // A new parameter in `context` from a define parameter's stored definition (its dnaDict),
    // with a new random identifier; not saved. On the context's queue.
    static Ref<ZLActionParameter> duplicateActionParameter(const QVariantMap &definition, const ContextRef &context);
    // In `contex`, the background context when none is given.
    static Ref<ZLActionAllowedMember> parseAllowedMember(const QJsonObject &dict, const ContextRef &contex = {});

    // --- Parameter list data (ZLCoreDataImport+ParameterLists.cpp) ---
    // The parameter-list reply's "Data" for a parameterized-list parameter of a report or of an
    // action: kept as that parameter's one list. Called on the main thread; the list is read and
    // written on the store's queue, and the completion runs later on the main queue, once the main
    // context has merged the new list (at once, with YES, for an empty reply).
    static void saveDataItemForReportParameterizedParameter(const QJsonObject &data, const platform::store::ObjectID &parameter,
                                                            Completion completion);
    static void saveDataItemForParameterizedParameter(const QJsonObject &data, const platform::store::ObjectID &parameter,
                                                      Completion completion);
    // The texts of a parameter list reply's rows as the stored list gives them once the reply is
    // written (rows by their identifier, each one's "C2" text), for a screen to show before the
    // write lands; nothing when the reply would not be stored as a list.
    static std::optional<QStringList> parameterListTexts(const QJsonObject &data);
    // The list's identifier, or a null text on failure.
    using ListCompletion = std::function<void(const QString &)>;
    // A search reply for a report or action parameterized-list parameter, kept under the reply's
    // identifier. Main thread; returns at once, progress and completion follow on the main queue.
    static void createDataItem(const QJsonObject &data, const platform::store::ObjectID &forReportParameterizedParameter,
                               Progress progressBlock, ListCompletion completion);

    // --- Action data (ZLCoreDataImport+ActionData.cpp) ---
    // The action data reply's "Data" list for the action with that store identifier. Main
    // thread; an empty list answers true at once.
    static void saveData(const QJsonArray &data, const platform::store::ObjectID &forActionObjectID, Completion completion);

    // --- Grid, list, dashboard, card, action-collection and cover-flow templates, with slicers
    // (ZLCoreDataImport+Grids.cpp) ---
    // Hands the report metadata import the bodies of those kinds and the slicer parser. Called
    // once at start-up, before any import runs.
    static void registerGridTemplateImports();
    // The bodies; each answers false to drop the template.
    static bool parseGridTemplate(const Ref<ZLTemplate> &made, const QJsonObject &dict, const Ref<ZLReport> &report);
    static bool parseCoverFlowTemplate(const Ref<ZLTemplate> &made, const QJsonObject &dict, const Ref<ZLReport> &report);

    // --- Dashboard layouts and card links (ZLCoreDataImport+Dashboard.cpp) ---
    // Links the grid to the stored layout of its template ID, fetching the layout first when the
    // template announces an update ID the store does not have. A failed fetch stores nothing
    // under the new update ID, so the next import asks again.
    static void parseDashboardLayout(const Ref<ZLGrid> &grid, const QJsonObject &dict, const Ref<ZLReport> &report);
    // The first stored layout with that template ID on the background context, or none. A fetch
    // that fails is logged and sets `error`: the layout step then changes nothing, as a failed
    // read taken for "none" would store a second layout under the same template ID.
    static Ref<ZLDashboardLayout> dashboardLayoutWithTemplateIDFromBack(const QString &templateID,
                                                                        platform::Error *error = nullptr);
    // The layout reply, waited for on the calling worker (never the main thread); the wait ends
    // with the request's time-out. A failure gives the empty dictionary and sets `error`.
    static QJsonObject requestDashboardLayoutForReport(const Ref<ZLReport> &report, const QString &tabID,
                                                       platform::Error *error = nullptr);
    // Links the card with that name to the template and imports the template's element mappings
    // for it; false, changing nothing, when the card is not stored. The card is looked for under
    // the application of the report (where the cards import stores it), else under the current
    // application.
    static bool parseXibForTemplate(const Ref<ZLTemplate> &shown, const QString &xibID, const QJsonObject &templateDict,
                                    const Ref<ZLReport> &report = {});
    static QList<Ref<ZLXibMapping>> parseXibMappings(const QJsonArray &mappings, const QString &xibID);

    // --- Card layouts (ZLCoreDataImport+Cards.cpp) ---
    // The card reply's "CardUIFiles" (anything else stores nothing). Main thread. Each document
    // is first checked by the kit's interface-document loader; a refused one is not stored and
    // the completion then gets false, as it does for a failed save. The cards belong to the
    // application of the report with that identifier; when no one report and application are
    // found, nothing is stored and the completion gets false.
    static void saveCards(const QJsonValue &cardUIFiles, const QString &reportID, Completion comp);

    // --- Slicers (ZLCoreDataImport+Slicers.cpp) ---
    static Ref<ZLSlicer> parseSlicer(const QJsonObject &dict);
    static Ref<ZLSlicerMappings> parseSlicerMappings(const QJsonObject &dict);
    // Every stored value with that slicer ID on the background context; empty when there is
    // none or the fetch fails (logged).
    static QList<Ref<ZLSlicerValue>> slicerValuesBackSetForSlicerID(const QString &slicerID);

    // --- Grid columns (ZLCoreDataImport+GridColumns.cpp) ---
    // Each makes new records in the background context, or none when the object lacks what the
    // record needs.
    static QStringList supportedGridColumnTypes();
    static Ref<ZLGridColumn> parseColumn(const QJsonObject &dict);
    static Ref<ZLGauge> parseGauge(const QJsonObject &dict);
    static Ref<ZLGridColumnFormat> parseColumnFormat(const QJsonObject &dict);
    static Ref<ZLSparkChart> parseColumnSparkChart(const QJsonObject &dict);
    static Ref<ZLNavigation> parseNavigation(const QJsonObject &dict);
    static Ref<ZLNavigationMapping> parseNavigationMappings(const QJsonObject &dict);
    static Ref<ZLReportParameterMapping> parseReportParameterMappings(const QJsonObject &dict);
    static Ref<ZLConditionalRule> parseConditionalRule(const QJsonObject &dict);
    // A demonstration list in the form parseConditionalRule reads: {"ConditionalFormatRules": [...]}
    // with five rules, ordinals 1 to 5, each colouring column "GC5" when data-item column "C5"
    // equals its ordinal, from green to red. Nothing of the import uses it.
    static QVariantMap conditionsDemoRules();
    static Ref<ZLConditionOperand> parseConditionOperand(const QJsonObject &dict);
    static Ref<ZLConditionOperator> parseConditionOperator(const QJsonObject &dict);
    static Ref<ZLConditionUIFormat> parseConditionUIFormat(const QJsonObject &dict);
};
