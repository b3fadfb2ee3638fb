/*
 * Answers the app's JSON requests: handle() picks a method by purpose number, the method reads the
 * loaded data, and envelope() wraps the outcome as a status code, a message and a payload. Methods
 * that work on a report fetch it through visibleReport(), which ties it to the applications of the
 * user. Data items travel only when the update identifier the app sends differs from the current
 * one. Accepted write-backs are kept as files, from which the constructor restores the numbering,
 * while reset codes live in memory under m_resetMutex. problems() stands apart from requests and
 * checks the reports' references.
 */
#include "PublisherService.h"

#include "PasswordHash.h"
#include "PublisherData.h"
#include "WriteBackTracker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <functional>

namespace samplepublisher {

namespace {

using Reply = PublisherService::Reply;

// Namespace of the update identifiers that the server derives for filtered data items.
const QUuid kFilteredNamespace(QStringLiteral("{6f4c2a1e-93b5-4d8e-a1c7-0e5b9d2f3a64}"));

// The outcome travels in "Status", so even a refusal is a reply with 200. Both keys are inserted
// last and therefore replace entries of the same name in the payload.
Reply envelope(int code, const QString &message = QString(), QJsonObject payload = {})
{
    payload.insert(QStringLiteral("Status"), code);
    payload.insert(QStringLiteral("Msg"), message);
    return Reply{200, payload, QString()};
}

Reply failure(const QString &message)
{
    return envelope(status::Failed, message);
}

// A missing key and a value that is not a text both give the empty text, so an identifier sent as
// a number counts as absent.
QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

// {"Key": identifier, "Value": update identifier} entries, as the app lists what it holds.
QHash<QString, QString> heldUpdateIDs(const QJsonValue &value)
{
    // Anything but an array gives an empty table, which makes every item count as not held. If a
    // key is repeated, its last value counts.
    QHash<QString, QString> held;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonObject object = entry.toObject();
        held.insert(text(object, "Key"), text(object, "Value"));
    }
    return held;
}

// Every "DataItemID" text inside a value, in document order, without repeats; the subtrees under
// the keys to skip are left out.
void collectDataItemIDs(const QJsonValue &value, const QSet<QString> &skipKeys, QStringList *ids)
{
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            collectDataItemIDs(element, skipKeys, ids);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Skipping drops the key together with everything below it.
        if (skipKeys.contains(it.key()))
            continue;
        // A "DataItemID" that is not a text falls through to the other branch and is searched like
        // any other value.
        if (it.key() == QLatin1String("DataItemID") && it.value().isString()) {
            const QString id = it.value().toString();
            // The output list is also the record of what has been seen, so several calls with the
            // same list, as in problems(), still give no repeats.
            if (!id.isEmpty() && !ids->contains(id))
                ids->append(id);
        } else {
            collectDataItemIDs(it.value(), skipKeys, ids);
        }
    }
}

// An explicit "DataItems" array decides alone, even when it is empty, and is taken as it stands.
// Only without one are the templates searched. report() sends the items in the order given here.
QStringList reportDataItemIDs(const QJsonObject &report)
{
    QStringList ids;
    if (report.value(QLatin1String("DataItems")).isArray()) {
        for (const QJsonValue &id : report.value(QLatin1String("DataItems")).toArray())
            ids << id.toString();
        return ids;
    }
    // Actions fetch their own data items (the action data request).
    collectDataItemIDs(report.value(QLatin1String("Tabs")), {QStringLiteral("Actions")}, &ids);
    return ids;
}

// Copies a fixed set of keys, so that settings meant for the server, such as "WriteBacks",
// "ParameterLists" and "ParameterFilters", do not reach the app. A new report key stays unsent
// until it is listed here.
QJsonObject reportMetaData(const QJsonObject &report)
{
    static const char *keys[] = {"ReportID", "ReportType", "ReportName", "AtLeastOneParameterIsMandatory",
                                 "ReportOrdinal", "ReportUpdateID", "ReportDescription",
                                 "ReportSharedSlicers", "Tabs"};
    QJsonObject metadata;
    for (const char *key : keys) {
        if (report.contains(QLatin1String(key)))
            metadata.insert(QLatin1String(key), report.value(QLatin1String(key)));
    }
    return metadata;
}

// The short form for the catalogue. It leaves out "Tabs", so listing many reports does not send
// all their templates.
QJsonObject reportSummary(const QJsonObject &report)
{
    static const char *keys[] = {"ReportID", "ReportName", "ReportType", "ReportOrdinal", "IsDefault",
                                 "IsHidden", "AtLeastOneParameterIsMandatory", "CardsNames",
                                 "CredentialRequirements", "ReportIcon"};
    QJsonObject summary;
    for (const char *key : keys) {
        if (report.contains(QLatin1String(key)))
            summary.insert(QLatin1String(key), report.value(QLatin1String(key)));
    }
    return summary;
}

// The action objects of every template of the report, found by their "ID".
QJsonObject findAction(const QJsonObject &report, const QString &actionID)
{
    QJsonObject found;
    // A std::function, because the lambda has to call itself by name. It goes depth first and
    // tests an object's own "Actions" before descending, and the first match wins.
    std::function<void(const QJsonValue &)> walk = [&](const QJsonValue &value) {
        // Stops the rest of the walk: once something is found, the calls still pending in the
        // outer loops return at once.
        if (!found.isEmpty())
            return;
        if (value.isArray()) {
            for (const QJsonValue &element : value.toArray())
                walk(element);
        } else if (value.isObject()) {
            const QJsonObject object = value.toObject();
            for (const QJsonValue &action : object.value(QLatin1String("Actions")).toArray()) {
                if (text(action.toObject(), "ID") == actionID) {
                    found = action.toObject();
                    return;
                }
            }
            // This loop enters the "Actions" arrays too, so an action nested inside another action
            // is found as well.
            for (auto it = object.begin(); it != object.end(); ++it)
                walk(it.value());
        }
    };
    walk(report.value(QLatin1String("Tabs")));
    return found;
}

