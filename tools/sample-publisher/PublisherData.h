#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace samplepublisher {

// One account of the organization.
struct User
{
    QString userName;
    QByteArray passwordHash;
    QStringList applications; // the application IDs the user's catalogue lists
    QString defaultApplication; // opened first; empty keeps each application's own "IsDefault"
    QString passwordStatus;   // "Valid", "AboutToExpire" or "Expired"
    QString passwordMessage;
};

// One compiled card layout that the card request hands out.
struct Card
{
    QString fileName;
    QString updateID;
    QByteArray bytes;
};

// The content of a data folder: the organization's settings, its users, applications, reports,
// data items, card layouts and images, read once at start. Only the users' password hashes
// change afterwards, and they are written back to the folder at once.
class PublisherData
{
public:
    // Reads the folder; on failure gives none and says which file is wrong.
    static std::unique_ptr<PublisherData> load(const QString &folder, QString *error);

    QString folder() const { return m_folder; }
    const QJsonObject &settings() const { return m_settings; }
    // The user a publisher request without a bearer token is served for ("AnonymousUser" of the
    // settings' "Gateway"), or the empty text: such a request is then refused.
    QString anonymousUserName() const;

    std::optional<User> user(const QString &userName) const;
    // Stores a new hash for the user in memory and in the folder's users file.
    bool setPasswordHash(const QString &userName, const QByteArray &hash, QString *error);

    QJsonObject application(const QString &applicationID) const;
    QJsonObject report(const QString &reportID) const;
    QStringList reportIDs() const { return m_reports.keys(); }
    // The application whose folders list the report, or the empty text.
    QString applicationOfReport(const QString &reportID) const;
    QJsonObject dataItem(const QString &dataItemID) const;
    std::optional<Card> card(const QString &fileName) const;

    // The file of an image under the folder's images/, or the empty text for a name that is not
    // a plain file name of that folder.
    QString imagePath(const QString &name) const;
    // The path of a document in files/, or "" when the name is no plain file name or no file.
    QString filePath(const QString &name) const;
    // The path of a web page in pages/, or "" as for filePath.
    QString pagePath(const QString &name) const;
    QString uploadsFolder() const;
    // Where the survey submissions are kept, one file per "ExecutionID".
    QString surveysFolder() const;
    // Where the feedback the publisher was sent is kept.
    QString feedbackFolder() const;
    // Where the accepted write-backs are kept, one file per identifier, across restarts.
    QString writeBacksFolder() const;

private:
    PublisherData() = default;
    bool loadAll(QString *error);
    bool checkReferences(QString *error) const;
    bool saveUsers(QString *error) const;

    QString m_folder;
    QJsonObject m_settings;
    QJsonObject m_usersDocument;
    QHash<QString, QJsonObject> m_applications;
    QHash<QString, QJsonObject> m_reports;
    QHash<QString, QString> m_reportApplication;
    QHash<QString, QJsonObject> m_dataItems;
    QHash<QString, Card> m_cards;
    mutable std::mutex m_usersMutex;
};

// Whether a text can name a file inside one folder: letters, digits, ".", "_" and "-", not
// starting with a dot.
bool isPlainFileName(const QString &name);

} // namespace samplepublisher
