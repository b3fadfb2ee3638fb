#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/ObjectID.h"
#include "platform/store/Ref.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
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
class ZLDICell;
class ZLDIColumn;
class ZLDIRow;
class ZLDataItem;
class ZLExternalCredential;
class ZLFolder;
class ZLReport;
class ZLReportAllowedMember;
class ZLReportParameter;
class ZLSearchSource;
class ZLSlicer;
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
    // without a body keeps only the frame's keys. Without a slicer parser slicers are passed
    // over; actions go to parseAction unless another parser is set. Set once at start-up,
    // before any import runs.
    using TemplateBody = std::function<bool(const Ref<ZLTemplate> &, const QJsonObject &, const Ref<ZLReport> &)>;
    using SlicerParser = std::function<Ref<ZLSlicer>(const QJsonObject &)>;
    using ActionParser = std::function<Ref<ZLAction>(const QJsonObject &, const Ref<ZLReport> &)>;
    static void setTemplateBody(const QString &typeWord, TemplateBody body);
    static void setSlicerParser(SlicerParser parser);
    static void setActionParser(ActionParser parser);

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
    // action: kept as that parameter's one list, in the main context (not written to the store
    // file). Main thread; the completion runs before they return.
    static void saveDataItemForReportParameterizedParameter(const QJsonObject &data, const platform::store::ObjectID &parameter,
                                                            Completion completion);
    static void saveDataItemForParameterizedParameter(const QJsonObject &data, const platform::store::ObjectID &parameter,
                                                      Completion completion);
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
};
