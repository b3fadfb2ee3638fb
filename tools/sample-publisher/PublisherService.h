#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <mutex>

namespace samplepublisher {

class PublisherData;
class WriteBackTracker;

// Status codes of the publisher's replies.
namespace status {
constexpr int Failed = 0;
constexpr int Success = 1;
// A success whose result was cut short; "Msg" says how.
constexpr int SuccessLimited = 2;
constexpr int NotOwnPassword = 51014;
constexpr int Feedback = 51023;
constexpr int ReportMetaDataAndData = 51059;
constexpr int ReportMetaData = 51060;
constexpr int ReportNoUpdates = 51061;
constexpr int ReportData = 51062;
constexpr int ReportUnknown = 51066;
constexpr int ActionDataNoUpdates = 51068;
constexpr int ActionData = 51069;
constexpr int Parameters = 51077;
constexpr int ParametersAndData = 51078;
constexpr int ParameterizedMetaDataAndData = 51084;
constexpr int ParameterizedMetaData = 51085;
constexpr int ParameterizedNoUpdates = 51086;
constexpr int ParameterizedData = 51087;
constexpr int PasswordExpired = 51090;
constexpr int PasswordAboutToExpire = 51091;
constexpr int PasswordValid = 51092;
constexpr int ResetKeyInvalid = 51102;
constexpr int CardsUpToDate = 51111;
constexpr int CurrentPasswordWrong = 100102;
constexpr int NewPasswordRefused = 100103;
constexpr int PasswordChanged = 100104;
} // namespace status

// Answers the JSON purposes of the publisher from a data folder: what each purpose's reply holds,
// which status it carries, and what is left out because the app already holds it.
class PublisherService
{
public:
    PublisherService(PublisherData &data, WriteBackTracker &writeBacks);

    struct Reply
    {
        int httpStatus = 200;
        QJsonObject body;
        // The user whose password the request changed or reset: the tokens of their other
        // sessions end with the old password.
        QString passwordChangedFor;
    };
    // userName is the signed-in user the request is served for.
    Reply handle(int purpose, const QJsonValue &body, const QString &userName);

    // What in the data folder the replies would need and cannot find: data items of reports,
    // parameters and actions, parameter lists, write-back outcomes of unknown actions. (A card a
    // report names may be missing on purpose: it is simply never sent.)
    QStringList problems() const;

    // The write-backs accepted so far, this run and earlier ones, oldest first: each
    // {"WB_ID", "UserName", "Body"} with the body as the device sent it.
    QJsonArray acceptedWriteBacks() const;

private:
    Reply validation(const QJsonObject &body);
    Reply passwordExpiration(const QString &userName);
    Reply applications(const QString &userName);
    Reply feedback(const QJsonObject &body, const QString &userName);
    Reply report(const QJsonObject &body, const QString &userName, bool parameterized);
    Reply reportParameters(const QJsonObject &body, const QString &userName);
    // Every match; for a typed search text at most the list's "SearchLimit" rows, with status 2.
    Reply parameterList(const QJsonObject &body, const QString &userName);
    Reply actionData(const QJsonObject &body, const QString &userName);
    Reply writeBack(const QJsonObject &body, const QString &userName);
    Reply writeBackStatus(const QJsonObject &body);
    Reply writeBackHistory(const QString &userName);
    Reply dashboardLayout(const QJsonObject &body, const QString &userName);
    Reply cards(const QJsonObject &body, const QString &userName);
    Reply changePassword(const QJsonObject &body, const QString &userName);
    Reply forgotPassword(const QJsonObject &body);
    Reply resetPassword(const QJsonObject &body);
    Reply submitSurvey(const QJsonObject &body);
    void keepAccepted(qint64 id, const QString &userName, const QJsonObject &body) const;

    // The report when the user's catalogue lists it, else the empty object.
    QJsonObject visibleReport(const QString &reportID, const QString &userName) const;
    bool storeNewPassword(const QString &userName, const QString &password, QString *error);

    PublisherData &m_data;
    WriteBackTracker &m_writeBacks;

    struct ResetKey
    {
        QString key;
        qint64 expiresAtMs = 0;
    };
    std::mutex m_resetMutex;
    QHash<QString, ResetKey> m_resetKeys; // by lower-case user name
};

// The application's version in its fixed-width form: the first part as it is, every later part
// padded to three digits ("2.5.1" gives "2005001").
QString fixedWidthVersion(const QString &version);

} // namespace samplepublisher