// A copy of a data item with only the rows the test accepts.
QJsonObject filteredItem(const QJsonObject &item, const std::function<bool(const QJsonObject &)> &keep)
{
    QJsonArray rows;
    for (const QJsonValue &row : item.value(QLatin1String("Rows")).toArray()) {
        if (keep(row.toObject()))
            rows.append(row);
    }
    // The stored item stays untouched, as this is a copy. Its "UpdateID" is copied unchanged
    // although the rows differ, which is why report() derives a new one after filtering.
    QJsonObject copy = item;
    copy.insert(QStringLiteral("Rows"), rows);
    return copy;
}

// The data items the app does not hold in their current version.
QJsonArray changedItems(const QList<QJsonObject> &items, const QHash<QString, QString> &held)
{
    QJsonArray changed;
    for (const QJsonObject &item : items) {
        const QString id = text(item, "DataItemID");
        const auto it = held.constFind(id);
        // An empty held identifier counts as not held. Without that test, an item that has no
        // "UpdateID" would match it and not be sent.
        if (it != held.constEnd() && !it->isEmpty() && *it == text(item, "UpdateID"))
            continue;
        changed.append(item);
    }
    return changed;
}

} // namespace

// Turns a dotted version into digits that compare as a number: "1.2.3" becomes "1002003" and
// "1.15.0" becomes "1015000". The first part is not padded. Two results compare properly only if
// both versions have the same number of parts, each of at most three digits after the first.
QString fixedWidthVersion(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    QString result = parts.value(0);
    for (int i = 1; i < parts.size(); ++i)
        result += parts.at(i).rightJustified(3, QLatin1Char('0'));
    return result;
}

// PublisherData holds a mutex and cannot be copied, so m_data refers to the caller's object, which
// must outlive this service.
PublisherService::PublisherService(PublisherData &data, WriteBackTracker &writeBacks)
    : m_data(data)
    , m_writeBacks(writeBacks)
{
    // The identifiers of an earlier run stay taken.
    qint64 last = 0;
    // The identifiers are stored as JSON numbers, hence the way through double, which is exact for
    // whole numbers up to 2^53. With no files kept, the highest stays 0.
    for (const QJsonValue &entry : acceptedWriteBacks())
        last = std::max(last, qint64(entry.toObject().value(QLatin1String("WB_ID")).toDouble()));
    m_writeBacks.continueAfter(last);
}

// A file that cannot be opened is passed over, and one that does not parse adds an empty object.
// That object reads as identifier 0, so it does not disturb the search for the highest one.
QJsonArray PublisherService::acceptedWriteBacks() const
{
    QJsonArray accepted;
    const QDir folder(m_data.writeBacksFolder());
    for (const QFileInfo &entry : folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(entry.filePath());
        if (file.open(QIODevice::ReadOnly))
            accepted.append(QJsonDocument::fromJson(file.readAll()).object());
    }
    return accepted;
}

void PublisherService::keepAccepted(qint64 id, const QString &userName, const QJsonObject &body) const
{
    const QDir folder(m_data.writeBacksFolder());
    // mkpath(".") creates the folder itself, with its parents, and succeeds if it already exists.
    folder.mkpath(QStringLiteral("."));
    // Zero-padded, so that the folder's order is the order of acceptance.
    QSaveFile file(folder.filePath(QStringLiteral("%1.json").arg(id, 12, 10, QLatin1Char('0'))));
    const QByteArray text = QJsonDocument(QJsonObject{{QStringLiteral("WB_ID"), double(id)},
                                                      {QStringLiteral("UserName"), userName},
                                                      {QStringLiteral("Body"), body}})
                                .toJson(QJsonDocument::Indented);
    // The chain stops at the first step that fails, so a short write is never committed. A failure
    // is only logged, because the write-back has already been started by then.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        qWarning("the accepted write-back %lld could not be kept", static_cast<long long>(id));
}

// Complements PublisherData::checkReferences(), which does not look inside the reports. It returns
// all the problems as texts and changes nothing; an empty list means that none was found.
QStringList PublisherService::problems() const
{
    QStringList problems;
    for (const QString &reportID : m_data.reportIDs()) {
        const QJsonObject report = m_data.report(reportID);
        // dataItem() answers an unknown identifier with an empty object, so emptiness stands for a
        // missing item.
        auto need = [&](const QString &dataItemID, const QString &what) {
            if (m_data.dataItem(dataItemID).isEmpty())
                problems << QStringLiteral("reports/%1: %2 names no data item \"%3\"").arg(reportID, what, dataItemID);
        };
        for (const QString &id : reportDataItemIDs(report))
            need(id, QStringLiteral("a template"));
        QStringList ids;
        collectDataItemIDs(report.value(QLatin1String("Parameters")), {}, &ids);
        collectDataItemIDs(report.value(QLatin1String("ParameterLists")), {}, &ids);
        QStringList actionItems;
        // Nothing is skipped this time, so the items under "Actions", which reportDataItemIDs()
        // leaves out when it searches the templates, are checked as well.
        collectDataItemIDs(report.value(QLatin1String("Tabs")), {}, &actionItems);
        for (const QString &id : ids + actionItems)
            need(id, QStringLiteral("a parameter or action"));
        const QJsonObject writeBacks = report.value(QLatin1String("WriteBacks")).toObject();
        for (auto it = writeBacks.begin(); it != writeBacks.end(); ++it) {
            // The keys of "WriteBacks" are action identifiers. writeBack() looks for the action
            // before it reads the entry, so an entry without an action could never take effect.
            if (findAction(report, it.key()).isEmpty())
                problems << QStringLiteral("reports/%1: \"WriteBacks\" names no action \"%2\"").arg(reportID, it.key());
        }
    }
    return problems;
}

// The user name is passed on only to the methods that need it; checking the version or resetting a
// password works without one. A body that is not an object is refused before any method sees it,
// so the methods can look up keys right away.
Reply PublisherService::handle(int purpose, const QJsonValue &bodyValue, const QString &userName)
{
    if (!bodyValue.isObject())
        return failure(QStringLiteral("The request body must be a JSON object."));
    const QJsonObject body = bodyValue.toObject();
    switch (purpose) {
    case 0:
        return validation(body);
    case 1:
        return applications(userName);
    case 2:
        // The last argument picks the variant: purpose 2 asks for the report as it is, purpose 10
        // for the one filtered by parameter values.
        return report(body, userName, false);
    case 3:
        return actionData(body, userName);
    case 4:
        return writeBack(body, userName);
    case 5:
        return writeBackStatus(body);
    case 6:
        return feedback(body, userName);
    case 7:
        return writeBackHistory(userName);
    case 8:
        return changePassword(body, userName);
    case 9:
        return reportParameters(body, userName);
    case 10:
        return report(body, userName, true);
    case 11:
    // Both purposes end in the same method, which tells a search from a plain list by whether a
    // search text was sent.
    case 12:
        return parameterList(body, userName);
    case 13:
        // Only the shape is checked; the rows themselves are not kept.
        if (!body.value(QLatin1String("PerformanceLogRows")).isArray())
            return failure(QStringLiteral("No performance log rows."));
        return envelope(status::Success);
    case 14:
        return forgotPassword(body);
    case 15:
        return resetPassword(body);
    case 16:
        return dashboardLayout(body, userName);
    case 17:
        return cards(body, userName);
    case 18:
        return submitSurvey(body);
    case 20:
        return passwordExpiration(userName);
    // Here the outer code is 404 as well, unlike the refusals made through failure(). Numbers
    // without a case, such as 19, end here.
    default:
        return Reply{404, QJsonObject{{QStringLiteral("Status"), status::Failed},
                                      {QStringLiteral("Msg"), QStringLiteral("Unknown method.")}},
                     QString()};
    }
}

// Keeps the submission as "surveys/<ExecutionID>.json"; a later one of the same run replaces it,
// one without an identifier gets a made-up one.
Reply PublisherService::submitSurvey(const QJsonObject &body)
{
    QString executionID = body.value(QLatin1String("SurveyAnswers")).toObject().value(QLatin1String("ExecutionID")).toString();
    if (executionID.isEmpty())
        executionID = QStringLiteral("unnamed-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The identifier comes from the device and names a file: letters, digits, '-' and '_' only.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,80}$"));
    if (!safe.match(executionID).hasMatch())
        return failure(QStringLiteral("The execution identifier is not acceptable."));
    const QDir folder(m_data.surveysFolder());
    folder.mkpath(QStringLiteral("."));
    // Nothing replaces an earlier submission of the same run until commit(), so a failed write
    // leaves that one intact.
    QSaveFile file(folder.filePath(executionID + QStringLiteral(".json")));
    // The whole request body is stored, not just the answers.
    const QByteArray text = QJsonDocument(body).toJson(QJsonDocument::Indented);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return failure(QStringLiteral("The survey could not be stored."));
    return envelope(status::Success, QStringLiteral("Thank you, your answers were sent."));
}

// Feedback is kept one file each, in the order it came, with whom it came from.
Reply PublisherService::feedback(const QJsonObject &body, const QString &userName)
{
    const QDir folder(m_data.feedbackFolder());
    folder.mkpath(QStringLiteral("."));
    // The time has a fixed width and is in UTC, so sorting by name sorts by time and a change of
    // the local clock to or from summer time does not upset it. The UUID keeps two messages of the
    // same millisecond apart.
    const QString name = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".json");
    QJsonObject kept = body;
    // Inserted after the copy, so the name passed in replaces any "User" that the body itself
    // carries.
    kept.insert(QStringLiteral("User"), userName);
    QSaveFile file(folder.filePath(name));
    const QByteArray text = QJsonDocument(kept).toJson(QJsonDocument::Indented);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return failure(QStringLiteral("The feedback could not be kept."));
    return envelope(status::Feedback, QStringLiteral("Thank you for your feedback."));
}

// The gate for everything bound to a report. An unknown user, an unknown report and a report
// outside the user's applications all give the same empty object, so callers need one test and
// their replies do not tell the cases apart.
QJsonObject PublisherService::visibleReport(const QString &reportID, const QString &userName) const
{
    const auto user = m_data.user(userName);
    if (!user || reportID.isEmpty())
        return {};
    // A report that no application lists gives the empty text here. No user has that in the list,
    // since checkReferences() refuses applications that do not exist, so such a report is visible
    // to nobody.
    if (!user->applications.contains(m_data.applicationOfReport(reportID)))
        return {};
    return m_data.report(reportID);
}

Reply PublisherService::validation(const QJsonObject &body)
{
    const QJsonObject rules = m_data.settings().value(QLatin1String("VersionRules")).toObject();
    const QString sent = text(body, "Version");
    bool sentOk = false;
    // The app sends its version already in the fixed-width form, for example "1003005", while the
    // settings hold dotted ones. An empty or missing version is no number and is refused below.
    const qint64 version = sent.toLongLong(&sentOk);
    if (!sentOk)
        return failure(QStringLiteral("The application version is missing."));
    // A missing rule becomes 0, and no version above that is held back by it. With a minimum of
    // "1.2.0" (1002000) and a latest of "1.4.0" (1004000), a sent "1003005" lies between them and
    // gives "SupportButNotLatest".
    const qint64 minimum = fixedWidthVersion(text(rules, "Minimum")).toLongLong();
    const qint64 latest = fixedWidthVersion(text(rules, "Latest")).toLongLong();
    QString mode = QStringLiteral("Supported");
    if (version < minimum)
        mode = QStringLiteral("Unsupported");
    else if (version < latest)
        mode = QStringLiteral("SupportButNotLatest");
    return envelope(status::Success, QString(), {{QStringLiteral("VersionSupportedMode"), mode}});
}

// Any status other than the two tested counts as valid. setPasswordHash() sets the status back to
// "Valid" and removes the message, so a changed password ends the warnings.
Reply PublisherService::passwordExpiration(const QString &userName)
{
    const auto user = m_data.user(userName);
    if (!user)
        return failure(QStringLiteral("Unknown user."));
    if (user->passwordStatus == QLatin1String("Expired"))
        return envelope(status::PasswordExpired, user->passwordMessage);
    if (user->passwordStatus == QLatin1String("AboutToExpire"))
        return envelope(status::PasswordAboutToExpire, user->passwordMessage);
    return envelope(status::PasswordValid, user->passwordMessage);
}

Reply PublisherService::applications(const QString &userName)
{
    const auto user = m_data.user(userName);
    if (!user)
        return failure(QStringLiteral("Unknown user."));
    QJsonArray applications;
    for (const QString &id : user->applications) {
        // A copy, which is then edited for this user; the loaded application stays as it is.
        QJsonObject app = m_data.application(id);
        if (app.isEmpty())
            continue;
        QJsonArray folders;
        for (const QJsonValue &folderValue : app.value(QLatin1String("Folders")).toArray()) {
            QJsonObject folder = folderValue.toObject();
            QJsonArray reports;
            // In the data folder "Reports" holds identifiers, while the reply holds summaries in
            // their place. Identifiers without a report are left out, and a folder that ends up
            // empty is still sent.
            for (const QJsonValue &reportID : folder.value(QLatin1String("Reports")).toArray()) {
                const QJsonObject report = m_data.report(reportID.toString());
                if (!report.isEmpty())
                    reports.append(reportSummary(report));
            }
            folder.insert(QStringLiteral("Reports"), reports);
            folders.append(folder);
        }
        app.insert(QStringLiteral("Folders"), folders);
        // With a default set, every application sent gets a definite true or false, which
        // overrides its own "IsDefault". Without one the applications' own values stay.
        if (!user->defaultApplication.isEmpty())
            app.insert(QStringLiteral("IsDefault"), id == user->defaultApplication);
        applications.append(app);
    }
    return envelope(status::Success, QString(),
                    {{QStringLiteral("ExternalCredentials"),
                      m_data.settings().value(QLatin1String("ExternalCredentials")).toArray()},
                     {QStringLiteral("Applications"), applications}});
}

Reply PublisherService::report(const QJsonObject &body, const QString &userName, bool parameterized)
{
    const QJsonObject report = visibleReport(text(body, "ReportID"), userName);
    if (report.isEmpty())
        return envelope(status::ReportUnknown, QStringLiteral("This report is no longer available."));

    // Values of the parameterized request, by parameter, as the app's value identifiers.
    QHash<QString, QStringList> values;
    // One text can hold several values: "3,7" becomes the two choices "3" and "7". An empty
    // "ValueID" adds no entry, so that parameter does not filter at all.
    for (const QJsonValue &entry : body.value(QLatin1String("Parameters")).toArray()) {
        const QJsonObject object = entry.toObject();
        const QString valueID = text(object, "ValueID");
        if (!valueID.isEmpty())
            values.insert(text(object, "ParameterID"), valueID.split(QLatin1Char(',')));
    }

    QList<QJsonObject> items;
    for (const QString &id : reportDataItemIDs(report)) {
        QJsonObject item = m_data.dataItem(id);
        if (item.isEmpty())
            continue;
        if (parameterized) {
            QStringList applied;
            // Each matching filter narrows the result of the one before, so a row must satisfy all
            // the parameters, while within one parameter any chosen value will do. With "3,7" for
            // column C3 and "A" for C4, the rows kept have 3 or 7 in C3 and also "A" in C4.
            for (const QJsonValue &filterValue : report.value(QLatin1String("ParameterFilters")).toArray()) {
                const QJsonObject filter = filterValue.toObject();
                const QStringList chosen = values.value(text(filter, "ParameterID"));
                if (text(filter, "DataItemID") != id || chosen.isEmpty())
                    continue;
                const QString column = text(filter, "DataItemColumnID");
                item = filteredItem(item, [&](const QJsonObject &row) {
                    return chosen.contains(row.value(column).toString());
                });
                applied << column + QLatin1Char('=') + chosen.join(QLatin1Char(','));
            }
            // Another choice of values is another version of the item.
            if (!applied.isEmpty()) {
                // The item still carries its original "UpdateID" here, so the seed looks like
                // "u1|C3=3,7". A version 5 UUID depends only on its input: the same choice on the
                // same data gives the same identifier again and need not be sent twice, while new
                // data or another choice gives another one.
                const QString seed = text(item, "UpdateID") + QLatin1Char('|') + applied.join(QLatin1Char('|'));
                item.insert(QStringLiteral("UpdateID"),
                            QUuid::createUuidV5(kFilteredNamespace, seed).toString(QUuid::WithoutBraces));
            }
        }
        items.append(item);
    }

    // Compared only after the filtering, because the app holds the derived identifiers for
    // filtered items.
    const QJsonArray data = changedItems(items, heldUpdateIDs(body.value(QLatin1String("DataItemUpdateIDs"))));
    // The layout has its own update identifier, so it can be current while the data is not, and
    // the other way round.
    const bool metaDataChanged = text(body, "ReportUpdateID") != text(report, "ReportUpdateID");
    QJsonObject dataObject;
    if (!data.isEmpty()) {
        dataObject.insert(QStringLiteral("Data"), data);
        // The slicer members go along only with data; without changed items "Data" stays an empty
        // object.
        if (report.contains(QLatin1String("SlicerMembers")))
            dataObject.insert(QStringLiteral("SlicerMembers"), report.value(QLatin1String("SlicerMembers")));
    }
    // Three yes-or-no answers choose one of eight codes: whether the layout changed, whether any
    // data changed, and whether the request was parameterized. For example, an unchanged layout
    // with new data in a plain request gives ReportData.
    int code;
    if (metaDataChanged)
        code = data.isEmpty() ? (parameterized ? status::ParameterizedMetaData : status::ReportMetaData)
                              : (parameterized ? status::ParameterizedMetaDataAndData : status::ReportMetaDataAndData);
    else
        code = data.isEmpty() ? (parameterized ? status::ParameterizedNoUpdates : status::ReportNoUpdates)
                              : (parameterized ? status::ParameterizedData : status::ReportData);
    return envelope(code, QString(),
                    {{QStringLiteral("Data"), dataObject},
                     {QStringLiteral("ReportMetaData"), metaDataChanged ? reportMetaData(report) : QJsonObject()}});
}

Reply PublisherService::reportParameters(const QJsonObject &body, const QString &userName)
{
    const QJsonObject report = visibleReport(text(body, "ReportID"), userName);
    if (report.isEmpty())
        return envelope(status::ReportUnknown, QStringLiteral("This report is no longer available."));
    const QJsonArray parameters = report.value(QLatin1String("Parameters")).toArray();
    if (parameters.isEmpty())
        return failure(QStringLiteral("This report has no parameters."));
    // The identifiers are collected from the whole parameter definitions, however deep they are
    // nested, and each item is sent once even if several parameters use it.
    QStringList ids;
    collectDataItemIDs(parameters, {}, &ids);
    QList<QJsonObject> items;
    for (const QString &id : ids) {
        const QJsonObject item = m_data.dataItem(id);
        if (!item.isEmpty())
            items.append(item);
    }
    const QJsonArray data = changedItems(items, heldUpdateIDs(body.value(QLatin1String("DataItemUpdateIDs"))));
    // The app needs the parameter definitions every time; only their lists may be current.
    return envelope(data.isEmpty() ? status::Parameters : status::ParametersAndData, QString(),
                    {{QStringLiteral("Data"), data.isEmpty() ? QJsonObject() : QJsonObject{{QStringLiteral("Data"), data}}},
                     {QStringLiteral("Parameters"), parameters}});
}

namespace {

// A list inside a table parameter's item reaches the publisher as a copy under a fresh
// identifier: it is known by its action and the names its mappings send. Nothing when no define
// list, or more than one, sends those names.
QString copiedListID(const QJsonObject &action, const QJsonArray &parameters)
{
    // Sets, so neither the order of the names nor a repeated name affects the comparison.
    QSet<QString> sent;
    for (const QJsonValue &entry : parameters)
        sent.insert(entry.toObject().value(QLatin1String("ParameterName")).toString());
    QStringList matches;
    for (const QJsonValue &parameter : action.value(QLatin1String("ActionParameters")).toArray()) {
        for (const QJsonValue &define : parameter.toObject().value(QLatin1String("TableParameters")).toArray()) {
            const QJsonObject object = define.toObject();
            if (object.value(QLatin1String("ParameterType")).toString() != QLatin1String("ParameterizedList"))
                continue;
            QSet<QString> names;
            for (const QJsonValue &mapping : object.value(QLatin1String("ParameterMappings")).toArray())
                names.insert(mapping.toObject().value(QLatin1String("MapToParameterName")).toString());
            // The search box sends its text under a name of its own, which therefore belongs to
            // the names expected from this list.
            const QString search = object.value(QLatin1String("SearchboxMapToParameterName")).toString();
            if (!search.isEmpty())
                names.insert(search);
            // The sets must be equal; a partial match is not enough. If the request sends "Region"
            // and "Text", a list that maps only "Region" does not match, but one that maps
            // "Region" and has "Text" as its search name does.
            if (names == sent)
                matches.append(object.value(QLatin1String("ID")).toString());
        }
    }
    // Two candidates are treated like none, because picking one could answer with the rows of the
    // wrong list.
    return matches.size() == 1 ? matches.first() : QString();
}

} // namespace

Reply PublisherService::parameterList(const QJsonObject &body, const QString &userName)
{
    const QJsonObject report = visibleReport(text(body, "ReportID"), userName);
    if (report.isEmpty())
        return envelope(status::ReportUnknown, QStringLiteral("This report is no longer available."));
    const QJsonObject lists = report.value(QLatin1String("ParameterLists")).toObject();
    QString listID = text(body, "ParameterID");
    // An identifier the report knows is used directly. Only an unknown one is taken for a copy and
    // traced back through its action.
    if (!lists.contains(listID))
        listID = copiedListID(findAction(report, text(body, "ActionID")), body.value(QLatin1String("Parameters")).toArray());
    const QJsonObject list = lists.value(listID).toObject();
    // Each missing step gives an empty value to the next: no list gives no item identifier, and
    // that gives an empty item, as loadAll() accepts no item without an identifier. One test at
    // the end therefore covers them all.
    const QJsonObject item = m_data.dataItem(text(list, "DataItemID"));
    if (item.isEmpty())
        return failure(QStringLiteral("This parameter has no list."));

    // Maps the name of a request parameter to the column that it restricts.
    const QJsonObject filters = list.value(QLatin1String("Filters")).toObject();
    const QString searchName = text(list, "SearchParameterName");
    const QString searchColumn = list.value(QLatin1String("SearchColumnID")).toString(QStringLiteral("C2"));
    QList<QPair<QString, QString>> equalities; // column, value
    QString search;
    for (const QJsonValue &entry : body.value(QLatin1String("Parameters")).toArray()) {
        const QJsonObject object = entry.toObject();
        const QString name = text(object, "ParameterName");
        // The search text is read from "ValueLabel", the filter values from "ValueID". The search
        // name is tested first, so a name that is also a filter counts as the search. Names that
        // are neither are ignored, and an empty "ValueID" restricts nothing.
        if (!searchName.isEmpty() && name == searchName)
            search = text(object, "ValueLabel");
        else if (filters.contains(name) && !text(object, "ValueID").isEmpty())
            equalities.append({filters.value(name).toString(), text(object, "ValueID")});
    }
    // A row must equal every filter value exactly, while the search text may appear anywhere in
    // its column and in any letter case. With no search text, the filters alone decide.
    const QJsonObject reply = filteredItem(item, [&](const QJsonObject &row) {
        for (const auto &[column, value] : equalities) {
            if (row.value(column).toString() != value)
                return false;
        }
        return search.isEmpty() || row.value(searchColumn).toString().contains(search, Qt::CaseInsensitive);
    });
    // A search that matches more than the list allows answers the first rows and says so. (The
    // list and the search requests share their path: a typed text is what makes a search.)
    const int limit = list.value(QLatin1String("SearchLimit")).toInt(0);
    const QJsonArray rows = reply.value(QLatin1String("Rows")).toArray();
    const QString noun = list.value(QLatin1String("SearchNoun")).toString(QStringLiteral("rows"));
    // A search that finds nothing says so too, so the empty list is not taken for a failure.
    if (!search.isEmpty() && rows.isEmpty())
        return envelope(status::SuccessLimited, QStringLiteral("No %1 match \u201C%2\u201D").arg(noun, search),
                        {{QStringLiteral("Data"), reply}});
    // With a limit of 50 and 120 matches, the reply carries 50 rows and the text "Showing the
    // first 50 of 120 rows". Exactly 50 matches are not cut and give no message.
    if (!search.isEmpty() && limit > 0 && rows.size() > limit) {
        // Copied from the filtered item, so everything but the rows, including the item's
        // identifiers, stays in the shortened reply.
        QJsonObject shortened = reply;
        QJsonArray first;
        for (int i = 0; i < limit; ++i)
            first.append(rows.at(i));
        shortened.insert(QStringLiteral("Rows"), first);
        return envelope(status::SuccessLimited,
                        QStringLiteral("Showing the first %1 of %2 %3").arg(limit).arg(rows.size()).arg(noun),
                        {{QStringLiteral("Data"), shortened}});
    }
    return envelope(status::Success, QString(), {{QStringLiteral("Data"), reply}});
}

Reply PublisherService::actionData(const QJsonObject &body, const QString &userName)
{
    const QJsonObject report = visibleReport(text(body, "ReportID"), userName);
    if (report.isEmpty())
        return envelope(status::ReportUnknown, QStringLiteral("This report is no longer available."));
    const QJsonObject action = findAction(report, text(body, "ActionID"));
    if (action.isEmpty())
        return failure(QStringLiteral("This action is no longer available."));
    QStringList ids;
    // Only the action's own parameters are searched. report() leaves the items of actions to this
    // request when it collects them from the templates.
    collectDataItemIDs(action.value(QLatin1String("ActionParameters")), {}, &ids);
    QList<QJsonObject> items;
    for (const QString &id : ids) {
        const QJsonObject item = m_data.dataItem(id);
        if (!item.isEmpty())
            items.append(item);
    }
    const QJsonArray data = changedItems(items, heldUpdateIDs(body.value(QLatin1String("DataItemUpdateIDs"))));
    // "Data" is the array of items itself here, whereas report() and reportParameters() wrap it in
    // an object with an inner "Data".
    return envelope(data.isEmpty() ? status::ActionDataNoUpdates : status::ActionData, QString(),
                    {{QStringLiteral("Data"), data}});
}

Reply PublisherService::writeBack(const QJsonObject &body, const QString &userName)
{
    const QJsonObject report = visibleReport(text(body, "ReportID"), userName);
    if (report.isEmpty())
        return envelope(status::ReportUnknown, QStringLiteral("This report is no longer available."));
    // The action's identifier lies two levels down in the body. If either level is missing, the
    // identifier reads as empty.
    const QJsonObject actionObject = body.value(QLatin1String("WB_Data")).toObject()
                                         .value(QLatin1String("Action")).toObject();
    const QString actionID = text(actionObject, "ActionID");
    const QJsonObject action = findAction(report, actionID);
    if (action.isEmpty())
        return failure(QStringLiteral("This action is no longer available."));
    // An action without an entry gives an empty object, which goes to outcomeFromObject() like any
    // other.
    const QJsonObject configured = report.value(QLatin1String("WriteBacks")).toObject()
                                       .value(actionID).toObject();
    // Tests for the key and not for its text, so an empty "Reject" refuses too. This comes before
    // start(), so a refused write-back takes no identifier and leaves no file.
    if (configured.contains(QLatin1String("Reject")))
        return failure(text(configured, "Reject"));
    const qint64 id = m_writeBacks.start(userName, actionID, text(action, "ActionName"),
                                         WriteBackTracker::outcomeFromObject(configured));
    // Has to follow start(), which hands out the identifier that names the file. These files are
    // what the constructor reads to go on with the numbering after a restart.
    keepAccepted(id, userName, body);
    // The app gets the identifier as a number and sends it back as "WB_ID" to ask how the
    // write-back is doing.
    return envelope(status::Success, QString(), {{QStringLiteral("Result"), double(id)}});
}

Reply PublisherService::writeBackStatus(const QJsonObject &body)
{
    const QJsonValue idValue = body.value(QLatin1String("WB_ID"));
    // True for any JSON number. An identifier sent as a text, such as "42", is refused.
    if (!idValue.isDouble())
        return failure(QStringLiteral("No write-back identifier."));
    const WriteBackTracker::Poll poll = m_writeBacks.poll(qint64(idValue.toDouble()));
    if (!poll.known)
        return failure(QStringLiteral("Unknown write-back identifier."));
    const int code = poll.failStatus ? status::Failed : status::Success;
    // The message and the result go out in both cases; only the status tells a failed write-back
    // from the rest.
    return envelope(code, poll.message,
                    {{QStringLiteral("ShowMessage"), poll.showMessage},
                     {QStringLiteral("Result"), poll.result}});
}

Reply PublisherService::writeBackHistory(const QString &userName)
{
    return envelope(status::Success, QString(), {{QStringLiteral("Data"), m_writeBacks.history(userName)}});
}

Reply PublisherService::dashboardLayout(const QJsonObject &body, const QString &userName)
{
    // Needs no test of its own: a report the user may not see is empty, so no layout is found in
    // it and the reply is the same 404 as for an unknown tab.
    const QJsonObject report = visibleReport(text(body, "ReportID"), userName);
    const QJsonValue layout = report.value(QLatin1String("DashboardLayouts")).toObject()
                                  .value(text(body, "TabID"));
    // The reply is the layout itself, without the status envelope.
    if (!layout.isObject())
        return Reply{404, QJsonObject(), QString()};
    return Reply{200, layout.toObject(), QString()};
}

Reply PublisherService::cards(const QJsonObject &body, const QString &userName)
{
    const QJsonObject report = visibleReport(text(body, "ReportID"), userName);
    if (report.isEmpty())
        return envelope(status::ReportUnknown, QStringLiteral("This report is no longer available."));
    const QHash<QString, QString> held = heldUpdateIDs(body.value(QLatin1String("CardUpdateIDs")));
    QJsonArray files;
    for (const QJsonValue &name : report.value(QLatin1String("CardsNames")).toArray()) {
        const auto card = m_data.card(name.toString());
        // Names without a loaded card are passed over silently, and so are cards the app already
        // has in this version.
        if (!card || held.value(card->fileName) == card->updateID)
            continue;
        QJsonArray bytes;
        // The file goes out as an array of numbers from 0 to 255. The cast matters where char is
        // signed: the byte 0xE9 would otherwise become -23 instead of 233.
        for (const char byte : card->bytes)
            bytes.append(int(static_cast<unsigned char>(byte)));
        files.append(QJsonObject{{QStringLiteral("FileName"), card->fileName},
                                 {QStringLiteral("UpdateID"), card->updateID},
                                 {QStringLiteral("FileData"), bytes}});
    }
    if (files.isEmpty())
        return envelope(status::CardsUpToDate, QStringLiteral("The cards are up to date."));
    return envelope(status::Success, QString(), {{QStringLiteral("CardUIFiles"), files}});
}

// Both ways to a new password, changing and resetting, end here, so they hash with the same
// strength. Checking who asks, and that the password is not empty, is up to the callers.
bool PublisherService::storeNewPassword(const QString &userName, const QString &password, QString *error)
{
    // Only the exact text "Minimal" lowers the strength; a missing or misspelled setting gives the
    // stronger Interactive.
    const bool minimal = m_data.settings().value(QLatin1String("PasswordHashStrength")).toString()
        == QLatin1String("Minimal");
    const auto hash = hashPassword(password.toUtf8(), minimal ? HashStrength::Minimal : HashStrength::Interactive);
    if (!hash) {
        *error = QStringLiteral("hashing failed");
        return false;
    }
    return m_data.setPasswordHash(userName, *hash, error);
}

Reply PublisherService::changePassword(const QJsonObject &body, const QString &userName)
{
    const QString loginName = text(body, "LoginName");
    // Only the signed-in user may change a password, and only by knowing the current one.
    if (loginName.compare(userName, Qt::CaseInsensitive) != 0)
        return envelope(status::NotOwnPassword, QStringLiteral("You can change only your own password."));
    const auto user = m_data.user(loginName);
    const QString current = text(body, "Password");
    // The stored hash cannot be compared as text, because its salt differs each time, so the
    // library has to verify it. A user who no longer exists gets the same answer as a wrong
    // password.
    if (!user || !verifyPassword(user->passwordHash, current.toUtf8()))
        return envelope(status::CurrentPasswordWrong, QStringLiteral("The current password is incorrect."));
    const QString newPassword = text(body, "NewPassword");
    // Plain texts can be compared here because the current password has just been verified;
    // comparing hashes would not reveal a repeat.
    if (newPassword.isEmpty() || newPassword == current)
        return envelope(status::NewPasswordRefused, QStringLiteral("Please choose a new password."));
    QString error;
    // The detailed error stays on the server and the app gets a general text.
    if (!storeNewPassword(user->userName, newPassword, &error))
        return failure(QStringLiteral("The password could not be changed."));
    Reply changed = envelope(status::PasswordChanged, QStringLiteral("Your password has been changed."));
    // Names the account in the spelling of the users file, not as it was typed in the request.
    changed.passwordChangedFor = user->userName;
    return changed;
}

Reply PublisherService::forgotPassword(const QJsonObject &body)
{
    const QString loginName = text(body, "LoginName");
    const auto user = m_data.user(loginName);
    // The same answer whether or not the address is known, so it tells nobody who has an account.
    const Reply sent = envelope(status::Success, QStringLiteral("A confirmation code has been sent to your address."));
    if (!user)
        return sent;
    // Four random bytes give eight hexadecimal digits, for example "0A1B2C3D". The upper case is
    // for reading only, as resetPassword() ignores letter case.
    const QString key = QString::fromLatin1(randomHex(4)).toUpper();
    {
        // The block ends the lock before the mail is written, so slow file access does not hold up
        // other requests.
        std::lock_guard lock(m_resetMutex);
        // Stored under the lower-case name, which resetPassword() looks up in the same form. A new
        // request replaces the entry, so only the latest code counts, for 900,000 milliseconds,
        // which is 15 minutes.
        m_resetKeys.insert(user->userName.toLower(),
                           ResetKey{key, QDateTime::currentMSecsSinceEpoch() + 15 * 60 * 1000});
    }
    // The sample organization's mail: one file per message in the data folder's outbox.
    const QDir outbox(QDir(m_data.folder()).filePath(QStringLiteral("outbox")));
    outbox.mkpath(QStringLiteral("."));
    // Named after the user, so a newer message replaces the older one, just as the newer code
    // replaces the older.
    QSaveFile mail(outbox.filePath(user->userName.toLower() + QStringLiteral(".txt")));
    if (mail.open(QIODevice::WriteOnly)) {
        mail.write(QStringLiteral("To: %1\nSubject: Your confirmation code\n\n%2\n")
                       .arg(user->userName, key).toUtf8());
        // Without commit() QSaveFile would discard the text. The reply is the same whether or not
        // the file could be written.
        mail.commit();
    }
    return sent;
}

Reply PublisherService::resetPassword(const QJsonObject &body)
{
    // Lower-cased to match the form under which forgotPassword() stored the code.
    const QString loginName = text(body, "LoginName").toLower();
    const QString key = text(body, "Key");
    const QString newPassword = text(body, "NewPassword");
    // Checked first, so that a mistyped form does not use up the code.
    if (newPassword.isEmpty())
        return failure(QStringLiteral("The new password must not be empty."));
    bool valid = false;
    {
        // Checking and removing happen under one lock, so two requests arriving together cannot
        // both use the same code. The lock ends before the hashing, which is slow by design.
        std::lock_guard lock(m_resetMutex);
        const auto it = m_resetKeys.constFind(loginName);
        // An unknown name, a wrong code and an expired one lead to the same result, so the reply
        // does not say which it was.
        valid = it != m_resetKeys.constEnd() && !key.isEmpty()
            && it->key.compare(key, Qt::CaseInsensitive) == 0
            && it->expiresAtMs > QDateTime::currentMSecsSinceEpoch();
        if (valid)
            m_resetKeys.remove(loginName);
    }
    if (!valid)
        return envelope(status::ResetKeyInvalid, QStringLiteral("The confirmation code is not valid."));
    QString error;
    // The lower-case name is good enough here, because setPasswordHash() finds the user in any
    // letter case.
    if (!storeNewPassword(loginName, newPassword, &error))
        return failure(QStringLiteral("The password could not be changed."));
    Reply reset = envelope(status::Success, QStringLiteral("Your password has been changed."));
    // Carries the lower-case name, whereas changePassword() gives the stored spelling, so the two
    // can differ in case for one account.
    reset.passwordChangedFor = loginName;
    return reset;
}

} // namespace samplepublisher
